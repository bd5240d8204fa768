/*
 * Lists each report the status folder prints as a row of the report dispatch, keyed by report
 * name; statusReportTypes hands out the fixed table as a span.
 */
#include "reports/status/Statustypes.h"

#include "reports/status/Printappstatus.h"
#include "reports/status/Printasr.h"
#include "reports/status/Printasws.h"
#include "reports/status/Printoverride.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

// The plain lists' buffer and file entries, bound through printMode, which the Other row of each
// list name uses.
constexpr ReportPrinter kAppStatus = &D::printMode<PrintAppStatus, &PrintAppStatus::dllPrintAppStatusReport>;
// Each list report name appears twice in the table, and its Tagged row uses these score-column
// entries instead.
constexpr ReportPrinter kASwS = &D::printMode<PrintASwS, &PrintASwS::dllPrintASwSReport>;
constexpr ReportFilePrinter kAppStatusFile =
    &D::printFileMode<PrintAppStatus, &PrintAppStatus::printAppStatusReport>;
constexpr ReportFilePrinter kASwSFile = &D::printFileMode<PrintASwS, &PrintASwS::printASwSReport>;

// The lists print with a score column when the data carries "<>AppStatusDataWithScore<>".
constexpr ReportRow kTypes[] = {
    {"PrintNewApps", 0, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus, kAppStatusFile},
    {"PrintNewApps", 0, S::StatusTag, pick::Tagged, "PrintASwS", kASwS, kASwSFile},
    {"PrintLoansInProcess", 1, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus, kAppStatusFile},
    {"PrintLoansInProcess", 1, S::StatusTag, pick::Tagged, "PrintASwS", kASwS, kASwSFile},
    {"PrintLoansApproved", 2, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus, kAppStatusFile},
    {"PrintLoansApproved", 2, S::StatusTag, pick::Tagged, "PrintASwS", kASwS, kASwSFile},
    {"PrintLoansBooked", 3, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus, kAppStatusFile},
    {"PrintLoansBooked", 3, S::StatusTag, pick::Tagged, "PrintASwS", kASwS, kASwSFile},
    {"PrintLoansDenied", 4, S::StatusTag, pick::Other, "PrintAppStatus", kAppStatus, kAppStatusFile},
    {"PrintLoansDenied", 4, S::StatusTag, pick::Tagged, "PrintASwS", kASwS, kASwSFile},
    {"PrintOverride", 0, S::None, pick::Other, "PrintOverride",
     &D::print<PrintOverride, &PrintOverride::dllPrintOverrideReport>,
     &D::printFile<PrintOverride, &PrintOverride::printOverrideReport>},
    {"PrintAppStatusSummary", 0, S::None, pick::Other, "PrintASR",
     &D::print<PrintASR, &PrintASR::dllPrintASRReport>, &D::printFile<PrintASR, &PrintASR::printASRReport>},
};

} // namespace

// The table is a static array, so the span stays valid for the program's whole run. The
// PrintOverride and PrintAppStatusSummary rows use plain print, with mode 0 and no data selector.
std::span<const ReportRow> statusReportTypes() {
    return kTypes;
}

} // namespace qv::reports
