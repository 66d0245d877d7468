// A pool for the batch forms of the Python module: tasks start in the
// order they are added, on worker threads and on the thread that waits for
// them, and the waiting thread can give up waiting at set times (to look
// for Ctrl-C) and drop what has not started. Nothing here touches Python,
// so no task needs the GIL. Costs a lock or two per task; a worker thread
// is started only when a task waits and no worker is free.

#ifndef QUILLET_PYTHON_TASK_POOL_H_
#define QUILLET_PYTHON_TASK_POOL_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet::python {

class TaskPool {
 public:
  // A pool of up to max_threads worker threads (0: tasks run only in
  // RunQueued).
  explicit TaskPool(std::size_t max_threads);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  // Stops the pool.
  ~TaskPool();

  // Queues task, which must not throw, and returns its number: 0 for the
  // first task added, then 1, 2 and on. After Stop the task is dropped.
  std::size_t Add(std::function<void()> task);

  // Runs the oldest queued task on the calling thread; false when none is
  // queued (or the pool is stopped).
  bool RunQueued();

  // Whether task number n has run, waiting up to timeout for it (a zero
  // timeout never sleeps); false at once after Stop. Once it is true, tasks before n are forgotten, so ask
  // in the order of the numbers.
  bool WaitRun(std::size_t n, std::chrono::milliseconds timeout);

  // Drops the queued tasks, then waits for the running ones (in RunQueued
  // too) and for the workers to end. May be called from any thread, and
  // more than once.
  void Stop();

 private:
  void Work();
  // Runs the front task of the queue with the lock released for the run.
  void RunFront(std::unique_lock<std::mutex>& lock);
  bool HasRun(std::size_t n) const;

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable queued_;    // workers wait for a task
  std::condition_variable finished_;  // waiters wait for a task's end
  std::deque<std::function<void()>> queue_;
  std::size_t queue_first_ = 0;  // the number of queue_.front()
  std::deque<bool> has_run_;     // of tasks from has_run_first_ on
  std::size_t has_run_first_ = 0;
  std::size_t running_ = 0;
  std::size_t idle_ = 0;  // workers waiting for a task
  bool stopped_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace quillet::python

#endif  // QUILLET_PYTHON_TASK_POOL_H_
