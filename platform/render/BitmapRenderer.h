#pragma once
// Replays each page of a page stream onto a cairo image surface at 200 dpi with
// antialiasing off and writes one 1-bit ".BMP" per page: for "X.BMP" the pages
// are "X1.BMP", "X2.BMP", ... (the original's bitmap renderer).
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/page/PageStream.h"

namespace platform {

class BitmapRenderer {
public:
    BitmapRenderer();
    ~BitmapRenderer();
    BitmapRenderer(BitmapRenderer&&) noexcept;
    BitmapRenderer& operator=(BitmapRenderer&&) noexcept;

    int dpi = 200;
    // Permissions of the page files renderToFiles makes.
    unsigned fileMode = 0644;

    // One 1-bit bitmap (palette black, white) of one page (index: its place in the
    // document, from 0, for messages). The drawing surface is kept for the next page
    // of the same size. Throws PageStreamError for a page no bitmap can hold.
    Bitmap renderPage(const Page& page, size_t index = 0);
    // Throws what renderPage throws for a page no bitmap can hold, without drawing.
    void checkPage(const Page& page, size_t index) const;
    // Writes the page files; returns their paths in page order. Throws
    // PageStreamError for a damaged stream, std::runtime_error on a write failure.
    std::vector<std::string> renderToFiles(const uint8_t* pageStream, size_t size,
                                           const std::string& bmpPath);

private:
    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
    Canvas& canvas();
};

} // namespace platform
