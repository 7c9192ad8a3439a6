// A loopback network and an X display that belong to this test process
// alone, so tests that start the development world on the game's fixed ports
// and drive the client with XTest's one global pointer and keyboard can run
// beside each other: every port and every pointer move stays in here.
#pragma once

#include <sys/types.h>

#include <string>

namespace qm::test {

// Moves the process into a network namespace of its own (inside a user
// namespace of its own when not root) and brings its loopback up. Must run
// while the process has one thread. False, with `why` naming what was
// refused, when the system does not allow it.
bool enter_private_network(std::string* why);

// Whether 127.0.0.1:`port` (TCP, or UDP when `udp`) can be bound now; false
// with `why` when the port is taken or the socket is refused.
bool loopback_port_free(int port, bool udp, std::string* why);

// An Xvfb of this process's own on a display number it picks, DISPLAY set to
// it for this process and everything it starts. The server is stopped when
// the object goes, and dies with the process should it crash.
class PrivateDisplay {
 public:
  PrivateDisplay() = default;
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // Starts the server (`xvfb` is the program) and waits until it takes
  // connections; false with `why` when it would not start in time.
  bool start(const std::string& xvfb, std::string* why);
  const std::string& name() const { return name_; }

 private:
  bool start_once(const std::string& program, bool* ended_early, std::string* why);

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace qm::test
