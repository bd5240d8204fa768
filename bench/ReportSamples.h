#pragma once
// Long reports from the report samples (tests/data/reports): every list of a sample's
// top-level map repeated, so that one row of data becomes many and the report runs to
// as many pages as a benchmark wants.
#include <fstream>
#include <iterator>
#include <string>

#include "bench/RegisterData.h"
#include "xlib/Xmap.h"
#include "xlib/Xmask.h"
#include "xlib/Xvector.h"

namespace qvbench {

// The document of a reports output record: two digits of name length, the name, eight
// digits of document length, the document.
inline std::string recordDocument(const char* record) {
    const size_t name = std::stoul(std::string(record, 2));
    const size_t doc = std::stoul(std::string(record + 2 + name, 8));
    return std::string(record + 2 + name + 8, doc);
}

inline std::string readSample(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA) + "/reports/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The object string (a class tag between "<>" marks, then a map text) with every list of
// its map `times` as long: the items repeated in their order. The map is written back in
// key order, which is how the peers write it too.
inline std::string repeatedLists(const std::string& objectText, int times) {
    const size_t tagEnd = objectText.find("<>", 2);
    if (objectText.rfind("<>", 0) != 0 || tagEnd == std::string::npos) return objectText;
    XMap map(std::string_view(objectText).substr(tagEnd + 2));
    for (auto& [key, value] : map.entries) {
        if (value.empty() || value[0] != vectorBegin[0]) continue;
        const XVector list(value);
        std::vector<std::string> items;
        for (int i = 0; i < times; ++i)
            items.insert(items.end(), list.items.begin(), list.items.end());
        value = listText(items);
    }
    return objectText.substr(0, tagEnd + 2) + map.toString();
}

} // namespace qvbench
