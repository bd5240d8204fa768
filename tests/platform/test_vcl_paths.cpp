#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/vcl/Paths.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv_paths_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void touch(const std::string& rel) {
        fs::create_directories(fs::path(dir_ + "/" + rel).parent_path());
        std::ofstream(dir_ + "/" + rel) << "x";
    }
    std::string dir_;
};

} // namespace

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

TEST_F(PathsTest, FindFileExactThenCaseInsensitive) {
    touch("Letter.QLT");
    touch("letter.qlt");
    touch("Only.Bmp");
    touch("sub/Inner.TXT");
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
