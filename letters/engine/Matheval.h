#pragma once
// MathEval: evaluates a one-line arithmetic expression over a letter's fields and
// gives the result as text. An expression is a header naming the result form, "=",
// and a body read strictly from left to right (no precedence), with parentheses for
// grouping:
//   "F.2:=Principal*Rate/1200"  two decimals
//   "C=Amount+Fees"             "$1,234.50"
//   "c=Amount+Fees"             "1,234.50"
//   "I=Term-1"                  32-bit whole number
//   "F=..." general form, "F.0=..." rounded down, "S=..." (and any other letter) ""
// Operands are numbers, field names (a name that is no field counts 0) or quoted
// names ('Loan Amt'). Nothing is ever reported: every expression gives a text.
// One object serves one evaluate() call.
#include <cstdint>
#include <string>
#include <vector>

#include "xlib/Reputil.h"
#include "xlib/Xmap.h"

class MathEval {
public:
    MathEval();
    ~MathEval();

    // fields may be null: operands are then numbers or count 0.
    std::string evaluate(const std::string& expression, const XMap* fields);

private:
    enum class OperandEnd { Plain, OpensGroup, ClosesGroup, Nothing };

    void getUpdateType();
    OperandEnd getOperand();
    void getOperator();
    void apply();
    void doIntOperation();
    void doDoubleOperation();
    void closeGroup();
    std::string operandValue() const;
    std::string runningValueText() const;
    std::string resultText() const;
    void skipBlanks();
    bool isIntForm() const { return updateType == "I"; }
    bool isDoubleForm() const { return updateType == "C" || updateType == "F" || updateType == "c"; }

    std::string updateType = "I";
    int precision = 0;
    int32_t intResult = 0;
    double dblResult = 0;
    size_t pos = 0;
    size_t len = 0;
    std::string expr;
    const XMap* fields = nullptr;
    std::string curOperand = "0";
    std::string curOperator = "+";
    std::vector<std::string> savedValues;
    std::vector<std::string> savedOperators;
    RepUtil repUtil;
};
