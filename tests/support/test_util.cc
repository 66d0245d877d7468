#include "support/test_util.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "codec/gbk_codec.h"
#include "text/gbk_char.h"

namespace quillet::testing {

#ifndef QUILLET_TEST_WITHOUT_ICONV

namespace {

// Converts with iconv, aborting on any byte that does not convert.
std::string Convert(std::string_view in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "test text does not convert from %s to %s\n", from, to);
    std::abort();
  }
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

// The UTF-8 form of one GBK character, or nullopt when it is none.
std::optional<std::string> CharToUtf8(std::string_view gbk_char) {
  iconv_t cd = iconv_open("UTF-8", "CP936");
  char buf[16];
  char* src = const_cast<char*>(gbk_char.data());
  std::size_t src_left = gbk_char.size();
  char* dst = buf;
  std::size_t dst_left = sizeof buf;
  const bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1) &&
                  src_left == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return std::string(buf, sizeof buf - dst_left);
}

}  // namespace

GbkText G(std::string_view utf8) { return GbkText(Convert(utf8, "UTF-8", "CP936")); }

#else

namespace {

std::optional<std::string> CharToUtf8(std::string_view gbk_char) {
  std::string utf8 = GbkToUtf8(gbk_char);
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  return utf8;
}

}  // namespace

GbkText G(std::string_view utf8) {
  std::size_t replaced = 0;
  GbkText gbk = Utf8ToGbk(utf8, &replaced);
  if (replaced != 0 || FindInvalidUtf8(utf8)) {
    std::fprintf(stderr, "test text does not convert from UTF-8 to GBK\n");
    std::abort();
  }
  return gbk;
}

#endif

std::string U(const GbkText& gbk) {
  // Character by character: any byte that does not begin a character that
  // converts is shown as \xNN.
  std::string out;
  std::size_t i = 0;
  while (i < gbk.size()) {
    const std::size_t width = CharWidthAt(gbk.view(), i);
    if (const auto utf8 = CharToUtf8(gbk.view().substr(i, width))) {
      out += *utf8;
      i += width;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", gbk.byte(i));
      out += hex;
      i += 1;
    }
  }
  return out;
}

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::abort();
}

void MakePipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) Fail("pipe2");
}

}  // namespace

void Exchange(std::string_view input, int fd_in, int fd_out, int fd_err,
              std::string* out, std::string* err) {
  std::size_t written = 0;
  if (fd_in >= 0 && input.empty()) {
    close(fd_in);
    fd_in = -1;
  }
  while (fd_in >= 0 || fd_out >= 0 || fd_err >= 0) {
    pollfd fds[3] = {{fd_in, POLLOUT, 0}, {fd_out, POLLIN, 0}, {fd_err, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    if (fd_in >= 0 && fds[0].revents != 0) {
      const ssize_t n = write(fd_in, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {  // done, or the child stopped reading
        close(fd_in);
        fd_in = -1;
      }
    }
    int* readers[2] = {&fd_out, &fd_err};
    std::string* sinks[2] = {out, err};
    for (int k = 0; k < 2; ++k) {
      if (*readers[k] < 0 || fds[k + 1].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(*readers[k], buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(*readers[k]);
        *readers[k] = -1;
      }
    }
  }
}

namespace {

}  // namespace

pid_t SpawnProcess(const std::vector<std::string>& argv, int in, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  // Whatever the test runner left: a job in the background ignores SIGINT.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  for (const int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&default_signals, s);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    errno = spawned;
    Fail(args[0]);
  }
  return pid;
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const ProcessOptions& options) {
  // Writing to a child that has already exited must not end the tests.
  signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  if (options.stdout_closed) {
    close(out[0]);
    out[0] = -1;
  }

  const pid_t pid = SpawnProcess(argv, in[0], out[1], err[1]);
  close(in[0]);
  close(out[1]);
  close(err[1]);

  ProcessResult result;
  Exchange(options.stdin_data, in[1], out[0], err[0], &result.out, &result.err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) Fail("waitpid");
  }
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<std::string> CliCommand(std::vector<std::string> args) {
  std::vector<std::string> command;
  if (const char* emulator = std::getenv("QUILLET_CLI_EMULATOR")) {
    std::istringstream words(emulator);
    for (std::string word; words >> word;) command.push_back(word);
  }
  command.push_back(QUILLET_CLI_PATH);
  command.insert(command.end(), std::make_move_iterator(args.begin()),
                 std::make_move_iterator(args.end()));
  return command;
}

ProcessResult RunCli(std::vector<std::string> args, std::string stdin_data) {
  ProcessOptions options;
  options.stdin_data = std::move(stdin_data);
  return RunProcess(CliCommand(std::move(args)), options);
}

TempFile::TempFile(std::string_view contents) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                        "/quillet_test_XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Fail("mkstemp");
  path_ = pattern;
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) Fail("write");
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

TempFile::~TempFile() { unlink(path_.c_str()); }

Rows TermRows(const WorkTable& table) {
  Rows rows;
  for (int r = 0; r < table.RowCount(); ++r) {
    rows.emplace_back(U(table.GetCell(r, kTextColumn)), U(table.GetCell(r, kColumnA)));
  }
  return rows;
}

ProgressRecorder::ProgressRecorder(Workspace& ws) {
  ws.process_events = [this, &ws] {
    ++calls;
    const std::string caption = U(ws.fields.status);
    if (captions.empty() || captions.back() != caption) captions.push_back(caption);
  };
}

}  // namespace quillet::testing
