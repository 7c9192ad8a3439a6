#include "client/world/mouse_cursor.h"

namespace mouse_cursor {
namespace {

std::uint8_t& event_code() {
  static std::uint8_t code = 0;
  return code;
}

}  // namespace

std::uint8_t event() { return event_code(); }

void set_event(std::uint8_t code) { event_code() = code; }

}  // namespace mouse_cursor
