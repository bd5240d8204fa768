#pragma once
// Shared by the register report tests: a print class's buffer entry called directly
// (the demonstration registers are reachable only there), read back as a PDF or as
// the page stream itself, and the texts and lines of a page with the font and pen
// they were drawn with.
#include <string>
#include <variant>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"
#include "test_status_support.h"

using namespace qv::reports;

namespace registertest {

// The document of the record a class entry wrote into a fresh buffer.
template <class Entry> std::string classDocument(Entry entry, RepRequest& request) {
    std::vector<char> buffer(RepRequest::kDllBufSize);
    const int count = entry(request, buffer.data());
    std::string name, document;
    if (count <= 0 || !statustest::splitRecord(buffer.data(), name, document)) return {};
    return document;
}

inline statustest::Pdf pdfOf(const std::string& document) {
    qvtest::writeFile("class.pdf", document);
    return statustest::readPdf("class.pdf");
}

inline platform::Document pagesOf(const std::string& document) {
    return platform::readPageStream(reinterpret_cast<const uint8_t*>(document.data()), document.size());
}

struct Placed {
    std::string text;
    double x, y;
    platform::FontSpec font;
    double right() const { return x + platform::FontCatalog::instance().textWidth(font, text) / 72; }
};
struct Drawn {
    platform::op::Line line;
    platform::op::SetPen pen;
};

inline std::vector<Placed> placedTexts(const platform::Page& page) {
    std::vector<Placed> out;
    platform::FontSpec font;
    for (const platform::Op& op : page.ops) {
        if (auto* f = std::get_if<platform::op::SetFont>(&op)) font = f->font;
        if (auto* t = std::get_if<platform::op::Text>(&op)) out.push_back({t->text, t->x, t->y, font});
    }
    return out;
}

inline std::vector<Drawn> drawnLines(const platform::Page& page) {
    std::vector<Drawn> out;
    platform::op::SetPen pen;
    for (const platform::Op& op : page.ops) {
        if (auto* p = std::get_if<platform::op::SetPen>(&op)) pen = *p;
        if (auto* l = std::get_if<platform::op::Line>(&op)) out.push_back({*l, pen});
    }
    return out;
}

// The first text drawn exactly so, or nullptr.
inline const Placed* findText(const std::vector<Placed>& placed, const std::string& text) {
    for (const Placed& p : placed)
        if (p.text == text) return &p;
    return nullptr;
}

// The texts drawn on one baseline, left to right as drawn.
inline std::vector<std::string> textsAt(const std::vector<Placed>& placed, double y) {
    std::vector<std::string> out;
    for (const Placed& p : placed)
        if (std::abs(p.y - y) < 1e-9) out.push_back(p.text);
    return out;
}

} // namespace registertest
