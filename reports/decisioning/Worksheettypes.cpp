/*
 * Lists the Underwriter's Worksheet report types: a single row that routes
 * "PrintUnderwritersWorksheet" to PrintUWR's two print entries through ReportDispatch's print and
 * printFile templates.
 */
#include "reports/decisioning/Worksheettypes.h"

#include "reports/decisioning/Printuwr.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

constexpr ReportRow kTypes[] = {
    {"PrintUnderwritersWorksheet", 0, S::None, pick::Other, "PrintUWR",
     &D::print<PrintUWR, &PrintUWR::dllPrintUWRReport>, &D::printFile<PrintUWR, &PrintUWR::printUWRReport>},
};

} // namespace

std::span<const ReportRow> worksheetReportTypes() {
    return kTypes;
}

} // namespace qv::reports
