#pragma once
// The labels of the service's main window, without a window: text, font colour and
// position of each. Guarded by its own mutex.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

enum class HostLabel {
    TotalRequests,
    TotalRequestsCap,
    ServerIP,
    ServerIPCap,
    ServerRegistered,
    CurTime,
    Count
};

struct LabelState {
    std::string text;
    uint32_t colour = 0; // 0xRRGGBB
    int left = 0, top = 0;
    bool operator==(const LabelState&) const = default;
};

class LabelModel {
public:
    void setText(HostLabel l, std::string text);
    void setColour(HostLabel l, uint32_t colour);
    void setPosition(HostLabel l, int left, int top);
    LabelState get(HostLabel l) const;

private:
    mutable std::mutex mutex_;
    std::array<LabelState, static_cast<size_t>(HostLabel::Count)> labels_{};
    LabelState& at(HostLabel l) { return labels_[static_cast<size_t>(l)]; }
};
