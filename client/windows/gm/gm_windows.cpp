// What the game-master windows keep of the server's answers.
#include "client/windows/gm/gm_windows.h"

void GmMessage::take(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr) length = 0;
  bytes.assign(data, data + length);
  ++received;
}
