// fork and exec behind the child facility: the parent-death signal stands in
// for a job object that kills its processes when its owner goes.
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

extern char** environ;

namespace platform {
namespace {

// A write to a pipe whose reader has gone must come back as EPIPE, not end
// the program. An installed handler is left alone.
void ignore_broken_pipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      ::sigaction(SIGPIPE, &ignore, nullptr);
    }
  });
}

// Moves an fd above the standard three, so the child's dup2 onto 0, 1 and 2
// never meets one of its own sources there.
int above_standard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

bool make_pipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  fds[0] = above_standard(fds[0]);
  fds[1] = above_standard(fds[1]);
  if (fds[0] >= 0 && fds[1] >= 0) return true;
  if (fds[0] >= 0) ::close(fds[0]);
  if (fds[1] >= 0) ::close(fds[1]);
  return false;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool removed(std::string_view entry, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
      return true;
    }
  }
  return false;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// The child's reason for not running the program, for the parent to log.
[[noreturn]] void fail_child(int report_fd) {
  const int code = errno;
  [[maybe_unused]] const ssize_t n = ::write(report_fd, &code, sizeof code);
  ::_exit(127);
}

// Between fork and exec only async-signal-safe calls: everything the child
// needs was built by the parent before the fork.
[[noreturn]] void run_child(pid_t parent, int stdin_fd, int stdout_fd, int null_fd, int report_fd,
                            const char* dir, const char* program, char* const* argv, char* const* envp) {
  auto fail = [report_fd]() { fail_child(report_fd); };
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
  // The parent may have ended before the signal was armed.
  if (::getppid() != parent) ::_exit(127);
  ::setpgid(0, 0);
  if (::dup2(stdin_fd, STDIN_FILENO) < 0 || ::dup2(stdout_fd, STDOUT_FILENO) < 0) fail();
  if (null_fd >= 0) {
    if (::dup2(null_fd, STDERR_FILENO) < 0) fail();
  } else {
    ::close(STDERR_FILENO);
  }
  // Nothing but the three standard fds crosses; the report pipe closes at exec.
  if (::close_range(STDERR_FILENO + 1, UINT_MAX, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = STDERR_FILENO + 1; fd < 65536; ++fd) {
      if (fd != report_fd) ::close(fd);
    }
  }
  // Ignored signals would stay ignored across exec (we ignore SIGPIPE).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &dfl, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (dir != nullptr && ::chdir(dir) != 0) fail();
  ::execve(program, argv, envp);
  fail_child(report_fd);
}

}  // namespace

ChildProcess::~ChildProcess() { terminate(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)),
      error_(other.error_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    terminate();
    pid_ = std::exchange(other.pid_, -1);
    input_ = std::exchange(other.input_, -1);
    output_ = std::exchange(other.output_, -1);
    error_ = other.error_;
  }
  return *this;
}

ChildProcess ChildProcess::over_pipes(int input_writer, int output_reader) {
  ignore_broken_pipes();
  ChildProcess peer;
  peer.pid_ = 0;
  peer.input_ = input_writer;
  peer.output_ = output_reader;
  return peer;
}

ChildStart ChildProcess::start(const ChildSpawn& spawn) {
  terminate();
  error_ = 0;
  ignore_broken_pipes();

  int in_pipe[2] = {-1, -1};   // the child reads [0], we write [1]
  int out_pipe[2] = {-1, -1};  // the child writes [1], we read [0]
  if (!make_pipe(in_pipe)) {
    error_ = errno;
    return ChildStart::pipes_failed;
  }
  if (!make_pipe(out_pipe)) {
    error_ = errno;
    close_fd(in_pipe[0]);
    close_fd(in_pipe[1]);
    return ChildStart::pipes_failed;
  }
  int report[2] = {-1, -1};
  if (!make_pipe(report)) {
    error_ = errno;
    for (int* fd : {&in_pipe[0], &in_pipe[1], &out_pipe[0], &out_pipe[1]}) close_fd(*fd);
    return ChildStart::pipes_failed;
  }
  int null_fd = above_standard(::open("/dev/null", O_WRONLY | O_CLOEXEC));

  std::vector<std::string> argv_text{spawn.program};
  argv_text.insert(argv_text.end(), spawn.arguments.begin(), spawn.arguments.end());
  std::vector<std::string> env_text;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (!removed(*e, spawn.removed_environment)) env_text.emplace_back(*e);
  }
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env_text);
  const char* dir = spawn.working_dir.empty() ? nullptr : spawn.working_dir.c_str();

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    run_child(parent, in_pipe[0], out_pipe[1], null_fd, report[1], dir, spawn.program.c_str(), argv.data(),
              envp.data());
  }
  const int fork_error = errno;
  close_fd(in_pipe[0]);
  close_fd(out_pipe[1]);
  close_fd(null_fd);
  close_fd(report[1]);
  if (pid < 0) {
    error_ = fork_error;
    close_fd(report[0]);
    close_fd(in_pipe[1]);
    close_fd(out_pipe[0]);
    return ChildStart::spawn_failed;
  }
  // The report pipe closes unread at a successful exec.
  int child_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  close_fd(report[0]);
  pid_ = pid;
  input_ = in_pipe[1];
  output_ = out_pipe[0];
  if (got > 0) {
    error_ = child_error;
    terminate();
    return ChildStart::spawn_failed;
  }
  return ChildStart::started;
}

bool ChildProcess::running() {
  if (pid_ == 0) return input_ >= 0 || output_ >= 0;
  if (pid_ < 0) return false;
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(pid_, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return true;
  // Ended (and now reaped), or no longer ours to wait for.
  pid_ = -1;
  return false;
}

void ChildProcess::terminate() {
  close_pipes();
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

void ChildProcess::close_pipes() {
  close_fd(input_);
  close_fd(output_);
}

bool ChildProcess::write_all(const void* data, std::size_t size) {
  if (input_ < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(input_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::size_t> ChildProcess::bytes_waiting() const {
  if (output_ < 0) return std::nullopt;
  int count = 0;
  if (::ioctl(output_, FIONREAD, &count) != 0 || count < 0) return std::nullopt;
  if (count > 0) return static_cast<std::size_t>(count);
  pollfd p{output_, POLLIN, 0};
  const int ready = ::poll(&p, 1, 0);
  if (ready < 0 && errno != EINTR) return std::nullopt;
  // Nothing waiting and the writer gone: it will never come.
  if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (p.revents & POLLIN) == 0) {
    return std::nullopt;
  }
  return std::size_t{0};
}

void ChildProcess::wait_readable(std::chrono::milliseconds timeout) const {
  if (output_ < 0) return;
  pollfd p{output_, POLLIN, 0};
  ::poll(&p, 1, static_cast<int>(timeout.count()));
}

long ChildProcess::read_some(void* buffer, std::size_t size) {
  if (output_ < 0) return -1;
  ssize_t n = 0;
  do {
    n = ::read(output_, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

}  // namespace platform
