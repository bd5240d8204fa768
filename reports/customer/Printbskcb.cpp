// The credit-bureau pages of the summary sheet: each borrower's bureau report as plain
// text lines, without the bureau's formatting codes.
#include <algorithm>
#include <cstring>
#include <string>

#include "reports/customer/Printbsk.h"
#include "shell/Libshell.h"

namespace qv::reports {

namespace {

using platform::Justify;
constexpr double kReportLeft = 0.9;
constexpr double kReportWidth = 8.5 - 2 * kReportLeft;
// Letters that make "~" + letter a two-character formatting code.
const char* const kCodeLetters = "BGINORYbcginory";
constexpr size_t kColourDigits = 8; // after "~C"

} // namespace

void PrintBSK::printCreditBureauReports() {
    qv::shell::traceLine(std::string("Borrowers: ") + std::to_string(data.borrowers.count()));
    for (size_t i = 0; i < data.borrowers.items.size(); ++i) {
        const XMap borrower(data.borrowers.items[i]);
        const XMap bureau(borrower.get("REPORT"));
        const XVector lines(bureau.get("cb_report_image"));
        qv::shell::traceLine(std::string(" Borrower ") + std::to_string(i) +
                             " cb_report_image size: " + std::to_string(lines.count()) + " lines");
        if (lines.items.empty()) continue;
        printSectionTitle(i == 0 ? std::string("Credit Bureau Report - Applicant")
                                 : "Credit Bureau Report - Borrower " + std::to_string(i + 1));
        report->pushFont();
        report->setFont("Courier New", 10);
        nextLine();
        report->clearTabs();
        report->setTab(kReportLeft, Justify::Left, kReportWidth);
        for (const std::string& line : lines.items) {
            report->tab(stripTildeCodes(line));
            nextLine();
        }
        report->popFont();
        nextLine();
    }
    qv::shell::traceLine("Borrower CB reports done");
}

std::string PrintBSK::stripTildeCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next != '\0' && std::strchr(kCodeLetters, next) != nullptr) {
            ++i;
        } else if (next == 'C') {
            // A colour code takes the eight characters after it; with fewer than two
            // after it, only "~C" goes.
            const size_t after = text.size() - (i + 2);
            i += 1 + (after >= 2 ? std::min(after, kColourDigits) : 0);
        } else {
            out += '~';
        }
    }
    return out;
}

} // namespace qv::reports
