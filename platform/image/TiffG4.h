#pragma once
// TiffG4: one bilevel page as the imaging side wants it: CCITT Group 4, one bit per
// pixel (1 = black), a resolution, DocumentName and ImageDescription tags; written as
// the only page of a file or appended after the pages already there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // The same from a TIFF file's bytes in memory (`what` names them in lastError).
    bool loadFromMemory(const uint8_t* data, size_t size, const std::string& what);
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
    // memory: the MemoryFile to read instead of the path, or null.
    bool load(const std::string& path, void* memory);
};

// A multi-page Group 4 TIFF made in memory, one page after another. The bytes are
// those that writing page 1 with saveToFile and appending each further page with
// appendPage would give, but no earlier page is read again: the cost of a page does
// not grow with the pages before it.
class TiffG4Pages {
public:
    TiffG4Pages();
    ~TiffG4Pages();
    TiffG4Pages(const TiffG4Pages&) = delete;
    TiffG4Pages& operator=(const TiffG4Pages&) = delete;

    // Codes the page after the pages already there. False, with lastError, when it
    // cannot; the pages before stay as they were.
    bool add(TiffG4& page);
    int pageCount() const { return pages_; }
    // The whole file as it stands after the last page added.
    const std::vector<uint8_t>& bytes() const;
    // Ends the file and hands its bytes over; no page can be added after.
    std::vector<uint8_t> release();

    std::string lastError;

private:
    struct File;
    std::unique_ptr<File> file_;
    int pages_ = 0;
};

} // namespace platform
