// Template lines, text commands and text specifications, checked on the page
// stream the engine draws (PDF output off).
#include "test_printqvl_support.h"

using namespace qvltest;

TEST(PrintQvlText, LinesSplitAndDispatch) {
    runCases({
        {"text=Hello\n", {}, "*** Invalid command: 'text' param='Hello'"},
        {"FOO\n", {}, "*** Invalid command: 'FOO' param=''"},
        {"TEXT =x\n", {}, "*** Invalid command: 'TEXT ' param='x'"},
        {"#TEXT=hash\n", {}, "hash"},
        {"#\nTEXT=after a lone hash\n", {}, "after a lone hash"},
        {"TEXT=a=b\n", {}, "a=b"},
        {"TEXT=x:y\n", {}, "x:y"},
        {"TEXTFLD=cbScore:The score is [cbScore].\n", {{"cbScore", "700"}}, "The score is 700."},
        {"COLSET=1:1.0\nTEXTFLD=abc\n", {}, ""},
        {"TEXT=before\nEXIT\nTEXT=after\n", {}, "before"},
        {"TEXTFLDELSE\nTEXT=shown\n", {}, "shown"},
        {"TEXT=one\nPAPERSIZE=LEGAL\nTEXT=two\n", {}, "one|two"},
        {"; comment TEXT=x\n/* note */\nTEXT=hidden\n*/ end\nTEXT=kept\n***\n/x\n", {}, "kept"},
        {"TEXT=kept\nTEXT=no line end", {}, "kept"},
    });
}

TEST(PrintQvlText, TextSpecifications) {
    FixedClock clock({2010, 3, 15, 15, 5, 0});
    runCases({
        {"TEXT=Dear [FirstName] [LastName],\n", {{"FirstName", "Ann"}}, "Dear Ann ,"},
        {"TEXT=Total^[1^]\n", {}, "Total[1]"},
        {"TEXT=50^% off^\n", {}, "50% off"},
        {"TEXT=[Unit |Apt]\n", {{"Apt", "4B"}}, "Unit 4B"},
        {"TEXT=x[Unit |Apt]\n", {}, "x"},
        {"TEXT=[Val]\n", {{"Val", "A[1]"}}, "A"},
        {"TEXT=[Val]\n", {{"Val", "^[b"}}, "[b"},
        {"TEXT=[TOUPPER]walsh [TOCAMEL]ANNA marie\n", {}, "WALSH |Anna Marie"},
        {"TEXT=[TOLOWER]\xC9MILE \xC0 X\n", {}, "\xE9mile \xE0 x"},
        {"TEXT=tree[PLURAL=N]\n", {{"N", "1"}}, "tree"},
        {"TEXT=tree[PLURAL=N]\n", {{"N", "2"}}, "tree|s"},
        {"TEXT=tree[PLURAL=N]\n", {{"N", "x"}}, "tree|s"},
        {"TEXT=tree[PLURAL=N]\n", {}, "tree"},
        {"TEXT=[DATEPLUS=TODAY,30]\n", {}, "04/14/2010"},
        {"TEXT=[DATEPLUS=CloseDate,Days]\n",
         {{"CloseDate", "03/01/2010 12:00:00"}, {"Days", "-1"}},
         "02/28/2010"},
        {"TEXT=[DATEPLUS=12/31/2011,1]\n", {}, "01/01/2012"},
        {"TEXT=x[DATEPLUS=Closing]\n", {{"Closing", "03/01/2010"}}, "x"},
        {"TEXT=x[DATEPLUS=TODAY,-9999999]\n", {}, "x"},
        {"TEXT=[DATEFULL=Dob]\n", {{"Dob", "19650704"}}, "July 4, 1965"},
        {"TEXT=[DATEFULL=Dob]\n", {}, "March 15, 2010"},
        {"TEXT=[DATEDAY=D]/[DATEMONTH=D]/[DATEYEAR=D]\n", {{"D", "03/05/2011"}}, "5/|March/|2011"},
        {"TEXT=[TODAYMONTH] [TODAYMONUM] [TODAYDAY] [TODAYYEAR] [TIMENOW]\n",
         {},
         "March |03 |15 |2010 |3:05PM"},
        {"TEXT=[TODAYFULL]\n", {}, "March 15, 2010"},
        {"TEXT=[$COL=10,Amt]\n", {{"Amt", "1234.5"}}, "  1,234.50"},
        {"TEXT=[$COL=3,Amt]\n", {{"Amt", "1234.5"}}, "1,2"},
        {"TEXT=[$COL=-4,Amt]\n", {{"Amt", "1234.5"}}, "1,234.50"},
        {"TEXT=[$=Amt]|[$=Bad]\n", {{"Amt", "1234.5"}, {"Bad", "1,234"}}, "1,234.50||0.00"},
        {"TEXT=[MINUSONE=Term] [MINUSONE=None]\n", {{"Term", "360"}}, "359 |-1"},
        {"TEXT=[MATH=F.2:=Rate*100]\n", {{"Rate", "0.0525"}}, "5.25"},
        {"TEXT=[MATH=F.20=0.5] [MATH=F.25=0.5]\n", {}, "0.50000000000000000000 |0.50000000000000000000"},
        {"TEXT=[MINUSONE=Tmin]\n", {{"Tmin", "-2147483648"}}, "2147483647"},
        {"MAP=Score:A=Excellent\nMAP=Score:A=Good\nMAP=Score:B=Fair=ok\nTEXT=[MAP=Score]/[MAP=Other]\n",
         {{"Score", " A "}, {"Other", "B"}},
         "Excellent/"},
        {"MAP=Score:B=Fair=ok\nMAP=Score:A=Excellent\nTEXT=[MAP=Score]\n", {{"Score", "B"}}, "Fair=ok"},
        {"MAP=NoColon\nMAP=NoEq:x\nTEXT=[MAP=NoColon][MAP=NoEq]end\n", {}, "end"},
        {"TEXT=[PAGENUM] [Unknown] [] [NOPE=1]end\n", {}, "1   end"},
        // An empty bracket adds nothing, even for a letter that holds an empty key.
        {"TEXT=a[]b\nCOLSTART\nCOLTEXT=1:c[]d\nCOLEND\n", {{"", "X"}}, "ab|c|d"},
        {"TEXT=open [FirstName\n", {{"FirstName", "Ann"}}, "open Ann"},
        {"TEXTFLD=Missing:before[COPYRIGHT]after\n", {}, "before|\xA9"},
        {"TEXT=[SECTION][EURO][YEN][CENTS][POUND][PARAGRAPH][TRADEMARK][REGISTERED]\n",
         {},
         "\xA7|\x80|\xA5|\xA2|\xA3|\xB6|\x99|\xAE"},
    });
}

TEST(PrintQvlText, DateThatIsNoDateIsReportedAndTheLineGoesOn) {
    const Printed p = printTemplate("TEXT=Born [DATEFULL=Dob]\nTEXT=next\n", {{"Dob", "1/2/2010"}});
    EXPECT_EQ(p.text, "Born |next"); // the text before the bracket was already printed
    EXPECT_TRUE(p.run.log.has("PrintQVL: evalTextSpec curLinePart exception"));
    EXPECT_TRUE(p.run.log.has("Method..: evalTextSpec"));
    EXPECT_TRUE(p.run.log.has("Calling.: theCmdStr=TEXT theSRLine=Born [DATEFULL=Dob]"));
}

TEST(PrintQvlText, WhetherAndWhereTheTextGroupPlacesItsText) {
    struct Place {
        const char* tpl;
        Fields fields;
        std::string text; // the first text printed, "" for none
        int lineAdvances; // of the following marker line
    };
    // Each template ends with "TEXT=m": its Y tells how many lines came before it.
    const Place cases[] = {
        {"TEXTIF=[Apt]\nTEXT=m\n", {}, "m", 0},
        {"TEXTIF=[Apt]\nTEXT=m\n", {{"Apt", "4B"}}, "4B", 1},
        {"TEXTIF=   \nTEXT=m\n", {}, "m", 0},
        {"TEXTFLD=NOT(Spouse):Single\nTEXT=m\n", {{"Spouse", "  "}}, "Single", 1},
        {"TEXTFLD=NOT(Spouse):Single\nTEXT=m\n", {{"Spouse", "Al"}}, "m", 0},
        {"TEXTFLD=Spouse:\nTEXT=m\n", {{"Spouse", "1"}}, "m", 1},
        {"TEXT=\nTEXT=m\n", {}, "m", 1},
        {"TEXTONLINE=\nTEXT=m\n", {}, "m", 0},
        {"TEXTONLINE=a\nTEXT=m\n", {}, "a", 0},
        {"TEXTIFONLINE=a\nTEXTIFONLINE= \nTEXT=m\n", {}, "a", 0},
        {"NL\nNL\nTEXT=m\n", {}, "m", 2},
    };
    const Printed base = printTemplate("TEXT=m\n");
    const double y0 = texts(base.doc.pages[0]).at(0).y;
    const double lh = 12 / 60.0;
    for (const Place& c : cases) {
        const Printed p = printTemplate(c.tpl, c.fields);
        const auto t = texts(p.doc.pages.at(0));
        ASSERT_FALSE(t.empty()) << c.tpl;
        EXPECT_EQ(t.front().text, c.text) << c.tpl;
        EXPECT_NEAR(t.back().y, y0 + c.lineAdvances * lh, 1e-9) << c.tpl;
    }
}

TEST(PrintQvlText, CentredRightAndWrappedText) {
    const Printed p =
        printTemplate("TEXTCENTER=ABC Bank\nTEXTRIGHT=Date: [D]\nTEXT=" + std::string(30, 'w') + " " +
                          "one two three four five six seven eight nine ten eleven twelve "
                          "thirteen fourteen fifteen sixteen\n",
                      {{"D", "today"}});
    const auto t = texts(p.doc.pages[0]);
    ASSERT_GE(t.size(), 4u);
    EXPECT_NEAR(t[0].x + widthOf("ABC Bank") / 2, 4.25, 1e-9);
    EXPECT_NEAR(t[1].x + widthOf("Date: today"), 8.0, 1e-9);
    // Wrapping: every line starts at the left margin and breaks at the first blank
    // where the line is wider than the room (7.5 inches), so each line but the last
    // runs past the margin by the word that carried it there, and no further.
    std::string joined;
    for (size_t i = 2; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i].x, 0.5);
        if (i > 2) {
            EXPECT_GT(t[i].y, t[i - 1].y);
        }
        joined += (i > 2 ? " " : "") + t[i].text;
        const std::string line = t[i].text;
        if (i + 1 < t.size()) {
            EXPECT_GT(widthOf(line), 7.5) << line;
        }
        if (line.find(' ') != std::string::npos) {
            EXPECT_LE(widthOf(line.substr(0, line.rfind(' '))), 7.5) << line;
        }
    }
    EXPECT_GT(t.size(), 3u);
    EXPECT_EQ(joined, std::string(30, 'w') +
                          " one two three four five six seven eight nine ten eleven twelve "
                          "thirteen fourteen fifteen sixteen");
}

// A line may run past the right margin (8.0 in) by one word, but a word that would end
// closer than 0.25 in to the paper's edge (8.5 in) starts the next line; a word that is
// first on its line stays there, however long.
TEST(PrintQvlText, WrapKeepsWordsOffThePapersEdge) {
    const double limit = 8.25;
    auto courier = [](const std::string& text) { return widthOf(text, "Courier New", 12); };
    struct Wrap {
        const char* name;
        std::string text;
        double x0;
        std::vector<std::string> lines; // each printed at x0, one line below the other
    };
    const std::string longWord(40, 'w'); // wider than the 3 in left from 5 in
    const Wrap cases[] = {
        {"ends just inside", "aa WORD", limit - courier("aa WORD") - 0.01, {"aa WORD"}},
        {"ends at the limit", "aa WORD", limit - courier("aa WORD"), {"aa WORD"}},
        {"ends past the limit", "aa WORD", limit - courier("aa WORD") + 0.01, {"aa", "WORD"}},
        // "WORD bb" would end past the limit too, so "bb" moves on as well.
        {"past the limit, more follows",
         "aa WORD bb cc",
         limit - courier("aa WORD") + 0.01,
         {"aa", "WORD", "bb cc"}},
        {"inside, more follows", "aa WORD bb cc", limit - courier("aa WORD") - 0.01, {"aa WORD", "bb cc"}},
        // The line fits up to the margin; its last word would end off the paper.
        {"past the paper's edge", "aa bb approved", 7.99 - courier("aa bb"), {"aa bb", "approved"}},
        {"longer than the room", "aa " + longWord + " bb", 5.0, {"aa", longWord, "bb"}},
        {"first on its line", "wwww bb", 7.9, {"wwww", "bb"}},
        {"first on its line, alone", "wwww", 7.9, {"wwww"}},
    };
    for (const Wrap& c : cases) {
        SCOPED_TRACE(c.name);
        char x0[40];
        std::snprintf(x0, sizeof x0, "%.17g", c.x0);
        const Printed p = printTemplate("FONTNAME=Courier New\nFONTSIZE=12\nXPOS=" + std::string(x0) +
                                        "\nTEXTONLINE=" + c.text + "\n");
        const auto t = texts(p.doc.pages.at(0));
        ASSERT_EQ(t.size(), c.lines.size());
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, c.lines[i]);
            EXPECT_DOUBLE_EQ(t[i].x, c.x0);
            EXPECT_NEAR(t[i].y, t[0].y + double(i) * 0.2, 1e-9);
            // Only a word first on its line reaches into the edge's strip.
            if (c.lines[i].find(' ') != std::string::npos) {
                EXPECT_LE(t[i].x + courier(t[i].text), limit + 1e-9) << t[i].text;
            }
        }
    }
}

TEST(PrintQvlText, FontCommands) {
    const Printed p =
        printTemplate("FONTSIZE=10.5\nTEXT=a\nFONTSIZE=9\nFONTNAME=Arial\nBOLD=ON\nITALIC=ON\n"
                      "UNDERLINE=ON\nTEXT=b\nBOLD=on\nITALIC=\nUNDERLINE=OFF\nTEXT=c\n"
                      "TEXTCOLOR=LIGHTGRAY\nTEXT=d\nTEXTCOLOR=DARKGRAY\nTEXT=e\nTEXTCOLOR=WHITE\n"
                      "TEXT=f\nTEXTCOLOR=RED\nTEXT=g\n");
    const auto at = fontedTexts(p.doc.pages[0]);
    ASSERT_EQ(at.size(), 7u);
    EXPECT_EQ(at[0].second.size, 12); // whole numbers only
    EXPECT_EQ(at[0].second.name, "Times New Roman");
    EXPECT_EQ(at[1].second.name, "Arial");
    EXPECT_EQ(at[1].second.size, 9);
    EXPECT_TRUE(at[1].second.bold && at[1].second.italic && at[1].second.underline);
    EXPECT_FALSE(at[2].second.bold || at[2].second.italic || at[2].second.underline);
    const uint32_t colors[] = {0x808080, 0x808080, 0xFFFFFF, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at[3 + i].second.color, colors[i]) << at[3 + i].first;
}

TEST(PrintQvlText, ListsAmountsAndNumbers) {
    runCases({
        {"VECLINES=L\nTEXT=m\n", {{"L", listText({"one", "[two]"})}}, "one|[two]|m"},
        {"VECLINES=Empty\nTEXT=m\n", {}, "m"},
        {"TEXTRJUST=[AcctNum],2.0\nTEXTRJUST=AcctNum\nTEXTRJUST=X,1\nTEXTRJUST=Name,1\n",
         {{"Name", "Bo"}},
         "AcctNum|X|Bo"},
        {"CURRRJUST=LoanAmt,2.0\n", {{"LoanAmt", "12,500"}}, "$12,500.00"},
        {"CURRRJUST=Nothing,2.0\n", {}, "$0.00"},
        {"CURRRJUST=[$=Amt],2.0\n", {{"Amt", "7"}}, "$7.00"},
        // Thousands separators count in the sum as they do in CURRRJUST.
        {"CURRRJUSTSUM=A|B,2.0\n", {{"A", "1,000"}, {"B", "5"}}, "$1,005.00"},
        {"CURRRJUSTSUM=A|B|C,2.0\n", {{"A", "1000"}, {"B", "5.5"}}, "$1,005.50"},
        {"MINUSONE=5\nMINUSONE=NumTrades\nSTRIPLZ=007\nSTRIPLZ=x\n", {}, "4|-1|7|0"},
        {"MINUSONE=-2147483648\n", {}, "2147483647"},
        {"MATH=I=A+B*2\n", {{"A", "1"}, {"B", "2"}}, "6"},
    });
    // Right-justified fields end at X + width.
    const Printed p = printTemplate("TABTO=3.0\nCURRRJUST=Amt,1.5\n", {{"Amt", "12"}});
    const auto t = texts(p.doc.pages[0]);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].x + widthOf("$12.00"), 4.5, 1e-9);
}

TEST(PrintQvlText, AmortisationTable) {
    const std::string schedule = listText(
        {"01/15/2010 100.00 10.00 90.00 910.00 0.00 x", "02/15/2010 100.00 9.00 91.00 819.00 0.00 x"});
    const Printed p = printTemplate(
        "TABTO=1.0\nAMORTTBL=S,--- ---------- ------ ------ ------ ------ ------ -\n", {{"S", schedule}});
    const auto t = texts(p.doc.pages[0]);
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0].text, "  1 01/15/2010 100.00 10.00 90.00 910.00 0.00 x");
    for (const auto& line : t)
        EXPECT_DOUBLE_EQ(line.x, 1.0); // every line back at the column it began
    EXPECT_NE(p.text.find("Grand Totals:"), std::string::npos) << p.text;
}
