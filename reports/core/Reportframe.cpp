#include "reports/core/Reportframe.h"

#include <vector>

#include "platform/vcl/Format.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

namespace {

void preparePage(platform::PageWriter& writer, const RepRequest& request, ReportFrame::PageSetup setup) {
    writer.setTitle(request.getTitle());
    writer.setOrientation(setup.orientation);
    writer.selectPaper(setup.paper);
    if (setup.halfInchMargins) writer.setMargins(0.5, 0.5, 0.5, 0.5);
}

// Clears the request's page-stream slot however the print ends: the stream it names
// belongs to the print entry and dies with it.
struct PageStreamSlot {
    RepRequest& request;
    explicit PageStreamSlot(RepRequest& r, platform::MemoryStream* stream) : request(r) {
        request.setPageStream(stream);
    }
    ~PageStreamSlot() { request.setPageStream(nullptr); }
};

// Draws the report into `stream`.
void record(const RepRequest& request, platform::MemoryStream& stream, ReportFrame::PageSetup setup,
            const ReportFrame::Draw& draw) {
    platform::PageWriter writer;
    writer.setStreamMode(platform::StreamMode::User);
    writer.setStream(&stream);
    writer.setFileName("");
    preparePage(writer, request, setup);
    writer.onPrint = draw;
    writer.execute();
}

} // namespace

void ReportFrame::savePageStream(const platform::MemoryStream& stream, const std::string& path) {
    try {
        platform::FileStream file(path, platform::FileStream::Mode::Create, 0600);
        file.write(stream.data(), stream.bytes().size());
    } catch (const std::exception& e) {
        platform::removeFile(path);
        throw DocumentNotWritten(e.what());
    }
}

int ReportFrame::printToBuffer(RepRequest& request, char* buffer, PageSetup setup, const Draw& draw) {
    platform::MemoryStream stream;
    record(request, stream, setup, draw);
    return request.fillDLLBufFromStream(buffer, &stream);
}

void ReportFrame::printToFile(RepRequest& request, PageSetup setup, const Draw& draw,
                              std::string_view entry) {
    const std::optional<std::string>& folder = request.getOutputFolder();
    const std::string name = request.getFileName();
    if (!folder) {
        // The library roads have no report service and so no output folder.
        logException("* " + std::string(entry) + ": no report service, nothing written", "", name);
        return;
    }
    if (!platform::isSafeDataName(name)) {
        logException("* " + std::string(entry) + ": output file name refused", platform::dataExcerpt(name),
                     "");
        return;
    }
    const std::string path = platform::joinPath(*folder, name);

    // Always recorded into memory: the renderers get the pages whatever the flags. The
    // TIFF conversion writes its document at `path`, so the page stream is the file only
    // when neither document is made.
    platform::MemoryStream stream;
    PageStreamSlot slot(request, &stream);
    record(request, stream, setup, draw);
    if (!request.getOutputPDF() && !request.getOutputTIF()) savePageStream(stream, path);
    request.renderToFile(&stream, path);
}

void ReportFrame::setTabRow(platform::PageWriter& writer, double left, std::span<const TabStop> stops) {
    writer.clearTabs();
    double pos = left;
    for (const TabStop& s : stops) {
        writer.setTab(pos, s.justify, s.width, 0, s.lines, s.shade);
        pos = platform::PageWriter::TabAfterPrevious;
    }
}

void ReportFrame::setTabRow(platform::PageWriter& writer, double left, std::initializer_list<double> widths,
                            platform::Justify justify, int lines, int shade) {
    std::vector<TabStop> stops;
    for (double width : widths)
        stops.push_back({width, justify, lines, shade});
    setTabRow(writer, left, stops);
}

void ReportFrame::printPageStamp(platform::PageWriter& report, const std::string& pageCell,
                                 const std::string& printedCell, const std::string& centreCell,
                                 double firstStop) {
    using platform::Justify;
    report.home();
    report.setFont(kFontName, 9);
    report.clearTabs();
    report.setTab(firstStop, Justify::Left, 2.0);
    // The right cell ends a quarter inch inside the paper's right edge wherever the first begins.
    report.setTab(platform::PageWriter::TabAfterPrevious, Justify::Center,
                  report.pageWidth() - firstStop - kTabLeft - 2 * 2.0);
    report.setTab(platform::PageWriter::TabAfterPrevious, Justify::Right, 2.0);
    report.gotoXY(firstStop, report.pageHeight() - 0.25);
    report.tab(pageCell);
    report.tab(centreCell);
    report.tab(printedCell);
    report.home();
}

std::string ReportFrame::itemAt(const XVector& list, size_t index) {
    return index < list.items.size() ? list.items[index] : std::string();
}

std::string ReportFrame::dollarsText(const RepUtil& formatter, double value) {
    return "$ " + formatter.amountText(platform::formatNumber("%g", value));
}

} // namespace qv::reports
