/*
 * Runs XMiniLog against real files in a fresh temporary folder with the clock pinned, so every
 * stamp is known ahead. writeLine in auto-close mode opens, writes and closes the file on each
 * call, and puts a blank line before any entry on a non-empty file. appendLine never adds that
 * blank line, and create and openAppend keep the file open instead. Further tests cover names that
 * cannot be used, owner-only permissions, rotation to one older copy when the size limit would be
 * passed, and escaping of control bytes so each call stays one entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/Clock.h"
#include "tests/xlib/minilog_check.h"
#include "xlib/Xminilog.h"

namespace fs = std::filesystem;

namespace {

// Must match the clock set in SetUp, in the log's stamp layout with its trailing blank.
const char* const kStamp = "06/24/2011 17:40:05 ";

class MiniLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pinning the clock keeps every stamp equal to kStamp; TearDown must unpin it so later
        // tests see the real time.
        platform::setClockForTests(platform::DateTime{2011, 6, 24, 17, 40, 5, 0});
        char tmpl[] = "/tmp/qv_minilog_XXXXXX";
        // mkdtemp replaces the XXXXXX in place, hence the writable array; each test gets its own
        // empty folder, which NoFileNameOrNoFolderWritesNothing relies on.
        dir_ = mkdtemp(tmpl);
        path_ = dir_ + "/QVReportsDLL.LOG";
    }
    void TearDown() override {
        platform::setClockForTests(std::nullopt);
        fs::remove_all(dir_);
    }
    std::string content() const {
        // Binary mode returns CR LF pairs unchanged; a file that does not exist reads as an empty
        // string.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes the starting text as given, with no stamp, so old text can be told apart from new
    // entries.
    void seed(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string dir_, path_;
};

std::string line(const std::string& text) {
    return kStamp + text + "\r\n";
}

} // namespace

TEST_F(MiniLogTest, WriteAndAppendSequences) {
    struct Case {
        const char* name;
        const char* before; // file content before, nullptr: no file
        std::function<void(XMiniLog&, const std::string&)> run;
        std::string after;
        bool openAfter;
    } cases[] = {
        {"auto-close lines on a fresh file are separated by empty lines", nullptr,
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             log.setAutoClose(true);
             log.writeLine("line 1");
             // Each later call finds the file non-empty, so a CR LF comes before its entry; the
             // first, on a file that did not exist, gets none.
             log.writeLine("line 2");
             log.writeLine("line 3");
         },
         line("line 1") + "\r\n" + line("line 2") + "\r\n" + line("line 3"), false},
        {"auto-close on an existing file separates the first line too", "old\r\n",
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             log.setAutoClose(true);
             log.writeLine("x");
         },
         "old\r\n\r\n" + line("x"), false},
        {"an empty text is CR LF alone", nullptr,
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             log.setAutoClose(true);
             log.writeLine("a");
             // The empty text gets its separator plus a bare CR LF, with no stamp.
             log.writeLine("");
         },
         line("a") + "\r\n\r\n", false},
        {"appendLine never adds an empty line", "old\r\n",
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             log.setAutoClose(true);
             log.appendLine("QVR: one");
             log.appendLine("Exc: two");
         },
         "old\r\n" + line("QVR: one") + line("Exc: two"), false},
        {"after appendLine, writeLine still opens, writes and closes", nullptr,
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             log.setAutoClose(true);
             log.appendLine("a");
             // writeLine still separates its entry from the one appendLine left.
             log.writeLine("b");
         },
         line("a") + "\r\n" + line("b"), false},
        {"appendLine on an open log leaves it open", nullptr,
         [](XMiniLog& log, const std::string& p) {
             // create keeps the log open, and on an open log neither call adds a blank line.
             log.create(p);
             log.appendLine("a");
             log.writeLine("b");
         },
         line("a") + line("b"), true},
        {"create empties an existing file and keeps it open", "old content\r\n",
         [](XMiniLog& log, const std::string& p) { log.create(p); }, "", true},
        {"openAppend with noBlankLine", "old\r\n",
         [](XMiniLog& log, const std::string& p) {
             // true suppresses the blank line that would otherwise come between the existing text
             // and the first new entry.
             log.openAppend(p, true);
             log.writeLine("n");
         },
         "old\r\n" + line("n"), true},
        {"openAppend on an open log changes nothing", nullptr,
         [](XMiniLog& log, const std::string& p) {
             log.create(p);
             // On an already open log an empty name changes nothing; writing goes on into the file
             // create opened.
             log.openAppend("", false);
             log.writeLine("n");
         },
         line("n"), true},
        {"writeLine on a closed log outside auto-close writes nothing", "old\r\n",
         [](XMiniLog& log, const std::string& p) {
             log.setFileName(p);
             // Without auto-close, a closed log drops writes instead of reopening.
             log.writeLine("lost");
         },
         "old\r\n", false},
        {"close, then openAppend separates", nullptr,
         [](XMiniLog& log, const std::string& p) {
             log.create(p);
             log.writeLine("a");
             log.close();
             // After close, an empty name reopens the file last used, and since it already holds
             // an entry, the next line is separated.
             log.openAppend("", false);
             log.writeLine("b");
         },
         line("a") + "\r\n" + line("b"), true},
    };
    for (const auto& c : cases) {
        // Each case removes the file and seeds it afresh, so no case inherits the previous one's
        // output.
        fs::remove(path_);
        if (c.before) seed(c.before);
        XMiniLog log;
        c.run(log, path_);
        // isOpen is read before the log is closed, and the file is read back only after closing.
        EXPECT_EQ(log.isOpen(), c.openAfter) << c.name;
        log.close();
        EXPECT_EQ(content(), c.after) << c.name;
    }
}

TEST_F(MiniLogTest, NoFileNameOrNoFolderWritesNothing) {
    XMiniLog log;
    log.setAutoClose(true);
    // With no name, and then with a name in a folder that does not exist, no call creates a file
    // or folder and the log stays closed.
    log.writeLine("x");
    log.appendLine("y");
    EXPECT_FALSE(log.isOpen());
    EXPECT_TRUE(fs::is_empty(dir_));

    log.setFileName(dir_ + "/missing/folder/QV.LOG");
    log.writeLine("x");
    log.appendLine("y");
    log.create("");
    EXPECT_FALSE(log.isOpen());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(MiniLogTest, NewLogIsPrivateToItsOwner) {
    XMiniLog log;
    log.setFileName(path_);
    log.setAutoClose(true);
    log.appendLine("borrower excerpt");
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // Masking with 0077 keeps the group and other permission bits; zero means only the owner has
    // any access to the new file.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(MiniLogTest, RecreatingWhileOpenKeepsOneHandle) {
    XMiniLog log;
    log.create(path_);
    log.writeLine("first");
    log.create(dir_ + "/other.LOG"); // the earlier file is closed, not leaked
    log.writeLine("second");
    log.close();
    // content reads path_, which must hold only the first entry; "second" went to other.LOG.
    EXPECT_EQ(content(), line("first"));
}

TEST_F(MiniLogTest, FullLogStartsAfreshKeepingOneOlderCopy) {
    const std::string older = path_ + ".1";
    const std::string text(60, 'x'); // each line: 20-byte stamp + 60 + CR LF = 82 bytes
    const size_t lineSize = line(text).size();
    struct Case {
        const char* name;
        std::function<void(XMiniLog&)> open;
        std::function<void(XMiniLog&)> write;
        size_t separator; // bytes before every line but a file's first
    } cases[] = {
        {"auto-close writeLine",
         [this](XMiniLog& log) {
             log.setFileName(path_);
             log.setAutoClose(true);
         },
         [&](XMiniLog& log) { log.writeLine(text); }, 2},
        {"appendLine on a closed log",
         [this](XMiniLog& log) {
             log.setFileName(path_);
             log.setAutoClose(true);
         },
         [&](XMiniLog& log) { log.appendLine(text); }, 0},
        {"writeLine on an open log", [this](XMiniLog& log) { log.openAppend(path_, true); },
         [&](XMiniLog& log) { log.writeLine(text); }, 0},
    };
    for (const auto& c : cases) {
        fs::remove(path_);
        fs::remove(older);
        XMiniLog log;
        log.setMaxSize(400);
        c.open(log);
        // 400 bytes hold 4 lines (with separators); the 5th starts a new file.
        const size_t perFile = (400 + c.separator) / (lineSize + c.separator);
        // With separator 2, 4 lines take 4 × 82 + 3 × 2 = 334 bytes and a 5th would make 418. With
        // none, they take 328 and 410. Either way the 5th passes 400.
        for (size_t i = 0; i < perFile; ++i)
            c.write(log);
        EXPECT_FALSE(fs::exists(older)) << c.name;
        const std::string full = content();
        EXPECT_LE(full.size(), 400u) << c.name;
        // The 5th write moves the full file to the .1 copy and starts path_ anew. The 6th lands in
        // the new file, so it holds two lines, plus one separator for auto-close writeLine.
        c.write(log);
        c.write(log);
        log.close();
        ASSERT_TRUE(fs::exists(older)) << c.name;
        std::ifstream in(older, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), full) << c.name;
        std::string fresh = line(text);
        fresh += std::string(c.separator == 2 ? "\r\n" : "") + line(text);
        EXPECT_EQ(content(), fresh) << c.name;
        struct stat st {};
        ASSERT_EQ(stat(older.c_str(), &st), 0);
        // The older copy is owner-only like the log itself.
        EXPECT_EQ(st.st_mode & 0077, 0u) << c.name;

        // The next time the file fills, the older copy is replaced: never more than two files.
        log.setMaxSize(2 * lineSize + 4);
        // The log was closed above, so it is reopened the same way before writing.
        c.open(log);
        c.write(log);
        log.close();
        std::ifstream again(older, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), fresh) << c.name;
        // Only path_ and one .1 copy remain in the folder, the second rotation having replaced the
        // copy with the fresh file's two lines.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << c.name;
    }
}

TEST_F(MiniLogTest, LimitOfZeroAndSettings) {
    XMiniLog log;
    EXPECT_EQ(log.getMaxSize(), XMiniLog::kDefaultMaxSize);
    // A limit of 0 turns rotation off: 200 lines of 122 bytes each (20 + 100 + 2) all stay in one
    // file and no .1 copy appears.
    log.setMaxSize(0);
    log.setFileName(path_);
    log.setAutoClose(true);
    for (int i = 0; i < 200; ++i)
        log.appendLine(std::string(100, 'y'));
    EXPECT_FALSE(fs::exists(path_ + ".1"));
    EXPECT_EQ(content().size(), 200 * line(std::string(100, 'y')).size());

    // A setting of 0 or below is raised to kMinMaxSize, while 50,000 is kept as is.
    EXPECT_EQ(XMiniLog::limitFromSetting(-1), XMiniLog::kMinMaxSize);
    EXPECT_EQ(XMiniLog::limitFromSetting(0), XMiniLog::kMinMaxSize);
    EXPECT_EQ(XMiniLog::limitFromSetting(50'000), 50'000u);
}

// Whatever a caller hands in, each call is one entry: its text's control bytes are written
// escaped, through both writes; an empty text is still an empty line.
TEST_F(MiniLogTest, ControlBytesInATextStayInItsEntry) {
    // The explicit length 16 keeps the NUL: "Exc: PrintNo" is 12 bytes, then NUL, x, LF, y.
    // Control bytes show as \n, \r, \t or \xHH in upper-case hex, while bytes from 128 up and a
    // literal backslash pass unchanged.
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"Except..: '/srv/tpl/A\nB.QLT'", "Except..: '/srv/tpl/A\\nB.QLT'"},
        {"A\r\nB\x1B"
         "C",
         "A\\r\\nB\\x1BC"},
        {"tab\there", "tab\\there"},
        {"del\x7F"
         "x\x01y",
         "del\\x7Fx\\x01y"},
        {std::string("Exc: PrintNo\0x\ny", 16), "Exc: PrintNo\\x00x\\ny"},
        {"caf\xE9 \\x41", "caf\xE9 \\x41"}, // other bytes stay as they are
    };
    // The same texts go through both writes: writeLine separates each entry after the first with
    // CR LF and appendLine does not, and want is built to match each.
    for (const bool append : {false, true}) {
        fs::remove(path_);
        XMiniLog log;
        log.setFileName(path_);
        log.setAutoClose(true);
        std::string want;
        for (const Case& c : cases) {
            if (append) {
                log.appendLine(c.text);
            } else {
                if (!want.empty()) want += "\r\n";
                log.writeLine(c.text);
            }
            want += line(c.shown);
        }
        // A closing empty text must still be a separator plus a bare line, whichever write filled
        // the file before it.
        log.writeLine("");
        want += "\r\n\r\n";
        EXPECT_EQ(content(), want) << (append ? "appendLine" : "writeLine");
        // miniLogFault checks the file as a whole: every line stamped or empty, each ended by CR
        // LF, none holding a control byte.
        EXPECT_EQ(qvtest::miniLogFault(content()), "");
    }
}
