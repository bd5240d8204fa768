// The reports service end to end: the listener, the connection threads and the
// dispatcher over loopback, and the service programs themselves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/net/TcpConnection.h"
#include "service/ServiceHost.h"
#include "service/Xqvdispatch.h"
#include "service/Xqvlistener.h"
#include "service/Xqvsocket.h"
#include "service/reports/Qvreports1.h"
#include "service_e2e.h"
#include "service_support.h"

namespace {

using namespace servicetest;

// Reads a report data file from the shared test data folder under reports/.
std::string fixture(const std::string& name) {
    return readFile(std::string(QV_TEST_DATA) + "/reports/" + name);
}

// Fixture that serves a reports ServiceHost over loopback, with PDF output into the test
// directory's out folder.
class ServiceTest : public ServingTest {
protected:
    ServiceTest() : ServingTest(ServiceFlavour::Reports) {}
    void SetUp() override {
        ServingTest::SetUp();
        host->reports().setOutputDir(path("out"));
        host->reports().setOutputPDFs(true);
    }
    // Every request served over loopback goes through the reports dispatcher of this fixture's
    // host.
    std::unique_ptr<XQVResponse> dispatch(XQVRequest& r) override {
        return qvReportsProcessRequest(*host, r);
    }
};

// One table row: a trace name, the request, the expected result code and the expected result
// lines.
struct OpCase {
    const char* name;
    XQVRequest request;
    int code;
    std::vector<std::string> lines;
};

// Each kind of answer over a real connection: framework operations, pings, errors, reports and the
// printer list. The request count and the history lines are checked afterwards.
TEST_F(ServiceTest, AnswersEveryKindOfOperationOverLoopback) {
    host->reports().getPrinters().add("Laser 1");
    host->reports().getPrinters().add("Laser 2");
    serve();
    const std::string invalid = "Invalid QVReports listener opCode: '";
    // Op codes are matched exactly. A leading blank or lower case makes them unknown (code 1), and
    // PrintMRS with only two parameters is answered 10.
    const std::vector<OpCase> cases = {
        {"version", makeRequest("GetAppVersion"), 0, {"2.1.0"}},
        {"ping", makeRequest("-1"), 0, {}},
        {"information", makeRequest("-2"), 0, {"QVReports test"}},
        {"blank before -1", makeRequest(" -1"), 1, {invalid + " -1'"}},
        {"no such code", makeRequest("Print"), 1, {invalid + "Print'"}},
        {"case matters", makeRequest("printmrs", {"t", "f", ""}), 1, {invalid + "printmrs'"}},
        {"too few parameters", makeRequest("PrintMRS", {"t", "f"}), 10, {"Invalid parameter(s)"}},
        {"status list without data", makeRequest("PrintNewApps", {"t", "none.txt", ""}), 0, {}},
        {"version-5 summary sheet",
         makeRequest("PrintBDS", {"t", "bsk.txt", "",
                                  "<>BoardingDataSheet<>\x1c"
                                  "classificationData\x18\x1c"
                                  "version\x18"
                                  "5\x1d\x1d"}),
         0,
         {}},
        {"printers", makeRequest("ListPrinters"), 0, {"Laser 1", "Laser 2"}},
    };
    // Counts the requests that reach the dispatcher. "-1" and "-2" are answered without being
    // counted, as the total checks below show.
    int dispatched = 0;
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ask(c.request);
        EXPECT_EQ(r->resultCode, c.code);
        EXPECT_EQ(r->resultLines, c.lines);
        if (c.request.opCode != "-1" && c.request.opCode != "-2") ++dispatched;
    }
    // A status list with no data writes no document at all.
    EXPECT_FALSE(fs::exists(path("out/none.PDF")));
    // The version-5 sheet is a TIFF whatever the settings say.
    EXPECT_TRUE(fs::exists(path("out/bsk.TIF")));
    // The app's counter and the label on the host agree, and neither counts the two pings.
    EXPECT_EQ(host->app().getTotalReqs(), dispatched);
    EXPECT_EQ(host->labels().get(HostLabel::TotalRequests).text, std::to_string(dispatched));
    // After each call the host no longer holds a current request.
    EXPECT_EQ(host->currentRequest(), nullptr);
    // The expected pieces include the marker bytes that history() keeps inside each line.
    const auto lines = history();
    EXPECT_TRUE(anyLineHas(lines, "Connection from \x1b"
                                  "127.0.0.1:"));
    EXPECT_TRUE(anyLineHas(lines, "\x1b"
                                  "Processing Request: \x1c"
                                  "GetAppVersion"));
    EXPECT_TRUE(anyLineHas(lines, "\x1b"
                                  "Request Complete: \x1d"
                                  "Error code 10"));
    EXPECT_TRUE(anyLineHas(lines, "\x1d"
                                  "Error Desc: Invalid parameter(s)"));
    EXPECT_TRUE(anyLineHas(lines, "\x1b"
                                  "Request Complete: Success"));
}

// A report of each family is written into the output folder. Failed writes and names leaving the
// folder are answered 13.
TEST_F(ServiceTest, PrintsReportsIntoTheOutputFolder) {
    serve();
    auto r =
        ask(makeRequest("PrintNewApps", {"New applications", "apps.txt", "", fixture("PrintNewApps.txt")}));
    EXPECT_EQ(r->resultCode, 0);
    // qpdf --check exits 0 only for a well-formed PDF.
    EXPECT_EQ(std::system(("qpdf --check " + path("out/apps.PDF") + " >/dev/null 2>&1").c_str()), 0);
    // A file name with no extension gets .PDF added, so "summary" becomes summary.PDF.
    r = ask(makeRequest("PrintAppStatusSummary",
                        {"Summary", "summary", "", fixture("PrintAppStatusSummary.txt")}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(std::system(("qpdf --check " + path("out/summary.PDF") + " >/dev/null 2>&1").c_str()), 0);
    // Every family's class prints on this road too, not only the status lists.
    r = ask(makeRequest("PrintLAR", {"Register", "lar.txt", "", fixture("PrintLAR.txt")}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(std::system(("qpdf --check " + path("out/lar.PDF") + " >/dev/null 2>&1").c_str()), 0);
    // The test page is the page stream itself.
    r = ask(makeRequest("PrintTest", {"Test", "test.txt", ""}));
    EXPECT_EQ(r->resultCode, 0);
    const std::string page = readFile(path("out/test.PDF"));
    EXPECT_FALSE(page.empty());
    // The file is not empty yet does not start with a PDF header, as a bare page stream would not.
    EXPECT_NE(page.rfind("%PDF", 0), 0u);
    // A document that cannot be written is an error line and answered 13.
    fs::create_directory(path("out/blocked.PDF"));
    r = ask(makeRequest("PrintNewApps", {"t", "blocked.txt", "", fixture("PrintNewApps.txt")}));
    EXPECT_EQ(r->resultCode, 13);
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"Output file not written"});
    EXPECT_TRUE(anyLineHas(historyText(), "PrintNewApps failed: Output file not written: "));
    // A file name that leaves the output folder is refused, and answered so.
    r = ask(makeRequest("PrintNewApps", {"t", "../escape.txt", "", fixture("PrintNewApps.txt")}));
    EXPECT_EQ(r->resultCode, 13);
    EXPECT_FALSE(fs::exists(path("escape.PDF")));
}

// Get and set of both setup maps, with saves to QVReports.XEC. GetAppInfo asked for no lines. The
// registration and monitor operations when no monitoring server is set.
TEST_F(ServiceTest, SetupInformationAndRegistrationOperations) {
    serve();
    auto r = ask(makeRequest("GetSystemSetupInfo"));
    ASSERT_EQ(r->resultLines.size(), 1u);
    EXPECT_NE(r->resultLines[0].find("ServerTimeout"), std::string::npos);
    // Setting the framework's settings saves the store file.
    EXPECT_FALSE(fs::exists(path("QVReports.XEC")));
    r = ask(makeRequest("SetSystemSetupInfo", {r->resultLines[0]}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(r->resultLines.empty());
    EXPECT_TRUE(fs::exists(path("QVReports.XEC")));

    fs::create_directory(path("elsewhere"));
    r = ask(makeRequest("GetGeneralSetupInfo"));
    ASSERT_EQ(r->resultLines.size(), 1u);
    EXPECT_NE(r->resultLines[0].find(path("out")), std::string::npos);
    std::string map = r->resultLines[0];
    // Only the output folder in the map text is changed; every other value goes back as it came.
    map.replace(map.find(path("out")), path("out").size(), path("elsewhere"));
    EXPECT_EQ(ask(makeRequest("SetGeneralSetupInfo", {map}))->resultCode, 0);
    EXPECT_EQ(host->reports().getOutputDir(), path("elsewhere"));
    // Reloading the store proves the new folder was written to disk, not only held in memory.
    EXPECT_TRUE(host->store().load(path("QVReports.XEC")));
    EXPECT_EQ(host->store().readString("OutputDir", ""), path("elsewhere"));

    // GetAppInfo: the information line first.
    r = ask(makeRequest("GetAppInfo", {"0", "0"}));
    ASSERT_EQ(r->resultLines.size(), 1u);
    EXPECT_NE(r->resultLines[0].find("TotalReqs"), std::string::npos);

    // No monitoring server configured: each call is logged and answers 0 without lines.
    for (const char* op : {"RegisterNow", "MonPing", "MonRegister", "MonAlive", "MonUnregister"}) {
        SCOPED_TRACE(op);
        r = ask(makeRequest(op));
        EXPECT_EQ(r->resultCode, 0);
        EXPECT_TRUE(r->resultLines.empty());
    }
    EXPECT_TRUE(anyLineHas(history(), "\x1b"
                                      "RegisterNow opCode received"));
}

// A host with no output folder answers a print with 12 before the operation runs.
TEST_F(ServiceTest, MissingOutputFolderIsCode12) {
    ServiceHostOptions o;
    o.storeFile = path("other.XEC");
    ServiceHost bare(o);
    XQVRequest req = makeRequest("PrintOverride", {"t", "o.txt", ""});
    auto r = qvReportsProcessRequest(bare, req);
    EXPECT_EQ(r->resultCode, 12);
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"Output folder not found"});
}

// GetAppInfo's two parameters are how many history lines are wanted and the first running number
// still needed. The answer is the information line followed by lines from that number on, newest
// last, and at most as many as wanted.
TEST_F(ServiceTest, GetAppInfoMapsRunningNumbersOntoTheLinesHeld) {
    auto info = [&](const std::string& wanted, const std::string& seen) {
        XQVRequest req = makeRequest("GetAppInfo", {wanted, seen});
        return qvReportsProcessRequest(*host, req)->resultLines;
    };
    host->app().setHistoryOff(false);
    const int64_t before = host->history().tag();
    // Each added line's text carries the running number tag() had before the add. The history then
    // has numbers up to 98.
    for (int64_t n = before; n < 99; ++n)
        host->history().add("line " + std::to_string(n));
    // The call's own "Processing Request" line is number 99.
    auto lines = info("10", "95");
    ASSERT_EQ(lines.size(), 6u); // the information line, then the history
    lines.erase(lines.begin());
    EXPECT_EQ(lines[0], "line 95");
    EXPECT_NE(lines[4].find("Processing Request: GetAppInfo"), std::string::npos); // markers stripped
    for (int64_t n = host->history().tag(); n < 200; ++n)
        host->history().add("line " + std::to_string(n));
    // With everything from 0 to 200 available, wanting 3 gives the newest three, numbers 198 to
    // 200.
    lines = info("3", "0"); // numbers 198..200
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "line 198");
    // A first number past the newest, no lines wanted, or values that do not convert all give the
    // information line alone.
    EXPECT_EQ(info("10", "300").size(), 1u);
    EXPECT_EQ(info("0", "0").size(), 1u);
    EXPECT_EQ(info("x", "y").size(), 1u); // unconvertible: 0 lines wanted

    // Beyond what the list holds: numbers no longer kept are skipped.
    for (int i = 0; i < 5200; ++i)
        host->app().logMsg("more " + std::to_string(i));
    const int64_t tag = host->history().tag();
    lines = info(std::to_string(tag + 10), "0");
    // Asking for more than exist from number 0 gives all kHistoryLines lines still held, plus the
    // information line.
    EXPECT_EQ(lines.size(), XAppObj::kHistoryLines + 1);
    EXPECT_EQ(host->history().count(), XAppObj::kHistoryLines);
}

// An operation that throws still counts as a request and still clears the current request. Over a
// connection it ends that connection without a reply.
TEST_F(ServiceTest, EveryCallCountsAndClearsTheCurrentRequest) {
    // Static so the operation table outlives the calls and needs no capture.
    static const XQVOperation kThrowing[] = {
        {"Boom", [](ServiceHost&, const XQVRequest&, XQVResponse&) { throw std::runtime_error("boom"); }},
    };
    XQVRequest req = makeRequest("Boom");
    // The exception passes out of xqvProcessRequest to the caller.
    EXPECT_THROW(xqvProcessRequest(*host, req, kThrowing), std::runtime_error);
    EXPECT_EQ(host->app().getTotalReqs(), 1);
    EXPECT_EQ(host->currentRequest(), nullptr);
    XQVRequest bad = makeRequest("Nope");
    // Unknown op codes are answered 1 and still counted, so the total reaches 2.
    EXPECT_EQ(xqvProcessRequest(*host, bad, kThrowing)->resultCode, 1);
    EXPECT_EQ(host->app().getTotalReqs(), 2);

    // Over the wire a failing operation ends the connection without a reply.
    serve({}, [this](XQVRequest& r) { return xqvProcessRequest(*host, r, kThrowing); });
    auto r = ask(makeRequest("Boom"));
    // -1 is what the client side gives when the connection closes without a reply.
    EXPECT_EQ(r->resultCode, -1);
    EXPECT_TRUE(anyLineHas(historyText(), "): boom"));
}

// With log detail on, the op code, the data size, an excerpt of at most 40 data bytes and each
// result line are logged.
TEST_F(ServiceTest, DetailLinesShowTheFirst40DataBytesAndTheResult) {
    host->app().setLogDetail(true);
    // 7 bytes with control characters, then 50 z's: 57 bytes in all.
    std::string data = "AB\x1c\x05\x18\r\n";
    data += std::string(50, 'z');
    XQVRequest req = makeRequest("GetAppVersion", {}, data);
    qvReportsProcessRequest(*host, req);
    const auto lines = history();
    EXPECT_TRUE(anyLineHas(lines, "\x1f"
                                  "Request opCode=GetAppVersion"));
    EXPECT_TRUE(anyLineHas(lines, "\x1f Buffer size: 57"));
    // Control bytes are shown as printable characters, with CR and LF spelled out. The 7 data
    // bytes and 33 z's make the 40 shown.
    EXPECT_TRUE(anyLineHas(lines, "\x1f Buffer: AB{,=(CR)(LF)" + std::string(33, 'z')));
    // A 34th z would mean more than 40 bytes were shown.
    EXPECT_FALSE(anyLineHas(lines, std::string(34, 'z')));
    EXPECT_TRUE(anyLineHas(lines, "\x1f Res[0]=2.1.0"));
}

// Shutdown answers 0, marks the host, and lets the listener's run() end without a stop from
// outside.
TEST_F(ServiceTest, ShutdownStopsTheListener) {
    serve();
    auto r = ask(makeRequest("Shutdown"));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(r->resultLines.empty());
    EXPECT_EQ(host->shutdownMarker(), ServiceHost::kShutdownRequested);
    // Joining the serving thread only returns because run() ended after the Shutdown.
    serving.join(); // run() returns by itself
    const auto lines = history();
    EXPECT_TRUE(anyLineHas(lines, "\x1b"
                                  "Shutdown opCode received"));
    EXPECT_TRUE(anyLineHas(lines, "\x1b"
                                  "Shutdown initiated"));
}

// Six clients at once, and each gets its own answer. No two run the operation at the same time,
// and all six are counted.
TEST_F(ServiceTest, ConcurrentClientsAreServedOneAtATime) {
    // Static so that a lambda with no capture, stored in the static table, can reach them.
    static std::atomic<int> inside{0};
    static std::atomic<int> overlaps{0};
    static const XQVOperation kSlow[] = {
        {"Slow",
         [](ServiceHost&, const XQVRequest& req, XQVResponse& resp) {
             // fetch_add returns the previous count. Anything but 0 means another call was inside,
             // which counts as an overlap.
             if (inside.fetch_add(1) != 0) ++overlaps;
             // The sleep widens the time inside, so any overlap in serving would show.
             std::this_thread::sleep_for(std::chrono::milliseconds(30));
             resp.resultLines.push_back(req.params.items.at(0));
             --inside;
         }},
    };
    serve({}, [this](XQVRequest& r) { return xqvProcessRequest(*host, r, kSlow); });
    std::vector<std::thread> clients;
    std::vector<std::vector<std::string>> answers(6);
    // Each client sends its index and expects it back unchanged, so mixed-up replies would also
    // fail.
    for (int i = 0; i < 6; ++i)
        clients.emplace_back(
            [&, i] { answers[i] = ask(makeRequest("Slow", {std::to_string(i)}))->resultLines; });
    for (auto& t : clients)
        t.join();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(answers[i], std::vector<std::string>{std::to_string(i)});
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(host->app().getTotalReqs(), 6);
}

// A client that sends its request one byte at a time, until told to finish.
TEST_F(ServiceTest, SlowClientDoesNotHoldUpOthers) {
    XQVListenerOptions o;
    // A one-second wait between bytes is far above the 20 ms gaps the slow client leaves.
    o.limits.waitTimeout = 1000;
    o.limits.minDataRate = 0; // slow on purpose, and not dropped for it
    serve(o);
    std::atomic<bool> fastAnswered{false};
    std::string slowReply;
    bool slowSawFast = false;
    std::thread slow([&] {
        platform::TcpConnection c = connect();
        // The request's lines up to, but not including, the last blank line.
        const std::string head = "GetAppVersion\r\n0\r\n0\r\n";
        for (size_t i = 0; i < head.size(); ++i) {
            sendBytes(c, head.substr(i, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Keep trickling blank bytes of a last line until the other client has its answer.
        for (int i = 0; i < 250 && !fastAnswered; ++i) {
            sendBytes(c, "\r");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Recorded before the last byte, so it shows the fast answer came while the slow request
        // was still open.
        slowSawFast = fastAnswered;
        sendBytes(c, "\n");
        slowReply = readBytes(c, 1 << 16);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto r = ask(makeRequest("GetAppVersion"));
    fastAnswered = true;
    slow.join();
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"2.1.0"});
    EXPECT_TRUE(slowSawFast);
    EXPECT_EQ(slowReply.substr(0, 12), "0\r\n1\r\n2.1.0\r");
}

// A request still unfinished after the deadline is closed by the server, while other clients are
// still served.
TEST_F(ServiceTest, ClientThatNeverFinishesIsDroppedAtTheDeadline) {
    XQVListenerOptions o;
    o.limits.requestDeadline = 600;
    // The wait time-out is longer than the client's 20 ms gaps, so only the deadline can end this
    // connection.
    o.limits.waitTimeout = 2000; // the trickling client is never silent for this long
    serve(o);
    std::atomic<bool> closedByServer{false};
    std::thread endless([&] {
        platform::TcpConnection c = connect();
        // Sends one byte roughly every 20 ms. A read of 0 bytes after the socket turns readable
        // means the server closed it.
        for (int i = 0; i < 500; ++i) {
            const auto sent = c.sendAll("x", 1, kTestWaitMs);
            if (sent.sent == 0) break;
            if (c.waitReadable(20)) {
                char b[16];
                if (c.receive(b, sizeof b) == 0) {
                    closedByServer = true;
                    break;
                }
            }
        }
    });
    // Another client, which closes its side when its request is out, is answered meanwhile.
    platform::TcpConnection other = connect();
    sendBytes(other, "GetAppVersion\r\n0\r\n0\r\n\r\n");
    // Closing the sending side marks the request as whole.
    other.shutdownSend();
    EXPECT_EQ(readBytes(other, 1000), "0\r\n1\r\n2.1.0\r\n0\r\n\r\n");
    endless.join();
    EXPECT_TRUE(closedByServer);
    EXPECT_TRUE(anyLineHas(historyText(), "not complete within 600 ms: 127.0.0.1:"));
}

// A request past the byte bound is closed without a reply or a dispatch, so the request count
// stays 0.
TEST_F(ServiceTest, OversizedRequestIsDroppedWithoutReply) {
    XQVListenerOptions o;
    o.limits.maxRequestBytes = 1000;
    serve(o);
    platform::TcpConnection c = connect();
    // The single 5000-byte parameter alone is over the 1000-byte bound.
    sendBytes(c, "GetAppVersion\r\n1\r\n" + std::string(5000, 'p') + "\r\n0\r\n\r\n");
    EXPECT_EQ(readBytes(c, 100), "");
    EXPECT_TRUE(anyLineHas(historyText(), "larger than 1000 bytes: 127.0.0.1:"));
    EXPECT_EQ(host->app().getTotalReqs(), 0);
}

// A connection beyond the cap waits for its turn; past the bound on waiting ones, a
// connection is told the server is busy. Strangers are closed at once.
TEST_F(ServiceTest, SurplusConnectionsWaitAndStrangersAreClosedAtOnce) {
    XQVListenerOptions o;
    o.maxConnections = 1;
    o.maxWaiting = 1;
    o.limits.waitTimeout = kTestWaitMs; // the first request stays open until it is sent whole
    // listen() rather than serve(): the test accepts connections itself with acceptOnce, which
    // fixes the order in which they arrive.
    listen(o);
    platform::TcpConnection first = connect();
    // One byte keeps the first request open, so it holds the only slot.
    sendBytes(first, "G");
    ASSERT_TRUE(listener->acceptOnce(kTestWaitMs));
    platform::TcpConnection second = connect();
    sendBytes(second, "GetAppVersion\r\n0\r\n0\r\n\r\n");
    second.shutdownSend();
    // The second, complete request cannot be served yet and is counted as waiting.
    ASSERT_TRUE(listener->acceptOnce(kTestWaitMs));
    EXPECT_EQ(listener->waitingConnections(), 1u);
    platform::TcpConnection third = connect();
    ASSERT_TRUE(listener->acceptOnce(kTestWaitMs));
    // The third connection is past the waiting bound and is answered 11 with the busy line, then
    // closed.
    EXPECT_EQ(readBytes(third, 1000),
              "11\r\n1\r\nServer busy: 1 connections waiting; try again later\r\n0\r\n\r\n");
    EXPECT_TRUE(anyLineHas(historyText(), "Connection waits for a slot: 127.0.0.1:"));
    EXPECT_TRUE(anyLineHas(historyText(), "Connection refused, Server busy: 1 connections waiting"));
    // Completing the first request frees the slot once it is answered.
    sendBytes(first, "etAppVersion\r\n0\r\n0\r\n\r\n");
    first.shutdownSend();
    EXPECT_EQ(readBytes(first, 100), "0\r\n1\r\n2.1.0\r\n0\r\n\r\n");
    // The waiting one is served once the first has ended.
    for (int i = 0; i < 250 && listener->waitingConnections() > 0; ++i)
        listener->acceptOnce(20);
    EXPECT_EQ(readBytes(second, 100), "0\r\n1\r\n2.1.0\r\n0\r\n\r\n");
    EXPECT_EQ(host->app().getTotalReqs(), 2);
    listener->stop();

    XQVListenerOptions only;
    // The list leaves out the loopback address, so the test's own connection is refused.
    only.allowedPeers = {"10.9.8.7"};
    listen(only);
    platform::TcpConnection stranger = connect();
    ASSERT_TRUE(listener->acceptOnce(kTestWaitMs));
    // An empty read: the refused peer is closed without any reply.
    EXPECT_EQ(readBytes(stranger, 100), "");
    EXPECT_TRUE(anyLineHas(historyText(), "peer not allowed: 127.0.0.1:"));
}

// ---- the programs ------------------------------------------------------------------

TEST_F(ServiceTest, ReportsProgramStopsOnSigtermAndOnShutdown) {
    // The program logs into dir_, where QVReportsSvc.LOG is read after it stops.
    const std::vector<std::string> args{"--port",        "0",         "--output", "out", "--settings",
                                        path("svc.XEC"), "--log-dir", dir_};
    Program p = startProgram("qvreports-service", args, dir_);
    ASSERT_GT(p.pid, 0);
    ASSERT_GT(p.port, 0) << p.firstLine;
    // The first line names the address and port; startProgram takes the port from it.
    EXPECT_EQ(p.firstLine.rfind("qvreports-service listening on 127.0.0.1:", 0), 0u);
    auto r =
        askPort(p.port, makeRequest("PrintNewApps", {"Apps", "applist", "", fixture("PrintNewApps.txt")}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_TRUE(fs::exists(path("out/applist.PDF")));
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
    const std::string log = readFile(path("QVReportsSvc.LOG"));
    EXPECT_NE(log.find("Processing Request: PrintNewApps"), std::string::npos) << log;
    EXPECT_NE(log.find("QVReports stopped"), std::string::npos) << log;

    // A second start with the same arguments shows Shutdown over the wire also ends the program
    // with status 0.
    p = startProgram("qvreports-service", args, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    EXPECT_EQ(askPort(p.port, makeRequest("Shutdown"))->resultCode, 0);
    EXPECT_EQ(waitExit(p.pid), 0);
}

// Whatever name a client gives, the document lands inside the output folder, under the
// name with the ".PDF" rule applied to the bare name, and is the owner's alone.
TEST_F(ServiceTest, ReportsProgramWritesDocumentsInsideTheOutputFolderOnly) {
    // The output folder is nested so that anything written beside it, in srv, would show in the
    // listing below.
    fs::create_directories(path("srv/reports"));
    Program p = startProgram("qvreports-service",
                             {"--port", "0", "--output", "srv/reports", "--settings", path("svc.XEC")}, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    // Given names and the file each should yield. The extension is replaced by .PDF only where
    // there is one. "." gives no document and is answered 13.
    const struct {
        const char* given;
        const char* written; // nullptr: no document (answered 13)
    } cases[] = {{"x", "x"},     {"ab", "ab"},     {"abc", "abc"},          {".", nullptr},
                 {"-rf", "-rf"}, {"abcd", "abcd"}, {"name.txt", "name.PDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto r = askPort(p.port, makeRequest("PrintLAR", {"T", c.given, "", fixture("PrintLAR.txt")}));
        EXPECT_EQ(r->resultCode, c.written ? 0 : 13);
        if (!c.written) continue;
        const std::string file = path("srv/reports/") + c.written;
        EXPECT_EQ(std::system(("qpdf --check '" + file + "' >/dev/null 2>&1").c_str()), 0);
        // Each document is readable and writable by its owner only.
        EXPECT_EQ(modeOf(file), 0600u);
    }
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
    std::vector<std::string> outside, inside;
    for (const auto& e : fs::directory_iterator(path("srv")))
        outside.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(path("srv/reports")))
        inside.push_back(e.path().filename().string());
    std::sort(inside.begin(), inside.end());
    // srv holds only the output folder, so no name wrote outside it.
    EXPECT_EQ(outside, std::vector<std::string>{"reports"});
    // Exactly the six documents expected are inside, and nothing from ".".
    EXPECT_EQ(inside, (std::vector<std::string>{"-rf", "ab", "abc", "abcd", "name.PDF", "x"}));
}

// A disk that fills while a report is written: no partial file, an error line, answer 13.
TEST_F(ServiceTest, ReportsProgramAnswers13ForADocumentTheDiskCannotTake) {
    // A file-size limit of 4096 is too small for the LAR report but enough for the test page.
    Program p = startProgramWithFileLimit(
        "qvreports-service", {"--port", "0", "--output", "out", "--settings", path("svc.XEC")}, dir_, 4096);
    ASSERT_GT(p.port, 0) << p.firstLine;
    auto r = askPort(p.port, makeRequest("PrintLAR", {"T", "lar.txt", "", fixture("PrintLAR.txt")}));
    EXPECT_EQ(r->resultCode, 13);
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"Output file not written"});
    // The failed document leaves no partial file.
    EXPECT_TRUE(fs::is_empty(path("out")));
    EXPECT_TRUE(anyLineHas(historyOf(p.port), "PrintLAR failed: Output file not written: "));
    // A document that fits is written as before.
    r = askPort(p.port, makeRequest("PrintTest", {"Test", "test.txt", ""}));
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_GT(fs::file_size(path("out/test.PDF")), 0u);
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
}

// No port, a port above 65535, and --help: the first two exit with status 2; --help prints usage
// and exits 0.
TEST_F(ServiceTest, ProgramWithoutPortRefusesToStart) {
    Program p = startProgram("qvreports-service", {"--settings", path("none.XEC")}, dir_);
    ASSERT_GT(p.pid, 0);
    EXPECT_EQ(waitExit(p.pid), 2);
    p = startProgram("qvreports-service", {"--port", "70000"}, dir_);
    EXPECT_EQ(waitExit(p.pid), 2);
    p = startProgram("qvreports-service", {"--help"}, dir_);
    EXPECT_EQ(p.firstLine.rfind("Usage: qvreports-service", 0), 0u);
    EXPECT_EQ(waitExit(p.pid), 0);
}

// The letters program answers framework operations with its own version. It rejects a reports
// operation as unknown, with code 1.
TEST_F(ServiceTest, LettersProgramAnswersTheFrameworkOperations) {
    Program p = startProgram("qvletters-service", {"--port", "0", "--settings", path("l.XEC")}, dir_);
    ASSERT_GT(p.port, 0) << p.firstLine;
    EXPECT_EQ(askPort(p.port, makeRequest("GetAppVersion"))->resultLines, std::vector<std::string>{"1.0.0"});
    auto r = askPort(p.port, makeRequest("PrintTest", {"t", "f", ""}));
    EXPECT_EQ(r->resultCode, 1);
    EXPECT_EQ(r->resultLines, std::vector<std::string>{"Invalid QVLetters listener opCode: 'PrintTest'"});
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(waitExit(p.pid), 0);
}

} // namespace
