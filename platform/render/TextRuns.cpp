#include "platform/render/TextRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/font/FontCatalog.h"

namespace platform {

namespace {

// The UTF-8 form of every text byte, Windows-1252 and Symbol encoding, made once.
// NUL would put the cairo context in an error state: it becomes U+FFFD.
struct Utf8Char {
    char bytes[4];
    int length;
};
using Utf8Table = std::array<Utf8Char, 256>;

Utf8Table utf8Table(bool symbol) {
    Utf8Table table{};
    for (int b = 0; b < 256; ++b) {
        char32_t cp = FontCatalog::codePoint(symbol, static_cast<unsigned char>(b));
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        Utf8Char& c = table[b];
        if (cp < 0x80) {
            c = {{char(cp)}, 1};
        } else if (cp < 0x800) {
            c = {{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))}, 2};
        } else if (cp < 0x10000) {
            c = {{char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))}, 3};
        } else {
            c = {{char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
                  char(0x80 | (cp & 0x3F))},
                 4};
        }
    }
    return table;
}

const Utf8Table& utf8Of(bool symbol) {
    static const Utf8Table plain = utf8Table(false), symbols = utf8Table(true);
    return symbol ? symbols : plain;
}

// Points. Margin: what cairo's rounding of extents to whole points (and its measuring of
// glyphs at their size, where this reads them in font units) can move an edge, and more.
constexpr double kMargin = 1;
// Ink narrower or lower than this may round away to nothing.
constexpr double kLeastInk = 0.25;
constexpr double kEverywhere = std::numeric_limits<double>::infinity();

} // namespace

void setColor(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

void TextRuns::startPage(double width, double height) {
    pageWidth_ = width;
    pageHeight_ = height;
    clipFree_ = true;
    glyphs_.clear();
    clusters_.clear();
    utf8_.clear();
}

void TextRuns::setFont(FT_Face face, double size) {
    face_ = face;
    scale_ = face->units_per_EM > 0 ? size / face->units_per_EM : 0;
    faceInks_ = &inks_[face];
    if (faceInks_->empty()) faceInks_->resize(size_t(std::max<FT_Long>(face->num_glyphs, 0)));
}

void TextRuns::show(cairo_t* cr, Rgb color, const std::vector<cairo_glyph_t>& glyphs, std::string_view text,
                    bool symbol, bool alone) {
    const bool joins = mayJoin(glyphs);
    if (!joins || color != color_) flush(cr);
    color_ = color;
    glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
    // One glyph per character: the PDF gets the exact text behind every glyph.
    const Utf8Table& utf8 = utf8Of(symbol);
    for (unsigned char byte : text) {
        const Utf8Char& c = utf8[byte];
        utf8_.append(c.bytes, size_t(c.length));
        clusters_.push_back({c.length, 1});
    }
    if (!joins || alone) flush(cr);
}

void TextRuns::flush(cairo_t* cr) {
    if (glyphs_.empty()) return;
    setColor(cr, color_);
    cairo_show_text_glyphs(cr, utf8_.data(), int(utf8_.size()), glyphs_.data(), int(glyphs_.size()),
                           clusters_.data(), int(clusters_.size()), cairo_text_cluster_flags_t(0));
    glyphs_.clear();
    clusters_.clear();
    utf8_.clear();
}

void TextRuns::noteDrawn(double x1, double y1, double x2, double y2) {
    const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (!insidePage(box)) mayClip(box);
}

bool TextRuns::insidePage(const Box& b) const {
    return b.x1 >= kMargin && b.x2 <= pageWidth_ - kMargin && b.y1 >= kMargin &&
           b.y2 <= pageHeight_ - kMargin;
}

// What reaches past the page's edges makes cairo clip it to its extents (within the box);
// that clip stays until cairo draws something the clip does not hold.
void TextRuns::mayClip(const Box& b) {
    clipFree_ = false;
    clip_ = {b.x1 - 2 * kMargin, b.y1 - 2 * kMargin, b.x2 + 2 * kMargin, b.y2 + 2 * kMargin};
}

// What cairo does with a call of glyphs that this must not change by joining calls:
// - it leaves out a call whose ink is nothing on the page: blanks only, or a text off
//   the page (and glyphs far off it, one by one);
// - it clips a call whose ink crosses the page's edge to the call's extents, and keeps
//   that clip until a call that the clip does not hold.
// So a text joins only when cairo is sure to draw it alone too, where no clip can be
// set: its glyphs and their ink lie inside the page, one glyph has ink of a size no
// rounding loses, and nothing so far on the page may have left a clip. A text that
// cannot join is drawn alone; when it is sure to be drawn and lies inside the page but
// outside any clip there may be, cairo drops that clip first, and texts can join again.
bool TextRuns::mayJoin(const std::vector<cairo_glyph_t>& glyphs) {
    Box all{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    bool known = scale_ > 0, inked = false, outsideClip = false;
    for (size_t i = 0; known && i < glyphs.size(); ++i) {
        const cairo_glyph_t& g = glyphs[i];
        const GlyphInk& ink = inkOf(g.index);
        known = ink.readable;
        const Box box{g.x + double(ink.left) * scale_, g.y - double(ink.top) * scale_,
                      g.x + double(ink.right) * scale_, g.y - double(ink.bottom) * scale_};
        // cairo's extents of several glyphs take in the origins of blank ones too.
        all = {std::min({all.x1, box.x1, g.x}), std::min({all.y1, box.y1, g.y}),
               std::max({all.x2, box.x2, g.x}), std::max({all.y2, box.y2, g.y})};
        if (box.x2 - box.x1 >= kLeastInk && box.y2 - box.y1 >= kLeastInk) {
            inked = true;
            outsideClip = outsideClip || box.x1 + kMargin > clip_.x2 || box.x2 - kMargin < clip_.x1 ||
                          box.y1 + kMargin > clip_.y2 || box.y2 - kMargin < clip_.y1;
        }
    }
    if (!known) {
        mayClip({-kEverywhere, -kEverywhere, kEverywhere, kEverywhere});
        return false;
    }
    if (!insidePage(all)) {
        mayClip(all);
        return false;
    }
    if (!inked) return false; // perhaps left out: it changes nothing
    if (!clipFree_) {
        clipFree_ = outsideClip;
        return false;
    }
    return true;
}

const TextRuns::GlyphInk& TextRuns::inkOf(unsigned long index) {
    static const GlyphInk unreadable{};
    if (index >= faceInks_->size()) return unreadable;
    GlyphInk& ink = (*faceInks_)[index];
    if (!ink.read) {
        ink.read = true;
        // Font units, neither scaled nor hinted: the face keeps the size cairo gave it.
        // (A box beyond 16 bits of font units counts as unreadable.)
        if (FT_Load_Glyph(face_, FT_UInt(index), FT_LOAD_NO_SCALE) == 0) {
            const FT_Glyph_Metrics& m = face_->glyph->metrics;
            const FT_Pos box[4] = {m.horiBearingX, m.horiBearingY - m.height, m.horiBearingX + m.width,
                                   m.horiBearingY};
            ink.readable = std::all_of(std::begin(box), std::end(box), [](FT_Pos v) {
                return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
            });
            if (ink.readable) {
                ink.left = int16_t(box[0]);
                ink.bottom = int16_t(box[1]);
                ink.right = int16_t(box[2]);
                ink.top = int16_t(box[3]);
            }
        }
    }
    return ink;
}

} // namespace platform
