// Map portals from the teleport-tile notification and the gate notice to the
// frame's sprite draws and lights, through the game screen's own calls.
#include "client/effects/world_fx/portal_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/lighting/world_lights.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace fx = qm::client::portal_fx;
using qm::test::MessageBuilder;
using qm::test::RecordingSprite;

// Sheets 260 to 267 are registered, two ids per portal kind in table order. The draws checked
// below are 261 for kind 1, 262 and 263 for kind 2, and 266 and 267 for kind 5, with the even id
// as the base layer and the odd id as the glow.
constexpr int kFirstSprite = 260;
constexpr int kSprites = 8;

// Tile coordinates and a portal kind as a test lists them. They are ints so that a case can name a
// kind outside the table, such as 200, but the builder below narrows x and y to 16 bits and the
// kind to one byte.
struct PortalTile {
  int x;
  int y;
  int kind;
};

// Notification 2874: reset flag, count, x and y lists, and the kind bytes
// that only a message of 520 bytes or more carries.
MessageBuilder tiles_message(bool reset, const std::vector<PortalTile>& tiles,
                             std::size_t length = 520, int count = -1) {
  // The lists sit back to back with room for 32 entries each: x from 8, y from 72 (8 + 2 * 32),
  // names from 136 (72 + 2 * 32), kinds from 488 (136 + 11 * 32), ending at 520. An entry's kind
  // is therefore the byte at 488 plus its index.
  MessageBuilder m(qm::shared::net::kMsgNotify, 2874);
  // A negative count means the real number of tiles. A test can pass another count to make the
  // message claim more tiles than it has slots for.
  m.u8(6, reset ? 1 : 0).u8(7, static_cast<std::uint8_t>(count < 0 ? tiles.size() : count));
  // Stops at 32 because a 33rd x would be written at offset 72, over the first y.
  for (std::size_t i = 0; i < tiles.size() && i < 32; ++i) {
    m.i16(8 + 2 * i, static_cast<std::int16_t>(tiles[i].x));
    m.i16(72 + 2 * i, static_cast<std::int16_t>(tiles[i].y));
    m.text(136 + 11 * i, "arena", 11);
    m.u8(488 + i, static_cast<std::uint8_t>(tiles[i].kind));
  }
  // Set after the fields, so the caller's length decides how much of the layout above counts as
  // part of the message.
  m.length(length);
  return m;
}

// Runs each test on a small world with a hand-driven clock, a fixed camera and recording sprites.
// Tests feed messages through dispatch(), call frame(), then read portal_draws() or the light
// lists. The portals are kept outside the game object, since portal_centres() and is_portal_tile()
// take no game.
class PortalFx : public qm::test::GameScreenNoticeTest {
 protected:
  PortalFx() : renderer_(std::make_shared<qm::test::CallRecord>()) {
    // The clock reads now_ through this, so a test moves time by assigning now_. The destructor
    // has to replace the source before the fixture is gone.
    qm::shared::set_time_ms_source([this] { return now_; });
    qm::shared::render::set_screen_layout(800, 600);
    game.map_key = "town1";
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
    // With this camera a tile draws at (x * 32 - 1000, y * 32 - 2000). The player's tile (40, 70)
    // lands at (280, 240), well inside the 800 by 600 screen.
    game.camera.x = 1000;
    game.camera.y = 2000;
    player().x = 40;
    player().y = 70;
    for (int i = 0; i < kSprites; ++i) {
      // Every sheet has 48 frames and writes to the one shared log, tagged with its sprite id. A
      // single log keeps the draw order across sheets, which the layer tests compare.
      auto* sheet = new RecordingSprite(48);
      sheet->set_log(&draws_, kFirstSprite + i);
      game.effect_sprites.set(static_cast<std::uint64_t>(kFirstSprite + i), sheet);
    }
    clear_light_lists();
  }
  ~PortalFx() override {
    // darken() points the game at renderer_, a member of this class that is destroyed before the
    // base fixture's members. Clearing the pointer keeps the game from holding a dead renderer
    // during the base teardown.
    game.renderer = nullptr;
    clear_light_lists();
    qm::shared::set_time_ms_source({});
  }

  // A dispatcher that does not report the message as handled fails the test here. ASSERT_TRUE
  // leaves only this helper, so the test body itself still runs on.
  void dispatch(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size()));
  }
  // One frame's particle step, as the game screen's pass calls it.
  void frame() {
    // The log is emptied first, so portal_draws() shows this frame alone and not the sum of
    // earlier ones.
    draws_.clear();
    RenderPassCalls calls(*screen);
    calls.call(RenderCall::kParticleEffects);
  }
  // The portal sprite draws of the last frame: sprite id, x, y, frame, blend.
  std::vector<std::tuple<int, int, int, int, int>> portal_draws() const {
    // Entries stay in the order drawn, so comparing whole vectors also checks that a base layer
    // (blend 0) comes before its glow (blend 1).
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const auto& d : draws_) {
      out.emplace_back(d.tag, d.draw.x, d.draw.y, d.draw.frame, static_cast<int>(d.draw.params.blend_mode));
    }
    return out;
  }
  static std::vector<std::tuple<float, float, int>> centres() {
    std::vector<std::tuple<float, float, int>> out;
    for (const fx::PortalCentre& c : fx::portal_centres()) out.emplace_back(c.x, c.y, c.kind);
    return out;
  }
  // Collects the visitor's calls in order as kind, x, y. The order is part of what the tests
  // compare.
  std::vector<std::tuple<int, int, int>> visited() {
    std::vector<std::tuple<int, int, int>> out;
    fx::for_each_portal_tile(game, [&](int kind, int x, int y) { out.emplace_back(kind, x, y); });
    return out;
  }
  // Gives the game a renderer and a map key that counts as dark. Portals belong to the map key in
  // force when their message arrived, so tiles have to be dispatched again after this call to be
  // drawn or lit.
  void darken() {
    game.renderer = &renderer_;
    game.map_key = "deathzone";
  }

  std::int64_t now_ = 100000;
  qm::test::RecordingRenderer renderer_;
  std::vector<RecordingSprite::SharedLogEntry> draws_;
};

// The colour variables start at 7 in each round, so an unknown kind has to return false and also
// leave all three outputs untouched.
TEST(PortalKinds, TheTableHasFourKindsAndNoKindThree) {
  const struct {
    int kind;
    bool known;
    int r, g, b;
  } cases[] = {
      {1, true, 176, 233, 255}, {2, true, 155, 146, 255}, {4, true, 76, 217, 255},
      {5, true, 178, 157, 255}, {0, false, 7, 7, 7},      {3, false, 7, 7, 7},
      {6, false, 7, 7, 7},      {-1, false, 7, 7, 7},     {255, false, 7, 7, 7},
  };
  for (const auto& c : cases) {
    int r = 7;
    int g = 7;
    int b = 7;
    EXPECT_EQ(fx::is_kind(c.kind), c.known) << c.kind;
    EXPECT_EQ(fx::kind_colour(c.kind, r, g, b), c.known) << c.kind;
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.r, c.g, c.b)) << c.kind;
  }
}

// Diagonal contact joins tiles: (30,30), (31,31) and (32,30) touch only at corners, yet give one
// centre at x = 93 / 3 = 31 and y = 91 / 3. The kind 4 tile (33,31) touches (32,30) in the same
// way but stays separate because the kinds differ.
TEST_F(PortalFx, ClustersOfOneKindBecomeOnePortalAtTheirMean) {
  // Two kind-2 clusters apart, and a kind-4 cluster touching the second one.
  dispatch(tiles_message(true, {{10, 10, 2}, {11, 10, 2}, {10, 11, 2}, {11, 11, 2},
                                {30, 30, 2}, {31, 31, 2}, {32, 30, 2},
                                {33, 31, 4}, {34, 31, 4}}));
  EXPECT_EQ(fx::portal_map_name(), "town1");
  EXPECT_EQ(centres(), (std::vector<std::tuple<float, float, int>>{
                           {10.5f, 10.5f, 2}, {31.0f, 91.0f / 3.0f, 2},
                           {33.5f, 31.0f, 4}}));
}

TEST_F(PortalFx, TwoSeparateClustersDrawAtTheirMeans) {
  dispatch(tiles_message(true, {{40, 70, 2}, {41, 70, 2}, {50, 75, 2}, {50, 76, 2}, {51, 75, 2}, {51, 76, 2}}));
  now_ = 102399;
  frame();
  // 102399 / 50 is 2047, and 2047 % 48 gives frame 31. Both portals show the same frame, since it
  // depends on the clock alone.
  const int f = static_cast<int>((now_ / 50) % 48);
  // The mean tile is scaled to pixels before the camera is taken off: 40.5 * 32 - 1000 = 296. The
  // second cluster lands at (616, 416).
  const int ax = static_cast<int>(std::lround(40.5f * 32 - 1000));
  const int bx = static_cast<int>(std::lround(50.5f * 32 - 1000));
  const int by = static_cast<int>(std::lround(75.5f * 32 - 2000));
  EXPECT_EQ(portal_draws(), (std::vector<std::tuple<int, int, int, int, int>>{
                                {262, ax, 70 * 32 - 2000, f, 0},
                                {263, ax, 70 * 32 - 2000, f, 1},
                                {262, bx, by, f, 0},
                                {263, bx, by, f, 1}}));
}

// Each frame lasts 50 ms, so a cycle takes 2400 ms. At 2399 the index is 47, at 2400 it wraps to
// 0, and 96250 / 50 = 1925 leaves 5 after 40 whole cycles.
TEST_F(PortalFx, TheFrameAdvancesTwentyTimesASecondOverFortyEightFrames) {
  dispatch(tiles_message(true, {{40, 70, 1}}));
  const struct {
    std::int64_t now;
    int frame;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {2399, 47}, {2400, 0}, {96000 + 50 * 5, 5}};
  for (const auto& c : cases) {
    now_ = c.now;
    frame();
    // Kind 1 has no base layer: only its glow is drawn, additively.
    ASSERT_EQ(portal_draws().size(), 1u) << c.now;
    EXPECT_EQ(std::get<0>(portal_draws()[0]), 261) << c.now;
    EXPECT_EQ(std::get<3>(portal_draws()[0]), c.frame) << c.now;
    EXPECT_EQ(std::get<4>(portal_draws()[0]), 1) << c.now;
  }
}

// The reset flag decides between adding and replacing while the map key stays the same. A changed
// map key replaces the set whatever the flag says.
TEST_F(PortalFx, ResetClearOnTheSameMapAddsOtherwiseReplaces) {
  dispatch(tiles_message(true, {{10, 10, 2}}));
  dispatch(tiles_message(false, {{20, 20, 5}}));
  EXPECT_TRUE(fx::is_portal_tile("town1", 10, 10));
  EXPECT_TRUE(fx::is_portal_tile("town1", 20, 20));
  // The message carries "arena" as the text of every tile, yet the tiles are filed under "town1".
  // The owning map is taken from the game's map key and not from that text.
  EXPECT_FALSE(fx::is_portal_tile("arena", 10, 10));

  dispatch(tiles_message(true, {{30, 30, 4}}));
  EXPECT_FALSE(fx::is_portal_tile("town1", 10, 10));
  EXPECT_FALSE(fx::is_portal_tile("town1", 20, 20));
  EXPECT_TRUE(fx::is_portal_tile("town1", 30, 30));

  // Another map replaces even without the reset flag; the old map's portals
  // simply stop matching.
  game.map_key = "arena";
  dispatch(tiles_message(false, {{5, 5, 1}}));
  EXPECT_FALSE(fx::is_portal_tile("town1", 30, 30));
  EXPECT_TRUE(fx::is_portal_tile("arena", 5, 5));
  EXPECT_EQ(fx::portal_map_name(), "arena");
  game.map_key = "town1";
  frame();
  EXPECT_TRUE(portal_draws().empty());
}

// The length alone decides whether kinds are read. At 519 bytes the listed tile's own kind byte at
// 488 is still inside the message, but the list of 32 is one byte short, so the tile is removed
// just as at 488.
TEST_F(PortalFx, MessagesWithoutKindBytesRemoveTheListedTiles) {
  const struct {
    std::size_t length;
    bool kept;
  } cases[] = {{488, false}, {519, false}, {520, true}, {600, true}};
  for (const auto& c : cases) {
    // Starts every case from the same two tiles. The second one is never listed again, which shows
    // that a removal touches only the tiles named.
    dispatch(tiles_message(true, {{10, 10, 2}, {11, 10, 2}}));
    dispatch(tiles_message(false, {{10, 10, 2}}, c.length));
    EXPECT_EQ(fx::is_portal_tile("town1", 10, 10), c.kept) << c.length;
    EXPECT_TRUE(fx::is_portal_tile("town1", 11, 10)) << c.length;
  }
}

TEST_F(PortalFx, OutsideKindsRemoveTilesAndCountsStopAtThirtyTwo) {
  dispatch(tiles_message(true, {{10, 10, 2}, {11, 10, 4}, {12, 10, 5}}));
  // Kinds 3, 0 and 200 are not in the table. Naming a tile with one of them takes away the portal
  // already there.
  dispatch(tiles_message(false, {{10, 10, 3}, {11, 10, 0}, {12, 10, 200}}));
  EXPECT_FALSE(fx::is_portal_tile("town1", 10, 10));
  EXPECT_FALSE(fx::is_portal_tile("town1", 11, 10));
  EXPECT_FALSE(fx::is_portal_tile("town1", 12, 10));

  std::vector<PortalTile> full;
  // A spacing of three tiles keeps neighbours from touching, so the 32 tiles also give 32 separate
  // centres.
  for (int i = 0; i < 32; ++i) full.push_back({i * 3, 0, 1});
  // The count byte claims 255 entries while the layout holds 32. Reading further would take x
  // values from the y list.
  dispatch(tiles_message(true, full, 520, 255));
  int kept = 0;
  fx::for_each_portal_tile(game, [&](int, int, int) { ++kept; });
  EXPECT_EQ(kept, 32);
  EXPECT_EQ(fx::portal_centres().size(), 32u);
}

// The visiting order is fixed: the gate first, then the portal tiles by x and then y whatever
// order they were sent in, and the preview last.
TEST_F(PortalFx, EveryTileIsVisitedWithTheGateAndThePreview) {
  EXPECT_TRUE(visited().empty());
  dispatch(tiles_message(true, {{12, 4, 2}, {11, 9, 2}, {11, 3, 2}}));
  // The gate notice holds x at 6, y at 10, an 11-byte map name at 14 and the kind at 25, which
  // makes 26 bytes the full length.
  dispatch(MessageBuilder(qm::shared::net::kMsgNotify, 3028)
               .i32(6, 80).i32(10, 90).text(14, "town1", 11).u8(25, 5).length(26));
  EXPECT_EQ(screen->marker_tile[0], 80);
  EXPECT_EQ(screen->marker_tile[1], 90);
  ASSERT_EQ(fx::place_preview(game, 4), 4);
  EXPECT_EQ(visited(), (std::vector<std::tuple<int, int, int>>{
                           {5, 80, 90}, {2, 11, 3}, {2, 11, 9}, {2, 12, 4}, {4, 40, 70}}));

  // The preview belongs to its map; the portal tiles to theirs.
  game.map_key = "arena";
  // The gate is still visited under another map key, although its notice named "town1". Only the
  // portal tiles and the preview are filtered by map here.
  EXPECT_EQ(visited(), (std::vector<std::tuple<int, int, int>>{{5, 80, 90}}));
  game.map_key = "town1";

  // Message 3029 takes the gate away. The three portal tiles and the preview remain, so the list
  // now begins with a kind 2 tile.
  dispatch(MessageBuilder(qm::shared::net::kMsgNotify, 3029));
  EXPECT_EQ(visited().size(), 4u);
  EXPECT_EQ(std::get<0>(visited()[0]), 2);

  // No map loaded, or no player: nothing at all.
  std::unique_ptr<CMapData> map = std::move(game.map_data);
  EXPECT_TRUE(visited().empty());
  frame();
  EXPECT_TRUE(portal_draws().empty());
  game.map_data = std::move(map);
}

TEST_F(PortalFx, ThePreviewStandsAtThePlayerUntilKindZero) {
  now_ = 96000;  // frame 0: 1920 frames of 50 ms, 40 whole cycles
  EXPECT_EQ(fx::preview_counter(), 0);
  ASSERT_EQ(fx::place_preview(game, 5), 5);
  // The counter rises once per preview placed. Calls that return 0 below clear the preview but
  // leave the counter alone.
  EXPECT_EQ(fx::preview_counter(), 1);
  EXPECT_EQ(fx::preview().map_name, "town1");
  frame();
  EXPECT_EQ(portal_draws(), (std::vector<std::tuple<int, int, int, int, int>>{
                                {266, 40 * 32 - 1000, 70 * 32 - 2000, 0, 0},
                                {267, 40 * 32 - 1000, 70 * 32 - 2000, 0, 1}}));
  // Kind 3 is not in the table, so it acts like kind 0: the call returns 0 and the standing
  // preview goes.
  EXPECT_EQ(fx::place_preview(game, 3), 0);
  EXPECT_EQ(fx::preview_counter(), 1);
  frame();
  EXPECT_TRUE(portal_draws().empty());

  ASSERT_EQ(fx::place_preview(game, 1), 1);
  EXPECT_EQ(fx::place_preview(game, 0), 0);
  EXPECT_EQ(fx::preview_counter(), 2);
  frame();
  EXPECT_TRUE(portal_draws().empty());
}

TEST_F(PortalFx, PortalsFarOffTheScreenAreNotDrawn) {
  // The view starts at (1000, 2000); 300 pixels past each edge still draw.
  const struct {
    int x, y;
    bool drawn;
  } cases[] = {
      {22, 70, true}, {21, 70, false},  // x −296 and −328
      {65, 70, true}, {66, 70, false},  // x 1080 and 1112 on an 800-wide screen
      {40, 54, true}, {40, 53, false},  // y −272 and −304
      {40, 90, true}, {40, 91, false},  // y 880 and 912 on a 600-high screen
  };
  for (const auto& c : cases) {
    // Kind 1 has only a glow, so a visible portal gives exactly one draw and a culled one none.
    // The reset flag drops the previous case's tile.
    dispatch(tiles_message(true, {{c.x, c.y, 1}}));
    frame();
    EXPECT_EQ(portal_draws().size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(PortalFx, MissingSpritesAreSkippedLayerByLayer) {
  // Removes only the base layer of kind 2. The glow at 263 has to be drawn all the same.
  game.effect_sprites.set(262, nullptr);
  dispatch(tiles_message(true, {{40, 70, 2}}));
  frame();
  ASSERT_EQ(portal_draws().size(), 1u);
  EXPECT_EQ(std::get<0>(portal_draws()[0]), 263);
  // The first argument is a row of the kind table, not a kind: row 1 is kind 2, whose base sheet
  // was just removed. Rows run from 0 to 3 and layers from 0 to 1, and anything outside gives
  // null.
  EXPECT_EQ(fx::portal_sprite(game, 1, 0), nullptr);
  EXPECT_NE(fx::portal_sprite(game, 1, 1), nullptr);
  EXPECT_EQ(fx::portal_sprite(game, 4, 0), nullptr);
  EXPECT_EQ(fx::portal_sprite(game, 0, 2), nullptr);
  EXPECT_EQ(fx::portal_sprite(game, -1, 0), nullptr);
}

// Each portal on a dark map adds a white light above its centre and a light in the kind's colour
// at the centre. The lit map comes first, so the four lights counted later all stem from the dark
// frame.
TEST_F(PortalFx, ADarkMapAddsTwoLightsPerPortal) {
  dispatch(tiles_message(true, {{40, 70, 2}}));
  frame();
  EXPECT_TRUE(world_lights().empty()) << "a lit map";

  darken();
  // The second portal is at x = 60 * 32 - 1000 = 920, past the 800-pixel screen but within the
  // 300-pixel margin, so it is lit as well.
  dispatch(tiles_message(true, {{40, 70, 2}, {60, 71, 1}}));
  frame();
  ASSERT_EQ(world_lights().size(), 4u);
  EXPECT_EQ(halo_lights().size(), 2u);
  // The top light sits 29 pixels above the portal's centre at (280, 240), and the body light sits
  // on the centre itself.
  const WorldLight& top = world_lights()[0];
  const WorldLight& body = world_lights()[1];
  EXPECT_EQ(std::make_tuple(top.x, top.y, top.radius), std::make_tuple(280, 211, 98));
  EXPECT_EQ(top.strength, 100);
  EXPECT_EQ(std::make_tuple(top.red, top.green, top.blue), std::make_tuple(255, 255, 255));
  EXPECT_FLOAT_EQ(top.vertical_scale, 0.6f);
  EXPECT_EQ(std::make_tuple(body.x, body.y, body.radius), std::make_tuple(280, 240, 115));
  EXPECT_EQ(body.strength, 95);
  EXPECT_EQ(std::make_tuple(body.red, body.green, body.blue), std::make_tuple(155, 146, 255));
  // Lights come in pairs per portal, so index 3 is the body light of the second portal. Its
  // strength and radius differ from the first one's because it is of kind 1.
  EXPECT_EQ(world_lights()[3].strength, 49);
  EXPECT_EQ(world_lights()[3].radius, 80);
}

TEST_F(PortalFx, TheGatePortalReplacesTheDefaultGatePicture) {
  const MessageBuilder gate = MessageBuilder(qm::shared::net::kMsgNotify, 3028)
                                  .i32(6, 45).i32(10, 72).text(14, "town1", 11).u8(25, 2).length(26);
  dispatch(gate);
  EXPECT_TRUE(fx::gate_has_hd_sprite(game));
  frame();
  EXPECT_EQ(portal_draws().size(), 2u);
  EXPECT_EQ(std::get<1>(portal_draws()[0]), 45 * 32 - 1000);

  game.effect_sprites.set(263, nullptr);
  EXPECT_FALSE(fx::gate_has_hd_sprite(game)) << "no glow sprite";
  // Changes only the kind byte in a copy, so the first notice stays as it was.
  dispatch(MessageBuilder(gate).u8(25, 3));
  EXPECT_FALSE(fx::gate_has_hd_sprite(game)) << "kind outside the table";
  frame();
  EXPECT_TRUE(portal_draws().empty());
}

}  // namespace
