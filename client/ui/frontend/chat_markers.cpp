/*
 * Picks the update and maintenance control texts out of server chat and hands them to their
 * notices; every other line returns false and stays ordinary chat.
 */
#include "client/ui/frontend/chat_markers.h"

#include <cstring>
#include <string>

#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"

namespace qm::client::frontend {

bool handle_chat_marker(int channel, std::string_view text) {
  if (channel != kServerChatChannelA && channel != kServerChatChannelB) return false;
  constexpr std::size_t kLineBuffer = 256;
  const std::size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const std::string line(text.substr(0, kLineBuffer - 1));
  if (line == kUpdateMarkerText) {
    notify_update_available();
    return true;
  }
  const std::size_t prefix = std::strlen(kMaintenanceMarkerPrefix);
  // The text after the prefix is the notice; a bare prefix still counts and passes on an empty
  // string.
  if (line.compare(0, prefix, kMaintenanceMarkerPrefix) == 0 && line.size() >= prefix) {
    show_maintenance_notice(line.c_str() + prefix);
    return true;
  }
  return false;
}

}  // namespace qm::client::frontend
