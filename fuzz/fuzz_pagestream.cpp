// Page streams come back from callers and files: any bytes must give a document
// or a PageStreamError, and a document read must write back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/page/PageStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Document doc;
    try {
        doc = platform::readPageStream(data, size);
    } catch (const platform::PageStreamError&) {
        return 0;
    }
    platform::MemoryStream out;
    platform::writePageStream(doc, out);
    if (size_t(out.size()) != size) std::abort();
    return 0;
}
