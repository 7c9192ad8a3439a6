// Child processes joined by pipes; the chain ends when our end closes, since
// every stage stops at end of input, and it is killed as one process group.
#include "engine/process_chain.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

// Runs a row of programs as one long-lived filter. start() builds the pipes and spawns the stages
// from first to last, passing each stage's read end on to the next; exchangeUntil() then sends a
// request and collects its reply under one deadline, and exchange() is the same with NUL as the
// mark. The two descriptors, the group id and the child list are shared state that start() fills
// and stop() resets, so a chain can be started again after a stop.
extern char** environ;

namespace engine {
namespace {

void ignoreBrokenPipes() {
  // A stage that dies would otherwise end the whole translator on our next write.
  static std::once_flag once;
  std::call_once(once, [] {
    // This holds for the whole process: a write to a dead stage now fails with EPIPE, which
    // exchangeUntil() reports as false.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
  });
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ProcessChain::~ProcessChain() { stop(); }

// Each stage needs at least one string, the program, since argv[0] and stages[i][0] are read
// unchecked.
bool ProcessChain::start(const std::vector<std::vector<std::string>>& stages, std::string* why) {
  stop();
  ignoreBrokenPipes();
  if (stages.empty()) {
    if (why) *why = "empty pipeline";
    return false;
  }
  int nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int inputPipe[2];
  // Close-on-exec keeps our pipe ends out of the stages. A stage that inherited the write end
  // would hold the input open after we close ours. The dup2 copies on 0, 1 and 2 do not carry the
  // flag.
  if (pipe2(inputPipe, O_CLOEXEC) != 0) {
    if (why) *why = std::strerror(errno);
    closeFd(nullFd);
    return false;
  }
  writeFd_ = inputPipe[1];
  ::fcntl(writeFd_, F_SETFL, ::fcntl(writeFd_, F_GETFL) | O_NONBLOCK);
  int stageInput = inputPipe[0];
  bool ok = true;
  for (std::size_t i = 0; i < stages.size() && ok; ++i) {
    int outputPipe[2];
    if (pipe2(outputPipe, O_CLOEXEC) != 0) {
      if (why) *why = std::strerror(errno);
      ok = false;
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stageInput, 0);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    if (nullFd >= 0) posix_spawn_file_actions_adddup2(&actions, nullFd, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored signals stay ignored across exec, so SIGPIPE is put back to its default for the
    // stages.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    // Zero makes the first stage lead a new group; later stages join it. With pids 501 and 502,
    // both are in group 501.
    posix_spawnattr_setpgroup(&attributes, group_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);

    std::vector<char*> argv;
    for (const auto& arg : stages[i]) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(stageInput);
    ::close(outputPipe[1]);
    stageInput = outputPipe[0];
    if (rc != 0) {
      if (why) *why = stages[i][0] + ": " + std::strerror(rc);
      ok = false;
      break;
    }
    if (group_ == 0) group_ = pid;
    children_.push_back(pid);
  }
  // After a failure this is still the one open read end, and storing it lets stop() close it.
  readFd_ = stageInput;
  // Set only on the last pipe: the flag belongs to the open pipe end, so a stage reading an
  // earlier one would see it too.
  if (readFd_ >= 0) ::fcntl(readFd_, F_SETFL, ::fcntl(readFd_, F_GETFL) | O_NONBLOCK);
  if (nullFd >= 0) ::close(nullFd);
  if (!ok) {
    stop();
    return false;
  }
  return true;
}

bool ProcessChain::exchange(const std::string& block, std::string& reply, int timeoutMs) {
  std::string out = block;
  out.push_back('\0');
  return exchangeUntil(out, '\0', reply, timeoutMs);
}

bool ProcessChain::exchangeUntil(const std::string& out, char terminator, std::string& reply, int timeoutMs,
                                 std::string* rest) {
  reply.clear();
  if (rest) rest->clear();
  if (writeFd_ < 0 || readFd_ < 0) return false;
  std::size_t written = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Write and read together: a large block would fill the pipes otherwise.
  for (;;) {
    // Recomputed on each round, so the timeout covers the whole exchange: of 1000 ms, 300 used
    // leave a wait of at most 700.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{readFd_, POLLIN, 0}, {writeFd_, POLLOUT, 0}};
    // Once all is written the write end is left out, as it would be ready at once and turn the
    // wait into a busy loop.
    const nfds_t count = written < out.size() ? 2 : 1;
    const int ready = ::poll(fds, count, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(writeFd_, out.data() + written, std::min<std::size_t>(out.size() - written, 65536));
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) written += static_cast<std::size_t>(n);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      const ssize_t n = ::read(readFd_, buffer, sizeof buffer);
      if (n == 0) return false;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return false;
      }
      const auto size = static_cast<std::size_t>(n);
      const char* end = static_cast<const char*>(std::memchr(buffer, terminator, size));
      if (end) {
        const auto used = static_cast<std::size_t>(end - buffer);
        reply.append(buffer, used);
        // For "abc", the terminator and "de" in one read, the reply gains "abc" and rest gets
        // "de".
        if (rest) rest->assign(end + 1, size - used - 1);
        // A terminator that comes before all input was sent counts as failure.
        return written == out.size();
      }
      reply.append(buffer, size);
    }
  }
}

void ProcessChain::stop() {
  closeFd(writeFd_);
  closeFd(readFd_);
  // Killed before the waits, so that waitpid() cannot hang on a live stage and the unreaped leader
  // still reserves the group id.
  if (group_ > 0) ::kill(-group_, SIGKILL);
  for (pid_t pid : children_) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
  group_ = 0;
}

}  // namespace engine
