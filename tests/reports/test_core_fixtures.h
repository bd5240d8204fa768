#pragma once
// Shared helpers of the reports core tests: a fresh working folder per test (the
// library reads its settings and writes its log and dumps relative to it) and
// builders of list, map and object-string texts.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "xlib/Xmask.h"

namespace qvtest {

class WorkFolder {
public:
    WorkFolder() : old_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvrcore-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(dir_);
    }
    ~WorkFolder() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path old_, dir_;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The mini log's lines without their "mm/dd/yyyy hh:nn:ss " stamps.
inline std::vector<std::string> miniLogLines() {
    std::vector<std::string> lines;
    std::string text = readFile("QVReportsDLL.LOG");
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        lines.push_back(line.size() >= 20 ? line.substr(20) : line);
    }
    return lines;
}

inline std::string listText(std::initializer_list<std::string> items) {
    std::string t = vectorBegin;
    bool first = true;
    for (const auto& i : items) {
        if (!first) t += std::string(itemSep) + " ";
        t += i;
        first = false;
    }
    return t + vectorEnd;
}

inline std::string mapText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string t = mapBegin;
    bool first = true;
    for (const auto& [k, v] : entries) {
        if (!first) t += std::string(itemSep) + " ";
        t += k + keySep + v;
        first = false;
    }
    return t + mapEnd;
}

} // namespace qvtest
