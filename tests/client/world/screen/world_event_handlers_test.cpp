// World events, appear/leave, ground objects, the spectator shift and the
// warehouse take-out, each fed crafted message bytes.
#include "client/world/screen/world_event_handlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"

namespace {

using world_events::ScreenSide;

// Map window origin for the fixture. The tiles the tests fill lie a little past it in both
// directions, while 10, 10 in the label test lies outside the window.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;

// A message of `size` bytes with the fields set little-endian.
class Bytes {
 public:
  // Zero-filled, so a field that a test leaves out is sent as 0.
  explicit Bytes(std::size_t size) : b_(size, 0) {}
  // Fields past the end are dropped, so short fixtures use the same builders.
  Bytes& u8(std::size_t at, std::uint8_t v) {
    if (at < b_.size()) b_[at] = v;
    return *this;
  }
  // Goes through u8 twice, so a field that straddles the end keeps only its low byte. In a 15-byte
  // message the word at 14 loses byte 15.
  Bytes& u16(std::size_t at, std::uint16_t v) {
    u8(at, static_cast<std::uint8_t>(v));
    return u8(at + 1, static_cast<std::uint8_t>(v >> 8));
  }
  Bytes& u32(std::size_t at, std::uint32_t v) {
    u16(at, static_cast<std::uint16_t>(v));
    return u16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  // Writes neither a length nor a terminator, and a long text runs on into the fields after it.
  // Set those fields later in the chain if they must survive.
  Bytes& text(std::size_t at, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) u8(at + i, static_cast<std::uint8_t>(s[i]));
    return *this;
  }
  const std::uint8_t* data() const { return b_.data(); }
  std::size_t size() const { return b_.size(); }

 private:
  std::vector<std::uint8_t> b_;
};

// Shared header of the world events: id at 0, type at 4, tile at 6 and 8, then three words at 10,
// 12 and 14 whose meaning depends on the type. For volleys and casts v and w are the target tile;
// for items and labels v is the item id, and a 32-bit field at 12 covers both w and kind, so
// callers write it afterwards. A size too small for a field just cuts it off, and negative numbers
// travel as their 16-bit pattern.
Bytes world_event(std::size_t size, std::uint16_t type, int x, int y, int v, int w, int kind) {
  Bytes m(size);
  m.u32(0, world_events::kMsgWorldEvent).u16(4, type);
  m.u16(6, static_cast<std::uint16_t>(x)).u16(8, static_cast<std::uint16_t>(y));
  m.u16(10, static_cast<std::uint16_t>(v)).u16(12, static_cast<std::uint16_t>(w));
  m.u16(14, static_cast<std::uint16_t>(kind));
  return m;
}

// Feeds raw bytes to the handlers and reads the outcome from map cells, effect slots and floating
// texts. The hooks, the effect name table, the clock source and the settings outlive a single
// test, so the constructor puts them into a known state. A test that needs a local player points
// game.player at the member itself.
class WorldEventTest : public ::testing::Test {
 protected:
  WorldEventTest() {
    // The clock stands still at `now`, so tests can compare time stamps exactly.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    game.effects->clear();
    side.texts = &texts;
    // The hooks are shared by all tests, and the lambdas put there capture test locals. One left
    // behind would be called with dangling references.
    world_events::hooks() = {};
    world_events::effect_name_table().clear();
    // Set for each test because NpcCastTexts ends with it switched off.
    ConfigManager::get().interface.showNpcCastText = true;
  }
  ~WorldEventTest() override {
    // `player` is declared after `game` and so is destroyed first; without this the game would be
    // torn down holding a pointer to a dead player.
    game.player = nullptr;
    world_events::hooks() = {};
    world_events::effect_name_table().clear();
    // The installed clock lambda captures this fixture, so it must not outlive it.
    qm::shared::set_time_ms_source({});
  }

  // Copies the used slots in slot order, so the result stays valid after the effects are cleared
  // and index 0 is the lowest used slot.
  std::vector<CEffect> effects() const {
    std::vector<CEffect> out;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      if (const CEffect* e = game.effects->slot(i)) out.push_back(*e);
    }
    return out;
  }

  // Puts an object on the map directly, without an appear message. The status goes into appearance
  // byte 17, which decides between the two text kinds in NpcCastTexts.
  void place(std::uint16_t id, int x, int y, std::uint16_t type, const std::string& name,
             std::uint8_t status = 0) {
    std::array<std::uint8_t, kMapDrawingBytes> drawing{};
    std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
    appearance[17] = status;
    ASSERT_TRUE(game.map_data->update_object(id, x, y, type, 1, drawing.data(), appearance.data(),
                                             name, 0, 0, 0, 0, 0, 0, -1, 0, true));
  }

  void feed(const Bytes& m) { world_events::on_world_event(game, side, m.data(), m.size()); }

  std::int64_t now = 50000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Declared before `side`, which keeps a pointer to it.
  FloatingTextList texts;
  ScreenSide side;
  CPlayer player;
};

TEST_F(WorldEventTest, ShortMessagesChangeNothing) {
  // 15 bytes of an otherwise valid volley; then a null message.
  const Bytes volley = world_event(15, world_events::kEventVolley, 110, 210, 111, 211, 3);
  feed(volley);
  // The null message claims 64 bytes, so a length check alone would let it through.
  world_events::on_world_event(game, side, nullptr, 64);
  EXPECT_TRUE(effects().empty());
}

TEST_F(WorldEventTest, ItemRecordsFillTheGroundItem) {
  Bytes m = world_event(63, world_events::kEventItemPresent, 110, 210, 321, 0, 0);
  // The count is 32 bits wide and covers bytes 12 to 15, where world_event has already written w
  // and kind, so it has to be set after them.
  m.u32(12, 7).u8(16, 0xA1).u8(18, 0xA2);
  // Each byte from 20 to 60 holds its own offset, so an expected value below names the message
  // byte it came from.
  for (std::size_t at = 20; at < 61; ++at) m.u8(at, static_cast<std::uint8_t>(at));
  m.u16(61, 900);
  feed(m);
  const MapCell* cell = game.map_data->cell_at(110, 210);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ground_item_id, 321);
  const auto& r = cell->ground_item;
  EXPECT_EQ(r[0], 7) << "count";
  // The count fills only the first of eight leading entries.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], 0);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(r[8 + i], 20 + i) << "u16 words from byte 20";
  EXPECT_EQ(r[24], 0xA1);
  EXPECT_EQ(r[25], 0xA2);
  // From here to entry 50 the record is one unbroken run, each entry holding the message byte ten
  // places further on: entry 26 is byte 36, entry 32 is byte 42, entry 50 is byte 60.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(r[26 + i], 36 + i);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(r[32 + i], 42 + i);
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(r[38 + i], 48 + i);
  EXPECT_TRUE(effects().empty()) << "only a dropped item 90 sparkles";
}

TEST_F(WorldEventTest, ANegativeCountIsZeroAndDroppedItem90Sparkles) {
  Bytes m = world_event(63, world_events::kEventItemDropped, 111, 211, 90, 0, 0);
  // As a signed 32-bit number this is -16. Without the clamp its low byte, 0xF0, would turn up in
  // the record.
  m.u32(12, 0xFFFFFFF0u);
  feed(m);
  const MapCell* cell = game.map_data->cell_at(111, 211);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ground_item_id, 90);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cell->ground_item[static_cast<std::size_t>(i)], 0);
  // The map adds its own drop effects in pixels; ours is on the tile.
  const auto fx = effects();
  // No exact count is asked for, since the map's own effects are in the list too. The test relies
  // on the sparkle taking the lowest slot.
  ASSERT_FALSE(fx.empty());
  EXPECT_EQ(fx[0].type, 4);
  EXPECT_EQ(fx[0].src_x, 111);
  EXPECT_EQ(fx[0].src_y, 211);
  EXPECT_EQ(fx[0].value, 1);
}

TEST_F(WorldEventTest, ItemEventsShorterThanTheirLastFieldAreIgnored) {
  // The last field is the word at 61, so 63 bytes are needed: 61 stops just before it and 62 cuts
  // it in half. Item 90 is used because a message accepted by mistake would also leave a sparkle.
  for (std::size_t size : {16u, 40u, 61u, 62u}) {
    const Bytes m = world_event(size, world_events::kEventItemDropped, 112, 212, 90, 0, 0);
    feed(m);
    EXPECT_EQ(game.map_data->cell_at(112, 212)->ground_item_id, 0) << size;
    EXPECT_TRUE(effects().empty()) << size;
  }
}

TEST_F(WorldEventTest, VolleyCountsAreClamped) {
  struct Case {
    int count;
    std::size_t fired;
  };
  // Counts are held to 1..12. -5 travels as 0xFFFB and must be read as signed: taken as unsigned
  // it would be a huge count and fire 12 instead of 1.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{7, 7}, Case{40, 12}}) {
    game.effects->clear();
    feed(world_event(16, world_events::kEventVolley, 105, 205, 120, 220, c.count));
    const auto fx = effects();
    ASSERT_EQ(fx.size(), c.fired) << c.count;
    for (std::size_t i = 0; i < fx.size(); ++i) {
      EXPECT_EQ(fx[i].type, 253);
      EXPECT_EQ(fx[i].dst_x, 120);
      EXPECT_EQ(fx[i].dst_y, 220);
      EXPECT_EQ(fx[i].value, 0) << "no player: far";
      // value2 numbers the shots of one volley from 0, in slot order.
      EXPECT_EQ(fx[i].value2, static_cast<int>(i));
    }
  }
}

// Nearness is measured from the player to the target tile, not to the source. At 122, 218 the
// player is two tiles from 120, 220 on both axes and counts as near; at 123 the x distance is
// three and the shot is far.
TEST_F(WorldEventTest, VolleyNearThePlayer) {
  player.tile_x = 122;
  player.tile_y = 218;
  game.player = &player;
  feed(world_event(16, world_events::kEventVolley, 105, 205, 120, 220, 1));
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0].value, 1);
  // Without this, index 0 would still be the first volley's effect.
  game.effects->clear();
  player.tile_x = 123;
  feed(world_event(16, world_events::kEventVolley, 105, 205, 120, 220, 1));
  EXPECT_EQ(effects()[0].value, 0);
}

TEST_F(WorldEventTest, LabelsNeed81BytesAndTheSameItem) {
  // A label is taken only when its item id matches the item lying on the tile, so the cell gets
  // item 77 first.
  game.map_data->cell_at(110, 210)->ground_item_id = 77;
  Bytes label = world_event(81, world_events::kEventItemLabel, 110, 210, 77, 0, 0);
  // The 70 letters start at byte 16 of an 81-byte message, so the builder drops the last five and
  // 65 arrive, filling the field with no terminator. The duration of 60000 is above the limit and
  // comes out as 15000.
  label.u32(12, 60000).text(16, std::string(70, 'n'));
  const Bytes short_label = [&] {
    Bytes m = world_event(80, world_events::kEventItemLabel, 110, 210, 77, 0, 0);
    m.text(16, "short");
    return m;
  }();
  // The two rejected labels go first, while the cell's label is still empty; after the valid one a
  // wrong acceptance would be harder to tell apart.
  feed(short_label);
  EXPECT_EQ(game.map_data->cell_at(110, 210)->item_label, "");
  Bytes other_item = label;
  other_item.u16(10, 78);
  feed(other_item);
  EXPECT_EQ(game.map_data->cell_at(110, 210)->item_label, "");
  feed(label);
  const MapCell* cell = game.map_data->cell_at(110, 210);
  EXPECT_EQ(cell->item_label, std::string(65, 'n'));
  EXPECT_EQ(cell->item_label_start_ms, 50000u);
  EXPECT_EQ(cell->item_label_duration_ms, 15000);
  // Outside the window: nothing read, nothing written.
  feed(world_event(81, world_events::kEventItemLabel, 10, 10, 77, 0, 0));
}

TEST_F(WorldEventTest, CastKind257IsATileMarkerOnly) {
  feed(world_event(20, world_events::kEventCast, 101, 201, 102, 202, 257));
  feed(world_event(20, world_events::kEventCast, 101, 201, 103, 203, 257));
  // One marker on the source tile, drawn above it; the target plays no part.
  const std::vector<CEffect> all = effects();
  // Both casts share a source tile and differ in target, yet a single marker remains.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].type, 257);
  // Markers are placed in pixels at 32 per tile: x is 101 * 32 = 3232, y is 201 * 32 - 35 = 6397.
  EXPECT_EQ(all[0].x, 101 * 32);
  EXPECT_EQ(all[0].y, 201 * 32 - 35);
}

TEST_F(WorldEventTest, CastKind150GoesToTheLevelUpCheckFirst) {
  bool handled = true;
  // The hook's answer decides: true means the cast was dealt with and no ordinary effect is added,
  // false lets it go on. The lambda holds `handled` by reference, so changing the variable below
  // changes the answer.
  world_events::hooks().level_up_effect = [&](int, int) { return handled; };
  feed(world_event(18, world_events::kEventCast, 101, 201, 102, 202, 150));
  EXPECT_TRUE(effects().empty());
  handled = false;
  feed(world_event(18, world_events::kEventCast, 101, 201, 102, 202, 150));
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0].type, 150);
}

TEST_F(WorldEventTest, CastAsksTheHighDefinitionEffectsWithTheVariant) {
  std::vector<int> variants;
  std::vector<bool> flags;
  world_events::hooks().hd_effect_kind = [&](int kind, int variant) {
    variants.push_back(variant);
    return kind + 1000;
  };
  // True only for 1040, which is kind 40 after the hook above has added 1000, so the converted
  // kind must be the one passed on.
  world_events::hooks().hd_effect_cast = [](int hd, int, int, int, int) { return hd == 1040; };
  world_events::hooks().swap_effect_suppression = [&](bool on) {
    flags.push_back(on);
    return false;
  };
  Bytes with_variant = world_event(20, world_events::kEventCast, 101, 201, 102, 202, 40);
  // The parameter is the word at 16 and the variant the word at 18.
  with_variant.u16(16, 9).u16(18, 3);
  feed(with_variant);
  // One byte short of a whole variant, so the handler passes -1 instead of a half-read number.
  feed(world_event(19, world_events::kEventCast, 101, 201, 102, 202, 40));
  EXPECT_EQ(variants, (std::vector<int>{3, -1}));
  // Each cast calls the suppression hook twice, first on and then off, so nothing stays suppressed
  // for later effects.
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));
  // Kind 40 keeps the parameter as its value (some kinds replace it).
  const auto fx = effects();
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0].value, 9) << "the parameter";
  EXPECT_EQ(fx[0].dst_x, 102);
}

TEST_F(WorldEventTest, NpcCastTexts) {
  player.name = "Hero";
  game.player = &player;
  // The spell is looked up by the cast kind less 100: kind 120 finds entry 20, and kind 121 finds
  // entry 21, which is empty.
  game.magic_table[20] = std::make_unique<CMagic>();
  game.magic_table[20]->name = "Fire Ball";
  // Indexed by the message's parameter, and it wins over the spell name: with parameter 33 the
  // text is "Howl" and not "Fire Ball!".
  world_events::effect_name_table()[33] = "Howl";
  place(12001, 110, 210, 40, "Orc");
  // Status 1 gives this caster text kind 2 where the plain one gets 1. The name listed in
  // marker_names below has the same result without the status.
  place(12002, 111, 210, 40, "Lich", 1);
  place(5, 112, 210, 1, "Other");
  // Carries the local player's name, which suppresses the text even though the object is placed
  // like the other casters.
  place(12003, 113, 210, 40, "Hero");
  side.marker_names = {"Marked"};
  place(12004, 114, 210, 40, "Marked");

  struct Case {
    int x;
    int kind;
    int parameter;
    std::string text;  // empty: none
    std::uint8_t text_kind;
    bool effect;
  };
  const std::vector<Case> cases = {
      {110, 120, 0, "Fire Ball!", 1, true},
      {110, 120, 33, "Howl", 1, false},   // a found name skips the effect
      {110, 100, 0, "", 0, true},         // kind 100 shows nothing
      {110, 121, 0, "", 0, true},         // no spell 21, no name
      {111, 120, 0, "Fire Ball!", 2, true},
      {112, 120, 0, "", 0, true},         // a player
      {113, 120, 0, "", 0, true},         // the local player's name
      {114, 120, 0, "Fire Ball!", 2, true},
      {115, 120, 0, "", 0, true},         // nobody there
      {110, 99, 33, "", 0, true},         // outside 100..199: no table look-up
  };
  for (const Case& c : cases) {
    // Texts and effects are both emptied so that each case counts only what its own message
    // produced.
    texts.clear();
    game.effects->clear();
    Bytes m = world_event(18, world_events::kEventCast, c.x, 210, 0, 0, c.kind);
    m.u16(16, static_cast<std::uint16_t>(c.parameter));
    feed(m);
    int found = 0;
    // Counting starts at slot 1, the first slot handed out for a text; see the return value
    // checked in CastReplacesTheObjectsEarlierTexts.
    for (int i = 1; i < kFloatingTextSlots; ++i) {
      if (!texts.is_used(i)) continue;
      ++found;
      EXPECT_EQ(texts.get_slot(i)->text, c.text) << c.x << " " << c.kind;
      EXPECT_EQ(texts.get_slot(i)->family, kStatusFamily) << c.x << " " << c.kind;
      EXPECT_EQ(texts.get_slot(i)->status_kind, c.text_kind) << c.x << " " << c.kind;
      EXPECT_EQ(texts.get_slot(i)->created, 50000u);
    }
    EXPECT_EQ(found, c.text.empty() ? 0 : 1) << c.x << " " << c.kind;
    EXPECT_EQ(!effects().empty(), c.effect) << c.x << " " << c.kind;
  }
  // Repeats the first case, which did show a text, with the setting off.
  ConfigManager::get().interface.showNpcCastText = false;
  texts.clear();
  feed(world_event(18, world_events::kEventCast, 110, 210, 0, 0, 120));
  for (int i = 1; i < kFloatingTextSlots; ++i) EXPECT_FALSE(texts.is_used(i));
}

TEST_F(WorldEventTest, CastReplacesTheObjectsEarlierTexts) {
  game.magic_table[20] = std::make_unique<CMagic>();
  game.magic_table[20]->name = "Bolt";
  place(12001, 110, 210, 40, "Orc");
  // Returns the slot used. Slot 1 now belongs to the caster 12001, while slot 2 is filled for
  // another owner, so the test can tell a removal by owner from clearing everything.
  ASSERT_EQ(texts.add_status_text(0, "old", 1, 12001, game.map_data.get()), 1);
  FloatingText other;
  other.owner = 12009;
  other.text = "other's";
  ASSERT_NE(texts.place_slot(2, other), nullptr);
  feed(world_event(18, world_events::kEventCast, 110, 210, 0, 0, 120));
  std::vector<std::string> shown;
  for (int i = 1; i < kFloatingTextSlots; ++i) {
    if (texts.is_used(i)) shown.push_back(texts.get_slot(i)->text);
  }
  // The list is in slot order, so "Bolt!" coming first shows that the new text took over the freed
  // slot 1.
  EXPECT_EQ(shown, (std::vector<std::string>{"Bolt!", "other's"}));
}

TEST_F(WorldEventTest, CastMonsterHookGetsNpcKindsOnly) {
  std::vector<int> calls;
  // Records x alone, which is different in each message and so tells which cast reached the hook.
  // Only 130 lies in 100..199; 99 and 200 do not.
  world_events::hooks().monster_effect = [&](CGame&, int x, int, int, int) { calls.push_back(x); };
  feed(world_event(18, world_events::kEventCast, 101, 201, 0, 0, 130));
  feed(world_event(18, world_events::kEventCast, 102, 201, 0, 0, 99));
  feed(world_event(18, world_events::kEventCast, 103, 201, 0, 0, 200));
  EXPECT_EQ(calls, (std::vector<int>{101}));
}

TEST_F(WorldEventTest, OtherTypesAreIgnored) {
  // Long enough, and carrying item 90, so it would leave an item or a sparkle if the type were
  // mistaken for a known one.
  feed(world_event(64, 0x0A02, 110, 210, 90, 0, 0));
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_item_id, 0);
}

// A full player message: id at 6, tile at 8 and 10, type at 12, name at 15 to 25, 68 drawing bytes
// from 26, 68 appearance bytes from 94 and two more appearance bytes at 162. Drawing values climb
// from 1 and appearance values fall from 200, so swapped or shifted blocks show up.
Bytes appear_player(std::uint16_t event, std::uint16_t id, int x, int y, std::uint16_t type,
                    const std::string& name) {
  Bytes m(164);
  m.u32(0, world_events::kMsgObjectAppearLeave).u16(4, event).u16(6, id);
  m.u16(8, static_cast<std::uint16_t>(x)).u16(10, static_cast<std::uint16_t>(y));
  m.u16(12, type).u8(14, 5).text(15, name);
  // Must follow the name: a 12-letter name reaches byte 26, and this loop takes that byte back for
  // the drawing.
  for (std::size_t i = 0; i < 68; ++i) m.u8(26 + i, static_cast<std::uint8_t>(i + 1));
  for (std::size_t i = 0; i < 68; ++i) m.u8(94 + i, static_cast<std::uint8_t>(200 - i));
  m.u16(162, 0x0302);
  return m;
}

TEST_F(WorldEventTest, PlayersAppearAndLeave) {
  const Bytes in = appear_player(world_events::kAppears, 77, 110, 210, 3, "LongNameOf12");
  FloatingText hi;
  hi.owner = 77;
  hi.text = "hi";
  // A text of the same id from before the arrival. It must go, or the newcomer would appear with
  // an old line.
  ASSERT_NE(texts.place_slot(1, hi), nullptr);
  world_events::on_object_appear_leave(game, side, in.data(), in.size());
  const MapCell* cell = game.map_data->cell_at(110, 210);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, 77);
  EXPECT_EQ(cell->object_type, 3);
  EXPECT_EQ(cell->name, "LongNameOf1") << "at most 11 characters";
  EXPECT_EQ(cell->npc_type, -1);
  EXPECT_EQ(cell->appearance[0], 200);
  EXPECT_EQ(cell->appearance[68], 0x02);
  EXPECT_EQ(cell->appearance[69], 0x03);
  EXPECT_FALSE(texts.is_used(1)) << "texts removed";

  const Bytes out = appear_player(world_events::kLeaves, 77, 110, 210, 3, "x");
  world_events::on_object_appear_leave(game, side, out.data(), out.size());
  EXPECT_EQ(game.map_data->cell_at(110, 210)->object_id, 0);
}

TEST_F(WorldEventTest, ArrivalTypesSparkle) {
  // 43 to 47 sparkle, so 42 and 48 test both edges from outside.
  for (std::uint16_t type : {42, 43, 47, 48}) {
    game.effects->clear();
    const Bytes in = appear_player(world_events::kAppears, 78, 111, 211, type, "a");
    world_events::on_object_appear_leave(game, side, in.data(), in.size());
    const auto fx = effects();
    if (type >= 43 && type <= 47) {
      ASSERT_EQ(fx.size(), 1u) << type;
      EXPECT_EQ(fx[0].type, 64);
      // Pixels here, 111 * 32 = 3552, unlike the dropped-item sparkle, whose source is given in
      // tiles.
      EXPECT_EQ(fx[0].src_x, 111 * 32);
      EXPECT_EQ(fx[0].src_y, 211 * 32);
      EXPECT_EQ(fx[0].value, 1);
    } else {
      EXPECT_TRUE(fx.empty()) << type;
    }
  }
}

TEST_F(WorldEventTest, NpcsAppearWithTheirTableSprite) {
  // The word at 12 of an NPC message is an index into this table. The cell keeps the index 12 as
  // npc_type and takes the table's sprite 55 as its object type.
  game.npc_types[12].present = 1;
  game.npc_types[12].sprite_type = 55;
  std::vector<std::string> loaded;
  world_events::hooks().monster_effect_loader = [&](const std::string& n) { loaded.push_back(n); };
  Bytes m(40);
  m.u32(0, world_events::kMsgObjectAppearLeave).u16(4, world_events::kAppears).u16(6, 12345);
  m.u16(8, 112).u16(10, 212).u16(12, 12).u8(14, 2).text(15, "Slime").u8(20, 9).u8(21, 8);
  // The 18 bytes from 22 fill appearance 0 to 17, so entry 17 is 117 and entry 18 stays 0.
  for (std::size_t i = 0; i < 18; ++i) m.u8(22 + i, static_cast<std::uint8_t>(100 + i));
  world_events::on_object_appear_leave(game, side, m.data(), m.size());
  const MapCell* cell = game.map_data->cell_at(112, 212);
  EXPECT_EQ(cell->object_id, 12345);
  EXPECT_EQ(cell->object_type, 55);
  EXPECT_EQ(cell->npc_type, 12);
  EXPECT_EQ(cell->name, "Slime");
  EXPECT_EQ(cell->appearance[17], 117);
  EXPECT_EQ(cell->appearance[18], 0);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Slime"}));
  // An index outside the table has no sprite.
  m.u16(6, 12346).u16(8, 113).u16(12, 250);
  // Reuses the message with a new id, tile and index 250. The call must not read past the table,
  // and the sprite becomes 0.
  world_events::on_object_appear_leave(game, side, m.data(), m.size());
  EXPECT_EQ(game.map_data->cell_at(113, 212)->object_type, 0);
}

TEST_F(WorldEventTest, ShortAppearMessagesReadZeros) {
  // The whole message lies in memory; only `size` bytes of it count as received.
  const Bytes full = appear_player(world_events::kAppears, 79, 110, 210, 3, "abc");
  // The expected value of a message byte: the real one inside the received size, 0 from there on.
  // The bytes beyond are really in memory and mostly nonzero, so a handler reading too far gives
  // itself away.
  const auto sent = [&](std::size_t at, std::size_t size) -> std::uint8_t {
    return at < size ? full.data()[at] : 0;
  };
  for (std::size_t size = 0; size <= 164; size += 7) {
    SCOPED_TRACE(size);
    // A new map for each size; otherwise the object placed in an earlier round would still be on
    // the tile.
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    world_events::on_object_appear_leave(game, side, full.data(), size);
    const MapCell* cell = game.map_data->cell_at(110, 210);
    ASSERT_NE(cell, nullptr);
    // y occupies bytes 10 and 11. Of the sizes tried, 0 and 7 fall short and 14 is the first to
    // reach past it.
    if (size < 12) {
      // Without its whole y the object is never placed on its tile.
      EXPECT_EQ(cell->object_id, 0);
      continue;
    }
    EXPECT_EQ(cell->object_id, 79);
    EXPECT_EQ(cell->object_type, 3);
    // The size check comes before the subtraction because size is unsigned: 14 - 15 would wrap to
    // a huge length and expect the whole name.
    EXPECT_EQ(cell->name, std::string("abc").substr(0, size > 15 ? size - 15 : 0));
    for (std::size_t i = 0; i < cell->drawing.size(); ++i) {
      ASSERT_EQ(cell->drawing[i], sent(26 + i, size)) << "drawing byte " << i;
    }
    for (std::size_t i = 0; i < cell->appearance.size(); ++i) {
      ASSERT_EQ(cell->appearance[i], sent(94 + i, size)) << "appearance byte " << i;
    }
  }
}

TEST_F(WorldEventTest, GroundObjectsPlaceAndClear) {
  Bytes m(14);
  m.u32(0, world_events::kMsgGroundObject).u16(4, 3860).u16(6, 110).u16(8, 210).u16(10, 6);
  world_events::on_ground_object(game, m.data(), m.size());
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_object_kind, 6);
  m.u16(4, 3862);
  // A kind other than 6, so that acting on event 3862 would be visible.
  m.u16(10, 9);
  world_events::on_ground_object(game, m.data(), m.size());
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_object_kind, 6) << "other events ignored";
  m.u16(4, 3861);
  // The message still carries kind 9, yet the cell goes to 0: clearing ignores the kind.
  world_events::on_ground_object(game, m.data(), m.size());
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_object_kind, 0);
}

TEST_F(WorldEventTest, SpectatorShiftMovesCameraPlayerAndWindow) {
  struct Case {
    int direction;
    int dx;
    int dy;
  };
  // Directions run clockwise from 1, which is up. The eight steps add up to zero, so the player
  // ends where it began; 0 and 9 are no directions and move nothing.
  const std::vector<Case> cases = {{1, 0, -1}, {2, 1, -1}, {3, 1, 0},  {4, 1, 1}, {5, 0, 1},
                                   {6, -1, 1}, {7, -1, 0}, {8, -1, -1}, {0, 0, 0}, {9, 0, 0}};
  player.tile_x = 140;
  player.tile_y = 240;
  game.player = &player;
  std::uint8_t pending = 1;
  side.spectator_shift_pending = &pending;
  for (const Case& c : cases) {
    pending = 1;
    // Taken anew for each case because the shifts add up. The tile moves from where it stands, not
    // from the 140, 240 in the message.
    const int cx = game.camera.target_x;
    const int cy = game.camera.target_y;
    const int px = player.tile_x;
    const int py = player.tile_y;
    const int pivot_x = game.map_data->pivot_x;
    Bytes m(11);
    m.u32(0, world_events::kMsgSpectatorShift).u16(6, 140).u16(8, 240).u8(10, static_cast<std::uint8_t>(c.direction));
    world_events::on_spectator_shift(game, side, m.data(), m.size());
    // The camera counts in pixels, so one tile is 32, while the player and the map window move by
    // a single tile.
    EXPECT_EQ(game.camera.target_x - cx, c.dx * 32) << c.direction;
    EXPECT_EQ(game.camera.target_y - cy, c.dy * 32) << c.direction;
    EXPECT_EQ(player.tile_x - px, c.dx) << c.direction;
    EXPECT_EQ(player.tile_y - py, c.dy) << c.direction;
    EXPECT_EQ(game.map_data->pivot_x - pivot_x, c.dx) << c.direction;
    // The pending flag is cleared for the invalid directions as well, so a bad answer can't leave
    // the spectator waiting.
    EXPECT_EQ(pending, 0);
  }
}

// Adds the warehouse side to the fixture: a waiting flag and a refresh counter reached through
// `side`, plus an item table in which only id 200 stacks.
class TakeOutTest : public WorldEventTest {
 protected:
  TakeOutTest() {
    side.warehouse_waiting = &waiting;
    side.refresh_warehouse = [this] { ++refreshes; };
    game.item_table.resize(7000);
    for (int id : {100, 200}) {
      game.item_table[static_cast<std::size_t>(id)] = std::make_unique<CItem>();
      game.item_table[static_cast<std::size_t>(id)]->stackable = id == 200 ? 1 : 0;
    }
    // -1 marks a free entry in the order list.
    game.inventory_order.fill(-1);
    game.player = &player;
  }

  static std::unique_ptr<CItem> item(std::int16_t id) {
    auto it = std::make_unique<CItem>();
    it->id = id;
    it->name = "Thing";
    return it;
  }

  // Sends a 9-byte answer: result at 4, warehouse slot at 6, inventory slot at 8. The last is one
  // signed byte, so -1 goes out as 0xFF.
  void answer(std::uint16_t result, std::uint16_t slot, std::int8_t inventory_slot) {
    Bytes m(9);
    m.u32(0, world_events::kMsgWarehouseTakeOut).u16(4, result).u16(6, slot);
    m.u8(8, static_cast<std::uint8_t>(inventory_slot));
    world_events::on_warehouse_take_out(game, side, m.data(), m.size());
  }

  // Starts nonzero so that a 0 afterwards proves the handler ended the wait.
  std::uint8_t waiting = 255;
  int refreshes = 0;
};

TEST_F(TakeOutTest, OccupiedSlotOfANonStackableItemChangesNothing) {
  player.warehouse[3] = item(100);
  player.inventory[5] = item(100);
  answer(1, 3, 5);
  // Even with a success result the move is refused, since item 100 can't merge into an occupied
  // slot; both copies stay and nothing is refreshed.
  EXPECT_NE(player.warehouse[3], nullptr);
  EXPECT_NE(player.inventory[5], nullptr);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(waiting, 0) << "the wait ends on any answer";
}

TEST_F(TakeOutTest, AMergedStackDropsTheWarehouseCopyAndClosesUp) {
  player.warehouse[3] = item(200);
  player.warehouse[4] = item(100);
  player.inventory[5] = item(200);
  answer(1, 3, 5);
  ASSERT_NE(player.warehouse[0], nullptr);
  // Slots 0 to 2 were empty too, so the item from slot 4 slides all the way to 0 and not just into
  // the gap at 3.
  EXPECT_EQ(player.warehouse[0]->id, 100) << "the remaining item moved to the front";
  EXPECT_EQ(player.warehouse[3], nullptr);
  EXPECT_EQ(player.warehouse[4], nullptr);
  EXPECT_EQ(player.inventory[5]->id, 200);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(TakeOutTest, EveryGapClosesAndTheOrderStays) {
  // Gaps before, after and between the stored items; the first goes out.
  const std::vector<std::pair<int, std::int16_t>> stored = {{1, 100}, {3, 201}, {4, 202}, {8, 203}, {999, 204}};
  // 999 is the last valid warehouse slot, so the closing up has to scan to the very end.
  for (const auto& [slot, id] : stored) player.warehouse[static_cast<std::size_t>(slot)] = item(id);
  answer(1, 1, 5);
  EXPECT_EQ(player.inventory[5]->id, 100);
  std::vector<std::int16_t> ids;
  for (const auto& it : player.warehouse) {
    if (it != nullptr) ids.push_back(it->id);
  }
  EXPECT_EQ(ids, (std::vector<std::int16_t>{201, 202, 203, 204}));
  // The order was checked above with gaps skipped; this shows that the four items really sit in
  // slots 0 to 3.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(player.warehouse[i], nullptr) << i;
}

TEST_F(TakeOutTest, AMoveFillsTheSlotAndTheOrder) {
  player.warehouse[0] = item(100);
  // Entry 0 is already taken by slot 7, so slot 5 has to go into the next free entry and leave the
  // 7 alone.
  game.inventory_order[0] = 7;
  // The lock stands for the pending move. The handler must release it, or the filled slot would
  // stay locked.
  InventoryManager::instance().lock_slot(5);
  answer(1, 0, 5);
  ASSERT_NE(player.inventory[5], nullptr);
  EXPECT_EQ(player.inventory[5]->id, 100);
  EXPECT_EQ(player.warehouse[0], nullptr);
  EXPECT_EQ(game.inventory_order[0], 7);
  EXPECT_EQ(game.inventory_order[1], 5);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(5));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(TakeOutTest, RefusalsAndFarSlotsOnlyEndTheWait) {
  player.warehouse[2] = item(100);
  // Any result but 1 moves nothing. Here the wait ends and the window is refreshed, whereas the
  // slot above 999 below ends the wait without a refresh.
  answer(3861, 2, 5);
  EXPECT_NE(player.warehouse[2], nullptr);
  EXPECT_EQ(player.inventory[5], nullptr);
  EXPECT_EQ(refreshes, 1) << "a refusal refreshes";
  waiting = 255;
  answer(1, 1000, 5);
  EXPECT_EQ(refreshes, 1) << "a slot above 999 stops";
  EXPECT_EQ(waiting, 0);
  answer(1, 2, -1);
  EXPECT_NE(player.warehouse[2], nullptr) << "no inventory slot to fill";
}

TEST_F(TakeOutTest, OutsideTheWorldOnlyTheWaitEnds) {
  player.warehouse[0] = item(100);
  // Only the game loses its player. The fixture's own record stays, so the test can check that a
  // successful answer left it untouched.
  game.player = nullptr;
  answer(1, 0, 5);
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(refreshes, 1);
  EXPECT_NE(player.warehouse[0], nullptr);
  EXPECT_EQ(player.inventory[5], nullptr);
}

}  // namespace

namespace {

class TakeOutSocketTest : public qm::test::SocketTest {};

TEST_F(TakeOutSocketTest, AMoveSendsTheItemsPlaceInTheBag) {
  qm::test::SettingsHome home;
  // Declared before the game, which keeps a pointer to it, so it is destroyed after the game.
  CPlayer player;
  qm::test::TestGame game;
  game.player = &player;
  socket = make_socket();
  handshake();
  game.inventory_order.fill(-1);
  auto stored = std::make_unique<CItem>();
  stored->id = 100;
  player.warehouse[4] = std::move(stored);
  std::uint8_t waiting = 255;
  world_events::ScreenSide side;
  side.warehouse_waiting = &waiting;
  const std::uint8_t answer[9] = {0x52, 0x07, 0xF3, 0x0D, 1, 0, 4, 0, 9};
  // The handler sends through the game's socket, so the connected one is lent to the game for this
  // call and taken back before the test waits for the server.
  std::swap(game.m_game_socket, socket);
  world_events::on_warehouse_take_out(game, side, answer, sizeof answer);
  std::swap(game.m_game_socket, socket);
  ASSERT_TRUE(pump_until([&] { return !server->received().empty(); }));
  ASSERT_EQ(server->received().size(), 1u);
  // No inventory window: the icon goes to (40, 30).
  const qm::test::Bytes expected = {0x0A, 0xCE, 0x0A, 0x18, 0, 0, 9, 40, 0, 30, 0};
  // Byte 6 is the inventory slot 9, followed by the two coordinates as 16-bit words.
  EXPECT_EQ(server->received()[0], expected);
  EXPECT_NE(player.inventory[9], nullptr);
}

}  // namespace
