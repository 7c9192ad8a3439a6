/*
 * Starts a child with `posix_spawn` and follows it through pipes and `waitpid`. A failed start
 * leaves `pid_` at -1 and a text in `error_`, and the other methods cope with that state.
 * `status_` is the shared record of the child's end: once `reap_now` fills it, no method signals
 * or waits for that pid again, since the system may give the number to another process.
 */
#include "tests/support/spawned_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace qm::test {

namespace {

// Inherited entries that `extra` names are dropped and the new ones appended. Testing for the `=`
// right after the name keeps an override of `PATH` from also removing `PATH_INFO`.
std::vector<std::string> merged_environment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : extra) {
      if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
          entry[name.size()] == '=') {
        replaced = true;
      }
    }
    if (!replaced) out.emplace_back(entry);
  }
  for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
  return out;
}

// The pointers borrow the strings' storage, so `texts` must stay alive and unchanged until the
// spawn. The closing null ends the list, as exec-style calls require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

SpawnedProcess::SpawnedProcess(const SpawnOptions& options) {
  int out_pipe[2] = {-1, -1};
  int in_pipe[2] = {-1, -1};
  // Close-on-exec keeps the original pipe ends out of the child, while the copies made by `dup2`
  // stay open there. Otherwise the child would hold the write end of its own standard input and
  // never see its end of file.
  if (options.capture_stdout && ::pipe2(out_pipe, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  if (options.pipe_stdin && ::pipe2(in_pipe, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    if (out_pipe[0] >= 0) {
      ::close(out_pipe[0]);
      ::close(out_pipe[1]);
    }
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_pipe[1] >= 0) posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  if (in_pipe[0] >= 0) posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  if (!options.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own group, so the kill at the end reaches what it started too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered like the child's pid, which is why the destructor can
  // address it as `-pid_`.
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<std::string> argv_text{options.program};
  argv_text.insert(argv_text.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> env_text = merged_environment(options.environment);
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env_text);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, options.program.c_str(), &actions, &attributes, argv.data(),
                             envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child's ends must be closed here: while the parent held the write end, reading the output
  // would never reach end of file.
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  if (in_pipe[0] >= 0) ::close(in_pipe[0]);
  stdout_fd_ = out_pipe[0];
  stdin_fd_ = in_pipe[1];
  // `posix_spawn` returns the error number itself, so the message uses `rc` and not `errno`. The
  // parent's pipe ends are already stored and get closed by the destructor.
  if (rc != 0) {
    error_ = "cannot start " + options.program + ": " + std::strerror(rc);
    return;
  }
  pid_ = pid;
}

SpawnedProcess::~SpawnedProcess() {
  if (pid_ > 0 && !status_) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    // Waiting without `WNOHANG` is acceptable because the child cannot catch or ignore SIGKILL.
    reap_now(0);
  }
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
}

// With `WNOHANG`, `waitpid` answers 0 while the child runs, so `status_` stays empty. The early
// return matters because a child can be reaped only once.
void SpawnedProcess::reap_now(int options) {
  if (pid_ <= 0 || status_) return;
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got == pid_) status_ = status;
}

bool SpawnedProcess::wait_for_output(std::string_view text, std::chrono::milliseconds timeout) {
  if (stdout_fd_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The search covers all output kept so far, so text split across two reads is found, and text
  // that arrived earlier matches at once without reading.
  while (output_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{stdout_fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
    // An interrupted call goes round again with the time left recomputed, so signals do not extend
    // the deadline.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Checks at least once, so a zero timeout is a plain query. A child that never started gives
// nothing at once instead of using up the timeout.
std::optional<int> SpawnedProcess::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    reap_now(WNOHANG);
    if (status_ || pid_ <= 0) return status_;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool SpawnedProcess::running() {
  reap_now(WNOHANG);
  return pid_ > 0 && !status_;
}

// `running()` reaps first, so an ended child's pid is not signalled. Only the child itself
// receives the signal, not its group.
void SpawnedProcess::signal(int number) {
  if (running()) ::kill(pid_, number);
}

void SpawnedProcess::close_stdin() {
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  // Resetting the descriptor makes a second call harmless and keeps the destructor from closing a
  // number that may have been reused.
  stdin_fd_ = -1;
}

}  // namespace qm::test
