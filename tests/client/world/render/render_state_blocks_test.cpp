// The byte map of the appearance and status blocks: every field survives a
// store and a load, stores leave other readers' bytes alone, and the bytes
// other parts of the client read hold the fields they mean.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_frame_hooks.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/render/render_state_blocks.h"
#include "client/core/engine_glue/sprite_residency.h"
#include "tests/support/recording_sprite.h"

namespace {

// Every field of both groups distinct and non-zero; words use both bytes.
CEntityRenderState full_state() {
  CEntityRenderState s;
  s.underwear_style = 5;
  s.hair_colour = 41;
  s.hair_style = 3;
  s.combat_mode = 1;
  s.right_glow_kind = 7;
  s.left_glow_kind = 8;
  s.hide_body_item = 1;
  s.boots_under_leggings = 1;
  // Each slot gets its own value, 100, 101, 102 and so on, so a load that shifts or swaps slots
  // changes the array.
  for (std::size_t i = 0; i < s.colours.size(); ++i) {
    s.colours[i] = static_cast<std::uint8_t>(100 + i);
  }
  s.kind_a = 0x34;
  s.kind_b = 0x12;
  for (std::size_t p = 0; p < s.equipment.size(); ++p) {
    // The ids need both bytes and differ in both from pair to pair: pair 0 gets 857 (0x0359) and
    // pair 1 gets 1114 (0x045A). A dropped byte or a read from the neighbouring pair therefore
    // shows up.
    s.equipment[p].item_id = static_cast<std::int16_t>(0x0101 * (p + 1) + 600);
    // The two branches meet in std::size_t, so -1 is first a huge unsigned number; the cast keeps
    // its low 16 bits and gives -1 again. Odd pairs get 301, 303 and so on, which do not fit in
    // one byte.
    s.equipment[p].appearance = static_cast<std::int16_t>(p % 2 == 0 ? -1 : 300 + p);
  }
  // This has to follow the loop, which would otherwise overwrite it. A negative id checks that the
  // sign comes back from the two stored bytes.
  s.equipment[kPairLeftHand].item_id = -5;
  // Eight different bytes, so one that is lost, doubled or put back in another place changes the
  // key.
  s.custom_cape_key = 0x8877665544332211ull;

  s.invisible = 1;
  s.berserk = 2;
  s.frozen = 3;
  s.ground_circle = 4;
  s.marker = 5;
  s.sparkle = 6;
  s.status_icons_a = 0x81;
  s.status_icons_b = 0x0203;
  s.quest_marker = 9;
  s.petrified = 10;
  s.ghost_form = 11;
  // A value above 127 would come back negative if it passed through a signed byte on the way.
  s.side = 254;
  s.hero_aura = 0x85;
  s.right_aura_colour = 9;
  for (std::size_t i = 0; i < s.companions.size(); ++i) {
    s.companions[i] = static_cast<std::uint8_t>(20 + i);
  }
  s.revealed = 1;
  // 0x0123 is 291, so a store that kept only the low byte would bring back 35.
  s.level = 0x0123;
  s.trait = 7;
  s.town = 2;
  s.title_rank = 12;
  s.title_kind = -3;
  s.guild_role = 2;
  s.guild_mark_kind = 255;
  s.guild_rank = 3;
  // The letters fill the array to its last element with no closing zero, so code that stops at a
  // terminator or saves the last place for one fails the comparison.
  for (std::size_t i = 0; i < s.guild_name.size(); ++i) s.guild_name[i] = static_cast<char>('a' + i);
  s.bounty = 0x01020304;
  s.corpse_tint = 1;
  s.afterimage = 2;
  s.wanted_a = 3;
  s.wanted_b = 4;
  s.at_war = 5;
  return s;
}

// Uses EXPECT and not ASSERT, so one run reports each field that differs. Object id, motion,
// direction, frame and name are left out because the blocks do not carry them. A field added to
// the blocks needs a line here, a value in full_state and a row in the overlap table; without them
// the tests pass without looking at it.
void expect_groups_equal(const CEntityRenderState& a, const CEntityRenderState& b) {
  EXPECT_EQ(a.underwear_style, b.underwear_style);
  EXPECT_EQ(a.hair_colour, b.hair_colour);
  EXPECT_EQ(a.hair_style, b.hair_style);
  EXPECT_EQ(a.combat_mode, b.combat_mode);
  EXPECT_EQ(a.right_glow_kind, b.right_glow_kind);
  EXPECT_EQ(a.left_glow_kind, b.left_glow_kind);
  EXPECT_EQ(a.hide_body_item, b.hide_body_item);
  EXPECT_EQ(a.boots_under_leggings, b.boots_under_leggings);
  EXPECT_EQ(a.colours, b.colours);
  EXPECT_EQ(a.kind_a, b.kind_a);
  EXPECT_EQ(a.kind_b, b.kind_b);
  // Compared member by member, so a failure names the pair and tells whether the item or the
  // picture is wrong.
  for (std::size_t p = 0; p < a.equipment.size(); ++p) {
    EXPECT_EQ(a.equipment[p].item_id, b.equipment[p].item_id) << "pair " << p;
    EXPECT_EQ(a.equipment[p].appearance, b.equipment[p].appearance) << "pair " << p;
  }
  EXPECT_EQ(a.custom_cape_key, b.custom_cape_key);
  EXPECT_EQ(a.invisible, b.invisible);
  EXPECT_EQ(a.berserk, b.berserk);
  EXPECT_EQ(a.frozen, b.frozen);
  EXPECT_EQ(a.ground_circle, b.ground_circle);
  EXPECT_EQ(a.marker, b.marker);
  EXPECT_EQ(a.sparkle, b.sparkle);
  EXPECT_EQ(a.status_icons_a, b.status_icons_a);
  EXPECT_EQ(a.status_icons_b, b.status_icons_b);
  EXPECT_EQ(a.quest_marker, b.quest_marker);
  EXPECT_EQ(a.petrified, b.petrified);
  EXPECT_EQ(a.ghost_form, b.ghost_form);
  EXPECT_EQ(a.side, b.side);
  EXPECT_EQ(a.hero_aura, b.hero_aura);
  EXPECT_EQ(a.right_aura_colour, b.right_aura_colour);
  EXPECT_EQ(a.companions, b.companions);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.trait, b.trait);
  EXPECT_EQ(a.town, b.town);
  EXPECT_EQ(a.title_rank, b.title_rank);
  EXPECT_EQ(a.title_kind, b.title_kind);
  EXPECT_EQ(a.guild_role, b.guild_role);
  EXPECT_EQ(a.guild_mark_kind, b.guild_mark_kind);
  EXPECT_EQ(a.guild_rank, b.guild_rank);
  EXPECT_EQ(a.guild_name, b.guild_name);
  EXPECT_EQ(a.bounty, b.bounty);
  EXPECT_EQ(a.revealed, b.revealed);
  EXPECT_EQ(a.corpse_tint, b.corpse_tint);
  EXPECT_EQ(a.afterimage, b.afterimage);
  EXPECT_EQ(a.wanted_a, b.wanted_a);
  EXPECT_EQ(a.wanted_b, b.wanted_b);
  EXPECT_EQ(a.at_war, b.at_war);
}

TEST(RenderStateBlocks, EveryFieldSurvivesAStoreAndALoad) {
  const CEntityRenderState in = full_state();
  // Both blocks start at zero. The byte comparison at the end of the test relies on it: bytes that
  // no field owns are left as they were by the store, and they match only because both sets of
  // blocks began alike.
  AppearanceBlock appearance{};
  StatusBlock status{};
  store_render_state_blocks(in, appearance, status);

  CEntityRenderState out;
  // Set before the load on purpose: the load must fill the block fields of an object already in
  // use and leave these values standing.
  out.object_id = 77;
  out.motion = 3;
  out.direction = 6;
  out.frame = 4;
  out.name = {'a', 'b', 0};
  load_render_state_blocks(out, appearance, status);
  expect_groups_equal(in, out);
  EXPECT_EQ(out.object_id, 77) << "ids, motion and name are the caller's";
  EXPECT_EQ(out.motion, 3);
  EXPECT_EQ(out.direction, 6);
  EXPECT_EQ(out.frame, 4);
  EXPECT_EQ(out.name[0], 'a');

  // And back: the same blocks again.
  AppearanceBlock appearance2{};
  StatusBlock status2{};
  // Storing the loaded state must give the same bytes. This also catches a difference in the
  // blocks that the field comparison above has no line for.
  store_render_state_blocks(out, appearance2, status2);
  EXPECT_EQ(appearance, appearance2);
  EXPECT_EQ(status, status2);
}

// No two fields share a byte: each field set alone fills bytes no other
// field fills.
TEST(RenderStateBlocks, FieldsDoNotOverlap) {
  using Set = void (*)(CEntityRenderState&);
  // The lambdas capture nothing, so they convert to plain function pointers and can sit in a table
  // beside their labels. The setters choose values with no zero byte, such as 0xFF, 0xFFFF, -1 or
  // 'x', because a byte left at zero would look as if the field did not own it.
  const std::vector<std::pair<const char*, Set>> fields = {
      {"underwear", [](CEntityRenderState& s) { s.underwear_style = 0xFF; }},
      {"hair colour", [](CEntityRenderState& s) { s.hair_colour = 0xFF; }},
      {"hair style", [](CEntityRenderState& s) { s.hair_style = 0xFF; }},
      {"combat", [](CEntityRenderState& s) { s.combat_mode = 0xFF; }},
      {"right glow", [](CEntityRenderState& s) { s.right_glow_kind = 0xFF; }},
      {"left glow", [](CEntityRenderState& s) { s.left_glow_kind = 0xFF; }},
      {"hide body", [](CEntityRenderState& s) { s.hide_body_item = 0xFF; }},
      {"boots", [](CEntityRenderState& s) { s.boots_under_leggings = 0xFF; }},
      {"colours", [](CEntityRenderState& s) { s.colours.fill(0xFF); }},
      {"kind a", [](CEntityRenderState& s) { s.kind_a = 0xFF; }},
      {"kind b", [](CEntityRenderState& s) { s.kind_b = 0xFF; }},
      {"equipment",
       [](CEntityRenderState& s) {
         // -1 sets all bits of both words, so the four bytes of each pair count as taken.
         for (EquipmentPair& p : s.equipment) p = {-1, -1};
       }},
      {"cape", [](CEntityRenderState& s) { s.custom_cape_key = ~0ull; }},
      {"invisible", [](CEntityRenderState& s) { s.invisible = 0xFF; }},
      {"berserk", [](CEntityRenderState& s) { s.berserk = 0xFF; }},
      {"frozen", [](CEntityRenderState& s) { s.frozen = 0xFF; }},
      {"ground circle", [](CEntityRenderState& s) { s.ground_circle = 0xFF; }},
      {"marker", [](CEntityRenderState& s) { s.marker = 0xFF; }},
      {"sparkle", [](CEntityRenderState& s) { s.sparkle = 0xFF; }},
      {"icons a", [](CEntityRenderState& s) { s.status_icons_a = 0xFF; }},
      {"icons b", [](CEntityRenderState& s) { s.status_icons_b = 0xFFFF; }},
      {"quest", [](CEntityRenderState& s) { s.quest_marker = 0xFF; }},
      {"petrified", [](CEntityRenderState& s) { s.petrified = 0xFF; }},
      {"ghost", [](CEntityRenderState& s) { s.ghost_form = 0xFF; }},
      {"side", [](CEntityRenderState& s) { s.side = 0xFF; }},
      {"hero aura", [](CEntityRenderState& s) { s.hero_aura = 0xFF; }},
      {"right aura", [](CEntityRenderState& s) { s.right_aura_colour = 0xFF; }},
      {"companions", [](CEntityRenderState& s) { s.companions.fill(0xFF); }},
      {"revealed", [](CEntityRenderState& s) { s.revealed = 0xFF; }},
      {"level", [](CEntityRenderState& s) { s.level = -1; }},
      {"trait", [](CEntityRenderState& s) { s.trait = 0xFF; }},
      {"town", [](CEntityRenderState& s) { s.town = 0xFF; }},
      {"title rank", [](CEntityRenderState& s) { s.title_rank = 0xFF; }},
      {"title kind", [](CEntityRenderState& s) { s.title_kind = -1; }},
      {"guild role", [](CEntityRenderState& s) { s.guild_role = 0xFF; }},
      {"guild mark", [](CEntityRenderState& s) { s.guild_mark_kind = 0xFF; }},
      {"guild rank", [](CEntityRenderState& s) { s.guild_rank = -1; }},
      {"guild name", [](CEntityRenderState& s) { s.guild_name.fill('x'); }},
      {"bounty", [](CEntityRenderState& s) { s.bounty = -1; }},
      {"corpse tint", [](CEntityRenderState& s) { s.corpse_tint = 0xFF; }},
      {"afterimage", [](CEntityRenderState& s) { s.afterimage = 0xFF; }},
      {"wanted a", [](CEntityRenderState& s) { s.wanted_a = 0xFF; }},
      {"wanted b", [](CEntityRenderState& s) { s.wanted_b = 0xFF; }},
      {"at war", [](CEntityRenderState& s) { s.at_war = 0xFF; }},
  };
  // Indexed by byte number, with null for a byte not claimed yet. The loops below run to the size
  // of the blocks, so these arrays must be at least as long as the blocks they stand for.
  std::array<const char*, 68> appearance_owner{};
  std::array<const char*, 70> status_owner{};
  for (const auto& [name, set] : fields) {
    SCOPED_TRACE(name);
    CEntityRenderState s;
    // Fields whose \"none\" is -1 would store 0xFF bytes in each round and seem to belong to
    // whichever field is being tested. Zeroing them first leaves only the bytes of the field under
    // test, and it must come before the setter, which may fill these same fields.
    for (EquipmentPair& p : s.equipment) p = {0, 0};
    s.guild_rank = 0;
    s.title_kind = 0;
    set(s);
    AppearanceBlock a{};
    StatusBlock st{};
    store_render_state_blocks(s, a, st);
    bool any = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == 0) continue;
      any = true;
      // A byte that already has an owner is shared. Status byte 4, for example, belongs to
      // \"frozen\"; if a later field filled it too, the message would name \"frozen\" and the
      // trace would name the later field.
      EXPECT_EQ(appearance_owner[i], nullptr) << "appearance byte " << i << " also holds "
                                              << appearance_owner[i];
      appearance_owner[i] = name;
    }
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (st[i] == 0) continue;
      any = true;
      EXPECT_EQ(status_owner[i], nullptr) << "status byte " << i << " also holds "
                                          << status_owner[i];
      status_owner[i] = name;
    }
    // A field that the store forgets fills no bytes and so could not collide with another; without
    // this check it would pass.
    EXPECT_TRUE(any) << "the field has a byte";
    CEntityRenderState back;
    load_render_state_blocks(back, a, st);
    // The expected state is built by the same steps as the stored one. Comparing all fields, not
    // just the one that was set, also catches a load that takes a second field from this field's
    // bytes.
    CEntityRenderState want;
    for (EquipmentPair& p : want.equipment) p = {0, 0};
    want.guild_rank = 0;
    want.title_kind = 0;
    set(want);
    expect_groups_equal(want, back);
  }
}

// Bytes that mean something to other readers and are no render field keep
// what the server sent.
TEST(RenderStateBlocks, AStoreLeavesOtherReadersBytesAlone) {
  AppearanceBlock appearance;
  StatusBlock status;
  // 0xA5 marks bytes that have not been written: where it is still found after the store, the
  // store kept its hands off.
  appearance.fill(0xA5);
  status.fill(0xA5);
  store_render_state_blocks(CEntityRenderState{}, appearance, status);
  for (std::size_t at : {3u, 7u}) EXPECT_EQ(appearance[at], 0xA5) << "appearance byte " << at;
  // These positions are no field's bytes. Giving one of them to a new field would wipe what
  // another reader expects there, and this list would then fail.
  const std::vector<std::size_t> kept = {0, 5, 6, 14, 26, 27, 28, 29, 69};
  for (std::size_t at : kept) EXPECT_EQ(status[at], 0xA5) << "status byte " << at;
  // The counter-check: this byte went from 0xA5 to 0, so the store did run and does write the
  // bytes that are fields.
  EXPECT_EQ(appearance[kDrawingMountByte], 0) << "kind_a is a field";
}

// What a new map cell holds reads as nothing worn and nothing on.
TEST(RenderStateBlocks, AFreshCellReadsAsNothing) {
  const MapCell cell;
  // Starting from a full state means that a field the load skips keeps its old value, such as 254
  // for the side or -3 for the title kind, and fails below.
  CEntityRenderState state = full_state();
  load_render_state_blocks(state, cell.drawing, cell.appearance);
  for (std::size_t p = 0; p < state.equipment.size(); ++p) {
    EXPECT_EQ(state.equipment[p].item_id, 0) << p;
    // \"No picture\" is -1 and not 0, so an empty block is not a block of zeros; the same goes for
    // the guild rank and title kind below.
    EXPECT_EQ(state.equipment[p].appearance, -1) << p;
  }
  EXPECT_EQ(state.custom_cape_key, 0u);
  EXPECT_EQ(state.side, 0);
  EXPECT_EQ(state.hero_aura, 0);
  EXPECT_EQ(state.right_aura_colour, 0);
  EXPECT_EQ(state.invisible, 0);
  EXPECT_EQ(state.guild_rank, -1) << "no guild";
  EXPECT_EQ(state.title_kind, -1) << "no title";

  const std::array<std::uint8_t, kDrawingBlockSize> own = empty_drawing_block();
  // Only the pictures are checked here, so a zeroed status block will do for the second argument.
  load_render_state_blocks(state, own, StatusBlock{});
  for (const EquipmentPair& pair : state.equipment) EXPECT_EQ(pair.appearance, -1);
}

// The bytes other parts of the client read hold the fields they mean.
TEST(RenderStateBlocks, KnownBytesLandWhereTheirReadersLook) {
  CEntityRenderState s;
  s.combat_mode = 1;
  s.kind_a = 9;
  s.kind_b = 2;
  s.side = 255;
  s.frozen = 1;
  s.equipment[kPairRightHand].item_id = 845;
  AppearanceBlock appearance{};
  StatusBlock status{};
  store_render_state_blocks(s, appearance, status);

  EXPECT_EQ(appearance[4], 1) << "attack mode byte";
  EXPECT_EQ(appearance[kDrawingMountByte], 9) << "a player's mount";
  // kind_a is looked up under two names, as the mount byte and as the first size byte, and both
  // must find the same 9.
  EXPECT_EQ(appearance[mouse_cursor::kDrawingSizeByteA], 9);
  EXPECT_EQ(appearance[mouse_cursor::kDrawingSizeByteB], 2);
  // 845 is 0x034D, so the reader has to find both bytes of the right hand's item word, in the
  // right order.
  EXPECT_EQ(qm::client::map_links::weapon_item(appearance.data()), 845);
  EXPECT_EQ(status[mouse_cursor::kAppearanceRelation], 255) << "relation / hostile byte";
  EXPECT_EQ(status[mouse_cursor::kAppearanceAttackLook], 0);
  EXPECT_EQ(status[4], 1) << "the slowed byte";

  // NPC records: the two bytes at 26 come in as the kind bytes.
  AppearanceBlock npc{};
  // Two different values in neighbouring bytes, so a load that swaps kind_a and kind_b is noticed.
  npc[26] = 3;
  npc[27] = 1;
  CEntityRenderState crop;
  load_render_state_blocks(crop, npc, StatusBlock{});
  EXPECT_EQ(crop.kind_a, 3);
  EXPECT_EQ(crop.kind_b, 1);

  // Monster status bytes fit the part of the block the short NPC records carry.
  CEntityRenderState monster;
  monster.invisible = monster.berserk = monster.frozen = monster.ground_circle = 1;
  monster.marker = monster.sparkle = monster.status_icons_a = monster.quest_marker = 1;
  monster.petrified = monster.ghost_form = monster.revealed = 1;
  monster.status_icons_b = 0xFFFF;
  monster.side = 254;
  // Player-only fields, whose "none" is -1.
  monster.guild_rank = 0;
  monster.title_kind = 0;
  StatusBlock short_form{};
  AppearanceBlock unused{};
  store_render_state_blocks(monster, unused, short_form);
  // All that a monster uses has to lie in bytes 0 to 17, so a record cut off after them loses none
  // of it. Moving one of these fields to byte 18 or later fails here with the number of the byte.
  for (std::size_t at = 18; at < short_form.size(); ++at) EXPECT_EQ(short_form[at], 0) << at;
}

// Sets of armour read the head, body, arms and leggings words.
TEST(RenderStateBlocks, ArmourSetsReadTheirPairs) {
  CEntityRenderState s;
  // The set alternates two item ids over four pairs, 411 on head and arms and 412 on body and
  // leggings, so a reader that takes a word from the wrong pair does not see the set.
  s.equipment[kPairHead].item_id = 411;
  s.equipment[kPairBody].item_id = 412;
  s.equipment[kPairArms].item_id = 411;
  s.equipment[kPairLeggings].item_id = 412;
  AppearanceBlock appearance{};
  StatusBlock status{};
  store_render_state_blocks(s, appearance, status);
  EXPECT_EQ(qm::client::map_links::equipment_set_kind(appearance.data(), 1), 1);
  s.equipment[kPairBoots].item_id = 999;  // boots are not part of a set
  // The blocks are copies: a change to the state reaches the readers only after another store.
  store_render_state_blocks(s, appearance, status);
  EXPECT_EQ(qm::client::map_links::equipment_set_kind(appearance.data(), 1), 1);
  // One missing piece is enough to break the set, and the answer goes from 1 to 0.
  s.equipment[kPairArms].item_id = 0;
  store_render_state_blocks(s, appearance, status);
  EXPECT_EQ(qm::client::map_links::equipment_set_kind(appearance.data(), 1), 0);
}

// The sprite preload reads hair and underwear styles, the hide-body byte and
// the equipment words of a stored block.
TEST(RenderStateBlocks, ThePreloadQueuesTheStoredLook) {
  struct Case {
    const char* name;
    std::uint8_t hide_body;
  };
  for (const Case c : {Case{"body shown", 0}, Case{"body hidden", 1}}) {
    SCOPED_TRACE(c.name);
    CEntityRenderState s;
    s.hair_style = 3;
    s.underwear_style = 5;
    s.hide_body_item = c.hide_body;
    // Each pair gets its own picture number, so each has its own sprite in the table below: pair 0
    // uses picture 10 and key 130, pair 1 picture 11 and key 143.
    for (std::size_t p = 0; p < s.equipment.size(); ++p) {
      s.equipment[p].item_id = static_cast<std::int16_t>(100 + p);
      s.equipment[p].appearance = static_cast<std::int16_t>(10 + p);
    }
    // The boots have an item but no picture. Their sprite is still put in the table below, so a
    // preload that ignored the -1 and went by position would be caught.
    s.equipment[kPairBoots].appearance = -1;
    AppearanceBlock appearance{};
    StatusBlock status{};
    store_render_state_blocks(s, appearance, status);

    SpriteTable sprites;
    SpriteTable equipment;
    std::vector<qm::test::RecordingSprite*> parts;
    // The first two keys are the stored look: 1600 + 3 x 15 for the hair and 1400 + 5 x 15 for the
    // underwear. The last two are what a preload would ask for if it swapped the two style bytes,
    // 1600 + 5 x 15 and 1400 + 3 x 15.
    for (std::uint64_t key : {1645u, 1475u, 1675u, 1445u}) {
      auto* sprite = new qm::test::RecordingSprite();
      sprites.set(key, sprite);
      parts.push_back(sprite);
    }
    std::vector<qm::test::RecordingSprite*> layers;
    for (std::size_t p = 0; p < s.equipment.size(); ++p) {
      auto* sprite = new qm::test::RecordingSprite();
      // A picture spans 13 numbers, one for each motion, and the key is the first of them.
      equipment.set(13 * (10 + p), sprite);
      layers.push_back(sprite);
    }
    qm::shared::net::ResidencyTables tables;
    tables.sprites = &sprites;
    tables.equipment_sprites = &equipment;
    qm::shared::net::preload_player_sprites(tables, 1, appearance.data(), 1, false);

    EXPECT_EQ(parts[0]->async_loads().size(), 1u) << "hair style 3";
    EXPECT_EQ(parts[1]->async_loads().size(), 1u) << "underwear style 5";
    EXPECT_TRUE(parts[2]->async_loads().empty()) << "not hair style 5";
    EXPECT_TRUE(parts[3]->async_loads().empty()) << "not underwear style 3";
    for (std::size_t p = 0; p < layers.size(); ++p) {
      // The hide-body byte affects only the body pair, so between the two cases exactly one layer
      // changes. The other layers must be asked for once, not merely at least once.
      const bool skipped = p == kPairBoots || (p == kPairBody && c.hide_body != 0);
      EXPECT_EQ(layers[p]->async_loads().size(), skipped ? 0u : 1u) << "pair " << p;
    }
  }
}

}  // namespace
