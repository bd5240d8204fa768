/*
 * Checks HTMLUtil's table parser against fixed markup. parse splits a page into three results: tag
 * texts, cell texts prefixed by the table count, and one cell list per table. List 0 gathers the
 * cells before any TABLE tag, and each TABLE-prefixed tag starts the next list. cleanCell strips
 * entities, a second parse starts over, and fillGrid lays one list out in a StringGrid row by row.
 * Every parse case also holds the rule that tableCount is one less than the number of lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xlib/Htmlutil.h"

using Cells = std::vector<std::string>;

namespace {

// Copies the cell lists out so a whole parse result compares in one expectation.
std::vector<Cells> tablesOf(const HTMLUtil& h) {
    std::vector<Cells> out;
    for (const auto& t : h.tables)
        out.push_back(t->items);
    return out;
}

} // namespace

TEST(HtmlUtil, ParseTable) {
    struct Case {
        const char* name;
        std::string html;
        Cells tags, texts;
        std::vector<Cells> tables;
    } cases[] = {
        {"two cells in a table",
         "<TABLE><TD>a</TD><TD>b</TD>",
         {"TABLE", "TD", "TD"},
         {"1a", "1b"},
         {{}, {"a", "b"}}},
        {"empty TD adds an empty cell, nbsp none",
         "<TABLE><TD></TD><TD>&nbsp;</TD><TD>c</TD>",
         {"TABLE", "TD", "/TD", "TD", "TD"},
         {"1&nbsp;", "1c"},
         {{}, {"", "c"}}},
        {"entities drop five characters",
         "<TD>x&amp;y</TD><TD>&lt;</TD>",
         {"TD", "TD"},
         {"0x&amp;y", "0&lt;"},
         {{"x", ""}}},
        {"text before any table", "lead<TABLE>", {}, {"0lead"}, {{"lead"}}},
        {"a TABLE tag after a consumed closing tag counts",
         "<TD>v</TD><TABLE><TD>w</TD>",
         {"TD", "TABLE", "TD"},
         {"0v", "1w"},
         {{"v"}, {"w"}}},
        {"tag after text consumed, so TABLE there is missed",
         "x<TABLE><TD>y</TD>",
         {"TD"},
         {"0x", "0y"},
         {{"x", "y"}}},
        {"lower case and attributes mean nothing",
         "<table><td>a</td><TD class=c>b</TD>",
         {"table", "td", "TD class=c"},
         {"0a", "0b"},
         {{"a", "b"}}},
        {"TABLE prefix counts, blanks and line ends skipped",
         "<TABLE border=1>\r\n  <TD> a </TD>\n<TABLEX>",
         {"TABLE border=1", "TD", "TABLEX"},
         {"1a "},
         {{}, {"a "}, {}}},
        {"text without closing tag is ignored", "<TD>a</TD>tail", {"TD"}, {"0a"}, {{"a"}}},
        {"unclosed tag", "<TD>a</TD><TABLE", {"TD"}, {"0a"}, {{"a"}}},
        {"empty input", "", {}, {}, {{}}},
        {"only blanks after a tag", "<TD>   \r\n", {"TD"}, {}, {{}}},
        {"stray > before the <", "a>b<TD>", {}, {"0a>b", "0b"}, {{"a>b", "b"}}},
    };
    // A fresh HTMLUtil per case keeps one case's tags, texts and tables from leaking into the
    // next.
    for (const auto& c : cases) {
        HTMLUtil h;
        h.parse(c.html);
        EXPECT_EQ(h.tags.items, c.tags) << c.name;
        EXPECT_EQ(h.texts.items, c.texts) << c.name;
        EXPECT_EQ(tablesOf(h), c.tables) << c.name;
        EXPECT_EQ(h.tableCount + 1, static_cast<int>(h.tables.size())) << c.name;
    }
}

TEST(HtmlUtil, CleanCellStopsAtTheEnd) {
    HTMLUtil h;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"x&amp;y", "x"},     {"a&", "a"},        {"a&bc", "a"}, {"&nbsp;z", "z"},
                 {"1&2345678", "178"}, {"plain", "plain"}, {"", ""}};
    // An ampersand and the five characters after it are dropped wherever they fall, so "1&2345678"
    // keeps 1 and 78, while a shorter tail such as "a&bc" just ends at the text's end.
    for (const auto& c : cases)
        EXPECT_EQ(h.cleanCell(c.in), c.out) << c.in;
}

TEST(HtmlUtil, SecondParseReplacesTheFirst) {
    HTMLUtil h;
    h.parse("<TABLE><TABLE><TD>a</TD>");
    h.parse("<TD>z</TD>");
    // The first parse saw two TABLE tags, yet the count is back to 0 and only the new cell
    // remains, so parse resets every result before reading.
    EXPECT_EQ(h.tableCount, 0);
    EXPECT_EQ(tablesOf(h), (std::vector<Cells>{{"z"}}));
    EXPECT_EQ(h.tags.items, (Cells{"TD"}));
    EXPECT_EQ(h.texts.items, (Cells{"0z"}));
    // clearTables leaves not even list 0, so tableCount + 1 no longer equals the list count after
    // it.
    h.clearTables();
    EXPECT_TRUE(h.tables.empty());
    EXPECT_EQ(h.tableCount, 0);
}

namespace {

// Seven cells, c0 to c6, in table 1, with table 0 empty; both grid tests rely on exactly this
// layout.
void parseSevenCells(HTMLUtil& h) {
    h.parse("<TABLE><TD>c0</TD><TD>c1</TD><TD>c2</TD><TD>c3</TD><TD>c4</TD><TD>c5</TD><TD>c6</TD>");
}

// Every written cell as "col,row=text", in row order.
std::vector<std::string> gridCells(const platform::StringGrid& g) {
    std::vector<std::string> out;
    // Scans only a 10 by 10 corner, which is enough for every grid these tests fill; cells farther
    // out are not reported.
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned c = 0; c < 10; ++c)
            if (!g.cell(c, r).empty())
                out.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + g.cell(c, r));
    return out;
}

} // namespace

TEST(HtmlUtil, FillGrid) {
    struct Case {
        const char* name;
        unsigned table, columns, first;
        unsigned rows, cols;
        std::vector<std::string> cells;
    } cases[] = {
        {"last partial row kept after the counted rows",
         1,
         3,
         0,
         2,
         3,
         {"0,0=c0", "1,0=c1", "2,0=c2", "0,1=c3", "1,1=c4", "2,1=c5", "0,2=c6"}},
        {"first item shifts the cells, not the row count",
         1,
         3,
         3,
         2,
         3,
         {"0,0=c3", "1,0=c4", "2,0=c5", "0,1=c6"}},
        {"one column", 1, 1, 5, 7, 1, {"0,0=c5", "0,1=c6"}},
        {"first item past the end writes no cell", 1, 2, 9, 3, 2, {}},
        {"more columns than cells keeps one row",
         1,
         10,
         0,
         1,
         10,
         {"0,0=c0", "1,0=c1", "2,0=c2", "3,0=c3", "4,0=c4", "5,0=c5", "6,0=c6"}},
        {"an empty list keeps one row", 0, 4, 0, 1, 4, {}},
    };
    HTMLUtil h;
    parseSevenCells(h);
    // The row count is the list's whole size divided by the column count, at least 1, whatever
    // first is. For example, 7 cells over 3 columns give 2 rows, though c6 still lands in row 2. 7
    // over 10 gives 0, raised to 1.
    for (const auto& c : cases) {
        platform::StringGrid g;
        h.fillGrid(g, c.table, c.columns, c.first);
        EXPECT_EQ(g.rowCount(), c.rows) << c.name;
        EXPECT_EQ(g.colCount(), c.cols) << c.name;
        EXPECT_EQ(gridCells(g), c.cells) << c.name;
    }
}

TEST(HtmlUtil, FillGridLeavesTheGridAloneWhenItCannotFill) {
    HTMLUtil h;
    parseSevenCells(h);
    // Tables 2 and 100 do not exist and a column count of 0 is refused, so fillGrid returns before
    // touching the grid, which keeps its 5 by 5 size and its one cell.
    for (auto [table, columns] : {std::pair{2u, 3u}, std::pair{100u, 3u}, std::pair{1u, 0u}}) {
        platform::StringGrid g;
        g.setCell(1, 1, "keep");
        h.fillGrid(g, table, columns, 0);
        EXPECT_EQ(g.rowCount(), 5u);
        EXPECT_EQ(g.colCount(), 5u);
        EXPECT_EQ(gridCells(g), std::vector<std::string>{"1,1=keep"}) << table << "/" << columns;
    }
    platform::StringGrid g; // earlier cells not overwritten stay
    g.setCell(4, 4, "old");
    g.setCell(0, 0, "gone");
    // fillGrid writes over (0,0) but does not clear the grid first, so (4,4) keeps its text even
    // though the new size is 2 rows by 3 columns.
    h.fillGrid(g, 1, 3, 0);
    EXPECT_EQ(g.cell(4, 4), "old");
    EXPECT_EQ(g.cell(0, 0), "c0");
}
