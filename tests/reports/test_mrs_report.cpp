// The management rule set: the rule definition's reading and applies-to text, the print
// order of the rules, and the report through the library entry (active rules with a
// page break between rule blocks, unused rules with their check boxes, titles, demo).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/decisioning/Mrsdata.h"
#include "reports/decisioning/Printmrs.h"
#include "reports/decisioning/Ruledefinition.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Wraps entries in the tag RuleDefinition::fromString reads.
std::string ruleText(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>RuleDefinition<>" + mapText(entries);
}

const std::string kTitle = "Rule Set Review";

} // namespace

TEST(MrsRules, AppliesToTextAndFlags) {
    struct Case {
        std::string trip;
        std::vector<const char*> flags;
        std::string expected;
    } cases[] = {
        {"0", {"applicant", "coapplicant", "cosigner", "guarantor"}, "Application"},
        {"x", {"applicant"}, "Application"},
        {"2", {}, ""},
        {"1", {"applicant", "coapplicant", "cosigner", "guarantor"}, "Every Borrower"},
        {"1", {"applicant", "guarantor"}, "Any Borrower of type Applicant, Guarantor"},
        {"3",
         {"coapplicant", "cosigner", "guarantor"},
         "Any Borrower of type Co-Applicant, Co-Signer, Guarantor"},
    };
    for (const Case& c : cases) {
        // The map text is built by hand so each flag key carries a leading space; the "Every
        // Borrower" case shows such keys still set their flags.
        std::string entries = "tripType" + std::string(keySep) + c.trip;
        for (const char* f : c.flags)
            entries += std::string(itemSep) + " " + f + keySep + "true";
        RuleDefinition rule;
        // Trip type "0" and the non-number "x" both read as Application whatever the flags; "2"
        // gives empty text; "1" and "3" list the set flags in a fixed order, or "Every Borrower"
        // when all four are set.
        rule.fromString("<>RuleDefinition<>" + std::string(mapBegin) + entries + mapEnd);
        EXPECT_EQ(rule.appliesToText(), c.expected) << c.trip;
    }
    RuleDefinition rule;
    rule.fromString(ruleText({{"tripType", "1"},
                              {"applicant", "True"},
                              {"cosigner", "true"},
                              {"code", "C1"},
                              {"ruleTextVec", listText({"a", "b"})},
                              {"other", "x"}}));
    // Only lowercase "true" sets a flag, so "True" leaves applicant false and the text names the
    // co-signer alone; the unknown key "other" changes nothing.
    EXPECT_FALSE(rule.applicant);
    EXPECT_EQ(rule.appliesToText(), "Any Borrower of type Co-Signer");
    // A second text overwrites only the members it carries.
    rule.fromString(ruleText({{"cosigner", "yes"}, {"ruleAction", "4"}}));
    // A carried flag whose value is not "true" is cleared, here from true to false.
    EXPECT_FALSE(rule.cosigner);
    EXPECT_EQ(rule.ruleAction, 4);
    EXPECT_EQ(rule.code, "C1");
    EXPECT_EQ(rule.ruleTextVec.items, (std::vector<std::string>{"a", "b"}));
}

TEST(MrsRules, WrongTagsChangeNothingAndAreLogged) {
    WorkFolder work;
    RuleDefinition rule;
    rule.code = "kept";
    // A cut tag is logged with its length, "<>RuleDef" being 9 bytes; the right tag over a body
    // that is no map is not logged, as the log holds only four lines.
    rule.fromString("<>RuleDef");
    rule.fromString("<>RuleDefinition<>abc");
    EXPECT_EQ(rule.code, "kept");
    MRSData data;
    data.id = "kept";
    data.fromString("<>MRSRep<>" + mapText({{"id", "9"}}));
    EXPECT_EQ(data.id, "kept");
    // An item that is no rule stands as an empty rule, sorted as "Application|...".
    data.fromString(
        "<>MRSReport<>" +
        mapText({{"ruleDefVec", listText({"junk", ruleText({{"ruleActionStr", "B"}})})}, {"type", "z"}}));
    // The empty rule is placed ahead of the rule whose action is B.
    ASSERT_EQ(data.ruleDefVec.size(), 2u);
    EXPECT_EQ(data.ruleDefVec[0]->ruleActionStr, "");
    EXPECT_EQ(data.ruleDefVec[1]->ruleActionStr, "B");
    EXPECT_EQ(data.type, 0);
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("Not a <>RuleDefinition<> object string: 9 bytes", 0), 0u);
    EXPECT_EQ(log[1].rfind("Not an MRSData object string: ", 0), 0u);
    EXPECT_EQ(log[2].rfind("Not a <>RuleDefinition<> object string: 4 bytes", 0), 0u);
    EXPECT_EQ(log[3], log[2]);
}

TEST(MrsReport, ActiveRulesInOrderWithABreakBetweenBlocks) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintMRS", fixture("PrintMRS_active.txt"), kTitle, "mrs.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    ASSERT_EQ(pdf.pages, 2);
    // The four header lines start every page of this report.
    const std::vector<std::string> header = {"Printed: <now>", kTitle, "118: Consumer Lending 2024",
                                             "Last Updated: 02/14/2024"};
    const std::vector<std::string> page1 = lines(pdf.texts[0]);
    // An action heading prints once, then an applies-to heading per group with each rule's code
    // line and text line under it; within Approve the Co-Signer group comes before the Application
    // group, in the order of their applies-to texts.
    const std::vector<std::string> top = {"Approve Exception",
                                          "Application",
                                          "X01 - Long-time customer",
                                          "Customer for ten years or more",
                                          "Approve",
                                          "Any Borrower of type Co-Signer",
                                          "A02 - Co-signer with score over 700",
                                          "Co-signer bureau score",
                                          "Application",
                                          "A01 - Score over 720",
                                          "Bureau score 720 or more",
                                          "Decline",
                                          "Any Borrower of type Applicant, Co-Applicant",
                                          "D00 - Debt ratio above limit 0",
                                          "Decline Reason: Excessive obligations"};
    std::vector<std::string> expected = header;
    expected.insert(expected.end(), top.begin(), top.end());
    ASSERT_GT(page1.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(page1.begin(), page1.begin() + expected.size()), expected);
    // The break falls between two rule blocks; the new page repeats both headings.
    EXPECT_EQ(page1.back(), "Checked at submission");
    const std::vector<std::string> page2 = lines(pdf.texts[1]);
    expected = header;
    for (const char* l : {"Decline", "Any Borrower of type Applicant, Co-Applicant"})
        expected.push_back(l);
    ASSERT_GT(page2.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(page2.begin(), page2.begin() + expected.size()), expected);
    // The second page starts with a D0 code whose third character is taken from the line itself,
    // so any of the Decline codes passes.
    EXPECT_EQ(page2[expected.size()].substr(0, 6), "D0" + std::string(1, page2[expected.size()][2]) + " - ");
    EXPECT_EQ(std::vector<std::string>(page2.end() - 4, page2.end()),
              (std::vector<std::string>{"Refer", "Every Borrower", "R01 - Every party reviewed",
                                        "Manual review of every borrower"}));
    // Every block of twelve Decline rules is whole on one page.
    int blocks = 0;
    // Each Debt ratio rule must have its last line three lines below on the same page, which holds
    // only when no block is split; twelve such blocks across both pages.
    for (const std::vector<std::string>* page : {&page1, &page2})
        for (size_t i = 0; i < page->size(); ++i)
            if ((*page)[i].rfind("D", 0) == 0 && (*page)[i].find(" - Debt ratio") != std::string::npos) {
                ASSERT_LT(i + 3, page->size());
                EXPECT_EQ((*page)[i + 3], "Checked at submission");
                ++blocks;
            }
    EXPECT_EQ(blocks, 12);
}

TEST(MrsReport, UnusedRulesWithCheckBoxes) {
    WorkFolder work;
    // An empty title gives the default unused-rules title.
    const Pdf pdf = printReport("PrintMRS", fixture("PrintMRS_unused.txt"), "", "mrs.pdf");
    ASSERT_EQ(pdf.pages, 1);
    // Group headings with their rule texts: two under Collateral, eight under Credit (scores 500
    // through 570), none under Income, ten texts in all.
    std::vector<std::string> expected = {"Printed: <now>",
                                         "Management Rule Set Title - Unused Rules",
                                         "118: Consumer Lending 2024",
                                         "Collateral",
                                         "Loan to value below 80%",
                                         "Title search complete",
                                         "Credit"};
    for (int i = 0; i < 8; ++i)
        expected.push_back("Minimum bureau score " + std::to_string(500 + 10 * i));
    expected.push_back("Income");
    EXPECT_EQ(lines(pdf.texts[0]), expected);

    // The class is driven directly on a request built from the same strings, so drawn lines and
    // text positions can be inspected.
    RepRequest request;
    request.fillFromDLLStrs("PrintMRS", "", "mrs.pdf", fixture("PrintMRS_unused.txt"), false, false);
    const platform::Document doc = pagesOf(
        classDocument([](RepRequest& r, char* b) { return PrintMRS().dllPrintMRSReport(&r, b); }, request));
    ASSERT_EQ(doc.pages.size(), 1u);
    // Three heading rules and four sides of a box for each of the ten texts.
    EXPECT_EQ(drawnLines(doc.pages[0]).size(), 3u + 10 * 4);
    const std::vector<Placed> placed = placedTexts(doc.pages[0]);
    const Placed* text = findText(placed, "Title search complete");
    ASSERT_NE(text, nullptr);
    // The text's x, in inches, is expected at 1.0, written as the three offsets it adds up from.
    EXPECT_NEAR(text->x, 0.5 + 0.25 + 0.25, 1e-9);
}

// Empty data prints the demonstration rule set; type 2 gives the bare default title over the
// data's title; a given title replaces the default and the id prints alone; a wrong tag leaves
// only the default active title.
TEST(MrsReport, TitlesDemoAndVariants) {
    WorkFolder work;
    struct Case {
        std::string title, data;
        std::vector<std::string> lines;
    } cases[] = {
        {"",
         "",
         {"Printed: <now>", "Management Rule Set Title - Active Rules", "71: Test Rule Set Oct2005",
          "Last Updated: 10/19/2005"}},
        {"",
         "<>MRSReport<>" + mapText({{"type", "2"}, {"title", "Only title"}}),
         {"Printed: <now>", "Management Rule Set Title", "Only title"}},
        {"Given",
         "<>MRSReport<>" + mapText({{"id", "12"}, {"type", "1"}}),
         {"Printed: <now>", "Given", "12"}},
        {"", "<>Nope<>", {"Printed: <now>", "Management Rule Set Title - Active Rules"}},
    };
    for (const Case& c : cases) {
        const Pdf pdf = printReport("PrintMRS", c.data, c.title, "mrs.pdf");
        ASSERT_EQ(pdf.pages, 1) << c.data;
        EXPECT_EQ(lines(pdf.texts[0]), c.lines) << c.data;
    }
}
