#include "tests/support/private_host.h"

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace qm::test {

namespace {

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool write_proc(const char* path, const std::string& text, std::string* why) {
  std::ofstream out(path);
  out << text;
  out.flush();
  if (!out) {
    *why = std::string("writing ") + path + " was refused";
    return false;
  }
  return true;
}

bool bring_loopback_up(std::string* why) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = errno_text("socket for the loopback");
    return false;
  }
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  if (ok) {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  }
  if (!ok) *why = errno_text("bringing the loopback up");
  ::close(fd);
  return ok;
}

// The program's path as execv needs it, looked up in PATH before the fork.
std::string resolve(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Reaps `pid` once it ends within `timeout`, woken by its exit (a pidfd)
// rather than by polling; true with its status when it did.
bool reap_within(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(timeout.count())) < 0 && errno == EINTR) {
    }
    ::close(fd);
  }
  return ::waitpid(pid, status, WNOHANG) == pid;
}

}  // namespace

bool enter_private_network(std::string* why) {
  // Root needs no user namespace; a container may still refuse it one, in
  // which case the unprivileged way is tried too.
  if (::geteuid() == 0 && ::unshare(CLONE_NEWNET) == 0) return bring_loopback_up(why);
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    *why = errno_text("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
    return false;
  }
  // The same user inside as outside, so files and programs see no change.
  if (!write_proc("/proc/self/setgroups", "deny", why) ||
      !write_proc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1", why) ||
      !write_proc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1", why)) {
    return false;
  }
  return bring_loopback_up(why);
}

bool loopback_port_free(int port, bool udp, std::string* why) {
  const int fd = ::socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = errno_text("socket");
    return false;
  }
  // As the servers bind: a port left in TIME_WAIT is free to them.
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!free) {
    *why = std::string(udp ? "UDP" : "TCP") + " port " + std::to_string(port) + " on 127.0.0.1: " +
           std::strerror(errno);
  }
  ::close(fd);
  return free;
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  if (!reap_within(pid_, std::chrono::seconds(5), &status)) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

bool PrivateDisplay::start(const std::string& xvfb, std::string* why) {
  const std::string program = resolve(xvfb);
  if (program.empty()) {
    *why = "no " + xvfb + " program on PATH (Debian's package xvfb)";
    return false;
  }
  // Servers started at the same moment can reach for one display number;
  // the loser gives up at once, and the next try finds that number taken.
  constexpr int kTries = 8;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    bool ended = false;
    if (start_once(program, &ended, why)) return true;
    if (!ended) return false;
  }
  return false;
}

bool PrivateDisplay::start_once(const std::string& program, bool* ended_early, std::string* why) {
  int ready[2] = {-1, -1};
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    *why = errno_text("pipe");
    return false;
  }
  // What the server says goes to a file nobody else sees (a pipe nobody
  // reads would stop it once full), read back should it fail.
  char said_path[] = "/tmp/qm-xvfb-XXXXXX";
  const int said_fd = ::mkostemp(said_path, O_CLOEXEC);
  if (said_fd < 0) {
    *why = errno_text("mkostemp");
    ::close(ready[0]);
    ::close(ready[1]);
    return false;
  }
  ::unlink(said_path);
  constexpr int kReadyFd = 3;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    *why = errno_text("fork");
    for (const int fd : {ready[0], ready[1], said_fd}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    // Gone with the test, even when it dies without cleaning up.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (ready[1] == kReadyFd) {
      ::fcntl(kReadyFd, F_SETFD, 0);
    } else {
      ::dup2(ready[1], kReadyFd);  // the copy is not closed on exec
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
    }
    ::dup2(said_fd, STDERR_FILENO);
    const char* argv[] = {program.c_str(), "-displayfd", "3",   "-screen", "0", "1920x1080x24",
                          "-nolisten",     "tcp",        "-noreset", nullptr};
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    ::_exit(127);
  }
  pid_ = pid;
  ::close(ready[1]);
  // The server writes its display number once it takes connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool done = false;
  bool closed = false;
  while (!done) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{ready[0], POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char c = 0;
    const ssize_t got = ::read(ready[0], &c, 1);
    if (got <= 0) {
      closed = true;
      break;
    }
    if (c == '\n') {
      done = true;
    } else if (c >= '0' && c <= '9' && number.size() < 8) {
      number.push_back(c);
    }
  }
  ::close(ready[0]);
  if (!done || number.empty()) {
    // A closed pipe means the server is ending: give it a moment to.
    int status = 0;
    const bool ended = reap_within(pid_, std::chrono::milliseconds(closed ? 2000 : 0), &status);
    *ended_early = ended;
    if (ended) {
      pid_ = -1;
      // Its last words say why; they are all there once it has ended.
      std::string said;
      char buffer[512];
      for (ssize_t got = 0; (got = ::pread(said_fd, buffer, sizeof buffer, static_cast<off_t>(said.size()))) > 0 &&
                            said.size() < 4096;) {
        said.append(buffer, static_cast<std::size_t>(got));
      }
      *why = program + " ended before it reported a display (status " + std::to_string(status) + "): " + said;
    } else {
      *why = program + " reported no display within 30 s";
    }
    ::close(said_fd);
    return false;
  }
  ::close(said_fd);
  name_ = ":" + number;
  ::setenv("DISPLAY", name_.c_str(), 1);
  return true;
}

}  // namespace qm::test
