#pragma once
// TiffG4: one bilevel page as the imaging side wants it: CCITT Group 4, one bit per
// pixel (1 = black), a resolution, DocumentName and ImageDescription tags; written as
// the only page of a file or appended after the pages already there.
#include <string>

#include "platform/image/Bitmap.h"

namespace platform {

class TiffG4 {
public:
    // 1 bit per pixel, palette white (0), black (1), as the file stores it.
    Bitmap page;
    std::string documentName;
    std::string imageDescription;
    int dpiX = 200, dpiY = 200;
    // Why the last operation failed.
    std::string lastError;

    // Loads the first page of any TIFF libtiff reads; grey and colour pages are cut at
    // half brightness. The page keeps the file's tags and resolution (200 dpi when it has
    // none). False, with lastError, for a file that cannot be read.
    bool loadFromFile(const std::string& path);
    // Takes a bitmap of any depth as the page (cut at half brightness like a load).
    void setPage(const Bitmap& bitmap);
    // Writes the page as the only page of the file, replacing it.
    bool saveToFile(const std::string& path);
    // Writes the page after the last page of the file (a new file when it is missing).
    bool appendToFile(const std::string& path);

    // Appends the first page of a bilevel Group 4 file after the pages of another, as
    // it stands: same tags, same coded strips (no decoding and coding again). Pages of
    // another kind are loaded and written as Group 4.
    static bool appendPage(const std::string& pagePath, const std::string& multiPath,
                           std::string* error = nullptr);

    // Pages (directories) of a TIFF file; 0 when it cannot be read.
    static int pageCount(const std::string& path);

private:
    bool write(const std::string& path, const char* mode);
};

} // namespace platform
