#include "reports/boarding/Boardingtypes.h"

#include "reports/boarding/Printbds.h"

namespace qv::reports {

namespace {

// Data versions 3 and 5 have customer sheets of their own; every other version prints here.
constexpr ReportRow kTypes[] = {
    {"PrintBDS", 0, DataSelector::BoardingVersion, pick::Other, "PrintBDS",
     &ReportDispatch::print<PrintBDS, &PrintBDS::dllPrintBDSReport>,
     &ReportDispatch::printFile<PrintBDS, &PrintBDS::printBDSReport>},
};

} // namespace

std::span<const ReportRow> boardingReportTypes() {
    return kTypes;
}

} // namespace qv::reports
