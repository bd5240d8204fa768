#include "platform/render/PagePainter.h"

#include <cairo-ft.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/vcl/NoDestructor.h"

namespace platform {

namespace {

constexpr double kPointsPerInch = 72;

// cairo font faces live as long as the FreeType faces they wrap, which the font
// catalog keeps for the process's lifetime; so do these, and so does their index.
cairo_font_face_t* cairoFace(FT_Face face) {
    static std::mutex mutex;
    static NoDestructor<std::unordered_map<FT_Face, cairo_font_face_t*>> faces;
    std::lock_guard lock(mutex);
    auto& slot = (*faces)[face];
    if (!slot) slot = cairo_ft_font_face_create_for_ft_face(face, 0);
    return slot;
}

// Coordinates and sizes (inches) that cairo can take: beyond this its fixed-point
// device space overflows or its matrices stop being invertible, and a cairo
// context in error draws nothing more. No page comes near it.
constexpr double kFarthest = 1000;
// Font sizes in points that FreeType can scale to at every resolution.
constexpr double kSmallestFont = 0.01, kLargestFont = 1000;
// An image box below this (inches) is invisible and its scale no longer invertible.
constexpr double kSmallestImage = 0.001;

bool usable(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::fabs(v) <= kFarthest; });
}

} // namespace

PagePainter::PagePainter(Target target, double minLineWidth)
    : target_(target), minLineWidth_(minLineWidth), fontOptions_(cairo_font_options_create()) {
    // Glyphs go exactly where the layout puts them; hinting must not move them.
    cairo_font_options_set_hint_metrics(fontOptions_, CAIRO_HINT_METRICS_OFF);
    if (target_ == Target::Bitmap) {
        cairo_font_options_set_antialias(fontOptions_, CAIRO_ANTIALIAS_NONE);
    } else {
        cairo_font_options_set_hint_style(fontOptions_, CAIRO_HINT_STYLE_NONE);
    }
}

PagePainter::~PagePainter() {
    for (auto& [key, image] : images_) {
        for (cairo_surface_t* form : image.forms)
            cairo_surface_destroy(form);
        cairo_surface_destroy(image.surface);
    }
    cairo_font_options_destroy(fontOptions_);
}

void PagePainter::checkPaper(const Page& page, size_t index) {
    // 200 inches is the largest page a PDF may have (14,400 points).
    auto ok = [](double v) { return std::isfinite(v) && v > 0 && v <= 200; };
    if (!ok(page.width) || !ok(page.height))
        throw PageStreamError("page " + std::to_string(index + 1) + " has an impossible paper size");
}

void PagePainter::paint(cairo_t* cr, const Page& page) {
    font_ = FontSpec{};
    pen_ = op::SetPen{};
    brush_ = op::SetBrush{};
    fontApplied_ = false;
    drawnOnPage_.clear();
    runs_.startPage(page.width * kPointsPerInch, page.height * kPointsPerInch);
    cairo_set_antialias(cr, target_ == Target::Bitmap ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_font_options(cr, fontOptions_);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

    for (const Op& any : page.ops) {
        if (auto* o = std::get_if<op::Text>(&any)) {
            drawText(cr, o->x, o->y, o->text, -1);
        } else if (auto* o = std::get_if<op::SetFont>(&any)) {
            font_ = o->font;
            fontApplied_ = false;
        } else if (auto* o = std::get_if<op::BlockText>(&any)) {
            drawText(cr, o->x, o->y, o->text, o->width);
        } else if (auto* o = std::get_if<op::SetPen>(&any)) {
            pen_ = *o;
        } else if (auto* o = std::get_if<op::SetBrush>(&any)) {
            brush_ = *o;
        } else if (auto* o = std::get_if<op::Line>(&any)) {
            if (!usable({o->x1, o->y1, o->x2, o->y2})) continue;
            runs_.flush(cr);
            noteDrawn(o->x1, o->y1, o->x2, o->y2, strokeReach());
            cairo_move_to(cr, o->x1 * kPointsPerInch, o->y1 * kPointsPerInch);
            cairo_line_to(cr, o->x2 * kPointsPerInch, o->y2 * kPointsPerInch);
            strokeWithPen(cr);
        } else if (auto* o = std::get_if<op::Rect>(&any)) {
            if (!usable({o->x1, o->y1, o->x2, o->y2})) continue;
            runs_.flush(cr);
            noteDrawn(o->x1, o->y1, o->x2, o->y2, strokeReach());
            cairo_rectangle(cr, o->x1 * kPointsPerInch, o->y1 * kPointsPerInch,
                            (o->x2 - o->x1) * kPointsPerInch, (o->y2 - o->y1) * kPointsPerInch);
            if (brush_.solid) {
                setColor(cr, brush_.color);
                cairo_fill_preserve(cr);
            }
            strokeWithPen(cr);
        } else if (auto* o = std::get_if<op::Shade>(&any)) {
            if (!usable({o->x1, o->y1, o->x2, o->y2})) continue;
            runs_.flush(cr);
            noteDrawn(o->x1, o->y1, o->x2, o->y2, 0);
            double grey = 1 - std::clamp(o->percent, 0, 100) / 100.0;
            cairo_set_source_rgb(cr, grey, grey, grey);
            cairo_rectangle(cr, o->x1 * kPointsPerInch, o->y1 * kPointsPerInch,
                            (o->x2 - o->x1) * kPointsPerInch, (o->y2 - o->y1) * kPointsPerInch);
            cairo_fill(cr);
        } else if (auto* o = std::get_if<op::Image>(&any)) {
            runs_.flush(cr);
            noteDrawn(o->x, o->y, o->x + o->width, o->y + o->height, 0);
            drawImage(cr, *o);
        }
    }
    runs_.flush(cr);
}

// Inches; reach: how far the drawing may go beyond the box (points).
void PagePainter::noteDrawn(double x1, double y1, double x2, double y2, double reach) {
    runs_.noteDrawn(std::min(x1, x2) * kPointsPerInch - reach, std::min(y1, y2) * kPointsPerInch - reach,
                    std::max(x1, x2) * kPointsPerInch + reach, std::max(y1, y2) * kPointsPerInch + reach);
}

double PagePainter::penWidth() const {
    // A pen of no width draws the thinnest line: one 200-dpi pixel (cairo
    // would draw nothing at all), and never less than a device pixel.
    double width = pen_.width * kPointsPerInch;
    if (!(width > 0)) // also a width that is not a number
        width = kPointsPerInch / 200;
    return std::max(width, minLineWidth_);
}

// How far cairo's extents of a stroke reach beyond its path (points): at most as far
// as a slanted miter join at cairo's miter limit, about 14 line widths.
double PagePainter::strokeReach() const {
    return 15 * penWidth();
}

void PagePainter::strokeWithPen(cairo_t* cr) {
    const double width = penWidth();
    cairo_set_line_width(cr, width);
    setColor(cr, pen_.color);
    if (pen_.dotted) {
        // Dots as long as the line is wide, two widths apart.
        double dashes[2] = {width, 2 * width};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
        // Round ends as a pen of the original platform draws; they also close box corners.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    cairo_stroke(cr);
}

void PagePainter::applyFont(cairo_t* cr) {
    FontCatalog& catalog = FontCatalog::instance();
    face_ = catalog.face(font_.name, font_.bold, font_.italic);
    drawSize_ = FontCatalog::drawSize(font_);
    rise_ = FontCatalog::baselineRise(font_);
    double upem = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    metrics_.underlinePos = -face_->underline_position / upem;
    metrics_.underlineThickness = face_->underline_thickness / upem;
    if (metrics_.underlineThickness <= 0) {
        metrics_.underlinePos = 0.1;
        metrics_.underlineThickness = 0.05;
    }
    metrics_.strikeThickness = metrics_.underlineThickness;
    metrics_.strikePos = 0.25;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 && os2->yStrikeoutSize > 0) {
        metrics_.strikePos = os2->yStrikeoutPosition / upem;
        metrics_.strikeThickness = os2->yStrikeoutSize / upem;
    }
    runs_.flush(cr); // drawn in the font they were laid out in
    cairo_set_font_face(cr, cairoFace(face_));
    cairo_set_font_size(cr, drawSize_);
    if (target_ == Target::Pdf) runs_.setFont(face_, drawSize_);
    fontApplied_ = true;
}

void PagePainter::drawText(cairo_t* cr, double x, double y, std::string_view text, double blockWidth) {
    if (text.empty() || !usable({x, y, blockWidth}) || !(font_.size >= kSmallestFont) ||
        !(font_.size <= kLargestFont))
        return;
    if (!fontApplied_) applyFont(cr);
    double width = 0;
    FontCatalog::instance().layout(font_, text, layout_, &width);

    const double x0 = x * kPointsPerInch, y0 = y * kPointsPerInch - rise_;
    const bool perByte = layout_.size() == text.size();
    // Block justification: the room left is shared out between the blanks.
    double extra = 0;
    if (blockWidth > 0 && perByte) {
        size_t blanks = std::count(text.begin(), text.end(), ' ');
        double room = blockWidth * kPointsPerInch - width;
        if (blanks > 0 && room > 0) {
            extra = room / blanks;
            width = blockWidth * kPointsPerInch;
        }
    }
    glyphs_.resize(layout_.size());
    double shift = 0;
    for (size_t i = 0; i < layout_.size(); ++i) {
        glyphs_[i] = {layout_[i].index, x0 + layout_[i].x + shift, y0};
        if (extra > 0 && text[i] == ' ') shift += extra;
    }

    if (target_ == Target::Pdf && perByte) {
        // Underline and strike-out bars are drawn over their own text.
        runs_.show(cr, font_.color, glyphs_, text, FontCatalog::isSymbolFamily(font_.name),
                   font_.underline || font_.strikeout);
    } else {
        setColor(cr, font_.color);
        cairo_show_glyphs(cr, glyphs_.data(), int(glyphs_.size()));
    }
    if (font_.underline || font_.strikeout) drawDecorations(cr, x0, y0, width, drawSize_);
}

void PagePainter::drawDecorations(cairo_t* cr, double x, double y, double width, double size) {
    auto bar = [&](double centre, double thickness) {
        thickness = std::max(thickness * size, minLineWidth_);
        runs_.noteDrawn(x, centre - thickness / 2, x + width, centre + thickness / 2);
        cairo_rectangle(cr, x, centre - thickness / 2, width, thickness);
        cairo_fill(cr);
    };
    // FreeType gives the underline's centre already (the post table's top less half the thickness).
    if (font_.underline) bar(y + metrics_.underlinePos * size, metrics_.underlineThickness);
    if (font_.strikeout)
        bar(y - (metrics_.strikePos - metrics_.strikeThickness / 2) * size, metrics_.strikeThickness);
}

PagePainter::CachedImage& PagePainter::cachedImage(const std::shared_ptr<const Bitmap>& bitmap) {
    auto found = images_.find(bitmap.get());
    if (found != images_.end()) return found->second;
    const int w = bitmap->width(), h = bitmap->height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("cannot make an image surface of " + std::to_string(w) + " x " +
                                 std::to_string(h) + " pixels");
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            row[x] = bitmap->color(x, y);
    }
    cairo_surface_mark_dirty(surface);
    return images_.emplace(bitmap.get(), CachedImage{bitmap, surface, {}}).first->second;
}

cairo_surface_t* PagePainter::imageForm(CachedImage& image, size_t index) {
    while (image.forms.size() <= index) {
        const cairo_rectangle_t box{0, 0, double(image.bitmap->width()), double(image.bitmap->height())};
        cairo_surface_t* form = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &box);
        cairo_t* cr = cairo_create(form);
        cairo_set_source_surface(cr, image.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(form);
            throw std::runtime_error(std::string("cannot record a picture: ") +
                                     cairo_status_to_string(status));
        }
        image.forms.push_back(form);
    }
    return image.forms[index];
}

void PagePainter::drawImage(cairo_t* cr, const op::Image& image) {
    if (!image.bitmap || image.bitmap->empty() || !usable({image.x, image.y, image.width, image.height}) ||
        image.width < kSmallestImage || image.height < kSmallestImage)
        return;
    CachedImage& cached = cachedImage(image.bitmap);
    cairo_surface_t* source = cached.surface;
    // cairo's PDF surface lists an image in the page's resources each time it is
    // painted, so a second painting on one page would write its key twice; the n-th
    // drawing of a bitmap on a page (n from 2) paints the bitmap's (n-1)-th form
    // instead, which holds the one embedded image.
    if (target_ == Target::Pdf) {
        size_t& drawn = drawnOnPage_[image.bitmap.get()];
        if (drawn > 0) source = imageForm(cached, drawn - 1);
        ++drawn;
    }
    cairo_save(cr);
    cairo_translate(cr, image.x * kPointsPerInch, image.y * kPointsPerInch);
    cairo_scale(cr, image.width * kPointsPerInch / image.bitmap->width(),
                image.height * kPointsPerInch / image.bitmap->height());
    cairo_set_source_surface(cr, source, 0, 0);
    // Bitmaps keep their hard pixel edges (smoothing off).
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, image.bitmap->width(), image.bitmap->height());
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace platform
