#include "cli/output_gate.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace quillet::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

extern "C" void ExitAtOnce(int signal) { _exit(128 + signal); }

// Runs in the one thread that waits for the signals in set: after the first
// one, a second ends the process at once, here, the only thread that lets
// them in. One that came in between is pending and arrives on unblocking.
[[noreturn]] void WaitForSignal(const std::shared_ptr<OutputGate>& gate, sigset_t set) {
  int signal = 0;
  while (sigwait(&set, &signal) != 0) {
  }
  struct sigaction at_once = {};
  at_once.sa_handler = ExitAtOnce;
  sigemptyset(&at_once.sa_mask);
  for (const int s : kSignals) {
    if (sigismember(&set, s) == 1) sigaction(s, &at_once, nullptr);
  }
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  gate->EndBySignal(signal);
}

// Waits for good: every thread but the signal's blocks the signals, so
// nothing wakes it.
[[noreturn]] void Park() {
  for (;;) pause();
}

}  // namespace

std::unique_lock<std::mutex> OutputGate::Enter() {
  if (interrupted_) Park();
  std::unique_lock lock(mutex_);
  if (interrupted_) {
    lock.unlock();
    Park();
  }
  return lock;
}

bool OutputGate::Write(std::string_view text, std::size_t results, int* error_number) {
  const std::unique_lock lock = Enter();
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  *error_number = errno;
  if (ok) results_ += results;
  return ok;
}

bool OutputGate::Flush(int* error_number) {
  const std::unique_lock lock = Enter();
  errno = 0;
  const bool ok = std::fflush(stdout) == 0;
  *error_number = errno;
  return ok;
}

bool OutputGate::WriteAndFlush(std::string_view text, std::size_t results,
                               int* error_number) {
  return Write(text, results, error_number) && Flush(error_number);
}

void OutputGate::Close() { Enter().release(); }

void OutputGate::EndBySignal(int signal) {
  interrupted_ = true;
  mutex_.lock();  // never unlocked: no write starts after this one
  std::fflush(stdout);
  std::fprintf(stderr, "quillet-cli: interrupted by %s: %zu %s written\n", SignalName(signal),
               results_, results_ == 1 ? "result" : "results");
  _exit(128 + signal);
}

void WatchSignals(std::shared_ptr<OutputGate> gate) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) {
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaddset(&set, signal);
    }
  }
  if (sigisemptyset(&set)) return;
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([gate = std::move(gate), set] { WaitForSignal(gate, set); }).detach();
}

}  // namespace quillet::cli
