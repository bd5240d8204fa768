#pragma once
// The optional timers of a service towards its monitoring server: register once at
// start, report "alive" while registered, register again while not. Each is a host
// setting and off by default; the stored AppAliveInt and AutoReRegSec settings are
// only offered to clients and do not drive them.
//
// Each turn holds the request lock, like the requests that reach the same operations
// through the dispatcher; the host lets it go while the server's answer is waited for.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class XAppObj;

struct MonitorSchedule {
    bool registerAtStart = false;
    int aliveSecs = 0;      // 0: no alive messages
    int reRegisterSecs = 0; // 0: no new registration after a lost one
    bool any() const { return registerAtStart || aliveSecs > 0 || reRegisterSecs > 0; }
};

class MonitorTimers {
public:
    MonitorTimers(XAppObj& app, std::mutex& requestLock, MonitorSchedule schedule);
    ~MonitorTimers();
    MonitorTimers(const MonitorTimers&) = delete;
    MonitorTimers& operator=(const MonitorTimers&) = delete;

    // Starts the thread that ticks once a second (nothing when every timer is off).
    void start();
    // Stops and joins it; also done by the destructor.
    void stop();
    // One turn at `nowMs` (a steady clock in milliseconds): does what is due. The first
    // turn registers when registerAtStart is set and starts both intervals.
    void tick(int64_t nowMs);

private:
    XAppObj& app;
    std::mutex& requestLock;
    MonitorSchedule schedule;
    bool started = false;
    int64_t nextAlive = 0;
    int64_t nextReRegister = 0;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::thread thread;
};
