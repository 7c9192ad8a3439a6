// The dev world's effect triggers: each "/dev <word>" line of the table is
// answered before the other dev lines and recorded under the dev stage; the
// level-up line raises the character one level and the client plays the
// level-up effect from the notice; the strike and fissure lines send the
// cast events the client makes its lightning strike and fire stones of;
// the generated level-up sheet reads back as a valid one.
#include "tools/dev_world/effect_triggers.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "client/effects/engine/effect_manager.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/object_overlays.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen/render_pass_rules.h"
#include "client/effects/world_fx/levelup_sheet_reader.h"
#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_levelup.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/dev_commands.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The wire reader gives unsigned words, so the cast brings back the sign. The caller must make
// sure that four bytes follow the given offset.
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

// Checks the table itself: each line has the prefix and a word after it, a description and an
// answer, and is listed once. A line that answer_dev_command also took would have two meanings,
// with the result depending on which handler is asked first.
TEST(DevEffectTriggers, EveryLineIsOneDevWordNamedOnceAndOnlyTheTableAnswers) {
  std::set<std::string_view> seen;
  for (const dw::EffectTrigger& trigger : dw::effect_triggers()) {
    EXPECT_TRUE(trigger.line.starts_with(dw::kDevPrefix)) << trigger.line;
    EXPECT_GT(trigger.line.size(), dw::kDevPrefix.size()) << trigger.line;
    EXPECT_FALSE(trigger.what.empty()) << trigger.line;
    EXPECT_NE(trigger.answer, nullptr) << trigger.line;
    // insert() reports false for a line that is already in the set, which is how a duplicate is
    // found.
    EXPECT_TRUE(seen.insert(trigger.line).second) << trigger.line << " twice";
    // Not taken by the older dev lines.
    EXPECT_FALSE(dw::answer_dev_command(trigger.line).has_value()) << trigger.line;
  }
  for (const std::string_view line : {dw::kLevelUpLine, dw::kStrikeLine, dw::kFissureLine, dw::kBurnLine,
                                      dw::kFreezeLine, dw::kPoisonLine, dw::kShockLine, dw::kLinksLine}) {
    EXPECT_TRUE(seen.contains(line)) << line;
  }
  // One sheet and one player serve all the near misses, so a line that wrongly acted would leave
  // its mark on the sheet for the checks after the loop.
  dw::PlayerSheet sheet;
  dw::EffectTriggerPlayer player{sheet, {20, 20}};
  for (const char* other : {"/dev levelup ", "/dev LEVELUP", "/dev levelupx", "dev levelup", "/dev level",
                            "/dev strike 3", "/dev fissures", "/dev crusade", "/dev freeze on", "/dev Poison",
                            "/dev link"}) {
    EXPECT_FALSE(dw::answer_effect_trigger(other, player).has_value()) << other;
  }
  EXPECT_EQ(sheet.level, dw::kDemoLevel) << "no other line changes the sheet";
  EXPECT_FALSE(sheet.frozen);
  EXPECT_FALSE(sheet.poisoned);
}

// The service is driven over a full chat message, so these tests cover the way from the typed line
// to the record, with the player standing at 20,20.
class DevLevelUpLine : public ::testing::Test {
 protected:
  dw::Reply chat(std::string_view line) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000);
  }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevLevelUpLine, SendsTheLevelUpNoticeOneLevelUpToTheCap) {
  // Six different values make a swapped or repeated stat show up in the comparison below.
  conn.sheet.stats = {11, 12, 13, 14, 15, 16};
  const dw::Reply reply = chat(dw::kLevelUpLine);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& notice = reply.messages[0];
  // The header takes six bytes, the new level four at offset 6, and the six stats four each from
  // offset 10 to the end at 34.
  ASSERT_EQ(notice.size(), 34u);
  EXPECT_EQ(net::get_u32(notice.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(notice.data() + 4), 2838);
  EXPECT_EQ(i32_at(notice, 6), dw::kDemoLevel + 1);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(i32_at(notice, 10 + 4 * i), conn.sheet.stats[i]) << i;
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel + 1) << "the server's sheet agrees";
  EXPECT_EQ(world.record.lines().back(), "dev levelup " + std::to_string(dw::kDemoLevel + 1));

  // At the cap the line still answers with a notice. It repeats the same level, and the sheet does
  // not go past it.
  conn.sheet.level = dw::kDemoMaxLevel;
  const dw::Reply capped = chat(dw::kLevelUpLine);
  ASSERT_EQ(capped.messages.size(), 1u);
  EXPECT_EQ(i32_at(capped.messages[0], 6), dw::kDemoMaxLevel) << "the cap holds";
  EXPECT_EQ(conn.sheet.level, dw::kDemoMaxLevel);
}

// The cast event's words, as the client's world event handler reads them.
struct CastEvent {
  // Signed words in the order they stand in the message: the start, the target, the kind of effect
  // and a value. The unit of the positions depends on the kind: tiles for the strike, map pixels
  // for the fire stones.
  std::int16_t x, y, tx, ty, kind, value;
};
// Reads six words from offset 6 up to byte 17, so the event must have at least 18 bytes. The tests
// of the strike and the fissure assert that size first.
CastEvent cast_of(const Bytes& m) {
  const auto word = [&](std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); };
  return {word(6), word(8), word(10), word(12), word(14), word(16)};
}

TEST_F(DevLevelUpLine, TheStrikeLineCastsTheLightningStrikeTwoTilesEast) {
  const dw::Reply reply = chat(dw::kStrikeLine);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& event = reply.messages[0];
  ASSERT_EQ(event.size(), 18u) << "no variant word: no high-definition spell stands in";
  EXPECT_EQ(net::get_u32(event.data()), 0x0FA314DBu);
  EXPECT_EQ(net::get_u16(event.data() + 4), 0x0A0D);
  const CastEvent cast = cast_of(event);
  EXPECT_EQ(cast.kind, 255);
  EXPECT_EQ(cast.x, conn.tile_x);
  EXPECT_EQ(cast.y, conn.tile_y);
  // The target is two tiles to the east on the same row. From 20,20 that is 22,20, and the record
  // names this target rather than the player's own tile.
  EXPECT_EQ(cast.tx, conn.tile_x + 2);
  EXPECT_EQ(cast.ty, conn.tile_y);
  EXPECT_EQ(cast.value, 0) << "the client's own wait before the bolt";
  EXPECT_EQ(world.record.lines().back(),
            "dev strike " + std::to_string(conn.tile_x + 2) + " " + std::to_string(conn.tile_y));
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel);
}

TEST_F(DevLevelUpLine, TheFissureLineDropsSixFireStonesOnThePlayersTileMiddle) {
  const dw::Reply reply = chat(dw::kFissureLine);
  // Each stone is an event of its own, so the number of messages is the number of stones.
  ASSERT_EQ(reply.messages.size(), static_cast<std::size_t>(dw::kFireStones));
  for (const Bytes& event : reply.messages) {
    ASSERT_EQ(event.size(), 18u);
    EXPECT_EQ(net::get_u16(event.data() + 4), 0x0A0D);
    const CastEvent cast = cast_of(event);
    EXPECT_EQ(cast.kind, 60);
    // Map pixels: the stone lands where it was aimed.
    EXPECT_EQ(cast.x, conn.tile_x * 32 + 16);
    // Tiles are 32 pixels wide, and adding 16 aims at the middle: for tile 20 this is 20 * 32 + 16
    // = 656. Dividing by 32 gives tile 20 again, which the client's landing depends on.
    EXPECT_EQ(cast.y, conn.tile_y * 32 + 16);
  }
  EXPECT_EQ(world.record.lines().back(),
            "dev fissure " + std::to_string(conn.tile_x) + " " + std::to_string(conn.tile_y));
}

TEST_F(DevLevelUpLine, TheBurnLineLaysABurningObjectOneTileWest) {
  const dw::Reply reply = chat(dw::kBurnLine);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& event = reply.messages[0];
  // After the six header bytes come three words: the tile's x, its y and the kind of object on the
  // ground.
  ASSERT_EQ(event.size(), 12u);
  EXPECT_EQ(net::get_u32(event.data()), 0x12A01001u);
  EXPECT_EQ(net::get_u16(event.data() + 4), 3860);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 6)), conn.tile_x - 1);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 8)), conn.tile_y);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 10)), dw::kBurningGroundObject);
  EXPECT_EQ(world.record.lines().back(),
            "dev burn " + std::to_string(conn.tile_x - 1) + " " + std::to_string(conn.tile_y));
}

// A condition line answers with the player's own object event (the refresh
// form, 100) carrying the status block; the same line again clears it, and
// neither touches the other condition or game-master mode.
struct ConditionCase {
  // Says where a condition shows in the status block: the byte and bit that it sets, and the byte
  // of the other condition, which must stay clear. The bytes count from the start of the block,
  // not of the message.
  std::string_view line;
  std::string_view word;
  std::size_t status_byte;
  std::uint8_t bit;
  std::size_t other_byte;
};
constexpr ConditionCase kConditionCases[] = {
    {dw::kFreezeLine, "freeze", dw::kStatusFrozenByte, 1, dw::kStatusIconsByte},
    {dw::kPoisonLine, "poison", dw::kStatusIconsByte, dw::kPoisonedIconBit, dw::kStatusFrozenByte},
};

TEST_F(DevLevelUpLine, TheConditionLinesSendThePlayersStatusAndTypedAgainClearIt) {
  // Where the status block starts in this event. The byte offsets from the table are added to it.
  constexpr std::size_t kStatusAt = 94;
  // Game-master mode is switched on beforehand so that there is something to lose: if a condition
  // line built the block from scratch, the check at byte 28 would fail.
  conn.game_master = true;
  for (const ConditionCase& c : kConditionCases) {
    // The first pass sets the condition and the second clears it with the same line. Each
    // condition is therefore off again before the next case starts, which is why the other byte is
    // expected to be 0 in both passes.
    for (const bool on : {true, false}) {
      const dw::Reply reply = chat(c.line);
      ASSERT_EQ(reply.messages.size(), 1u) << c.line;
      const Bytes& event = reply.messages[0];
      ASSERT_EQ(event.size(), 165u) << c.line;
      EXPECT_EQ(net::get_u32(event.data()), 0x0FA314D7u);
      EXPECT_EQ(net::get_u16(event.data() + 4), 100) << "the form the client refreshes its own character from";
      EXPECT_EQ(net::get_u16(event.data() + 6), conn.object_id);
      EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 8)), conn.tile_x);
      EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 10)), conn.tile_y);
      EXPECT_EQ(net::get_u16(event.data() + 12), conn.player_type);
      // The name is read up to its zero, which has to lie within the event.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(event.data() + 15)), conn.character);
      // The mask looks at the condition's own bit, whereas the check of the other byte below wants
      // the whole byte to be 0.
      EXPECT_EQ(event[kStatusAt + c.status_byte] & c.bit, on ? c.bit : 0) << c.line << " " << on;
      EXPECT_EQ(event[kStatusAt + c.other_byte], 0) << c.line;
      EXPECT_EQ(event[kStatusAt + 28], 1) << "game-master mode stays";
      EXPECT_EQ(world.record.lines().back(), "dev " + std::string(c.word) + (on ? " on" : " off"));
    }
  }
  EXPECT_FALSE(conn.sheet.frozen);
  EXPECT_FALSE(conn.sheet.poisoned);
}

// A condition set stays with the character: the map enter and a refused
// step carry it in the status block, so neither thaws the client's figure.
TEST(DevConditionStatus, TheMapEnterAndTheMotionRejectCarryTheConditions) {
  // The view is filled by hand, without a service or a connection, so this tests how the block is
  // built and placed and not how the conditions come to be set.
  dw::PlayerView view;
  view.name = "Alba";
  view.tile = {30, 30};
  view.frozen = true;
  view.poisoned = true;
  const auto status = dw::player_status_block(view);
  EXPECT_EQ(status[dw::kStatusFrozenByte], 1);
  EXPECT_EQ(status[dw::kStatusIconsByte], dw::kPoisonedIconBit);
  const Bytes reject = dw::motion_reject_bytes(view, 7);
  // In the motion reject the block starts at 93, one byte earlier than in the object event. The
  // two offsets are not interchangeable.
  EXPECT_EQ(reject[93 + dw::kStatusFrozenByte], 1);
  EXPECT_EQ(reject[93 + dw::kStatusIconsByte], dw::kPoisonedIconBit);
  // The same view with the conditions off must give clear bytes, so the values above come from the
  // flags and are not fixed in the message.
  view.frozen = false;
  view.poisoned = false;
  const Bytes clear = dw::motion_reject_bytes(view, 7);
  EXPECT_EQ(clear[93 + dw::kStatusFrozenByte], 0);
  EXPECT_EQ(clear[93 + dw::kStatusIconsByte], 0);
}

TEST_F(DevLevelUpLine, TheShockLineCastsEffect257OnThePlayersTile) {
  const dw::Reply reply = chat(dw::kShockLine);
  ASSERT_EQ(reply.messages.size(), 1u);
  // The event is read straight after the count is checked, so this line relies on the service
  // sending a full cast event of 18 bytes.
  const CastEvent cast = cast_of(reply.messages[0]);
  EXPECT_EQ(net::get_u32(reply.messages[0].data()), 0x0FA314DBu);
  EXPECT_EQ(cast.kind, 257);
  EXPECT_EQ(cast.x, conn.tile_x);
  EXPECT_EQ(cast.y, conn.tile_y);
  EXPECT_EQ(world.record.lines().back(),
            "dev shock " + std::to_string(conn.tile_x) + " " + std::to_string(conn.tile_y));
}

TEST_F(DevLevelUpLine, TheLinksLineLaysAManaStoneAndTwoCollectorsOnItsRow) {
  const dw::Reply reply = chat(dw::kLinksLine);
  ASSERT_EQ(reply.messages.size(), 3u);
  struct Placed {
    std::uint16_t id;
    int dx;
    std::uint16_t type;
  };
  // The collectors stand three and six tiles east of the stone, so the three objects share a row.
  // The second collector's id is the first one's plus 1, and the sum is cast back because the
  // addition gives an int.
  const Placed wanted[] = {{dw::kLinkStoneObjectId, 0, 42},
                           {dw::kFirstLinkCollectorObjectId, 3, 38},
                           {static_cast<std::uint16_t>(dw::kFirstLinkCollectorObjectId + 1), 6, 38}};
  ASSERT_GE(reply.messages[0].size(), 12u);
  // The row is read from the stone's event instead of being fixed, since it depends on which tiles
  // the NPCs take. It must be one of the allowed offsets from the player, and the collectors must
  // have the same one.
  const int stone_y = static_cast<std::int16_t>(net::get_u16(reply.messages[0].data() + 10));
  EXPECT_NE(std::find(dw::kLinkStoneOffsetsY.begin(), dw::kLinkStoneOffsetsY.end(), stone_y - conn.tile_y),
            dw::kLinkStoneOffsetsY.end());
  for (std::size_t i = 0; i < 3; ++i) {
    const Bytes& event = reply.messages[i];
    // The loop reads up to byte 21, so the assert covers each of the reads below.
    ASSERT_GE(event.size(), 42u);
    EXPECT_EQ(net::get_u32(event.data()), 0x0FA314D7u);
    EXPECT_EQ(net::get_u16(event.data() + 6), wanted[i].id) << i;
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 8)), conn.tile_x + wanted[i].dx) << i;
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 10)), stone_y) << i;
    EXPECT_EQ(net::get_u16(event.data() + 12), wanted[i].type) << i;
    EXPECT_EQ(event[20], 0) << "no mount byte";
    EXPECT_EQ(event[21], 0);
    const dw::Tile tile{conn.tile_x + wanted[i].dx, stone_y};
    // Two objects cannot share a tile in the client's map, so each of the three places is compared
    // with each NPC of the connection.
    for (const dw::NpcPlace& npc : conn.npcs) EXPECT_NE(npc.tile, tile) << "laid on an NPC's tile, " << i;
  }
  EXPECT_EQ(world.record.lines().back(),
            "dev links " + std::to_string(conn.tile_x) + " " + std::to_string(stone_y));
}

// The stone's row is the first of the offsets whose three tiles are free;
// the first row when none is.
TEST(DevLinksLine, TheStonesRowKeepsOffTakenTiles) {
  // Runs the line for a player at 50,50 with the given tiles taken and returns the stone's row as
  // an offset from 50. A missing answer gives -1000, which is far from any real offset and fails
  // the comparison instead of reading an empty list.
  const auto stone_row = [](std::vector<dw::Tile> taken) {
    dw::PlayerSheet sheet;
    dw::EffectTriggerPlayer player{sheet, {50, 50}};
    // The taken tiles are the one input that changes from call to call. Sheet and player are made
    // anew each time, so one call cannot affect the next.
    player.taken = std::move(taken);
    const std::optional<dw::EffectTriggerAnswer> answer = dw::answer_effect_trigger(dw::kLinksLine, player);
    if (!answer || answer->messages.empty()) return -1000;
    return static_cast<std::int16_t>(net::get_u16(answer->messages[0].data() + 10)) - 50;
  };
  // The expectations come from the table of offsets, so a change of its values does not break the
  // test as long as it holds at least two different rows.
  const int first = dw::kLinkStoneOffsetsY[0];
  const int second = dw::kLinkStoneOffsetsY[1];
  EXPECT_EQ(stone_row({}), first);
  EXPECT_EQ(stone_row({{50, 50 + first}}), second) << "the stone's own tile taken";
  EXPECT_EQ(stone_row({{56, 50 + first}}), second) << "the far collector's tile taken";
  // With the stone at x 50 the objects stand at 50, 53 and 56. Tiles 51 and 52 lie between them
  // and do not make the row unusable.
  EXPECT_EQ(stone_row({{51, 50 + first}, {52, 50 + first}}), first) << "tiles between them stay free to stand on";
  std::vector<dw::Tile> all;
  // Tile 53 is the near collector's place and is taken here in each row, so no row is free and the
  // choice falls back to the first.
  for (const int dy : dw::kLinkStoneOffsetsY) all.push_back({53, 50 + dy});
  EXPECT_EQ(stone_row(all), first);
}

// Without the pinning, 40000 cut to a signed 16-bit word would become -25536 and put the effect on
// the far side of the map. The target -1, 32767 lies within the range and must pass unchanged.
TEST(DevEffectCastEvent, PositionsBeyondAWordArePinnedToIt) {
  const Bytes event = dw::effect_cast_event_bytes(60, {40000, -40000}, {-1, 32767}, 7);
  const CastEvent cast = cast_of(event);
  EXPECT_EQ(cast.x, 32767);
  EXPECT_EQ(cast.y, -32768);
  EXPECT_EQ(cast.tx, -1);
  EXPECT_EQ(cast.ty, 32767);
  EXPECT_EQ(cast.value, 7);
}

class ClientLevelUpLine : public dw::test_world::ClientWithBag {
 protected:
  // Collects the effects of one type that are still in the manager's slots. Empty slots are null
  // and skipped. The pointers belong to the slots, so a list must be fetched again after update(),
  // which can end an effect.
  std::vector<const CEffect*> effects_of(int type) const {
    std::vector<const CEffect*> found;
    for (const auto& effect : game.effects->slots) {
      if (effect != nullptr && effect->type == type) found.push_back(effect.get());
    }
    return found;
  }
  // The crusade state is not part of the game object, so it is reset here, or a meteor from one
  // test would still count in the next.
  void TearDown() override {
    CrusadeHud::reset(crusade_hud_state());
    dw::test_world::ClientWithBag::TearDown();
  }
};

TEST_F(ClientLevelUpLine, TheClientRaisesItsLevelAndPlaysTheLevelUpEffect) {
  ASSERT_NE(game.player, nullptr);
  ASSERT_NE(game.effects, nullptr);
  // The level is saved before the line and compared as a difference, so the test does not depend
  // on the level the client enters with.
  const int before = game.player->level;
  chat(std::string(dw::kLevelUpLine));
  EXPECT_EQ(game.player->level, before + 1);
  int level_up_effects = 0;
  for (const auto& effect : game.effects->slots) {
    // One notice must start one effect. A count rather than a search also catches an effect that
    // was started twice.
    if (effect != nullptr && effect->type == 254) ++level_up_effects;
  }
  EXPECT_EQ(level_up_effects, 1);
}

TEST_F(ClientLevelUpLine, TheStrikeLineMakesTheClientsLightningStrikeAimedTwoTilesEast) {
  ASSERT_NE(game.effects, nullptr);
  chat(std::string(dw::kStrikeLine));
  const std::vector<const CEffect*> strikes = effects_of(255);
  ASSERT_EQ(strikes.size(), 1u);
  // The effect keeps its target in tiles but its present position in map pixels, so the target is
  // compared with start.x + 2 and the position with start.x * 32.
  EXPECT_EQ(strikes[0]->dst_x, start.x + 2);
  EXPECT_EQ(strikes[0]->dst_y, start.y);
  EXPECT_EQ(strikes[0]->x, start.x * 32) << "it starts on the player's tile";
}

TEST_F(ClientLevelUpLine, TheFireStonesOfTheFissureLineLandOnThePlayersTile) {
  ASSERT_NE(game.effects, nullptr);
  chat(std::string(dw::kFissureLine));
  ASSERT_EQ(effects_of(60).size(), static_cast<std::size_t>(dw::kFireStones));
  // Up to the last step of the fall, one step every 50 ms.
  for (int i = 0; i < 10; ++i) {
    // A step is due after 50 ms, so moving the clock by 51 before each update gives exactly one
    // step per turn. After ten turns the stones are still falling.
    game.now_ms += 51;
    game.effects->update();
  }
  const std::vector<const CEffect*> stones = effects_of(60);
  ASSERT_EQ(stones.size(), static_cast<std::size_t>(dw::kFireStones)) << "none has landed yet";
  for (const CEffect* stone : stones) {
    // The position is in pixels, and dividing by 32 gives the tile. The check holds just before
    // the landing, when a stone aimed at a tile corner could still lie in the neighbouring tile.
    EXPECT_EQ(stone->x / 32, start.x);
    EXPECT_EQ(stone->y / 32, start.y);
  }
  // A tile with somebody on it is the case of interest: the stones must land and end there
  // although it is occupied.
  EXPECT_NE(game.map_data->get_object_id_at(start.x, start.y), 0) << "the player stands where they land";
  // This is the eleventh step, on which all the stones land and leave their slots.
  game.now_ms += 51;
  game.effects->update();
  EXPECT_TRUE(effects_of(60).empty()) << "all six have landed";
}

TEST_F(ClientLevelUpLine, TheBurnLineSetsABurningObjectBesideThePlayer) {
  chat(std::string(dw::kBurnLine));
  // The map cell is looked up one tile west of the start. The burning object is kept in the cell's
  // own field for ground objects, apart from the object standing there.
  const MapCell* cell = game.map_data->cell_at(static_cast<std::int16_t>(start.x - 1),
                                               static_cast<std::int16_t>(start.y));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->ground_object_kind, dw::kBurningGroundObject);
}

// The character's render state, read from its cell as the client draws it.
CEntityRenderState player_state(const CGame& game, dw::Tile start) {
  // If the cell is missing, the state is returned as constructed, without the blocks loaded, so a
  // caller should first make sure that the player stands on the tile.
  CEntityRenderState state;
  const MapCell* cell = game.map_data->cell_at(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y));
  if (cell != nullptr) load_render_state_blocks(state, cell->drawing, cell->appearance);
  return state;
}

TEST_F(ClientLevelUpLine, TheConditionLinesFreezeAndPoisonTheCharacterAndTypedAgainClearIt) {
  ASSERT_NE(game.player, nullptr);
  // The state is read by tile and not by object, so the test first makes sure that the object on
  // the start tile is the player. The last check repeats this, because a status event that moved
  // the player would leave the reads on another cell.
  ASSERT_EQ(game.map_data->get_object_id_at(start.x, start.y), game.player->object_id);
  chat(std::string(dw::kFreezeLine));
  EXPECT_NE(player_state(game, start).frozen, 0);
  EXPECT_EQ(player_state(game, start).status_icons_a & status_icon_bits::kIcon81, 0);
  // The poison arrives in a new status block that replaces the old one on the client. The frost
  // survives because the server puts both conditions into each block.
  chat(std::string(dw::kPoisonLine));
  EXPECT_NE(player_state(game, start).frozen, 0) << "the frost stays";
  EXPECT_NE(player_state(game, start).status_icons_a & status_icon_bits::kIcon81, 0);
  // Thawing while still poisoned is the reverse case: the frozen byte clears and the poison bit
  // has to stay.
  chat(std::string(dw::kFreezeLine));
  EXPECT_EQ(player_state(game, start).frozen, 0);
  EXPECT_NE(player_state(game, start).status_icons_a & status_icon_bits::kIcon81, 0);
  chat(std::string(dw::kPoisonLine));
  EXPECT_EQ(player_state(game, start).status_icons_a & status_icon_bits::kIcon81, 0);
  EXPECT_EQ(game.map_data->get_object_id_at(start.x, start.y), game.player->object_id) << "the player stays put";
}

TEST_F(ClientLevelUpLine, TheShockLineMarksThePlayersTileForThePlayer) {
  ASSERT_NE(game.player, nullptr);
  ASSERT_NE(game.effects, nullptr);
  chat(std::string(dw::kShockLine));
  const std::vector<const CEffect*> marks = effects_of(257);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->x, start.x * 32);
  // The event names a tile and no object. The client finds the object standing there by itself and
  // stores its id in the effect.
  EXPECT_EQ(marks[0]->value2, game.player->object_id) << "the object standing there is shocked";
}

TEST_F(ClientLevelUpLine, TheLinksLineStandsALightningSourceWithTargetsOnFreeCells) {
  chat(std::string(dw::kLinksLine));
  // The stone is found through the client's table of positions by object id, so the test needs no
  // knowledge of the row the server picked.
  const int x = game.map_data->x_by_id[dw::kLinkStoneObjectId];
  const int y = game.map_data->y_by_id[dw::kLinkStoneObjectId];
  EXPECT_EQ(x, start.x);
  struct Expected {
    int dx;
    std::int16_t type;
  };
  // The same offsets and types as in the server's test, now read from the client's cells, so the
  // events were both accepted and placed.
  for (const Expected e : {Expected{0, 42}, Expected{3, 38}, Expected{6, 38}}) {
    const MapCell* cell = game.map_data->cell_at(static_cast<std::int16_t>(x + e.dx), static_cast<std::int16_t>(y));
    ASSERT_NE(cell, nullptr) << e.dx;
    EXPECT_EQ(cell->object_type, e.type) << e.dx;
    // A target counts only with the mount byte and the one after it clear.
    EXPECT_EQ(cell->drawing[26], 0) << e.dx;
    // Both bytes must be 0 in the drawing block. A collector with either of them set would not be
    // taken as a target, and no lightning would reach it.
    EXPECT_EQ(cell->drawing[27], 0) << e.dx;
  }
}

// The dev world's crusade feeds the burning level of the two towns only: its
// 3D maps are neither, so they stay at 0 while it runs.
TEST_F(ClientLevelUpLine, TheCrusadesMeteorsReachTheTownsBurningLevelsOnly) {
  // The crusade has to be started before a meteor can be sent, so the order of these two lines
  // matters.
  chat(std::string(dw::kCrusadeLine));
  chat(std::string(dw::kCrusadeMeteorLine));
  // Both counts start at -1, which is no valid number of meteors, so a value that was not filled
  // in cannot pass for a 0.
  int vuzariv = -1;
  int zazuvi = -1;
  ASSERT_TRUE(CrusadeHud::meteors_suffered(crusade_hud_state(), vuzariv, zazuvi));
  EXPECT_EQ(vuzariv + zazuvi, 1) << "one meteor has fallen on one town";
  // The first meteor goes to meteor_target(0), so that town's ground value is 1. The sum above
  // allows it to be either of the two.
  EXPECT_EQ(render_pass::crusade_ground_value(true, std::string(dw::meteor_target(0)), vuzariv, zazuvi), 1);
  // A map that is neither town must give 0 even with the crusade running and a meteor counted, so
  // the map name has to decide here and not the counts.
  for (const char* map : {game.map_key.c_str(), dw::kDemo3dMapKey, dw::kChasmMapKey}) {
    EXPECT_EQ(render_pass::crusade_ground_value(true, map, vuzariv, zazuvi), 0) << map;
  }
}

TEST(DevLevelUpArt, TheGeneratedSheetReadsBackValidAndHoldsItsGrid) {
  qm::test::TempDir dir;
  dw::write_levelup_art(dir.path());
  LevelUpSheetValues v;
  // The values are read with the client's own reader, and the rest of the test depends on them, so
  // a failed read ends it here.
  ASSERT_EQ(read_levelup_json(qm::test::read_text(dir.path() / "sprites/effects/levelup_vover2.json"), v),
            LevelUpJson::kRead);
  EXPECT_TRUE(levelup_values_valid(v));
  EXPECT_EQ(v.count, dw::kLevelUpFrames);
  EXPECT_EQ(v.cols, dw::kLevelUpColumns);
  EXPECT_EQ(v.pivot_x, dw::kLevelUpPivotX);
  EXPECT_EQ(v.pivot_y, dw::kLevelUpPivotY);
  // Ends before the light pillar behind it (125 frames of 16 ms).
  EXPECT_LT(v.count * v.ms, 125 * 16);
  sf::Image grid;
  ASSERT_TRUE(grid.loadFromFile((dir.path() / "sprites/effects/levelup_vover2.png").string()));
  // Rounds up so that a partly filled last row counts as a whole one: 10 frames in 4 columns give
  // (10 + 3) / 4 = 3 rows.
  const int rows = (v.count + v.cols - 1) / v.cols;
  EXPECT_EQ(grid.getSize().x, static_cast<unsigned>(v.w * v.cols));
  EXPECT_EQ(grid.getSize().y, static_cast<unsigned>(v.h * rows));
  // Every frame shows the sheet's colour at its pivot's column, just above the ground point.
  for (int f = 0; f < v.count; ++f) {
    // The remainder gives the frame's column and the quotient its row: with 4 columns, frame 5
    // lies in column 1 of row 1. The pivot is counted from the frame's own corner, and 4 pixels
    // are taken off its height so that the sample lies above the ground point.
    const sf::Color c = grid.getPixel(static_cast<unsigned>((f % v.cols) * v.w + v.pivot_x),
                                      static_cast<unsigned>((f / v.cols) * v.h + v.pivot_y - 4));
    EXPECT_EQ(c, sf::Color(dw::kLevelUpColour.r, dw::kLevelUpColour.g, dw::kLevelUpColour.b)) << "frame " << f;
  }
}

}  // namespace
