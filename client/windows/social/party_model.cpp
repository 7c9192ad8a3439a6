// The party window's model: invitations, the member slots with their hash
// index, the leader and the order the MEMBERS page lists them in. Names are
// compared on their first 11 bytes everywhere, the width the server sends,
// so adding, removing and looking up always agree.
#include <algorithm>
#include <cstring>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Two names that share their first 11 bytes give the same key and count as one member.
std::string_view member_key(std::string_view name) { return name.substr(0, kPartyNameBytes); }

}  // namespace

DialogBox_Party::DialogBox_Party(CGame* owner) : IDialogBox(kPartyWindowId, owner) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
  // Starts from the saved choice, which the auto-accept toggle writes back.
  auto_accept = ConfigManager::get().interface.partyAutoAccept;
  member_index_.reserve(kPartyMemberSlots);
}

void DialogBox_Party::set_pending_name(std::string_view name) {
  // Longer names are cut, and pending_name needs room for kPartyPendingChars bytes plus the NUL.
  const std::size_t n = std::min(name.size(), kPartyPendingChars);
  std::memcpy(pending_name, name.data(), n);
  pending_name[n] = '\0';
}

std::string_view DialogBox_Party::pending() const { return {pending_name, strnlen(pending_name, sizeof pending_name)}; }

// Invitations are stored and compared whole, without the 11-byte cut. A repeated name, or one that
// arrives when the list is full, is dropped silently.
void DialogBox_Party::add_invite(std::string_view name) {
  if (invite_count >= kPartyInviteLimit) return;
  for (int i = 0; i < invite_count; ++i) {
    if (invites[static_cast<std::size_t>(i)] == name) return;
  }
  invites[static_cast<std::size_t>(invite_count++)] = std::string(name);
}

void DialogBox_Party::empty_slot(std::size_t slot) {
  std::string& name = members_[slot];
  if (name.empty()) return;
  // The index counts the slots holding each name, because a server list may repeat one. The entry
  // goes when its count reaches 0, since is_party_member tests presence alone. This must run
  // before the name is cleared, as the name is the key.
  const auto it = member_index_.find(name);
  if (it != member_index_.end() && --it->second == 0) member_index_.erase(it);
  name.clear();
}

void DialogBox_Party::fill_slot(std::size_t slot, std::string_view name) {
  // The old name leaves the index first, or its count would stay behind and it would still pass as
  // a member. The new name must not be a view into this slot, which is cleared here.
  empty_slot(slot);
  if (name.empty()) return;
  members_[slot] = std::string(member_key(name));
  ++member_index_[members_[slot]];
}

// True means the name is listed afterwards, whether it was added now or before; false means an
// empty name or no free slot. The lowest free slot is used, so gaps left by remove_member fill up
// again.
bool DialogBox_Party::add_member(std::string_view name) {
  const std::string_view key = member_key(name);
  if (key.empty()) return false;
  if (is_party_member(key)) return true;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].empty()) {
      fill_slot(i, key);
      return true;
    }
  }
  return false;
}

bool DialogBox_Party::remove_member(std::string_view name) {
  const std::string_view key = member_key(name);
  if (key.empty()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i] == key) {
      empty_slot(i);
      return true;
    }
  }
  return false;
}

void DialogBox_Party::clear_party() {
  for (std::string& name : members_) name.clear();
  // Slots and index must be emptied together, or lookups would still find members who are gone.
  member_index_.clear();
  leader_name.clear();
  kick_locked = false;
}

void DialogBox_Party::set_member_list(std::int32_t count, std::string_view names, std::size_t stride) {
  clear_party();
  // The old list is already cleared here, so a zero stride leaves an empty party.
  if (stride == 0) return;
  const std::int32_t listed = std::clamp(count, 0, kPartyMemberSlots);
  for (std::int32_t i = 0; i < listed; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * stride;
    if (at >= names.size()) break;
    // A short last record is read as far as it goes: with a stride of 11 and 25 bytes, the third
    // name gets the 3 bytes from 22. The cut at the NUL below keeps the whole field when there is
    // none.
    std::string_view field = names.substr(at, stride);
    field = field.substr(0, field.find('\0'));
    fill_slot(static_cast<std::size_t>(i), field);
    // The first record names the leader.
    if (i == 0) leader_name = std::string(member_key(field));
  }
}

bool DialogBox_Party::is_party_member(std::string_view name) const {
  const std::string_view key = member_key(name);
  if (key.empty() || member_index_.empty()) return false;
  // At most 11 bytes: the key stays in the string's own buffer.
  return member_index_.find(std::string(key)) != member_index_.end();
}

std::vector<PartyRow> DialogBox_Party::display_order() const {
  std::vector<PartyRow> rows;
  int leader_slot = -1;
  if (!leader_name.empty()) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i] == leader_name) {
        leader_slot = static_cast<int>(i);
        rows.push_back({leader_slot, true});
        break;
      }
    }
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const std::string& name = members_[i];
    // Skips each slot with the leader's name, so a repeated leader gets one row. When no slot
    // holds the leader, the members are listed in slot order with nobody marked.
    if (name.empty() || (leader_slot >= 0 && name == leader_name)) continue;
    rows.push_back({static_cast<int>(i), false});
  }
  return rows;
}

bool Screen_OnGame::is_party_member(std::string_view name) const {
  const DialogManager* windows = dialog_manager_.get();
  const auto* window =
      windows != nullptr ? dynamic_cast<const DialogBox_Party*>(windows->get_dialog(kPartyWindowId)) : nullptr;
  // A missing window, or one of another type under that id, means nobody is a member.
  return window != nullptr && window->is_party_member(name);
}
