/*
 * Declares the report rows for the management rule set and the four loan minutes variants.
 * minutesReportTypes hands them out as a span over one static table.
 */
#include "reports/decisioning/Minutestypes.h"

#include "reports/decisioning/Printloanmin.h"
#include "reports/decisioning/Printmrs.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

// The four minutes rows share this pair of entry points and differ only in their name and second
// value. The rule-set row uses print and printFile instead.
constexpr auto kLoanMin = &D::printMode<PrintLoanMin, &PrintLoanMin::dllPrintLoanMinReport>;
constexpr auto kLoanMinFile = &D::printFileMode<PrintLoanMin, &PrintLoanMin::printLoanMinReport>;

constexpr ReportRow kTypes[] = {
    {"PrintMRS", 0, S::None, pick::Other, "PrintMRS", &D::print<PrintMRS, &PrintMRS::dllPrintMRSReport>,
     &D::printFile<PrintMRS, &PrintMRS::printMRSReport>},
    {"PrintLoanMinutesApproved", 1, S::None, pick::Other, "PrintLoanMin", kLoanMin, kLoanMinFile},
    {"PrintLoanMinutesDenied", 2, S::None, pick::Other, "PrintLoanMin", kLoanMin, kLoanMinFile},
    {"PrintLoanMinutesInProcessCondApproved", 3, S::None, pick::Other, "PrintLoanMin", kLoanMin,
     kLoanMinFile},
    {"PrintLoanMinutesInProcessWithdrawn", 4, S::None, pick::Other, "PrintLoanMin", kLoanMin, kLoanMinFile},
};

} // namespace

// The span views the static constexpr array, so it stays valid for the whole run.
std::span<const ReportRow> minutesReportTypes() {
    return kTypes;
}

} // namespace qv::reports
