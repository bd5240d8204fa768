/*
 * Lists the four score-card report types for the dispatcher. Each row names the request's report
 * type and the printer class, and binds that class's buffer entry through D::print and its file
 * entry through D::printFile, all with no data selector.
 */
#include "reports/decisioning/Scorecardtypes.h"

#include "reports/decisioning/Printcar.h"
#include "reports/decisioning/Printotr.h"
#include "reports/decisioning/Printpsr.h"
#include "reports/decisioning/Printspr.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

constexpr ReportRow kTypes[] = {
    {"PrintOverrideTracking", 0, S::None, pick::Other, "PrintOTR",
     &D::print<PrintOTR, &PrintOTR::dllPrintOTRReport>, &D::printFile<PrintOTR, &PrintOTR::printOTRReport>},
    {"PrintCharacteristicAnalysis", 0, S::None, pick::Other, "PrintCAR",
     &D::print<PrintCAR, &PrintCAR::dllPrintCARReport>, &D::printFile<PrintCAR, &PrintCAR::printCARReport>},
    {"PrintSourcePerformance", 0, S::None, pick::Other, "PrintSPR",
     &D::print<PrintSPR, &PrintSPR::dllPrintSPRReport>, &D::printFile<PrintSPR, &PrintSPR::printSPRReport>},
    {"PrintPopulationStability", 0, S::None, pick::Other, "PrintPSR",
     &D::print<PrintPSR, &PrintPSR::dllPrintPSRReport>, &D::printFile<PrintPSR, &PrintPSR::printPSRReport>},
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ReportRow> scorecardReportTypes() {
    return kTypes;
}

} // namespace qv::reports
