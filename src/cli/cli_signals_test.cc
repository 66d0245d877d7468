// Runs quillet-cli and stops it with SIGINT, SIGTERM or SIGHUP in the
// middle of its output, read slowly through a pipe: what it wrote ends
// with a whole result, its exit status is 128 plus the signal's number, and
// one line on standard error says how many results it wrote.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_util.h"

namespace quillet {
namespace {

using testing::ProcessResult;
using testing::RunCli;
using testing::TempFile;

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "SIGHUP";
  }
}

// A quillet-cli that runs while the test reads its output, as slowly as it
// likes. Its standard input, output and error are pipes of the test's.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    args = testing::CliCommand(std::move(args));
    // Writing to a child that has already exited must not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    for (int* fds : {in, out, err}) EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    pid_ = testing::SpawnProcess(args, in[0], out[1], err[1]);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }

  ~Child() {
    for (const int fd : {in_, out_, err_}) {
      if (fd >= 0) close(fd);
    }
    if (pid_ > 0) {  // a failed test: leave no process behind
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Send(const std::string& input) {
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = write(in_, input.data() + done, input.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
  }

  // Reads standard output until it holds at least `lines` line breaks.
  void ReadLines(std::size_t lines) {
    while (std::count(out_text_.begin(), out_text_.end(), '\n') < static_cast<long>(lines)) {
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      ASSERT_GT(n, 0) << "output ended early";
      out_text_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  void Signal(int signal) { kill(pid_, signal); }

  // Whether the child has ended, with *status as ProcessResult gives it.
  bool Ended(int* status) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
    pid_ = -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
  }

  // Waits until the child blocks the signals that it waits for in a
  // thread of its own: from then on none of them is lost. Those three
  // alone among the standard signals: an emulator running the child
  // (qemu-user) blocks them all for a moment while it handles any call that
  // changes signal actions or masks, earlier.
  void WaitUntilWatching() {
    const std::string status_path = "/proc/" + std::to_string(pid_) + "/status";
    const unsigned long wanted = (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) |
                                 (1ul << (SIGHUP - 1));
    const unsigned long standard = (1ul << 31) - 1;  // signals 1 to 31
    for (int tries = 0; tries < 1000; ++tries) {
      std::ifstream status(status_path);
      std::string line;
      while (std::getline(status, line)) {
        if (line.starts_with("SigBlk:") &&
            (std::stoul(line.substr(7), nullptr, 16) & standard) == wanted) {
          return;
        }
      }
      usleep(1000);
    }
    ADD_FAILURE() << "the signals are never blocked";
  }

  // Waits until the output pipe is about full: the child soon waits on it.
  void WaitUntilOutputFull() {
    const int capacity = fcntl(out_, F_GETPIPE_SZ);
    for (int tries = 0; tries < 10000; ++tries) {
      int held = 0;
      if (ioctl(out_, FIONREAD, &held) == 0 && held >= capacity - 8192) return;
      usleep(1000);
    }
    ADD_FAILURE() << "the output pipe never fills";
  }

  // Reads both outputs to their end and waits for the child; its standard
  // input stays open until then.
  ProcessResult Finish() {
    testing::Exchange("", -1, out_, err_, &out_text_, &err_text_);
    out_ = err_ = -1;
    ProcessResult result;
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    result.exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = out_text_;
    result.err = err_text_;
    return result;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_text_;
  std::string err_text_;
};

std::string Article() {
  std::ifstream in(std::filesystem::path(QUILLET_SOURCE_DIR) / "bench" / "corpus" /
                       "en_ferry.txt",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Far more output than a pipe holds, so that the child waits on the test.
std::string BatchLines(std::size_t count) {
  const std::string line = nlohmann::json({{"article", Article()}}).dump() + "\n";
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) lines += line;
  return lines;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string Interrupted(int signal, std::size_t results) {
  return std::string("quillet-cli: interrupted by ") + SignalName(signal) + ": " +
         std::to_string(results) + (results == 1 ? " result" : " results") + " written\n";
}

// A batch and a run over several files, stopped while the test has read
// only the first result: the output is the start of the uninterrupted one,
// up to the end of a result, and the count on standard error is right.
TEST(CliSignalsTest, OutputEndsWithAWholeResult) {
  const TempFile batch(BatchLines(400));
  const TempFile article(Article());
  std::vector<std::string> file_args = {"-l", "3", "-j", "2"};
  file_args.insert(file_args.end(), 300, article.path());
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string next;  // how the result after the last one written begins
    std::string each;  // what each result holds once
  };
  const std::vector<Case> cases = {
      {"batch", {"--jsonl", batch.path(), "-j", "2"}, "{\"line\":", "\n"},
      {"files", file_args, "\n==> ", "==> "},
  };
  for (const Case& c : cases) {
    const ProcessResult whole = RunCli(c.args);
    ASSERT_EQ(whole.exit_status, 0) << c.what << ": " << whole.err;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      Child child(c.args);
      child.ReadLines(1);
      child.Signal(signal);
      const ProcessResult result = child.Finish();
      EXPECT_EQ(result.exit_status, 128 + signal) << c.what << " " << SignalName(signal);
      ASSERT_LT(result.out.size(), whole.out.size()) << c.what;
      EXPECT_EQ(result.out, whole.out.substr(0, result.out.size())) << c.what;
      const std::string next = whole.out.substr(result.out.size());
      EXPECT_TRUE(result.out.ends_with('\n') && next.starts_with(c.next))
          << c.what << ": " << next.substr(0, 20);
      const std::size_t results = Occurrences(result.out, c.each);
      EXPECT_GE(results, 1u) << c.what;
      EXPECT_EQ(result.err, Interrupted(signal, results)) << c.what;
    }
  }
}

// A run that waits for its input (a batch between lines, one article not
// yet ended) ends too, after the results so far.
TEST(CliSignalsTest, RunWaitingForInputEnds) {
  const std::string line = nlohmann::json({{"article", "The ferry service resumed today."}})
                               .dump() + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::size_t results;
    int signal;
  };
  const std::vector<Case> cases = {
      {{"--jsonl", "-"}, line + line, 2, SIGINT},
      {{"--jsonl", "-", "-j", "3"}, line, 1, SIGHUP},
      {{}, "The ferry service", 0, SIGTERM},
      {{"--json", "-"}, "", 0, SIGINT},
  };
  for (const Case& c : cases) {
    Child child(c.args);
    child.WaitUntilWatching();
    child.Send(c.input);
    child.ReadLines(c.results);
    child.Signal(c.signal);
    const ProcessResult result = child.Finish();
    EXPECT_EQ(result.exit_status, 128 + c.signal) << c.input;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'),
              static_cast<long>(c.results))
        << c.input;
    EXPECT_EQ(result.err, Interrupted(c.signal, c.results)) << c.input;
  }
}

// Output that nobody reads holds the first signal up; a second one ends the
// process at once.
TEST(CliSignalsTest, SecondSignalEndsAStuckRunAtOnce) {
  const TempFile batch(BatchLines(400));
  Child child({"--jsonl", batch.path(), "-j", "2"});
  child.WaitUntilOutputFull();
  int status = -1;
  bool ended = false;
  // Signals sent together may arrive as one: send until the process ends,
  // for ten seconds at most (then the destructor kills it).
  for (int tries = 0; tries < 500 && !ended; ++tries) {
    child.Signal(SIGTERM);
    usleep(20'000);
    ended = child.Ended(&status);
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(status, 128 + SIGTERM);
}

}  // namespace
}  // namespace quillet
