/*
 * Checks MathEval::evaluate against exact result strings for expressions written as a format
 * prefix, "=", and an arithmetic expression over named fields. One parameterized test runs every
 * MathCase through a fresh evaluator and field map, so cases cannot affect each other. The suites
 * cover format prefixes, operand forms, parenthesized groups and 32-bit wrapping. Two plain tests
 * cover the precision cap and a null field map.
 */
#include <gtest/gtest.h>

#include <string>

#include "letters/engine/Matheval.h"
#include "platform/vcl/Format.h"

namespace {

// One case: the expression given to evaluate and the exact string it must return.
struct MathCase {
    std::string expression;
    std::string result;
};

// Field values carry dollar signs and commas, so "$1,500.00" must be read as 1500. "Loan Amt" and
// "A+B" have names holding a blank or an operator, for the quoting cases. "Big" is the largest
// 32-bit signed value, used by the wrapping cases.
XMap letterFields() {
    XMap m;
    m.set("Amt", "$1,500.00");
    m.set("Rate", "6.5");
    m.set("Loan Amt", "1000");
    m.set("Term", "360");
    m.set("A+B", "7");
    m.set("Big", "2147483647");
    return m;
}

class MathEvalCases : public ::testing::TestWithParam<MathCase> {};

TEST_P(MathEvalCases, Evaluates) {
    const XMap fields = letterFields();
    MathEval eval;
    // Streaming the expression names the failing case in the test output.
    EXPECT_EQ(eval.evaluate(GetParam().expression, &fields), GetParam().result) << GetParam().expression;
}

// The cases fix each prefix's form: 1500/7 = 214.2857 gives "214.29" under F.2, fifteen
// significant digits under plain F, and "$" with grouping under C. Amt*Rate/1200 = 8.125 rounds to
// "8.13" under F.2.
INSTANTIATE_TEST_SUITE_P(
    Forms, MathEvalCases,
    ::testing::Values(MathCase{"I=Amt/12", "0"}, // "1500.00" is no whole number
                      MathCase{"c=Amt/12", "125.00"}, MathCase{"C=Amt*2", "$3,000.00"},
                      MathCase{"F.2:=Amt/7", "214.29"}, MathCase{"F=Amt/7", "214.285714285714"},
                      MathCase{"F.0=Rate", "6"}, MathCase{"F.0=0-Rate", "-7"},
                      MathCase{"F.0=-Rate", "0"}, // the field looked up is "-Rate"
                      MathCase{"F.00=Rate", "6.5"}, MathCase{"F.2=Amt/7", "214.29"},
                      MathCase{"F.2 =Amt/7", "214.29"}, MathCase{"F.2:Amt/7", "214.29"},
                      MathCase{"F=1/3", "0.333333333333333"}, MathCase{"F=0.1+0.2", "0.3"},
                      MathCase{"C=0-5", "$-5.00"}, MathCase{"c=1234.5", "1,234.50"},
                      MathCase{"c=0.125+0", "0.13"}, MathCase{"I=Term-1", "359"}, MathCase{"I=Term/7", "51"},
                      MathCase{"I=0-7/2", "-3"}, MathCase{"F.2:=Amt*Rate/1200", "8.13"}));

// Division by zero keeps the left operand (7/0 gives 7), and a missing field counts as 0. The X
// and S prefixes give an empty string, while an empty expression gives "0".
INSTANTIATE_TEST_SUITE_P(
    Operands, MathEvalCases,
    ::testing::Values(MathCase{"I=7/0", "7"}, MathCase{"c=7/0", "7.00"}, MathCase{"I=2^10", "1024"},
                      MathCase{"c=2^0.5", "1.41"}, MathCase{"I=-3+5", "2"}, MathCase{"I=2*-3", "-6"},
                      MathCase{"I='Loan Amt'+1", "1001"}, MathCase{"I=Loan Amt+1", "1001"},
                      MathCase{"I='A+B'*2", "14"}, MathCase{"I=A+B", "0"}, MathCase{"I=2+Missing", "2"},
                      MathCase{"I= 2 + 3 ", "5"}, MathCase{"I=$1,000+1", "1001"},
                      MathCase{"I=2+:fn(1)", "2"}, // call forms are no field: 0
                      MathCase{"I='2'%3", "2"},    // an unknown operator drops the next operand
                      MathCase{"I='2'%3+4", "6"}, MathCase{"X=1+2", ""}, MathCase{"S=1+2", ""},
                      MathCase{"S=(1+2)*3", ""}, MathCase{"", "0"}, MathCase{"F=", "0"}, MathCase{"I", "0"},
                      MathCase{"C", "$0.00"}));

// Groups are applied left to right with no operator precedence: "1+2*(3+4)" is (1+2)*7 = 21, not
// 15.
INSTANTIATE_TEST_SUITE_P(
    Groups, MathEvalCases,
    ::testing::Values(MathCase{"I=2*(3+4)", "14"}, MathCase{"I=1+2*(3+4)", "21"}, MathCase{"I=(3+4)*2", "14"},
                      MathCase{"I=10-(2+3)", "5"}, MathCase{"I=5-(2*(3+4))", "14"}, MathCase{"I=2+(3", "3"},
                      MathCase{"c=10/(1+1)", "5.00"}, MathCase{"F=1+(1/3)", "1.33333333333333"},
                      MathCase{"I=( 3 +4)*2", "14"},
                      // A ")" with no group open closes nothing.
                      MathCase{"I=2+3)", "5"}, MathCase{"I=(2))*3", "6"}, MathCase{"I=2(3)", "0"},
                      MathCase{"I=((((", "0"}, MathCase{"I=)", "0"}, MathCase{"I=+", "0"},
                      // Blanks after a trailing operator apply the last operand's value once
                      // more; a ")" with no group open leaves that operand as it was.
                      MathCase{"I=2+ ", "4"}, MathCase{"c=Amt* ", "2,250,000.00"}, MathCase{"I=2+3) + ", "8"},
                      MathCase{"I=(3+4) + ", "14"}));

// Whole numbers wrap as 32-bit values; powers and roundings are held to that range.
INSTANTIATE_TEST_SUITE_P(
    Overflow, MathEvalCases,
    ::testing::Values(MathCase{"I=Big+1", "-2147483648"}, MathCase{"I=0-Big-2", "2147483647"},
                      MathCase{"I=65536*65536", "0"}, MathCase{"I=0-Big-1/-1", "-2147483648"},
                      MathCase{"I=2^31", "2147483647"}, MathCase{"I=0-2^32", "2147483647"},
                      MathCase{"I=-2^31", "-2147483648"}, MathCase{"I=-2^33", "-2147483648"},
                      MathCase{"I=0^-1", "2147483647"}, MathCase{"I=99999999999+1", "1"},
                      MathCase{"F.0=10^300*10^300", "2147483647"},
                      MathCase{"F.0=0-1E300*1E300", "-2147483648"}, MathCase{"c=10^300*10^300", "INF"},
                      MathCase{"F=1E300*1E300", "INF"}, MathCase{"F=2^0.5*0+1E20", "1E+20"},
                      MathCase{"F.0=0-0.5", "-1"}));

// A precision too long to hold is capped at 20 decimals. With no field map, the result must match
// formatFixed at 20 digits.
TEST(MathEval, PrecisionIsCappedAtTwentyDigits) {
    MathEval eval;
    EXPECT_EQ(eval.evaluate("F.99999999999999999999=1/3", nullptr),
              platform::formatFixed(1.0 / 3, 20, false));
}

TEST(MathEval, WithoutFieldsNamesCountZero) {
    MathEval eval;
    // With a null field map every name counts as zero, so Amt+4 is 0+4 = 4.
    EXPECT_EQ(eval.evaluate("I=Amt+4", nullptr), "4");
    MathEval again;
    // Literal numbers may carry commas and a dollar sign: 1234.5 + 1 = 1235.5, printed as
    // "1,235.50".
    EXPECT_EQ(again.evaluate("c=1,234.5+$1", nullptr), "1,235.50");
}

} // namespace
