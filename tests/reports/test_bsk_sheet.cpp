// The version-5 boarding and credit-bureau summary sheet (PrintBSK): its page frame and
// drawing helpers, its credit-bureau pages, its index record, its work files, and the two
// library entries that print it as a multi-page Group 4 TIFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reportdispatch.h"
#include "reports/customer/Tttovecs.h"
#include "test_bsk_support.h"
#include "test_glyph_ink.h"
#include "test_jni_support.h"

using namespace qv::reports;
using bsktest::Pages;
using inktest::Ink;
using inktest::inkOf;
using statustest::fixture;
using statustest::lines;

namespace {

namespace fs = std::filesystem;

// Each test holds its own qvtest::WorkFolder for as long as the test runs. The work-file tests
// then inspect a "dll" folder and an "out" folder that are relative to it.
class BskSheet : public ::testing::Test {
protected:
    qvtest::WorkFolder work;
};

// Whole-line equality on one page's extracted text.
bool hasLine(const std::string& page, const std::string& line) {
    const auto all = lines(page);
    return std::find(all.begin(), all.end(), line) != all.end();
}

// The first page (0-based) that has `line` as a whole line, or -1 if none does.
int pageOf(const Pages& pages, const std::string& line) {
    for (size_t i = 0; i < pages.texts.size(); ++i)
        if (hasLine(pages.texts[i], line)) return int(i);
    return -1;
}

// Builds one borrower's map text from key/value pairs, for the borrower list of boardingV5.
std::string borrower(std::initializer_list<std::pair<std::string, std::string>> values) {
    return qvtest::mapText(values);
}

// One output record at `at`: name and document.
struct Record {
    // Holds the name and the document of a record as read.
    std::string name, document;
    size_t size = 0; // bytes of the whole record
};
// A record is laid out as two decimal digits for the name length, the name, eight decimal digits
// for the document length, and the document. For example, "08bsk5.IDX00000030" followed by 30
// bytes reads as the name "bsk5.IDX" and a 30-byte document, size 48.
Record recordAt(const std::string& bytes, size_t at) {
    Record r;
    // With fewer than two bytes left, the result is an empty record of size 0. A length field
    // without digits makes std::stoul throw, which gtest reports as a failure.
    if (bytes.size() < at + 2) return r;
    const size_t nameLength = std::stoul(bytes.substr(at, 2));
    r.name = bytes.substr(at + 2, nameLength);
    const size_t length = std::stoul(bytes.substr(at + 2 + nameLength, 8));
    r.document = bytes.substr(at + 2 + nameLength + 8, length);
    // The size of the whole record: the next record, if any, starts at `at + size`.
    r.size = 2 + nameLength + 8 + length;
    return r;
}

// tiffinfo of a TIFF document: its page count and its text.
struct TiffInfo {
    // The number of images, one per "TIFF Directory at offset" line.
    int pages = 0;
    std::string text;
    size_t count(const std::string& what) const {
        size_t n = 0;
        // Restarting one byte past each hit also counts occurrences that overlap.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};
// The document goes to "sheet.tif" in the current folder. tiffinfo then runs with its error stream
// merged, so any error text lands in `text` too.
TiffInfo tiffInfo(const std::string& document) {
    qvtest::writeFile("sheet.tif", document);
    TiffInfo info;
    info.text = statustest::tool("tiffinfo sheet.tif 2>&1");
    info.pages = int(info.count("TIFF Directory at offset"));
    return info;
}

// The error_code overload turns a missing folder into an empty list instead of an exception, so
// "left no files" also holds when the folder was never created.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    // Sorted, so a listing can be compared against a fixed vector.
    std::sort(names.begin(), names.end());
    return names;
}

// A request as the dispatch prepares it for this sheet: the name formed under the
// default settings (".PDF"), then TIFF-only output.
void prepare(RepRequest& request, const std::string& data, const std::string& file = "bsk5.pdf") {
    // The trailing flags form the output name under the default settings, ".PDF". The two calls
    // below then switch the output to TIFF only, without renaming.
    request.fillFromDLLStrs("PrintBDS", "Boarding Summary", file, data, true, false);
    request.setOutputPDF(false);
    request.setOutputTIF(true);
}

// A 30-byte index text: reference id, last, first and middle name, CIF number, then CRLF.
const std::string kFullIndex = "A-5001,Abbott,Alice,Q,CIF000\r\n";
// "08" is the length of "bsk5.IDX", and "00000030" is the length of kFullIndex.
const std::string kFullIndexRecord = "08bsk5.IDX00000030" + kFullIndex;

// Pages the sheet and its bureau pass draw for a data text.
size_t sheetPages(const std::string& data) {
    // Pages drawn by the sheet's default pass.
    return bsktest::pageTexts(data).texts.size();
}
size_t bureauPages(const std::string& data) {
    // Pages drawn by the credit-bureau pass alone; a library call prints the sum of both passes.
    return bsktest::pageTexts(data, &PrintBSK::rfPrintBSKCBReps).texts.size();
}

} // namespace

// --- page frame and drawing helpers ---

TEST_F(BskSheet, FrameAndTopBox) {
    // The full fixture must show the frame lines and the filled top box on the first page.
    const Pages full = bsktest::pageTexts(fixture("PrintBSK_full.txt"));
    ASSERT_FALSE(full.texts.empty());
    for (const char* line : {"Page 1 Printed: <now>", "A-5001 Abbott Alice Q CIF000",
                             "Principal Loan Date Maturity Loan Number Collateral Officer Initials",
                             "$25,000.00 03/14/2025 03/14/2030 LN-88123 Auto O-17"})
        EXPECT_TRUE(hasLine(full.texts[0], line)) << line << "\n" << full.texts[0];

    struct Case {
        const char* name;
        std::string data;
        std::string principal; // the top box's first cell
    };
    // Zero financed stays $0.00 even when an amount was requested; only an empty financed amount
    // falls back to the requested one. An empty data text still draws a sheet.
    const Case cases[] = {
        {"zero financed stays zero", bsktest::boardingV5({{"anTtlFinAmt", "0"}, {"anAmtReq", "900"}}),
         "$0.00"},
        {"empty financed reads requested", bsktest::boardingV5({{"anAmtReq", "1,250"}}), "$1,250.00"},
        {"demo data", "", "$0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pages p = bsktest::pageTexts(c.data);
        ASSERT_FALSE(p.texts.empty());
        EXPECT_TRUE(hasLine(p.texts[0], c.principal)) << p.texts[0];
    }
}

// The horizontal rules of a page that run through the glyphs of a text they pass under
// or over ("rule at y through text at baseline").
std::vector<std::string> rulesThroughText(const platform::Page& page) {
    namespace op = platform::op;
    // The ink box of one text item, with its left/right extent and its top/bottom taken from the
    // glyphs.
    struct Row {
        double left, right, top, bottom;
        std::string text;
    };
    std::vector<Row> rows;
    std::vector<op::Line> rules;
    platform::FontSpec font;
    // Ops are walked in order, because a SetFont applies to every Text that follows it.
    for (const platform::Op& o : page.ops) {
        if (auto* f = std::get_if<op::SetFont>(&o)) font = f->font;
        // Only horizontal lines (y1 == y2) count as rules.
        if (auto* l = std::get_if<op::Line>(&o); l && l->y1 == l->y2) rules.push_back(*l);
        auto* t = std::get_if<op::Text>(&o);
        if (!t) continue;
        // Blanks at either end draw nothing (a heading's rule starts right after its blanks).
        const size_t first = t->text.find_first_not_of(' '), last = t->text.find_last_not_of(' ');
        // A text made only of blanks draws no ink and cannot be crossed.
        if (first == std::string::npos) continue;
        auto& fc = platform::FontCatalog::instance();
        // The blanks before `first` are measured so the box starts at the first visible glyph.
        // Dividing the measured width by 72 brings it to the units of the text's x.
        const double left = t->x + fc.textWidth(font, t->text.substr(0, first)) / 72;
        const double right = t->x + fc.textWidth(font, t->text.substr(0, last + 1)) / 72;
        const Ink ink = inkOf(font, t->text);
        // y grows down the page, so the box spans from the baseline minus the ink above it to the
        // baseline plus the ink below.
        rows.push_back({left, right, t->y - ink.above, t->y + ink.below, t->text});
    }
    std::vector<std::string> crossing;
    // A crossing needs an overlap of the x spans and a rule strictly between top and bottom. A
    // rule that only touches the edge of the ink does not count.
    for (const op::Line& r : rules)
        for (const Row& row : rows)
            if (std::min(r.x1, r.x2) < row.right && std::max(r.x1, r.x2) > row.left && r.y1 > row.top &&
                r.y1 < row.bottom)
                crossing.push_back("rule at " + std::to_string(r.y1) + " through \"" + row.text + "\" (" +
                                   std::to_string(row.top) + " to " + std::to_string(row.bottom) + ")");
    return crossing;
}

// Page 4 of the full sheet puts a second bureau-data bar (10 pt, boxed) right under a row
// of 8 pt labels with descenders: its top rule runs below them. No page has a rule
// through text.
TEST_F(BskSheet, NoRuleRunsThroughText) {
    platform::MemoryStream stream;
    // The drawing ops are recorded into memory and read back, so the exact line and text positions
    // can be inspected.
    bsktest::recordPass(fixture("PrintBSK_full.txt"), stream);
    const platform::Document doc = platform::readPageStream(stream.data(), size_t(stream.size()));
    ASSERT_GE(doc.pages.size(), 4u);
    size_t bars = 0;
    for (const platform::Op& o : doc.pages[3].ops)
        if (auto* t = std::get_if<platform::op::Text>(&o)) bars += t->text == " LiquidCredit CB Data";
    // Two bar texts on page 4 confirm that the crowded case this test is about is actually on that
    // page.
    EXPECT_EQ(bars, 2u);
    for (size_t i = 0; i < doc.pages.size(); ++i)
        EXPECT_EQ(rulesThroughText(doc.pages[i]), std::vector<std::string>()) << "page " << i + 1;
}

TEST_F(BskSheet, HelpersBreakPagesUnderTheirFrame) {
    // The sheet is drawn directly here. `classification` must point into its own data before any
    // helper runs.
    PrintBSK sheet;
    sheet.data.fromString(bsktest::boardingV5({{"anRefId", "R-9"}}, {borrower({{"atLName", "Lee"}})}));
    sheet.classification = &sheet.data.classificationData;
    bool atTop = true, onHeaderOnly = true, late = false, drewPastLastStop = true;
    int boxLines = 0;
    int linesOnFirst = 0;
    const Pages pages = bsktest::drawWith(sheet, [&] {
        platform::PageWriter& w = *sheet.report;
        sheet.printPageHeader();
        // Nothing printed since the header: no room test starts a page.
        atTop = !sheet.checkPageBreak(0);
        // The same holds for a room of 1000 lines: a page holding only its header never breaks.
        onHeaderOnly = !sheet.checkPageBreak(1000);
        sheet.printSectionTitle("Alpha");
        w.setFont("Times New Roman", 8);
        w.clearTabs();
        w.setTab(0.4, platform::Justify::Left, 2.0);
        w.setBold(true);
        // Rows are printed until nextLine moves to page 2. `linesOnFirst` then counts every row
        // placed on page 1.
        while (w.pageNumber() == 1) {
            w.tab("row " + std::to_string(++linesOnFirst));
            sheet.nextLine();
        }
        // The row continued on page 2 keeps its font, bold state and stops.
        late = w.fontSize() == 8 && w.bold() && w.tabs().size() == 1;
        w.tab("continued");
        sheet.nextLine();
        // A second stop was never set: printing past the last one prints nothing.
        w.tab("first");
        // The op count is taken after the last valid stop. The three calls below must add nothing
        // to the page.
        const size_t ops = w.document().pages.back().ops.size();
        w.tab("past the last stop");
        sheet.printBold("past the last stop");
        sheet.printCheckBox(true, 0.05, 0.02);
        drewPastLastStop = w.document().pages.back().ops.size() != ops;
        sheet.nextLine();
        // With content on page 2, a large room request now breaks, so the subheadings land on page
        // 3.
        EXPECT_TRUE(sheet.checkPageBreak(1000));
        sheet.printSubHeadings("Left", "Right");
        w.clearTabs();
        w.setTab(0.4, platform::Justify::Left, 0.3);
        const auto& page = w.document().pages.back().ops;
        const size_t before = page.size();
        // Only the ops this call adds are counted: an unmarked box draws four lines and no mark.
        sheet.printCheckBox(false, 0.05, 0.02);
        for (size_t i = before; i < page.size(); ++i)
            boxLines += std::holds_alternative<platform::op::Line>(page[i]);
    });
    EXPECT_TRUE(atTop);
    EXPECT_TRUE(onHeaderOnly);
    EXPECT_TRUE(late);
    EXPECT_FALSE(drewPastLastStop);
    EXPECT_EQ(boxLines, 4); // the square beside an unmarked cell
    ASSERT_EQ(pages.texts.size(), 3u);
    EXPECT_TRUE(hasLine(pages.texts[0], "Alpha"));
    EXPECT_TRUE(hasLine(pages.texts[1], "Page 2 Printed: <now>")) << pages.texts[1];
    EXPECT_TRUE(hasLine(pages.texts[1], "R-9 Lee"));
    EXPECT_TRUE(hasLine(pages.texts[1], "continued"));
    EXPECT_TRUE(hasLine(pages.texts[1], "first"));
    EXPECT_EQ(pages.texts[1].find("past the last stop"), std::string::npos);
    EXPECT_TRUE(hasLine(pages.texts[2], "Left Right")) << pages.texts[2];
    // Well over 40 rows fit on page 1 at 8 pt before the break.
    EXPECT_GT(linesOnFirst, 40);
}

TEST_F(BskSheet, TablesColumnByColumn) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> columns;
    };
    // Named values fill by key, and a missing key leaves an empty cell. Values given by position
    // fill from the left, and missing ones read "***". An empty, "null" or wrongly tagged text
    // gives no columns.
    const Case cases[] = {
        {"empty text", "", {}},
        {"null", "null", {}},
        {"wrong tag", "<>TableRecord<>" + qvtest::mapText({}), {}},
        {"named values, one key missing",
         bsktest::tableText({"a", "b", "c"}, {bsktest::namedRecord({{"a", "1"}, {"c", "3"}}),
                                              bsktest::namedRecord({{"a", "4"}, {"c", "6"}})}),
         {{"1", "4"}, {"", ""}, {"3", "6"}}},
        {"values by position, too few",
         bsktest::tableText({"a", "b", "c"}, {bsktest::positionalRecord({"x"})}),
         {{"x"}, {"***"}, {"***"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor writes to stdout; that output is captured and thrown away.
        testing::internal::CaptureStdout();
        const TTToVecs table(c.text);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(table.columns.size(), c.columns.size());
        for (size_t k = 0; k < c.columns.size(); ++k)
            EXPECT_EQ(table.columns[k].items, c.columns[k]) << "column " << k;
    }
}

// Row one names its columns and row two gives them by position. Both carry a value in the unnamed
// first column, which must not be printed.
TEST_F(BskSheet, TablePrintersSkipAnEmptyFirstColumnAndAnEmptyTable) {
    PrintBSK sheet;
    sheet.classification = &sheet.data.classificationData;
    const TTToVecs table(
        bsktest::tableText({"", "Creditor", "Balance"},
                           {bsktest::namedRecord({{"", "hidden"}, {"Creditor", "Acme"}, {"Balance", "10"}}),
                            bsktest::positionalRecord({"hidden", "Zenith", "20"})}));
    const TTToVecs noRecords(bsktest::tableText({"Creditor", "Balance"}, {}));
    const Pages pages = bsktest::drawWith(sheet, [&] {
        platform::PageWriter& w = *sheet.report;
        // Two stops: a 2-inch left column at 0.4, then a right-justified 1-inch column starting
        // where the first one ends.
        auto stops = [&w] {
            w.clearTabs();
            w.setTab(0.4, platform::Justify::Left, 2.0);
            w.setTab(platform::PageWriter::TabAfterPrevious, platform::Justify::Right, 1.0);
        };
        stops();
        // A table without records prints neither its header nor lines, so "Creditor Balance"
        // appears only once.
        sheet.printTTHeader(noRecords);
        sheet.printTTLines(noRecords);
        // The stops are set again after the header, so the rows use a fresh set of stops.
        sheet.printTTHeader(table);
        stops();
        sheet.printTTLines(table);
    });
    ASSERT_EQ(pages.texts.size(), 1u);
    const auto all = lines(pages.texts[0]);
    // Exactly three lines: one header, and one row per record with the hidden column dropped.
    EXPECT_EQ(all, (std::vector<std::string>{"Creditor Balance", "Acme 10", "Zenith 20"}));
}

TEST(BskHelpers, TextHelpers) {
    struct Case {
        std::string got, want;
    };
    // valueAfterKV keeps everything after the first \x19, including any later separators, and
    // returns the text unchanged if there is no \x19. fullName joins the present name parts with
    // single blanks and skips the missing ones.
    const Case cases[] = {
        {PrintBSK::stripTildeCodes("~BTOTAL~n 12~x"), "TOTAL 12~x"},
        {PrintBSK::stripTildeCodes("A~C00FF00FFB"), "AB"},
        {PrintBSK::stripTildeCodes("A~C1"), "A1"},
        {PrintBSK::stripTildeCodes("A~C12"), "A"}, // fewer than eight after it: all of them go
        {PrintBSK::stripTildeCodes("50~"), "50~"},
        {PrintBSK::stripTildeCodes("~~B"), "~"},
        {PrintBSK::valueAfterKV("plain"), "plain"},
        {PrintBSK::valueAfterKV("key\x19value\x19more"), "value\x19more"},
        {PrintBSK::valueAfterKV("key\x19"), ""},
        {PrintBSK().fullName(XMap(qvtest::mapText({{"atFName", "Ann"}, {"atLName", "Lee"}}))), "Ann Lee"},
        {PrintBSK().fullName(XMap(qvtest::mapText(
             {{"atFName", "Ann"}, {"atMName", "B"}, {"atLName", "Lee"}, {"atSuffixD", "Jr"}}))),
         "Ann B Lee Jr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// --- credit-bureau pages ---

TEST_F(BskSheet, BureauPagesOnePerBorrowerWithAReport) {
    // The full fixture has three borrowers; only those with a report get a page.
    const Pages p = bsktest::pageTexts(fixture("PrintBSK_full.txt"), &PrintBSK::rfPrintBSKCBReps);
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(pageOf(p, "Credit Bureau Report - Applicant"), 0);
    EXPECT_TRUE(hasLine(p.texts[0], "CREDIT REPORT ABBOTT"));
    EXPECT_TRUE(hasLine(p.texts[0], "FILE SINCE 04/1999 SCORE 712"));
    EXPECT_TRUE(hasLine(p.texts[0], "TRADE 001 BANK OF TEST OPEN BAL 1000 PAY 50 ~x STATUS CURRENT"));
    // The report runs on under the next page's frame.
    EXPECT_TRUE(hasLine(p.texts[1], "Page 2 Printed: <now>"));
    EXPECT_TRUE(hasLine(p.texts[1], "A-5001 Abbott Alice Q CIF000"));
    EXPECT_EQ(pageOf(p, "TRADE 067 BANK OF TEST OPEN BAL 3442 PAY 116 ~x STATUS CURRENT"), 1);
    // The second borrower has no report; the third is numbered by its place.
    EXPECT_EQ(pageOf(p, "Credit Bureau Report - Borrower 3"), 1);
    EXPECT_EQ(p.all().find("Borrower 2"), std::string::npos);
    // A line wider than the column is cut at its edge.
    const std::string all = p.all();
    EXPECT_NE(all.find("END OF REPORT ====="), std::string::npos);
    EXPECT_EQ(all.find("TAIL"), std::string::npos);
    // The log numbers borrowers from 0, while page titles number them by place from 1. Index 2
    // becomes "Borrower 3", and the first borrower is titled "Applicant".
    EXPECT_NE(p.out.find("Borrowers: 3\n Borrower 0 cb_report_image size: 70 lines\n"
                         " Borrower 1 cb_report_image size: 0 lines\n"
                         " Borrower 2 cb_report_image size: 8 lines\nBorrower CB reports done\n"),
              std::string::npos)
        << p.out;

    const Pages none = bsktest::pageTexts(fixture("PrintBSK_empty.txt"), &PrintBSK::rfPrintBSKCBReps);
    // With no borrowers, the bureau pass still draws one page, holding only the frame's page line.
    ASSERT_EQ(none.texts.size(), 1u); // the frame only
    EXPECT_EQ(lines(none.texts[0]), std::vector<std::string>{"Page 1 Printed: <now>"});
    EXPECT_NE(none.out.find("Borrowers: 0\nBorrower CB reports done\n"), std::string::npos) << none.out;
}

// --- the index record ---

TEST(BskIndex, NamesAndTexts) {
    // The last four characters are replaced by ".IDX", whatever the extension was. Names of four
    // characters or fewer come back unchanged.
    EXPECT_EQ(PrintBSK::indexName("bsk5.TIF"), "bsk5.IDX");
    EXPECT_EQ(PrintBSK::indexName("a.PDF"), "a.IDX");
    EXPECT_EQ(PrintBSK::indexName("abcd"), "abcd");
    EXPECT_EQ(PrintBSK::indexName("ab"), "ab");

    struct Case {
        const char* name;
        std::string data;
        std::string text;
    };
    // Only the first borrower fills the name and CIF fields. Missing values leave empty fields
    // between commas, and each CR or LF becomes one blank, so "R\r\n3" becomes "R  3".
    const Case cases[] = {
        {"no borrowers", bsktest::boardingV5({{"anRefId", "R-1"}}), "R-1,,,,\r\n"},
        {"nothing at all", bsktest::boardingV5({}), ",,,,\r\n"},
        {"first borrower only",
         bsktest::boardingV5({{"anRefId", "R-2"}}, {borrower({{"atLName", "Lee"}, {"atCIF", "9"}}),
                                                    borrower({{"atLName", "Other"}})}),
         "R-2,Lee,,,9\r\n"},
        {"line ends become blanks",
         bsktest::boardingV5({{"anRefId", "R\r\n3"}}, {borrower({{"atFName", "A\nB"}})}), "R  3,,A B,,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintBSK sheet;
        sheet.data.fromString(c.data);
        EXPECT_EQ(sheet.indexText(), c.text);
    }
}

TEST_F(BskSheet, BothLibraryEntriesGiveTheTiffAndTheIndexRecord) {
    const std::string data = fixture("PrintBSK_full.txt");
    // The library output holds both passes, so the expected page count is their sum.
    const size_t pages = sheetPages(data) + bureauPages(data);
    getINIValues();

    // The entry takes non-const char pointers, so each argument is copied into a local string
    // whose buffer is passed.
    std::string title = "Boarding Summary", file = "bsk5.pdf", type = "PrintBDS", text = data;
    testing::internal::CaptureStdout();
    const char* out = _dllPrintReport(type.data(), title.data(), file.data(), text.data());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(out, nullptr);
    // The returned buffer is read at its full fixed size, and the first record in it is the sheet.
    const Record sheet = recordAt(std::string(out, RepRequest::kDllBufSize), 0);
    ASSERT_EQ(sheet.name, "bsk5.PDF"); // the name the request formed, as the core keeps it
    // Right after the sheet record come the 48-byte index record and then at least 16 zero bytes,
    // so nothing else follows.
    const std::string cBytes(out, sheet.size + kFullIndexRecord.size() + 16);
    EXPECT_EQ(cBytes.substr(sheet.size, kFullIndexRecord.size()), kFullIndexRecord);
    EXPECT_EQ(cBytes.substr(sheet.size + kFullIndexRecord.size()), std::string(16, '\0'));
    // The log gives the index record's offset, which must equal the size of the sheet record.
    EXPECT_NE(printed.find("dllPrintBSKReport: adding .IDX file at " + std::to_string(sheet.size)),
              std::string::npos);

    const TiffInfo info = tiffInfo(sheet.document);
    EXPECT_EQ(size_t(info.pages), pages) << info.text;
    EXPECT_EQ(info.count("Compression Scheme: CCITT Group 4"), pages);
    EXPECT_EQ(info.count("Resolution: 200, 200 pixels/inch"), pages);
    // 1700 × 2200 pixels at 200 dpi is 8.5 × 11 inches, one letter page per image.
    EXPECT_EQ(info.count("Image Width: 1700 Image Length: 2200"), pages); // LETTER
    // "rror" catches both "Error" and "error" in tiffinfo's output.
    EXPECT_EQ(info.text.find("rror"), std::string::npos) << info.text;
    EXPECT_TRUE(filesIn("dll").empty()) << "work files left";

    // The JNI entry returns exactly the two records.
    testing::internal::CaptureStdout();
    // Unlike the C buffer, the JNI result is exactly the two records with no padding.
    const std::string jni = qvtest::FakeJni::call("PrintBDS", "Boarding Summary", "bsk5.pdf", data);
    testing::internal::GetCapturedStdout();
    const Record jniSheet = recordAt(jni, 0);
    ASSERT_EQ(jniSheet.name, "bsk5.PDF");
    EXPECT_EQ(jni.size(), jniSheet.size + kFullIndexRecord.size());
    EXPECT_EQ(jni.substr(jniSheet.size), kFullIndexRecord);
    EXPECT_EQ(size_t(tiffInfo(jniSheet.document).pages), pages);
    EXPECT_TRUE(filesIn("dll").empty());
}

TEST_F(BskSheet, TooLongNameGivesTwoErrRecords) {
    // 116 + 4 = 120 characters, more than a two-digit length field can state.
    const std::string file = std::string(116, 'n') + ".pdf"; // 120 characters
    testing::internal::CaptureStdout();
    const std::string jni = qvtest::FakeJni::call("PrintBDS", "T", file, fixture("PrintBSK_full.txt"));
    testing::internal::GetCapturedStdout();
    // The sheet's name is cut to 99 characters, the largest two-digit length, and its document is
    // the 3-byte "Err".
    const std::string sheetRecord = "99" + std::string(99, 'n') + "00000003Err";
    // The index name keeps 95 characters plus ".IDX", again 99 in all, and it also carries "Err".
    const std::string indexRecord = "99" + std::string(95, 'n') + ".IDX00000003Err";
    EXPECT_EQ(jni, sheetRecord + indexRecord);
    EXPECT_TRUE(filesIn("dll").empty());
}

TEST_F(BskSheet, RoomForBothRecordsOrNone) {
    const std::string data = fixture("PrintBSK_full.txt");
    // 21 bytes: length digits, the 8-character name, eight length digits and "Err".
    const size_t errSheet = 2 + 8 + 8 + 3; // "08bsk5.PDF00000003Err"
    struct Case {
        const char* name;
        size_t room;
        std::string bytes; // what the buffer holds afterwards
    };
    // The sheet and its index are written together or not at all. With room for an error sheet
    // plus the index, both go in; with one byte less, nothing is written and the count is 0.
    const Case cases[] = {
        // The TIFF does not fit beside the index: the sheet's record says "Err".
        {"full buffer", errSheet + kFullIndexRecord.size(), "08bsk5.PDF00000003Err" + kFullIndexRecord},
        // Not even that: no record at all, never an index record alone.
        {"failed sheet", errSheet + kFullIndexRecord.size() - 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepRequest request;
        prepare(request, data);
        // The buffer is larger than `room`, and every byte up to `room` is checked, so nothing may
        // be written past what the count reports.
        std::vector<char> buffer(RepRequest::kDllBufSize, '\0');
        int count = -1;
        testing::internal::CaptureStdout();
        {
            // The block ends the sheet's life before the work folder is listed, so the check
            // covers what its destruction leaves. The bureau pass runs first, as the dispatch
            // does.
            PrintBSK sheet;
            sheet.dllPrintBSKReportCBReps(&request);
            count = sheet.dllPrintBSKReport(&request, buffer.data(), c.room);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count, int(c.bytes.size()));
        EXPECT_EQ(std::string(buffer.data(), c.room), c.bytes + std::string(c.room - c.bytes.size(), '\0'));
        EXPECT_NE(out.find("Finish dllPrintBSKReport() dllBufSize=" + std::to_string(c.bytes.size())),
                  std::string::npos)
            << out;
        EXPECT_TRUE(filesIn("dll").empty()) << "work files left";
    }
}

// --- work files ---

TEST_F(BskSheet, WorkFilesAreOwnerOnlyAndAnEarlierRunsNeverJoin) {
    const std::string data = fixture("PrintBSK_full.txt");
    const size_t sheet = sheetPages(data), bureau = bureauPages(data);
    ASSERT_EQ(bureau, 2u);
    // An earlier run left bureau pages, page bitmaps and a page TIFF of the same base.
    fs::create_directory("dll");
    // Stale files with the same base name as this run's files. Which of them survive, and when, is
    // checked below.
    const platform::Bitmap stale(64, 64, 1);
    for (const char* name : {"dll/bsk5CB1.BMP", "dll/bsk5CB2.BMP", "dll/bsk5CB3.BMP", "dll/bsk5CB12.BMP",
                             "dll/bsk51.BMP", "dll/bsk53.BMP"})
        ASSERT_TRUE(stale.saveToFile(name));
    // A stale page TIFF that must not be read into this run's output.
    qvtest::writeFile("dll/bsk51.TIF", "stale");

    RepRequest request;
    prepare(request, data);
    std::vector<char> buffer(RepRequest::kDllBufSize, '\0');
    testing::internal::CaptureStdout();
    {
        PrintBSK bsk;
        // After the bureau pass, the stale bureau pages beyond this run's two are gone (CB3 and
        // CB12), and CB1 and CB2 hold this run's pages. The stale sheet files remain until the
        // report runs.
        bsk.dllPrintBSKReportCBReps(&request);
        // This run's bureau pages wait for the sheet, readable by their owner only.
        EXPECT_EQ(filesIn("dll"), (std::vector<std::string>{"bsk51.BMP", "bsk51.TIF", "bsk53.BMP",
                                                            "bsk5CB1.BMP", "bsk5CB2.BMP"}));
        for (const char* name : {"dll/bsk5CB1.BMP", "dll/bsk5CB2.BMP"})
            EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << name;
        const int count = bsk.dllPrintBSKReport(&request, buffer.data());
        ASSERT_GT(count, 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // The page count logged before the TIFF is built equals this run's sheet plus bureau pages, so
    // no stale page joined.
    EXPECT_NE(out.find("Step 2b ..\nStep 3: " + std::to_string(sheet + bureau) + " Pages"), std::string::npos)
        << out;
    const Record record = recordAt(std::string(buffer.data(), buffer.size()), 0);
    // The TIFF itself confirms the same count. After the run, the folder is empty, stale files
    // included.
    EXPECT_EQ(size_t(tiffInfo(record.document).pages), sheet + bureau);
    EXPECT_TRUE(filesIn("dll").empty());

    // A sheet that never reaches its TIFF leaves no bureau page behind.
    testing::internal::CaptureStdout();
    {
        PrintBSK bsk;
        bsk.dllPrintBSKReportCBReps(&request);
        // One work file per bureau page while the sheet is still alive.
        EXPECT_EQ(filesIn("dll").size(), 2u);
    }
    testing::internal::GetCapturedStdout();
    // Destroying the sheet without printing the report removes those files too.
    EXPECT_TRUE(filesIn("dll").empty());
}

TEST_F(BskSheet, FileRoadWritesTheTiffInTheOutputFolder) {
    fs::create_directory("out");
    // The test points the output folder at "out" for its duration.
    qvtest::FolderContext context("out");
    qvtest::ContextScope scope(&context);
    RepRequest request;
    prepare(request, fixture("PrintBSK_full.txt"));
    request.setOutputFolder(context.outputFolder());
    testing::internal::CaptureStdout();
    // This path writes the file itself instead of returning records in a buffer.
    ReportDispatch::printFileBoardingV5<PrintBSK>(&request, 0);
    testing::internal::GetCapturedStdout();
    // The only file written is named with the ".TIF" extension, not the ".PDF" the request formed.
    EXPECT_EQ(filesIn(context.outputFolder()), std::vector<std::string>{"bsk5.TIF"});
    const TiffInfo info = tiffInfo(qvtest::readFile(fs::path(context.outputFolder()) / "bsk5.TIF"));
    EXPECT_GE(info.pages, 1);
    EXPECT_EQ(info.count("Compression Scheme: CCITT Group 4"), size_t(info.pages));
    // No page stream is left attached to the request afterwards.
    EXPECT_EQ(request.getPageStream(), nullptr);
    EXPECT_TRUE(filesIn("dll").empty());
}
