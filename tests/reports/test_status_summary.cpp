// The application status summary, printed through the library's C entry: page texts
// from the PDF, and fonts and positions from the page stream the entry returns when
// PDF output is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "platform/page/PageStream.h"
#include "test_status_support.h"

using namespace statustest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// kHead1 and kHead2 are the two stacked heading lines of the thirteen-column table: the Days
// label, eleven status columns and Total.
const std::string kTitle = "Application Status Summary Report";
const std::string kHead1 =
    "Days in Incomplete Imported Verify Decline Approve Review Final Close Fund Book File Total";
const std::string kHead2 = "System Apps Apps Review";

// Prefixes the tag that the summary checks; the "null" case shows what happens when it is missing.
std::string summaryData(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>AppStatusSummary<>" + mapText(entries);
}

// The page stream itself, as the entry returns it with PDF output switched off.
platform::Document printPages(std::string data) {
    // Writes an INI file that turns PDF output off, then re-reads it with getINIValues, so the
    // entry returns the page stream instead of a PDF.
    qvtest::writeFile("QVReports.INI", "[QVReports]\nOutputPDFs=0\n");
    getINIValues();
    std::string type = "PrintAppStatusSummary", title = "T", file = "s.pdf";
    // The entry takes mutable char pointers, so it is handed the buffers of local strings.
    char* out = _dllPrintReport(type.data(), title.data(), file.data(), data.data());
    std::string name, document;
    // If the result cannot be split into a name and a document, an empty Document is returned and
    // the caller's page-count assertion fails.
    if (!splitRecord(out, name, document)) return {};
    return platform::readPageStream(reinterpret_cast<const uint8_t*>(document.data()), document.size());
}

// One text run with its position and whether the font in force when it was drawn is bold.
struct PlacedText {
    std::string text;
    double x, y;
    bool bold;
};
// Walks the ops in order. Boldness comes from the last SetFont seen and starts as not bold.
std::vector<PlacedText> texts(const platform::Page& page) {
    std::vector<PlacedText> out;
    bool bold = false;
    for (const platform::Op& op : page.ops) {
        if (auto* f = std::get_if<platform::op::SetFont>(&op)) bold = f->font.bold;
        if (auto* t = std::get_if<platform::op::Text>(&op)) out.push_back({t->text, t->x, t->y, bold});
    }
    return out;
}

} // namespace

// Every day row totals 55, and the Total row sums the eight rows: 8 × 55 = 440.
TEST(SummaryReport, SamplePrintsItsTableOnOneLandscapePage) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintAppStatusSummary", fixture("PrintAppStatusSummary.txt"));
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 1);
    const std::vector<std::string> expected = {"Printed: <now>",
                                               "First Prairie Savings Bank",
                                               kTitle,
                                               "05/01/2024 - 05/31/2024",
                                               kHead1,
                                               kHead2,
                                               "0-5 0 3 6 9 1 4 7 10 2 5 8 55",
                                               "6-10 7 10 2 5 8 0 3 6 9 1 4 55",
                                               "11-15 3 6 9 1 4 7 10 2 5 8 0 55",
                                               "16-30 10 2 5 8 0 3 6 9 1 4 7 55",
                                               "31-60 6 9 1 4 7 10 2 5 8 0 3 55",
                                               "61-90 2 5 8 0 3 6 9 1 4 7 10 55",
                                               "91-180 9 1 4 7 10 2 5 8 0 3 6 55",
                                               "Over 180 5 8 0 3 6 9 1 4 7 10 2 55",
                                               "Total 42 44 35 37 39 41 43 45 36 38 40 440"};
    EXPECT_EQ(lines(pdf.texts[0]), expected);
}

TEST(SummaryReport, TitleLinesFollowTheDataAndBadDataPrintsTheBareTable) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> expected; // after the stamp
        std::vector<std::string> log;
    };
    const std::vector<std::string> bare = {kTitle, kHead1, kHead2};
    // The number of entries in days sets the number of rows. In the shorter-lists case, row "6-10"
    // has no incomplete cell and takes total[1] = 8, and the third total, 7, is dropped. An end
    // date alone, like a missing tag, prints no date line.
    const Case cases[] = {
        {"no data: the demonstration bank", "", {"Demo Bank", kTitle, kHead1, kHead2}, {}},
        {"same start and end date",
         summaryData({{"startDate", "06/01/2024"}, {"endDate", "06/01/2024"}}),
         {kTitle, "06/01/2024", kHead1, kHead2},
         {}},
        {"start date without end date",
         summaryData({{"startDate", "06/01/2024"}}),
         {kTitle, "06/01/2024 -", kHead1, kHead2},
         {}},
        {"end date without start date", summaryData({{"endDate", "06/30/2024"}}), bare, {}},
        {"days empty: no rows whatever the other lists hold",
         summaryData({{"incomplete", listText({"1", "2"})}, {"total", listText({"3"})}}),
         bare,
         {}},
        {"shorter lists print empty cells; items past days are not printed",
         summaryData({{"days", listText({"0-5", "6-10"})},
                      {"incomplete", listText({"4"})},
                      {"total", listText({"9", "8", "7"})}}),
         {kTitle, kHead1, kHead2, "0-5 4 9", "6-10 8"},
         {}},
        {"wrong tag", "null", bare, {"Not a <>AppStatusSummary<> object string: 4 bytes: \"null\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        const Pdf pdf = printReport("PrintAppStatusSummary", c.data);
        ASSERT_EQ(pdf.pages, 1);
        // Every page text starts with the stamp, so it is prepended to each case's expected lines.
        std::vector<std::string> expected = {"Printed: <now>"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(lines(pdf.texts[0]), expected);
        EXPECT_EQ(miniLogLines(), c.log);
    }
}

TEST(SummaryReport, ContinuationPagesRepeatTheHeadingRowsAndKeepRowsClearOfTheStamp) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintAppStatusSummary", fixture("summary_pages.txt"));
    EXPECT_TRUE(pdf.qpdfClean);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> header = {
        "Printed: <now>", "First Prairie Savings Bank", kTitle, "05/01/2024", kHead1, kHead2};
    for (int p = 0; p < 3; ++p) {
        const std::vector<std::string> page = lines(pdf.texts[p]);
        ASSERT_GT(page.size(), header.size());
        EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + header.size()), header);
    }
    // Page 2 continues with the row labelled "Day 47". The last Total row adds up as 11 × 495 =
    // 5445.
    EXPECT_EQ(lines(pdf.texts[1])[header.size()], "Day 47 3 6 9 1 4 7 10 2 5 8 0 55");
    EXPECT_EQ(lines(pdf.texts[2]).back(), "Total 495 495 495 495 495 495 495 495 495 495 495 5445");

    // Every row of every page is in the 8-point table font with all thirteen columns,
    // above the stamp; only the Total row is bold.
    const platform::Document doc = printPages(fixture("summary_pages.txt"));
    ASSERT_EQ(doc.pages.size(), 3u);
    int boldRows = 0;
    for (const platform::Page& page : doc.pages) {
        for (const PlacedText& t : texts(page)) {
            if (t.text.starts_with("Printed: ")) {
                // The stamp sits at y 8.25, and every other run must lie at or below 8.0, with a
                // small tolerance.
                EXPECT_DOUBLE_EQ(t.y, 8.25);
                continue;
            }
            EXPECT_LT(t.y, 8.0 + 1e-9) << t.text;
        }
        const std::vector<PlacedText> placed = texts(page);
        for (size_t i = 0; i < placed.size(); ++i)
            if (placed[i].x < 1.25 && (placed[i].text.starts_with("Day ") || placed[i].text == "Total")) {
                if (placed[i].bold) ++boldRows;
                // Thirteen cells on the row's baseline.
                const auto same = std::count_if(placed.begin(), placed.end(),
                                                [&](const PlacedText& o) { return o.y == placed[i].y; });
                EXPECT_EQ(same, 13) << placed[i].text;
            }
    }
    // Across all three pages, only one labelled row, the Total row, is drawn in bold.
    EXPECT_EQ(boldRows, 1);
}

TEST(SummaryReport, LineFeedsAfterTheLastRowStartNoPage) {
    // 48 rows end the first page's room with the closing line feed, 49 with the line
    // feed under the last row: neither may leave a second page of headings only.
    for (int rows : {48, 49}) {
        SCOPED_TRACE(rows);
        std::vector<std::string> days;
        // The rows carry only day labels, with every other list empty, so each row prints just its
        // label and the last line is the final label.
        for (int i = 0; i < rows; ++i)
            days.push_back("D" + std::to_string(i));
        WorkFolder work;
        const Pdf pdf = printReport("PrintAppStatusSummary", summaryData({{"days", listOf(days)}}));
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]).back(), "D" + std::to_string(rows - 1));
    }
}
