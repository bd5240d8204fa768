// The reports service program under hostile and busy clients: requests that would cost
// many times their size, clients that trickle bytes, a burst from one address, requests
// cut short by a pause, many large requests at once, and a settings store that cannot
// be read. Memory is checked by a ceiling on the service process and by what it holds
// afterwards, never by time; the one time bound is the stock client's time-out, which a
// new address's requests must beat however many connections other addresses queue.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Poll.h"
#include "service/Xecutil.h"
#include "service/Xqvserverthread.h"
#include "service_e2e.h"
#include "xlib/Xmap.h"

namespace {

using namespace servicetest;

// GCC says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr size_t kMiB = size_t{1} << 20;
// A request as large as the service reads.
constexpr size_t kLargest = 64 * kMiB;

// A connection to the service on 127.0.0.1 from another loopback address, so that the
// service sees another peer.
platform::TcpConnection connectFrom(const std::string& source, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    platform::TcpConnection conn(fd);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return {};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 &&
        (errno != EINPROGRESS || !platform::pollReady(fd, POLLOUT, kTestWaitMs)))
        return {};
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return {};
    return conn;
}

// Sends the whole request, closes the sending side (unless keepOpen: the server then
// takes the request's end from the silence, as the stock client has it) and reads the
// answer. The answer's result code, or -1 when none came.
int exchange(platform::TcpConnection& c, std::string_view request, std::string* reply = nullptr,
             bool keepOpen = false) {
    const auto sent = c.sendAll(request.data(), request.size(), 4 * kTestWaitMs);
    if (sent.sent == request.size() && !keepOpen) c.shutdownSend();
    // A 64 MiB request takes a while to read on a busy machine: a generous bound.
    std::string got;
    char buf[4096];
    while (got.size() < (1 << 16) && c.waitReadable(12 * kTestWaitMs)) {
        const size_t n = c.receive(buf, sizeof buf);
        if (n == 0) break;
        got.append(buf, n);
    }
    if (reply) *reply = got;
    return got.empty() ? -1 : std::atoi(got.c_str());
}

const std::string kVersion = "GetAppVersion\r\n0\r\n0\r\n\r\n";

// Resident memory of a process, in bytes.
size_t residentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

class LimitsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directory(path("out"));
    }
    void TearDown() override {
        if (service.pid > 0) {
            ::kill(service.pid, SIGTERM);
            waitExit(service.pid);
        }
        TempFolderTest::TearDown();
    }
    // The reports service with its log in the test folder; ceiling: a bound on the
    // memory it may map for data (0: none).
    void start(size_t ceiling = 0, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--port",     "0",           "--output",  "out",
                                      "--settings", path("s.XEC"), "--log-dir", dir_};
        args.insert(args.end(), more.begin(), more.end());
        service = startProgram("qvreports-service", args, dir_);
        ASSERT_GT(service.port, 0) << service.firstLine;
        if (ceiling > 0) {
            const rlimit limit{ceiling, ceiling};
            ASSERT_EQ(::prlimit(service.pid, RLIMIT_DATA, &limit, nullptr), 0);
        }
    }
    int ask(const std::string& source, std::string_view request, std::string* reply = nullptr) {
        platform::TcpConnection c = connectFrom(source, service.port);
        if (!c.isOpen()) return -1;
        return exchange(c, request, reply);
    }
    // The service log's text: its lines without their stamps, joined, so that a message
    // cut into pieces reads whole again.
    std::string log() const {
        std::istringstream in(readFile(path("QVReportsSvc.LOG")));
        std::string all, line;
        while (std::getline(in, line))
            if (line.size() > 20) all += line.substr(20, line.find_last_not_of('\r') - 19);
        return all;
    }

    Program service;
};

// A whole request: the operation code, the count and the parameters, the data length,
// the empty file-name line and the data bytes.
std::string framed(const std::string& opCode, const std::vector<std::string>& params,
                   const std::string& data = "") {
    std::string r = opCode + "\r\n" + std::to_string(params.size()) + "\r\n";
    for (const std::string& p : params)
        r += p + "\r\n";
    return r + std::to_string(data.size()) + "\r\n\r\n" + data;
}

TEST_F(LimitsTest, RequestsOfEveryShapeStayWithinASmallMultipleOfTheirSize) {
    if (kSanitized) GTEST_SKIP() << "memory ceilings mean nothing under the sanitizer's allocator";
    start(768 * kMiB);
    // Each shape made when its turn comes: the test holds one 64 MiB request at a time.
    struct Shape {
        const char* name;
        std::function<std::string()> make;
        int code;
    };
    const std::vector<Shape> shapes = {
        {"empty lines, endless count",
         [] {
             std::string r = "PrintBDS\r\n2147483647\r\n";
             r.resize(kLargest, '\r');
             return r;
         },
         XQVServerThread::kRefused},
        {"empty parameters, whole frame",
         [] {
             const size_t n = kLargest - 32;
             std::string r = "PrintBDS\r\n" + std::to_string(n) + "\r\n";
             r.append(n, '\r');
             return r + "\r\n0\r\n\r\n";
         },
         XQVServerThread::kRefused},
        // As many parameters as the size allows: one per 16 bytes.
        {"short parameters",
         [] {
             return framed("GetAppVersion",
                           std::vector<std::string>(kLargest / 16 - 2048, std::string(14, 'p')));
         },
         0},
        {"one long parameter", [] { return framed("GetAppVersion", {std::string(kLargest - 64, 'q')}); }, 0},
        {"data bytes", [] { return framed("GetAppVersion", {}, std::string(kLargest - 64, 'd')); }, 0},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string request = s.make();
        ASSERT_LE(request.size(), kLargest);
        std::string reply;
        EXPECT_EQ(ask("127.0.0.2", request, &reply), s.code) << reply.substr(0, 200);
        if (s.code != 0) {
            EXPECT_EQ(reply.rfind("11\r\n1\r\nRequest refused: more than ", 0), 0u) << reply;
        }
    }
    EXPECT_EQ(ask("127.0.0.3", kVersion), 0);
    const std::string text = log();
    EXPECT_EQ(text.find("not answered"), std::string::npos) << text;
    EXPECT_EQ(text.find("Receive failed"), std::string::npos) << text;
}

TEST_F(LimitsTest, ManyLargeRequestsAtOnceStayWithinTheReadBudget) {
    if (kSanitized) GTEST_SKIP() << "memory ceilings mean nothing under the sanitizer's allocator";
    start(768 * kMiB);
    const std::string large = framed("GetAppVersion", {}, std::string(kLargest - 64, 'd'));
    constexpr int kClients = 31;
    std::vector<int> codes(kClients, -2);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            // Four peer addresses: one peer alone may not hold this many connections.
            codes[i] = ask("127.0.0." + std::to_string(2 + i % 4), large);
        });
    for (auto& t : clients)
        t.join();
    // Each is answered: served, or refused as busy when the read budget is spent (on a
    // busy machine all of them may be).
    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(codes[i] == 0 || codes[i] == XQVServerThread::kRefused) << codes[i];
    }
    // Served, and the memory given back.
    EXPECT_EQ(ask("127.0.0.9", kVersion), 0);
    // The last threads give their memory back after their clients have the answer.
    size_t resident = residentBytes(service.pid);
    for (int i = 0; i < 100 && resident >= 400 * kMiB; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        resident = residentBytes(service.pid);
    }
    EXPECT_LT(resident, 400 * kMiB); // it kept over 1 GB
    const std::string text = log();
    EXPECT_EQ(text.find("not answered"), std::string::npos) << text;
    EXPECT_EQ(text.find("Receive failed"), std::string::npos) << text;
}

// The count of requests served, as GetAppInfo gives it: it leaves out the GetAppInfo
// that asks, which counts once it is answered.
int totalReqs(int port) {
    XQVSocket socket(nullptr, "127.0.0.1", port);
    socket.setTimeout(kTestAnswerMs);
    const auto r = xqvMakeRequest(socket, makeRequest("GetAppInfo", {"0", "0"}));
    return r->resultLines.empty() ? -1 : std::atoi(XMap(r->resultLines[0]).get("TotalReqs").c_str());
}

// Clients that connect at once from `source`, each sending `request` when all are
// connected; how many were answered with result code 0.
int burst(const std::string& source, int port, int clients, std::string_view request, bool keepOpen) {
    std::vector<platform::TcpConnection> connections;
    for (int i = 0; i < clients; ++i)
        connections.push_back(connectFrom(source, port));
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (auto& c : connections)
        threads.emplace_back([&] {
            if (c.isOpen() && exchange(c, request, nullptr, keepOpen) == 0) ++answered;
        });
    for (auto& t : threads)
        t.join();
    return answered;
}

// The main client is one host: a burst of its requests waits for slots instead of being
// closed, and each is counted once. Its clients keep their side open, as the stock
// client does, so each holds its slot for the service's silence.
TEST_F(LimitsTest, BurstFromOneAddressIsAllAnsweredAndCounted) {
    start();
    const int before = totalReqs(service.port);
    ASSERT_GE(before, 0);
    constexpr int kClients = 100;
    EXPECT_EQ(burst("127.0.0.1", service.port, kClients, kVersion, true), kClients);
    EXPECT_EQ(totalReqs(service.port), before + 1 + kClients); // 1: the first GetAppInfo
    const std::string text = log();
    EXPECT_NE(text.find("Connection waits for a slot: 127.0.0.1:"), std::string::npos);
    EXPECT_EQ(text.find("Connection refused"), std::string::npos);
}

// Clients that trickle bytes from one address are cut by the minimum rate, and hold no
// more than their address's share of the slots: good clients of another address, one
// after the other or all at once, are all answered.
TEST_F(LimitsTest, TricklingClientsLeaveOtherPeersServed) {
    start();
    struct Case {
        const char* name;
        bool atOnce;
    };
    for (const Case c : {Case{"one after the other", false}, Case{"all at once", true}}) {
        SCOPED_TRACE(c.name);
        // 40 connections from one address, each sending a byte every 200 ms and coming
        // back when closed.
        std::atomic<bool> stop{false};
        std::vector<std::thread> drips;
        for (int i = 0; i < 40; ++i)
            drips.emplace_back([&] {
                while (!stop) {
                    platform::TcpConnection conn = connectFrom("127.0.0.1", service.port);
                    while (!stop && conn.isOpen()) {
                        if (conn.sendAll("G", 1, 200).sent != 1) break;
                        if (conn.waitReadable(200)) {
                            char b[64];
                            if (conn.receive(b, sizeof b) == 0) break;
                        }
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            });
        constexpr int kGood = 20;
        int answered = 0;
        if (c.atOnce) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the drips hold their slots
            answered = burst("127.0.0.2", service.port, kGood, kVersion, false);
        } else {
            for (int i = 0; i < kGood; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                answered += ask("127.0.0.2", kVersion) == 0;
            }
        }
        stop = true;
        for (auto& t : drips)
            t.join();
        EXPECT_EQ(answered, kGood);
    }
    const std::string text = log();
    EXPECT_NE(text.find("Connection waits for a slot: 127.0.0.1:"), std::string::npos);
    EXPECT_NE(text.find("Request dropped, slower than 1024 bytes a second: 127.0.0.1:"), std::string::npos);
}

// How often `part` occurs in `text`.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

// Two addresses fill every slot with trickling connections and queue nine times as many
// again; a third address is served at the next freed slot, not behind their queues. Its
// clients keep their side open, as the stock client does, and each is answered before
// that client's 5 s time-out (served in the order they came, they waited about 20 s).
TEST_F(LimitsTest, NewAddressIsServedAheadOfOtherAddressesQueues) {
    start();
    constexpr int kPerAddress = 160;
    const std::vector<std::string> trickling{"127.0.0.1", "127.0.0.3"};
    std::vector<platform::TcpConnection> drips;
    for (const std::string& source : trickling)
        for (int i = 0; i < kPerAddress; ++i) {
            drips.push_back(connectFrom(source, service.port));
            ASSERT_TRUE(drips.back().isOpen());
        }
    // Every connection sends a byte every 200 ms until the service closes it.
    std::atomic<bool> stop{false};
    std::thread dripper([&] {
        while (!stop) {
            for (auto& c : drips)
                if (c.isOpen() && c.sendAll("G", 1, 0).error != 0) c.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // All of them are in: 16 of each address served, the rest waiting.
    const size_t queued = trickling.size() * (kPerAddress - 16);
    for (int i = 0; i < 100 && occurrences(log(), "Connection waits for a slot: ") < queued; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(occurrences(log(), "Connection waits for a slot: "), queued);

    constexpr int kGood = 20;
    constexpr auto kStockTimeout = std::chrono::milliseconds(5000);
    std::vector<platform::TcpConnection> good;
    for (int i = 0; i < kGood; ++i)
        good.push_back(connectFrom("127.0.0.2", service.port));
    std::vector<int> codes(kGood, -2);
    std::vector<std::chrono::steady_clock::duration> waited(kGood);
    std::vector<std::thread> clients;
    for (int i = 0; i < kGood; ++i)
        clients.emplace_back([&, i] {
            const auto sent = std::chrono::steady_clock::now();
            codes[i] = exchange(good[i], kVersion, nullptr, true);
            waited[i] = std::chrono::steady_clock::now() - sent;
        });
    for (auto& t : clients)
        t.join();
    stop = true;
    dripper.join();
    for (int i = 0; i < kGood; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codes[i], 0);
        EXPECT_LT(waited[i], kStockTimeout)
            << std::chrono::duration_cast<std::chrono::milliseconds>(waited[i]).count() << " ms";
    }
    const std::string text = log();
    EXPECT_NE(text.find("Request dropped, slower than 1024 bytes a second: 127.0.0.3:"), std::string::npos);
    EXPECT_EQ(text.find("Connection refused"), std::string::npos);
}

TEST_F(LimitsTest, PauseInMidSendIsRefusedAndPrintsNothing) {
    start();
    const std::string request = framed(
        "PrintLAR", {"T", "lar.txt", "", readFile(std::string(QV_TEST_DATA) + "/reports/PrintLAR.txt")});
    platform::TcpConnection c = connectFrom("127.0.0.2", service.port);
    ASSERT_TRUE(c.isOpen());
    const size_t half = request.size() / 2;
    sendBytes(c, std::string_view(request).substr(0, half));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // past the service's 500 ms of silence
    (void)c.sendAll(request.data() + half, request.size() - half, kTestWaitMs);
    const std::string reply = readBytes(c, 1 << 16);
    EXPECT_EQ(reply.rfind("11\r\n1\r\nRequest incomplete: ", 0), 0u) << reply;
    EXPECT_FALSE(fs::exists(path("out/lar.PDF")));
    // The same request whole is printed.
    EXPECT_EQ(ask("127.0.0.2", request), 0);
    EXPECT_TRUE(fs::exists(path("out/lar.PDF")));
}

TEST_F(LimitsTest, OversizedSettingIsRefusedAndDamagedStoreIsReported) {
    start();
    std::string reply;
    // The setup map with a 13 MB instance name: the name is refused, the rest is saved.
    ASSERT_EQ(ask("127.0.0.2", framed("GetSystemSetupInfo", {}), &reply), 0);
    std::istringstream lines(reply);
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(lines, line);
    XMap setup(line.substr(0, line.size() - 1));
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"AppInstanceName", std::string(13'000'000, 'n')},
          {"ServerTimeout", "7000"}}) {
        setup.remove(key);
        setup.set(key, value);
    }
    EXPECT_EQ(ask("127.0.0.2", framed("SetSystemSetupInfo", {setup.toString()})), 0);
    EXPECT_LT(fs::file_size(path("s.XEC")), size_t{64} << 10);
    ::kill(service.pid, SIGTERM);
    EXPECT_EQ(waitExit(service.pid), 0);
    service.pid = -1;
    EXPECT_NE(log().find("AppInstanceName kept, longer than 255 characters"), std::string::npos);

    // The next start reads the store back.
    XECUtil store(path("s.XEC"), "<Default>");
    ASSERT_TRUE(store.load(path("s.XEC"))) << store.getLastError();
    EXPECT_EQ(store.readInteger("ServerTimeout", 0), 7000);

    // A damaged store: reported on stdout and in the log; a save cut short leaves nothing.
    std::string stored = readFile(path("s.XEC"));
    stored[40] ^= 1;
    std::ofstream(path("s.XEC"), std::ios::binary) << stored;
    std::ofstream(path("s.XEC.tmp")) << "half a save";
    start();
    ASSERT_EQ(service.lines.size(), 2u) << service.firstLine;
    EXPECT_EQ(service.lines[0].rfind("qvreports-service: settings not read, defaults kept: Invalid .XEC", 0),
              0u)
        << service.lines[0];
    EXPECT_FALSE(fs::exists(path("s.XEC.tmp")));
    EXPECT_NE(log().find("Settings not read, defaults kept: Invalid .XEC"), std::string::npos);
}

} // namespace
