// The status report tests' PDF reading, compiled once: std::regex is costly to build.
#include "test_status_support.h"

#include <regex>

namespace statustest {

// The pattern is compiled once, on the first call. The hour may have one or two digits, and the
// minutes must be two digits followed by am or pm. A stamp in any other form is left as it is.
std::string maskStamp(const std::string& text) {
    static const std::regex stamp(
        "Printed: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) \\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d(am|pm)");
    return std::regex_replace(text, stamp, "Printed: <now>");
}

Pdf readPdf(const std::string& path) {
    Pdf pdf;
    pdf.bytes = qvtest::readFile(path);
    const std::string info = tool("pdfinfo -enc UTF-8 " + path + " 2>&1");
    std::smatch m;
    // Each pdfinfo field is optional: if its line is missing, the field keeps its default of 0
    // pages or an empty string.
    if (std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) pdf.pages = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex("Title:\\s+([^\\n]+)"))) pdf.title = m[1];
    if (std::regex_search(info, m, std::regex("Page size:\\s+([^\\n]+)"))) pdf.pageSize = m[1];
    const std::string text = maskStamp(tool("pdftotext -raw -enc UTF-8 " + path + " - 2>/dev/null"));
    size_t start = 0;
    // pdftotext ends each page with a form feed, so each piece before a form feed is one page. Any
    // text after the last form feed is not kept.
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pdf.texts.push_back(text.substr(start, ff - start));
    int status = -1;
    tool("qpdf --check " + path + " >/dev/null 2>&1", &status);
    pdf.qpdfClean = status == 0;
    return pdf;
}

// The -f 1 -l 999 range makes pdfinfo print a size line for each page up to page 999. Each of
// those lines gives one entry, in page order.
std::vector<std::string> paperSizes(const std::string& path) {
    const std::string info = tool("pdfinfo -f 1 -l 999 " + path + " 2>&1");
    const std::regex size("Page +\\d+ size: +([^\\n]+)");
    std::vector<std::string> sizes;
    for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it)
        sizes.push_back((*it)[1]);
    return sizes;
}

} // namespace statustest
