/*
 * Runs IFEval::evaluate over condition texts against one fixed field map, with the clock pinned so
 * the date and time functions give known values. Parameterised suites cover single comparisons,
 * AND/OR chains, malformed text, the colon functions and ^ list paths. Single tests cover a null
 * map, an empty field name, the caps on :NUM width and call nesting, the trace hook and
 * toPrintable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letters/engine/Ifeval.h"
#include "platform/vcl/Clock.h"

namespace {

struct IfCase {
    std::string condition;
    bool result;
};

// gtest calls this to name a failing parameter, so reports show the condition text.
void PrintTo(const IfCase& c, std::ostream* os) {
    *os << c.condition;
}

// Built once and only read. d holds "1 OR b = 2", so "(d = 1 OR b = 2)" compares that whole text.
// The _count fields give how many numbered elements a ^ path visits, e.g. loans.0 to loans.2.
const XMap& letterFields() {
    static const XMap fields = [] {
        XMap m;
        m.set("cb_online_score", "720");
        m.set("empty_score", "");
        m.set("amount", "100.00");
        m.set("a", "1");
        m.set("b", "0");
        m.set("c", "0");
        m.set("d", "1 OR b = 2");
        m.set("n", "10");
        m.set("state", "CA");
        m.set("city", "NEW YORK");
        m.set("name", "Jonathan Q");
        m.set("first name", "Ann");
        m.set("flag_yes", "yes");
        m.set("flag_one", "1");
        m.set("flag_no", "No");
        m.set("flag_empty", "");
        m.set("notes", "Hello World");
        m.set("birth_date", "01/15/2024");
        m.set("prodVec", "\x1E"
                         "AUTO\x05 HOME\x1F");
        m.set("loans_count", "3");
        m.set("loans.0.state", "CA");
        m.set("loans.1.state", "TX");
        m.set("loans.2.state", "NV");
        m.set("loans.0.amount", "999");
        m.set("loans.1.amount", "1500");
        m.set("loans.2.amount", "20");
        m.set("negs_count", "-5");
        m.set("bigs_count", "2000000000");
        return m;
    }();
    return fields;
}

class IFEvalCases : public ::testing::TestWithParam<IfCase> {
protected:
    // The pinned 03/05/2024 10:20:30 is what :TODAY, :DATE(), :TIME(late) and :DATECALC(:TODAY(),
    // 30) expect; 5 March plus 30 days is 20240404.
    void SetUp() override { platform::setClockForTests(platform::DateTime{2024, 3, 5, 10, 20, 30, 0}); }
    void TearDown() override { platform::setClockForTests(std::nullopt); }
};

TEST_P(IFEvalCases, Evaluates) {
    IFEval eval;
    EXPECT_EQ(eval.evaluate(GetParam().condition, &letterFields()), GetParam().result)
        << GetParam().condition;
}

// An unquoted number compares as a number, so 100.00 equals 100. Quoted, "100" is text and
// differs. Names may hold blanks ("first name"), and quotes keep "NEW YORK" one IN item.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, IFEvalCases,
    ::testing::Values(
        IfCase{"IF (cb_online_score > 0)", true}, IfCase{"IF (empty_score > 0)", false},
        IfCase{"(amount = 100)", true}, IfCase{"(amount = \"100\")", false}, IfCase{"(amount >= 99.5)", true},
        IfCase{"(state < TX)", true}, IfCase{"(state ~= ca)", true}, IfCase{"(state !~= ca)", false},
        IfCase{"(state != CA)", false}, IfCase{"(state <> TX)", true}, IfCase{"(first name = Ann)", true},
        IfCase{"(d = 1 OR b = 2)", true}, IfCase{"(a = 1 OR b = 2)", false},
        IfCase{"(city IN CA|NV|\"NEW YORK\")", true}, IfCase{"(city !IN CA|NV|\"NEW YORK\")", false},
        IfCase{"(state IN CA|)", false}, IfCase{"(state IN )", false}, IfCase{"(notes hasText )", true},
        IfCase{"(notes ~hasText )", false}, IfCase{"(notes ~hasText WORLD)", true},
        IfCase{"(notes hasText WORLD)", false}, IfCase{"(notes !hasText WORLD)", true},
        IfCase{"(flag_empty EXISTS)", false}, IfCase{"(flag_empty ~EXISTS)", true},
        IfCase{"(flag_empty isEmpty)", true}, IfCase{"(absent !~EXISTS)", true},
        IfCase{"(absent isEmpty)", true}, IfCase{"(state !Empty)", true}, IfCase{"(state !EXISTS)", false},
        IfCase{"(flag_yes isTrue)", true}, IfCase{"(flag_one isTrue)", true},
        IfCase{"(flag_empty isTrue)", false}, IfCase{"(flag_empty isFalse)", false},
        IfCase{"(flag_no isFalse)", true}, IfCase{"(prodVec = AUTO HOME)", true},
        IfCase{"(prodVec HAS BOAT|HOME)", true}, IfCase{"(prodVec !HAS BOAT)", true},
        IfCase{"(flag_empty = <BLANK>)", true}, IfCase{"(1:30pm = 133000)", true},
        // The blank before ")" belongs to the second operand; numbers are read trimmed.
        IfCase{"(state = CA )", false}, IfCase{"(amount = 100 )", true}));

// Joiners run left to right: (true OR false) AND false gives false. A lower-case "or", a
// lower-case "if" or a blank before IF gives false though the test holds. Text from THEN on does
// not change the result.
INSTANTIATE_TEST_SUITE_P(
    Chains, IFEvalCases,
    ::testing::Values(IfCase{"(a = 1) OR (b = 2) AND (c = 3)", false}, IfCase{"(a = 1) or (b = 2)", false},
                      IfCase{"(a = 0) OR (b = 0)", true}, IfCase{"(a = 1) AND (b = 0)", true},
                      IfCase{"((a = 1) AND (b = 0))", true}, IfCase{"((a = 0) AND (b = 0))", false},
                      IfCase{"((a = 0) OR (b = 0)) AND (c = 0)", true},
                      IfCase{"(b = 1) OR ((a = 1) AND (c = 0))", true},
                      IfCase{"(a = 1) THEN anything ELSE other", true}, IfCase{"IF(a = 1)", true},
                      IfCase{"if (a = 1)", false}, IfCase{" IF (a = 1)", false}));

// Operators need blanks around them, so "(a=1)" is false. An unclosed last group after a joiner
// still counts, while a lone unclosed group gives false.
INSTANTIATE_TEST_SUITE_P(
    Malformed, IFEvalCases,
    ::testing::Values(IfCase{"(a=1)", false}, IfCase{"(a = 1) OR (b zz 0)", false},
                      IfCase{"(a INN 1)", false}, IfCase{"(a = 1) OR (b", false}, IfCase{"a = 1", false},
                      IfCase{"(a = 1", false}, IfCase{"(a = 1) OR (b = 0", true}, IfCase{"a = 1)", false},
                      IfCase{"", false}, IfCase{"I", false}, IfCase{"IF", false}, IfCase{"((((", false},
                      IfCase{"))))", false}, IfCase{"(:DATE(", false}, IfCase{"(\"unclosed = x)", false},
                      // After a call as second operand the ")" must follow at once.
                      IfCase{"(n = :LEN(name))", true}, IfCase{"(n = :LEN(name) )", false}));

// Unreadable dates and times fall back to now, e.g. :DATE(soon) gives 20240305. DATECALC reads a
// missing or non-numeric day count as 0, and stops at 99991231. An absent field reads as its name,
// so :LEN(absentfield) is 11. Unknown or lower-case functions give blank.
INSTANTIATE_TEST_SUITE_P(
    Functions, IFEvalCases,
    ::testing::Values(IfCase{"(:DATE(01/15/2024) = 20240115)", true},
                      IfCase{"(:DATE(20240115) = 20240115)", true}, IfCase{"(:DATE(soon) = 20240305)", true},
                      IfCase{"(:DATE(birth_date) = 20240115)", true}, IfCase{"(:DATE() = 20240305)", true},
                      IfCase{"(:TIME(1:30pm) = 133000)", true}, IfCase{"(:TIME(235959) = 235959)", true},
                      IfCase{"(:TIME(late) = 102030)", true},
                      IfCase{"(:DATECALC(01/31/2024, 1) = 20240201)", true},
                      IfCase{"(:DATECALC(03/01/2024, -1) = 20240229)", true},
                      IfCase{"(:DATECALC(03/01/2024, x) = 20240301)", true},
                      IfCase{"(:DATECALC(:TODAY(), 30) = 20240404)", true},
                      IfCase{"(:DATECALC(01/31/2024) = 20240131)", true},
                      IfCase{"(:DATECALC(12/31/9990, 99999999) = 99991231)", true},
                      IfCase{"(:TODAY() = 03/05/2024)", true},
                      IfCase{"(:NOW() hasText 10:20) AND (:LEN(:NOW()) = 7)", true},
                      IfCase{"(:LEN(absentfield) = 11)", true}, IfCase{"(:LENGTH(name) = 10)", true},
                      IfCase{"(:LEN(:TODAY()) = 10)", true}, IfCase{"(:LEN() = 0)", true},
                      IfCase{"(:LEN(name) > 9)", false}, // function results compare as texts
                      IfCase{"(:NUM(42, 5) = 00042)", true}, IfCase{"(:NUM(123456, 4) = 1234)", true},
                      IfCase{"(:NUM(42, x) = 42)", true}, IfCase{"(:NUM(42) = 42)", true},
                      IfCase{"(:NUM(42, -3) = 42)", true}, IfCase{"(:FOO(1) = <BLANK>)", true},
                      IfCase{"(:date(01/15/2024) = <BLANK>)", true}));

// A positive test holds when any element meets it. A negated one holds only when none does: TX is
// outside CA|NV, yet "!IN CA|NV" is false because CA is in. A count of -5 gives no elements.
INSTANTIATE_TEST_SUITE_P(
    Lists, IFEvalCases,
    ::testing::Values(IfCase{"(loans.^.state = CA)", true}, IfCase{"(loans.^.state = FL)", false},
                      IfCase{"(loans.^.state IN TX|FL)", true}, IfCase{"(loans.^.state !IN CA|NV)", false},
                      IfCase{"(loans.^.state !IN FL|WA)", true}, IfCase{"(loans.^.state ~hasText x)", true},
                      IfCase{"(loans.^.state isEmpty)", false}, IfCase{"(loans.^.zip isEmpty)", true},
                      IfCase{"(loans.^.state !EXISTS)", false}, IfCase{"(loans.^.zip !EXISTS)", true},
                      IfCase{"(loans.^.zip ~EXISTS)", false}, IfCase{"(loans.^.zip !~EXISTS)", true},
                      // Elements compare as texts: "999" comes after "1000", "20" after "100".
                      IfCase{"(loans.^.amount > 1000)", true}, IfCase{"(loans.^.amount < 100)", false},
                      IfCase{"(nothing.^.state = CA)", false}, IfCase{"(nothing.^.state !IN CA)", true},
                      IfCase{"(negs.^.x = <BLANK>)", false}, IfCase{"(negs.^.x !IN 1)", true},
                      IfCase{"(bigs.^.v = 1)", false},
                      // A single first operand has no positions of its own.
                      IfCase{"(CA = loans.^.state)", false}, IfCase{"(CA !IN loans.^.state)", true}));

// Without a map, an operand that names no field is read as its own text, so x equals x.
TEST(IFEval, WithoutAnyMapReadsNoFields) {
    IFEval eval;
    EXPECT_TRUE(eval.evaluate("(x !~EXISTS)", nullptr));
    EXPECT_FALSE(eval.evaluate("(x ~EXISTS)", nullptr));
    EXPECT_TRUE(eval.evaluate("(x = x)", nullptr));
    // Once given, a map is kept for the calls that pass none.
    EXPECT_TRUE(eval.evaluate("(state = CA)", &letterFields()));
    EXPECT_TRUE(eval.evaluate("(state = CA)", nullptr));
}

// A fresh IFEval per case, since one keeps the last map it got. "(a = )" is true, so an empty
// second operand reads the empty-named field's v. An empty first operand gives false.
TEST(IFEval, FieldWithTheEmptyName) {
    XMap fields;
    fields.set("", "v");
    fields.set("a", "v");
    const struct {
        const char* condition;
        bool result;
    } cases[] = {{"(a = )", true}, {"(a != )", false}, {"(", false}, {"( = v)", false}};
    for (const auto& c : cases) {
        IFEval eval;
        EXPECT_EQ(eval.evaluate(c.condition, &fields), c.result) << c.condition;
    }
}

// A width of 5000 is taken as 1000: 999 zeros and the 7.
TEST(IFEval, NumWidthIsCappedAtOneThousand) {
    IFEval eval;
    EXPECT_TRUE(eval.evaluate("(:NUM(7, 5000) = " + std::string(999, '0') + "7)", &letterFields()));
}

// The innermost x reads as the text "x", whose length is 1, and every LEN above it measures "1",
// so the result stays 1.
TEST(IFEval, DeeplyNestedCallsStayBounded) {
    std::string call = "x";
    for (int i = 0; i < 5000; ++i)
        call = ":LEN(" + call + ")";
    IFEval eval;
    EXPECT_TRUE(eval.evaluate("(" + call + " = 1)", &letterFields()));
}

// The fields are set after the evaluator is built. Control bytes in values reach the trace in
// printable form, which the last loop checks for every line.
TEST(IFEval, TraceGoesOnlyToTheHostHook) {
    std::vector<std::string> lines;
    EvalHost host;
    host.trace = [&](std::string_view line) { lines.emplace_back(line); };
    XMap fields;
    fields.set("key", "a\x05"
                      "b\x18");
    IFEval eval(&host);
    fields.set("n", "10");
    fields.set("v_count", "1");
    fields.set("v.0", "x");
    EXPECT_TRUE(eval.evaluate("(key = a\x05"
                              "b\x18) AND (:LEN(key) = 4) AND (n hasText 1) AND (n = 10.0) AND (v.^ = x)",
                              &fields));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "IF Rslt: true");
    const auto has = [&](const std::string& s) {
        for (const std::string& l : lines)
            if (l == s) return true;
        return false;
    };
    EXPECT_TRUE(has(" Op1....: 'key'"));
    EXPECT_TRUE(has(" Operatr: '='"));
    EXPECT_TRUE(has(" Val='a,b='"));
    EXPECT_TRUE(has(" CBoolOp: 'AND'"));
    EXPECT_TRUE(has(" API call name='LEN'"));
    EXPECT_TRUE(has(" CurExpr: 'a,b=' = 'a,b=' is true"));
    // "Float" only where numbers were compared.
    EXPECT_TRUE(has(" CurExpr: '10' hasText '1' is true"));
    EXPECT_TRUE(has(" CurFloatExpr: '10' = '10.0' is true"));
    EXPECT_TRUE(has(" CurIterExpr: ' is true"));
    for (const std::string& l : lines)
        for (char c : l)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << l;
}

// Some control bytes get fixed marks, others a bracketed hex pair; 0xE9 passes unchanged.
TEST(IFEval, PrintableForm) {
    EXPECT_EQ(IFEval::toPrintable(std::string("\x05\x09\x0A\x0D\x18\x19\x1C\x1D\x1E\x1F", 10)),
              ",(HT)(LF)(CR)=(KV){}[]");
    EXPECT_EQ(IFEval::toPrintable(std::string("a\x00\x01\x7F\xE9", 5)), "a(00)(01)(7F)\xE9");
}

} // namespace
