#pragma once
// TIFUtil: turns one page bitmap into the page TIFF that the Group 4 step reads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"

namespace qv::reports {

class TIFUtil {
public:
    // 1 when the source file does not exist (nothing else happens), else 0. Loads the
    // bitmap, makes it 8 bits per pixel, replaces the target with its TIFF (LZW when
    // asked) and removes the source when asked. A failure to load or write is logged
    // and leaves the source in place; the caller notices the missing target.
    int convertToTIF(const std::string& source, const std::string& target, bool lzw, bool deleteSource);
    // The same page TIFF from a bitmap in memory (taken over), into `target` (its room
    // is reused). False, with a log line, when it cannot be made.
    bool convertToTIF(platform::Bitmap&& source, std::vector<uint8_t>& target, bool lzw);
    // The bilevel page (white 0, black 1) that the page TIFF of `page` reads back as, made
    // without the TIFF: each palette index is black when its 8-bit grey level is below half
    // the range. For pages of 1, 4 or 8 bits per pixel; throws for any other page, and for
    // one no page TIFF can hold (empty, or a side over 65,535).
    static platform::Bitmap bilevelPage(platform::Bitmap page);
};

} // namespace qv::reports
