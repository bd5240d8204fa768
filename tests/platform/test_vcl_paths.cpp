/*
 * Tests path helpers: joining and separator conversion, and the check that rejects data names able
 * to leave a folder. It also covers the case-insensitive file lookup, the dll folder helper, and
 * reading a file only when it is regular and within a size bound. Filesystem cases run in a fresh
 * temporary folder that the PathsTest fixture creates before each test and removes after it.
 * Lookups accept Windows-1252 names and backslashes and match only the last part loosely. Reads
 * follow symbolic links and report NotFound for anything but a regular file within the bound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/Paths.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    // mkdtemp creates a uniquely named folder and returns the filled-in template. dir_ copies that
    // name before the local buffer goes out of scope.
    void SetUp() override {
        char tmpl[] = "/tmp/qv_paths_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    // remove_all deletes the folder and everything touch made in it, symbolic links included but
    // not their targets.
    void TearDown() override { fs::remove_all(dir_); }
    // Missing parent folders are created first, so "sub/Inner.TXT" needs one call. Each file gets
    // the single byte "x".
    void touch(const std::string& rel) {
        fs::create_directories(fs::path(dir_ + "/" + rel).parent_path());
        std::ofstream(dir_ + "/" + rel) << "x";
    }
    std::string dir_;
};

} // namespace

// Exactly one '/' is left between the parts, however many separators either side carries, and '\'
// becomes '/'. A lone "/" stays as root, and an empty folder adds nothing. An empty name still
// leaves the separator.
TEST(VclPaths, JoinAndSeparators) {
    struct Case {
        const char* folder;
        const char* name;
        const char* out;
    } cases[] = {
        {"a", "b.txt", "a/b.txt"},
        {"a/", "b.txt", "a/b.txt"},
        {"a//", "/b.txt", "a/b.txt"},
        {"", "b.txt", "b.txt"},
        {"/", "b", "/b"},
        {"./dll/", "x.LOG", "./dll/x.LOG"},
        {"a\\", "b", "a/b"},
        {"a", "", "a/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.out) << c.folder << " + " << c.name;
    EXPECT_EQ(toPosixSeparators(".\\dll\\QV.INI"), "./dll/QV.INI");
    EXPECT_TRUE(isAbsolutePath("/srv/t"));
    EXPECT_TRUE(isAbsolutePath("\\srv"));
    EXPECT_FALSE(isAbsolutePath("srv/t"));
    EXPECT_FALSE(isAbsolutePath(""));
}

// A safe name is one non-empty component. Any '/', '\', NUL, leading '/' or ".." makes it unsafe,
// even inside "x..y". A single leading dot and spaces are allowed.
TEST(VclPaths, UnsafeDataNames) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"LETTER1.QLT", true},
        {"report out.pdf", true},
        {".hidden", true},
        {"", false},
        {"..", false},
        {"../etc/passwd", false},
        {"a/b", false},
        {"a\\b", false},
        {"x..y", false},
        {"/abs", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeDataName(c.name), c.safe) << '"' << c.name << '"';
}

// An exact spelling wins. Otherwise only the last component is compared without regard to case,
// and a folder never matches. "Letter.QLT" and "letter.qlt" both exist, so the loose lookup must
// pick one and pick the same one every time.
TEST_F(PathsTest, FindFileExactThenCaseInsensitive) {
    touch("Letter.QLT");
    touch("letter.qlt");
    touch("Only.Bmp");
    touch("sub/Inner.TXT");
    // The request below is Windows-1252 in upper case and this name is UTF-8 in lower case. The
    // lookup must therefore convert the encoding before comparing case.
    touch("R\xC3\xA9sum\xC3\xA9.qlt"); // named in UTF-8 on disk
    fs::create_directory(dir_ + "/Folder.QLT");

    struct Case {
        const char* name;
        std::optional<std::string> found;
    } cases[] = {
        {"Letter.QLT", "Letter.QLT"}, // exact wins over the other spelling
        {"letter.qlt", "letter.qlt"},
        {"LETTER.qlt", "LETTER.qlt"}, // resolved below: one of the two spellings
        {"ONLY.BMP", "Only.Bmp"},
        {"sub/inner.txt", "sub/Inner.TXT"},
        {"sub\\INNER.txt", "sub/Inner.TXT"},
        {"R\xC9SUM\xC9.QLT", "R\xC3\xA9sum\xC3\xA9.qlt"}, // Windows-1252 name, any case
        {"missing.qlt", std::nullopt},
        {"folder.qlt", std::nullopt},    // a directory is no file
        {"SUB/inner.txt", std::nullopt}, // only the last part is matched loosely
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = findFile(dir_, c.name);
        // This name matches two files, so it is checked for membership and stability rather than
        // for one fixed result.
        if (std::string(c.name) == "LETTER.qlt") {
            ASSERT_TRUE(got);
            EXPECT_TRUE(*got == dir_ + "/Letter.QLT" || *got == dir_ + "/letter.qlt") << *got;
            EXPECT_EQ(findFile(dir_, c.name), got) << "the pick must be stable";
            continue;
        }
        if (c.found)
            EXPECT_EQ(got, dir_ + "/" + *c.found) << c.name;
        else
            EXPECT_EQ(got, std::nullopt) << c.name;
    }
}

// dllFolder works relative to the current folder, so the test changes into dir_ and back. The
// folder is created on the first call and simply returned on the second. removeFile succeeds when
// the file is gone afterwards, even if it was never there, and fails for a folder.
TEST_F(PathsTest, DllFolderIsCreatedAndFilesRemoved) {
    std::string cwd = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(dllFolder(), "./dll/");
    EXPECT_TRUE(fs::is_directory(dir_ + "/dll"));
    EXPECT_EQ(dllFolder(), "./dll/"); // again: already there
    touch("dll/a.log");
    EXPECT_TRUE(fileExists("./dll/a.log"));
    EXPECT_FALSE(fileExists("./dll"));
    EXPECT_TRUE(removeFile("./dll/a.log"));
    EXPECT_FALSE(fileExists("./dll/a.log"));
    EXPECT_TRUE(removeFile("./dll/a.log")); // gone is gone
    EXPECT_FALSE(removeFile("./dll"));      // a folder is not removed
    fs::current_path(cwd);
}

// Only ".." as a whole component counts: "a..b", "..." and "./a" have none.
TEST(VclPaths, ParentParts) {
    for (const char* p : {"..", "../a", "a/..", "/x/../y", "a/b/../../c"})
        EXPECT_TRUE(hasParentPart(p)) << p;
    for (const char* p : {"", "/abs/out.pdf", "a..b/c", "...", "a/.../b", "rel/out.pdf", "./a"})
        EXPECT_FALSE(hasParentPart(p)) << p;
}

// With bound 4, "abcd" is accepted, so the bound is inclusive. A link to a regular file is read
// through. A link to a device, a dangling link, a FIFO and a folder all give NotFound with empty
// content.
TEST_F(PathsTest, ReadsOnlyRegularFilesWithinTheBound) {
    touch("ok.txt"); // "x"
    std::ofstream(dir_ + "/four.txt") << "abcd";
    fs::create_symlink(dir_ + "/four.txt", dir_ + "/link.txt");
    fs::create_symlink("/dev/zero", dir_ + "/zero.txt");
    fs::create_symlink(dir_ + "/nowhere", dir_ + "/dangling.txt");
    // mkfifo returns 0 on success, and the FIFO is readable and writable by the owner only.
    ASSERT_EQ(::mkfifo((dir_ + "/fifo.txt").c_str(), 0600), 0);
    fs::create_directories(dir_ + "/folder.txt");
    struct Case {
        const char* name;
        FileRead status;
        const char* content;
    } cases[] = {
        {"ok.txt", FileRead::Ok, "x"},          {"four.txt", FileRead::Ok, "abcd"}, // exactly the bound
        {"link.txt", FileRead::Ok, "abcd"}, // a link to a regular file
        {"zero.txt", FileRead::NotFound, ""},   {"dangling.txt", FileRead::NotFound, ""},
        {"fifo.txt", FileRead::NotFound, ""}, // and no wait for a writer
        {"folder.txt", FileRead::NotFound, ""}, {"missing.txt", FileRead::NotFound, ""},
    };
    for (const Case& c : cases) {
        const ReadFile r = readRegularFile(dir_ + "/" + c.name, 4);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.content, c.content) << c.name;
    }
    EXPECT_EQ(readRegularFile(dir_ + "/four.txt", 3).status, FileRead::NotFound); // one byte over
    EXPECT_EQ(readRegularFile("/dev/zero", 1 << 20).status, FileRead::NotFound);
    // A file with no size of its own is read up to the bound only.
    EXPECT_EQ(readRegularFile("/proc/self/status", 16).status, FileRead::NotFound);
    // procfs reports a size of 0 for this file, so only the read itself shows that it runs past 16
    // bytes.
    EXPECT_EQ(readRegularFile("/proc/self/status", 1 << 20).status, FileRead::Ok);

    // The found file: another spelling when the exact one is no acceptable file.
    std::ofstream(dir_ + "/Zero.TXT") << "z";
    // "ZERO.txt" also matches the link to /dev/zero, which is no acceptable file, so the other
    // spelling is read. Its path is reported in found.path.
    const ReadFile found = readFoundFile(dir_, "ZERO.txt", 4);
    EXPECT_EQ(found.status, FileRead::Ok);
    EXPECT_EQ(found.path, dir_ + "/Zero.TXT");
    // The only match is the FIFO, so there is no other spelling to fall back on.
    EXPECT_EQ(readFoundFile(dir_, "FIFO.txt", 4).status, FileRead::NotFound);
}

// Lines split on '\n' only, so a '\r' stays in its line. The piece after the last '\n' goes to
// unended, not into the list. Any piece longer than the bound, that last one included, makes the
// result empty. An empty text with bound 0 gives an empty list.
TEST(VclPaths, SplitLinesWithinTheBound) {
    std::string_view unended;
    auto lines = splitLines("a\r\n\nbcd\ntail", 4, &unended);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string_view>{"a\r", "", "bcd"}));
    EXPECT_EQ(unended, "tail");
    lines = splitLines("abc\n", 3, &unended);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 1u);
    EXPECT_TRUE(unended.empty());
    EXPECT_FALSE(splitLines("abcd\n", 3));
    EXPECT_FALSE(splitLines("ab\nabcd", 3)); // the last piece counts too
    EXPECT_TRUE(splitLines("", 0) && splitLines("", 0)->empty());
}
