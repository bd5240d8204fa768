/*
 * Prints the management rule set report in portrait with half-inch side margins. With data type 0
 * it prints the active rules, grouped under action headings and applies-to subheadings; with type
 * 1 it prints the unused rule texts by rule type, each with a check box; any other type prints
 * only the page header. printHeader, the frame's page-top callback, clears currentAction and
 * currentAppliesTo, so the first rule on each page repeats its headings. Each rule or rule type
 * asks keepTogether for its line count before printing.
 */
#include "reports/decisioning/Printmrs.h"

#include "reports/core/Reportframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;

constexpr double kBodyFont = 10;

} // namespace

PrintMRS::PrintMRS() = default;

PrintMRS::~PrintMRS() = default;

int PrintMRS::dllPrintMRSReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintMRS::rfPrintMRS);
}

void PrintMRS::printMRSReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintMRS::rfPrintMRS, "printMRSReport");
}

void PrintMRS::rfPrintMRS(PageWriter& w) {
    report = &w;
    // The frame's break line lies half an inch above the paper's edge: two 10-pt lines
    // above the bottom would print into the footer line.
    frame.begin(w, [this] { printHeader(); });
    ReportFrame::loadData(*this);
    w.setLineHeightMethod(platform::LineHeightMethod::Font);
    w.setMarginLeft(0.5);
    w.setMarginRight(0.5);
    // leftPos matches the left margin, so every stop and heading rule starts there.
    leftPos = 0.5;
    frame.printPageHeader();
    w.setFont(ReportFrame::kFontName, kBodyFont);
    if (data.type == 0)
        printActiveRules();
    else if (data.type == 1)
        printUnusedRules();
}

void PrintMRS::setDemoData() {
    data.id = "71";
    data.title = "Test Rule Set Oct2005";
    data.lastUpdated = "10/19/2005";
}

// A request title replaces the whole default. With none and type 1, the text is "Management Rule
// Set Title - Unused Rules".
std::string PrintMRS::titleText() const {
    const std::string& title = request->getTitle();
    if (!title.empty()) return title;
    // The variant's suffix belongs to the default title only.
    std::string text = "Management Rule Set Title";
    if (data.type == 0) text += " - Active Rules";
    if (data.type == 1) text += " - Unused Rules";
    return text;
}

void PrintMRS::printHeader() {
    ReportFrame::printPageStamp(*report, "", "Printed: " + formatter.nowText());
    frame.lineSteps(2);
    report->setFont(ReportFrame::kFontName, 12);
    frame.printCentred(titleText());
    newLine();
    std::string idLine = data.id;
    // An id of "71" with a title gives "71: " followed by the title. Either one alone prints as it
    // stands, and with both empty the line is skipped.
    if (!data.title.empty()) idLine += (data.id.empty() ? "" : ": ") + data.title;
    if (!idLine.empty()) {
        frame.printCentred(idLine);
        newLine();
    }
    if (!data.lastUpdated.empty()) {
        frame.printCentred("Last Updated: " + data.lastUpdated);
        newLine();
    }
    newLine();
    report->setFont(ReportFrame::kFontName, kBodyFont);
    // Clearing these at each page top makes the next rule print its action and applies-to headings
    // again.
    currentAction.clear();
    currentAppliesTo.clear();
}

int PrintMRS::ruleLineCount(const RuleDefinition& rule) {
    return rule.ruleTextVec.count() + 4 + (rule.declineReasonText.empty() ? 0 : 1);
}

void PrintMRS::printActiveRules() {
    currentAction.clear();
    currentAppliesTo.clear();
    for (size_t i = 0; i < data.ruleDefVec.size(); ++i) {
        const RuleDefinition& rule = *data.ruleDefVec[i];
        const std::string appliesTo = rule.appliesToText();
        // One more line is added for each heading the rule will start, so keepTogether keeps a
        // heading with its rule.
        int lines = ruleLineCount(rule);
        if (currentAction != rule.ruleActionStr) ++lines;
        if (currentAppliesTo != appliesTo) ++lines;
        keepTogether(lines);
        if (currentAction != rule.ruleActionStr) {
            // A blank line separates action groups, but none goes before the first.
            if (!currentAction.empty()) newLine();
            currentAction = rule.ruleActionStr;
            // Under a new action, the applies-to subheading always prints again.
            currentAppliesTo.clear();
            report->clearTabs();
            report->setTab(leftPos, Justify::Left, 5.0);
            report->setBold(true);
            report->tab(currentAction);
            report->setBold(false);
            drawHeadingRule(0.05);
            newLine();
        }
        if (currentAppliesTo != appliesTo) {
            currentAppliesTo = appliesTo;
            report->clearTabs();
            report->setTab(leftPos, Justify::Left, 0.5);
            report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 5.0);
            report->tab("");
            report->setUnderline(true);
            report->tab(currentAppliesTo);
            report->setUnderline(false);
            newLine();
        }
        printRule(rule, i + 1 == data.ruleDefVec.size());
    }
    frame.endOfReport();
    newLine();
}

void PrintMRS::printRule(const RuleDefinition& rule, bool last) {
    // Sets two half-inch indent stops, then a six-inch text stop; textLine tabs over the two
    // indents.
    const auto stops = [this] {
        report->clearTabs();
        report->setTab(leftPos, Justify::Left, 0.5);
        report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.5);
        report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 6.0);
    };
    const auto textLine = [this](const std::string& text) {
        report->tab("");
        report->tab("");
        report->tab(text);
        newLine();
    };
    stops();
    textLine(rule.code + " - " + rule.displayRuleAs);
    if (!rule.declineReasonText.empty()) {
        stops();
        textLine("Decline Reason: " + rule.declineReasonText);
    }
    if (!rule.ruleTextVec.items.empty()) {
        stops();
        for (const std::string& text : rule.ruleTextVec.items)
            textLine(text);
    }
    // The blank lines after the last rule start no page.
    if (last) frame.endOfReport();
    newLine();
}

void PrintMRS::printUnusedRules() {
    // `left` counts the entries down so the last one is known while ranging over the map.
    size_t left = data.ruleTextUnused.entries.size();
    for (const auto& [ruleType, texts] : data.ruleTextUnused.entries) {
        const XVector items(texts);
        const bool last = --left == 0;
        keepTogether(items.count() + 3);
        report->clearTabs();
        report->setTab(leftPos, Justify::Left, 5.0);
        report->setBold(true);
        report->tab(ruleType);
        report->setBold(false);
        // A last type without texts ends the report before its heading rule's line step.
        if (last && items.items.empty()) frame.endOfReport();
        drawHeadingRule(0.05);
        newLine();
        if (items.items.empty()) continue;
        report->clearTabs();
        report->setTab(leftPos, Justify::Left, 0.25);
        report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.25);
        report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 6.0);
        for (const std::string& text : items.items) {
            report->tab("");
            report->tab("");
            // The box is drawn at the position after the two indent tabs, just before the text
            // tab.
            drawCheckBox(-0.05, 0.01);
            report->tab(text);
            newLine();
        }
        if (last) frame.endOfReport();
        newLine();
    }
}

// The line runs a quarter line height above the baseline, from offset right of the current point
// to the right margin; the position is restored before the line step.
void PrintMRS::drawHeadingRule(double offset) {
    const double x = report->xPos();
    const double y = report->yPos();
    const double ruleY = y - 0.25 * report->lineHeight();
    report->moveTo(x + offset, ruleY);
    report->lineTo(report->pageWidth() - report->marginRight(), ruleY);
    report->gotoXY(x, y);
    newLine();
}

void PrintMRS::drawCheckBox(double sizeAdjustment, double drop) {
    const double x = report->xPos();
    const double y = report->yPos();
    // With a line height of 0.17 and an adjustment of -0.05, the side is 0.12, and its bottom lies
    // 0.01 below the baseline.
    const double side = report->lineHeight() + sizeAdjustment;
    const double bottom = y + drop;
    report->moveTo(x, bottom);
    report->lineTo(x, bottom - side);
    report->lineTo(x + side, bottom - side);
    report->lineTo(x + side, bottom);
    report->lineTo(x, bottom);
    // Returning to the start point lets the following tab print the text where it would stand
    // without the box.
    report->gotoXY(x, y);
}

} // namespace qv::reports
