// TIFF files come from disk and streams: any bytes must give a bitmap or an empty
// one with a log line, through each of the three loaders, and they must agree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/vcl/Stream.h"
#include "reports/core/Tiffbmp.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTIFFBitMap a, b, c;
    a.LoadTiffFromMemory(data, size);

    platform::MemoryStream stream;
    stream.write(data, size);
    c.LoadTiffFromStream(stream);

    // The file loader reads a file that exists only in memory and only for this
    // input: nothing is left behind, whatever happens.
    const int fd = ::memfd_create("fuzz_tiffload", MFD_CLOEXEC);
    if (fd >= 0) {
        if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
            b.LoadFromTifFileEx("/proc/self/fd/" + std::to_string(fd));
            if (a.pixels() != b.pixels() || a.width() != b.width()) std::abort();
        }
        ::close(fd);
    }
    if (a.pixels() != c.pixels() || a.width() != c.width() || a.bitsPerPixel() != c.bitsPerPixel())
        std::abort();
    return 0;
}
