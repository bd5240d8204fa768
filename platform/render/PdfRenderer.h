#pragma once
// Replays a page stream onto a cairo PDF surface, in the role of the original's
// PDF renderer. Fonts are embedded as subsets. The document information is set
// exactly as given (Producer too: cairo fixes its own, so an incremental update
// with a new Info dictionary is appended).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"

namespace platform {

struct PdfDocumentInfo {
    std::string title, author, creator, producer; // Windows-1252
};

// The PDF grew past PdfRenderer::maxBytes: rendering stopped there.
struct PdfTooLarge : std::runtime_error {
    explicit PdfTooLarge(uint64_t written)
        : std::runtime_error("PDF larger than allowed"), bytesWritten(written) {}
    uint64_t bytesWritten; // when it stopped
};

class PdfRenderer {
public:
    // An empty title takes the document's own (the page writer's title).
    PdfDocumentInfo info;
    // Accepted for the original's settings; cairo cannot honour them (docs/renderers.md).
    bool embedFonts = true;
    int jpegQuality = 90;
    int metafileDpi = 300;
    // Above 0: rendering stops with PdfTooLarge once the PDF would be longer.
    uint64_t maxBytes = 0;
    // Permissions of the file renderToFile makes (an existing file loses any beyond them).
    unsigned fileMode = 0644;

    // Renders a page stream (the bytes the page writer made) into `out` at its
    // position; throws PageStreamError for a damaged stream, std::runtime_error
    // for a cairo failure.
    void render(const uint8_t* pageStream, size_t size, Stream& out) const;
    void render(const Document& doc, Stream& out) const;
    void renderToFile(const uint8_t* pageStream, size_t size, const std::string& path) const;
};

// A PDF rendered page by page while the document is still being composed: each
// page once it is finished, then finish() completes the file. The same PDF as
// PdfRenderer::render of the whole document, with the renderer's settings (an
// empty title takes documentTitle). maxBytes is checked as the pages go, so a
// document too long is stopped early. A failure (thrown by addPage or finish)
// cuts the stream back as render does, and nothing more can be added; so does
// destruction before finish().
class PdfPageRenderer {
public:
    PdfPageRenderer(const PdfRenderer& settings, const std::string& documentTitle, Stream& out);
    ~PdfPageRenderer();
    PdfPageRenderer(const PdfPageRenderer&) = delete;
    PdfPageRenderer& operator=(const PdfPageRenderer&) = delete;

    void addPage(const Page& page);
    void finish();
    uint64_t bytesWritten() const;

private:
    void abandon() noexcept;
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace platform
