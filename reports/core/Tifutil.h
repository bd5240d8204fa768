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
};

} // namespace qv::reports
