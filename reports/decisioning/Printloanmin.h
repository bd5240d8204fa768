#pragma once
// PrintLoanMin: the loan committee minutes, landscape LETTER with half-inch margins, in
// four modes (1 approved, 2 denied, 3 in process conditionally approved, 4 in process
// withdrawn): one row per loan in runs of the same underwriter (each run starts a page
// and its count and total stand in the footer), then a summary page of the runs.
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Loanmindata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintLoanMin {
public:
    static constexpr int kNoSortColumn = 100;
    static constexpr int kSortKeyWidth = 20;

    enum class Cell {
        AppId,
        LName,
        FName,
        Branch,
        ProductType,
        Date,
        Dollar,
        Amount,
        Rate,
        Purpose,
        Collateral,
        Status
    };

    // A run of consecutive rows with the same underwriter.
    struct Run {
        std::string underwriter;
        int count = 0;
        double amount = 0;
    };

    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    LoanMinData data;
    PrintFrame frame;
    int reportMode = 0;
    int sortColumn = kNoSortColumn;
    double leftPos = 0.25;
    std::vector<Run> runs;
    size_t groupIndex = 0;
    Run current; // the run being listed, shown in the footer
    bool summaryPage = false;

    PrintLoanMin();
    ~PrintLoanMin();
    PrintLoanMin(const PrintLoanMin&) = delete;
    PrintLoanMin& operator=(const PrintLoanMin&) = delete;

    int dllPrintLoanMinReport(RepRequest* request, int mode, char* buffer);
    void printLoanMinReport(RepRequest* request, int mode);
    void rfPrintLoanMin(platform::PageWriter& report);

    // The runs over the branch rows; a row past the end of the underwriter list counts
    // as the empty underwriter.
    void computeUnderwriterTotals();
    void printHeader();
    void printList();
    void printSummary();
    void newLine() { frame.lineStep(); }
    void setDemoData();

    // Rows in the order `sortBy` names (see Printloanminsort.cpp).
    void sortRows();
    static int sortColumnOf(const std::string& sortBy);
    std::string cellText(int column, size_t row);
    void addCell(int column, std::string text);
    static bool isNumericColumn(int column) { return column == 0 || column == 5 || column == 8; }
    static std::string padNumeric(std::string text, size_t width);
    static std::string padSortKey(const std::string& text) { return padNumeric(text, kSortKeyWidth); }
    static std::string stripLeadingZeros(const std::string& text);

private:
    double amountOf(const std::string& text) const;
    void printFooter();
    std::string rowCell(Cell cell, size_t row) const;
    void setColumnStops(int boxLines);
    void setSummaryStops(int boxLines);
};

} // namespace qv::reports
