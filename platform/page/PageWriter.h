#pragma once
// The page writer: composes pages into a Document (PageStream.h) while its
// OnPrint handler draws, then writes the serialised page stream to the caller's
// stream or to a named file. Units are inches from the paper's top-left corner,
// Y growing down; font sizes are points; Y is the baseline of the current line.
//
// Drawing calls are valid only while execute() runs the handler (a page is open);
// outside it they throw std::logic_error. Settings (title, paper, orientation,
// margins, line-height method, output) may be changed at any time; paper and
// orientation apply from the next page started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"

namespace platform {

enum class Justify : uint8_t { Left = 0, Center = 1, Right = 2, Block = 3 };
// User: the caller's stream; File: a named file; None: no page stream at all
// (the caller renders document() itself).
enum class StreamMode : uint8_t { User, File, None };
enum class LineHeightMethod : uint8_t { Font, LinesPerInch };
enum class PenStyle : uint8_t { Solid, Dotted };
// Accepted for callers that restrict output around pictures; every output draws everything.
enum class OutputRestriction : uint8_t { None, Picture };

// Box lines of a tab stop, combined as flags (15 is all four sides).
namespace boxline {
constexpr int Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15;
}

// A tab stop as set; `pos` is already resolved (a stop set "after the previous"
// holds the previous stop's right edge, or the left margin when it was first).
struct TabStop {
    double pos = 0, width = 0, margin = 0;
    Justify justify = Justify::Left;
    int boxLines = 0; // boxline flags
    int shade = 0;    // percent of black, 0 none
};

class PageWriter {
public:
    static constexpr double TabAfterPrevious = -1; // any position below 0 does

    PageWriter();
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // --- document settings ---
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }
    // User: the page stream goes into stream(), which afterwards holds exactly it
    // (written from its start, cut to its length; position at its end); File:
    // into fileName(), created or replaced; None: nowhere.
    void setStreamMode(StreamMode mode) { streamMode_ = mode; }
    StreamMode streamMode() const { return streamMode_; }
    void setStream(Stream* stream) { stream_ = stream; } // not owned
    Stream* stream() const { return stream_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& fileName() const { return fileName_; }
    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    // "LETTER" (8.5 x 11) or "LEGAL" (8.5 x 14), any case; false and no change for another name.
    bool selectPaper(std::string_view name);
    const std::string& paperName() const { return paperName_; }

    // Margins in inches, 0 until set.
    void setMarginLeft(double v) { marginLeft_ = v; }
    void setMarginRight(double v) { marginRight_ = v; }
    void setMarginTop(double v) { marginTop_ = v; }
    void setMarginBottom(double v) { marginBottom_ = v; }
    void setMargins(double left, double right, double top, double bottom);
    double marginLeft() const { return marginLeft_; }
    double marginRight() const { return marginRight_; }
    double marginTop() const { return marginTop_; }
    double marginBottom() const { return marginBottom_; }

    // Called once by execute() with this writer.
    std::function<void(PageWriter&)> onPrint;
    // Starts page 1 (drawing state back to the defaults), calls onPrint, closes the
    // document and writes the page stream as the stream mode says. Exceptions of
    // the handler or of the output pass to the caller; the document stays readable.
    void execute();
    bool executing() const { return executing_; }
    // The document composed by the last (or running) execute(), for rendering
    // without re-parsing the stream.
    const Document& document() const { return doc_; }
    Document takeDocument() { return std::move(doc_); }
    // Gives back the memory of finished page `index` (any page but the open one)
    // once the caller has rendered it: the page stays in document(), without its
    // operations. Meant for StreamMode::None, where nothing else reads them.
    void releasePage(size_t index);
    // The length of the page stream of the document composed so far (only grows while
    // the handler draws). Finished pages are measured once, so asking often is cheap.
    size_t pageStreamSize();

    // --- pages and cursor ---
    int pageNumber() const { return pageNumber_; } // 1 on the first page
    double pageWidth() const;                      // of the open page, else of the selected paper
    double pageHeight() const;
    void newPage(); // page number + 1, then home
    // Y + line height, X to the left margin, first tab stop next; what the line left drew
    // becomes the line above of the new line (cellTop).
    void newLine();
    void home(); // X left margin, Y top margin + ascent, first tab stop next
    double xPos() const { return x_; }
    double yPos() const { return y_; }
    void setXPos(double x) { x_ = x; }
    void setYPos(double y) { y_ = y; }
    void gotoXY(double x, double y) {
        x_ = x;
        y_ = y;
    }
    void savePos();    // onto the position stack
    bool restorePos(); // pops; false (nothing changes) when the stack is empty
    void pushPos() { savePos(); }
    bool popPos() { return restorePos(); }
    void savePos(int slot);
    bool restorePos(int slot); // false when the slot was never saved

    // Line height: font method 1.2 x size (size / 60 inch); lines-per-inch method 1 / lpi.
    void setLineHeightMethod(LineHeightMethod m) { lineHeightMethod_ = m; }
    LineHeightMethod lineHeightMethod() const { return lineHeightMethod_; }
    void setLinesPerInch(double lpi) { linesPerInch_ = lpi; } // not above 0: the font method's height
    double linesPerInch() const { return linesPerInch_; }
    double lineHeight() const;
    double fontAscent() const;  // inches, of the current font
    double fontDescent() const; // inches, positive

    // --- font ---
    const FontSpec& font() const { return font_; }
    // Name, and size when above 0; bold, italic, underline, strike-out, superscript
    // off and colour black. The character set stays.
    void setFont(std::string_view name, double size);
    void setFontName(std::string_view name) { font_.name.assign(name); }
    const std::string& fontName() const { return font_.name; }
    void setFontSize(double size); // ignored when not above 0
    double fontSize() const { return font_.size; }
    void setBold(bool on) { font_.bold = on; }
    bool bold() const { return font_.bold; }
    void setItalic(bool on) { font_.italic = on; }
    bool italic() const { return font_.italic; }
    void setUnderline(bool on) { font_.underline = on; }
    bool underline() const { return font_.underline; }
    void setStrikeout(bool on) { font_.strikeout = on; }
    bool strikeout() const { return font_.strikeout; }
    void setSuperscript(bool on) { font_.superscript = on; }
    bool superscript() const { return font_.superscript; }
    void setFontColor(Rgb c) { font_.color = c & 0xFFFFFF; }
    Rgb fontColor() const { return font_.color; }
    void setCharset(int cs) { font_.charset = cs; }
    int charset() const { return font_.charset; }
    void pushFont(); // the whole font, bold state included
    bool popFont();  // false when the stack is empty
    void saveFont(int slot);
    bool restoreFont(int slot);

    // --- text ---
    double textWidth(std::string_view text) const; // inches, current font
    // At (X, Y); X advances by the width. Never cut.
    void print(std::string_view text);
    // In the span x .. x + width less `margin` on each side: left, centred, right
    // or block (blanks widened to fill the span; a text without blanks, or one
    // that does not fit, prints left). Never cut, never wrapped. X is left at the
    // end of the printed text.
    void printJustified(std::string_view text, double x, Justify justify, double margin, double width);

    // --- tab stops ---
    void clearTabs();
    // pos below 0: right after the previous stop (the left margin when none).
    void setTab(double pos, Justify justify, double width, double margin = 0, int boxLines = 0,
                int shade = 0);
    // Prints into the next stop: shade, then box lines, then the text cut from its
    // end to width - 2 x margin; X ends at the end of the text. Nothing at all
    // when no stop is left.
    void tab(std::string_view text);
    const std::vector<TabStop>& tabs() const { return tabs_; }
    size_t nextTab() const { return nextTab_; } // index of the stop tab() uses next
    void saveTabs(int slot);
    bool restoreTabs(int slot); // false when the slot was never saved; first stop next
    void pushTabs();
    bool popTabs(); // false when the stack is empty; first stop next
    // The cell box of a stop from `left` to `right` on the current line: its own band, one
    // line height high, ending where the line step ends (the font's ascent-plus-descent box
    // centred in one line height). Below the line newLine() led here from, it moves only for
    // what that line drew: to the bottom of a box or shade of that line overlapping left ..
    // right, higher or lower, to join it; else down to the bottom of a box or shade of that
    // line that reaches into the band. Where a text of that line reaches below the top so
    // found, it starts half the pen's width below the text's descent (a top line drawn with
    // the pen stays clear of it).
    double cellTop(double left, double right) const;
    double cellBottom() const;

    // --- drawing ---
    // width below 0: hundredths of an inch; above 0: points; 0: the thinnest line (0.01 inch).
    void setPen(Rgb color, PenStyle style, double width);
    const op::SetPen& pen() const { return pen_; } // width in inches
    void setBrush(Rgb color);                      // solid: fills every rectangle drawn
    void clearBrush();                             // rectangles are outlined only
    const op::SetBrush& brush() const { return brush_; }
    // A drawing point of its own: the cursor does not move.
    void moveTo(double x, double y);
    void lineTo(double x, double y); // line with the pen; the point moves to its end
    double lineX() const { return lineX_; }
    double lineY() const { return lineY_; }
    void rectangle(double x1, double y1, double x2, double y2);
    // Top-left corner at (x, y); each bitmap pixel scaleX by scaleY points. The
    // cursor does not move. An empty bitmap draws nothing.
    void printBitmap(double x, double y, double scaleX, double scaleY, std::shared_ptr<const Bitmap> bitmap);
    void printBitmap(double x, double y, double scaleX, double scaleY, const Bitmap& bitmap);
    void setOutputRestriction(OutputRestriction r) { restriction_ = r; }
    OutputRestriction outputRestriction() const { return restriction_; }

private:
    struct Cursor {
        double x, y;
    };
    // What a line drew, for the cells of the line below it: the lowest end of its texts (their
    // descent) and of its boxes and shades, and one span across the page for those boxes
    // (the union of their extents): the span tells a box below whether it joins them, and
    // the boxed cells of one line sit side by side, so their union is their extent.
    struct LineInk {
        double y = 0; // the baseline it was drawn at
        bool text = false, box = false;
        double textBottom = 0, boxBottom = 0, boxLeft = 0, boxRight = 0;
    };
    Page& page();
    void startPage();
    void emitFont();
    void emitPen();
    void emitBrush();
    void resetDrawingState();
    void writeOut();
    void placeText(std::string_view text, double tw, double left, double width, double margin,
                   Justify justify);
    // A text op at (x, Y) in the current font, unless empty or beyond the stream's range.
    void addText(double x, std::string_view text);
    // Notes a text in the current font, or a box or shade from left to right, on the current
    // line.
    LineInk& drawnOnThisLine();
    void noteText();
    void noteBox(double left, double right);

    // settings
    std::string title_;
    StreamMode streamMode_ = StreamMode::User;
    Stream* stream_ = nullptr;
    std::string fileName_;
    Orientation orientation_ = Orientation::Portrait;
    std::string paperName_ = "LETTER";
    double paperW_ = 8.5, paperH_ = 11;
    double marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
    LineHeightMethod lineHeightMethod_ = LineHeightMethod::Font;
    double linesPerInch_ = 6;

    // drawing state
    Document doc_;
    bool executing_ = false;
    // pageStreamSize: the pages measured so far, their bytes (header included) and bitmaps.
    size_t measuredPages_ = 0, measuredBytes_ = 0;
    std::unordered_map<const Bitmap*, uint32_t> measuredImages_;
    int pageNumber_ = 0;
    double x_ = 0, y_ = 0, lineX_ = 0, lineY_ = 0;
    FontSpec font_;
    op::SetPen pen_;
    op::SetBrush brush_;
    OutputRestriction restriction_ = OutputRestriction::None;
    std::vector<TabStop> tabs_;
    size_t nextTab_ = 0;
    LineInk drawn_; // on the current line, while Y is drawn_.y
    LineInk above_; // on the line above, while Y is above_.y (newLine set it)
    std::vector<Cursor> posStack_;
    std::unordered_map<int, Cursor> posSlots_;
    std::vector<FontSpec> fontStack_;
    std::unordered_map<int, FontSpec> fontSlots_;
    std::vector<std::vector<TabStop>> tabStack_;
    std::unordered_map<int, std::vector<TabStop>> tabSlots_;
    // What the open page's op list has in force, so ops are emitted only on change.
    FontSpec pageFont_;
    op::SetPen pagePen_;
    op::SetBrush pageBrush_;
    // Metrics of the current font, looked up when the font changes.
    mutable FontSpec metricsFont_;
    mutable double ascentPt_ = -1, descentPt_ = 0;
    void refreshMetrics() const;
};

} // namespace platform
