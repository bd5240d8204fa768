#include "reports/core/Reportdispatch.h"
#include "reports/status/Printappstatus.h"
#include "reports/status/Printasr.h"
#include "reports/status/Printasws.h"
#include "reports/status/Printoverride.h"

// The report classes the library entries can print. Each report folder plugs its class
// in here with one line, for example
//   d.plug(ReportClass::PrintUWR, &ReportDispatch::print<PrintUWR, &PrintUWR::dllPrintUWRReport>);
// A class left out answers like a failing report (empty result, one log line).
ReportDispatch& reportDispatch() {
    static ReportDispatch dispatch = [] {
        ReportDispatch d;
        d.plug(ReportClass::PrintAppStatus,
               &ReportDispatch::printMode<PrintAppStatus, &PrintAppStatus::dllPrintAppStatusReport>);
        d.plug(ReportClass::PrintASwS, &ReportDispatch::printMode<PrintASwS, &PrintASwS::dllPrintASwSReport>);
        d.plug(ReportClass::PrintOverride,
               &ReportDispatch::print<PrintOverride, &PrintOverride::dllPrintOverrideReport>);
        d.plug(ReportClass::PrintASR, &ReportDispatch::print<PrintASR, &PrintASR::dllPrintASRReport>);
        return d;
    }();
    return dispatch;
}
