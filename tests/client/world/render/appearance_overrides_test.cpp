/*
 * Checks how the look of a drawn object is changed before it is shown. The player's own object,
 * known by its name, takes the local look and then the items worn locally; other players can take
 * the illusion look and after it the arena look. The fixture holds the tables these functions
 * read, with worn items pointing to instances it owns and definitions found by id. The last tests
 * cover which objects are hidden and which are drawn as ghosts.
 */
#include "client/world/render/appearance_overrides.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

// Clears the whole array and copies at most size - 1 bytes, because strncpy adds no closing zero
// when the text fills its limit.
void set_name(CEntityRenderState& state, const char* name) {
  state.name.fill('\0');
  std::strncpy(state.name.data(), name, state.name.size() - 1);
}

// A local player "Hero" and a small item table: definitions by id, instances
// placed in inventory slots and worn at equip positions.
class Overrides : public ::testing::Test {
 protected:
  // Some tests call this again between cases. It takes off what was worn by setting the positions
  // to -1, but leaves the definitions, the instances and local_.look as they are.
  void SetUp() override {
    // The flag lives outside the fixture, so it is cleared before and after a test; a value left
    // over would suppress or allow a log line in the next one.
    naked_render_flag() = false;
    local_.name = "Hero";
    // More than one byte is set on purpose: the arena test expects only the low byte, 3, to
    // arrive.
    local_.owner_type = 0x0103;
    local_.right_glow_kind = 2;
    local_.left_glow_kind = 3;
    worn_.slot_by_position.fill(-1);
    // Searches the map when called, so definitions added after SetUp are found, and answers null
    // for an unknown id. It captures the fixture and must not be used after it.
    worn_.definition = [this](int id) -> const CItem* {
      auto it = definitions_.find(id);
      return it == definitions_.end() ? nullptr : it->second.get();
    };
    set_name(object_, "Hero");
    object_.owner_type = 1;
  }
  void TearDown() override { naked_render_flag() = false; }

  // Holds what is common to an item id: the appearance and the two layer flags. Defining an id
  // again replaces the earlier item and ends the life of the reference returned for it.
  CItem& define(int id, int appearance, int body_flag = 0, int leggings_flag = 0) {
    auto def = std::make_unique<CItem>();
    def->id = static_cast<std::int16_t>(id);
    def->appearance_class = static_cast<std::uint16_t>(appearance);
    // Reaches the drawn object as hide_body_item when the item is worn on the body; skirt below
    // does the same for boots_under_leggings.
    def->extra_byte_b = static_cast<std::uint8_t>(body_flag);
    def->skirt = static_cast<std::uint8_t>(leggings_flag);
    CItem& ref = *def;
    definitions_[id] = std::move(def);
    return ref;
  }
  // Wears an item of `id` from inventory `slot` at equip `position`.
  CItem& wear(int position, int slot, int id, int colour = 0, int dye = 0) {
    // The instance carries just the id, colour and dye. The appearance is not set here because it
    // comes from the definition with that id.
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->colour = static_cast<std::uint8_t>(colour);
    item->dye = static_cast<std::uint8_t>(dye);
    CItem& ref = *item;
    // Moving the pointer into the vector does not move the item, so the reference stays valid,
    // also when the vector grows later.
    instances_.push_back(std::move(item));
    // An item counts as worn when three entries agree: the position names the slot, the slot is
    // marked equipped, and it holds an item. Position and slot are not checked here and must lie
    // inside the tables.
    worn_.slot_by_position[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(slot);
    worn_.equipped[static_cast<std::size_t>(slot)] = 1;
    worn_.items[static_cast<std::size_t>(slot)] = &ref;
    return ref;
  }

  LocalLook local_;
  // Holds plain pointers to items owned by the two containers below.
  WornItems worn_;
  CEntityRenderState object_;
  std::map<int, std::unique_ptr<CItem>> definitions_;
  std::vector<std::unique_ptr<CItem>> instances_;
};

// --- own player ---

TEST_F(Overrides, LocalWeaponShowsBeforeTheServerEchoesIt) {
  // Neither value comes from a worn item, so finding them in the object proves that the local look
  // was copied first.
  local_.look.hair_style = 7;
  local_.look.side = 1;
  define(100, 33);
  // Colour 5 lands in the slot for the right hand and dye 6 eight places further on, as the first
  // half of the colours array holds colours and the second dyes.
  wear(8, 4, 100, 5, 6);
  ASSERT_TRUE(apply_own_player_look(object_, local_, worn_));
  EXPECT_EQ(object_.equipment[kPairRightHand].item_id, 100);
  EXPECT_EQ(object_.equipment[kPairRightHand].appearance, 33);
  EXPECT_EQ(object_.colours[kColourRightHand], 5);
  EXPECT_EQ(object_.colours[kColourRightHand + 8], 6);
  EXPECT_EQ(object_.right_glow_kind, 2);
  EXPECT_EQ(object_.hair_style, 7);  // the own record was copied
  EXPECT_EQ(object_.side, 1);
}

struct PositionCase {
  int position;
  // Index into the equipment array.
  int pair;     // -1: nothing written
  int colour;
};

// Goes through the positions 0 to 15. Positions 8 and 9 both fill the right hand, 2 and 13 both
// fill the body, and six of them draw nothing.
TEST_F(Overrides, EquipPositionsFillTheirSlots) {
  const PositionCase cases[] = {
      {0, -1, -1},
      {1, kPairHead, kColourHead},
      {2, kPairBody, kColourBody},
      {3, kPairArms, kColourArms},
      {4, kPairLeggings, kColourLeggings},
      {5, kPairBoots, kColourBoots},
      {6, -1, -1},
      {7, kPairLeftHand, kColourLeftHand},
      {8, kPairRightHand, kColourRightHand},
      {9, kPairRightHand, kColourRightHand},
      {10, -1, -1},
      {11, -1, -1},
      {12, kPairBack, kColourBack},
      {13, kPairBody, kColourBody},
      {14, -1, -1},
      {15, -1, -1},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.position);
    // Takes off the item of the case before, which would otherwise fill its own pair as well.
    SetUp();
    define(200, 44);
    wear(c.position, 10, 200, 9, 11);
    CEntityRenderState state = object_;
    apply_own_player_look(state, local_, worn_);
    // Looks at the other pairs too, so an item written to a second place fails. An untouched pair
    // has id 0 and appearance -1, not 0.
    for (int pair = 0; pair < 8; ++pair) {
      const bool hit = pair == c.pair;
      EXPECT_EQ(state.equipment[static_cast<std::size_t>(pair)].item_id, hit ? 200 : 0) << pair;
      EXPECT_EQ(state.equipment[static_cast<std::size_t>(pair)].appearance, hit ? 44 : -1) << pair;
    }
    for (int slot = 0; slot < 8; ++slot) {
      const bool hit = slot == c.colour;
      EXPECT_EQ(state.colours[static_cast<std::size_t>(slot)], hit ? 9 : 0) << slot;
      EXPECT_EQ(state.colours[static_cast<std::size_t>(slot) + 8], hit ? 11 : 0) << slot;
    }
  }
}

TEST_F(Overrides, LayerFlagsAndGlowsComeWithTheirSlot) {
  // Any value not 0 marks the layer.
  define(1, 10, /*body*/ 5, 0);
  define(2, 20, 0, /*skirt*/ 9);
  wear(2, 0, 1);
  wear(4, 1, 2);
  define(3, 30);
  wear(7, 2, 3);
  apply_own_player_look(object_, local_, worn_);
  // The definitions hold 5 and 9, and the object gets 1 for both.
  EXPECT_EQ(object_.hide_body_item, 1);
  EXPECT_EQ(object_.boots_under_leggings, 1);
  EXPECT_EQ(object_.left_glow_kind, 3);
  // The local right glow is 2 but is passed on only with an item in that hand, so it stays 0 here.
  EXPECT_EQ(object_.right_glow_kind, 0);  // nothing in the right hand
}

// The item at position 13 is put on first and still wins over the one at 2, so the position
// decides and not the order of wearing.
TEST_F(Overrides, LaterPositionWinsASharedSlot) {
  define(1, 10);
  define(2, 20);
  wear(13, 0, 2);
  wear(2, 1, 1);
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(object_.equipment[kPairBody].item_id, 2);
}

TEST_F(Overrides, ServerEquipmentKeptWhenNothingIsWornLocally) {
  local_.look.equipment[kPairHead] = {55, 5};
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(object_.equipment[kPairHead].item_id, 55);
  EXPECT_EQ(object_.equipment[kPairHead].appearance, 5);
}

// Worn items are laid over the copied look pair by pair. The head keeps item 55 although the right
// hand is replaced.
TEST_F(Overrides, UnwornPairsKeepTheCopiedValues) {
  local_.look.equipment[kPairHead] = {55, 5};
  define(100, 33);
  wear(8, 4, 100);
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(object_.equipment[kPairHead].item_id, 55);
  EXPECT_EQ(object_.equipment[kPairRightHand].item_id, 100);
}

// The whole name has to match: "Her" is a beginning of "Hero" and "Heroo" goes on after it, and
// both are refused, as is an empty name. The object then stays untouched even though a weapon is
// worn.
TEST_F(Overrides, OnlyTheLocalPlayerIsRebuilt) {
  const char* others[] = {"Other", "Her", "Heroo", ""};
  define(100, 33);
  wear(8, 4, 100);
  for (const char* name : others) {
    SCOPED_TRACE(name);
    CEntityRenderState state;
    set_name(state, name);
    EXPECT_FALSE(apply_own_player_look(state, local_, worn_));
    EXPECT_EQ(state.equipment[kPairRightHand].item_id, 0);
  }
}

// Bad input: indices out of range, unequipped or empty slots, unknown ids.
struct BadWornCase {
  const char* what;
  // Stored as a 16-bit number in the position table, where 32767 is the largest it can hold.
  int slot;
  bool equipped;
  bool item_present;
  int item_id;
};

// A bad entry is passed over without failing the call: the object is still the own player, so the
// result is true, and the right hand keeps id 0 and appearance -1.
TEST_F(Overrides, BadWornEntriesAreSkipped) {
  const BadWornCase cases[] = {
      {"negative index", -1, true, true, 100},
      {"index 50", 50, true, true, 100},
      {"index 32767", 32767, true, true, 100},
      {"not equipped", 3, false, true, 100},
      {"empty slot", 3, true, false, 100},
      {"unknown id", 3, true, true, 999},
      {"id 0", 3, true, true, 0},
      {"negative id", 3, true, true, -5},
  };
  for (const BadWornCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    define(100, 33);
    // Owned by this pass of the loop and lent to worn_.items, so it has to live until the look has
    // been applied.
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(c.item_id);
    worn_.slot_by_position[8] = static_cast<std::int16_t>(c.slot);
    // The out-of-range slots are put in the position table alone, as the test itself must not
    // write past the 50 entries of the other two tables.
    if (c.slot >= 0 && c.slot < 50) {
      worn_.equipped[static_cast<std::size_t>(c.slot)] = c.equipped ? 1 : 0;
      worn_.items[static_cast<std::size_t>(c.slot)] = c.item_present ? item.get() : nullptr;
    }
    CEntityRenderState state = object_;
    ASSERT_TRUE(apply_own_player_look(state, local_, worn_));
    EXPECT_EQ(state.equipment[kPairRightHand].item_id, 0);
    EXPECT_EQ(state.equipment[kPairRightHand].appearance, -1);
  }
}

// Without a lookup the appearance of an item cannot be found, so the worn weapon is left out and
// the call must not try to use the empty function.
TEST_F(Overrides, MissingDefinitionLookupSkipsEverything) {
  wear(8, 4, 100);
  worn_.definition = nullptr;
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(object_.equipment[kPairRightHand].item_id, 0);
}

TEST(WornItemsOfGame, ReadsTheGameTablesAndDefinitions) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  // Ids are used as indexes into the table, so id 100 needs at least 101 entries.
  if (game.item_table.size() < 101) game.item_table.resize(101);
  game.item_table[100] = std::make_unique<CItem>();
  game.item_table[100]->id = 100;
  game.item_table[100]->appearance_class = 33;
  player.inventory[4] = std::make_unique<CItem>();
  player.inventory[4]->id = 100;
  game.equipped_slot_by_position.fill(-1);
  game.equipped_slot_by_position[8] = 4;
  game.inventory_equipped[4] = 1;

  // The position and equipped tables are already filled here, but the items belong to the player;
  // with no player there is nothing worn.
  WornItems without_player = worn_items_of(game);
  EXPECT_FALSE(has_local_equipment(without_player));

  game.player = &player;
  WornItems worn = worn_items_of(game);
  EXPECT_TRUE(has_local_equipment(worn));
  ASSERT_TRUE(worn.definition);
  EXPECT_EQ(worn.definition(100), game.item_table[100].get());
  EXPECT_EQ(worn.definition(0), nullptr);
  // An id without an entry gives null, as id 0 does, so callers have to test the result.
  EXPECT_EQ(worn.definition(7000), nullptr);

  LocalLook local;
  local.name = "Hero";
  CEntityRenderState state;
  std::strcpy(state.name.data(), "Hero");
  apply_own_player_look(state, local, worn);
  EXPECT_EQ(state.equipment[kPairRightHand].item_id, 100);
  EXPECT_EQ(state.equipment[kPairRightHand].appearance, 33);
  // The player is destroyed before the game, being declared after it, so the game must let go of
  // the pointer first. The flag is cleared by hand because this test does not use the fixture.
  game.player = nullptr;
  naked_render_flag() = false;
}

// --- the naked diagnostic ---

TEST_F(Overrides, NakedLineOncePerTransition) {
  // A line is written when the player goes from wearing something to wearing nothing, not on each
  // call. The first call logs and the next two are silent; the weapon clears the flag without a
  // line, and taking it off gives the second line.
  qm::test::LogCapture log;
  const char* tag = "[NakedRender]";
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(log.count(tag), 1u);
  apply_own_player_look(object_, local_, worn_);
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(log.count(tag), 1u);

  define(100, 33);
  wear(8, 4, 100);
  apply_own_player_look(object_, local_, worn_);
  EXPECT_FALSE(naked_render_flag());
  EXPECT_EQ(log.count(tag), 1u);

  // Clearing the equipped mark is enough to take the weapon off, although the position and the
  // item are still there.
  worn_.equipped[4] = 0;
  apply_own_player_look(object_, local_, worn_);
  EXPECT_EQ(log.count(tag), 2u);
  EXPECT_EQ(log.count("[NakedRender] FINAL[helm=0 armor=0 weapon=0 pants=0] "
                      "playerAppr[helm=0 armor=0 weapon=0 pants=0] local_has_equip=0 "
                      "server_has_equip=0"),
            2u);
}

// Each {} takes the next of ten numbers. In the third case ten are used up, giving 1-2345678910,
// and the eleventh {} is left in the text. A lone brace is not a placeholder.
TEST_F(Overrides, NakedLineFillsPlaceholdersInOrder) {
  struct Case {
    const char* format;
    const char* line;
  };
  const Case cases[] = {
      {"a={} b={} c", "a=1 b=-2 c"},
      {"no values", "no values"},
      {"{}{}{}{}{}{}{}{}{}{}{}", "1-2345678910{}"},  // an eleventh stays as written
      {"open { only", "open { only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    qm::test::LogCapture log;
    log_naked_render(c.format, {1, -2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(log.count(c.line), 1u);
  }
  qm::test::LogCapture log;
  // A null format writes nothing, not even the tag.
  log_naked_render(nullptr, {});
  EXPECT_EQ(log.count("[NakedRender]"), 0u);
}

// --- other players ---

TEST_F(Overrides, IllusionChangesPlayersNotMonsters) {
  local_.illusion_look.hair_style = 9;
  local_.illusion_look.equipment[kPairBody] = {7, 70};
  local_.illusion_look.invisible = 1;
  // What the look depends on besides the two players: whether the illusion is on, the type it
  // gives, the arena events and the map.
  OverrideContext context;
  context.illusion_on = true;
  context.illusion_owner_type = 5;

  struct Case {
    const char* name;
    std::int16_t owner_type;
    bool changed;
  };
  // Types 4 and 9 are changed, 10 and 12 are not, so the limit lies between 9 and 10. "Hero" has a
  // player's type but is the own player and stays out by name.
  const Case cases[] = {
      {"Other", 4, true}, {"Other", 9, true}, {"Other", 10, false},
      {"Slime", 12, false}, {"Hero", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.owner_type));
    CEntityRenderState state;
    set_name(state, c.name);
    state.owner_type = c.owner_type;
    state.hair_style = 1;
    apply_other_player_looks(state, local_, context);
    EXPECT_EQ(state.owner_type, c.changed ? 5 : c.owner_type);
    EXPECT_EQ(state.hair_style, c.changed ? 9 : 1);
    EXPECT_EQ(state.equipment[kPairBody].item_id, c.changed ? 7 : 0);
    EXPECT_EQ(state.invisible, c.changed ? 1 : 0);
  }

  // The illusion look is still filled in, but with the switch off it has no effect.
  context.illusion_on = false;
  CEntityRenderState state;
  set_name(state, "Other");
  state.owner_type = 4;
  apply_other_player_looks(state, local_, context);
  EXPECT_EQ(state.owner_type, 4);
}

TEST_F(Overrides, ArenasCopyTheLocalLookButKeepStatus) {
  local_.look.hair_style = 8;
  local_.look.equipment[kPairHead] = {12, 3};
  local_.look.invisible = 1;
  struct Case {
    bool last_blood;
    bool gladiator;
    const char* map;
    bool copied;
  };
  // An event counts only on its own map: last blood with fightzone7 and the gladiator arena with
  // fightzone8. Swapped maps change nothing, and neither does having both events on a different
  // map.
  const Case cases[] = {
      {true, false, "fightzone7", true},  {false, true, "fightzone8", true},
      {true, false, "fightzone8", false}, {false, true, "fightzone7", false},
      {false, false, "fightzone7", false}, {true, true, "aresden", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    OverrideContext context;
    context.last_blood_event = c.last_blood;
    context.gladiator_arena_open = c.gladiator;
    context.map_name = c.map;
    CEntityRenderState state;
    set_name(state, "Other");
    state.owner_type = 4;
    state.side = 2;
    apply_other_player_looks(state, local_, context);
    EXPECT_EQ(state.owner_type, c.copied ? 3 : 4);  // low byte of 0x0103
    EXPECT_EQ(state.hair_style, c.copied ? 8 : 0);
    EXPECT_EQ(state.equipment[kPairHead].item_id, c.copied ? 12 : 0);
    // Side and invisible belong to the status and are not copied. The object keeps its side 2 and
    // stays visible although the local look is invisible.
    EXPECT_EQ(state.side, 2);
    EXPECT_EQ(state.invisible, 0);
  }
}

// Both changes apply to the same object, and the arena comes second: type 3 replaces the
// illusion's 5 and hair 8 its 9. The arena does not copy the side, so the illusion's 7 remains.
TEST_F(Overrides, ArenaOverwritesTheIllusion) {
  local_.look.hair_style = 8;
  local_.illusion_look.hair_style = 9;
  local_.illusion_look.side = 7;
  OverrideContext context;
  context.illusion_on = true;
  context.illusion_owner_type = 5;
  context.last_blood_event = true;
  context.map_name = "fightzone7";
  CEntityRenderState state;
  set_name(state, "Other");
  state.owner_type = 4;
  apply_appearance_overrides(state, local_, worn_, context);
  EXPECT_EQ(state.owner_type, 3);
  EXPECT_EQ(state.hair_style, 8);
  EXPECT_EQ(state.side, 7);  // the illusion's status stays
}

// --- visibility ---

TEST(HiddenFromPlayer, RuleTable) {
  struct Case {
    const char* what;
    std::int16_t owner_type;
    int invisible;
    int revealed;
    int side;
    bool local;
    bool hidden;
    bool ghost;
    bool red_ghost;
  };
  // An invisible object is hidden unless it is on side 1, is the local player or is revealed;
  // those three are drawn as ghosts, and the revealed one as a red ghost. Types 81 and 35 are
  // ghosts even when visible, so in the last row an object is both hidden and a ghost.
  const Case cases[] = {
      {"plain visible", 1, 0, 0, 2, false, false, false, false},
      {"type 81 visible", 81, 0, 0, 2, false, false, true, false},
      {"type 35 visible", 35, 0, 0, 2, false, false, true, false},
      {"invisible side 1", 1, 1, 0, 1, false, false, true, false},
      {"invisible side 2", 1, 1, 0, 2, false, true, false, false},
      {"invisible local", 1, 1, 0, 2, true, false, true, false},
      {"invisible revealed", 1, 1, 1, 2, false, false, true, true},
      {"revealed but visible", 1, 0, 1, 2, false, false, false, false},
      {"type 81 invisible side 2", 81, 1, 0, 2, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEntityRenderState state;
    state.owner_type = c.owner_type;
    state.invisible = static_cast<std::uint8_t>(c.invisible);
    state.revealed = static_cast<std::uint8_t>(c.revealed);
    state.side = static_cast<std::uint8_t>(c.side);
    // The two flags start at opposite values because they are treated differently: ghost is only
    // ever raised, while red_ghost is written on each call and has to drop to false.
    bool ghost = false;
    bool red_ghost = true;
    EXPECT_EQ(is_hidden_object(state, c.local, ghost, red_ghost), c.hidden);
    EXPECT_EQ(ghost, c.ghost);
    EXPECT_EQ(red_ghost, c.red_ghost);
  }
}

// A plain visible object leaves ghost as the caller had it, so a caller that reuses the variable
// must clear it before the next object.
TEST(HiddenFromPlayer, GhostIsNeverCleared) {
  CEntityRenderState state;
  bool ghost = true;
  bool red_ghost = true;
  EXPECT_FALSE(is_hidden_object(state, false, ghost, red_ghost));
  EXPECT_TRUE(ghost);
  EXPECT_FALSE(red_ghost);
}

// The game works out for itself whether the object is the local player, by comparing names. The
// same invisible object on side 2 is shown as a ghost under "Hero" and hidden under "Other".
TEST(HiddenFromPlayer, GameKnowsTheLocalPlayerByName) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  player.name = "Hero";
  game.player = &player;
  CEntityRenderState state;
  state.invisible = 1;
  state.side = 2;
  set_name(state, "Hero");
  bool ghost = false;
  bool red_ghost = false;
  EXPECT_FALSE(game.is_hidden_from_player(state, ghost, red_ghost));
  EXPECT_TRUE(ghost);
  set_name(state, "Other");
  ghost = false;
  EXPECT_TRUE(game.is_hidden_from_player(state, ghost, red_ghost));
  // Without a player no object is the local one, and the call must still work. This also drops the
  // pointer before the player goes out of scope.
  game.player = nullptr;
  EXPECT_TRUE(game.is_hidden_from_player(state, ghost, red_ghost));
}

}  // namespace
