/*
 * Runs an optional callback from processMessages; setProcessMessagesHook stores it under a mutex
 * and raises an atomic flag that is checked first.
 */
#include "platform/vcl/Messages.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/vcl/NoDestructor.h"

namespace platform {

namespace {
std::atomic<bool> hookInstalled{false};
std::mutex hookMutex;
std::shared_ptr<std::function<void()>>& hook() {
    static NoDestructor<std::shared_ptr<std::function<void()>>> installed;
    return *installed;
}
} // namespace

void processMessages() {
    // Long loops call this per element: without a hook it costs one atomic load.
    if (!hookInstalled.load(std::memory_order_acquire)) return;
    std::shared_ptr<std::function<void()>> h;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        // The pointer is copied under the lock and called outside it, so a hook may replace itself
        // without deadlock and stays alive while it runs.
        h = hook();
    }
    if (h && *h) (*h)();
}

void setProcessMessagesHook(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(hookMutex);
    if (fn) {
        hook() = std::make_shared<std::function<void()>>(std::move(fn));
        hookInstalled.store(true, std::memory_order_release);
    } else {
        hook().reset();
        hookInstalled.store(false, std::memory_order_release);
    }
}

} // namespace platform
