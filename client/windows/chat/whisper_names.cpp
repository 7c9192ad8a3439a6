// The chat manager's people: the five recent whisper names the Up and Down
// keys cycle through, the whisper partners, the ignore list and the typing
// notice.
#include <algorithm>

#include "client/windows/chat/chat_manager.h"

namespace {
// One conversation per partner; the whisper tab keeps no more lines than this.
constexpr std::size_t kWhisperPartnerLimit = 200;
}  // namespace

// Turning the reversed list by one moves the last slot to the front and every other name one place
// back, so A B C D E becomes E A B C D. The new name then overwrites slot 0, which drops the
// oldest, E. The cursor returns to 0, the newest name.
void ChatManager::add_whisper_name(std::string_view name) {
  std::rotate(whisper_names_.rbegin(), whisper_names_.rbegin() + 1, whisper_names_.rend());
  whisper_names_[0] = std::make_unique<CMsg>(0, std::string(name), 0);
  whisper_cursor = 0;
}

// The pointer belongs to the stored entry and dies once that slot is overwritten or cleared. Null
// covers both an index out of range and an empty slot.
const char* ChatManager::whisper_name(int index) const {
  if (index < 0 || index >= kWhisperNames) return nullptr;
  const CMsg* entry = whisper_names_[static_cast<std::size_t>(index)].get();
  return entry != nullptr ? entry->text.c_str() : nullptr;
}

namespace {
// Gives -1 when no slot is filled, which the two cycling methods below rely on. A gap does not
// stop the scan.
template <typename Names>
int last_filled(const Names& names) {
  int last = -1;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)] != nullptr) last = i;
  }
  return last;
}
}  // namespace

void ChatManager::whisper_prev() {
  --whisper_cursor;
  // Stepping back from 0 wraps to the oldest filled slot. With no names last_filled is -1, and the
  // max keeps the cursor at 0 instead of a negative index.
  if (whisper_cursor < 0) whisper_cursor = static_cast<std::int8_t>(std::max(0, last_filled(whisper_names_)));
}

void ChatManager::whisper_next() {
  ++whisper_cursor;
  // With three names the last index is 2, so stepping on from 2 wraps to 0. An empty list also
  // ends at 0, since 1 is above -1.
  if (whisper_cursor > last_filled(whisper_names_)) whisper_cursor = 0;
}

void ChatManager::clear_whisper_names() {
  for (auto& entry : whisper_names_) entry.reset();
}

void ChatManager::add_whisper_partner(std::string_view name) {
  if (name.empty()) return;
  if (std::find(whisper_partners.begin(), whisper_partners.end(), name) != whisper_partners.end()) return;
  // A full list turns new partners away rather than pushing out old ones.
  if (whisper_partners.size() >= kWhisperPartnerLimit) return;
  whisper_partners.emplace_back(name);
}

void ChatManager::remove_whisper_partner(std::string_view name) {
  const auto it = std::find(whisper_partners.begin(), whisper_partners.end(), name);
  if (it != whisper_partners.end()) whisper_partners.erase(it);
}

bool ChatManager::is_ignored(std::string_view name) const {
  return !name.empty() && std::find(ignore_list_.begin(), ignore_list_.end(), name) != ignore_list_.end();
}

void ChatManager::add_ignored(std::string_view name) {
  if (name.empty() || is_ignored(name)) return;
  ignore_list_.emplace_back(name);
  // Saved only after a real change; the early return spares a write for empty or repeated names.
  save_ignore_list();
}

void ChatManager::remove_ignored(std::string_view name) {
  const auto it = std::find(ignore_list_.begin(), ignore_list_.end(), name);
  if (it == ignore_list_.end()) return;
  ignore_list_.erase(it);
  save_ignore_list();
}

void ChatManager::set_typing(std::string_view name, std::uint32_t until_ms) {
  if (name.empty()) return;
  typing_name.assign(name);
  typing_until = until_ms;
}

void ChatManager::clear_typing(std::string_view name) {
  // Only the person now shown as typing can end the notice, so a stop for Ann leaves Bob's in
  // place.
  if (name != typing_name) return;
  typing_name.clear();
  typing_until = 0;
}
