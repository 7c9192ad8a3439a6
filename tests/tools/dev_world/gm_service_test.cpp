// The dev world's game master and the tester menu's requests: cora enters and
// stays in game-master mode in every message that carries the mode, alba
// never; the game master's map list and tester commands are answered and
// recorded, anyone else's recorded as refused and left unanswered. The
// Server tab's login control: its state replies, the countdown every player
// is sent, the closed login's refusal; the item tabs' stat limits and item
// creation, with the bytes the client's own encoder writes; the "/dev"
// lines that show a player a game master's measures; and the Players tab's
// list, item pages, shields and actions.
#include "tools/dev_world/gm_service.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/core/map_names.h"
#include "client/gm/tester_menu/item_category.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/net/messages.h"
#include "client/ui/frontend/front_end_state.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/selection_reply.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/login_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

constexpr std::size_t kGameMasterByte = 28;
// Where each message carries the player's status block.
constexpr std::size_t kRejectStatusAt = 93;
constexpr std::size_t kRefreshStatusAt = 94;
constexpr std::uint32_t kObjectEventId = 0x0FA314D7;
constexpr std::uint32_t kPlayerStatsId = 0x0FA40000;
constexpr std::size_t kStatsLevelAt = 26;
constexpr std::uint16_t kWalk = 1;
constexpr std::uint8_t kWest = 7;

Bytes map_list_request(std::int16_t x = 20, std::int16_t y = 21) {
  Bytes out(net::kCommonCommandSize);
  make_common_command(out.data(), dw::kCmdMapList, x, y, 0, 1234);
  return out;
}

Bytes tester_command(std::int32_t operation, std::int32_t first = 0, std::int32_t second = 0,
                     std::string_view text = {}) {
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), dw::kCmdTesterCommand, 20, 21, 0, operation, first, second, text, 0);
  return out;
}

std::int32_t stats_level(const Bytes& stats) {
  return static_cast<std::int32_t>(net::get_u32(stats.data() + kStatsLevelAt));
}

// ---- The game master's mode in the three messages that carry it ----

class DevGameMasterMode : public ::testing::Test {
 protected:
  DevGameMasterMode() { world.accounts.add_line(dw::account_line("cora", "cora-dev", 3)); }

  // Entered through the ticket and the init-data request, as the client does.
  Bytes enter(dw::GameConnection& connection, const std::string& account, const std::string& character) {
    const std::string ticket = world.tickets.issue(account, character, 1000);
    world.service.handle(connection, entry_message(character, account, ticket), 2000);
    const dw::Reply entered =
        world.service.handle(connection, init_data_request(character, account, dw::server_tables().hashes), 2000);
    const Bytes* map_enter = map_enter_in(entered.messages);
    return map_enter != nullptr ? *map_enter : Bytes{};
  }

  GameWorld world;
};

TEST_F(DevGameMasterMode, CoraCarriesByte28InTheMapEnterTheRejectAndHerRefreshesAndAlbaNever) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  struct Case {
    const char* account;
    const char* character;
    std::uint8_t mode;
  };
  for (const Case& c : {Case{"cora", "Cora", 1}, Case{"alba", "Alba", 0}}) {
    SCOPED_TRACE(c.account);
    dw::GameConnection connection;
    const Bytes map_enter = enter(connection, c.account, c.character);
    const auto read = net::read_map_enter(map_enter.data(), map_enter.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->status[kGameMasterByte], c.mode) << "as the client reads it";

    // The border west of (1, 5) is a wall: the step is refused.
    connection.tile_x = 1;
    connection.tile_y = 5;
    MotionMessage step{};
    make_motion_message(step, kWalk, 1, 5, kWest, 0, 0, 0, 77);
    const dw::Reply refused = world.service.handle(connection, Bytes(step.begin(), step.end()), 3000);
    ASSERT_FALSE(refused.messages.empty());
    const Bytes& reject = refused.messages.front();
    ASSERT_EQ(type_of(reject), dw::kMotionReject);
    ASSERT_GT(reject.size(), kRejectStatusAt + kGameMasterByte);
    EXPECT_EQ(reject[kRejectStatusAt + kGameMasterByte], c.mode);

    // The player's own refresh, twice: the condition on, then off.
    for (int turn = 0; turn < 2; ++turn) {
      const dw::Reply frozen =
          world.service.handle(connection, make_chat_plain(1, 5, c.character, std::string(dw::kFreezeLine)), 4000);
      ASSERT_EQ(frozen.messages.size(), 1u);
      const Bytes& refresh = frozen.messages.front();
      ASSERT_EQ(id_of(refresh), kObjectEventId);
      ASSERT_EQ(net::get_u16(refresh.data() + 6), connection.object_id) << "the player's own object";
      ASSERT_GT(refresh.size(), kRefreshStatusAt + kGameMasterByte);
      EXPECT_EQ(refresh[kRefreshStatusAt + kGameMasterByte], c.mode) << "turn " << turn;
    }
    world.service.closed(connection);
  }
}

// ---- The map list ----

TEST(DevGmMapList, HoldsTheDemoMapTheArenaAndThreeKeysTheClientHasNoNameFor) {
  const Bytes notice = dw::map_list_bytes();
  ASSERT_EQ(notice.size(), 1108u);
  EXPECT_EQ(net::get_u32(notice.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(notice.data() + 4), 2667);
  EXPECT_EQ(i16_at(notice, 6), 5);

  struct Slot {
    const char* key;
    bool named;
  };
  constexpr std::array<Slot, 5> kSlots = {
      {{"huntzone1", true}, {"fightzone9", true}, {"sandbox1", false}, {"gmvault", false}, {"oldruins", false}}};
  for (std::size_t n = 0; n < kSlots.size(); ++n) {
    const std::string key = field(notice, 8 + 11 * n, 11);
    EXPECT_EQ(key, kSlots[n].key) << n;
    EXPECT_EQ(notice[8 + 11 * n + 10], 0) << "NUL-padded within its slot";
    char name[kMapDisplayNameMax + 1] = {};
    get_builtin_map_display_name(key.c_str(), name);
    EXPECT_EQ(std::string(name) != key, kSlots[n].named) << key;
  }
  for (std::size_t at = 8 + 11 * kSlots.size(); at < notice.size(); ++at) {
    ASSERT_EQ(notice[at], 0) << "the slots past the count are empty, at " << at;
  }
}

class DevGmRequests : public ::testing::Test {
 protected:
  DevGmRequests() { conn.game_master = true; }
  dw::Reply send(const Bytes& message) { return world.service.handle(conn, message, 1000); }
  std::string last_line() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 21);
};

TEST_F(DevGmRequests, TheMapListRequestIsAnsweredWithTheList) {
  const dw::Reply reply = send(map_list_request());
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(reply.messages[0], dw::map_list_bytes());
  EXPECT_FALSE(reply.close);
  EXPECT_EQ(last_line(), "gm map list 5 maps");

  // Asked again (a new session of the window), answered again.
  EXPECT_EQ(send(map_list_request(3, 4)).messages.size(), 1u);
}

// ---- The tester command ----

TEST_F(DevGmRequests, EveryOperationOfTheTesterMenuIsRecordedAndOnlyTheLevelAnswered) {
  struct Case {
    std::int32_t operation;
    std::int32_t first;
    std::string_view text;
    std::string record;
  };
  const std::vector<Case> cases = {
      {0, 0, {}, "gm tester 0"},         {1, 0, {}, "gm tester 1"},
      {2, 0, {}, "gm tester 2"},         {3, 0, {}, "gm tester 3"},
      {4, 0, {}, "gm tester 4"},         {5, 0, {}, "gm tester 5"},
      {6, 0, {}, "gm tester 6"},         {10, 0, {}, "gm tester 10"},
      {9, 0, "huntzone1", "gm tester 9"}, {11, 30, "fightzone9", "gm tester 11"},
      {8, 0, {}, "gm tester 8 unknown"}, {-1, 0, {}, "gm tester -1 unknown"},
      {12, 0, {}, "gm tester 12 unknown"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(tester_command(c.operation, c.first, 40, c.text));
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel) << "no operation but 7 touches the level";
}

TEST_F(DevGmRequests, SettingTheLevelChangesTheSheetAndAnswersTheStats) {
  const dw::Reply reply = send(tester_command(dw::kTesterSetLevel, 50));
  EXPECT_EQ(last_line(), "gm tester 7 50");
  EXPECT_EQ(conn.sheet.level, 50);
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(id_of(reply.messages[0]), kPlayerStatsId);
  EXPECT_EQ(stats_level(reply.messages[0]), 50);
  EXPECT_EQ(reply.messages[0], dw::player_stats_bytes(conn.sheet)) << "the stats \"/dev level\" answers with";

  // The level stays for the visit: the level-up answer later says the same.
  Bytes spend(18, 0);
  net::put_u32(spend.data(), 0x11A01000);
  const dw::Reply later = send(spend);
  ASSERT_EQ(later.messages.size(), 1u);
  EXPECT_EQ(stats_level(later.messages[0]), 50);
}

TEST_F(DevGmRequests, ALevelOutsideOneToTheCapIsRefusedAndKeepsTheSheet) {
  struct Case {
    std::int32_t level;
    std::string record;
  };
  const std::vector<Case> cases = {
      {1, "gm tester 7 1"},
      {dw::kDemoMaxLevel, "gm tester 7 180"},
      {0, "gm tester 7 0 refused: level is 1 to 180"},
      {181, "gm tester 7 181 refused: level is 1 to 180"},
      {-5, "gm tester 7 -5 refused: level is 1 to 180"},
      {2147483647, "gm tester 7 2147483647 refused: level is 1 to 180"},
  };
  for (const Case& c : cases) {
    conn.sheet.level = 33;
    const dw::Reply reply = send(tester_command(dw::kTesterSetLevel, c.level));
    EXPECT_EQ(last_line(), c.record);
    const bool taken = c.level >= 1 && c.level <= dw::kDemoMaxLevel;
    EXPECT_EQ(conn.sheet.level, taken ? c.level : 33) << c.record;
    EXPECT_EQ(reply.messages.size(), taken ? 1u : 0u) << c.record;
  }
}

TEST_F(DevGmRequests, AShortRequestIsRefusedUnread) {
  struct Case {
    Bytes message;
    std::string record;
  };
  Bytes short_tester(net::kCommonCommandSize);
  make_common_command(short_tester.data(), dw::kCmdTesterCommand, 20, 21, 0, 0);
  Bytes cut_tester = tester_command(7, 50);
  cut_tester.pop_back();
  Bytes bare_list = map_list_request();
  bare_list.resize(6);
  const std::vector<Case> cases = {
      {short_tester, "gm tester refused: 27 bytes"},
      {cut_tester, "gm tester refused: 68 bytes"},
      {bare_list, "gm map list refused: 6 bytes"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel);
}

TEST_F(DevGmRequests, AnyoneButTheGameMasterIsRecordedAsRefusedAndGetsNothing) {
  conn.game_master = false;
  struct Case {
    Bytes message;
    std::string record;
  };
  const std::vector<Case> cases = {
      {map_list_request(), "gm map list refused: not a game master"},
      {tester_command(4), "gm tester 4 refused: not a game master"},
      {tester_command(7, 50), "gm tester 7 50 refused: not a game master"},
      {tester_command(11, 3, 4, "huntzone1"), "gm tester 11 refused: not a game master"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel);
}

// ---- Through the client: the game's own request builders and readers ----

class ClientGameMaster : public ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    connection.game_master = true;
  }
};

TEST_F(ClientGameMaster, TheLevelTheTesterCommandSetsReachesTheCharacter) {
  ASSERT_EQ(record.level, dw::kDemoLevel);
  Bytes set(net::kLongCommandSize);
  make_long_common_command(set.data(), dw::kCmdTesterCommand, static_cast<std::int16_t>(start.x),
                           static_cast<std::int16_t>(start.y), 0, dw::kTesterSetLevel, 50, 0, {}, 0);
  to_client(service->handle(connection, set, 6000));
  EXPECT_EQ(world.record.lines().back(), "gm tester 7 50");
  EXPECT_EQ(record.level, 50);
}

// ---- The item tabs: the stat limits (27, 28) and item creation (2680) ----

namespace tm = tester_menu;

// The creation message as the selection panel builds it, from the client's
// own encoder.
Bytes create_request(std::int32_t id, const tm::stats& s, std::int32_t quantity = 1) {
  const tm::encoded_stats e = tm::encode_stats(s);
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), dw::kCmdCreateItem, 20, 21, 0, id,
                           static_cast<std::int32_t>(e.attribute_word), quantity,
                           std::string_view(e.colour_text.data()), static_cast<std::int32_t>(e.slaying_word));
  return out;
}

// The same message with its two stat words written directly.
Bytes create_request_words(std::int32_t id, std::uint32_t attribute_word, std::uint32_t slaying_word,
                           std::int32_t quantity = 1) {
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), dw::kCmdCreateItem, 20, 21, 0, id, static_cast<std::int32_t>(attribute_word),
                           quantity, {}, static_cast<std::int32_t>(slaying_word));
  return out;
}

tm::stats strong_seven_plus_three() {
  tm::stats s;
  s.primary_kind = 8;
  s.primary_value = 7;
  s.secondary_kind = 2;
  s.secondary_value = 4;
  s.slaying_kind = 2;
  s.slaying_value = 10;
  s.upgrade = 3;
  s.colour1 = 5;
  return s;
}

// The bag's first slot that the demo bag leaves free.
constexpr std::size_t kFirstFreeSlot = 14;
constexpr std::uint16_t kItemsReceived = 3064;
constexpr std::uint16_t kItemObtained = 2817;
constexpr std::uint16_t kItemData = 2979;

// The count an item notice carries, a u64 at 49.
std::uint64_t item_count(const Bytes& notice) {
  return net::get_u32(notice.data() + 49) | (std::uint64_t{net::get_u32(notice.data() + 53)} << 32);
}

class DevGmItems : public DevGmRequests {};

TEST_F(DevGmItems, TheStatLimitsReplyCarriesTheWorldsLimitsInThreeHundredBytes) {
  const auto request = tm::stat_limits_request();
  const dw::Reply reply = send(Bytes(request.begin(), request.end()));
  EXPECT_EQ(last_line(), "gm stat limits 6 kinds");
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& limits = reply.messages[0];
  ASSERT_EQ(limits.size(), dw::kStatLimitsSize);
  EXPECT_EQ(limits, dw::stat_limits_bytes());
  EXPECT_EQ(net::get_u32(limits.data()), dw::kMsgGmReply);
  EXPECT_EQ(net::get_u16(limits.data() + 4), dw::kGmStatLimits);
  EXPECT_EQ(limits[6], 0) << "accepted";
  for (int slot = 0; slot < dw::kStatLimitSlots; ++slot) {
    SCOPED_TRACE(slot);
    const auto at = static_cast<std::size_t>(slot);
    const dw::StatLimit* limit = nullptr;
    for (const dw::StatLimit& l : dw::kDemoStatLimits) {
      if (l.slot == slot) limit = &l;
    }
    EXPECT_EQ(net::get_u16(limits.data() + 10 + 2 * at), limit != nullptr ? limit->max : 0);
    EXPECT_EQ(net::get_u16(limits.data() + 126 + 2 * at), limit != nullptr ? limit->min : 0);
    EXPECT_EQ(limits[242 + at], limit != nullptr ? limit->step : 0);
  }
  EXPECT_TRUE(std::all_of(limits.begin() + 7, limits.begin() + 10, [](std::uint8_t b) { return b == 0; }));

  // Read the client's way, the limits narrow the stat editor's options.
  tm::stat_editor_state state;
  ASSERT_TRUE(tm::read_stat_limits(limits.data(), limits.size(), state));
  const tm::stat_option_lists weapons = tm::stat_options_for(tm::kWeapons, nullptr, state);
  const tm::stat_option* strong = tm::find_stat_option(weapons.primary, 8);
  ASSERT_NE(strong, nullptr);
  EXPECT_EQ(strong->max, 10);
  EXPECT_EQ(strong->step, 7);
  const tm::stat_option* crush = tm::find_stat_option(weapons.secondary, 25);
  ASSERT_NE(crush, nullptr);
  EXPECT_EQ(crush->min, 3);
  EXPECT_EQ(crush->max, 30);
  const tm::stat_option* critical = tm::find_stat_option(weapons.primary, 1);
  ASSERT_NE(critical, nullptr);
  EXPECT_EQ(critical->max, 9) << "a kind the world leaves alone keeps the client's own range";
}

TEST_F(DevGmItems, AStatLimitsRequestOfAnotherSizeOrFromAPlayerIsRecordedAndUnanswered) {
  const auto good = tm::stat_limits_request();
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer(good.begin(), good.end());
  longer.push_back(0);
  struct Case {
    Bytes message;
    bool game_master;
    std::string record;
  };
  const std::vector<Case> cases = {
      {shorter, true, "gm stat limits refused: 9 bytes"},
      {longer, true, "gm stat limits refused: 11 bytes"},
      {Bytes(good.begin(), good.end()), false, "gm stat limits refused: not a game master"},
  };
  for (const Case& c : cases) {
    conn.game_master = c.game_master;
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
}

TEST_F(DevGmItems, StatWordsDecodeToTheKindsLevelsAndUpgradeTheClientEncoded) {
  // The client's own encodings of a few records.
  tm::stats plain;
  plain.primary_kind = 8;
  plain.primary_value = 7;
  plain.upgrade = 3;
  tm::stats custom = plain;
  custom.custom = true;
  tm::stats slaying;
  slaying.slaying_kind = 2;
  slaying.slaying_value = 10;
  tm::stats crush;
  crush.primary_kind = 13;
  crush.primary_value = 20;
  crush.secondary_kind = 25;
  crush.secondary_value = 3;
  crush.upgrade = 15;
  struct Case {
    const char* what;
    tm::stats s;
    dw::CreatedStats expected;
  };
  const std::vector<Case> cases = {
      {"nothing", tm::stats{}, {}},
      {"strong 7, +3", plain, {false, 8, 7, 0, 0, 3, 0, 0}},
      {"the custom flag", custom, {true, 8, 7, 0, 0, 3, 0, 0}},
      {"dragon slaying 10", slaying, {false, 0, 0, 0, 0, 0, 2, 1000}},
      {"both halves at the world's edges", crush, {false, 13, 20, 25, 3, 15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tm::encoded_stats e = tm::encode_stats(c.s);
    const std::optional<dw::CreatedStats> got = dw::decode_created_stats(e.attribute_word, e.slaying_word);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->custom, c.expected.custom);
    EXPECT_EQ(got->primary_kind, c.expected.primary_kind);
    EXPECT_EQ(got->primary_value, c.expected.primary_value);
    EXPECT_EQ(got->secondary_kind, c.expected.secondary_kind);
    EXPECT_EQ(got->secondary_value, c.expected.secondary_value);
    EXPECT_EQ(got->upgrade, c.expected.upgrade);
    EXPECT_EQ(got->slaying_kind, c.expected.slaying_kind);
    EXPECT_EQ(got->slaying_bonus, c.expected.slaying_bonus);
  }
  EXPECT_TRUE(dw::decode_created_stats(0x1A01C000u, 0x000103E8u).has_value()) << "the worked example";
}

TEST_F(DevGmItems, StatWordsTheMenuNeverWritesAreRefused) {
  struct Case {
    const char* what;
    std::uint32_t attribute_word;
    std::uint32_t slaying_word;
  };
  const std::vector<Case> cases = {
      {"bit 31", 0x80000000u, 0},
      {"a primary kind without a level", 8u << 22, 0},
      {"a primary level without a kind", 7u << 14, 0},
      {"a secondary kind without a level", 2u << 9, 0},
      {"a secondary level without a kind", 4u << 1, 0},
      {"a secondary kind no limit slot has", (26u << 9) | (1u << 1), 0},
      {"strong above the world's 10", (8u << 22) | (11u << 14), 0},
      {"crush chance below the world's 2", (13u << 22) | (1u << 14), 0},
      {"crush damage above the world's 30", (25u << 9) | (31u << 1), 0},
      {"a slaying kind past 9", 0, (9u << 16) | 100u},
      {"a slaying kind without a bonus", 0, 1u << 16},
      {"a bonus the item's word cannot hold", 0, (1u << 16) | 0x8000u},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(dw::decode_created_stats(c.attribute_word, c.slaying_word).has_value()) << c.what;
  }
}

TEST_F(DevGmItems, CreatedItemsLandInTheBagWithTheirStatsEachPieceToldItsStats) {
  const dw::Reply reply = send(create_request(dw::kDemoKnightSword, strong_seven_plus_three(), 3));
  EXPECT_EQ(last_line(), "gm create 5100 x3");
  ASSERT_EQ(reply.messages.size(), 4u) << "the items, then each piece's stats";
  EXPECT_EQ(type_of(reply.messages[0]), kItemsReceived);
  EXPECT_EQ(item_count(reply.messages[0]), 3u);
  EXPECT_EQ(net::get_u16(reply.messages[0].data() + 89), static_cast<std::uint16_t>(dw::kDemoKnightSword));
  const dw::DemoItemTerms terms = dw::demo_item_terms(dw::kDemoKnightSword);
  EXPECT_EQ(net::get_u16(reply.messages[0].data() + 63), terms.max_durability) << "fresh from the forge";
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::size_t slot = kFirstFreeSlot + n;
    const dw::BagEntry& entry = conn.bag[slot];
    EXPECT_EQ(entry.id, dw::kDemoKnightSword);
    EXPECT_EQ(entry.count, 1u);
    EXPECT_EQ(entry.durability, terms.max_durability);
    EXPECT_EQ(entry.position, terms.equip_position) << "wearable like any sword";
    EXPECT_EQ(entry.primary_type, 8);
    EXPECT_EQ(entry.primary_value, 7);
    EXPECT_EQ(entry.secondary_type, 2);
    EXPECT_EQ(entry.secondary_value, 4);
    EXPECT_EQ(entry.upgrade_level, 3);
    EXPECT_EQ(entry.slaying_family, 2);
    EXPECT_EQ(entry.slaying_bonus, 1000);
    const Bytes& data = reply.messages[1 + n];
    EXPECT_EQ(type_of(data), kItemData);
    EXPECT_EQ(data, dw::item_data_bytes(entry, static_cast<int>(slot)));
  }
  EXPECT_EQ(conn.bag[kFirstFreeSlot + 3].id, 0) << "three and no more";

  // Items that take no stats are created bare; a stack joins its kind.
  const std::uint64_t potions = conn.bag[3].count;
  const dw::Reply stacked = send(create_request(dw::kDemoPotion, tm::stats{}, 5));
  EXPECT_EQ(last_line(), "gm create 12 x5");
  ASSERT_EQ(stacked.messages.size(), 1u) << "a stack keeps no stats of its own";
  EXPECT_EQ(type_of(stacked.messages[0]), kItemObtained);
  EXPECT_EQ(conn.bag[3].count, potions + 5);
}

TEST_F(DevGmItems, ABadCreationIsRecordedAndChangesNothing) {
  Bytes common(net::kCommonCommandSize);
  make_common_command(common.data(), dw::kCmdCreateItem, 20, 21, 0, 0);
  Bytes cut = create_request(dw::kDemoKnightSword, tm::stats{});
  cut.pop_back();
  struct Case {
    Bytes message;
    std::string record;
  };
  const std::vector<Case> cases = {
      {common, "gm create refused: 27 bytes"},
      {cut, "gm create refused: 68 bytes"},
      {create_request(0, tm::stats{}), "gm create 0 x1 refused: no such item"},
      {create_request(-5, tm::stats{}), "gm create -5 x1 refused: no such item"},
      {create_request(4000, tm::stats{}), "gm create 4000 x1 refused: no such item"},
      {create_request(7000, tm::stats{}), "gm create 7000 x1 refused: no such item"},
      {create_request(70000, tm::stats{}), "gm create 70000 x1 refused: no such item"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, 0), "gm create 5100 x0 refused: quantity is 1 to 10"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, 11), "gm create 5100 x11 refused: quantity is 1 to 10"},
      {create_request(dw::kDemoKnightSword, tm::stats{}, -1), "gm create 5100 x-1 refused: quantity is 1 to 10"},
      {create_request_words(dw::kDemoKnightSword, 0x80000000u, 0), "gm create 5100 x1 refused: stats out of range"},
      {create_request_words(dw::kDemoKnightSword, 0, 9u << 16), "gm create 5100 x1 refused: stats out of range"},
  };
  const dw::DemoBag before = conn.bag;
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  for (std::size_t slot = 0; slot < before.size(); ++slot) {
    EXPECT_EQ(conn.bag[slot].id, before[slot].id) << slot;
    EXPECT_EQ(conn.bag[slot].count, before[slot].count) << slot;
  }
}

TEST_F(DevGmItems, OnlyTheGameMasterCreatesItems) {
  conn.game_master = false;
  const dw::DemoBag before = conn.bag;
  const dw::Reply reply = send(create_request(dw::kDemoKnightSword, strong_seven_plus_three(), 2));
  EXPECT_TRUE(reply.messages.empty());
  EXPECT_EQ(last_line(), "gm create 5100 x2 refused: not a game master");
  for (std::size_t slot = 0; slot < before.size(); ++slot) EXPECT_EQ(conn.bag[slot].id, before[slot].id) << slot;
}

TEST_F(DevGmItems, AFullBagTakesWhatFitsAndAFullOneNothing) {
  std::size_t free_slots = 0;
  for (const dw::BagEntry& entry : conn.bag) free_slots += entry.id == 0 ? 1 : 0;
  // Leave two slots free.
  for (dw::BagEntry& entry : conn.bag) {
    if (entry.id == 0 && free_slots > 2) {
      entry = dw::BagEntry{dw::kDemoScroll, 1};
      --free_slots;
    }
  }
  ASSERT_EQ(free_slots, 2u);
  const dw::Reply some = send(create_request(dw::kDemoWarHammer, tm::stats{}, 5));
  EXPECT_EQ(last_line(), "gm create 5102 x5 (2 fitted)");
  // Plain pieces need no stats notice, which would sound like a failed upgrade.
  ASSERT_EQ(some.messages.size(), 1u);
  EXPECT_EQ(item_count(some.messages[0]), 2u) << "the notice counts what the bag took";

  const dw::Reply none = send(create_request(dw::kDemoWarHammer, tm::stats{}, 1));
  EXPECT_TRUE(none.messages.empty());
  EXPECT_EQ(last_line(), "gm create 5102 x1 refused: bag full");
}

TEST_F(ClientGameMaster, AnItemTheTesterMenuCreatesReachesTheBagWithItsStats) {
  tm::stats s = strong_seven_plus_three();
  s.custom = true;
  const tm::encoded_stats e = tm::encode_stats(s);
  Bytes create(net::kLongCommandSize);
  make_long_common_command(create.data(), dw::kCmdCreateItem, static_cast<std::int16_t>(start.x),
                           static_cast<std::int16_t>(start.y), 0, dw::kDemoKnightSword,
                           static_cast<std::int32_t>(e.attribute_word), 1, std::string_view(e.colour_text.data()),
                           static_cast<std::int32_t>(e.slaying_word));
  to_client(service->handle(connection, create, 6000));
  EXPECT_EQ(world.record.lines().back(), "gm create 5100 x1");
  const CItem* sword = record.inventory[kFirstFreeSlot].get();
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->id, dw::kDemoKnightSword);
  const ItemAttributes a = ItemAttributes::of(*sword);
  EXPECT_EQ(a.primary_type, 8);
  EXPECT_EQ(a.primary_value, 7);
  EXPECT_EQ(a.secondary_type, 2);
  EXPECT_EQ(a.secondary_value, 4);
  EXPECT_EQ(sword->upgrade_level(), 3);
  EXPECT_EQ(a.special_a, 2) << "dragon slaying";
  EXPECT_EQ(a.damage_vs_bonus, 1000);
}

// ---- The Server tab: request 37 and its state reply 38 ----

// The tab's request as it lays it out: operation, value, name, reason, text.
Bytes login_request(std::uint8_t operation, std::int32_t value = 0, std::string_view name = {},
                    std::string_view reason = "Maintenance", std::string_view text = "Back soon.") {
  Bytes out(dw::kLoginControlRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmLoginRequest);
  out[6] = operation;
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(value));
  net::write_text_field(out.data() + 14, 21, name);
  net::write_text_field(out.data() + 35, 24, reason);
  net::write_text_field(out.data() + 59, 244, text);
  return out;
}

template <typename Array>
Bytes bytes_of(const Array& request) {
  return Bytes(request.begin(), request.end());
}

// A state reply as the tab reads it.
struct LoginState {
  std::uint8_t status = 0;
  bool show_line = false;
  std::uint8_t state = 0;
  std::int32_t seconds_left = 0;
  std::uint16_t online = 0;
  std::uint16_t staying = 0;
  std::uint16_t invited_count = 0;
  std::string reason;
  std::string text;
  std::string line;
  std::vector<std::pair<std::string, bool>> invited;
};

LoginState read_login_state(const Bytes& reply) {
  LoginState out;
  EXPECT_GE(reply.size(), 390u);
  if (reply.size() < 390) return out;
  EXPECT_EQ(id_of(reply), dw::kMsgGmReply);
  EXPECT_EQ(type_of(reply), 38);
  out.status = reply[6];
  out.show_line = reply[7] != 0;
  out.state = reply[8];
  out.seconds_left = static_cast<std::int32_t>(net::get_u32(reply.data() + 10));
  out.online = net::get_u16(reply.data() + 18);
  out.staying = net::get_u16(reply.data() + 20);
  out.invited_count = net::get_u16(reply.data() + 22);
  out.reason = field(reply, 26, 24);
  out.text = field(reply, 50, 244);
  out.line = field(reply, 294, 96);
  for (std::size_t at = 390; at + 24 <= reply.size(); at += 24) out.invited.emplace_back(field(reply, at, 21), reply[at + 21] != 0);
  EXPECT_EQ(out.invited.size(), out.invited_count) << "every entry counted, and only whole ones";
  return out;
}

std::int32_t i32_of(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

// A reply 39 as the banner and the closed card read it.
struct CloseNotice {
  std::uint8_t action = 0;
  std::int32_t seconds = 0;
  std::int32_t total = 0;
  std::string gm;
  std::string reason;
  std::string detail;
};

CloseNotice read_close(const Bytes& m) {
  CloseNotice out;
  EXPECT_EQ(m.size(), 298u);
  if (m.size() < 298) return out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 39);
  out.action = m[6];
  out.seconds = i32_of(m, 10);
  out.total = i32_of(m, 14);
  out.gm = field(m, 18, 11);
  out.reason = field(m, 29, 24);
  out.detail = field(m, 53, 244);
  return out;
}

// The 39s among `messages`.
std::vector<CloseNotice> closes_in(const std::vector<Bytes>& messages) {
  std::vector<CloseNotice> out;
  for (const Bytes& m : messages) {
    if (id_of(m) == dw::kMsgGmReply && type_of(m) == 39) out.push_back(read_close(m));
  }
  return out;
}

// Cora, the game master, and alba, a player, both in the map; the login
// service shares the game service's login state, as the server's loop has it.
class DevServerTab : public ::testing::Test {
 protected:
  DevServerTab() {
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    cora.account = "cora";
    cora.character = "Cora";
    cora.game_master = true;
  }
  LoginState ask(const Bytes& request, std::uint64_t now = 1000) {
    const dw::Reply reply = world.service.handle(cora, request, now);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? LoginState{} : read_login_state(reply.messages[0]);
  }
  std::string last_line() const { return world.record.lines().back(); }
  dw::LoginControl& control() { return world.service.login_control(); }

  GameWorld world;
  dw::GameConnection cora = alba_in_map(20, 21);
  dw::GameConnection alba = alba_in_map(30, 31);
  dw::LoginService login{world.accounts, world.tickets, world.record, 1, &world.service.login_control()};
};

TEST_F(DevServerTab, TheStatusOfAnOpenLoginCountsTheGameMasterAsOnlineAndStaying) {
  const LoginState state = ask(login_request(dw::kLoginStatus));
  EXPECT_EQ(state.status, 0);
  EXPECT_FALSE(state.show_line) << "a status request has no line to show";
  EXPECT_EQ(state.state, 0);
  EXPECT_EQ(state.seconds_left, 0);
  EXPECT_EQ(state.online, 1);
  EXPECT_EQ(state.staying, 1);
  EXPECT_EQ(state.invited_count, 0);
  EXPECT_EQ(state.reason, "") << "no close in force";
  EXPECT_EQ(last_line(), "gm server 0");

  // The tab asks every five seconds: the record keeps one line of it.
  const std::size_t lines = world.record.lines().size();
  for (int poll = 0; poll < 3; ++poll) ask(login_request(dw::kLoginStatus), 6000 + 5000 * poll);
  EXPECT_EQ(world.record.lines().size(), lines);
}

TEST_F(DevServerTab, CloseCancelOpenRoundTripsThroughTheStatesWithTheirLines) {
  struct Step {
    std::uint8_t operation;
    std::int32_t value;
    std::uint64_t at_ms;
    std::uint8_t status;
    std::uint8_t state;
    std::int32_t seconds_left;
    std::string_view line;
    std::string record;
  };
  const std::vector<Step> steps = {
      {dw::kLoginClose, 45, 1000, 0, 1, 45, "The login closes in 0:45.", "gm server 1 45 s"},
      {dw::kLoginStatus, 0, 11500, 0, 1, 35, "", "gm server 0"},
      {dw::kLoginClose, 30, 12000, 2, 1, 34, dw::login_line::kNotOpen, "gm server 1 30 s refused: not open"},
      {dw::kLoginOpen, 0, 12000, 2, 1, 34, dw::login_line::kNotClosed, "gm server 3 refused: not closed"},
      {dw::kLoginCancel, 0, 13000, 0, 0, 0, dw::login_line::kCancelled, "gm server 2"},
      {dw::kLoginCancel, 0, 13000, 2, 0, 0, dw::login_line::kNoCountdown, "gm server 2 refused: no countdown"},
      {dw::kLoginClose, 5, 14000, 0, 1, 5, "The login closes in 0:05.", "gm server 1 5 s"},
      // The countdown ran out between two requests: the reply says closed.
      {dw::kLoginStatus, 0, 19000, 0, 2, 0, "", "gm server 0"},
      {dw::kLoginOpen, 0, 20000, 0, 0, 0, dw::login_line::kOpened, "gm server 3"},
      {9, 0, 20000, 2, 0, 0, dw::login_line::kUnknownOperation, "gm server 9 unknown"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.record);
    const LoginState state = ask(login_request(step.operation, step.value), step.at_ms);
    EXPECT_EQ(state.status, step.status);
    EXPECT_EQ(state.state, step.state);
    EXPECT_EQ(state.seconds_left, step.seconds_left);
    EXPECT_EQ(state.line, step.line);
    EXPECT_EQ(state.show_line, !step.line.empty());
    EXPECT_EQ(last_line(), step.record);
    if (state.state != 0) {
      EXPECT_EQ(state.reason, "Maintenance") << "the close in force";
      EXPECT_EQ(state.text, "Back soon.");
    }
  }
}

TEST_F(DevServerTab, ACountdownOutsideOneSecondTo9999MinutesIsRefused) {
  struct Case {
    std::int32_t seconds;
    bool taken;
  };
  for (const Case& c : {Case{0, false}, Case{-5, false}, Case{599941, false}, Case{1, true}, Case{599940, true}}) {
    SCOPED_TRACE(c.seconds);
    const LoginState state = ask(login_request(dw::kLoginClose, c.seconds));
    EXPECT_EQ(state.status, c.taken ? 0 : 2);
    EXPECT_EQ(state.state, c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_EQ(state.seconds_left, c.seconds);
    } else {
      EXPECT_EQ(state.line, dw::login_line::kBadLength);
    }
    control().cancel();
  }
}

TEST_F(DevServerTab, InvitationsAreAddedAndRemovedIgnoringCaseAndListedWithTheirState) {
  struct Step {
    std::uint8_t operation;
    std::string_view name;
    std::uint8_t status;
    std::string line;
    std::string record;
  };
  const std::vector<Step> steps = {
      {dw::kLoginInvite, "Bob", 0, "Invited Bob.", "gm server 4 added, 1 invited"},
      {dw::kLoginInvite, "bob", 2, "bob is already invited.", "gm server 4 refused: already invited, 1 invited"},
      {dw::kLoginInvite, "alba", 0, "Invited alba.", "gm server 4 added, 2 invited"},
      {dw::kLoginInvite, "", 2, std::string(dw::login_line::kBadName), "gm server 4 refused: bad name, 2 invited"},
      {dw::kLoginInvite, "two words", 2, std::string(dw::login_line::kBadName),
       "gm server 4 refused: bad name, 2 invited"},
      {dw::kLoginUninvite, "zed", 2, "Nobody named zed is invited.", "gm server 5 refused: not invited, 2 invited"},
      {dw::kLoginUninvite, "BOB", 0, "Removed the invitation of BOB.", "gm server 5 removed, 1 invited"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.record);
    const LoginState state = ask(login_request(step.operation, 0, step.name));
    EXPECT_EQ(state.status, step.status);
    EXPECT_EQ(state.line, step.line);
    EXPECT_EQ(last_line(), step.record) << "typed names stay out of the record";
  }
  // Alba is not in the world (the one asking is): listed offline.
  const LoginState state = ask(login_request(dw::kLoginStatus));
  ASSERT_EQ(state.invited.size(), 1u);
  EXPECT_EQ(state.invited[0], (std::pair<std::string, bool>{"alba", false}));
  control().invite("CORA");
  const LoginState with_cora = ask(login_request(dw::kLoginStatus));
  ASSERT_EQ(with_cora.invited.size(), 2u);
  EXPECT_EQ(with_cora.invited[1], (std::pair<std::string, bool>{"CORA", true})) << "the one asking is online";
}

TEST_F(DevServerTab, TheInvitationListIsBoundedAndNamesAreCutToTheirField) {
  for (std::size_t n = 0; n < dw::LoginControl::kMaxInvitations; ++n) {
    ASSERT_EQ(ask(login_request(dw::kLoginInvite, 0, "guest" + std::to_string(n))).status, 0) << n;
  }
  const LoginState full = ask(login_request(dw::kLoginInvite, 0, "onemore"));
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.line, dw::login_line::kListFull);
  EXPECT_EQ(full.invited.size(), dw::LoginControl::kMaxInvitations);

  // A name field with no zero byte is taken up to the field's 21 bytes, which
  // no invitation may hold.
  control().uninvite("guest0");
  Bytes unterminated = login_request(dw::kLoginInvite);
  std::fill(unterminated.begin() + 14, unterminated.begin() + 35, 'n');
  EXPECT_EQ(ask(unterminated).line, dw::login_line::kBadName);
  const LoginState longest = ask(login_request(dw::kLoginInvite, 0, std::string(20, 'm')));
  EXPECT_EQ(longest.status, 0);
  EXPECT_EQ(longest.invited.back().first, std::string(20, 'm'));
}

TEST_F(DevServerTab, TheCloseTextsAreCutToTheFieldsTheyTravelIn) {
  Bytes request = login_request(dw::kLoginClose, 60);
  // Both fields filled to their end without a zero byte.
  std::fill(request.begin() + 35, request.begin() + 59, 'r');
  std::fill(request.begin() + 59, request.begin() + 303, 't');
  const LoginState state = ask(request);
  EXPECT_EQ(state.reason, std::string(23, 'r'));
  EXPECT_EQ(state.text, std::string(243, 't'));
  ASSERT_EQ(state.state, 1);
  const std::vector<CloseNotice> told = closes_in(world.service.tick(alba, 1000).messages);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].reason, std::string(23, 'r'));
  EXPECT_EQ(told[0].detail, std::string(243, 't'));
}

TEST_F(DevServerTab, AnyoneButTheGameMasterGetsStatusOneAndChangesNothing) {
  control().invite("Bob");
  cora.game_master = false;
  for (const std::uint8_t operation : {dw::kLoginStatus, dw::kLoginClose, dw::kLoginInvite}) {
    SCOPED_TRACE(int(operation));
    const dw::Reply reply = world.service.handle(cora, login_request(operation, 30, "Dan"), 1000);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    ASSERT_EQ(m.size(), 390u) << "no names for a player";
    EXPECT_EQ(m[6], 1);
    EXPECT_TRUE(std::all_of(m.begin() + 7, m.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(last_line(), "gm server " + std::to_string(operation) + " refused: not a game master");
  }
  EXPECT_EQ(control().state(), dw::LoginState::open);
  EXPECT_EQ(control().invitations().size(), 1u);
}

TEST_F(DevServerTab, ARequestOfAnotherSizeIsRecordedAndUnanswered) {
  for (const std::size_t size : {std::size_t{6}, std::size_t{305}, std::size_t{307}}) {
    Bytes request = login_request(dw::kLoginClose, 30);
    request.resize(size);
    const dw::Reply reply = world.service.handle(cora, request, 1000);
    EXPECT_TRUE(reply.messages.empty()) << size;
    EXPECT_FALSE(reply.close) << size;
    EXPECT_EQ(last_line(), "gm server refused: " + std::to_string(size) + " bytes");
  }
  EXPECT_EQ(control().state(), dw::LoginState::open);
}

// ---- The countdown every player is sent ----

TEST_F(DevServerTab, ACloseIsAnnouncedEveryTenSecondsThenClosedAndAPlayersLinkEnds) {
  ask(login_request(dw::kLoginClose, 25, {}, "Update", "A new update is coming."), 1000);
  struct Turn {
    std::uint64_t at_ms;
    std::vector<std::int32_t> seconds;  // one action 1 per entry
    bool closed;
  };
  const std::vector<Turn> turns = {{1000, {25}, false},  {1500, {}, false},  {10999, {}, false},
                                   {11000, {15}, false}, {20000, {}, false}, {21000, {5}, false},
                                   {25999, {}, false},   {26000, {}, true}};
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.at_ms);
    for (dw::GameConnection* player : {&cora, &alba}) {
      const std::vector<CloseNotice> told = closes_in(world.service.tick(*player, turn.at_ms).messages);
      ASSERT_EQ(told.size(), turn.seconds.size() + (turn.closed ? 1 : 0)) << player->character;
      for (std::size_t n = 0; n < turn.seconds.size(); ++n) {
        EXPECT_EQ(told[n].action, 1);
        EXPECT_EQ(told[n].seconds, turn.seconds[n]);
        EXPECT_EQ(told[n].total, 25);
        EXPECT_EQ(told[n].reason, "Update");
        EXPECT_EQ(told[n].detail, "A new update is coming.");
      }
      if (turn.closed) {
        EXPECT_EQ(told.back().action, 3);
        EXPECT_EQ(told.back().gm, "Cora");
        EXPECT_EQ(told.back().reason, "Update");
        EXPECT_EQ(told.back().detail, "A new update is coming.");
      }
    }
  }
  EXPECT_EQ(control().state(), dw::LoginState::closed);

  // A moment later the server ends alba's link; cora, a game master, stays.
  EXPECT_FALSE(world.service.tick(alba, 26000 + dw::kEndLinkDelayMs - 1).close);
  const dw::Reply ended = world.service.tick(alba, 26000 + dw::kEndLinkDelayMs);
  EXPECT_TRUE(ended.close);
  EXPECT_TRUE(ended.messages.empty());
  EXPECT_TRUE(alba.closing);
  EXPECT_EQ(last_line(), "gm link ended");
  EXPECT_FALSE(world.service.tick(cora, 30000).close);
  EXPECT_FALSE(cora.closing);
  EXPECT_TRUE(world.service.tick(cora, 40000).messages.empty()) << "nothing more is announced";
}

TEST_F(DevServerTab, AnInvitedPlayerHearsTheCloseAndStays) {
  control().invite("Alba");
  ask(login_request(dw::kLoginClose, 5), 1000);
  world.service.tick(alba, 1000);
  ASSERT_EQ(closes_in(world.service.tick(alba, 6000).messages).size(), 1u);
  EXPECT_FALSE(world.service.tick(alba, 6000 + dw::kEndLinkDelayMs).close);
  EXPECT_FALSE(alba.closing);
}

TEST_F(DevServerTab, ACancelTellsEveryPlayerAndAPlayerArrivingLateHearsTheCountdownUnderWay) {
  ask(login_request(dw::kLoginClose, 60), 1000);
  world.service.tick(cora, 1000);
  world.service.tick(alba, 1000);
  // Bram comes into the map 12 s on: told at once, with what is left.
  dw::GameConnection bram = alba_in_map(40, 41);
  bram.account = "bram";
  bram.character = "Bram";
  const std::vector<CloseNotice> late = closes_in(world.service.tick(bram, 13000).messages);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].action, 1);
  EXPECT_EQ(late[0].seconds, 48);
  EXPECT_EQ(late[0].total, 60);

  ask(login_request(dw::kLoginCancel), 14000);
  for (dw::GameConnection* player : {&cora, &alba, &bram}) {
    const std::vector<CloseNotice> told = closes_in(world.service.tick(*player, 14000).messages);
    ASSERT_EQ(told.size(), 1u) << player->character;
    EXPECT_EQ(told[0].action, 2) << player->character;
    EXPECT_TRUE(closes_in(world.service.tick(*player, 30000).messages).empty()) << player->character;
  }
  // A player arriving after a cancel or while the login is closed hears nothing of it.
  dw::GameConnection dora = alba_in_map(42, 43);
  EXPECT_TRUE(closes_in(world.service.tick(dora, 30000).messages).empty());
  ask(login_request(dw::kLoginClose, 1), 31000);
  ask(login_request(dw::kLoginStatus), 32000);
  dw::GameConnection late_after_close = alba_in_map(44, 45);
  late_after_close.game_master = true;
  EXPECT_TRUE(closes_in(world.service.tick(late_after_close, 33000).messages).empty());
}

// ---- Entry while the login is closed ----

TEST_F(DevServerTab, WhileClosedAlbaIsRefusedWithTheCloseTextsAndCoraAndInviteesEnter) {
  ask(login_request(dw::kLoginClose, 10, {}, "Restart", "Back in a minute."), 1000);
  // Still closing: everyone enters.
  const dw::Reply early = login.handle(
      bytes_of(demo_enter_request("Alba", "alba", "alba-dev")), 5000);
  ASSERT_EQ(early.messages.size(), 1u);
  EXPECT_EQ(type_of(early.messages[0]), 0x0F22);

  const auto enter = [&](std::string_view character, std::string_view account, std::string_view password) {
    const dw::Reply reply = login.handle(bytes_of(demo_enter_request(character, account, password)), 12000);
    EXPECT_TRUE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Bytes{} : reply.messages[0];
  };
  const Bytes refused = enter("Alba", "alba", "alba-dev");
  ASSERT_EQ(refused.size(), 275u);
  EXPECT_EQ(type_of(refused), 0x0F21);
  EXPECT_EQ(refused[6], 8);
  EXPECT_EQ(field(refused, 7, 24), "Restart");
  EXPECT_EQ(field(refused, 31, 244), "Back in a minute.");
  EXPECT_EQ(last_line(), "login-refused alba server-closed");

  // The selection screen shows the server-closed card for it.
  struct Host : qm::client::frontend::ISelectionReplyHost {
    void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
    void open_game_screen() override {}
    void set_entry_code(std::string_view) override {}
    void log_line(std::string_view) override {}
    std::vector<int> modes;
  } host;
  FrontEndState state;
  qm::client::frontend::CharacterSlots slots;
  int selected = 0;
  ASSERT_TRUE(qm::client::frontend::handle_selection_reply(state, slots, host, type_of(refused), refused.data(),
                                                           refused.size(), selected));
  EXPECT_EQ(std::string(state.result_code()), "3S");
  EXPECT_EQ(host.modes, std::vector<int>{14});

  EXPECT_EQ(type_of(enter("Cora", "cora", "cora-dev")), 0x0F22) << "the game master enters";
  EXPECT_EQ(type_of(enter("Bram", "bram", "bram-dev")), 0x0F21);
  control().invite("Bram");
  EXPECT_EQ(type_of(enter("Bram", "bram", "bram-dev")), 0x0F22) << "invited by character name";
  control().invite("alba");
  EXPECT_EQ(type_of(enter("Alba", "alba", "alba-dev")), 0x0F22) << "invited by account name";

  // Opened again: everyone enters.
  control().uninvite("alba");
  ask(login_request(dw::kLoginOpen), 13000);
  EXPECT_EQ(type_of(enter("Alba", "alba", "alba-dev")), 0x0F22);
}

TEST_F(DevServerTab, ATicketTakenWhileClosingDoesNotOutlastTheClose) {
  ask(login_request(dw::kLoginClose, 10), 1000);
  const auto ticket_of = [&](std::string_view character, std::string_view account, std::string_view password) {
    const dw::Reply reply = login.handle(bytes_of(demo_enter_request(character, account, password)), 5000);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? std::string() : field(reply.messages[0], 24, 20);
  };
  const std::string alba_ticket = ticket_of("Alba", "alba", "alba-dev");
  const std::string cora_ticket = ticket_of("Cora", "cora", "cora-dev");
  ASSERT_FALSE(alba_ticket.empty());

  dw::GameConnection alba_entering;
  const dw::Reply refused = world.service.handle(alba_entering, entry_message("Alba", "alba", alba_ticket), 12000);
  EXPECT_TRUE(refused.close);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(refused.messages[0].data() + 4), net::kInitDataRefused);
  EXPECT_EQ(last_line(), "entry-refused server-closed alba");

  dw::GameConnection cora_entering;
  const dw::Reply entered = world.service.handle(cora_entering, entry_message("Cora", "cora", cora_ticket), 12000);
  EXPECT_FALSE(entered.close);
  EXPECT_EQ(cora_entering.phase, dw::GameConnection::Phase::entered) << "the game master enters";
}

TEST_F(DevServerTab, AClosedLoginWithoutTextsStillNamesItself) {
  ask(login_request(dw::kLoginClose, 1, {}, "", ""), 1000);
  const dw::Reply reply = login.handle(bytes_of(demo_enter_request("Alba", "alba", "alba-dev")), 3000);
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(field(reply.messages[0], 7, 24), dw::kClosedReason);
  EXPECT_EQ(field(reply.messages[0], 31, 244), dw::kClosedDetail);
}

// ---- The "/dev" lines ----

// A reply 26 as the moderation handler reads it.
struct Moderation {
  std::uint8_t action = 0;
  std::int32_t seconds = 0;
  std::string gm;
  std::string reason;
  std::string detail;
};

Moderation read_moderation(const Bytes& m) {
  Moderation out;
  EXPECT_EQ(m.size(), 294u);
  if (m.size() < 294) return out;
  EXPECT_EQ(id_of(m), dw::kMsgGmReply);
  EXPECT_EQ(type_of(m), 26);
  out.action = m[6];
  out.seconds = i32_of(m, 10);
  out.gm = field(m, 14, 11);
  out.reason = field(m, 25, 24);
  out.detail = field(m, 49, 244);
  return out;
}

class DevGmLines : public ::testing::Test {
 protected:
  dw::Reply say(std::string_view line, std::uint64_t now = 1000) {
    return world.service.handle(alba, make_chat_plain(20, 21, "Alba", std::string(line)), now);
  }
  std::string last_line() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection alba = alba_in_map(20, 21);
};

TEST_F(DevGmLines, MuteAndBanSendTheSenderReply26WithAGameMastersTexts) {
  struct Case {
    std::string line;
    std::uint8_t action;
    std::int32_t seconds;
    std::string_view reason;
    std::string_view detail;
    std::string record;
  };
  const std::vector<Case> cases = {
      {"/dev mute 90", 2, 90, dw::kDevMuteReason, dw::kDevMuteDetail, "dev mute 90"},
      {"/dev mute 86400", 2, 86400, dw::kDevMuteReason, dw::kDevMuteDetail, "dev mute 86400"},
      {"/dev ban 7200", 1, 7200, dw::kDevBanReason, dw::kDevBanDetail, "dev ban 7200"},
      {"/dev ban 0", 1, 0, dw::kDevBanReason, dw::kDevBanDetail, "dev ban 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    alba = alba_in_map(20, 21);
    const dw::Reply reply = say(c.line);
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(reply.messages.size(), 1u) << "not echoed as chat";
    const Moderation m = read_moderation(reply.messages[0]);
    EXPECT_EQ(m.action, c.action);
    EXPECT_EQ(m.seconds, c.seconds);
    EXPECT_EQ(m.gm, dw::kDevGmName);
    EXPECT_EQ(m.reason, c.reason);
    EXPECT_EQ(m.detail, c.detail);
    EXPECT_NE(m.detail.find('\n'), std::string::npos) << "a detail of two lines";
    EXPECT_EQ(last_line(), c.record);

    // A ban ends the link a moment later, as a server would; a mute does not.
    const bool ban = c.action == 1;
    EXPECT_FALSE(world.service.tick(alba, 1000 + dw::kEndLinkDelayMs - 1).close);
    const dw::Reply later = world.service.tick(alba, 1000 + dw::kEndLinkDelayMs);
    EXPECT_EQ(later.close, ban);
    EXPECT_EQ(alba.closing, ban);
  }
}

TEST_F(DevGmLines, ClosingCountsDownForTheSenderAloneThenClosesAndEndsTheLink) {
  dw::GameConnection bram = alba_in_map(40, 41);
  bram.character = "Bram";
  const dw::Reply started = say("/dev closing 25");
  ASSERT_EQ(started.messages.size(), 1u);
  const CloseNotice first = read_close(started.messages[0]);
  EXPECT_EQ(first.action, 1);
  EXPECT_EQ(first.seconds, 25);
  EXPECT_EQ(first.total, 25);
  EXPECT_EQ(first.reason, dw::kDevClosingReason);
  EXPECT_EQ(first.detail, dw::kDevClosingDetail);
  EXPECT_EQ(last_line(), "dev closing 25");
  EXPECT_EQ(world.service.login_control().state(), dw::LoginState::open) << "the login is left as it is";

  struct Turn {
    std::uint64_t at_ms;
    std::uint8_t action;  // 0: nothing sent
    std::int32_t seconds;
  };
  for (const Turn& turn : {Turn{1000, 0, 0}, Turn{10999, 0, 0}, Turn{11000, 1, 15}, Turn{21000, 1, 5},
                           Turn{25999, 0, 0}, Turn{26000, 3, 0}}) {
    SCOPED_TRACE(turn.at_ms);
    const std::vector<CloseNotice> told = closes_in(world.service.tick(alba, turn.at_ms).messages);
    ASSERT_EQ(told.size(), turn.action == 0 ? 0u : 1u);
    if (turn.action != 0) {
      EXPECT_EQ(told[0].action, turn.action);
      EXPECT_EQ(told[0].seconds, turn.seconds);
      EXPECT_EQ(told[0].total, 25);
    }
    if (turn.action == 3) {
      EXPECT_EQ(told[0].gm, dw::kDevGmName);
    }
    EXPECT_TRUE(closes_in(world.service.tick(bram, turn.at_ms).messages).empty()) << "nobody else hears it";
  }
  EXPECT_TRUE(world.service.tick(alba, 26000 + dw::kEndLinkDelayMs).close);
}

TEST_F(DevGmLines, ASecondClosingStartsTheCountdownOver) {
  say("/dev closing 100", 1000);
  const dw::Reply again = say("/dev closing 30", 5000);
  ASSERT_EQ(again.messages.size(), 1u);
  EXPECT_EQ(read_close(again.messages[0]).seconds, 30);
  EXPECT_TRUE(closes_in(world.service.tick(alba, 14999).messages).empty());
  ASSERT_EQ(closes_in(world.service.tick(alba, 15000).messages).size(), 1u) << "10 s after the second line";
}

TEST_F(DevGmLines, MapCloseSendsReply59ForTheSendersMap) {
  for (const std::string_view map : {std::string_view(dw::kDemoMapKey), std::string_view("fightzone9")}) {
    alba.map_key = std::string(map);
    const dw::Reply reply = say("/dev mapclose");
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    ASSERT_EQ(m.size(), 146u);
    EXPECT_EQ(id_of(m), dw::kMsgGmReply);
    EXPECT_EQ(type_of(m), 59);
    EXPECT_EQ(field(m, 6, 11), map);
    EXPECT_EQ(m[17], 0) << "not sent to a city";
    EXPECT_EQ(field(m, 18, 128), dw::kDevMapClosedReason);
    EXPECT_EQ(last_line(), "dev mapclose " + std::string(map));
  }
}

TEST_F(DevGmLines, ALineWithoutAFittingNumberIsPlainChat) {
  for (const char* line : {"/dev mute", "/dev mute x", "/dev mute 0", "/dev mute -5", "/dev mute 90s",
                           "/dev mute 31622401", "/dev ban", "/dev ban -1", "/dev closing 0", "/dev closing 599941",
                           "/dev mapclose now", "/dev mutes 90", "!dev mute 90"}) {
    SCOPED_TRACE(line);
    const dw::Reply reply = say(line);
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_NE(type_of(reply.messages[0]), 26);
    EXPECT_NE(id_of(reply.messages[0]), dw::kMsgGmReply) << "echoed as chat";
    EXPECT_FALSE(alba.gm.personal_close.active);
  }
}

// ---- The Players tab: the list, one player's details and the actions ----

Bytes list_request(bool banned) {
  Bytes out(dw::kPlayerListRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmPlayerListRequest);
  out[dw::kListBannedAt] = banned ? 1 : 0;
  return out;
}

Bytes details_request(std::string_view target, std::uint8_t kind, std::uint16_t first) {
  Bytes out(dw::kDetailsRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmDetailsRequest);
  net::write_text_field(out.data() + dw::kDetailsTargetAt, dw::kPlayerNameWidth, target);
  out[dw::kDetailsKindAt] = kind;
  net::put_u16(out.data() + dw::kDetailsFirstAt, first);
  return out;
}

Bytes action_request(std::string_view target, std::uint8_t action, std::int32_t value) {
  Bytes out(dw::kPlayerActionSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmPlayerAction);
  net::write_text_field(out.data() + dw::kActionTargetAt, dw::kPlayerNameWidth, target);
  out[dw::kActionKindAt] = action;
  net::put_u32(out.data() + dw::kActionValueAt, static_cast<std::uint32_t>(value));
  return out;
}

struct ListRow {
  std::string name;
  std::string account;
  std::string map_key;
  std::int16_t level = 0;
  std::uint8_t flags = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int32_t mute = 0;
  std::int32_t ban = 0;
};

std::vector<ListRow> rows_of(const Bytes& reply) {
  std::vector<ListRow> out;
  const std::size_t n = net::get_u16(reply.data() + dw::kListCountAt);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t at = dw::kPlayerListHeadSize + k * dw::kListEntrySize;
    out.push_back({field(reply, at + dw::kEntryNameAt, 11), field(reply, at + dw::kEntryAccountAt, 21),
                   field(reply, at + dw::kEntryMapAt, 11), i16_at(reply, at + dw::kEntryLevelAt),
                   reply[at + dw::kEntryFlagsAt], i16_at(reply, at + dw::kEntryXAt), i16_at(reply, at + dw::kEntryYAt),
                   i32_of(reply, at + dw::kEntryMuteAt), i32_of(reply, at + dw::kEntryBanAt)});
  }
  return out;
}

class DevPlayersTab : public ::testing::Test {
 protected:
  DevPlayersTab() {
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    cora.account = "cora";
    cora.character = "Cora";
    cora.game_master = true;
    cora.sheet.level = 42;
  }
  dw::Reply send(const Bytes& message, std::uint64_t now = 1000) { return world.service.handle(cora, message, now); }
  // The one reply a request is answered with.
  Bytes answer(const Bytes& message) {
    const dw::Reply reply = send(message);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Bytes{} : reply.messages[0];
  }
  std::string last_line() const { return world.record.lines().back(); }
  // The warehouse packed with `n` items, item k of id 300 + k.
  void fill_warehouse(int n) {
    for (int k = 0; k < n; ++k) {
      cora.warehouse.slots[static_cast<std::size_t>(k)].entry = {static_cast<std::int16_t>(300 + k),
                                                                 static_cast<std::uint64_t>(k + 1), 77};
    }
  }

  GameWorld world;
  dw::GameConnection cora = alba_in_map(20, 21);
};

TEST_F(DevPlayersTab, TheOnlineListHoldsTheAskerAndTheOtherDemoCharactersOneOfThemMuted) {
  const Bytes reply = answer(list_request(false));
  EXPECT_EQ(net::get_u32(reply.data()), dw::kMsgGmReply);
  EXPECT_EQ(type_of(reply), dw::kGmPlayerList);
  EXPECT_EQ(reply[dw::kListDeniedAt], 0);
  EXPECT_EQ(reply[dw::kListModeAt], 0);
  ASSERT_EQ(reply.size(), dw::kPlayerListHeadSize + 3 * dw::kListEntrySize);
  const std::vector<ListRow> rows = rows_of(reply);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Cora");
  EXPECT_EQ(rows[0].account, "cora") << "the menu searches accounts too";
  EXPECT_EQ(rows[0].level, 42) << "the sheet's level";
  EXPECT_EQ(rows[0].flags, dw::kListedGm);
  EXPECT_EQ(rows[0].map_key, cora.map_key);
  EXPECT_EQ(rows[0].x, 20);
  EXPECT_EQ(rows[0].y, 21);
  EXPECT_EQ(rows[1].name, "Alba");
  EXPECT_EQ(rows[1].flags, dw::kListedMuted);
  EXPECT_EQ(rows[1].mute, dw::kDemoMuteSeconds);
  EXPECT_EQ(rows[2].name, "Bram");
  EXPECT_EQ(rows[2].flags, 0);
  EXPECT_EQ(rows[2].mute, 0);
  for (const ListRow& row : rows) EXPECT_EQ(row.flags & dw::kListedBanned, 0) << row.name;
  EXPECT_EQ(last_line(), "gm list online");
}

TEST_F(DevPlayersTab, TheBannedListHoldsTheBannedAccountAndAPollIsRecordedOnce) {
  const Bytes reply = answer(list_request(true));
  EXPECT_EQ(reply[dw::kListModeAt], 1);
  const std::vector<ListRow> rows = rows_of(reply);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].account, dw::kDemoBannedAccount);
  EXPECT_EQ(rows[0].flags, dw::kListedBanned);
  EXPECT_EQ(rows[0].ban, dw::kDemoBanSeconds);
  EXPECT_EQ(last_line(), "gm list banned");

  const std::size_t lines = world.record.lines().size();
  EXPECT_EQ(answer(list_request(true)), reply) << "a poll is answered alike";
  EXPECT_EQ(world.record.lines().size(), lines) << "but not written again";
  answer(list_request(false));
  EXPECT_EQ(last_line(), "gm list online") << "a change of filter is";
}

TEST_F(DevPlayersTab, CoraIsListedWhereTheAccountsHaveNoSuchCharacter) {
  GameWorld bare;
  dw::GameConnection alba = alba_in_map(5, 6);
  alba.game_master = true;
  const dw::Reply reply = bare.service.handle(alba, list_request(false), 1000);
  ASSERT_EQ(reply.messages.size(), 1u);
  std::vector<std::string> names;
  for (const ListRow& row : rows_of(reply.messages[0])) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alba", "Bram", "Cora"}));
}

TEST_F(DevPlayersTab, AListPastOneMessageIsCutToTheRowsTheClientTakes) {
  EXPECT_LE(dw::kPlayerListHeadSize + dw::kMostListedPlayers * dw::kListEntrySize, net::kMaxMessageSize);
  dw::ListedPlayer extra;
  extra.name = "Extra";
  const std::vector<dw::ListedPlayer> many(dw::kMostListedPlayers + 100, extra);
  const Bytes reply = dw::player_list_bytes(false, many);
  EXPECT_LE(reply.size(), net::kMaxMessageSize);
  EXPECT_EQ(net::get_u16(reply.data() + dw::kListCountAt), dw::kMostListedPlayers);
  EXPECT_EQ(reply.size(), dw::kPlayerListHeadSize + dw::kMostListedPlayers * dw::kListEntrySize);
}

TEST_F(DevPlayersTab, DetailsComeInPagesOfFiftyFromTheAskedIndex) {
  fill_warehouse(120);
  struct Case {
    std::uint16_t first;
    std::size_t count;
  };
  const std::vector<Case> cases = {{0, 50}, {50, 50}, {100, 20}, {120, 0}, {500, 0}};
  for (const Case& c : cases) {
    const Bytes reply = answer(details_request("cora", dw::kDetailsWarehouse, c.first));
    ASSERT_EQ(reply.size(), dw::kDetailsHeadSize + c.count * dw::kDetailsItemSize) << c.first;
    EXPECT_EQ(type_of(reply), dw::kGmDetails);
    EXPECT_EQ(reply[dw::kDetailsOfflineAt], 0);
    EXPECT_EQ(reply[dw::kDetailsItemKindAt], dw::kDetailsWarehouse);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsFirstIndexAt), c.first);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsTotalAt), 120);
    EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsCountAt), c.count);
    EXPECT_EQ(field(reply, dw::kDetailsNameAt, 11), "Cora");
    EXPECT_EQ(i32_of(reply, dw::kDetailsLevelAt), 42);
    EXPECT_EQ(i32_of(reply, dw::kDetailsWarehouseTotalAt), 120);
    EXPECT_EQ(last_line(), "gm details 1 " + std::to_string(c.first));
    if (c.count == 0) continue;
    // The page's first item, field by field.
    const std::size_t at = dw::kDetailsHeadSize;
    EXPECT_EQ(i16_at(reply, at), 300 + c.first);
    EXPECT_EQ(i32_of(reply, at + 8), c.first + 1) << "the count";
    EXPECT_EQ(net::get_u16(reply.data() + at + 12), 77) << "the durability";
    EXPECT_EQ(reply[at + 21], 0) << "not shielded";
  }
}

TEST_F(DevPlayersTab, TheInventoryPageCarriesTheBagItsGoldAndItsStats) {
  const std::vector<qm::test::InventoryRecord> records = dw::bag_records(cora.bag);
  const Bytes reply = answer(details_request("Cora", dw::kDetailsInventory, 0));
  ASSERT_EQ(reply.size(), dw::kDetailsHeadSize + records.size() * dw::kDetailsItemSize);
  EXPECT_EQ(net::get_u16(reply.data() + dw::kDetailsTotalAt), records.size());
  EXPECT_EQ(i32_of(reply, dw::kDetailsInventoryTotalAt), static_cast<std::int32_t>(records.size()));
  EXPECT_EQ(i32_of(reply, dw::kDetailsWarehouseTotalAt), 0);
  std::uint64_t gold = 0;
  for (int i = 0; i < 8; ++i) gold |= std::uint64_t(reply[dw::kDetailsGoldAt + static_cast<std::size_t>(i)]) << (8 * i);
  EXPECT_EQ(gold, dw::kDemoBagGold);
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::size_t at = dw::kDetailsHeadSize + k * dw::kDetailsItemSize;
    const qm::test::InventoryRecord& r = records[k];
    EXPECT_EQ(i16_at(reply, at), r.id) << k;
    EXPECT_EQ(reply[at + 3], r.primary_type) << k;
    EXPECT_EQ(reply[at + 4], r.primary_value) << k;
    EXPECT_EQ(reply[at + 5], r.secondary_type) << k;
    EXPECT_EQ(reply[at + 6], r.secondary_value) << k;
    EXPECT_EQ(reply[at + 7], r.upgrade_level) << k;
    EXPECT_EQ(net::get_u32(reply.data() + at + 8), std::min<std::uint64_t>(r.count, UINT32_MAX)) << k;
    EXPECT_EQ(net::get_u16(reply.data() + at + 12), r.durability) << k;
  }
}

TEST_F(DevPlayersTab, AnUnknownNameGetsTheOfflineAnswerAndAnotherDemoCharacterHerNumbersAlone) {
  const Bytes offline = answer(details_request("Nobody", dw::kDetailsInventory, 0));
  ASSERT_EQ(offline.size(), dw::kDetailsHeadSize);
  EXPECT_NE(offline[dw::kDetailsOfflineAt], 0);
  EXPECT_EQ(field(offline, dw::kDetailsNameAt, 11), "Nobody") << "the menu matches it to its selection";

  const Bytes alba = answer(details_request("alba", dw::kDetailsWarehouse, 0));
  ASSERT_EQ(alba.size(), dw::kDetailsHeadSize);
  EXPECT_EQ(alba[dw::kDetailsOfflineAt], 0);
  EXPECT_EQ(field(alba, dw::kDetailsNameAt, 11), "Alba");
  EXPECT_EQ(alba[dw::kDetailsSideAt], 1) << "Alba is a citizen of Vuzariv";
  EXPECT_EQ(net::get_u16(alba.data() + dw::kDetailsTotalAt), 0) << "the world keeps items for the connected player alone";

  const dw::Reply odd_kind = send(details_request("Cora", 2, 0));
  EXPECT_TRUE(odd_kind.messages.empty());
  EXPECT_EQ(last_line(), "gm details 2 0 refused: unknown kind");
}

TEST_F(DevPlayersTab, AShieldIsKeptPerItemAndCarriedByTheNextDetails) {
  fill_warehouse(8);
  const std::int32_t warehouse_5 = (1 << 14 | 5) << 16 | 305;
  auto flags_of = [&](std::uint8_t kind, std::size_t index) {
    const Bytes reply = answer(details_request("Cora", kind, 0));
    const std::size_t at = dw::kDetailsHeadSize + index * dw::kDetailsItemSize + 21;
    return at < reply.size() ? reply[at] : std::uint8_t{0xFF};
  };

  Bytes result = answer(action_request("Cora", dw::kActionShield, warehouse_5));
  EXPECT_EQ(type_of(result), dw::kGmActionResult);
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(last_line(), "gm action 13");
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), dw::kItemShielded);
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 4), 0);
  EXPECT_EQ(flags_of(dw::kDetailsInventory, 5), 0) << "the other grid keeps its own";

  // The inventory's first item by the same reference form.
  const std::int32_t bag_0 = static_cast<std::uint16_t>(cora.bag[0].id);
  EXPECT_EQ(answer(action_request("Cora", dw::kActionShield, bag_0))[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(flags_of(dw::kDetailsInventory, 0), dw::kItemShielded);

  result = answer(action_request("Cora", dw::kActionUnshield, warehouse_5));
  EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionDone);
  EXPECT_EQ(last_line(), "gm action 14");
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), 0);

  // Another item now in the shielded slot is not shielded.
  answer(action_request("Cora", dw::kActionShield, warehouse_5));
  cora.warehouse.slots[5].entry.id = 999;
  EXPECT_EQ(flags_of(dw::kDetailsWarehouse, 5), 0);

  struct Case {
    std::string_view target;
    std::int32_t value;
  };
  const std::vector<Case> refused = {
      {"Cora", (1 << 14 | 5) << 16 | 306},   // another id at that index
      {"Cora", (1 << 14 | 8) << 16 | 308},   // past the items held
      {"Cora", static_cast<std::int32_t>(0x80000000u | 305u)},
      {"Alba", 1 << 16 | 305},               // nobody else's items live here
  };
  for (const Case& c : refused) {
    result = answer(action_request(c.target, dw::kActionShield, c.value));
    EXPECT_EQ(result[dw::kResultStatusAt], dw::kActionFailed) << c.value;
    EXPECT_EQ(field(result, dw::kResultTextAt, dw::kResultTextWidth), dw::players_line::kNoSuchItem) << c.value;
    EXPECT_EQ(last_line(), "gm action 13 refused: no such item");
  }
}

TEST_F(DevPlayersTab, ActionsAreAnsweredWithTheirResult) {
  struct Case {
    std::string target;
    std::uint8_t action;
    std::int32_t value;
    std::uint8_t status;
    std::string_view text;
    std::string record;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"Cora", 4, 1500, dw::kActionDone, "", "gm action 4", "Cora"},
      {"alba", 6, -12, dw::kActionDone, "", "gm action 6", "alba"},
      {"Bram", 11, 3600, dw::kActionDone, "", "gm action 11", "Bram"},
      {"Bram", 9, 259200, dw::kActionDone, "", "gm action 9", "Bram"},
      {"dorn", 10, 0, dw::kActionDone, "", "gm action 10", "dorn"},
      {"Alba", 8, 0, dw::kActionDone, "", "gm action 8", "Alba"},
      {"Nobody", 12, 0, dw::kActionFailed, dw::players_line::kNoSuchPlayer, "gm action 12 refused: no such player",
       "Nobody"},
      {"Cora", 0, 0, dw::kActionFailed, dw::players_line::kUnknownAction, "gm action 0 refused: unknown", "Cora"},
      {"Cora", 15, 0, dw::kActionFailed, dw::players_line::kUnknownAction, "gm action 15 refused: unknown", "Cora"},
      // The name field holds ten bytes and a zero.
      {"Abcdefghijkl", 1, 5, dw::kActionFailed, dw::players_line::kNoSuchPlayer,
       "gm action 1 refused: no such player", "Abcdefghij"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(action_request(c.target, c.action, c.value));
    ASSERT_EQ(reply.messages.size(), 1u) << c.record;
    const Bytes& result = reply.messages[0];
    EXPECT_FALSE(reply.close) << c.record;
    ASSERT_EQ(result.size(), dw::kActionResultSize);
    EXPECT_EQ(result[dw::kResultStatusAt], c.status) << c.record;
    EXPECT_EQ(result[dw::kResultActionAt], c.action) << c.record;
    EXPECT_EQ(i32_of(result, dw::kResultValueAt), c.value) << c.record;
    EXPECT_EQ(field(result, dw::kResultNameAt, 11), c.name) << c.record;
    EXPECT_EQ(field(result, dw::kResultTextAt, dw::kResultTextWidth), c.text) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u) << "only a kick of oneself ends the link";
}

TEST_F(DevPlayersTab, AKickOfOneselfEndsTheLinkAfterItsResult) {
  const dw::Reply kicked = send(action_request("cora", dw::kActionKick, 0), 1000);
  ASSERT_EQ(kicked.messages.size(), 1u);
  EXPECT_EQ(kicked.messages[0][dw::kResultStatusAt], dw::kActionDone);
  EXPECT_FALSE(kicked.close) << "the result is read first";
  EXPECT_FALSE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs - 1).close);
  EXPECT_TRUE(world.service.tick(cora, 1000 + dw::kEndLinkDelayMs).close);
}

TEST_F(DevPlayersTab, ShortOrOverlongRequestsAndAnyoneButTheGameMasterAreIgnored) {
  struct Case {
    Bytes message;
    bool game_master;
    std::string record;
  };
  Bytes short_list = list_request(false);
  short_list.pop_back();
  Bytes long_details = details_request("Cora", 0, 0);
  long_details.push_back(0);
  Bytes short_action = action_request("Cora", dw::kActionKick, 0);
  short_action.resize(20);
  Bytes bare_head = list_request(false);
  bare_head.resize(5);
  const std::vector<Case> cases = {
      {short_list, true, "gm list refused: 9 bytes"},
      {long_details, true, "gm details refused: 23 bytes"},
      {short_action, true, "gm action refused: 20 bytes"},
      {list_request(false), false, "gm list online refused: not a game master"},
      {details_request("Cora", 0, 0), false, "gm details 0 0 refused: not a game master"},
      {action_request("Cora", dw::kActionKick, 0), false, "gm action 8 refused: not a game master"},
  };
  for (const Case& c : cases) {
    cora.game_master = c.game_master;
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(cora.gm.end_link_at_ms, 0u) << "a refused kick does nothing";
  cora.game_master = true;
  const std::size_t lines = world.record.lines().size();
  send(bare_head);
  EXPECT_EQ(world.record.lines().size() > lines ? world.record.lines().back().rfind("gm", 0) : std::string::npos,
            std::string::npos)
      << "five bytes are no game-master request";
}

TEST_F(DevPlayersTab, AccountNamesNeverReachTheRecord) {
  fill_warehouse(3);
  send(list_request(false));
  send(list_request(true));
  send(details_request("cora", 0, 0));
  send(action_request("dorn", 10, 0));
  send(action_request("alba", 9, 60));
  send(action_request("Cora", dw::kActionShield, (1 << 14 | 1) << 16 | 301));
  for (const std::string& line : world.record.lines()) {
    for (std::string_view account : {"cora", "alba", "bram", "dorn"}) {
      EXPECT_EQ(line.find(account), std::string::npos) << line;
    }
  }
}

}  // namespace
