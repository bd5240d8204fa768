#pragma once
// NoticeSender: one background thread that sends the letters service's completion
// notices, so that a slow or silent monitoring server never holds up a request. The
// queue is bounded: a notice that finds it full is not queued (the caller logs it).
// The thread starts with the first notice.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class NoticeSender {
public:
    // Sends one notice; `stopping` is set when the sender stops, and the exchange
    // should end at its next wait.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;
    static constexpr size_t kQueueLimit = 32;

    explicit NoticeSender(size_t queueLimit = kQueueLimit) : limit(queueLimit) {}
    ~NoticeSender() { stop(); }
    NoticeSender(const NoticeSender&) = delete;
    NoticeSender& operator=(const NoticeSender&) = delete;

    // Queues the job; false when the queue is full or the sender has stopped.
    bool post(Job job);
    // Waits up to timeoutMs until nothing is queued or being sent; true when idle.
    bool waitIdle(unsigned timeoutMs);
    // Ends the notice being sent at its next wait, joins the thread and returns how
    // many queued notices were dropped unsent. Later posts are refused.
    size_t stop();

private:
    void run();

    const size_t limit;
    std::mutex m;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    bool sending = false;
    std::atomic<bool> stopping{false}; // written under m, read by a job without it
    std::thread thread;
};
