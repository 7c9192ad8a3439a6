// The level-up animation drawn by the program's own renderer (Xvfb) from a
// scratch sheet whose every cell is one flat colour, so the colour at a
// point tells which frame was drawn and where.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/levelup_animation.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/log_repeats.h"
#include "tests/support/temp_dir.h"

namespace {

// Five columns by four rows make 20 cells on a sheet of 80 x 64 pixels; the descriptions in the
// tests have to agree with this.
constexpr int kCell = 16;
constexpr int kCols = 5;
constexpr int kRows = 4;

// Cell i is (40 + 10 i, 200 - 10 i, 60), opaque.
sf::Color cell_colour(int i) {
  // With i up to 19 red reaches 230 and green falls to 10, so both stay within a byte.
  // Neighbouring cells differ by 10 in each, well above the tolerance of same().
  return sf::Color(static_cast<sf::Uint8>(40 + 10 * i), static_cast<sf::Uint8>(200 - 10 * i), 60);
}

class LevelUpAnimationGl : public qm::test::GameScreenGl {
 protected:
  // The statics are reset first because the sheet is read once per process state; a sheet left by
  // an earlier test would otherwise be used again. Each test writes its own description before it
  // first asks for the sheet.
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    qm::logger::init_client_log((dir.path() / "logs").string());
    sf::Image grid;
    grid.create(kCell * kCols, kCell * kRows, sf::Color::Transparent);
    for (int i = 0; i < kCols * kRows; ++i) {
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          // Cells run row by row: cell 7 is column 2 of row 1 and starts at pixel (32, 16).
          grid.setPixel(static_cast<unsigned>((i % kCols) * kCell + x),
                        static_cast<unsigned>((i / kCols) * kCell + y), cell_colour(i));
        }
      }
    }
    // Saving the picture does not create missing folders.
    std::filesystem::create_directories(dir.path() / "sprites" / "effects");
    ASSERT_TRUE(grid.saveToFile((dir.path() / kLevelUpSheetPng).string()));
  }
  void TearDown() override {
    qm::logger::shutdown();
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  void describe(const std::string& json) { qm::test::write_text(dir.path() / kLevelUpSheetJson, json); }
  // Counts by the tag alone, so any line of the level-up effect is found, whatever its wording.
  // Repeats are flushed before the file is read so that the count takes them in.
  std::size_t warnings() const {
    qm::logger::flush_repeats();
    return qm::test::count_logged(qm::test::read_text(dir.path() / "logs" / "client.log"), "[LevelUpFx]");
  }
  // Allows 2 steps a channel for rounding in the renderer.
  static bool same(sf::Color a, sf::Color b) {
    const auto near = [](int p, int q) { return p - q <= 2 && q - p <= 2; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
  }

  // dir comes first so that cwd, which points into it, is destroyed before it.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

// The point less the pivot gives the top left corner: (300 - 10, 200 - 20) = (290, 180). The
// description names no ms, so the default of 40 a frame holds.
TEST_F(LevelUpAnimationGl, TheFrameLiesAtThePointLessThePivot) {
  describe(R"({"w": 16, "h": 16, "cols": 5, "count": 20, "pivot_x": 10, "pivot_y": 20})");
  ASSERT_TRUE(LevelUpFx::sheet().valid);
  constexpr int kX = 300;
  constexpr int kY = 200;
  struct Case {
    std::uint32_t elapsed;
    int frame;
  };
  // The frame is the age divided by 40, rounded down: 285 gives 7 and 799 gives 19, the last of
  // 20.
  const Case cases[] = {{0, 0}, {7 * 40 + 5, 7}, {799, 19}};
  for (const Case& c : cases) {
    bool drawn = false;
    const sf::Image shot = shot_drawing(0, 0, [&] { drawn = LevelUpFx::draw(&game, kX, kY, c.elapsed); });
    EXPECT_TRUE(drawn) << c.elapsed;
    const int left = kX - 10;
    const int top = kY - 20;
    const sf::Color want = cell_colour(c.frame);
    // The cell covers offsets 0 to 15, so 1, 8 and 14 lie inside it.
    for (const auto& [x, y] : {std::pair{left + 1, top + 1}, std::pair{left + 14, top + 14},
                               std::pair{left + 8, top + 8}}) {
      const sf::Color got = pixel_at(shot, x, y);
      EXPECT_TRUE(same(got, want)) << "frame " << c.frame << " at " << x << "," << y << ": " << int(got.r)
                                   << "," << int(got.g) << "," << int(got.b);
    }
    // Two or more pixels clear of each edge, where the black background must show; a frame drawn
    // too large or with its neighbours would be caught here.
    for (const auto& [x, y] : {std::pair{left - 2, top + 8}, std::pair{left + 18, top + 8},
                               std::pair{left + 8, top - 2}, std::pair{left + 8, top + 18}}) {
      const sf::Color got = pixel_at(shot, x, y);
      EXPECT_EQ(got.r + got.g + got.b, 0) << "frame " << c.frame << " outside at " << x << "," << y;
    }
  }
  // 800 ms: the animation has ended; handled, nothing drawn.
  bool drawn = false;
  const sf::Image after = shot_drawing(0, 0, [&] { drawn = LevelUpFx::draw(&game, kX, kY, 800); });
  EXPECT_TRUE(drawn);
  // Steps of 4 cannot miss a 16-pixel cell wherever it might have been drawn.
  for (unsigned y = 0; y < after.getSize().y; y += 4) {
    for (unsigned x = 0; x < after.getSize().x; x += 4) {
      const sf::Color got = after.getPixel(x, y);
      ASSERT_EQ(got.r + got.g + got.b, 0) << "nothing drawn after the end, at " << x << "," << y;
    }
  }
  EXPECT_EQ(warnings(), 0u);
}

// Both files are there and can be read, so the missing-files warning stays out of the log. The
// sheet is still unusable, and draw() answers false so that the caller can fall back.
TEST_F(LevelUpAnimationGl, ValuesThatLoadButFailLeaveTheSheetInvalidWithoutAWarning) {
  const char* const cases[] = {
      R"({"w": 16, "h": 16, "cols": 5, "count": 0})",
      R"({"w": 16, "h": 16, "cols": 5, "count": 20, "ms": 0})",
      R"({"w": 16, "h": 16, "cols": "5", "count": 20})",
      R"({"w": 16, "h": 16, "cols": 5, "count": 20, "pivot_x": 1.5})",
  };
  for (const char* json : cases) {
    // Makes the next sheet() call read the new description; without it the first failed attempt
    // would stand for all the cases.
    qm::shared::reset_process_statics();
    describe(json);
    const LevelUpSheet& sheet = LevelUpFx::sheet();
    EXPECT_TRUE(sheet.attempted) << json;
    EXPECT_FALSE(sheet.valid) << json;
    // Starts as true so that the false checked below must come from draw().
    bool drawn = true;
    shot_drawing(0, 0, [&] { drawn = LevelUpFx::draw(&game, 300, 200, 0); });
    EXPECT_FALSE(drawn) << json << ": the golden column draws instead";
  }
  EXPECT_EQ(warnings(), 0u);
}

}  // namespace
