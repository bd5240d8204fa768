#pragma once
// PrintBDS: the loan boarding data sheet for every data version but 3 and 5, from a
// "<>BoardingDataSheet<>" object string: portrait LEGAL, a page header on every page
// (page number and printing stamp at the foot, bank name, title and date line at the
// top), then a fixed run of sections, two of them only for one data version.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/boarding/Bdsdata.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"

namespace qv::reports {

class PrintBDS {
public:
    RepUtil repUtil;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    BDSData bdsData;
    PageFlow* flow = nullptr; // set while the pages are drawn; its header is printHeader
    int sectionShade = 15;    // percent, section bars and the top box
    int version = 1;          // the data version, from classificationData "version"

    PrintBDS();
    ~PrintBDS();
    PrintBDS(const PrintBDS&) = delete;
    PrintBDS& operator=(const PrintBDS&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintBDSReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printBDSReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration bank name), sets
    // the version and draws the whole sheet.
    void rfPrintBDS(platform::PageWriter& report);

    // Stamp at the foot, bank name, title and date line; drawn through the page flow,
    // which keeps the font, bold state and tab stops in force around it, so a row broken
    // by a page keeps its cells.
    void printHeader(bool first);
    // One line down; past the page-break line a new page under a full header.
    void newLine();
    // Breaks the page before a block of n lines (at the current line height) that would
    // pass the page-break line; true when it broke. A page that holds nothing since its
    // header is never left.
    bool keepLines(int n);
    void printBoldTab(const std::string& text);
    // "AL" 1, "GA" 10, "MS" 28; any other text unchanged.
    std::string stateCode(const std::string& state) const;
    // Days of a "mm/dd/yyyy" text: its 4th and 5th characters; a shorter text unchanged.
    std::string dayOfMonth(const std::string& date) const;
    void makeDemoData() { bdsData.bankName = "Demo Bank"; }

    void printTopBox();
    void printCustomerDataSummary();
    void printTransactionSummary();
    void printClassificationData();
    void printCollateralSummary();
    void printHMDAData();
    void printCRAData();
    void printPaymentData();
    void printFeesAndCharges();
    void printDebtProtection();
    void printInitialDisbursements();
    void printOfficerComments();
    void printAdditionalProvisions();
    void printAuditChecklist();

private:
    using Cell = ReportFrame::TabStop;
    // Clears the stops and sets one per cell, the first at `left`, each further one right
    // after the previous.
    void setCells(double left, std::initializer_list<Cell> cells);
    void setCells(double left, std::initializer_list<double> widths);
    // The section bar: 10 pt, one boxed, shaded cell across the sheet with the title in
    // bold; then the 8 pt body font.
    void printSectionBar(const std::string& title);
    // A label in regular weight, then its value in bold.
    void printPair(const std::string& label, const std::string& value);
    // "$" + the amount with two decimals ("$" and thousands separators in the text are read past).
    std::string dollars(const std::string& text) const;

    void printBorrower(const XMap& borrower);
    void printLiens(const std::string& liensText);
    // Prints the cells of one row, from the next stop on, all in the weight in force.
    void printCells(std::initializer_list<std::string> texts);
    void printBoldCells(std::initializer_list<std::string> texts);
    // The amount of a text with two decimals, without "$".
    std::string amount(const std::string& text) const;
    // A person's race texts, joined with ", " into lines that fit the 4.4-inch cell:
    // the first line in the person's row, each further one in a row of its own.
    void printRaceLines(std::initializer_list<std::string> races);

    // The money columns shared by the fee tables: Financed ending at 4.4 in and In
    // Cash ending at 6.65 in, each with a 0.25-inch cell after it carrying `rule`.
    void setMoneyColumns(int rule);
    // A disbursement's description; the forwarding account ("for further credit to"
    // a named account) is shown only on the initial disbursements.

    // Blocks of the payment data.
    struct InsuranceFlags {
        bool insurance = false;
        bool levelLife = false;
        bool decreasingLife = false;
        bool disability = false;
        bool cashPremiums = false;
        bool anyPremium() const { return levelLife || decreasingLife || disability; }
    };
    InsuranceFlags insuranceFlags() const;
    void printPaymentCalculation();
    void printCreditInsurance(const InsuranceFlags& flags);

    // The checklist blocks.
    void printFinalReview(bool shareLoan);
    void printAuditTable(const std::vector<std::vector<const char*>>& rows);
    void printChecklistNote(const std::string& text);

    // Tells the page flow when the page holds more than its header: any drawing made
    // after the header counts, whichever section made it.
    void notePrinted();

    int headerPage = 0;
    size_t headerOps = 0; // drawing operations of the page when its header was done
};

} // namespace qv::reports
