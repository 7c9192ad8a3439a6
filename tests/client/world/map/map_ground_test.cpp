// Corpses from the object blocks, items and ground objects on the tiles.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "client/base/rand_source.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/item.h"
#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

using Record = std::array<std::uint8_t, kMapGroundItemBytes>;

// Calls add_corpse, set_ground_item and set_ground_object, then reads back the cells, the queued
// sounds and the effect slots. Random numbers come from the rand_values queue, so a test's list
// has to follow the order in which the map code draws them. In an item record, byte 0 tells
// instances apart and byte 27 carries the rarity, while byte 40 lies outside the bytes that
// identify the instance.
Record item_record(std::uint8_t instance, std::uint8_t rarity_byte = 0) {
  Record r{};
  r[0] = instance;
  r[27] = rarity_byte;
  r[40] = 0xAB;
  return r;
}

// The sound queue and the random source outlive a single test, so both are set up in the
// constructor and put back in the destructor.
class MapGroundTest : public MapMoveTest {
 protected:
  MapGroundTest() {
    AudioManager::instance().clear_sound_requests();
    qm::shared::set_rand_source([this] {
      // An empty queue yields 0, so a test that does not care about chance can leave it unset.
      const int v = rand_values.empty() ? 0 : rand_values.front();
      if (!rand_values.empty()) rand_values.pop_front();
      return v;
    });
  }
  ~MapGroundTest() override {
    // The installed function captures this and must be gone before the fixture is.
    qm::shared::set_rand_source({});
    AudioManager::instance().clear_sound_requests();
  }

  // Returns copies in slot order, skipping free slots. The tests index into the result, so they
  // rely on effects filling a cleared manager from the front.
  std::vector<CEffect> effects() const {
    std::vector<CEffect> out;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      if (const CEffect* e = game.effects->slot(i)) out.push_back(*e);
    }
    return out;
  }

  void define_item(int id, std::int16_t effect_type) {
    // Ids must lie in 0 to 6999. The table stops there, which is why 7001 can stand for an id
    // without a definition further down.
    if (game.item_table.size() < 7000) game.item_table.resize(7000);
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->name = "item";
    item->effect_type = effect_type;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
  }

  std::deque<int> rand_values;
};

TEST_F(MapGroundTest, CorpseOfAPlayerReplacesItsNearbyOlderOne) {
  struct Case {
    const char* what;
    int old_x, old_y;  // an older corpse of the same name
    int new_x, new_y;
    bool far_cleared;  // whether one far away went too
  };
  // The first search looks only around the new tile, and a hit ends it, so the corpse at 160,260
  // survives. When it finds nothing, the whole window is searched and every corpse of that name
  // goes, the far one included. In the last case the old corpse is a diagonal neighbour, yet the
  // near search misses it and the far one is cleared as well.
  const Case cases[] = {
      {"one tile away: the far one stays", 141, 240, 140, 240, false},
      {"three tiles away: the whole window is searched", 143, 240, 140, 240, true},
      {"on its own tile", 140, 240, 140, 240, false},
      {"below the top edge every column ends at once", 141, kPivotY, 140, kPivotY + 1, true},
  };
  // Writes the cell directly, because add_corpse would remove the first Rosa while laying the
  // second.
  auto lay = [this](int x, int y) {
    MapCell& c = cell(x, y);
    c.corpse_id = 7;
    c.corpse_type = 1;
    c.corpse_name = "Rosa";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    lay(c.old_x, c.old_y);
    lay(160, 260);
    cell(150, 250).corpse_type = 1;
    cell(150, 250).corpse_name = "Other";
    EXPECT_TRUE(map->add_corpse(7, static_cast<std::int16_t>(c.new_x),
                                static_cast<std::int16_t>(c.new_y), 2, 5,
                                drawing_with(300).data(), nullptr, "Rosa", 4));
    const MapCell& laid = cell(c.new_x, c.new_y);
    EXPECT_EQ(laid.corpse_type, 2);
    EXPECT_EQ(laid.corpse_name, "Rosa");
    EXPECT_EQ(laid.corpse_direction, 5);
    EXPECT_EQ(laid.corpse_npc_type, 4);
    EXPECT_EQ(laid.corpse_fade, 255);
    EXPECT_EQ(laid.corpse_time_ms, static_cast<std::uint32_t>(now));
    EXPECT_EQ(first_equipment(laid.corpse_drawing), 300);
    // The index holds a corpse's position negated: one on 140,240 is stored as -140 and -240.
    EXPECT_EQ(map->x_by_id[7], -c.new_x);
    EXPECT_EQ(map->y_by_id[7], -c.new_y);
    // On its own tile the old cell is also the new one, so there is nothing cleared to check.
    if (c.old_x != c.new_x || c.old_y != c.new_y) {
      EXPECT_EQ(cell(c.old_x, c.old_y).corpse_type, 0);
      EXPECT_EQ(cell(c.old_x, c.old_y).corpse_npc_type, -1);
      EXPECT_EQ(cell(c.old_x, c.old_y).corpse_name, "");
    }
    EXPECT_EQ(cell(160, 260).corpse_name.empty(), c.far_cleared);
    EXPECT_EQ(cell(150, 250).corpse_name, "Other");
  }
}

TEST_F(MapGroundTest, CorpseOutsideTheWindowOrOfAMonsterOnlyClears) {
  ASSERT_TRUE(map->add_corpse(7, 150, 250, 1, 1, nullptr, nullptr, "Rosa", -1));
  // Type 10 removes the older corpse of that name but lays none itself, and the index entry for id
  // 8 stays 0.
  EXPECT_TRUE(map->add_corpse(8, 170, 270, 10, 1, nullptr, nullptr, "Rosa", -1));
  EXPECT_EQ(cell(150, 250).corpse_type, 0);
  EXPECT_EQ(cell(170, 270).corpse_type, 0);
  EXPECT_EQ(map->x_by_id[8], 0);

  ASSERT_TRUE(map->add_corpse(7, 150, 250, 1, 1, nullptr, nullptr, "Rosa", -1));
  // False reports the position outside the window; the older corpse is cleared all the same.
  EXPECT_FALSE(map->add_corpse(7, 10, 10, 1, 1, nullptr, nullptr, "Rosa", -1));
  EXPECT_EQ(cell(150, 250).corpse_name, "");
  EXPECT_EQ(cell(150, 250).corpse_id, 7) << "only type, NPC type and name are cleared";

  // Ids of 30000 and above never reach the index.
  EXPECT_TRUE(map->add_corpse(40000, 151, 250, 1, 1, nullptr, nullptr, "Far", -1));
  // 40000 does not fit in a signed 16-bit number, so the cell has to keep the id unsigned or
  // wider.
  EXPECT_EQ(cell(151, 250).corpse_id, 40000);
}

// The label survives only while both the item id and the instance bytes stay the same. Changing
// either one drops it, and a new instance also resets its duration to 0.
TEST_F(MapGroundTest, GroundItemLabelFollowsTheInstance) {
  const Record first = item_record(1);
  ASSERT_TRUE(map->set_ground_item(140, 240, 12, first.data(), 0, 0));
  cell(140, 240).item_label = "Sword";
  cell(140, 240).item_label_duration_ms = 9000;

  Record same = first;
  same[40] = 0x11;  // only the first 8 bytes name the instance
  ASSERT_TRUE(map->set_ground_item(140, 240, 12, same.data(), 0, 0));
  EXPECT_EQ(cell(140, 240).item_label, "Sword");
  EXPECT_EQ(cell(140, 240).ground_item[40], 0x11);

  ASSERT_TRUE(map->set_ground_item(140, 240, 12, item_record(2).data(), 0, 0));
  EXPECT_EQ(cell(140, 240).item_label, "");
  EXPECT_EQ(cell(140, 240).item_label_duration_ms, 0);

  cell(140, 240).item_label = "Sword";
  ASSERT_TRUE(map->set_ground_item(140, 240, 13, item_record(2).data(), 0, 0));
  EXPECT_EQ(cell(140, 240).item_label, "");

  EXPECT_FALSE(map->set_ground_item(99, 240, 12, first.data(), 1, 500));
}

TEST_F(MapGroundTest, FreshDropSoundsEffectsAndHighlight) {
  define_item(30, 5);  // restores MP: never highlighted
  game.camera.x = 32 * 100;
  game.camera.y = 32 * 200;
  // Screen centre tile: (100 + 12, 200 + 8 + 1).
  rand_values = {0, 1, 19, 3, 5, 0};
  ASSERT_TRUE(map->set_ground_item(140, 240, 30, item_record(1).data(), 1, 4000));
  const MapCell& c = cell(140, 240);
  EXPECT_EQ(c.item_glow_until_ms, 0u);
  EXPECT_EQ(c.item_rarity, 0);
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  const SoundRequest& sound = AudioManager::instance().sound_requests().front();
  EXPECT_EQ(sound.category, 2);
  EXPECT_EQ(sound.sound_id, 11);
  // From the centre tile 112,209 to 140,240 is 28 across and 31 down; the distance is the larger
  // of the two.
  EXPECT_EQ(sound.distance, 31);
  EXPECT_EQ(sound.pan, 0);
  const auto added = effects();
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[0].type, 14);
  EXPECT_EQ(added[0].src_x, 32 * 140);
  EXPECT_EQ(added[0].src_y, 32 * 240);
  EXPECT_EQ(added[1].src_x, 32 * 140 + 10 - 0);
  EXPECT_EQ(added[1].src_y, 32 * 240 + 10 - 1);
  EXPECT_EQ(added[1].frame, 1);
  EXPECT_EQ(added[2].src_x, 32 * 140 + 10 - 3);
  EXPECT_EQ(added[2].src_y, 32 * 240 + 10 - 5);
  EXPECT_EQ(added[2].frame, 0);
  EXPECT_EQ(added[2].dst_x, 0);
  EXPECT_EQ(added[2].dst_y, 0);
}

TEST_F(MapGroundTest, HighlightAndRarity) {
  struct Case {
    const char* what;
    int id;
    std::uint32_t highlight_ms;
    std::uint8_t rarity_byte;
    std::uint32_t glow_for;
    std::uint8_t rarity;
  };
  define_item(31, 2);
  define_item(32, 6);
  // glow_for counts from now, and 0 means the deadline itself is 0. When there is no glow the
  // rarity stays 0 too, even with the byte set. Ids beyond the table or below zero count as
  // ordinary items and must not be used as an index.
  const Case cases[] = {
      {"an ordinary item", 31, 3000, 0, 3000, 0},
      {"an item with its rarity byte", 31, 3000, 1, 3000, 1},
      {"no highlight asked", 31, 0, 1, 0, 0},
      {"a potion", 32, 3000, 1, 0, 0},
      {"an id without a definition", 7001, 3000, 0, 3000, 0},
      {"a negative id", -4, 3000, 1, 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(map->set_ground_item(141, 240, static_cast<std::int16_t>(c.id),
                                     item_record(1, c.rarity_byte).data(), 0, c.highlight_ms));
    const MapCell& cell_now = cell(141, 240);
    EXPECT_EQ(cell_now.item_glow_until_ms,
              c.glow_for == 0 ? 0u : static_cast<std::uint32_t>(now) + c.glow_for);
    EXPECT_EQ(cell_now.item_rarity, c.rarity);
  }
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
  // Either flag decides without looking at the record, so null is fine here. With both set the
  // first one wins.
  EXPECT_EQ(CMapData::ground_item_rarity(true, true, nullptr), 3);
  EXPECT_EQ(CMapData::ground_item_rarity(false, true, nullptr), 2);
}

TEST_F(MapGroundTest, ItemIdZeroClearsQuietly) {
  ASSERT_TRUE(map->set_ground_item(140, 240, 12, item_record(1).data(), 0, 0));
  Record zero{};
  // Passed as a fresh drop with a highlight, so only the id of 0 can be what keeps sound, effects
  // and glow away.
  ASSERT_TRUE(map->set_ground_item(140, 240, 0, zero.data(), 1, 500));
  EXPECT_EQ(cell(140, 240).ground_item_id, 0);
  EXPECT_EQ(cell(140, 240).item_glow_until_ms, 0u);
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
  EXPECT_TRUE(effects().empty());
}

TEST_F(MapGroundTest, GroundObjectTransitions) {
  struct Case {
    const char* what;
    std::int16_t old_kind;
    std::int16_t kind;
    std::uint8_t spawned;
    std::deque<int> rand;
    std::int16_t kind_after;
    int frame;
    std::size_t effects;
  };
  // The first draw picks a frame, which kind 3 keeps: 9 becomes 4. Kinds 6, 10 and 16 replace it
  // with the second draw: 7 gives 3 for kind 6, -7 for a spawned 10 and 7 for 16, while 13 gives 5
  // for a 10 from a block. Fading to 12 starts at frame 0 whatever was drawn.
  const Case cases[] = {
      {"removal of kind 1 starts four effects", 1, 0, 1, {3, 1, 2, 3, 4, 5, 6}, 0, 3, 4},
      {"removal of kind 10 fades as 12", 10, 0, 1, {3}, 12, 0, 0},
      {"removal of kind 11 fades as 12", 11, 0, 0, {3}, 12, 0, 0},
      {"removal of kind 5 is at once", 5, 0, 0, {3}, 0, 3, 0},
      {"kind 10 from a block shows as 11", 0, 10, 0, {4, 13}, 11, 5, 0},
      {"kind 10 spawned starts late", 0, 10, 1, {4, 7}, 10, -7, 0},
      {"kind 6", 0, 6, 0, {4, 7}, 6, 3, 0},
      {"kind 16", 0, 16, 0, {4, 7}, 16, 7, 0},
      {"kind 3 keeps the first frame", 0, 3, 0, {9}, 3, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rand_values = {0};
    // The cell is not reset between cases; this call overwrites what the last one left.
    ASSERT_TRUE(map->set_ground_object(140, 240, 0, c.old_kind, 1));
    // Drops effects started by laying the old kind, so only those of the transition are counted.
    game.effects->clear();
    // Moves the clock on, so the start time checked below cannot be the one stamped by the first
    // call.
    at(now + 10);
    rand_values = c.rand;
    ASSERT_TRUE(map->set_ground_object(140, 240, 0, c.kind, c.spawned));
    const MapCell& g = cell(140, 240);
    EXPECT_EQ(g.ground_object_kind, c.kind_after);
    EXPECT_EQ(g.ground_object_frame, c.frame);
    EXPECT_EQ(g.ground_object_start_ms, static_cast<std::uint32_t>(now));
    EXPECT_EQ(effects().size(), c.effects);
  }
  EXPECT_FALSE(map->set_ground_object(99, 240, 0, 2, 1));
}

TEST_F(MapGroundTest, FishDriftsWithinItsRanges) {
  // The first draw goes to the frame, the other four to the drift. The first pair is shifted by
  // -8, so 0 and 15 give -8 and 7; the second by -3, so 0 and 6 give -3 and 3.
  rand_values = {0, 0, 15, 0, 6};
  ASSERT_TRUE(map->set_ground_object(140, 240, 0, 2, 1));
  const auto& drift = cell(140, 240).ground_object_drift;
  EXPECT_EQ(drift[0], -8);
  EXPECT_EQ(drift[1], 7);
  EXPECT_EQ(drift[2], -3);
  EXPECT_EQ(drift[3], 3);
}

}  // namespace
}  // namespace qm::test
