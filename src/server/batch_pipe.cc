#include "server/batch_pipe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace quillet::server {

BatchPipe::BatchPipe(std::size_t input_limit, std::size_t output_limit,
                     std::function<void()> on_room, std::function<void()> on_output,
                     MemoryBudget* budget)
    : input_limit_(input_limit),
      output_limit_(output_limit),
      on_room_(std::move(on_room)),
      on_output_(std::move(on_output)),
      budget_(budget) {}

BatchPipe::~BatchPipe() {
  for (const Block& block : output_) {
    if (block.from_budget) budget_->Give(kBlock);
  }
}

bool BatchPipe::Push(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  // Read bytes are dropped only here, in one move per push, rather than
  // moving the rest on every read.
  if (input_read_ > 0) {
    input_.erase(0, input_read_);
    input_read_ = 0;
  }
  input_.append(bytes);
  input_ready_.notify_one();
  input_paused_ = InputFull();
  return !input_paused_;
}

void BatchPipe::EndInput() {
  std::lock_guard lock(mutex_);
  input_ended_ = true;
  input_ready_.notify_one();
}

void BatchPipe::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  input_ready_.notify_all();
  output_room_.notify_all();
}

void BatchPipe::TakeOutput(std::string* out) {
  out->clear();
  std::lock_guard lock(mutex_);
  output_noted_ = false;
  if (output_.empty()) return;
  Block& front = output_.front();
  std::swap(*out, front.text);
  if (front.from_budget) {
    budget_->Give(kBlock);
  } else {
    --own_blocks_;
  }
  output_.pop_front();
  unsent_ -= out->size();
  output_room_.notify_all();
}

long BatchPipe::Read(char* data, std::size_t size, int* error_number) {
  std::unique_lock lock(mutex_);
  input_ready_.wait(lock, [&] { return closed_ || input_ended_ || input_.size() > input_read_; });
  if (closed_) {
    *error_number = ECONNRESET;
    return -1;
  }
  const std::size_t n = std::min(size, input_.size() - input_read_);
  std::memcpy(data, input_.data() + input_read_, n);
  input_read_ += n;
  const bool resume = input_paused_ && !InputFull();
  if (resume) input_paused_ = false;
  lock.unlock();
  if (resume) on_room_();
  return static_cast<long>(n);
}

bool BatchPipe::ShouldNotify() {
  if (output_noted_ || unsent_ == 0) return false;
  output_noted_ = true;
  return true;
}

bool BatchPipe::MakeRoom() {
  if (!output_.empty() && output_.back().text.size() < kBlock) return true;
  const bool from_budget = budget_ != nullptr && own_blocks_ >= kOwnBlocks;
  if (from_budget && !budget_->TryTake(kBlock)) return false;
  if (!from_budget) ++own_blocks_;
  output_.push_back(Block{std::string(), from_budget});
  output_.back().text.reserve(kBlock);
  return true;
}

bool BatchPipe::Write(std::string_view text, int* error_number) {
  std::unique_lock lock(mutex_);
  bool notify = false;
  while (!text.empty()) {
    if (closed_) {
      *error_number = ECONNRESET;
      return false;
    }
    if (unsent_ >= output_limit_) {
      if (!notify) notify = ShouldNotify();
      if (notify) {
        // The connection must hear of the output before this waits on it.
        lock.unlock();
        on_output_();
        notify = false;
        lock.lock();
        continue;
      }
      output_room_.wait(lock);
      continue;
    }
    if (!MakeRoom()) {
      // The budget frees as other connections send or finish, which no
      // notice of this pipe tells.
      if (ShouldNotify()) {
        lock.unlock();
        on_output_();
        lock.lock();
      }
      output_room_.wait_for(lock, std::chrono::milliseconds(20));
      continue;
    }
    std::string& block = output_.back().text;
    const std::size_t n = std::min(text.size(), kBlock - block.size());
    block.append(text.substr(0, n));
    unsent_ += n;
    text.remove_prefix(n);
  }
  // Lines are handed on at a flush, or once enough wait to fill a packet or
  // two, not one wake-up of the connection per line.
  notify = unsent_ >= 16384 && ShouldNotify();
  lock.unlock();
  if (notify) on_output_();
  return true;
}

bool BatchPipe::Flush(int* error_number) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    *error_number = ECONNRESET;
    return false;
  }
  const bool notify = ShouldNotify();
  lock.unlock();
  if (notify) on_output_();
  return true;
}

}  // namespace quillet::server
