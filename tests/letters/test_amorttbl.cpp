/*
 * Checks the lines AmortTbl prints for a schedule. Each line is numbered right-aligned, payment
 * rows are summed by year into "Yr End Totals:" blocks, and a closing "Grand Totals: " line
 * follows the dash header. setLimit bounds how many year blocks appear. The helpers build
 * schedules of equal monthly rows, run one table, and keep only its totals lines, so most cases
 * compare those alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "letters/engine/Amorttbl.h"

namespace {

using Items = std::vector<std::string>;

// Runs of 3 and five times 10 dashes: the 14-character label covers the first two, then payment,
// principal, a blank balance column and interest sit right-aligned in the next four.
const std::string kHeader = "--- ---------- ---------- ---------- ---------- ----------";

XVector listOf(const Items& items) {
    XVector v;
    v.items = items;
    return v;
}

// Monthly rows of 1,100.00 = 1,000.00 principal + 100.00 interest from the given month on.
XVector monthlyRows(int month, int year, int rows) {
    XVector v;
    for (int i = 0; i < rows; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%02d/15/%04d 1,100.00 1,000.00 50,000.00 100.00 0.00 0.00", month,
                      year);
        v.add(line);
        // Month 12 rolls to month 1 of the next year, so monthlyRows(7, 2010, 26) gives 6 rows in
        // 2010, 12 in 2011 and 8 in 2012.
        if (++month > 12) month = 1, ++year;
    }
    return v;
}

Items tableFor(const XVector& schedule, int limit, const std::string& header = kHeader) {
    AmortTbl table(header, schedule);
    table.setLimit(limit);
    table.process();
    return table.getLines().items;
}

// rfind at position 0 matches only at the start, so this keeps lines that begin with either label.
Items totalsLines(const Items& lines) {
    Items out;
    for (const std::string& l : lines)
        if (l.rfind("Yr End Totals:", 0) == 0 || l.rfind("Grand Totals: ", 0) == 0) out.push_back(l);
    return out;
}

// On a year change and after the last row come a blank line, the year's totals and a blank line;
// then the header and the grand totals. A leading * is dropped, and that line is numbered but not
// summed.
TEST(AmortTbl, NumbersSumsAndClosesEachYear) {
    const XVector schedule = listOf({"12/15/2010 1,100.00 1,000.00 9,000.00 100.00 0 0",
                                     "01/15/2011 1,100.00 1,000.00 8,000.00 100.00 0 0", "*Balloon payment",
                                     "02/15/2011 1,234.56 1,200.00 0.00 34.56 0 0"});
    const Items expected = {
        "  1 12/15/2010 1,100.00 1,000.00 9,000.00 100.00 0 0",
        "",
        "Yr End Totals:   1,100.00   1,000.00                100.00",
        "",
        "  2 01/15/2011 1,100.00 1,000.00 8,000.00 100.00 0 0",
        "  3 Balloon payment",
        "  4 02/15/2011 1,234.56 1,200.00 0.00 34.56 0 0",
        "",
        "Yr End Totals:   2,334.56   2,200.00                134.56",
        "",
        kHeader,
        "Grand Totals:    3,434.56   3,200.00                234.56",
    };
    EXPECT_EQ(tableFor(schedule, 3), expected);
}

// From July 2010 the years hold 6, 12 and 8 payments of 1,100.00, giving 6,600.00, 13,200.00 and
// 8,800.00. Sixty rows still close only three years at limit 3, while the grand total counts all
// 60.
TEST(AmortTbl, YearBlocksAndTheirLimit) {
    const struct {
        const char* what;
        XVector schedule;
        int limit;
        Items totals;
    } cases[] = {
        {"26 rows over three years",
         monthlyRows(7, 2010, 26),
         3,
         {"Yr End Totals:   6,600.00   6,000.00                600.00",
          "Yr End Totals:  13,200.00  12,000.00              1,200.00",
          "Yr End Totals:   8,800.00   8,000.00                800.00",
          "Grand Totals:   28,600.00  26,000.00              2,600.00"}},
        {"five years, three blocks",
         monthlyRows(1, 2010, 60),
         3,
         {"Yr End Totals:  13,200.00  12,000.00              1,200.00",
          "Yr End Totals:  13,200.00  12,000.00              1,200.00",
          "Yr End Totals:  13,200.00  12,000.00              1,200.00",
          "Grand Totals:   66,000.00  60,000.00              6,000.00"}},
        {"no blocks at limit 0",
         monthlyRows(1, 2010, 24),
         0,
         {"Grand Totals:   26,400.00  24,000.00              2,400.00"}},
        {"empty schedule",
         XVector(),
         3,
         {"Yr End Totals:       0.00       0.00                  0.00",
          "Grand Totals:        0.00       0.00                  0.00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(totalsLines(tableFor(c.schedule, c.limit)), c.totals) << c.what;
}

// The title comes before any payment, so the first payment's change of year from none closes a
// block of zeros.
TEST(AmortTbl, TitleLineSpendsABlockOnZeros) {
    XVector schedule = monthlyRows(11, 2010, 4);
    schedule.items.insert(schedule.items.begin(), "Payment schedule");
    const Items lines = tableFor(schedule, 3);
    EXPECT_EQ(lines[0], "  1 Payment schedule");
    EXPECT_EQ(totalsLines(lines), (Items{"Yr End Totals:       0.00       0.00                  0.00",
                                         "Yr End Totals:   2,200.00   2,000.00                200.00",
                                         "Yr End Totals:   2,200.00   2,000.00                200.00",
                                         "Grand Totals:    4,400.00   4,000.00                400.00"}));
}

// The trailing blank keeps the first row out of the sums. In the third row, the unreadable payment
// and interest add 0 while its 1,000.00 principal is summed.
TEST(AmortTbl, RowsThatAreNotPaymentsArePrintedNotSummed) {
    const XVector schedule =
        listOf({"01/15/2011 1,100.00 1,000.00 8,000.00 100.00 0 0 ", "", "01/15/2011 abc 1,000.00 8 x 0 0"});
    const Items lines = tableFor(schedule, 3);
    EXPECT_EQ(lines[0], "  1 01/15/2011 1,100.00 1,000.00 8,000.00 100.00 0 0 ");
    // The first summed row changes the year from none, after line 1: a block of zeros.
    EXPECT_EQ(lines[4], "  3 01/15/2011 abc 1,000.00 8 x 0 0");
    EXPECT_EQ(totalsLines(lines), (Items{"Yr End Totals:       0.00       0.00                  0.00",
                                         "Yr End Totals:       0.00   1,000.00                  0.00",
                                         "Grand Totals:        0.00   1,000.00                  0.00"}));
}

// A cut keeps the total's start: 1,100.00 in 3 places is "1,1". An empty header leaves only the
// label.
TEST(AmortTbl, ShortHeadersAndWideTotals) {
    // Three dash runs: the missing widths and gaps count as 0.
    EXPECT_EQ(totalsLines(tableFor(monthlyRows(1, 2010, 2), 3, "--- ---------- -----")),
              (Items{"Yr End Totals: 2,200", "Grand Totals:  2,200"}));
    // A total wider than its column is cut to the width.
    EXPECT_EQ(totalsLines(tableFor(monthlyRows(1, 2010, 1), 0, "--- ---------- --- --- --- ---")).back(),
              "Grand Totals:  1,1 1,0     100");
    EXPECT_EQ(totalsLines(tableFor(monthlyRows(1, 2010, 1), 0, "")).back(), "Grand Totals: ");
}

// Numbers fill three right-aligned places up to 999, then widen rather than being cut.
TEST(AmortTbl, LineNumbersGrowPastThreeDigits) {
    XVector schedule;
    for (int i = 0; i < 1000; ++i)
        schedule.add("x");
    const Items lines = tableFor(schedule, 3);
    EXPECT_EQ(lines[998], "999 x");
    EXPECT_EQ(lines[999], "1000 x");
}

} // namespace
