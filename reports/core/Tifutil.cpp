#include "reports/core/Tifutil.h"

#include <exception>
#include <utility>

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
        bmp.SetPixelFormat(8);
        platform::removeFile(target);
        if (!bmp.SaveToTifFile(target, lzw)) return 0;
        if (deleteSource) platform::removeFile(source);
    } catch (const std::exception& e) {
        platform::messageBox(std::string("TIFUtil: ") + source + ": " + e.what());
    }
    return 0;
}

bool TIFUtil::convertToTIF(platform::Bitmap&& source, std::vector<uint8_t>& target, bool lzw) {
    try {
        TTIFFBitMap bmp;
        static_cast<platform::Bitmap&>(bmp) = std::move(source);
        bmp.SaveTifToMemoryAs8Bits(target, lzw);
        return true;
    } catch (const std::exception& e) {
        platform::messageBox(std::string("TIFUtil: ") + e.what());
    }
    return false;
}

} // namespace qv::reports
