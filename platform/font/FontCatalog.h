#pragma once
// Fonts through fontconfig and FreeType. The page writer measures with these
// faces and the renderers draw with the very same faces and glyph advances, so a
// measured text always fits what is drawn. Advances are the faces' unhinted
// design advances scaled to the size; kerning is never applied.
//
// Superscript text is drawn at drawSize() (two thirds of the font size) with its
// baseline raised by baselineRise() (a third of the size); its widths and glyph
// positions are those of the smaller size.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page/PageStream.h"

namespace platform {

template <class T> class NoDestructor;

struct PositionedGlyph {
    unsigned long index; // glyph index in the face
    double x;            // pen position in points from the text's start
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
    // The Unicode code point a text byte stands for: Windows-1252, or for the
    // "Symbol" family the Symbol encoding (bytes it leaves undefined read as Windows-1252).
    static char32_t codePoint(bool symbolFamily, unsigned char byte);
    // Glyph size and baseline shift (upwards) in points of text in this font.
    static double drawSize(const FontSpec& font);
    static double baselineRise(const FontSpec& font);

    // Width of Windows-1252 text in points at the font's size (kerning not applied).
    double textWidth(const FontSpec& font, std::string_view text);
    // How many leading bytes of the text fit in maxWidth points; their width in *width.
    size_t fitCount(const FontSpec& font, std::string_view text, double maxWidth, double* width = nullptr);
    // Windows ascent and descent of the face (OS/2 table) at the font size, not
    // reduced for superscript: they set line geometry, not glyph size.
    double ascent(const FontSpec& font);  // points, positive
    double descent(const FontSpec& font); // points, positive
    // Glyphs with their pen positions, as the renderers draw them.
    void layout(const FontSpec& font, std::string_view text, std::vector<PositionedGlyph>& out,
                double* totalWidth = nullptr);

    // The families and styles whose glyph tables are kept, and the unknown families
    // already logged, are each at most this many (by default kDefaultCacheLimit): past
    // it the least recently used goes (a family logged again when it comes back).
    static constexpr size_t kDefaultCacheLimit = 256;
    void setCacheLimit(size_t entries);
    // How many families and styles, and how many logged unknown families, are kept.
    size_t cachedStyles();
    size_t reportedFamilies();

    // FreeType faces are not thread-safe: hold this while using a face directly.
    // The catalog's own calls lock an internal mutex and never this one.
    std::mutex& mutex() { return mutex_; }

private:
    // The one catalog is made on first use and never destroyed; at exit only its
    // fontconfig configuration goes (ExitStep, in FontCatalog.cpp).
    friend class NoDestructor<FontCatalog>;
    FontCatalog();
    struct ExitStep;
    std::mutex mutex_;
    struct Impl;
    Impl* impl_;
};

} // namespace platform
