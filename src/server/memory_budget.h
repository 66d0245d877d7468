// The one cap on the request bytes the server holds for all connections
// together (--body-memory): bodies read whole and batch answers waiting to
// be sent take from it as they grow and give back when freed, so that no
// number of clients can make the server hold more, whatever they send or
// announce. A request that would pass it gets 503 (a batch's answer
// waits instead).
//
// Thread-safe and lock-free: one atomic counter.

#ifndef QUILLET_SERVER_MEMORY_BUDGET_H_
#define QUILLET_SERVER_MEMORY_BUDGET_H_

#include <atomic>
#include <cstddef>

namespace quillet::server {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

  // Takes bytes if they fit under the limit; whether they did.
  bool TryTake(std::size_t bytes) {
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
      if (bytes > limit_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
  }

  // Gives back bytes taken before.
  void Give(std::size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

  std::size_t used() const { return used_.load(std::memory_order_relaxed); }
  std::size_t limit() const { return limit_; }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

// Bytes taken from a budget, given back when this is destroyed or reset.
class BudgetHold {
 public:
  BudgetHold() = default;
  explicit BudgetHold(MemoryBudget* budget) : budget_(budget) {}
  BudgetHold(BudgetHold&& other) noexcept
      : budget_(other.budget_), bytes_(other.bytes_) {
    other.bytes_ = 0;
  }
  BudgetHold& operator=(BudgetHold&& other) noexcept {
    if (this != &other) {
      Reset();
      budget_ = other.budget_;
      bytes_ = other.bytes_;
      other.bytes_ = 0;
    }
    return *this;
  }
  ~BudgetHold() { Reset(); }

  // Takes bytes more; whether they fit.
  bool Grow(std::size_t bytes) {
    if (!budget_->TryTake(bytes)) return false;
    bytes_ += bytes;
    return true;
  }
  // Gives back bytes of those taken.
  void Shrink(std::size_t bytes) {
    budget_->Give(bytes);
    bytes_ -= bytes;
  }
  void Reset() {
    if (bytes_ > 0) budget_->Give(bytes_);
    bytes_ = 0;
  }
  std::size_t bytes() const { return bytes_; }

 private:
  MemoryBudget* budget_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace quillet::server

#endif  // QUILLET_SERVER_MEMORY_BUDGET_H_
