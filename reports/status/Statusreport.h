#pragma once
// What the application status reports share: the two print roads (into the library's
// output buffer, or into a file of the report service's output folder), the page
// stamp at the foot of every page, the object-string field walk and the notices about
// report data that the reports cannot use.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

class StatusReport {
public:
    using Draw = std::function<void(platform::PageWriter&)>;

    // Landscape LETTER; with halfInchMargins all four margins 0.5 in, else none set.
    struct PageSetup {
        bool halfInchMargins = true;
    };

    // Draws the report into a memory stream and writes one output record of it at
    // `buffer`; returns the record's byte count. Failures pass to the caller.
    static int printToBuffer(RepRequest& request, char* buffer, PageSetup setup, const Draw& draw);

    // Draws the report into the report service's output folder under the request's
    // file name. Without a report service, or for a file name holding "/", "\" or "..",
    // one log line naming `entry` and nothing written. Other failures pass to the caller.
    static void printToFile(RepRequest& request, PageSetup setup, const Draw& draw, std::string_view entry);

    // The stamp a quarter inch above the paper's bottom edge, Times New Roman 9 pt, in
    // three cells from 0.25 in (2.0 in left, page width less 4.5 in centred, 2.0 in
    // right). Leaves the writer at the top of the page with those three cells set.
    static void printPageStamp(platform::PageWriter& report, const std::string& pageCell,
                               const std::string& printedCell);

    // The report's data from the request's first data item, or the demonstration data
    // when the request has none or an empty one.
    template <class Report> static void loadData(Report& report) {
        const std::string item = report.request->firstDataItem();
        if (item.empty())
            report.makeDemoData();
        else
            report.data.fromString(item);
    }

    // Item `index` of the list, or the empty text past its end.
    static std::string itemAt(const XVector& list, size_t index);

    // "$ " + the amount of a total, written as a short decimal text first.
    static std::string dollarsText(const RepUtil& formatter, double value);

    // A total's amount: a text that is no plain decimal number counts 0.
    static double amountValue(const RepUtil& formatter, const std::string& text);

    // "Not a(n) <tag> object string: " + the text's length and first bytes.
    static void logWrongTag(std::string_view article, std::string_view tag, std::string_view text);

    static constexpr const char* kFontName = "Times New Roman";
    static constexpr double kTabLeft = 0.25;
    // Lines break when they pass this far above the paper's bottom edge.
    static constexpr double kBreakAboveBottom = 0.5;
};
