// The client end of a named local channel to another program of this user
// (the chat client's presence pipe). Never waits: writes that cannot go out
// at once and reads with nothing pending return straight away.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Where named channels of this user live.
std::string local_pipe_folder();

class LocalPipe {
 public:
  LocalPipe() = default;
  ~LocalPipe() { close(); }
  LocalPipe(const LocalPipe&) = delete;
  LocalPipe& operator=(const LocalPipe&) = delete;

  // Connects to the channel `name` in local_pipe_folder(); false when nobody
  // listens there.
  bool connect(const std::string& name);
  bool is_open() const { return fd_ >= 0; }
  // All bytes or nothing useful: false (and closed) when they cannot all go
  // out now.
  bool write_all(const void* data, std::size_t size);
  // Bytes read (> 0), 0 when nothing is pending, -1 when the peer closed or
  // the channel failed (it is then closed).
  long read_available(void* buffer, std::size_t size);
  void close();

 private:
  int fd_ = -1;
};

int current_process_id();

}  // namespace platform
