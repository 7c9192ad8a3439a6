// The view block decoded into the map's object window: record sizes, the NPC
// sprite rule, ground items, health percentages, and blocks cut short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/world_messages.h"

namespace {

using namespace qm::test;

// Writes each call it receives as one line.
class RecordingMap : public CMapData {
 public:
  // The base is built on a null pointer, which works because the four overrides below touch
  // nothing but `calls`.
  RecordingMap() : CMapData(nullptr) {}
  // The unnamed 32-bit argument is not recorded, so a change in what the decoder passes there goes
  // unnoticed by these tests.
  void update_object(std::uint16_t id, int x, int y, std::int16_t sprite, std::uint8_t dir,
                     const std::uint8_t* appearance, const std::uint8_t* status,
                     const std::string& name, std::int32_t, std::int16_t npc_type,
                     bool from_view) override {
    // The suffix appears only when `from_view` is true, so an expected line ending in " view" also
    // checks that argument.
    calls.push_back("update " + describe(id, x, y, sprite, dir, appearance, status, name, npc_type) +
                    (from_view ? " view" : ""));
  }
  // Bodies marked dead in the block arrive here and not in update_object; the prefix is what tells
  // the two calls apart in an expected list.
  void add_object(std::uint16_t id, int x, int y, std::int16_t sprite, std::uint8_t dir,
                  const std::uint8_t* appearance, const std::uint8_t* status,
                  const std::string& name, std::int16_t npc_type) override {
    calls.push_back("dead " + describe(id, x, y, sprite, dir, appearance, status, name, npc_type));
  }
  // Of the attributes only entries 0 and 6 are printed. A decoder error confined to the ones
  // between them would not show in the line.
  void set_object_at(int x, int y, std::uint16_t item_id, const ItemDescription& item, bool drop,
                     std::uint32_t highlight) override {
    calls.push_back("item " + std::to_string(item_id) + " @" + std::to_string(x) + "," +
                    std::to_string(y) + " qty " + std::to_string(item.quantity) + " attr " +
                    std::to_string(item.attribute_a) + "/" + std::to_string(item.attribute_b) +
                    "/" + std::to_string(item.attributes[0]) + "/" +
                    std::to_string(item.attributes[6]) + " drop " + std::to_string(drop) +
                    " hl " + std::to_string(highlight));
  }
  // `std::to_string` has no bool overload, so the flag is promoted to int and prints as 0 or 1.
  void set_item_at(int x, int y, std::uint16_t type, std::int16_t value, bool flag) override {
    calls.push_back("effect " + std::to_string(type) + " @" + std::to_string(x) + "," +
                    std::to_string(y) + " value " + std::to_string(value) + " flag " +
                    std::to_string(flag));
  }

  // Lines stay in call order, and the tests compare whole vectors, so a swapped order of player,
  // body, item and effect fails too.
  std::vector<std::string> calls;

 private:
  // Reads appearance up to index 27 and status up to index 69 without a null check, so callers
  // must pass arrays of at least 28 and 70 bytes. The sampled places catch a shifted copy: an
  // NPC's two appearance bytes come out at 26 and 27, as in "app 0/11/12".
  static std::string describe(std::uint16_t id, int x, int y, std::int16_t sprite,
                              std::uint8_t dir, const std::uint8_t* appearance,
                              const std::uint8_t* status, const std::string& name,
                              std::int16_t npc_type) {
    return std::to_string(id) + " @" + std::to_string(x) + "," + std::to_string(y) + " sprite " +
           std::to_string(sprite) + " dir " + std::to_string(dir) + " npc " +
           std::to_string(npc_type) + " name " + name + " app " + std::to_string(appearance[0]) +
           "/" + std::to_string(appearance[26]) + "/" + std::to_string(appearance[27]) +
           " st " + std::to_string(status[0]) + "/" + std::to_string(status[17]) + "/" +
           std::to_string(status[69]);
  }
};

// A player whose type 4 comes back as the sprite. Appearance 27 and status 17 are left unset and
// are expected as zeros, which gives "app 9/8/0 st 7/0/6".
ViewPlayerRecord hero() {
  ViewPlayerRecord r;
  r.object_id = 100;
  r.player_type = 4;
  r.direction = 5;
  r.appearance[0] = 9;
  r.appearance[26] = 8;
  r.status[0] = 7;
  r.status[69] = 6;
  r.name = "Hero";
  return r;
}

// The default type 5 is the one SetUp marks as present. Tests pass another type to reach the
// sprite rule, or another health to follow the percentage.
ViewNpcRecord slime(std::uint16_t npc_type = 5, std::uint8_t health = 40) {
  ViewNpcRecord r;
  r.object_id = 10001;
  r.npc_type = npc_type;
  r.direction = 2;
  r.appearance_a = 11;
  r.appearance_b = 12;
  r.status[0] = 13;
  r.status[17] = 14;
  r.name = "Slime";
  r.health_percent = health;
  return r;
}

class ViewBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.npc_types[5].present = 1;
    game.npc_types[5].sprite_type = 33;
    // Type 6 has a sprite but is not present. A decoder that skipped the presence check would
    // report sprite 44 where the test expects 0.
    game.npc_types[6].present = 0;
    game.npc_types[6].sprite_type = 44;
    game.map_data = std::make_unique<RecordingMap>();
  }
  // The cast holds only while `map_data` is the RecordingMap installed by SetUp; a test that puts
  // in another map must not call this.
  RecordingMap& map() { return static_cast<RecordingMap&>(*game.map_data); }
  // Entry offsets are added to this origin: with the default (10, 20), an entry at (3, -4) lands
  // on tile (13, 16).
  void apply(const Bytes& block, std::int16_t ox = 10, std::int16_t oy = 20) {
    game.apply_view_objects(ox, oy, block.empty() ? nullptr : block.data(), block.size());
  }

  // Members are built in this order and destroyed in reverse, so the settings home exists before
  // the game and outlives it.
  SettingsHome home;
  TestGame game;
};

struct BlockCase {
  const char* what;
  Bytes block;
  std::vector<std::string> calls;
};

TEST_F(ViewBlockTest, DecodesEachRecordFormOntoItsTile) {
  ViewItemRecord dropped;
  dropped.item_id = 42;
  // The negative quantity is expected as "qty 0", while the negative attribute below keeps its
  // sign and prints as -3.
  dropped.quantity = -5;
  dropped.attribute_a = -3;
  dropped.attribute_b = 9;
  dropped.attributes[0] = 1;
  dropped.attributes[6] = 7;
  dropped.highlight_ms = 1500;
  // Shared by the living and the dead form, which differ only in prefix and suffix. Players carry
  // NPC type -1.
  const std::string hero_line =
      "100 @13,16 sprite 4 dir 5 npc -1 name Hero app 9/8/0 st 7/0/6";
  // The tile is 10 - 1 and 20 + 1, and sprite 33 comes from the type table, not from the record.
  const std::string slime_line = "10001 @9,21 sprite 33 dir 2 npc 5 name Slime app 0/11/12 st 13/14/0";
  // The entry flags are 1 for a living object, 2 for a dead one, 4 for an item and 8 for an
  // effect, so 15 carries all four records and 6 a body with an item. 0xF8 is 8 plus four bits
  // that must change nothing. In the dead NPC case the item comes right after the health byte; if
  // that byte were not consumed, the item would be read one byte early.
  const BlockCase cases[] = {
      {"count 0", view_block(0, {view_entry(0, 0, 8, {view_effect({})})}), {}},
      {"negative count", view_block(-1, {view_entry(0, 0, 8, {view_effect({})})}), {}},
      {"flags 0 take five bytes",
       view_block(2, {view_entry(0, 0, 0), view_entry(1, 2, 8, {view_effect({3, -2})})}),
       {"effect 3 @11,22 value -2 flag 0"}},
      {"unknown flag bits are ignored",
       view_block(1, {view_entry(1, 2, 0xF8, {view_effect({3, 4})})}),
       {"effect 3 @11,22 value 4 flag 0"}},
      {"player with all four records",
       view_block(1, {view_entry(3, -4, 15,
                                 {view_player(hero()), view_player(hero()), view_item(dropped),
                                  view_effect({7, 70})})}),
       {"update " + hero_line + " view", "dead " + hero_line,
        "item 42 @13,16 qty 0 attr -3/9/1/7 drop 0 hl 1500", "effect 7 @13,16 value 70 flag 0"}},
      {"NPC type present in the table", view_block(1, {view_entry(-1, 1, 1, {view_npc(slime())})}),
       {"update " + slime_line + " view"}},
      {"NPC type 200 has no sprite", view_block(1, {view_entry(0, 0, 1, {view_npc(slime(200))})}),
       {"update 10001 @10,20 sprite 0 dir 2 npc 200 name Slime app 0/11/12 st 13/14/0 view"}},
      {"NPC type not present has no sprite",
       view_block(1, {view_entry(0, 0, 1, {view_npc(slime(6))})}),
       {"update 10001 @10,20 sprite 0 dir 2 npc 6 name Slime app 0/11/12 st 13/14/0 view"}},
      {"a dead NPC's health byte is skipped",
       view_block(1, {view_entry(-1, 1, 6, {view_npc(slime()), view_item({})})}),
       {"dead " + slime_line, "item 42 @9,21 qty 1 attr 0/0/0/0 drop 0 hl 0"}},
      {"a player after an NPC is a player",
       view_block(2, {view_entry(-1, 1, 1, {view_npc(slime())}),
                      view_entry(3, -4, 1, {view_player(hero())})}),
       {"update " + slime_line + " view", "update " + hero_line + " view"}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One map serves all cases, so lines left from the previous case would break the comparison.
    map().calls.clear();
    // Zeroed so that each case has to store the origin again, including those whose count is 0 or
    // negative.
    game.m_view_origin_x = 0;
    game.m_view_origin_y = 0;
    apply(c.block);
    EXPECT_EQ(game.m_view_origin_x, 10);
    EXPECT_EQ(game.m_view_origin_y, 20);
    EXPECT_EQ(map().calls, c.calls);
  }
}

TEST_F(ViewBlockTest, FullPlayerEntryIs334Bytes) {
  const Bytes entry = view_entry(0, 0, 15, {view_player(hero()), view_player(hero()),
                                            view_item({}), view_effect({})});
  EXPECT_EQ(entry.size(), 334u);
  // A second entry right behind the first is found where 334 bytes say.
  apply(view_block(2, {entry, view_entry(5, 5, 8, {view_effect({9, 1})})}));
  // Four calls come from the full entry and one from the entry behind it.
  ASSERT_EQ(map().calls.size(), 5u);
  EXPECT_EQ(map().calls.back(), "effect 9 @15,25 value 1 flag 0");
}

TEST_F(ViewBlockTest, NamesStopAtTheirFieldWidth) {
  ViewPlayerRecord long_name = hero();
  long_name.name = "ElevenChars";  // 11 characters: no terminator in the field
  ViewNpcRecord npc = slime();
  npc.name = "Goblin";  // cut to 5
  apply(view_block(2, {view_entry(0, 0, 1, {view_player(long_name)}),
                       view_entry(1, 0, 1, {view_npc(npc)})}));
  ASSERT_EQ(map().calls.size(), 2u);
  // The search includes the following " app", so bytes read beyond the name field would make it
  // fail, as would a name cut too early.
  EXPECT_NE(map().calls[0].find("name ElevenChars app"), std::string::npos) << map().calls[0];
  EXPECT_NE(map().calls[1].find("name Gobli app"), std::string::npos) << map().calls[1];
}

TEST_F(ViewBlockTest, LivingNpcsLeaveTheirHealthPercent) {
  // An old value is planted first, so the test sees 25 overwrite 99 and not merely a new key being
  // added.
  game.m_hp_percent_by_object[10001] = 99;
  ViewNpcRecord other = slime(5, 70);
  // A separate id keeps the dead NPC's missing entry from being hidden by the living one's.
  other.object_id = 10002;
  apply(view_block(3, {view_entry(0, 0, 1, {view_npc(slime(5, 25))}),
                       view_entry(1, 0, 2, {view_npc(other)}),
                       view_entry(2, 0, 1, {view_player(hero())})}));
  EXPECT_EQ(game.m_hp_percent_by_object.at(10001), 25) << "replaced";
  EXPECT_EQ(game.m_hp_percent_by_object.count(10002), 0u) << "dead bodies carry no health";
  EXPECT_EQ(game.m_hp_percent_by_object.count(100), 0u) << "players carry no health";
}

TEST_F(ViewBlockTest, EntriesCutShortStopTheBlockWithOneLogLine) {
  // A valid effect entry that makes one call. It leads most cases, to show that entries before the
  // cut are still applied.
  const Bytes first = view_entry(0, 0, 8, {view_effect({1, 1})});
  const Bytes player_entry = view_entry(1, 1, 1, {view_player(hero())});
  // Flags 5 means a living NPC plus an item. With its last byte gone the NPC record is still
  // complete, yet only `first` is applied: an entry is taken whole or not at all.
  const Bytes npc_item = view_entry(2, 2, 5, {view_npc(slime()), view_item({})});
  struct CutCase {
    const char* what;
    Bytes block;
    // Counts map calls, which here equals the number of entries applied, since each applied entry
    // is a lone effect.
    std::size_t applied;
  };
  // Takes the block by value, so the shared entries stay intact. `drop` must not exceed the size,
  // or the unsigned subtraction wraps.
  const auto cut = [](Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
  };
  // The log line is expected whenever the count promises more than the bytes hold, even after
  // whole entries: 32767 with two entries applies both, then stops. The object id case drops
  // nothing with `cut`, because its one-byte body is already shorter than the 16-bit id.
  const CutCase cases[] = {
      {"count byte alone", Bytes{5}, 0},
      {"huge count", view_block(32767, {first, first}), 2},
      {"head cut", cut(view_block(2, {first, first}), 7), 1},
      {"player record cut", cut(view_block(2, {first, player_entry}), 1), 1},
      {"object id cut", cut(view_block(2, {first, view_entry(1, 1, 1, {Bytes{1}})}), 0), 1},
      {"item after an NPC cut", cut(view_block(2, {first, npc_item}), 1), 1},
      {"flags announce an effect that is missing", view_block(2, {first, view_entry(0, 0, 8)}), 1},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Created anew for each case, so the count of one below belongs to that block alone.
    LogCapture log;
    map().calls.clear();
    // A copy exactly as long as the block, so reading past it is caught by the sanitizers.
    auto exact = std::make_unique<std::uint8_t[]>(c.block.size());
    std::copy(c.block.begin(), c.block.end(), exact.get());
    game.apply_view_objects(10, 20, exact.get(), c.block.size());
    EXPECT_EQ(map().calls.size(), c.applied);
    EXPECT_EQ(log.count_in("network.log", "[ViewBlock]"), 1u) << log.text();
  }
}

// A null block of size 0 still moves the origin, negative values included, and makes no map call.
TEST_F(ViewBlockTest, NoBlockStoresTheOriginOnly) {
  game.apply_view_objects(-7, 300, nullptr, 0);
  EXPECT_EQ(game.m_view_origin_x, -7);
  EXPECT_EQ(game.m_view_origin_y, 300);
  EXPECT_TRUE(map().calls.empty());
}

}  // namespace
