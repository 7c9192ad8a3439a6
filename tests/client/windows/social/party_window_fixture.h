// The party window in the running game screen, shown as the character
// window's PARTY tab at scale 100: notifications delivered as the network
// hands them to the game, frames drawn with a recording renderer, taps
// through the game's own input, and the party requests that reach the
// scripted server.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/character/hosted_tab_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_text.h"

namespace qm::test {

// One party request as the server reads it.
struct PartyRequest {
  int command = 0;
  int value = 0;
  std::string name;
  bool operator==(const PartyRequest&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const PartyRequest& r) {
  return out << r.command << "/" << r.value << "/" << r.name;
}

class PartyWindowFixture : public HostedTabFixture {
 protected:
  PartyWindowFixture() : HostedTabFixture(kPartyWindowId) {
    for (const std::string& name : std::vector<std::string>(ChatManager::instance().ignored())) {
      ChatManager::instance().remove_ignored(name);
    }
  }

  DialogBox_Party& party() { return *dynamic_cast<DialogBox_Party*>(dialogs().get_dialog(kPartyWindowId)); }
  bool party_open() { return dialogs().is_enabled(kPartyWindowId); }

  // Opens the window as the game does and draws one frame so the host has
  // placed it.
  void open_party(int modal = 0) {
    dialogs().enable_dialog(kPartyWindowId, modal, 0, 0, nullptr);
    frame();
  }

  // A notification as the network poll hands it to the game.
  void deliver(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
  static MessageBuilder invitation(const std::string& from) {
    MessageBuilder m(kNotifyId, 2945);
    m.text(6, from, 20);
    return m;
  }
  static MessageBuilder status(int kind, int result, const std::string& name = "") {
    MessageBuilder m(kNotifyId, 2978);
    m.i16(6, static_cast<std::int16_t>(kind)).i16(8, static_cast<std::int16_t>(result)).i16(10, 0).text(12, name, 11);
    return m;
  }
  static MessageBuilder member_list(const std::vector<std::string>& names, int locked = 0) {
    MessageBuilder m(kNotifyId, 2978);
    m.i16(6, 5).i16(8, static_cast<std::int16_t>(locked)).i16(10, static_cast<std::int16_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) m.text(12 + i * 11, names[i], 11);
    return m;
  }

  // The party requests among what `act` sends.
  template <typename Act>
  std::vector<PartyRequest> party_sent(std::size_t expected, Act act) {
    std::vector<PartyRequest> out;
    for (const Bytes& m : sent_by(expected, act)) {
      if (m.size() != kPartyCommandSize || u32_at(m, 0) != 0x0FA314DC) continue;
      const int command = u16_at(m, 4);
      if (command < party_command::kAnswer || command > party_command::kMassive) continue;
      std::string name(reinterpret_cast<const char*>(m.data() + 23), 42);
      name = name.substr(0, name.find('\0'));
      out.push_back({command, static_cast<int>(u32_at(m, 11)), name});
    }
    return out;
  }

  std::vector<int> actions() {
    std::vector<int> out;
    for (const PartyHitArea& a : party().hit_areas) out.push_back(a.action);
    return out;
  }

};

}  // namespace qm::test
