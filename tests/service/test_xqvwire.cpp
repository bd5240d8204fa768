// The byte layout of requests and responses, the server's and the client's readers,
// and the response log file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/vcl/Messages.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"

using Lines = std::vector<std::string>;

namespace {

// Sets each field on its own, so a case can give a data length that disagrees with the data it
// carries.
XQVRequest makeRequest(std::string op, Lines params, int dataLength, std::string data, std::string f1 = {},
                       std::string f2 = {}) {
    XQVRequest r;
    r.opCode = std::move(op);
    r.params.items = std::move(params);
    r.dataLength = dataLength;
    r.data = std::move(data);
    r.fileName1 = std::move(f1);
    r.fileName2 = std::move(f2);
    return r;
}

// The result code goes through the constructor; the other fields are set afterwards, as in
// makeRequest.
XQVResponse makeResponse(int code, Lines lines, int dataLength, std::string data, std::string f1 = {},
                         std::string f2 = {}) {
    XQVResponse r(code);
    r.resultLines = std::move(lines);
    r.dataLength = dataLength;
    r.data = std::move(data);
    r.fileName1 = std::move(f1);
    r.fileName2 = std::move(f2);
    return r;
}

// Read in binary mode, so CR LF pairs come back exactly as they were written.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

// Order on the wire: operation code, parameter count, each parameter, data length, the file-name
// section (an empty line, or the first name and optionally the second), then the data.
TEST(XqvWire, RequestLayout) {
    struct Case {
        XQVRequest request;
        std::string bytes;
    } cases[] = {
        {makeRequest("GetAppVersion", {}, 0, ""), "GetAppVersion\r\n0\r\n0\r\n\r\n"},
        {makeRequest("Op", {"a", "", "b\nc"}, 2, "xy", "in.qlt", "out.pdf"),
         "Op\r\n3\r\na\r\n\r\nb\nc\r\n2\r\nin.qlt\r\nout.pdf\r\nxy"},
        // A second name without a first is not sent.
        {makeRequest("Op", {}, 0, "", "", "out.pdf"), "Op\r\n0\r\n0\r\n\r\n"},
        {makeRequest("Op", {}, 0, "", "in.qlt"), "Op\r\n0\r\n0\r\nin.qlt\r\n"},
        // The length line always matches the bytes sent.
        {makeRequest("Op", {}, 10, "abc"), "Op\r\n0\r\n3\r\n\r\nabc"},
        {makeRequest("Op", {}, 2, "abc"), "Op\r\n0\r\n2\r\n\r\nab"},
        {makeRequest("Op", {}, -4, "abc"), "Op\r\n0\r\n0\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xqvFrameRequest(c.request), c.bytes);
}

// Same order as a request with the result code first; in the third case the data begin with CR LF
// straight after the one name line, with no empty line in between.
TEST(XqvWire, ResponseLayout) {
    struct Case {
        XQVResponse response;
        std::string bytes;
    } cases[] = {
        {makeResponse(1, {"Invalid QVReports listener opCode: 'X'"}, 0, ""),
         "1\r\n1\r\nInvalid QVReports listener opCode: 'X'\r\n0\r\n\r\n"},
        {makeResponse(0, {}, 0, ""), "0\r\n0\r\n0\r\n\r\n"},
        {makeResponse(-1, {"a"}, 3, "\r\nz", "out.pdf"), "-1\r\n1\r\na\r\n3\r\nout.pdf\r\n\r\nz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xqvFrameResponse(c.response), c.bytes);
}

// What the server's reader makes of a request, hostile counts and lengths included.
TEST(XqvWire, ServerReader) {
    // 250 is 50 past the 200-character line limit, and 81 is one past the 80-character file-name
    // limit, so the excess is left over for the next field.
    const std::string a250(250, 'A');
    const std::string f81 = std::string(80, 'f') + "Z";
    struct Case {
        const char* what;
        std::string bytes;
        XQVRequest expected;
    } cases[] = {
        {"plain", "Op\r\n2\r\np1\r\np2\r\n3\r\n\r\nxyz", makeRequest("Op", {"p1", "p2"}, 3, "xyz")},
        {"200 characters then CR", std::string(200, 'B') + "\r\n0\r\n0\r\n\r\n",
         makeRequest(std::string(200, 'B'), {}, 0, "")},
        // The excess of a long line starts the next field: count (20), data length (20),
        // then the first file name takes the last 10; more bytes remain than the data
        // length (0) announces, so the next line is the second name.
        {"250-character opCode", a250 + "\r\n0\r\n0\r\n\r\n",
         makeRequest(std::string(200, 'A'), {}, 0, "", std::string(10, 'A'), "0")},
        {"count not a number", "Op\r\nabc\r\n3\r\n\r\nxyz", makeRequest("Op", {}, 3, "xyz")},
        {"bare LF inside a line", "Op\nX\r\n1\r\np\nq\r\n0\r\n\r\n", makeRequest("Op\nX", {"p\nq"}, 0, "")},
        {"CR without LF", "Op\r1\rp\r0\r\r", makeRequest("Op", {"p"}, 0, "")},
        {"ends inside the first line", "Op", makeRequest("Op", {}, 0, "")},
        {"count beyond the lines", "Op\r\n2147483647\r\na\r\n", makeRequest("Op", {"a"}, 0, "")},
        {"negative count", "Op\r\n-5\r\n0\r\n\r\n", makeRequest("Op", {}, 0, "")},
        {"negative data length", "Op\r\n0\r\n-7\r\n\r\nxyz", makeRequest("Op", {}, 0, "")},
        {"data length beyond the bytes", "Op\r\n0\r\n1000000\r\n\r\nxyz", makeRequest("Op", {}, 3, "xyz")},
        {"data length beyond 32 bits", "Op\r\n0\r\n99999999999\r\n\r\nxyz", makeRequest("Op", {}, 0, "")},
        {"sign and blank", "Op\r\n+1\r\np\r\n 2\r\n\r\nxy", makeRequest("Op", {"p"}, 0, "")},
        // Data that begin like a line are not taken for a second file name.
        {"one name, data with CR LF", "Op\r\n0\r\n4\r\nin.qlt\r\n\r\nab",
         makeRequest("Op", {}, 4, "\r\nab", "in.qlt")},
        {"two names and data", "Op\r\n0\r\n2\r\nf1\r\nf2\r\nab", makeRequest("Op", {}, 2, "ab", "f1", "f2")},
        {"81-character file name", "Op\r\n0\r\n0\r\n" + f81 + "\r\n",
         makeRequest("Op", {}, 0, "", std::string(80, 'f'), "Z")},
        {"no first name, more lines", "Op\r\n0\r\n0\r\n\r\nf2\r\n", makeRequest("Op", {}, 0, "")},
    };
    // Taken together the cases show a lone CR also ends a line, a bare LF stays inside one, a
    // leading sign is accepted but a leading blank is not, and lengths and counts are bounded by
    // the bytes actually present.
    for (const auto& c : cases) {
        XQVRequest r;
        // Preset so the check below shows the reader resets localAddress, a field that never comes
        // from the wire.
        r.localAddress = "kept?";
        xqvParseRequest(c.bytes, r);
        const auto& e = c.expected;
        EXPECT_EQ(r.opCode, e.opCode) << c.what;
        EXPECT_EQ(r.params.items, e.params.items) << c.what;
        EXPECT_EQ(r.dataLength, e.dataLength) << c.what;
        EXPECT_EQ(r.data, e.data) << c.what;
        EXPECT_EQ(r.fileName1, e.fileName1) << c.what;
        EXPECT_EQ(r.fileName2, e.fileName2) << c.what;
        EXPECT_EQ(r.localAddress, "") << c.what;
    }
}

// A code below -19 stops the reader after the code line, a code that is not a number reads as 0,
// and hasFileName is set only when a first name is present.
TEST(XqvWire, ClientReader) {
    struct Case {
        const char* what;
        std::string bytes;
        XQVResponse expected;
        bool hasFileName;
    } cases[] = {
        {"plain", "0\r\n2\r\na\r\nb\r\n2\r\n\r\nxy", makeResponse(0, {"a", "b"}, 2, "xy"), false},
        {"below -19: only the code", "-25\r\n3\r\na\r\nb\r\nc\r\n0\r\n\r\n", makeResponse(-25, {}, 0, ""),
         false},
        {"-19 is parsed", "-19\r\n1\r\na\r\n0\r\n\r\n", makeResponse(-19, {"a"}, 0, ""), false},
        {"code not a number", "x1\r\n1\r\na\r\n0\r\n\r\n", makeResponse(0, {"a"}, 0, ""), false},
        {"count not a number", "0\r\nabc\r\n2\r\n\r\nxy", makeResponse(0, {}, 2, "xy"), false},
        {"count beyond the lines", "0\r\n2000000000\r\na\r\nb", makeResponse(0, {"a", "b"}, 0, ""), false},
        {"negative data length", "0\r\n0\r\n-1\r\n\r\nxy", makeResponse(0, {}, 0, ""), false},
        {"data length beyond the bytes", "0\r\n0\r\n2000000000\r\n\r\nxy", makeResponse(0, {}, 2, "xy"),
         false},
        {"no file-name section", "0\r\n0\r\n0", makeResponse(0, {}, 0, ""), false},
        {"one name, data with CR LF", "0\r\n0\r\n3\r\nout.pdf\r\n\r\nz",
         makeResponse(0, {}, 3, "\r\nz", "out.pdf"), true},
        {"two names", "0\r\n0\r\n1\r\nf1\r\nf2\r\nz", makeResponse(0, {}, 1, "z", "f1", "f2"), true},
    };
    for (const auto& c : cases) {
        // Code 99 and the line "old" are set first, so the checks show the reader overwrites the
        // code and replaces the lines rather than appending to them.
        XQVResponse r(99);
        r.resultLines = {"old"};
        xqvParseResponse(c.bytes, r);
        const auto& e = c.expected;
        EXPECT_EQ(r.resultCode, e.resultCode) << c.what;
        EXPECT_EQ(r.resultLines, e.resultLines) << c.what;
        EXPECT_EQ(r.dataLength, e.dataLength) << c.what;
        EXPECT_EQ(r.data, e.data) << c.what;
        EXPECT_EQ(r.fileName1, e.fileName1) << c.what;
        EXPECT_EQ(r.fileName2, e.fileName2) << c.what;
        EXPECT_EQ(r.hasFileName, c.hasFileName) << c.what;
    }
}

// A rest offset is reported only for codes below -19, and the message-loop hook counts the runs
// the reader makes.
TEST(XqvWire, ClientReaderRestOffsetAndMessageLoop) {
    int runs = 0;
    platform::setProcessMessagesHook([&] { ++runs; });
    XQVResponse r;
    uint32_t rest = 0;
    // "-20\r\n" is 5 bytes and "2\r\n" is 3, so 8 is the offset just past the count line, where
    // the unread result lines begin.
    xqvParseResponse("-20\r\n2\r\na\r\nb\r\n", r, &rest);
    EXPECT_EQ(rest, 8u);
    // The lines of a code below -19 are not read, so the message loop never runs.
    EXPECT_EQ(runs, 0);
    rest = 77;
    xqvParseResponse("0\r\n3\r\na\r\nb\r\nc\r\n0\r\n\r\n", r, &rest);
    EXPECT_EQ(rest, 77u); // only a reply below -19 sets it
    EXPECT_EQ(runs, 3);   // once after each result line
    platform::setProcessMessagesHook({});
}

// The saved file holds the code, count, lines, data length and data, with no file-name section.
TEST(XqvWire, SaveToFile) {
    // Named after the process id, so runs in separate processes do not share a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("xqvwire-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "Rsp.TXT";

    EXPECT_EQ(makeResponse(0, {"a", "b"}, 0, "").saveToFile(file), 0);
    EXPECT_EQ(readFile(file), "0\r\n2\r\na\r\nb\r\n0\r\n");
    // Masking with perms::all keeps only the nine permission bits, which must be owner read and
    // write alone.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Replaces the earlier file; the data bytes follow, the file names are not written.
    EXPECT_EQ(makeResponse(-3, {}, 3, "\r\nZ", "in.qlt", "out.pdf").saveToFile(file), 0);
    EXPECT_EQ(readFile(file), "-3\r\n0\r\n3\r\n\r\nZ");

    // The parent folder does not exist, so saving returns 1 and must leave no file behind.
    const auto missing = dir / "no-such-folder" / "Rsp.TXT";
    EXPECT_EQ(makeResponse(0, {}, 0, "").saveToFile(missing), 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(dir);
}

namespace {

// xqvScanRequest reports whether the bytes hold a whole frame up to the data, and how many
// parameter lines it has counted, stopping once that count passes maxParams.
TEST(RequestShape, WholeFrameUpToTheDataAndTheParametersItCarries) {
    const struct {
        const char* bytes;
        size_t maxParams;
        bool complete;
        size_t params;
    } cases[] = {
        {"GetAppVersion\r\n0\r\n0\r\n\r\n", 10, true, 0},
        {"GetAppVersion\r\n0\r\n0\r\n", 10, false, 0}, // no file-name section
        {"GetAppVersion\r\n0\r\n0", 10, false, 0},     // data length unended
        {"X\r\n2\r\na\r\n", 10, false, 1},             // a parameter short
        {"X\r\n2\r\na\r\nb", 10, false, 1},            // the last one unended
        {"X\r\n2\r\na\r\nb\r\n0\r\n\r\n", 10, true, 2},
        {"X\r\nabc\r\n0\r\n\r\n", 10, true, 0},      // an unconvertible count is 0
        {"X\r\n0\r\n5\r\nf1\r\nabcde", 10, true, 0}, // data, not a second name
        {"X\r\n0\r\n0\r\nf1\r\nf2\r\n", 10, true, 0},
        {"X\r\n0\r\n0\r\nf1\r\nf2", 10, false, 0},
        {"X\r\n5\r\n\r\r\r\r\r0\r\n\r\n", 3, false, 4}, // past the bound: counting stops
        {"X\r\n2147483647\r\n\r\r\r", 10, false, 3},
    };
    // In the bound-3 case there are five lone-CR parameter lines, but counting stops at 4, one
    // past the bound, and the frame is reported incomplete.
    for (const auto& c : cases) {
        // Prints the case's bytes with any failure, since the cases have no names.
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const XQVRequestShape shape = xqvScanRequest(c.bytes, c.maxParams);
        EXPECT_EQ(shape.complete, c.complete);
        EXPECT_EQ(shape.params, c.params);
    }
}

} // namespace
