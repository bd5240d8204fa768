/*
 * Lists the customer folder's report types for the dispatcher. Both rows answer "PrintBDS" and are
 * told apart by the boarding data's version: version 3 goes to PrintBSV and version 5 to PrintBSK,
 * each with a buffer print entry and a file print entry.
 */
#include "reports/customer/Customertypes.h"

#include "reports/customer/Printbsk.h"
#include "reports/customer/Printbsv.h"

namespace qv::reports {

namespace {

// A static array, so the span returned below stays valid for the life of the program.
constexpr ReportRow kTypes[] = {
    {"PrintBDS", 0, DataSelector::BoardingVersion, pick::Version3, "PrintBSV",
     &ReportDispatch::print<PrintBSV, &PrintBSV::dllPrintBSVReport>,
     &ReportDispatch::printFile<PrintBSV, &PrintBSV::printBSVReport>},
    {"PrintBDS", 0, DataSelector::BoardingVersion, pick::Version5, "PrintBSK",
     &ReportDispatch::printBoardingV5<PrintBSK>, &ReportDispatch::printFileBoardingV5<PrintBSK>},
};

} // namespace

std::span<const ReportRow> customerReportTypes() {
    return kTypes;
}

} // namespace qv::reports
