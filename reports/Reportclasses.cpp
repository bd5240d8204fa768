// The reports shell: collects every report folder's type table into the dispatch of the
// library entries. A new report class is a row in its folder's table; a new folder adds
// its table here.
#include "platform/vcl/NoDestructor.h"
#include "reports/boarding/Boardingtypes.h"
#include "reports/core/Reportdispatch.h"
#include "reports/customer/Customertypes.h"
#include "reports/decisioning/Minutestypes.h"
#include "reports/decisioning/Scorecardtypes.h"
#include "reports/decisioning/Worksheettypes.h"
#include "reports/register/Registertypes.h"
#include "reports/status/Statustypes.h"
#include "reports/valuation/Valuationtypes.h"

namespace qv::reports {

ReportDispatch& reportDispatch() {
    static platform::NoDestructor<ReportDispatch> dispatch([] {
        ReportDispatch d;
        d.add(statusReportTypes());
        d.add(registerReportTypes());
        d.add(boardingReportTypes());
        d.add(worksheetReportTypes());
        d.add(scorecardReportTypes());
        d.add(minutesReportTypes());
        d.add(customerReportTypes());
        d.add(valuationReportTypes());
        return d;
    }());
    return *dispatch;
}

} // namespace qv::reports
