#pragma once
// AmortTbl: the lines of a printed amortisation table, made from a payment schedule
// (one schedule line per list element) and a column header of dash runs that gives
// the column layout. Each line gets a line number; payment rows (8 blank-separated
// tokens once numbered) are summed per calendar year and in total; a
// "Yr End Totals:" line closes each year for the first `limit` years and a
// "Grand Totals: " line under the header ends the table.
#include <string>
#include <vector>

#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

class AmortTbl {
public:
    // Keeps a reference to the schedule: it must outlive the table.
    AmortTbl(const std::string& columnHeader, const XVector& scheduleLines);
    ~AmortTbl();

    // Year blocks to write at most; 0 writes none.
    void setLimit(int limit);
    // Fills the output lines afresh.
    void process();
    const XVector& getLines() const { return outLines; }

private:
    void reset();
    void takeColumnLayout();
    void writeYearTotals();
    void writeGrandTotals();
    std::string totalsLine(const std::string& label, const double totals[3]) const;
    unsigned width(size_t n) const { return n < widths.size() ? widths[n] : 0; }
    unsigned gap(size_t n) const { return n < gaps.size() ? gaps[n] : 0; }

    std::string header;
    const XVector& lines;
    std::string curYear;
    std::string prevYear;
    double yearTotals[3] = {0, 0, 0};
    double grandTotals[3] = {0, 0, 0};
    RepUtil repUtil;
    std::vector<unsigned> widths;
    std::vector<unsigned> gaps;
    int limit = 10000;
    int blockCount = 0;
    XVector outLines;
};
