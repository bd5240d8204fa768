/*
 * Exercises XAppObj's logging and settings. It covers how logMsg splits messages into history and
 * log-file lines, how control characters are shown or stripped for each flavour, and how setters
 * clamp or refuse values and pass them on to an attached XLogFile. It also covers what
 * saveSettings puts into an XECUtil store and how requests and responses are written as files in
 * the log folder. The fixed test clock gives every line the kStamp prefix, which pieces() strips
 * before lines are compared.
 */
#include <gtest/gtest.h>

#include <climits>

#include "service/HistoryModel.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xlogfile.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"
#include "service_support.h"

namespace {

using namespace servicetest;

// 20 characters. Each history and log line starts with this while the clock is not moved.
const std::string kStamp = "03/09/2026 14:05:07 ";

// The history lines of one message, without their stamps.
std::vector<std::string> pieces(const HistoryModel& h) {
    std::vector<std::string> out;
    // A line that is the stamp alone, as for an empty message, becomes "".
    for (const std::string& l : h.lines())
        out.push_back(l.substr(kStamp.size()));
    return out;
}

class AppObjTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        app.setHistory(&history);
    }
    HistoryModel history;
    XAppObj app{ServiceFlavour::Reports, "2.1.0"};
};

// An empty message still gives one line, the stamp alone, and 61 characters split into 60 + 1. tag
// counts the lines added: 1 + 1 + 2 = 4.
TEST_F(AppObjTest, MessagesAreCutIntoSixtyCharacterPieces) {
    app.logMsg("");
    app.logMsg(std::string(60, 'a'));
    app.logMsg(std::string(60, 'b') + "c");
    const std::vector<std::string> expected = {"", std::string(60, 'a'), std::string(60, 'b'), "c"};
    EXPECT_EQ(pieces(history), expected);
    EXPECT_EQ(history.tag(), 4);
    EXPECT_EQ(history.lines()[0], kStamp);
}

TEST_F(AppObjTest, MarkerOfAFullPieceIsCarriedIntoTheNext) {
    const char E = XAppObj::kMarkError, N = XAppObj::kMarkNeutral, V = XAppObj::kMarkValue;
    const std::string x60(60, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // 130 characters: the marker plus 129 'm'. The first piece is the marker and 59 'm'. Each
    // later piece is prefixed with the marker, giving pieces of 1 + 60 and 1 + 10.
    std::string carried = std::string(1, E) + std::string(129, 'm');
    std::string cleared = std::string(1, E) + std::string(1, N) + std::string(128, 'm');
    std::string lastPiece = x60 + std::string(1, V) + "tail";
    std::string shortMsg = std::string(1, V) + "short";
    // In these cases, the marker put in front of the next piece is the last one found in the full
    // piece before it. A neutral marker puts nothing in front, and a piece with no marker, as in
    // lastPiece, carries nothing over.
    const Case cases[] = {
        // the marker put in front of the second piece is scanned again (70 characters remain)
        {carried, {carried.substr(0, 60), E + carried.substr(60, 60), E + carried.substr(120)}},
        {cleared, {cleared.substr(0, 60), cleared.substr(60, 60), cleared.substr(120)}},
        {lastPiece, {x60, std::string(1, V) + "tail"}},
        {shortMsg, {shortMsg}},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so pieces() sees one message only.
        HistoryModel h;
        app.setHistory(&h);
        app.logMsg(c.text);
        EXPECT_EQ(pieces(h), c.lines);
    }
}

TEST_F(AppObjTest, HistoryTrimsOneLinePerMessageUnderAHardCap) {
    for (int i = 0; i < 5000; ++i)
        history.add("line");
    // 150 characters make 3 pieces. The count is 5000 + 3 − 1 = 5002 because one line is trimmed
    // per message, while tag, at 5003, counts every line added.
    app.logMsg(std::string(150, 'z')); // three pieces, one line trimmed
    EXPECT_EQ(history.count(), 5002u);
    EXPECT_EQ(history.tag(), 5003);

    // Trimming one line per message is not enough here, so the hard cap holds the count at
    // kHardCap − 1. The tag still grows by 30000, to 35003.
    app.logMsg(std::string(60 * 30000, 'q')); // one message of 30,000 pieces
    EXPECT_EQ(history.count(), HistoryModel::kHardCap - 1);
    EXPECT_EQ(history.tag(), 35003);
}

TEST_F(AppObjTest, LogFileGetsEveryPieceWithoutControlCharacters) {
    XLogFile log("SVC.LOG", 0, false);
    log.setDirectory(dir_);
    log.setEnabled(true);
    log.setMaxSize(1000000);
    log.setLeadingNewLine(true);
    std::ofstream(path("SVC.LOG")) << "old\r\n";
    app.setLogFile(&log);
    app.setHistoryOff(true);
    app.setIdleCount(9);
    // The length is given explicitly so that the embedded bytes stay in: "bad " (4), then three
    // control bytes, then "value" (5) and DEL, 13 in all.
    app.logError(std::string("bad \x1c\x01\x80value\x7f", 13));
    log.close();
    // Opened without the leading empty line; marker, FS, SOH and 0x80 dropped, DEL kept.
    EXPECT_EQ(readFile(path("SVC.LOG")), "old\r\n" + kStamp + "bad value\x7f\r\n");
    EXPECT_EQ(history.tag(), 0);
    // Logging resets the idle count. With history off, no history line is added, so tag stays 0.
    EXPECT_EQ(app.getIdleCount(), 0u);

    app.setHistoryOff(false);
    app.logError("shown");
    // The history copy keeps the error marker byte in front of the text, whereas the log-file copy
    // above has it removed.
    EXPECT_EQ(history.lines().back(), kStamp + "\x1d"
                                               "shown");
}

TEST_F(AppObjTest, DetailAndVerboseLinesFollowTheirFlags) {
    app.logDetail("hidden");
    app.logVerbose("hidden");
    // Detail lines need setLogDetail, and verbose lines need setDebugFlag. Both then carry the
    // same leading marker byte.
    app.setLogDetail(true);
    app.logDetail("d");
    app.setDebugFlag(true);
    app.logVerbose("v");
    const std::vector<std::string> expected = {"\x1f"
                                               "d",
                                               "\x1f"
                                               "v"};
    EXPECT_EQ(pieces(history), expected);
}

TEST_F(AppObjTest, ControlCharactersShownPerFlavour) {
    XAppObj letters(ServiceFlavour::Letters, "1");
    const struct {
        std::string in, reports, letters;
    } cases[] = {
        {"\x1c"
         "a\x18"
         "1\x1d",
         "{a=1}", "{a=1}"},
        {"\x1e\x1f\x05", "[],", "[],"},
        {"\x07", "(07)", "\x07"},
        {"\xc8\x7f", "(C8)(7F)", "\xc8\x7f"},
        {"\t\n\r\x19", "(HT)(LF)(CR)(KV)", "\t\n\r\x19"},
        {std::string("\0~", 2), "(00)~", std::string("\0~", 2)},
    };
    // For reports, the bytes below space, DEL and bytes above 0x7f are shown as hex in
    // parentheses, and a few get short names. For letters, only the bytes in the first two cases
    // are changed.
    for (const auto& c : cases) {
        EXPECT_EQ(app.showControlChars(c.in), c.reports);
        EXPECT_EQ(letters.showControlChars(c.in), c.letters);
    }
    // Reports strips bytes below space and from 0x80 up but keeps DEL. Letters strips only bytes
    // below space.
    EXPECT_EQ(app.stripControlChars("a\x01\x7f\x80\xff"
                                    "b"),
              "a\x7f"
              "b");
    EXPECT_EQ(letters.stripControlChars("a\x01\x7f\x80\xff"
                                        "b"),
              "a\x7f\x80\xff"
              "b");
}

TEST_F(AppObjTest, ElapsedText) {
    const struct {
        unsigned ms;
        const char* text;
    } cases[] = {{0, "0 msec"},       {999, "999 msec"},     {1000, "1.000 sec"},
                 {1234, "1.234 sec"}, {60000, "60.000 sec"}, {UINT_MAX, "4294967.295 sec"}};
    // Below 1000, the value is shown as msec. From 1000 it is shown as seconds with three
    // decimals. UINT_MAX (4294967295) prints exactly, so the split into seconds and milliseconds
    // does not overflow.
    for (const auto& c : cases)
        EXPECT_EQ(XAppObj::elapsedText(c.ms), c.text);
}

TEST_F(AppObjTest, SettersClampHostileValuesAndPassThemToTheLogFile) {
    XLogFile log("SVC.LOG", 0, false);
    app.setLogFile(&log);
    const struct {
        int in, numFiles, maxSize, timeout;
    } cases[] = {
        {INT_MIN, 0, 0, 100},
        {-1, 0, 0, 100},
        {0, 0, 0, 100},
        {99, 99, 99, 100},
        {100, 99, 100, 100},
        {4294967, 99, 4294967, 600000},
        {4294968, 99, 4294967, 600000},
        {INT_MAX, 99, 4294967, 600000},
        {5000, 99, 5000, 5000},
    };
    // Setters return true even when they clamp. The ranges are 0–99 files, 0–4294967 for the size
    // and 100–600000 for the timeout. 4294967 × 1000 = 4294967000 still fits in 32 unsigned bits.
    for (const auto& c : cases) {
        EXPECT_TRUE(app.setLogNumFiles(c.in));
        EXPECT_TRUE(app.setLogMaxSize(c.in));
        EXPECT_TRUE(app.setServerTimeout(c.in));
        EXPECT_EQ(app.getLogNumFiles(), c.numFiles) << c.in;
        // The clamped count is also passed on to the attached log file.
        EXPECT_EQ(log.getNumFiles(), static_cast<unsigned>(c.numFiles));
        EXPECT_EQ(app.getLogMaxSize(), c.maxSize) << c.in;
        EXPECT_EQ(app.getServerTimeout(), c.timeout) << c.in;
    }
    app.setLogMaxSize(4294967);
    // A value past the cap, set while already at the cap, leaves the cap in place.
    app.setLogMaxSize(INT_MAX);
    EXPECT_EQ(app.getLogMaxSize(), 4294967);

    EXPECT_TRUE(app.setAppPort(8080));
    // A port outside 1–65535 is refused with false, and the old value is kept.
    for (int bad : {0, -1, 65536, INT_MIN, INT_MAX})
        EXPECT_FALSE(app.setAppPort(bad)) << bad;
    EXPECT_TRUE(app.setAppPort(65535));
    EXPECT_EQ(app.getAppPort(), 65535);

    app.setAppInstanceName("");
    // An empty name becomes the flavour's app name followed by " Main".
    EXPECT_EQ(app.getAppInstanceName(), "QVReports Main");
    XAppObj letters(ServiceFlavour::Letters, "1");
    letters.setAppInstanceName("");
    EXPECT_EQ(letters.getAppInstanceName(), "QVLetters Main");
    EXPECT_EQ(letters.getAppName(), "QVLetters");

    // Texts are bounded: a longer one is refused and the old value kept.
    const std::string longest(XAppObj::kMaxSettingText, 'n');
    EXPECT_TRUE(app.setAppInstanceName(longest));
    EXPECT_TRUE(app.setServerIPAddr(longest));
    EXPECT_FALSE(app.setAppInstanceName(longest + "n"));
    EXPECT_FALSE(app.setServerIPAddr(std::string(13'000'000, 'a')));
    EXPECT_EQ(app.getAppInstanceName(), longest);
    EXPECT_EQ(app.getServerIPAddr(), longest);
}

TEST_F(AppObjTest, LogMaxSizeLimitIsComputedIn64Bits) {
    XLogFile log("SVC.LOG", 0, false);
    log.setDirectory(dir_);
    log.setEnabled(true);
    app.setLogFile(&log);
    app.setLogNumFiles(2);
    app.setLogMaxSize(4294967); // 4,294,967,000 bytes: fits, no wrap to a tiny limit
    log.open();
    log.write("one", true);
    log.write("two", true);
    // SVC.LG2 would exist if the second write had found the first one past the size limit.
    EXPECT_FALSE(fs::exists(path("SVC.LG2")));
}

TEST_F(AppObjTest, FolderSettingKeepsTheOldValueUnlessAnAbsoluteFolder) {
    XLogFile log("SVC.LOG", 0, false);
    app.setLogFile(&log);
    EXPECT_TRUE(app.setLogFileDir(dir_));
    EXPECT_EQ(log.getDirectory(), dir_);
    std::ofstream(path("plain.txt")) << "x";
    for (const std::string& bad :
         {std::string(), std::string("relative"), path("missing"), path("plain.txt")}) {
        const auto tag = history.tag();
        EXPECT_TRUE(app.setLogFileDir(bad));
        EXPECT_EQ(app.getLogFileDir(), dir_);
        EXPECT_EQ(log.getDirectory(), dir_);
        ASSERT_GT(history.tag(), tag);
        const auto lines = history.lines();
        // Counting back by the growth in tag finds the first line this call added. This works
        // while no line is trimmed in between.
        const std::string first = lines[lines.size() - static_cast<size_t>(history.tag() - tag)];
        EXPECT_EQ(first.substr(kStamp.size(), 16), "\x1dLogFileDir kept");
    }
}

TEST_F(AppObjTest, SaveSettingsWritesTheFrameworkSettings) {
    XECUtil store(path("s.XEC"), "<Default>");
    app.setStore(&store);
    app.setLogMaxSize(250);
    app.saveSettings();
    app.saveSettings(); // replaces, never duplicates
    // 23 entries sit under the default user's root section. Each key is suffixed with its type
    // letter, and flags are stored as 0 or 1.
    const auto& root = store.tree().at("<Default>").at("<Root>");
    EXPECT_EQ(root.count(), 23);
    EXPECT_EQ(root.get("LogMaxSize:I"), "250");
    EXPECT_EQ(root.get("AppInstanceName:S"), "QVReports Main");
    EXPECT_EQ(root.get("LogEnabled:B"), "0");
    app.setMonitorMode(true);
    app.saveSettings();
    // Monitor mode adds 5 more entries.
    EXPECT_EQ(store.tree().at("<Default>").at("<Root>").count(), 28);
}

TEST_F(AppObjTest, RequestAndResponseFilesInTheLogFolder) {
    XQVRequest bare;
    bare.opCode = "GetAppInfo";
    // Without a log folder, nothing is written and no line is logged.
    app.logRequest(&bare); // no log folder yet: nothing, and nothing said
    EXPECT_EQ(history.tag(), 0);
    ASSERT_TRUE(app.setLogFileDir(dir_));
    app.logRequest(&bare);
    const std::string req = path("Req20260309140507.TXT");
    // A request file holds the op code, one line per parameter, the data length, and then the
    // data. It is named after the clock's second and created with mode 0600.
    EXPECT_EQ(readFile(req), "GetAppInfo\r\n0\r\n");
    EXPECT_EQ(modeOf(req), 0600u);

    XQVRequest full;
    full.opCode = "PrintBDS";
    full.params.add("a\x1c"
                    "b");
    full.params.add("");
    full.data = std::string("\0data\r\n", 7);
    full.dataLength = 50; // more than the data holds: only the data is written
    full.fileName1 = "never written";
    app.logRequest(&full); // same second: replaces the first file
    // 28 bytes: "PrintBDS\r\n" (10), the first parameter (5), the empty one (2), "50\r\n" (4),
    // then the 7 data bytes. The declared length is written as given, but fileName1 is not
    // written.
    EXPECT_EQ(readFile(req), std::string("PrintBDS\r\na\x1c"
                                         "b\r\n\r\n50\r\n\0data\r\n",
                                         28));

    XQVResponse rsp(3);
    rsp.resultLines = {"one"};
    app.logResponse(&rsp);
    // A response file holds the result code, the line count, each line, and then a trailing 0.
    EXPECT_EQ(readFile(path("Rsp20260309140507.TXT")), "3\r\n1\r\none\r\n0\r\n");
    setClock(14, 5, 8);
    app.logResponse(&rsp);
    app.logRequest(nullptr);
    app.logResponse(nullptr);
    EXPECT_TRUE(fs::exists(path("Rsp20260309140508.TXT")));
    // The null request and response write nothing. That leaves one request file and two response
    // files, one per second.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
    EXPECT_EQ(history.tag(), 0);
}

} // namespace
