#include "letters/engine/Amorttbl.h"

#include <cstdio>

#include "letters/engine/Strtoken.h"

namespace {

// A payment row once numbered: number, date, then six columns of the schedule.
constexpr int kRowTokens = 8;
// The columns summed, by token number: payment, principal and interest.
constexpr int kSummedTokens[3] = {2, 3, 5};

// Right-justified in the width: cut to its first `width` characters when longer.
std::string fitRight(const std::string& text, unsigned width) {
    if (text.size() >= width) return text.substr(0, width);
    return std::string(width - text.size(), ' ') + text;
}

} // namespace

AmortTbl::AmortTbl(const std::string& columnHeader, const XVector& scheduleLines)
    : header(columnHeader), lines(scheduleLines) {
    reset();
    limit = 10000;
}

AmortTbl::~AmortTbl() = default;

void AmortTbl::setLimit(int n) {
    limit = n;
}

void AmortTbl::reset() {
    outLines.clear();
    widths.clear();
    gaps.clear();
    curYear.clear();
    prevYear.clear();
    for (int i = 0; i < 3; ++i)
        yearTotals[i] = grandTotals[i] = 0;
    blockCount = 0;
}

void AmortTbl::takeColumnLayout() {
    StrToken columns(header, ' ', true);
    const int n = columns.count();
    for (int i = 0; i < n; ++i) {
        // The single empty token of an all-blank header ends before it starts.
        const unsigned s = columns.start(i), e = columns.end(i);
        widths.push_back(e + 1 >= s ? e + 1 - s : 0);
        if (i + 1 < n) {
            const unsigned nextStart = columns.start(i + 1);
            gaps.push_back(nextStart > e + 1 ? nextStart - e - 1 : 0);
        }
    }
    gaps.push_back(0);
}

void AmortTbl::process() {
    reset();
    takeColumnLayout();
    for (size_t i = 0; i < lines.items.size(); ++i) {
        const size_t n = i + 1;
        std::string line = lines.items[i];
        if (line.empty()) continue;
        if (line[0] == '*') line.erase(0, 1);
        char number[32];
        std::snprintf(number, sizeof number, "%3zu ", n);
        const std::string numbered = number + line;

        StrToken tokens(numbered, ' ', true);
        if (tokens.count() == kRowTokens) {
            // The year: the four characters that end the date column.
            const unsigned dateEnd = tokens.end(1);
            const unsigned from = dateEnd >= 3 ? dateEnd - 3 : 0;
            curYear = numbered.substr(from, dateEnd + 1 - from);
            if (curYear != prevYear) {
                if (n > 1) writeYearTotals();
                prevYear = curYear;
                for (double& t : yearTotals)
                    t = 0;
            }
            for (int k = 0; k < 3; ++k) {
                const double v =
                    repUtil.strToFloatDef(repUtil.removeCommas(tokens.token(kSummedTokens[k])), 0);
                yearTotals[k] += v;
                grandTotals[k] += v;
            }
        }
        outLines.add(numbered);
    }
    writeYearTotals();
    writeGrandTotals();
}

void AmortTbl::writeYearTotals() {
    ++blockCount;
    if (limit == 0 || blockCount > limit) return;
    outLines.add("");
    outLines.add(totalsLine("Yr End Totals:", yearTotals));
    outLines.add("");
}

void AmortTbl::writeGrandTotals() {
    outLines.add(header);
    outLines.add(totalsLine("Grand Totals: ", grandTotals));
}

std::string AmortTbl::totalsLine(const std::string& label, const double totals[3]) const {
    // The label takes the place of the line-number and date columns; a header without
    // some of the later columns counts their widths and gaps as 0.
    std::string out = label;
    out += std::string(gap(1), ' ');
    out += fitRight(repUtil.formatAmount(totals[0]), width(2));
    out += std::string(gap(2), ' ');
    out += fitRight(repUtil.formatAmount(totals[1]), width(3));
    out += std::string(gap(3), ' ');
    out += std::string(width(4), ' ');
    out += std::string(gap(4), ' ');
    out += fitRight(repUtil.formatAmount(totals[2]), width(5));
    return out;
}
