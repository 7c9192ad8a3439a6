// A helper program run as our child over two pipes: we write its standard
// input and read its standard output; its standard error goes to the null
// device and it inherits nothing else. It never outlives the thread that
// started it (nor the program): the system kills it when that thread ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildSpawn {
  std::string program;                // a path; the search path is not consulted
  std::vector<std::string> arguments;  // without the program name; no shell
  std::string working_dir;            // empty: the caller's
  // Left out of the child's copy of our environment.
  std::vector<std::string> removed_environment;
};

enum class ChildStart { started, pipes_failed, spawn_failed };

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Ends whatever this object held, then starts the program. On failure
  // error() holds the system's error number (0 when unknown).
  ChildStart start(const ChildSpawn& spawn);

  // A peer reached over pipes made elsewhere (tests, fuzzing): no process is
  // known, and it counts as running while the pipes are held. Takes both fds.
  static ChildProcess over_pipes(int input_writer, int output_reader);

  // True while the process has not ended (or, over pipes, while they are held).
  bool running();
  // Kills the child (and what it started in its group), reaps it and closes
  // both pipes. Nothing happens when nothing is held.
  void terminate();

  bool held() const { return pid_ > 0 || input_ >= 0 || output_ >= 0; }
  int pid() const { return pid_; }
  int error() const { return error_; }
  int output_fd() const { return output_; }

  // Writes all bytes to the child's input, however many calls it takes;
  // false when the pipe breaks (the child's end is gone) or fails.
  bool write_all(const void* data, std::size_t size);

  // Bytes ready on the child's output without blocking; nothing when the
  // output is broken: the child closed it and nothing is left, or it failed.
  std::optional<std::size_t> bytes_waiting() const;
  // Waits at most `timeout` for the output to have bytes or to close.
  void wait_readable(std::chrono::milliseconds timeout) const;
  // Reads at most `size` bytes; the count read, 0 at the end, -1 on failure.
  long read_some(void* buffer, std::size_t size);

 private:
  void close_pipes();

  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = 0;
};

}  // namespace platform
