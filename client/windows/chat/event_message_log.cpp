#include "client/windows/chat/event_message_log.h"

EventMessageLog& EventMessageLog::instance() {
  static EventMessageLog log;
  return log;
}
