// The chat manager's whisper names: the five recent ones the Up and Down keys
// cycle through (kept by the whisper cycle, newest last) and the partners the
// whispers window groups conversations by.
#include <algorithm>

#include "client/windows/chat/chat_history_keys.h"
#include "client/windows/chat/chat_manager.h"

namespace {
constexpr std::size_t kRecentWhisperNames = 5;
// One conversation per partner; the whisper tab keeps no more lines than this.
constexpr std::size_t kWhisperPartnerLimit = 200;
}  // namespace

void ChatManager::add_whisper_name(const std::string& name) {
  WhisperCycle& recent = WhisperCycle::instance();
  recent.names.push_back(name);
  while (recent.names.size() > kRecentWhisperNames) recent.names.erase(recent.names.begin());
  recent.cursor = static_cast<int>(recent.names.size()) - 1;
}

void ChatManager::add_whisper_partner(const std::string& name) {
  if (name.empty()) return;
  if (std::find(whisper_partners.begin(), whisper_partners.end(), name) != whisper_partners.end()) return;
  if (whisper_partners.size() >= kWhisperPartnerLimit) return;
  whisper_partners.push_back(name);
}
