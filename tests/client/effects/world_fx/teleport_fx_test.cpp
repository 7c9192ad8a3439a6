// The teleport effect's bookkeeping through the game's frame step: portal
// tiles under characters start departures, the standing rule, the local
// player's arrival on the next map and the lock on its commands.
#include "client/effects/world_fx/teleport_fx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/world_fx/teleport_fx_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"

namespace {

namespace tfx = qm::client::teleport_fx;
namespace pfx = qm::client::portal_fx;

// Runs the teleport effect's per-frame step under a hand-moved clock, without a renderer, and
// reads the effect's state to see who is leaving or arriving. A test lays a portal tile, moves the
// clock and runs a step, which may start a departure, expire one, or turn a pending one into an
// arrival after a map change. Entries, the standing set and the pending record outlive a single
// call, so the statics are reset before and after each test. A departure's progress is complete
// after 1400 ms, yet its entry stays until 4900 ms; an arrival's entry ends with its 1400 ms.
constexpr int kX = 100;
constexpr int kY = 100;
constexpr std::uint16_t kSelf = 7;
constexpr std::uint16_t kOther = 9;

class TeleportFx : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    game.map_key = "town";
    new_map();
    game.map_data->set_pivot(kX - 40, kY - 40);
    // Has to come before put(), which writes the position through game.player and passes its
    // drawing and status arrays on.
    game.player = &player;
    game.player->object_id = kSelf;
    game.player->name = "Hero";
    put(kSelf, kX, kY, 1);
  }
  void TearDown() override {
    // The game points at the fixture's own player, which is declared later and so destroyed
    // earlier; the pointer is cleared while both still exist.
    game.player = nullptr;
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
  // Swaps in a fresh map object, so whatever stood on the old one is gone. Callers set the pivot
  // and put the player down again afterwards.
  void new_map() {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
  }
  // Places (or moves) an object; the local player's record follows its own.
  void put(std::uint16_t id, int x, int y, int type) {
    if (id == kSelf) {
      game.player->x = static_cast<std::int16_t>(x);
      game.player->y = static_cast<std::int16_t>(y);
    }
    ASSERT_TRUE(game.map_data->update_object(id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                             static_cast<std::int16_t>(type), 5, game.player->drawing.data(),
                                             game.player->status.data(), id == kSelf ? "Hero" : "Other", 0, 0,
                                             0, 0, 0, 0, -1, 0, false));
    if (id == kSelf) {
      // Written a second time so that the record ends on the requested tile whatever update_object
      // did with it.
      game.player->x = static_cast<std::int16_t>(x);
      game.player->y = static_cast<std::int16_t>(y);
    }
  }
  // Registers one tile under the current map key, so game.map_key must already name the map the
  // portal belongs to.
  void portal_at(int x, int y, std::uint8_t kind) {
    const std::int16_t tx[] = {static_cast<std::int16_t>(x)};
    const std::int16_t ty[] = {static_cast<std::int16_t>(y)};
    const std::uint8_t kinds[] = {kind};
    pfx::set_map_tiles(game.map_key, false, 1, tx, ty, kinds);
  }
  // The clock moves before the step, so a departure begun by the first default frame starts at
  // 100016, not 100000.
  void frame(std::int64_t advance_ms = 16) {
    now += advance_ms;
    tfx::new_frame(game);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  std::int64_t now = 100000;
};

TEST_F(TeleportFx, ObjectOnTileTakesOnlyPlayerCharacters) {
  struct Case {
    int type;
    bool taken;
  };
  for (const Case c : {Case{1, true}, Case{6, true}, Case{7, false}, Case{20, false}}) {
    put(kOther, kX + 3, kY, c.type);
    // Starts from a value no object here uses, so a write to the id shows, and so does the 0
    // written for an empty tile.
    std::uint16_t id = 1234;
    EXPECT_EQ(tfx::object_on_tile(game, kX + 3, kY, id), c.taken) << c.type;
    EXPECT_EQ(id, kOther) << "the id is written either way, type " << c.type;
  }
  std::uint16_t id = 1234;
  EXPECT_FALSE(tfx::object_on_tile(game, kX + 5, kY + 5, id));
  EXPECT_EQ(id, 0);
}

TEST_F(TeleportFx, ShaderModesFollowThePortalKind) {
  // Kinds 1, 4 and 5 keep their number and kind 2 becomes mode 6. The rest, including -1 and 255,
  // give 0.
  const int cases[][2] = {{1, 1}, {2, 6}, {4, 4}, {5, 5}, {0, 0}, {3, 0}, {6, 0}, {-1, 0}, {255, 0}};
  for (const auto& c : cases) EXPECT_EQ(tfx::shader_mode_for(c[0]), c[1]) << c[0];
}

TEST_F(TeleportFx, ProgressRunsOver1400MsForwardForDeparturesAndBackForArrivals) {
  const tfx::TeleportFxEntry leaving{2, 1000, false, 0, 0, false};
  const tfx::TeleportFxEntry arriving{2, 1000, true, 0, 0, false};
  struct Case {
    std::uint32_t now;
    float p;
  };
  // At 1700 the entry is 700 of 1400 ms old, which is 0.5 in both directions. At 9000 the value is
  // held at the end instead of running past 1 or below 0.
  for (const Case c : {Case{1000, 0.0f}, Case{1700, 0.5f}, Case{2400, 1.0f}, Case{9000, 1.0f}}) {
    EXPECT_FLOAT_EQ(tfx::progress(leaving, c.now), c.p) << c.now;
    EXPECT_FLOAT_EQ(tfx::progress(arriving, c.now), 1.0f - c.p) << c.now;
  }
}

TEST_F(TeleportFx, OnlyPortalKindsStartADepartureAndItBlocksASecond) {
  for (int kind : {0, 3, 6, 200}) {
    tfx::on_portal_tile(game, 100000, kSelf, kind, kX, kY);
    EXPECT_EQ(tfx::find_entry(kSelf), nullptr) << kind;
  }
  tfx::on_portal_tile(game, 100000, kSelf, 5, kX, kY);
  ASSERT_NE(tfx::find_entry(kSelf), nullptr);
  // This comes 500 ms into the first departure with another kind; the entry must keep kind 5 and
  // its start of 100000.
  tfx::on_portal_tile(game, 100500, kSelf, 1, kX, kY);
  const tfx::TeleportFxEntry* e = tfx::find_entry(kSelf);
  EXPECT_EQ(e->kind, 5);
  EXPECT_EQ(e->start, 100000u);
  EXPECT_FALSE(e->arriving);
  // The player is the local one, so the departure also leaves a pending record with its kind and
  // the map it left from, which the arrival needs.
  EXPECT_EQ(tfx::state().pending_kind, 5);
  EXPECT_EQ(tfx::state().pending_map, "town");
}

TEST_F(TeleportFx, ACharacterStillOnItsTileAfterExpiryLeavesAgainOnlyAfterSteppingOffAndBack) {
  put(kOther, kX + 2, kY, 3);
  portal_at(kX + 2, kY, 2);
  frame();
  const tfx::TeleportFxEntry* e = tfx::find_entry(kOther);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->tile_x, kX + 2);
  const std::uint32_t start = e->start;
  // The age becomes 4884 ms here, and the next 32 ms take it to 4916, past the 4900 limit.
  frame(4900 - 16);
  EXPECT_NE(tfx::find_entry(kOther), nullptr) << "still within 4900 ms";
  frame(32);
  EXPECT_EQ(tfx::find_entry(kOther), nullptr) << "expired, and not started again";
  // Expiry leaves the character in the standing set, and that is what keeps the tile beneath from
  // starting the effect again.
  EXPECT_EQ(tfx::state().standing.count(kOther), 1u);
  for (int i = 0; i < 5; ++i) frame(1000);
  EXPECT_EQ(tfx::find_entry(kOther), nullptr) << "standing still on the portal";

  put(kOther, kX + 3, kY, 3);
  // The step has to see the character off the tile once to clear the standing mark; two moves
  // without a frame between them would go unnoticed.
  frame();
  EXPECT_EQ(tfx::state().standing.count(kOther), 0u) << "stepped off";
  put(kOther, kX + 2, kY, 3);
  frame();
  ASSERT_NE(tfx::find_entry(kOther), nullptr) << "stepped back on";
  EXPECT_GT(tfx::find_entry(kOther)->start, start);
}

TEST_F(TeleportFx, ArrivalWithin20SecondsPlaysWithTheDeparturesKindAndLaterNone) {
  struct Case {
    std::int64_t after_ms;
    bool arrival;
  };
  for (const Case c : {Case{3000, true}, Case{19900, true}, Case{25000, false}}) {
    SCOPED_TRACE(c.after_ms);
    // Entries, standing marks and the pending record of the previous case would otherwise decide
    // this one.
    tfx::state() = {};
    game.map_key = "town";
    new_map();
    game.map_data->set_pivot(kX - 40, kY - 40);
    put(kSelf, kX, kY, 1);
    portal_at(kX, kY, 4);
    frame();
    ASSERT_NE(tfx::find_entry(kSelf), nullptr);
    // The server moves the player to another map before the entry expires.
    game.map_key = "arena";
    new_map();
    game.map_data->set_pivot(10, 10);
    put(kSelf, 50, 52, 1);
    // No step runs between the departure and this one, so the map change is seen exactly after_ms
    // later. At 19900 the departure is past its own 4900 ms, but the pending record still gives an
    // arrival; 25000 is too late.
    frame(c.after_ms);
    const tfx::TeleportFxEntry* e = tfx::find_entry(kSelf);
    if (!c.arrival) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->arriving);
      EXPECT_EQ(e->kind, 4);
      EXPECT_EQ(e->tile_x, 50);
      EXPECT_EQ(e->tile_y, 52);
      // At an age of exactly 1400 ms the arrival is still there; the one millisecond more removes
      // it.
      frame(1400);
      EXPECT_NE(tfx::find_entry(kSelf), nullptr);
      frame(1);
      EXPECT_EQ(tfx::find_entry(kSelf), nullptr) << "an arrival lives 1400 ms";
    }
    EXPECT_EQ(tfx::state().pending_kind, 0) << "a map change clears the pending arrival";
    game.map_key = "town";
  }
}

TEST_F(TeleportFx, StayingOnTheSameMapClearsThePendingArrival) {
  portal_at(kX, kY, 1);
  frame();
  EXPECT_EQ(tfx::state().pending_kind, 1);
  // One millisecond past the departure's life on an unchanged map: both the entry and the pending
  // record go, so a later map change would find nothing to play.
  frame(4901);
  EXPECT_EQ(tfx::state().pending_kind, 0);
  EXPECT_EQ(tfx::find_entry(kSelf), nullptr);
}

TEST_F(TeleportFx, AnArrivalDoesNotBlockADeparture) {
  // The arrival is 16 ms old when the step runs, far from its 1400 ms end, so it is the portal
  // that replaces it and not expiry.
  tfx::state().entries[kSelf] = tfx::TeleportFxEntry{2, static_cast<std::uint32_t>(now), true, kX, kY, false};
  portal_at(kX, kY, 5);
  frame();
  const tfx::TeleportFxEntry* e = tfx::find_entry(kSelf);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->arriving);
  EXPECT_EQ(e->kind, 5);
}

TEST_F(TeleportFx, APreviewPlacedUnderThePlayerDoesNotMakeThemLeave) {
  // place_preview returns the kind it placed. The player is already on that tile, so the following
  // frame must not count it as a step onto a portal.
  ASSERT_EQ(pfx::place_preview(game, 2), 2);
  frame();
  EXPECT_EQ(tfx::find_entry(kSelf), nullptr);
  put(kSelf, kX + 1, kY, 1);
  // This frame sees the player one tile aside; without it the return would look like standing
  // still.
  frame();
  put(kSelf, kX, kY, 1);
  frame();
  EXPECT_NE(tfx::find_entry(kSelf), nullptr) << "stepping back onto the preview leaves";
}

TEST_F(TeleportFx, CommandsAreIgnoredWhileLeaving) {
  portal_at(kX, kY, 2);
  frame();
  EXPECT_TRUE(tfx::local_player_busy(game));
  EXPECT_TRUE(game.player_effect_lock_active());
  // No frame runs from here on, so the lock is worked out from the clock and does not wait for the
  // entry to be removed. It holds at 4899 ms and is open at 4900.
  now += 4899;
  EXPECT_TRUE(tfx::local_player_busy(game));
  now += 1;
  EXPECT_FALSE(tfx::local_player_busy(game)) << "4900 ms after the start";
  EXPECT_FALSE(game.player_effect_lock_active());
}

TEST_F(TeleportFx, ADepartedCharacterIsHiddenEvenWithoutShaders) {
  // No renderer: the resources are unavailable.
  portal_at(kX, kY, 1);
  frame();
  CEntityRenderState s;
  s.object_id = kSelf;
  s.owner_type = 1;
  int layers = 0;
  const CharacterBodyDraw body = [&](int, int, const CEntityRenderState&) { ++layers; };
  // False tells the caller to draw the character itself. True means the effect has dealt with it,
  // which at progress 1 is done without calling the body at all.
  EXPECT_FALSE(tfx::draw_character(game, s, 300, 200, false, body, {})) << "drawn normally";
  EXPECT_FALSE(tfx::rider_effect_active(game, s));
  // Exactly 1400 ms after the start, progress is 1 while the entry lives on to 4900 ms, so the
  // character has to stay hidden in between.
  now += 1400;
  EXPECT_TRUE(tfx::draw_character(game, s, 300, 200, false, body, {})) << "gone at progress 1";
  EXPECT_FALSE(tfx::draw_character(game, s, 300, 200, true, body, {})) << "suppressed";
  EXPECT_TRUE(flash_effect_draw(game, s, 300, 200, false, body, {})) << "through the program's pass";
  // The entry still exists for this id, but an owner of type 10 is not taken by the effect.
  s.owner_type = 10;
  EXPECT_FALSE(tfx::draw_character(game, s, 300, 200, false, body, {}));
  EXPECT_EQ(layers, 0);
}

}  // namespace
