#pragma once
// Replays each page of a page stream onto a cairo image surface at 200 dpi with
// antialiasing off and writes one 1-bit ".BMP" per page: for "X.BMP" the pages
// are "X1.BMP", "X2.BMP", ... (the original's bitmap renderer).
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/page/PageStream.h"

namespace platform {

class BitmapRenderer {
public:
    int dpi = 200;
    // One 1-bit bitmap (palette black, white) of one page.
    Bitmap renderPage(const Page& page) const;
    // Writes the page files; returns their paths in page order. Throws
    // PageStreamError for a damaged stream, std::runtime_error on a write failure.
    std::vector<std::string> renderToFiles(const uint8_t* pageStream, size_t size,
                                           const std::string& bmpPath) const;
};

}  // namespace platform
