// The development world's demo guild: every reply read back at the offsets
// the client takes it from, the create-then-info flow, donations growing the
// pool, requests cut short answered with nothing, the other guilds' search,
// invitations, join requests and challenges, and the "/dev" notice lines.
#include "tools/dev_world/guild_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/trade_service.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

constexpr std::uint32_t kNow = 1700000000;

MessageBuilder request(std::uint16_t type, std::size_t size) {
  return MessageBuilder(dw::kGuildRequestId, type).length(size);
}
Bytes plain(std::uint16_t type) { return request(type, 6).bytes(); }
Bytes create(const std::string& name) { return request(1, 30).text(6, name, 21).bytes(); }
Bytes donate(std::uint8_t currency, std::int32_t amount) {
  return request(27, 14).u8(6, currency).i32(10, amount).bytes();
}
Bytes motd(const std::string& text) { return request(52, 44).text(6, text, 38).bytes(); }
Bytes icon(std::uint8_t number) { return request(56, 7).u8(6, number).bytes(); }
Bytes upgrade(std::int32_t index) { return request(61, 10).i32(6, index).bytes(); }
Bytes recruitment(std::uint8_t open) { return request(65, 10).u8(6, open).bytes(); }
Bytes founder(const std::string& name) { return request(78, 18).text(6, name, 11).bytes(); }
// The 30-byte requests that carry a guild name at 6 and a byte at 27.
Bytes named(std::uint16_t type, const std::string& name, std::uint8_t byte27 = 0) {
  return request(type, 30).text(6, name, 21).u8(27, byte27).bytes();
}
std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  return MessageReader(m.data(), m.size()).text(at, width);
}

class DevGuild : public ::testing::Test {
 protected:
  DevGuild() {
    // Four demo characters: the player and one of each other rank.
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    world.accounts.add_line(dw::account_line("dave", "dave-dev", 3));
  }
  dw::GuildAnswer ask(const Bytes& m, std::uint32_t now = kNow) {
    return dw::answer_guild_message(guild, world.accounts, {"Alba", 4, now}, m);
  }
  // The one reply of a request, which must be of sub-code `type`.
  Bytes answer(const Bytes& m, std::uint16_t type, std::uint32_t now = kNow) {
    const dw::GuildAnswer a = ask(m, now);
    if (a.messages.empty()) {
      ADD_FAILURE() << "no reply: " << a.record;
      return {};
    }
    const bool founded = type == 2 && a.messages[0].size() > 6 && a.messages[0][6] == 0;
    if (founded) {
      // The new guild's record and members follow the result unasked.
      EXPECT_EQ(a.messages.size(), 3u) << a.record;
      if (a.messages.size() == 3) {
        EXPECT_EQ(net::get_u16(a.messages[1].data() + 4), 26);
        EXPECT_EQ(a.messages[1].size(), 348u);
        EXPECT_EQ(net::get_u16(a.messages[2].data() + 4), 24);
      }
    } else {
      EXPECT_EQ(a.messages.size(), 1u) << a.record;
    }
    EXPECT_EQ(net::get_u32(a.messages[0].data()), dw::kGuildReplyId);
    EXPECT_EQ(net::get_u16(a.messages[0].data() + 4), type);
    return a.messages[0];
  }
  // The result byte of a short reply.
  std::optional<std::uint8_t> result_of(const Bytes& m, std::uint16_t type) {
    const Bytes reply = answer(m, type);
    if (reply.size() < 7) return std::nullopt;
    EXPECT_LE(reply.size(), 10u) << "a result reply carries nothing else";
    return reply[6];
  }
  MessageReader info() {
    info_bytes = answer(plain(25), 26);
    EXPECT_EQ(info_bytes.size(), 348u);
    return MessageReader(info_bytes.data(), info_bytes.size());
  }
  void found(const std::string& name = "Ironwood") { ASSERT_EQ(result_of(create(name), 2), 0); }

  dw::test_world::GameWorld world;
  dw::DemoGuild guild;
  Bytes info_bytes;
};

TEST_F(DevGuild, WithoutAGuildInfoIsTheShortFormAndTheListsStaySilent) {
  const Bytes none = answer(plain(25), 26);
  EXPECT_LE(none.size(), 10u) << "the client reads a short record as no guild";
  EXPECT_TRUE(ask(plain(23)).messages.empty());
  EXPECT_TRUE(ask(plain(29)).messages.empty());
  EXPECT_TRUE(ask(motd("Hello")).messages.empty());

  struct Case {
    const char* what;
    Bytes request;
    std::uint16_t reply;
  } const refused[] = {
      {"disband", plain(3), 4},       {"leave", plain(5), 6},           {"donate", donate(0, 100), 28},
      {"icon", icon(3), 57},          {"recruitment", recruitment(0), 66},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(result_of(c.request, c.reply), 0);
  }
  EXPECT_FALSE(guild.exists);
}

TEST_F(DevGuild, CreateAnswersTwoAndRefusesAnEmptyNameOrASecondGuild) {
  struct Case {
    std::string name;
    std::uint8_t result;
  } const cases[] = {
      {"", 1},
      {"Bad\tName", 1},
      {"Ironwood", 0},
      {"Second", 5},  // already in a guild
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(result_of(create(c.name), 2), c.result);
  }
  EXPECT_EQ(guild.name, "Ironwood");
}

TEST_F(DevGuild, InfoAfterCreateNamesTheGuildAtEveryOffsetTheClientReads) {
  found("TwentyCharacterGuild");
  const MessageReader m = info();
  EXPECT_EQ(m.text(6, 21), "TwentyCharacterGuild");
  EXPECT_EQ(m.text(27, 11), "Alba");
  EXPECT_EQ(m.text(38, 16), dw::kDemoMapKey);
  EXPECT_EQ(m.u8(54), 0) << "the player leads";
  EXPECT_EQ(m.i16(55), 4);
  EXPECT_EQ(m.i16(57), 128);
  EXPECT_EQ(m.i32(60), 25000);
  EXPECT_EQ(m.i32(64), 120);
  EXPECT_EQ(m.i32(68), 300);
  EXPECT_EQ(m.i32(72), 8);
  EXPECT_EQ(m.i16(76), 1);
  EXPECT_EQ(m.i16(78), 1);
  ASSERT_EQ(m.u8(80), 2);
  EXPECT_EQ(m.text(82, 21), "Ashen Oath");
  EXPECT_EQ(m.u16(82 + 21), 12);
  EXPECT_EQ(m.u16(82 + 23), 7);
  EXPECT_EQ(m.u8(82 + 25), 1);
  EXPECT_EQ(m.u8(108 + 25), 0) << "the second war was lost";
  EXPECT_EQ(m.u16(212), 4) << "the leader's figure is the player's body";
  EXPECT_EQ(m.i16(214 + 28 + 2), -1) << "wearing nothing";
  EXPECT_EQ(m.text(282, 38), "Welcome! Hunt together, share loot.");
  EXPECT_EQ(m.i16(320), 3) << "level";
  EXPECT_EQ(m.i32(322), 350);
  EXPECT_EQ(m.i32(326), 1000);
  EXPECT_EQ(m.u8(330), 0);
  const std::uint16_t upgrades[] = {2, 1, 1, 0, 0};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(m.u16(332 + 2 * i), upgrades[i]) << i;
  EXPECT_EQ(m.u8(342), 0);
  EXPECT_EQ(m.u8(343), 1) << "recruitment open";
  EXPECT_EQ(m.u8(344), 1) << "one Captain";
  EXPECT_EQ(m.u8(345), 1) << "one raid master";
  EXPECT_EQ(m.u8(346), 0);
}

TEST_F(DevGuild, MembersAreThePlayerAsLeaderAndTheOtherDemoCharacters) {
  found();
  const Bytes reply = answer(plain(23), 24, kNow + 60);
  const MessageReader m(reply.data(), reply.size());
  ASSERT_EQ(m.u8(6), 4);
  ASSERT_EQ(reply.size(), 10u + 4 * 52);
  struct Row {
    const char* name;
    std::uint8_t rank;
    std::uint8_t online;
    std::uint8_t raid_master;
    const char* map;
    std::uint32_t last_seen;
    std::int32_t donated;
    std::uint16_t cooldown;
  } const rows[] = {
      {"Alba", 0, 1, 0, dw::kDemoMapKey, 0, 0, 0},
      {"Bram", 1, 1, 0, dw::kDemoMapKey, 0, 12000, 240},
      {"Cora", 2, 0, 1, "", kNow + 60 - 7800, 4500, 0},
      {"Dave", 3, 1, 0, dw::kDemoMapKey, 0, 800, 15},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.name);
    const std::size_t at = 10 + 52 * i;
    EXPECT_EQ(m.text(at, 11), r.name);
    EXPECT_EQ(m.u8(at + 11), r.rank);
    EXPECT_EQ(m.u8(at + 14), r.online);
    EXPECT_EQ(m.u32(at + 16), kNow) << "joined when the guild was founded";
    EXPECT_EQ(m.u32(at + 20), r.last_seen);
    EXPECT_EQ(m.i32(at + 24), r.donated);
    EXPECT_EQ(m.u8(at + 30), r.raid_master);
    EXPECT_EQ(m.u8(at + 31), 0);
    EXPECT_EQ(m.text(at + 32, 16), r.map);
    EXPECT_EQ(m.u16(at + 48), r.cooldown) << "cooling down since the founding";
  }
  // Long after, every cooldown has run out.
  const Bytes later = answer(plain(23), 24, kNow + 3600);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(net::get_u16(later.data() + 10 + 52 * i + 48), 0) << i;
}

TEST_F(DevGuild, DonationsGrowThePoolAndThePlayersLine) {
  found();
  struct Case {
    std::uint8_t currency;
    std::int32_t amount;
    std::uint8_t result;
    std::size_t pool_at;
    std::int32_t pool;
  } const cases[] = {
      {0, 500, 0, 60, 25500},
      {1, 30, 0, 64, 150},
      {2, 1, 0, 68, 301},
      {3, 2, 0, 72, 10},
      {0, 0, 1, 60, 25500},
      {0, -40, 1, 60, 25500},
      {4, 100, 1, 60, 25500},
      {3, 2147483647, 0, 72, 2147483647},  // held at the largest amount, never wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.currency) + " " + std::to_string(c.amount));
    EXPECT_EQ(result_of(donate(c.currency, c.amount), 28), c.result);
    EXPECT_EQ(info().i32(c.pool_at), c.pool);
  }
  const Bytes members = answer(plain(23), 24);
  EXPECT_EQ(MessageReader(members.data(), members.size()).i32(10 + 24), 2147483647);
}

TEST_F(DevGuild, SettingsAreStoredAndShownInTheNextInfo) {
  found();
  EXPECT_EQ(result_of(icon(7), 57), 0);
  EXPECT_EQ(info().u8(330), 7);
  EXPECT_NE(result_of(icon(255), 57), 0) << "the custom logo is not a preset";
  EXPECT_EQ(info().u8(330), 7);

  EXPECT_TRUE(ask(motd("Raid at nine")).messages.empty());
  EXPECT_EQ(info().text(282, 38), "Raid at nine");
  EXPECT_TRUE(ask(motd(std::string(40, 'x'))).messages.empty());
  EXPECT_EQ(info().text(282, 38), std::string(37, 'x'));
  EXPECT_EQ(info_bytes[282 + 37], 0);
  EXPECT_TRUE(ask(motd("Line\nbreak")).messages.empty());
  EXPECT_EQ(info().text(282, 38), std::string(37, 'x')) << "control characters are refused";

  EXPECT_EQ(result_of(recruitment(0), 66), 0);
  EXPECT_EQ(info().u8(343), 0);
  EXPECT_EQ(result_of(recruitment(1), 66), 0);
  EXPECT_EQ(info().u8(343), 1);
}

TEST_F(DevGuild, UpgradesAreNeverAffordable) {
  found();
  for (std::int32_t index : {0, 1, 4, 9}) EXPECT_EQ(result_of(upgrade(index), 62), 2) << index;
  EXPECT_EQ(info().u16(332), 2) << "the Warehouse stays at its level";
}

TEST_F(DevGuild, FounderInvitationsAcceptDemoCharactersOnly) {
  struct Case {
    std::string name;
    std::uint8_t status;
  } const cases[] = {
      {"Bram", 0},
      {"cora", 0},  // matched ignoring case, answered as typed
      {"Nobody", 1},
      {"Alba", 1},  // the player cannot found alongside themselves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes reply = answer(founder(c.name), 79);
    ASSERT_EQ(reply.size(), 18u);
    const MessageReader m(reply.data(), reply.size());
    EXPECT_EQ(m.text(6, 11), c.name);
    EXPECT_EQ(m.u8(17), c.status);
  }
  EXPECT_TRUE(ask(founder("")).messages.empty());
}

TEST_F(DevGuild, DisbandOrLeaveEndsTheGuild) {
  for (const auto& [type, reply] : {std::pair{3, 4}, std::pair{5, 6}}) {
    SCOPED_TRACE(type);
    found();
    EXPECT_EQ(result_of(plain(static_cast<std::uint16_t>(type)), static_cast<std::uint16_t>(reply)), 0);
    EXPECT_LE(answer(plain(25), 26).size(), 10u);
    EXPECT_TRUE(ask(plain(23)).messages.empty());
  }
  found("Again");
  EXPECT_EQ(info().text(6, 21), "Again");
  EXPECT_EQ(info().i32(60), 25000) << "a new guild starts afresh";
}

TEST_F(DevGuild, TheVaultHoldsFourDemoItemsAndAWithdrawEmptiesItsSlot) {
  found();
  const Bytes vault = answer(plain(29), 30);
  ASSERT_EQ(vault.size(), 10u + 100 * 92);
  const auto slot_name = [](const Bytes& m, std::size_t slot) {
    std::string out;
    for (std::size_t i = 10 + slot * 92; i < 10 + slot * 92 + 42 && m[i] != 0; ++i) out.push_back(static_cast<char>(m[i]));
    return out;
  };
  std::vector<std::size_t> filled;
  for (std::size_t slot = 0; slot < 100; ++slot) {
    if (!slot_name(vault, slot).empty()) filled.push_back(slot);
  }
  EXPECT_EQ(filled, (std::vector<std::size_t>{0, 1, 2, 5}));
  EXPECT_EQ(net::get_u16(vault.data() + 10 + 92 + 66), 12) << "the potions' item id";
  EXPECT_EQ(net::get_u32(vault.data() + 10 + 92 + 42), 12u) << "twelve of them";
  EXPECT_EQ(vault[7], 0) << "no withdrawals yet";

  Bytes take = plain(33);
  take.resize(10, 0);
  take[6] = 1;
  EXPECT_TRUE(ask(take).messages.empty());
  const Bytes after = answer(plain(29), 30);
  EXPECT_TRUE(slot_name(after, 1).empty());
  EXPECT_EQ(after[7], 1) << "one withdrawal today";
  EXPECT_TRUE(ask(take).messages.empty()) << "an empty slot gives nothing";
}

TEST_F(DevGuild, RequestsCutShortOrUnknownAreNotedAndAnsweredWithNothing) {
  found();
  const Bytes whole[] = {create("Other"), donate(0, 5),     motd("Cut"), icon(9),  upgrade(1),
                         recruitment(0),  founder("Bram"), plain(3),    plain(25)};
  for (const Bytes& m : whole) {
    Bytes cut = m;
    cut.pop_back();
    const std::uint16_t type = net::get_u16(m.data() + 4);
    SCOPED_TRACE(type);
    const dw::GuildAnswer a = ask(cut);
    EXPECT_TRUE(a.messages.empty());
    EXPECT_EQ(a.record, "request " + std::to_string(type) + " of " + std::to_string(cut.size()) + " bytes");
  }
  const dw::GuildAnswer unknown = ask(plain(99));
  EXPECT_TRUE(unknown.messages.empty());
  EXPECT_EQ(unknown.record, "request of type 99");
  EXPECT_TRUE(ask(request(7, 18).text(6, "Bram", 11).bytes()).messages.empty()) << "invitations are not served";
  EXPECT_EQ(guild.name, "Ironwood");
  EXPECT_EQ(info().u8(330), 0);
  EXPECT_EQ(info().text(282, 38), "Welcome! Hunt together, share loot.");
}

TEST_F(DevGuild, TheGameServiceRoutesGuildRequestsAndRecordsThem) {
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  const dw::Reply created = world.service.handle(conn, create("Ironwood"), 1000);
  ASSERT_EQ(created.messages.size(), 3u) << "the result, the record and the members";
  EXPECT_FALSE(created.close);
  EXPECT_EQ(world.record.lines().back(), "guild create Ironwood");
  EXPECT_TRUE(conn.guild.exists);
  const dw::Reply listed = world.service.handle(conn, plain(23), 1000);
  ASSERT_EQ(listed.messages.size(), 1u);
  EXPECT_EQ(world.record.lines().back(), "guild members 4");
  const std::size_t lines = world.record.lines().size();
  world.service.handle(conn, plain(23), 4000);
  EXPECT_EQ(world.record.lines().size(), lines) << "a poll that changed nothing is not recorded again";
  world.service.handle(conn, plain(25), 4000);
  world.service.handle(conn, plain(23), 4000);
  EXPECT_EQ(world.record.lines().back(), "guild members 4");
  EXPECT_EQ(world.record.lines().size(), lines + 2);
  // Each connection keeps its own guild.
  dw::GameConnection other = dw::test_world::alba_in_map(20, 20);
  EXPECT_LE(world.service.handle(other, plain(25), 1000).messages.at(0).size(), 10u);
}

TEST_F(DevGuild, SearchListsTheOtherGuildsFilteredByName) {
  struct Case {
    const char* filter;
    std::size_t count;
    const char* first;
  };
  const Case cases[] = {{"", 12, "Silver Hawks"}, {"ASH", 1, "Ashen Oath"}, {"o", 6, "Ashen Oath"},
                        {"nobody", 0, ""}};
  for (const Case& c : cases) {
    const Bytes list = answer(named(35, c.filter), 36);
    ASSERT_GE(list.size(), 11u) << "a list the client takes even when empty: " << c.filter;
    EXPECT_EQ(list[6], c.count) << c.filter;
    EXPECT_EQ(list.size(), 10 + std::max<std::size_t>(41 * c.count, 1)) << c.filter;
    EXPECT_EQ(text_at(list, 10, 21), c.first) << c.filter;
  }
  const Bytes all = answer(named(35, ""), 36);
  const MessageReader r(all.data(), all.size());
  bool some_icon = false;
  bool no_icon = false;
  for (std::size_t i = 0; i < 12; ++i) {
    const std::size_t at = 10 + 41 * i;
    EXPECT_LE(r.u16(at + 21), 128) << i;
    EXPECT_LE(r.u8(at + 40), 24) << "an emblem of the demo sheet, " << i;
    some_icon = some_icon || r.u8(at + 40) != 0;
    no_icon = no_icon || r.u8(at + 40) == 0;
  }
  EXPECT_TRUE(some_icon && no_icon);
}

TEST_F(DevGuild, AnAcceptedInvitationJoinsTheGuildAsAMember) {
  EXPECT_TRUE(ask(named(9, "Silver Hawks", 0)).messages.empty()) << "a decline is only noted";
  EXPECT_FALSE(guild.exists);
  EXPECT_EQ(result_of(named(9, "Nobody's Guild", 1), 10), 7);
  EXPECT_EQ(result_of(named(9, "silver hawks", 1), 10), 0);
  EXPECT_EQ(guild.name, "Silver Hawks");
  const MessageReader record = info();
  EXPECT_EQ(record.text(6, 21), "Silver Hawks");
  EXPECT_EQ(record.u8(54), 3) << "the player is a Member";
  const Bytes members = answer(plain(23), 24);
  EXPECT_EQ(members[10 + 11], 3) << "the player's own line";
  EXPECT_EQ(text_at(members, 62, 11), record.text(27, 11));
  EXPECT_EQ(members[62 + 11], 0) << "the founder leads";
  EXPECT_EQ(result_of(named(9, "Ashen Oath", 1), 10), 5) << "already in a guild";
}

TEST_F(DevGuild, JoinRequestsReachOnlyListedGuildsFromOutsideAGuild) {
  EXPECT_EQ(result_of(named(15, "Iron Vow"), 16), 0);
  EXPECT_EQ(result_of(named(15, "Nobody"), 16), 7);
  found();
  EXPECT_EQ(result_of(named(15, "Iron Vow"), 16), 5);
}

TEST_F(DevGuild, ChallengesAreAnsweredAndAnAcceptedOneStartsTheWar) {
  EXPECT_EQ(result_of(named(43, "Red Lanterns"), 44), 0);
  EXPECT_EQ(result_of(named(41, "Red Lanterns"), 42), 0) << "without a guild no war follows";
  found();
  const dw::GuildAnswer accepted = ask(named(41, "Red Lanterns"));
  ASSERT_EQ(accepted.messages.size(), 2u);
  EXPECT_EQ(net::get_u16(accepted.messages[0].data() + 4), 42);
  const Bytes& war = accepted.messages[1];
  EXPECT_EQ(net::get_u16(war.data() + 4), 45);
  EXPECT_EQ(text_at(war, 6, 21), "Ironwood");
  EXPECT_EQ(text_at(war, 27, 21), "Red Lanterns");
  EXPECT_EQ(war.at(56), 1);
  for (const std::uint16_t type : {73, 74}) {
    const dw::GuildAnswer noted = ask(plain(type));
    EXPECT_TRUE(noted.messages.empty()) << type;
    EXPECT_NE(noted.record.find("summon"), std::string::npos) << type;
  }
}

TEST_F(DevGuild, DevLinesBringTheInvitationSummonAndChallengeNotices) {
  dw::DemoCharacter bram;
  bram.name = "Bram";
  struct Case {
    std::string_view line;
    std::uint16_t sub_code;
    std::size_t first_at;
    std::size_t first_width;
    const char* first;
    std::size_t second_at;
    std::size_t second_width;
    const char* second;
  };
  const Case cases[] = {
      {dw::kGuildInviteLine, 8, 6, 21, "Silver Hawks", 27, 11, "Bram"},
      {dw::kGuildSummonLine, 72, 6, 11, "Bram", 17, 16, dw::kDemoMapKey},
      {dw::kGuildChallengeLine, 39, 6, 21, "Red Lanterns", 27, 11, "Bram"},
  };
  for (const Case& c : cases) {
    const std::optional<dw::GuildAnswer> a = dw::answer_guild_dev_line(c.line, &bram);
    ASSERT_TRUE(a.has_value()) << c.line;
    ASSERT_EQ(a->messages.size(), 1u) << c.line;
    const Bytes& m = a->messages[0];
    EXPECT_EQ(net::get_u32(m.data()), dw::kGuildReplyId) << c.line;
    EXPECT_EQ(net::get_u16(m.data() + 4), c.sub_code) << c.line;
    EXPECT_EQ(m.size(), 40u) << "the long form the client reads as a notice: " << c.line;
    EXPECT_EQ(text_at(m, c.first_at, c.first_width), c.first) << c.line;
    EXPECT_EQ(text_at(m, c.second_at, c.second_width), c.second) << c.line;
  }
  EXPECT_EQ(text_at(dw::answer_guild_dev_line(dw::kGuildInviteLine, nullptr)->messages[0], 27, 11), "Warden");
  EXPECT_FALSE(dw::answer_guild_dev_line("/dev guild", &bram).has_value());
}

TEST_F(DevGuild, TheGameServiceAnswersTheDevLinesInChat) {
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  const dw::DemoCharacter* partner = dw::trade_partner(world.accounts, conn.character);
  ASSERT_NE(partner, nullptr);
  const dw::Reply invited =
      world.service.handle(conn, make_chat_plain(20, 20, conn.character, std::string(dw::kGuildInviteLine)), 1000);
  ASSERT_EQ(invited.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(invited.messages[0].data() + 4), 8);
  EXPECT_EQ(text_at(invited.messages[0], 27, 11), partner->name.substr(0, 10));
  EXPECT_EQ(world.record.lines().back(), "guild invitation to Silver Hawks from " + partner->name.substr(0, 10));
}

}  // namespace
