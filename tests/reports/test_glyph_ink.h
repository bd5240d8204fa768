#pragma once
// How far the glyphs of a text reach above and below its baseline, measured on the faces
// the renderers draw with.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/font/FontCatalog.h"

namespace inktest {

// Inches above and below the baseline.
struct Ink {
    double above = 0, below = 0;
};

inline Ink inkOf(const platform::FontSpec& font, const std::string& text) {
    auto& fc = platform::FontCatalog::instance();
    std::vector<platform::PositionedGlyph> glyphs;
    fc.layout(font, text, glyphs);
    FT_Face face = fc.face(font.name, font.bold, font.italic);
    std::lock_guard lock(fc.mutex());
    const double scale = platform::FontCatalog::drawSize(font) / face->units_per_EM / 72;
    Ink ink;
    for (const auto& g : glyphs) {
        if (FT_Load_Glyph(face, FT_UInt(g.index), FT_LOAD_NO_SCALE) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        ink.above = std::max(ink.above, double(m.horiBearingY) * scale);
        ink.below = std::max(ink.below, double(m.height - m.horiBearingY) * scale);
    }
    return ink;
}

} // namespace inktest
