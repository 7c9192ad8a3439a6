// Sprite residency with a fake clock, a settable memory tier and sheets that
// record when they are queued or unloaded: the idle sweep's limits, the keys
// the preload asks for and the game object's two watchdog jobs.
#include "client/core/engine_glue/sprite_residency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/windows/mounts/mount_data.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::net;

// A test passes the tag along with the sheet; it isn't derived from the table that holds it. The
// tag given to a sheet must therefore match the table it is stored in, or the log comparisons
// point at the wrong table.
enum class Table { Sprites, Tiles, Effects, Equipment };

// One `load_async` call. Whole logs are compared with `==`, so a wrong table, a wrong key, a wrong
// bleed flag and a wrong order each fail a test.
struct Queued {
  Table table;
  std::int64_t key;
  bool bleed;
  bool operator==(const Queued& other) const {
    return table == other.table && key == other.key && bleed == other.bleed;
  }
};

// GoogleTest uses this to print a log that doesn't match. The table appears as its position in the
// enum, so an equipment entry starts with 3.
std::ostream& operator<<(std::ostream& out, const Queued& q) {
  return out << "{" << static_cast<int>(q.table) << ", " << q.key << ", " << q.bleed << "}";
}

// A sheet with settable residency state that logs its queue requests.
class ResidentSprite : public qm::test::RecordingSprite {
 public:
  // `log` may be null for sheets whose queue requests don't matter, as in the sweep tests. The
  // pointer isn't owned, so the vector must still exist whenever the sheet is queued.
  ResidentSprite(std::vector<Queued>* log, Table table, std::int64_t key)
      : log_(log), table_(table), key_(key) {}
  // Only logs; `loaded` is left as it was. Sheets start as loaded and the preload tests still
  // expect them in the log, so a request is made for a sheet whatever its residency.
  void load_async(bool bleed) override {
    if (log_ != nullptr) log_->push_back({table_, key_, bleed});
  }
  // Clearing `loaded` makes a second sweep pass the sheet by, as a real unload would. A test that
  // sweeps the same sheet again has to set the flag back first.
  void unload() override {
    ++unloads;
    loaded = false;
  }
  bool is_loaded() const override { return loaded; }
  bool is_drawing() const override { return drawing; }
  std::uint32_t last_used_ms() const override { return last_used; }

  // The defaults describe a sheet the sweep may take: loaded, not drawing and last used at time 0.
  // Each test changes just the state it is about.
  bool loaded = true;
  bool drawing = false;
  std::uint32_t last_used = 0;
  int unloads = 0;

 private:
  std::vector<Queued>* log_;
  Table table_;
  std::int64_t key_;
};

// Dense tables: every key a wrong formula might reach holds a logging sheet.
class PreloadTables {
 public:
  PreloadTables() {
    // The range reaches past the highest key the tests expect, 40480 + 8 * (4 * 3 + 2) + 7 = 40599
    // for a mount. A missing sheet would hide a wrong key, because absent keys are skipped without
    // a trace.
    for (std::int64_t key = 0; key < 60000; ++key) {
      sprites.set(key, new ResidentSprite(&log, Table::Sprites, key));
    }
    // Covers the female equipment keys as well, which start at 10000 and reach 11300 for display
    // 100.
    for (std::int64_t key = 0; key < 14000; ++key) {
      equipment.set(key, new ResidentSprite(&log, Table::Equipment, key));
    }
  }
  // The order of the four pointers is fixed: sprites, tiles, effects, equipment. They point into
  // this object, so the result must not outlive it.
  ResidencyTables tables() { return {&sprites, &tiles, &effects, &equipment}; }
  // Keeps the order of the requests, so comparing the result with a list checks the queue order as
  // well as the keys.
  std::vector<std::int64_t> keys(Table table) const {
    std::vector<std::int64_t> out;
    for (const Queued& q : log) {
      if (q.table == table) out.push_back(q.key);
    }
    return out;
  }

  // Declared before the tables and so destroyed after them: the sheets' pointers to the log stay
  // valid while the tables are torn down.
  std::vector<Queued> log;
  SpriteTable sprites;
  SpriteTable tiles;
  SpriteTable effects;
  SpriteTable equipment;
};

using Block = std::array<std::uint8_t, kAppearanceBytes>;

// Stores the low byte first. The cast to unsigned before the shift keeps negative values well
// defined: -4 becomes 0xFC, 0xFF.
void put_i16(Block& block, std::size_t offset, std::int16_t value) {
  block[offset] = static_cast<std::uint8_t>(value & 0xFF);
  block[offset + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
}

// Hair 3, underwear 2, and layers that exercise every skip rule.
Block sample_block(std::uint8_t skip_first_layer) {
  // Starting from zero means that every layer not set below has a present word of 0 and gives no
  // key.
  Block block{};
  block[0] = 3;
  block[2] = 2;
  // A non-zero value drops the layer at offset 32 and no other: with 1 the equipment list loses
  // its 91 and keeps the rest.
  block[8] = skip_first_layer;
  // A layer is two words, present and then display id. This one gives equipment key 13 * 7 = 91.
  put_i16(block, 32, 1);  // present, display 7
  put_i16(block, 34, 7);
  // Display 0 is a valid id and gives key 0; it must not be mistaken for an empty layer.
  put_i16(block, 36, 1);  // present, display 0
  put_i16(block, 38, 0);
  // The display id is set although the layer is absent, so a preload that ignored the present word
  // would show up as key 13 * 9 = 117.
  put_i16(block, 40, 0);  // not present
  put_i16(block, 42, 9);
  // Present alone isn't enough: the display id of -1 must give no key.
  put_i16(block, 44, 1);  // present, no display id
  put_i16(block, 46, -1);
  // Offset 56 is queued before 28, 48 and 52, so 1300 comes ahead of 65 and 26 in the expected
  // lists. Walking the block by rising offset would fail there.
  put_i16(block, 56, 2);  // present, display 100
  put_i16(block, 58, 100);
  put_i16(block, 28, 1);  // present, display 5
  put_i16(block, 30, 5);
  // Present means greater than zero, not merely non-zero. Taken as present, this layer would add
  // key 13 * 11 = 143.
  put_i16(block, 48, -4);  // negative present word
  put_i16(block, 50, 11);
  put_i16(block, 52, 1);  // present, display 2
  put_i16(block, 54, 2);
  return block;
}

// ---------------------------------------------------------------- sweep

struct SweepCase {
  int tier;
  std::uint32_t age_ms;
  bool unloaded;
};

TEST(SpriteResidencySweep, IdleLimitByMemoryTier) {
  // The limit is 30000 ms for tier 0 and below, 180000 for tier 1 and 600000 from tier 2 up, and a
  // sheet exactly at its limit stays. The last two rows use ages that the next lower tier would
  // already unload.
  const std::vector<SweepCase> cases{
      {0, 30000, false},   {0, 30001, true},    {-3, 30001, true},   {-3, 30000, false},
      {1, 180000, false},  {1, 180001, true},   {2, 600000, false},  {2, 600001, true},
      {7, 600000, false},  {7, 600001, true},   {1, 30001, false},   {2, 180001, false},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE("tier " + std::to_string(c.tier) + " age " + std::to_string(c.age_ms));
    SpriteTable sprites;
    auto* sheet = new ResidentSprite(nullptr, Table::Sprites, 1);
    sprites.set(1, sheet);
    // Larger than the greatest age in the table, so `last_used` doesn't wrap here; wrapping has
    // its own test.
    const std::uint32_t now = 5000000;
    sheet->last_used = now - c.age_ms;
    // Tables may be null and the keep rule may be empty; the sweep has to cope with both.
    unload_idle_sprites({&sprites, nullptr, nullptr, nullptr}, c.tier, now, {});
    EXPECT_EQ(sheet->unloads, c.unloaded ? 1 : 0);
  }
}

TEST(SpriteResidencySweep, AgeIsAWrappingThirtyTwoBitDifference) {
  SpriteTable sprites;
  auto* recent = new ResidentSprite(nullptr, Table::Sprites, 1);
  auto* old = new ResidentSprite(nullptr, Table::Sprites, 2);
  sprites.set(1, recent);
  sprites.set(2, old);
  // In 32 bits, 10 - 0xFFFFF000 is 4106 ms, under the 30000 ms limit, while the older sheet comes
  // to 65546 ms and goes. A signed or wider subtraction would give a negative age, and a plain
  // "now is smaller" test would misjudge one of the two.
  recent->last_used = 0xFFFFF000u;  // 4096 + 10 ms before the clock wrapped to 10
  old->last_used = 0xFFFF0000u;     // 65536 + 10 ms before
  unload_idle_sprites({&sprites, nullptr, nullptr, nullptr}, 0, 10, {});
  EXPECT_EQ(recent->unloads, 0);
  EXPECT_EQ(old->unloads, 1);
}

TEST(SpriteResidencySweep, DrawingAndUnloadedSheetsAreLeftAlone) {
  SpriteTable sprites;
  auto* drawing = new ResidentSprite(nullptr, Table::Sprites, 1);
  auto* unloaded = new ResidentSprite(nullptr, Table::Sprites, 2);
  // Both sheets have an age of 1000000 ms, far past the limit, so nothing but the drawing and
  // loaded flags can save them.
  drawing->drawing = true;
  unloaded->loaded = false;
  sprites.set(1, drawing);
  sprites.set(2, unloaded);
  // A key may hold a null sheet, and the sweep must step over it.
  sprites.set(3, nullptr);
  unload_idle_sprites({&sprites, nullptr, nullptr, nullptr}, 0, 1000000, {});
  EXPECT_EQ(drawing->unloads, 0);
  EXPECT_TRUE(drawing->loaded);
  EXPECT_EQ(unloaded->unloads, 0);
}

TEST(SpriteResidencySweep, SweepsSpriteTileAndEffectTablesButNotEquipment) {
  SpriteTable sprites, tiles, effects, equipment;
  auto* sprite = new ResidentSprite(nullptr, Table::Sprites, 5);
  auto* tile = new ResidentSprite(nullptr, Table::Tiles, 5);
  // Kept and unkept effect sheets have the same age, so the answer of the keep rule is the sole
  // difference between them.
  auto* kept_effect = new ResidentSprite(nullptr, Table::Effects, 3384);
  auto* effect = new ResidentSprite(nullptr, Table::Effects, 3383);
  auto* equip = new ResidentSprite(nullptr, Table::Equipment, 5);
  sprites.set(5, sprite);
  tiles.set(5, tile);
  effects.set(3384, kept_effect);
  effects.set(3383, effect);
  equipment.set(5, equip);
  std::vector<std::int32_t> asked;
  unload_idle_sprites({&sprites, &tiles, &effects, &equipment}, 0, 1000000,
                      [&](std::int32_t key) {
                        asked.push_back(key);
                        return key == 3384;
                      });
  EXPECT_EQ(sprite->unloads, 1);
  EXPECT_EQ(tile->unloads, 1);
  EXPECT_EQ(effect->unloads, 1);
  EXPECT_EQ(kept_effect->unloads, 0);
  EXPECT_EQ(equip->unloads, 0);
  // The keep rule is only asked about effect sheets.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::int32_t>{3383, 3384}));
}

// ---------------------------------------------------------------- player keys

struct PlayerKeysCase {
  const char* name;
  std::int16_t type;
  std::uint8_t skip_first_layer;
  std::vector<std::int64_t> sprites;
  std::vector<std::int64_t> equipment;
};

TEST(SpriteResidencyPreload, ExactKeysForOneAppearanceBlock) {
  // From the female row: body keys follow the same formula as for men, 500 + 120 * 4 = 980, while
  // hair, underwear and equipment are shifted by 10000, giving 1645 + 10000 = 11645 and 91 + 10000
  // = 10091.
  const std::vector<PlayerKeysCase> cases{
      // Body 500 + 120 * (type - 1) + direction; hair at 1600 + 15 * 3, underwear
      // at 1400 + 15 * 2; equipment 13 * display in layer order 32 36 40 44 56 28 48 52.
      {"male", 2, 0, {620, 621, 622, 623, 624, 625, 626, 627, 1645, 1430}, {91, 0, 1300, 65, 26}},
      {"male skipping the first layer", 3, 1,
       {740, 741, 742, 743, 744, 745, 746, 747, 1645, 1430}, {0, 1300, 65, 26}},
      {"female", 5, 0, {980, 981, 982, 983, 984, 985, 986, 987, 11645, 11430},
       {10091, 10000, 11300, 10065, 10026}},
  };
  for (const PlayerKeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreloadTables t;
    const Block block = sample_block(c.skip_first_layer);
    preload_player_sprites(t.tables(), c.type, block.data(), 1, true);
    EXPECT_EQ(t.keys(Table::Sprites), c.sprites);
    EXPECT_EQ(t.keys(Table::Equipment), c.equipment);
    // Guards the indexing below: with an empty log, `t.log[9]` would read outside the vector.
    ASSERT_FALSE(t.log.empty());
    // Each pose: body, hair and underwear, then the equipment layers.
    EXPECT_EQ(t.log[9].table, Table::Sprites);
    EXPECT_EQ(t.log[10].table, Table::Equipment);
    for (const Queued& q : t.log) EXPECT_TRUE(q.bleed);
  }
}

TEST(SpriteResidencyPreload, PosesAdvanceEveryKindOfKey) {
  PreloadTables t;
  const Block block = sample_block(0);
  // From one pose to the next the body key moves by 8, one per direction, while hair, underwear
  // and equipment move by 1: 500 becomes 508, 1645 becomes 1646 and 91 becomes 92.
  preload_player_sprites(t.tables(), 1, block.data(), 2, false);
  const std::vector<std::int64_t> sprites{500, 501, 502, 503, 504, 505, 506, 507, 1645, 1430,
                                          508, 509, 510, 511, 512, 513, 514, 515, 1646, 1431};
  EXPECT_EQ(t.keys(Table::Sprites), sprites);
  EXPECT_EQ(t.keys(Table::Equipment),
            (std::vector<std::int64_t>{91, 0, 1300, 65, 26, 92, 1, 1301, 66, 27}));
}

TEST(SpriteResidencyPreload, NothingForNoPosesOrNonPlayerTypes) {
  const Block block = sample_block(0);
  // The tables hold sheets where the body formula would land for these types, for example 500 +
  // 120 * 6 = 1220 for type 7. An empty log therefore means that the type was refused, not that
  // its keys were missing.
  const std::vector<std::pair<std::int16_t, int>> cases{{1, 0}, {1, -2}, {0, 5}, {7, 5},
                                                        {9, 5}, {10, 5}, {-1, 5}};
  for (const auto& [type, poses] : cases) {
    SCOPED_TRACE("type " + std::to_string(type) + " poses " + std::to_string(poses));
    PreloadTables t;
    preload_player_sprites(t.tables(), type, block.data(), poses, false);
    EXPECT_TRUE(t.log.empty());
  }
}

TEST(SpriteResidencyPreload, MissingKeysAreSkippedSilently) {
  SpriteTable sprites;
  std::vector<Queued> log;
  // Of the eight body keys 500 to 507, one has a sheet, one is null and the others are absent. The
  // equipment table is null too, although the block has layers that would look into it.
  sprites.set(503, new ResidentSprite(&log, Table::Sprites, 503));
  sprites.set(504, nullptr);
  const Block block = sample_block(0);
  preload_player_sprites({&sprites, nullptr, nullptr, nullptr}, 1, block.data(), 1, false);
  EXPECT_EQ(log, (std::vector<Queued>{{Table::Sprites, 503, false}}));
}

// ---------------------------------------------------------------- mounts

// A definition with only what the preload reads.
MountDef mount(std::int32_t first_key, std::int32_t animation_count) {
  MountDef def;
  def.sprite_base = first_key;
  def.animation_count = animation_count;
  return def;
}

struct MountCase {
  const char* name;
  MountDef def;
  bool female;
  std::vector<std::int32_t> animations;
  std::vector<std::int32_t> variants;
};

TEST(SpriteResidencyPreload, MountKeysByAnimationCountAndRider) {
  // Animations come from 0, 1, 2 and 4 as far as they lie below the count, so a count of 5 skips
  // 3. The rider picks one variant: 2 for men, 3 for women. With base 40240 and count 5, variant 4
  // of animation 4 starts at 40240 + 8 * (4 * 5 + 4) = 40432.
  const std::vector<MountCase> cases{
      {"animation count 3", mount(40000, 3), false, {0, 1, 2}, {0, 1, 2, 4}},
      {"animation count 5", mount(40240, 5), false, {0, 1, 2, 4}, {0, 1, 2, 4}},
      {"female rider", mount(40000, 3), true, {0, 1, 2}, {0, 1, 3, 4}},
      {"animation count 1", mount(40480, 1), false, {0}, {0, 1, 2, 4}},
      {"animation count 0", mount(40000, 0), false, {}, {}},
      {"no sprites", mount(-1, 3), false, {}, {}},
  };
  for (const MountCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreloadTables t;
    preload_mount_sprites(t.tables(), &c.def, c.female, false);
    std::vector<std::int64_t> expected;
    // Animation is the outer loop and variant the inner one, so the keys don't simply rise: for
    // base 40000 and count 3, animation 0 starts at 40000, 40024, 40048 and 40096 before animation
    // 1 begins at 40008.
    for (const std::int32_t animation : c.animations) {
      for (const std::int32_t variant : c.variants) {
        for (int direction = 0; direction < 8; ++direction) {
          expected.push_back(c.def.sprite_base + 8 * (variant * c.def.animation_count + animation) +
                             direction);
        }
      }
    }
    EXPECT_EQ(t.keys(Table::Sprites), expected);
  }
}

TEST(SpriteResidencyPreload, NoMountDefinitionQueuesNothing) {
  PreloadTables t;
  preload_mount_sprites(t.tables(), nullptr, false, false);
  EXPECT_TRUE(t.log.empty());
}

TEST(SpriteResidencyPreload, HugeMountKeysStayOutOfRangeInsteadOfWrapping) {
  PreloadTables t;
  // With this count, 8 * variant * count leaves the 32-bit range from variant 1 on, so keys have
  // to be computed in 64 bits. Even the smallest key, the base itself, lies far above the 60000
  // filled slots.
  const MountDef def = mount(0x7FFFFFF0, 0x7FFFFFFF);
  preload_mount_sprites(t.tables(), &def, true, false);
  EXPECT_TRUE(t.log.empty());
}

// Test mounts: type 3 has sprites at 40000 with 3 animations, type 24 at
// 40240, type 25 at 40480 (only reachable through the own player).
const MountDef* test_mount(int type) {
  // Static, because callers keep the returned pointer after the call. A mount with 3 animations
  // spans 5 * 3 * 8 = 120 keys and the bases are 240 apart, so a key tells which mount it belongs
  // to.
  static const MountDef three = mount(40000, 3);
  static const MountDef twenty_four = mount(40240, 3);
  static const MountDef twenty_five = mount(40480, 3);
  switch (type) {
    case 3: return &three;
    case 24: return &twenty_four;
    case 25: return &twenty_five;
    default: return nullptr;
  }
}

// Expected keys for a mount with 3 animations, in queue order; the 3 in the formula is that count
// and has to match the definitions in `test_mount`.
std::vector<std::int64_t> mount_keys(std::int64_t first, bool female) {
  std::vector<std::int64_t> keys;
  for (const int animation : {0, 1, 2}) {
    for (const int variant : {0, 1, female ? 3 : 2, 4}) {
      for (int direction = 0; direction < 8; ++direction) {
        keys.push_back(first + 8 * (variant * 3 + animation) + direction);
      }
    }
  }
  return keys;
}

// Separates mount keys from the riders' own: the body, hair and underwear keys of player types
// stay far below 40000, where the test mounts begin.
std::vector<std::int64_t> keys_at_or_above(const std::vector<std::int64_t>& keys,
                                           std::int64_t from) {
  std::vector<std::int64_t> out;
  for (const std::int64_t key : keys) {
    if (key >= from) out.push_back(key);
  }
  return out;
}

TEST(SpriteResidencyVisible, MountsFromBlocksOncePerMountAndRider) {
  PreloadTables t;
  Block male = sample_block(0);
  // Byte 26 holds the mount type. The rider's sex isn't in the block but follows from the object
  // type, which is why the female block is an exact copy.
  male[26] = 3;
  Block female = male;
  Block over = male;
  over[26] = 25;  // above 24: no mount
  VisiblePreload pass(t.tables(), &test_mount, false);
  pass.visit_object(1, male.data());
  pass.visit_object(4, female.data());
  // Type 2 is male like type 1 and rides the same mount, so this pair was already seen and must
  // add nothing.
  pass.visit_object(2, male.data());
  pass.visit_object(6, over.data());
  pass.finish(nullptr);
  std::vector<std::int64_t> expected = mount_keys(40000, false);
  const std::vector<std::int64_t> female_keys = mount_keys(40000, true);
  expected.insert(expected.end(), female_keys.begin(), female_keys.end());
  EXPECT_EQ(keys_at_or_above(t.keys(Table::Sprites), 40000), expected);
}

TEST(SpriteResidencyVisible, OwnSummonedMountComesAfterTheWindowsMounts) {
  struct Case {
    const char* name;
    bool summoned;
    std::int32_t mount;
    std::int16_t own_type;
    std::vector<std::int64_t> expected;
  };
  // The window rider is type 2, male, on mount 24. The own player of type 5 is female, hence
  // variant 3 in the keys that are appended after it.
  const std::vector<std::int64_t> window = mount_keys(40240, false);
  std::vector<std::int64_t> with_own = window;
  const std::vector<std::int64_t> own_female = mount_keys(40480, true);
  with_own.insert(with_own.end(), own_female.begin(), own_female.end());
  // The own mount comes from `OwnPlayerView`, not from byte 26, so the limit of 24 doesn't apply
  // and 25 is reachable. In the last row type 1 on mount 24 equals the window rider's mount and
  // sex, so nothing is added.
  const std::vector<Case> cases{
      {"summoned", true, 25, 5, with_own},
      {"not summoned", false, 25, 5, window},
      {"mount 0", true, 0, 5, window},
      {"same mount and rider as a window player", true, 24, 1, window},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreloadTables t;
    Block block{};
    block[26] = 24;
    const Block own_block{};
    VisiblePreload pass(t.tables(), &test_mount, false);
    pass.visit_object(2, block.data());
    const OwnPlayerView own{c.own_type, own_block.data(), c.summoned, c.mount};
    pass.finish(&own);
    EXPECT_EQ(keys_at_or_above(t.keys(Table::Sprites), 40000), c.expected);
  }
}

TEST(SpriteResidencyVisible, NpcTypesOnceEachInFirstSeenOrder) {
  PreloadTables t;
  const Block block{};
  VisiblePreload pass(t.tables(), &test_mount, true);
  // Types 7 to 9 and those at or below 0 queue nothing, and the second 12 and 10 are repeats. That
  // leaves 12, 10 and 150, with type 12 starting at 16440 + 56 * 12 = 17112.
  for (const std::int16_t type : {12, 7, 10, 12, 8, 9, 0, -5, 10, 150}) {
    pass.visit_object(type, block.data());
  }
  pass.finish(nullptr);
  std::vector<std::int64_t> expected;
  for (const std::int64_t type : {12, 10, 150}) {
    for (int j = 0; j < 56; ++j) expected.push_back(16440 + 56 * type + j);
  }
  EXPECT_EQ(t.keys(Table::Sprites), expected);
  for (const Queued& q : t.log) EXPECT_TRUE(q.bleed);
}

TEST(SpriteResidencyVisible, OthersGetFivePosesTheOwnPlayerThirteen) {
  PreloadTables t;
  const Block block{};
  VisiblePreload pass(t.tables(), &test_mount, false);
  pass.visit_object(1, block.data());
  // Marks where the own player's requests begin. This works because `visit_object` queues a
  // player's sheets at once instead of waiting for `finish`.
  const std::size_t other_count = t.log.size();
  std::vector<std::int64_t> other_bodies;
  for (const std::int64_t key : t.keys(Table::Sprites)) {
    // Type 1 bodies fill 500 to 619, which is 15 poses of 8 directions, so even the thirteenth
    // pose, ending at 603, stays inside the filter.
    if (key >= 500 && key < 620) other_bodies.push_back(key);
  }
  ASSERT_EQ(other_bodies.size(), 5u * 8u);
  EXPECT_EQ(other_bodies.back(), 500 + 8 * 4 + 7);
  EXPECT_GT(other_count, 0u);

  const OwnPlayerView own{1, block.data(), false, 0};
  pass.finish(&own);
  std::vector<std::int64_t> own_bodies;
  // The own player has the type of the visited one, and its first five poses are queued again:
  // player keys aren't checked for repeats the way mounts and NPC types are.
  for (std::size_t i = other_count; i < t.log.size(); ++i) {
    const std::int64_t key = t.log[i].key;
    if (t.log[i].table == Table::Sprites && key >= 500 && key < 620) own_bodies.push_back(key);
  }
  ASSERT_EQ(own_bodies.size(), 13u * 8u);
  EXPECT_EQ(own_bodies.back(), 500 + 8 * 12 + 7);
}

TEST(SpriteResidencyVisible, OwnPlayerWithoutABodyModelGetsNoPlayerKeys) {
  PreloadTables t;
  const Block block{};
  VisiblePreload pass(t.tables(), &test_mount, false);
  // As a window object type 12 would queue keys from 17112 on, and those sheets exist here. As the
  // own player it must queue neither these nor any body keys.
  const OwnPlayerView own{12, block.data(), false, 0};
  pass.finish(&own);
  EXPECT_TRUE(t.log.empty());
}

// ---------------------------------------------------------------- game object

class GameResidencyTest : public ::testing::Test {
 protected:
  // The view switch is global and outlives a test, so it is set both before and after each one.
  // The pivot lies close to the coordinates the tests use for their objects.
  GameResidencyTest() {
    map3d::set_view_active(false);
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
  }
  ~GameResidencyTest() override {
    // `kept_visited_maps` returns a reference to a global, which the tests set to choose the
    // memory tier. It has to be put back, or the tier of one test would leak into the next.
    map3d::kept_visited_maps() = -1;
    map3d::set_view_active(false);
    game.mount_state = {};
  }
  // The sheet is returned so that a test can set its age and flags after the table has received
  // it.
  ResidentSprite* add(SpriteTable& table, Table tag, std::int64_t key) {
    auto* sheet = new ResidentSprite(&log, tag, key);
    table.set(key, sheet);
    return sheet;
  }
  // Objects go in through `update_object`, so the preload finds them in the map data just as it
  // would find objects from a view block.
  void place(std::uint16_t id, int x, int y, std::int16_t type, const Block& block) {
    const std::array<std::uint8_t, 70> status{};
    game.map_data->update_object(id, x, y, type, 0, block.data(), status.data(), "p", 0, -1,
                                 kFromViewBlock);
  }

  qm::test::SettingsHome home;
  qm::test::FakeClock clock;
  qm::test::TestGame game;
  std::vector<Queued> log;
};

TEST_F(GameResidencyTest, SweepUsesTheGameClockAndTier) {
  map3d::kept_visited_maps() = 0;
  auto* kept = add(game.sprites, Table::Sprites, 1);
  auto* gone = add(game.sprites, Table::Sprites, 2);
  auto* drawing = add(game.tile_sprites, Table::Tiles, 3);
  clock.advance(100000);
  // Read after the advance; the ages below are relative to this value, and the two sheets sit one
  // millisecond apart around the tier 0 limit.
  const auto now = static_cast<std::uint32_t>(clock.now());
  kept->last_used = now - 30000;
  gone->last_used = now - 30001;
  drawing->last_used = 0;
  drawing->drawing = true;
  game.unload_idle_sprites();
  EXPECT_EQ(kept->unloads, 0);
  EXPECT_EQ(gone->unloads, 1);
  EXPECT_EQ(drawing->unloads, 0);

  map3d::kept_visited_maps() = 1;
  // Without this the sheet would survive merely because it counts as unloaded. Loaded again, its
  // age of 30001 ms is tested against the 180000 ms limit of tier 1.
  gone->loaded = true;
  gone->unloads = 0;
  game.unload_idle_sprites();
  EXPECT_EQ(gone->unloads, 0);
}

// The sweep asks the high-definition spell rule: spell 12's loaded sheets stay
// while the player knows the spell and go like any other once it does not.
TEST_F(GameResidencyTest, SweepKeepsLearnedHdSpellSheets) {
  qm::test::TempDir dir;
  qm::test::RecordingSpriteFactory factory{dir.path()};
  qm::shared::sprite::set_sprite_factory(&factory);
  std::filesystem::create_directories(dir.path() / "effects/spells_hd");
  qm::test::write_test_archive(dir.path(), "effects/spells_hd/s012.vrn", 2);
  const auto list = dir.path() / "effects/spells_hd/spells_hd.json";
  std::ofstream(list) << R"({"spells": {"12": {"n": 1, "parts": [{"frames": [[1, 0, 1]]}]}}})";
  {
    // The definitions go through a scratch table, leaving keys 3384 to 3386 of the game's table
    // free for sheets that count their unloads. The sweep still sees the definitions, because they
    // are kept outside the table.
    SpriteTable scratch;
    ASSERT_EQ(spell_hd::load_definitions(scratch), 1);
  }
  map3d::kept_visited_maps() = 0;
  auto* first = add(game.effect_sprites, Table::Effects, 3384);
  auto* second = add(game.effect_sprites, Table::Effects, 3385);
  // Same age and table as the two before it, but outside the sheets of spell 12, so knowing the
  // spell doesn't protect it.
  auto* beyond = add(game.effect_sprites, Table::Effects, 3386);
  clock.advance(100000);
  CPlayer own;
  own.spells_known[12] = 1;
  game.player = &own;
  game.unload_idle_sprites();
  EXPECT_EQ(first->unloads, 0);
  EXPECT_EQ(second->unloads, 0);
  EXPECT_EQ(beyond->unloads, 1);

  own.spells_known[12] = 0;
  game.unload_idle_sprites();
  // `own` is a local object, so the game must let go of it before the test ends.
  game.player = nullptr;
  EXPECT_EQ(first->unloads, 1);
  EXPECT_EQ(second->unloads, 1);

  // Definitions and factory are shared by the whole process, and the factory is a local object.
  // The definitions are loaded again without the list, then the factory pointer is dropped before
  // its target is destroyed.
  std::filesystem::remove(list);
  spell_hd::load_definitions(game.effect_sprites);
  qm::shared::sprite::set_sprite_factory(nullptr);
}

TEST_F(GameResidencyTest, TierZeroPreloadsNothing) {
  // All 120 body keys of type 1 exist, but a window player gets five poses, hence 40 requests at
  // tier 1. Hair and underwear would need keys 1600 and 1400, which have no sheet here.
  for (std::int64_t key = 500; key < 620; ++key) add(game.sprites, Table::Sprites, key);
  place(1, 110, 110, 1, Block{});
  map3d::kept_visited_maps() = 0;
  game.preload_visible_sprites();
  EXPECT_TRUE(log.empty());
  map3d::kept_visited_maps() = 1;
  game.preload_visible_sprites();
  EXPECT_EQ(log.size(), 5u * 8u);
}

TEST_F(GameResidencyTest, NoMapNoPreload) {
  add(game.sprites, Table::Sprites, 500);
  game.map_data.reset();
  // A tier that allows preloading, so the missing map is what stops it.
  map3d::kept_visited_maps() = 3;
  game.preload_visible_sprites();
  EXPECT_TRUE(log.empty());
}

TEST_F(GameResidencyTest, WindowInStorageOrderThenOwnPlayerWithBleed) {
  map3d::kept_visited_maps() = 3;
  // The active view is what sets the bleed flag in each expected entry.
  map3d::set_view_active(true);
  // One sheet per type reduces each object to a single log entry, which makes the log read as the
  // order in which objects were visited.
  add(game.sprites, Table::Sprites, 500);  // type 1, pose 0, direction 0
  add(game.sprites, Table::Sprites, 620);  // type 2
  add(game.sprites, Table::Sprites, 740);  // type 3
  add(game.sprites, Table::Sprites, 16440 + 56 * 11);
  // Row by row: (105, 101) comes before (101, 102).
  place(1, 101, 102, 2, Block{});
  place(2, 105, 101, 3, Block{});
  place(3, 103, 103, 11, Block{});
  CPlayer own;
  own.player_type = 1;
  game.player = &own;
  game.preload_visible_sprites();
  game.player = nullptr;
  EXPECT_EQ(log, (std::vector<Queued>{{Table::Sprites, 740, true},
                                      {Table::Sprites, 620, true},
                                      {Table::Sprites, 16440 + 56 * 11, true},
                                      {Table::Sprites, 500, true}}));
}

TEST_F(GameResidencyTest, ObjectTypesSevenToNineAndMountTwentyFivePreloadNothing) {
  map3d::kept_visited_maps() = 1;
  // A full table means that a key computed for types 7 to 9 or for their mount would be logged
  // instead of being skipped as missing.
  for (std::int64_t key = 0; key < 60000; ++key) add(game.sprites, Table::Sprites, key);
  Block mounted{};
  mounted[26] = 25;
  place(1, 101, 101, 7, mounted);
  place(2, 102, 101, 8, mounted);
  place(3, 103, 101, 9, mounted);
  game.preload_visible_sprites();
  EXPECT_TRUE(log.empty());
  // A player type does queue its own body, hair and underwear, so the log may fill now, but mount
  // 25 in a block must still add nothing at 40000 or above.
  place(4, 104, 101, 1, mounted);
  game.preload_visible_sprites();
  for (const Queued& q : log) EXPECT_LT(q.key, 40000);
}

}  // namespace
