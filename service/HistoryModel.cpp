/*
 * Keeps a thread-safe, bounded list of history lines plus a tag that counts every add. Callers
 * trim with deleteFirstAbove one line per call. Readers take copies, either of the lines alone or,
 * through snapshot, of the tag and lines read together.
 */
#include "service/HistoryModel.h"

#include <utility>

void HistoryModel::add(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cap check comes before the push, so the size never exceeds kHardCap.
    if (lines_.size() >= kHardCap) lines_.pop_front();
    lines_.push_back(std::move(line));
    // Deletions never lower the tag, so a reader can tell new lines arrived even when the count
    // stayed the same.
    ++tag_;
}

bool HistoryModel::deleteFirstAbove(size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only one line goes per call; a caller trimming to the limit must repeat until false.
    if (lines_.size() <= limit) return false;
    lines_.pop_front();
    return true;
}

size_t HistoryModel::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
}

int64_t HistoryModel::tag() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tag_;
}

std::vector<std::string> HistoryModel::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

HistoryModel::Snapshot HistoryModel::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Both values are read under one lock, so the tag matches exactly the lines returned.
    return {tag_, {lines_.begin(), lines_.end()}};
}
