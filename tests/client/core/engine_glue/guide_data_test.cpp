// The guide's messages (NPC markers, map list, recent kills with pictures),
// the server's shortcut slots, and the game screen's routing of the world
// messages to their handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/guide_decoders.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/news/dialog_box_news.h"
#include "tests/client/game_fixture.h"
#include "tests/support/guide_messages.h"

namespace {

using qm::test::KillRecord;
using qm::test::MapRecord;
using qm::test::MarkerRecord;
using qm::test::MessageBytes;
using qm::test::PictureRecord;

// Feeds built messages to the game's guide handlers and reads the results from the game's members.
// The kill pictures are the exception: they live behind guide_kill_pictures(), outside the game
// object, so they are cleared before and after each test. The members are public because the tests
// form pointers such as &GuideData::markers, which a derived test class may not do with a
// protected member of its base.
class GuideData : public ::testing::Test {
 public:
  void SetUp() override { guide_kill_pictures().clear(); }
  void TearDown() override { guide_kill_pictures().clear(); }

  // Writes the NPC table directly, without a table message. The id is used as an index, so it must
  // be non-negative and inside the table.
  void name_npc(std::int16_t id, const std::string& name, std::int16_t owner_type, bool present = true) {
    NpcType& type = game.npc_types[static_cast<std::size_t>(id)];
    type.name = name;
    type.sprite_type = owner_type;
    type.present = present ? 1 : 0;
  }
  // These wrappers share one signature, so a case table can hold a pointer to the one it needs.
  // They call the handlers directly, with no session dispatch or screen in between.
  void markers(const MessageBytes& m) { game.on_npc_markers(m.data(), m.size()); }
  void maps(const MessageBytes& m) { game.on_guide_map_list(m.data(), m.size()); }
  void kills(const MessageBytes& m) { game.on_recent_kills(m.data(), m.size()); }
  void shortcuts(const MessageBytes& m) { game.on_shortcut_slots(m.data(), m.size()); }

  // Lists the types in stored order, so one comparison checks which markers were kept, how many
  // there are and their sequence.
  std::vector<std::int16_t> marker_types() const {
    std::vector<std::int16_t> out;
    for (const NpcMarker& m : game.m_npc_markers) out.push_back(m.npc_type);
    return out;
  }

  // A picture made of one repeated byte is enough to tell records apart when whole pictures are
  // compared.
  static PictureRecord picture(std::uint8_t fill) {
    PictureRecord p{};
    p.fill(fill);
    return p;
  }

  // Declared before the game, so the settings home is set up before the game is constructed and is
  // still there when the game is destroyed.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// A marker is hidden for type 127, for an exact name or for its NPC's owner type. The near misses
// fix the limits: "Appaloosas" shows that a prefix is not enough, "test dummy" that case matters,
// and owner type 16 that the neighbour of 15 stays visible. Negative ids and ids that were given
// no name here are kept.
TEST_F(GuideData, MarkerHidingRules) {
  name_npc(10, "Appaloosa", 55);
  name_npc(11, "Appaloosas", 55);
  name_npc(12, "Test Dummy", 55);
  name_npc(13, "test dummy", 55);
  name_npc(14, "Guard", 15);
  name_npc(15, "Merchant", 129);
  name_npc(16, "Orc", 16);
  name_npc(17, "Appaloosa", 15, false);  // not present: neither name nor owner type counts
  name_npc(18, "Shopkeeper", 104);
  const struct {
    std::int16_t npc_type;
    bool kept;
  } cases[] = {
      {-1, true},  {-127, true}, {127, false}, {10, false}, {11, true},  {12, false},
      {13, true},  {14, false},  {15, false},  {16, true},  {17, true},  {18, false},
      {199, true}, {200, true},  {0, true},    {32767, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.npc_type);
    // One record per message isolates each rule, since every message replaces the previous marker
    // list.
    markers(qm::test::npc_markers_message({{100, 200, c.npc_type}}));
    EXPECT_EQ(marker_types(), c.kept ? std::vector<std::int16_t>{c.npc_type} : std::vector<std::int16_t>{});
  }
}

// Asks the filter directly instead of sending messages. The name "Someone" triggers no name rule,
// so the owner type alone decides; the sweep from -2 to 299 also catches a type that is hidden
// without being in the list.
TEST_F(GuideData, EveryHiddenOwnerTypeHidesItsMarkers) {
  const std::vector<std::int16_t> hidden = {15, 19, 20, 24, 25, 26, 90, 92, 93, 94, 95, 96, 104, 114, 129};
  for (std::int16_t owner = -2; owner < 300; ++owner) {
    name_npc(50, "Someone", owner);
    const bool expect_hidden = std::find(hidden.begin(), hidden.end(), owner) != hidden.end();
    EXPECT_EQ(qm::shared::net::is_hidden_npc_marker(50, game.npc_types), expect_hidden) << owner;
  }
}

TEST_F(GuideData, MarkerRecordsKeepTheirOrderAndPositions) {
  // The middle record has the hidden type 127, so three records leave two and the third moves up
  // to index 1. Its negative coordinates must keep their sign.
  markers(qm::test::npc_markers_message({{1, 2, 3}, {100, 200, 127}, {-4, -5, -1}}));
  ASSERT_EQ(game.m_npc_markers.size(), 2u);
  EXPECT_EQ(game.m_npc_markers[0].x, 1);
  EXPECT_EQ(game.m_npc_markers[0].y, 2);
  EXPECT_EQ(game.m_npc_markers[0].npc_type, 3);
  EXPECT_EQ(game.m_npc_markers[1].x, -4);
  EXPECT_EQ(game.m_npc_markers[1].y, -5);
  EXPECT_EQ(game.m_npc_markers[1].npc_type, -1);
}

// Every store starts with one recognisable entry. A message that announces more records than it
// carries must be dropped whole: the complete records it does contain are not taken over, and the
// old entries are not cleared.
TEST_F(GuideData, MessagesShorterThanTheirCountChangeNothing) {
  markers(qm::test::npc_markers_message({{1, 1, 1}}));
  maps(qm::test::guide_map_list_message({{"town", 0, 10, 10, 0, 0, -1}}));
  kills(qm::test::recent_kills_message({{"a", "b", "c", 1, 2}}));
  guide_kill_pictures().push_back(picture(9));
  const struct {
    const char* name;
    MessageBytes message;
    void (GuideData::*handler)(const MessageBytes&);
  } cases[] = {
      {"markers: count 2, one record", qm::test::npc_markers_message(2, {{5, 5, 5}}), &GuideData::markers},
      {"markers: no count", qm::test::header_message(0x05080406), &GuideData::markers},
      {"maps: count 1, no record", qm::test::guide_map_list_message(1, {}), &GuideData::maps},
      {"kills: count 3, two records", qm::test::recent_kills_message(3, {{"x", "y", "z", 0, 0}, {"x", "y", "z", 0, 0}}),
       &GuideData::kills},
      {"kills: one byte short",
       [] {
         MessageBytes m = qm::test::recent_kills_message({{"x", "y", "z", 0, 0}});
         // Removing the last byte leaves the count at one but makes the only record incomplete.
         m.pop_back();
         return m;
       }(),
       &GuideData::kills},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (this->*c.handler)(c.message);
    // Type 1 is the entry stored at the start; a partly accepted marker message would show type 5
    // here.
    EXPECT_EQ(marker_types(), std::vector<std::int16_t>{1});
    ASSERT_EQ(game.m_guide_map_list.count("town"), 1u);
    EXPECT_EQ(game.m_guide_map_list.size(), 1u);
    ASSERT_EQ(game.m_recent_kills.size(), 1u);
    EXPECT_EQ(game.m_recent_kills[0].killer, "a");
    // A rejected kill message must leave the pictures alone too, since they belong to the kills
    // that stay listed.
    EXPECT_EQ(guide_kill_pictures().size(), 1u);
  }
}

// Unlike a message that is too short, a negative count is accepted as an empty list and so clears
// what was stored. -32768 is the lowest 16-bit value, which has no positive counterpart in that
// width.
TEST_F(GuideData, NegativeCountsCountAsZero) {
  markers(qm::test::npc_markers_message({{1, 1, 1}}));
  maps(qm::test::guide_map_list_message({{"town", 0, 10, 10, 0, 0, -1}}));
  kills(qm::test::recent_kills_message({{"a", "b", "c", 1, 2}}));
  markers(qm::test::npc_markers_message(-3, {}));
  maps(qm::test::guide_map_list_message(-1, {}));
  kills(qm::test::recent_kills_message(-32768, {}));
  EXPECT_TRUE(game.m_npc_markers.empty());
  EXPECT_TRUE(game.m_guide_map_list.empty());
  EXPECT_TRUE(game.m_recent_kills.empty());
}

TEST_F(GuideData, MapListMergesRecordsOfOneKey) {
  // "old" must be gone after the next message: records are merged within one message, not across
  // messages.
  maps(qm::test::guide_map_list_message({{"old", 1, 1, 1, 0, 0, -1}}));
  maps(qm::test::guide_map_list_message({
      {"farm", 7, 100, 120, 10, 10, 5},
      {"farm", 8, 140, 160, 20, 20, -1},
      {"dungeon", 9, 0, 0, 3, 4, 61},
      {"dungeon", 9, 0, 0, 5, 6, 62},
  }));
  ASSERT_EQ(game.m_guide_map_list.size(), 2u);
  const GuideMapEntry& farm = game.m_guide_map_list.at("farm");
  // The later "farm" record overwrites the value and the size, 7 to 8 and 100 x 120 to 140 x 160.
  // Its NPC type of -1 adds no pit, so only the pit at (10, 10) from the first record remains.
  EXPECT_EQ(farm.kept_value, 8);
  EXPECT_EQ(farm.width, 140);
  EXPECT_EQ(farm.height, 160);
  ASSERT_EQ(farm.pits.size(), 1u);
  EXPECT_EQ(farm.pits[0].x, 10);
  EXPECT_EQ(farm.pits[0].y, 10);
  EXPECT_EQ(farm.pits[0].npc_type, 5);
  const GuideMapEntry& dungeon = game.m_guide_map_list.at("dungeon");
  // Two records with real NPC types give one map entry with two pits, in message order.
  ASSERT_EQ(dungeon.pits.size(), 2u);
  EXPECT_EQ(dungeon.pits[1].npc_type, 62);

  maps(qm::test::guide_map_list_message({}));
  EXPECT_TRUE(game.m_guide_map_list.empty());
}

TEST_F(GuideData, MapKeyStopsAtNulOrTheFieldWidth) {
  const std::string full(24, 'k');
  // The 24-letter key fills its field and leaves no room for a terminator, so reading must stop at
  // the width. The explicit length 5 keeps the NUL inside the second string; without it the
  // constructor would stop at "ab" and the bytes after the NUL would not be tested.
  maps(qm::test::guide_map_list_message({{full, 0, 1, 1, 0, 0, -1}, {std::string("ab\0cd", 5), 0, 1, 1, 0, 0, -1}}));
  EXPECT_EQ(game.m_guide_map_list.count(full), 1u);
  EXPECT_EQ(game.m_guide_map_list.count("ab"), 1u);
}

TEST_F(GuideData, RecentKillsReadEveryField) {
  // The weapon id of -1 and the age of -5 check that both fields are read as signed, and the
  // twelve-letter killer name must come back without losing a letter.
  kills(qm::test::recent_kills_message({{std::string(12, 'K'), "Victim", "Farm (100, 200)", -1, 3600},
                                        {"Ann", "Bob", "", 845, -5}}));
  ASSERT_EQ(game.m_recent_kills.size(), 2u);
  EXPECT_EQ(game.m_recent_kills[0].killer, std::string(12, 'K'));
  EXPECT_EQ(game.m_recent_kills[0].victim, "Victim");
  EXPECT_EQ(game.m_recent_kills[0].location, "Farm (100, 200)");
  EXPECT_EQ(game.m_recent_kills[0].weapon_item_id, -1);
  EXPECT_EQ(game.m_recent_kills[0].age_seconds, 3600);
  EXPECT_EQ(game.m_recent_kills[1].weapon_item_id, 845);
  EXPECT_EQ(game.m_recent_kills[1].age_seconds, -5);
}

// The picture block is optional and is used only when its magic matches, its count equals the
// number of kills and all its pictures are present. Otherwise the pictures end up empty, while the
// kills are accepted either way. Bytes after a complete block are ignored: with a count of 2 and
// three pictures, the first two are taken.
TEST_F(GuideData, KillPicturesNeedAWholeMatchingBlock) {
  const std::vector<KillRecord> two = {{"a", "b", "c", 1, 1}, {"d", "e", "f", 2, 2}};
  const struct {
    const char* name;
    std::size_t trailing_cut;  // bytes removed from the end
    std::uint16_t block_count;
    std::vector<PictureRecord> pictures;
    bool with_block;
    std::uint32_t magic_flip;  // xor on the first magic byte
    std::size_t expected;
  } cases[] = {
      {"no block", 0, 0, {}, false, 0, 0},
      {"good block", 0, 2, {picture(1), picture(2)}, true, 0, 2},
      {"count differs", 0, 1, {picture(1)}, true, 0, 0},
      {"count differs, bytes enough", 0, 3, {picture(1), picture(2), picture(3)}, true, 0, 0},
      {"block cut short", 1, 2, {picture(1), picture(2)}, true, 0, 0},
      {"wrong magic", 0, 2, {picture(1), picture(2)}, true, 1, 0},
      {"header only", 0, 2, {}, true, 0, 0},
      {"extra bytes after the block", 0, 2, {picture(1), picture(2), picture(3)}, true, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Five old pictures match no expected count, so leftovers from an earlier message would be
    // noticed in every case.
    guide_kill_pictures().assign(5, picture(7));
    MessageBytes m = qm::test::recent_kills_message(two);
    // The block is appended behind the kill records, so their length is the offset of the first
    // magic byte, the one that gets flipped below.
    const std::size_t p = m.size();
    if (c.with_block) qm::test::append_kill_pictures(m, c.block_count, c.pictures);
    if (c.magic_flip != 0) m[p] ^= static_cast<std::uint8_t>(c.magic_flip);
    m.resize(m.size() - c.trailing_cut);
    kills(m);
    EXPECT_EQ(game.m_recent_kills.size(), 2u);
    ASSERT_EQ(guide_kill_pictures().size(), c.expected);
    for (std::size_t i = 0; i < c.expected; ++i) EXPECT_EQ(guide_kill_pictures()[i], c.pictures[i]);
  }
}

TEST_F(GuideData, KillPictureBlockStartingBeyondTheMessageIsNotRead) {
  guide_kill_pictures().assign(1, picture(7));
  MessageBytes m = qm::test::recent_kills_message({{"a", "b", "c", 1, 1}});
  // With a single byte behind the records the magic cannot be read in full; this counts as no
  // block, and the old picture is dropped.
  m.push_back(0x47);  // the first magic byte alone
  kills(m);
  EXPECT_TRUE(guide_kill_pictures().empty());
}

// Each of the three values is judged by itself: below 200 it replaces its slot, otherwise the slot
// keeps its old value. So 5, 250, 199 turns 10, 11, 12 into 5, 11, 199. The last two slots are not
// part of the message. 65535 must be compared as unsigned, because read as -1 it would pass the
// limit.
TEST_F(GuideData, ShortcutSlotsBelow200ReplaceTheFirstThree) {
  const struct {
    std::uint16_t a, b, c;
    std::array<std::int16_t, 5> expected;
  } cases[] = {
      {5, 250, 199, {5, 11, 199, 13, 14}},
      {0, 0, 0, {0, 0, 0, 13, 14}},
      {200, 65535, 1000, {10, 11, 12, 13, 14}},
      {199, 198, 200, {199, 198, 12, 13, 14}},
  };
  for (const auto& c : cases) {
    game.slot_shortcuts = {10, 11, 12, 13, 14};
    shortcuts(qm::test::shortcut_slots_message(c.a, c.b, c.c));
    EXPECT_EQ(game.slot_shortcuts, c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST_F(GuideData, ShortcutMessageShorterThanItsThreeValuesChangesNothing) {
  for (std::size_t length : {0, 6, 8, 11}) {
    game.slot_shortcuts = {10, 11, 12, 13, 14};
    MessageBytes m = qm::test::shortcut_slots_message(1, 2, 3);
    m.resize(length);
    // The empty message comes with a null pointer, so the handler has to check the length before
    // it reads any data.
    game.on_shortcut_slots(length == 0 ? nullptr : m.data(), length);
    EXPECT_EQ(game.slot_shortcuts, (std::array<std::int16_t, 5>{10, 11, 12, 13, 14})) << length;
  }
}

TEST_F(GuideData, ShortcutSlotsDoNotWriteTheSettingsFile) {
  // The file may or may not exist at this point, so both its existence and, if present, its
  // contents are compared with the state before the message.
  const bool existed = std::filesystem::exists(home.settings_file());
  const std::string before = existed ? qm::test::SettingsTestHome::read(home.settings_file()) : "";
  shortcuts(qm::test::shortcut_slots_message(5, 6, 7));
  EXPECT_EQ(std::filesystem::exists(home.settings_file()), existed);
  if (existed) {
    EXPECT_EQ(qm::test::SettingsTestHome::read(home.settings_file()), before);
  }
}

// The world's messages arrive through the session's dispatch, which offers
// them to the current screen first.
class WorldMessageRouting : public GuideData {
 protected:
  // The base part clears the pictures first. The event log is a shared instance and would
  // otherwise carry lines over from other tests. The game screen must be current before anything
  // is delivered, and a failed assertion here keeps the test body from running.
  void SetUp() override {
    GuideData::SetUp();
    EventMessageLog::instance().clear();
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(get_game_screen(), nullptr);
  }
  // The session's entry point takes the size before the data, the reverse of the handlers' order.
  void deliver(const MessageBytes& m) { game.on_game_message(m.size(), m.data()); }
};

// An item list whose body is all zeros; handling it shows as equipped position 0 changing to -1.
MessageBytes item_list_message() {
  MessageBytes m = qm::test::header_message(0x0FA314DD);
  m.resize(169, 0);
  return m;
}

// The town name follows the header directly, and the message is then padded with zeros to 16
// bytes.
MessageBytes citizenship_message() {
  MessageBytes m = qm::test::header_message(0x0FC9420F, 1);
  const std::string town = "vuzariv";
  m.insert(m.end(), town.begin(), town.end());
  m.resize(16, 0);
  return m;
}

TEST_F(WorldMessageRouting, EachWorldMessageReachesItsHandler) {
  const struct {
    const char* name;
    MessageBytes message;
    // Tells from the game or its dialogs whether the handler ran. The lambdas capture nothing,
    // which lets them convert to this plain function pointer.
    bool (*reached)(const qm::test::TestGame& game);
  } cases[] = {
      {"NPC markers", qm::test::npc_markers_message({{1, 2, 3}}),
       [](const qm::test::TestGame& g) { return g.m_npc_markers.size() == 1; }},
      {"guide map list", qm::test::guide_map_list_message({{"town", 1, 2, 3, 4, 5, 6}}),
       [](const qm::test::TestGame& g) { return g.m_guide_map_list.count("town") == 1; }},
      {"recent kills", qm::test::recent_kills_message({{"a", "b", "c", 1, 2}}),
       [](const qm::test::TestGame& g) { return g.m_recent_kills.size() == 1; }},
      {"item list", item_list_message(),
       [](const qm::test::TestGame& g) { return g.equipped_slot_by_position[0] == -1; }},
      {"shortcut slots", qm::test::shortcut_slots_message(42, 250, 250),
       [](const qm::test::TestGame& g) { return g.slot_shortcuts[0] == 42; }},
      {"contents text", qm::test::contents_text_message(0, ""),
       [](const qm::test::TestGame&) { return get_dialog_manager()->is_enabled(dialog_id::kGameGuide); }},
      {"news text", qm::test::news_text_message(R"([{"title":"N"}])"),
       [](const qm::test::TestGame&) {
         const auto* news = dynamic_cast<const DialogBox_News*>(get_dialog_manager()->get_dialog(dialog_id::kNews));
         return news != nullptr && news->entries().size() == 1;
       }},
      {"citizenship answer", citizenship_message(),
       [](const qm::test::TestGame& g) { return g.m_town_name == "vuzariv"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting values differ from what the messages set, 5 against -1 and 10 against 42. The
    // check before delivery would fail if a case were already fulfilled, so each change must come
    // from its own message.
    game.equipped_slot_by_position[0] = 5;
    game.slot_shortcuts = {10, 11, 12, 13, 14};
    EXPECT_FALSE(c.reached(game));
    deliver(c.message);
    EXPECT_TRUE(c.reached(game));
  }
}

// The claim depends on the id alone: these messages consist of just a header, yet the world ids
// still return true. Several refused ids lie directly beside claimed ones, such as 0x05080405 and
// 0x05080409 around the three guide messages, so a range check that is too wide would be caught.
TEST_F(WorldMessageRouting, TheGameScreenClaimsOnlyTheWorldMessages) {
  Screen_OnGame* screen = get_game_screen();
  const struct {
    std::uint32_t id;
    bool claimed;
  } cases[] = {
      {0x05080406, true},  {0x05080407, true},  {0x05080408, true},  {0x0FA314DD, true},
      {0x0FC94291, true},  {0x220B2F01, true},  {0x220B3001, true},  {0x0FC9420F, true},
      {0x03203203, false}, {0x05040206, false}, {0x05080405, false}, {0x0FA314E4, false},
      {0x220B2F00, false}, {0x220B3000, false}, {0x05080409, false}, {0, false},
  };
  for (const auto& c : cases) {
    const MessageBytes m = qm::test::header_message(c.id);
    EXPECT_EQ(screen->on_game_message(c.id, 0, m.data(), m.size()), c.claimed) << std::hex << c.id;
  }
}

TEST_F(WorldMessageRouting, HeaderOnlyWorldMessagesAreHandledSafely) {
  // What the world messages fill in, each already received once.
  deliver(qm::test::npc_markers_message({{1, 2, 3}}));
  deliver(qm::test::guide_map_list_message({{"town", 1, 2, 3, 4, 5, 6}}));
  deliver(qm::test::recent_kills_message({{"a", "b", "c", 1, 2}}));
  deliver(qm::test::shortcut_slots_message(42, 43, 44));
  deliver(citizenship_message());
  game.equipped_slot_by_position[0] = 5;
  // Puts everything the handlers could change into one string, so a single comparison covers it
  // and a failure shows which part differs. The windows appear only when they are open.
  const auto state = [this] {
    std::string out = std::to_string(game.m_npc_markers.size()) + " markers, " +
                      std::to_string(game.m_guide_map_list.size()) + " maps, " +
                      std::to_string(game.m_recent_kills.size()) + " kills, slots";
    for (const std::int16_t slot : game.slot_shortcuts) out += " " + std::to_string(slot);
    out += ", equipped " + std::to_string(game.equipped_slot_by_position[0]) + ", town " +
           game.m_town_name;
    DialogManager* dialogs = get_dialog_manager();
    out += dialogs->is_enabled(dialog_id::kText) ? ", text window open" : "";
    out += dialogs->is_enabled(dialog_id::kNews) ? ", news open" : "";
    return out;
  };
  const std::string before = state();
  // Makes sure the first deliveries really arrived; otherwise the loop below could pass by
  // comparing one empty state with another. The last two slots still hold the -1 of a new game.
  ASSERT_EQ(before, "1 markers, 1 maps, 1 kills, slots 42 43 44 -1 -1, equipped 5, town vuzariv");
  for (std::uint32_t id : {0x05080406u, 0x05080407u, 0x05080408u, 0x0FA314DDu, 0x0FC94291u, 0x220B2F01u,
                           0x220B3001u, 0x0FC9420Fu}) {
    // Four bytes hold the 32-bit id alone, six add two more bytes but no body. Neither may clear a
    // list, reset a slot or open a window.
    for (std::size_t length : {4, 6}) {
      SCOPED_TRACE(testing::Message() << std::hex << id << " of " << std::dec << length << " bytes");
      MessageBytes m = qm::test::header_message(id);
      m.resize(length);
      deliver(m);
      EXPECT_EQ(state(), before);
    }
  }
}

// Uses no fixture, because WorldMessageRouting would make the game screen current. The same marker
// message that is stored there must have no effect here, since the screen does the routing.
TEST(WorldMessagesOutsideTheWorld, AreNotHandledWithoutTheGameScreen) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  const MessageBytes m = qm::test::npc_markers_message({{1, 2, 3}});
  game.on_game_message(m.size(), m.data());
  EXPECT_TRUE(game.m_npc_markers.empty());
}

}  // namespace
