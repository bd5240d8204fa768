/*
 * Tests the font catalogue singleton: family names resolve to installed faces, widths and line
 * metrics come from the faces' design units scaled by the point size, layout and fitCount agree
 * with textWidth, and symbol families decode bytes to other characters. Unknown families fall back
 * to a face and are reported once through the message box sink, which Lines captures. The
 * catalogue is shared by every test, so tests that change the sink or the cache limit restore them
 * before finishing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/vcl/LogSink.h"

using namespace platform;

namespace {

// Builds a FontSpec with just the fields these tests vary; everything else keeps its default.
FontSpec spec(const std::string& name, double size, bool bold = false, bool italic = false) {
    FontSpec f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// Collects every reported line so tests can count and search them.
struct Lines : LogSink {
    std::vector<std::string> lines;
    void line(std::string_view t) override { lines.emplace_back(t); }
};

} // namespace

TEST(Fonts, FamiliesResolveToTheirStandIns) {
    struct Case {
        const char* family;
        bool bold, italic;
        const char* faceFamily;
        const char* faceStyle;
    };
    // Lookups ignore case, and bold and italic choose the style; a null style name means only the
    // family is checked.
    const Case cases[] = {
        {"Arial", false, false, "Liberation Sans", "Regular"},
        {"arial", true, false, "Liberation Sans", "Bold"},
        {"Times New Roman", false, true, "Liberation Serif", "Italic"},
        {"Courier New", true, true, "Liberation Mono", "Bold Italic"},
        {"OCR A Extended", false, false, "OCRA", nullptr},
        {"OCR A Extended", true, false, "OCRABold", nullptr},
        {"Symbol", false, false, "DejaVu Sans", "Book"},
    };
    auto& fc = FontCatalog::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        FT_Face f = fc.face(c.family, c.bold, c.italic);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->family_name, c.faceFamily);
        if (c.faceStyle) {
            EXPECT_STREQ(f->style_name, c.faceStyle);
        }
    }
}

TEST(Fonts, WidthsAndMetricsAreTheFacesDesignValues) {
    // Arial's (and Liberation Sans's) advances: H 1479, e 1139, l 455, o 1139 of
    // 2048 units; Windows ascent 1854 and descent 434.
    auto& fc = FontCatalog::instance();
    // H + e + l + l + o is 1479 + 1139 + 455 + 455 + 1139 = 4667 units, and units times the point
    // size over 2048 gives points.
    EXPECT_DOUBLE_EQ(fc.textWidth(spec("Arial", 12), "Hello"), 4667 * 12 / 2048.0);
    EXPECT_DOUBLE_EQ(fc.ascent(spec("Arial", 10)), 1854 * 10 / 2048.0);
    EXPECT_DOUBLE_EQ(fc.descent(spec("Arial", 10)), 434 * 10 / 2048.0);
    // Courier New: every glyph 1229 units.
    EXPECT_DOUBLE_EQ(fc.textWidth(spec("Courier New", 10), "ABCDE"), 5 * 1229 * 10 / 2048.0);
    // Empty text has zero width.
    EXPECT_DOUBLE_EQ(fc.textWidth(spec("Arial", 12), ""), 0);
    // Superscript: two thirds of the size, raised by a third; line metrics unchanged.
    FontSpec sup = spec("Arial", 12);
    sup.superscript = true;
    // 12 points superscript is drawn at 8, so the width uses 8 while the ascent still uses 12.
    EXPECT_DOUBLE_EQ(fc.textWidth(sup, "Hello"), 4667 * 8 / 2048.0);
    EXPECT_DOUBLE_EQ(FontCatalog::drawSize(sup), 8);
    EXPECT_DOUBLE_EQ(FontCatalog::baselineRise(sup), 4);
    EXPECT_DOUBLE_EQ(FontCatalog::baselineRise(spec("Arial", 12)), 0);
    EXPECT_DOUBLE_EQ(fc.ascent(sup), 1854 * 12 / 2048.0);
}

TEST(Fonts, LayoutAndFitAgreeWithTextWidth) {
    auto& fc = FontCatalog::instance();
    const FontSpec f = spec("Times New Roman", 11, true);
    const std::string text = "Quorvane \x93loan\x94 \xE9t\xE9 \x80 100";
    std::vector<PositionedGlyph> glyphs;
    double total = -1;
    fc.layout(f, text, glyphs, &total);
    // There is exactly one glyph per byte, the high bytes included.
    ASSERT_EQ(glyphs.size(), text.size());
    EXPECT_DOUBLE_EQ(total, fc.textWidth(f, text));
    for (size_t i = 0; i < text.size(); ++i) {
        // Each glyph sits at the width of the text before it, so layout and textWidth must add
        // advances the same way.
        EXPECT_DOUBLE_EQ(glyphs[i].x, fc.textWidth(f, std::string_view(text).substr(0, i))) << i;
        // Index 0 is the face's missing glyph; every byte here must map to a real one.
        EXPECT_NE(glyphs[i].index, 0u) << "no glyph for byte " << i;
    }
    // The longest prefix that fits, also when the room is exactly a prefix's width.
    for (size_t n : {size_t(0), size_t(1), size_t(7), text.size()}) {
        const double w = fc.textWidth(f, std::string_view(text).substr(0, n));
        double got = -1;
        // When the room is exactly a prefix's width, that prefix still fits, and the width used is
        // reported back.
        EXPECT_EQ(fc.fitCount(f, text, w, &got), n);
        EXPECT_DOUBLE_EQ(got, w);
        if (n < text.size()) {
            const double next = fc.textWidth(f, std::string_view(text).substr(0, n + 1));
            // Room halfway to the next prefix still fits only n bytes.
            EXPECT_EQ(fc.fitCount(f, text, (w + next) / 2), n);
        }
    }
    // Negative room fits nothing.
    EXPECT_EQ(fc.fitCount(f, text, -1), 0u);
}

TEST(Fonts, SymbolTextUsesTheSymbolEncoding) {
    struct Case {
        bool symbol;
        unsigned char byte;
        char32_t cp;
    };
    const Case cases[] = {
        {true, 'a', 0x03B1},   {true, 'W', 0x03A9},   {true, 0xB7, 0x2022},  {true, 0xA3, 0x2264},
        {true, '1', '1'},      {true, 0x95, 0x2022},  {true, 0xF0, 0x00F0},  {false, 'a', 'a'},
        {false, 0x80, 0x20AC}, {false, 0x95, 0x2022}, {false, 0xE9, 0x00E9},
    };
    // In a symbol family bytes map to the symbol encoding; otherwise they map through the ordinary
    // single-byte code page.
    for (const Case& c : cases)
        EXPECT_EQ(FontCatalog::codePoint(c.symbol, c.byte), c.cp) << int(c.byte) << " symbol=" << c.symbol;
    EXPECT_TRUE(FontCatalog::isSymbolFamily("SYMBOL"));
    // The family test matches the whole name, ignoring case.
    EXPECT_FALSE(FontCatalog::isSymbolFamily("Symbols"));

    // Drawn with glyphs for the decoded characters: alpha in "Symbol" is not "a".
    auto& fc = FontCatalog::instance();
    std::vector<PositionedGlyph> sym, plain;
    fc.layout(spec("Symbol", 10), "a", sym);
    FT_Face face = fc.face("Symbol", false, false);
    // The glyph must be the face's glyph for alpha, looked up through FreeType, not the one for
    // the plain letter.
    EXPECT_EQ(sym.at(0).index, FT_Get_Char_Index(face, 0x03B1));
    EXPECT_NE(sym.at(0).index, FT_Get_Char_Index(face, 'a'));
}

TEST(Fonts, UnknownFamilyFallsBackWithOneLogLine) {
    Lines sink;
    setMessageBoxSink(&sink);
    auto& fc = FontCatalog::instance();
    FT_Face a = fc.face("No Such Face QV", false, false);
    // Two styles of the same unknown family must produce a single report between them.
    FT_Face b = fc.face("No Such Face QV", true, false);
    double w = fc.textWidth(spec("No Such Face QV", 10), "abc");
    setMessageBoxSink(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Widths still work through the fallback face.
    EXPECT_GT(w, 0);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].find("No Such Face QV"), std::string::npos);
    // A family that exists under its own name is not reported.
    sink.lines.clear();
    setMessageBoxSink(&sink);
    fc.face("DejaVu Serif", false, false);
    // An italic request for a known family resolves without a report.
    fc.face("Arial", false, true);
    setMessageBoxSink(nullptr);
    EXPECT_TRUE(sink.lines.empty());
}

TEST(Fonts, CachesKeepABoundLeastRecentlyUsedGoingFirst) {
    auto& fc = FontCatalog::instance();
    // With room for three, the churn below forces evictions of both cached styles and remembered
    // reports.
    fc.setCacheLimit(3);
    Lines sink;
    setMessageBoxSink(&sink);
    const std::string kept = "No Such Face QV Kept";
    fc.face(kept, false, false);
    for (int i = 0; i < 20; ++i) {
        fc.face("No Such Face QV " + std::to_string(i), i % 2 == 0, false);
        // Used right after each new name, this family is never the one evicted, so it is reported
        // only once.
        fc.face(kept, false, false); // used again each time: never the least recent
        EXPECT_LE(fc.cachedStyles(), 3u);
        EXPECT_LE(fc.reportedFamilies(), 3u);
    }
    // The one in use was logged once; a name that went is logged again when it comes back.
    fc.face("No Such Face QV 0", false, false);
    EXPECT_GT(fc.textWidth(spec("Arial", 10), "abc"), 0);
    setMessageBoxSink(nullptr);
    // The shared catalogue goes back to its default limit so later tests see normal caching.
    fc.setCacheLimit(FontCatalog::kDefaultCacheLimit);
    size_t keptLines = 0, firstLines = 0;
    for (const std::string& line : sink.lines) {
        keptLines += line.find("\"" + kept + "\"") != std::string::npos;
        firstLines += line.find("\"No Such Face QV 0\"") != std::string::npos;
    }
    EXPECT_EQ(keptLines, 1u);
    EXPECT_EQ(firstLines, 2u);
    // 22 lines: one for the kept family, one for each of the 20 numbered names, and one more for
    // name 0 when it returns.
    EXPECT_EQ(sink.lines.size(), 22u);
}
