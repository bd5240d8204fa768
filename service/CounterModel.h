#pragma once
// Named counters the service's main window showed (requests served and the like),
// without a window. Guarded by its own mutex; an unknown name reads as 0.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class CounterModel {
public:
    // Adds with wrap-around in 64 bits; returns the new value.
    int64_t add(const std::string& name, int64_t delta);
    void set(const std::string& name, int64_t value);
    int64_t get(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, int64_t, std::less<>> counters_;
};
