#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageWriter.h"

using namespace platform;

namespace {

// Arial 10: Windows ascent 1854 and descent 434 of 2048 units, in inches.
constexpr double kAsc10 = 1854 * 10 / 2048.0 / 72;
constexpr double kDesc10 = 434 * 10 / 2048.0 / 72;
// Courier New 12: every glyph 1229 units wide.
constexpr double kMono12 = 1229 * 12 / 2048.0 / 72;

// Runs a handler on a fresh writer into a memory stream and returns the document.
struct WriterRun {
    PageWriter w;
    MemoryStream out;
    WriterRun() {
        w.setStreamMode(StreamMode::User);
        w.setStream(&out);
    }
    const Document& operator()(std::function<void(PageWriter&)> draw) {
        w.onPrint = std::move(draw);
        w.execute();
        return w.document();
    }
};

template <class T> std::vector<T> opsOf(const Page& p) {
    std::vector<T> r;
    for (const Op& o : p.ops)
        if (auto* t = std::get_if<T>(&o)) r.push_back(*t);
    return r;
}

double width(const FontSpec& f, std::string_view s) {
    return FontCatalog::instance().textWidth(f, s) / 72;
}

FontSpec courier12() {
    FontSpec f;
    f.name = "Courier New";
    f.size = 12;
    return f;
}

} // namespace

TEST(PageWriter, DefaultsHomeAndLines) {
    WriterRun run;
    run.w.setMargins(0.5, 0.75, 1.0, 0.25);
    run([](PageWriter& w) {
        EXPECT_EQ(w.pageNumber(), 1);
        EXPECT_EQ(w.fontName(), "Arial");
        EXPECT_DOUBLE_EQ(w.fontSize(), 10);
        EXPECT_DOUBLE_EQ(w.pageWidth(), 8.5);
        EXPECT_DOUBLE_EQ(w.pageHeight(), 11);
        // Execute starts at home: left margin, top margin plus the ascent.
        EXPECT_DOUBLE_EQ(w.xPos(), 0.5);
        EXPECT_DOUBLE_EQ(w.yPos(), 1.0 + kAsc10);
        EXPECT_DOUBLE_EQ(w.fontAscent(), kAsc10);
        EXPECT_DOUBLE_EQ(w.fontDescent(), kDesc10);
        EXPECT_DOUBLE_EQ(w.lineHeight(), 10 / 60.0);
        EXPECT_DOUBLE_EQ(w.pen().width, 0.01);
        EXPECT_FALSE(w.brush().solid);

        w.gotoXY(3, 4);
        w.newLine();
        EXPECT_DOUBLE_EQ(w.xPos(), 0.5);
        EXPECT_DOUBLE_EQ(w.yPos(), 4 + 10 / 60.0);
        w.setFont("Times New Roman", 12); // line height follows the font
        w.newLine();
        EXPECT_DOUBLE_EQ(w.yPos(), 4 + 10 / 60.0 + 0.2);
        w.setLineHeightMethod(LineHeightMethod::LinesPerInch);
        w.setLinesPerInch(8);
        EXPECT_DOUBLE_EQ(w.lineHeight(), 0.125);
        w.setLineHeightMethod(LineHeightMethod::Font);
        EXPECT_DOUBLE_EQ(w.lineHeight(), 0.2);

        w.newPage();
        EXPECT_EQ(w.pageNumber(), 2);
        EXPECT_DOUBLE_EQ(w.xPos(), 0.5);
        EXPECT_DOUBLE_EQ(w.yPos(), 1.0 + FontCatalog::instance().ascent(w.font()) / 72);
    });
    EXPECT_EQ(run.w.document().pages.size(), 2u);
}

TEST(PageWriter, PaperAndOrientationAreRecordedPerPage) {
    WriterRun run;
    EXPECT_FALSE(run.w.selectPaper("A4"));
    EXPECT_TRUE(run.w.selectPaper("legal"));
    run.w.setOrientation(Orientation::Landscape);
    EXPECT_DOUBLE_EQ(run.w.pageWidth(), 14);
    const Document& doc = run([](PageWriter& w) {
        EXPECT_DOUBLE_EQ(w.pageWidth(), 14);
        w.selectPaper("LETTER"); // applies from the next page on
        w.setOrientation(Orientation::Portrait);
        EXPECT_DOUBLE_EQ(w.pageHeight(), 8.5);
        w.newPage();
        EXPECT_DOUBLE_EQ(w.pageHeight(), 11);
    });
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].paperName, "LEGAL");
    EXPECT_EQ(doc.pages[0].orientation, Orientation::Landscape);
    EXPECT_DOUBLE_EQ(doc.pages[0].width, 14);
    EXPECT_DOUBLE_EQ(doc.pages[0].height, 8.5);
    EXPECT_EQ(doc.pages[1].paperName, "LETTER");
    EXPECT_DOUBLE_EQ(doc.pages[1].width, 8.5);
    EXPECT_DOUBLE_EQ(doc.pages[1].height, 11);
}

TEST(PageWriter, PrintPutsTheBaselineAtYAndAdvancesX) {
    WriterRun run;
    const std::string longText(400, 'W');
    const Document& doc = run([&](PageWriter& w) {
        w.gotoXY(1, 2);
        w.print("Hello");
        EXPECT_DOUBLE_EQ(w.xPos(), 1 + width(w.font(), "Hello"));
        w.setBold(true);
        w.print(longText); // far past the paper: never cut
        w.print("");
    });
    const Page& p = doc.pages[0];
    auto texts = opsOf<op::Text>(p);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0].x, 1);
    EXPECT_DOUBLE_EQ(texts[0].y, 2);
    EXPECT_EQ(texts[1].text, longText);
    // The default font needs no font op; the bold one does, before its text.
    auto fonts = opsOf<op::SetFont>(p);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(fonts[0].font.bold);
    EXPECT_TRUE(std::holds_alternative<op::SetFont>(p.ops[1]));
}

TEST(PageWriter, SetFontResetsStylesAndKeepsSizeWhenNotPositive) {
    WriterRun run;
    run([](PageWriter& w) {
        w.setBold(true);
        w.setItalic(true);
        w.setUnderline(true);
        w.setStrikeout(true);
        w.setSuperscript(true);
        w.setFontColor(0xFFFFFF);
        w.setCharset(2);
        w.setFont("Courier New", 0);
        EXPECT_EQ(w.fontName(), "Courier New");
        EXPECT_DOUBLE_EQ(w.fontSize(), 10);
        EXPECT_FALSE(w.bold() || w.italic() || w.underline() || w.strikeout() || w.superscript());
        EXPECT_EQ(w.fontColor(), 0u);
        EXPECT_EQ(w.charset(), 2);
        w.setFont("Arial", -3);
        EXPECT_DOUBLE_EQ(w.fontSize(), 10);
        w.setFontSize(14);
        EXPECT_DOUBLE_EQ(w.lineHeight(), 14 / 60.0);
    });
}

TEST(PageWriter, FontStackSlotsAndPositionStackSlots) {
    WriterRun run;
    run([](PageWriter& w) {
        EXPECT_FALSE(w.popFont());
        EXPECT_FALSE(w.restoreFont(1));
        w.setFont("Times New Roman", 9);
        w.setBold(true);
        w.pushFont();
        w.saveFont(1);
        w.setFont("Symbol", 11);
        EXPECT_TRUE(w.popFont());
        EXPECT_EQ(w.fontName(), "Times New Roman");
        EXPECT_TRUE(w.bold());
        w.setFont("Arial", 20);
        EXPECT_TRUE(w.restoreFont(1));
        EXPECT_DOUBLE_EQ(w.fontSize(), 9);
        EXPECT_TRUE(w.bold());
        EXPECT_TRUE(w.restoreFont(1)); // a slot stays filled

        EXPECT_FALSE(w.restorePos());
        EXPECT_FALSE(w.restorePos(3));
        w.gotoXY(1, 1);
        w.savePos();
        w.gotoXY(2, 2);
        w.savePos();
        w.savePos(3);
        w.gotoXY(9, 9);
        EXPECT_TRUE(w.restorePos());
        EXPECT_DOUBLE_EQ(w.xPos(), 2);
        EXPECT_TRUE(w.popPos());
        EXPECT_DOUBLE_EQ(w.yPos(), 1);
        EXPECT_FALSE(w.restorePos());
        EXPECT_TRUE(w.restorePos(3));
        EXPECT_DOUBLE_EQ(w.xPos(), 2);
    });
}

TEST(PageWriter, TabCellsPlaceTextByJustificationAndMargin) {
    // The footer of the reports: three cells spanning 0.25 .. 8.25.
    WriterRun run;
    run.w.setMarginLeft(0.4);
    const FontSpec f = courier12();
    const double w4 = 4 * kMono12; // "ABCD"
    const Document& doc = run([&](PageWriter& w) {
        w.setFont("Courier New", 12);
        w.setTab(0.25, Justify::Left, 2.0);
        w.setTab(PageWriter::TabAfterPrevious, Justify::Center, 4.0);
        w.setTab(-5, Justify::Right, 2.0, 0.1);
        w.setTab(PageWriter::TabAfterPrevious, Justify::Left, 1.0, 0.1);
        ASSERT_EQ(w.tabs().size(), 4u);
        EXPECT_DOUBLE_EQ(w.tabs()[1].pos, 2.25);
        EXPECT_DOUBLE_EQ(w.tabs()[2].pos, 6.25);
        EXPECT_DOUBLE_EQ(w.tabs()[3].pos, 8.25);
        w.setYPos(3);
        const double ends[] = {0.25 + w4, 2.25 + (4 - w4) / 2 + w4, 8.25 - 0.1, 8.35 + w4};
        for (double end : ends) {
            w.tab("ABCD");
            EXPECT_NEAR(w.xPos(), end, 1e-12);
        }
        const double x = w.xPos();
        w.tab("lost"); // no stop left: nothing, X stays
        EXPECT_DOUBLE_EQ(w.xPos(), x);
        // A stop set first "after the previous" starts at the left margin.
        w.clearTabs();
        w.setTab(PageWriter::TabAfterPrevious, Justify::Left, 1.0);
        EXPECT_DOUBLE_EQ(w.tabs()[0].pos, 0.4);
    });
    auto texts = opsOf<op::Text>(doc.pages[0]);
    ASSERT_EQ(texts.size(), 4u);
    const double starts[] = {0.25, 2.25 + (4 - w4) / 2, 8.25 - 0.1 - w4, 8.35};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(texts[i].x, starts[i], 1e-12) << i;
        EXPECT_DOUBLE_EQ(texts[i].y, 3);
        EXPECT_EQ(texts[i].text, "ABCD");
    }
    (void)f;
}

TEST(PageWriter, TabCutsTextFromItsEndToTheRoom) {
    struct Case {
        double width, margin;
        const char* text;
        const char* printed;
        const char* font = "Courier New";
        double size = 12;
    };
    // Courier New 12: each character kMono12 wide; room = width - 2 x margin. A text that
    // overflows the room by less than half a point is not cut.
    constexpr double kPt = 1.0 / 72;
    const Case cases[] = {
        {0.55, 0.025, "ABCDEFG", "ABCDE"},    // five characters overflow the room of 0.5 by 0.006 pt
        {5 * kMono12, 0, "ABCDEFG", "ABCDE"}, // exactly five
        {5 * kMono12 - 0.49 * kPt, 0, "ABCDEFG", "ABCDE"},
        {5 * kMono12 - 0.51 * kPt, 0, "ABCDEFG", "ABCD"},
        {4.5 * kMono12, 0, "ABCDEFG", "ABCD"}, // half a character too wide
        {0.45, 0, "12345-6789", "1234"},       // a ZIP+4 far too wide for its cell
        {1.0, 0, "AB", "AB"},
        {0.2, 0.1, "ABC", ""}, // no room at all
        {0.1, 0.2, "ABC", ""}, // margins wider than the stop
        // The worksheet's heading: "Term" measures a hair over its cell.
        {0.30, 0, "Term", "Term", "Times New Roman", 10},
        {0.30, 0, "Terms", "Term", "Times New Roman", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        FontSpec f;
        f.name = c.font;
        f.size = c.size;
        WriterRun run;
        const Document& doc = run([&](PageWriter& w) {
            w.setFont(c.font, c.size);
            w.setTab(1.0, Justify::Left, c.width, c.margin);
            w.tab(c.text);
            EXPECT_NEAR(w.xPos(), 1.0 + c.margin + width(f, c.printed), 1e-12);
        });
        auto texts = opsOf<op::Text>(doc.pages[0]);
        if (*c.printed == 0) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, c.printed);
        }
    }
}

TEST(PageWriter, TabDrawsShadeAndBoxLinesForAnEmptyText) {
    WriterRun run;
    const Document& doc = run([](PageWriter& w) {
        w.setYPos(2);
        w.setTab(1.0, Justify::Center, 3.0, 0, boxline::All, 15);
        w.setTab(-1, Justify::Left, 1.0, 0, boxline::Bottom | boxline::Left, 0);
        w.tab("");
        EXPECT_DOUBLE_EQ(w.xPos(), 2.5); // the centre of the empty text
        w.tab("");
    });
    const Page& p = doc.pages[0];
    // Cell: one line height, the ascent-plus-descent box centred in it.
    const double lh = 10 / 60.0;
    const double top = 2 - kAsc10 - (lh - kAsc10 - kDesc10) / 2, bottom = top + lh;
    ASSERT_EQ(p.ops.size(), 7u);
    auto shade = std::get<op::Shade>(p.ops[0]);
    EXPECT_DOUBLE_EQ(shade.x1, 1);
    EXPECT_DOUBLE_EQ(shade.x2, 4);
    EXPECT_DOUBLE_EQ(shade.y1, top);
    EXPECT_DOUBLE_EQ(shade.y2, bottom);
    EXPECT_EQ(shade.percent, 15);
    const op::Line want[] = {{1, top, 1, bottom},    {4, top, 4, bottom}, {1, top, 4, top},
                             {1, bottom, 4, bottom}, {4, top, 4, bottom}, {4, bottom, 5, bottom}};
    for (size_t i = 0; i < 6; ++i) {
        auto l = std::get<op::Line>(p.ops[i + 1]);
        EXPECT_DOUBLE_EQ(l.x1, want[i].x1) << i;
        EXPECT_DOUBLE_EQ(l.y1, want[i].y1) << i;
        EXPECT_DOUBLE_EQ(l.x2, want[i].x2) << i;
        EXPECT_DOUBLE_EQ(l.y2, want[i].y2) << i;
    }
}

// Boxed cells on consecutive lines of different font sizes: each line's box starts at the
// bottom of the box above, below that line's text, and ends where its own line step ends;
// the sides of the stacked boxes join without gap or overlap.
TEST(PageWriter, BoxesOfLinesInDifferentSizesJoin) {
    struct Stack {
        const char* family;
        std::vector<double> sizes; // one line each
        bool fontFirst;            // the next line's font is set before the new line
    };
    const Stack stacks[] = {
        {"Times New Roman", {8, 10, 8}, false}, // a section bar between body rows
        {"Arial", {12, 8, 10}, false},          // a title, a spacer row, a row
        {"Arial", {10, 8, 14}, true},           {"Times New Roman", {6, 24, 6}, true},
        {"Courier New", {9, 9}, false},
    };
    for (const Stack& s : stacks) {
        SCOPED_TRACE(std::string(s.family) + (s.fontFirst ? ", font first" : ", new line first"));
        WriterRun run;
        std::vector<FontSpec> fonts;
        std::vector<double> tops, bottoms;
        const Document& doc = run([&](PageWriter& w) {
            w.setYPos(2);
            w.setTab(1, Justify::Left, 3, 0.05, boxline::Left | boxline::Right | boxline::Top);
            for (size_t i = 0; i < s.sizes.size(); ++i) {
                if (i > 0 && !s.fontFirst) w.newLine();
                w.setFont(s.family, s.sizes[i]);
                if (i > 0 && s.fontFirst) w.newLine();
                fonts.push_back(w.font());
                tops.push_back(w.cellTop(1, 4));
                bottoms.push_back(w.cellBottom());
                w.tab("Typography gjpq");
            }
        });
        const auto text = opsOf<op::Text>(doc.pages[0]);
        const auto lines = opsOf<op::Line>(doc.pages[0]);
        ASSERT_EQ(text.size(), s.sizes.size());
        ASSERT_EQ(lines.size(), 3 * s.sizes.size()); // left, right and top of each cell
        auto& fc = FontCatalog::instance();
        for (size_t i = 0; i < s.sizes.size(); ++i) {
            const op::Line &left = lines[3 * i], &right = lines[3 * i + 1], &top = lines[3 * i + 2];
            EXPECT_EQ(left.y1, tops[i]);
            EXPECT_EQ(left.y2, bottoms[i]);
            EXPECT_EQ(right.y1, tops[i]);
            EXPECT_EQ(right.y2, bottoms[i]);
            EXPECT_EQ(top.y1, tops[i]);
            // The line's own text lies above its box's end.
            EXPECT_GE(bottoms[i], text[i].y + fc.descent(fonts[i]) / 72) << i;
            if (i == 0) continue;
            // The sides join the box above; the top rule runs below the text above.
            EXPECT_EQ(tops[i], bottoms[i - 1]) << i;
            EXPECT_GE(tops[i], text[i - 1].y + fc.descent(fonts[i - 1]) / 72) << i;
            EXPECT_LT(tops[i], text[i].y) << i;
        }
    }
}

// A boxed 10 pt cell (1 to 4 inches) below lines of other sizes, as the page stream has
// it: its own band, unless the line right above drew a box across it (then joined to that
// box) or text reaching into that band (then half the pen's width below its descent).
TEST(PageWriter, CellMovesOnlyForWhatTheLineAboveDrew) {
    enum Draw { Nothing, Text, Box, BoxAside };
    enum Top { OwnBand, BelowText, JoinsBox };
    struct Line {
        double size;
        Draw draw;
    };
    struct Case {
        const char* name;
        std::vector<Line> above; // from the top; the new line is taken in each one's font
        Top top;
    };
    const Case cases[] = {
        {"a section bar after an empty 8 pt line", {{8, Nothing}}, OwnBand},
        {"after 8 pt text whose descent reaches into the band", {{8, Text}}, BelowText},
        {"after 12 pt text ending above the band", {{12, Text}}, OwnBand},
        {"after a 30 pt line", {{30, Text}}, OwnBand},
        {"after a 30 pt line further up", {{30, Text}, {8, Nothing}}, OwnBand},
        {"after a boxed 30 pt line further up", {{30, Box}, {8, Nothing}}, OwnBand},
        {"after a boxed 12 pt line", {{12, Box}}, JoinsBox},
        {"after a boxed 8 pt line", {{8, Box}}, JoinsBox},
        {"after a 12 pt box beside it", {{12, BoxAside}}, OwnBand},
        {"one size: text above", {{10, Text}}, OwnBand},
        {"one size: a box above", {{10, Box}}, JoinsBox},
    };
    auto& fc = FontCatalog::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriterRun run;
        FontSpec aboveFont;
        const Document& doc = run([&](PageWriter& w) {
            w.setYPos(2);
            w.setTab(1, Justify::Left, 3, 0.05, boxline::All, 15);
            for (const Line& l : c.above) {
                w.setFont("Arial", l.size);
                aboveFont = w.font();
                if (l.draw == Text) w.print("Typography gjpq");
                if (l.draw == Box) w.tab("Box gjpq");
                if (l.draw == BoxAside) {
                    w.pushTabs();
                    w.clearTabs();
                    w.setTab(5, Justify::Left, 2, 0.05, boxline::All);
                    w.tab("Box gjpq");
                    w.popTabs();
                }
                w.newLine();
            }
            w.setFont("Arial", 10);
            w.tab("Cell gjpq");
        });
        const auto texts = opsOf<op::Text>(doc.pages[0]);
        const auto shades = opsOf<op::Shade>(doc.pages[0]);
        const auto lines = opsOf<op::Line>(doc.pages[0]);
        ASSERT_FALSE(texts.empty());
        ASSERT_GE(lines.size(), 4u);
        const double y = texts.back().y, lh = 10 / 60.0;
        const double bottom = y + (lh - kAsc10 + kDesc10) / 2;
        const op::Line left = lines[lines.size() - 4], top = lines[lines.size() - 2];
        const op::Shade shade = shades.back();
        EXPECT_NEAR(y, 2 + (c.above.size() == 1 ? c.above[0].size / 60 : 0.5 + 8 / 60.0), 1e-12);
        EXPECT_EQ(shade.y2, bottom);
        EXPECT_EQ(left.y2, bottom);
        EXPECT_EQ(left.y1, shade.y1);
        EXPECT_EQ(top.y1, shade.y1);
        const double textAbove = y - c.above.back().size / 60 + fc.descent(aboveFont) / 72;
        switch (c.top) {
        case OwnBand:
            EXPECT_NEAR(shade.y1, bottom - lh, 1e-12);
            break;
        case BelowText:
            // Half the pen's width (the thinnest, 0.01 inch) below the descent.
            EXPECT_GT(textAbove, bottom - lh);
            EXPECT_NEAR(shade.y1, textAbove + 0.005, 1e-12);
            break;
        case JoinsBox:
            // The left side of the box above ends where this one starts.
            EXPECT_EQ(shade.y1, lines[lines.size() - 8].y2);
            break;
        }
        // Never through the text above.
        if (c.above.back().draw != Nothing) {
            EXPECT_GE(shade.y1, textAbove - 1e-12);
        }
    }
}

// Lines of one font size: every band starts where the one above ended, boxed or not, and
// is one line height high.
TEST(PageWriter, BandsOfOneSizeFollowEachOther) {
    for (const char* family : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(family);
        WriterRun run;
        std::vector<double> tops, bottoms;
        run([&](PageWriter& w) {
            w.setFont(family, 9);
            w.setYPos(2);
            w.setTab(1, Justify::Left, 3, 0, boxline::Left);
            w.setTab(5, Justify::Left, 1, 0);
            for (int i = 0; i < 6; ++i) {
                if (i > 0) w.newLine();
                tops.push_back(w.cellTop(1, 4));
                bottoms.push_back(w.cellBottom());
                if (i % 3 == 0) w.tab("boxed gjpq");
                if (i % 3 == 1) w.print("text gjpq");
                // a third kind of line draws nothing
            }
        });
        for (size_t i = 0; i < tops.size(); ++i) {
            EXPECT_NEAR(bottoms[i] - tops[i], 9 / 60.0, 1e-12) << i;
            if (i > 0) {
                EXPECT_NEAR(tops[i], bottoms[i - 1], 1e-12) << i;
            }
        }
    }
}

// Only a new line from the line above moves a cell: at home, after Y was moved, on a new
// page, or below a line that reaches past the new baseline, the cell is one line height
// high, the font's ascent-plus-descent box centred in it.
TEST(PageWriter, CellWithoutALineAboveIsOneLineHigh) {
    WriterRun run;
    run([](PageWriter& w) {
        auto oneLineHigh = [&w](const char* where) {
            EXPECT_NEAR(w.cellBottom() - w.cellTop(1, 2), w.lineHeight(), 1e-12) << where;
            EXPECT_NEAR(w.cellBottom(), w.yPos() + (w.lineHeight() - w.fontAscent() + w.fontDescent()) / 2,
                        1e-12)
                << where;
        };
        oneLineHigh("home");
        w.setFont("Arial", 20);
        w.print("big");
        w.setFont("Arial", 10);
        w.newLine();
        EXPECT_LT(w.cellBottom() - w.cellTop(1, 2), w.lineHeight()); // below the 20 pt line
        w.setYPos(w.yPos() + 0.5);
        oneLineHigh("Y moved");
        w.setFont("Arial", 40);
        w.print("huge");
        w.setFont("Arial", 6); // a line step above the 40 pt descent
        w.newLine();
        oneLineHigh("below a line reaching past the baseline");
        w.newPage();
        oneLineHigh("new page");
    });
}

TEST(PageWriter, NextStopStartsOverOnNewLineHomeClearAndRestore) {
    WriterRun run;
    const Document& doc = run([](PageWriter& w) {
        w.setTab(1, Justify::Left, 1);
        w.setTab(2, Justify::Left, 1);
        w.saveTabs(1);
        w.pushTabs();
        w.tab("a");
        w.newLine();
        w.tab("b"); // first stop again
        w.home();
        w.tab("c");
        w.tab("d");
        EXPECT_EQ(w.nextTab(), 2u);
        w.clearTabs();
        w.setTab(5, Justify::Left, 1);
        EXPECT_FALSE(w.restoreTabs(7));
        EXPECT_EQ(w.tabs().size(), 1u);
        w.tab("x");
        EXPECT_TRUE(w.restoreTabs(1));
        w.tab("e"); // slot 1 brought back, from its first stop
        w.clearTabs();
        EXPECT_TRUE(w.popTabs());
        EXPECT_FALSE(w.popTabs());
        w.tab("f");
        w.tab("g");
    });
    auto texts = opsOf<op::Text>(doc.pages[0]);
    const std::pair<const char*, double> want[] = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 2},
                                                   {"x", 5}, {"e", 1}, {"f", 1}, {"g", 2}};
    ASSERT_EQ(texts.size(), std::size(want));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, want[i].first);
        EXPECT_DOUBLE_EQ(texts[i].x, want[i].second) << want[i].first;
    }
}

TEST(PageWriter, PrintJustified) {
    WriterRun run;
    const FontSpec f = courier12();
    const Document& doc = run([&](PageWriter& w) {
        w.setFont("Courier New", 12);
        w.setYPos(5);
        w.printJustified("ABC", 1.0, Justify::Right, 0, 2.0);
        EXPECT_DOUBLE_EQ(w.xPos(), 3.0);
        w.printJustified("ABC", 1.0, Justify::Center, 0, 2.0);
        EXPECT_NEAR(w.xPos(), 2.0 + 1.5 * kMono12, 1e-12);
        w.printJustified("A B C", 1.0, Justify::Block, 0.25, 3.0);
        EXPECT_DOUBLE_EQ(w.xPos(), 3.75);
        w.printJustified("ABC", 1.0, Justify::Block, 0, 3.0);                        // no blank: left
        w.printJustified(std::string(60, ' ') + "x", 1.0, Justify::Block, 0, 3.0);   // too wide: left, whole
        w.printJustified("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1.0, Justify::Right, 0, 1.0); // never cut
    });
    const Page& p = doc.pages[0];
    auto texts = opsOf<op::Text>(p);
    auto blocks = opsOf<op::BlockText>(p);
    ASSERT_EQ(texts.size(), 5u);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(texts[0].x, 3.0 - 3 * kMono12, 1e-12);
    EXPECT_NEAR(texts[1].x, 2.0 - 1.5 * kMono12, 1e-12);
    EXPECT_DOUBLE_EQ(blocks[0].x, 1.25);
    EXPECT_DOUBLE_EQ(blocks[0].width, 2.5);
    EXPECT_DOUBLE_EQ(blocks[0].y, 5);
    EXPECT_EQ(blocks[0].text, "A B C");
    EXPECT_DOUBLE_EQ(texts[2].x, 1.0);
    EXPECT_DOUBLE_EQ(texts[3].x, 1.0);
    EXPECT_EQ(texts[4].text.size(), 26u);
    EXPECT_NEAR(texts[4].x, 2.0 - 26 * kMono12, 1e-12);
    (void)f;
}

TEST(PageWriter, PenBrushLinesRectanglesAndBitmaps) {
    WriterRun run;
    auto logo = std::make_shared<const Bitmap>(10, 5, 1);
    const Document& doc = run([&](PageWriter& w) {
        w.gotoXY(3, 3);
        w.moveTo(0.5, 1);
        w.lineTo(8, 1); // default pen: no pen op
        EXPECT_DOUBLE_EQ(w.lineX(), 8);
        w.setPen(0x000000, PenStyle::Solid, -5); // hundredths of an inch
        w.lineTo(8, 2);
        w.setPen(0xFF0000, PenStyle::Dotted, 1.5); // points
        w.setBrush(0xD8D8D8);
        w.rectangle(1, 1, 2, 2);
        w.rectangle(2, 2, 3, 3); // same pen and brush: no new ops
        w.clearBrush();
        w.setPen(0, PenStyle::Solid, 0);
        w.rectangle(1, 1, 2, 2);
        w.setOutputRestriction(OutputRestriction::Picture);
        w.printBitmap(1, 2, 1.8, 1.8, logo);
        w.printBitmap(1, 2, 0, 1, logo); // no size: nothing
        w.printBitmap(1, 2, 1, 1, Bitmap());
        EXPECT_DOUBLE_EQ(w.xPos(), 3); // the cursor never moved
        EXPECT_DOUBLE_EQ(w.yPos(), 3);
    });
    const Page& p = doc.pages[0];
    std::vector<std::string> kinds;
    for (const Op& o : p.ops) {
        const char* names[] = {"font", "text", "block", "pen", "brush", "line", "rect", "shade", "image"};
        kinds.push_back(names[o.index()]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"line", "pen", "line", "pen", "brush", "rect", "rect", "pen",
                                               "brush", "rect", "image"}));
    auto pens = opsOf<op::SetPen>(p);
    EXPECT_DOUBLE_EQ(pens[0].width, 0.05);
    EXPECT_DOUBLE_EQ(pens[1].width, 1.5 / 72);
    EXPECT_TRUE(pens[1].dotted);
    EXPECT_EQ(pens[1].color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(pens[2].width, 0.01);
    auto brushes = opsOf<op::SetBrush>(p);
    EXPECT_TRUE(brushes[0].solid);
    EXPECT_EQ(brushes[0].color, 0xD8D8D8u);
    EXPECT_FALSE(brushes[1].solid);
    auto lines = opsOf<op::Line>(p);
    EXPECT_DOUBLE_EQ(lines[1].x1, 8);
    EXPECT_DOUBLE_EQ(lines[1].y1, 1);
    EXPECT_DOUBLE_EQ(lines[1].y2, 2);
    auto img = opsOf<op::Image>(p).at(0);
    EXPECT_DOUBLE_EQ(img.x, 1);
    EXPECT_DOUBLE_EQ(img.y, 2);
    EXPECT_DOUBLE_EQ(img.width, 0.25); // 10 pixels x 1.8 points
    EXPECT_DOUBLE_EQ(img.height, 0.125);
    EXPECT_EQ(img.bitmap, logo);
}

TEST(PageWriter, ValuesTheStreamCannotCarryDrawNothing) {
    WriterRun run;
    const Document& doc = run([](PageWriter& w) {
        w.setXPos(std::nan(""));
        w.print("x");
        w.setXPos(1);
        w.setYPos(INFINITY);
        w.tab("x");
        w.setTab(1, Justify::Left, 1, 0, boxline::All, 50);
        w.tab("x");
        w.setYPos(2e6);
        w.printJustified("x y", 0, Justify::Block, 0, 5);
        w.moveTo(0, 0);
        w.lineTo(std::nan(""), 1);
        w.rectangle(0, 0, 1, -INFINITY);
        w.setFontSize(1e9);
        EXPECT_DOUBLE_EQ(w.fontSize(), 10);
    });
    EXPECT_TRUE(doc.pages[0].ops.empty());
    EXPECT_NO_THROW(readPageStream(run.out.data(), size_t(run.out.size())));
}

TEST(PageWriter, ExecuteWritesTheWholeStreamOverOldContent) {
    WriterRun run;
    run.w.setTitle("Loan \xE9 report");
    std::string old(100000, 'z');
    run.out.write(old);
    run([](PageWriter& w) {
        w.print("one");
        w.newPage();
        w.print("two");
    });
    // Exactly the document: no tail of the longer old content.
    Document back = readPageStream(run.out.data(), size_t(run.out.size()));
    EXPECT_EQ(back.title, "Loan \xE9 report");
    ASSERT_EQ(back.pages.size(), 2u);
    EXPECT_EQ(std::get<op::Text>(back.pages[1].ops.at(0)).text, "two");
    EXPECT_EQ(run.out.position(), run.out.size());

    // A second run on the same writer starts afresh from the defaults.
    run([](PageWriter& w) {
        EXPECT_EQ(w.pageNumber(), 1);
        EXPECT_TRUE(w.tabs().empty());
        EXPECT_EQ(w.fontName(), "Arial");
    });
    back = readPageStream(run.out.data(), size_t(run.out.size()));
    EXPECT_EQ(back.pages.size(), 1u);
}

// A caller that renders the pages itself: no page stream, and rendered pages give
// their memory back while the open page keeps drawing.
TEST(PageWriter, NoStreamModeAndReleasedPages) {
    PageWriter w;
    MemoryStream out;
    out.write(std::string("kept"));
    w.setStream(&out);
    w.setStreamMode(StreamMode::None);
    w.onPrint = [](PageWriter& pw) {
        pw.print("one");
        pw.newPage();
        pw.print("two");
        pw.releasePage(0);
        pw.releasePage(1); // the open page: still drawing
        pw.releasePage(7); // no such page
        EXPECT_TRUE(pw.document().pages[0].ops.empty());
        pw.print("three");
    };
    w.execute();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), size_t(out.size())), "kept");
    const Document& doc = w.document();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[0].ops.empty());
    EXPECT_EQ(doc.pages[0].paperName, "LETTER");
    ASSERT_EQ(doc.pages[1].ops.size(), 2u);
    EXPECT_EQ(std::get<op::Text>(doc.pages[1].ops[1]).text, "three");
    // Once the run is over the last page is finished too.
    w.releasePage(1);
    EXPECT_TRUE(w.document().pages[1].ops.empty());
}

TEST(PageWriter, FileModeAndFailures) {
    const std::string path = testing::TempDir() + "qv_pagewriter_test.xrp";
    std::filesystem::remove(path);
    PageWriter w;
    w.setStreamMode(StreamMode::File);
    w.setFileName(path);
    w.onPrint = [](PageWriter& pw) { pw.print("filed"); };
    w.execute();
    MemoryStream in;
    ASSERT_TRUE(in.loadFromFile(path));
    EXPECT_EQ(std::get<op::Text>(readPageStream(in).pages.at(0).ops.at(0)).text, "filed");
    std::filesystem::remove(path);

    w.setFileName("");
    EXPECT_THROW(w.execute(), std::runtime_error);
    w.setStreamMode(StreamMode::User);
    EXPECT_THROW(w.execute(), std::runtime_error); // no stream

    // Drawing outside a run is refused; a failing handler leaves the run.
    EXPECT_THROW(w.print("x"), std::logic_error);
    EXPECT_THROW(w.newPage(), std::logic_error);
    MemoryStream out;
    w.setStream(&out);
    w.onPrint = [](PageWriter&) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(w.execute(), std::runtime_error);
    EXPECT_FALSE(w.executing());
    EXPECT_EQ(out.size(), 0);
}
