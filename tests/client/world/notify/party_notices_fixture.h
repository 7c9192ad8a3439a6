// The player-notice game (game screen current, player "Hero" at 100, 100,
// socket joined to a scripted server) fed to the party, war and trap and pet
// families, with the windows, sounds and sends read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/notify/notify_families.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {

// Builds on the base game by handing a message straight to one family's handler, with the sub-code
// read out of the message's own bytes. The handlers leave their results in the game screen, the
// party window and the shared sound and event logs, and the helpers turn these into plain lists
// that a test can compare. The logs add up over a test, so one that feeds several cases clears
// them in between.
class PartyNoticesTest : public PlayerNoticesTest {
 protected:
  void SetUp() override {
    PlayerNoticesTest::SetUp();
    ChatManager::instance().whisper_partners.clear();
    ChatManager::instance().clear_whisper_names();
  }

  // The sub-code follows the four-byte id, low byte first: 2978 is stored as A2 0B and read back
  // as 0xA2 | 0x0B00.
  static std::uint16_t sub_code(const MessageBuilder& m) {
    return static_cast<std::uint16_t>(m.bytes()[4] | (m.bytes()[5] << 8));
  }
  void party(const MessageBuilder& m) { notify_party_social(game, sub_code(m), NotifyReader(m.data(), m.size())); }
  void war(const MessageBuilder& m) { notify_war(game, sub_code(m), NotifyReader(m.data(), m.size())); }
  void traps_pets(const MessageBuilder& m) {
    notify_traps_pets(game, sub_code(m), NotifyReader(m.data(), m.size()));
  }

  DialogManager* dialogs() const { return screen->dialogs(); }
  // Null if the dialog is absent or of another type; the member helpers below use the result
  // unchecked.
  DialogBox_Party* party_window() const {
    return dynamic_cast<DialogBox_Party*>(dialogs()->get_dialog(kPartyWindowId));
  }
  void set_members(const std::vector<std::string>& names) {
    std::string fields;
    // Pads with zeros, then cuts to 11 bytes: "Ally" becomes four letters and seven zeros.
    for (const std::string& name : names) fields += (name + std::string(11, '\0')).substr(0, 11);
    party_window()->set_member_list(static_cast<std::int32_t>(names.size()), fields, 11);
  }
  // The member slots in use, in slot order.
  std::vector<std::string> members() const {
    std::vector<std::string> out;
    for (int i = 0; i < kPartyMemberSlots; ++i) {
      if (!party_window()->member(i).empty()) out.push_back(party_window()->member(i));
    }
    return out;
  }
  std::vector<std::string> line_texts() const {
    std::vector<std::string> out;
    for (const auto& [text, code] : lines()) out.push_back(text);
    return out;
  }
  static std::vector<std::pair<int, int>> sounds() {
    std::vector<std::pair<int, int>> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) out.emplace_back(r.category, r.sound_id);
    return out;
  }
  void clear_logs() {
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
  }

  // A message that is too short throws from at() instead of being read past its end.
  static std::uint32_t le32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(b.at(at + i)) << (8 * i);
    return v;
  }
};

}  // namespace qm::test
