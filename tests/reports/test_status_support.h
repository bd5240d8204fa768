#pragma once
// Shared by the status report tests: print a report through the library's C entry
// (or a print-to-file entry) and read the PDF back with the outside tools: pages and
// paper from pdfinfo, page texts from pdftotext -raw (the "Printed:" stamp masked),
// structure from qpdf --check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Paths.h"
#include "reports/core/Qvreports.h"
#include "reports/core/Reprequest.h"
#include "shell/ServiceContext.h"
#include "test_core_fixtures.h"
#include "test_report_service.h"
#include "tests/platform/test_pdfrenderer_support.h"

using namespace qv::reports;

extern "C" char* _dllPrintReport(char* reportType, char* title, char* fileName, char* reportData);

namespace statustest {

struct Pdf {
    std::string name;               // the output record's document name
    std::string bytes;              // the document
    int pages = 0;                  // pdfinfo
    std::string title;              // pdfinfo, UTF-8
    std::string pageSize;           // pdfinfo, first page, e.g. "792 x 612 pts (letter)"
    std::vector<std::string> texts; // pdftotext -raw, one per page, stamp masked
    bool qpdfClean = false;         // qpdf --check found no fault
    std::string all() const {
        std::string t;
        for (const auto& p : texts)
            t += p;
        return t;
    }
};

// Runs a command of fixed words and one scratch path; standard output only.
inline std::string tool(const std::string& command, int* status = nullptr) {
    const rendertest::ToolRun run = rendertest::runTool(command);
    if (status) *status = run.status;
    return run.out;
}

// The text with its "Printed: <day> <date> <time>" stamps replaced by "Printed: <now>".
std::string maskStamp(const std::string& text);

// Reads a PDF file with pdfinfo, pdftotext and qpdf.
Pdf readPdf(const std::string& path);

// Each page's paper as pdfinfo gives it, e.g. "612 x 1008 pts (legal)".
std::vector<std::string> paperSizes(const std::string& path);

// The output record at the buffer: 2 digits name length, name, 8 digits length, document.
inline bool splitRecord(const char* buffer, std::string& name, std::string& document) {
    const std::string nameLen(buffer, 2);
    if (nameLen.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t nl = std::stoul(nameLen);
    name.assign(buffer + 2, nl);
    const std::string docLen(buffer + 2 + nl, 8);
    if (docLen.find_first_not_of("0123456789") != std::string::npos) return false;
    document.assign(buffer + 2 + nl + 8, std::stoul(docLen));
    return true;
}

// Prints through _dllPrintReport in the current folder; the PDF is read back from
// the record. An empty record gives a Pdf without pages.
inline Pdf printReport(std::string type, std::string data, std::string title = "Status Report",
                       std::string file = "status.pdf") {
    getINIValues();
    char* out = _dllPrintReport(type.data(), title.data(), file.data(), data.data());
    Pdf pdf;
    if (out == nullptr || out[0] == '\0') return pdf;
    std::string name, document;
    if (!splitRecord(out, name, document)) return pdf;
    qvtest::writeFile("record.pdf", document);
    pdf = readPdf("record.pdf");
    pdf.name = name;
    return pdf;
}

inline std::string fixture(const std::string& name) {
    return qvtest::readFile(std::string(QV_TEST_DATA) + "/reports/" + name);
}

// The lines of a page text.
inline std::vector<std::string> lines(const std::string& page) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl; (nl = page.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(page.substr(start, nl - start));
    if (start < page.size()) out.push_back(page.substr(start));
    return out;
}

// A list text of any number of items.
inline std::string listOf(const std::vector<std::string>& items) {
    std::string t = vectorBegin;
    for (size_t i = 0; i < items.size(); ++i)
        t += (i ? std::string(itemSep) + " " : "") + items[i];
    return t + vectorEnd;
}

using qvtest::ContextScope;
using qvtest::FolderContext;

const std::string kLandscapeLetter = "792 x 612 pts (letter)";

} // namespace statustest
