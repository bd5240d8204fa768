// Text specifications (field substitution and bracket sub-commands) and the small
// drawing and number helpers that the template commands share.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "letters/engine/Lettertext.h"
#include "letters/engine/Matheval.h"
#include "letters/engine/Printqvl.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/NoDestructor.h"
#include "xlib/Xidate.h"

using qv::letters::formatAmountText;
using qv::letters::isAllBlanks;
using qv::letters::minusOneText;
using qv::letters::textToInt;

namespace {

// Kinds of bracket sub-command that runSubCommand switches on; those before Plural match their
// whole bracket text through plainNames, and Plural and the rest match the text before the first
// '=' through valueNames.
enum class Sub : uint8_t {
    BoldOn,
    BoldOff,
    ItalicOn,
    ItalicOff,
    UnderlineOn,
    UnderlineOff,
    PageNum,
    TodayMonth,
    TodayMonum,
    TodayDay,
    TodayYear,
    TodayFull,
    TimeNow,
    Bullet,
    Symbol,
    ToNormal,
    ToUpper,
    ToLower,
    ToCamel,
    CheckBox,
    CheckedBox,
    // NAME=value forms
    Plural,
    DateDay,
    DateMonth,
    DateYear,
    DateFull,
    DatePlus,
    Map,
    ColAmount,
    Amount,
    MinusOne,
    Math,
};

using SubNames = std::unordered_map<std::string_view, Sub>;

// Exact, case-sensitive bracket texts, built once on first call; the nine symbol names all give
// Sub::Symbol, and symbolByte then picks the byte by the same name.
const SubNames& plainNames() {
    static const platform::NoDestructor<SubNames> names(SubNames{
        {"BOLD=ON", Sub::BoldOn},
        {"BOLD=OFF", Sub::BoldOff},
        {"ITALIC=ON", Sub::ItalicOn},
        {"ITALIC=OFF", Sub::ItalicOff},
        {"UNDERLINE=ON", Sub::UnderlineOn},
        {"UNDERLINE=OFF", Sub::UnderlineOff},
        {"PAGENUM", Sub::PageNum},
        {"TODAYMONTH", Sub::TodayMonth},
        {"TODAYMONUM", Sub::TodayMonum},
        {"TODAYDAY", Sub::TodayDay},
        {"TODAYYEAR", Sub::TodayYear},
        {"TODAYFULL", Sub::TodayFull},
        {"TIMENOW", Sub::TimeNow},
        {"BULLET", Sub::Bullet},
        {"COPYRIGHT", Sub::Symbol},
        {"REGISTERED", Sub::Symbol},
        {"TRADEMARK", Sub::Symbol},
        {"SECTION", Sub::Symbol},
        {"PARAGRAPH", Sub::Symbol},
        {"CENTS", Sub::Symbol},
        {"EURO", Sub::Symbol},
        {"POUND", Sub::Symbol},
        {"YEN", Sub::Symbol},
        {"TONORMAL", Sub::ToNormal},
        {"TOUPPER", Sub::ToUpper},
        {"TOLOWER", Sub::ToLower},
        {"TOCAMEL", Sub::ToCamel},
        {"CHECKBOX", Sub::CheckBox},
        {"CHECKEDBOX", Sub::CheckedBox},
    });
    return *names;
}

// Keyed by the text before the first '=', so "$COL=10,AMT" finds "$COL" and "$=AMT" finds "$",
// since the whole key must match.
const SubNames& valueNames() {
    static const platform::NoDestructor<SubNames> names(SubNames{
        {"PLURAL", Sub::Plural},
        {"DATEDAY", Sub::DateDay},
        {"DATEMONTH", Sub::DateMonth},
        {"DATEYEAR", Sub::DateYear},
        {"DATEFULL", Sub::DateFull},
        {"DATEPLUS", Sub::DatePlus},
        {"MAP", Sub::Map},
        {"$COL", Sub::ColAmount},
        {"$", Sub::Amount},
        {"MINUSONE", Sub::MinusOne},
        {"MATH", Sub::Math},
    });
    return *names;
}

char symbolByte(std::string_view name) {
    using Bytes = std::unordered_map<std::string_view, char>;
    static const platform::NoDestructor<Bytes> bytes(Bytes{
        {"COPYRIGHT", '\xA9'},
        {"REGISTERED", '\xAE'},
        {"TRADEMARK", '\x99'},
        {"SECTION", '\xA7'},
        {"PARAGRAPH", '\xB6'},
        {"CENTS", '\xA2'},
        {"EURO", '\x80'},
        {"POUND", '\xA3'},
        {"YEN", '\xA5'},
    });
    // at() throws std::out_of_range for an unknown name; it is reached only for Sub::Symbol, and
    // each name plainNames maps there has an entry here.
    return bytes->at(name);
}

bool isSubCommand(std::string_view content) {
    if (plainNames().count(content)) return true;
    const size_t eq = content.find('=');
    return eq != std::string_view::npos && valueNames().count(content.substr(0, eq));
}

// Upper case of one Windows-1252 byte, the counterpart of platform::foldCaseCp1252.
unsigned char upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Bytes 0xE0 to 0xFE lose 32 as ASCII letters do; 0xF7 is left as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

std::string trimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

bool validDate(int y, int m, int d) {
    using namespace std::chrono;
    // ok() checks that the month is 1 to 12 and the day exists in that month, leap years included:
    // (2024, 2, 29) passes, (2023, 2, 29) fails.
    return y >= 1 && y <= 9999 && year_month_day{year{y}, month{unsigned(m)}, day{unsigned(d)}}.ok();
}

// Day counts beyond this are cut: the result would leave the calendar anyway.
constexpr long long kMaxDayShift = 3660000;
// Widths of "$COL" are character counts; a template asks for a handful.
constexpr int kMaxColumnWidth = 1000;
// Inches at the paper's right edge where printers print nothing: wrapped text keeps out.
constexpr double kUnprintedEdge = 0.25;

} // namespace

// ---------------------------------------------------------------- field substitution

std::string PrintQVL::getFieldSpecValue(const std::string& content, bool isSubCommand) const {
    (void)isSubCommand; // no field carries a sub-command's name: the lookup gives ""
    // "[]" names no field, even when the letter holds an empty key.
    if (content.empty()) return {};
    // Text before the first '|' is a prefix kept only with a non-empty value: "Dear |NAME" gives
    // "Dear Ann" for NAME "Ann", and "" for an empty NAME.
    const size_t bar = content.find('|');
    if (bar == std::string::npos) return fieldValue(content);
    const std::string value = fieldValue(std::string_view(content).substr(bar + 1));
    return value.empty() ? std::string() : content.substr(0, bar) + value;
}

// Field specs become their values, sub-commands are copied back in their brackets, and an escaped
// bracket keeps its caret.
std::string PrintQVL::searchRepLine(const std::string& text) {
    curMethodName = "searchRepLine";
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '^') {
            if (i + 1 < n) {
                const char next = text[i + 1];
                // Keeping the caret leaves the bracket escaped in the result, and evalTextSpec
                // reads "^[" as a literal bracket; before any other character the caret is
                // dropped, and a caret at the very end vanishes.
                if (next == '[' || next == ']') out += '^';
                out += next;
            }
            i += 2;
        } else if (c == '[') {
            // An unclosed '[' takes the rest of the line as its content and ends the scan.
            const size_t close = text.find(']', i + 1);
            const size_t end = close == std::string::npos ? n : close;
            const std::string content = text.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? n : close + 1;
            const bool sub = isSubCommand(content);
            if (sub) {
                out += '[';
                out += content;
                out += ']';
            }
            out += getFieldSpecValue(content, sub);
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------- evaluation

void PrintQVL::printPending(std::string& pending, bool convert) {
    if (!pending.empty()) {
        if (convert && caseState != 0) pending = convertTOState(pending);
        rf().print(pending);
        printedOutput = true;
    }
    pending.clear();
}

std::string PrintQVL::evalTextSpec(const std::string& cmd, const std::string& text) {
    curMethodName = "evalTextSpec";
    // A case state set by an earlier spec does not carry into this one.
    caseState = 0;
    std::string pending;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '^') {
            ++i;
            if (i < n) pending += text[i++];
            // Example: "a^[b" gathers "a[b" and runs no sub-command; a trailing caret, as in "x^",
            // is dropped and the loop ends.
            if (i >= n) break;
            c = text[i]; // looked at as an ordinary character or a bracket, never as a caret
        }
        if (c != '[') {
            pending += c;
            ++i;
            continue;
        }
        // Flushing here keeps printed text in order with the sub-command's effect: TEXT,
        // TEXTONLINE and COLTEXT always flush, TEXTIF and TEXTIFONLINE only once pending holds a
        // non-blank, TEXTFLD only when the current block's textFldCond is set; otherwise pending
        // carries on and the sub-command's text joins it.
        if (cmd == "TEXT" || cmd == "TEXTONLINE" || cmd == "COLTEXT" ||
            ((cmd == "TEXTIF" || cmd == "TEXTIFONLINE") && !isAllBlanks(pending)) ||
            (cmd == "TEXTFLD" && blocks.current().textFldCond))
            printPending(pending, true);
        std::string content;
        size_t j = i + 1;
        for (; j < n && text[j] != ']'; ++j) {
            // A '[' inside the brackets prints pending at once, whatever the command and with no
            // case conversion, and stays part of the content.
            if (text[j] == '[') {
                rf().print(pending);
                pending.clear();
                printedOutput = true;
            }
            content += text[j];
        }
        i = j < n ? j + 1 : n;
        // Bracket text that is no sub-command is read as a field name only by COLTEXT, and only
        // without '='; COLTEXT "[CITY]" adds CITY's value, while TEXT "[CITY]" adds nothing.
        if (!runSubCommand(cmd, content, pending) && cmd == "COLTEXT" &&
            content.find('=') == std::string::npos)
            pending += getFieldSpecValue(content, false);
    }
    if (caseState != 0) pending = convertTOState(pending);
    return pending;
}

bool PrintQVL::runSubCommand(const std::string& cmd, const std::string& content, std::string& pending) {
    (void)cmd;
    Sub sub;
    std::string value;
    // A whole-text plain name wins; otherwise everything after the first '=' becomes value, so
    // "DATEPLUS=DUE,30" gives value "DUE,30", and false tells the caller the text is no
    // sub-command.
    if (const auto plain = plainNames().find(content); plain != plainNames().end()) {
        sub = plain->second;
    } else {
        const size_t eq = content.find('=');
        if (eq == std::string::npos) return false;
        const auto named = valueNames().find(std::string_view(content).substr(0, eq));
        if (named == valueNames().end()) return false;
        sub = named->second;
        value = content.substr(eq + 1);
    }
    platform::PageWriter& w = rf();
    const platform::DateTime today = platform::now();
    switch (sub) {
    case Sub::BoldOn:
        w.setBold(true);
        break;
    case Sub::BoldOff:
        w.setBold(false);
        break;
    case Sub::ItalicOn:
        w.setItalic(true);
        break;
    case Sub::ItalicOff:
        w.setItalic(false);
        break;
    case Sub::UnderlineOn:
        w.setUnderline(true);
        break;
    case Sub::UnderlineOff:
        w.setUnderline(false);
        break;
    case Sub::PageNum:
        pending += std::to_string(w.pageNumber());
        break;
    case Sub::TodayMonth:
        pending += platform::formatDateTime("mmmm", today);
        break;
    case Sub::TodayMonum:
        pending += platform::formatDateTime("mm", today);
        break;
    case Sub::TodayDay:
        pending += platform::formatDateTime("d", today);
        break;
    case Sub::TodayYear:
        pending += platform::formatDateTime("yyyy", today);
        break;
    case Sub::TodayFull:
        pending += platform::formatDateTime("mmmm d, yyyy", today);
        break;
    case Sub::TimeNow: {
        // Hour 0 gives 12 with "AM", hour 12 gives 12 with "PM", and hour 15 gives 3 with "PM";
        // the suffix follows the minutes with no blank.
        const int h12 = today.hour % 12 == 0 ? 12 : today.hour % 12;
        pending += std::to_string(h12) + ":" + platform::formatDateTime("nn", today) +
                   (today.hour < 12 ? "AM" : "PM");
        break;
    }
    case Sub::Bullet:
        // Pending is printed first, without case conversion, so the glyph lands after the text
        // already gathered.
        printPending(pending, false);
        printBullet();
        break;
    case Sub::Symbol:
        printPending(pending, false);
        printSymbolChar(std::string(1, symbolByte(content)));
        break;
    case Sub::ToNormal:
        // convertTOState reads this state when pending is next flushed with conversion or
        // returned, so unprinted text gathered before the command is converted too; 1 upper, 2
        // lower, 3 each word's first letter upper.
        caseState = 0;
        break;
    case Sub::ToUpper:
        caseState = 1;
        break;
    case Sub::ToLower:
        caseState = 2;
        break;
    case Sub::ToCamel:
        caseState = 3;
        break;
    case Sub::CheckBox:
        printCheckBox(false);
        break;
    case Sub::CheckedBox:
        printCheckBox(true);
        break;
    case Sub::Plural: {
        const std::string fv = fieldValue(value);
        // Example: COUNT "3" adds 's', "1" adds nothing, and an empty field adds nothing.
        if (!fv.empty() && textToInt(fv, 0) != 1) pending += 's';
        break;
    }
    case Sub::DateDay:
        // textToDate falls back to today when the field holds no date and throws when it holds an
        // impossible one.
        pending += platform::formatDateTime("d", textToDate(fieldValue(value), value));
        break;
    case Sub::DateMonth:
        pending += platform::formatDateTime("mmmm", textToDate(fieldValue(value), value));
        break;
    case Sub::DateYear:
        pending += platform::formatDateTime("yyyy", textToDate(fieldValue(value), value));
        break;
    case Sub::DateFull:
        pending += platform::formatDateTime("mmmm d, yyyy", textToDate(fieldValue(value), value));
        break;
    case Sub::DatePlus:
        pending += datePlus(value);
        break;
    case Sub::Map:
        // value names both the table and the field; the field's value, trimmed of blanks, is the
        // key, so MAP=STATE with STATE " NY " looks up "NY" in table "STATE".
        pending += XMap(transTables.get(value)).get(trimBlanks(fieldValue(value)));
        break;
    case Sub::ColAmount:
        pending += columnAmount(value);
        break;
    case Sub::Amount:
        pending += formatAmountText(fieldValue(value));
        break;
    case Sub::MinusOne:
        pending += minusOneText(fieldValue(value));
        break;
    case Sub::Math: {
        MathEval eval;
        // A fresh evaluator for each command, so nothing carries from one MATH to the next; the
        // letter's fields are handed to it.
        pending += eval.evaluate(value, &letterFields);
        break;
    }
    }
    return true;
}

std::string PrintQVL::convertTOState(const std::string& text) {
    curMethodName = "convertTOState";
    if (text.empty() || caseState == 0) return text;
    std::string out = text;
    bool startOfWord = true;
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (caseState == 1)
            ch = static_cast<char>(upper1252(c));
        else if (caseState == 2)
            ch = static_cast<char>(platform::foldCaseCp1252(c));
        else if (caseState == 3)
            ch = static_cast<char>(startOfWord ? upper1252(c) : platform::foldCaseCp1252(c));
        // A word starts after each blank, judged on the byte before conversion, so state 3 turns
        // "jOHN o'neil-smith" into "John O'neil-smith".
        startOfWord = c == ' ';
    }
    return out;
}

// The substrings read getText() as four year digits, two month digits and two day digits.
platform::DateTime PrintQVL::textToDate(const std::string& text, const std::string& fieldName) {
    const XIDate date(text);
    const std::string& ymd = date.getText();
    platform::DateTime dt = platform::now();
    if (ymd.size() != 8) {
        logDetail(" no date in field " + fieldName + ": today is used");
        return dt;
    }
    const int y = textToInt(ymd.substr(0, 4), 2010);
    const int m = textToInt(ymd.substr(4, 2), 1);
    const int d = textToInt(ymd.substr(6, 2), 1);
    // Eight characters that form no real day, such as "20230230", throw instead of falling back to
    // today.
    if (!validDate(y, m, d)) throw std::invalid_argument("'" + ymd + "' is not a valid date");
    dt.year = y;
    dt.month = m;
    dt.day = d;
    return dt;
}

// value is "start,days": start is TODAY, a field holding a date, or a literal month/day/year; days
// is a number or a field holding one; the result is mm/dd/yyyy text, or "" when the date cannot be
// read or leaves years 1 to 9999.
std::string PrintQVL::datePlus(const std::string& value) const {
    using namespace std::chrono;
    std::string start, days;
    if (const size_t comma = value.find(','); comma != std::string::npos) {
        start = trimBlanks(std::string_view(value).substr(0, comma));
        days = trimBlanks(std::string_view(value).substr(comma + 1));
    }
    if (start == "TODAY") {
        start = platform::formatDateTime("mm/dd/yyyy", platform::now());
    } else if (const std::string fv = fieldValue(start); !fv.empty()) {
        start = fv.substr(0, fv.find(' ')); // a date with a time part keeps its date
    }
    long long shift = textToInt(days, 0);
    // A days part that reads as 0 is tried as a field name: "DUE,30" shifts by 30, and "DUE,TERMS"
    // by the value of TERMS.
    if (shift == 0) shift = textToInt(fieldValue(days), 0);
    shift = std::clamp(shift, -kMaxDayShift, kMaxDayShift);

    // month/day/year, one or two digits for month and day
    int parts[3] = {0, 0, 0};
    size_t pos = 0;
    // Month and day end at a '/', and the year runs to the end; each piece must be 1 to 4 digits,
    // so "3/7/24" gives 3, 7 and 24, while "3//24" or "3/7/2a" give "".
    for (int k = 0; k < 3; ++k) {
        const size_t slash = k < 2 ? start.find('/', pos) : start.size();
        if (slash == std::string::npos || slash == pos || slash - pos > 4) return {};
        const std::string piece = start.substr(pos, slash - pos);
        if (piece.find_first_not_of("0123456789") != std::string::npos) return {};
        parts[k] = std::stoi(piece);
        pos = slash + 1;
    }
    int y = parts[2];
    // Only a one- or two-digit year moves into the 2000s: "24" becomes 2024, and "1999" stays.
    if (start.size() - start.rfind('/') - 1 <= 2) y += 2000;
    if (!validDate(y, parts[0], parts[1])) return {};
    const sys_days base = year_month_day{year{y}, month{unsigned(parts[0])}, day{unsigned(parts[1])}};
    // Day arithmetic carries across months and years: 01/31/2024 plus 30 is 03/01/2024.
    const year_month_day shifted{base + std::chrono::days{shift}};
    if (int(shifted.year()) < 1 || int(shifted.year()) > 9999) return {};
    platform::DateTime dt;
    dt.year = int(shifted.year());
    dt.month = int(unsigned(shifted.month()));
    dt.day = int(unsigned(shifted.day()));
    return platform::formatDateTime("mm/dd/yyyy", dt);
}

// value is "width,field"; without a comma the whole value is the width and the field name is
// empty.
std::string PrintQVL::columnAmount(const std::string& value) const {
    const size_t comma = value.find(',');
    const std::string widthText = value.substr(0, comma);
    const std::string name = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    const size_t width = static_cast<size_t>(std::clamp(textToInt(widthText, 0), 0, kMaxColumnWidth));
    std::string text = formatAmountText(fieldValue(name));
    if (!text.empty() && width > 0 && text.size() > width) text.resize(width);
    // Example: width 10 pads an 8-character amount with 2 leading blanks and cuts a 12-character
    // one to its first 10; width 0 leaves the text as it is.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// ---------------------------------------------------------------- drawing helpers

void PrintQVL::printWrappedText(const std::string& text) {
    curMethodName = "printWrappedText";
    platform::PageWriter& w = rf();
    const double x0 = w.xPos();
    const double room = w.pageWidth() - w.marginRight() - x0;
    // A line may run past the right margin by one word, but no word ends in the strip
    // printers leave blank at the paper's edge (a word ending exactly at it fits).
    const double limit = w.pageWidth() - kUnprintedEdge - x0 + 1e-9;
    std::string line;
    double width = 0; // of line[0, measured)
    size_t measured = 0;
    // Prints the finished line, goes to a new line (and page, when needed) at the starting column,
    // and makes rest the next line, measured anew.
    auto printLine = [&](std::string rest) {
        w.print(line);
        newLine();
        w.setXPos(x0);
        line = std::move(rest);
        width = w.textWidth(line);
        measured = line.size();
    };
    // The line's last word, when a word stands before it, starts the next line.
    auto moveLastWord = [&] {
        const size_t end = line.find_last_not_of(' ');
        const size_t blank = end == std::string::npos ? end : line.rfind(' ', end);
        // With one word or none nothing moves, so a single over-long word stays on its line.
        if (blank == std::string::npos || line.find_first_not_of(' ') >= blank) return;
        std::string word = line.substr(blank + 1);
        line.resize(blank);
        printLine(std::move(word));
    };
    for (const char ch : text) {
        if (ch == ' ') {
            // Glyph advances add up (no kerning), so the line is measured piece by piece.
            width += w.textWidth(std::string_view(line).substr(measured));
            measured = line.size();
            if (width > limit) moveLastWord();
            // Example with room 6.0 and limit 6.5 inches: a line reaching 6.2 at a blank is
            // printed there, while one reaching 6.8 first sends its last word down, after which
            // width is that word's alone.
            if (width > room) {
                // The blank itself is dropped.
                printLine({});
                continue;
            }
        }
        line += ch;
    }
    // The last stretch gets the same limit check but no new line, so later output continues on the
    // same line.
    width += w.textWidth(std::string_view(line).substr(measured));
    if (width > limit) moveLastWord();
    w.print(line);
    printedOutput = true;
}

void PrintQVL::printSymbolChar(const std::string& symbol) {
    platform::PageWriter& w = rf();
    w.saveFont(1);
    w.setCharset(0);
    w.savePos();
    w.print(" ");
    w.restorePos();
    w.print(symbol);
    w.setCharset(1);
    w.restoreFont(1);
    printedOutput = true;
}

void PrintQVL::printBullet() {
    platform::PageWriter& w = rf();
    // Whole points only: a 10.5-point font gives a 10-point bullet.
    const double size = std::trunc(w.fontSize());
    w.saveFont(1);
    w.setFont("Symbol", size);
    w.savePos();
    w.print(" ");
    w.restorePos();
    w.print("\x95");
    w.restoreFont(1);
    printedOutput = true;
}

void PrintQVL::printCheckBox(bool marked) {
    platform::PageWriter& w = rf();
    const double x0 = w.xPos(), y0 = w.yPos();
    // With line height 0.2 and checkBoxMarginPct 10, the side s is 0.14 and the margin m is 0.014.
    const double s = 0.7 * w.lineHeight();
    const double m = pen.checkBoxMarginPct * 0.01 * s;
    w.moveTo(x0 - m, y0 + m);
    w.lineTo(x0 + s + m, y0 + m);
    w.lineTo(x0 + s + m, y0 - s - m);
    w.lineTo(x0 - m, y0 - s - m);
    w.lineTo(x0 - m, y0 + m);
    if (marked) {
        w.setPen(0, platform::PenStyle::Solid, -(pen.penSize + 1.0));
        // Style 1 crosses inset diagonals, style 2 draws a two-stroke tick, and style 3 crosses
        // corner to corner; any other style leaves the box empty.
        switch (pen.checkStyle) {
        case 1:
            w.moveTo(x0 + m, y0 - s + m);
            w.lineTo(x0 + s - m, y0 - m);
            w.moveTo(x0 + s - m, y0 - s + m);
            w.lineTo(x0 + m, y0 - m);
            break;
        case 2:
            w.moveTo(x0 + m, y0 - 3 * m);
            w.lineTo(x0 + 3 * m, y0 - m);
            w.lineTo(x0 + s - m, y0 - s + m);
            break;
        case 3:
            w.moveTo(x0, y0 - s);
            w.lineTo(x0 + s, y0);
            w.moveTo(x0 + s, y0 - s);
            w.lineTo(x0, y0);
            break;
        default:
            break;
        }
        w.setPen(0, platform::PenStyle::Solid, -static_cast<double>(pen.penSize));
    }
    // The cursor goes to the box's right edge on the starting line, and four blanks step past it.
    w.moveTo(x0 + s + m, y0);
    w.print("    ");
}

// ---------------------------------------------------------------- fields and lines

std::string PrintQVL::fieldValue(std::string_view name) const {
    return letterFields.get(name);
}

void PrintQVL::newLine() {
    rf().newLine();
    // A page break comes only after the move, when the new position lies below the bottom margin,
    // and each new page is counted.
    if (rf().yPos() > rf().pageHeight() - rf().marginBottom()) {
        rf().newPage();
        countPage();
    }
    platform::processMessages();
}
