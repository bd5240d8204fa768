// Conditional blocks, positions, columns, the block band, drawing commands and
// includes, checked on the page stream the engine draws (PDF output off).
#include "test_printqvl_support.h"

using namespace qvltest;

namespace {

// Line height in inches for that font: 12 pt × 1.2 = 14.4 pt, and 14.4 / 72 = 0.2, which is 12 /
// 60.
const double kLine = 12 / 60.0; // Times New Roman 12, the font every template starts with

// Font spec matching the template start font, so ascent() and descent() measure the same font the
// printed lines use.
platform::FontSpec startFont() {
    platform::FontSpec f;
    f.name = "Times New Roman";
    f.size = 12;
    return f;
}
double ascent() {
    // The catalog reports points; dividing by 72 gives inches, the unit of every position in the
    // page stream.
    return platform::FontCatalog::instance().ascent(startFont()) / 72;
}
double descent() {
    return platform::FontCatalog::instance().descent(startFont()) / 72;
}
// Baseline of the first line of a page: the page begins in the writer's default
// font, before the template's first line sets its own.
double homeY() {
    // A default-constructed spec stands for the writer's default font; its ascent below the 0.5 in
    // starting top gives the first baseline.
    platform::FontSpec f;
    return 0.5 + platform::FontCatalog::instance().ascent(f) / 72;
}

// Where the text "m" was printed.
TextAt marker(const Printed& p, size_t page = 0) {
    // The first "m" text on the page wins.
    for (const auto& t : texts(p.doc.pages.at(page)))
        if (t.text == "m") return t;
    // The failure is non-fatal, so the test keeps running, and the zero position makes the
    // caller's position checks fail as well.
    ADD_FAILURE() << "no marker";
    return {0, 0, ""};
}

// Counts text items equal to what across every page; each comparison adds 1 or 0.
size_t textCount(const platform::Document& doc, const std::string& what) {
    size_t n = 0;
    for (const auto& page : doc.pages)
        for (const auto& t : texts(page))
            n += t.text == what;
    return n;
}

size_t occurrences(const std::string& s, const std::string& what) {
    size_t n = 0;
    // Searching again from p + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

// Under TEXTFLDBEGIN the cases fit grouping from the right: with B and C set, A && B || C is
// false, as A && (B || C) gives. A single "|" there is not the joint condition TEXTFLDSTART reads
// it as, so A|B fails with both fields set.
TEST(PrintQvlLayout, ConditionalBlocks) {
    const std::string products = listText({"Boat", "Auto"});
    struct Block {
        std::string open;
        Fields fields;
        bool in;
    };
    // Each case gives the opening line, the fields and whether IN prints. The cases show that
    // spaces around = inside IF make it fail, a field value's outer blanks are dropped before
    // comparing, a missing field passes !=0, and ^= is a case-sensitive test on a list. A right
    // side naming a field compares with that field's value but is otherwise taken literally, and
    // an empty condition or one without an operator is true.
    const Block cases[] = {
        {"TEXTFLDSTART=Spouse|IF(State=TX)", {{"Spouse", "Al"}, {"State", "TX"}}, true},
        {"TEXTFLDSTART=Spouse|IF(State=TX)", {{"State", "TX"}}, false},
        {"TEXTFLDSTART=Spouse|IF(State=TX)", {{"Spouse", "Al"}, {"State", "OK"}}, false},
        {"TEXTFLDSTART=IF(State = TX)", {{"State", "TX"}}, false},
        {"TEXTFLDSTART=IF(State=TX)", {{"State", " TX "}}, true},
        {"TEXTFLDSTART=IF(Count!=0)", {{"Count", "3"}}, true},
        {"TEXTFLDSTART=IF(Count!=0)", {}, true},
        {"TEXTFLDSTART=IF(Count!=0)", {{"Count", "0"}}, false},
        {"TEXTFLDSTART=IF(Products^=Auto)", {{"Products", products}}, true},
        {"TEXTFLDSTART=IF(Products^=auto)", {{"Products", products}}, false},
        {"TEXTFLDSTART=IF([Auto\x05 Boat]^=Auto)", {}, true},
        {"TEXTFLDSTART=IF(Rate=MinRate)", {{"Rate", "5"}, {"MinRate", "5"}}, true},
        {"TEXTFLDSTART=IF(Rate=MinRate)", {{"Rate", "MinRate"}}, true},
        {"TEXTFLDSTART=IF(Rate=MinRate)", {{"Rate", "5"}}, false},
        {"TEXTFLDSTART=IF(NoOperator)", {}, true},
        {"TEXTFLDSTART=NOT(Spouse)", {}, true},
        {"TEXTFLDSTART=NOT(Spouse)", {{"Spouse", "Al"}}, false},
        {"TEXTFLDSTART=NOT(IF(A=B))", {}, true},
        {"TEXTFLDSTART=", {}, true},
        {"TEXTFLDBEGIN=A || B && C", {{"B", "1"}}, false},
        {"TEXTFLDBEGIN=A || B && C", {{"A", "1"}}, true},
        {"TEXTFLDBEGIN=A && B || C", {{"A", "1"}, {"C", "1"}}, true},
        {"TEXTFLDBEGIN=A && B || C", {{"B", "1"}, {"C", "1"}}, false},
        {"TEXTFLDBEGIN=A|B", {{"A", "1"}, {"B", "1"}}, false},
        {"TEXTFLDBEGIN=NOT(A) && IF(B=x)", {{"B", "x"}}, true},
        {"TEXTFLDIF=IF (Count > 1)", {{"Count", "3"}}, true},
        {"TEXTFLDIF=IF (Count > 1)", {{"Count", "0"}}, false},
    };
    // Each template wraps the condition around IN, an else branch with OUT and a shared tail;
    // p.text joins printed lines with "|".
    for (const Block& c : cases) {
        const Printed p =
            printTemplate(c.open + "\nTEXT=IN\nTEXTFLDELSE\nTEXT=OUT\nTEXTFLDEND\nTEXT=after\n", c.fields);
        EXPECT_EQ(p.text, c.in ? "IN|after" : "OUT|after") << c.open;
    }
    // EXIT only ends the template when its branch runs: on the false side of a block it is skipped
    // and "go" prints, but inside a taken block it stops the letter and nothing prints.
    runCases({
        // Blocks do not nest: the inner end closes the outer block.
        {"TEXTFLDSTART=Missing\nTEXTFLDSTART=Also\nTEXTFLDEND\nTEXT=after\nTEXTFLDEND\n", {}, "after"},
        {"TEXTFLDSTART=A\nTEXTFLDELSE\nEXIT\nTEXTFLDEND\nTEXT=go\n", {{"A", "1"}}, "go"},
        {"TEXTFLDSTART=Missing\nEXIT\nTEXTFLDEND\nTEXT=go\n", {}, "go"},
        {"TEXTFLDSTART=A\nEXIT\nTEXTFLDEND\nTEXT=go\n", {{"A", "1"}}, ""},
    });
}

// The first letter leaves a block open over "in", yet the second letter prints "start" again; "#"
// in p.text separates pages, one per letter.
TEST(PrintQvlLayout, BlockLeftOpenEndsWithItsTemplate) {
    // The second letter's run starts with no block open.
    const Printed p = printTemplate("TEXT=start\nTEXTFLDSTART=Flag\nTEXT=in\n", {}, 2);
    EXPECT_EQ(p.text, "start#start");
}

TEST(PrintQvlLayout, CheckBoxes) {
    struct Box {
        std::string line;
        Fields fields;
        bool marked;
    };
    // A CHECKBOXIF value of Yes, true, 1 or even " Tuesday" marks the box, while No, 0, blanks or
    // a missing field leave it empty. An empty condition marks it, and a pipe adds an IF that must
    // also hold.
    const Box cases[] = {
        {"CHECKBOX", {}, false},
        {"CHECKEDBOX", {}, true},
        {"CHECKBOXIF=Married", {{"Married", "Yes"}}, true},
        {"CHECKBOXIF=Married", {{"Married", "true"}}, true},
        {"CHECKBOXIF=Married", {{"Married", "1"}}, true},
        {"CHECKBOXIF=Married", {{"Married", " Tuesday"}}, true},
        {"CHECKBOXIF=Married", {{"Married", "No"}}, false},
        {"CHECKBOXIF=Married", {{"Married", "0"}}, false},
        {"CHECKBOXIF=Married", {{"Married", "  "}}, false},
        {"CHECKBOXIF=Married", {}, false},
        {"CHECKBOXIF=", {}, true},
        {"CHECKBOXIF=NOT(Married)", {}, true},
        {"CHECKBOXIF=NOT(Married)", {{"Married", "No"}}, false},
        {"CHECKBOXIF=Married|IF(State=TX)", {{"Married", "y"}, {"State", "TX"}}, true},
        {"CHECKBOXIF=Married|IF(State=TX)", {{"Married", "y"}, {"State", "OK"}}, false},
    };
    for (const Box& c : cases) {
        const Printed p = printTemplate(c.line + "\n", c.fields);
        // The box is four lines; a mark in the default style "X" adds two.
        EXPECT_EQ(opsOf<platform::op::Line>(p.doc.pages[0]).size(), c.marked ? 6u : 4u) << c.line;
    }

    // Geometry: a square of side 0.7 line heights around the baseline start, a
    // margin of CHECKBOXMARGINPCT, the mark one hundredth wider than the pen.
    const Printed p = printTemplate(
        "CHECKBOXMARGINPCT=abc\nCHECKBOXMARGINPCT=20\nCHECKBOXMARGINPCT=x\n"
        "CHECKSTYLE=Check\nCHECKSTYLE=FULLX\nCHECKSTYLE=nope\nCHECKEDBOX\nTEXTONLINE=m\nFULLLINE\n");
    // Invalid margin values are skipped, so 20 holds and m = 0.2 × s. FULLX is the last valid
    // style and is the one used. Traced: s = 0.7 × 0.2 = 0.14 in and m = 0.028 in, so the outer
    // square runs from x 0.472 to 0.668.
    const double s = 0.7 * kLine, m = 0.2 * s, x0 = 0.5, y0 = homeY();
    const auto lines = opsOf<platform::op::Line>(p.doc.pages[0]);
    // Four box sides, the two diagonals of the FULLX mark and the FULLLINE rule.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NEAR(lines[0].x1, x0 - m, 1e-9);
    // y grows down the page, so the outer square's bottom edge sits m below the baseline.
    EXPECT_NEAR(lines[0].y1, y0 + m, 1e-9);
    EXPECT_NEAR(lines[1].x2, x0 + s + m, 1e-9);
    EXPECT_NEAR(lines[1].y2, y0 - s - m, 1e-9);
    // FULLX: corner to corner of the inner square.
    EXPECT_NEAR(lines[4].x1, x0, 1e-9);
    EXPECT_NEAR(lines[4].y1, y0 - s, 1e-9);
    EXPECT_NEAR(lines[4].x2, x0 + s, 1e-9);
    EXPECT_NEAR(lines[4].y2, y0, 1e-9);
    const auto pens = opsOf<platform::op::SetPen>(p.doc.pages[0]);
    ASSERT_GE(pens.size(), 2u); // the mark, then the rule after it in the pen size
    // Pen widths are in inches. The default pen is 0.02 (PENSIZE=5 gives 0.05 below), so the
    // mark's 0.03 is one hundredth wider.
    EXPECT_NEAR(pens[pens.size() - 2].width, 0.03, 1e-9);
    EXPECT_NEAR(pens.back().width, 0.02, 1e-9);
    // The text after the box starts four blanks further on.
    EXPECT_NEAR(marker(p).x, x0 + widthOf("    "), 1e-9);
}

TEST(PrintQvlLayout, Positions) {
    struct Pos {
        std::string tpl;
        double x, y; // y below 0: relative to the first baseline, in line heights (-1 - n)
    };
    const double y0 = homeY();
    // Traces: TABREL=1.5 from the 0.5 margin gives 2.0, INCX=1 gives 3.0 and DECX=0.25 gives 2.75;
    // YPOS gives 2.5 + 1 − 0.25 = 3.25. GOTOLASTLINEX=n lands n + 1 line heights above the 0.5 in
    // bottom margin of an 11 in page, and an unreadable n lands two lines up. A second POPPOS with
    // nothing pushed leaves the position alone.
    const Pos cases[] = {
        {"TABTO=3.0\nTABTO=1\nTABTO=\n", 1.0, y0},
        {"TABTO=\n", 0.0, y0},
        {"XPOS=2\nTABTO=4\nXPOS=\n", 2.0, y0},
        {"TABREL=abc\n", 0.5, y0},
        {"TABREL=1.5\nINCX=1\nDECX=0.25\n", 2.75, y0},
        {"YPOS=2.5\nINCY=1\nDECY=0.25\nYPOS=x\nYPOS=\n", 0.5, 0.0},
        {"YPOS=2.5\nINCY=1\nDECY=0.25\n", 0.5, 3.25},
        {"TABTO=3\nGOTOLASTLINEX=2\n", 0.5, 11 - 0.5 - 3 * kLine},
        {"GOTOLASTLINEX=0\n", 0.5, 11 - 0.5 - kLine},
        {"GOTOLASTLINEX=abc\n", 0.5, 11 - 0.5 - 2 * kLine},
        {"BOTTOMMARGIN=1\nGOTOLASTLINE\n", 0.5, 11 - 1 - kLine},
        {"LEFTMARGIN=1.25\nNL\n", 1.25, y0 + kLine},
        {"TOPMARGIN=1.0\n", 0.5, 1.16},
        {"PUSHPOS\nXPOS=4\nYPOS=3\nPOPPOS\nPOPPOS\n", 0.5, y0},
    };
    for (const Pos& c : cases) {
        // Each case ends with the marker, so its position can be read back.
        const Printed p = printTemplate(c.tpl + "TEXTONLINE=m\n");
        const TextAt t = marker(p);
        EXPECT_NEAR(t.x, c.x, 1e-9) << c.tpl;
        EXPECT_NEAR(t.y, c.y, 1e-9) << c.tpl;
    }
    // TOPMARGIN moves Y only in the request's first letter.
    const Printed two = printTemplate("TOPMARGIN=1.0\nTEXTONLINE=m\n", {}, 2);
    // (the new page begins in the font the first letter left: Times New Roman 12)
    EXPECT_NEAR(marker(two, 1).y, 1.0 + ascent(), 1e-9);
}

TEST(PrintQvlLayout, NewLinePastTheBottomMarginStartsAPage) {
    std::string tpl = "BOTTOMMARGIN=9.5\n";
    // Six lines, one more than the five that fit above the 9.5 in bottom margin.
    for (int i = 0; i < 6; ++i)
        tpl += "TEXT=l" + std::to_string(i) + "\n";
    const Printed p = printTemplate(tpl);
    // 11 - 9.5 = 1.5: the baselines 0.5 + ascent + n x 0.2 fit for n up to 4.
    ASSERT_EQ(p.doc.pages.size(), 2u);
    EXPECT_EQ(p.text, "l0|l1|l2|l3|l4#l5");
}

TEST(PrintQvlLayout, Columns) {
    {
        // Column 1 text flows on along its line, so "Ann" follows "a". A second COLTEXT for column
        // 1 drops one line to 3.2, while column 2 starts again at 3.0. After COLEND the marker
        // lands at 3.6, two line heights below the lowest column line.
        const Printed p = printTemplate("YPOS=3.0\nCOLSTART\nCOLSET=1:1.0\nCOLSET=2:4.0\nCOLTEXT=1:a[First]\n"
                                        "COLTEXT=1:b\nCOLTEXT=2:[Last]\nCOLEND\nTEXTONLINE=m\n",
                                        {{"First", "Ann"}, {"Last", "Lee"}});
        const auto t = texts(p.doc.pages[0]);
        ASSERT_EQ(t.size(), 5u);
        const TextAt expected[] = {{1.0, 3.0, "a"},
                                   {1.0 + widthOf("a"), 3.0, "Ann"},
                                   {1.0, 3.2, "b"},
                                   {4.0, 3.0, "Lee"},
                                   {0.5, 3.6, "m"}};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(t[i].text, expected[i].text);
            EXPECT_NEAR(t[i].x, expected[i].x, 1e-9) << t[i].text;
            EXPECT_NEAR(t[i].y, expected[i].y, 1e-9) << t[i].text;
        }
    }
    struct Col {
        const char* tpl;
        double x, y;
        const char* text;
    };
    const Col cases[] = {
        // Stops set before COLSTART are lost.
        {"COLSET=1:1.0\nYPOS=3\nCOLSTART\nCOLTEXT=1:m\n", 0.5, 3.0, "m"},
        // Column 0 is usable and COLEND does not measure it.
        {"YPOS=3\nCOLSTART\nCOLSET=abc:2.0\nCOLTEXT=0:a\nCOLTEXT=0:b\nCOLEND\nTEXTONLINE=m\n", 0.5, 3.2,
         "a|b|m"},
        // Numbers outside the section change nothing.
        {"YPOS=3\nCOLSTART\nCOLSET=26:1.0\nCOLSET=-1:1.0\nCOLTEXT=26:x\nCOLTEXT=99999:y\nCOLTEXT=1:m\n", 0.5,
         3.0, "m"},
        {"YPOS=3\nCOLSTART\nCOLSET=1:abc\nCOLTEXT=1:\nCOLTEXT=1:m\n", 0.5, 3.0, "m"},
    };
    for (const Col& c : cases) {
        const Printed p = printTemplate(c.tpl);
        EXPECT_EQ(p.text, c.text) << c.tpl;
        const TextAt t = marker(p);
        EXPECT_NEAR(t.x, c.x, 1e-9) << c.tpl;
        EXPECT_NEAR(t.y, c.y, 1e-9) << c.tpl;
    }
}

TEST(PrintQvlLayout, BlockBandAndShades) {
    struct Band {
        const char* tpl;
        double x, width;
    };
    // The default band starts 1 in from the left and is 6.5 in wide, and BLOCKTOEOL at x 4 runs to
    // 8.0, leaving 4 in. An empty BLOCKPOS on its own gives 0. After BLOCKTOEOL, empty BLOCKPOS
    // and BLOCKWIDTH bring back the 2 and 3 set before it, and unreadable values change nothing.
    const Band bands[] = {
        {"", 1.0, 6.5},
        {"BLOCKPOS=2\nBLOCKWIDTH=3\n", 2.0, 3.0},
        {"BLOCKPOS=\nBLOCKWIDTH=\nBLOCKWIDTH=4\n", 0.0, 4.0},
        {"BLOCKPOS=x\nBLOCKWIDTH=y\n", 1.0, 6.5},
        {"TABTO=4\nBLOCKTOEOL\n", 4.0, 4.0},
        {"BLOCKPOS=2\nBLOCKWIDTH=3\nTABTO=4\nBLOCKTOEOL\nBLOCKPOS=\nBLOCKWIDTH=\n", 2.0, 3.0},
    };
    for (const Band& b : bands) {
        const Printed p = printTemplate(std::string(b.tpl) + "TEXTBLOCK=a b c\n");
        const auto blocks = opsOf<platform::op::BlockText>(p.doc.pages[0]);
        ASSERT_EQ(blocks.size(), 1u) << b.tpl;
        EXPECT_NEAR(blocks[0].x, b.x, 1e-9) << b.tpl;
        EXPECT_NEAR(blocks[0].width, b.width, 1e-9) << b.tpl;
    }

    struct Shade {
        const char* param;
        uint32_t color;
    };
    // Shades are a percent of black, with 100 and above giving black and negative or unreadable
    // input giving white. For example, 50 gives 0x7F in each channel, half of 255 rounded down.
    const Shade shades[] = {{"LIGHT", 0xD8D8D8}, {"DARK", 0x333333}, {"NONE", 0xFFFFFF},
                            {"0", 0xFFFFFF},     {"100", 0},         {"150", 0},
                            {"-20", 0xFFFFFF},   {"abc", 0xFFFFFF},  {"50", 0x7F7F7F}};
    for (const Shade& s : shades) {
        const Printed p = printTemplate(std::string("BLOCKSHADEPCT=") + s.param + "\nBLOCKBOX=2\n");
        const auto brushes = opsOf<platform::op::SetBrush>(p.doc.pages[0]);
        ASSERT_FALSE(brushes.empty()) << s.param;
        EXPECT_EQ(brushes.back().color, s.color) << s.param;
        EXPECT_TRUE(brushes.back().solid);
    }

    // BLOCKBOX=n: left BP - H, top Y - LH, right BP + BW + H, bottom Y + n x LH - H, with
    // H = LH / 2, whatever the line above drew. Times 12 (LH 14.4 pt) at Y = 2 in (144 pt)
    // with the default block from 1 in, 6.5 in wide; in points.
    struct Box {
        const char* tpl;
        double left, top, right, bottom;
    };
    // Traced for the first row, with H = 7.2 pt: left is 72 − 7.2 = 64.8, right is 72 + 468 + 7.2
    // = 547.2, top is 144 − 14.4 = 129.6 and bottom is 144 + 2 × 14.4 − 7.2 = 165.6. An empty
    // count acts as 1. The 8 pt line moves Y by 9.6 pt (8 × 1.2) to 153.6, so its box has top
    // 139.2 and bottom 160.8.
    const Box boxes[] = {
        {"YPOS=2\nBLOCKBOX=2\n", 64.8, 129.6, 547.2, 165.6},
        {"YPOS=2\nBLOCKBOX=1\n", 64.8, 129.6, 547.2, 151.2},
        {"YPOS=2\nBLOCKBOX=\n", 64.8, 129.6, 547.2, 151.2},
        {"YPOS=2\nBLOCKPOS=2\nBLOCKWIDTH=3\nBLOCKBOX=3\n", 136.8, 129.6, 367.2, 180.0},
        // Under a line of 8 pt text (TEXT ends its line): Y = 2 in + 9.6 pt.
        {"YPOS=2\nFONTSIZE=8\nTEXT=gjpq\nFONTSIZE=12\nBLOCKBOX=1\n", 64.8, 139.2, 547.2, 160.8},
    };
    for (const Box& b : boxes) {
        const Printed p = printTemplate(b.tpl);
        const auto r = opsOf<platform::op::Rect>(p.doc.pages[0]);
        ASSERT_EQ(r.size(), 1u) << b.tpl;
        // Rect corners come in inches; multiplying by 72 compares them in points.
        EXPECT_NEAR(r[0].x1 * 72, b.left, 1e-9) << b.tpl;
        EXPECT_NEAR(r[0].y1 * 72, b.top, 1e-9) << b.tpl;
        EXPECT_NEAR(r[0].x2 * 72, b.right, 1e-9) << b.tpl;
        EXPECT_NEAR(r[0].y2 * 72, b.bottom, 1e-9) << b.tpl;
    }
    const double y0 = homeY();
    // BLOCKBOXPCT around the middle of the text line, then BLOCKNEWLINE below it.
    {
        const Printed p = printTemplate("BLOCKBOXPCT=1\nBLOCKNEWLINE\nBLOCKMARGINPCT=abc\nBLOCKBOXPCT=3\n"
                                        "TEXTONLINE=m\n");
        const auto r = opsOf<platform::op::Rect>(p.doc.pages[0]);
        ASSERT_EQ(r.size(), 2u);
        // mid lies halfway between the top of the Times 12 ascent and the bottom of its descent.
        // The 1% box reaches half a line height above and below it, across the default band from
        // 1.0 to 7.5.
        const double mid = y0 - ascent() / 2 + descent() / 2, m = kLine / 2;
        EXPECT_NEAR(r[0].x1, 1.0, 1e-9);
        EXPECT_NEAR(r[0].y1, mid - m, 1e-9);
        EXPECT_NEAR(r[0].x2, 7.5, 1e-9);
        EXPECT_NEAR(r[0].y2, mid + m, 1e-9);
        // After BLOCKNEWLINE the next baseline is one line height below the first box's bottom,
        // shifted by the same half-ascent-less-half-descent offset used for mid.
        const double y1 = mid + m + kLine - ascent() / 2 + descent() / 2;
        const double mid1 = y1 - ascent() / 2 + descent() / 2;
        EXPECT_NEAR(r[1].y1, mid1 - m, 1e-9);
        // With BLOCKBOXPCT=3 the box bottom reaches two more line heights below the baseline than
        // the 1% box does. The unreadable BLOCKMARGINPCT leaves the margin at half a line.
        EXPECT_NEAR(r[1].y2, y1 + m + 2 * kLine, 1e-9);
        EXPECT_NEAR(marker(p).x, 0.5, 1e-9);
        EXPECT_NEAR(marker(p).y, y1, 1e-9);
    }
}

TEST(PrintQvlLayout, RuleSymbolsAndCharacters) {
    {
        const Printed p = printTemplate("PENSIZE=5\nTABTO=2\nFULLLINE\nTEXTONLINE=m\n");
        const auto pens = opsOf<platform::op::SetPen>(p.doc.pages[0]);
        ASSERT_FALSE(pens.empty());
        // PENSIZE=5 becomes 0.05 in, so the unit is hundredths of an inch.
        EXPECT_NEAR(pens.back().width, 0.05, 1e-9);
        const auto lines = opsOf<platform::op::Line>(p.doc.pages[0]);
        ASSERT_EQ(lines.size(), 1u);
        // The rule spans the 0.5 to 8.0 width between the margins, half a line above the baseline,
        // whatever TABTO set.
        const double y = homeY() - kLine / 2;
        EXPECT_NEAR(lines[0].x1, 0.5, 1e-9);
        EXPECT_NEAR(lines[0].x2, 8.0, 1e-9);
        EXPECT_NEAR(lines[0].y1, y, 1e-9);
        EXPECT_NEAR(lines[0].y2, y, 1e-9);
        EXPECT_NEAR(marker(p).x, 2.0, 1e-9); // the position stays
    }
    // CHAR=423 prints the same byte as 167 (423 − 256), CHAR=256 prints no text, and an unreadable
    // code prints nothing.
    runCases({
        {"CHAR=167\nSECTION\n", {}, "\xA7|\xA7"},
        {"CHAR=abc\n", {}, ""},
        {"CHAR=423\n", {}, "\xA7"},
        {"CHAR=256\nTEXTONLINE=m\n", {}, "m"},
        {"COPYRIGHT\nREGISTERED\nTRADEMARK\nPARAGRAPH\nCENTS\nEURO\nPOUND\nYEN\n",
         {},
         "\xA9|\xAE|\x99|\xB6|\xA2|\x80|\xA3|\xA5"},
    });
    // BULLET in "Symbol" at the whole point size, then the font as it was.
    const Printed p = printTemplate("BOLD=ON\nFONTSIZE=11\nBULLET\nTEXTONLINE=x\n");
    auto at = fontedTexts(p.doc.pages[0]);
    // Single blanks are printed as their own items; dropping them leaves only the bullet and the
    // x.
    std::erase_if(at, [](const auto& t) { return t.first == " "; });
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].first, "\x95");
    EXPECT_EQ(at[0].second.name, "Symbol");
    EXPECT_EQ(at[0].second.size, 11);
    // The bullet takes the size of the current font but not its bold.
    EXPECT_FALSE(at[0].second.bold);
    EXPECT_EQ(at[1].second.name, "Times New Roman");
    EXPECT_TRUE(at[1].second.bold);
    EXPECT_EQ(at[1].second.size, 11);
}

TEST(PrintQvlLayout, Pictures) {
    const std::string logoPath = std::string(QV_TEST_DATA) + "/letters/Logo.BMP";
    // The file is stored as "Logo.BMP", yet the first template asks for "logo.bmp" and still gets
    // one image, so the lookup ignores case.
    const Files logo = {{"Logo.BMP", readFile(logoPath)}};
    platform::Bitmap bmp;
    ASSERT_TRUE(bmp.loadFromFile(logoPath));
    const double w = bmp.width(), h = bmp.height();
    {
        // Page-stream output: each bitmap pixel is IMAGESCALE points.
        const Printed p =
            printTemplate("IMAGESCALE=1.8\nTABTO=2\nIMAGE=logo.bmp\nTEXTONLINE=m\n", {}, 1, logo);
        const auto images = opsOf<platform::op::Image>(p.doc.pages[0]);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NEAR(images[0].x, 2.0, 1e-9);
        EXPECT_NEAR(images[0].y, homeY(), 1e-9);
        // 1.8 points per pixel, divided by 72, gives the drawn size in inches.
        EXPECT_NEAR(images[0].width, w * 1.8 / 72, 1e-9);
        EXPECT_NEAR(images[0].height, h * 1.8 / 72, 1e-9);
        // Drawing the picture leaves x at 2.0, and the image's y is the baseline.
        EXPECT_NEAR(marker(p).x, 2.0, 1e-9);
    }
    {
        const Printed p = printTemplate("IMAGESCALE=bad\nIMAGE=Logo.BMP\n", {}, 1, logo);
        const auto images = opsOf<platform::op::Image>(p.doc.pages[0]);
        ASSERT_EQ(images.size(), 1u);
        // An unreadable IMAGESCALE leaves the scale at 2.5 points per pixel.
        EXPECT_NEAR(images[0].width, w * 2.5 / 72, 1e-9);
    }
    // A missing picture draws nothing but the letter counts as printed: the
    // second letter starts a new page.
    const Printed missing = printTemplate("IMAGE=Missing.BMP\n", {}, 2, {{"Bad.BMP", "BM not a bitmap"}});
    EXPECT_EQ(missing.doc.pages.size(), 2u);
    EXPECT_TRUE(opsOf<platform::op::Image>(missing.doc.pages[0]).empty());
    // A file that is present but is not a bitmap also draws nothing.
    const Printed bad = printTemplate("IMAGE=Bad.BMP\n", {}, 1, {{"Bad.BMP", "BM not a bitmap"}});
    EXPECT_TRUE(opsOf<platform::op::Image>(bad.doc.pages[0]).empty());
}

TEST(PrintQvlLayout, Includes) {
    // Only "TEXT=f1 [Name]" and "  TEXT=f2" produce output; the "#" and ";" lines and the blank
    // line print nothing.
    const Files footer = {{"Footer.QLT", "TEXT=f1 [Name]\n#TEXT=left out\n;comment\n\n  TEXT=f2\n"}};
    {
        const Printed p = printTemplate("TEXT=a\nINCLUDE=Footer.QLT\nTEXT=b\n", {{"Name", "Bo"}}, 3, footer);
        ASSERT_EQ(p.doc.pages.size(), 3u);
        // Three letters give three pages, and each page repeats the include in full.
        for (const auto& page : p.doc.pages) {
            const std::string t = pageText(page);
            // rfind at position 0 is a starts-with check. The path between this prefix and the
            // tail below is not compared.
            EXPECT_EQ(t.rfind("a|*** INCLUDE command start|*** INCLUDE file found OK: '", 0), 0u) << t;
            // Included lines are not trimmed: "  TEXT=f2" is no command.
            const std::string tail = "/Footer.QLT'|f1 Bo|*** Invalid command: '  TEXT' param='f2'|b";
            ASSERT_GE(t.size(), tail.size());
            EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << t;
        }
    }
    // Included in a false block: the file is still read, its lines run under the gate.
    EXPECT_EQ(printTemplate("TEXTFLDSTART=Missing\nINCLUDE=Footer.QLT\nTEXTFLDEND\nTEXT=b\n", {}, 1, footer)
                  .text.find("f1"),
              std::string::npos);
    {
        const Printed p = printTemplate("INCLUDE=Nope.QLT\n");
        EXPECT_NE(p.text.find("*** INCLUDE command start|*** INCLUDE file not found: '"), std::string::npos);
        EXPECT_NE(p.text.find("/Nope.QLT'"), std::string::npos);
    }
    // A file that includes itself stops at the nesting limit.
    {
        const Printed p = printTemplate("INCLUDE=Self.QLT\nTEXT=end\n", {}, 1,
                                        {{"Self.QLT", "TEXT=s\nINCLUDE=Self.QLT\n"}});
        // The self-include prints "s" 16 times before the limit. The limit is reported once as a
        // not-found include, and the outer template still reaches "end".
        EXPECT_EQ(textCount(p.doc, "s"), 16u);
        EXPECT_EQ(occurrences(p.text, "*** INCLUDE file not found"), 1u);
        EXPECT_EQ(p.text.substr(p.text.size() - 3), "end");
    }
    // At most 1,000 includes in one run.
    {
        std::string tpl;
        for (int i = 0; i < 1002; ++i)
            tpl += "INCLUDE=Leaf.QLT\n";
        const Printed p = printTemplate(tpl, {}, 1, {{"Leaf.QLT", "TEXT=leaf\n"}});
        // Includes 1001 and 1002 are refused, and each is reported as not found.
        EXPECT_EQ(textCount(p.doc, "leaf"), 1000u);
        EXPECT_EQ(occurrences(p.text, "*** INCLUDE file not found"), 2u);
    }
}

TEST(PrintQvlLayout, PageStateCarriesOverToTheNextLetter) {
    TempDir dir;
    dir.write("First.QLT", "BLOCKWIDTH=4.0\nMAP=G:A=Excellent\nTEXTBLOCK=a b\n");
    dir.write("Second.QLT", "TEXTBLOCK=c d\nTEXT=[MAP=G]\n");
    // Both letters go in one request. The block width and the MAP table set by First are still in
    // force when Second prints.
    const JobRun r = runLetters(
        dir.path, letterData({{{"QVLTemplateName", "First"}}, {{"QVLTemplateName", "Second"}, {"G", "A"}}}));
    // One output record holds both letters, one page each.
    ASSERT_EQ(r.records.size(), 1u);
    const platform::Document doc = document(r.records[0]);
    ASSERT_EQ(doc.pages.size(), 2u);
    const auto second = opsOf<platform::op::BlockText>(doc.pages[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].width, 4.0, 1e-9);
    // [MAP=G] looks up G's value A in the table First defined and prints Excellent.
    EXPECT_EQ(pageText(doc.pages[1]), "c d|Excellent");
}

TEST(PrintQvlLayout, ExtremeNumbersInTemplatesAndDataEndCleanly) {
    // Each line pushes a number to the edge of int or double range, both in commands and in field
    // functions fed N = -2147483648.
    const std::string tpl = "FONTSIZE=2147483647\nTEXT=big\nFONTSIZE=10\nPENSIZE=-2147483648\nFULLLINE\n"
                            "GOTOLASTLINEX=2147483647\nBLOCKBOX=2147483647\nBLOCKBOXPCT=-2147483648\n"
                            "CHAR=-2147483648\nMINUSONE=-2147483648\nCHECKBOXMARGINPCT=1e308\nCHECKEDBOX\n"
                            "IMAGESCALE=1e308\nIMAGE=Logo.BMP\nINCX=1e308\nYPOS=1e308\nTEXT=far\nYPOS=1\n"
                            "COLSET=2147483647:1\nCOLTEXT=-2147483648:x\nBLOCKMARGINPCT=1e308\n"
                            "BLOCKSHADEPCT=1e308\nTEXT=[MINUSONE=N][$COL=2147483647,N][DATEPLUS=TODAY,N]"
                            "[PLURAL=N][DATEFULL=D][MATH=I=N*N*N]\nTEXT=end\n";
    const Files logo = {{"Logo.BMP", readFile(std::string(QV_TEST_DATA) + "/letters/Logo.BMP")}};
    // The same template runs with PDF output off and on.
    for (const bool pdf : {false, true}) {
        TempDir dir;
        dir.write("T.QLT", tpl);
        for (const auto& [name, content] : logo)
            dir.write(name, content);
        RunOptions opt;
        opt.pdf = pdf;
        const JobRun r = runLetters(
            dir.path, letterData({{{"QVLTemplateName", "T"}, {"N", "-2147483648"}, {"D", "99999999"}}}), opt);
        // Either a well-formed record or a reported failure of the pass: never a crash.
        EXPECT_TRUE(r.wellFormed);
        // The buffer's first character is the record count as a digit, and it must match the
        // number of records parsed.
        EXPECT_EQ(r.buffer[0] - '0', static_cast<int>(r.records.size()));
    }
}
