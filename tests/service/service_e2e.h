#pragma once
// The end-to-end tests' pieces: requests, a service host served over loopback, and the
// service programs of the build's bin/ folder (start one in a folder, read the port
// from its first line, ask it, wait for its end).
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/net/TcpConnection.h"
#include "service/ServiceHost.h"
#include "service/Xqvlistener.h"
#include "service/Xqvsocket.h"
#include "service_support.h"

extern char** environ;

namespace servicetest {

inline XQVRequest makeRequest(const std::string& opCode, const std::vector<std::string>& params = {},
                              const std::string& data = "") {
    XQVRequest r;
    r.opCode = opCode;
    for (const auto& p : params)
        r.params.add(p);
    r.data = data;
    r.dataLength = static_cast<int>(data.size());
    return r;
}

// One letter's map text: its template and the name it greets.
inline std::string letter(const std::string& templateName, const std::string& name) {
    return "\x1C"
           "QVLTemplateName\x18" +
           templateName + "\x05 FirstName\x18" + name + "\x1D";
}

// The letter templates the letters tests print with: "Short" (LETTER) and "Legal".
inline void writeTemplates(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Short.QLT") << "TEXT=Short letter for [FirstName]\n";
    std::ofstream(folder + "/Legal.QLT") << "PAPERSIZE=LEGAL\nTEXT=Legal letter for [FirstName]\n";
}

inline bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

struct Program {
    pid_t pid = -1;
    int out = -1;
    std::string firstLine;          // the "listening on" line, else the first line printed
    std::vector<std::string> lines; // what was printed up to that line
    int port = 0;
};

inline Program startProgram(const std::string& name, const std::vector<std::string>& args,
                            const std::string& cwd) {
    Program p;
    int fds[2];
    if (::pipe(fds) != 0) return p;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    const std::string exe = std::string(QV_BINARY_DIR) + "/bin/" + name;
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&p.pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    p.out = fds[0];
    if (rc != 0) {
        p.pid = -1;
        return p;
    }
    platform::TcpConnection pipeReader(fds[0]); // reads the pipe with a time-out
    p.out = -1;
    // Lines up to the one that says where the program listens (or to the end).
    std::string line;
    char ch;
    while (pipeReader.waitReadable(kTestWaitMs) && ::read(pipeReader.fd(), &ch, 1) == 1) {
        if (ch != '\n') {
            line += ch;
            continue;
        }
        p.lines.push_back(line);
        if (line.find(" listening on ") != std::string::npos) break;
        line.clear();
    }
    if (!line.empty() && (p.lines.empty() || p.lines.back() != line)) p.lines.push_back(line);
    p.firstLine = p.lines.empty() ? std::string() : p.lines.back();
    if (p.firstLine.find(" listening on ") == std::string::npos && !p.lines.empty()) p.firstLine = p.lines[0];
    const size_t colon = p.firstLine.rfind(':');
    if (colon != std::string::npos) p.port = std::atoi(p.firstLine.c_str() + colon + 1);
    return p;
}

// A program whose files stop at `bytes`: a write past it fails (EFBIG, as a full disk
// fails with ENOSPC) instead of raising SIGXFSZ, which stays ignored across the spawn.
inline Program startProgramWithFileLimit(const std::string& name, const std::vector<std::string>& args,
                                         const std::string& cwd, rlim_t bytes) {
    const auto before = ::signal(SIGXFSZ, SIG_IGN);
    Program p = startProgram(name, args, cwd);
    ::signal(SIGXFSZ, before);
    const struct rlimit limit { bytes, bytes };
    if (p.pid > 0 && ::prlimit(p.pid, RLIMIT_FSIZE, &limit, nullptr) != 0) p.port = 0;
    return p;
}

// The program's history lines (GetAppInfo), its log as a client sees it.
inline std::vector<std::string> historyOf(int port) {
    XQVSocket socket(nullptr, "127.0.0.1", port);
    XQVRequest r;
    r.opCode = "GetAppInfo";
    r.params.add("5000");
    r.params.add("0");
    return xqvMakeRequest(socket, r)->resultLines;
}

// The exit code, or -1 when the program did not end within the test's wait.
inline int waitExit(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// How long a test waits for an answer: a printing request in a sanitizer build on a busy
// machine can take longer than a client's usual wait. The wait ends with the answer.
inline constexpr uint32_t kTestAnswerMs = 120000;

inline std::unique_ptr<XQVResponse> askPort(int port, const XQVRequest& request) {
    XQVSocket socket(nullptr, "127.0.0.1", port);
    socket.setTimeout(kTestAnswerMs);
    return xqvMakeRequest(socket, request);
}

// Stops the program by SIGTERM, or else by the Shutdown operation, and waits for its
// end: its exit code, -1 when it did not end, -2 when Shutdown was not answered 0.
inline int stopProgram(const Program& p, bool signal) {
    if (signal)
        ::kill(p.pid, SIGTERM);
    else if (askPort(p.port, makeRequest("Shutdown"))->resultCode != 0)
        return -2;
    return waitExit(p.pid);
}

// A service host of one flavour with its "out" folder, served over loopback.
class ServingTest : public TempFolderTest {
protected:
    explicit ServingTest(ServiceFlavour flavour) : flavour_(flavour) {}
    // The service's dispatcher.
    virtual std::unique_ptr<XQVResponse> dispatch(XQVRequest& request) = 0;

    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directory(path("out"));
        ServiceHostOptions o;
        o.flavour = flavour_;
        o.version = "2.1.0";
        o.storeFile = path(appNameOf(flavour_) + ".XEC");
        host = std::make_unique<ServiceHost>(o);
        host->install();
    }
    void TearDown() override {
        stopServing();
        listener.reset();
        host.reset();
        TempFolderTest::TearDown();
    }

    // Listens on an ephemeral loopback port with the given dispatcher (default: the
    // service's own).
    void listen(XQVListenerOptions options = {}, XQVRequestProcessor processor = {}) {
        if (!processor) processor = [this](XQVRequest& r) { return dispatch(r); };
        options.infoText = appNameOf(flavour_) + " test";
        if (options.limits.waitTimeout == XQVServerLimits{}.waitTimeout) options.limits.waitTimeout = 100;
        listener = std::make_unique<XQVListener>(*host, processor);
        std::string why;
        ASSERT_TRUE(listener->open(options, &why)) << why;
    }
    void serve(XQVListenerOptions options = {}, XQVRequestProcessor processor = {}) {
        listen(std::move(options), std::move(processor));
        serving = std::thread([this] { listener->run([this] { return !stop.load(); }, 20); });
    }
    void stopServing() {
        stop = true;
        if (serving.joinable()) serving.join();
        if (listener) listener->stop();
    }
    std::unique_ptr<XQVResponse> ask(const XQVRequest& request) {
        XQVSocket socket(nullptr, "127.0.0.1", listener->port());
        socket.setTimeout(kTestAnswerMs);
        return xqvMakeRequest(socket, request);
    }
    platform::TcpConnection connect() {
        platform::TcpConnection c;
        std::string why;
        EXPECT_TRUE(c.connect("127.0.0.1", listener->port(), kTestWaitMs, &why)) << why;
        return c;
    }
    // The history lines without their stamps.
    std::vector<std::string> history() const {
        std::vector<std::string> out;
        for (const std::string& line : host->history().lines())
            out.push_back(line.substr(20));
        return out;
    }
    // The history as one text, line markers dropped: a long message's pieces join again.
    std::vector<std::string> historyText() const {
        std::string all;
        for (const std::string& line : history()) {
            all += '\n';
            for (char ch : line)
                if (ch < 26 || ch > 31) all += ch;
        }
        return {all};
    }

    std::unique_ptr<ServiceHost> host;
    std::unique_ptr<XQVListener> listener;
    std::thread serving;
    std::atomic<bool> stop{false};
    const ServiceFlavour flavour_;
};

} // namespace servicetest
