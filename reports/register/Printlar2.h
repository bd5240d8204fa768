#pragma once
// PrintLAR2: the newer HMDA loan/application register from a
// "<>NewLoanApplicationRegister<>" object string, landscape LETTER: bank name, title
// and reporting period, a ten-line boxed heading grid laid out like the HMDA form and
// one boxed row of twenty-six cells per application, the race codes joined per person.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Lar2data.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintLAR2 {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    LAR2Data data;
    std::string raceText; // built by the race joining
    PrintFrame frame;

    PrintLAR2();
    ~PrintLAR2();
    PrintLAR2(const PrintLAR2&) = delete;
    PrintLAR2& operator=(const PrintLAR2&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintLAR2Report(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printLAR2Report(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration register) and draws.
    void rfPrintLAR2(platform::PageWriter& report);

    // Footer line, title lines, reporting period and heading grid; leaves the row font,
    // the dotted pen and the row stops set.
    void printHeader(bool withFooter);
    void printBody();
    void lineStep() { frame.lineStep(); }
    std::string cellText(const XVector& list, size_t row) const { return ReportFrame::itemAt(list, row); }
    void loadDemoData() { data.bankName = "Demo Bank"; }

    // The person's up to five race codes of a row, joined by ", " when the codes make
    // three characters or fewer together, else by ",".
    std::string applicantRaces(size_t row);
    std::string coApplicantRaces(size_t row);
    void appendRace(const std::string& part, const std::string& separator);

private:
    std::string joinRaces(const XVector* const (&lists)[5], size_t row);
    // One of the three stop sets (group, middle, row), all centred, with `boxLines` on
    // every cell and `extraBoxLines` also on the cells of the `extraCells` bits.
    void setStops(int set, int boxLines, int extraBoxLines, unsigned extraCells);
};

} // namespace qv::reports
