#pragma once
// PrintBSV: the customer boarding sheet for boarding data of version 3. Portrait LEGAL:
// the CIF block (borrowers and collateral owners, two side by side), the LOAN QUOTE block
// and, on a page of its own, one product section chosen by the loan's product type
// (Indirect or Direct Installment, ODP, HELOC): a numbered checklist of what to key into
// the receiving loan system.
#include <initializer_list>
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/boarding/Bdsdata.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class PrintBSV {
public:
    RepUtil util;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    BDSData data;
    PageFlow* flow = nullptr;           // set while the pages are drawn; its header is printPageHeader
    const XMap* classData = nullptr;    // data.classificationData while printing
    XMap borrowerMap;                   // scratch: the borrower record being read
    XMap applicantMap;                  // the "Applicant" borrower; empty without one
    const XMap* contractData = nullptr; // data.contractData while printing
    unsigned borrowerCount = 0;
    XMap borrowerValues; // CIF values by key + column index
    XVector owners;      // owner records whose "OnrIsR" is "1", in collateral order
    XMap ownerMap;       // scratch: the owner record being read
    unsigned ownerCount = 0;
    XMap ownerValues;
    std::string sectionTitle; // repeated with " (cont.)" on continuation pages
    int reasonCount = 0;
    XVector reasonTypes, reasonTexts;

    PrintBSV();
    ~PrintBSV();
    PrintBSV(const PrintBSV&) = delete;
    PrintBSV& operator=(const PrintBSV&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintBSVReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printBSVReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration bank name) and
    // draws the whole sheet.
    void rfPrintBSV(platform::PageWriter& report);

    void printPageHeader();
    // One line down; past the page-break line a new page under its header, which keeps
    // the font, bold state and tab stops in force.
    void nextLine();
    // A line across the sheet half a line above the current one, then one line down
    // (never a page break).
    void printRule();
    void setDemoData();

    void printCIF();
    void printBorrowerPair(unsigned first, unsigned second);
    void printOwnerPair(unsigned first, unsigned second);
    void printBorrowerRow(unsigned first, unsigned second, const std::string& label, const std::string& key);
    void printOwnerRow(unsigned first, unsigned second, const std::string& label, const std::string& key);
    void printLoanQuote();

    // Product sections and what they share.
    void printODP();
    void printIndirectInstallment();
    void printDirectInstallment();
    void printHELOC();
    void printEntryRow(std::string number, std::string label, std::string value);
    void printProductBlock();
    // The first non-empty value of `key` over the collateral records.
    std::string firstCollateralValue(const std::string& key) const;
    // Sum of the borrowers' "!grsMonInc".
    double totalMonthlyIncome();
    // "Y" when a reason of type "Override" has exactly this text, else "N".
    std::string overrideReasonFlag(const std::string& reasonText) const;

    // Codes of the receiving loan system; a text matching no row gives "".
    static std::string sexCode(const std::string& salutation);
    static std::string lastFourSSN(const std::string& taxId);
    static std::string branchLocationCode(const std::string& branch);
    static std::string productCode(const std::string& productType, const std::string& interestRate);
    static std::string purposeCode(const std::string& productType, const std::string& collateralCode);
    static std::string loanPurposeCode(const std::string& generalPurpose);

    // An amount text as a number: "$" and thousands separators read past, 0 when it is
    // no number.
    double amount(const std::string& text) const;

private:
    // One checklist row; a row without a label is a blank line.
    struct Entry {
        const char* number = nullptr;
        std::string label;
        std::string value;
    };
    static Entry blankLine() { return {}; }
    void printEntries(std::initializer_list<Entry> rows);
    // The bold title line and the five-stop entry layout of a product section.
    void startSection(const std::string& title);
    // One centred bold heading across the sheet, then two lines down.
    void printHeading(const std::string& title);
    using Stop = ReportFrame::TabStop;
    // Clears the stops and sets one per cell from 0.4 in, each right after the previous.
    void setStops(std::initializer_list<Stop> stops);
    void setPairLayout(bool rightHandOnly);
    void printCostsBlock();
    // The first rows of the ODP and HELOC checklists (approving officer, referral, CIF,
    // where to go first), and their five declination questions.
    void printLineOpening();
    void printDeclinationQuestions();
    std::string loan(const char* key) const { return classData->get(key); }

    int headerPage = 0;
    double headerY = 0; // where the body of the page begins
};

} // namespace qv::reports
