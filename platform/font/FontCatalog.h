#pragma once
// Fonts through fontconfig and FreeType. The page writer measures with these
// faces and the renderers draw with the very same faces and glyph advances, so a
// measured text always fits what is drawn.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page/PageStream.h"

namespace platform {

struct PositionedGlyph {
    unsigned long index;  // glyph index in the face
    double x;             // pen position in points from the text's start
};

class FontCatalog {
public:
    static FontCatalog& instance();

    // The FreeType face for a family and style: Arial, Times New Roman and Courier
    // New resolve to the Liberation faces, "OCR A Extended" to OCR-A; an unknown
    // family falls back to fontconfig's choice with one log line per family.
    // Never null. The face stays valid for the process's lifetime.
    FT_Face face(const std::string& family, bool bold, bool italic);
    // True for the family "Symbol": its text maps through the Symbol encoding.
    static bool isSymbolFamily(std::string_view family);

    // Width of Windows-1252 text in points at the font's size (kerning not applied).
    double textWidth(const FontSpec& font, std::string_view text);
    double ascent(const FontSpec& font);   // points, positive
    double descent(const FontSpec& font);  // points, positive
    // Glyphs with their pen positions, as the renderers draw them.
    void layout(const FontSpec& font, std::string_view text, std::vector<PositionedGlyph>& out,
                double* totalWidth = nullptr);

    std::mutex& mutex() { return mutex_; }  // FreeType faces are not thread-safe

private:
    FontCatalog();
    std::mutex mutex_;
    struct Impl;
    Impl* impl_;
};

}  // namespace platform
