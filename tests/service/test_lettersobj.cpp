// The letters service's settings object: its settings in the store, the file lists, the
// print queue, the completion notices; and its general setup as a map text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "fake_monitor.h"
#include "platform/vcl/Paths.h"
#include "service/HistoryModel.h"
#include "service/Qvlettersobj.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xqvlsvc.h"
#include "service/Xqvstats.h"
#include "service_support.h"
#include "xlib/Xmap.h"

namespace {

using namespace servicetest;

// The one-character mark that starts the logged error text, made from XAppObj::kMarkError.
const std::string M(1, XAppObj::kMarkError);

class LettersObjTest : public TempFolderTest {
protected:
    // Connects app to the history, stats and store, sends its monitor traffic to the fake monitor
    // with a 200 time-out, and creates base/PrintQ as the queue folder and out as the output
    // folder.
    void SetUp() override {
        TempFolderTest::SetUp();
        app.setHistory(&history);
        app.setStats(&stats);
        app.setStore(&store);
        app.setServerIPAddr("127.0.0.1");
        app.setServerRNXPortalPort(monitor.port());
        app.setServerTimeout(200);
        app.setAppAddress("10.1.2.3");
        app.setAppPort(5101);
        app.setAppInstanceName("Branch 7");
        fs::create_directories(path("base/PrintQ"));
        fs::create_directory(path("out"));
        letters.setBaseDir(path("base"));
        letters.setOutputDir(path("out"));
    }
    // The lines logged since the last call, without their stamps.
    std::vector<std::string> logged() { return linesSince(history, seen); }
    // The queue folder's file names, sorted so that checks do not depend on directory order.
    std::vector<std::string> queueFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path("base/PrintQ")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static XQVRequest request(const std::vector<std::string>& params) {
        XQVRequest r;
        for (const auto& p : params)
            r.params.add(p);
        return r;
    }

    // Members are built in declaration order, so app exists before letters takes its address, and
    // letters is destroyed before app.
    FakeMonitor monitor;
    HistoryModel history;
    XQVStats stats;
    XECUtil store{"", "<Default>", false};
    XAppObj app{ServiceFlavour::Letters, "1.0.0"};
    QVLettersObj letters{&app};
    // How many history lines logged() has already returned.
    size_t seen = 0;
};

// Each parameter becomes one CRLF-ended line, with every CR or LF inside it turned into a space,
// so "a\r\nb" becomes "a  b". The file is named QVL, four upper-case hex digits, then .XPQ (11
// characters), has mode 0600, and saving it starts the countdown at PrintQInt.
TEST_F(LettersObjTest, QueueFileHoldsOneLinePerParameterWithoutLineBreaksInside) {
    letters.setPrintQInt(30);
    ASSERT_TRUE(letters.savePrintQRequest(request({"Title\rtwo", "Letters\n.PDF", "Laser", "a\r\nb", "c"})));
    const auto files = queueFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].size() == 11 && files[0].rfind("QVL", 0) == 0 && files[0].substr(7) == ".XPQ")
        << files[0];
    EXPECT_EQ(files[0].find_first_not_of("0123456789ABCDEF", 3), 7u); // upper-case hexadecimal
    const std::string queued = path("base/PrintQ/" + files[0]);
    EXPECT_EQ(readFile(queued), "Title two\r\nLetters .PDF\r\nLaser\r\na  b\r\nc\r\n");
    EXPECT_EQ(modeOf(queued), 0600u);
    EXPECT_EQ(letters.getPrintQCountdown(), 30);
}

TEST_F(LettersObjTest, QueueNeverReusesOrOverwritesAName) {
    // Every name but three is taken: the three are found, then the queue is full.
    const std::string taken = "taken";
    // Every numbered name except 0x0010, 0x7FFF and 0xFFFE is filled with "taken", so the three
    // saves must find exactly those three free names.
    for (unsigned n = 0; n < platform::kNumberedFileNames; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "QVL%04X.XPQ", n);
        if (n != 0x0010 && n != 0x7FFF && n != 0xFFFE) std::ofstream(path("base/PrintQ/") + name) << taken;
    }
    for (int i = 0; i < 3; ++i) {
        letters.setPrintQInt(i + 1);
        ASSERT_TRUE(letters.savePrintQRequest(request({"T", "F", "", std::to_string(i)})));
    }
    EXPECT_TRUE(readFile(path("base/PrintQ/QVL0010.XPQ")).rfind("T\r\nF\r\n", 0) == 0);
    EXPECT_TRUE(readFile(path("base/PrintQ/QVL7FFF.XPQ")).rfind("T\r\nF\r\n", 0) == 0);
    EXPECT_TRUE(readFile(path("base/PrintQ/QVLFFFE.XPQ")).rfind("T\r\nF\r\n", 0) == 0);
    // A name that was taken keeps its content; no save overwrote it.
    EXPECT_EQ(readFile(path("base/PrintQ/QVL0011.XPQ")), taken);
    // Drops the lines logged so far, so the next call returns only the failure.
    logged();
    letters.setPrintQInt(99);
    EXPECT_FALSE(letters.savePrintQRequest(request({"T", "F", "", "x"})));
    const auto lines = logged(); // the second line is long: it comes in pieces
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], M + "Cannot save PrintQ request:");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 10), "are taken)") << lines.back();
    // Still 3, from the last successful save (i = 2, interval i + 1); a failed save does not reset
    // the countdown.
    EXPECT_EQ(letters.getPrintQCountdown(), 3); // untouched
}

TEST_F(LettersObjTest, QueueWithoutItsFolderIsAnErrorNotAFileElsewhere) {
    fs::remove_all(path("base/PrintQ"));
    logged();
    EXPECT_FALSE(letters.savePrintQRequest(request({"T", "F", "", "x"})));
    const auto lines = logged();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], M + "Cannot save PrintQ request:");
    // The base folder is still empty: the missing PrintQ folder is not created and no file is
    // written anywhere else.
    EXPECT_EQ(fs::directory_iterator(path("base")), fs::directory_iterator());
}

TEST_F(LettersObjTest, CreateCompleteNeedsTheRegistrationPrintCompleteDoesNot) {
    monitor.answer(0);
    logged();
    // Not yet registered: CreateComplete only logs two lines and reaches no monitor, while
    // PrintComplete below is sent anyway.
    letters.sendCreateComplete("Batch.PDF|BatchLGL.PDF");
    EXPECT_EQ(logged(), (std::vector<std::string>{" Sending 'CreateComplete' for: Batch.PDF|BatchLGL.PDF",
                                                  " (not registered, CreateComplete not sent)"}));
    EXPECT_TRUE(monitor.requests().empty());

    letters.sendPrintComplete("Batch.PDF");
    ASSERT_TRUE(letters.waitForNotices(kTestWaitMs));
    EXPECT_EQ(logged(), (std::vector<std::string>{" Sending 'PrintComplete' response",
                                                  " Send 'PrintComplete' successful"}));
    app.setRegistered(true);
    letters.sendCreateComplete("Batch.PDF");
    ASSERT_TRUE(letters.waitForNotices(kTestWaitMs));
    EXPECT_EQ(logged().back(), " Send 'CreateComplete' successful");
    // The monitor saw both notices in the order sent, each opcode ending in ".QVLetters".
    // CreateComplete carries the application name, instance name, address, port and the file list.
    const auto got = monitor.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].opCode, "PrintComplete.QVLetters");
    EXPECT_EQ(got[1].opCode, "CreateComplete.QVLetters");
    EXPECT_EQ(got[1].params.items,
              (std::vector<std::string>{"QVLetters", "Branch 7", "10.1.2.3", "5101", "Batch.PDF"}));
    EXPECT_EQ(stats.count, 2u);
}

TEST_F(LettersObjTest, NoticeFailuresAreLogLinesOnly) {
    // The monitor answers code 7 with a text; the log shows the code on one error line and the
    // text on the next.
    monitor.answer(7, "Unknown application");
    logged();
    letters.sendPrintComplete("x");
    ASSERT_TRUE(letters.waitForNotices(kTestWaitMs));
    EXPECT_EQ(logged(), (std::vector<std::string>{" Sending 'PrintComplete' response",
                                                  " " + M + "PrintComplete.QVLetters failed: 7",
                                                  M + " Unknown application"}));
    // Nobody listening: the client's own answer.
    app.setServerRNXPortalPort(1);
    letters.sendPrintComplete("x");
    ASSERT_TRUE(letters.waitForNotices(kTestWaitMs));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    // Port 1 has no listener, so the failure code is -1, the client's own.
    EXPECT_EQ(lines[1], " " + M + "PrintComplete.QVLetters failed: -1");
}

TEST_F(LettersObjTest, SilentMonitorHoldsUpNoCallerAndTheQueueIsBounded) {
    monitor.silent();
    // The longest time-out keeps the first notice waiting on the silent monitor for the whole
    // case.
    app.setServerTimeout(XAppObj::kMaxServerTimeout);
    {
        // Declared in an inner scope so its destructor, the stop, runs at the closing brace and
        // its log lines can be checked after.
        QVLettersObj local(&app);
        // Each call returns at once: the first notice waits for the monitor, the queue
        // takes the next ones, and those that find it full are log lines.
        for (size_t i = 0; i < NoticeSender::kQueueLimit + 3; ++i)
            local.sendPrintComplete("Batch" + std::to_string(i) + ".PDF");
        // 10 ms is far too short while the first notice still waits, so the wait reports false.
        EXPECT_FALSE(local.waitForNotices(10));
        const auto lines = logged();
        const std::string full =
            " " + M + "PrintComplete.QVLetters not sent: 32 notices"; // the line's first piece
        EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(full, 0) == 0; }),
                  2);
    } // stopping ends the notice under way and drops the queued ones, with a line
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("completion notices not sent: stopping"), std::string::npos) << lines.back();
}

TEST_F(LettersObjTest, SettingsGoIntoTheStoreAndComeBack) {
    fs::create_directory(path("tpl"));
    letters.setTemplatesDir(path("tpl"));
    letters.setAutoPrint(true);
    letters.setPrintQInt(45);
    // Fields the test never set are saved too: OutputPDFs as true, and ShowLettersTab as a 'B'
    // entry.
    letters.saveSettings();
    EXPECT_EQ(store.readString("BaseDir", ""), path("base"));
    EXPECT_EQ(store.readString("TemplatesDir", ""), path("tpl"));
    EXPECT_EQ(store.readInteger("PrintQInt", 0), 45);
    EXPECT_TRUE(store.readBool("AutoPrint", false));
    EXPECT_TRUE(store.hasEntry("ShowLettersTab", 'B'));
    EXPECT_TRUE(store.readBool("OutputPDFs", false));

    // A fresh object over the same store reads back every saved value, the output folder included;
    // SendComplete stays off because it was never turned on.
    QVLettersObj again(&app);
    again.loadSettings();
    EXPECT_EQ(again.getBaseDir(), path("base"));
    EXPECT_EQ(again.getOutputDir(), path("out"));
    EXPECT_EQ(again.getTemplatesDir(), path("tpl"));
    EXPECT_EQ(again.getPrintQInt(), 45);
    EXPECT_TRUE(again.getAutoPrint());
    EXPECT_FALSE(again.getSendComplete());
}

TEST_F(LettersObjTest, FileListsFollowTheFolders) {
    fs::create_directory(path("tpl"));
    letters.setTemplatesDir(path("tpl"));
    // Templates list by name, letters list by date, whatever the other order says.
    const std::pair<std::string, int> files[] = {{"tpl/b.QLT", 9},   {"tpl/A.QLT", 7},   {"tpl/c.QLT", 8},
                                                 {"out/new.XRP", 1}, {"out/old.XRP", 9}, {"out/x.PDF", 5}};
    for (const auto& [name, hoursAgo] : files) {
        std::ofstream(path(name)) << "x";
        fs::last_write_time(path(name), fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    }
    letters.applyFolders();
    EXPECT_EQ(letters.templatesList().items(), (std::vector<std::string>{"A.QLT", "b.QLT", "c.QLT"}));
    EXPECT_EQ(letters.lettersList().items(), (std::vector<std::string>{"old.XRP", "new.XRP"}));
    EXPECT_EQ(letters.lettersList().getFileNameMask(), path("out") + "/*.XRP");
    EXPECT_EQ(letters.printQList().getFileNameMask(), path("base") + "/PrintQ/*.XPQ");
    EXPECT_TRUE(letters.printQList().items().empty()); // its mask only
}

TEST_F(LettersObjTest, GeneralSetupMapText) {
    XQVLSvc svc;
    letters.setAutoPrint(true);
    letters.setPrintQInt(15);
    const std::string text = svc.getGeneralSetupInfo(&letters);
    const XMap map(text);
    EXPECT_EQ(map.get("AutoPrint"), "true");
    EXPECT_EQ(map.get("SendComplete"), "false");
    EXPECT_EQ(map.get("BaseDir"), path("base"));
    EXPECT_EQ(map.get("PrintQInt"), "15");
    // Each key must appear at or after the one before it, so the text lists them in this order.
    size_t at = 0;
    for (const char* key : {"AutoPrint", "BaseDir", "OutputDir", "PrintQInt", "SendComplete"}) {
        const size_t next = text.find(key);
        ASSERT_NE(next, std::string::npos) << key;
        EXPECT_GE(next, at) << key;
        at = next;
    }
    // Its own text changes nothing.
    EXPECT_EQ(svc.setGeneralSetupInfo(text, &letters), 0);
    EXPECT_EQ(svc.getGeneralSetupInfo(&letters), text);

    // Switches are on for "true" alone; a missing interval is 0; folders that are not
    // existing absolute folders are refused, with a line, and the old ones stay.
    XMap changed;
    changed.set("AutoPrint", "TRUE");
    changed.set("SendComplete", "true");
    // "relative" is not absolute, so BaseDir is refused; path("base") exists and is absolute, so
    // OutputDir accepts it.
    changed.set("BaseDir", "relative");
    changed.set("OutputDir", path("base"));
    logged();
    EXPECT_EQ(svc.setGeneralSetupInfo(changed.toString(), &letters), 0);
    EXPECT_FALSE(letters.getAutoPrint());
    EXPECT_TRUE(letters.getSendComplete());
    EXPECT_EQ(letters.getPrintQInt(), 0);
    EXPECT_EQ(letters.getBaseDir(), path("base"));
    EXPECT_EQ(letters.getOutputDir(), path("base"));
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    // The refusal's first log line begins with the error mark and "BaseDir kept".
    EXPECT_EQ(lines[0].rfind(M + "BaseDir kept", 0), 0u) << lines[0];
    // An empty text turns SendComplete off again but leaves the folders as they were.
    svc.setGeneralSetupInfo("", &letters);
    EXPECT_FALSE(letters.getSendComplete());
    EXPECT_EQ(letters.getOutputDir(), path("base"));
}

} // namespace
