/*
 * Tests the line-file loader inside a fresh temporary folder for each test, removed again at
 * teardown. load reads a file into the given target, or into the loader's own lines when the
 * target is null. It can drop empty lines and comment lines, and returns false when the path
 * cannot be read as a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "letters/engine/Xvectorfile.h"

namespace {

using Items = std::vector<std::string>;

class XVectorFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name keep the folders of different tests and runs apart.
        dir = std::filesystem::temp_directory_path() /
              ("xvectorfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // Binary mode writes the bytes unchanged, so the CRLF case reaches the loader exactly as
        // written.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(XVectorFileTest, ReadsLinesAsTheyStand) {
    const struct {
        std::string bytes;
        bool skipEmpty, skipComments;
        Items lines;
    } cases[] = {
        {"a\nb\n", false, false, {"a", "b"}},
        {"a\nb", false, false, {"a"}}, // a last line without a line end is lost
        {"a\r\nb\r\n", false, false, {"a", "b"}},
        {"a\n\n  \n;c\n#d\n  ;e\n", false, false, {"a", "", "  ", ";c", "#d", "  ;e"}},
        {"a\n\n  \n;c\n#d\n  ;e\n", true, true, {"a", "  ", "  ;e"}},
        {"\n;x\n#y\n\n", true, true, {}},
        {"", false, false, {}},
    };
    for (const auto& c : cases) {
        XVectorFile file;
        XVector target;
        // The stale item must be gone after load, so load replaces the target's items. With a
        // target given, getLines stays empty.
        target.add("stale");
        EXPECT_TRUE(file.load(write("t.txt", c.bytes), &target, c.skipEmpty, c.skipComments));
        EXPECT_EQ(target.items, c.lines) << c.bytes;
        EXPECT_EQ(file.getLines().count(), 0);
    }
}

TEST_F(XVectorFileTest, LongLinesStayWhole) {
    const std::string longLine(300000, 'x');
    XVectorFile file;
    // A 300000-character line shows that long lines come back in one piece.
    ASSERT_TRUE(file.load(write("long.txt", "a\n" + longLine + "\nb\n"), nullptr, false, false));
    EXPECT_EQ(file.getLines().items, (Items{"a", longLine, "b"}));
}

TEST_F(XVectorFileTest, MissingFileOrFolderIsFalse) {
    XVectorFile file;
    XVector target;
    target.add("stale");
    EXPECT_FALSE(file.load((dir / "absent.txt").string(), &target, false, false));
    // The target is cleared even when the load fails.
    EXPECT_EQ(target.count(), 0);
    // A folder path and an empty path both fail.
    EXPECT_FALSE(file.load(dir.string(), nullptr, false, false));
    EXPECT_FALSE(file.load("", nullptr, false, false));
}

} // namespace
