/*
 * Decides whether a condition text holds for a field map, such as "IF (x = 1) OR (y = 2) THEN
 * ...", and returns true or false. evaluate cuts the text down to the part before " THEN" and
 * moves a cursor through it in rounds: getOperand1 reads the first operand, getIfOperator the
 * operator word, evalCurExpressionVecs the second operand and any closing parentheses, and
 * getCBoolOp the connective. Each "(" saves the running result and connective on two stacks, and
 * each ")" computes the comparison just read and merges it into the result restored from those
 * stacks. Operands resolve through singleValue (calls, markers, quoted texts, times, fields,
 * literals) or resolveList for "^" operands, and every step may send a line to the host's trace.
 */
#include "letters/engine/Ifeval.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "letters/engine/Lettertext.h"
#include "letters/engine/Xitime.h"
#include "letters/engine/Xletterext.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NoDestructor.h"
#include "xlib/Xidate.h"

namespace {

// What an operator tests at one position (a pair of values, or one element of a
// list operand against the other operand's element).
enum class Test {
    Equal,
    Differ,
    EqualNoCase,
    DifferNoCase,
    Greater,
    Less,
    GreaterEq,
    LessEq,
    // The field named by the first operand exists and the first value is not empty.
    PresentNotEmpty,
    Present,
    // The first value equals one of the "|"-separated items of the second.
    In,
    // The first operand's field, read as a list, holds one of the second value's "|"-separated
    // items.
    Has,
    IsTrue,
    IsFalse,
    HasText,
    HasTextNoCase,
};

// One row of the operator table; `name` must match the operator word exactly, case included.
struct OperatorInfo {
    const char* name;
    Test test;
    // true: the operator holds when no position passes the test ("!IN", ...);
    // false: when some position passes it.
    bool none;
};

// The condition operators; a word is an operator only when it equals one exactly.
const OperatorInfo kOperators[26] = {
    {"=", Test::Equal, false},
    {"==", Test::Equal, false},
    {"!=", Test::Differ, false},
    {"<>", Test::Differ, false},
    {"~=", Test::EqualNoCase, false},
    {"!~=", Test::DifferNoCase, false},
    {">", Test::Greater, false},
    {"<", Test::Less, false},
    {">=", Test::GreaterEq, false},
    {"<=", Test::LessEq, false},
    {"EXISTS", Test::PresentNotEmpty, false},
    {"!EXISTS", Test::PresentNotEmpty, true},
    {"~EXISTS", Test::Present, false},
    {"!~EXISTS", Test::Present, true},
    {"IN", Test::In, false},
    {"!IN", Test::In, true},
    {"HAS", Test::Has, false},
    {"!HAS", Test::Has, true},
    {"isTrue", Test::IsTrue, false},
    {"isFalse", Test::IsFalse, false},
    {"isEmpty", Test::PresentNotEmpty, true},
    {"!Empty", Test::PresentNotEmpty, false},
    {"hasText", Test::HasText, false},
    {"!hasText", Test::HasText, true},
    {"~hasText", Test::HasTextNoCase, false},
    {"!~hasText", Test::HasTextNoCase, true},
};

// Linear scan of the table; no two rows share a name, so the order of rows does not change the
// answer. Any other word, the empty one included, gives null.
const OperatorInfo* findOperator(std::string_view word) {
    for (const OperatorInfo& op : kOperators)
        if (word == op.name) return &op;
    return nullptr;
}

// Function calls nested deeper than this give the empty text instead of using up
// the stack.
constexpr int kMaxCallDepth = 64;
// List operands cover at most this many positions, whatever their count field says.
constexpr long long kMaxListCount = 100000;
// A "NUM" width taken from the template.
constexpr int kMaxWidth = 1000;

// Stands in for the field map when none has been given, so lookups need no null check;
// NoDestructor keeps it usable even during static destruction.
const XMap& noFields() {
    static const platform::NoDestructor<XMap> none;
    return *none;
}

// Space and every byte below it count; DEL and bytes from 0x80 up do not, because of the unsigned
// cast.
bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trimControls(std::string_view s) {
    while (!s.empty() && isBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlankOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}

// The whole text as a decimal number, as the platform's conversion reads it.
bool toNumber(std::string_view text, double& out) {
    // The NaN default separates a failed conversion from any real number; a result that is NaN for
    // any reason counts as no number and leaves `out` as it was.
    const double v = qv::letters::textToFloat(trimControls(text), std::nan(""));
    if (std::isnan(v)) return false;
    out = v;
    return true;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // The list's own case-insensitive match folds Windows-1252 letters.
    XVector one;
    // A one-element list whose case-insensitive indexOf returns 0 exactly when `a` matches `b`.
    one.add(b);
    return one.indexOf(a, true) == 0;
}

// Only a to z change; bytes above 0x7F stay as they are, unlike the list's own folding.
std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Never returns an empty vector: "" gives one empty item, and "a||b" gives "a", "" and "b".
std::vector<std::string> splitAtBars(std::string_view text) {
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        if (bar == std::string_view::npos) {
            items.emplace_back(text.substr(from));
            return items;
        }
        items.emplace_back(text.substr(from, bar - from));
        from = bar + 1;
    }
}

// A lone double quote is not quoted, because two characters are needed.
bool isQuoted(std::string_view s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

// "IN": "|"-separated items, the last character always part of the last item, an
// item in double quotes without them.
bool inItems(const std::string& value, const std::string& list) {
    if (list.empty()) return false;
    // Example: "a|b|" splits "a|b" into "a" and "b", and the last one becomes "b|". A
    // one-character list "x" splits "" into one empty item that becomes "x". The empty-list check
    // above keeps list.back() from running on an empty text.
    std::vector<std::string> items = splitAtBars(std::string_view(list).substr(0, list.size() - 1));
    items.back() += list.back();
    for (std::string& item : items) {
        // "\"a b\"" becomes "a b"; an unquoted item is compared as it stands.
        if (isQuoted(item)) item = item.substr(1, item.size() - 2);
        if (item == value) return true;
    }
    return false;
}

// The six equality and ordering tests; the no-case, presence, list and text tests always compare
// texts.
bool usesNumbers(Test test) {
    return test == Test::Equal || test == Test::Differ || test == Test::Greater || test == Test::Less ||
           test == Test::GreaterEq || test == Test::LessEq;
}

// An empty value starts with nothing, so both isTrue and isFalse fail on it.
bool startsWithOneOf(const std::string& s, std::string_view chars) {
    return !s.empty() && chars.find(s[0]) != std::string_view::npos;
}

// Used only to write numbers into trace lines.
std::string numberText(double v) {
    return platform::formatNumber("%g", v);
}

} // namespace

// `host` is kept for trace output only; reset sets every piece of parse state to its starting
// value.
IFEval::IFEval(const EvalHost* h) : host(h) {
    reset();
}

IFEval::~IFEval() = default;

const XMap& IFEval::fieldMap() const {
    return fields ? *fields : noFields();
}

bool IFEval::hasField(std::string_view name) const {
    return fieldMap().entries.find(name) != fieldMap().entries.end();
}

// `fields` is left as it is, so a map given to an earlier evaluate stays in use. The first
// comparison ORs into a false result because the connective starts as "OR".
void IFEval::reset() {
    op1 = Operand();
    op2 = Operand();
    opText = "==";
    result = false;
    comparison = false;
    CBoolOp = "OR";
    input.clear();
    cond.clear();
    cursor = 0;
    savedResults.clear();
    savedConnectives.clear();
}

bool IFEval::evaluate(std::string text, const XMap* fieldMapIn) {
    reset();
    // A null map keeps whatever map was set before, or the empty one.
    if (fieldMapIn) fields = fieldMapIn;
    input = std::move(text);
    splitIfThenElse();
    // The rounds run until the cursor reaches the end; an unknown operator word makes the whole
    // answer false at once.
    while (cursor < cond.size()) {
        getOperand1();
        if (!getIfOperator()) {
            result = false;
            break;
        }
        evalCurExpressionVecs();
        getCBoolOp();
    }
    if (tracing()) traceLine(result ? "IF Rslt: true" : "IF Rslt: false");
    return result;
}

// The leading "IF" is optional: an "I" is skipped only as the first character, and an "F" where
// the cursor then stands. Example: "IF a = b THEN x" gives p = 3 and cond "a = b". Input shorter
// than 2 characters leaves cond empty, so evaluate returns false.
void IFEval::splitIfThenElse() {
    cond.clear();
    cursor = 0;
    if (input.size() < 2) return;
    size_t p = 0;
    if (input[p] == 'I') p = 1;
    if (input[p] == 'F') ++p;
    while (p < input.size() && input[p] == ' ')
        ++p;
    size_t end = std::string::npos;
    // What follows THEN takes no part in the result.
    if (input.size() >= 6 && p + 1 < input.size()) end = input.find(" THEN", p + 1);
    cond = end == std::string::npos ? input.substr(p) : input.substr(p, end - p);
}

// Only spaces are skipped, not tabs.
void IFEval::skipBlanks() {
    while (cursor < cond.size() && cond[cursor] == ' ')
        ++cursor;
}

// Example: ":LEN(a) = 3" gives ":LEN(a)" and leaves the cursor on the blank. Text with no "(" runs
// to the end of the condition.
std::string IFEval::readCallText() {
    // Up to and including the ")" that closes the first "(".
    const size_t from = cursor;
    int depth = 0;
    bool opened = false;
    while (cursor < cond.size()) {
        const char c = cond[cursor++];
        if (c == '(') {
            ++depth;
            opened = true;
        } else if (c == ')' && opened && --depth == 0) {
            break;
        }
    }
    return cond.substr(from, cursor - from);
}

void IFEval::getOperand1() {
    skipBlanks();
    // Each "(" stores the result and connective so far, so that the group's outcome can be merged
    // with them when its ")" comes.
    while (cursor < cond.size() && cond[cursor] == '(') {
        savedResults.push_back(result);
        savedConnectives.push_back(CBoolOp);
        ++cursor;
        skipBlanks();
    }
    if (cursor < cond.size() && cond[cursor] == ':') {
        op1.text = readCallText();
    } else {
        // A blank ends the operand only when the word after it is an operator, so
        // field names may hold blanks ("first name = Ann").
        std::string text;
        while (cursor < cond.size()) {
            const char c = cond[cursor];
            if (c == ' ') {
                size_t wordEnd = cursor + 1;
                while (wordEnd < cond.size() && cond[wordEnd] != ' ' && cond[wordEnd] != ')')
                    ++wordEnd;
                // The word runs to the next blank or ")". Example: "first name = Ann" does not
                // stop at the blank before "name", but does stop at the blank before "=", giving
                // "first name" without its trailing blank.
                if (isIfOperator(std::string_view(cond).substr(cursor + 1, wordEnd - cursor - 1))) break;
            }
            text += c;
            ++cursor;
        }
        op1.text = text;
    }
    if (tracing()) traceLine(" Op1....: '" + toPrintable(op1.text) + "'");
    resolveOperand(1);
}

bool IFEval::isIfOperator(std::string_view word) {
    return findOperator(word) != nullptr;
}

// The word ends at a blank or just before ")", so "isTrue)" gives "isTrue" and leaves ")" for the
// closing loop. Nothing left to read means no operator and a false answer.
bool IFEval::getIfOperator() {
    skipBlanks();
    if (cursor >= cond.size()) return false;
    std::string word;
    while (cursor < cond.size() && cond[cursor] != ' ') {
        word += cond[cursor++];
        if (cursor < cond.size() && cond[cursor] == ')') break;
    }
    opText = word;
    if (tracing()) traceLine(" Operatr: '" + toPrintable(opText) + "'");
    return isIfOperator(opText);
}

void IFEval::evalCurExpressionVecs() {
    skipBlanks();
    if (cursor < cond.size() && cond[cursor] == ':') {
        op2.text = readCallText();
    } else {
        // Up to the first ")" outside double quotes; blanks and quotes stay.
        std::string text;
        bool quoted = false;
        // A ")" inside double quotes does not end the operand, so "\"a)b\"" stays whole.
        while (cursor < cond.size() && (quoted || cond[cursor] != ')')) {
            if (cond[cursor] == '"') quoted = !quoted;
            text += cond[cursor++];
        }
        op2.text = text;
    }
    if (tracing()) traceLine(" Op2....: '" + toPrintable(op2.text) + "'");
    resolveOperand(2);

    // Example: "(x = 1)" with field x holding "1": "(" saved false and "OR", the comparison gives
    // true, the result goes back to false, and false OR true makes it true.
    while (cursor < cond.size() && cond[cursor] == ')') {
        if (!savedResults.empty()) {
            // The comparison is computed only here, when a ")" meets a saved group and op1 still
            // has text.
            if (!op1.text.empty()) {
                closeComparison();
                result = savedResults.back();
            } else {
                // The parenthesis closes an outer group.
                comparison = savedResults.back();
            }
            savedResults.pop_back();
        }
        if (!savedConnectives.empty()) {
            CBoolOp = savedConnectives.back();
            savedConnectives.pop_back();
        }
        // An empty connective counts as OR; any other word, not only "AND", counts as AND.
        if (CBoolOp.empty() || CBoolOp == "OR")
            result = result || comparison;
        else
            result = result && comparison;
        // Clearing op1 marks the comparison as used, so a further ")" is taken as closing an outer
        // group.
        op1.text.clear();
        opText.clear();
        op2.text.clear();
        ++cursor;
        skipBlanks();
    }
}

void IFEval::closeComparison() {
    try {
        // Either operand holding "^" makes this a list comparison.
        const bool value = op1.isList || op2.isList ? compareValueLists() : compareValues();
        comparison = value;
    } catch (const std::exception& e) {
        // The comparison keeps the value it had; the group still closes.
        if (tracing()) traceLine(std::string("* evalCurExpressionVecs exception  ") + e.what());
    }
}

// The next blank-delimited word becomes the connective whatever it is; at the end of the condition
// the old one stays.
void IFEval::getCBoolOp() {
    if (cursor >= cond.size()) return;
    skipBlanks();
    std::string word;
    while (cursor < cond.size() && cond[cursor] != ' ')
        word += cond[cursor++];
    CBoolOp = word;
    skipBlanks();
    if (tracing()) traceLine(" CBoolOp: '" + toPrintable(CBoolOp) + "'");
}

void IFEval::resolveOperand(int which) {
    Operand& op = which == 1 ? op1 : op2;
    op.keys.clear();
    op.values.clear();
    op.numbers.clear();
    op.isList = false;
    // Any "^" in the operand text makes it a list operand, and no single value is resolved.
    if (op.text.find('^') != std::string::npos) {
        resolveList(op);
        return;
    }
    op.value = singleValue(op.text, which, 0);
    // The number comes from the operand as written, not from the resolved value.
    numericValue(op.text, op.number, op.numeric);
    if (tracing()) {
        traceLine(" Val='" + toPrintable(op.value) + "'");
        traceLine(" Flt=" + numberText(op.number));
    }
}

void IFEval::resolveList(Operand& op) {
    const size_t caret = op.text.find('^');
    // The character before "^" (normally ".") joins base and position.
    const std::string base = caret == 0 ? op.text : op.text.substr(0, caret - 1);
    const std::string suffix = op.text.substr(caret + 1);
    long long count = qv::letters::textToInt(fieldMap().get(base + "_count"), 0);
    // The count is clamped to 0 through kMaxListCount, so a negative or huge field value cannot
    // make an empty or runaway loop.
    if (count < 0) count = 0;
    if (count > kMaxListCount) count = kMaxListCount;
    for (long long i = 0; i < count; ++i) {
        const std::string key = base + "." + std::to_string(i) + suffix;
        const std::string value = fieldMap().get(key);
        double number = 0;
        // An element that is not a number keeps 0.
        toNumber(value, number);
        op.keys.add(key);
        op.values.add(value);
        op.numbers.push_back(number);
        if (tracing()) {
            traceLine("  Val[" + std::to_string(i) + "]='" + toPrintable(value) + "'");
            traceLine(" Flt[" + std::to_string(i) + "]=" + numberText(number));
        }
    }
    op.isList = true;
}

std::string IFEval::singleValue(const std::string& text, int which, int depth) {
    // The order matters: calls, then the blank marker, quoted texts and times, and only then field
    // names, so a field cannot shadow any of them.
    if (!text.empty() && text[0] == ':') return evalAPICall(text, which, depth);
    if (text == "<BLANK>" || text == "<blank>") return "";
    if (isQuoted(text)) {
        // "IN" splits its items first and unquotes each of them itself.
        if (opText == "IN" || opText == "!IN") return text;
        return text.substr(1, text.size() - 2);
    }
    // A time has 6 or 7 characters, for example "9:30am" or "10:30pm". An invalid one becomes the
    // text of a default-constructed XITime.
    if (text.find(':') != std::string::npos && (text.size() == 6 || text.size() == 7) &&
        (endsWith(text, "am") || endsWith(text, "pm"))) {
        return XITime::isValidTime(text) ? XITime::toHNS(text) : XITime().getText();
    }
    const auto found = fieldMap().entries.find(text);
    // A text that names no field stands for itself, so in "name = Ann" the second operand is the
    // literal Ann.
    if (found == fieldMap().entries.end()) return text; // a literal
    const std::string& value = found->second;
    // A field may carry the empty name: it has no last character to look at.
    const size_t n = text.size();
    const char last = n > 0 ? text.back() : '\0';
    // Fields whose names end in M, L, A, "Vec" or "list" are read as lists and their elements
    // joined by single blanks; a value that gives no elements is returned unchanged.
    const bool listField = last == 'M' || last == 'L' || last == 'A' || (n >= 4 && endsWith(text, "Vec")) ||
                           (n >= 5 && endsWith(text, "list"));
    if (listField) {
        const XVector elements(value);
        if (elements.count() > 0) {
            std::string joined;
            for (size_t i = 0; i < elements.items.size(); ++i) {
                if (i > 0) joined += ' ';
                joined += elements.items[i];
            }
            return joined;
        }
    }
    return value;
}

void IFEval::numericValue(const std::string& text, double& number, bool& numeric) const {
    // From the operand as written: a quoted number, a time, a call or "<BLANK>" is no
    // number, while a field that holds one is.
    number = 0;
    numeric = toNumber(text, number);
    // Example: "12" is numeric as written. For "amt", a field holding "12.5" gives 12.5.
    if (!numeric && hasField(text)) numeric = toNumber(fieldMap().get(text), number);
    if (!numeric) number = 0;
}

namespace {

// One position's test; key1 names the field behind the first value.
bool passes(Test test, const std::string& v1, double n1, const std::string& key1, const std::string& v2,
            double n2, bool numbers, const XMap& fields) {
    // key1 is op1's text for single operands and the generated element key for list positions.
    const auto present = [&] { return fields.entries.find(key1) != fields.entries.end(); };
    switch (test) {
    case Test::Equal:
        // Without numbers the texts compare byte by byte.
        return numbers ? n1 == n2 : v1 == v2;
    case Test::Differ:
        return numbers ? n1 != n2 : v1 != v2;
    case Test::EqualNoCase:
        return sameIgnoringCase(v1, v2);
    case Test::DifferNoCase:
        return !sameIgnoringCase(v1, v2);
    case Test::Greater:
        // Compared as texts, "10" > "9" is false because '1' sorts before '9'.
        return numbers ? n1 > n2 : v1 > v2;
    case Test::Less:
        return numbers ? n1 < n2 : v1 < v2;
    case Test::GreaterEq:
        return numbers ? n1 >= n2 : v1 >= v2;
    case Test::LessEq:
        return numbers ? n1 <= n2 : v1 <= v2;
    case Test::PresentNotEmpty:
        return present() && !v1.empty();
    case Test::Present:
        return present();
    case Test::In:
        return inItems(v1, v2);
    case Test::Has: {
        // The first operand's field is read again as a list, not its resolved value; a field that
        // gives no elements never passes.
        const XVector elements(fields.get(key1));
        if (elements.count() == 0) return false;
        for (const std::string& item : splitAtBars(v2))
            if (elements.indexOf(item) >= 0) return true;
        return false;
    }
    case Test::IsTrue:
        return startsWithOneOf(v1, "Tt1Yy");
    case Test::IsFalse:
        return startsWithOneOf(v1, "Ff0Nn");
    case Test::HasText:
        // An empty second value is found in any text, so hasText passes on it.
        return v1.find(v2) != std::string::npos;
    case Test::HasTextNoCase:
        // Unlike hasText, an empty second value never passes here.
        return !v2.empty() && upperAscii(v1).find(upperAscii(v2)) != std::string::npos;
    }
    return false;
}

} // namespace

bool IFEval::compareValues() {
    const OperatorInfo* op = findOperator(opText);
    if (!op) return false;
    // Only the ordering and equality operators read the numbers.
    const bool numbers = op1.numeric && op2.numeric && usesNumbers(op->test);
    const bool pass =
        passes(op->test, op1.value, op1.number, op1.text, op2.value, op2.number, numbers, fieldMap());
    // The "!" operators invert the test, so "!IN" holds when the value is not among the items.
    const bool value = op->none ? !pass : pass;
    if (tracing())
        traceLine(std::string(" Cur") + (numbers ? "Float" : "") + "Expr: '" + toPrintable(op1.value) + "' " +
                  opText + " '" + toPrintable(op2.value) + "' is " + (value ? "true" : "false"));
    return value;
}

bool IFEval::compareValueLists() {
    const OperatorInfo* op = findOperator(opText);
    if (!op) return false;
    const size_t count1 = op1.values.items.size();
    // A single second operand has no elements, so it is always padded here with its single value,
    // resolved afresh, to match the first operand's positions.
    if (op2.values.items.size() < count1) {
        // One value of the second operand stands against every element of the first.
        op2.value = singleValue(op2.text, 2, 0);
        numericValue(op2.text, op2.number, op2.numeric);
        while (op2.values.items.size() < count1) {
            op2.values.add(op2.value);
            op2.numbers.push_back(op2.number);
        }
    }
    // A single first operand has no positions of its own; list elements always
    // compare as texts.
    bool anyPasses = false;
    // The loop stops at the first passing position: a list passes when any element does.
    for (size_t i = 0; i < count1 && !anyPasses; ++i) {
        anyPasses = passes(op->test, op1.values.items[i], op1.numbers[i], op1.keys.items[i],
                           op2.values.items[i], op2.numbers[i], false, fieldMap());
    }
    // A single first operand gives no positions, so the answer is false, or true for the "!"
    // operators.
    const bool value = op->none ? !anyPasses : anyPasses;
    if (tracing()) traceLine(std::string(" CurIterExpr: ' is ") + (value ? "true" : "false"));
    return value;
}

std::string IFEval::evalAPICall(const std::string& text, int which, int depth) {
    if (text.empty()) return "";
    if (text[0] != ':') return singleValue(text, which, depth);
    // Past the depth limit a nested call gives the empty text instead of recursing.
    if (depth >= kMaxCallDepth) return "";

    const size_t open = text.find('(');
    // Without "(" the whole text after ":" is the name, and there are no arguments.
    const std::string name = text.substr(1, open == std::string::npos ? std::string::npos : open - 1);
    std::string argText;
    if (open != std::string::npos) {
        int nesting = 1;
        size_t i = open + 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '(') ++nesting;
            if (text[i] == ')' && --nesting == 0) break;
        }
        // The argument text runs to the matching ")", or to the end if there is none.
        argText = text.substr(open + 1, i - open - 1);
    }
    // Every comma closes an argument, even inside a nested call's parentheses; the
    // blanks right after a comma are dropped.
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < argText.size(); ++i) {
        if (argText[i] == ',') {
            args.push_back(current);
            current.clear();
            while (i + 1 < argText.size() && argText[i + 1] == ' ')
                ++i;
        } else {
            current += argText[i];
        }
    }
    // A trailing empty argument is dropped, so "a," gives one argument and "" gives none, while
    // "a,,b" keeps an empty one in the middle.
    if (!current.empty()) args.push_back(current);
    if (tracing()) {
        traceLine(" API call name='" + toPrintable(name) + "'");
        traceLine(" API param str='" + toPrintable(argText) + "'");
        traceLine(" params.size='" + std::to_string(args.size()) + "'");
        for (const std::string& a : args)
            traceLine("  param='" + toPrintable(a) + "'");
    }
    // A missing argument reads as the empty text.
    const auto arg = [&](size_t n) { return n < args.size() ? args[n] : std::string(); };
    // Arguments go back through evalAPICall, which hands plain text to singleValue, so an argument
    // may be a field, a literal or a nested call, each one level deeper.
    const auto evaluated = [&](size_t n) { return evalAPICall(arg(n), which, depth + 1); };
    // A valid date is turned into YMD form, a valid YMD is kept, and anything else is replaced by
    // today's date.
    const auto asDate = [&](const std::string& value) -> std::string {
        if (XLetterExt::isValidDate(value)) return XIDate::toYMD(value);
        if (!XIDate::isValidYMD(value)) return XLetterExt::today().getText();
        return value;
    };
    if (name == "DATE") return asDate(evaluated(0));
    if (name == "TIME") {
        const std::string value = evaluated(0);
        if (XITime::isValidTime(value)) return XITime::toHNS(value);
        if (!XITime::isValidHNS(value)) return XITime().getText();
        return value;
    }
    if (name == "DATECALC") {
        XIDate date(asDate(evaluated(0)));
        // The day count is read raw, not evaluated, so it must be a literal number.
        XLetterExt::stepDays(date, qv::letters::textToInt(arg(1), 0));
        return date.getText();
    }
    if (name == "TODAY") return platform::formatDateTime("mm/dd/yyyy", platform::now());
    if (name == "NOW") return platform::formatDateTime("hh:nnam/pm", platform::now());
    // The length is a byte count of the evaluated first argument.
    if (name == "LENGTH" || name == "LEN") return std::to_string(evaluated(0).size());
    // Example: ":NUM(:LEN(abc), 5)" with no field named abc: LEN gives "3", and width 5 pads it to
    // "00003".
    if (name == "NUM") {
        std::string value = evaluated(0);
        // The width applies only with exactly two arguments, and it is read raw.
        if (args.size() == 2 && !args[1].empty()) {
            int width = qv::letters::textToInt(args[1], 0);
            if (width > kMaxWidth) width = kMaxWidth;
            // 0 or a negative width leaves the value as it is.
            if (width > 0) {
                const size_t w = static_cast<size_t>(width);
                // A longer value keeps its first characters: "12345" at width 3 becomes "123".
                if (value.size() > w)
                    value.resize(w);
                else
                    value.insert(0, w - value.size(), '0');
            }
        }
        return value;
    }
    // An unknown call name gives the empty text.
    return "";
}

// Checks tracing() again, so callers may call it without checking.
void IFEval::traceLine(const std::string& line) const {
    if (tracing()) host->trace(line);
}

// Separator and control bytes are spelled out in readable form; any other byte below 0x20, and
// DEL, becomes two hex digits, so 0x01 gives "(01)". Bytes from 0x80 up pass unchanged.
std::string IFEval::toPrintable(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case 0x05:
            out += ',';
            break;
        case 0x09:
            out += "(HT)";
            break;
        case 0x0A:
            out += "(LF)";
            break;
        case 0x0D:
            out += "(CR)";
            break;
        case 0x18:
            out += '=';
            break;
        case 0x19:
            out += "(KV)";
            break;
        case 0x1C:
            out += '{';
            break;
        case 0x1D:
            out += '}';
            break;
        case 0x1E:
            out += '[';
            break;
        case 0x1F:
            out += ']';
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "(%02X)", c);
                out += hex;
            } else {
                out += ch;
            }
        }
    }
    return out;
}
