#pragma once
// Replays a page stream onto a cairo PDF surface, in the role of the original's
// PDF renderer. Fonts are embedded as subsets. The document information is set
// exactly as given (Producer too: cairo fixes its own, so an incremental update
// with a new Info dictionary is appended).
#include <string>

#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"

namespace platform {

struct PdfDocumentInfo {
    std::string title, author, creator, producer;  // Windows-1252
};

class PdfRenderer {
public:
    PdfDocumentInfo info;
    // Accepted for the original's settings; cairo cannot honour them (docs/renderers.md).
    bool embedFonts = true;
    int jpegQuality = 90;
    int metafileDpi = 300;

    // Renders a page stream (the bytes the page writer made) into `out` at its
    // position; throws PageStreamError for a damaged stream, std::runtime_error
    // for a cairo failure.
    void render(const uint8_t* pageStream, size_t size, Stream& out) const;
    void render(const Document& doc, Stream& out) const;
    void renderToFile(const uint8_t* pageStream, size_t size, const std::string& path) const;
};

}  // namespace platform
