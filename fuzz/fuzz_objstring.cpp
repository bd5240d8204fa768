// Object-string parsers of the report data: table transaction, table record,
// application status data, and the boarding-data version read by the dispatch.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "reports/core/Appstatusdata.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Tabletransaction.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Wrong-tag notices go to standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the tag, so that every parser sees its own bodies often.
    static const char* const tags[] = {"<>TableTransaction<>", "<>TableRecord<>", "<>AppStatusData<>",
                                       "<>BoardingDataSheet<>", ""};
    std::string input = size > 0 ? tags[data[0] % 5] + text.substr(1) : text;

    TableTransaction table;
    table.fromString(input);
    table.fromString(input); // a second parse replaces, never appends
    if (table.just.items.size() < table.keyFlags.size()) __builtin_trap();
    for (const auto& record : table.records)
        if (!record) __builtin_trap();

    TableRecord record;
    record.fromString(input);

    AppStatusData status;
    status.fromString(input);

    (void)ReportDispatch::boardingVersion(input);
    return 0;
}
