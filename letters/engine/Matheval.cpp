#include "letters/engine/Matheval.h"

#include <cmath>
#include <limits>

#include "platform/vcl/Format.h"

namespace {

// The decimals a header may ask for; more would only pad the text.
constexpr int kMaxPrecision = 20;

// Every double that becomes a whole number goes through here, so that a value out
// of range (or not a number) never reaches an undefined conversion.
int32_t clampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Both commas and dollar signs are dropped, so "$1,234" reads as 1234.
std::string withoutCommasAndDollars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',' && c != '$') out += c;
    return out;
}

// Only spaces are trimmed, and an all-blank text gives "".
std::string trimBlanks(const std::string& text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// The printf %g form keeps six significant digits, so 2.5 stays "2.5" and 1/3 gives "0.333333".
std::string generalForm(double v) {
    return platform::formatNumber("%g", v);
}

} // namespace

MathEval::MathEval() = default;
MathEval::~MathEval() = default;

std::string MathEval::evaluate(const std::string& expression, const XMap* fieldMap) {
    expr = expression;
    len = expr.size();
    fields = fieldMap;
    pos = 0;
    curOperand = "0";
    curOperator = "+";
    intResult = 0;
    dblResult = 0;
    savedValues.clear();
    savedOperators.clear();
    getUpdateType();

    while (pos < len) {
        skipBlanks();
        // At the end nothing is read and the operand last applied stands, so blanks
        // after a trailing operator apply that operand once more ("I=2+ " is 4).
        OperandEnd end = getOperand();
        apply();
        // After an opening parenthesis the group's first operand follows at once, with no operator
        // between. Opening the group folds the fresh "0" with "+", which changes nothing.
        while (end == OperandEnd::OpensGroup) {
            skipBlanks();
            end = getOperand();
            apply();
        }
        // In "I=2*(3+4)" the "(" saves "2" and "*", the group sums to 7, and this close folds 2*7
        // to give 14.
        if (end == OperandEnd::ClosesGroup) closeGroup();
        if (pos < len) {
            skipBlanks();
            if (pos < len) getOperator();
        }
    }
    // Groups still open are simply dropped.
    return resultText();
}

// "F.2:=" sets the form F with two decimals, skipping ":" and "=". "F.0" means rounded down, while
// "F.00" has precision 0 and so gives the general form. "F.25" is capped at 20.
void MathEval::getUpdateType() {
    if (len == 0) return;
    updateType = expr.substr(0, 1);
    pos = 1;
    if (pos < len && expr[pos] == ':') {
        ++pos;
    } else if (pos < len && expr[pos] == '.') {
        ++pos;
        const size_t digitsStart = pos;
        long digits = 0;
        while (pos < len && expr[pos] >= '0' && expr[pos] <= '9') {
            // Digits past the cap are no longer added in, so a long run of digits cannot overflow.
            if (digits <= kMaxPrecision) digits = digits * 10 + (expr[pos] - '0');
            ++pos;
        }
        if (pos - digitsStart == 1 && expr[digitsStart] == '0')
            precision = -1; // "F.0": rounded down to a whole number
        else
            precision = static_cast<int>(digits > kMaxPrecision ? kMaxPrecision : digits);
        if (pos < len && expr[pos] == ':') ++pos;
    }
    skipBlanks();
    if (pos < len && expr[pos] == '=') ++pos;
    skipBlanks();
}

MathEval::OperandEnd MathEval::getOperand() {
    if (pos >= len) return OperandEnd::Nothing;
    if (expr[pos] == '(') {
        savedValues.push_back(runningValueText());
        savedOperators.push_back(curOperator);
        ++pos;
        intResult = 0;
        dblResult = 0;
        // An S group starts from an empty text instead of "0".
        curOperand = updateType == "S" ? "" : "0";
        curOperator = "+";
        return OperandEnd::OpensGroup;
    }

    const bool quoted = expr[pos] == '\'';
    std::string op;
    bool closes = false;
    if (quoted) op += expr[pos++];
    while (pos < len) {
        const char c = expr[pos];
        // A ")" closes a group only after some operand text has been read, and never inside an
        // operand that starts with ":".
        if (c == ')' && !op.empty() && op[0] != ':') {
            ++pos;
            closes = true;
            break;
        }
        // A "-" ends an operand only once some text has been read, so a leading "-" is a sign:
        // "I=5*-2" reads "-2" and gives -10.
        if (!quoted && (c == '+' || c == '*' || c == '/' || c == '^' || (c == '-' && !op.empty()))) break;
        op += c;
        ++pos;
        if (quoted && c == '\'') break;
    }
    if (quoted) {
        op.erase(0, 1);
        if (!op.empty() && op.back() == '\'') op.pop_back();
    } else {
        op = trimBlanks(op);
    }
    curOperand = op;
    return closes ? OperandEnd::ClosesGroup : OperandEnd::Plain;
}

void MathEval::getOperator() {
    const char c = expr[pos++];
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^')
        curOperator = std::string(1, c);
    else if (c != '(') // a "(" here is dropped; it opens no group
        curOperator.clear();
}

void MathEval::skipBlanks() {
    while (pos < len && expr[pos] == ' ')
        ++pos;
}

std::string MathEval::operandValue() const {
    std::string text = withoutCommasAndDollars(curOperand);
    // The text is a number when either read succeeds. Either the float read gives something other
    // than NaN, or the int read gives the same value under two different defaults.
    const bool isNumber = !std::isnan(repUtil.strToFloatDef(text, std::nan(""))) ||
                          repUtil.strToIntDef(text, 0) == repUtil.strToIntDef(text, 1);
    if (isNumber || fields == nullptr) return text;
    return withoutCommasAndDollars(fields->get(text));
}

void MathEval::apply() {
    if (curOperator.empty()) return; // after an unknown operator the operand counts for nothing
    // The S form and unknown forms fold nothing, so their operands are never looked up.
    if (!isIntForm() && !isDoubleForm()) return;
    // The operand keeps its value text from here on.
    curOperand = operandValue();
    if (isIntForm())
        doIntOperation();
    else
        doDoubleOperation();
}

void MathEval::doIntOperation() {
    int32_t v = repUtil.strToIntDef(curOperand, 0);
    // Sums, differences and products wrap as 32-bit values do.
    const uint32_t a = static_cast<uint32_t>(intResult), b = static_cast<uint32_t>(v);
    switch (curOperator[0]) {
    case '+':
        intResult = static_cast<int32_t>(a + b);
        break;
    case '-':
        intResult = static_cast<int32_t>(a - b);
        break;
    case '*':
        intResult = static_cast<int32_t>(a * b);
        break;
    case '/':
        // Division by zero divides by one, so "I=7/0" gives 7. The 64-bit division truncates
        // toward zero, so -7/2 gives -3.
        if (v == 0) v = 1;
        intResult = static_cast<int32_t>(static_cast<int64_t>(intResult) / v); // min / -1 wraps
        break;
    case '^':
        // 2^40 clamps to 2147483647, and 2^-1 is 0.5, which truncates to 0.
        intResult =
            clampToInt32(std::trunc(std::pow(static_cast<double>(intResult), static_cast<double>(v))));
        break;
    }
}

void MathEval::doDoubleOperation() {
    double v = repUtil.strToFloatDef(curOperand, 0);
    switch (curOperator[0]) {
    case '+':
        dblResult += v;
        break;
    case '-':
        dblResult -= v;
        break;
    case '*':
        dblResult *= v;
        break;
    case '/':
        // As in the integer form, "F=7/0" gives 7.
        if (v == 0) v = 1;
        dblResult /= v;
        break;
    case '^':
        dblResult = std::pow(dblResult, v);
        break;
    }
}

void MathEval::closeGroup() {
    // A ")" with no group open closes nothing and leaves the operand as it was.
    if (savedValues.empty()) return;
    // The group's value becomes the operand, the saved value becomes the running result again, and
    // the saved operator folds the two together.
    if (isIntForm() || isDoubleForm()) {
        curOperand = runningValueText();
        if (isIntForm())
            intResult = repUtil.strToIntDef(savedValues.back(), 0);
        else
            dblResult = repUtil.strToFloatDef(savedValues.back(), 0);
        curOperator = savedOperators.back();
        apply();
    }
    savedValues.pop_back();
    savedOperators.pop_back();
}

std::string MathEval::runningValueText() const {
    if (isDoubleForm()) return generalForm(dblResult);
    return std::to_string(intResult);
}

std::string MathEval::resultText() const {
    if (updateType == "I") return std::to_string(intResult);
    if (updateType == "F") {
        if (precision > 0) return platform::formatFixed(dblResult, precision, false);
        // The value is floored, so -2.5 gives -3 and 2.9 gives 2.
        if (precision < 0) return std::to_string(clampToInt32(std::floor(dblResult)));
        return generalForm(dblResult);
    }
    // C and c differ only in the leading "$"; both give two fixed decimals.
    if (updateType == "C") return "$" + platform::formatFixed(dblResult, 2, true);
    if (updateType == "c") return platform::formatFixed(dblResult, 2, true);
    return "";
}
