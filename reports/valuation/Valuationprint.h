#pragma once
// What the three valuation print classes (PrintVPR, PrintILS, PrintCNS) share on top of
// the register folder's print frame: the page handler that reads the vendor's XML
// instead of an object string, rows of tab stops set in one call, label/value cells,
// and the whole-dollar amounts of vendor values.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/page/PageWriter.h"
#include "xlib/Reputil.h"

namespace qv::reports {

namespace valuation {

inline constexpr const char* kArial = "Arial";
inline constexpr double kMarginLeft = 1.0;
inline constexpr double kMarginRight = 0.5;

// The page handler of a valuation report: remembers the writer, reads the vendor's XML
// when the request's first data item is not empty (there is no demonstration data: a
// report without data prints its labels with empty values), sets the font-based line
// height and the margins (left 1.0, right 0.5; top and bottom 0.5 with
// `halfInchTopBottom`), then prints the first page header and the body. The body ends
// the report (PrintFrame::endOfReport) before its closing line steps.
template <class Report>
void printVendorReport(Report& r, platform::PageWriter& w, bool halfInchTopBottom = false) {
    r.report = &w;
    r.frame.begin(w, [&r] { r.printHeader(true); });
    const std::string item = r.request->firstDataItem();
    if (!item.empty()) r.data.fromXML(item);
    w.setLineHeightMethod(platform::LineHeightMethod::Font);
    w.setMarginLeft(kMarginLeft);
    w.setMarginRight(kMarginRight);
    if (halfInchTopBottom) {
        w.setMarginBottom(0.5);
        w.setMarginTop(0.5);
    }
    r.frame.printPageHeader();
    r.printBody();
}

// Clears the stops, then sets one per width: the first at `pos`, each of the others
// directly after the previous one, all with the same justification, box lines and shade.
void setStops(platform::PageWriter& w, double pos, std::initializer_list<double> widths,
              platform::Justify justify, int boxLines = 0, int shade = 0);
// Each text into the next stop.
void cells(platform::PageWriter& w, std::initializer_list<std::string_view> texts);
// Label and value texts in turn into the next stops: labels bold with `boldLabels`,
// else the values bold. Bold is off afterwards.
void labelledCells(platform::PageWriter& w, std::initializer_list<std::string_view> texts, bool boldLabels);

// "$" + the whole-dollar amount of a vendor's value, read as a number once "$" and
// thousands separators are removed ("250000.00", "$250,000" and "250,000" alike);
// "$0" for an empty value or one that is no number.
std::string vendorAmount(const RepUtil& formatter, std::string_view value);

} // namespace valuation

} // namespace qv::reports
