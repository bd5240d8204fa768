#pragma once
// Replays the drawing operations of a page on a cairo context whose user space
// is points from the paper's top-left corner, Y growing down. Both renderers
// use it, so a PDF page and a page bitmap show the same geometry.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/render/TextRuns.h"

namespace platform {

class PagePainter {
public:
    enum class Target {
        Pdf,   // text carries its Unicode so that it can be searched and copied
        Bitmap // no antialiasing: every pixel is one of the drawn colours
    };
    // minLineWidth: the thinnest line in points (one device pixel for a bitmap).
    PagePainter(Target target, double minLineWidth);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Throws PageStreamError unless the page's paper is 0 to 200 inches each way
    // (index: the page's place in the document, from 0).
    static void checkPaper(const Page& page, size_t index);

    // Draws the page's operations; the drawing state starts from the defaults
    // (Arial 10 black, solid black pen 0.01 inch, no brush) on every page.
    void paint(cairo_t* cr, const Page& page);

private:
    struct FaceMetrics {
        double underlinePos, underlineThickness; // em units, centre below the baseline
        double strikePos, strikeThickness;       // em units, position above the baseline
    };

    void applyFont(cairo_t* cr);
    void drawText(cairo_t* cr, double x, double y, std::string_view text, double blockWidth);
    void drawDecorations(cairo_t* cr, double x, double y, double width, double size);
    void noteDrawn(double x1, double y1, double x2, double y2, double reach);
    double penWidth() const;
    double strokeReach() const;
    void strokeWithPen(cairo_t* cr);
    struct CachedImage;
    void drawImage(cairo_t* cr, const op::Image& image);
    CachedImage& cachedImage(const std::shared_ptr<const Bitmap>& bitmap);
    cairo_surface_t* imageForm(CachedImage& image, size_t index);

    Target target_;
    double minLineWidth_;
    cairo_font_options_t* fontOptions_;

    FontSpec font_;
    op::SetPen pen_;
    op::SetBrush brush_;
    bool fontApplied_ = false;
    FT_Face face_ = nullptr;
    FaceMetrics metrics_{};
    double drawSize_ = 10, rise_ = 0; // points: glyph size and baseline shift of the current font

    // Scratch buffers reused from one text to the next.
    std::vector<PositionedGlyph> layout_;
    std::vector<cairo_glyph_t> glyphs_;
    TextRuns runs_; // PDF: texts go to cairo in runs

    // One cairo surface per bitmap for the whole document: a logo repeated on
    // every page is converted once (and embedded once in a PDF).
    struct CachedImage {
        std::shared_ptr<const Bitmap> bitmap; // keeps the key's address from being reused
        cairo_surface_t* surface;
        // PDF: forms (recording surfaces) that paint the surface once each, for the
        // second, third, ... drawing of the bitmap on one page.
        std::vector<cairo_surface_t*> forms;
    };
    std::map<const Bitmap*, CachedImage> images_;
    std::map<const Bitmap*, size_t> drawnOnPage_; // PDF: drawings of each bitmap on this page
};

} // namespace platform
