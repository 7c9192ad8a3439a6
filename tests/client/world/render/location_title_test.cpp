// The location title on an 800 x 600 screen: 2.5 s of the area's name over
// its strip backdrop, the fade over the last half second, and the end.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/core/game.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace {

class LocationTitle : public qm::test::EventHudFixture {
 protected:
  LocationTitle() {
    game.location_title = "Vuzariv City";
    game.location_title_start_ms = static_cast<std::uint32_t>(now);
  }
  // True when the title was drawn `age` ms after its start.
  bool draw_at(std::uint32_t age) {
    now = 1'000'000 + age;
    clear();
    screen->draw_location_title();
    return text.last("Vuzariv City") != nullptr;
  }
  // The alpha of the darkest (middle) backdrop strip.
  int middle_shade() const {
    int most = 0;
    for (const auto& b : boxes.of("fill")) {
      if (b.y == 30 && b.h == 38) most = std::max<int>(most, b.colour.a);
    }
    return most;
  }
};

TEST_F(LocationTitle, NamesTheAreaInGreenOverItsBackdrop) {
  ASSERT_TRUE(draw_at(0));
  const qm::test::RecordedText* title = text.last("Vuzariv City");
  EXPECT_EQ(title->font, -1);
  EXPECT_EQ(title->x, 259);  // (800 - 281) / 2
  EXPECT_EQ(title->y, 30);
  EXPECT_EQ(title->w, 280);
  EXPECT_EQ(title->h, 38);
  EXPECT_EQ(title->size, 20);
  EXPECT_TRUE(qm::test::same_colour(title->colour, {0, 255, 0, 255}));

  // 100 strips 2.8 px wide from x 259; the outermost are so faint that their
  // shade truncates to 0 and they are left out.
  int covered = 0;
  int first = 10000;
  int last = 0;
  for (const auto& b : boxes.of("fill")) {
    if (b.y != 30 || b.h != 38) continue;
    EXPECT_TRUE(b.colour.r == 0 && b.colour.g == 0 && b.colour.b == 0);
    covered += b.w;
    first = std::min(first, b.x);
    last = std::max(last, b.x + b.w);
  }
  EXPECT_GT(first, 259);
  EXPECT_LT(last, 259 + 280);
  EXPECT_LE(covered, 280);
  EXPECT_EQ(middle_shade(), 199) << "s just under 1 in the two middle strips";
  // The brown edges at the top and the bottom of every drawn strip.
  int edges = 0;
  for (const auto& b : boxes.of("fill")) {
    if ((b.y == 30 || b.y == 66) && b.h == 2) {
      EXPECT_TRUE(b.colour.r == 80 && b.colour.g == 60 && b.colour.b == 30);
      ++edges;
    }
  }
  EXPECT_GT(edges, 0);
  EXPECT_EQ(edges % 2, 0);
}

TEST_F(LocationTitle, FadesOverItsLastHalfSecondAndEndsAtTwoAndAHalf) {
  const struct {
    std::uint32_t age;
    bool drawn;
    int shade;  // of the middle strips
  } steps[] = {{1000, true, 199}, {2000, true, 199}, {2250, true, 99},
               {2499, true, 0},   {2500, false, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(draw_at(s.age), s.drawn) << s.age;
    if (s.drawn) {
      EXPECT_EQ(middle_shade(), s.shade) << s.age;
    }
  }
  EXPECT_EQ(game.location_title_start_ms, 0u) << "run out";
  EXPECT_FALSE(draw_at(100)) << "stays off until a new area is entered";
}

TEST_F(LocationTitle, NothingWithoutAStartOrAText) {
  game.location_title_start_ms = 0;
  EXPECT_FALSE(draw_at(0));
  EXPECT_TRUE(boxes.boxes.empty());
  game.location_title_start_ms = 1'000'000;
  game.location_title.clear();
  draw_at(0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(text.draws.empty());
}

}  // namespace
