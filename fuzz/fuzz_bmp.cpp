// ".BMP" pictures come from template folders: any bytes must load or leave the
// bitmap empty, and a picture that loads must save and load back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Bitmap a;
    if (!a.loadFromMemory(data, size)) {
        if (!a.empty()) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = a.saveToMemory();
    platform::Bitmap b;
    if (!b.loadFromMemory(saved.data(), saved.size())) std::abort();
    if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel() ||
        a.palette() != b.palette() || a.xPixelsPerMeter != b.xPixelsPerMeter ||
        a.yPixelsPerMeter != b.yPixelsPerMeter)
        std::abort();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) std::abort();
    if (b.saveToMemory() != saved) std::abort();
    return 0;
}
