/*
 * Holds text, colour, and position for each HostLabel under one mutex. The setters change one
 * field, and get returns a copy.
 */
#include "service/LabelModel.h"

#include <utility>

void LabelModel::setText(HostLabel l, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // at() takes no lock itself; every caller holds mutex_ first.
    at(l).text = std::move(text);
}

void LabelModel::setColour(HostLabel l, uint32_t colour) {
    std::lock_guard<std::mutex> lock(mutex_);
    at(l).colour = colour;
}

void LabelModel::setPosition(HostLabel l, int left, int top) {
    std::lock_guard<std::mutex> lock(mutex_);
    at(l).left = left;
    at(l).top = top;
}

LabelState LabelModel::get(HostLabel l) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // get returns a copy made under the lock, so the caller never sees a half-written update.
    return labels_[static_cast<size_t>(l)];
}
