/*
 * Replays a composed document's pages through plain cairo calls into an in-memory PDF. The
 * constructor does all conversion up front: each op becomes a Step, text and image positions go
 * from inches to points, fonts resolve to shared cairo faces and bitmaps are copied to image
 * surfaces. renderPdf then only walks those steps, so it can be timed apart from set-up and run
 * many times on one object, with pen, brush and text colour kept in a per-page State.
 */
#pragma once
// The floor any PDF road has: every operation of a composed document (texts, justified
// texts, lines, boxes, fills, shades, images, pens and fonts) drawn at the same places
// with cairo's own calls, fonts from the same faces, on pages of the same sizes, into a
// PDF in memory. Making the
// object (font faces, UTF-8 texts, image surfaces) is its set-up: time it where the
// road it is set against has its own set-up timed.
#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Encoding.h"

class BareCairo {
public:
    // sizes_ and pages_ get one entry per page at the same index, which renderPdf relies on; ops
    // of any kind not tested below are dropped.
    explicit BareCairo(const platform::Document& doc) {
        platform::FontCatalog& fc = platform::FontCatalog::instance();
        for (const platform::Page& page : doc.pages) {
            sizes_.push_back({page.width * 72, page.height * 72});
            auto& steps = pages_.emplace_back();
            for (const platform::Op& any : page.ops) {
                namespace op = platform::op;
                if (auto* f = std::get_if<op::SetFont>(&any)) {
                    const platform::FontSpec& s = f->font;
                    // operator[] inserts a null pointer for an FT face not seen yet, so each cairo
                    // face is made once and every later SetFont of that face reuses it.
                    cairo_font_face_t*& face = faces_[fc.face(s.name, s.bold, s.italic)];
                    if (!face)
                        face = cairo_ft_font_face_create_for_ft_face(fc.face(s.name, s.bold, s.italic), 0);
                    steps.push_back(Font{face, s.size, s.color});
                } else if (auto* t = std::get_if<op::Text>(&any)) {
                    // Text is turned from CP1252 to UTF-8 here because cairo_show_text takes
                    // UTF-8; a width of 0 marks it as plain, unjustified text.
                    steps.push_back(Text{t->x * 72, t->y * 72, 0, platform::cp1252ToUtf8(t->text)});
                } else if (auto* b = std::get_if<op::BlockText>(&any)) {
                    steps.push_back(
                        Text{b->x * 72, b->y * 72, b->width * 72, platform::cp1252ToUtf8(b->text)});
                } else if (auto* p = std::get_if<op::SetPen>(&any)) {
                    steps.push_back(*p);
                } else if (auto* br = std::get_if<op::SetBrush>(&any)) {
                    steps.push_back(*br);
                } else if (auto* l = std::get_if<op::Line>(&any)) {
                    steps.push_back(*l);
                } else if (auto* r = std::get_if<op::Rect>(&any)) {
                    steps.push_back(*r);
                } else if (auto* sh = std::get_if<op::Shade>(&any)) {
                    steps.push_back(*sh);
                } else if (auto* im = std::get_if<op::Image>(&any)) {
                    steps.push_back(Image{im->x * 72, im->y * 72, im->width * 72, im->height * 72,
                                          images_.emplace_back(surfaceOf(*im->bitmap))});
                }
            }
        }
    }
    // Only the cairo wrappers made here are released; the FT_Face keys of faces_ are left alone.
    ~BareCairo() {
        for (auto& [ft, face] : faces_)
            cairo_font_face_destroy(face);
        for (cairo_surface_t* s : images_)
            cairo_surface_destroy(s);
    }
    BareCairo(const BareCairo&) = delete;
    BareCairo& operator=(const BareCairo&) = delete;

    size_t pageCount() const { return pages_.size(); }

    // Draws every page into a PDF in memory; returns its size.
    size_t renderPdf() const {
        std::vector<unsigned char> out;
        // The lambda captures nothing, so it converts to cairo's write callback; the closure is
        // the out vector, which grows by each chunk cairo emits.
        auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<unsigned char>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        };
        // Sizes are in points: an 8.5 by 11 inch page becomes 612 by 792, which is also the size
        // used when there are no pages.
        const Size first = sizes_.empty() ? Size{612, 792} : sizes_.front();
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(sink, &out, first.width, first.height);
        cairo_t* cr = cairo_create(s);
        Size current = first;
        for (size_t i = 0; i < pages_.size(); ++i) {
            // As the renderer does: a new size only when it changes (cairo starts a new
            // page recording for it).
            if (sizes_[i].width != current.width || sizes_[i].height != current.height) {
                current = sizes_[i];
                cairo_pdf_surface_set_size(s, current.width, current.height);
            }
            // Pen, brush and text colour start at their defaults on each page, while the font face
            // and size set on cr carry over.
            State st;
            for (const Step& step : pages_[i])
                std::visit([&](const auto& v) { draw(cr, st, v); }, step);
            cairo_show_page(cr);
        }
        // The PDF is finished only when the surface is destroyed after the context drops its
        // reference, so out.size() is read after both calls.
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return out.size();
    }

private:
    struct Size {
        double width, height; // points
    };
    struct Font {
        cairo_font_face_t* face;
        double size;
        platform::Rgb color;
    };
    struct Text {
        double x, y, width; // width > 0: stretched to it at the blanks
        std::string utf8;
    };
    struct Image {
        double x, y, width, height;
        cairo_surface_t* surface;
    };
    using Step = std::variant<Font, Text, platform::op::SetPen, platform::op::SetBrush, platform::op::Line,
                              platform::op::Rect, platform::op::Shade, Image>;
    // Drawing state shared by the steps of one page; textColor is black until a Font step sets it.
    struct State {
        platform::op::SetPen pen;
        platform::op::SetBrush brush;
        platform::Rgb textColor = 0;
    };

    // Rgb is packed as 0xRRGGBB: 0x336699 gives 0.2, 0.4 and 0.6.
    static void rgb(cairo_t* cr, platform::Rgb c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    }
    // Strokes and clears the current path; the pen width is in inches, so 0.01 is 0.72 points, and
    // a dotted pen dashes w on, 2w off.
    static void stroke(cairo_t* cr, const State& st) {
        rgb(cr, st.pen.color);
        const double w = st.pen.width * 72;
        cairo_set_line_width(cr, w);
        const double dashes[2] = {w, 2 * w};
        cairo_set_dash(cr, st.pen.dotted ? dashes : nullptr, st.pen.dotted ? 2 : 0, 0);
        cairo_stroke(cr);
    }

    static void draw(cairo_t* cr, State& st, const Font& f) {
        cairo_set_font_face(cr, f.face);
        cairo_set_font_size(cr, f.size);
        st.textColor = f.color;
    }
    static void draw(cairo_t* cr, State& st, const Text& t) {
        rgb(cr, st.textColor);
        if (t.width <= 0) {
            cairo_move_to(cr, t.x, t.y);
            cairo_show_text(cr, t.utf8.c_str());
            return;
        }
        // Word by word, the blanks widened to fill the width.
        cairo_text_extents_t all;
        // A width of 200, a natural advance of 170 and 3 blanks give 10 extra points per blank;
        // text already wider gets 0 extra and natural spacing.
        cairo_text_extents(cr, t.utf8.c_str(), &all);
        const long blanks = std::count(t.utf8.begin(), t.utf8.end(), ' ');
        const double extra = blanks > 0 ? std::max(0.0, t.width - all.x_advance) / double(blanks) : 0;
        double x = t.x;
        size_t from = 0;
        // Each word keeps its trailing blank except the last, and x moves by its own advance plus
        // the extra; an empty string draws one empty word.
        while (from <= t.utf8.size()) {
            size_t to = t.utf8.find(' ', from);
            if (to == std::string::npos) to = t.utf8.size();
            const std::string word = t.utf8.substr(from, to - from + (to < t.utf8.size() ? 1 : 0));
            cairo_text_extents_t e;
            cairo_text_extents(cr, word.c_str(), &e);
            cairo_move_to(cr, x, t.y);
            cairo_show_text(cr, word.c_str());
            x += e.x_advance + extra;
            from = to + 1;
        }
    }
    static void draw(cairo_t*, State& st, const platform::op::SetPen& p) { st.pen = p; }
    static void draw(cairo_t*, State& st, const platform::op::SetBrush& b) { st.brush = b; }
    static void draw(cairo_t* cr, State& st, const platform::op::Line& l) {
        cairo_move_to(cr, l.x1 * 72, l.y1 * 72);
        cairo_line_to(cr, l.x2 * 72, l.y2 * 72);
        stroke(cr, st);
    }
    // The fill keeps the path so the same rectangle is then stroked with the pen; without a solid
    // brush only the outline is drawn.
    static void draw(cairo_t* cr, State& st, const platform::op::Rect& r) {
        cairo_rectangle(cr, r.x1 * 72, r.y1 * 72, (r.x2 - r.x1) * 72, (r.y2 - r.y1) * 72);
        if (st.brush.solid) {
            rgb(cr, st.brush.color);
            cairo_fill_preserve(cr);
        }
        stroke(cr, st);
    }
    static void draw(cairo_t* cr, State&, const platform::op::Shade& s) {
        // percent is coverage: 25 gives grey 0.75 and 100 gives black; the brush is ignored and no
        // outline is drawn.
        const double grey = 1.0 - s.percent / 100.0;
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_rectangle(cr, s.x1 * 72, s.y1 * 72, (s.x2 - s.x1) * 72, (s.y2 - s.y1) * 72);
        cairo_fill(cr);
    }
    static void draw(cairo_t* cr, State&, const Image& im) {
        const int w = cairo_image_surface_get_width(im.surface),
                  h = cairo_image_surface_get_height(im.surface);
        cairo_save(cr);
        cairo_translate(cr, im.x, im.y);
        // Scaling maps the bitmap's pixel size onto the target box in points; save and restore
        // undo this transform and the source.
        cairo_scale(cr, im.width / w, im.height / h);
        cairo_set_source_surface(cr, im.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // Copies the bitmap one uint32 per pixel, taking color() as is; flush before and mark_dirty
    // after tell cairo its pixels were written directly.
    static cairo_surface_t* surfaceOf(const platform::Bitmap& b) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width(), b.height());
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < b.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < b.width(); ++x)
                row[x] = b.color(x, y);
        }
        cairo_surface_mark_dirty(s);
        return s;
    }

    std::vector<std::vector<Step>> pages_;
    std::vector<Size> sizes_;
    std::map<FT_Face, cairo_font_face_t*> faces_; // one cairo face per font file face
    std::vector<cairo_surface_t*> images_;
};
