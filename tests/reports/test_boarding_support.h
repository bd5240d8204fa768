#pragma once
// Drawing a boarding data sheet's pages directly, without the report frame: a LEGAL
// page writer with half-inch margins and the test's own page handler.
#include <functional>

#include "platform/page/PageWriter.h"

namespace boardingtest {

// Runs `draw` as the page handler; returns the drawn pages.
inline platform::Document drawLegal(const std::function<void(platform::PageWriter&)>& draw) {
    platform::PageWriter writer;
    platform::MemoryStream stream;
    writer.setStream(&stream);
    writer.selectPaper("LEGAL");
    writer.setMargins(0.5, 0.5, 0.5, 0.5);
    writer.onPrint = draw;
    writer.execute();
    return writer.document();
}

} // namespace boardingtest
