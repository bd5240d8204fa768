/*
 * Runs queued notice jobs on a single worker thread. post adds a job and starts the worker on
 * first use. run pops jobs and executes each without the lock. waitIdle waits for an empty queue
 * with no job in flight. stop sets stopping, discards the queue, and joins.
 */
#include "service/NoticeSender.h"

#include <chrono>
#include <utility>

bool NoticeSender::post(Job job) {
    std::lock_guard<std::mutex> lock(m);
    if (stopping || queue.size() >= limit) return false;
    // The thread starts under m, so two first posts cannot both start one.
    if (!thread.joinable()) thread = std::thread([this] { run(); });
    queue.push_back(std::move(job));
    wake.notify_one();
    return true;
}

bool NoticeSender::waitIdle(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m);
    return idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return queue.empty() && !sending; });
}

size_t NoticeSender::stop() {
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m);
        stopping = true;
        dropped = queue.size();
        queue.clear();
        wake.notify_one();
    }
    if (thread.joinable()) thread.join();
    return dropped;
}

void NoticeSender::run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // stop empties the queue, so waking to an empty queue can only mean stopping.
        if (queue.empty()) return; // stopped
        Job job = std::move(queue.front());
        queue.pop_front();
        // The sending flag lets waitIdle count a job in progress as busy even after the queue is
        // empty.
        sending = true;
        // Unlocking during the job keeps post and stop from blocking on a slow send.
        lock.unlock();
        try {
            // The job sees the atomic flag change while it runs, without taking m.
            job(stopping);
        } catch (...) {
            // A job logs its own failures; nothing may end the thread.
        }
        lock.lock();
        sending = false;
        // Waiters re-check idleness after every job.
        idle.notify_all();
    }
}
