// The demo guild on the client: the server's guild replies go through the
// game's own message entry with the game screen current, and the game's own
// guild name and rank follow them from no guild, through the founding, to
// the disband; the "/dev" notices open the guild's small windows, and an
// accepted invitation or a search reply lands where those windows read.
#include <gtest/gtest.h>

#include <string>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/notify/guild_notice_texts.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/guild_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientGuild : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    EventMessageLog::instance().clear();
    ClientWithBag::SetUp();
  }
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  static Bytes request(std::uint16_t type, std::size_t size = 6) {
    return qm::test::MessageBuilder(dw::kGuildRequestId, type).length(size).bytes();
  }
  std::string guild_name() const { return std::string(game.guild_name.data()); }
  // A line typed into chat, and the server's answers read by the game.
  void say(std::string_view line) {
    deliver(make_chat_plain(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), "Alba", line));
  }
  static Bytes named(std::uint16_t type, const std::string& name, std::uint8_t byte27) {
    return qm::test::MessageBuilder(dw::kGuildRequestId, type).text(6, name, 21).u8(27, byte27).length(30).bytes();
  }
  GuildState& state() { return get_game_screen()->guild_state; }
  bool window_open(int id) { return get_game_screen()->dialogs()->is_enabled(id); }
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
};

TEST_F(ClientGuild, TheClientFollowsTheDemoGuildFromFoundingToDisband) {
  // An old guild the client still remembers is cleared by the short record.
  game.guild_name[0] = 'X';
  game.guild_rank = 2;
  deliver(request(25));
  EXPECT_EQ(guild_name(), "");
  EXPECT_EQ(game.guild_rank, -1);

  Bytes create = request(1, 30);
  std::string("Ironwood").copy(reinterpret_cast<char*>(create.data() + 6), 8);
  deliver(create);
  EXPECT_TRUE(posted(guild_text::kCreated));
  EXPECT_EQ(game.guild_rank, 0);

  Bytes icon = request(56, 7);
  icon[6] = 3;
  deliver(icon);
  deliver(request(25));
  deliver(request(23));
  EXPECT_EQ(guild_name(), "Ironwood") << "the name comes from the server's record";
  EXPECT_EQ(game.guild_rank, 0) << "the player leads";
  EXPECT_EQ(game.guild_mark, 3);
  EXPECT_EQ(game.guild_role_bits, 0);

  deliver(request(3));
  EXPECT_TRUE(posted(guild_text::kDisbanded));
  EXPECT_EQ(guild_name(), "");
  EXPECT_EQ(game.guild_rank, -1);
}

TEST_F(ClientGuild, DevLinesOpenTheNoticeWindowsAndAnAcceptedInvitationJoins) {
  say(dw::kGuildInviteLine);
  EXPECT_TRUE(window_open(8));
  EXPECT_EQ(state().invitation.pending, 1);
  EXPECT_EQ(std::string(guild_field_text(state().invitation.guild)), "Silver Hawks");
  say(dw::kGuildSummonLine);
  EXPECT_EQ(state().summon.pending, 1);
  EXPECT_EQ(std::string(guild_field_text(state().summon.map)), dw::kDemoMapKey);
  say(dw::kGuildChallengeLine);
  EXPECT_TRUE(window_open(59));
  EXPECT_EQ(std::string(guild_field_text(state().war_challenge.guild)), "Red Lanterns");

  deliver(named(43, "Red Lanterns", 0));
  EXPECT_EQ(state().war_challenge.pending, 0) << "the server's answer clears the challenge";
  deliver(named(9, "Silver Hawks", 1));
  EXPECT_TRUE(posted(guild_text::kJoined));
  deliver(request(25));
  EXPECT_EQ(guild_name(), "Silver Hawks");
  EXPECT_EQ(game.guild_rank, 3) << "a Member of the guild joined";
}

TEST_F(ClientGuild, TheSearchReplyFillsTheListTheSearchWindowShows) {
  deliver(named(35, "", 0));
  EXPECT_EQ(state().guild_list_count, 12);
  EXPECT_EQ(std::string(guild_field_text(state().guild_list[11].name)), "Stone Choir");
  deliver(named(35, "no such guild", 0));
  EXPECT_EQ(state().guild_list_count, 0) << "an empty result replaces the last list";
  deliver(named(15, "Iron Vow", 0));
  EXPECT_TRUE(posted(guild_text::kJoinRequestSent));
}

}  // namespace
