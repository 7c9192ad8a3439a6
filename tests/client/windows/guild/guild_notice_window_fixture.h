// The guild's small windows (invitation and summon, search, war challenge)
// in the running game screen: guild messages delivered through the game's
// own handler, frames drawn with a recording renderer and taps as a
// person's, aimed at one window.
#pragma once

#include <string>

#include "tests/client/windows/guild/guild_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {

inline constexpr std::uint32_t kGuildNoticeId = 0x1C000004;

class GuildNoticeWindowFixture : public GuildMenuFixture {
 protected:
  explicit GuildNoticeWindowFixture(int window_id) : GuildMenuFixture(window_id) {}

  void deliver(const MessageBuilder& m) { game.on_guild_message(m.data(), m.size()); }
  void invite(const std::string& guild_name, const std::string& inviter) {
    deliver(MessageBuilder(kGuildNoticeId, 8).text(6, guild_name, 21).text(27, inviter, 11).length(40));
  }
  void summon(const std::string& summoner, const std::string& map) {
    deliver(MessageBuilder(kGuildNoticeId, 72).text(6, summoner, 11).text(17, map, 16).length(40));
  }
  void challenge(const std::string& guild_name, const std::string& declared_by) {
    deliver(MessageBuilder(kGuildNoticeId, 39).text(6, guild_name, 21).text(27, declared_by, 11).length(40));
  }

  bool open() { return window_open(hosted().id); }
  // The drawn text's colour, or black when it was not drawn.
  qm::shared::render::RgbaColor colour_of(const std::string& text) const {
    const RecordedText* r = texts.last(text);
    return r != nullptr ? r->colour : qm::shared::render::RgbaColor{0, 0, 0, 0};
  }
};

}  // namespace qm::test
