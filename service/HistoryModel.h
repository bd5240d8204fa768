#pragma once
// The history list of the service's main window, without a window: its lines and
// its running tag (every line ever added). Guarded by its own mutex, since the
// request threads and the host's own thread log at the same time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class HistoryModel {
public:
    // Beyond the application's own trimming (one line per message), the list never
    // holds more than this: a single long message could otherwise grow it unbounded.
    static constexpr size_t kHardCap = 20000;

    // Appends a line and adds 1 to the tag; drops the oldest line beyond the cap.
    void add(std::string line);
    // Deletes the first line when more than `limit` lines are held; true when it did.
    bool deleteFirstAbove(size_t limit);
    size_t count() const;
    int64_t tag() const;
    std::vector<std::string> lines() const;
    // The tag and the lines held, read together.
    struct Snapshot {
        int64_t tag = 0;
        std::vector<std::string> lines;
    };
    Snapshot snapshot() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    int64_t tag_ = 0;
};
