// The layer both library shells share: the output buffer and its record writer, the
// settings-file lookup, the private dump files and the trace lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/Libshell.h"
#include "shell/Outputbuffer.h"

namespace fs = std::filesystem;
using namespace qv::shell;

namespace {

// Views the string's bytes as the unsigned document pointer that writeRecord takes.
const uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

bool allZero(const char* from, const char* to) {
    return std::all_of(from, to, [](char c) { return c == 0; });
}

// Layout: two-digit name length, name, eight-digit document length, document; for example 2+5+8+4
// = 19 bytes in the first case. A name over 99 is cut to 99, and a cut name, an over-limit
// document or a record that does not fit swaps the document for "Err". If even that does not fit
// (2+5+8+3 = 18 > 17), nothing is written.
TEST(ShellRecord, OneRuleForEveryOverflow) {
    struct Case {
        const char* what;
        size_t nameLength, documentLength, room, limit;
        std::string expected; // the record, or "" for none
        bool nameCut, overLimit, overRoom;
    } cases[] = {
        {"fits exactly", 5, 4, 19, 100, "05NNNNN00000004DDDD", false, false, false},
        {"empty name and document", 0, 0, 10, 100, "0000000000", false, false, false},
        {"name of 99 is kept", 99, 1, 200, 100, "99" + std::string(99, 'N') + "00000001D", false, false,
         false},
        {"name of 100 is cut", 100, 1, 200, 100, "99" + std::string(99, 'N') + "00000003Err", true, false,
         false},
        {"document over the limit", 5, 101, 500, 100, "05NNNNN00000003Err", false, true, false},
        {"one byte past the room", 5, 4, 18, 100, "05NNNNN00000003Err", false, false, true},
        {"room for nothing", 5, 4, 17, 100, "", false, false, true},
        {"cut name without room", 100, 1, 50, 100, "", true, false, false},
    };
    for (const Case& c : cases) {
        const std::string name(c.nameLength, 'N'), doc(c.documentLength, 'D');
        // Eight 0x7F sentinel bytes past the room reveal any write beyond the record.
        std::vector<char> buffer(c.room + 8, '\x7F');
        const RecordResult r = writeRecord(buffer.data(), c.room, name, bytes(doc), doc.size(), c.limit);
        EXPECT_EQ(r.length, c.expected.size()) << c.what;
        EXPECT_EQ(std::string(buffer.data(), r.length), c.expected) << c.what;
        EXPECT_EQ(r.nameCut, c.nameCut) << c.what;
        EXPECT_EQ(r.overLimit, c.overLimit) << c.what;
        EXPECT_EQ(r.overRoom, c.overRoom) << c.what;
        EXPECT_TRUE(
            std::all_of(buffer.begin() + r.length, buffer.end(), [](char ch) { return ch == '\x7F'; }))
            << c.what << ": written past the record";
    }
    // A null buffer yields a zero-length record.
    EXPECT_EQ(writeRecord(nullptr, 100, "a", nullptr, 0, 100).length, 0u);
}

// Allocation zeroes the buffer; every byte written inside a Call is zero again by the time the
// next Call begins.
TEST(ShellBuffer, CallsClearOnlyWhatEarlierCallsWrote) {
    OutputBuffer buffer;
    ASSERT_TRUE(buffer.allocate(4096));
    EXPECT_TRUE(allZero(buffer.data(), buffer.data() + buffer.size()));
    const std::string doc(500, 'D');
    {
        const OutputBuffer::Call call(buffer);
        size_t at = 0;
        for (int i = 0; i < 3; ++i)
            at += writeRecord(buffer.data() + at, buffer.size() - at, "a.PDF", bytes(doc), doc.size(), 1000)
                      .length;
        // Each record is 2 + 5 + 8 + 500 = 515 bytes, so three take 1545.
        ASSERT_EQ(at, 3u * 515);
    }
    {
        const OutputBuffer::Call call(buffer);
        EXPECT_TRUE(allZero(buffer.data(), buffer.data() + buffer.size()));
        writeRecord(buffer.data() + 10, 100, "b", bytes(doc), 20, 1000);
        buffer.data()[200] = 'x'; // a byte the shell wrote itself
        // Notes bytes 0 to 200 as written, so the shell's own byte at index 200 is cleared too.
        buffer.markWritten(201);
    }
    {
        const OutputBuffer::Call call(buffer);
        EXPECT_TRUE(allZero(buffer.data(), buffer.data() + buffer.size()));
    }
    // Outside a call, and into other memory, nothing is noted.
    std::vector<char> other(100, 0);
    {
        const OutputBuffer::Call call(buffer);
        writeRecord(other.data(), other.size(), "c", bytes(doc), 5, 1000);
    }
    // Written outside any Call, so this record is not noted; its first byte is the '0' of the name
    // length "01".
    writeRecord(buffer.data(), buffer.size(), "d", bytes(doc), 5, 1000);
    buffer.clearWritten();
    EXPECT_EQ(buffer.data()[0], '0'); // never noted, so never cleared
    // After release the buffer tests false and its size is 0.
    buffer.release();
    EXPECT_FALSE(buffer);
    EXPECT_EQ(buffer.size(), 0u);
}

// Each test in a fresh folder of its own, as the libraries look up files from the current one.
class ShellFiles : public ::testing::Test {
protected:
    // mkdtemp gives each test a fresh, unique folder, and the current folder moves there because
    // lookups are relative to it.
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "qvshellXXXXXX").string();
        dir_ = ::mkdtemp(name.data());
        fs::current_path(dir_);
    }
    // Moves back to the earlier folder before removing this one.
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void touch(const fs::path& p) {
        fs::create_directories(p.parent_path().empty() ? fs::path(".") : p.parent_path());
        std::ofstream(p) << "x";
    }
    // old_ is taken when the fixture is constructed, before SetUp changes the current folder.
    fs::path old_ = fs::current_path(), dir_;
};

// Lookup order shown: exact name in dll, any case in dll, exact name in the current folder, then
// any case there; the result carries a "./" prefix and tests false when nothing is found.
TEST_F(ShellFiles, SettingsFileExactThenAnyCaseDllFirst) {
    EXPECT_FALSE(findSettingsFile("Lib.INI"));
    touch("LIB.ini");
    EXPECT_EQ(findSettingsFile("Lib.INI"), "./LIB.ini");
    touch("Lib.INI");
    EXPECT_EQ(findSettingsFile("Lib.INI"), "./Lib.INI");
    touch("dll/lib.ini");
    EXPECT_EQ(findSettingsFile("Lib.INI"), "./dll/lib.ini");
    touch("dll/Lib.INI");
    EXPECT_EQ(findSettingsFile("Lib.INI"), "./dll/Lib.INI");
}

// The old file is longer and has mode 0644, so the checks prove the mode is reset to 0600, the
// file is truncated and an embedded NUL is kept.
TEST_F(ShellFiles, PrivateFilesHaveMode0600AndReplaceWhatWasThere) {
    std::ofstream("dump.txt") << "old content that is longer";
    ::chmod("dump.txt", 0644);
    ASSERT_TRUE(writePrivateFile("dump.txt", std::string_view("new\0bytes", 9)));
    struct stat st {};
    ASSERT_EQ(::stat("dump.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::stringstream text;
    text << std::ifstream("dump.txt", std::ios::binary).rdbuf();
    EXPECT_EQ(text.str(), std::string("new\0bytes", 9));
    EXPECT_FALSE(writePrivateFile("no/such/folder/dump.txt", "x"));
}

// Two threads trace long lines (longer than a pipe takes in one piece) into a pipe, with
// stdio text pending before them: every line arrives whole, the pending text ahead of it.
TEST(ShellTrace, LinesOfSeveralThreadsNeverMix) {
    constexpr int kLines = 200;
    constexpr size_t kLength = 20'000;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string got;
    // Drains the pipe while the writers run, so neither blocks on a full pipe.
    std::thread reader([&] {
        char chunk[65536];
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
            got.append(chunk, size_t(n));
    });
    // Flushes earlier output so only the text written after the redirect reaches the pipe.
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(fds[1], 1);
    ::close(fds[1]);
    // Left pending in the stdio buffer; traceLine must write it out ahead of its own line.
    std::fputs("pending ", stdout);
    auto writer = [](char c) {
        for (int i = 0; i < kLines; ++i)
            traceLine(std::string(kLength, c));
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    ::dup2(saved, 1);
    ::close(saved);
    // fd 1 was the last write end of the pipe, so the reader sees end of file only after fd 1 is
    // restored.
    reader.join();
    ::close(fds[0]);

    ASSERT_EQ(got.compare(0, 8, "pending "), 0);
    std::istringstream lines(got.substr(8));
    int count[2] = {0, 0};
    // getline splits on LF, so each traced line must carry exactly one trailing LF and nothing
    // more, or the size check fails.
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.size(), kLength);
        ASSERT_TRUE(line.find_first_not_of(line[0]) == std::string::npos &&
                    (line[0] == 'a' || line[0] == 'b'))
            << "a line mixes two threads' text";
        // Index 0 counts lines of 'a', index 1 lines of 'b'.
        ++count[line[0] - 'a'];
    }
    EXPECT_EQ(count[0], kLines);
    EXPECT_EQ(count[1], kLines);
}

} // namespace
