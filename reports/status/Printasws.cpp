/*
 * Prints the application status lists with a score column. It follows the same path as
 * PrintAppStatus: the entry points store the mode and StatusList draws with columns from
 * columnGrid. It differs in the column widths and in the Score column, read from data.score.
 */
#include "reports/status/Printasws.h"

#include "reports/core/Reportframe.h"

namespace qv::reports {

using platform::Justify;
using List = StatusList<ASwSData>;

void PrintASwS::printASwSReport(RepRequest* req, int mode) {
    reportMode = mode;
    ReportFrame::printToFile(*this, req, {}, &PrintASwS::rfPrintASwS, "printASwSReport");
}

int PrintASwS::dllPrintASwSReport(RepRequest* req, int mode, char* buffer) {
    reportMode = mode;
    return ReportFrame::printToBuffer(*this, req, buffer, {}, &PrintASwS::rfPrintASwS);
}

void PrintASwS::rfPrintASwS(platform::PageWriter& w) {
    List::draw(*this, w);
}

void PrintASwS::makeDemoData() {
    reportMode = 0;
    // The five scores are added after the shared demonstration list is filled.
    List::fillDemoData(data);
    for (const char* score : {"753", "501", "723", "680", "469"})
        data.score.add(score);
}

// Example: for mode 0 with personal names, the widths other than the dollar sign column sum to
// 9.75 inches. The other modes add Entered at 0.8 and narrow the action date to 0.7, for 10.45.
std::vector<List::Column> PrintASwS::columnGrid() const {
    const auto [action1, action2] = List::actionHeadings(reportMode);
    std::vector<List::Column> grid;
    grid.push_back(List::itemColumn(0.55, Justify::Left, "", "Branch", data.branch));
    grid.push_back(List::itemColumn(1.75, Justify::Left, "", "Product Type", data.productType));
    grid.push_back(List::itemColumn(0.55, Justify::Left, "", "App ID", data.appId));
    if (data.mode == "b") {
        grid.push_back(List::itemColumn(2.4, Justify::Left, "", "Business Name", data.lName));
    } else {
        // The widths 1.45 and 0.95 add up to 2.4, the Business Name width, so switching the name
        // layout leaves the other columns in place.
        grid.push_back(List::itemColumn(1.45, Justify::Left, "Primary Borrower", "Last Name", data.lName));
        grid.push_back(List::itemColumn(0.95, Justify::Left, "", "First Name", data.fName));
    }
    grid.push_back(List::dollarSignColumn());
    grid.push_back(List::amountColumn(0.7, formatter, data.amt));
    // Mode 0 shows only the action date. The other modes put the Entered date before it.
    if (reportMode == 0) {
        grid.push_back(List::itemColumn(0.8, Justify::Center, action1, action2, data.date));
    } else {
        grid.push_back(List::itemColumn(0.8, Justify::Center, "Application", "Entered", data.appEnt));
        grid.push_back(List::itemColumn(0.7, Justify::Center, action1, action2, data.date));
    }
    grid.push_back(List::itemColumn(1.9, Justify::Left, "Current", "Status", data.status));
    // Score sits between the status and the status date, at 0.4 inch.
    grid.push_back(List::itemColumn(0.4, Justify::Center, "", "Score", data.score));
    grid.push_back(List::itemColumn(0.7, Justify::Center, "Status", "Date", data.statChgDate));
    return grid;
}

} // namespace qv::reports
