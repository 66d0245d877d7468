// Standard output of quillet-cli under SIGINT, SIGTERM and SIGHUP: a signal
// ends the process between two results, never inside one. Every result goes
// to standard output through one gate, whole; a thread of its own waits for
// the signals (blocked in every other thread), takes the gate for good so
// that no result is left half written, flushes what stdio holds, says on
// standard error how many results were written, and exits with 128 plus
// the signal's number. A second signal while it waits (on a reader that
// does not read) ends the process at once.
//
// Cost: one sleeping thread, and a mutex taken per write.

#ifndef QUILLET_CLI_OUTPUT_GATE_H_
#define QUILLET_CLI_OUTPUT_GATE_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>

namespace quillet::cli {

class OutputGate {
 public:
  // Writes text, which holds `results` whole results (0 for any other
  // text), to standard output without flushing it; false with
  // *error_number set (0 when the system gave no reason) when the stream
  // fails. Blocks for good once a signal is being handled.
  bool Write(std::string_view text, std::size_t results, int* error_number);

  // Flushes standard output; false with *error_number set as Write does.
  bool Flush(int* error_number);

  // Write, then Flush.
  bool WriteAndFlush(std::string_view text, std::size_t results, int* error_number);

  // Closes the gate for good at the end of a run, once everything is
  // written: a signal from then on no longer changes the exit status. When
  // a signal is being handled, blocks until it has ended the process.
  void Close();

  // Ends the process for signal: waits for the write under way, keeps the
  // gate closed, flushes standard output, writes "quillet-cli: interrupted
  // by SIGTERM: 12 results written" to standard error and exits with 128
  // plus signal, without running exit handlers.
  [[noreturn]] void EndBySignal(int signal);

 private:
  // The gate, taken; a thread that comes once a signal is being handled
  // never gets through: a mutex alone would let a busy writer take it
  // again and again before the signal's thread.
  std::unique_lock<std::mutex> Enter();

  std::mutex mutex_;
  std::atomic<bool> interrupted_{false};
  std::size_t results_ = 0;  // written to stdout, in whole
};

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, and so in every
// thread started from it later, and starts the thread that waits for them
// and ends the process through gate. A signal that was ignored when the
// process started (as nohup leaves SIGHUP) stays ignored. Call before any
// other thread starts.
void WatchSignals(std::shared_ptr<OutputGate> gate);

}  // namespace quillet::cli

#endif  // QUILLET_CLI_OUTPUT_GATE_H_
