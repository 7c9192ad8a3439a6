// The kernel's generator; this server only runs on Linux.
#include "tools/dev_world/secure_random.h"

#include <sys/random.h>

#include <cerrno>

namespace qm::dev_world {

bool fill_secure_random(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::getrandom(out + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace qm::dev_world
