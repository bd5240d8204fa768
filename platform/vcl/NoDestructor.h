#pragma once
// A process-wide object that is built once and never destroyed.
//
// A host may end its process (exit(), System.exit) while another of its threads is still
// inside a library call; the exit handlers then run while that call goes on. So no table,
// cache or state that a call can reach may have a destructor that the exit handlers run:
// such a static is a NoDestructor (built on first use inside a function, or at load), or a
// constant without a destructor (a constexpr table, a char array). The memory stays
// reachable to the end, so a leak checker does not count it.
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class T> class NoDestructor {
public:
    template <class... Args> explicit NoDestructor(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

// A static std::mutex needs no wrapper: it has no destructor, so it stays usable too.
static_assert(std::is_trivially_destructible_v<std::mutex>);

} // namespace platform
