// Templates, included files and letter data all come from outside: any of them must
// give a well-formed result in the caller's buffer, never a write past it.
//
// Input: the first line holds the letter's fields as name=value pairs separated by
// "|"; the rest is the template "T.QLT". A line "----" splits off a second file,
// "I.QLT", for INCLUDE. A small "Logo.BMP" sits beside them for IMAGE.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "letters/engine/Printqvl.h"
#include "platform/page/PageStream.h"
#include "xlib/Xminilog.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxInput = 8192; // keeps one run fast
constexpr unsigned int kBufferSize = 200000;
constexpr size_t kGuard = 64;

// The templates live in memory (tmpfs) when the system has it: no disk write per input.
std::string scratchPath() {
    static const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return base + "/fuzz_template_" + std::to_string(::getpid());
}

const std::string& scratch() {
    static const std::string dir = [] {
        std::string d = scratchPath();
        fs::create_directories(d);
        // Built anew at exit: the held path may already be gone by then.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratchPath(), ec);
        });
        platform::Bitmap logo(24, 12, 1);
        for (int x = 0; x < 24; ++x)
            logo.setPixel(x, x / 2, 1);
        logo.saveToFile(d + "/Logo.BMP");
        return d;
    }();
    return dir;
}

void writeFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

// The field separators of the letter data are its own: fuzzed values must not
// split the one letter into others (a different input shape, not a fault).
std::string clean(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\0' && c != '\x05' && c != '\x18' && !(c >= '\x1C' && c <= '\x1F')) out += c;
    return out;
}

// One letter of the fields, or `copies` letters of them, in one letters list.
std::string letterData(std::string_view header, int copies) {
    std::string s = "\x1CQVLTemplateName\x18T";
    size_t p = 0;
    while (p <= header.size()) {
        size_t bar = header.find('|', p);
        if (bar == std::string_view::npos) bar = header.size();
        const std::string_view pair = header.substr(p, bar - p);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && eq > 0)
            s += "\x05 " + clean(pair.substr(0, eq)) + "\x18" + clean(pair.substr(eq + 1));
        p = bar + 1;
    }
    s += "\x1D";
    std::string list = "\x1E" + s;
    for (int i = 1; i < copies; ++i)
        list += "\x05 " + s;
    return list + "\x1F";
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_template: %s\n", what);
    std::abort();
}

// Count digit, then per record: 2-digit name length, name, 8-digit data length, data.
void checkRecords(const char* b, int result, bool pdf) {
    if (result < 1) fail("nothing written");
    if (b[0] < '0' || b[0] > '2') fail("byte 0 is not a count 0-2");
    size_t p = 1;
    const size_t end = size_t(result);
    for (int i = 0; i < b[0] - '0'; ++i) {
        if (p + 2 > end) fail("record name length past the end");
        const size_t nameLen = std::stoul(std::string(b + p, 2));
        p += 2;
        if (p + nameLen + 8 > end) fail("record name past the end");
        p += nameLen;
        const size_t dataLen = std::stoul(std::string(b + p, 8));
        p += 8;
        if (p + dataLen > end) fail("record data past the end");
        const auto* data = reinterpret_cast<const uint8_t*>(b + p);
        if (pdf) {
            if (dataLen < 5 || std::string_view(b + p, 5) != "%PDF-") fail("record is not a PDF");
        } else {
            try {
                platform::readPageStream(data, dataLen);
            } catch (const platform::PageStreamError&) {
                fail("record is not a readable page stream");
            }
        }
        p += dataLen;
    }
    if (p != end) fail("records do not fill the reported size");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The engine reports progress on standard output; the fuzzer's own lines go to
    // standard error.
    (void)std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t nl = in.find('\n');
    const std::string_view header = nl == std::string_view::npos ? in : in.substr(0, nl);
    std::string_view body = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    std::string_view include;
    if (const size_t cut = body.find("\n----\n"); cut != std::string_view::npos) {
        include = body.substr(cut + 6);
        body = body.substr(0, cut + 1);
    }
    const std::string& dir = scratch();
    writeFile(dir + "/T.QLT", body);
    writeFile(dir + "/I.QLT", include);

    // A small share of the inputs goes through the PDF renderer as well, and some
    // print two letters, so that what one letter leaves behind meets the next.
    unsigned int h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    const bool pdf = h % 16 == 0;
    const int copies = (h >> 4) % 4 == 0 ? 2 : 1;

    // One buffer for every run: a fresh one per input costs more than the run.
    static std::vector<char> buffer(kBufferSize + kGuard);
    std::fill(buffer.begin(), buffer.end(), '\x7F');
    int result;
    {
        // The log's lines are written but kept nowhere: no file per input.
        XMiniLog miniLog;
        miniLog.setFileName("/dev/null");
        PrintQVL engine;
        engine.setOutputPDFs(pdf);
        engine.setMiniLog(&miniLog);
        const std::string letters = letterData(header, copies);
        engine.request.fillFromDLLStrs("Letters", "Letters.PDF", letters.c_str(), dir.c_str(), pdf);
        result = engine.processDLLPrintQVLRequest(buffer.data(), kBufferSize);
    }
    if (result < 0 || unsigned(result) > kBufferSize) fail("result outside the buffer");
    for (size_t i = kBufferSize; i < buffer.size(); ++i)
        if (buffer[i] != '\x7F') fail("written past the buffer");
    for (size_t i = size_t(result); i < kBufferSize; ++i)
        if (buffer[i] != 0) fail("bytes after the records are not cleared");
    checkRecords(buffer.data(), result, pdf);
    return 0;
}
