#pragma once
// The floor any PDF road has: the texts of a composed document drawn at the same
// places with cairo's own text call, fonts from the same faces, into memory.
#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <string>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Encoding.h"

class BareCairo {
public:
    explicit BareCairo(const platform::Document& doc) {
        platform::FontCatalog& fc = platform::FontCatalog::instance();
        for (const platform::Page& page : doc.pages) {
            auto& texts = pages_.emplace_back();
            platform::FontSpec font;
            for (const platform::Op& any : page.ops) {
                if (auto* f = std::get_if<platform::op::SetFont>(&any))
                    font = f->font;
                else if (auto* t = std::get_if<platform::op::Text>(&any))
                    texts.push_back(
                        {cairo_ft_font_face_create_for_ft_face(fc.face(font.name, font.bold, font.italic), 0),
                         font.size, t->x * 72, t->y * 72, platform::cp1252ToUtf8(t->text)});
            }
        }
    }
    ~BareCairo() {
        for (auto& texts : pages_)
            for (auto& t : texts)
                cairo_font_face_destroy(t.face);
    }
    BareCairo(const BareCairo&) = delete;
    BareCairo& operator=(const BareCairo&) = delete;

    size_t pageCount() const { return pages_.size(); }

    // Draws every page into a PDF in memory; returns its size.
    size_t renderPdf() const {
        std::vector<unsigned char> out;
        auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<unsigned char>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        };
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(sink, &out, 612, 792);
        cairo_t* cr = cairo_create(s);
        for (const auto& texts : pages_) {
            for (const Text& t : texts) {
                cairo_set_font_face(cr, t.face);
                cairo_set_font_size(cr, t.size);
                cairo_move_to(cr, t.x, t.y);
                cairo_show_text(cr, t.utf8.c_str());
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return out.size();
    }

private:
    struct Text {
        cairo_font_face_t* face;
        double size, x, y;
        std::string utf8;
    };
    std::vector<std::vector<Text>> pages_;
};
