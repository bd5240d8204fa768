/*
 * Runs the monitoring timers on their own thread. start launches a loop that calls tick about once
 * a second until stop sets stopping and signals the condition variable. tick takes the shared
 * request lock and compares a steady-clock time against the next due times. It then calls the
 * app's register and alive operations.
 */
#include "service/MonitorTimers.h"

#include <chrono>

#include "service/Xappobj.h"

MonitorTimers::MonitorTimers(XAppObj& app_, std::mutex& requestLock_, MonitorSchedule schedule_)
    : app(app_), requestLock(requestLock_), schedule(schedule_) {}

MonitorTimers::~MonitorTimers() {
    stop();
}

void MonitorTimers::start() {
    // Nothing starts when no timer is on or a thread is already running.
    if (!schedule.any() || thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        // Resetting the flag lets a start after stop run again.
        stopping = false;
    }
    thread = std::thread([this] {
        using namespace std::chrono;
        std::unique_lock<std::mutex> lock(stopMutex);
        while (!stopping) {
            // stopMutex is released during the turn, so stop can set the flag while tick waits on
            // the request lock.
            lock.unlock();
            tick(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
            lock.lock();
            // The wait lasts a second but ends at once when stop notifies.
            stopSignal.wait_for(lock, seconds(1), [this] { return stopping; });
        }
    });
}

void MonitorTimers::stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stopping = true;
    }
    stopSignal.notify_all();
    // The joinable check lets stop run without a prior start and run again from the destructor.
    if (thread.joinable()) thread.join();
}

void MonitorTimers::tick(int64_t nowMs) {
    std::lock_guard<std::mutex> lock(requestLock);
    if (!started) {
        started = true;
        // The widening to 64 bits avoids int overflow. With aliveSecs 30 at 1000 ms, the first
        // alive is due at 31000.
        nextAlive = nowMs + int64_t{schedule.aliveSecs} * 1000;
        nextReRegister = nowMs + int64_t{schedule.reRegisterSecs} * 1000;
        if (schedule.registerAtStart) app.registerWithServer();
        return;
    }
    if (schedule.aliveSecs > 0 && nowMs >= nextAlive) {
        // The next time counts from now, so a late turn schedules one message rather than catching
        // up.
        nextAlive = nowMs + int64_t{schedule.aliveSecs} * 1000;
        if (app.isRegistered()) app.sendAlive(false);
    }
    // Without a server address there is nobody to register with; the log stays quiet.
    if (schedule.reRegisterSecs > 0 && nowMs >= nextReRegister) {
        nextReRegister = nowMs + int64_t{schedule.reRegisterSecs} * 1000;
        if (!app.isRegistered() && !app.getServerIPAddr().empty()) app.registerWithServer();
    }
}
