#include "reports/decisioning/Minutestypes.h"

#include "reports/decisioning/Printloanmin.h"
#include "reports/decisioning/Printmrs.h"

namespace {

using D = ReportDispatch;
using S = DataSelector;

constexpr auto kLoanMin = &D::printMode<PrintLoanMin, &PrintLoanMin::dllPrintLoanMinReport>;

constexpr ReportRow kTypes[] = {
    {"PrintMRS", 0, S::None, pick::Other, "PrintMRS", &D::print<PrintMRS, &PrintMRS::dllPrintMRSReport>},
    {"PrintLoanMinutesApproved", 1, S::None, pick::Other, "PrintLoanMin", kLoanMin},
    {"PrintLoanMinutesDenied", 2, S::None, pick::Other, "PrintLoanMin", kLoanMin},
    {"PrintLoanMinutesInProcessCondApproved", 3, S::None, pick::Other, "PrintLoanMin", kLoanMin},
    {"PrintLoanMinutesInProcessWithdrawn", 4, S::None, pick::Other, "PrintLoanMin", kLoanMin},
};

} // namespace

std::span<const ReportRow> minutesReportTypes() {
    return kTypes;
}
