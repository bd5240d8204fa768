// The letters service program beside a monitoring server that never answers, or whose
// connect never completes: its registration at start, RegisterNow and a completion
// notice all wait on that server, yet another client is answered meanwhile, and a stop
// (SIGTERM or Shutdown) ends the program whatever the server does.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <memory>
#include <thread>

#include "platform/net/TcpConnection.h"
#include "platform/net/TcpListener.h"
#include "service/Xecutil.h"
#include "service_e2e.h"

namespace {

using namespace servicetest;

// A listening socket whose backlog is full, so that the system drops every further SYN:
// a connect to it neither succeeds nor fails until the connecting side gives up.
class UnreachableMonitor {
public:
    UnreachableMonitor() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ADD_FAILURE() << "cannot listen";
            return;
        }
        port_ = ntohs(a.sin_port);
        // Connections that are never accepted, until one is no longer completed.
        for (int i = 0; i < 16; ++i) {
            platform::TcpConnection c;
            if (!c.connect("127.0.0.1", port_, 300)) {
                full_ = true;
                break;
            }
            held_.push_back(std::move(c));
        }
    }
    ~UnreachableMonitor() {
        held_.clear();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    bool full() const { return full_; }

private:
    int fd_ = -1;
    int port_ = 0;
    bool full_ = false;
    std::vector<platform::TcpConnection> held_;
};

// A monitoring server that takes every connection and request and never answers: the
// system completes the connections and takes the bytes, nobody reads them.
class SilentMonitor {
public:
    SilentMonitor() {
        std::string why;
        EXPECT_TRUE(listener_.listen("127.0.0.1", 0, &why)) << why;
    }
    int port() const { return listener_.port(); }

private:
    platform::TcpListener listener_;
};

class MonitorStopTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(path("out"));
        writeTemplates(path("tpl"));
        // Registration at start, through the timers.
        std::ofstream(path("QVLetters.INI")) << "[QVLetters]\nRegisterAtStart=1\n";
    }
    // The settings store: the monitoring server at `port` with the longest time-out,
    // and completion notices on.
    void writeStore(int port) {
        XECUtil store(path("l.XEC"), "<Default>");
        store.writeString("ServerIPAddr", "127.0.0.1");
        store.writeInteger("ServerRNXPortalPort", port);
        store.writeInteger("ServerTimeout", XAppObj::kMaxServerTimeout);
        store.writeBool("SendComplete", true);
        ASSERT_TRUE(store.save(path("l.XEC"), true)) << store.getLastError();
    }
    void TearDown() override {
        if (running.pid > 0) { // a case that failed before its stop
            ::kill(running.pid, SIGKILL);
            ::waitpid(running.pid, nullptr, 0);
        }
        TempFolderTest::TearDown();
    }
    std::string log() const { return readFile(path("QVLettersSvc.LOG")); }
    // Waits (bounded) until the service log holds `text`.
    bool logged(const std::string& text) const {
        for (int i = 0; i < 500; ++i) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    Program running;
};

TEST_F(MonitorStopTest, WaitsOnTheMonitorHoldNoOtherClientAndEndWithTheStop) {
    SilentMonitor silent;
    UnreachableMonitor unreachable;
    ASSERT_TRUE(unreachable.full());
    struct Case {
        const char* name;
        int port;
        bool signal; // SIGTERM, else Shutdown
    };
    const Case cases[] = {
        {"silent, SIGTERM", silent.port(), true},
        {"silent, Shutdown", silent.port(), false},
        {"connect hangs, SIGTERM", unreachable.port(), true},
        {"connect hangs, Shutdown", unreachable.port(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("QVLettersSvc.LOG"));
        writeStore(c.port);
        Program& p = running;
        p = startProgram("qvletters-service",
                         {"--port", "0", "--output", "out", "--templates", path("tpl"), "--settings",
                          path("l.XEC"), "--log-dir", dir_},
                         dir_);
        ASSERT_GT(p.port, 0) << p.firstLine;
        // A print whose notice goes to the monitor, then a registration that waits on it.
        XQVRequest print =
            makeRequest("PrintLettersNow", {"Batch", "Batch.PDF", "Laser", letter("Short", "Ann")});
        EXPECT_EQ(askPort(p.port, print)->resultCode, 0);
        std::unique_ptr<XQVResponse> registered;
        std::thread client([&] { registered = askPort(p.port, makeRequest("RegisterNow")); });
        EXPECT_TRUE(logged("RegisterNow opCode received"));
        // Another client is answered meanwhile, within the stock client's time-out.
        XQVSocket other(nullptr, "127.0.0.1", p.port);
        other.setTimeout(XQVSocket::defaultTimeout);
        const auto version = xqvMakeRequest(other, makeRequest("GetAppVersion"));
        EXPECT_EQ(version->resultCode, 0) << (version->resultLines.empty() ? "" : version->resultLines[0]);

        const int exitCode = stopProgram(p, c.signal);
        EXPECT_EQ(exitCode, 0);
        if (exitCode != -2) p.pid = -1; // ended, or ended by the wait's SIGKILL
        client.join();
        // The registration's answer stays as it was: 0, the failure in the log.
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->resultCode, 0);
        const std::string text = log();
        EXPECT_NE(text.find("Register failed: -1"), std::string::npos) << text;
        EXPECT_NE(text.find("QVLetters stopped"), std::string::npos) << text;
    }
}

} // namespace
