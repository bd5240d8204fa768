// Amounts as the data sends them ("4,000", "$1,500.00") print as the numbers they are in
// every report family that reads amounts, in their cells and in the totals built from
// them; a text that is no number counts 0. Printed through the library's C entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_status_support.h"

using namespace statustest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::WorkFolder;

namespace {

// The values, one row each, in this order; their sum is 6,484.50.
const std::vector<std::string> kValues = {"4,000", "$1,500.00", "1,234.5", "-250", "", "abc"};

// Each case prints one report with all six values as rows and checks its lines as an ordered
// sequence.
struct FamilyCase {
    const char* family;
    std::string type;
    // The report data with one row per value, the value in the family's amount field(s).
    std::function<std::string(const std::vector<std::string>&)> data;
    // Lines the document must hold, in this order (others may come between).
    std::vector<std::string> lines;
};

// Row ids 1 to n as text, so each row's place in the output can be told apart.
std::vector<std::string> numbered(size_t n) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= n; ++i)
        out.push_back(std::to_string(i));
    return out;
}

// Fills a column with one value, which puts every row in the same group, so each group total
// counts all six rows.
std::vector<std::string> same(size_t n, const std::string& text) {
    return std::vector<std::string>(n, text);
}

// One disbursement as its own map text, with a fixed type, so the printed line reads Check
// followed by the amount.
std::string disbursement(const std::string& amount) {
    return mapText({{"dsbType", "Check"}, {"dsbAmt", amount}});
}

// The sample data file with the first `key="..."` attribute (or `key` map value) set to `value`.
std::string withValue(const std::string& file, const std::string& key, const std::string& value) {
    std::string text = fixture(file);
    // First form, key="...": at is moved past the key, the equals sign and the opening quote, and
    // everything up to the closing quote is replaced.
    if (size_t at = text.find(key + "=\""); at != std::string::npos) {
        at += key.size() + 2;
        return text.replace(at, text.find('"', at) - at, value);
    }
    // Second form, the key followed by keySep: the value is taken to end at the next item
    // separator or map end. When neither form is found, the sample comes back unchanged.
    size_t at = text.find(key + keySep);
    if (at == std::string::npos) return text;
    at += key.size() + 1;
    return text.replace(at, text.find_first_of(std::string(itemSep) + mapEnd, at) - at, value);
}

// Expected totals follow from the values: 4,000 + 1,500 + 1,234.50 - 250 + 0 + 0 = 6,484.50 over a
// count of 6, so the empty text and abc still count as rows. Families that print whole dollars
// show 1,234.5 as 1,235.
const FamilyCase kCases[] = {
    {"status list: rows, branch and product-type totals",
     "PrintNewApps",
     [](const std::vector<std::string>& v) {
         // Every row shares branch 9 and product type Auto, so the branch total, the product-type
         // total and both grand totals each cover all six rows.
         return "<>AppStatusData<>" + mapText({{"branch", listOf(same(v.size(), "9"))},
                                               {"productType", listOf(same(v.size(), "Auto"))},
                                               {"appId", listOf(numbered(v.size()))},
                                               {"amt", listOf(v)}});
     },
     {"9 Auto 1 $ 4,000.00", "9 Auto 2 $ 1,500.00", "9 Auto 3 $ 1,234.50", "9 Auto 4 $ -250.00",
      "9 Auto 5 $ 0.00", "9 Auto 6 $ 0.00", "9 6 $ 6,484.50", "Total 6 $ 6,484.50", "Auto 6 $ 6,484.50",
      "Total 6 $ 6,484.50"}},
    {"override: rows and per-user totals",
     "PrintOverride",
     [](const std::vector<std::string>& v) {
         return "<>OverrideData<>" + mapText({{"branch", listOf(same(v.size(), "9"))},
                                              {"appId", listOf(numbered(v.size()))},
                                              {"amt", listOf(v)},
                                              {"decision", listOf(same(v.size(), "Approved"))},
                                              {"userId", listOf(same(v.size(), "U1"))}});
     },
     {"9 1 $ 4,000.00 Approved U1", "9 2 $ 1,500.00 Approved U1", "9 3 $ 1,234.50 Approved U1",
      "9 4 $ -250.00 Approved U1", "9 5 $ 0.00 Approved U1", "9 6 $ 0.00 Approved U1"}},
    {"loan/application register: loan amount and income",
     "PrintLAR",
     [](const std::vector<std::string>& v) {
         return "<>LoanApplicationRegister<>" +
                mapText(
                    {{"appID", listOf(numbered(v.size()))}, {"loanAmt", listOf(v)}, {"gaIncome", listOf(v)}});
     },
     {"1 $ 4,000 $ 4,000", "2 $ 1,500 $ 1,500", "3 $ 1,235 $ 1,235", "4 $ -250 $ -250", "5 $ 0 $ 0",
      "6 $ 0 $ 0"}},
    {"new-format register: requested amount and income",
     "PrintLAR",
     [](const std::vector<std::string>& v) {
         return "<>NewLoanApplicationRegister<>" +
                mapText(
                    {{"nAppId", listOf(numbered(v.size()))}, {"nRqAmt", listOf(v)}, {"nIncome", listOf(v)}});
     },
     {"1 4,000 4,000", "2 1,500 1,500", "3 1,235 1,235", "4 -250 -250", "5 0 0", "6 0 0"}},
    {"loan minutes: amounts and the underwriter totals",
     "PrintLoanMinutesDenied",
     [](const std::vector<std::string>& v) {
         return "<>LoanMinutesData<>" + mapText({{"appId", listOf(numbered(v.size()))},
                                                 {"branch", listOf(same(v.size(), "B1"))},
                                                 {"amt", listOf(v)},
                                                 {"undrWriter", listOf(same(v.size(), "Uma"))}});
     },
     {"$ 4,000.00", "$ 1,500.00", "$ 1,234.50", "$ -250.00", "$ 0.00", "$ 0.00", "Uma 6 $ 6,484.50",
      "TOTAL: 6 $ 6,484.50"}},
    {"boarding sheet: initial disbursements and their total",
     "PrintBDS",
     [](const std::vector<std::string>& v) {
         // The disbursements list holds one map item per value, so each amount prints on its own
         // Check line before the total.
         std::vector<std::string> items;
         for (const std::string& amount : v)
             items.push_back(disbursement(amount));
         return "<>BoardingDataSheet<>" + mapText({{"bankName", "B"}, {"disbursements", listOf(items)}});
     },
     {"Check $4,000.00", "Check $1,500.00", "Check $1,234.50", "Check $-250.00", "Check $0.00", "Check $0.00",
      "Total Disbursements: $6,484.50"}},
};

// Families whose amount is one field of the sheet: one print a value.
struct SingleCase {
    const char* family;
    std::string type;
    // sample names the data file in which withValue swaps the key field for each value.
    std::string sample, key;
    std::string label; // the amount's label on its line
    bool whole;        // no decimals
    bool dollarSign;   // "$" directly in front
};

const SingleCase kSingles[] = {
    {"customer boarding sheet: loan proceeds", "PrintBDS", "PrintBSV_direct.txt", "anLoanAmt",
     "Loan Proceeds:", true, false},
    {"valuation: owner's estimate", "PrintILS", "PrintILS.xml", "OwnersEstimate", "Owner's Estimate:", true,
     true},
};

// The printed forms of kValues.
const std::vector<std::string> kWhole = {"4,000", "1,500", "1,235", "-250", "0", "0"};
// The two printed forms of each value, chosen by whole: 1,234.5 prints as 1,235 without decimals
// and as 1,234.50 with them; the empty text and abc print as zero.
const std::vector<std::string> kCents = {"4,000.00", "1,500.00", "1,234.50", "-250.00", "0.00", "0.00"};

} // namespace

// Flattens every page's lines in page order, so ordered checks hold across page breaks.
std::vector<std::string> allLines(const Pdf& pdf) {
    std::vector<std::string> got;
    for (const std::string& page : pdf.texts)
        for (const std::string& line : lines(page))
            got.push_back(line);
    return got;
}

TEST(Amounts, EveryFamilyReadsDollarSignsAndSeparators) {
    for (const FamilyCase& c : kCases) {
        SCOPED_TRACE(c.family);
        WorkFolder work;
        const Pdf pdf = printReport(c.type, c.data(kValues), "Amounts");
        ASSERT_GE(pdf.pages, 1);
        const std::vector<std::string> got = allLines(pdf);
        auto at = got.begin();
        for (const std::string& want : c.lines) {
            // Each wanted line is searched from just after the previous match and only has to end
            // with the wanted text, so row prefixes and lines in between are allowed.
            at = std::find_if(at, got.end(), [&](const std::string& line) { return line.ends_with(want); });
            EXPECT_NE(at, got.end()) << "missing, or out of order: " << want << "\n" << pdf.all();
            // Stops at the first miss, since incrementing past end is undefined and every later
            // line could only be reported missing too.
            if (at == got.end()) break;
            ++at;
        }
    }
}

TEST(Amounts, OneFieldAmountsReadDollarSignsAndSeparators) {
    for (const SingleCase& c : kSingles) {
        for (size_t i = 0; i < kValues.size(); ++i) {
            SCOPED_TRACE(std::string(c.family) + ": '" + kValues[i] + "'");
            WorkFolder work;
            // Each value gets a report of its own, printed from the sample with only that one
            // field changed.
            const Pdf pdf = printReport(c.type, withValue(c.sample, c.key, kValues[i]), "Amounts");
            ASSERT_GE(pdf.pages, 1);
            // For the valuation and the value 1,234.5 this builds Owner's Estimate: $1,235; for
            // loan proceeds and 4,000 it builds Loan Proceeds: 4,000.
            const std::string want =
                c.label + " " + (c.dollarSign ? "$" : "") + (c.whole ? kWhole : kCents)[i];
            const std::vector<std::string> got = allLines(pdf);
            // Unlike the family test, the text may sit anywhere in a line, and a line on any page
            // will do.
            EXPECT_TRUE(
                std::any_of(got.begin(), got.end(),
                            [&](const std::string& line) { return line.find(want) != std::string::npos; }))
                << want << "\n"
                << pdf.all();
        }
    }
}
