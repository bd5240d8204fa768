// The version-5 summary sheet drawn from any data text: the bureau pass and the sheet
// pass into page streams, as the library entries run them (every section reads its
// values, lists and tables from the data as sent).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/vcl/Stream.h"
#include "reports/core/Reprequest.h"
#include "reports/customer/Printbsk.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The passes print progress lines to standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RepRequest request;
    request.fillFromDLLStrs("PrintBDS", "Boarding Summary", "bsk.TIF", text, false, true);
    for (PrintBSK::Handler handler : {&PrintBSK::rfPrintBSKCBReps, &PrintBSK::rfPrintBSK}) {
        PrintBSK sheet;
        sheet.request = &request;
        if (handler == &PrintBSK::rfPrintBSK) sheet.readRequestData();
        platform::MemoryStream stream;
        try {
            sheet.recordPages(stream, handler);
        } catch (const std::exception&) {
            // A refused page stream is an answer; a crash is not.
        }
    }
    return 0;
}
