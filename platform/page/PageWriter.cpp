/*
 * Records what the onPrint handler draws as ops on the last page of an in-memory Document, then
 * serialises that Document once the handler returns. The current font, pen and brush are kept
 * apart from what the open page already has in force (pageFont_, pagePen_, pageBrush_), so a set
 * op is appended only when they differ; startPage resets those copies to the defaults a reader
 * starts each page with. Cursor, tab stop and line-ink state (drawn_, above_) let tab() place
 * cells that join the boxes of the line above. Every drawing call goes through page(), which
 * throws unless execute() is running. Values outside the stream's range are dropped instead of
 * recorded.
 */
#include "platform/page/PageWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/font/FontCatalog.h"

namespace platform {

namespace {

// A value the stream can carry. Drawing with anything else (a position computed
// from a bad number) draws nothing rather than recording a page that no reader accepts.
bool fine(double v) {
    // NaN and infinities fail isfinite; the variadic overload below recurses down to this one, so
    // fine(a, b, c) holds only when every argument passes.
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}
template <class... D> bool fine(double v, D... more) {
    return fine(v) && fine(more...);
}

// Lets emitPen skip a SetPen op when the open page already has this pen in force.
bool samePen(const op::SetPen& a, const op::SetPen& b) {
    return a.color == b.color && a.width == b.width && a.dotted == b.dotted;
}

// Inches per point: FontCatalog metrics are in points, so a 12 pt ascent is 12 * kPoint = 1/6
// inch.
constexpr double kPoint = 1.0 / 72;
// How far (points) a text may overflow its tab stop before it is cut.
constexpr double kFitTolerancePt = 0.5;

} // namespace

PageWriter::PageWriter() = default;
PageWriter::~PageWriter() = default;

bool PageWriter::selectPaper(std::string_view name) {
    // Only ASCII letters are upper-cased, so "legal" and "Legal" both match; an unknown name
    // returns before anything is assigned.
    std::string up(name);
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (up == "LETTER") {
        paperW_ = 8.5;
        paperH_ = 11;
    } else if (up == "LEGAL") {
        paperW_ = 8.5;
        paperH_ = 14;
    } else {
        return false;
    }
    paperName_ = up;
    return true;
}

void PageWriter::setMargins(double left, double right, double top, double bottom) {
    marginLeft_ = left;
    marginRight_ = right;
    marginTop_ = top;
    marginBottom_ = bottom;
}

// --- run ---

void PageWriter::resetDrawingState() {
    // Each run starts from defaults, so a second execute() inherits no cursor, font, stacks or
    // slots from the first; settings such as margins and paper are untouched. pageNumber_ is 0 so
    // startPage makes it 1.
    pageNumber_ = 0;
    x_ = y_ = lineX_ = lineY_ = 0;
    font_ = FontSpec{};
    pen_ = op::SetPen{};
    brush_ = op::SetBrush{};
    restriction_ = OutputRestriction::None;
    tabs_.clear();
    nextTab_ = 0;
    drawn_ = above_ = LineInk{};
    posStack_.clear();
    posSlots_.clear();
    fontStack_.clear();
    fontSlots_.clear();
    tabStack_.clear();
    tabSlots_.clear();
}

void PageWriter::execute() {
    doc_ = Document{};
    doc_.title = title_;
    measuredPages_ = 0;
    // Only the header exists yet; pageStreamSize adds the pages to this as they finish.
    measuredBytes_ = pageStreamHeaderBytes(doc_);
    measuredImages_.clear();
    resetDrawingState();
    executing_ = true;
    // Done clears executing_ when onPrint throws, so later drawing calls throw instead of adding
    // to the stale document; on a normal return the flag is cleared before writeOut, which then
    // runs with no page open.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{executing_};
    startPage();
    if (onPrint) onPrint(*this);
    executing_ = false;
    writeOut();
}

void PageWriter::writeOut() {
    if (streamMode_ == StreamMode::None) return;
    if (streamMode_ == StreamMode::File) {
        if (fileName_.empty()) throw std::runtime_error("page writer: no file name for the page stream");
        // The file stream is local and destroyed on return, also when writePageStream throws.
        FileStream file(fileName_, FileStream::Mode::Create);
        writePageStream(doc_, file);
        return;
    }
    if (!stream_) throw std::runtime_error("page writer: no stream for the page stream");
    // The stream holds exactly this document afterwards: a shorter document
    // written over a longer one must not keep the old one's tail.
    stream_->seek(0);
    stream_->truncate(0);
    writePageStream(doc_, *stream_);
}

size_t PageWriter::pageStreamSize() {
    // With no page yet, only the header counts.
    if (doc_.pages.empty()) return pageStreamHeaderBytes(doc_);
    // Every page but the last is finished: it is measured once and for all.
    for (; measuredPages_ + 1 < doc_.pages.size(); ++measuredPages_)
        measuredBytes_ += pageStreamBytes(doc_.pages[measuredPages_], measuredImages_);
    // The last page can still grow, so it is measured against a copy of the map: its bitmaps are
    // not marked stored, and the next call measures it afresh. With three pages and measuredPages_
    // 0, the loop adds pages 0 and 1 once, leaving measuredPages_ at 2.
    auto images = measuredImages_;
    return measuredBytes_ + pageStreamBytes(doc_.pages.back(), images);
}

void PageWriter::releasePage(size_t index) {
    // An index past the end is ignored; after execute() has returned, the last page may be
    // released too.
    if (index >= doc_.pages.size() || (executing_ && index + 1 == doc_.pages.size()))
        return; // the open page is still being drawn
    // Swapping with an empty vector gives back the capacity, which clear() would keep.
    std::vector<Op>().swap(doc_.pages[index].ops);
}

Page& PageWriter::page() {
    // Callers that need no page reference (newPage, print) still call this, so they too throw
    // outside execute.
    if (!executing_ || doc_.pages.empty()) throw std::logic_error("page writer: drawing outside execute");
    return doc_.pages.back();
}

void PageWriter::startPage() {
    Page& p = doc_.pages.emplace_back();
    p.paperName = paperName_;
    p.orientation = orientation_;
    const bool landscape = orientation_ == Orientation::Landscape;
    // Paper and orientation are read here, so changes apply from the next page; Letter in
    // landscape gives 11 by 8.5.
    p.width = landscape ? paperH_ : paperW_;
    p.height = landscape ? paperW_ : paperH_;
    // A reader starts every page from the defaults.
    pageFont_ = FontSpec{};
    pagePen_ = op::SetPen{};
    pageBrush_ = op::SetBrush{};
    ++pageNumber_;
    // After the page number, so home() places the first baseline with the current font's ascent.
    home();
}

// --- pages and cursor ---

double PageWriter::pageWidth() const {
    // While running, the open page's recorded size, which an orientation change made mid-page does
    // not alter.
    if (executing_ && !doc_.pages.empty()) return doc_.pages.back().width;
    return orientation_ == Orientation::Landscape ? paperH_ : paperW_;
}

double PageWriter::pageHeight() const {
    if (executing_ && !doc_.pages.empty()) return doc_.pages.back().height;
    return orientation_ == Orientation::Landscape ? paperW_ : paperH_;
}

void PageWriter::newPage() {
    page();
    startPage();
}

void PageWriter::newLine() {
    // An empty line leaves nothing in the way of the line below.
    above_ = drawn_.y == y_ ? drawn_ : LineInk{};
    // With a 12 pt font, Y 1.0 becomes 1.2.
    y_ += lineHeight();
    x_ = marginLeft_;
    nextTab_ = 0;
    above_.y = y_;
    drawn_ = LineInk{};
}

void PageWriter::home() {
    x_ = marginLeft_;
    y_ = marginTop_ + fontAscent();
    nextTab_ = 0;
    drawn_ = above_ = LineInk{};
}

void PageWriter::savePos() {
    posStack_.push_back({x_, y_});
}

bool PageWriter::restorePos() {
    if (posStack_.empty()) return false;
    x_ = posStack_.back().x;
    y_ = posStack_.back().y;
    posStack_.pop_back();
    return true;
}

void PageWriter::savePos(int slot) {
    posSlots_[slot] = {x_, y_};
}

// Unlike the stack, restoring keeps the slot, so it may be restored again.
bool PageWriter::restorePos(int slot) {
    auto it = posSlots_.find(slot);
    if (it == posSlots_.end()) return false;
    x_ = it->second.x;
    y_ = it->second.y;
    return true;
}

double PageWriter::lineHeight() const {
    // The default 6 lines per inch gives 1/6 inch; by font, 10 pt gives 10 / 60 = 1/6 inch, that
    // is 12 pt.
    if (lineHeightMethod_ == LineHeightMethod::LinesPerInch && linesPerInch_ > 0) return 1 / linesPerInch_;
    return font_.size / 60; // 1.2 x size points
}

void PageWriter::refreshMetrics() const {
    // Only name, size, bold and italic change the metrics, so a colour or underline change needs
    // no lookup; ascentPt_ starts at -1 to force the first one.
    if (ascentPt_ >= 0 && metricsFont_.size == font_.size && metricsFont_.bold == font_.bold &&
        metricsFont_.italic == font_.italic && metricsFont_.name == font_.name)
        return;
    auto& fc = FontCatalog::instance();
    ascentPt_ = fc.ascent(font_);
    descentPt_ = fc.descent(font_);
    metricsFont_ = font_;
}

double PageWriter::fontAscent() const {
    refreshMetrics();
    return ascentPt_ * kPoint;
}

double PageWriter::fontDescent() const {
    refreshMetrics();
    return descentPt_ * kPoint;
}

// --- font ---

void PageWriter::setFont(std::string_view name, double size) {
    const int charset = font_.charset;
    // The fresh FontSpec means a rejected size leaves the default size, not the previous one; the
    // charset is carried over.
    font_ = FontSpec{};
    font_.name.assign(name);
    font_.charset = charset;
    if (font_.name.empty()) font_.name = FontSpec{}.name;
    setFontSize(size);
}

void PageWriter::setFontSize(double size) {
    // NaN fails both comparisons and is ignored too.
    if (size > 0 && size <= kMaxFontSize) font_.size = size;
}

void PageWriter::pushFont() {
    fontStack_.push_back(font_);
}

bool PageWriter::popFont() {
    if (fontStack_.empty()) return false;
    font_ = std::move(fontStack_.back());
    fontStack_.pop_back();
    return true;
}

void PageWriter::saveFont(int slot) {
    fontSlots_[slot] = font_;
}

bool PageWriter::restoreFont(int slot) {
    auto it = fontSlots_.find(slot);
    if (it == fontSlots_.end()) return false;
    font_ = it->second;
    return true;
}

// --- text ---

double PageWriter::textWidth(std::string_view text) const {
    return FontCatalog::instance().textWidth(font_, text) * kPoint;
}

void PageWriter::emitFont() {
    // FontSpec equality covers every field, so even a colour change emits a whole SetFont.
    if (font_ == pageFont_) return;
    page().ops.push_back(op::SetFont{font_});
    pageFont_ = font_;
}

void PageWriter::addText(double x, std::string_view text) {
    // A dropped text is not noted, so it does not move the cell tops of the line below; the font
    // is emitted only when text is recorded.
    if (text.empty() || !fine(x, y_)) return;
    emitFont();
    page().ops.push_back(op::Text{x, y_, std::string(text)});
    noteText();
}

void PageWriter::print(std::string_view text) {
    page();
    addText(x_, text);
    // X advances even when the text was dropped for its position.
    x_ += textWidth(text);
}

// Places a text already cut to size in the span left .. left + width.
void PageWriter::placeText(std::string_view text, double tw, double left, double width, double margin,
                           Justify justify) {
    const double span = width - 2 * margin;
    double start = left + margin;
    // Block applies only to a text with a blank that is narrower than the span; the reader widens
    // the blanks to the stored span.
    if (justify == Justify::Block && tw < span && text.find(' ') != std::string_view::npos) {
        if (fine(start, y_, span)) {
            emitFont();
            page().ops.push_back(op::BlockText{start, y_, span, std::string(text)});
            noteText();
        }
        x_ = start + span;
        return;
    }
    if (justify == Justify::Center)
        start = left + (width - tw) / 2;
    else if (justify == Justify::Right)
        start = left + width - margin - tw;
    addText(start, text);
    x_ = start + tw;
}

void PageWriter::printJustified(std::string_view text, double x, Justify justify, double margin,
                                double width) {
    page();
    placeText(text, textWidth(text), x, width, margin, justify);
}

// --- tab stops ---

void PageWriter::clearTabs() {
    tabs_.clear();
    nextTab_ = 0;
}

void PageWriter::setTab(double pos, Justify justify, double width, double margin, int boxLines, int shade) {
    TabStop t;
    if (pos < 0)
        t.pos = tabs_.empty() ? marginLeft_ : tabs_.back().pos + tabs_.back().width;
    else
        t.pos = pos;
    t.width = width;
    t.margin = margin;
    t.justify = justify;
    // Flags beyond the four sides are dropped, and a shade of 150 becomes 100.
    t.boxLines = boxLines & boxline::All;
    t.shade = std::clamp(shade, 0, 100);
    tabs_.push_back(t);
}

PageWriter::LineInk& PageWriter::drawnOnThisLine() {
    // A Y that moved since the last note starts a fresh record for the new line.
    if (drawn_.y != y_) drawn_ = LineInk{y_};
    return drawn_;
}

void PageWriter::noteText() {
    LineInk& d = drawnOnThisLine();
    const double bottom = y_ + fontDescent();
    // The first text of a line sets the bottom outright; later ones keep the lowest.
    d.textBottom = d.text ? std::max(d.textBottom, bottom) : bottom;
    d.text = true;
}

void PageWriter::noteBox(double left, double right) {
    LineInk& d = drawnOnThisLine();
    const double bottom = cellBottom();
    d.boxBottom = d.box ? std::max(d.boxBottom, bottom) : bottom;
    d.boxLeft = d.box ? std::min(d.boxLeft, left) : left;
    d.boxRight = d.box ? std::max(d.boxRight, right) : right;
    d.box = true;
}

double PageWriter::cellBottom() const {
    // The ascent-plus-descent box is centred in the line height: height 0.2, ascent 0.15, descent
    // 0.04 give Y + 0.045.
    return y_ + (lineHeight() - fontAscent() + fontDescent()) / 2;
}

double PageWriter::cellTop(double left, double right) const {
    const double own = cellBottom() - lineHeight();
    if (above_.y != y_) return own; // no line above: home, a new page, Y moved
    double top = own;
    const bool join = above_.box && above_.boxLeft < right && left < above_.boxRight;
    // Overlapping boxes join, moving the top up or down to their bottom; a box elsewhere only
    // pushes it down. Own top 0.8, box bottom 0.75: 0.75 when overlapping, 0.8 otherwise.
    if (above_.box) top = join ? above_.boxBottom : std::max(own, above_.boxBottom);
    // Never above the text of that line: where it reaches below the top, the cell starts
    // half the pen's width below its descent, so a top line stays clear of it.
    if (above_.text && above_.textBottom > top) top = above_.textBottom + pen_.width / 2;
    // A line above that reaches this baseline (Y moved back up over it) is no line above.
    return top < y_ ? top : own;
}

void PageWriter::tab(std::string_view text) {
    // Taken before the stop check, so calling tab outside execute throws even with no stop left.
    Page& p = page();
    if (nextTab_ >= tabs_.size()) return;
    const TabStop t = tabs_[nextTab_++];
    const double left = t.pos, right = t.pos + t.width;
    const double top = cellTop(left, right), bottom = cellBottom();
    // Noted even when the values are out of range and nothing is drawn.
    if (t.shade > 0 || t.boxLines) noteBox(left, right);
    if (fine(left, right, top, bottom)) {
        // Shade first, so the box lines lie on top of it.
        if (t.shade > 0) p.ops.push_back(op::Shade{left, top, right, bottom, t.shade});
        if (t.boxLines) emitPen();
        if (t.boxLines & boxline::Left) p.ops.push_back(op::Line{left, top, left, bottom});
        if (t.boxLines & boxline::Right) p.ops.push_back(op::Line{right, top, right, bottom});
        if (t.boxLines & boxline::Top) p.ops.push_back(op::Line{left, top, right, top});
        if (t.boxLines & boxline::Bottom) p.ops.push_back(op::Line{left, bottom, right, bottom});
    }
    // Widths add up glyph by glyph, so the longest prefix that fits is the text
    // cut character by character from its end. A text laid out to fill its cell
    // exactly measures a hair wider in float advances: an overflow below half a
    // point is no overflow.
    double tw = 0;
    // Room in points: width 1 inch with margin 0.05 gives 64.8 pt, and fitCount accepts up to
    // 65.3.
    const double room = (t.width - 2 * t.margin) * 72;
    const size_t n =
        room > 0 ? FontCatalog::instance().fitCount(font_, text, room + kFitTolerancePt, &tw) : 0;
    // With no room n is 0; addText drops the empty text, yet X still moves to the cell's start.
    placeText(text.substr(0, n), tw * kPoint, left, t.width, t.margin, t.justify);
}

void PageWriter::saveTabs(int slot) {
    tabSlots_[slot] = tabs_;
}

bool PageWriter::restoreTabs(int slot) {
    auto it = tabSlots_.find(slot);
    if (it == tabSlots_.end()) return false;
    tabs_ = it->second;
    // Restoring a tab set starts again from its first stop.
    nextTab_ = 0;
    return true;
}

void PageWriter::pushTabs() {
    tabStack_.push_back(tabs_);
}

bool PageWriter::popTabs() {
    if (tabStack_.empty()) return false;
    tabs_ = std::move(tabStack_.back());
    tabStack_.pop_back();
    nextTab_ = 0;
    return true;
}

// --- drawing ---

void PageWriter::setPen(Rgb color, PenStyle style, double width) {
    if (!std::isfinite(width)) return;
    pen_.color = color & 0xFFFFFF;
    pen_.dotted = style == PenStyle::Dotted;
    // -5 gives 0.05 inch, 2 gives 2/72 inch, 0 gives 0.01 inch; a non-finite width changed nothing
    // above, colour and style included.
    pen_.width = width < 0 ? -width / 100 : width > 0 ? width * kPoint : 0.01;
    if (pen_.width > kMaxCoordinate) pen_.width = kMaxCoordinate;
}

void PageWriter::setBrush(Rgb color) {
    brush_.color = color & 0xFFFFFF;
    brush_.solid = true;
}

void PageWriter::clearBrush() {
    // White as well, matching the SetBrush default, so a page that only ever clears emits no brush
    // op.
    brush_.color = 0xFFFFFF;
    brush_.solid = false;
}

void PageWriter::emitPen() {
    if (samePen(pen_, pagePen_)) return;
    page().ops.push_back(pen_);
    pagePen_ = pen_;
}

void PageWriter::emitBrush() {
    if (brush_.color == pageBrush_.color && brush_.solid == pageBrush_.solid) return;
    page().ops.push_back(brush_);
    pageBrush_ = brush_;
}

void PageWriter::moveTo(double x, double y) {
    lineX_ = x;
    lineY_ = y;
}

void PageWriter::lineTo(double x, double y) {
    Page& p = page();
    // The drawing point moves to the end even when the line is dropped.
    if (fine(lineX_, lineY_, x, y)) {
        emitPen();
        p.ops.push_back(op::Line{lineX_, lineY_, x, y});
    }
    lineX_ = x;
    lineY_ = y;
}

void PageWriter::rectangle(double x1, double y1, double x2, double y2) {
    Page& p = page();
    if (!fine(x1, y1, x2, y2)) return;
    // Rect uses both pen and brush; unlike tab cells, rectangles are not noted for the line below.
    emitPen();
    emitBrush();
    p.ops.push_back(op::Rect{x1, y1, x2, y2});
}

void PageWriter::printBitmap(double x, double y, double scaleX, double scaleY,
                             std::shared_ptr<const Bitmap> bitmap) {
    Page& p = page();
    // The negated comparisons also reject NaN scales.
    if (!bitmap || bitmap->empty() || !(scaleX > 0) || !(scaleY > 0)) return;
    // 100 pixels at scale 1.5 are 150 points, about 2.08 inches.
    const double w = bitmap->width() * scaleX * kPoint, h = bitmap->height() * scaleY * kPoint;
    if (!fine(x, y, w, h)) return;
    p.ops.push_back(op::Image{x, y, w, h, std::move(bitmap)});
}

void PageWriter::printBitmap(double x, double y, double scaleX, double scaleY, const Bitmap& bitmap) {
    // Each call makes its own copy, so one bitmap drawn twice this way gives two distinct pointers
    // in the per-pointer image map, where passing one shared_ptr keeps a single pointer.
    printBitmap(x, y, scaleX, scaleY, std::make_shared<const Bitmap>(bitmap));
}

} // namespace platform
