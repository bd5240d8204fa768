// The template command interpreter: the block gate, the dispatch by command name,
// and the commands of the template language.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "letters/engine/Amorttbl.h"
#include "letters/engine/Ifeval.h"
#include "letters/engine/Matheval.h"
#include "letters/engine/Printqvl.h"
#include "letters/engine/Strtoken.h"
#include "letters/engine/Xletterext.h"
#include "letters/engine/Xvectorfile.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"
#include "service/ServiceContext.h"
#include "xlib/Xmask.h"

enum class PrintQVL::Cmd : uint8_t {
    // text group
    TEXT,
    TEXTIF,
    TEXTFLD,
    TEXTCENTER,
    TEXTRIGHT,
    TEXTBLOCK,
    TEXTONLINE,
    TEXTIFONLINE,
    // font
    NL,
    FONTSIZE,
    FONTNAME,
    BOLD,
    ITALIC,
    UNDERLINE,
    TEXTCOLOR,
    // positions, margins, pages, columns, block band
    TABTO,
    TABREL,
    LEFTMARGIN,
    RIGHTMARGIN,
    TOPMARGIN,
    BOTTOMMARGIN,
    NEWPAGE,
    INCX,
    INCY,
    DECX,
    DECY,
    GOTOLASTLINE,
    GOTOLASTLINEX,
    XPOS,
    YPOS,
    PUSHPOS,
    POPPOS,
    BLOCKPOS,
    BLOCKWIDTH,
    BLOCKMARGINPCT,
    BLOCKSHADEPCT,
    BLOCKBOX,
    BLOCKBOXPCT,
    BLOCKNEWLINE,
    BLOCKTOEOL,
    COLSTART,
    COLEND,
    COLSET,
    COLTEXT,
    // blocks
    TEXTFLDSTART,
    TEXTFLDBEGIN,
    TEXTFLDIF,
    // symbols, pictures, rules, check boxes
    PENSIZE,
    FULLLINE,
    BULLET,
    COPYRIGHT,
    REGISTERED,
    TRADEMARK,
    SECTION,
    PARAGRAPH,
    CENTS,
    EURO,
    POUND,
    YEN,
    CHAR,
    IMAGE,
    IMAGESCALE,
    CHECKBOX,
    CHECKEDBOX,
    CHECKBOXIF,
    CHECKBOXMARGINPCT,
    CHECKSTYLE,
    // field commands
    MAP,
    VECLINES,
    AMORTTBL,
    TEXTRJUST,
    CURRRJUST,
    CURRRJUSTSUM,
    MINUSONE,
    MATH,
    PAPERSIZE,
    STRIPLZ,
};

namespace {

using Cmd = PrintQVL::Cmd;

const std::unordered_map<std::string_view, Cmd>& commandTable() {
    static const std::unordered_map<std::string_view, Cmd> table = {
        {"TEXT", Cmd::TEXT},
        {"TEXTIF", Cmd::TEXTIF},
        {"TEXTFLD", Cmd::TEXTFLD},
        {"TEXTCENTER", Cmd::TEXTCENTER},
        {"TEXTRIGHT", Cmd::TEXTRIGHT},
        {"TEXTBLOCK", Cmd::TEXTBLOCK},
        {"TEXTONLINE", Cmd::TEXTONLINE},
        {"TEXTIFONLINE", Cmd::TEXTIFONLINE},
        {"NL", Cmd::NL},
        {"FONTSIZE", Cmd::FONTSIZE},
        {"FONTNAME", Cmd::FONTNAME},
        {"BOLD", Cmd::BOLD},
        {"ITALIC", Cmd::ITALIC},
        {"UNDERLINE", Cmd::UNDERLINE},
        {"TABTO", Cmd::TABTO},
        {"TABREL", Cmd::TABREL},
        {"LEFTMARGIN", Cmd::LEFTMARGIN},
        {"RIGHTMARGIN", Cmd::RIGHTMARGIN},
        {"TOPMARGIN", Cmd::TOPMARGIN},
        {"BOTTOMMARGIN", Cmd::BOTTOMMARGIN},
        {"NEWPAGE", Cmd::NEWPAGE},
        {"PENSIZE", Cmd::PENSIZE},
        {"FULLLINE", Cmd::FULLLINE},
        {"TEXTFLDSTART", Cmd::TEXTFLDSTART},
        {"TEXTFLDBEGIN", Cmd::TEXTFLDBEGIN},
        {"TEXTFLDIF", Cmd::TEXTFLDIF},
        {"BULLET", Cmd::BULLET},
        {"COPYRIGHT", Cmd::COPYRIGHT},
        {"REGISTERED", Cmd::REGISTERED},
        {"TRADEMARK", Cmd::TRADEMARK},
        {"SECTION", Cmd::SECTION},
        {"PARAGRAPH", Cmd::PARAGRAPH},
        {"CENTS", Cmd::CENTS},
        {"EURO", Cmd::EURO},
        {"POUND", Cmd::POUND},
        {"YEN", Cmd::YEN},
        {"CHAR", Cmd::CHAR},
        {"INCX", Cmd::INCX},
        {"INCY", Cmd::INCY},
        {"DECX", Cmd::DECX},
        {"DECY", Cmd::DECY},
        {"GOTOLASTLINE", Cmd::GOTOLASTLINE},
        {"GOTOLASTLINEX", Cmd::GOTOLASTLINEX},
        {"IMAGE", Cmd::IMAGE},
        {"IMAGESCALE", Cmd::IMAGESCALE},
        {"XPOS", Cmd::XPOS},
        {"YPOS", Cmd::YPOS},
        {"PUSHPOS", Cmd::PUSHPOS},
        {"POPPOS", Cmd::POPPOS},
        {"BLOCKPOS", Cmd::BLOCKPOS},
        {"BLOCKWIDTH", Cmd::BLOCKWIDTH},
        {"BLOCKMARGINPCT", Cmd::BLOCKMARGINPCT},
        {"BLOCKSHADEPCT", Cmd::BLOCKSHADEPCT},
        {"BLOCKBOX", Cmd::BLOCKBOX},
        {"BLOCKBOXPCT", Cmd::BLOCKBOXPCT},
        {"BLOCKNEWLINE", Cmd::BLOCKNEWLINE},
        {"BLOCKTOEOL", Cmd::BLOCKTOEOL},
        {"TEXTCOLOR", Cmd::TEXTCOLOR},
        {"COLSTART", Cmd::COLSTART},
        {"COLEND", Cmd::COLEND},
        {"COLSET", Cmd::COLSET},
        {"COLTEXT", Cmd::COLTEXT},
        {"MAP", Cmd::MAP},
        {"VECLINES", Cmd::VECLINES},
        {"AMORTTBL", Cmd::AMORTTBL},
        {"TEXTRJUST", Cmd::TEXTRJUST},
        {"CURRRJUST", Cmd::CURRRJUST},
        {"CURRRJUSTSUM", Cmd::CURRRJUSTSUM},
        {"MINUSONE", Cmd::MINUSONE},
        {"MATH", Cmd::MATH},
        {"PAPERSIZE", Cmd::PAPERSIZE},
        {"STRIPLZ", Cmd::STRIPLZ},
        {"CHECKBOX", Cmd::CHECKBOX},
        {"CHECKEDBOX", Cmd::CHECKEDBOX},
        {"CHECKBOXIF", Cmd::CHECKBOXIF},
        {"CHECKBOXMARGINPCT", Cmd::CHECKBOXMARGINPCT},
        {"CHECKSTYLE", Cmd::CHECKSTYLE},
    };
    return table;
}

// Include files nest at most this deep, and one template run includes at most
// this many, so a file that includes itself cannot run away (fuzzing keeps each
// input short).
constexpr int kMaxIncludeDepth = 16;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kMaxIncludesPerRun = 20;
#else
constexpr int kMaxIncludesPerRun = 1000;
#endif

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string PrintQVL::fieldValue(std::string_view name) const {
    return letterFields.get(name);
}

void PrintQVL::newLine() {
    rf().newLine();
    if (rf().yPos() > rf().pageHeight() - rf().marginBottom()) {
        rf().newPage();
        countPage();
    }
    platform::processMessages();
}

void PrintQVL::processQLTLine(const std::string& cmd, const std::string& subCmd, const std::string& param) {
    curMethodName = "processQLTLine";
    const int L = blockLevel;
    bool recognised = false;
    if (cmd == "EXIT") {
        recognised = true;
        if (!inBlock[L] || (inIfPart[L] && blockCond[L]) || (inElsePart[L] && !blockCond[L])) {
            exitFlag = true;
            return;
        }
    }
    if (cmd == "INCLUDE") {
        includeFile(param);
        return;
    }
    if (cmd == "TEXTFLDEND") {
        inBlock[L] = blockCond[L] = inIfPart[L] = inElsePart[L] = false;
        return;
    }
    if (cmd == "TEXTFLDELSE") {
        inIfPart[L] = false;
        inElsePart[L] = true;
        return;
    }
    if (inBlock[L] && ((inIfPart[L] && !blockCond[L]) || (inElsePart[L] && blockCond[L]))) return;
    if (recognised) return;

    const auto& table = commandTable();
    const auto it = table.find(cmd);
    if (it == table.end()) {
        newLine();
        rf().print("*** Invalid command: '" + cmd + "' param='" + param + "'");
        newLine();
        printedOutput = true;
        return;
    }
    const Cmd c = it->second;
    if (c <= Cmd::TEXTIFONLINE)
        runTextCommand(c, cmd, subCmd, param);
    else if (c <= Cmd::TEXTCOLOR)
        runFontCommand(c, param);
    else if (c <= Cmd::COLTEXT)
        runLayoutCommand(c, subCmd, param);
    else if (c <= Cmd::TEXTFLDIF)
        runBlockCommand(c, param);
    else if (c <= Cmd::CHECKSTYLE)
        runDrawCommand(c, param);
    else
        runFieldCommand(c, param);
}

// ---------------------------------------------------------------- text group

void PrintQVL::runTextCommand(Cmd c, const std::string& cmd, const std::string& subCmd,
                              const std::string& param) {
    const int L = blockLevel;
    textFldCond[L] = false;
    if (c == Cmd::TEXTFLD) {
        std::string key = subCmd;
        const bool negate = key.size() > 5 && startsWith(key, "NOT(");
        if (negate) key = key.substr(4, key.size() - 5);
        const bool filled = !trimmed(fieldValue(key)).empty();
        textFldCond[L] = negate ? !filled : filled;
    }
    const std::string line = searchRepLine(param);
    std::string text;
    try {
        text = evalTextSpec(cmd, line);
    } catch (const std::exception& e) {
        logException("evalTextSpec curLinePart exception", e.what(), curMethodName,
                     "theCmdStr=" + cmd + " theSRLine=" + line, true);
        text.clear();
    }

    bool place = true;
    if (c == Cmd::TEXTIF || c == Cmd::TEXTIFONLINE)
        place = !isAllBlanks(text);
    else if (c == Cmd::TEXTFLD)
        place = textFldCond[L];
    if (!place) return;

    if (!text.empty()) {
        if (c == Cmd::TEXTBLOCK) {
            rf().printJustified(text, blockPos, platform::Justify::Block, 0, blockWidth);
            printedOutput = true;
        } else {
            if (c == Cmd::TEXTCENTER)
                rf().setXPos(rf().marginLeft() +
                             (rf().pageWidth() - rf().marginRight() - rf().marginLeft()) * 0.5 -
                             rf().textWidth(text) * 0.5);
            else if (c == Cmd::TEXTRIGHT)
                rf().setXPos(rf().pageWidth() - rf().marginRight() - rf().textWidth(text));
            printWrappedText(text);
        }
    }
    if (c != Cmd::TEXTONLINE && c != Cmd::TEXTIFONLINE) newLine();
}

void PrintQVL::runFontCommand(Cmd c, const std::string& param) {
    switch (c) {
    case Cmd::NL:
        newLine();
        break;
    case Cmd::FONTSIZE:
        rf().setFontSize(textToInt(param, 12));
        rf().setLineHeightMethod(platform::LineHeightMethod::Font);
        break;
    case Cmd::FONTNAME:
        rf().setFontName(param);
        rf().setLineHeightMethod(platform::LineHeightMethod::Font);
        break;
    case Cmd::BOLD:
        rf().setBold(param == "ON");
        break;
    case Cmd::ITALIC:
        rf().setItalic(param == "ON");
        break;
    case Cmd::UNDERLINE:
        rf().setUnderline(param == "ON");
        break;
    case Cmd::TEXTCOLOR:
        // Both greys are the same mid grey: templates were written against that.
        if (param == "WHITE")
            rf().setFontColor(0xFFFFFF);
        else if (param == "LIGHTGRAY" || param == "DARKGRAY")
            rf().setFontColor(0x808080);
        else
            rf().setFontColor(0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- positions, columns, block band

void PrintQVL::resetColumns() {
    startColumns(0.5);
}

void PrintQVL::startColumns(double y) {
    colStartY = y;
    colStops.fill(0.5);
    colYPos.fill(y);
}

void PrintQVL::runLayoutCommand(Cmd c, const std::string& subCmd, const std::string& param) {
    platform::PageWriter& w = rf();
    const double lh = w.lineHeight();
    switch (c) {
    case Cmd::TABTO:
        if (!param.empty()) lastTabTo = textToFloat(param, 0.0);
        w.setXPos(lastTabTo);
        break;
    case Cmd::XPOS:
        if (!param.empty()) lastXPos = textToFloat(param, 0.0);
        w.setXPos(lastXPos);
        break;
    case Cmd::YPOS:
        if (!param.empty()) lastYPos = textToFloat(param, 0.0);
        w.setYPos(lastYPos);
        break;
    case Cmd::TABREL:
    case Cmd::INCX:
        w.setXPos(w.xPos() + textToFloat(param, 0.0));
        break;
    case Cmd::DECX:
        w.setXPos(w.xPos() - textToFloat(param, 0.0));
        break;
    case Cmd::INCY:
        w.setYPos(w.yPos() + textToFloat(param, 0.0));
        break;
    case Cmd::DECY:
        w.setYPos(w.yPos() - textToFloat(param, 0.0));
        break;
    case Cmd::PUSHPOS:
        w.savePos();
        break;
    case Cmd::POPPOS:
        w.restorePos();
        break;
    case Cmd::GOTOLASTLINE:
    case Cmd::GOTOLASTLINEX: {
        w.newLine();
        const double n = c == Cmd::GOTOLASTLINE ? 1.0 : textToInt(param, 1) + 1.0;
        w.gotoXY(w.marginLeft(), w.pageHeight() - w.marginBottom() - lh * n);
        break;
    }
    case Cmd::LEFTMARGIN:
        w.setMarginLeft(textToFloat(param, 0.0));
        break;
    case Cmd::RIGHTMARGIN:
        w.setMarginRight(textToFloat(param, 0.0));
        break;
    case Cmd::TOPMARGIN:
        w.setMarginTop(textToFloat(param, 0.0));
        if (curLetterIndex == 0 && !request.letterLines.items.empty()) w.setYPos(w.marginTop() + 0.16);
        break;
    case Cmd::BOTTOMMARGIN:
        w.setMarginBottom(textToFloat(param, 0.0));
        break;
    case Cmd::NEWPAGE:
        w.newPage();
        countPage();
        printedOutput = true;
        break;
    case Cmd::COLSTART:
        startColumns(w.yPos());
        break;
    case Cmd::COLSET: {
        const int n = textToInt(subCmd, 0);
        if (n >= 0 && n < kColumns) colStops[n] = textToFloat(param, 0.5);
        break;
    }
    case Cmd::COLTEXT: {
        const int n = textToInt(subCmd, 0);
        if (n < 0 || n >= kColumns) break;
        if (param.empty()) {
            printedOutput = true;
            break;
        }
        w.gotoXY(colStops[n], colYPos[n]);
        std::string text;
        try {
            text = evalTextSpec("COLTEXT", param);
        } catch (const std::exception& e) {
            logException("evalTextSpec curCTStr exception", e.what(), curMethodName,
                         "theCmdStr=COLTEXT theParamStr=" + param, true);
            text.clear();
        }
        if (!text.empty()) w.print(text);
        colYPos[n] += w.lineHeight();
        printedOutput = true;
        break;
    }
    case Cmd::COLEND: {
        double lowest = colStartY;
        for (int i = 1; i < kColumns; ++i)
            lowest = std::max(lowest, colYPos[i]);
        w.gotoXY(w.marginLeft(), lowest);
        newLine();
        resetColumns();
        break;
    }
    case Cmd::BLOCKPOS:
        if (!param.empty()) lastBlockPos = textToFloat(param, 1.0);
        blockPos = lastBlockPos;
        break;
    case Cmd::BLOCKWIDTH:
        if (!param.empty()) lastBlockWidth = textToFloat(param, 6.5);
        blockWidth = lastBlockWidth;
        break;
    case Cmd::BLOCKTOEOL:
        blockPos = w.xPos();
        blockWidth = w.pageWidth() - w.marginRight() - blockPos;
        break;
    case Cmd::BLOCKMARGINPCT:
        blockMarginPct = textToFloat(param, 50);
        break;
    case Cmd::BLOCKSHADEPCT:
        if (param == "NONE")
            blockShadePct = 0;
        else if (param == "LIGHT")
            blockShadePct = 15;
        else if (param == "DARK")
            blockShadePct = 80;
        else
            blockShadePct = textToFloat(param, 0);
        blockShadePct = std::clamp(blockShadePct, 0.0, 100.0);
        w.setBrush(getShadeColor(blockShadePct));
        break;
    case Cmd::BLOCKBOX: {
        const double n = textToInt(param, 1);
        const double h = lh * 0.5;
        w.rectangle(blockPos - h, w.yPos() - lh, blockPos + blockWidth + h, w.yPos() + n * lh - h);
        printedOutput = true;
        break;
    }
    case Cmd::BLOCKBOXPCT: {
        const double m = lh * 0.01 * blockMarginPct;
        const double mid = w.yPos() - w.fontAscent() * 0.5 + w.fontDescent() * 0.5;
        const int n = textToInt(param, 1);
        boxLeft = blockPos;
        boxTop = mid - m;
        boxRight = blockPos + blockWidth;
        boxBottom = n > 1 ? w.yPos() + m + lh * (n - 1.0) : mid + m;
        w.rectangle(boxLeft, boxTop, boxRight, boxBottom);
        printedOutput = true;
        break;
    }
    case Cmd::BLOCKNEWLINE:
        boxLeft = blockPos;
        boxTop = boxBottom;
        w.gotoXY(w.marginLeft(), boxTop + lh - w.fontAscent() * 0.5 + w.fontDescent() * 0.5);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- conditional blocks

void PrintQVL::openBlock() {
    const int L = blockLevel;
    inBlock[L] = true;
    blockCond[L] = true;
    inIfPart[L] = true;
    inElsePart[L] = false;
}

bool PrintQVL::evalTerm(const std::string& term, bool checkBoxTerm) const {
    if (term.size() > 5 && startsWith(term, "NOT("))
        return trimmed(fieldValue(std::string_view(term).substr(4, term.size() - 5))).empty();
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
        std::string rightValue = right.empty() ? std::string() : std::string(trimmed(fieldValue(right)));
        if (rightValue.empty()) rightValue = right;
        if (op == "=") return leftValue == rightValue;
        if (op == "!=") return leftValue != rightValue;
        const XVector list(leftValue.empty() ? std::string_view(left) : std::string_view(leftValue));
        return list.indexOf(rightValue) >= 0;
    }
    const std::string value(trimmed(fieldValue(term)));
    if (!checkBoxTerm) return !value.empty();
    return !value.empty() && std::string_view("tTyY1").find(value[0]) != std::string_view::npos;
}

bool PrintQVL::evalStartTerms(const std::string& param, bool checkBoxTerms) const {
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

void PrintQVL::runBlockCommand(Cmd c, const std::string& param) {
    openBlock();
    bool cond = true;
    if (c == Cmd::TEXTFLDSTART)
        cond = evalStartTerms(param, false);
    else if (c == Cmd::TEXTFLDBEGIN)
        cond = evalBeginTerms(param);
    else
        cond = evalIfExpression(param);
    blockCond[blockLevel] = cond;
}

// ---------------------------------------------------------------- symbols, pictures, check boxes, includes

void PrintQVL::runDrawCommand(Cmd c, const std::string& param) {
    platform::PageWriter& w = rf();
    static const std::unordered_map<Cmd, char> symbols = {
        {Cmd::COPYRIGHT, '\xA9'}, {Cmd::REGISTERED, '\xAE'}, {Cmd::TRADEMARK, '\x99'},
        {Cmd::SECTION, '\xA7'},   {Cmd::PARAGRAPH, '\xB6'},  {Cmd::CENTS, '\xA2'},
        {Cmd::EURO, '\x80'},      {Cmd::POUND, '\xA3'},      {Cmd::YEN, '\xA5'},
    };
    if (const auto sym = symbols.find(c); sym != symbols.end()) {
        printSymbolChar(std::string(1, sym->second));
        return;
    }
    switch (c) {
    case Cmd::PENSIZE:
        penSize = textToInt(param, 2);
        w.setPen(0, platform::PenStyle::Solid, -static_cast<double>(penSize));
        break;
    case Cmd::FULLLINE: {
        const double x0 = w.xPos(), y0 = w.yPos();
        const double y = y0 - w.lineHeight() * 0.5;
        w.moveTo(w.marginLeft(), y);
        w.lineTo(w.pageWidth() - w.marginRight(), y);
        w.moveTo(x0, y0);
        printedOutput = true;
        break;
    }
    case Cmd::BULLET:
        printBullet();
        break;
    case Cmd::CHAR: {
        const unsigned char ch =
            static_cast<unsigned char>(static_cast<unsigned int>(textToInt(param, 32)) & 0xFF);
        printSymbolChar(ch ? std::string(1, static_cast<char>(ch)) : std::string());
        break;
    }
    case Cmd::IMAGE:
        printImage(param);
        break;
    case Cmd::IMAGESCALE:
        imageScale = textToFloat(param, 2.5);
        break;
    case Cmd::CHECKBOX:
    case Cmd::CHECKEDBOX:
        printCheckBox(c == Cmd::CHECKEDBOX);
        printedOutput = true;
        break;
    case Cmd::CHECKBOXIF:
        printCheckBox(evalStartTerms(param, true));
        printedOutput = true;
        break;
    case Cmd::CHECKBOXMARGINPCT:
        checkBoxMarginPct = textToFloat(param, checkBoxMarginPct);
        break;
    case Cmd::CHECKSTYLE:
        if (param == "X")
            checkStyle = 1;
        else if (param == "CHECK")
            checkStyle = 2;
        else if (param == "FULLX")
            checkStyle = 3;
        printedOutput = true;
        break;
    default:
        break;
    }
}

void PrintQVL::printImage(const std::string& param) {
    platform::PageWriter& w = rf();
    const std::string path = platform::joinPath(templateFolder(), platform::toPosixSeparators(param));
    auto cached = imageCache.find(path);
    if (cached == imageCache.end()) {
        std::shared_ptr<platform::Bitmap> bmp;
        // Only a picture of the template folder, and only a regular file within the bound.
        if (isFolderFileName(param)) {
            const platform::ReadFile file =
                platform::readFoundFile(templateFolder(), param, platform::kMaxImageFileBytes);
            if (file.status == platform::FileRead::Ok) {
                bmp = std::make_shared<platform::Bitmap>();
                if (!bmp->loadFromMemory(reinterpret_cast<const uint8_t*>(file.content.data()),
                                         file.content.size()))
                    bmp.reset();
            }
        }
        cached = imageCache.emplace(path, std::move(bmp)).first;
    }
    if (cached->second) {
        const double scale = renderPDF ? imageScale * 0.1 : imageScale;
        w.setOutputRestriction(platform::OutputRestriction::Picture);
        w.printBitmap(w.xPos(), w.yPos(), scale, scale, cached->second);
        w.setOutputRestriction(platform::OutputRestriction::None);
    }
    printedOutput = true;
}

void PrintQVL::includeFile(const std::string& param) {
    platform::PageWriter& w = rf();
    w.print("*** INCLUDE command start");
    newLine();
    const std::string path = platform::joinPath(templateFolder(), platform::toPosixSeparators(param));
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
    runLines.insert(runLines.begin() + at, lines.begin(), lines.begin() + keep);
    runDepth.insert(runDepth.begin() + at, keep, static_cast<uint8_t>(depth));
    if (runLines.size() > kMaxLinesPerLetter + 1) {
        runLines.resize(kMaxLinesPerLetter + 1);
        runDepth.resize(kMaxLinesPerLetter + 1);
    }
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

void PrintQVL::runFieldCommand(Cmd c, const std::string& param) {
    platform::PageWriter& w = rf();
    switch (c) {
    case Cmd::MAP: {
        const size_t colon = param.find(':');
        if (colon == std::string::npos) return;
        const size_t eq = param.find('=', colon + 1);
        if (eq == std::string::npos) return;
        const std::string table = param.substr(0, colon);
        XMap entries(transTables.get(table));
        entries.set(param.substr(colon + 1, eq - colon - 1), param.substr(eq + 1));
        transTables.remove(table);
        transTables.set(table, entries.toString());
        break;
    }
    case Cmd::VECLINES:
        printLines(XVector(fieldValue(param)).items);
        break;
    case Cmd::AMORTTBL: {
        StrToken tok(param, ',');
        const std::string field = tok.first();
        const std::string header = tok.next();
        const XVector schedule(fieldValue(field));
        AmortTbl table(header, schedule);
        table.setLimit(3);
        table.process();
        printLines(table.getLines().items);
        break;
    }
    case Cmd::TEXTRJUST: {
        StrToken tok(param, ',');
        const std::string first = tok.first();
        const std::string next = tok.next();
        std::string value;
        if (first.size() < 2)
            value = first;
        else if (first.front() == '[' && first.back() == ']')
            value = fieldValue(std::string_view(first).substr(1, first.size() - 2));
        else if ((value = fieldValue(first)).empty())
            value = first;
        w.printJustified(value, w.xPos(), platform::Justify::Right, 0, textToFloat(next, 1.0));
        printedOutput = true;
        break;
    }
    case Cmd::CURRRJUST: {
        StrToken tok(param, ',');
        const std::string first = tok.first();
        const std::string next = tok.next();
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
        w.printJustified("$" + formatAmountText(removeCommas(value)), w.xPos(), platform::Justify::Right, 0,
                         textToFloat(next, 1.0));
        printedOutput = true;
        break;
    }
    case Cmd::CURRRJUSTSUM: {
        StrToken tok(param, ',');
        const std::string first = tok.first();
        const std::string next = tok.next();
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
        w.printJustified("$" + formatAmount(sum), w.xPos(), platform::Justify::Right, 0,
                         textToFloat(next, 1.0));
        printedOutput = true;
        break;
    }
    case Cmd::MINUSONE:
        w.print(std::to_string(static_cast<long long>(textToInt(param, 0)) - 1));
        printedOutput = true;
        break;
    case Cmd::STRIPLZ:
        w.print(std::to_string(textToInt(param, 0)));
        printedOutput = true;
        break;
    case Cmd::MATH: {
        MathEval eval;
        w.print(eval.evaluate(param, &letterFields));
        printedOutput = true;
        break;
    }
    default: // PAPERSIZE: taken from the template's first line before printing
        break;
    }
}
