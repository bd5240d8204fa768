/*
 * Gives each service test its own fresh folder under /tmp and pins the platform clock to kT0 while
 * the test runs; setClock changes only the time of day on that same date. SetUp sets the clock,
 * then makes the folder, and TearDown clears the clock and removes the folder with everything in
 * it. The free helpers read a whole file, return the history lines added since a remembered index,
 * and report a file's permission bits.
 */
#pragma once
// Shared fixture pieces of the service suites: a temporary folder and a fixed clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/vcl/Clock.h"

namespace servicetest {

namespace fs = std::filesystem;

inline const platform::DateTime kT0{2026, 3, 9, 14, 5, 7, 250};

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClockForTests(kT0);
        char tmpl[] = "/tmp/qv_service_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        platform::setClockForTests(std::nullopt);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void setClock(int hour, int minute, int second, int ms = 0) {
        platform::setClockForTests(
            platform::DateTime{kT0.year, kT0.month, kT0.day, hour, minute, second, ms});
    }
    std::string dir_;
};

inline std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The history lines added since `seen` (which moves on), without their stamps.
template <class History> std::vector<std::string> linesSince(const History& history, size_t& seen) {
    std::vector<std::string> out;
    const auto lines = history.lines();
    for (size_t i = seen; i < lines.size(); ++i)
        out.push_back(lines[i].substr(20));
    // Moving `seen` to the current count means the next call returns only lines added after this
    // one; substr(20) cuts the 20-character stamp.
    seen = lines.size();
    return out;
}

inline unsigned modeOf(const std::string& p) {
    struct stat st {};
    // A failed stat gives 0xFFFF, which no value masked with 0777 can equal, so a missing file
    // never matches an expected mode.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
}

} // namespace servicetest
