/*
 * Tests XLogFile, the rolling text log. open creates the file or appends to it, and write adds a
 * stamp unless raw text is asked for. A roll moves SVC.LOG to SVC.LG2 and shifts older numbered
 * files up; with archiving on, it also copies the oldest file into an Archive folder under a
 * time-stamped name. Roll mode 0 rolls once the counted size is past the limit, and mode 1 at the
 * first write after each open. The fixed clock, moved by setClock, makes stamps and archive names
 * predictable. copyFile is checked on its own.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

#include "platform/vcl/Messages.h"
#include "service/Xlogfile.h"
#include "service_support.h"

namespace {

using namespace servicetest;

class LogFileTest : public TempFolderTest {
protected:
    // A log file as the service keeps one: enabled, in the temporary folder.
    std::unique_ptr<XLogFile> make(uint8_t rollMode, uint32_t numFiles, uint32_t maxSize = 5000,
                                   bool elapsed = false) {
        // Folder, enabling, file count and size are all set before any open.
        auto f = std::make_unique<XLogFile>("SVC.LOG", rollMode, elapsed);
        f->setDirectory(dir_);
        f->setEnabled(true);
        f->setNumFiles(numFiles);
        f->setMaxSize(maxSize);
        return f;
    }
    void put(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(LogFileTest, OpenAppendsToAnExistingFileOnlyAndStampsLines) {
    auto log = make(0, 2);
    // open returns false when it creates the file and true when it appends to one. A second open
    // while the file is open also returns false.
    EXPECT_FALSE(log->open()); // created
    EXPECT_TRUE(log->isOpen());
    EXPECT_FALSE(log->open()); // already open: nothing changes
    log->write("first", false);
    log->write("raw", true);
    log->close();
    EXPECT_EQ(readFile(path("SVC.LOG")), "03/09/2026 14:05:07 first\r\nraw\r\n");
    EXPECT_EQ(modeOf(path("SVC.LOG")), 0600u);

    log->setLeadingNewLine(true);
    EXPECT_TRUE(log->open());       // appended, after an empty line
    // 27 bytes for the stamped "first" line plus 5 for "raw\r\n". Open starts the count from the
    // size on disk.
    EXPECT_EQ(log->getSize(), 32u); // as found on disk
    log->write("second", false);
    log->close();
    EXPECT_EQ(readFile(path("SVC.LOG")),
              "03/09/2026 14:05:07 first\r\nraw\r\n\r\n03/09/2026 14:05:07 second\r\n");
}

TEST_F(LogFileTest, DisabledOrUnopenedFileDoesNothing) {
    auto log = make(0, 2);
    log->write("lost", false); // not open
    log->setEnabled(false);
    EXPECT_FALSE(log->open());
    EXPECT_FALSE(fs::exists(path("SVC.LOG")));
    auto bad = make(0, 2);
    bad->setDirectory(path("missing"));
    EXPECT_FALSE(bad->open());
    EXPECT_FALSE(bad->isOpen());
    bad->write("lost", false);
}

TEST_F(LogFileTest, SizeModeRollsOnlyPastTheLimitAndStartsWithTheNextLine) {
    auto log = make(0, 3, 40);
    log->open();
    log->write(std::string(40, 'a'), true); // counted size exactly 40
    // The limit is checked before a line is written. After writing, the count grows by the text
    // length without its CRLF, so "c" leaves a size of 1.
    log->write("b", true);                  // 40 is not past 40: no roll, size 41
    EXPECT_FALSE(fs::exists(path("SVC.LG2")));
    log->write("c", true); // 41 > 40: roll first
    EXPECT_EQ(readFile(path("SVC.LG2")), std::string(40, 'a') + "\r\nb\r\n");
    EXPECT_EQ(readFile(path("SVC.LOG")), "c\r\n");
    EXPECT_EQ(log->getSize(), 1u);
}

TEST_F(LogFileTest, RollShiftsNumberedFilesAndArchivesTheOldest) {
    auto log = make(0, 4, 0);
    log->setArchiveRolled(true);
    put("SVC.LG2", "two");
    put("SVC.LG3", "three");
    put("SVC.LG4", "four");
    log->open();
    log->write("x", true);
    // With 4 files, the roll first archives LG4 and then shifts each file up one number. The
    // Archive folder is made with mode 0700.
    log->write("y", true); // size 1 > 0: rolls
    EXPECT_EQ(readFile(path("SVC.LG4")), "three");
    EXPECT_EQ(readFile(path("SVC.LG3")), "two");
    EXPECT_EQ(readFile(path("SVC.LG2")), "x\r\n");
    EXPECT_EQ(readFile(path("SVC.LOG")), "y\r\n");
    EXPECT_EQ(readFile(path("Archive/Log20260309140507.LOG")), "four");
    EXPECT_EQ(modeOf(path("Archive")), 0700u);

    // Two more rolls in the same second: each copy gets a name of its own.
    log->write("z", true);
    log->write("w", true);
    // Names taken within the same second get -1, then -2.
    EXPECT_EQ(readFile(path("Archive/Log20260309140507-1.LOG")), "three");
    EXPECT_EQ(readFile(path("Archive/Log20260309140507-2.LOG")), "two");
    setClock(14, 5, 8);
    log->write("v", true);
    EXPECT_EQ(readFile(path("Archive/Log20260309140508.LOG")), "x\r\n");
}

TEST_F(LogFileTest, ArchiveOnAFreshSystemCopiesOnceTheOldestExists) {
    auto log = make(0, 3, 0);
    log->setArchiveRolled(true);
    log->open();
    log->write("1", true);
    // The Archive folder is made at the first roll even when there is nothing to copy yet. A copy
    // is made only once LG3, the oldest file for 3 files, exists.
    log->write("2", true); // roll: no LG3 yet, the folder is made
    EXPECT_TRUE(fs::is_directory(path("Archive")));
    EXPECT_TRUE(fs::is_empty(path("Archive")));
    log->write("3", true); // LG2 -> LG3
    EXPECT_TRUE(fs::is_empty(path("Archive")));
    log->write("4", true); // LG3 ("1") is archived
    EXPECT_EQ(readFile(path("Archive/Log20260309140507.LOG")), "1\r\n");
}

TEST_F(LogFileTest, FewerThanTwoFilesKeepsNoOlderFile) {
    for (uint32_t n : {0u, 1u}) {
        auto log = make(0, n, 0);
        log->setArchiveRolled(true);
        log->open();
        log->write("old", true);
        log->write("new", true);
        log->close();
        // With 0 or 1 files, a roll throws the old contents away. No LG2 is made, and no Archive
        // folder, even with archiving on.
        EXPECT_EQ(readFile(path("SVC.LOG")), "new\r\n") << n;
        EXPECT_FALSE(fs::exists(path("SVC.LG2")));
        EXPECT_FALSE(fs::exists(path("Archive")));
        fs::remove(path("SVC.LOG"));
    }
}

TEST_F(LogFileTest, OpenModeRollsAtTheFirstWriteAfterEachOpen) {
    put("SVC.LOG", "earlier run\r\n");
    auto log = make(1, 3);
    EXPECT_TRUE(log->open());
    log->write("a", true);
    // Mode 1 rolls at the first write, though the size is far below 5000, and does not roll again
    // until the next open.
    log->write("b", true);
    EXPECT_EQ(readFile(path("SVC.LG2")), "earlier run\r\n");
    EXPECT_EQ(readFile(path("SVC.LOG")), "a\r\nb\r\n");
    log->close();
    log->open();
    log->write("c", true);
    EXPECT_EQ(readFile(path("SVC.LG3")), "earlier run\r\n");
    EXPECT_EQ(readFile(path("SVC.LG2")), "a\r\nb\r\n");
    EXPECT_EQ(readFile(path("SVC.LOG")), "c\r\n");
}

TEST_F(LogFileTest, ElapsedModeStampsTheSpanAndTheTime) {
    auto log = make(0, 2, 1000000, true);
    setClock(14, 5, 7, 0);
    log->open();
    setClock(14, 6, 9, 125);
    log->write("a", false);
    setClock(15, 7, 9, 126); // an hour and a minute later: the minutes within the hour
    log->write("b", false);
    log->close();
    // The first field is the time since the previous stamp or the open: 14:05:07.000 to
    // 14:06:09.125 is 01:02.125. The second field is the minutes and seconds within the hour.
    EXPECT_EQ(readFile(path("SVC.LOG")), "01:02.125 06:09.125 a\r\n01:00.001 07:09.126 b\r\n");
}

TEST_F(LogFileTest, CopyFileIntoAFolderKeepsNameAndTime) {
    put("src.txt", std::string(130000, 'q')); // three pieces
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("src.txt").c_str(), times, 0), 0);
    fs::create_directory(path("dest"));
    int turns = 0;
    platform::setProcessMessagesHook([&] { ++turns; });
    EXPECT_TRUE(XLogFile::copyFile(path("src.txt"), path("dest")));
    platform::setProcessMessagesHook({});
    // The 130000 bytes go in three pieces, and the message loop is turned twice.
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(readFile(path("dest/src.txt")), std::string(130000, 'q'));
    struct stat st {};
    ::stat(path("dest/src.txt").c_str(), &st);
    // The copy keeps the source's modification time.
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

    put("old.txt", "stale and longer");
    put("short.txt", "s");
    EXPECT_TRUE(XLogFile::copyFile(path("short.txt"), path("old.txt")));
    // Copying over a longer file shortens it to the source's length.
    EXPECT_EQ(readFile(path("old.txt")), "s");
    EXPECT_FALSE(XLogFile::copyFile(path("none.txt"), path("x.txt")));
    // A missing source or a missing target folder makes copyFile return false.
    EXPECT_FALSE(XLogFile::copyFile(path("short.txt"), path("missing/x.txt")));
}

} // namespace
