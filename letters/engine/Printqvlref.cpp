// The command table of the template language: for every command its name, what it
// does, and its syntax, description and example for a host that shows the language.
// The interpreter at the end finds commands here by name; the order is the order
// of the reference.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "letters/engine/Lettertext.h"
#include "letters/engine/Matheval.h"
#include "letters/engine/Printqvl.h"
#include "platform/vcl/NoDestructor.h"

using qv::letters::minusOneText;
using qv::letters::textToFloat;
using qv::letters::textToInt;

// clang-format off
const std::array<PrintQVL::Command, 84> PrintQVL::commands = {{
    {"PAPERSIZE", [](PrintQVL&, const CommandLine&) {}, // read from the template's first line before printing
     "PAPERSIZE=<paper>",
     "Specifies the size of the letter paper.  Valid values are 'LETTER' and 'LEGAL', and this MUST be the first non-comment, non-blank line. The default is 'LETTER'.",
     "PAPERSIZE=LEGAL"},
    {"TEXT", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {}); },
     "TEXT=<text>",
     "Prints the specified text and moves the text cursor to the next line.  Field names are specified within '[]'.  Special field names are [BOLD=ON|OFF], [ITALIC=ON|OFF], [UNDERLINE=ON|OFF], [PAGENUM], [BULLET], [PLURAL=fld], [TODAYMONTH], [TODAYMONUM], [TODAYDAY], [TODAYYEAR], [TODAYFULL], [TIMENOW], [DATEDAY=fld], [DATEMONTH=fld], [DATEYEAR=fld], [DATEFULL=fld], [MINUSONE=fld]",
     "TEXT=This is a sample line"},
    {"TEXTIF", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.ifNotBlank = true}); },
     "TEXTIF",
     "Same as TEXT=, but only prints if the parameter is non-empty and contains at least one non-space character",
     "TEXTIF=atZip"},
    {"TEXTIFONLINE", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.ifNotBlank = true, .stayOnLine = true}); },
     "TEXTIFONLINE",
     "Same as TEXTIF=, but the text cursor stays on the same line.",
     "TEXTIFONLINE=Stay on same line"},
    {"TEXTFLD", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.ifField = true}); },
     "TEXTFLD=<fld>:<text>",
     "Prints <text> only if the field value of <fld> is non-empty.  Use NOT(<fld>) to print only when it is empty.",
     "TEXTFLD=cbScore:The score is [cbScore]."},
    {"TEXTCENTER", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.align = TextAlign::Center}); },
     "TEXTCENTER=<text>",
     "Prints the text centered between the left and right margins.",
     "TEXTCENTER=ABC Bank"},
    {"TEXTRIGHT", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.align = TextAlign::Right}); },
     "TEXTRIGHT=<text>",
     "Prints the text right-aligned against the right margin.",
     "TEXTRIGHT=Date: [atRcvdDate]"},
    {"TEXTBLOCK", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.align = TextAlign::Block}); },
     "TEXTBLOCK",
     "Prints the text justified to both sides of the block set by BLOCKPOS and BLOCKWIDTH.",
     "TEXTBLOCK=A long disclaimer with justified margins"},
    {"TEXTONLINE", [](PrintQVL& q, const CommandLine& l) { q.runTextCommand(l, {.stayOnLine = true}); },
     "TEXTONLINE",
     "Same as TEXT=, but the text cursor stays on the same line.",
     "TEXTONLINE=Stay on this line"},
    {"TEXTFLDSTART", [](PrintQVL& q, const CommandLine& l) { q.openBlock(q.evalStartTerms(l.param, false)); },
     "TEXTFLDSTART=<fld>",
     "Starts a TEXTFLD block only if the field value of <fld> is non-empty.  Separate multiple fields with a '|' for 'AND' expressions.  All commands between TEXTFLDSTART and TEXTLFDEND only execute if the condition(s) are true.  Other conditions are NOT(<fld>), IF(<fld><oper><val>) where <oper> is either '=', '!=', or '^='.",
     "TEXTFLDSTART=IF(cb_online_score)"},
    {"TEXTFLDBEGIN", [](PrintQVL& q, const CommandLine& l) { q.openBlock(q.evalBeginTerms(l.param)); },
     "TEXTFLDBEGIN=<fld>",
     "Begins a TEXTFLD block only if the field value of <fld> is non-empty.  Separate multiple fields with '||' for 'OR'ing and '&&&&' for 'AND'ing.  All commands between TEXTFLDBEGIN and TEXTLFDEND only execute if the condition(s) are true.  Other conditions are NOT(<fld>), IF(<fld><oper><val>) where <oper> is either '=', '!=', or '^='.",
     "TEXTFLDBEGIN=cb_online_score||cb0score0"},
    {"TEXTFLDIF", [](PrintQVL& q, const CommandLine& l) { q.openBlock(q.evalIfExpression(l.param)); },
     "TEXTFLDIF=<expr>",
     "Starts a TEXTFLD block only if the expression <expr> is true.  Start an expression with 'IF (' and finish it with ')'.  No 'THEN' or 'ELSE' clause is necessary.  The full operator set from Conditional Assignment Rules is available, and be sure to use a single space character before and after the operator.",
     "TEXTFLDIF=IF (cb_online_score > 0)"},
    {"TEXTFLDELSE", [](PrintQVL& q, const CommandLine&) {
         // TEXTFLDELSE is gated Always, so it runs even while the if part is being skipped;
         // otherwise a false condition would skip the ELSE line too and the block would never
         // switch parts. With no block open, inBlock stays false and the flags change nothing.
         q.blocks.current().inIfPart = false;
         // The if part ends and the else part begins; blockCond is kept, so the skip test in
         // processQLTLine flips meaning.
         q.blocks.current().inElsePart = true;
     },
     "TEXTFLDELSE",
     "Switches to the commands that execute when the block condition is false.",
     "TEXTFLDELSE", Gate::Always},
    {"TEXTFLDEND", [](PrintQVL& q, const CommandLine&) {
         // TEXTFLDEND is also gated Always, so a block whose running part is being skipped still
         // closes and later lines run again. It calls the same close() that the runner calls
         // before each letter.
         q.blocks.current().close();
     },
     "TEXTFLDEND",
     "Ends a TEXTFLD block.",
     "TEXTFLDEND", Gate::Always},
    {"NL", [](PrintQVL& q, const CommandLine&) { q.newLine(); },
     "NL",
     "Moves the text cursor to the next line.",
     "NL"},
    {"FONTSIZE", [](PrintQVL& q, const CommandLine& l) {
         // An unreadable size gives 12 points. The line height is recomputed from the font after
         // each change, as the runner does when it sets the font for the first line.
         q.rf().setFontSize(textToInt(l.param, 12));
         q.rf().setLineHeightMethod(platform::LineHeightMethod::Font);
     },
     "FONTSIZE=<size>",
     "Sets the font size in points.",
     "FONTSIZE=10"},
    {"FONTNAME", [](PrintQVL& q, const CommandLine& l) {
         // The name is passed as written, without checks; the line height again follows the font.
         q.rf().setFontName(l.param);
         q.rf().setLineHeightMethod(platform::LineHeightMethod::Font);
     },
     "FONTNAME=<name>",
     "Sets the font name.",
     "FONTNAME=Arial"},
    {"BOLD", [](PrintQVL& q, const CommandLine& l) { q.rf().setBold(l.param == "ON"); },
     "BOLD=ON|OFF",
     "Turns bold text on or off.",
     "BOLD=ON"},
    {"ITALIC", [](PrintQVL& q, const CommandLine& l) { q.rf().setItalic(l.param == "ON"); },
     "ITALIC=ON|OFF",
     "Turns italic text on or off.",
     "ITALIC=ON"},
    {"UNDERLINE", [](PrintQVL& q, const CommandLine& l) { q.rf().setUnderline(l.param == "ON"); },
     "UNDERLINE=ON|OFF",
     "Turns underlined text on or off.",
     "UNDERLINE=ON"},
    {"TABTO", [](PrintQVL& q, const CommandLine& l) {
         // An empty parameter reuses the last TABTO position, so after TABTO=3.0 a later TABTO=
         // goes to 3.0 again. An unreadable number is stored as 0.0 and becomes the new last
         // position.
         if (!l.param.empty()) q.pen.lastTabTo = textToFloat(l.param, 0.0);
         // The cursor moves to the stored position as an absolute place; TABREL and INCX move
         // relative to the cursor instead.
         q.rf().setXPos(q.pen.lastTabTo);
     },
     "TABTO=<inches>",
     "Moves the writing cursor to an absolute horizontal position from the left edge of the paper.  Leave the parameter empty to tab to the previous 'TABTO=' position.",
     "TABTO=3.0"},
    {"TABREL", [](PrintQVL& q, const CommandLine& l) { q.rf().setXPos(q.rf().xPos() + textToFloat(l.param, 0.0)); },
     "TABREL=<inches>",
     "Moves the cursor to the right <inches> number of inches from its current position.",
     "TABREL=4.5"},
    {"LEFTMARGIN", [](PrintQVL& q, const CommandLine& l) { q.rf().setMarginLeft(textToFloat(l.param, 0.0)); },
     "LEFTMARGIN=<inches>",
     "Sets the left margin.",
     "LEFTMARGIN=1.0"},
    {"RIGHTMARGIN", [](PrintQVL& q, const CommandLine& l) { q.rf().setMarginRight(textToFloat(l.param, 0.0)); },
     "RIGHTMARGIN=<inches>",
     "Sets the right margin.",
     "RIGHTMARGIN=1.0"},
    {"TOPMARGIN", [](PrintQVL& q, const CommandLine& l) {
         // An unreadable margin gives 0.0.
         q.rf().setMarginTop(textToFloat(l.param, 0.0));
         // Only in the first letter, and only when the request has letter lines, the cursor also
         // moves to 0.16 below the new top margin; in later letters TOPMARGIN only sets the
         // margin.
         if (q.curLetterIndex == 0 && !q.request.letterLines.items.empty()) q.rf().setYPos(q.rf().marginTop() + 0.16);
     },
     "TOPMARGIN=<inches>",
     "Sets the top margin.",
     "TOPMARGIN=0.5"},
    {"BOTTOMMARGIN", [](PrintQVL& q, const CommandLine& l) { q.rf().setMarginBottom(textToFloat(l.param, 0.0)); },
     "BOTTOMMARGIN=<inches>",
     "Sets the bottom margin.",
     "BOTTOMMARGIN=0.5"},
    {"NEWPAGE", [](PrintQVL& q, const CommandLine&) {
         // The page is counted as soon as the writer starts it, and the letter counts as printed
         // even if the new page stays empty.
         q.rf().newPage();
         q.countPage();
         q.printedOutput = true;
     },
     "NEWPAGE",
     "Starts a new page",
     "NEWPAGE"},
    {"PENSIZE", [](PrintQVL& q, const CommandLine& l) {
         // An unreadable size gives 2. The pen is solid with colour 0, and its width is the
         // negated size, so PENSIZE=3 stores 3 and passes -3.0.
         q.pen.penSize = textToInt(l.param, 2);
         q.rf().setPen(0, platform::PenStyle::Solid, -static_cast<double>(q.pen.penSize));
     },
     "PENSIZE=<size>",
     "Sets the width of drawn lines in hundredths of an inch.",
     "PENSIZE=2"},
    {"FULLLINE", [](PrintQVL& q, const CommandLine&) { q.printFullLine(); },
     "FULLLINE",
     "Draws a line from the left margin to the right margin.",
     "FULLLINE"},
    {"BULLET", [](PrintQVL& q, const CommandLine&) { q.printBullet(); },
     "BULLET",
     "Draws a bullet character symbol",
     "BULLET"},
    {"COPYRIGHT", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xA9"); },
     "COPYRIGHT",
     "Draws a copyright character symbol",
     "COPYRIGHT"},
    {"REGISTERED", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xAE"); },
     "REGISTERED",
     "Draws a registered character symbol",
     "REGISTERED"},
    {"TRADEMARK", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\x99"); },
     "TRADEMARK",
     "Draws a trademark character symbol",
     "TRADEMARK"},
    {"SECTION", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xA7"); },
     "SECTION",
     "Draws a section character symbol",
     "SECTION"},
    {"PARAGRAPH", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xB6"); },
     "PARAGRAPH",
     "Draws a paragraph character symbol",
     "PARAGRAPH"},
    {"CENTS", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xA2"); },
     "CENTS",
     "Draws a cents character symbol",
     "CENTS"},
    {"EURO", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\x80"); },
     "EURO",
     "Draws a euro character symbol",
     "EURO"},
    {"POUND", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xA3"); },
     "POUND",
     "Draws a pound character symbol",
     "POUND"},
    {"YEN", [](PrintQVL& q, const CommandLine&) { q.printSymbolChar("\xA5"); },
     "YEN",
     "Draws a yen character symbol",
     "YEN"},
    {"CHAR", [](PrintQVL& q, const CommandLine& l) {
         // textToInt falls back to 32 when the parameter does not read as a number, and only the
         // low 8 bits are kept: 167 stays 167, and 423 and -89 also become 167.
         const auto ch = static_cast<unsigned char>(static_cast<unsigned int>(textToInt(l.param, 32)) & 0xFF);
         // A code of 0, such as from CHAR=256, prints an empty string instead of a zero byte.
         q.printSymbolChar(ch ? std::string(1, static_cast<char>(ch)) : std::string());
     },
     "CHAR=<decnum>",
     "Draws the character with the decimal number <decnum>.",
     "CHAR=167"},
    {"GOTOLASTLINE", [](PrintQVL& q, const CommandLine&) { q.gotoLastLine(0); },
     "GOTOLASTLINE",
     "Positions the text cursor at the beginning of the last printable line on the page, in other words, the last line before the BOTTOMMARGIN.  When used with TABTO=, these commands can place text near the bottom left or bottom right margins.",
     "GOTOLASTLINE"},
    {"GOTOLASTLINEX", [](PrintQVL& q, const CommandLine& l) { q.gotoLastLine(textToInt(l.param, 1)); },
     "GOTOLASTLINEX=<lines>",
     "Positions the text cursor <lines> lines above the last printable line on the page.",
     "GOTOLASTLINEX=3"},
    {"IMAGE", [](PrintQVL& q, const CommandLine& l) { q.printImage(l.param); },
     "IMAGE=<imagename>",
     "Used to place .BMP images such as company logos on the page.  <imagename> must be a valid Windows .BMP file stored in the \\Templates folder.",
     "IMAGE=Logo.BMP"},
    {"IMAGESCALE", [](PrintQVL& q, const CommandLine& l) { q.pen.imageScale = textToFloat(l.param, 2.5); },
     "IMAGESCALE=<factor>",
     "Used to control the size of IMAGE.  The default is 2.5, meaning for every pixel in the .BMP file, 2.5 pixels will be used on the printed page.",
     "IMAGESCALE=1.8"},
    {"XPOS", [](PrintQVL& q, const CommandLine& l) {
         // Like TABTO, an empty parameter returns to the last XPOS value and a number replaces it.
         // The stored value survives later TABREL, INCX or DECX moves, so XPOS= returns to it
         // after them.
         if (!l.param.empty()) q.pen.lastXPos = textToFloat(l.param, 0.0);
         q.rf().setXPos(q.pen.lastXPos);
     },
     "XPOS=<inches>",
     "Moves the cursor to an absolute horizontal position.  Leave the parameter empty to return to the previous 'XPOS=' position.",
     "XPOS=3.0"},
    {"YPOS", [](PrintQVL& q, const CommandLine& l) {
         // The vertical position works the same way: YPOS= alone goes back to the last YPOS value,
         // even after INCY or DECY moves.
         if (!l.param.empty()) q.pen.lastYPos = textToFloat(l.param, 0.0);
         q.rf().setYPos(q.pen.lastYPos);
     },
     "YPOS=<inches>",
     "Moves the cursor to an absolute vertical position.  Leave the parameter empty to return to the previous 'YPOS=' position.",
     "YPOS=2.5"},
    {"PUSHPOS", [](PrintQVL& q, const CommandLine&) { q.rf().savePos(); },
     "PUSHPOS",
     "Saves the current cursor position.",
     "PUSHPOS"},
    {"POPPOS", [](PrintQVL& q, const CommandLine&) { q.rf().restorePos(); },
     "POPPOS",
     "Returns to the cursor position saved last.",
     "POPPOS"},
    {"BLOCKPOS", [](PrintQVL& q, const CommandLine& l) {
         // An empty parameter restores the last explicit block position, and unreadable text gives
         // 1.0. The last value is kept apart, so BLOCKTOEOL can move the block and a later
         // BLOCKPOS= brings it back.
         if (!l.param.empty()) q.blockArea.lastBlockPos = textToFloat(l.param, 1.0);
         q.blockArea.blockPos = q.blockArea.lastBlockPos;
     },
     "BLOCKPOS=<inches>",
     "Sets the left edge of the drawing block.",
     "BLOCKPOS=1.0"},
    {"BLOCKWIDTH", [](PrintQVL& q, const CommandLine& l) {
         // The width works the same way, with 6.5 as the fallback.
         if (!l.param.empty()) q.blockArea.lastBlockWidth = textToFloat(l.param, 6.5);
         q.blockArea.blockWidth = q.blockArea.lastBlockWidth;
     },
     "BLOCKWIDTH=<inches>",
     "Sets the width of the drawing block.",
     "BLOCKWIDTH=6.5"},
    {"BLOCKTOEOL", [](PrintQVL& q, const CommandLine&) {
         // The block runs from the cursor to the right margin: at x 3.0 on an 8.5 inch page with a
         // 1 inch right margin, the width is 4.5. The last explicit values are left alone.
         q.blockArea.blockPos = q.rf().xPos();
         // A cursor at or past the right margin gives a width of zero or less.
         q.blockArea.blockWidth = q.rf().pageWidth() - q.rf().marginRight() - q.blockArea.blockPos;
     },
     "BLOCKTOEOL",
     "Sets the drawing block from the cursor to the right margin.",
     "BLOCKTOEOL"},
    {"BLOCKMARGINPCT", [](PrintQVL& q, const CommandLine& l) { q.blockArea.blockMarginPct = textToFloat(l.param, 50); },
     "BLOCKMARGINPCT=<pct>",
     "The percentage of the current line height to be used for a box-drawing margin around a line of text.  The default is 50, and valid values are 0 to 100.",
     "BLOCKMARGINPCT=50"},
    {"BLOCKSHADEPCT", [](PrintQVL& q, const CommandLine& l) { q.setBlockShade(l.param); },
     "BLOCKSHADEPCT=<pct>",
     "The darkness of the shading within a drawing box.  Valid values are NONE (the default), LIGHT (15%), and DARK (80%).  Integer values between 0 and 100 may also be used.",
     "BLOCKSHADEPCT=LIGHT"},
    {"BLOCKBOX", [](PrintQVL& q, const CommandLine& l) { q.printBlockBox(l.param); },
     "BLOCKBOX=<lines>",
     "Draws a box around <lines> lines of the drawing block.",
     "BLOCKBOX=3"},
    {"BLOCKBOXPCT", [](PrintQVL& q, const CommandLine& l) { q.printBlockBoxPct(l.param); },
     "BLOCKBOXPCT=<lines>",
     "Specifies the number of lines around which to draw a shaded box.  Uses the values of BLOCKMARGINPCT and BLOCKSHADEPCT to draw a shaded box starting at the horizontal left margin BLOCKPOS with a width of BLOCKWIDTH.",
     "BLOCKBOXPCT=3"},
    // A command of the language that the reference has never shown.
    {"BLOCKNEWLINE", [](PrintQVL& q, const CommandLine&) { q.blockNewLine(); },
     nullptr, nullptr, nullptr},
    {"TEXTCOLOR", [](PrintQVL& q, const CommandLine& l) { q.setTextColor(l.param); },
     "TEXTCOLOR=<color>",
     "Specifies the color of the text.  Valid values are BLACK (the default), WHITE, LIGHTGRAY, and DARKGRAY.",
     "TEXTCOLOR=WHITE"},
    {"COLSTART", [](PrintQVL& q, const CommandLine&) { q.startColumns(q.rf().yPos()); },
     "COLSTART",
     "Starts a \"column section\" of up to 25 columns of text, ended by COLEND.  The columns need not hold the same number of entries.",
     "COLSTART"},
    {"COLEND", [](PrintQVL& q, const CommandLine&) { q.endColumns(); },
     "COLEND",
     "Ends a \"column section\" and moves the cursor below its longest column.",
     "COLEND"},
    {"COLSET", [](PrintQVL& q, const CommandLine& l) {
         // The column number comes from the part before the colon, split off by the runner.
         // COLSET=1:1.0 puts the stop of column 1 at 1.0. Numbers outside 0..kColumns-1 are
         // ignored, column 0 is accepted, and an unreadable stop gives 0.5.
         const int n = textToInt(l.subCmd, 0);
         if (n >= 0 && n < kColumns) q.columns.colStops[n] = textToFloat(l.param, 0.5);
     },
     "COLSET=<colnum>:<inches>",
     "Sets the column <colnum>, starting at 1, at the absolute left position <inches> on the page.",
     "COLSET=1:1.0"},
    {"COLTEXT", [](PrintQVL& q, const CommandLine& l) { q.printColumnText(l.subCmd, l.param); },
     "COLTEXT=<colnum:<text>",
     "Prints <text> as the next entry of column <colnum>.",
     "COLTEXT=1:[cbName]"},
    {"MAP", [](PrintQVL& q, const CommandLine& l) { q.addMapEntry(l.param); },
     "MAP=<fld>:<key>=<val>",
     "Stores a key/value pair associated with <fld>.  A later reference of <fld> searches its value against all keys and uses the value of the matching key.\n\nOnce mapped, use [MAP=<fld>] as a sub-command in a TEXT= or related command.",
     "MAP=cb_online_score_used:BEACON=300 to 850"},
    {"VECLINES", [](PrintQVL& q, const CommandLine& l) { q.printLines(XVector(q.fieldValue(l.param)).items); },
     "VECLINES=<vecfld>",
     "Prints each item of the list field <vecfld> on a line of its own.",
     "VECLINES=anTradeAmt"},
    {"AMORTTBL", [](PrintQVL& q, const CommandLine& l) { q.printAmortTable(l.param); },
     "AMORTTBL=<fld>,<colhdr>",
     "Prints the amortization schedule of <fld> in the columns of the header <colhdr>, with yearly and grand totals.",
     "AMORTTBL=anAmortL,--- ---------- --------"},
    {"TEXTRJUST", [](PrintQVL& q, const CommandLine& l) { q.printTextRJust(l.param); },
     "TEXTRJUST",
     "Right-justifies <text> within the space of <width> inches wide at the current text cursor position.  <width> is expressed as a double, and <text> can be either a field name or a literal string",
     "TEXTRJUST=anAcctNum,2.0"},
    {"CURRRJUST", [](PrintQVL& q, const CommandLine& l) { q.printCurrRJust(l.param); },
     "CURRRJUST",
     "Right-justifies the currency amount of a field within the space of <width> inches at the current text cursor position.",
     "CURRRJUST=anLoanAmt,2.0"},
    {"CURRRJUSTSUM", [](PrintQVL& q, const CommandLine& l) { q.printCurrRJustSum(l.param); },
     "CURRRJUSTSUM",
     "Similar to CURRRJUST, it accepts a list of two or more field names separated by a pipe '|' character.  The sum of these field values is then right-justified within the space of <width> inches at the current text cursor position.",
     "CURRRJUSTSUM=anLoanAmt_0|anLoanAmt_1,2.0"},
    {"MINUSONE", [](PrintQVL& q, const CommandLine& l) {
         // The parameter goes to minusOneText as written, and the result prints at the cursor.
         q.rf().print(minusOneText(l.param));
         q.printedOutput = true;
     },
     "MINUSONE=<numfld>",
     "Prints the number less one.",
     "MINUSONE=anNumTrades"},
    {"MATH", [](PrintQVL& q, const CommandLine& l) {
         // A new evaluator reads the letter's fields. An exception derived from std::exception
         // leaves nothing printed and is caught and logged by the runner around processQLTLine.
         MathEval eval;
         q.rf().print(eval.evaluate(l.param, &q.letterFields));
         q.printedOutput = true;
     },
     "MATH=<expr>",
     "Prints the result of the arithmetic expression <expr>.",
     "MATH=(anLoanAmt+5000)"},
    {"STRIPLZ", [](PrintQVL& q, const CommandLine& l) {
         // The parameter text itself is converted: STRIPLZ=007 prints 7, and text that does not
         // read as a number prints 0.
         q.rf().print(std::to_string(textToInt(l.param, 0)));
         q.printedOutput = true;
     },
     "STRIPLZ=<numfld>",
     "Prints the number without its leading zeros.",
     "STRIPLZ=cbScore"},
    {nullptr, nullptr,
     "^<char>",
     "Prints <char> as a literal character, usually used with '[' and ']' field specifier characters.  Can also be used as the last character on a line to allow printing of one or more space characters before it (trailing spaces).",
     "^["},
    {nullptr, nullptr,
     ";",
     "Marks a comment line.",
     "; This is a commented line"},
    {nullptr, nullptr,
     "/* and */",
     "Mark the first and the last line of a comment block.",
     "/* Comment block */"},
    {"INCX", [](PrintQVL& q, const CommandLine& l) { q.rf().setXPos(q.rf().xPos() + textToFloat(l.param, 0.0)); },
     "INCX=<inches>",
     "Moves the cursor to the right <inches> number of inches.",
     "INCX=1.0"},
    {"INCY", [](PrintQVL& q, const CommandLine& l) { q.rf().setYPos(q.rf().yPos() + textToFloat(l.param, 0.0)); },
     "INCY=<inches>",
     "Moves the cursor down <inches> number of inches.",
     "INCY=2.5"},
    {"DECX", [](PrintQVL& q, const CommandLine& l) { q.rf().setXPos(q.rf().xPos() - textToFloat(l.param, 0.0)); },
     "DECX=<inches>",
     "Moves the cursor to the left <inches> number of inches.",
     "DECX=0.2"},
    {"DECY", [](PrintQVL& q, const CommandLine& l) { q.rf().setYPos(q.rf().yPos() - textToFloat(l.param, 0.0)); },
     "DECY=<inches>",
     "Moves the cursor up <inches> number of inches.",
     "DECY=0.5"},
    {"EXIT", [](PrintQVL& q, const CommandLine&) { q.exitFlag = true; },
     "EXIT",
     "Exits processing of the current template file.",
     "EXIT"},
    {"INCLUDE", [](PrintQVL& q, const CommandLine& l) { q.includeFile(l.param); },
     "INCLUDE=<filename>",
     "Includes <filename> into the current template processing.  <filename> must have the '.QLT' file extension and must be located in the same template folder.",
     "INCLUDE=CoBorrower.QLT", Gate::Always},
    {"CHECKBOX", [](PrintQVL& q, const CommandLine&) {
         // CHECKBOX always draws the unchecked form.
         q.printCheckBox(false);
         q.printedOutput = true;
     },
     "CHECKBOX",
     "Draws an empty square box with 'PENSIZE=' thick lines that is the height of the current line, with margins that are 'CHECKBOXMARGINPCT=' percent of the line height.",
     "CHECKBOX"},
    {"CHECKBOXMARGINPCT", [](PrintQVL& q, const CommandLine& l) { q.pen.checkBoxMarginPct = textToFloat(l.param, q.pen.checkBoxMarginPct); },
     "CHECKBOXMARGINPCT=<pct>",
     "Sets the margin around check boxes in percent of the line height.",
     "CHECKBOXMARGINPCT=20"},
    {"CHECKEDBOX", [](PrintQVL& q, const CommandLine&) {
         q.printCheckBox(true);
         q.printedOutput = true;
     },
     "CHECKEDBOX",
     "Draws a checked box in the style set by CHECKSTYLE.",
     "CHECKEDBOX"},
    {"CHECKBOXIF", [](PrintQVL& q, const CommandLine& l) {
         // CHECKBOXIF reads its parameter like TEXTFLDSTART but with check-box terms. Every '|'
         // term must hold, and a plain field passes only when its value starts with t, T, y, Y or
         // 1, so cb_inqC = Yes draws a checked box and No draws an empty one.
         q.printCheckBox(q.evalStartTerms(l.param, true));
         q.printedOutput = true;
     },
     "CHECKBOXIF=<fld>",
     "Draws either a checked or an un-checked box based on the boolean value of <fld>.  The box is checked if the value is 'true', 'True', 'Yes', 'yes', or '1'.  <fld> can also be an expression in the same format as the TEXTFLDSTART= command.",
     "CHECKBOXIF=cb_inqC"},
    {"CHECKSTYLE", [](PrintQVL& q, const CommandLine& l) {
         if (l.param == "X")
             q.pen.checkStyle = 1;
         else if (l.param == "CHECK")
             q.pen.checkStyle = 2;
         else if (l.param == "FULLX")
             q.pen.checkStyle = 3;
         // printedOutput is set even though nothing is drawn.
         q.printedOutput = true;
     },
     "CHECKSTYLE=<style>",
     "Selects either a simple 'X' or a checkmark for the CHECKBOX-related commands.  Valid values are 'X', 'CHECK', and 'FULLX'.",
     "CHECKSTYLE=CHECK"},
}};
// clang-format on

const PrintQVL::Command* PrintQVL::findCommand(std::string_view name) {
    using Index = std::unordered_map<std::string_view, const Command*>;
    // The name index is built once, on the first lookup, from the static table, and NoDestructor
    // means it is never destroyed. Its string_view keys point at the string literals of the table,
    // which live for the whole program.
    static const platform::NoDestructor<Index> byName([] {
        Index index;
        for (const Command& c : commands)
            if (c.name) index.emplace(c.name, &c);
        return index;
    }());
    // Lookup is exact and case-sensitive, so an unknown or lower-case name gives nullptr;
    // findCommand is static and needs no PrintQVL object.
    const auto it = byName->find(name);
    return it == byName->end() ? nullptr : it->second;
}

void PrintQVL::processQLTLine(const std::string& cmd, const std::string& subCmd, const std::string& param) {
    // This name is recorded first, so exceptions logged from the commands below carry it.
    curMethodName = "processQLTLine";
    // The command is looked up before the block test because its gate decides whether that test
    // applies.
    const Command* command = findCommand(cmd);
    const CommandLine line{cmd, subCmd, param};
    // Always-gated commands (TEXTFLDELSE, TEXTFLDEND, INCLUDE) run before the block test, so they
    // act even inside a skipped part; the lines that INCLUDE inserts then pass the block test one
    // by one. An unknown name has no gate and takes the normal path.
    if (command && command->gate == Gate::Always) {
        // An Always command returns at once and never reaches the block test or the
        // invalid-command report.
        command->run(*this, line);
        return;
    }
    const BlockLevel& b = blocks.current();
    // Lines are skipped in the if part of a false block and in the else part of a true one. For
    // TEXTFLDSTART=cbX with cbX empty, the lines up to TEXTFLDELSE are skipped, and those after it
    // run until TEXTFLDEND.
    if (b.inBlock && ((b.inIfPart && !b.blockCond) || (b.inElsePart && b.blockCond))) return;
    // An unknown command is reported in the letter only where it would have run; inside a skipped
    // part it stays silent.
    if (!command) {
        // The report has a newLine on both sides so it stands on a line of its own, and the letter
        // counts as printed.
        newLine();
        rf().print("*** Invalid command: '" + cmd + "' param='" + param + "'");
        newLine();
        printedOutput = true;
        return;
    }
    // A known command in a running part: its lambda in the table does the work.
    command->run(*this, line);
}
