#pragma once
// IFEval: decides whether a conditional block of a letter template is printed. The
// condition is a chain of parenthesised comparisons joined by connective words and
// combined strictly from left to right (any word but "OR" means AND):
//   IF (cb_online_score > 0) AND (:DATE(close_date) >= :DATE(:TODAY())) THEN ...
// Operands are field names (a name that is no field is its own literal), literals,
// quoted literals, "<BLANK>", times of day ("1:30pm"), function calls (":NAME(args)",
// see evalAPICall) and list operands ("loans.^.state" stands for loans.0.state,
// loans.1.state, ... up to the field loans_count). Numbers are compared as numbers
// when both operands read as numbers, otherwise the values are compared as texts.
// Anything malformed makes the condition false; nothing is reported.
#include <string>
#include <string_view>
#include <vector>

#include "letters/engine/Evalhost.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

class IFEval {
public:
    // host may be null; only its trace hook is used.
    explicit IFEval(const EvalHost* host = nullptr);
    ~IFEval();

    // A non-null map replaces the stored field map, a null one keeps it (an evaluator
    // that never got one reads an empty map). The map is only read and must outlive
    // the call.
    bool evaluate(std::string text, const XMap* fieldMap);

    // The printable form of a value for trace lines: the separator bytes as
    // "," "=" "{" "}" "[" "]", HT/LF/CR/EM by name, other control bytes as "(XX)".
    static std::string toPrintable(std::string_view value);

private:
    struct Operand {
        std::string text;  // as read from the condition
        std::string value; // after resolution
        double number = 0;
        bool numeric = false;
        XVector keys; // list operands: one field name per position
        XVector values;
        std::vector<double> numbers;
        bool isList = false;
    };

    void reset();
    void splitIfThenElse();
    void getOperand1();
    bool getIfOperator();
    static bool isIfOperator(std::string_view word);
    void evalCurExpressionVecs();
    void getCBoolOp();
    void skipBlanks();
    std::string readCallText();
    void resolveOperand(int which);
    void resolveList(Operand& op);
    std::string singleValue(const std::string& text, int which, int depth);
    void numericValue(const std::string& text, double& number, bool& numeric) const;
    bool compareValues();
    bool compareValueLists();
    void closeComparison();
    std::string evalAPICall(const std::string& text, int which, int depth);
    void traceLine(const std::string& line) const;
    bool tracing() const { return host && host->trace; }
    const XMap& fieldMap() const;
    bool hasField(std::string_view name) const;

    Operand op1, op2;
    std::string opText;
    bool result = false;
    bool comparison = false;
    std::string CBoolOp;
    std::string input;
    std::string cond;
    size_t cursor = 0;
    std::vector<bool> savedResults;
    std::vector<std::string> savedConnectives;
    const XMap* fields = nullptr;
    const EvalHost* host = nullptr;
};
