#pragma once
// PDF text in runs: texts that follow one another in one cairo font and colour go to
// cairo as one call, since most of cairo's cost is per call (each is recorded, analysed
// and replayed on its own). The PDF stays byte for byte what the calls one by one give:
// a text joins a run only where cairo is sure to write the same for it (see mayJoin).
//
// Coordinates are points on the page, which is cairo's device space (the PDF renderer
// draws without a transformation). It reads glyphs of the catalog's faces: use it, as
// cairo, with FontCatalog::mutex() held.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/page/PageStream.h"

namespace platform {

// cairo's source as an opaque colour 0x00RRGGBB.
void setColor(cairo_t* cr, Rgb c);

class TextRuns {
public:
    // A page begins: no run, no clip.
    void startPage(double width, double height);
    // The face and glyph size of the texts that follow (the caller flushes before it
    // changes cairo's font).
    void setFont(FT_Face face, double size);
    // Shows text laid out as glyphs in the current font: it joins the run, or goes to
    // cairo on its own after the run. `alone`: it must be drawn before whatever follows
    // (its underline).
    void show(cairo_t* cr, Rgb color, const std::vector<cairo_glyph_t>& glyphs, std::string_view text,
              bool symbol, bool alone);
    // Draws the run (before anything else is drawn, and at the page's end).
    void flush(cairo_t* cr);
    // Something other than text is drawn whose extents lie within this box.
    void noteDrawn(double x1, double y1, double x2, double y2);

private:
    struct Box {
        double x1, y1, x2, y2;
    };
    // A glyph's ink box in font units (y up), from the face's own metrics: the box
    // cairo measures the glyph's drawing with.
    struct GlyphInk {
        int16_t left = 0, bottom = 0, right = 0, top = 0;
        bool read = false, readable = false;
    };

    bool mayJoin(const std::vector<cairo_glyph_t>& glyphs);
    const GlyphInk& inkOf(unsigned long index);
    bool insidePage(const Box& b) const;
    void mayClip(const Box& b);

    double pageWidth_ = 0, pageHeight_ = 0;
    // Whether cairo can have set a clip on the page, and where such a clip lies.
    bool clipFree_ = true;
    Box clip_{};

    FT_Face face_ = nullptr;
    double scale_ = 0;                                        // points per font unit
    std::unordered_map<FT_Face, std::vector<GlyphInk>> inks_; // by glyph index, read when first needed
    std::vector<GlyphInk>* faceInks_ = nullptr;               // the current face's

    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::string utf8_;
    Rgb color_ = 0;
};

} // namespace platform
