#pragma once
// PrintUWR: the Underwriter's Worksheet, portrait LETTER: one loan application as a
// form of labelled, ruled cells. Application block, creditors with the proposed
// mortgages and the totals, income with the debt-to-income ratio and the collateral
// figures, the decision box with its conditions, then terms, review notes and fees.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Uwrdata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"

namespace qv::reports {

class PrintUWR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    double leftMargin = 0.5;                // inches; every body row starts here
    UWRData data;
    PrintFrame frame;

    // Running figures of one print run: the creditors set them, the income and ratio
    // blocks read them.
    double totalPayments = 0;
    double totalBalances = 0;
    double totalIncome = 0;
    double proposedFirstPayment = 0;
    double proposedFirstBalance = 0;
    double proposedSecondPayment = 0;
    double proposedSecondBalance = 0;

    // One cell of a body row: width in inches, justification, box lines.
    using Cell = ReportFrame::TabStop;

    PrintUWR();
    ~PrintUWR();
    PrintUWR(const PrintUWR&) = delete;
    PrintUWR& operator=(const PrintUWR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintUWRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printUWRReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration data) and draws.
    void rfPrintUWR(platform::PageWriter& report);

    void setDemoData();
    // Footer stamp, then the bank name centred; the frame keeps the body's font and
    // cells around it at a page break.
    void printHeader(bool withFooter);
    void printBody();
    void newLine() { frame.lineStep(); }

    void printApplication();
    void printCreditors();
    void printProposedMortgages();
    void printIncome();
    void printRatios();
    void printDecision();
    void printTermsAndFees();

    // "$" + the amount with two decimals and separators.
    std::string dollars(const std::string& text) const;
    // The application field under `key` (empty when absent).
    std::string cd(const std::string& key) const { return data.classificationData.get(key); }

private:
    // Clears the tab stops and sets one per cell, the first at the left margin.
    void setCells(std::initializer_list<Cell> cells);
    // Prints the texts into the next cells.
    void cells(std::initializer_list<std::string> texts);
    std::string borrowerName(const std::string& item) const;
    // One fee's part of a terms row (k counted from 1), after the row's spacer cells.
    void printFeePart(size_t k);

    struct Fee {
        std::string description, amount, financed, points;
    };
    std::vector<Fee> keptFees_;
    bool showPoints_ = false;
};

} // namespace qv::reports
