#pragma once
// The frame every print class stands on: the page set-up, the two print roads (into the
// library's output buffer, or into a file of the report service's output folder), the
// page stamp at the foot of a page, the choice between the request's report data and the
// demonstration data, and the small helpers for list items and amounts. The page flow
// (breaks, room tests, page headers) is PageFlow.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class ReportFrame {
public:
    static constexpr const char* kFontName = "Times New Roman";
    static constexpr double kTabLeft = 0.25;

    using Draw = std::function<void(platform::PageWriter&)>;

    // One tab stop of a row: its width in inches, justification, box lines and shade.
    struct TabStop {
        double width;
        platform::Justify justify = platform::Justify::Left;
        int lines = 0;
        int shade = 0;
    };
    // The one way every report lays out a row: clears the writer's tab stops and sets
    // `stops` side by side, the first at `left`.
    static void setTabRow(platform::PageWriter& writer, double left, std::span<const TabStop> stops);
    static void setTabRow(platform::PageWriter& writer, double left, std::initializer_list<TabStop> stops) {
        setTabRow(writer, left, std::span<const TabStop>(stops.begin(), stops.size()));
    }
    // The same for stops that differ only in width.
    static void setTabRow(platform::PageWriter& writer, double left, std::initializer_list<double> widths,
                          platform::Justify justify = platform::Justify::Left, int lines = 0, int shade = 0);

    // Paper and orientation as the class wants them; with halfInchMargins all four
    // margins 0.5 in, else none set.
    struct PageSetup {
        bool halfInchMargins = true;
        const char* paper = "LETTER";
        platform::Orientation orientation = platform::Orientation::Landscape;
    };

    // Draws the report into a memory stream and writes one output record of it at
    // `buffer`; returns the record's byte count. Failures pass to the caller.
    static int printToBuffer(RepRequest& request, char* buffer, PageSetup setup, const Draw& draw);

    // Draws the report into the request's output folder under its file name. Without an
    // output folder (no report service), or for a file name holding "/", "\" or "..",
    // one log line naming `entry` and nothing written. The pages are recorded in memory:
    // without PDF output that page stream is the file, and renderToFile gets it whatever
    // the flags. A document that cannot be written is DocumentNotWritten (no partial file
    // kept); other failures pass to the caller as they are.
    static void printToFile(RepRequest& request, PageSetup setup, const Draw& draw, std::string_view entry);

    // Writes a recorded page stream as the document at `path`, the owner's alone (0600);
    // DocumentNotWritten, with no partial file kept, when it cannot.
    static void savePageStream(const platform::MemoryStream& stream, const std::string& path);

    // The entries of a print class: the class takes the request, then `handler` draws.
    template <class Report>
    static int printToBuffer(Report& report, RepRequest* request, char* buffer, PageSetup setup,
                             void (Report::*handler)(platform::PageWriter&)) {
        report.request = request;
        return printToBuffer(*request, buffer, setup,
                             [&report, handler](platform::PageWriter& w) { (report.*handler)(w); });
    }
    template <class Report>
    static void printToFile(Report& report, RepRequest* request, PageSetup setup,
                            void (Report::*handler)(platform::PageWriter&), std::string_view entry) {
        report.request = request;
        printToFile(
            *request, setup, [&report, handler](platform::PageWriter& w) { (report.*handler)(w); }, entry);
    }

    // The stamp a quarter inch above the paper's bottom edge, Times New Roman 9 pt, in
    // three cells from `firstStop` to a quarter inch inside the right edge (2.0 in left,
    // the rest centred, 2.0 in right). Leaves the writer at the top of the page with
    // those three cells set.
    static void printPageStamp(platform::PageWriter& report, const std::string& pageCell,
                               const std::string& printedCell, const std::string& centreCell = "",
                               double firstStop = kTabLeft);

    // The report's data from the request's first data item, or the demonstration data
    // (makeDemoData, or loadDemoData / setDemoData where the class names it so) when the request has
    // none or an empty one.
    template <class Report> static void loadData(Report& report) { loadData(report, report.data); }
    // The same for a class whose data member has a name of its own.
    template <class Report, class Data> static void loadData(Report& report, Data& data) {
        const std::string item = report.request->firstDataItem();
        if (!item.empty())
            data.fromString(item);
        else if constexpr (requires { report.loadDemoData(); })
            report.loadDemoData();
        else if constexpr (requires { report.setDemoData(); })
            report.setDemoData();
        else
            report.makeDemoData();
    }

    // Item `index` of the list, or the empty text past its end.
    static std::string itemAt(const XVector& list, size_t index);

    // "$ " + the amount of a total, written as a short decimal text first.
    static std::string dollarsText(const RepUtil& formatter, double value);
};

} // namespace qv::reports
