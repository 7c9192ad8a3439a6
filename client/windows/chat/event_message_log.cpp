#include "client/windows/chat/event_message_log.h"

#include "client/assets/clock.h"

EventMessageLog& EventMessageLog::instance() {
  static EventMessageLog log;
  return log;
}

bool EventMessageLog::goes_to_second(std::uint8_t code) {
  return code == 10 || (code >= 30 && code <= 32) || (code >= 40 && code <= 48);
}

void EventMessageLog::push(const char* text, std::uint8_t code, bool force) {
  if (text == nullptr) return;
  if (!force && lists_[0].back().text == text) return;
  List& list = lists_[goes_to_second(code) ? 1 : 0];
  for (int i = 0; i + 1 < kLinesPerList; ++i) list[i] = std::move(list[i + 1]);
  list.back() = EventLine{text, code, static_cast<std::uint32_t>(qm::shared::get_time_ms())};
}

void EventMessageLog::replace(const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (List& list : lists_) {
    for (EventLine& line : list) {
      if (line.text == from) line.text = to;
    }
  }
}

void EventMessageLog::clear() { lists_ = {}; }
