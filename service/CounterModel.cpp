/*
 * Keeps a thread-safe map of named 64-bit counters that can be added to, set, or read.
 */
#include "service/CounterModel.h"

int64_t CounterModel::add(const std::string& name, int64_t delta) {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t& v = counters_[name];
    // The add is done in unsigned arithmetic so it wraps without signed overflow. INT64_MAX plus 1
    // gives INT64_MIN.
    v = static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(delta));
    return v;
}

void CounterModel::set(const std::string& name, int64_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    counters_[name] = value;
}

int64_t CounterModel::get(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // find is used rather than operator[], so reading an unknown name never creates it.
    auto it = counters_.find(name);
    return it == counters_.end() ? 0 : it->second;
}
