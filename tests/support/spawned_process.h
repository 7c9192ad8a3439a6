// A program started by a test: its own process group, extra environment,
// a working folder, optionally its standard output on a pipe the test reads
// with a deadline. Whatever still runs when the object goes is killed and
// reaped, so a failing test leaves no child behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::test {

struct SpawnOptions {
  std::string program;
  std::vector<std::string> arguments;  // without the program name
  std::string working_dir;             // empty: the test's
  std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
  bool capture_stdout = false;
  // Standard input on a pipe the test holds open; closing it is an end of
  // file the child can notice.
  bool pipe_stdin = false;
};

class SpawnedProcess {
 public:
  explicit SpawnedProcess(const SpawnOptions& options);
  ~SpawnedProcess();
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }

  // Reads the child's output until a line containing `text` arrives; false
  // at the deadline or the end of the output. Everything read is kept.
  bool wait_for_output(std::string_view text, std::chrono::milliseconds timeout);
  const std::string& output() const { return output_; }

  // The exit status once the child ended within `timeout` (the raw wait
  // status), else nothing.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  bool running();
  void signal(int number);
  void close_stdin();

 private:
  void reap_now(int options);

  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int stdin_fd_ = -1;
  std::optional<int> status_;
  std::string output_;
  std::string error_;
};

}  // namespace qm::test
