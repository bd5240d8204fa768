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
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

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
    void newLine();
    // `last`: nothing prints after these lines.
    void printDetailLines(bool last);
    void setColumnGrid(int boxLines);
    void addTotals(Totals& t);
    // `last`: nothing prints after this table.
    void printTotals(Totals& t, bool last);
    void printTotalsHeadings(const Totals& t);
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
    // False from the end of a page header until a data line prints: a totals table
    // that does not fit starts a new page only when that page would hold more than a
    // header.
    bool printedSinceHeader = false;
    // Set once the report's last line is printed: the line feeds after it start no
    // page, which would hold nothing but a header.
    bool reportEnded = false;
};
