#pragma once

// Tasks shared out among threads as they come: helper threads take them
// from a queue, the thread that pushes them may run some itself, and each
// task is told which thread runs it (0 is the pushing thread's), so that
// it can use that thread's own scratch.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kesit {

template <typename Task> class TaskQueue {
  public:
    using Work = std::function<void(Task &, std::size_t thread)>;
    // `threads` counts the pushing thread: 1 makes no helper. `work` must
    // not throw.
    TaskQueue(std::size_t threads, Work work) : work_(std::move(work)) {
        for (std::size_t t = 1; t < threads; ++t)
            helpers_.emplace_back([this, t] { Help(t); });
    }
    // Lets the helpers finish the tasks waiting, then stops them.
    ~TaskQueue() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        waiting_.notify_all();
        for (std::thread &helper : helpers_)
            helper.join();
        while (RunOne()) {
        }
    }
    TaskQueue(const TaskQueue &) = delete;
    TaskQueue &operator=(const TaskQueue &) = delete;

    void Push(Task task) {
        bool idle;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            unfinished_.fetch_add(1);
            queued_.store(tasks_.size(), std::memory_order_relaxed);
            // A helper that works takes the task when it is done; an idle
            // one is woken for a batch, not for every task (waking it costs
            // more than a section's work). Tasks fewer than that are run by
            // the pushing thread when it waits (AwaitProgress).
            idle = idle_ > 0 && tasks_.size() >= kMostTaken;
        }
        if (idle)
            waiting_.notify_one();
    }
    // Runs a waiting task on the pushing thread; false when none waits.
    bool RunOne() {
        Task task;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (tasks_.empty())
                return false;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            queued_.store(tasks_.size(), std::memory_order_relaxed);
        }
        work_(task, 0);
        Finished();
        return true;
    }
    // Tasks pushed and not yet taken, as lately seen: asked after every
    // push, so without the lock.
    std::size_t Waiting() const { return queued_.load(std::memory_order_relaxed); }
    // Tasks pushed and not yet finished.
    std::size_t Unfinished() const { return unfinished_.load(); }
    // Waits until some task finishes, running one where one waits; returns
    // at once when none is unfinished.
    void AwaitProgress() {
        if (RunOne())
            return;
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t seen = finished_;
        ++awaiting_;
        finishedChanged_.wait(lock, [&] { return finished_ != seen || unfinished_.load() == 0; });
        --awaiting_;
    }

  private:
    // Counts `count` tasks finished; wakes the pushing thread only where it
    // waits for them.
    void Finished(std::size_t count = 1) {
        bool awaited;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unfinished_.fetch_sub(count);
            finished_ += count;
            awaited = awaiting_ > 0;
        }
        if (awaited)
            finishedChanged_.notify_all();
    }
    // A helper takes the tasks waiting a few at a time, its share of them
    // (a section is a few microseconds of work: taken one at a time, the
    // threads would spend their time on the queue's lock).
    void Help(std::size_t thread) {
        std::vector<Task> batch;
        for (;;) {
            batch.clear();
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ++idle_;
                waiting_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                --idle_;
                if (tasks_.empty())
                    return;
                const std::size_t share =
                    std::clamp<std::size_t>(tasks_.size() / (helpers_.size() + 1), 1, kMostTaken);
                for (std::size_t i = 0; i < share; ++i) {
                    batch.push_back(std::move(tasks_.front()));
                    tasks_.pop_front();
                }
                queued_.store(tasks_.size(), std::memory_order_relaxed);
            }
            for (Task &task : batch)
                work_(task, thread);
            Finished(batch.size());
        }
    }

    // At most this many tasks taken at once.
    static constexpr std::size_t kMostTaken = 32;

    Work work_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable waiting_;         // a task came, or the queue stops
    std::condition_variable finishedChanged_; // a task finished
    std::deque<Task> tasks_;
    std::atomic<std::size_t> queued_{0};
    // Changed under the mutex (AwaitProgress waits on it), read without.
    std::atomic<std::size_t> unfinished_{0};
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::size_t idle_ = 0;     // helpers waiting for a task
    std::size_t awaiting_ = 0; // the pushing thread waits for a task to finish
};

// How many threads a run uses when asked for `wanted` (0: as many as the
// processors, at most 8: the run's reading stays on one thread).
std::size_t ThreadsFor(std::size_t wanted);

} // namespace kesit
