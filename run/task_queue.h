#pragma once

// Tasks shared out among threads as they come: helper threads take them
// from a queue, the thread that pushes them may run some itself, and each
// task is told which thread runs it (0 is the pushing thread's), so that
// it can use that thread's own scratch.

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
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            unfinished_.fetch_add(1);
            queued_.store(tasks_.size(), std::memory_order_relaxed);
        }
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
        finishedChanged_.wait(lock, [&] { return finished_ != seen || unfinished_.load() == 0; });
    }

  private:
    void Finished() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unfinished_.fetch_sub(1);
            ++finished_;
        }
        finishedChanged_.notify_all();
    }
    void Help(std::size_t thread) {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                waiting_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
                queued_.store(tasks_.size(), std::memory_order_relaxed);
            }
            work_(task, thread);
            Finished();
        }
    }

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
};

// How many threads a run uses when asked for `wanted` (0: as many as the
// processors, at most 8: the run's reading stays on one thread).
std::size_t ThreadsFor(std::size_t wanted);

} // namespace kesit
