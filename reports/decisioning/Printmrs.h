#pragma once
// PrintMRS: the management rule set report, portrait LETTER: the active rules under
// bold action and underlined applies-to headings, or the unused rule texts under bold
// rule-type headings, each behind an empty check box.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Mrsdata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintMRS {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    MRSData data;
    PrintFrame frame;
    double leftPos = 0.5;
    std::string currentAction;    // action heading printed last
    std::string currentAppliesTo; // applies-to heading printed last

    PrintMRS();
    ~PrintMRS();
    PrintMRS(const PrintMRS&) = delete;
    PrintMRS& operator=(const PrintMRS&) = delete;

    int dllPrintMRSReport(RepRequest* request, char* buffer);
    void printMRSReport(RepRequest* request);
    void rfPrintMRS(platform::PageWriter& report);

    // Footer line and title lines; forgets the headings printed last, so a new page
    // repeats them.
    void printHeader();
    void newLine() { frame.lineStep(); }
    // Starts a new page when `lines` lines would pass the break line.
    bool keepTogether(int lines) { return frame.roomCheck(lines); }
    static int ruleLineCount(const RuleDefinition& rule);
    void printActiveRules();
    void printRule(const RuleDefinition& rule, bool last);
    void printUnusedRules();
    void drawHeadingRule(double offset);
    void drawCheckBox(double sizeAdjustment, double drop);
    void setDemoData();

private:
    std::string titleText() const;
};

} // namespace qv::reports
