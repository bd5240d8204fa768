#include "reports/decisioning/Scorecardtypes.h"

#include "reports/decisioning/Printcar.h"
#include "reports/decisioning/Printotr.h"
#include "reports/decisioning/Printpsr.h"
#include "reports/decisioning/Printspr.h"

namespace {

using D = ReportDispatch;
using S = DataSelector;

constexpr ReportRow kTypes[] = {
    {"PrintOverrideTracking", 0, S::None, pick::Other, "PrintOTR",
     &D::print<PrintOTR, &PrintOTR::dllPrintOTRReport>},
    {"PrintCharacteristicAnalysis", 0, S::None, pick::Other, "PrintCAR",
     &D::print<PrintCAR, &PrintCAR::dllPrintCARReport>},
    {"PrintSourcePerformance", 0, S::None, pick::Other, "PrintSPR",
     &D::print<PrintSPR, &PrintSPR::dllPrintSPRReport>},
    {"PrintPopulationStability", 0, S::None, pick::Other, "PrintPSR",
     &D::print<PrintPSR, &PrintPSR::dllPrintPSRReport>},
};

} // namespace

std::span<const ReportRow> scorecardReportTypes() {
    return kTypes;
}
