#pragma once
// PrintBSK: the boarding and credit-bureau summary sheet for boarding data of version 5.
// Portrait LETTER: an identification line and a boxed loan summary, then twenty sections
// (customer data, transaction, classification, collateral, HMDA, CRA, payment data, fees,
// disbursements, officer comments and the decision sections). A separate pass draws each
// borrower's credit-bureau report as text pages, which become bitmap pages behind the
// sheet's own in its TIFF. Into the library's buffer the sheet writes its TIFF record and
// behind it an index record (".IDX").
//
// Files: Printbsk.cpp (entries, handlers, index record), Printbskframe.cpp (page frame and
// drawing helpers), Printbskcb.cpp (bureau pages), Printbskloan.cpp and
// Printbskdecision.cpp (the sections).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/page/PageWriter.h"
#include "platform/vcl/Stream.h"
#include "reports/boarding/Bdsdata.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class TTToVecs;

class PrintBSK {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by each entry
    platform::PageWriter* report = nullptr; // not owned; set by the print handler of a pass
    BDSData data;                           // filled by the credit-bureau pass
    // The data's classificationData while a pass draws; every section reads its
    // loan-level keys through it.
    const XMap* classification = nullptr;

    PrintBSK();
    ~PrintBSK();
    PrintBSK(const PrintBSK&) = delete;
    PrintBSK& operator=(const PrintBSK&) = delete;

    // --- entries (run the credit-bureau pass first on the same object) ---

    // Reads the request's data and renders each borrower's bureau report as bitmap
    // pages waiting for the sheet's TIFF.
    void dllPrintBSKReportCBReps(RepRequest* request);
    // Prints the sheet into the library's buffer: its output record, then the index
    // record. Returns the bytes written; 0 when the sheet record could not be written.
    // Both records stay within `room` bytes: when they would not fit together, the
    // sheet's record becomes "Err" so that the index record still fits.
    int dllPrintBSKReport(RepRequest* request, char* buffer, size_t room = RepRequest::kDllBufSize);
    // Prints the sheet to a file in the report service's output folder.
    void printBSKReport(RepRequest* request);

    // The page writer's handlers of the two passes.
    void rfPrintBSK(platform::PageWriter& report);
    void rfPrintBSKCBReps(platform::PageWriter& report);

    void setDemoData();

    // --- the index record ---

    // anRefId, the first borrower's atLName, atFName, atMName and atCIF, comma-separated,
    // then CR LF; CR and LF inside the values become blanks.
    std::string indexText() const;
    // The request's file name with ".IDX" in place of its last four characters (a name of
    // four characters or fewer unchanged).
    static std::string indexName(const std::string& fileName);

    // --- page frame and drawing helpers (Printbskframe.cpp) ---

    // Footer line (page number, print stamp) and identification line; keeps the font,
    // bold state and tab stops of the section being drawn.
    void printPageHeader();
    // New line; past the bottom margin a new page with its header.
    void nextLine();
    // Starts a new page (with header) when n lines of the current font do not fit; never
    // on a page that holds nothing but its header. True when it started one.
    bool checkPageBreak(double n);
    void printSectionTitle(const std::string& title);
    void printBold(std::string_view text);
    void printSubHeading(const std::string& text);
    void printSubHeadings(const std::string& left, const std::string& right);
    void printCheckBox(bool marked, double grow, double drop);
    void printTopBox();
    // A table's field names and rows into the stops the calling section set; the first
    // column is left out when its field name is empty.
    void printTTHeader(const TTToVecs& table);
    void printTTLines(const TTToVecs& table);
    // atFName [atMName] atLName [atSuffixD].
    std::string fullName(const XMap& borrower) const;
    // The part after the first key-value separator (0x19); the whole text without one.
    static std::string valueAfterKV(const std::string& text);

    // A loan-level value of the classification map; empty when missing.
    std::string loanValue(std::string_view key) const;
    // The first borrower's map; empty without borrowers.
    XMap firstBorrower() const;

    // --- credit-bureau pages (Printbskcb.cpp) ---
    void printCreditBureauReports();
    // The text without the bureau's formatting codes (~B, ~n, ~C + eight colour digits...).
    static std::string stripTildeCodes(const std::string& text);

    // --- sections, in the order the sheet prints them ---
    // Printbskloan.cpp
    void printCustomerDataSummary();
    void printTransactionSummary();
    void printClassificationData();
    void printCollateralSummary();
    void printHMDAData();
    void printCRAData();
    void printPaymentData();
    void printFeesAndCharges();
    void printInitialDisbursements();
    // Printbskdecision.cpp
    void printOfficerComments();
    void printOrlenFinancialSummary();
    void printOrlenCreditSummary();
    void printOrlenDebtRecap();
    void printOrlenCurSysRecDecision();
    void printOrlenDecisionDetails();
    void printOrlenComments();
    void printOrlenCrossSellProducts();
    void printOrlenSelBureauScore();
    void printOrlenCreditBureauScore();
    void printOrlenLiquidCreditCBData();

    // --- for the entries and the tests ---

    // Reads the request's first data item into `data` (the demo data when there is none)
    // and points classification at its classificationData.
    void readRequestData();
    using Handler = void (PrintBSK::*)(platform::PageWriter&);
    // Runs a pass with `handler` into `stream` (LETTER portrait, half-inch margins, the
    // request's title). The writer's failures pass to the caller.
    void recordPages(platform::MemoryStream& stream, Handler handler);

    // Stores the writer of a pass and starts its page flow: the first step of both
    // handlers, and of a test that draws the helpers with a writer of its own.
    void startPass(platform::PageWriter& w);

private:
    // A buffer entry's pass: takes the request, records the pages into `stream`; a failure
    // writes `failure` to standard output and the entry goes on.
    void passInto(RepRequest* request, platform::MemoryStream& stream, Handler handler, const char* failure);
    // The line feeds and room tests of the running pass.
    std::unique_ptr<PageFlow> flow;
};

} // namespace qv::reports
