// A host in a fresh process: loads one of the built libraries, reads the request's data
// from a file (into one block, so that the host itself has not yet freed anything that
// would tune the allocator), makes one call and prints "QVTIME <seconds> <result bytes>
// <processor seconds>". Only the call is timed, not the load.
//   qv_child_call LIBDIR letters DATAFILE TEMPLATEFOLDER
//   qv_child_call LIBDIR report TYPE DATAFILE FILENAME
#include <dlfcn.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The calling thread's processor time: what the call costs, whatever else the machine runs.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

char* readAll(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    auto* data = static_cast<char*>(std::malloc(size_t(size) + 1));
    const size_t got = std::fread(data, 1, size_t(size), f);
    data[got] = 0;
    std::fclose(f);
    return data;
}

// The size of the records a call answers with: per record two digits of name length, the
// name, eight digits of document length and the document; a letters answer starts with
// the count of its records.
size_t recordBytes(const char* r) {
    const size_t name = std::strtoul(std::string(r, 2).c_str(), nullptr, 10);
    const size_t doc = std::strtoul(std::string(r + 2 + name, 8).c_str(), nullptr, 10);
    return doc > 0 ? 2 + name + 8 + doc : 0;
}

size_t resultBytes(const char* r, bool letters) {
    if (!r || !r[0]) return 0;
    if (!letters) return recordBytes(r);
    if (r[0] < '1' || r[0] > '9') return 0;
    size_t at = 1;
    for (int i = 0; i < r[0] - '0'; ++i)
        at += recordBytes(r + at);
    return at;
}

} // namespace

int main(int argc, char** argv) {
    using Print = char* (*)(char*, char*, char*, char*);
    const bool letters = argc == 5 && std::strcmp(argv[2], "letters") == 0;
    const bool report = argc == 6 && std::strcmp(argv[2], "report") == 0;
    if (!letters && !report) {
        std::fprintf(
            stderr,
            "usage: qv_child_call LIBDIR (letters DATAFILE TEMPLATEFOLDER | report TYPE DATAFILE FILE)\n");
        return 2;
    }
    ++argv; // from here argv[0] is the library folder, argv[1] the road
    const std::string lib = std::string(argv[0]) + (letters ? "/libQVLetters.so" : "/libQVReports.so");
    void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto print =
        handle ? reinterpret_cast<Print>(::dlsym(handle, letters ? "_cppPrintLetters" : "_dllPrintReport"))
               : nullptr;
    char* data = readAll(letters ? argv[2] : argv[3]);
    if (!print || !data) {
        std::fprintf(stderr, "cannot load %s or read the data\n", lib.c_str());
        return 1;
    }
    char title[] = "Bench";
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    const char* result = letters ? print(title, const_cast<char*>("Letters.PDF"), data, argv[3])
                                 : print(argv[2], title, argv[4], data);
    const double cpu = threadSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t bytes = resultBytes(result, letters);
    std::printf("\nQVTIME %.6f %zu %.6f\n", seconds, bytes, cpu);
    return bytes > 0 ? 0 : 1;
}
