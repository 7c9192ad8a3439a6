// The lightning burst over the dead storm boss: which bolts a scripted
// random sequence gives, that a stuck generator cannot keep it going, and
// the bolt drawing itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/render_types.h"
#include "client/world/screen/screen_on_game.h"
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
  void SetUp() override {
    WeatherFx::set_lightning_source([this](const LightningBolt& b) {
      EXPECT_EQ(b.segment_length, 20);
      EXPECT_EQ(b.colour_flag, 0);
      bolts.push_back({b.start_x, b.start_y, b.end_x, b.end_y, b.jitter_a, b.jitter_b, b.style});
    });
  }
  void TearDown() override { WeatherFx::set_lightning_source(nullptr); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen;
  std::vector<Bolt> bolts;
};

void expect_bolts(const std::vector<Bolt>& got, const std::vector<Bolt>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].start_x, want[i].start_x) << i;
    EXPECT_EQ(got[i].start_y, want[i].start_y) << i;
    EXPECT_EQ(got[i].end_x, want[i].end_x) << i;
    EXPECT_EQ(got[i].end_y, want[i].end_y) << i;
    EXPECT_EQ(got[i].jitter_a, want[i].jitter_a) << i;
    EXPECT_EQ(got[i].jitter_b, want[i].jitter_b) << i;
    EXPECT_EQ(got[i].style, want[i].style) << i;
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
  expect_bolts(bolts, want);
  EXPECT_TRUE(rand.used_up());
  EXPECT_EQ(rand.draws(), 40u) << "no random value is drawn after the last column";
}

TEST_F(DeathBurst, AGeneratorStuckAtZeroCannotKeepTheGridGoing) {
  qm::test::RandScript rand({}, 0);
  screen.draw_death_burst(kX, kY);
  // Six groups of three, then the first grid point drawn again a bounded
  // number of times.
  ASSERT_GT(bolts.size(), 19u) << "a step of 0 still repeats the point";
  EXPECT_LE(bolts.size(), 18u + 100u);
  for (std::size_t i = 18; i < bolts.size(); ++i) {
    EXPECT_EQ(bolts[i].end_x, kX - 50);
    EXPECT_EQ(bolts[i].end_y, kY - 30);
  }
}

TEST_F(DeathBurst, AStuckLineEndsAloneAndTheOtherDirectionGoesOn) {
  // 45: every row step is 0 while columns step by 10.
  {
    qm::test::RandScript rand({}, 45);
    screen.draw_death_burst(kX, kY);
  }
  std::vector<int> columns;
  std::vector<int> per_column;
  for (std::size_t i = 18; i < bolts.size(); ++i) {
    EXPECT_EQ(bolts[i].end_y, kY - 30);
    if (columns.empty() || columns.back() != bolts[i].end_x) {
      columns.push_back(bolts[i].end_x);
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

  // 35: every column step is 0 while rows step by 35.
  bolts.clear();
  {
    qm::test::RandScript rand({}, 35);
    screen.draw_death_burst(kX, kY);
  }
  ASSERT_GT(bolts.size(), 18u + 3u);
  EXPECT_EQ((bolts.size() - 18) % 3, 0u);
  for (std::size_t i = 18; i < bolts.size(); ++i) {
    EXPECT_EQ(bolts[i].end_x, kX - 50);
    EXPECT_EQ(bolts[i].end_y, kY - 30 + 35 * static_cast<int>((i - 18) % 3));
  }
}

TEST(LightningBolt, OneJaggedBoltOfAtMostAHundredSegmentsThatEndsWhereSent) {
  qm::test::FreshStatics statics;
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer(record);
  SpriteTable effects;
  const std::int32_t view[2] = {0, 0};
  WeatherFx& weather = WeatherFx::instance();
  // The layer must not keep this test's renderer, whatever fails.
  struct Unbind {
    ~Unbind() { WeatherFx::instance().unbind(); }
  } unbind;
  qm::test::SeededRand rand(7);

  // Unbound, nothing is drawn.
  weather.unbind();
  weather.spawn_lightning(10, 0, 10, 300, 5, 5, 1, 20, 0);
  EXPECT_TRUE(renderer.line_lists.empty());

  weather.bind(&renderer, &effects, view);
  struct Case {
    int end_y;
    int style;
    int colour_flag;
    std::size_t segments;  // joints; a main bolt draws each one twice
  };
  const Case cases[] = {{300, 1, 0, 15}, {300, 2, 0, 15}, {5000, 2, 1, 100}, {5, 1, 0, 1}};
  for (const Case& c : cases) {
    renderer.line_lists.clear();
    weather.spawn_lightning(10, 0, 10, c.end_y, 6, 4, c.style, 20, c.colour_flag);
    ASSERT_EQ(renderer.line_lists.size(), 1u);
    const auto& lines = renderer.line_lists[0].segments;
    ASSERT_EQ(lines.size(), c.segments * (c.style == 1 ? 2 : 1)) << c.end_y;
    EXPECT_EQ(lines.front().x1, 10);
    EXPECT_EQ(lines.front().y1, 0);
    const auto& last = lines[lines.size() - (c.style == 1 ? 2 : 1)];
    EXPECT_EQ(last.x2, 10);
    EXPECT_EQ(last.y2, c.end_y);
    const bool dark = lines.front().color.r < 128;
    EXPECT_EQ(dark, c.colour_flag == 0);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_LE(std::abs(lines[i].x2 - 10), 7) << "a joint strays no further than its jitter";
    }
  }
}

}  // namespace
