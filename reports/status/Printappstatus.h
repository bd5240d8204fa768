#pragma once
// PrintAppStatus: the five application status lists (report modes 0 new applications,
// 1 in process, 2 approved, 3 booked, 4 denied) from an "<>AppStatusData<>" object
// string, landscape LETTER, followed by the totals by branch and by product type.
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Appstatusdata.h"
#include "reports/core/Reprequest.h"
#include "reports/status/Statuslist.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintAppStatus : public StatusListReport<AppStatusData> {
public:
    // To a file in the report service's output folder.
    void printAppStatusReport(RepRequest* request, int mode);
    // Into the library's output buffer; returns the bytes written there.
    int dllPrintAppStatusReport(RepRequest* request, int mode, char* buffer);
    // The page writer's handler: reads the data (or the demonstration list) and draws.
    void rfPrintAppStatus(platform::PageWriter& report);

    // The demonstration list, printed in the new-applications layout.
    void makeDemoData();
    // The list's columns for the report mode and the data's mode.
    std::vector<StatusList<AppStatusData>::Column> columnGrid() const;
};

} // namespace qv::reports
