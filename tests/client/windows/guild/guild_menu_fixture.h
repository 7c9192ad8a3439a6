// The guild window in the running game screen, shown as the character
// window's GUILD tab at scale 100: the guild state filled by hand, frames
// drawn with a recording renderer at a clock the test sets, taps through the
// game's own input, and the guild requests that reach the scripted server.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/character/hosted_tab_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

inline constexpr std::uint32_t kGuildRequestId = 0x1C000003;

class GuildMenuFixture : public HostedTabFixture {
 protected:
  // `window_id` is the window the tap and frame helpers aim at.
  explicit GuildMenuFixture(int window_id = DialogBox_GuildMenu::kId) : HostedTabFixture(window_id) {
    game.guild_rank = -1;
  }

  DialogBox_GuildMenu& menu() {
    return *dynamic_cast<DialogBox_GuildMenu*>(dialogs().get_dialog(DialogBox_GuildMenu::kId));
  }
  GuildState& guild() { return on_game->guild_state; }

  // The player in the guild "Ironhold" at `rank` (CGame and the guild state).
  void join_guild(int rank, const std::string& name = "Ironhold") {
    game.guild_rank = rank;
    set_guild_text(game.guild_name, name);
    set_guild_text(guild().name, name);
    guild().own_rank = static_cast<std::uint8_t>(rank);
    guild().info_loaded = 1;
  }
  GuildMember& add_member(const std::string& name, int rank, bool online = true) {
    GuildMember& m = guild().members[static_cast<std::size_t>(guild().members_listed++)];
    set_guild_text(m.name, name);
    m.rank = static_cast<std::uint8_t>(rank);
    m.online = online ? 1 : 0;
    return m;
  }

  // Opens the window as the game does (type 1: the INFO page, 10: BANK) and
  // draws one frame so the host has placed it.
  void open_guild(int type = 1) {
    dialogs().enable_dialog(DialogBox_GuildMenu::kId, type, 0, 0, nullptr);
    frame();
  }


  // The guild requests among `sent`, and their sub-types in order.
  static std::vector<Bytes> guild_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kGuildRequestId) out.push_back(m);
    }
    return out;
  }
  static std::vector<int> sub_types(const std::vector<Bytes>& sent) {
    std::vector<int> out;
    for (const Bytes& m : guild_requests(sent)) out.push_back(u16_at(m, 4));
    return out;
  }
  // The guild requests `act` sends (waiting for `expected` messages).
  template <typename Act>
  std::vector<Bytes> guild_sent(std::size_t expected, Act act) {
    return guild_requests(sent_by(expected, act));
  }
};

}  // namespace qm::test
