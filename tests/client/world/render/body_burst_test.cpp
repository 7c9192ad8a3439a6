// The lightning burst over the dead storm boss: which bolts a scripted
// random sequence gives, that a stuck generator cannot keep it going, and
// which lines the weather layer draws for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/render_types.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/effects/weather/bolt_capture.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_backend.h"

namespace {

constexpr int kX = 400;
constexpr int kY = 300;

struct Bolt {
  int start_x, start_y, end_x, end_y, jitter_a, jitter_b, style;
};

class DeathBurst : public ::testing::Test {
 protected:
  DeathBurst() : screen(&game) {}

  // The bolts drawn since the last clear, read back from their lines: each
  // dark, with a limit of 20, from the top of the screen.
  std::vector<Bolt> bolts() {
    std::vector<Bolt> out;
    for (const auto& list : capture.lists()) {
      if (list.segments.empty()) {
        ADD_FAILURE() << "a bolt without lines";
        continue;
      }
      const auto& first = list.segments[0];
      const bool thin = qm::test::same_colour(first.color, {50, 50, 200, 128});
      EXPECT_TRUE(thin || qm::test::same_colour(first.color, {15, 15, 20, 255}));
      out.push_back({first.x1, first.y1, 0, 0, 0, 0, thin ? 2 : 1});
    }
    return out;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen;
  qm::test::BoltCapture capture;
};

// Each bolt is the layer's drawing of the call `want` describes, dark with
// a limit of 20.
void expect_bolts(qm::test::BoltCapture& capture, const std::vector<Bolt>& want) {
  ASSERT_EQ(capture.lists().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Bolt& b = want[i];
    capture.expect_bolt(
        i, {b.start_x, b.start_y, b.end_x, b.end_y, b.jitter_a, b.jitter_b, b.style, 20, 0});
  }
}

TEST_F(DeathBurst, GroupsThenAGridSpacedByTheRandomSteps) {
  qm::test::RandScript rand({
      // one value per group
      5, 15, 0, 19, 27, 12,
      // column 350: bolt, row step, bolt, row step past the bottom
      3, 44, 10, 44, 34,
      // column 384: a row step of 0 draws row 270 again; a column step of
      // 0 draws the whole column again
      1, 0, 2, 44, 4, 44, 0,
      5, 44, 6, 44, 34,
      // column 418: steps taken modulo 45 and 35
      7, 79, 8, 44, 9, 44, 69,
      11, 44, 12, 44, 34,
      13, 44, 14, 44, 34,
  });
  screen.draw_death_burst(kX, kY);
  const std::vector<Bolt> want = {
      // group kind A: (x + 30, y - 10) with r 5, (x - 20, y - 35) with r 15
      {430, 0, 430, 290, -5, -5, 1},  {430, 0, 430, 290, -3, -5, 2},
      {430, 0, 430, 290, -7, -5, 2},  {380, 0, 380, 265, 5, 5, 1},
      {380, 0, 380, 265, 7, 5, 2},    {380, 0, 380, 265, 3, 5, 2},
      // group kind B
      {390, 0, 390, 330, -10, -10, 1}, {390, 0, 390, 330, -8, -8, 2},
      {390, 0, 390, 330, -12, -8, 2},  {450, 0, 450, 335, 9, 9, 1},
      {450, 0, 450, 335, 11, 11, 2},   {450, 0, 450, 335, 7, 11, 2},
      {465, 0, 465, 295, -3, -3, 1},   {465, 0, 465, 295, -1, -1, 2},
      {465, 0, 465, 295, -5, -1, 2},   {445, 0, 445, 250, 2, 2, 1},
      {445, 0, 445, 250, 4, 4, 2},     {445, 0, 445, 250, 0, 4, 2},
      // the grid
      {350, 0, 350, 270, -7, -7, 2},  {350, 0, 350, 314, 0, 0, 2},
      {384, 0, 384, 270, -9, -9, 2},  {384, 0, 384, 270, -8, -8, 2},
      {384, 0, 384, 314, -6, -6, 2},  {384, 0, 384, 270, -5, -5, 2},
      {384, 0, 384, 314, -4, -4, 2},  {418, 0, 418, 270, -3, -3, 2},
      {418, 0, 418, 304, -2, -2, 2},  {418, 0, 418, 348, -1, -1, 2},
      {452, 0, 452, 270, 1, 1, 2},    {452, 0, 452, 314, 2, 2, 2},
      {486, 0, 486, 270, 3, 3, 2},    {486, 0, 486, 314, 4, 4, 2},
  };
  expect_bolts(capture, want);
  EXPECT_TRUE(rand.used_up());
  EXPECT_EQ(rand.draws(), 40u) << "no random value is drawn after the last column";
}

TEST_F(DeathBurst, AGeneratorStuckAtZeroCannotKeepTheGridGoing) {
  qm::test::RandScript rand({}, 0);
  screen.draw_death_burst(kX, kY);
  const std::vector<Bolt> drawn = bolts();
  // Six groups of three, then the first grid point drawn again a bounded
  // number of times.
  ASSERT_GT(drawn.size(), 19u) << "a step of 0 still repeats the point";
  EXPECT_LE(drawn.size(), 18u + 100u);
  for (std::size_t i = 18; i < drawn.size(); ++i) {
    capture.expect_bolt(i, {kX - 50, 0, kX - 50, kY - 30, -10, -10, 2, 20, 0});
  }
}

TEST_F(DeathBurst, AStuckLineEndsAloneAndTheOtherDirectionGoesOn) {
  // 45: every row step is 0 while columns step by 10; r is 45 % 20 = 5.
  {
    qm::test::RandScript rand({}, 45);
    screen.draw_death_burst(kX, kY);
  }
  std::vector<int> columns;
  std::vector<int> per_column;
  const std::vector<Bolt> drawn = bolts();
  for (std::size_t i = 18; i < drawn.size(); ++i) {
    capture.expect_bolt(i, {drawn[i].start_x, 0, drawn[i].start_x, kY - 30, -5, -5, 2, 20, 0});
    if (columns.empty() || columns.back() != drawn[i].start_x) {
      columns.push_back(drawn[i].start_x);
      per_column.push_back(0);
    }
    ++per_column.back();
  }
  ASSERT_EQ(columns.size(), 16u);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    EXPECT_EQ(columns[c], kX - 50 + 10 * static_cast<int>(c));
    EXPECT_EQ(per_column[c], per_column[0]);
  }
  EXPECT_GT(per_column[0], 1);

  // 35: every column step is 0 while rows step by 35; r is 35 % 20 = 15.
  capture.clear();
  {
    qm::test::RandScript rand({}, 35);
    screen.draw_death_burst(kX, kY);
  }
  const std::size_t count = capture.lists().size();
  ASSERT_GT(count, 18u + 3u);
  EXPECT_EQ((count - 18) % 3, 0u);
  for (std::size_t i = 18; i < count; ++i) {
    const int end_y = kY - 30 + 35 * static_cast<int>((i - 18) % 3);
    capture.expect_bolt(i, {kX - 50, 0, kX - 50, end_y, 5, 5, 2, 20, 0});
  }
}

}  // namespace
