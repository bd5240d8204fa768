/*
 * Lists the three valuation report types as a static table of ReportRow entries and hands it out
 * through valuationReportTypes. Each row ties a report name to its printer class and to two
 * ReportDispatch template instances, one over each of that class's two print members, so the
 * dispatcher can print a valuation report without knowing the class.
 */
#include "reports/valuation/Valuationtypes.h"

#include "reports/valuation/Printcns.h"
#include "reports/valuation/Printils.h"
#include "reports/valuation/Printvpr.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

// The table has static storage, so the span that valuationReportTypes returns stays valid for the
// whole run.
constexpr ReportRow kTypes[] = {
    {"PrintValuePoint", 0, S::None, pick::Other, "PrintVPR",
     &D::print<PrintVPR, &PrintVPR::dllPrintVPRReport>, &D::printFile<PrintVPR, &PrintVPR::printVPRReport>},
    {"PrintILS", 0, S::None, pick::Other, "PrintILS", &D::print<PrintILS, &PrintILS::dllPrintILSReport>,
     &D::printFile<PrintILS, &PrintILS::printILSReport>},
    {"PrintCNS", 0, S::None, pick::Other, "PrintCNS", &D::print<PrintCNS, &PrintCNS::dllPrintCNSReport>,
     &D::printFile<PrintCNS, &PrintCNS::printCNSReport>},
};

} // namespace

std::span<const ReportRow> valuationReportTypes() {
    return kTypes;
}

} // namespace qv::reports
