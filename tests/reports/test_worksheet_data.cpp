// The Underwriter's Worksheet data and its debts grid: the object string's keys, the
// debts table that must come as one list item, wrong class tags (mini-log lines, never
// a dialog), and how the grid finds and orders its columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/decisioning/Uwrdata.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Checks how the Underwriter's Worksheet parses its object string and prints its debts grid. The
// helpers build object strings by hand from a tag and a mapText map: record wraps columns as a
// TableRecord, table wraps records as a TableTransaction, and debt fills five columns with account
// number N. worksheetLines prints such data through printReport and returns the first page's
// lines. gridAndTotals cuts those lines from below the grid heading down to the Total row.
const std::string kTag = "<>UnderwritersWorksheet<>";

std::string record(std::initializer_list<std::pair<std::string, std::string>> columns) {
    // A record's columns sit in a nested map under its one key, recordData.
    return "<>TableRecord<>" + mapText({{"recordData", mapText(columns)}});
}

std::string table(const std::vector<std::string>& records) {
    return "<>TableTransaction<>" + mapText({{"records", listOf(records)}});
}

std::string debt(const std::string& creditor, const std::string& payment, const std::string& balance,
                 const std::string& type) {
    return record({{"Creditor", creditor},
                   {"Account Number", "N"},
                   {"Payment", payment},
                   {"Balance", balance},
                   {"Type", type}});
}

std::vector<std::string> worksheetLines(const std::string& data) {
    const Pdf pdf = printReport("PrintUnderwritersWorksheet", data, "UW", "uwr.pdf");
    // When no page is produced the result is no lines, instead of indexing an empty list.
    return pdf.texts.empty() ? std::vector<std::string>{} : lines(pdf.texts[0]);
}

// The grid rows and the three summary rows of a page: from under the grid heading to
// the total.
std::vector<std::string> gridAndTotals(const std::vector<std::string>& page) {
    const auto from = std::find(page.begin(), page.end(), "Creditor Account Number Monthly Payment Balance");
    auto to =
        std::find_if(page.begin(), page.end(), [](const std::string& l) { return l.starts_with("Total $"); });
    // Without the heading or the Total row the result is empty, so a failed print never matches an
    // expected grid.
    if (from == page.end() || to == page.end()) return {};
    // from + 1 drops the heading, and to + 1 keeps the Total row.
    return {from + 1, to + 1};
}

} // namespace

TEST(WorksheetData, ObjectStringCases) {
    WorkFolder work;
    getINIValues();
    UWRData empty;
    EXPECT_TRUE(empty.fromString(kTag + mapText({})));
    // An empty map leaves mode at its default, c.
    EXPECT_EQ(empty.mode, "c");
    EXPECT_TRUE(empty.bankName.empty());

    // Keys are matched exactly; others are ignored and do not stop the rest.
    UWRData keys;
    // Only lower-case bankName sets the field. BankName and MODE are skipped, as is the unknown
    // key, with no log line.
    EXPECT_TRUE(keys.fromString(
        kTag +
        mapText(
            {{"BankName", "X"}, {"MODE", "m"}, {"bankName", "B"}, {"other", "o"}, {"fees", listOf({"f"})}})));
    EXPECT_EQ(keys.bankName, "B");
    EXPECT_EQ(keys.mode, "c");
    EXPECT_EQ(keys.fees.items, std::vector<std::string>{"f"});
    EXPECT_TRUE(miniLogLines().empty());

    // A tag without its closing "<>" changes nothing and is one log line.
    UWRData wrong;
    // The tag lacks its closing <>, so the whole string is rejected.
    EXPECT_FALSE(wrong.fromString("<>UnderwritersWorksheet" + mapText({{"bankName", "B"}})));
    EXPECT_TRUE(wrong.bankName.empty());
    ASSERT_EQ(miniLogLines().size(), 1u);
    EXPECT_TRUE(miniLogLines()[0].starts_with("Not an <>UnderwritersWorksheet<> object string: "))
        << miniLogLines()[0];

    // The debts come as a list of exactly one table.
    const std::string one = table({debt("A", "1", "2", "I")});
    UWRData trades;
    EXPECT_TRUE(trades.fromString(kTag + mapText({{"trades", listOf({one})}})));
    ASSERT_EQ(trades.trades.records.size(), 1u);
    EXPECT_EQ(trades.trades.records[0]->recordData.get("Creditor"), "A");
    UWRData two;
    // With two tables, trades stays empty, yet bankName after it still parses and one log line
    // gives the reason.
    EXPECT_TRUE(two.fromString(kTag + mapText({{"trades", listOf({one, one})}, {"bankName", "B"}})));
    EXPECT_TRUE(two.trades.records.empty());
    EXPECT_EQ(two.bankName, "B");
    EXPECT_EQ(miniLogLines().back(),
              "UnderwritersWorksheet: trades left out: 2 tables where one is expected");
}

TEST(WorksheetData, WrongTagInsideTheDebtsTableIsALogLineAndTheWorksheetStillPrints) {
    WorkFolder work;
    // The inner record's tag reads <>TableRec<>, not <>TableRecord<>.
    const std::string data =
        kTag +
        mapText({{"bankName", "B"},
                 {"trades", listOf({"<>TableTransaction<>" +
                                    mapText({{"records", listOf({"<>TableRec<>" + mapText({})})}})})}});
    const std::vector<std::string> page = worksheetLines(data);
    // The rejected record leaves no grid rows, and the summary rows still print at zero.
    EXPECT_EQ(gridAndTotals(page),
              (std::vector<std::string>{"Proposed 1st Mtg $0.00 $0.00", "Proposed 2nd Mtg $0.00 $0.00",
                                        "Total $0.00 $0.00"}));
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Not a <>TableRecord<> object string: ")) << log[0];
}

TEST(WorksheetData, DebtsGridCases) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::vector<std::string> want; // grid rows, proposed rows and total
    };
    // First case: rows go by balance, largest first; payments 10 + 1,000 + 5 = 1,015 and balances
    // 500 + 12,000 + 2,500 = 15,000. Second case: type H rows leave the grid, and the smaller one,
    // 400 on 40,000, fills Proposed 1st Mtg. The total still takes both: 900 + 400 + 20 = 1,320
    // and 90,000 + 40,000 - 75.5 = 129,924.50. Third case: balances 0.005 and 0.004 round to 0.01
    // and 0.00 first, so the total is 0.01. Last case: a first record of only three columns yields
    // headings and no rows, even with a full record after it.
    const std::vector<Case> cases = {
        {"largest balance first, separators read",
         {debt("Small", "10", "500", "I"), debt("Large", "1,000.00", "12,000", "I"),
          debt("Mid", "5", "2500", "I")},
         {"Large N $1,000.00 $12,000.00", "Mid N $5.00 $2,500.00", "Small N $10.00 $500.00",
          "Proposed 1st Mtg $0.00 $0.00", "Proposed 2nd Mtg $0.00 $0.00", "Total $1,015.00 $15,000.00"}},
        {"two first mortgages: the smaller balance is shown, both count",
         {debt("Home A", "900", "90000", "H"), debt("Home B", "400", "40,000", "H"),
          debt("Card", "20", "-75.5", "R")},
         {"Card N $20.00 $-75.50", "Proposed 1st Mtg $400.00 $40,000.00", "Proposed 2nd Mtg $0.00 $0.00",
          "Total $1,320.00 $129,924.50"}},
        {"balances rounded to cents before they are summed",
         {debt("A", "1", "0.005", "I"), debt("B", "1", "0.004", "I")},
         {"A N $1.00 $0.01", "B N $1.00 $0.00", "Proposed 1st Mtg $0.00 $0.00",
          "Proposed 2nd Mtg $0.00 $0.00", "Total $2.00 $0.01"}},
        {"a column named Payment Type is the payment column",
         {record({{"Creditor", "Shop"}, {"Account Number", "9"}, {"Balance", "10"}, {"Payment Type", "7"}})},
         {"Shop 9 $7.00 $10.00", "Proposed 1st Mtg $0.00 $0.00", "Proposed 2nd Mtg $0.00 $0.00",
          "Total $7.00 $10.00"}},
        {"a first record of three columns: headings only",
         {record({{"Creditor", "Shop"}, {"Payment", "7"}, {"Balance", "10"}}),
          debt("Card", "20", "100", "R")},
         {"Proposed 1st Mtg $0.00 $0.00", "Proposed 2nd Mtg $0.00 $0.00", "Total $0.00 $0.00"}},
    };
    WorkFolder work;
    // Each case sends its records as the one table the trades list allows.
    for (const Case& c : cases)
        EXPECT_EQ(gridAndTotals(worksheetLines(kTag + mapText({{"trades", listOf({table(c.records)})}}))),
                  c.want)
            << c.what;
}
