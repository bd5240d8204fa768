// The boarding data sheet's object-string parser: any text, tagged or not, parsed twice
// into one object (a second parse replaces, never appends), then every row read as a map
// the way the sheet's sections read them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "reports/boarding/Bdsdata.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Wrong-tag notices go to standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Mostly tagged input, so that the body parser sees most of the runs.
    const std::string input = size > 0 && data[0] % 8 != 0 ? "<>BoardingDataSheet<>" + text.substr(1) : text;

    BDSData d;
    d.fromString(input);
    const int borrowers = d.borrowers.count(), collateral = d.collateral.count();
    const int classification = d.classificationData.count();
    d.fromString(input);
    if (d.borrowers.count() != borrowers || d.collateral.count() != collateral ||
        d.classificationData.count() != classification)
        __builtin_trap();
    for (const XVector* list : {&d.borrowers, &d.collateral, &d.fees, &d.disbursements, &d.payments,
                                &d.comments, &d.reasons, &d.stipulations})
        for (const std::string& row : list->items) {
            const XMap map(row);
            (void)XVector(map.get("liens")).count();
        }
    return 0;
}
