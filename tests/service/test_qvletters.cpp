// The letters service end to end: its operations over loopback (print now, queue,
// notices to a monitoring server, setup round trip, errors) and its program.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "fake_monitor.h"
#include "service/letters/Qvletters1.h"
#include "service_e2e.h"
#include "xlib/Xmap.h"

namespace {

using namespace servicetest;

const std::string M(1, XAppObj::kMarkError);

// Fixture that serves a letters ServiceHost over loopback through ServingTest. It keeps its
// folders under the test directory and uses a FakeMonitor as the monitoring server, so every
// notice the service sends can be read back.
class LettersServiceTest : public ServingTest {
protected:
    LettersServiceTest() : ServingTest(ServiceFlavour::Letters) {}
    // ServingTest::SetUp must run first because it creates host, which every later step uses.
    // base/PrintQ is created because PrintLetters writes its queued requests there. The server
    // address and port point at the FakeMonitor. The app port 5101 is what a notice carries as its
    // fourth parameter.
    void SetUp() override {
        ServingTest::SetUp();
        fs::create_directories(path("base/PrintQ"));
        writeTemplates(path("tpl"));
        QVLettersObj& letters = host->letters();
        letters.setOutputDir(path("out"));
        letters.setBaseDir(path("base"));
        letters.setTemplatesDir(path("tpl"));
        XAppObj& app = host->app();
        app.setServerIPAddr("127.0.0.1");
        app.setServerRNXPortalPort(monitor.port());
        app.setServerTimeout(500);
        app.setAppPort(5101);
    }
    // Every request served over loopback goes through the letters dispatcher of this fixture's
    // host.
    std::unique_ptr<XQVResponse> dispatch(XQVRequest& r) override {
        return qvLettersProcessRequest(*host, r);
    }
    // Five parameters: the title "Batch", the file name, the printer (empty means none), and two
    // letters. Ann's uses the Short template and Bo's the Legal one. The legal letter is what
    // produces the second, "LGL" file, e.g. Batch.PDF and BatchLGL.PDF.
    XQVRequest batch(const std::string& opCode, const std::string& fileName,
                     const std::string& printer = "") {
        return makeRequest(opCode,
                           {"Batch", fileName, printer, letter("Short", "Ann"), letter("Legal", "Bo")});
    }
    // Names of the entries directly inside a folder of the test directory. They are sorted so that
    // comparisons do not depend on the order the directory listing returns.
    std::vector<std::string> files(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path(folder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Records each request it receives. SetUp gives its port to the app, so notices land here.
    FakeMonitor monitor;
};

TEST_F(LettersServiceTest, OperationsAndTheirErrors) {
    // The printer is added before serve() so that ListPrinters has one name to answer with.
    host->letters().getPrinters().add("Laser 1");
    serve();
    // One table row: a trace name, the request, the expected result code and the expected result
    // lines.
    struct Case {
        const char* name;
        XQVRequest request;
        int code;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"printers", makeRequest("ListPrinters"), 0, {"Laser 1"}},
        {"case counts",
         makeRequest("printletters", {"t", "f", "", "l"}),
         1,
         {"Invalid QVLetters listener opCode: 'printletters'"}},
        {"three parameters",
         makeRequest("PrintLetters", {"t", "f", ""}),
         1,
         {"Bad parameters (needs at least 4)"}},
        {"three, now",
         makeRequest("PrintLettersNow", {"t", "f", ""}),
         1,
         {"Bad parameters (needs at least 4)"}},
        {"hide", makeRequest("HideMainForm"), 0, {}},
        {"version", makeRequest("GetAppVersion"), 0, {"2.1.0"}},
    };
    // SCOPED_TRACE tags each failure with the case name, since all cases share the same checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ask(c.request);
        EXPECT_EQ(r->resultCode, c.code);
        EXPECT_EQ(r->resultLines, c.lines);
    }
    // The "hide" case in the table already cleared the flag, so ShowMainForm is seen switching it
    // back.
    EXPECT_FALSE(host->mainFormVisible());
    EXPECT_EQ(ask(makeRequest("ShowMainForm"))->resultCode, 0);
    EXPECT_TRUE(host->mainFormVisible());
    // Missing parameters read as empty texts: only the information line.
    const auto info = ask(makeRequest("GetAppInfo"));
    EXPECT_EQ(info->resultCode, 0);
    ASSERT_EQ(info->resultLines.size(), 1u);
    EXPECT_NE(info->resultLines[0].find("TotalReqs"), std::string::npos);
    // The label counts every dispatched request: the six table cases, ShowMainForm and GetAppInfo,
    // i.e. 6 + 2 = 8. Error answers count too.
    EXPECT_EQ(host->labels().get(HostLabel::TotalRequests).text, std::to_string(cases.size() + 2));
    // Neither the rejected print nor the rejected queue request left a file behind.
    EXPECT_TRUE(files("out").empty());
    EXPECT_TRUE(files("base/PrintQ").empty());

    // Without an output folder neither letter operation does anything.
    ServiceHostOptions o;
    // A second host with its own store file and no output folder set. It is called directly,
    // without a listener, so only the dispatcher's folder check is exercised.
    o.flavour = ServiceFlavour::Letters;
    o.storeFile = path("other.XEC");
    ServiceHost bare(o);
    for (const char* op : {"PrintLetters", "PrintLettersNow"}) {
        XQVRequest req = batch(op, "Batch.PDF");
        const auto r = qvLettersProcessRequest(bare, req);
        // Code 12 comes back for both the immediate and the queued operation before any letter is
        // read.
        EXPECT_EQ(r->resultCode, 12);
        EXPECT_EQ(r->resultLines, std::vector<std::string>{"Output folder not found"});
    }
}

// PrintLettersNow writes the PDFs at once, then sends a notice to the monitor. A named printer
// gives PrintComplete. No printer gives CreateComplete, and that only once the app is registered.
TEST_F(LettersServiceTest, PrintNowWritesTheFilesAndSendsTheNotice) {
    host->letters().setSendComplete(true);
    host->letters().setAutoPrint(true); // no printer configured: a log line, the print still counts
    // The debug flag switches on the verbose lines, such as the legal page count checked below.
    host->app().setDebugFlag(true);
    serve();
    // The file name's extension is replaced by .PDF. The legal letter goes to a second file with
    // LGL added to the bare name.
    auto r = ask(batch("PrintLettersNow", "Batch.XRP", "Laser 1"));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(r->resultLines.empty());
    EXPECT_EQ(files("out"), (std::vector<std::string>{"Batch.PDF", "BatchLGL.PDF"}));
    // The answer can come back before the notice is sent. Waiting on the letters object's notices,
    // for up to kTestWaitMs, keeps the monitor check from reading too early.
    ASSERT_TRUE(host->letters().waitForNotices(kTestWaitMs));
    const auto sent = monitor.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opCode, "PrintComplete.QVLetters");
    ASSERT_EQ(sent[0].params.count(), 5);
    // Parameter 3 is the app port from SetUp. Parameter 4 joins the written file names with '|',
    // in the order the files were made.
    EXPECT_EQ(sent[0].params.items[3], "5101");
    EXPECT_EQ(sent[0].params.items[4], "Batch.PDF|BatchLGL.PDF");
    const auto text = historyText()[0];
    EXPECT_NE(text.find(" Letter FileName: Batch.PDF"), std::string::npos);
    EXPECT_NE(text.find("printing not available"), std::string::npos);
    EXPECT_NE(text.find(" numLegalSizePages =1"), std::string::npos); // verbose: the debug flag is on
    // Durations are logged in milliseconds; the second unit must not appear.
    EXPECT_NE(text.find(" msec)"), std::string::npos);
    EXPECT_EQ(text.find(" sec)"), std::string::npos);

    // No printer named: CreateComplete, which needs the registration. The verbose lines
    // need the debug flag.
    host->app().setDebugFlag(false);
    r = ask(batch("PrintLettersNow", "Other.PDF"));
    // New history lines come after the old ones. If the last " numLegalSizePages" sits where it
    // did, this run without the debug flag added none.
    EXPECT_EQ(historyText()[0].rfind(" numLegalSizePages"), text.rfind(" numLegalSizePages")); // no new one
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(monitor.requests().size(), 1u);
    EXPECT_NE(historyText()[0].find("(not registered, CreateComplete not sent)"), std::string::npos);
    // Once registered, the same kind of request does send CreateComplete, as the monitor's second
    // request.
    host->app().setRegistered(true);
    ask(batch("PrintLettersNow", "Third.PDF"));
    ASSERT_TRUE(host->letters().waitForNotices(kTestWaitMs));
    ASSERT_EQ(monitor.requests().size(), 2u);
    EXPECT_EQ(monitor.requests()[1].opCode, "CreateComplete.QVLetters");

    // A notice nobody receives is a log line; the letters are printed all the same.
    monitor.silent();
    // A short time-out lets the unanswered notice fail quickly. Its failure code -1 is then logged
    // while the print itself still succeeds.
    host->app().setServerTimeout(100);
    r = ask(batch("PrintLettersNow", "Fourth.PDF", "Laser 1"));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(fs::exists(path("out/Fourth.PDF")));
    ASSERT_TRUE(host->letters().waitForNotices(kTestWaitMs));
    EXPECT_NE(historyText()[0].find("PrintComplete.QVLetters failed: -1"), std::string::npos);
}

// PrintLetters only writes the request to base/PrintQ. It does not print, and it restarts the
// queue countdown from the interval.
TEST_F(LettersServiceTest, PrintLettersQueuesTheRequest) {
    serve();
    // The interval is set after serve(), so the countdown seen below comes from this value and not
    // from the store.
    host->letters().setPrintQInt(20);
    const auto r = ask(batch("PrintLetters", "Batch.PDF"));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(r->resultLines.empty());
    const auto queued = files("base/PrintQ");
    ASSERT_EQ(queued.size(), 1u);
    // The queued file holds each parameter as its own CRLF-terminated line, in order. The empty
    // printer becomes an empty line, and the file name stays as given.
    EXPECT_EQ(readFile(path("base/PrintQ/" + queued[0])), "Batch\r\nBatch.PDF\r\n\r\n" +
                                                              letter("Short", "Ann") + "\r\n" +
                                                              letter("Legal", "Bo") + "\r\n");
    EXPECT_EQ(host->letters().getPrintQCountdown(), 20);
    EXPECT_TRUE(files("out").empty());
}

// The general setup read back after a set matches what was set, the file lists follow the new
// folders, and the store file is saved.
TEST_F(LettersServiceTest, GeneralSetupRoundTripSavesTheStore) {
    serve();
    auto r = ask(makeRequest("GetGeneralSetupInfo"));
    ASSERT_EQ(r->resultLines.size(), 1u);
    // The answer is a single line holding the whole map in XMap's text form.
    XMap map(r->resultLines[0]);
    EXPECT_EQ(map.get("OutputDir"), path("out"));
    fs::create_directory(path("elsewhere"));
    // A file in the new output folder, so the letters list has something to show after the change.
    std::ofstream(path("elsewhere/old.XRP")) << "x";
    XMap changed;
    changed.set("OutputDir", path("elsewhere"));
    changed.set("BaseDir", path("base"));
    changed.set("AutoPrint", "true");
    changed.set("PrintQInt", "12");
    EXPECT_EQ(ask(makeRequest("SetGeneralSetupInfo", {changed.toString()}))->resultCode, 0);
    r = ask(makeRequest("GetGeneralSetupInfo"));
    // The answer holds the keys that were set, plus SendComplete. It was not given and so reads
    // false. TemplatesDir is not part of this answer, though the store still keeps it.
    EXPECT_EQ(r->resultLines, std::vector<std::string>{[&] {
                  XMap m = changed;
                  m.set("SendComplete", "false");
                  return m.toString();
              }()});
    // The file lists follow the new folders.
    EXPECT_EQ(host->letters().lettersList().items(), std::vector<std::string>{"old.XRP"});
    EXPECT_EQ(host->letters().templatesList().items(), (std::vector<std::string>{"Legal.QLT", "Short.QLT"}));
    // And the store file holds them.
    XECUtil store(path("QVLetters.XEC"), "<Default>", false);
    ASSERT_TRUE(store.load(path("QVLetters.XEC"))) << store.getLastError();
    EXPECT_EQ(store.readString("OutputDir", ""), path("elsewhere"));
    EXPECT_EQ(store.readInteger("PrintQInt", 0), 12);
    EXPECT_EQ(store.readString("TemplatesDir", ""), path("tpl"));
    // A missing parameter reads as the empty map: switches off, folders kept.
    EXPECT_EQ(ask(makeRequest("SetGeneralSetupInfo"))->resultCode, 0);
    // The empty map switches AutoPrint off but keeps OutputDir. Switches are reset when absent,
    // while folders change only when a value is given.
    EXPECT_FALSE(host->letters().getAutoPrint());
    EXPECT_EQ(host->letters().getOutputDir(), path("elsewhere"));
}

// With log detail on, each parameter is logged as an excerpt. A long letter is cut, then "'... ("
// and its length in bytes follow.
TEST_F(LettersServiceTest, DetailLinesShowParameterExcerpts) {
    host->app().setLogDetail(true);
    serve();
    const std::string longLetter = letter("Short", std::string(100, 'x'));
    ask(makeRequest("PrintLetters", {"T", "F.PDF", "", longLetter}));
    const auto text = historyText()[0];
    EXPECT_NE(text.find(" param[1]='F.PDF'"), std::string::npos) << text;
    // The line comes in two pieces: "'... (" and the length, cut within it.
    const size_t cut = text.find("xxxxxx'... (");
    ASSERT_NE(cut, std::string::npos) << text;
    // 12 is the length of "xxxxxx'... (", so rest starts where the byte count does.
    std::string rest = text.substr(cut + 12);
    // The count may be split over two history lines, so the newlines are removed before it is
    // matched.
    rest.erase(std::remove(rest.begin(), rest.end(), '\n'), rest.end());
    EXPECT_EQ(rest.rfind(std::to_string(longLetter.size()) + " bytes)", 0), 0u) << rest;
    // Even 50 x's never appear, so the excerpt of the 100-x name is shorter than that.
    EXPECT_EQ(text.find(std::string(50, 'x')), std::string::npos); // never the whole letter
}

// A monitoring server that takes the notice and never answers, with a time-out of ten
// minutes: the program still answers every request.
TEST_F(LettersServiceTest, ProgramWithASilentMonitorServesEveryRequest) {
    // The monitor takes the notices but never answers.
    monitor.silent();
    // Port 0 lets the program choose one; startProgram reads it from the program's first line. The
    // relative folders resolve against dir_, which is given as the working directory.
    const std::vector<std::string> args{"--port",    "0",          "--output", "out",        "--templates",
                                        path("tpl"), "--base-dir", "base",     "--settings", path("l.XEC")};
    Program p = startProgram("qvletters-service", args, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    auto info = askPort(p.port, makeRequest("GetSystemSetupInfo"));
    ASSERT_EQ(info->resultLines.size(), 1u);
    XMap setup(info->resultLines[0]);
    // The system setup is read back, and only the monitor address, port and a ten-minute time-out
    // are replaced.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"ServerIPAddr", "127.0.0.1"},
                                     {"ServerRNXPortalPort", std::to_string(monitor.port())},
                                     {"ServerTimeout", "600000"}}) {
        // Each key is removed before it is set, so the map holds one entry per key whatever set
        // does with an existing one.
        setup.remove(key);
        setup.set(key, value);
    }
    EXPECT_EQ(askPort(p.port, makeRequest("SetSystemSetupInfo", {setup.toString()}))->resultCode, 0);
    XMap general;
    general.set("OutputDir", path("out"));
    general.set("BaseDir", path("base"));
    general.set("SendComplete", "true");
    EXPECT_EQ(askPort(p.port, makeRequest("SetGeneralSetupInfo", {general.toString()}))->resultCode, 0);
    // Each print is answered 0 even though the notice of each one waits on a monitor that never
    // replies.
    for (const char* name : {"One.PDF", "Two.PDF", "Three.PDF"}) {
        SCOPED_TRACE(name);
        XQVRequest now = batch("PrintLettersNow", name, "Laser 1");
        EXPECT_EQ(askPort(p.port, now)->resultCode, 0);
    }
    // The running program reports version 1.0.0, unlike the 2.1.0 of the in-process host.
    EXPECT_EQ(askPort(p.port, makeRequest("GetAppVersion"))->resultLines, std::vector<std::string>{"1.0.0"});
    // Only a lower bound is checked: the first notice has arrived. The count of later ones depends
    // on when the program got to them.
    EXPECT_GE(monitor.requests().size(), 1u);
    // Stopping does not wait for the monitor either.
    EXPECT_EQ(askPort(p.port, makeRequest("Shutdown"))->resultCode, 0);
    // waitExit gives the exit status, 0 for a normal stop.
    EXPECT_EQ(waitExit(p.pid), 0);
}

// A print, a queue entry and a saved setup come from the program run with folder options. The
// setup is read back after a restart from the same settings file. Bad option sets end with exit
// status 2.
TEST_F(LettersServiceTest, ProgramPrintsWithItsFolderOptions) {
    const std::vector<std::string> args{"--port",    "0",          "--output", "out",        "--templates",
                                        path("tpl"), "--base-dir", "base",     "--settings", path("l.XEC")};
    Program p = startProgram("qvletters-service", args, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    XQVRequest now = batch("PrintLettersNow", "Prog.PDF");
    EXPECT_EQ(askPort(p.port, now)->resultCode, 0);
    EXPECT_EQ(files("out"), (std::vector<std::string>{"Prog.PDF", "ProgLGL.PDF"}));
    // rfind at position 0 checks that the file starts with a PDF header.
    EXPECT_EQ(readFile(path("out/Prog.PDF")).rfind("%PDF-", 0), 0u);
    XQVRequest queue = batch("PrintLetters", "Q.PDF");
    EXPECT_EQ(askPort(p.port, queue)->resultCode, 0);
    EXPECT_EQ(files("base/PrintQ").size(), 1u);
    XMap setup;
    setup.set("OutputDir", path("out"));
    setup.set("BaseDir", path("base"));
    setup.set("SendComplete", "true");
    EXPECT_EQ(askPort(p.port, makeRequest("SetGeneralSetupInfo", {setup.toString()}))->resultCode, 0);
    EXPECT_EQ(askPort(p.port, makeRequest("Shutdown"))->resultCode, 0);
    EXPECT_EQ(waitExit(p.pid), 0);

    // The next start reads the setup from the store.
    p = startProgram("qvletters-service", {"--port", "0", "--settings", path("l.XEC")}, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    const auto r = askPort(p.port, makeRequest("GetGeneralSetupInfo"));
    ASSERT_EQ(r->resultLines.size(), 1u);
    const XMap stored(r->resultLines[0]);
    EXPECT_EQ(stored.get("OutputDir"), path("out"));
    EXPECT_EQ(stored.get("SendComplete"), "true");
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);

    // A templates folder that does not exist stops the program at start with status 2.
    p = startProgram("qvletters-service", {"--port", "0", "--templates", "missing"}, dir_);
    EXPECT_EQ(waitExit(p.pid), 2);
    p = startProgram("qvletters-service", {"--help"}, dir_);
    EXPECT_EQ(waitExit(p.pid), 0);
    // The reports program refuses the letters-only --templates option with the same status 2.
    p = startProgram("qvreports-service", {"--port", "0", "--templates", path("tpl")}, dir_);
    EXPECT_EQ(waitExit(p.pid), 2); // a letters option only
}

// Letters as many as asked for, of one template.
XQVRequest manyLetters(const std::string& fileName, const std::string& templateName, int count) {
    // Title "Many", the file name and no printer, followed by count letters of the one template.
    // Each is addressed to a different name, so no two are alike.
    XQVRequest r = makeRequest("PrintLettersNow", {"Many", fileName, ""});
    for (int i = 0; i < count; ++i)
        r.params.add(letter(templateName, "Ann " + std::to_string(i)));
    return r;
}

// A request's file past the service's bound (MaxLetterFileKB), or one the disk cannot
// take whole, is not kept: an error line and answer 13.
TEST_F(LettersServiceTest, ProgramKeepsNoLetterFileItCouldNotMakeWhole) {
    // The INI file in the working directory bounds a letter file at 16 KB. 2000 Short letters go
    // past it, and 3 stay within it.
    std::ofstream(path("QVLetters.INI")) << "[QVLetters]\nMaxLetterFileKB=16\n";
    const std::vector<std::string> args{"--port",    "0",          "--output", "out",        "--templates",
                                        path("tpl"), "--base-dir", "base",     "--settings", path("l.XEC")};
    Program p = startProgram("qvletters-service", args, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    auto r = askPort(p.port, manyLetters("Big.PDF", "Short", 2000));
    EXPECT_EQ(r->resultCode, 13);
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"Output file not written"});
    // The refused file is not left in the output folder, even in part.
    EXPECT_TRUE(fs::is_empty(path("out")));
    EXPECT_TRUE(anyLineHas(historyOf(p.port), "Letter file not written: "));
    r = askPort(p.port, manyLetters("Small.PDF", "Short", 3));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(files("out"), std::vector<std::string>{"Small.PDF"});
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);

    // The INI and the small file are removed so that the second run has no KB bound and starts
    // with an empty output folder.
    fs::remove(path("QVLetters.INI"));
    fs::remove(path("out/Small.PDF"));
    // This time the bound is the process's file-size limit of 32768. The write itself fails, both
    // for a named file and for the temporary file used when the name is empty.
    p = startProgramWithFileLimit("qvletters-service", args, dir_, 32768);
    ASSERT_GT(p.port, 0) << p.firstLine;
    for (const char* name : {"Full.PDF", ""}) { // named, and a temporary file
        SCOPED_TRACE(name);
        r = askPort(p.port, manyLetters(name, "Short", 2000));
        EXPECT_EQ(r->resultCode, 13);
        EXPECT_TRUE(fs::is_empty(path("out")));
    }
    EXPECT_TRUE(anyLineHas(historyOf(p.port), "File too large"));
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
}

// A stop (SIGTERM or Shutdown) ends a print in progress, which keeps no file.
TEST_F(LettersServiceTest, ProgramStopsDuringALongPrint) {
    // Each letter runs to the line limit without drawing, so the print would run for minutes.
    std::string spin;
    for (int i = 0; i < 1000; ++i)
        spin += "PENSIZE=2\n";
    // The template includes itself twice after 1000 lines that draw nothing, so the lines multiply
    // far past any print that could finish in the test's time.
    std::ofstream(path("tpl/Spin.QLT")) << spin << "INCLUDE=Spin.QLT\nINCLUDE=Spin.QLT\n";
    const std::vector<std::string> args{"--port",    "0",          "--output",    "out",       "--templates",
                                        path("tpl"), "--settings", path("l.XEC"), "--log-dir", dir_};
    for (const bool signal : {true, false}) {
        SCOPED_TRACE(signal ? "SIGTERM" : "Shutdown");
        // The log is removed before each start, so the wait below sees only this run's "Letter
        // FileName" line.
        fs::remove(path("QVLettersSvc.LOG"));
        Program p = startProgram("qvletters-service", args, dir_);
        ASSERT_GT(p.port, 0) << p.firstLine;
        std::unique_ptr<XQVResponse> answer;
        // The request runs on its own thread because its answer comes only when the stop ends the
        // print.
        std::thread client([&] { answer = askPort(p.port, manyLetters("Spin.PDF", "Spin", 5000)); });
        // The print has begun once its request is logged.
        for (int i = 0;
             i < 500 && readFile(path("QVLettersSvc.LOG")).find("Letter FileName") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // stopProgram sends SIGTERM when signal is true and a Shutdown request otherwise, and
        // returns the exit status.
        EXPECT_EQ(stopProgram(p, signal), 0);
        client.join();
        // The client must have had an answer, and the answer is 13.
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->resultCode, 13);
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_NE(readFile(path("QVLettersSvc.LOG")).find("the service is stopping"), std::string::npos);
    }
}

} // namespace
