// The request client over loopback: round trips, pieces and message-loop runs,
// servers that refuse, fall silent, stop reading, reset or answer too much.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Messages.h"
#include "service/Xqvsocket.h"
#include "service/Xqvstats.h"

using Lines = std::vector<std::string>;

namespace {

const char kNotActive[] = "The socket is not active (check IPAddr/Port)";
const char kNoReply[] = "Server did not respond: Zero bytes received";

struct Collect : platform::LogSink {
    std::mutex m;
    std::vector<std::string> lines;
    void line(std::string_view text) override {
        std::lock_guard<std::mutex> lock(m);
        lines.emplace_back(text);
    }
    bool has(std::string_view prefix) {
        std::lock_guard<std::mutex> lock(m);
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

// Installs a message sink and a message-loop hook for one test, and removes them.
struct Hooks {
    Collect sink;
    Hooks() { platform::setMessageBoxSink(&sink); }
    ~Hooks() {
        platform::setMessageBoxSink(nullptr);
        platform::setProcessMessagesHook({});
    }
};

XQVRequest richRequest() {
    XQVRequest r;
    r.opCode = "PrintLetter";
    r.params.items = {"a", "", "b\nwith LF", "x\x1cy"};
    r.data = std::string("line1\r\nline2\r\n\0bin", 19);
    r.dataLength = static_cast<int>(r.data.size());
    r.fileName1 = "in.qlt";
    r.fileName2 = "out.pdf";
    return r;
}

// The test server's answer: the operation code and the parameters as lines, the
// data and the file names as they came.
XQVResponse echoOf(const XQVRequest& q) {
    XQVResponse r(static_cast<int>(q.params.items.size()));
    r.resultLines.push_back(q.opCode);
    for (const auto& p : q.params.items)
        r.resultLines.push_back(p);
    r.dataLength = q.dataLength;
    r.data = q.data;
    r.fileName1 = q.fileName1;
    r.fileName2 = q.fileName2;
    return r;
}

void expectSameResponse(const XQVResponse& got, const XQVResponse& want, const std::string& what) {
    EXPECT_EQ(got.resultCode, want.resultCode) << what;
    EXPECT_EQ(got.resultLines, want.resultLines) << what;
    EXPECT_EQ(got.dataLength, want.dataLength) << what;
    EXPECT_EQ(got.data, want.data) << what;
    EXPECT_EQ(got.fileName1, want.fileName1) << what;
    EXPECT_EQ(got.fileName2, want.fileName2) << what;
    EXPECT_EQ(got.hasFileName, !want.fileName1.empty()) << what;
}

// Reads a request of the given framed size and answers with its echo.
LoopbackServer::Session echoSession(size_t requestBytes) {
    return [requestBytes](platform::TcpConnection& conn) {
        XQVRequest q;
        xqvParseRequest(readBytes(conn, requestBytes), q);
        sendBytes(conn, xqvFrameResponse(echoOf(q)));
    };
}

// A request of exactly `framed` bytes on the wire: "Op", count 0, the data length,
// the empty name line and the data.
XQVRequest requestOfFramedSize(size_t framed) {
    XQVRequest r;
    r.opCode = "Op";
    for (size_t digits = 1; digits < 11; ++digits) {
        const size_t data = framed - 11 - digits;
        if (std::to_string(data).size() == digits) {
            r.data.assign(data, 'd');
            r.dataLength = static_cast<int>(data);
        }
    }
    return r;
}

} // namespace

TEST(XqvSocket, RoundTripsOverLoopback) {
    XQVRequest oneName = richRequest();
    oneName.fileName2.clear();
    oneName.data = "\r\nstarts like a line";
    oneName.dataLength = static_cast<int>(oneName.data.size());
    XQVRequest ping;
    ping.opCode = "-1";
    const XQVRequest cases[] = {ping, richRequest(), oneName, requestOfFramedSize(70000)};

    XQVStats stats;
    for (const auto& q : cases) {
        const size_t sent = xqvFrameRequest(q).size();
        LoopbackServer server(echoSession(sent));
        XQVSocket sock(nullptr, "127.0.0.1", server.port());
        const auto r = xqvMakeRequest(sock, q);
        expectSameResponse(*r, echoOf(q), q.opCode);
        EXPECT_EQ(sock.getBytesSent(), static_cast<int>(sent));
        EXPECT_EQ(sock.getBytesReceived(), static_cast<int>(xqvFrameResponse(echoOf(q)).size()));
        stats.update(&sock);
    }
    EXPECT_EQ(stats.count, 4u);
    EXPECT_EQ(stats.maxBytesSent, xqvFrameRequest(cases[3]).size());
}

// The same messages come out whichever way the bytes are split on the way.
TEST(XqvSocket, SplitAtEveryPosition) {
    Hooks hooks;
    const XQVRequest q = richRequest();
    const std::string request = xqvFrameRequest(q);
    const XQVResponse answer = echoOf(q);
    const std::string reply = xqvFrameResponse(answer);
    ASSERT_LT(reply.size(), XQVSocket::receivePiece); // so a first read takes the whole first part

    // Replies: the server sends the second part only after the client has read.
    {
        std::atomic<size_t> split{0};
        Progress reads;
        platform::setProcessMessagesHook([&] { reads.add(1); });
        LoopbackServer server([&](platform::TcpConnection& conn) {
            readBytes(conn, request.size());
            const size_t before = reads.value();
            sendBytes(conn, std::string_view(reply).substr(0, split));
            EXPECT_TRUE(reads.waitFor(before + 1));
            sendBytes(conn, std::string_view(reply).substr(split));
        });
        XQVSocket sock(nullptr, "127.0.0.1", server.port());
        for (size_t k = 1; k < reply.size(); ++k) {
            split = k;
            const size_t before = reads.value();
            expectSameResponse(*xqvMakeRequest(sock, q), answer, "reply split at " + std::to_string(k));
            // At least two reads, then one run per result line.
            EXPECT_GE(reads.value() - before, 2 + answer.resultLines.size()) << k;
        }
        platform::setProcessMessagesHook({});
    }

    // Requests: the client sends the second part only after the server has read the first.
    {
        std::atomic<Progress*> received{nullptr};
        LoopbackServer server([&](platform::TcpConnection& conn) {
            XQVRequest got;
            xqvParseRequest(readBytes(conn, request.size(), [&](size_t n) { received.load()->add(n); }), got);
            sendBytes(conn, xqvFrameResponse(echoOf(got)));
        });
        for (size_t k = 1; k < request.size(); ++k) {
            Progress progress;
            received = &progress;
            platform::TcpConnection conn;
            ASSERT_TRUE(conn.connect("127.0.0.1", server.port(), kTestWaitMs));
            sendBytes(conn, std::string_view(request).substr(0, k));
            EXPECT_TRUE(progress.waitFor(k));
            sendBytes(conn, std::string_view(request).substr(k));
            XQVResponse r;
            xqvParseResponse(readBytes(conn, reply.size()), r);
            expectSameResponse(r, answer, "request split at " + std::to_string(k));
            waitForClose(conn); // the server is done with this progress
        }
    }
}

TEST(XqvSocket, SendsInPiecesWithTheMessageLoopBetween) {
    Hooks hooks;
    const XQVRequest q = requestOfFramedSize(20000);
    ASSERT_EQ(xqvFrameRequest(q).size(), 20000u);
    LoopbackServer server(echoSession(20000));
    XQVSocket sock(nullptr, "127.0.0.1", server.port());
    std::vector<int> sentAtRun;
    platform::setProcessMessagesHook([&] { sentAtRun.push_back(sock.getBytesSent()); });
    const auto r = xqvMakeRequest(sock, q);
    EXPECT_EQ(r->resultCode, 0);
    EXPECT_EQ(r->data.size(), 19984u);
    // Two runs between the three pieces; every later run is from the reading side.
    ASSERT_GE(sentAtRun.size(), 3u);
    EXPECT_EQ(sentAtRun[0], 8000);
    EXPECT_EQ(sentAtRun[1], 16000);
    for (size_t i = 2; i < sentAtRun.size(); ++i)
        EXPECT_EQ(sentAtRun[i], 20000);
}

TEST(XqvSocket, RefusedConnectionIsAResultCode) {
    XQVRequest ping;
    ping.opCode = "-1";
    LoopbackServer server(echoSession(xqvFrameRequest(ping).size()));
    XQVSocket sock(nullptr, "127.0.0.1", server.port());
    ASSERT_EQ(xqvMakeRequest(sock, ping)->resultCode, 0);
    const int sent = sock.getBytesSent(), received = sock.getBytesReceived();
    const uint32_t elapsed = sock.getElapsedMsec();
    server.stop();

    // Nothing listens there any more: the figures of the earlier request stay.
    auto r = xqvMakeRequest(sock, ping);
    EXPECT_EQ(r->resultCode, -1);
    EXPECT_EQ(r->resultLines, Lines{kNotActive});
    EXPECT_EQ(sock.getBytesSent(), sent);
    EXPECT_EQ(sock.getBytesReceived(), received);
    EXPECT_EQ(sock.getElapsedMsec(), elapsed);

    for (int port : {server.port(), 0, 70000}) {
        XQVSocket fresh(nullptr, "127.0.0.1", port);
        r = xqvMakeRequest(fresh, ping);
        EXPECT_EQ(r->resultCode, -1) << port;
        EXPECT_EQ(r->resultLines, Lines{kNotActive}) << port;
        EXPECT_EQ(fresh.getElapsedMsec(), 0u) << port;
    }
}

TEST(XqvSocket, ServerThatNeverAnswers) {
    const XQVRequest q = richRequest();
    const size_t framed = xqvFrameRequest(q).size();
    const LoopbackServer::Session closesWithoutAnswer = [&](platform::TcpConnection& conn) {
        readBytes(conn, framed);
    };
    const LoopbackServer::Session staysSilent = [&](platform::TcpConnection& conn) {
        readBytes(conn, framed);
        waitForClose(conn);
    };
    for (const auto& session : {closesWithoutAnswer, staysSilent}) {
        LoopbackServer server(session);
        XQVSocket sock(nullptr, "127.0.0.1", server.port());
        sock.setTimeout(200);
        const auto r = xqvMakeRequest(sock, q);
        EXPECT_EQ(r->resultCode, -1);
        EXPECT_EQ(r->resultLines, Lines{kNoReply});
        EXPECT_EQ(sock.getBytesSent(), static_cast<int>(framed));
        EXPECT_EQ(sock.getBytesReceived(), 0);
    }
}

// A server that takes nothing: sending ends after the time-out, not at the end of the request.
TEST(XqvSocket, ServerThatStopsReading) {
    Progress done;
    LoopbackServer server([&](platform::TcpConnection&) { done.waitFor(1); });
    XQVSocket sock(nullptr, "127.0.0.1", server.port());
    sock.setTimeout(300);
    const XQVRequest q = requestOfFramedSize(16 << 20);
    const auto r = xqvMakeRequest(sock, q);
    done.add(1);
    EXPECT_EQ(r->resultLines, Lines{kNoReply});
    EXPECT_GT(sock.getBytesSent(), 0);
    EXPECT_LT(sock.getBytesSent(), 16 << 20);
}

TEST(XqvSocket, ResetWhileSendingIsLoggedAndEndsSending) {
    Hooks hooks;
    Progress reset;
    LoopbackServer server([&](platform::TcpConnection& conn) {
        readBytes(conn, 1); // the first piece is on its way
        conn.abort();
        reset.add(1);
    });
    // The first run of the message loop comes after the first piece: hold it until the
    // server has reset the connection.
    platform::setProcessMessagesHook([&] { reset.waitFor(1); });
    XQVSocket sock(nullptr, "127.0.0.1", server.port());
    const XQVRequest q = requestOfFramedSize(200000);
    ASSERT_EQ(xqvFrameRequest(q).size(), 200000u);
    const auto r = xqvMakeRequest(sock, q);
    EXPECT_EQ(r->resultCode, -1);
    EXPECT_TRUE(hooks.sink.has("xqvMakeRequest: Write exception"))
        << testing::PrintToString(hooks.sink.lines);
    EXPECT_GE(sock.getBytesSent(), 8000);
    EXPECT_LT(sock.getBytesSent(), 200000);
}

TEST(XqvSocket, ReplyOverTheBufferIsCutAndLogged) {
    Hooks hooks;
    XQVRequest ping;
    ping.opCode = "-1";
    const size_t framed = xqvFrameRequest(ping).size();
    std::string reply;
    LoopbackServer server([&](platform::TcpConnection& conn) {
        readBytes(conn, framed);
        conn.sendAll(reply.data(), reply.size(), kTestWaitMs); // the client stops reading early
    });
    XQVSocket sock(nullptr, "127.0.0.1", server.port());

    // A reply of exactly the buffer's size is read whole.
    const std::string head = "0\r\n0\r\n599984\r\n\r\n";
    ASSERT_EQ(head.size(), 16u);
    reply = head + std::string(599984, 'x');
    auto r = xqvMakeRequest(sock, ping);
    EXPECT_EQ(sock.getBytesReceived(), 600000);
    EXPECT_EQ(r->dataLength, 599984);
    EXPECT_FALSE(hooks.sink.has("xqvMakeRequest: Reply cut"));

    XQVResponse big;
    big.resultLines = {"first", "second"};
    big.data.assign(700000, 'y');
    big.dataLength = 700000;
    reply = xqvFrameResponse(big);
    r = xqvMakeRequest(sock, ping);
    EXPECT_EQ(sock.getBytesReceived(), 600000);
    EXPECT_EQ(r->resultLines, big.resultLines);
    EXPECT_EQ(r->dataLength, static_cast<int>(600000 - (reply.size() - 700000)));
    EXPECT_TRUE(hooks.sink.has("xqvMakeRequest: Reply cut"));
}

TEST(XqvStats, Figures) {
    XQVStats s;
    s.update(nullptr);
    EXPECT_EQ(s.count, 0u);
    s.add(100, 50, 20);
    EXPECT_EQ(s.count, 1u);
    EXPECT_EQ(s.avgMsec, 20u);
    EXPECT_EQ(s.bytesPerSec, 7500u);
    s.update(nullptr);
    EXPECT_EQ(s.count, 1u);

    // Worked out in 64 bits: 32-bit arithmetic would have wrapped long before.
    XQVStats big;
    big.add(2000000000, 2000000000, 1000);
    big.add(2000000000, 2000000000, 1000);
    EXPECT_EQ(big.totalBytesSent, 4000000000u);
    EXPECT_EQ(big.bytesPerSec, 4000000000u);
    EXPECT_EQ(big.avgMsec, 1000u);
    big.add(2000000000, -5, 3000);
    EXPECT_EQ(big.totalBytesSent, UINT32_MAX); // held, not wrapped
    EXPECT_EQ(big.totalBytesReceived, 4000000000u);
    EXPECT_EQ(big.maxMsec, 3000u);
    EXPECT_EQ(big.maxBytesSent, 2000000000u);
}
