// The guide map window: where it sits, what a click, double click and right
// click do, the two 69-byte messages and the zoomed view's tile rule.
#include "client/ui/hud/guide_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

// Stands in at the last step: the window decides and builds the message as usual, and deliver()
// stores the bytes instead of sending them. The recall request does not pass through here, so sent
// stays empty for it.
class SendingGuideMap : public DialogBox_GuideMap {
 public:
  using DialogBox_GuideMap::DialogBox_GuideMap;
  std::vector<GuideMessage> sent;

 protected:
  void deliver(const GuideMessage& message) override { sent.push_back(message); }
};

// Reads four bytes, lowest first. Going byte by byte suits the messages, whose fields sit at odd
// offsets such as 11 and 15. The top byte is widened before the shift, as a value of 128 or more
// moved up 24 bits would not fit a signed int.
std::uint32_t u32_at(const GuideMessage& m, std::size_t at) {
  return m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (static_cast<std::uint32_t>(m[at + 3]) << 24);
}
std::uint16_t u16_at(const GuideMessage& m, std::size_t at) {
  return static_cast<std::uint16_t>(m[at] | (m[at + 1] << 8));
}

// Fixture with a game, a player at tile (150, 150) and a 256-tile map. Input, screen layout,
// cursor event and display settings are shared by the whole program, so SetUp puts them in a known
// state.
class GuideMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    mouse_cursor::set_event(0);
    // A copy of the whole section: tests switch zoomMap and runningMode, and TearDown writes the
    // old values back.
    saved_display_ = ConfigManager::get().display;
    ConfigManager::get().display.zoomMap = false;
    // Has to come before set_map, which writes the map's size into this object.
    game.map_data = std::make_unique<CMapData>(nullptr);
    set_map("zazuvi", 3, 256, 256);
    player.tile_x = 150;
    player.tile_y = 150;
    game.player = &player;
    // Well above 30,000, so the mark test can subtract that age without passing zero.
    game.now_ms = 100000;
  }
  void TearDown() override {
    // Lets go of any screen a test made current while the game it was built with is still there.
    GameModeManager::instance().reset();
    // The player is declared after game and so destroyed before it; the game must not keep the
    // pointer that long.
    game.player = nullptr;
    ConfigManager::get().display = saved_display_;
  }

  // Key, index and size change together, since the window reads all of them: the key and index
  // choose the map's rules and image, the size sets the pixels per tile.
  void set_map(const char* key, int index, int width, int height) {
    game.map_key = key;
    game.map_index = static_cast<std::int8_t>(index);
    game.map_data->map_size_x = static_cast<std::int16_t>(width);
    game.map_data->map_size_y = static_cast<std::int16_t>(height);
  }
  static void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  ConfigManager::DisplaySection saved_display_;
};

TEST_F(GuideMapTest, StartsInTheTopRightCornerAndRightClicksSwapSides) {
  SendingGuideMap map(&game);
  EXPECT_EQ(map.id, 9);
  // The first position is one pixel short of the edge. A right click goes to 0 and the next to 800
  // - 128 = 672, so the window never returns to 671.
  EXPECT_EQ(map.x, 671);
  EXPECT_EQ(map.y, 0);
  EXPECT_EQ(map.w, 128);
  EXPECT_EQ(map.h, 128);
  EXPECT_TRUE(map.on_right_click());
  EXPECT_EQ(map.x, 0);
  EXPECT_TRUE(map.on_right_click());
  EXPECT_EQ(map.x, 672);
  EXPECT_TRUE(map.on_right_click());
  EXPECT_EQ(map.x, 0);
  EXPECT_TRUE(map.sent.empty());
}

// The map sits at a screen edge; its hint and the label under the pointer
// are moved in rather than cut there.
TEST_F(GuideMapTest, HintAndHoverLabelStayOnTheScreen) {
  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  ASSERT_TRUE(scope.ok());
  // Read after the scope above has installed its recorder. The game outlives that scope, so the
  // pointer is cleared again at the end of the test.
  game.renderer = qm::shared::render::get_renderer();
  qm::test::RecordingText text;
  // Pointer positions close to both sides of the window, on either side of the screen, where text
  // is most likely to run over the edge.
  struct Case {
    bool left_side;
    int mouse_x;
  } cases[] = {{false, 672}, {false, 798}, {true, 1}, {true, 126}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mouse_x));
    SendingGuideMap map(&game);
    // A new window starts on the right, so one right click brings it to x = 0.
    if (c.left_side) {
      ASSERT_TRUE(map.on_right_click());
    }
    mouse(c.mouse_x, 60);
    text.clear();
    map.on_draw();
    const auto lines = text.texts();
    ASSERT_EQ(lines.size(), 2u) << "the hint and the tile under the pointer";
    for (const auto& line : lines) {
      SCOPED_TRACE(line.text);
      EXPECT_GE(line.x, 0);
      // The line's width is taken as the recorder's fixed character width times its length; the
      // sum must stay within the 800-pixel screen.
      EXPECT_LE(line.x + text.truetype_char_width * static_cast<int>(line.text.size()), 800);
    }
  }
  game.renderer = nullptr;
}

TEST_F(GuideMapTest, DoubleClickKeepsOutOfTheThirtyTileMargin) {
  // One tile per pixel: a 128-tile map in the full view at (0, 0).
  set_map("arefarm", 6, 128, 128);
  // With this flag a double click sends a teleport request; without it the same click makes the
  // player walk, as the next test shows.
  player.game_master = 1;
  SendingGuideMap map(&game);
  map.set_rect(0, 0, 128, 128);
  // Both limits belong to the allowed area: 30 passes and 29 does not, and on the far side 128 -
  // 30 = 98 passes and 99 does not. The rule holds for x and y separately.
  struct Case {
    int mx, my;
    bool travels;
  } cases[] = {{29, 64, false}, {30, 64, true},  {64, 29, false}, {64, 30, true},
               {98, 64, true},  {99, 64, false}, {64, 98, true},  {64, 99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my));
    map.sent.clear();
    mouse(c.mx, c.my);
    EXPECT_EQ(map.on_double_click(), c.travels);
    ASSERT_EQ(map.sent.size(), c.travels ? 1u : 0u);
    if (c.travels) {
      // Offsets 15 and 19 hold the destination tile, which equals the pixel at this scale.
      EXPECT_EQ(u32_at(map.sent[0], 15), static_cast<std::uint32_t>(c.mx));
      EXPECT_EQ(u32_at(map.sent[0], 19), static_cast<std::uint32_t>(c.my));
    }
  }
}

TEST_F(GuideMapTest, DoubleClickWithoutGameMasterWalksThere) {
  set_map("arefarm", 6, 128, 128);
  // Running mode together with some sp left: the walk command expected below is 2.
  ConfigManager::get().display.runningMode = true;
  player.sp = 5;
  SendingGuideMap map(&game);
  map.set_rect(0, 0, 128, 128);
  mouse(40, 50);
  EXPECT_TRUE(map.on_double_click());
  EXPECT_TRUE(map.sent.empty());
  // The destination and command the frame's action step walks by.
  EXPECT_EQ(player.dest_x, 40);
  EXPECT_EQ(player.dest_y, 50);
  EXPECT_EQ(player.motion_byte, 2);
  // While a cursor event is set, the double click is refused, even on a tile that was accepted a
  // moment ago.
  mouse_cursor::set_event(1);
  EXPECT_FALSE(map.on_double_click());
  mouse_cursor::set_event(0);
}

TEST_F(GuideMapTest, RecallPickSubmitsTheNearestTownPointWithinFifteenTiles) {
  // 256 tiles on 128 pixels: the tile is twice the pixel.
  SendingGuideMap map(&game);
  map.set_rect(0, 0, 128, 128);
  game.recall_pick = 1;
  // The pick carries the player's own tile, as if it had started here and the player had not moved
  // since.
  game.recall_pick_x = player.tile_x;
  game.recall_pick_y = player.tile_y;

  mouse(79, 36);  // (158, 72): distance squared 225 to (158, 57)
  // Exactly 15 tiles away is already too far: 72 - 57 = 15, squared 225, and the pick stays on.
  // The click still counts as handled, so the return value does not tell whether a point was
  // chosen.
  EXPECT_TRUE(map.on_click());
  EXPECT_EQ(game.recall_pick, 1);

  // What reaches the server is checked with the game's own connection in
  // the travel tests.
  mouse(85, 70);  // (170, 140): distance squared 25 to (170, 145)
  EXPECT_TRUE(map.on_click());
  // A submitted pick ends the mode at once, so a second click cannot submit another.
  EXPECT_EQ(game.recall_pick, 0);
  EXPECT_TRUE(map.sent.empty());
}

TEST_F(GuideMapTest, RecallPickOutsideTheTownsDoesNothingAndStaysOn) {
  // Same size as before, so the click lands on the same tile (170, 140); what differs is a map
  // without town points.
  set_map("arefarm", 6, 256, 256);
  SendingGuideMap map(&game);
  map.set_rect(0, 0, 128, 128);
  game.recall_pick = 1;
  mouse(85, 70);
  EXPECT_TRUE(map.on_click());
  EXPECT_EQ(game.recall_pick, 1);
}

TEST_F(GuideMapTest, AltRightClickPingsThePartyAndKeepsTheWindowInPlace) {
  // The window looks up party and ping settings through the current game screen, so one has to be
  // current before get_game_screen() is asked.
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
  // Entering the world makes a record of its own; the test's stands in for it.
  game.player = &player;
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  SendingGuideMap map(&game);
  map.set_rect(0, 0, 128, 128);
  auto* input = qm::shared::render::get_input();
  // Key 18 is Alt. It stays down in the shared input until the matching key-up at the end, so an
  // early exit from the test would leave it held.
  input->feed_key_down(18);
  mouse(85, 70);  // tile (170, 140) of the 256-tile map

  EXPECT_TRUE(map.on_right_click());  // no party: nothing
  EXPECT_TRUE(map.sent.empty());
  screen->party_active = 1;
  EXPECT_TRUE(map.on_right_click());  // pings not sent to the party
  EXPECT_TRUE(map.sent.empty());

  screen->ping_to_party = 1;
  screen->ping_kind = 2;
  EXPECT_TRUE(map.on_right_click());
  ASSERT_EQ(map.sent.size(), 1u);
  // The sender's tile comes first, then the tile under the pointer, (85 * 2, 70 * 2) = (170, 140),
  // then the ping kind.
  EXPECT_EQ(map.sent[0], build_guide_ping(150, 150, 170, 140, 2));
  // Still on the left: with Alt held a right click does not swap sides, which would have put the
  // window at 672.
  EXPECT_EQ(map.x, 0);

  // Past the window's right edge at 128. The click is still reported as handled, but the count
  // stays at 1.
  mouse(200, 70);  // outside the window
  EXPECT_TRUE(map.on_right_click());
  EXPECT_EQ(map.sent.size(), 1u);
  input->feed_key_up(18);
}

TEST_F(GuideMapTest, BigMapRule) {
  // The name matches without regard to case and with a suffix, as in "MiddleLand_2". The index
  // decides as well: the same key is not big at 37 and is big at 38.
  struct Case {
    const char* key;
    int index;
    bool big;
  } cases[] = {{"middleland", 2, true},   {"MiddleLand_2", 0, true}, {"deathzone", 1, true},
               {"zuviruvo_cave", 4, true}, {"zazuvi", 37, false},     {"zazuvi", 38, true},
               {"arefarm", 6, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_big_map(c.key, c.index), c.big) << c.key << " " << c.index;
  }
}

TEST_F(GuideMapTest, TeleportRequestBytes) {
  // Longer than the field. Bytes 23 to 64 hold the key, 42 in all: 41 characters are kept and byte
  // 64 stays zero as the terminator. Four more bytes, 65 to 68, complete the 69.
  const std::string key(50, 'k');
  const GuideMessage m = build_guide_teleport(120, 130, 200, 210, key);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2678);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 11u);
  EXPECT_EQ(u32_at(m, 15), 200u);
  EXPECT_EQ(u32_at(m, 19), 210u);
  for (std::size_t i = 23; i < 23 + 41; ++i) EXPECT_EQ(m[i], 'k') << i;
  for (std::size_t i = 64; i < kGuideMessageSize; ++i) EXPECT_EQ(m[i], 0) << i;

  const GuideMessage short_key = build_guide_teleport(1, 2, 3, 4, "zazuvi");
  // Read as a C string, which works because the rest of the field is filled with zeros from byte
  // 29 on.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&short_key[23])), "zazuvi");
  for (std::size_t i = 29; i < kGuideMessageSize; ++i) EXPECT_EQ(short_key[i], 0) << i;
}

TEST_F(GuideMapTest, PartyPingBytes) {
  const GuideMessage m = build_guide_ping(-1, 7, 45, 300, 3);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2611);
  // The sender's tile is stored in 16 bits, so -1 becomes 0xFFFF. The target tile further on takes
  // 32 bits per axis.
  EXPECT_EQ(u16_at(m, 6), 0xFFFF);
  EXPECT_EQ(u16_at(m, 8), 7);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 10u);
  EXPECT_EQ(u32_at(m, 15), 45u);
  EXPECT_EQ(u32_at(m, 19), 300u);
  // A ping shares the teleport request's layout but leaves the key field empty and uses the last
  // four bytes for its kind.
  for (std::size_t i = 23; i < 65; ++i) EXPECT_EQ(m[i], 0) << i;
  EXPECT_EQ(u32_at(m, 65), 3u);
}

TEST_F(GuideMapTest, MapMarkEndsAtThirtySeconds) {
  SendingGuideMap map(&game);
  game.map_mark_frame = 4;
  game.map_mark_ms = game.now_ms - 29999;
  map.on_update();
  // Zero means that no mark is set. At 29,999 ms time and frame are untouched; at 30,000 both are
  // cleared together.
  EXPECT_NE(game.map_mark_ms, 0u);
  EXPECT_EQ(game.map_mark_frame, 4);
  game.map_mark_ms = game.now_ms - 30000;
  map.on_update();
  EXPECT_EQ(game.map_mark_ms, 0u);
  EXPECT_EQ(game.map_mark_frame, 0);
}

// The zoomed view draws tile t at t * D - ox; clicks and the label must name
// the tile drawn under the point, whatever the guide image's size.
TEST_F(GuideMapTest, ZoomedTileUnderThePointIsTheTileDrawnThere) {
  ConfigManager::get().display.zoomMap = true;
  struct Case {
    // D is image size over map size and ox is player * D - 64, held within the image. Second row:
    // D = 1, offsets 200 - 64 = 136 and 150 - 64 = 86, so the point (10, 20) names tile (146,
    // 106).
    int image, map_size, px, py, dx, dy, tx, ty;
  } cases[] = {
      // Two pixels per tile: offset int(64 * 2) - 64 = 64.
      {256, 128, 64, 64, 10, 20, 37, 42},
      // One pixel per tile: the same as one tile per pixel.
      {300, 300, 200, 150, 10, 20, 146, 106},
      // An image narrower than the square starts at offset 0.
      {100, 50, 40, 40, 30, 60, 15, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    set_map("arefarm", 6, c.map_size, c.map_size);
    // The guide image is looked up at 421 plus the map index, so this 6 has to match the index
    // given to set_map above.
    game.sprites.set(421 + 6, new qm::test::RecordingSprite(1, c.image, c.image));
    player.tile_x = static_cast<std::int16_t>(c.px);
    player.tile_y = static_cast<std::int16_t>(c.py);
    SendingGuideMap map(&game);
    map.set_rect(300, 100, 128, 128);
    int tx = -1, ty = -1;
    // Takes screen coordinates, so the window's corner (300, 100) is added to the offset within
    // the view.
    ASSERT_TRUE(map.screen_to_tile(static_cast<std::int16_t>(300 + c.dx),
                                   static_cast<std::int16_t>(100 + c.dy), tx, ty));
    EXPECT_EQ(tx, c.tx);
    EXPECT_EQ(ty, c.ty);
  }
}

TEST_F(GuideMapTest, ZoomedGeometryClampsTheOffset) {
  // The offset stays between 0 and image size - 128. At two pixels per tile, player 10 gives 20 -
  // 64 = -44, held at 0, and player 120 gives 240 - 64 = 176, held at 256 - 128 = 128. An image no
  // wider than the view, or of width 0, gives 0.
  struct Case {
    int fw, map_w, player, ox;
  } cases[] = {{256, 128, 10, 0}, {256, 128, 64, 64}, {256, 128, 120, 128},
               {128, 128, 100, 0}, {100, 50, 40, 0},  {0, 64, 60, 0}};
  for (const Case& c : cases) {
    // Both axes get the same input, so one expected value serves for ox and oy.
    const ZoomedGeometry g = zoomed_geometry(c.fw, c.fw, 0, 0, c.map_w, c.map_w, c.player, c.player);
    EXPECT_EQ(g.ox, c.ox) << c.fw << " " << c.player;
    EXPECT_EQ(g.oy, c.ox) << c.fw << " " << c.player;
  }
}

}  // namespace
