// The summary sheet's object: its entries, the two print handlers, the demo data and the
// index record behind the sheet's output record.
#include "reports/customer/Printbsk.h"

#include <string>
#include <utility>

#include "reports/core/Reportframe.h"
#include "shell/Libshell.h"

namespace qv::reports {

namespace {

const ReportFrame::PageSetup kPageSetup{true, "LETTER", platform::Orientation::Portrait};
const char* const kIndexExtension = ".IDX";

// Clears what a pass leaves in the object: the writer and the page flow live no longer
// than the pass.
template <class F> struct OnExit {
    F f;
    ~OnExit() { f(); }
};
template <class F> OnExit(F) -> OnExit<F>;

// The index values sit on one line of the index text.
std::string oneLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

} // namespace

PrintBSK::PrintBSK() = default;

PrintBSK::~PrintBSK() {
    // Bureau bitmaps that no TIFF conversion took up (a sheet that failed, the file road)
    // never wait for another request.
    if (request != nullptr) request->removeCBRepBMPs();
}

void PrintBSK::recordPages(platform::MemoryStream& stream, Handler handler) {
    platform::PageWriter writer;
    writer.setTitle(request->getTitle());
    writer.setOrientation(kPageSetup.orientation);
    writer.selectPaper(kPageSetup.paper);
    writer.setMargins(0.5, 0.5, 0.5, 0.5);
    writer.setStreamMode(platform::StreamMode::User);
    writer.setStream(&stream);
    writer.setFileName("");
    writer.onPrint = [this, handler](platform::PageWriter& w) { (this->*handler)(w); };
    OnExit done{[this] {
        flow.reset();
        report = nullptr;
    }};
    writer.execute();
}

void PrintBSK::passInto(RepRequest* req, platform::MemoryStream& stream, Handler handler,
                        const char* failure) {
    request = req;
    request->setPaperName(kPageSetup.paper);
    try {
        recordPages(stream, handler);
    } catch (...) {
        // The entry goes on with what the pass drew.
        qv::shell::traceLine(failure);
    }
}

void PrintBSK::dllPrintBSKReportCBReps(RepRequest* req) {
    platform::MemoryStream stream;
    passInto(req, stream, &PrintBSK::rfPrintBSKCBReps, "*** dllPrintBSKReportCBReps.rf->Execute exception");
    try {
        request->createCBRepBMPs(&stream);
    } catch (...) {
        qv::shell::traceLine("*** createCBRepBMPs exception");
    }
}

int PrintBSK::dllPrintBSKReport(RepRequest* req, char* buffer, size_t room) {
    qv::shell::traceLine("Start dllPrintBSKReport()");
    platform::MemoryStream stream;
    passInto(req, stream, &PrintBSK::rfPrintBSK, "*** dllPrintBSKReport.rf->Execute exception");

    // The index record is made first: the sheet's record gets the room it leaves.
    std::string name = indexName(request->getFileName());
    std::string text = indexText();
    if (name.size() > RepRequest::kMaxRecordName) {
        // Keeps the index's extension within the name field; the document says the name was cut.
        name = name.substr(0, RepRequest::kMaxRecordName - 4) + kIndexExtension;
        text = qv::shell::kErrDocument;
    }
    if (text.size() > RepRequest::kMaxDocumentSize) text = qv::shell::kErrDocument;
    const size_t indexSize = 2 + name.size() + 8 + text.size();

    int n = 0;
    try {
        n = request->fillDLLBufFromStream(buffer, &stream, room > indexSize ? room - indexSize : 0);
    } catch (...) {
        qv::shell::traceLine("*** dllPrintBSKReport.fillDLLBufFromStream exception");
    }
    qv::shell::traceLine(std::string("dllPrintBSKReport: adding .IDX file at ") + std::to_string(n));
    int total = 0;
    if (n > 0) {
        // An index record alone would describe a sheet the caller never gets.
        total = n + RepRequest::writeOutputRecord(buffer + n, room - size_t(n), name,
                                                  reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    qv::shell::traceLine(std::string("Finish dllPrintBSKReport() dllBufSize=") + std::to_string(total));
    return total;
}

void PrintBSK::printBSKReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, kPageSetup, &PrintBSK::rfPrintBSK, "printBSKReport");
}

void PrintBSK::rfPrintBSK(platform::PageWriter& w) {
    startPass(w);
    if (classification == nullptr) classification = &data.classificationData;
    flow->header(true);
    printTopBox();

    using Section = void (PrintBSK::*)();
    static const std::pair<const char*, Section> kSections[] = {
        {"printCustomerDataSummary", &PrintBSK::printCustomerDataSummary},
        {"printTransactionSummary", &PrintBSK::printTransactionSummary},
        {"printClassificationData", &PrintBSK::printClassificationData},
        {"printCollateralSummary", &PrintBSK::printCollateralSummary},
        {"printHMDAData", &PrintBSK::printHMDAData},
        {"printCRAData", &PrintBSK::printCRAData},
        {"printPaymentData", &PrintBSK::printPaymentData},
        {"printFeesAndCharges", &PrintBSK::printFeesAndCharges},
        {"printInitialDisbursements", &PrintBSK::printInitialDisbursements},
        {"printOfficerComments", &PrintBSK::printOfficerComments},
        {"printOrlenFinancialSummary", &PrintBSK::printOrlenFinancialSummary},
        {"printOrlenCreditSummary", &PrintBSK::printOrlenCreditSummary},
        {"printOrlenDebtRecap", &PrintBSK::printOrlenDebtRecap},
        {"printOrlenCurSysRecDecision", &PrintBSK::printOrlenCurSysRecDecision},
        {"printOrlenDecisionDetails", &PrintBSK::printOrlenDecisionDetails},
        {"printOrlenComments", &PrintBSK::printOrlenComments},
        {"printOrlenCrossSellProducts", &PrintBSK::printOrlenCrossSellProducts},
        {"printOrlenSelBureauScore", &PrintBSK::printOrlenSelBureauScore},
        {"printOrlenCreditBureauScore", &PrintBSK::printOrlenCreditBureauScore},
        {"printOrlenLiquidCreditCBData", &PrintBSK::printOrlenLiquidCreditCBData},
    };
    for (const auto& [name, section] : kSections) {
        try {
            (this->*section)();
        } catch (...) {
            qv::shell::traceLine(std::string("*** QVReports.DLL: rfPrintBSK.") + name + " exception");
        }
    }
    // The closing line feed starts no page of its own.
    flow->end();
    nextLine();
}

void PrintBSK::rfPrintBSKCBReps(platform::PageWriter& w) {
    startPass(w);
    readRequestData();
    flow->header(true);
    printCreditBureauReports();
    flow->end();
    nextLine();
}

void PrintBSK::readRequestData() {
    const std::string item = request ? request->firstDataItem() : std::string();
    if (item.empty())
        setDemoData();
    else
        data.fromString(item);
    classification = &data.classificationData;
}

void PrintBSK::setDemoData() {
    data.bankName = "Demo Bank - KORV";
}

std::string PrintBSK::indexText() const {
    const XMap borrower = firstBorrower();
    std::string text = oneLine(loanValue("anRefId"));
    for (const char* key : {"atLName", "atFName", "atMName", "atCIF"})
        text += "," + oneLine(borrower.get(key));
    return text + "\r\n";
}

std::string PrintBSK::indexName(const std::string& fileName) {
    if (fileName.size() <= 4) return fileName;
    return fileName.substr(0, fileName.size() - 4) + kIndexExtension;
}

} // namespace qv::reports
