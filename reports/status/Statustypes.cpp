#include "reports/status/Statustypes.h"

#include "reports/status/Printappstatus.h"
#include "reports/status/Printasr.h"
#include "reports/status/Printasws.h"
#include "reports/status/Printoverride.h"

namespace {

using D = ReportDispatch;
using S = DataSelector;

constexpr ReportPrinter kAppStatus = &D::printMode<PrintAppStatus, &PrintAppStatus::dllPrintAppStatusReport>;
constexpr ReportPrinter kASwS = &D::printMode<PrintASwS, &PrintASwS::dllPrintASwSReport>;

// The lists print with a score column when the data carries "<>AppStatusDataWithScore<>".
constexpr ReportRow kTypes[] = {
    {"PrintNewApps", 0, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus},
    {"PrintNewApps", 0, S::StatusTag, pick::Tagged, "PrintASwS", kASwS},
    {"PrintLoansInProcess", 1, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus},
    {"PrintLoansInProcess", 1, S::StatusTag, pick::Tagged, "PrintASwS", kASwS},
    {"PrintLoansApproved", 2, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus},
    {"PrintLoansApproved", 2, S::StatusTag, pick::Tagged, "PrintASwS", kASwS},
    {"PrintLoansBooked", 3, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus},
    {"PrintLoansBooked", 3, S::StatusTag, pick::Tagged, "PrintASwS", kASwS},
    {"PrintLoansDenied", 4, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus},
    {"PrintLoansDenied", 4, S::StatusTag, pick::Tagged, "PrintASwS", kASwS},
    {"PrintOverride", 0, S::None, pick::Other, "PrintOverride",
     &D::print<PrintOverride, &PrintOverride::dllPrintOverrideReport>},
    {"PrintAppStatusSummary", 0, S::None, pick::Other, "PrintASR",
     &D::print<PrintASR, &PrintASR::dllPrintASRReport>},
};

} // namespace

std::span<const ReportRow> statusReportTypes() {
    return kTypes;
}
