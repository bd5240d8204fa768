// The longer template commands, which the command table (Printqvlref.cpp) runs.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "letters/engine/Amorttbl.h"
#include "letters/engine/Ifeval.h"
#include "letters/engine/Lettertext.h"
#include "letters/engine/Printqvl.h"
#include "letters/engine/Strtoken.h"
#include "letters/engine/Xletterext.h"
#include "letters/engine/Xvectorfile.h"
#include "platform/vcl/Paths.h"
#include "xlib/Xmask.h"

using qv::letters::formatAmount;
using qv::letters::formatAmountText;
using qv::letters::getShadeColor;
using qv::letters::isAllBlanks;
using qv::letters::isFolderFileName;
using qv::letters::removeCommas;
using qv::letters::textToFloat;
using qv::letters::textToInt;
using qv::letters::trimmed;

namespace {

// Include files nest at most this deep, and one template run includes at most
// this many, so a file that includes itself cannot run away (fuzzing keeps each
// input short).
constexpr int kMaxIncludeDepth = 16;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kMaxIncludesPerRun = 20;
#else
constexpr int kMaxIncludesPerRun = 1000;
#endif

// True when s begins with prefix; a shorter s stays whole under substr and so never equals the
// longer prefix.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// ---------------------------------------------------------------- text group

void PrintQVL::runTextCommand(const CommandLine& command, TextForm form) {
    // The TEXTFLD test result lives on the current block level and is cleared on every text
    // command, so a result from an earlier TEXTFLD never decides this one.
    BlockLevel& block = blocks.current();
    block.textFldCond = false;
    if (form.ifField) {
        // For TEXTFLD the runner has already split the parameter at its first colon: subCmd is the
        // field, param the text. NOT(fld) is unwrapped by dropping the four-character prefix and
        // the last character, so NOT(cbX) tests cbX and inverts the answer; a key of five or fewer
        // characters is taken as it stands.
        std::string key = command.subCmd;
        const bool negate = key.size() > 5 && startsWith(key, "NOT(");
        if (negate) key = key.substr(4, key.size() - 5);
        const bool filled = !trimmed(fieldValue(key)).empty();
        block.textFldCond = negate ? !filled : filled;
    }
    const std::string& cmd = command.cmd;
    const std::string line = searchRepLine(command.param);
    std::string text;
    // A text spec that throws is logged and treated as empty text; the command still reaches the
    // placement test and the line break below.
    try {
        text = evalTextSpec(cmd, line);
    } catch (const std::exception& e) {
        logException("evalTextSpec curLinePart exception", e.what(), curMethodName,
                     "theCmdStr=" + cmd + " theSRLine=" + line, true);
        text.clear();
    }

    // TEXTIF forms place only text with a non-blank character, TEXTFLD places on the field test,
    // and every other form always places. A command that does not place returns before newLine, so
    // the cursor does not move at all.
    bool place = true;
    if (form.ifNotBlank)
        place = !isAllBlanks(text);
    else if (form.ifField)
        place = block.textFldCond;
    if (!place) return;

    // Empty text prints nothing, yet unless stayOnLine it still ends the line, so a TEXT= whose
    // fields are all empty leaves a blank line.
    if (!text.empty()) {
        if (form.align == TextAlign::Block) {
            rf().printJustified(text, blockArea.blockPos, platform::Justify::Block, 0, blockArea.blockWidth);
            printedOutput = true;
        } else {
            // Centering puts the middle of the text midway between the margins: on an 8.5 inch
            // page with 1 inch margins and text 2 inches wide, x = 1 + 6.5 * 0.5 - 1 = 3.25. Right
            // alignment ends the text at the right margin: x = 8.5 - 1 - 2 = 5.5. Left alignment
            // keeps the current x.
            if (form.align == TextAlign::Center)
                rf().setXPos(rf().marginLeft() +
                             (rf().pageWidth() - rf().marginRight() - rf().marginLeft()) * 0.5 -
                             rf().textWidth(text) * 0.5);
            else if (form.align == TextAlign::Right)
                rf().setXPos(rf().pageWidth() - rf().marginRight() - rf().textWidth(text));
            printWrappedText(text);
        }
    }
    if (!form.stayOnLine) newLine();
}

// Only the exact names WHITE, LIGHTGRAY and DARKGRAY change the colour; BLACK and any unknown name
// set colour 0.
void PrintQVL::setTextColor(const std::string& param) {
    // Both greys are the same mid grey: templates were written against that.
    if (param == "WHITE")
        rf().setFontColor(0xFFFFFF);
    else if (param == "LIGHTGRAY" || param == "DARKGRAY")
        rf().setFontColor(0x808080);
    else
        rf().setFontColor(0);
}

// ---------------------------------------------------------------- positions, columns, block band

void PrintQVL::resetColumns() {
    startColumns(0.5);
}

void PrintQVL::startColumns(double y) {
    columns.colStartY = y;
    columns.colStops.fill(0.5);
    columns.colYPos.fill(y);
}

void PrintQVL::gotoLastLine(int extraLines) {
    platform::PageWriter& w = rf();
    const double lh = w.lineHeight();
    w.newLine();
    // The target is extraLines + 1 line heights above the bottom margin: with an 11 inch page, a
    // 0.5 inch bottom margin and line height 0.2, GOTOLASTLINE goes to y 10.3 and GOTOLASTLINEX=3
    // goes to y 9.7.
    w.gotoXY(w.marginLeft(), w.pageHeight() - w.marginBottom() - lh * (extraLines + 1.0));
}

void PrintQVL::printColumnText(const std::string& column, const std::string& param) {
    platform::PageWriter& w = rf();
    // The column number comes from subCmd, with 0 as the fallback for textToInt; a number outside
    // 0..kColumns-1 returns without printing or marking output.
    const int n = textToInt(column, 0);
    if (n < 0 || n >= kColumns) return;
    if (param.empty()) {
        printedOutput = true;
        return;
    }
    w.gotoXY(columns.colStops[n], columns.colYPos[n]);
    std::string text;
    try {
        text = evalTextSpec("COLTEXT", param);
    } catch (const std::exception& e) {
        logException("evalTextSpec curCTStr exception", e.what(), curMethodName,
                     "theCmdStr=COLTEXT theParamStr=" + param, true);
        text.clear();
    }
    if (!text.empty()) w.print(text);
    // The column moves down a line even when the evaluated text is empty, so an empty field leaves
    // a gap in that column only.
    columns.colYPos[n] += w.lineHeight();
    printedOutput = true;
}

void PrintQVL::endColumns() {
    // The cursor moves below the longest column: with start y 2.0 and columns 1 and 2 at 2.6 and
    // 3.0, it goes to y 3.0 at the left margin before newLine. The scan starts at index 1, so
    // column 0 never counts, and a section with no entries returns to start y.
    double lowest = columns.colStartY;
    for (int i = 1; i < kColumns; ++i)
        lowest = std::max(lowest, columns.colYPos[i]);
    rf().gotoXY(rf().marginLeft(), lowest);
    newLine();
    resetColumns();
}

void PrintQVL::setBlockShade(const std::string& param) {
    if (param == "NONE")
        blockArea.blockShadePct = 0;
    else if (param == "LIGHT")
        blockArea.blockShadePct = 15;
    else if (param == "DARK")
        blockArea.blockShadePct = 80;
    else
        blockArea.blockShadePct = textToFloat(param, 0);
    // Out-of-range values are pulled into 0..100: 120 becomes 100 and -5 becomes 0.
    blockArea.blockShadePct = std::clamp(blockArea.blockShadePct, 0.0, 100.0);
    rf().setBrush(getShadeColor(blockArea.blockShadePct));
}

void PrintQVL::printBlockBox(const std::string& param) {
    platform::PageWriter& w = rf();
    const double lh = w.lineHeight();
    // BLOCKBOX reaches from one line above the cursor to n lines below it, padded by half a line
    // left, right and at the bottom. With line height 0.2, n = 3 and y = 4.0, the box spans y 3.8
    // to 4.5 and extends 0.1 past each side of the block. An unreadable count gives 1.
    const double n = textToInt(param, 1);
    const double h = lh * 0.5;
    w.rectangle(blockArea.blockPos - h, w.yPos() - lh, blockArea.blockPos + blockArea.blockWidth + h,
                w.yPos() + n * lh - h);
    printedOutput = true;
}

void PrintQVL::printBlockBoxPct(const std::string& param) {
    platform::PageWriter& w = rf();
    const double lh = w.lineHeight();
    // The margin m is BLOCKMARGINPCT percent of the line height, so 50 percent of 0.2 gives 0.1.
    // mid is yPos moved up by half the ascent and down by half the descent, and a one-line box
    // spans mid - m to mid + m. For n above 1 the bottom is measured from yPos instead: with y
    // 4.0, m 0.1 and n = 3 it lies at 4.5. The edges stay in blockArea for BLOCKNEWLINE.
    const double m = lh * 0.01 * blockArea.blockMarginPct;
    const double mid = w.yPos() - w.fontAscent() * 0.5 + w.fontDescent() * 0.5;
    const int n = textToInt(param, 1);
    blockArea.boxLeft = blockArea.blockPos;
    blockArea.boxTop = mid - m;
    blockArea.boxRight = blockArea.blockPos + blockArea.blockWidth;
    blockArea.boxBottom = n > 1 ? w.yPos() + m + lh * (n - 1.0) : mid + m;
    w.rectangle(blockArea.boxLeft, blockArea.boxTop, blockArea.boxRight, blockArea.boxBottom);
    printedOutput = true;
}

void PrintQVL::blockNewLine() {
    platform::PageWriter& w = rf();
    // The next box starts where the last BLOCKBOXPCT box ended: boxTop takes boxBottom, and the
    // cursor goes to the left margin one line below it, moved up by half the ascent and down by
    // half the descent, the same shift that mid uses.
    blockArea.boxLeft = blockArea.blockPos;
    blockArea.boxTop = blockArea.boxBottom;
    w.gotoXY(w.marginLeft(),
             blockArea.boxTop + w.lineHeight() - w.fontAscent() * 0.5 + w.fontDescent() * 0.5);
}

// ---------------------------------------------------------------- conditional blocks

void PrintQVL::openBlock(bool condition) {
    // Opening a block rewrites the flags of the current level and starts in its if part;
    // processQLTLine then runs or skips lines by blockCond until TEXTFLDELSE switches parts or
    // TEXTFLDEND closes the block.
    BlockLevel& b = blocks.current();
    b.inBlock = true;
    b.blockCond = condition;
    b.inIfPart = true;
    b.inElsePart = false;
}

bool PrintQVL::evalTerm(const std::string& term, bool checkBoxTerm) const {
    if (term.size() > 5 && startsWith(term, "NOT("))
        return trimmed(fieldValue(std::string_view(term).substr(4, term.size() - 5))).empty();
    // IF(...) is split into left, operator and right. '!' and '^' take the character after them as
    // part of the operator, '=' alone means equality, and a term with no operator is true. For
    // IF(cbState=CA), left is cbState and right is CA.
    if (term.size() > 4 && startsWith(term, "IF(")) {
        const std::string_view inside = std::string_view(term).substr(3, term.size() - 4);
        std::string left, right, op;
        for (size_t i = 0; i < inside.size(); ++i) {
            const char ch = inside[i];
            if (ch == '!') {
                op = "!=";
                ++i;
            } else if (ch == '^') {
                op = "^=";
                ++i;
            } else if (ch == '=') {
                op = "=";
            } else {
                (op.empty() ? left : right) += ch;
            }
        }
        if (op.empty()) return true;
        std::string leftValue = fieldValue(left);
        if (!leftValue.empty() && !XLetterExt::isListText(leftValue))
            leftValue = std::string(trimmed(leftValue));
        // The right side is read as a field first and taken literally when that field is empty, so
        // IF(cbState=CA) compares the value of cbState with the text CA unless a field named CA
        // has a value.
        std::string rightValue = right.empty() ? std::string() : std::string(trimmed(fieldValue(right)));
        if (rightValue.empty()) rightValue = right;
        if (op == "=") return leftValue == rightValue;
        if (op == "!=") return leftValue != rightValue;
        // '^=' tests membership: the value of the left field, or the left text itself when that
        // value is empty, is read as a list and searched for the right value.
        const XVector list(leftValue.empty() ? std::string_view(left) : std::string_view(leftValue));
        return list.indexOf(rightValue) >= 0;
    }
    // A plain term is a field test. Any non-blank value passes, but a check-box term needs a value
    // starting with t, T, y, Y or 1, so Yes and 1 pass while no and 0 fail.
    const std::string value(trimmed(fieldValue(term)));
    if (!checkBoxTerm) return !value.empty();
    return !value.empty() && std::string_view("tTyY1").find(value[0]) != std::string_view::npos;
}

bool PrintQVL::evalStartTerms(const std::string& param, bool checkBoxTerms) const {
    // Every '|'-separated term must hold, and evaluation stops at the first false one. An empty
    // parameter evaluates nothing and is true. Each term is read from at most the next 5000
    // characters.
    bool cond = true;
    size_t pos = 0;
    while (pos < param.size()) {
        std::string_view rest = std::string_view(param).substr(pos, 5000);
        const size_t bar = rest.find('|');
        const std::string term(rest.substr(0, bar));
        cond = evalTerm(term, checkBoxTerms);
        if (!cond) break;
        pos += term.size() + 1;
    }
    return cond;
}

bool PrintQVL::evalBeginTerms(const std::string& param) const {
    // Terms joined by && and || are evaluated left to right with no precedence, and the loop stops
    // once the result is settled: a false term before && or a true term before || ends it. For
    // a||b&&c with a true, the answer is true and b and c are never read; with a and b false, it
    // stops at && with false.
    bool cond = true;
    size_t pos = 0;
    while (pos <= param.size()) {
        const size_t andAt = param.find("&&", pos);
        const size_t orAt = param.find("||", pos);
        const size_t end = std::min(andAt, orAt);
        cond = evalTerm(std::string(trimmed(std::string_view(param).substr(pos, end - pos))), false);
        if (end == std::string::npos) break;
        const bool isAnd = end == andAt;
        if ((isAnd && !cond) || (!isAnd && cond)) break;
        pos = end + 2;
    }
    return cond;
}

bool PrintQVL::evalIfExpression(const std::string& param) {
    try {
        IFEval eval;
        return eval.evaluate(param, &letterFields);
    } catch (const std::exception&) {
        return true; // a condition the evaluator cannot read keeps the block open
    }
}

// ---------------------------------------------------------------- symbols, pictures, check boxes, includes

void PrintQVL::printFullLine() {
    platform::PageWriter& w = rf();
    // The line is drawn half a line above the cursor, from margin to margin, and the pen then
    // returns to where it was.
    const double x0 = w.xPos(), y0 = w.yPos();
    const double y = y0 - w.lineHeight() * 0.5;
    w.moveTo(w.marginLeft(), y);
    w.lineTo(w.pageWidth() - w.marginRight(), y);
    w.moveTo(x0, y0);
    printedOutput = true;
}

void PrintQVL::printImage(const std::string& param) {
    platform::PageWriter& w = rf();
    // Images are cached under the joined template path, and failures are cached too, so a picture
    // that cannot be loaded is stored as null and not looked up again through this map.
    const std::string path = platform::joinPath(templateFolder(), platform::toPosixSeparators(param));
    auto named = imageByName.find(path);
    if (named == imageByName.end()) named = imageByName.emplace(path, loadImage(param)).first;
    if (named->second) {
        const double scale = renderPDF ? pen.imageScale * 0.1 : pen.imageScale;
        w.setOutputRestriction(platform::OutputRestriction::Picture);
        w.printBitmap(w.xPos(), w.yPos(), scale, scale, named->second);
        w.setOutputRestriction(platform::OutputRestriction::None);
    }
    printedOutput = true;
}

std::shared_ptr<const platform::Bitmap> PrintQVL::loadImage(const std::string& param) {
    // Only a picture of the template folder, and only a regular file within the bound.
    if (!isFolderFileName(param)) return nullptr;
    const std::optional<std::string> found = platform::findFile(templateFolder(), param);
    if (!found) return nullptr;
    // A file already loaded under another spelling of its name is not read again.
    if (auto known = imageByFile.find(*found); known != imageByFile.end()) return known->second;
    platform::ReadFile file = platform::readRegularFile(*found, platform::kMaxImageFileBytes);
    // The file picked is none to read (a FIFO, one past the bound): the lookup passes over it.
    if (file.status == platform::FileRead::NotFound)
        file = platform::readFoundFile(templateFolder(), param, platform::kMaxImageFileBytes);
    if (file.status != platform::FileRead::Ok) return nullptr;
    // The cache is keyed by the path actually read, which after the retry above can differ from
    // the found one. A file that does not decode is stored as null, so it is not decoded again.
    auto known = imageByFile.find(file.path);
    if (known == imageByFile.end()) {
        auto bmp = std::make_shared<platform::Bitmap>();
        if (!bmp->loadFromMemory(reinterpret_cast<const uint8_t*>(file.content.data()), file.content.size()))
            bmp.reset();
        known = imageByFile.emplace(file.path, std::move(bmp)).first;
    }
    return known->second;
}

void PrintQVL::includeFile(const std::string& param) {
    platform::PageWriter& w = rf();
    w.print("*** INCLUDE command start");
    newLine();
    const std::string path = platform::joinPath(templateFolder(), platform::toPosixSeparators(param));
    // Included lines carry a depth one above the line that included them; the lines of the top
    // template have depth 0.
    const int depth = curLineIndex < runDepth.size() ? runDepth[curLineIndex] + 1 : 1;
    std::optional<std::string> found;
    // Only a file of the template folder, like a template named by the letter data.
    if (isFolderFileName(param) && depth <= kMaxIncludeDepth && includesThisRun < kMaxIncludesPerRun)
        found = platform::findFile(templateFolder(), param);
    // A file included again in this run is read once; its lines stay for the run.
    auto held = found ? includedFiles.find(*found) : includedFiles.end();
    if (found && held == includedFiles.end()) {
        XVector lines;
        XVectorFile file;
        if (file.load(*found, &lines, true, true))
            held = includedFiles.emplace(*found, std::move(lines.items)).first;
    }
    if (held == includedFiles.end()) {
        w.print("*** INCLUDE file not found: '" + path + "'");
        newLine();
        return;
    }
    ++includesThisRun;
    w.print("*** INCLUDE file found OK: '" + path + "'");
    newLine();
    const std::vector<std::string>& lines = held->second;
    const size_t at = std::min<size_t>(curLineIndex + 1, runLines.size());
    // Lines past the letter's limit would never run: one beyond it is enough to end the letter.
    const size_t keep =
        std::min<size_t>(lines.size(), kMaxLinesPerLetter + 1 - std::min<size_t>(at, kMaxLinesPerLetter));
    // At most the room left under kMaxLinesPerLetter + 1 is inserted: with a limit of 100 and at =
    // 95, that is at most 6 lines. runDepth gets the same count at the same place, so both vectors
    // stay parallel.
    runLines.insert(runLines.begin() + at, lines.begin(), lines.begin() + keep);
    runDepth.insert(runDepth.begin() + at, keep, static_cast<uint8_t>(depth));
    // If the run is still over limit + 1, the lines that followed the INCLUDE are cut from the
    // end.
    if (runLines.size() > kMaxLinesPerLetter + 1) {
        runLines.resize(kMaxLinesPerLetter + 1);
        runDepth.resize(kMaxLinesPerLetter + 1);
    }
    // The loop bound of the runner follows the new length, so the inserted lines run in this
    // letter.
    lineCount = static_cast<unsigned int>(runLines.size());
}

// ---------------------------------------------------------------- field commands

void PrintQVL::printLines(const std::vector<std::string>& lines) {
    const double x0 = rf().xPos();
    for (const std::string& line : lines) {
        rf().print(line);
        newLine();
        rf().setXPos(x0);
    }
    if (!lines.empty()) printedOutput = true;
}

void PrintQVL::addMapEntry(const std::string& param) {
    // The parameter has the form table:key=value; without a colon, or without an = after it,
    // nothing is stored. MAP=cb:BEACON=300 to 850 stores the key BEACON with the value 300 to 850
    // in table cb.
    const size_t colon = param.find(':');
    if (colon == std::string::npos) return;
    const size_t eq = param.find('=', colon + 1);
    if (eq == std::string::npos) return;
    const std::string table = param.substr(0, colon);
    // The table is kept as text: it is parsed, changed and written back whole, replacing the
    // previous entry for that table.
    XMap entries(transTables.get(table));
    entries.set(param.substr(colon + 1, eq - colon - 1), param.substr(eq + 1));
    transTables.remove(table);
    transTables.set(table, entries.toString());
}

void PrintQVL::printAmortTable(const std::string& param) {
    StrToken tok(param, ',');
    const std::string field = tok.first();
    const std::string header = tok.next();
    const XVector schedule(fieldValue(field));
    AmortTbl table(header, schedule);
    table.setLimit(3);
    table.process();
    printLines(table.getLines().items);
}

void PrintQVL::printTextRJust(const std::string& param) {
    StrToken tok(param, ',');
    const std::string first = tok.first();
    const std::string next = tok.next();
    std::string value;
    // A text of fewer than two characters prints as it stands, and [name] prints that field. Any
    // other text prints the field it names, or the text itself when that field is empty. The width
    // defaults to 1.0.
    if (first.size() < 2)
        value = first;
    else if (first.front() == '[' && first.back() == ']')
        value = fieldValue(std::string_view(first).substr(1, first.size() - 2));
    else if ((value = fieldValue(first)).empty())
        value = first;
    rf().printJustified(value, rf().xPos(), platform::Justify::Right, 0, textToFloat(next, 1.0));
    printedOutput = true;
}

void PrintQVL::printCurrRJust(const std::string& param) {
    StrToken tok(param, ',');
    const std::string first = tok.first();
    const std::string next = tok.next();
    // An empty field falls back to reading the name as a text spec; an error there prints an empty
    // amount.
    std::string value = fieldValue(first);
    if (value.empty()) {
        try {
            value = evalTextSpec("", first);
        } catch (const std::exception& e) {
            logException("evalTextSpec rjustFldVal exception", e.what(), curMethodName,
                         "rjustFldName=" + first, true);
            value.clear();
        }
    }
    rf().printJustified("$" + formatAmountText(removeCommas(value)), rf().xPos(), platform::Justify::Right, 0,
                        textToFloat(next, 1.0));
    printedOutput = true;
}

void PrintQVL::printCurrRJustSum(const std::string& param) {
    StrToken tok(param, ',');
    const std::string first = tok.first();
    const std::string next = tok.next();
    // Names are split at '|' and summed: for a|b,2.0 with a = 1,000 and b = 250.5, the sum is
    // 1250.5, printed with $ and right-justified in 2.0 inches.
    const StrToken names(first, '|');
    double sum = 0;
    for (int i = 0; i < names.count(); ++i) {
        std::string value = fieldValue(names.token(i));
        if (value.empty()) {
            try {
                value = evalTextSpec("", names.token(i));
            } catch (const std::exception& e) {
                logException("evalTextSpec curSecetionVal exception", e.what(), curMethodName,
                             "curSectionVal=" + value, true);
                value.clear();
            }
        }
        // Thousands separators are dropped as CURRRJUST drops them: read as they
        // stand, "1,000" would add nothing to the sum.
        sum += textToFloat(removeCommas(value), 0);
    }
    rf().printJustified("$" + formatAmount(sum), rf().xPos(), platform::Justify::Right, 0,
                        textToFloat(next, 1.0));
    printedOutput = true;
}
