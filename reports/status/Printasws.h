#pragma once
// PrintASwS: the application status lists with a score column, for report data tagged
// "<>AppStatusDataWithScore<>"; report modes, pages and totals as PrintAppStatus.
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/status/Aswsdata.h"
#include "reports/status/Statuslist.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintASwS : public StatusListReport<ASwSData> {
public:
    // To a file in the report service's output folder.
    void printASwSReport(RepRequest* request, int mode);
    // Into the library's output buffer; returns the bytes written there.
    int dllPrintASwSReport(RepRequest* request, int mode, char* buffer);
    // The page writer's handler: reads the data (or the demonstration list) and draws.
    void rfPrintASwS(platform::PageWriter& report);

    // The demonstration list with its five scores, in the new-applications layout.
    void makeDemoData();
    // The list's columns for the report mode and the data's mode.
    std::vector<StatusList<ASwSData>::Column> columnGrid() const;
};

} // namespace qv::reports
