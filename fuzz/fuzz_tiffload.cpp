// TIFF files come from disk and streams: any bytes must give a bitmap or an empty
// one with a log line, through each of the three loaders, and they must agree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/vcl/Stream.h"
#include "reports/core/Tiffbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_tiffload_" + std::to_string(::getpid()) + ".tif";
    TTIFFBitMap a, b, c;
    a.LoadTiffFromMemory(data, size);

    platform::MemoryStream stream;
    stream.write(data, size);
    c.LoadTiffFromStream(stream);

    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        b.LoadFromTifFileEx(path);
        if (a.pixels() != b.pixels() || a.width() != b.width()) std::abort();
    }
    if (a.pixels() != c.pixels() || a.width() != c.width() || a.bitsPerPixel() != c.bitsPerPixel())
        std::abort();
    return 0;
}
