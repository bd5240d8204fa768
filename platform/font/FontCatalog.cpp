#include "platform/font/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <list>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/NoDestructor.h"

namespace platform {

namespace {

// The Symbol encoding for 0x20..0xFF (0 = undefined there). Private-use code
// points of the encoding are given as the standard characters they draw, so any
// Unicode face can show them.
const char16_t kSymbol[224] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C,
    0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234,
    0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C,
    0x007D, 0x223C, 0,
    // 0x80, 0x90: undefined
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
    0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0,
    0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
    0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC,
    0x23AD, 0};

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

// One family and style resolved to a face, with its per-byte glyphs and design
// advances: widths at any size are sums of these scaled, so no per-size cache is needed.
struct FaceInfo {
    FT_Face face = nullptr;
    bool symbol = false;
    double unitsPerEm = 2048;
    double ascent = 0, descent = 0; // design units
    unsigned long glyph[256] = {};
    int32_t advance[256] = {};
};

// Values by key in the order of their last use; past the limit the least recently used
// goes. A long-running service meets any number of names, so the caches stay bounded.
template <class Value> class LruMap {
public:
    explicit LruMap(size_t limit) : limit_(limit) {}
    // The value, now the most recently used, or nullptr.
    Value* find(const std::string& key) {
        const auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second.pos);
        return &it->second.value;
    }
    // Adds a key not held yet, making room first.
    Value& add(const std::string& key, Value value) {
        trim(limit_ > 0 ? limit_ - 1 : 0);
        order_.push_front(key);
        return map_.emplace(key, Entry{std::move(value), order_.begin()}).first->second.value;
    }
    void setLimit(size_t limit) {
        limit_ = limit;
        trim(limit_);
    }
    size_t size() const { return map_.size(); }

private:
    struct Entry {
        Value value;
        std::list<std::string>::iterator pos;
    };
    void trim(size_t keep) {
        while (map_.size() > keep) {
            map_.erase(order_.back());
            order_.pop_back();
        }
    }
    size_t limit_;
    std::list<std::string> order_; // most recently used first
    std::unordered_map<std::string, Entry> map_;
};

} // namespace

struct FontCatalog::Impl {
    std::mutex m;
    FT_Library lib = nullptr;
    // A configuration of our own rather than the process default, so that it can
    // be released at exit (the default one is never freed).
    FcConfig* config = nullptr;
    LruMap<std::unique_ptr<FaceInfo>> byKey{kDefaultCacheLimit}; // lower family + style
    std::unordered_map<std::string, FT_Face> byFile;             // file + index (a few files)
    LruMap<bool> reported{kDefaultCacheLimit};                   // families logged as missing
    // The last lookup: a page mostly measures in one font after another.
    const FaceInfo* last = nullptr;
    std::string lastName;
    bool lastBold = false, lastItalic = false;

    FaceInfo& get(const std::string& family, bool bold, bool italic);
    FT_Face open(const std::string& family, bool bold, bool italic, bool quiet);
};

// fontconfig keeps parts of a configuration where a leak checker cannot follow them, so
// the configuration is released at exit, under the catalog's lock. The catalog and its
// faces stay: a call may still run while the host exits (a renderer's font cache may
// hold the faces too). A family first asked for after this fails.
struct FontCatalog::ExitStep {
    FontCatalog& catalog;
    ~ExitStep() {
        std::lock_guard<std::mutex> lock(catalog.impl_->m);
        FcConfigDestroy(catalog.impl_->config);
        catalog.impl_->config = nullptr;
    }
};

FontCatalog& FontCatalog::instance() {
    static NoDestructor<FontCatalog> catalog;
    static const ExitStep exitStep{*catalog};
    return *catalog;
}

FontCatalog::FontCatalog() : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->lib) != 0) throw std::runtime_error("FreeType could not be initialised");
    impl_->config = FcInitLoadConfigAndFonts();
    if (!impl_->config) throw std::runtime_error("fontconfig could not be initialised");
}

bool FontCatalog::isSymbolFamily(std::string_view family) {
    return lower(family) == "symbol";
}

char32_t FontCatalog::codePoint(bool symbolFamily, unsigned char byte) {
    if (symbolFamily && byte >= 0x20 && kSymbol[byte - 0x20] != 0) return kSymbol[byte - 0x20];
    return cp1252ToUnicode(byte);
}

double FontCatalog::drawSize(const FontSpec& font) {
    return font.superscript ? font.size * 2 / 3 : font.size;
}

double FontCatalog::baselineRise(const FontSpec& font) {
    return font.superscript ? font.size / 3 : 0;
}

FT_Face FontCatalog::Impl::open(const std::string& family, bool bold, bool italic, bool quiet) {
    // The faces the documents were designed with, by their metric-compatible stand-ins.
    const std::string key = lower(family);
    std::string want = family;
    if (key == "arial")
        want = "Liberation Sans";
    else if (key == "times new roman")
        want = "Liberation Serif";
    else if (key == "courier new")
        want = "Liberation Mono";
    else if (key == "ocr a extended")
        want = bold ? "OCRABold" : italic ? "OCRAItalic" : "OCRA"; // one family per style
    else if (key == "symbol")
        want = "DejaVu Sans"; // draws the Unicode characters the Symbol bytes stand for

    if (!config) throw std::runtime_error("fonts are no longer available (process ending)");
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &res);
    FcPatternDestroy(pat);
    FcChar8* file = nullptr;
    FcChar8* got = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        if (match) FcPatternDestroy(match);
        throw std::runtime_error("no font at all for \"" + family.substr(0, 64) + "\"");
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetString(match, FC_FAMILY, 0, &got);
    std::string gotFamily = got ? reinterpret_cast<const char*>(got) : "";
    std::string path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);

    if (!quiet && lower(gotFamily) != lower(want) && !reported.find(key) && reported.add(key, true))
        messageBox("Font not found: \"" + family.substr(0, 64) + "\", using \"" + gotFamily + "\"");

    const std::string fileKey = path + '\n' + std::to_string(index);
    auto it = byFile.find(fileKey);
    if (it != byFile.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), index, &face) != 0)
        throw std::runtime_error("font file cannot be read: " + path);
    // A face without a Unicode map (a symbol font) is read through its own map.
    if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    byFile.emplace(fileKey, face);
    return face;
}

FaceInfo& FontCatalog::Impl::get(const std::string& family, bool bold, bool italic) {
    if (last && bold == lastBold && italic == lastItalic && family == lastName)
        return const_cast<FaceInfo&>(*last);
    std::string key = lower(family);
    key += bold ? "\x01" : "\x02";
    key += italic ? "\x01" : "\x02";
    std::unique_ptr<FaceInfo>* held = byKey.find(key);
    if (!held) {
        auto info = std::make_unique<FaceInfo>();
        info->face = open(family, bold, italic, false);
        info->symbol = isSymbolFamily(family);
        FT_Face f = info->face;
        info->unitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 2048;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            info->ascent = os2->usWinAscent;
            info->descent = os2->usWinDescent;
        } else {
            info->ascent = f->ascender;
            info->descent = -f->descender;
        }
        const bool unicodeMap = f->charmap && f->charmap->encoding == FT_ENCODING_UNICODE;
        for (int b = 0; b < 256; ++b) {
            char32_t cp = codePoint(info->symbol, static_cast<unsigned char>(b));
            FT_UInt gi = FT_Get_Char_Index(f, cp);
            if (!gi && !unicodeMap) gi = FT_Get_Char_Index(f, 0xF000 + b);
            if (!gi && !unicodeMap) gi = FT_Get_Char_Index(f, b);
            FT_Fixed adv = 0;
            if (FT_Get_Advance(f, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &adv) != 0) adv = 0;
            info->glyph[b] = gi;
            info->advance[b] = static_cast<int32_t>(adv);
        }
        last = nullptr; // the entry it names may be the one that makes room
        held = &byKey.add(key, std::move(info));
    }
    last = held->get();
    lastName = family;
    lastBold = bold;
    lastItalic = italic;
    return **held;
}

void FontCatalog::setCacheLimit(size_t entries) {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->last = nullptr;
    impl_->byKey.setLimit(entries);
    impl_->reported.setLimit(entries);
}

size_t FontCatalog::cachedStyles() {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->byKey.size();
}

size_t FontCatalog::reportedFamilies() {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->reported.size();
}

FT_Face FontCatalog::face(const std::string& family, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->get(family, bold, italic).face;
}

double FontCatalog::textWidth(const FontSpec& font, std::string_view text) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const FaceInfo& fi = impl_->get(font.name, font.bold, font.italic);
    int64_t units = 0;
    for (unsigned char c : text)
        units += fi.advance[c];
    return double(units) * drawSize(font) / fi.unitsPerEm;
}

size_t FontCatalog::fitCount(const FontSpec& font, std::string_view text, double maxWidth, double* width) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const FaceInfo& fi = impl_->get(font.name, font.bold, font.italic);
    const double scale = drawSize(font) / fi.unitsPerEm;
    int64_t units = 0;
    size_t n = 0;
    for (; n < text.size(); ++n) {
        int64_t next = units + fi.advance[static_cast<unsigned char>(text[n])];
        if (double(next) * scale > maxWidth + 1e-9) break; // rounding noise of a width given back
        units = next;
    }
    if (width) *width = double(units) * scale;
    return n;
}

double FontCatalog::ascent(const FontSpec& font) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const FaceInfo& fi = impl_->get(font.name, font.bold, font.italic);
    return fi.ascent * font.size / fi.unitsPerEm;
}

double FontCatalog::descent(const FontSpec& font) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const FaceInfo& fi = impl_->get(font.name, font.bold, font.italic);
    return fi.descent * font.size / fi.unitsPerEm;
}

void FontCatalog::layout(const FontSpec& font, std::string_view text, std::vector<PositionedGlyph>& out,
                         double* totalWidth) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const FaceInfo& fi = impl_->get(font.name, font.bold, font.italic);
    const double scale = drawSize(font) / fi.unitsPerEm;
    out.clear();
    out.reserve(text.size());
    int64_t units = 0;
    for (unsigned char c : text) {
        out.push_back({fi.glyph[c], double(units) * scale});
        units += fi.advance[c];
    }
    if (totalWidth) *totalWidth = double(units) * scale;
}

} // namespace platform
