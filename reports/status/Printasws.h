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

class PrintASwS {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    ASwSData data;
    int reportMode = 0;
    std::string sortText;
    double tabLeft = 0.25;

    PrintASwS();
    ~PrintASwS();
    PrintASwS(const PrintASwS&) = delete;
    PrintASwS& operator=(const PrintASwS&) = delete;

    // To a file in the report service's output folder.
    void printASwSReport(RepRequest* request, int mode);
    // Into the library's output buffer; returns the bytes written there.
    int dllPrintASwSReport(RepRequest* request, int mode, char* buffer);
    // The page writer's handler: reads the data (or the demonstration list) and draws.
    void rfPrintASwS(platform::PageWriter& report);

    // The demonstration list with its five scores, in the new-applications layout.
    void makeDemoData();
    void setSortText() { sortText = data.sortBy; }

private:
    std::vector<StatusList<ASwSData>::Column> columnGrid() const;
};
