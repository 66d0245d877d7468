// The bridge between a connection and a batch run on threads of its own
// (/v1/batch): the connection pushes body bytes in as they arrive and
// takes result lines out to send as HTTP chunks; the batch reads the bytes
// as its BatchInput and writes the lines as its BatchOutput.
//
// Both directions are bounded, so memory stays bounded whatever the size
// of the body: Push reports when the input is full and the connection
// stops reading the socket until the batch has read some (on_room); Write
// waits while too much output is unsent. The output is held in blocks of
// a fixed size, each sent as one slice: a few are the batch's own, the
// rest are taken from the server's memory budget, and Write waits while
// the budget has no room. Once the connection is closed, Read and Write
// return at once with a failure, so no batch thread waits on a connection
// that is gone.

#ifndef QUILLET_SERVER_BATCH_PIPE_H_
#define QUILLET_SERVER_BATCH_PIPE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "front/jsonl_batch.h"
#include "server/memory_budget.h"

namespace quillet::server {

class BatchPipe : public front::BatchInput, public front::BatchOutput {
 public:
  // on_room: the input has room again after Push said it was full.
  // on_output: output is waiting to be taken. Both are called on a batch
  // thread, without the pipe's lock, and must only hand the news on.
  // Output blocks past the first kOwnBlocks are taken from budget, when
  // there is one.
  BatchPipe(std::size_t input_limit, std::size_t output_limit, std::function<void()> on_room,
            std::function<void()> on_output, MemoryBudget* budget = nullptr);

  ~BatchPipe();

  static constexpr std::size_t kBlock = 64 * 1024;
  static constexpr std::size_t kOwnBlocks = 2;

  // The connection's side.
  // Appends body bytes; false when the input is now full (push no more
  // until on_room).
  bool Push(std::string_view bytes);
  // The body is complete: Read returns 0 once the bytes are read.
  void EndInput();
  // The connection is gone: Read returns -1 (ECONNRESET) even with bytes
  // left, so no half line is summarised, and Write and Flush fail.
  void Close();
  // Moves the oldest block of unsent output (at most kBlock bytes) into
  // out (emptied first; empty when nothing is waiting) and wakes a
  // waiting Write.
  void TakeOutput(std::string* out);

  // The batch's side.
  long Read(char* data, std::size_t size, int* error_number) override;
  bool Write(std::string_view text, int* error_number) override;
  bool Flush(int* error_number) override;

 private:
  struct Block {
    std::string text;
    bool from_budget = false;
  };

  bool InputFull() const { return input_.size() - input_read_ >= input_limit_; }
  // Whether on_output should be called for new output, noting that it was.
  bool ShouldNotify();
  // Whether the last block has room, adding one when the budget allows.
  bool MakeRoom();

  const std::size_t input_limit_;
  const std::size_t output_limit_;
  const std::function<void()> on_room_;
  const std::function<void()> on_output_;
  MemoryBudget* const budget_;

  std::mutex mutex_;
  std::condition_variable input_ready_;
  std::condition_variable output_room_;
  std::string input_;
  std::size_t input_read_ = 0;  // bytes at the front of input_ already read
  bool input_ended_ = false;
  bool input_paused_ = false;   // Push said full; on_room is owed
  std::deque<Block> output_;
  std::size_t unsent_ = 0;      // bytes in output_
  std::size_t own_blocks_ = 0;  // blocks of output_ not from the budget
  bool output_noted_ = false;   // on_output called, output not yet taken
  bool closed_ = false;
};

}  // namespace quillet::server

#endif  // QUILLET_SERVER_BATCH_PIPE_H_
