/*
 * Keeps one shared ChatHistoryKeys, built on first use, and registers a callback that returns it
 * to its defaults.
 */
#include "client/windows/chat/chat_history_keys.h"

#include "client/base/static_reset.h"

ChatHistoryKeys& ChatHistoryKeys::instance() {
  static ChatHistoryKeys keys;
  return keys;
}

namespace {
[[maybe_unused]] const bool kChatKeysReset = qm::shared::register_static_reset([] {
  ChatHistoryKeys::instance().reset();
});
}  // namespace
