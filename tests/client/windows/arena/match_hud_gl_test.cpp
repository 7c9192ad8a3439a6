// The match HUD on the program's own renderer (Xvfb), with the system's
// DejaVu Sans standing in for the title face: strips rendered once with
// white glyphs, the cache's bound and keys, the missing face, and the
// scoreboard's health fill where its bar starts.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "client/base/static_reset.h"
#include "client/render/text/font_files.h"
#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/banner_title_strip.h"
#include "client/windows/arena/fighter_scoreboard.h"
#include "client/windows/arena/match_banner.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The missing-face test counts this exact text in the log, so it has to change together with the
// message.
constexpr const char* kNoFontWarning = "[Arena] sin fonts/Cinzel.ttf";

class MatchHudGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    // The tests compare the strip cache's size with absolute numbers, so strips made by an earlier
    // test must be gone before each one starts.
    qm::shared::reset_process_statics();
    start_game();
  }
  void TearDown() override {
    // The reader is global to the process; an empty one here keeps this test's font choice from
    // reaching the next test.
    qm::shared::text::set_font_file_reader({});
    qm::shared::reset_process_statics();
    stop_game();
  }
  // The title face read from the system font; `available` false makes it missing.
  static void title_face(bool available) {
    // The reader outlives this call, so it captures the flag by value. It answers for the one
    // title face and refuses every other path.
    qm::shared::text::set_font_file_reader([available](const std::string& path, std::vector<std::uint8_t>& out) {
      if (path != "fonts/Cinzel.ttf" || !available) return false;
      std::ifstream in(kDejaVu, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // If the system font is not installed the stream yields no bytes, and the face counts as
      // missing instead of being an empty font.
      return !out.empty();
    });
  }
};

TEST_F(MatchHudGl, AStripIsRenderedOnceWithWhiteGlyphs) {
  title_face(true);
  const BannerTitleStrip* strip = get_banner_title_strip("FIGHT!", 27.2f, 1.0f);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(get_banner_title_strip("FIGHT!", 27.2f, 1.0f), strip) << "the second ask is a hit";
  EXPECT_EQ(banner_title_cache_size(), 1u);
  // One cell for each character of the title, the exclamation mark included.
  ASSERT_EQ(strip->cells.size(), 6u);
  EXPECT_EQ(strip->render_size, 27);
  EXPECT_GT(strip->advance, 0.0f);
  const sf::Image pixels = strip->texture->copyToImage();
  EXPECT_EQ(pixels.getPixel(0, 0).a, 0) << "transparent around the glyphs";
  int inked = 0;
  for (unsigned y = 0; y < pixels.getSize().y; ++y) {
    for (unsigned x = 0; x < pixels.getSize().x; ++x) {
      const sf::Color c = pixels.getPixel(x, y);
      // Only nearly opaque pixels are judged, which leaves out the soft glyph edges. The strip has
      // to be white because the colour is given to draw_banner_title and is not part of the cache
      // key.
      if (c.a < 250) continue;
      ++inked;
      EXPECT_GE(c.r, 250);
      EXPECT_GE(c.g, 250);
      EXPECT_GE(c.b, 250);
    }
  }
  EXPECT_GT(inked, 50);
}

TEST_F(MatchHudGl, ATitleDrawnFromItsInkLooksAsFromItsWholeCells) {
  title_face(true);
  // Both pictures come from this one call. Between them the cached strip is edited in place, so
  // the second draw finds the same key but takes in the whole cells.
  const auto draw = [&] {
    return shot_drawing(0, 0, [&] { draw_banner_title(game, "VICTORY", 400, 121, 27.2f, 7, 0xFFF6C452, 0.0f, 1.0f); });
  };
  const sf::Image trimmed = draw();
  // The strip the frame used: the back buffer may hold more pixels than the view.
  const float scale = static_cast<float>(trimmed.getSize().x) / 800.0f;
  // The size is read before the lookup. Had the scale been worked out wrongly, the lookup would
  // add a second strip, and the edits below would change one that the draw never uses.
  const std::size_t cached = banner_title_cache_size();
  auto* strip = const_cast<BannerTitleStrip*>(get_banner_title_strip("VICTORY", 27.2f, scale));
  EXPECT_EQ(banner_title_cache_size(), cached) << "the frame's own strip";
  ASSERT_NE(strip, nullptr);
  EXPECT_GT(strip->ink_top, 0.0f);
  EXPECT_LT(strip->ink_bottom, strip->height);
  // The ink span must lie inside its cell and have some width; otherwise trimming would cut a
  // glyph or drop it.
  for (const BannerTitleCell& cell : strip->cells) {
    EXPECT_GE(cell.ink_left, cell.x);
    EXPECT_LE(cell.ink_right, cell.x + cell.width);
    EXPECT_GT(cell.ink_right, cell.ink_left);
  }
  // The same title with every cell drawn whole, clear margins included.
  strip->ink_top = 0.0f;
  strip->ink_bottom = strip->height;
  for (BannerTitleCell& cell : strip->cells) {
    cell.ink_left = cell.x;
    cell.ink_right = cell.x + cell.width;
  }
  const sf::Image whole = draw();
  ASSERT_EQ(trimmed.getSize(), whole.getSize());
  int lit = 0;
  int differing = 0;
  for (unsigned y = 0; y < whole.getSize().y; ++y) {
    for (unsigned x = 0; x < whole.getSize().x; ++x) {
      const sf::Color a = trimmed.getPixel(x, y);
      const sf::Color b = whole.getPixel(x, y);
      // The title's colour has a red of 246, so this counts its bright pixels. Without that count
      // two blank pictures would also pass as equal.
      lit += b.r > 120 ? 1 : 0;
      // A channel may differ by up to 2 before the pixel counts as different, which leaves room
      // for rounding in the blend.
      const auto off = [](sf::Uint8 p, sf::Uint8 q) { return std::abs(int(p) - int(q)) > 2; };
      differing += off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 200) << "the title is drawn";
  EXPECT_EQ(differing, 0);
}

TEST_F(MatchHudGl, ANewPixelScaleMakesANewStripAndTheTwentySixthTitleEmptiesTheCache) {
  title_face(true);
  const BannerTitleStrip* one = get_banner_title_strip("Round 1", 27.2f, 1.0f);
  const BannerTitleStrip* wide = get_banner_title_strip("Round 1", 27.2f, 1.5f);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_NE(one, wide);
  // 27.2 * 1.5 is 40.8, rounded to 41.
  EXPECT_EQ(wide->render_size, 41);
  EXPECT_FLOAT_EQ(wide->pixel_scale, 1.5f);
  // Starting from an empty cache lets the loop fill it to exactly 25. The next new title then
  // clears all of them before it is added, which leaves 1. The strips fetched above are not
  // touched after this.
  clear_banner_title_cache();
  for (int i = 0; i < 25; ++i) ASSERT_NE(get_banner_title_strip(std::to_string(i).c_str(), 20.0f, 1.0f), nullptr);
  EXPECT_EQ(banner_title_cache_size(), 25u);
  ASSERT_NE(get_banner_title_strip("one more", 20.0f, 1.0f), nullptr);
  EXPECT_EQ(banner_title_cache_size(), 1u);
}

TEST_F(MatchHudGl, WithoutTheFaceTitlesGoPlainAfterOneWarning) {
  qm::test::LogCapture log;
  title_face(false);
  // Different titles are asked for and one is drawn, so a warning given per title or per call
  // would be counted more than once.
  EXPECT_EQ(get_banner_title_strip("FIGHT!", 27.2f, 1.0f), nullptr);
  EXPECT_EQ(get_banner_title_strip("DRAW", 27.2f, 1.0f), nullptr);
  shot_drawing(0, 0, [&] { draw_banner_title(game, "FIGHT!", 400, 121, 27.2f, 7, 0xFFEE4230, 0.55f, 1.0f); });
  EXPECT_EQ(log.count(kNoFontWarning), 1u);
}

TEST_F(MatchHudGl, CjkTitlesTakeThePlainPath) {
  // The face is present here, so the empty cache shows that the characters themselves choose the
  // plain path. The second title then proves that strips still work in the same setup.
  title_face(true);
  shot_drawing(0, 0, [&] { draw_banner_title(game, "\xE5\x8B\x9D\xE5\x88\xA9", 400, 121, 27.2f, 7, 0xFFF6C452, 0.55f, 1.0f); });
  EXPECT_EQ(banner_title_cache_size(), 0u);
  shot_drawing(0, 0, [&] { draw_banner_title(game, "VICTORY", 400, 121, 27.2f, 7, 0xFFF6C452, 0.55f, 1.0f); });
  EXPECT_EQ(banner_title_cache_size(), 1u);
}

TEST_F(MatchHudGl, TheScoreboardFillsTheHealthBarFromItsStart) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = kArenaPhaseFighting;
  room.slot_count = 2;
  room.rounds_to_win = 1;
  room.timer = 60;
  for (int i = 0; i < 2; ++i) {
    room.members[i].occupied = 1;
    room.members[i].alive = 1;
    room.members[i].team = static_cast<std::uint8_t>(i);
    room.members[i].health = 100;
  }
  ArenaFxState& fx = arena_fx_state();
  // Shown and trailing health both match the members' 100, so the bar is drawn full.
  fx.shown_health = {100, 100, 0, 0};
  fx.trailing_health = {100, 100, 0, 0};
  const sf::Image image =
      shot_drawing(0, 500, [&] { draw_fighter_scoreboard(game, room, 5000, 5000, 800.0f); });
  // The left card's bar starts at design x 249: screen 286.75; below the gloss
  // the fill runs from (226, 64, 52) towards (120, 14, 12).
  const sf::Color c = pixel_at(image, 289, 31);
  // Design x maps to the screen as (249 - 400) * 0.75 + 400 = 286.75, so the sample at 289 lies
  // just over two pixels inside the bar. A fill that began later would miss it.
  EXPECT_GT(c.r, 110) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_LT(c.g, 50);
  EXPECT_LT(c.b, 45);
  EXPECT_GT(c.r, c.g + 60);
}

}  // namespace
