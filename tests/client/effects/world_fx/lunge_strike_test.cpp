// A strike notice as the server sends it: the afterimages the striker throws,
// when and how strongly its neighbours flash, and what the lists keep.
#include "client/effects/world_fx/lunge_strike.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>

#include "client/world/map/map_data.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {
namespace {

namespace lunge = qm::client::lunge_fx;

constexpr std::uint16_t kNorth = 21;
constexpr std::uint16_t kEast = 22;
constexpr std::uint16_t kSouthWest = 23;

// Feeds strike notices through the same message path as the other player notices and reads the
// resulting afterimage and flash lists. Time stands still unless a test changes clock_ms, so ages
// and flash strengths come out exact.
class LungeStrike : public PlayerNoticesTest {
 protected:
  std::int32_t now() const { return static_cast<std::int32_t>(clock_ms); }
  void strike(int x, int y) {
    // The coordinates are signed 16-bit values at bytes 6 and 8, so a complete notice is 10 bytes
    // long.
    deliver(message(3142).i16(6, static_cast<std::int16_t>(x)).i16(8, static_cast<std::int16_t>(y)));
  }
  // Clears both id and type, so the cell no longer counts as a neighbour.
  void clear_cell(int x, int y) {
    MapCell* cell = game.map_data->cell_at(x, y);
    cell->object_id = 0;
    cell->object_type = 0;
  }
  // "id>direction(nx,ny)@age" for each afterimage, in order.
  std::string afterimages_seen() const {
    std::string out;
    for (const lunge::Afterimage& a : lunge::afterimages()) {
      char item[80];
      // Two decimals are enough to tell the directions apart: a diagonal's 0.7071 prints as 0.71.
      // The age is 0 for an afterimage that starts at the strike itself.
      std::snprintf(item, sizeof item, "%s%u>%d(%.2f,%.2f)@%d", out.empty() ? "" : " ",
                    a.object_id, a.direction, a.nx, a.ny, now() - a.start_ms);
      out += item;
    }
    return out;
  }
};

TEST_F(LungeStrike, EachNeighbourGetsAnAfterimageAndFlashesLater) {
  place(kNorth, kX, kY - 1);
  place(kEast, kX + 1, kY);
  place(kSouthWest, kX - 1, kY + 1);
  strike(kX, kY);
  // All three afterimages belong to the striker, 7, and point at one neighbour each. The string
  // also fixes their order in the list.
  EXPECT_EQ(afterimages_seen(), "7>1(0.00,-1.00)@0 7>3(1.00,0.00)@0 7>6(-0.71,0.71)@0");
  ASSERT_EQ(lunge::struck().size(), 3u);
  // The flash starts 273 ms after the strike at 0.6 and falls in a straight line over 260 ms.
  // Halfway, 130 ms in, it is 0.6 * (1 - 130 / 260) = 0.3; in its last millisecond it is 0.6 /
  // 260, and at 260 it is zero.
  const struct {
    std::int32_t after_strike;
    float strength;
  } cases[] = {
      {0, 0.0f}, {272, 0.0f}, {273, 0.6f}, {273 + 130, 0.3f},
      {273 + 259, 0.6f / 260.0f}, {273 + 260, 0.0f},
  };
  for (std::uint16_t id : {kNorth, kEast, kSouthWest}) {
    for (const auto& c : cases) {
      EXPECT_NEAR(lunge::struck_flash(id, now() + c.after_strike), c.strength, 1e-6)
          << "object " << id << " at " << c.after_strike << " ms";
    }
  }
  EXPECT_FLOAT_EQ(lunge::struck_flash(kSelf, now() + 273), 0.0f) << "the striker does not flash";
}

TEST_F(LungeStrike, AFloodOfStrikesKeepsTheNewestEntriesUpToTheCap) {
  constexpr std::uint16_t kFirstNeighbour = 30;
  std::uint16_t id = kFirstNeighbour;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // The eight cells around the striker get ids 30 to 37, which leaves id at 38, the end of the
      // range checked below.
      if (dx != 0 || dy != 0) place(id++, kX + dx, kY + dy);
    }
  }
  // The clock doesn't move, so none of the 40000 entries expires and the cap alone has to limit
  // both lists.
  for (int i = 0; i < 5000; ++i) strike(kX, kY);
  EXPECT_EQ(lunge::afterimages().size(), lunge::kMaxLungeEntries);
  EXPECT_EQ(lunge::struck().size(), lunge::kMaxLungeEntries);
  // The last strike's eight neighbours are all still there to flash.
  for (std::uint16_t n = kFirstNeighbour; n < id; ++n) {
    EXPECT_GT(lunge::struck_flash(n, now() + lunge::kStruckDelayMs), 0.0f) << "object " << n;
  }
}

TEST_F(LungeStrike, AloneItLungesWhereItFaces) {
  // Facings run clockwise from 1 for north to 8 for north-west. The values 0 and 9 name no
  // direction, so they add no afterimage.
  const struct {
    std::uint8_t facing;
    const char* seen;
  } cases[] = {
      {1, "7>1(0.00,-1.00)@0"}, {2, "7>2(0.71,-0.71)@0"}, {3, "7>3(1.00,0.00)@0"},
      {4, "7>4(0.71,0.71)@0"},  {5, "7>5(0.00,1.00)@0"},  {6, "7>6(-0.71,0.71)@0"},
      {7, "7>7(-1.00,0.00)@0"}, {8, "7>8(-0.71,-0.71)@0"}, {0, ""}, {9, ""},
  };
  // No frame is drawn between the cases, so the strike itself has to drop what is spent. That also
  // holds for facing 0, where nothing new is added and the list must end up empty.
  for (const auto& c : cases) {
    clock_ms += 1000;  // the earlier case's afterimage has run its time
    game.map_data->cell_at(kX, kY)->animation.direction = c.facing;
    strike(kX, kY);
    EXPECT_EQ(afterimages_seen(), c.seen) << "facing " << int(c.facing);
    EXPECT_TRUE(lunge::struck().empty());
  }
}

TEST_F(LungeStrike, ADyingNeighbourGetsNeitherAfterimageNorFlash) {
  place(kNorth, kX, kY - 1);
  place(kEast, kX + 1, kY);
  // Action 10 is the dying state. The object still occupies its cell, so the strike has to look at
  // its action and not only at its id.
  game.map_data->cell_at(kX + 1, kY)->animation.action = 10;
  strike(kX, kY);
  EXPECT_EQ(afterimages_seen(), "7>1(0.00,-1.00)@0");
  EXPECT_FLOAT_EQ(lunge::struck_flash(kEast, now() + 273), 0.0f);
  EXPECT_FLOAT_EQ(lunge::struck_flash(kNorth, now() + 273), 0.6f);

  // With only the dying one beside it, the striker lunges where it faces.
  clock_ms += 1000;
  clear_cell(kX, kY - 1);
  game.map_data->cell_at(kX, kY)->animation.direction = 7;
  strike(kX, kY);
  EXPECT_EQ(afterimages_seen(), "7>7(-1.00,0.00)@0");
  EXPECT_FLOAT_EQ(lunge::struck_flash(kEast, now() + 273), 0.0f);
}

// When the striker is already in an attack, the afterimage is dated back to the start of that
// attack. Past 300 ms, or with no running attack, it starts at the notice.
TEST_F(LungeStrike, AfterimagesStartWithAnAttackBegunAtMost300MsBefore) {
  place(kEast, kX + 1, kY);
  const struct {
    const char* name;
    std::uint8_t action;
    std::uint8_t finished;
    std::int32_t began_ms_ago;  // frames of 100 ms, the last one running
    std::int32_t age_ms;
  } cases[] = {
      {"attack begun 200 ms ago", 3, 0, 200, 200},
      {"attack begun 400 ms ago", 3, 0, 400, 0},
      {"second attack begun 300 ms ago", 8, 0, 300, 300},
      {"finished attack", 3, 1, 200, 0},
      {"standing", 0, 0, 200, 0},
  };
  MapCell* striker = game.map_data->cell_at(kX, kY);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock_ms += 1000;
    striker->animation.action = c.action;
    striker->animation.finished = c.finished;
    striker->animation.frame_ms = 100;
    // The frame and its last step are derived from the wanted age. For 200 ms, (200 - 1) / 100
    // gives frame 1 and a last step 100 ms ago, so 1 * 100 + 100 = 200. Without the - 1 it would
    // be frame 2, stepped just now.
    striker->animation.frame = static_cast<std::uint8_t>((c.began_ms_ago - 1) / 100);
    striker->animation.last_step_ms =
        static_cast<std::uint32_t>(clock_ms - (c.began_ms_ago - 100 * striker->animation.frame));
    strike(kX, kY);
    ASSERT_EQ(lunge::afterimages().size(), 1u);
    EXPECT_EQ(now() - lunge::afterimages()[0].start_ms, c.age_ms);
    // The flash keeps its distance from the afterimage's start.
    EXPECT_FLOAT_EQ(lunge::struck_flash(kEast, now() - c.age_ms + 273), 0.6f);
  }
}

TEST_F(LungeStrike, BrokenOrStrayNoticesShowNothing) {
  place(kEast, kX + 1, kY);
  // Each notice must leave both lists empty. Length 9 cuts the second byte off y, and the extreme
  // coordinates must be refused before they are used to find a cell. The last one names a cell
  // inside the window with no striker in it and nobody next to it.
  const struct {
    const char* name;
    MessageBuilder message;
  } cases[] = {
      {"without its y", message(3142).i16(6, kX).length(9)},
      {"header only", message(3142).length(6)},
      {"far outside the window", message(3142).i16(6, -32768).i16(8, 32767)},
      {"just outside the window", message(3142).i16(6, kX + 41).i16(8, kY)},
      {"on the neighbour's empty side", message(3142).i16(6, kX - 2).i16(8, kY)},
  };
  for (const auto& c : cases) {
    deliver(c.message);
    EXPECT_FALSE(lunge::any()) << c.name;
  }
}

TEST_F(LungeStrike, AStrikerAtTheWindowEdgeIgnoresTheCellsBeyond) {
  // The last column inside the window; kX + 41 is already refused as outside. The scan for
  // neighbours must skip the column beyond it and fall back to the facing, east.
  constexpr int kEdge = kX + 40;
  place(30, kEdge, kY);
  game.map_data->cell_at(kEdge, kY)->animation.direction = 3;
  strike(kEdge, kY);
  EXPECT_EQ(afterimages_seen(), "30>3(1.00,0.00)@0");
}

// An entry goes by its end, not by its start: the flash ends 273 + 260 = 533 ms after the strike
// and the afterimage after 560 ms. A flash that hasn't begun has to stay, or it would never be
// seen.
TEST_F(LungeStrike, PruneDropsSpentEntriesAndKeepsThoseStillToCome) {
  place(kEast, kX + 1, kY);
  strike(kX, kY);
  const std::int32_t t0 = now();
  lunge::prune(t0 + 259);
  EXPECT_EQ(lunge::afterimages().size(), 1u);
  EXPECT_EQ(lunge::struck().size(), 1u) << "its flash has not begun yet";
  lunge::prune(t0 + 273 + 259);
  EXPECT_EQ(lunge::afterimages().size(), 1u);
  EXPECT_EQ(lunge::struck().size(), 1u);
  lunge::prune(t0 + 273 + 260);
  EXPECT_EQ(lunge::afterimages().size(), 1u) << "559 ms of 560";
  EXPECT_TRUE(lunge::struck().empty());
  EXPECT_TRUE(lunge::any());
  lunge::prune(t0 + 560);
  EXPECT_FALSE(lunge::any());
}

TEST_F(LungeStrike, TheGameScreenPrunesEveryFrame) {
  place(kEast, kX + 1, kY);
  strike(kX, kY);
  // Beyond the 560 ms of the longest entry, yet still listed until a frame is drawn.
  clock_ms += 600;
  ASSERT_TRUE(lunge::any());
  screen->on_render();
  EXPECT_FALSE(lunge::any());
}

TEST(LungeStrikeShape, DirectionsOfSteps) {
  // y grows downward, so (0, -1) is north. A step counts as straight once one side is four times
  // the other: (1, 4) is south, while (-1, 3) is still the diagonal south-west. No step at all
  // reads as north.
  const struct {
    int dx;
    int dy;
    std::int32_t direction;
  } cases[] = {
      {0, -1, 1}, {1, -1, 2}, {1, 0, 3}, {1, 1, 4}, {0, 1, 5}, {-1, 1, 6}, {-1, 0, 7},
      {-1, -1, 8}, {0, 0, 1}, {1, 4, 5}, {-1, -4, 1}, {2, 1, 4}, {-2, -1, 8}, {3, -1, 2},
      {-1, 3, 6}, {4, -1, 3}, {-4, 1, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lunge::direction_of(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
  }
}

TEST(LungeStrikeShape, FlashParamsDrawAWhiteAdditiveSilhouette) {
  const struct {
    float strength;
    float alpha;
  } cases[] = {{0.6f, 0.6f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
  // Strength becomes the alpha, held between 0 and 1: 1.5 gives 1 and -0.2 gives 0.
  for (const auto& c : cases) {
    const auto p = lunge::flash_params(c.strength);
    EXPECT_FLOAT_EQ(p.alpha, c.alpha);
    EXPECT_TRUE(p.tint && p.flat_color);
    EXPECT_EQ(p.tint_r + p.tint_g + p.tint_b, 3 * 255);
    EXPECT_EQ(p.blend_mode, 1u);
    EXPECT_LT(p.dissolve, 0.0f);
  }
}

}  // namespace
}  // namespace qm::test
