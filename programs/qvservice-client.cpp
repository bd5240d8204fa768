// A small client of the service protocol: sends one request and prints the response
// (result code, then each result line). A parameter "@FILE" is the content of FILE
// (a text without CR, such as a report's data). Exit code 0 when the result code is 0.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "service/Xqvsocket.h"

namespace {

int usage() {
    std::cerr
        << "Usage: qvservice-client [--host ADDRESS] --port N [--timeout MS] OPCODE [PARAM|@FILE ...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0;
    unsigned timeout = XQVSocket::defaultTimeout;
    XQVRequest request;
    int i = 1;
    try {
        for (; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--host" && i + 1 < argc) {
                host = argv[++i];
            } else if (a == "--port" && i + 1 < argc) {
                port = std::stoi(argv[++i]);
            } else if (a == "--timeout" && i + 1 < argc) {
                timeout = static_cast<unsigned>(std::stoul(argv[++i]));
            } else {
                break;
            }
        }
    } catch (const std::exception&) {
        return usage();
    }
    if (i >= argc || port <= 0) return usage();
    request.opCode = argv[i++];
    for (; i < argc; ++i) {
        std::string p = argv[i];
        if (p.size() > 1 && p[0] == '@') {
            std::ifstream in(p.substr(1), std::ios::binary);
            if (!in) {
                std::cerr << "qvservice-client: cannot read " << p.substr(1) << "\n";
                return 2;
            }
            p.assign(std::istreambuf_iterator<char>(in), {});
            if (p.find('\r') != std::string::npos) {
                std::cerr << "qvservice-client: " << argv[i] + 1 << " holds a CR, which would end its line\n";
                return 2;
            }
        }
        request.params.add(p);
    }
    XQVSocket socket(nullptr, host, port);
    socket.setTimeout(timeout);
    const auto response = xqvMakeRequest(socket, request);
    std::cout << response->resultCode << "\n";
    for (const std::string& line : response->resultLines)
        std::cout << line << "\n";
    return response->resultCode == 0 ? 0 : 1;
}
