// The plain cairo program in a fresh process: reads a page stream, has BareCairo draw its
// pages into a PDF in memory and prints "QVTIME <seconds> <pdf bytes> <processor
// seconds>". Only the drawing is timed; what was read stays allocated, so that nothing freed before it tunes
// the allocator.
//   qv_child_cairo PAGESTREAMFILE
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/BareCairo.h"
#include "platform/page/PageStream.h"

// The thread's processor time, as qv_child_call measures it.
static double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_child_cairo PAGESTREAMFILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<uint8_t> stream(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(stream.data()), std::streamsize(stream.size()));
    auto* doc = new platform::Document(platform::readPageStream(stream.data(), stream.size()));
    auto* bare = new BareCairo(*doc);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    const size_t bytes = bare->renderPdf();
    const double cpu = threadSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("QVTIME %.6f %zu %.6f\n", seconds, bytes, cpu);
    return bytes > 0 ? 0 : 1;
}
