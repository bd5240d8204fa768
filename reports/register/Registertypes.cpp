/*
 * Supplies the register folder's report table. Both rows are filed under the name "PrintLAR" and
 * differ in their pick value. Each row binds a buffer print entry and a file print entry of its
 * class through the ReportDispatch templates: PrintLAR for pick::Other and PrintLAR2 for
 * pick::Tagged.
 */
#include "reports/register/Registertypes.h"

#include "reports/register/Printlar.h"
#include "reports/register/Printlar2.h"

namespace qv::reports {

namespace {

using D = ReportDispatch;
using S = DataSelector;

// The newer register layout when the data carries "<>NewLoanApplicationRegister<>".
constexpr ReportRow kTypes[] = {
    {"PrintLAR", 0, S::RegisterTag, pick::Other, "PrintLAR",
     &D::print<PrintLAR, &PrintLAR::dllPrintLARReport>, &D::printFile<PrintLAR, &PrintLAR::printLARReport>},
    {"PrintLAR", 0, S::RegisterTag, pick::Tagged, "PrintLAR2",
     &D::print<PrintLAR2, &PrintLAR2::dllPrintLAR2Report>,
     &D::printFile<PrintLAR2, &PrintLAR2::printLAR2Report>},
};

} // namespace

// Returns a view of the table. kTypes has static storage, so the span stays valid for the life of
// the program.
std::span<const ReportRow> registerReportTypes() {
    return kTypes;
}

} // namespace qv::reports
