// The demo guild on the client: the server's guild replies go through the
// game's own message entry with the game screen current, and the game's own
// guild name and rank follow them from no guild, through the founding, to
// the disband; the "/dev" notices open the guild's small windows, and an
// accepted invitation or a search reply lands where those windows read. The
// guild window's requests, built as its forms build them, fill the join
// requests, logs, donors, members and vault the forms show.
#include <gtest/gtest.h>

#include <string>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/guild/guild_command.h"
#include "client/world/notify/guild_notice_texts.h"
#include "client/world/player/player_record.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/guild_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Sends guild requests to the service and feeds the answers to the game, then reads the result in
// two places: the game's own guild name, rank and war flag, and the guild state the forms read.
// Most lists change on the client only when they are requested again, so a change is usually
// followed by the matching list request before it is checked.
class ClientGuild : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    // The log outlives a test, and some tests check that a text was not posted; a line left over
    // from another test would make them fail.
    EventMessageLog::instance().clear();
    ClientWithBag::SetUp();
    // One demo character of each rank besides the player.
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    world.accounts.add_line(dw::account_line("dave", "dave-dev", 3));
  }
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    // An answer that closes the connection fails here, before its messages reach the game.
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  // Six bytes is a bare request; a larger size leaves room for fields, which start at byte 6.
  static Bytes request(std::uint16_t type, std::size_t size = 6) {
    return qm::test::MessageBuilder(dw::kGuildRequestId, type).length(size).bytes();
  }
  std::string guild_name() const { return std::string(game.guild_name.data()); }
  // A line typed into chat, and the server's answers read by the game.
  void say(std::string_view line) {
    deliver(make_chat_plain(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), "Alba", line));
  }
  static Bytes named(std::uint16_t type, const std::string& name, std::uint8_t byte27) {
    // The name field is 21 bytes from byte 6, so it ends where byte 27 begins (6 + 21 = 27). That
    // byte carries the yes or no of an answer.
    return qm::test::MessageBuilder(dw::kGuildRequestId, type).text(6, name, 21).u8(27, byte27).length(30).bytes();
  }
  GuildState& state() { return get_game_screen()->guild_state; }
  void send(const GuildCommand& command) { deliver(Bytes(command.data(), command.data() + command.size())); }
  void send(std::uint16_t type) { send(GuildCommand(type)); }
  // A request naming a member or a requester at 6, as the forms send it.
  void send_named(std::uint16_t type, std::string_view name) { send(GuildCommand(type).text(6, name, 10)); }
  void found(const std::string& name = "Ironwood") { send(GuildCommand(1).text(6, name, 20)); }
  // Reads the last members list received, so request 23 has to come first. Only the listed count
  // is searched, and null means the name is not in it. The pointer leads into that list, so look
  // the member up again after a new one arrives.
  const GuildMember* member(std::string_view name) {
    for (std::int32_t i = 0; i < state().members_listed; ++i) {
      if (guild_field_text(state().members[static_cast<std::size_t>(i)].name) == name) {
        return &state().members[static_cast<std::size_t>(i)];
      }
    }
    return nullptr;
  }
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
  // Writes the eight letters of the name by hand from byte 6, where the other named requests keep
  // theirs.
  std::string("Ironwood").copy(reinterpret_cast<char*>(create.data() + 6), 8);
  deliver(create);
  EXPECT_TRUE(posted(guild_text::kCreated));
  EXPECT_EQ(game.guild_rank, 0);

  // One byte longer than a bare request: the chosen mark, 3, at byte 6.
  Bytes icon = request(56, 7);
  icon[6] = 3;
  deliver(icon);
  // The name, mark and role are checked after asking for the guild's record and its members.
  deliver(request(25));
  deliver(request(23));
  EXPECT_EQ(guild_name(), "Ironwood") << "the name comes from the server's record";
  EXPECT_EQ(game.guild_rank, 0) << "the player leads";
  EXPECT_EQ(game.guild_mark, 3);
  EXPECT_EQ(game.guild_role_bits, 0);

  // After the disband, name and rank are back at the values the guildless record gave at the
  // start.
  deliver(request(3));
  EXPECT_TRUE(posted(guild_text::kDisbanded));
  EXPECT_EQ(guild_name(), "");
  EXPECT_EQ(game.guild_rank, -1);
}

TEST_F(ClientGuild, DevLinesOpenTheNoticeWindowsAndAnAcceptedInvitationJoins) {
  say(dw::kGuildInviteLine);
  EXPECT_TRUE(window_open(8));
  // The notice sets a pending flag that the small window reads; answering it is what clears the
  // flag, as the war challenge shows below.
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
  // Byte 27 is 1 here, which accepts the invitation.
  deliver(named(9, "Silver Hawks", 1));
  EXPECT_TRUE(posted(guild_text::kJoined));
  deliver(request(25));
  EXPECT_EQ(guild_name(), "Silver Hawks");
  // Ranks count downwards: 0 leads, 1 is a Captain and 3 a Member, while -1 means no guild.
  EXPECT_EQ(game.guild_rank, 3) << "a Member of the guild joined";
}

TEST_F(ClientGuild, TheSearchReplyFillsTheListTheSearchWindowShows) {
  // An empty search text matches the whole demo list: twelve guilds, the last at index 11.
  deliver(named(35, "", 0));
  EXPECT_EQ(state().guild_list_count, 12);
  EXPECT_EQ(std::string(guild_field_text(state().guild_list[11].name)), "Stone Choir");
  deliver(named(35, "no such guild", 0));
  EXPECT_EQ(state().guild_list_count, 0) << "an empty result replaces the last list";
  deliver(named(15, "Iron Vow", 0));
  EXPECT_TRUE(posted(guild_text::kJoinRequestSent));
}

TEST_F(ClientGuild, TheJoinRequestsFormFillsAndAnAcceptedPlayerJoinsTheMembersAndTheLog) {
  found();
  send(17);
  ASSERT_EQ(state().join_request_count, 2);
  EXPECT_EQ(std::string(guild_field_text(state().join_requests[0].name)), "Tamsin");
  EXPECT_EQ(state().join_requests[0].level, 12);
  EXPECT_NE(state().join_requests[0].requested[0], '\0') << "the Requested column";

  // "Accept" answers the first request, then asks for the list again.
  send_named(19, guild_field_text(state().join_requests[0].name));
  // An answer's sub code is the request's plus one: 19 is answered by 20, 21 by 22, 13 by 14.
  // Result 0 means it succeeded.
  EXPECT_EQ(state().last_reply_sub_code, 20);
  EXPECT_EQ(state().last_reply_result, 0);
  // The client marks the page as out of date and the list itself is still the old one, hence the
  // new request 17.
  EXPECT_EQ(state().refresh_info, 1);
  send(17);
  ASSERT_EQ(state().join_request_count, 1);
  // With Tamsin gone the second requester has moved up to index 0, so the same index now names
  // somebody else.
  send_named(21, guild_field_text(state().join_requests[0].name));
  EXPECT_EQ(state().last_reply_sub_code, 22);
  send(17);
  EXPECT_EQ(state().join_request_count, 0) << "the empty list replaces the last one";

  send(23);
  ASSERT_NE(member("Tamsin"), nullptr);
  EXPECT_EQ(member("Tamsin")->rank, 3);
  // The join log is a list of its own, and it names both the player who joined and the one who
  // accepted.
  send(49);
  ASSERT_GE(state().join_log_count, 1);
  EXPECT_EQ(std::string(guild_field_text(state().join_log[0].player)), "Tamsin");
  EXPECT_EQ(std::string(guild_field_text(state().join_log[0].accepted_by)), "Alba");

  // No request 17 follows this line: the count rises from 0 to 1 because the server sends the new
  // list unasked.
  say(dw::kGuildAskLine);
  EXPECT_EQ(state().join_request_count, 1) << "the asker's request shows at once";
}

TEST_F(ClientGuild, TheMemberMenusRequestsShowInTheNextMembersList) {
  found();
  send(23);
  ASSERT_NE(member("Dave"), nullptr);
  // The new rank, 2, sits at byte 17, after the name field.
  send(GuildCommand(11).text(6, "Dave", 10).u8(17, 2));
  send(GuildCommand(63).text(6, "Bram", 10).u8(17, 1).u8(18, 1));
  EXPECT_EQ(state().refresh_members, 1) << "a role given refreshes the members";
  send_named(13, "Cora");
  EXPECT_EQ(state().last_reply_sub_code, 14);
  // The three changes show only in a fresh list; the earlier one still has Cora in it.
  send(23);
  EXPECT_EQ(member("Dave")->rank, 2);
  EXPECT_EQ(member("Bram")->hunt_master, 1);
  EXPECT_EQ(member("Cora"), nullptr) << "kicked";

  send_named(71, "Bram");
  // A leader's summon brings no refusal, and the player's own summon state stays untouched.
  EXPECT_FALSE(posted(guild_text::kSummonNotLeader));
  EXPECT_EQ(state().summon.pending, 0) << "the summoner is not summoned";

  // Kept for the end: it costs the player the leadership under which the requests above were made.
  send_named(67, "Bram");
  EXPECT_TRUE(posted(guild_text::kTransferred));
  send(25);
  send(23);
  EXPECT_EQ(game.guild_rank, 1) << "the player became a Captain";
  EXPECT_EQ(member("Bram")->rank, 0);
}

TEST_F(ClientGuild, TopDonorsListTheMembersGiftsAndThePlayersOwn) {
  found();
  // Byte 6 set to 1 makes this a gift of majestics: the 30 at byte 10 turns up in that column of
  // the player's row.
  send(GuildCommand(27).u8(6, 1).i32(10, 30));
  send(69);
  // Four rows, with Bram's 12000 gold on top and the player's small gift last.
  ASSERT_EQ(state().top_donor_count, 4);
  EXPECT_EQ(std::string(guild_field_text(state().top_donors[0].name)), "Bram");
  EXPECT_EQ(state().top_donors[0].gold, 12000);
  EXPECT_EQ(std::string(guild_field_text(state().top_donors[3].name)), "Alba");
  EXPECT_EQ(state().top_donors[3].majestics, 30);
}

TEST_F(ClientGuild, ADroppedItemLeavesTheBagForTheVaultAndItsLog) {
  found();
  // Without a filled slot here, finding it empty afterwards would prove nothing.
  ASSERT_NE(record.inventory[1], nullptr);
  // Byte 6 names the bag slot, 1, where the shield lies.
  send(GuildCommand(31).u8(6, 1).i32(10, 0));
  EXPECT_EQ(state().last_reply_sub_code, 32);
  EXPECT_EQ(state().last_reply_result, 0);
  EXPECT_EQ(record.inventory[1], nullptr) << "the shield left the bag";
  send(29);
  // The item lands at vault index 3, and the row keeps who added it.
  ASSERT_EQ(state().vault[3].occupied, 1);
  EXPECT_EQ(state().vault[3].item_id, dw::kDemoShield);
  EXPECT_EQ(std::string(guild_field_text(state().vault[3].added_by)), "Alba");
  send(54);
  ASSERT_EQ(state().bank_log_count, 4);
  // The log runs newest first: it has four lines, and this drop is at index 0. Withdrawal 0 marks
  // it as a deposit.
  EXPECT_EQ(std::string(guild_field_text(state().bank_log[0].player)), "Alba");
  EXPECT_EQ(state().bank_log[0].withdrawal, 0);
  EXPECT_EQ(std::string(guild_field_text(state().bank_log[0].item)), dw::demo_item_terms(dw::kDemoShield).name);
}

TEST_F(ClientGuild, ADeclaredWarShowsOnTheWarPageUntilItIsCancelled) {
  found();
  send(GuildCommand(37).text(6, "Iron Vow", 20));
  EXPECT_EQ(state().last_reply_sub_code, 38);
  // A war is kept twice on the client, in the state the war page reads and in the game's own flag.
  // Both have to rise here and fall again after the cancel.
  EXPECT_EQ(state().war_active, 1);
  EXPECT_EQ(std::string(guild_field_text(state().war_enemy_guild)), "Iron Vow");
  EXPECT_EQ(game.guild_war, 1);
  // The cancel is a bare request and names no enemy.
  send(76);
  EXPECT_EQ(state().war_active, 0);
  EXPECT_EQ(game.guild_war, 0);
  EXPECT_FALSE(posted(guild_text::kCancelWarNotLeader));
}

}  // namespace
