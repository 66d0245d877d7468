#include "task_pool.h"

#include <system_error>
#include <utility>

namespace quillet::python {

TaskPool::TaskPool(std::size_t max_threads) : max_threads_(max_threads) {}

TaskPool::~TaskPool() { Stop(); }

std::size_t TaskPool::Add(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  const std::size_t number = queue_first_ + queue_.size();
  if (stopped_) return number;
  queue_.push_back(std::move(task));
  has_run_.push_back(false);
  if (queue_.size() > idle_ && workers_.size() < max_threads_) {
    try {
      workers_.emplace_back(&TaskPool::Work, this);
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the waiting thread runs what they
      // would have run.
    }
  }
  queued_.notify_one();
  return number;
}

bool TaskPool::RunQueued() {
  std::unique_lock lock(mutex_);
  if (stopped_ || queue_.empty()) return false;
  RunFront(lock);
  return true;
}

bool TaskPool::WaitRun(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const auto ready = [&] { return stopped_ || HasRun(n); };
  // A zero timeout only looks: a timed wait whose time is up at once still
  // sleeps for the timer's slack (some 50 us), more than a short article
  // takes to summarise.
  const bool done = timeout.count() > 0 ? finished_.wait_for(lock, timeout, ready) : ready();
  if (!done || stopped_) return false;
  while (has_run_first_ < n && has_run_.front()) {
    has_run_.pop_front();
    ++has_run_first_;
  }
  return true;
}

void TaskPool::Stop() {
  std::vector<std::thread> workers;
  {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    queue_first_ += queue_.size();
    queue_.clear();
    queued_.notify_all();
    finished_.notify_all();
    finished_.wait(lock, [&] { return running_ == 0; });
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
}

void TaskPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
    --idle_;
    if (stopped_) return;
    RunFront(lock);
  }
}

void TaskPool::RunFront(std::unique_lock<std::mutex>& lock) {
  std::function<void()> task = std::move(queue_.front());
  queue_.pop_front();
  const std::size_t number = queue_first_++;
  ++running_;
  lock.unlock();
  task();
  lock.lock();
  --running_;
  has_run_[number - has_run_first_] = true;
  finished_.notify_all();
}

bool TaskPool::HasRun(std::size_t n) const {
  return n < has_run_first_ ||
         (n - has_run_first_ < has_run_.size() && has_run_[n - has_run_first_]);
}

}  // namespace quillet::python
