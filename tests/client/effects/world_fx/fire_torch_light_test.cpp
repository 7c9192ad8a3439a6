// The fire torch's light as the darkness pass takes it: the circle it opens
// in the darkness mask and the warm ring while it is being lit, with the
// torch driven by the server's notice on a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/fire_torch.h"
#include "tests/client/game_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The torch state outlives a test, so the process statics are reset before and after each one. The
// constructor body runs once the game member exists and the destructor body while it still does.
class FireTorchLight : public ::testing::Test {
 protected:
  FireTorchLight() {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
  }
  ~FireTorchLight() override {
    // The source reads the now member, so it is removed before the fixture is destroyed.
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }

  // The server's torch notice at the clock's time; returns that time.
  std::uint32_t notice(bool lit) {
    // The notice holds the seconds at offset 6, the bag index at 10 and the lit flag at 12.
    qm::test::MessageBuilder m(0x0FA314D0, kTorchNoticeCode);
    m.u32(6, 600).i16(10, 3).u8(12, lit ? 1 : 0).length(kTorchNoticeSize);
    fire_torch_on_notice(game, m.data(), m.size());
    return static_cast<std::uint32_t>(now);
  }

  // 40 x 30 cells of darkness over an 800 x 600 screen, the fourth byte 200.
  static Bytes dark() {
    Bytes b(40 * 30 * 4, 0);
    for (std::size_t i = 3; i < b.size(); i += 4) b[i] = 200;
    return b;
  }
  static void reveal(Bytes& mask, std::uint32_t at, int w = 40, int h = 30) {
    fire_torch_reveal(mask.data(), mask.size(), w, h, 800, 600, 400.0f, 300.0f, at);
  }
  static const std::uint8_t* ring(std::uint32_t at, int w = 40, int h = 30, int sw = 800,
                                  int sh = 600) {
    return fire_torch_ring_glow(w, h, sw, sh, 400.0f, 300.0f, at);
  }

  std::int64_t now = 1000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// Column 20 of row 15, four bytes a cell. A cell covers 20 x 20 pixels, so its middle is at (410,
// 310), about 14 pixels from the light's centre.
constexpr std::size_t kCentreCell = (15 * 40 + 20) * 4;

TEST_F(FireTorchLight, TheOpeningGrowsWithTheLightLevel) {
  Bytes unlit = dark();
  reveal(unlit, static_cast<std::uint32_t>(now));
  EXPECT_EQ(unlit, dark()) << "level 0 changes nothing";

  const std::uint32_t lit_at = notice(true);
  Bytes half = dark();
  // The light takes 1800 ms to rise, so this is half way. The corner cell's middle, at (10, 10),
  // is about 486 pixels from the centre, outside the 340 pixel circle.
  reveal(half, lit_at + 900);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(half[kCentreCell + k], 255) << k;
  EXPECT_EQ(half[0], 0) << "the corner lies beyond the light half way";
  EXPECT_EQ(half[3], 200);

  Bytes full = dark();
  reveal(full, lit_at + 1800);
  // At full level even the corners are fully clear, the fourth byte included.
  for (std::uint8_t byte : full) ASSERT_EQ(byte, 255);

  // Waits until the light has fully risen, so that it falls from level 1 and is gone after 1600
  // ms.
  now = lit_at + 5000;
  const std::uint32_t out_at = notice(false);
  Bytes out = dark();
  reveal(out, out_at + 1600);
  EXPECT_EQ(out, dark()) << "put out, the darkness is whole again";
}

TEST_F(FireTorchLight, ABufferTooSmallForItsSizeIsLeftAlone) {
  const std::uint32_t lit_at = notice(true);
  Bytes mask = dark();
  // 40 x 30 cells need 4800 bytes and only 4799 are declared, so not even the cells that would fit
  // are written.
  fire_torch_reveal(mask.data(), mask.size() - 1, 40, 30, 800, 600, 400.0f, 300.0f, lit_at + 1800);
  EXPECT_EQ(mask, dark());
  fire_torch_reveal(mask.data(), mask.size(), 0, 30, 800, 600, 400.0f, 300.0f, lit_at + 1800);
  fire_torch_reveal(mask.data(), mask.size(), 40, -2, 800, 600, 400.0f, 300.0f, lit_at + 1800);
  EXPECT_EQ(mask, dark());
  // There is nothing to compare for a null mask; the call only has to return.
  fire_torch_reveal(nullptr, mask.size(), 40, 30, 800, 600, 400.0f, 300.0f, lit_at + 1800);
}

TEST_F(FireTorchLight, TheRimBlendsTowardClearAndKeepsTheFourthByte) {
  // One cell per screen column on the centre's row: a cell's distance is its
  // column's from 400. Half way the circle is 340 px with a 170 px rim.
  const std::uint32_t lit_at = notice(true);
  const std::uint8_t before[4] = {40, 80, 120, 77};
  Bytes row(800 * 4);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = before[i % 4];
  // With a single row a cell is 600 pixels tall and its middle sits at y = 300, level with the
  // light, so distance is purely horizontal.
  fire_torch_reveal(row.data(), row.size(), 800, 1, 800, 600, 400.0f, 300.0f, lit_at + 900);
  int last_red = 256;
  for (int j = 400; j < 800; ++j) {
    SCOPED_TRACE(j);
    const std::uint8_t* cell = &row[static_cast<std::size_t>(j) * 4];
    const float d = static_cast<float>(j) + 0.5f - 400.0f;
    if (d < 170.0f) {
      for (int k = 0; k < 4; ++k) ASSERT_EQ(cell[k], 255);
    } else if (d < 340.0f) {
      // The share of clear falls in a straight line from 1 at 170 pixels to 0 at 340. Column 655
      // lies 255.5 away, so f = 84.5 / 170, about 0.497, and a first byte of 40 becomes about 147.
      const float f = (340.0f - d) / 170.0f;
      for (int k = 0; k < 3; ++k) {
        ASSERT_NEAR(cell[k], before[k] + (255 - before[k]) * f, 1.0);
        ASSERT_GE(cell[k], before[k]);
      }
      // Only the first three bytes blend; the fourth keeps its value through the rim and turns 255
      // in the fully clear inside.
      ASSERT_EQ(cell[3], 77);
      ASSERT_LE(cell[0], last_red) << "brighter toward the inside";
      last_red = cell[0];
    } else {
      for (int k = 0; k < 4; ++k) ASSERT_EQ(cell[k], before[k]);
    }
  }
  // The left half mirrors the right.
  for (int j = 0; j < 400; ++j) {
    // Columns j and 799 - j have their middles equally far from 400, such as 399.5 for the
    // outermost two.
    const auto mirror = static_cast<std::size_t>(799 - j);
    ASSERT_EQ(row[static_cast<std::size_t>(j) * 4], row[mirror * 4]) << j;
  }
}

// A null result means there is no ring. It exists from the moment of lighting up to, but not
// including, 1800 ms later.
TEST_F(FireTorchLight, TheRingShowsOnlyWhileTheTorchIsBeingLit) {
  EXPECT_EQ(ring(static_cast<std::uint32_t>(now)), nullptr) << "never lit";
  const std::uint32_t lit_at = notice(true);
  EXPECT_EQ(ring(lit_at - 1), nullptr);
  EXPECT_NE(ring(lit_at), nullptr);
  EXPECT_NE(ring(lit_at + 1799), nullptr);
  EXPECT_EQ(ring(lit_at + 1800), nullptr) << "fully lit";
  // Zero and negative sizes are refused, and so is a grid side above 4096. The last entry's cell
  // count does not fit an int, so the sides have to be checked before they are multiplied.
  struct Size {
    int w, h, sw, sh;
  } const refused[] = {{0, 30, 800, 600}, {40, 0, 800, 600}, {40, 30, 800, -1},
                       {4097, 30, 800, 600}, {40, 4097, 800, 600}, {1 << 30, 1 << 30, 800, 600}};
  for (const Size& s : refused) {
    EXPECT_EQ(ring(lit_at + 900, s.w, s.h, s.sw, s.sh), nullptr) << s.w << "x" << s.h;
  }
  // The light is only a third of the way through its rise here, so it still has a level to fall
  // from, but the ring ends at once.
  now = lit_at + 600;
  const std::uint32_t out_at = notice(false);
  EXPECT_EQ(ring(out_at + 10), nullptr) << "put out while rising";
}

TEST_F(FireTorchLight, TheRingFadesAsItGrowsInTheWarmColour) {
  const std::uint32_t lit_at = notice(true);
  float last_radius = -1.0f;
  int last_peak = 256;
  // Later on the ring's brightest circle lies beyond the screen's corners.
  for (const float p : {0.15f, 0.35f, 0.5f}) {
    SCOPED_TRACE(p);
    // The samples are taken 270, 630 and 900 ms after lighting, on a grid of one cell per pixel.
    const std::uint8_t* glow = ring(lit_at + static_cast<std::uint32_t>(p * 1800.0f), 800, 600);
    ASSERT_NE(glow, nullptr);
    std::size_t peak = 0;
    for (std::size_t i = 0; i < 800u * 600u * 4u; i += 4) {
      ASSERT_EQ(glow[i + 3], 255);
      if (glow[i] > glow[peak]) peak = i;
    }
    // At p = 0.5 the peak is 255 * 0.12375, cut to 31. The two steps of slack allow for pixel
    // middles that miss the exact crest of the ring.
    const float strength = (1.0f - p) * 0.2475f;
    EXPECT_LE(glow[peak], static_cast<int>(255.0f * strength));
    EXPECT_GE(glow[peak], static_cast<int>(255.0f * strength) - 2);
    // The three colour bytes keep the proportion 255 : 150 : 60 at any strength.
    EXPECT_NEAR(glow[peak + 1], glow[peak] * 150.0 / 255.0, 1.0);
    EXPECT_NEAR(glow[peak + 2], glow[peak] * 60.0 / 255.0, 1.0);
    EXPECT_EQ(glow[(300u * 800u + 400u) * 4u], 0) << "nothing inside the ring";
    const std::size_t cell = peak / 4;
    const float radius = std::hypot(static_cast<float>(cell % 800) + 0.5f - 400.0f,
                                    static_cast<float>(cell / 800) + 0.5f - 300.0f);
    EXPECT_GT(radius, last_radius) << "the ring grows";
    EXPECT_LT(glow[peak], last_peak) << "and fades";
    last_radius = radius;
    last_peak = glow[peak];
  }
}

}  // namespace
