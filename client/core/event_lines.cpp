// Event lines and name aliases.
#include "client/core/game.h"
#include "client/windows/chat/event_message_log.h"

void CGame::add_event_message(const char* text, std::uint8_t code, bool force) {
  EventMessageLog::instance().push(text, code, force);
}
