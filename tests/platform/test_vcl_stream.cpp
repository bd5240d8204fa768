/*
 * Checks that the in-memory stream and the file stream give identical results for the same writes,
 * seeks, reads and truncations. It then covers what only one of them does: saving and loading a
 * memory stream's bytes, the open modes of a file stream, and the permission bits it creates files
 * with. Each test works inside a fresh temporary folder that is deleted, with everything in it,
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/Stream.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Owns a unique folder made by mkdtemp, which fills in the X characters of the template in place;
// the destructor removes the whole tree, so files a test leaves behind do not outlive it.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/qv_stream_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Rewinds, sizes the buffer to the stream's size, then shrinks it to the count the read actually
// returned, so a short read cannot leave trailing zero bytes; the position ends wherever the read
// stopped.
std::string readAll(Stream& s) {
    s.seek(0);
    std::string out(static_cast<size_t>(s.size()), '\0');
    out.resize(s.read(out.data(), out.size()));
    return out;
}

// The same sequence on both kinds of stream must give the same observations.
void exerciseStream(Stream& s) {
    s.write(std::string("hello world"));
    EXPECT_EQ(s.position(), 11);
    EXPECT_EQ(s.size(), 11);
    // Overwriting from offset 6 replaces the five bytes of the old word and appends two more, so
    // the size grows from 11 to 13.
    s.seek(6);
    s.write(std::string("WORLD!!"));
    EXPECT_EQ(readAll(s), "hello WORLD!!");

    char buf[8];
    s.seek(10);
    EXPECT_EQ(s.read(buf, sizeof buf), 3u); // past the end: fewer bytes
    EXPECT_EQ(s.read(buf, sizeof buf), 0u);

    // Seeks clamp to the valid range: -5 lands on 0 and 1000 lands on the size, 13.
    s.seek(-5);
    EXPECT_EQ(s.position(), 0);
    s.seek(1000);
    EXPECT_EQ(s.position(), 13);

    // Truncating below the position pulls the position back to the new end (13 becomes 5);
    // truncating above it leaves the position alone (2 stays 2); a negative length empties the
    // stream.
    s.truncate(5);
    EXPECT_EQ(s.size(), 5);
    EXPECT_EQ(s.position(), 5);
    s.seek(2);
    s.truncate(4);
    EXPECT_EQ(s.position(), 2);
    EXPECT_EQ(readAll(s), "hell");
    s.truncate(-1);
    EXPECT_EQ(s.size(), 0);
}

} // namespace

TEST(VclStream, MemoryAndFileStreamsBehaveAlike) {
    TempDir dir;
    MemoryStream mem;
    exerciseStream(mem);
    FileStream file(dir.file("a.bin"), FileStream::Mode::Create);
    exerciseStream(file);
}

TEST(VclStream, MemoryStreamFileRoundTripKeepsEveryByte) {
    TempDir dir;
    MemoryStream out;
    std::string bytes;
    // Seventy thousand bytes run past 65,536, and since 7 shares no factor with 256, i * 7 wrapped
    // to a char cycles through every byte value.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i * 7);
    out.write(bytes);
    ASSERT_TRUE(out.saveToFile(dir.file("m.bin")));
    EXPECT_EQ(fs::file_size(dir.file("m.bin")), bytes.size());

    MemoryStream in;
    in.write(std::string("old"));
    ASSERT_TRUE(in.loadFromFile(dir.file("m.bin")));
    EXPECT_EQ(in.position(), 0);
    EXPECT_EQ(std::string(in.bytes().begin(), in.bytes().end()), bytes);

    EXPECT_FALSE(in.loadFromFile(dir.file("missing")));
    EXPECT_EQ(in.size(), static_cast<int64_t>(bytes.size())); // a failed load keeps the content
    EXPECT_FALSE(out.saveToFile(dir.file("no/such/dir/x")));
}

TEST(VclStream, FileStreamModes) {
    TempDir dir;
    std::string path = dir.file("f.txt");
    // Read and ReadWrite need an existing file and throw when it is missing; only Create makes
    // one.
    EXPECT_THROW(FileStream(path, FileStream::Mode::Read), std::runtime_error);
    EXPECT_THROW(FileStream(path, FileStream::Mode::ReadWrite), std::runtime_error);
    {
        FileStream f(path, FileStream::Mode::Create);
        f.write(std::string("abcdef"));
    }
    {
        FileStream f(path, FileStream::Mode::ReadWrite); // keeps the content
        EXPECT_EQ(f.size(), 6);
        f.seek(6);
        f.write(std::string("gh"));
    }
    {
        FileStream f(path, FileStream::Mode::Read);
        EXPECT_EQ(readAll(f), "abcdefgh");
        EXPECT_THROW(f.write(std::string("x")), std::runtime_error);
    }
    {
        FileStream f(path, FileStream::Mode::Create); // empties it
        EXPECT_EQ(f.size(), 0);
    }
    try {
        FileStream f(dir.file("nope/x"), FileStream::Mode::Create);
        FAIL() << "opened a file in a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nope/x"), std::string::npos) << e.what();
    }
}

TEST(VclStream, CreateModeNeverLeavesAFileMoreOpenThanAsked) {
    TempDir dir;
    std::string path = dir.file("dump.txt");
    // With the mask cleared, the permission argument reaches the file unchanged, so the checks see
    // exactly what FileStream asked for.
    mode_t old = umask(0);
    { FileStream f(path, FileStream::Mode::Create, 0644); }
    { FileStream f(path, FileStream::Mode::Create, 0600); }
    // The second Create asked for 0600 on a file first made with 0644, and the check below expects
    // the file narrowed to it.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        // A wider request on an existing narrower file must leave the bits at 0600.
        FileStream f(path, FileStream::Mode::Create, 0644); // never widened
    }
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    umask(old);
}
