#pragma once
// A monitoring server on the loopback for the registration tests: it reads one
// request per connection, keeps it, and answers with the code and line it was given,
// or stays silent until the client gives up.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"

class FakeMonitor {
public:
    FakeMonitor() : server_([this](platform::TcpConnection& c) { session(c); }) {}

    int port() const { return server_.port(); }
    // The answer to every later request; silent: no answer at all.
    void answer(int code, std::string line = "") {
        std::lock_guard<std::mutex> lock(m_);
        code_ = code;
        line_ = std::move(line);
        silent_ = false;
    }
    void silent() {
        std::lock_guard<std::mutex> lock(m_);
        silent_ = true;
    }
    std::vector<XQVRequest> requests() {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }

private:
    // A request without data: op code, count, the parameters, data length and the
    // empty file-name line.
    static std::string readRequest(platform::TcpConnection& conn) {
        std::string got;
        char buf[512];
        auto lines = [&] {
            size_t n = 0;
            for (size_t p = got.find("\r\n"); p != std::string::npos; p = got.find("\r\n", p + 2))
                ++n;
            return n;
        };
        size_t need = 2;
        while (lines() < need && conn.waitReadable(kTestWaitMs)) {
            const size_t n = conn.receive(buf, sizeof buf);
            if (n == 0) break;
            got.append(buf, n);
            if (lines() >= 2) {
                XQVRequest head;
                xqvParseRequest(got, head);
                need = 4 + static_cast<size_t>(std::max(0, head.params.count()));
            }
        }
        return got;
    }

    void session(platform::TcpConnection& conn) {
        XQVRequest request;
        xqvParseRequest(readRequest(conn), request);
        XQVResponse response;
        bool silent;
        {
            std::lock_guard<std::mutex> lock(m_);
            requests_.push_back(request);
            silent = silent_;
            response.resultCode = code_;
            if (!line_.empty()) response.resultLines.push_back(line_);
        }
        if (silent) {
            waitForClose(conn);
            return;
        }
        sendBytes(conn, xqvFrameResponse(response));
    }

    std::mutex m_;
    int code_ = 0;
    std::string line_;
    bool silent_ = false;
    std::vector<XQVRequest> requests_;
    LoopbackServer server_; // last: its thread stops before the rest goes
};
