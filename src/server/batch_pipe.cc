#include "server/batch_pipe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quillet::server {

BatchPipe::BatchPipe(std::size_t input_limit, std::size_t output_limit,
                     std::function<void()> on_room, std::function<void()> on_output)
    : input_limit_(input_limit),
      output_limit_(output_limit),
      on_room_(std::move(on_room)),
      on_output_(std::move(on_output)) {}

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
  std::swap(*out, output_);
  output_noted_ = false;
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
  if (output_noted_ || output_.empty()) return false;
  output_noted_ = true;
  return true;
}

bool BatchPipe::Write(std::string_view text, int* error_number) {
  std::unique_lock lock(mutex_);
  output_room_.wait(lock, [&] { return closed_ || output_.size() < output_limit_; });
  if (closed_) {
    *error_number = ECONNRESET;
    return false;
  }
  output_.append(text);
  // Lines are handed on at a flush, or once enough wait to fill a packet or
  // two, not one wake-up of the connection per line.
  const bool notify = output_.size() >= 16384 && ShouldNotify();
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
