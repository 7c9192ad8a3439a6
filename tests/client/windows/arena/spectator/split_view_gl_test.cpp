// The split view on the program's own renderer (Xvfb): the gold divider
// between two viewports, each half keeping the picture of its last turn
// through the renderer's composite, and a cleared composite as opaque black.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/base/static_reset.h"
#include "client/world/map/map_data.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/split_view.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// Sets up a spectated match with two fighters on a running game with a real renderer. Each
// split_frame call plays one viewport's turn, and the tests then read pixels from the picture it
// returns.
class SplitViewGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    game.map_key = "fightzone9";
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 300;
    game.map_data->map_size_y = 300;
    // The pivot lies 40 tiles left of and above the player's tile (120, 130), which leaves room in
    // the object window for the fighters' tiles 104 and 135.
    game.map_data->set_pivot(80, 90);
    game.player->x = 120;
    game.player->y = 130;
    get_game_screen()->observer_mode = 1;
    ArenaRoomRecord& room = arena_state().room;
    room.own_slot = kArenaSpectatorSlot;
    room.phase = kArenaPhaseFighting;
    room.slot_count = 2;
    fighter(0, "Alpha", 0, 3340);
    fighter(1, "Bravo", 1, 4340);
  }
  void TearDown() override {
    // The composite belongs to the renderer, so it is cleared while the game is still running,
    // before stop_game.
    renderer->clear_split_composite();
    qm::shared::reset_process_statics();
    stop_game();
  }
  void fighter(int slot, const char* name, int team, int px) {
    ArenaMemberRecord& m = arena_state().room.members[slot];
    m.occupied = 1;
    m.alive = 1;
    m.health = 60;
    m.team = static_cast<std::uint8_t>(team);
    std::strncpy(m.name, name, kArenaNameBytes);
    // Whole tiles only: the division drops the rest, so 3340 becomes tile 104 and 4340 becomes
    // tile 135. That is 31 tiles or 992 pixels apart, too far for one shared view, so the match
    // splits.
    MapCell* cell = game.map_data->cell_at(px / 32, 130);
    // A failed ASSERT leaves only this helper, not SetUp.
    ASSERT_NE(cell, nullptr);
    cell->object_type = 1;
    cell->name = name;
  }
  // One split frame: the view origin for this turn's viewport, the whole
  // world drawn in one colour as that viewport's picture, then the hand-over.
  sf::Image split_frame(sf::Color world) {
    now += 16;
    std::int32_t x = 0;
    std::int32_t y = 0;
    EXPECT_TRUE(game.update_split_view(x, y));
    return shot_drawing(10, 10, [&] {
      const qm::shared::render::RgbaColor c{world.r, world.g, world.b, 255};
      // The fill covers the whole screen, so wherever the shot shows another colour, it came from
      // the composite or the divider and not from this turn's drawing.
      renderer->fill_rect(0, 0, 800, 600, &c);
      game.begin_split_viewport();
    });
  }
  static bool near(sf::Color a, sf::Color b) {
    // Compares the colour channels with a tolerance below 8 and ignores alpha. The bytes are
    // promoted to int before the subtraction, so a negative difference is handled properly by abs.
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
  }
};

TEST_F(SplitViewGl, EachHalfKeepsItsLastPictureAndTheDividerShinesInTheMiddle) {
  const sf::Color red(200, 30, 30);
  const sf::Color blue(30, 40, 210);
  const sf::Image first = split_frame(red);
  ASSERT_EQ(split_view_state().viewport_count, 2);
  EXPECT_TRUE(near(pixel_at(first, 100, 300), red));
  EXPECT_TRUE(near(pixel_at(first, 700, 300), sf::Color::Black))
      << "the right half has no picture yet: the split began on black";

  const sf::Image second = split_frame(blue);
  EXPECT_TRUE(near(pixel_at(second, 100, 300), red)) << "the left half keeps its last turn";
  EXPECT_TRUE(near(pixel_at(second, 700, 300), blue));

  // The third turn belongs to the left viewport again: red gives way to green there, and blue must
  // stay on the right.
  const sf::Image third = split_frame(sf::Color::Green);
  EXPECT_TRUE(near(pixel_at(third, 100, 300), sf::Color::Green));
  EXPECT_TRUE(near(pixel_at(third, 700, 300), blue));

  // The line's bright middle at W / 2, darker gold toward its edges, the
  // dark band beside it, the viewports' pictures past the band.
  const auto brightness = [&](int x) {
    const sf::Color c = pixel_at(third, x, 300);
    return c.r + c.g + c.b;
  };
  const sf::Color middle = pixel_at(third, 400, 300);
  EXPECT_GT(middle.r, 160);
  EXPECT_GT(middle.g, 120);
  EXPECT_GT(middle.r - middle.b, 60) << "gold, not white";
  for (int x = 396; x <= 404; ++x) {
    // Columns 399 and 400 form the bright middle and are left out. The checks above put the middle
    // at 282 or more in sum, over the 280 of the blue picture (30 + 40 + 210) that the loop meets
    // at 404.
    if (x != 400 && x != 399) {
      EXPECT_LT(brightness(x), brightness(400)) << x;
    }
  }
  const sf::Color band = pixel_at(third, 401, 300);
  EXPECT_LT(band.r + band.g + band.b, 120);
  // With 395 and 404 showing clean pictures, the line and its dark bands must fit between columns
  // 396 and 403.
  EXPECT_TRUE(near(pixel_at(third, 404, 300), blue));
  EXPECT_TRUE(near(pixel_at(third, 395, 300), sf::Color::Green));
}

TEST_F(SplitViewGl, AClearedCompositePaintsOpaqueBlack) {
  split_frame(sf::Color::Red);
  split_frame(sf::Color::Blue);
  renderer->clear_split_composite();
  const sf::Image shot = shot_drawing(10, 10, [&] {
    const qm::shared::render::RgbaColor white{255, 255, 255, 255};
    // White goes underneath first, so a composite with any transparency would show as something
    // other than black.
    renderer->fill_rect(0, 0, 800, 600, &white);
    renderer->draw_split_composite();
  });
  // One point in each half and one on the divider's column, so neither an old picture nor the line
  // may survive the clear.
  for (const auto& p : {std::pair{100, 300}, std::pair{700, 300}, std::pair{400, 50}}) {
    const sf::Color c = pixel_at(shot, p.first, p.second);
    EXPECT_EQ(c, sf::Color(0, 0, 0, 255)) << p.first << "," << p.second;
  }
}

TEST_F(SplitViewGl, TheNameTagsSitAtTheBottomOfEachViewport) {
  split_frame(sf::Color::Black);
  // The second frame gives the right viewport its turn as well.
  const sf::Image shot = split_frame(sf::Color::Black);
  // The health bar: 60 % of 114 pixels in the accent colour from x + 10.
  const sf::Color left_bar = pixel_at(shot, 8 + 10 + 30, 600 - 34 + 19);
  EXPECT_GT(left_bar.r, 200);
  EXPECT_LT(left_bar.b, 100);
  // Pixel 100 of the bar lies past the filled 68 pixels (60 % of 114) but still before the bar's
  // end.
  const sf::Color left_empty = pixel_at(shot, 8 + 10 + 100, 600 - 34 + 19);
  EXPECT_LT(left_empty.r, 80) << "past the fighter's health";
  const sf::Color right_bar = pixel_at(shot, 800 - 140 + 10 + 30, 600 - 34 + 19);
  EXPECT_GT(right_bar.r, 200);
}

}  // namespace
