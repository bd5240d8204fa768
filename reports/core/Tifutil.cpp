/*
 * Converts page images into the 8-bit page TIFF through TTIFFBitMap, from a file on disk or from a
 * bitmap in memory, and derives the bilevel page that such a TIFF reads back as without writing
 * it. Failures are reported through platform::messageBox. The file form returns 1 only for a
 * missing source and 0 in every other case, so its caller can only judge success by the target
 * file.
 */
#include "reports/core/Tifutil.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/image/TiffG4.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "reports/core/Tiffbmp.h"

namespace qv::reports {

int TIFUtil::convertToTIF(const std::string& source, const std::string& target, bool lzw, bool deleteSource) {
    if (!platform::fileExists(source)) return 1;
    try {
        TTIFFBitMap bmp;
        if (!bmp.loadFromFile(source)) {
            platform::messageBox("TIFUtil: cannot load " + source);
            return 0;
        }
        // The depth is set before the old target is removed, so a failure while converting leaves
        // the old target in place.
        bmp.SetPixelFormat(8);
        platform::removeFile(target);
        // A failed write returns here, before the source is removed.
        if (!bmp.SaveToTifFile(target, lzw)) return 0;
        if (deleteSource) platform::removeFile(source);
    } catch (const std::exception& e) {
        platform::messageBox(std::string("TIFUtil: ") + source + ": " + e.what());
    }
    // Reached after a success and after a caught exception alike.
    return 0;
}

bool TIFUtil::convertToTIF(platform::Bitmap&& source, std::vector<uint8_t>& target, bool lzw) {
    try {
        TTIFFBitMap bmp;
        // The bitmap is moved into the TTIFFBitMap's Bitmap base, so the TIFF writer works on its
        // pixels and palette.
        static_cast<platform::Bitmap&>(bmp) = std::move(source);
        bmp.SaveTifToMemoryAs8Bits(target, lzw);
        return true;
    } catch (const std::exception& e) {
        platform::messageBox(std::string("TIFUtil: ") + e.what());
    }
    return false;
}

platform::Bitmap TIFUtil::bilevelPage(platform::Bitmap page) {
    if (page.empty() || page.width() > 65535 || page.height() > 65535 || page.bitsPerPixel() > 8)
        throw std::invalid_argument("no bilevel page for a page of " + std::to_string(page.width()) + " x " +
                                    std::to_string(page.height()) + " pixels at " +
                                    std::to_string(page.bitsPerPixel()) + " bits");
    const std::vector<uint32_t> levels = page.entriesAt(8);
    // Only indices present in both the level list and the palette change. A level below 128 makes
    // its entry black and 128 or more makes it white, so 127 gives black and 128 gives white.
    for (size_t i = 0; i < levels.size() && i < page.palette().size(); ++i)
        page.palette()[i] = levels[i] < 128 ? 0x000000u : 0xFFFFFFu;
    platform::TiffG4 g4;
    g4.setPage(page);
    return std::move(g4.page);
}

} // namespace qv::reports
