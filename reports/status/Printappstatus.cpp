/*
 * Prints the application status lists. Both entry points store the report mode, then hand
 * ReportFrame a handler that leaves the drawing to StatusList, which takes its columns from
 * columnGrid. The layout depends on two modes: reportMode, given by the caller, and data.mode,
 * read from the object string.
 */
#include "reports/status/Printappstatus.h"

#include "reports/core/Reportframe.h"

namespace qv::reports {

using platform::Justify;
using List = StatusList<AppStatusData>;

// reportMode is stored before the frame runs the handler because columnGrid reads it while
// drawing.
void PrintAppStatus::printAppStatusReport(RepRequest* req, int mode) {
    reportMode = mode;
    ReportFrame::printToFile(*this, req, {}, &PrintAppStatus::rfPrintAppStatus, "printAppStatusReport");
}

int PrintAppStatus::dllPrintAppStatusReport(RepRequest* req, int mode, char* buffer) {
    reportMode = mode;
    return ReportFrame::printToBuffer(*this, req, buffer, {}, &PrintAppStatus::rfPrintAppStatus);
}

void PrintAppStatus::rfPrintAppStatus(platform::PageWriter& w) {
    List::draw(*this, w);
}

// Mode 0 makes the demonstration print without the Entered column.
void PrintAppStatus::makeDemoData() {
    reportMode = 0;
    List::fillDemoData(data);
}

// Example: with reportMode 0 and data.mode "c" the grid has ten columns: Branch, Product Type, App
// ID, Last Name, First Name, dollar sign, amount, action date, Current Status and Status Date.
// With mode "b" the two name columns become one Business Name column.
std::vector<List::Column> PrintAppStatus::columnGrid() const {
    const auto [action1, action2] = List::actionHeadings(reportMode);
    std::vector<List::Column> grid;
    grid.push_back(List::itemColumn(0.55, Justify::Left, "", "Branch", data.branch));
    grid.push_back(List::itemColumn(1.75, Justify::Left, "", "Product Type", data.productType));
    grid.push_back(List::itemColumn(0.55, Justify::Left, "", "App ID", data.appId));
    if (data.mode == "b") {
        grid.push_back(List::itemColumn(2.4, Justify::Left, "", "Business Name", data.lName));
    } else {
        // The widths 1.4 and 1.0 add up to 2.4, the Business Name width, so both name layouts take
        // the same room.
        grid.push_back(List::itemColumn(1.4, Justify::Left, "Primary Borrower", "Last Name", data.lName));
        grid.push_back(List::itemColumn(1.0, Justify::Left, "", "First Name", data.fName));
    }
    grid.push_back(List::dollarSignColumn());
    grid.push_back(List::amountColumn(0.65, formatter, data.amt));
    // Every mode except 0 adds the Entered column before the action date.
    if (reportMode != 0)
        grid.push_back(List::itemColumn(0.8, Justify::Center, "Application", "Entered", data.appEnt));
    grid.push_back(List::itemColumn(0.8, Justify::Center, action1, action2, data.date));
    grid.push_back(List::itemColumn(2.2, Justify::Left, "Current", "Status", data.status));
    grid.push_back(List::itemColumn(0.8, Justify::Center, "Status", "Date", data.statChgDate));
    return grid;
}

} // namespace qv::reports
