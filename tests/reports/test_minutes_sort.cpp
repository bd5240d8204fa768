// The row sort of the loan minutes on the data object: numeric columns by value, case
// folded (Windows-1252 letters too), the cells after the sort, rows repeated ignoring
// case left out, and a row separator inside a cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/decisioning/Printloanmin.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

std::vector<std::string> sorted(PrintLoanMin& m, const std::string& sortBy, const XVector& list) {
    m.data.sortBy = sortBy;
    m.sortRows();
    return list.items;
}

} // namespace

TEST(MinutesSort, PaddingAndStripping) {
    struct Case {
        const char* text;
        const char* padded;
    } cases[] = {
        {"7", "00000000000000000007"},   {"12.5", "00000000000000012.50"},
        {"12.", "000000000000000012.0"}, {"1.234", "0000000000000001.234"},
        {"", "00000000000000000000"},    {"123456789012345678901", "123456789012345678901"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintLoanMin::padSortKey(c.text), c.padded) << c.text;
    EXPECT_EQ(PrintLoanMin::stripLeadingZeros("000"), "");
    EXPECT_EQ(PrintLoanMin::stripLeadingZeros("00.50"), ".50");
    EXPECT_EQ(PrintLoanMin::stripLeadingZeros(""), "");
}

TEST(MinutesSort, ColumnsOrderRowsAndCellsReadAsAfterTheSort) {
    WorkFolder work;
    PrintLoanMin m;
    const auto fill = [&m] {
        m.data.clearLists();
        for (const char* b : {"1", "2", "3", "4"})
            m.data.branch.add(b);
        for (const char* a : {"00123", "5", "40", "7"})
            m.data.appId.add(a);
        for (const char* a : {"10000.00", "5,000", "0.5", "0"})
            m.data.amt.add(a);
        for (const char* n : {"smith", "\xC9mile", "Smith", "\xE9mile"})
            m.data.lName.add(n);
        for (const char* f : {"b", "a", "a", "b"})
            m.data.fName.add(f);
        m.data.intRate.add("12.5");
        m.data.undrWriter.add("U");
    };
    fill();
    EXPECT_EQ(sorted(m, "amt", m.data.amt), (std::vector<std::string>{"", ".50", "5,000", "10000.00"}));
    EXPECT_EQ(m.data.appId.items, (std::vector<std::string>{"7", "40", "5", "123"}));
    // Missing cells are empty items now: every list has a row's worth.
    EXPECT_EQ(m.data.intRate.items, (std::vector<std::string>{"", "", "", "12.50"}));
    EXPECT_EQ(m.data.undrWriter.items, (std::vector<std::string>{"", "", "", "U"}));
    fill();
    // Letter case orders nothing, accented capitals included; the application id decides.
    EXPECT_EQ(sorted(m, "Last Name", m.data.appId), (std::vector<std::string>{"40", "123", "5", "7"}));
    EXPECT_EQ(m.data.lName.items, (std::vector<std::string>{"Smith", "smith", "\xC9mile", "\xE9mile"}));
    fill();
    // "lname" names no column: application ids first.
    EXPECT_EQ(sorted(m, "lname", m.data.appId), (std::vector<std::string>{"5", "7", "40", "123"}));
    EXPECT_TRUE(miniLogLines().empty());
}

TEST(MinutesSort, RepeatedRowsLeaveOneAndTheSeparatorShiftsNoCell) {
    WorkFolder work;
    PrintLoanMin m;
    for (const char* b : {"B", "b", "B", "C"})
        m.data.branch.add(b);
    for (const char* n : {"\xD6lund", "\xF6LUND", "Olund", "x\x19y"})
        m.data.lName.add(n);
    m.data.status.add("Open");
    m.data.status.add("OPEN");
    m.data.status.add("Open");
    m.data.sortBy = "branch";
    m.sortRows();
    EXPECT_EQ(m.data.branch.items, (std::vector<std::string>{"B", "B", "C"}));
    EXPECT_EQ(m.data.lName.items, (std::vector<std::string>{"Olund", "\xD6lund", "x y"}));
    EXPECT_EQ(m.data.status.items, (std::vector<std::string>{"Open", "Open", ""}));
    EXPECT_EQ(miniLogLines(),
              std::vector<std::string>{"PrintLoanMin: row 2 (appId ) left out: same as row 1"});
}
