#include "client/windows/chat/chat_history_keys.h"

#include "client/base/static_reset.h"

ChatHistoryKeys& ChatHistoryKeys::instance() {
  static ChatHistoryKeys keys;
  return keys;
}

WhisperCycle& WhisperCycle::instance() {
  static WhisperCycle cycle;
  return cycle;
}

// Forward goes from the newest partner to older ones, wrapping around.
void WhisperCycle::cycle_forward() {
  if (names.empty()) {
    cursor = -1;
    return;
  }
  const int count = static_cast<int>(names.size());
  cursor = cursor <= 0 || cursor > count ? count - 1 : cursor - 1;
}

void WhisperCycle::cycle_backward() {
  if (names.empty()) {
    cursor = -1;
    return;
  }
  const int count = static_cast<int>(names.size());
  cursor = cursor < 0 || cursor >= count - 1 ? 0 : cursor + 1;
}

bool WhisperCycle::whisper_name(std::string& out) const {
  if (cursor < 0 || cursor >= static_cast<int>(names.size())) return false;
  out = names[static_cast<std::size_t>(cursor)];
  return !out.empty();
}

namespace {
[[maybe_unused]] const bool kChatKeysReset = qm::shared::register_static_reset([] {
  ChatHistoryKeys::instance().reset();
  WhisperCycle::instance().reset();
});
}  // namespace
