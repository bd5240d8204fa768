#include "reports/core/Reportframe.h"

#include <memory>

#include "platform/vcl/Format.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reportlog.h"
#include "service/ServiceContext.h"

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

} // namespace

int ReportFrame::printToBuffer(RepRequest& request, char* buffer, PageSetup setup, const Draw& draw) {
    platform::MemoryStream stream;
    {
        platform::PageWriter writer;
        writer.setStreamMode(platform::StreamMode::User);
        writer.setStream(&stream);
        writer.setFileName("");
        preparePage(writer, request, setup);
        writer.onPrint = draw;
        writer.execute();
    }
    return request.fillDLLBufFromStream(buffer, &stream);
}

void ReportFrame::printToFile(RepRequest& request, PageSetup setup, const Draw& draw,
                              std::string_view entry) {
    ServiceContext* ctx = serviceContext();
    const std::string name = request.getFileName();
    if (ctx == nullptr) {
        // The library roads have no report service and so no output folder.
        logException("* " + std::string(entry) + ": no report service, nothing written", "", name);
        return;
    }
    if (!platform::isSafeDataName(name)) {
        logException("* " + std::string(entry) + ": output file name refused", platform::dataExcerpt(name),
                     "");
        return;
    }
    const std::string path = platform::joinPath(ctx->outputFolder(), name);

    platform::PageWriter writer;
    std::unique_ptr<platform::MemoryStream> stream;
    // The TIFF conversion writes its document at `path`: the page stream it reads must
    // not be that file, so it stays in memory whenever a document is made from it.
    if (request.getOutputPDF() || request.getOutputTIF()) {
        stream = std::make_unique<platform::MemoryStream>();
        writer.setStreamMode(platform::StreamMode::User);
        writer.setStream(stream.get());
        writer.setFileName("");
    } else {
        writer.setStreamMode(platform::StreamMode::File);
        writer.setFileName(path);
    }
    PageStreamSlot slot(request, stream.get());
    preparePage(writer, request, setup);
    writer.onPrint = draw;
    writer.execute();
    if (stream) {
        request.renderToFile(stream.get(), path);
    } else {
        // Neither document: the page stream itself is the file.
        platform::FileStream written(path, platform::FileStream::Mode::Read);
        request.renderToFile(&written, path);
    }
}

void ReportFrame::printPageStamp(platform::PageWriter& report, const std::string& pageCell,
                                 const std::string& printedCell) {
    using platform::Justify;
    report.home();
    report.setFont(kFontName, 9);
    report.clearTabs();
    report.setTab(kTabLeft, Justify::Left, 2.0);
    report.setTab(platform::PageWriter::TabAfterPrevious, Justify::Center,
                  report.pageWidth() - 2 * kTabLeft - 2 * 2.0);
    report.setTab(platform::PageWriter::TabAfterPrevious, Justify::Right, 2.0);
    report.gotoXY(kTabLeft, report.pageHeight() - 0.25);
    report.tab(pageCell);
    report.tab("");
    report.tab(printedCell);
    report.home();
}

std::string ReportFrame::itemAt(const XVector& list, size_t index) {
    return index < list.items.size() ? list.items[index] : std::string();
}

std::string ReportFrame::dollarsText(const RepUtil& formatter, double value) {
    return "$ " + formatter.amountText(platform::formatNumber("%g", value));
}

double ReportFrame::amountValue(const RepUtil& formatter, const std::string& text) {
    return formatter.strToFloatDef(text, 0);
}
