#pragma once
// The pages of an application status list, with or without a score column: page
// header (stamp, title block, two heading rows), one detail line per application,
// then the totals by branch and by product type. The list's data class (AppStatusData
// or ASwSData) and its column grid come from the print class.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

namespace qv::reports {

template <class Data> class StatusList {
public:
    // One column of the list: the two heading rows and what line i shows.
    struct Column {
        double width;
        platform::Justify justify;
        std::string head1, head2;
        std::function<std::string(size_t)> cell;
    };

    StatusList(platform::PageWriter& report, const RepRequest& request, const RepUtil& formatter, Data& data,
               int reportMode, std::vector<Column> columns, std::string sortText);
    StatusList(const StatusList&) = delete;
    StatusList& operator=(const StatusList&) = delete;

    // Draws the whole report from the first page header to the last totals line.
    void print();

    // The page handler of a list's print class: its data (or the demonstration list),
    // then the whole list in the class's column grid.
    template <class Report> static void draw(Report& r, platform::PageWriter& w) {
        r.report = &w;
        ReportFrame::loadData(r);
        r.setSortText();
        StatusList list(w, *r.request, r.formatter, r.data, r.reportMode, r.columnGrid(), r.sortText);
        list.print();
    }

    // A column showing item i of `list`.
    static Column itemColumn(double width, platform::Justify justify, std::string head1, std::string head2,
                             const XVector& list);
    // The "$" column in front of the amounts, and the amounts of `list` ("%.2n").
    static Column dollarSignColumn();
    static Column amountColumn(double width, const RepUtil& formatter, const XVector& list);
    // The headings of the action-date column for a report mode.
    static std::pair<std::string, std::string> actionHeadings(int reportMode);
    // The demonstration list: texts and five rows ("appEnt" and "statChgDate" empty).
    static void fillDemoData(Data& data);

    bool printingBranchTotals = false;
    bool printingProductTypeTotals = false;

private:
    // The maps, grid and flag of one totals table.
    struct Totals {
        const XVector& keys;
        std::map<std::string, int>& counts;
        std::map<std::string, double>& dollars;
        bool& printing;
        const char* heading;
        const char* keyName;
        double keyWidth;
        platform::Justify keyJustify;
    };

    void printHeader(bool newPage);
    void newLine() { flow.newLine(); }
    // `last`: nothing prints after these lines.
    void printDetailLines(bool last);
    void setColumnGrid(int boxLines);
    void addTotals(Totals& t);
    // `last`: nothing prints after this table.
    void printTotals(Totals& t, bool last);
    void printTotalsHeadings(const Totals& t);
    // The two tables' steps: one routine each for both tables.
    void addBranchTotals() { addTotals(branchTotals); }
    void addProductTypeTotals() { addTotals(productTypeTotals); }
    void printBranchTotals(bool last) { printTotals(branchTotals, last); }
    void printProductTypeTotals() { printTotals(productTypeTotals, true); }
    void setTotalsRowGrid(const Totals& t, int boxLines);

    platform::PageWriter& report;
    const RepRequest& request;
    const RepUtil& formatter;
    Data& data;
    int reportMode;
    std::vector<Column> columns;
    std::string sortText;
    Totals branchTotals;
    Totals productTypeTotals;
    PageFlow flow;
};

// What the print classes of the status lists hold: the request, the page writer while
// the pages are drawn, the data, the report mode and the sort text.
template <class Data> class StatusListReport {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    Data data;
    int reportMode = 0;
    std::string sortText;
    double tabLeft = 0.25;

    StatusListReport() = default;
    StatusListReport(const StatusListReport&) = delete;
    StatusListReport& operator=(const StatusListReport&) = delete;

    void setSortText() { sortText = data.sortBy; }
};

} // namespace qv::reports
