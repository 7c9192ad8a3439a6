// The development world's demo guild: every reply read back at the offsets
// the client takes it from, the create-then-info flow, donations growing the
// pool, requests cut short answered with nothing, the other guilds' search,
// invitations, join requests and challenges, and the "/dev" notice lines;
// the members' ranks, roles, kicks, summons and leadership, the players asking
// to join, the logs and donors, vault deposits, the logo and the war.
#include "tools/dev_world/guild_service.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/guild_roster_service.h"
#include "tools/dev_world/trade_service.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

// The fixture's requests are answered at this fixed second unless a test passes its own time, so
// cooldowns, last-seen times and log dates can be compared as exact numbers.
constexpr std::uint32_t kNow = 1700000000;

// The request id fills bytes 0 to 3 and the sub-code bytes 4 and 5, so a request's own fields
// start at 6 and a request without fields is 6 bytes long.
MessageBuilder request(std::uint16_t type, std::size_t size) {
  return MessageBuilder(dw::kGuildRequestId, type).length(size);
}
Bytes plain(std::uint16_t type) { return request(type, 6).bytes(); }
Bytes create(const std::string& name) { return request(1, 30).text(6, name, 21).bytes(); }
// The amount sits at 10, not right after the currency byte at 6; it ends the message at 10 + 4 =
// 14.
Bytes donate(std::uint8_t currency, std::int32_t amount) {
  return request(27, 14).u8(6, currency).i32(10, amount).bytes();
}
// A text field's width includes its ending zero, so these 38 bytes carry at most 37 characters.
Bytes motd(const std::string& text) { return request(52, 44).text(6, text, 38).bytes(); }
Bytes icon(std::uint8_t number) { return request(56, 7).u8(6, number).bytes(); }
Bytes upgrade(std::int32_t index) { return request(61, 10).i32(6, index).bytes(); }
Bytes recruitment(std::uint8_t open) { return request(65, 10).u8(6, open).bytes(); }
Bytes founder(const std::string& name) { return request(78, 18).text(6, name, 11).bytes(); }
// The 30-byte requests that carry a guild name at 6 and a byte at 27.
Bytes named(std::uint16_t type, const std::string& name, std::uint8_t byte27 = 0) {
  // Byte 27 is the first one after the name (6 + 21). For an invitation's answer, type 9, 1
  // accepts and 0 declines; the other requests built here leave it at 0.
  return request(type, 30).text(6, name, 21).u8(27, byte27).bytes();
}
std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  return MessageReader(m.data(), m.size()).text(at, width);
}

// Drives the guild service directly, without a connection. gtest builds a new fixture for each
// test, so each starts with no guild, a full demo bag and no war. Within one test the guild and
// bag keep their changes from one request to the next, which is why the order of the calls and of
// the rows in the case tables matters.
class DevGuild : public ::testing::Test {
 protected:
  DevGuild() {
    // Four demo characters: the player and one of each other rank.
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    world.accounts.add_line(dw::account_line("dave", "dave-dev", 3));
  }
  // The bag goes in by pointer, so a deposit really takes from the fixture's bag, and `at_war` is
  // read anew for each request. The 4 is the player's figure, which the guild record gives back at
  // offset 212.
  dw::GuildAnswer ask(const Bytes& m, std::uint32_t now = kNow) {
    return dw::answer_guild_message(guild, world.accounts, {"Alba", 4, now, &bag, at_war}, m);
  }
  // The one reply of a request, which must be of sub-code `type`.
  Bytes answer(const Bytes& m, std::uint16_t type, std::uint32_t now = kNow) {
    // A request gets exactly one reply, except a create that succeeds, which gets three. A request
    // that should be answered with nothing, or with a different number of messages, must go
    // through ask() instead.
    const dw::GuildAnswer a = ask(m, now);
    // ADD_FAILURE does not stop the test, so the early return keeps the code below from reading
    // `messages[0]` of an empty list.
    if (a.messages.empty()) {
      ADD_FAILURE() << "no reply: " << a.record;
      return {};
    }
    // A create succeeded when the sub-code is 2 and the result byte is 0. The size is checked
    // before byte 6 is read, and a refused create, say with result 5, falls to the single-reply
    // branch.
    const bool founded = type == 2 && a.messages[0].size() > 6 && a.messages[0][6] == 0;
    if (founded) {
      // The new guild's record and members follow the result unasked.
      EXPECT_EQ(a.messages.size(), 3u) << a.record;
      // The count is tested again because EXPECT_EQ goes on after a failure, and the lines below
      // index the second and third message.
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
    // Only the first message is handed back; for a create that is the short result reply, so
    // result_of() works on it like on the others.
    return a.messages[0];
  }
  // The result byte of a short reply.
  std::optional<std::uint8_t> result_of(const Bytes& m, std::uint16_t type) {
    const Bytes reply = answer(m, type);
    // No result byte means no value, which compares unequal to each number a test expects.
    if (reply.size() < 7) return std::nullopt;
    EXPECT_LE(reply.size(), 10u) << "a result reply carries nothing else";
    return reply[6];
  }
  // The reply is kept in the fixture, so the bytes the reader is built on outlive this call and a
  // test can also index them directly. The next info() overwrites them, so ask again after each
  // change instead of holding on to an earlier reader.
  MessageReader info() {
    info_bytes = answer(plain(25), 26);
    EXPECT_EQ(info_bytes.size(), 348u);
    return MessageReader(info_bytes.data(), info_bytes.size());
  }
  // ASSERT_EQ needs a function returning void, and when it fails it leaves only this helper, not
  // the test that called it.
  void found(const std::string& name = "Ironwood") { ASSERT_EQ(result_of(create(name), 2), 0); }

  dw::test_world::GameWorld world;
  dw::DemoGuild guild;
  dw::DemoBag bag = dw::demo_bag();
  // The service does not keep the war itself: it reports one declared or cancelled in its answer
  // and is told through this flag whether one runs. A test that needs a war sets it by hand.
  bool at_war = false;
  Bytes info_bytes;
};

// Without a guild there are two kinds of answer: lists and the message of the day get silence,
// while a request that expects a result byte gets one that is not 0.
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
  // None of the refused requests may bring a guild into being as a side effect.
  EXPECT_FALSE(guild.exists);
}

// The rows build on each other. The two bad names must leave no guild behind, or the third row
// would get 5 instead of 0, and the fourth gets 5 only because the third succeeded.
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
  // The refused second create must not rename the guild that stands.
  EXPECT_EQ(guild.name, "Ironwood");
}

TEST_F(DevGuild, InfoAfterCreateNamesTheGuildAtEveryOffsetTheClientReads) {
  // Twenty characters and the ending zero fill the 21-byte field at 6 exactly, so a name written
  // one byte too long would spoil the leader's name at 27.
  found("TwentyCharacterGuild");
  const MessageReader m = info();
  EXPECT_EQ(m.text(6, 21), "TwentyCharacterGuild");
  EXPECT_EQ(m.text(27, 11), "Alba");
  EXPECT_EQ(m.text(38, 16), dw::kDemoMapKey);
  EXPECT_EQ(m.u8(54), 0) << "the player leads";
  // The members now, then the most there may be: the player and three others out of 128.
  EXPECT_EQ(m.i16(55), 4);
  EXPECT_EQ(m.i16(57), 128);
  // The four pools at 60, 64, 68 and 72 belong to the donation currencies 0, 1, 2 and 3 in that
  // order.
  EXPECT_EQ(m.i32(60), 25000);
  EXPECT_EQ(m.i32(64), 120);
  EXPECT_EQ(m.i32(68), 300);
  EXPECT_EQ(m.i32(72), 8);
  EXPECT_EQ(m.i16(76), 1);
  EXPECT_EQ(m.i16(78), 1);
  // The war records start at 82 and take 26 bytes each: name, two 16-bit numbers and a byte that
  // is 1 for a win. The second one's result is therefore at 82 + 26 + 25 = 133, and five records
  // would end at 212, where the leader's figure starts.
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
  // Five 16-bit levels from 332 on end at 342, where the player's own role byte follows.
  const std::uint16_t upgrades[] = {2, 1, 1, 0, 0};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(m.u16(332 + 2 * i), upgrades[i]) << i;
  EXPECT_EQ(m.u8(342), 0);
  EXPECT_EQ(m.u8(343), 1) << "recruitment open";
  EXPECT_EQ(m.u8(344), 1) << "one Captain";
  EXPECT_EQ(m.u8(345), 1) << "one raid master";
  EXPECT_EQ(m.u8(346), 0);
}

// Each member line takes 52 bytes after a 10-byte head, so four of them make 218. The list is
// asked for 60 seconds after the founding, which shows which times are fixed at the founding and
// which move with the clock.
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
    // It is 0 for a member who is online. Cora's is counted back from the time of the request,
    // 7800 seconds before kNow + 60, and not from the founding.
    std::uint32_t last_seen;
    std::int32_t donated;
    // Seconds still to run. Bram's 240 and Dave's 15 at 60 seconds after the founding mean that
    // they began at 300 and 75.
    std::uint16_t cooldown;
  } const rows[] = {
      {"Alba", 0, 1, 0, dw::kDemoMapDisplayName, 0, 0, 0},
      {"Bram", 1, 1, 0, dw::kDemoMapDisplayName, 0, 12000, 240},
      {"Cora", 2, 0, 1, "", kNow + 60 - 7800, 4500, 0},
      {"Dave", 3, 1, 0, dw::kDemoMapDisplayName, 0, 800, 15},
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
  // An hour is well past the longest cooldown of 300 seconds; the value must stop at 0 and not
  // wrap around below it in its 16 bits.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(net::get_u16(later.data() + 10 + 52 * i + 48), 0) << i;
}

// The pools add up from row to row: gold goes from 25000 to 25500 in the first row and must still
// read 25500 after the refused zero, negative and unknown-currency donations.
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
    // The pool is read from a new guild record each time, so a refused donation is also shown to
    // have changed nothing.
    EXPECT_EQ(info().i32(c.pool_at), c.pool);
  }
  const Bytes members = answer(plain(23), 24);
  // Offset 10 + 24 is the donated total in the first member line, the player's. The gifts of
  // currency 3 alone, 2 and then 2147483647, would overflow 32 bits, so this sum must be capped
  // like the pool.
  EXPECT_EQ(MessageReader(members.data(), members.size()).i32(10 + 24), 2147483647);
}

TEST_F(DevGuild, SettingsAreStoredAndShownInTheNextInfo) {
  found();
  EXPECT_EQ(result_of(icon(7), 57), 0);
  EXPECT_EQ(info().u8(330), 7);
  // Number 255 marks an uploaded logo in the guild record. Were it accepted here, the record would
  // claim a custom logo without an image behind it.
  EXPECT_NE(result_of(icon(255), 57), 0) << "the custom logo is not a preset";
  EXPECT_EQ(info().u8(330), 7);

  EXPECT_TRUE(ask(motd("Raid at nine")).messages.empty());
  EXPECT_EQ(info().text(282, 38), "Raid at nine");
  // Forty characters are cut to 37, and byte 282 + 37 = 319 stays zero, the last one before the
  // level at 320.
  EXPECT_TRUE(ask(motd(std::string(40, 'x'))).messages.empty());
  EXPECT_EQ(info().text(282, 38), std::string(37, 'x'));
  EXPECT_EQ(info_bytes[282 + 37], 0);
  // A new message of the day gets no reply whether it is taken or refused, so only the next guild
  // record can tell the two apart.
  EXPECT_TRUE(ask(motd("Line\nbreak")).messages.empty());
  EXPECT_EQ(info().text(282, 38), std::string(37, 'x')) << "control characters are refused";

  EXPECT_EQ(result_of(recruitment(0), 66), 0);
  EXPECT_EQ(info().u8(343), 0);
  EXPECT_EQ(result_of(recruitment(1), 66), 0);
  EXPECT_EQ(info().u8(343), 1);
}

// Result 2 comes back for index 9 too, although the record holds only five upgrades: the answer
// does not depend on the index.
TEST_F(DevGuild, UpgradesAreNeverAffordable) {
  found();
  for (std::int32_t index : {0, 1, 4, 9}) EXPECT_EQ(result_of(upgrade(index), 62), 2) << index;
  EXPECT_EQ(info().u16(332), 2) << "the Warehouse stays at its level";
}

// No guild is founded first, since these invitations belong to the time before a guild exists. The
// reply echoes the name as typed, in a field of 11 bytes at 6, with the status right behind it at
// 17.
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
    // Founding inside the loop is part of the check: the second round would get 5, already in a
    // guild, if the first had not really ended its guild.
    found();
    EXPECT_EQ(result_of(plain(static_cast<std::uint16_t>(type)), static_cast<std::uint16_t>(reply)), 0);
    EXPECT_LE(answer(plain(25), 26).size(), 10u);
    EXPECT_TRUE(ask(plain(23)).messages.empty());
  }
  found("Again");
  EXPECT_EQ(info().text(6, 21), "Again");
  EXPECT_EQ(info().i32(60), 25000) << "a new guild starts afresh";
}

// A slot takes 92 bytes: the item's name in the first 42, the count at 42, the depositor's name at
// 55 and the item id at 66. The reply carries all 100 slots, empty ones included, so it is 10 +
// 9200 bytes long whatever the vault holds.
TEST_F(DevGuild, TheVaultHoldsFourDemoItemsAndAWithdrawEmptiesItsSlot) {
  found();
  const Bytes vault = answer(plain(29), 30);
  ASSERT_EQ(vault.size(), 10u + 100 * 92);
  const auto slot_name = [](const Bytes& m, std::size_t slot) {
    std::string out;
    // Reading stops at the ending zero or after 42 bytes, so a name that fills its field cannot
    // run on into the count. An empty name means an empty slot.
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
  // A withdrawal is 10 bytes long with the vault slot at 6, so the bare 6-byte request is grown
  // with zeros before the slot is set.
  take.resize(10, 0);
  take[6] = 1;
  // Even a withdrawal that works gets no reply from the service; its effect shows only in the next
  // vault reply, as the emptied slot and the count at byte 7.
  EXPECT_TRUE(ask(take).messages.empty());
  const Bytes after = answer(plain(29), 30);
  EXPECT_TRUE(slot_name(after, 1).empty());
  EXPECT_EQ(after[7], 1) << "one withdrawal today";
  EXPECT_TRUE(ask(take).messages.empty()) << "an empty slot gives nothing";
}

// Each request loses just its last byte, which is enough to make it too short. Its record then
// names both type and length, as in "request 3 of 5 bytes", while an unknown type of full length
// is recorded by its type alone.
TEST_F(DevGuild, RequestsCutShortOrUnknownAreNotedAndAnsweredWithNothing) {
  found();
  const Bytes whole[] = {create("Other"), donate(0, 5),     motd("Cut"), icon(9),  upgrade(1),
                         recruitment(0),  founder("Bram"), plain(3),    plain(25),
                         request(11, 20).bytes(), request(13, 18).bytes(), plain(17), request(19, 18).bytes(),
                         request(21, 18).bytes(), plain(49), request(63, 21).bytes(), request(67, 20).bytes(),
                         plain(69), request(71, 20).bytes(), request(31, 14).bytes(), request(37, 30).bytes(),
                         plain(54), request(58, 8).bytes(), plain(76)};
  for (const Bytes& m : whole) {
    Bytes cut = m;
    cut.pop_back();
    // The type is taken from the whole request, because cutting a 6-byte one removes half of its
    // sub-code.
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
  // The shortened create, disband, icon and message requests above must have left no trace, so the
  // guild still has its first name, icon 0 and its first greeting.
  EXPECT_EQ(guild.name, "Ironwood");
  EXPECT_EQ(info().u8(330), 0);
  EXPECT_EQ(info().text(282, 38), "Welcome! Hunt together, share loot.");
}

// Here the requests take the way a client's do, through the game service, which keeps the guild in
// the connection and writes each answer's record line with "guild " in front.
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
  // A guild record asked for in between makes the same members line count as news again: one line
  // for the record and one for the list give the two extra lines.
  world.service.handle(conn, plain(25), 4000);
  world.service.handle(conn, plain(23), 4000);
  EXPECT_EQ(world.record.lines().back(), "guild members 4");
  EXPECT_EQ(world.record.lines().size(), lines + 2);
  // Each connection keeps its own guild.
  dw::GameConnection other = dw::test_world::alba_in_map(20, 20);
  EXPECT_LE(world.service.handle(other, plain(25), 1000).messages.at(0).size(), 10u);
}

// The filter ignores case and matches anywhere in the name: "o" skips Silver Hawks, which has
// none, and finds the capital O in Ashen Oath.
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
    // Each guild takes 41 bytes after the 10-byte head. An empty list still carries one extra
    // byte, so it is 11 long: 10 + max(41 x 0, 1).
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
  // The list must show both kinds of guild, with an emblem and without, since 0 at the entry's
  // last byte stands for no emblem.
  EXPECT_TRUE(some_icon && no_icon);
}

// The steps depend on their order: the decline and the unknown name must leave the player without
// a guild, or the real acceptance would be refused with 5. The guild then carries the name as
// listed, not as typed in lower case.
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
  // The player's line stays first in the list even when someone else leads; the founder comes
  // second, at 10 + 52 = 62, under the leader's name from the guild record.
  EXPECT_EQ(members[10 + 11], 3) << "the player's own line";
  EXPECT_EQ(text_at(members, 62, 11), record.text(27, 11));
  EXPECT_EQ(members[62 + 11], 0) << "the founder leads";
  EXPECT_EQ(result_of(named(9, "Ashen Oath", 1), 10), 5) << "already in a guild";
}

// The same request to a listed guild gives 0 from outside and 5 once the player has a guild; 7
// means that no guild of that name is listed.
TEST_F(DevGuild, JoinRequestsReachOnlyListedGuildsFromOutsideAGuild) {
  EXPECT_EQ(result_of(named(15, "Iron Vow"), 16), 0);
  EXPECT_EQ(result_of(named(15, "Nobody"), 16), 7);
  found();
  EXPECT_EQ(result_of(named(15, "Iron Vow"), 16), 5);
}

TEST_F(DevGuild, ChallengesAreAnsweredAndAnAcceptedOneStartsTheWar) {
  EXPECT_EQ(result_of(named(43, "Red Lanterns"), 44), 0);
  // Accepting with no guild of one's own still gives result 0, and answer() makes sure that no war
  // message comes along with it.
  EXPECT_EQ(result_of(named(41, "Red Lanterns"), 42), 0) << "without a guild no war follows";
  found();
  // ask() is used because two messages are right here: the result, then the war's start with both
  // guild names, the player's own first.
  const dw::GuildAnswer accepted = ask(named(41, "Red Lanterns"));
  ASSERT_EQ(accepted.messages.size(), 2u);
  EXPECT_EQ(net::get_u16(accepted.messages[0].data() + 4), 42);
  const Bytes& war = accepted.messages[1];
  EXPECT_EQ(net::get_u16(war.data() + 4), 45);
  EXPECT_EQ(text_at(war, 6, 21), "Ironwood");
  EXPECT_EQ(text_at(war, 27, 21), "Red Lanterns");
  EXPECT_EQ(war.at(56), 1);
  // Both are only noted in the record; the client gets no message for either.
  for (const std::uint16_t type : {73, 74}) {
    const dw::GuildAnswer noted = ask(plain(type));
    EXPECT_TRUE(noted.messages.empty()) << type;
    EXPECT_NE(noted.record.find("summon"), std::string::npos) << type;
  }
}

TEST_F(DevGuild, DevLinesBringTheInvitationSummonAndChallengeNotices) {
  // Only the name is filled in, as the notices are compared on nothing else of the character.
  dw::DemoCharacter bram;
  bram.name = "Bram";
  struct Case {
    std::string_view line;
    std::uint16_t sub_code;
    // The place and width of each text vary with the notice: the invitation and the challenge put
    // a 21-byte guild name first, the summons an 11-byte person's name followed by the map.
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
  // Without a character to speak for it, the notice still goes out under a fixed name.
  EXPECT_EQ(text_at(dw::answer_guild_dev_line(dw::kGuildInviteLine, nullptr)->messages[0], 27, 11), "Warden");
  // A line that is none of the three gives no value at all, so the caller can tell "not mine" from
  // an answer without messages.
  EXPECT_FALSE(dw::answer_guild_dev_line("/dev guild", &bram).has_value());
}

TEST_F(DevGuild, TheGameServiceAnswersTheDevLinesInChat) {
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  // The notice comes from whoever the trade service picks as this character's partner, so the test
  // asks the same function instead of fixing a name.
  const dw::DemoCharacter* partner = dw::trade_partner(world.accounts, conn.character);
  ASSERT_NE(partner, nullptr);
  const dw::Reply invited =
      world.service.handle(conn, make_chat_plain(20, 20, conn.character, std::string(dw::kGuildInviteLine)), 1000);
  ASSERT_EQ(invited.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(invited.messages[0].data() + 4), 8);
  // The name field of 11 bytes holds ten characters and a zero, so a longer partner name arrives
  // cut, and the record shows it cut as well.
  EXPECT_EQ(text_at(invited.messages[0], 27, 11), partner->name.substr(0, 10));
  EXPECT_EQ(world.record.lines().back(), "guild invitation to Silver Hawks from " + partner->name.substr(0, 10));
}

// The 18-byte requests that carry a member's or a requester's name at 6.
Bytes person(std::uint16_t type, const std::string& name, std::size_t size = 18) {
  // Handing over the lead and summoning use the same layout but are 20 bytes long, so their
  // callers pass the size.
  return request(type, size).text(6, name, 11).bytes();
}
// The rank wanted stands right behind the name, at 6 + 11 = 17: 0 is the Leader, 1 a Captain, 2 a
// Veteran and 3 a Member.
Bytes rank(const std::string& name, std::uint8_t to) { return request(11, 20).text(6, name, 11).u8(17, to).bytes(); }
// At 17 stands the role, 0 for raid master and 1 for hunt master, and at 18 whether to give it (1)
// or take it away (0).
Bytes role(const std::string& name, std::uint8_t which, std::uint8_t assign) {
  return request(63, 21).text(6, name, 11).u8(17, which).u8(18, assign).bytes();
}
// The slot is one of the bag, not of the vault. An amount of 0 moves the shield whole, as the
// deposit test shows.
Bytes deposit(std::uint8_t bag_slot, std::int32_t amount) {
  return request(31, 14).u8(6, bag_slot).i32(10, amount).bytes();
}
// The member lines of a members reply, by name.
struct Line {
  std::uint8_t rank;
  std::uint8_t raid;
  std::uint8_t hunt;
  std::uint16_t cooldown;
};
// Keyed by name, so tests can look a member up without knowing the order of the list. Two lines
// with one name would collapse into one, and a test of the map's size would notice.
std::map<std::string, Line> lines_of(const Bytes& members) {
  std::map<std::string, Line> out;
  const MessageReader m(members.data(), members.size());
  for (std::size_t i = 0; i < m.u8(6); ++i) {
    const std::size_t at = 10 + 52 * i;
    out[m.text(at, 11)] = {m.u8(at + 11), m.u8(at + 30), m.u8(at + 31), m.u16(at + 48)};
  }
  return out;
}

// Follows one request through everything it touches: the pending list, the members, the count in
// the guild record and the join log. The other request is declined and must reach none of the last
// three.
TEST_F(DevGuild, ANewGuildHasPlayersAskingToJoinAndAnAcceptedOneIsListedAndLogged) {
  found();
  const Bytes pending = answer(plain(17), 18);
  const MessageReader r(pending.data(), pending.size());
  ASSERT_EQ(r.u8(6), 2);
  // An entry takes 34 bytes: the name, the level at 11 and the date at 13, which puts the second
  // requester at 10 + 34 = 44.
  ASSERT_EQ(pending.size(), 10u + 2 * 34);
  EXPECT_EQ(r.text(10, 11), "Tamsin");
  EXPECT_EQ(r.u16(10 + 11), 12) << "the level";
  EXPECT_EQ(r.text(10 + 13, 20).size(), 16u) << "the date asked, as \"YYYY-MM-DD HH:MM\"";
  EXPECT_EQ(r.text(44, 11), "Orrin");

  EXPECT_EQ(result_of(person(19, "tamsin"), 20), 0);
  // The accepted request has left the queue, so the same name is now unknown to it, just as
  // "Nobody" is two lines on.
  EXPECT_EQ(result_of(person(19, "Tamsin"), 20), 1) << "no longer asking";
  EXPECT_EQ(result_of(person(21, "Orrin"), 22), 0);
  EXPECT_EQ(result_of(person(21, "Nobody"), 22), 1);
  const Bytes none = answer(plain(17), 18);
  EXPECT_EQ(none[6], 0);
  EXPECT_EQ(none.size(), 11u) << "an empty list the client still takes";

  const auto members = lines_of(answer(plain(23), 24));
  ASSERT_EQ(members.count("Tamsin"), 1u);
  EXPECT_EQ(members.at("Tamsin").rank, 3) << "a new Member";
  EXPECT_EQ(members.count("Orrin"), 0u);
  EXPECT_EQ(info().i16(55), 5);

  const Bytes log = answer(plain(49), 50);
  const MessageReader l(log.data(), log.size());
  ASSERT_EQ(l.i16(6), 4) << "the three seated at the founding and Tamsin";
  // A log entry is 42 bytes: who joined, who let them in, and the date in 20 bytes. The second
  // entry therefore starts at 52 and its accepter at 63.
  ASSERT_EQ(log.size(), 10u + 4 * 42);
  EXPECT_EQ(l.text(10, 11), "Tamsin") << "newest first";
  EXPECT_EQ(l.text(21, 11), "Alba");
  EXPECT_EQ(l.text(32, 20), dw::guild_roster::date_text(kNow));
  EXPECT_EQ(l.text(52, 11), "Dave");
  EXPECT_EQ(l.text(63, 11), "Alba");
}

// The three outcomes differ: no value for some other line, an answer without messages when there
// is no guild, and the new pending list when there is one.
TEST_F(DevGuild, TheAskLineBringsOneMoreRequesterOnlyToAnExistingGuild) {
  EXPECT_FALSE(dw::answer_guild_ask_line("/dev guild", guild, kNow).has_value());
  const std::optional<dw::GuildAnswer> alone = dw::answer_guild_ask_line(dw::kGuildAskLine, guild, kNow);
  ASSERT_TRUE(alone.has_value());
  EXPECT_TRUE(alone->messages.empty()) << alone->record;
  found();
  const std::optional<dw::GuildAnswer> asked = dw::answer_guild_ask_line(dw::kGuildAskLine, guild, kNow);
  ASSERT_TRUE(asked.has_value());
  ASSERT_EQ(asked->messages.size(), 1u);
  const Bytes& list = asked->messages[0];
  EXPECT_EQ(net::get_u16(list.data() + 4), 18) << "the pending list follows at once";
  EXPECT_EQ(list[6], 3);
  // Two requesters come with the founding, so the new one is the third entry, at 10 + 2 x 34 = 78.
  EXPECT_EQ(text_at(list, 10 + 2 * 34, 11), "Wendel");
  EXPECT_EQ(asked->record, "join request from Wendel");
}

TEST_F(DevGuild, RequestsMembersAndLogsStayWithinTheirCaps) {
  found();
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(dw::answer_guild_ask_line(dw::kGuildAskLine, guild, kNow).has_value());
    ASSERT_LE(guild.join_requests.size(), dw::kGuildJoinRequestCap);
  }
  EXPECT_EQ(answer(plain(17), 18)[6], 50);
  // The player is not in `guild.members`, hence the + 1. Each pass accepts the oldest requester
  // and calls up another when the queue runs dry, so the guild grows to its cap and someone is
  // still waiting when the loop ends.
  while (!guild.join_requests.empty() && guild.members.size() + 1 < dw::kGuildMemberCap) {
    ask(person(19, guild.join_requests.front().name));
    if (guild.join_requests.empty()) dw::answer_guild_ask_line(dw::kGuildAskLine, guild, kNow);
  }
  EXPECT_EQ(guild.members.size() + 1, dw::kGuildMemberCap);
  // Needs the requester left over by the loop above; with an empty queue front() would have
  // nothing to return.
  EXPECT_EQ(result_of(person(19, guild.join_requests.front().name), 20), 1) << "the guild is full";
  EXPECT_EQ(answer(plain(23), 24)[6], 128);
  EXPECT_EQ(info().i16(55), 128);
  const Bytes log = answer(plain(49), 50);
  // Far more than fifty have joined by now, so the log has reached its limit while the members
  // list still shows all 128.
  EXPECT_EQ(net::get_u16(log.data() + 6), 50);
  EXPECT_EQ(log.size(), 10u + 50 * 42);
  // Each round moves one potion from bag slot 3 into vault slot 3, the first free one, and takes
  // it out again. The two lines a round adds push the vault log past its limit of 50.
  for (int i = 0; i < 60; ++i) {
    ask(deposit(3, 1));
    Bytes take = plain(33);
    take.resize(10, 0);
    take[6] = 3;
    ask(take);
  }
  const Bytes bank_log = answer(plain(54), 55);
  EXPECT_EQ(net::get_u16(bank_log.data() + 6), 50);
}

// One run through the leader's powers, in which each row works on the state left by those before
// it. Results: 0 done, 1 refused, 7 no such member, 10 not allowed at the player's rank. After
// "lead to Bram" the player is a Captain, so the later rows test the lesser rank.
TEST_F(DevGuild, TheLeaderSetsRanksRolesKicksSummonsAndHandsOverTheLead) {
  found();
  struct Case {
    const char* what;
    Bytes request;
    std::uint16_t reply;
    std::uint8_t result;
  } const cases[] = {
      {"Dave to Veteran", rank("Dave", 2), 12, 0},
      {"rank 4", rank("Dave", 4), 12, 1},
      {"rank of nobody", rank("Nobody", 2), 12, 7},
      {"Cora drops raid master", role("Cora", 0, 0), 64, 0},
      {"Bram takes hunt master", role("Bram", 1, 1), 64, 0},
      {"the player takes raid master", role("Alba", 0, 1), 64, 0},
      {"role 2", role("Bram", 2, 1), 64, 1},
      {"summon Dave, still cooling down", person(71, "Dave", 20), 75, 1},
      {"summon Cora, offline", person(71, "Cora", 20), 75, 1},
      {"kick Cora", person(13, "Cora"), 14, 0},
      {"kick Cora again", person(13, "Cora"), 14, 7},
      {"lead to nobody", person(67, "Nobody", 20), 68, 1},
      {"lead to Bram", person(67, "Bram", 20), 68, 0},
      {"a Captain cannot kick the Leader", person(13, "Bram"), 14, 10},
      {"nor make another the Leader", person(67, "Dave", 20), 68, 10},
      {"nor set another's role", role("Dave", 0, 1), 64, 10},
      {"but ranks a Veteran", rank("Dave", 3), 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(result_of(c.request, c.reply), c.result);
  }
  // The time is passed in because a summons depends on it: Dave starts with 75 seconds to wait, so
  // kNow is too early in the table above and kNow + 100 is late enough.
  const auto summon = [&](std::uint32_t at) { return answer(person(71, "Dave", 20), 75, at)[6]; };
  EXPECT_EQ(summon(kNow + 100), 0) << "cooled down";
  EXPECT_EQ(summon(kNow + 101), 1) << "cooling down again";
  const auto members = lines_of(answer(plain(23), 24, kNow + 200));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members.count("Cora"), 0u);
  EXPECT_EQ(members.at("Alba").rank, 1) << "the player became a Captain";
  EXPECT_EQ(members.at("Alba").raid, 1);
  EXPECT_EQ(members.at("Bram").rank, 0);
  EXPECT_EQ(members.at("Bram").hunt, 1);
  EXPECT_EQ(members.at("Dave").rank, 3);
  // The summons at kNow + 100 set a cooldown of 300 seconds, of which 100 have passed by kNow +
  // 200.
  EXPECT_EQ(members.at("Dave").cooldown, 200) << "the summon's cooldown runs";
  const MessageReader record = info();
  EXPECT_EQ(record.u8(54), 1);
  EXPECT_EQ(record.i16(55), 3);
  EXPECT_EQ(record.u8(342), 1) << "the player's raid master bit";
  // Cora gave up the role before she was kicked and the player took it, so the count is 1 again,
  // with another holder.
  EXPECT_EQ(record.u8(345), 1) << "raid masters: the player alone";
  EXPECT_EQ(record.u8(346), 1) << "hunt masters: Bram";
}

// The player is a plain Member here. Result 10 comes even for Tamsin, who is not asking, and for
// ending a war that does not run, so the rank is checked before the name or the state.
TEST_F(DevGuild, AMemberOfAJoinedGuildManagesNobody) {
  ASSERT_EQ(result_of(named(9, "Silver Hawks", 1), 10), 0);
  // The pending list is answered but empty, unlike without a guild, where the same request gets
  // silence.
  EXPECT_EQ(answer(plain(17), 18)[6], 0) << "nobody asks a guild the player only joined";
  struct Case {
    Bytes request;
    std::uint16_t reply;
  } const cases[] = {
      {rank("Cora", 1), 12},          {person(13, "Cora"), 14},        {person(19, "Tamsin"), 20},
      {person(21, "Tamsin"), 22},     {role("Cora", 0, 1), 64},        {person(67, "Cora", 20), 68},
      {person(71, "Dave", 20), 75},   {deposit(3, 0), 32},             {named(37, "Iron Vow"), 38},
      {plain(76), 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(result_of(c.request, c.reply), 10);
  }
}

// Having no guild gives 1, while having one but too low a rank gives 10; the two must stay apart.
TEST_F(DevGuild, WithoutAGuildTheMemberRequestsAreRefusedAndItsListsSilent) {
  for (const auto& [request, reply] : {std::pair{rank("Bram", 1), 12}, {person(13, "Bram"), 14},
                                       {person(19, "Tamsin"), 20}, {person(67, "Bram", 20), 68},
                                       {person(71, "Bram", 20), 75}, {deposit(3, 0), 32}, {plain(76), 77}}) {
    SCOPED_TRACE(reply);
    EXPECT_EQ(result_of(request, static_cast<std::uint16_t>(reply)), 1);
  }
  for (const std::uint16_t list : {17, 49, 54, 69}) EXPECT_TRUE(ask(plain(list)).messages.empty()) << list;
}

// Entries of 28 bytes hold the name and four 32-bit totals from 12 on. Anyone who gave nothing is
// left out, which is why the list grows from three to four once the player donates.
TEST_F(DevGuild, TopDonorsListEveryoneWhoGaveTheMostGoldFirst) {
  found();
  const Bytes before = answer(plain(69), 70);
  EXPECT_EQ(net::get_u16(before.data() + 6), 3) << "the player gave nothing yet";
  ASSERT_EQ(result_of(donate(0, 5000), 28), 0);
  ASSERT_EQ(result_of(donate(1, 40), 28), 0);
  ASSERT_EQ(result_of(donate(3, 2), 28), 0);
  const Bytes donors = answer(plain(69), 70);
  const MessageReader m(donors.data(), donors.size());
  ASSERT_EQ(m.i16(6), 4);
  ASSERT_EQ(donors.size(), 10u + 4 * 28);
  struct Row {
    const char* name;
    // The currencies given above land in columns of their own: 0 in gold, 1 in majestics and 3 in
    // eks. Alba's 5000 gold places her between Bram's 12000 and Cora's 4500.
    std::int32_t gold, majestics, contribution, eks;
  } const rows[] = {{"Bram", 12000, 0, 0, 0}, {"Alba", 5000, 40, 0, 2}, {"Cora", 4500, 0, 0, 0}, {"Dave", 800, 0, 0, 0}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const std::size_t at = 10 + 28 * i;
    EXPECT_EQ(m.text(at, 11), rows[i].name);
    EXPECT_EQ(m.i32(at + 12), rows[i].gold);
    EXPECT_EQ(m.i32(at + 16), rows[i].majestics);
    EXPECT_EQ(m.i32(at + 20), rows[i].contribution);
    EXPECT_EQ(m.i32(at + 24), rows[i].eks);
  }
}

// Covers both ways a deposit changes the bag: a stack that shrinks, and an item that leaves its
// slot. In each case the result is followed by a second message that tells the client which of the
// two happened.
TEST_F(DevGuild, ADepositTakesFromTheBagIntoTheFirstFreeSlotAndTheVaultLogTellsIt) {
  found();
  const Bytes seeded = answer(plain(54), 55);
  ASSERT_EQ(net::get_u16(seeded.data() + 6), 3) << "the demo vault's deposits";
  EXPECT_EQ(text_at(seeded, 10, 11), "Alba") << "the ring, newest";

  const dw::GuildAnswer part = ask(deposit(3, 5), kNow + 10);
  ASSERT_EQ(part.messages.size(), 2u) << part.record;
  EXPECT_EQ(net::get_u16(part.messages[0].data() + 4), 32);
  EXPECT_EQ(part.messages[0][6], 0);
  EXPECT_EQ(net::get_u16(part.messages[1].data() + 4), 2853) << "the stack's new count";
  // The demo bag's stack of 30 potions less the 5 given.
  EXPECT_EQ(bag[3].count, 25u);
  const dw::GuildAnswer whole = ask(deposit(1, 0), kNow + 20);
  ASSERT_EQ(whole.messages.size(), 2u) << whole.record;
  EXPECT_EQ(net::get_u16(whole.messages[1].data() + 4), 2848) << "the shield leaves the bag";
  EXPECT_EQ(bag[1].id, 0);
  struct Refused {
    const char* what;
    Bytes request;
  } const refused[] = {{"an empty bag slot", deposit(1, 0)}, {"a worn sword", deposit(0, 0)}, {"past the bag", deposit(50, 0)}};
  // Slot 1 is refused only because the shield has just left it, so this check has to follow the
  // deposit above.
  for (const Refused& r : refused) EXPECT_EQ(result_of(r.request, 32), 1) << r.what;

  const Bytes vault = answer(plain(29), 30);
  // The demo vault fills slots 0, 1, 2 and 5, so the potions go to 3 and the shield to 4.
  EXPECT_EQ(net::get_u16(vault.data() + 10 + 3 * 92 + 66), dw::kDemoPotion) << "the first free slot";
  EXPECT_EQ(net::get_u32(vault.data() + 10 + 3 * 92 + 42), 5u);
  EXPECT_EQ(text_at(vault, 10 + 3 * 92 + 55, 11), "Alba");
  EXPECT_EQ(net::get_u16(vault.data() + 10 + 4 * 92 + 66), dw::kDemoShield);

  const Bytes log = answer(plain(54), 55);
  const MessageReader m(log.data(), log.size());
  ASSERT_EQ(m.i16(6), 5);
  // A vault log entry takes 68 bytes: who, then 0 for a deposit or 1 for a withdrawal at 11, the
  // item's name at 12, the count at 54 and the time at 58. The potions, deposited first, are the
  // second entry, at 78.
  ASSERT_EQ(log.size(), 10u + 5 * 68);
  EXPECT_EQ(m.text(10, 11), "Alba");
  EXPECT_EQ(m.u8(10 + 11), 0) << "a deposit";
  EXPECT_EQ(m.text(10 + 12, 42), dw::demo_item_terms(dw::kDemoShield).name);
  EXPECT_EQ(m.u64(10 + 58), kNow + 20);
  EXPECT_EQ(m.text(78 + 12, 42), dw::demo_item_terms(dw::kDemoPotion).name);
  EXPECT_EQ(m.u32(78 + 54), 5u);

  Bytes take = plain(33);
  take.resize(10, 0);
  // Vault slot 4, where the shield went.
  take[6] = 4;
  ask(take);
  const Bytes after = answer(plain(54), 55);
  EXPECT_EQ(after[10 + 11], 1) << "the withdrawal comes first";
}

TEST_F(DevGuild, ADepositIntoAFullVaultIsRefused) {
  found();
  // Filling 50 slots is enough to have a deposit refused, although the vault reply has room for
  // 100.
  for (std::size_t slot = 0; slot < 50; ++slot) guild.vault[slot].item = dw::kDemoRing;
  EXPECT_EQ(result_of(deposit(3, 1), 32), 1);
  // A refused deposit must not take the potions out of the bag.
  EXPECT_EQ(bag[3].count, 30u);
}

TEST_F(DevGuild, AnUploadedLogoBecomesTheGuildsMarkAndComesBackAsItsImage) {
  found();
  // The image's length is at 6 and the image starts at 8, so a full request of 4104 bytes has room
  // for 4096. Only the first 3 are used here.
  Bytes upload = request(58, 4104).u16(6, 3).u8(8, 0x89).u8(9, 'P').u8(10, 'N').bytes();
  const dw::GuildAnswer a = ask(upload);
  ASSERT_EQ(a.messages.size(), 1u) << a.record;
  const Bytes& mark = a.messages[0];
  EXPECT_EQ(net::get_u16(mark.data() + 4), 60);
  EXPECT_EQ(text_at(mark, 6, 21), "Ironwood");
  EXPECT_EQ(net::get_u16(mark.data() + 27), 3);
  // Only the bytes in use come back: the image starts at 29, after the guild's name and the
  // length, and 29 + 3 = 32.
  ASSERT_EQ(mark.size(), 32u);
  EXPECT_EQ(mark[29], 0x89);
  EXPECT_EQ(mark[31], 'N');
  EXPECT_EQ(info().u8(330), 255) << "the custom logo";
  // The lengths just outside the range of 1 to 4096 are refused, and the record says so, as the
  // client gets no reply.
  for (const std::uint16_t length : {0, 4097}) {
    const dw::GuildAnswer refused = ask(request(58, 4104).u16(6, length).bytes());
    EXPECT_TRUE(refused.messages.empty()) << length;
    EXPECT_NE(refused.record.find("refused"), std::string::npos) << length;
  }
  // Twenty bytes leave 12 for the image, yet the length claims 100; taking it at its word would
  // read past the end of the message.
  EXPECT_TRUE(ask(request(58, 20).u16(6, 100).bytes()).messages.empty()) << "less image than its length says";
}

TEST_F(DevGuild, WarIsDeclaredOnAListedGuildAndCancelledWhileItRuns) {
  found();
  EXPECT_EQ(result_of(named(37, "Nobody"), 38), 7);
  const dw::GuildAnswer declared = ask(named(37, "iron vow"));
  ASSERT_EQ(declared.messages.size(), 1u);
  EXPECT_EQ(declared.messages[0][6], 0);
  // The name is given as listed, not as typed, for the caller that starts the war.
  EXPECT_EQ(declared.war_declared_on, "Iron Vow");
  // Declaring alone does not set the fixture's flag, so for the service no war runs until the test
  // says so on the next line.
  EXPECT_EQ(result_of(plain(76), 77), 1) << "no war to cancel";
  at_war = true;
  EXPECT_EQ(result_of(named(37, "Iron Vow"), 38), 1) << "already at war";
  const dw::GuildAnswer cancelled = ask(plain(76));
  ASSERT_EQ(cancelled.messages.size(), 1u);
  EXPECT_EQ(cancelled.messages[0][6], 0);
  EXPECT_TRUE(cancelled.war_cancelled);
}

// The game service does what the fixture did by hand: it starts the war in the connection when one
// is declared, sends its start after the result, and on cancelling clears it and sends its end.
TEST_F(DevGuild, TheGameServiceRunsTheDeclaredWarAndEndsItOnCancel) {
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  world.service.handle(conn, create("Ironwood"), 1000);
  const dw::Reply declared = world.service.handle(conn, named(37, "Iron Vow"), 1000);
  ASSERT_EQ(declared.messages.size(), 2u);
  EXPECT_EQ(net::get_u16(declared.messages[1].data() + 4), 45);
  EXPECT_EQ(text_at(declared.messages[1], 27, 21), "Iron Vow");
  EXPECT_TRUE(conn.war.active);
  EXPECT_EQ(world.record.lines().back(), "guild war on Iron Vow");
  const dw::Reply cancelled = world.service.handle(conn, plain(76), 2000);
  ASSERT_EQ(cancelled.messages.size(), 2u);
  EXPECT_EQ(net::get_u16(cancelled.messages[1].data() + 4), 47);
  EXPECT_FALSE(conn.war.active);

  const std::size_t before = conn.bag[3].count;
  const dw::Reply deposited = world.service.handle(conn, deposit(3, 2), 3000);
  ASSERT_EQ(deposited.messages.size(), 2u);
  EXPECT_EQ(conn.bag[3].count, before - 2) << "the connection's own bag";
  // Typed as chat, the line reaches the guild held in this connection, which must already exist
  // for the requester to appear.
  world.service.handle(conn, make_chat_plain(20, 20, conn.character, std::string(dw::kGuildAskLine)), 4000);
  EXPECT_EQ(world.record.lines().back(), "guild join request from Wendel");
}

}  // namespace
