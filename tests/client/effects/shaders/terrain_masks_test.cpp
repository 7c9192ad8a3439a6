// The four ground masks built from small generated sheets: what counts as
// canal water, ice, lava and water, the island and hole rules, the tile
// borders the clean-up keeps to, and sizes the builders must survive.
#include "client/effects/shaders/terrain_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

namespace canal = qm::client::canal_effect;
namespace ice = qm::client::ice_effect;
namespace lava = qm::client::lava_effect;
namespace water = qm::client::water_effect;
using qm::client::MaskBytes;
using Rgb = std::array<std::uint8_t, 3>;

// Builds small RGBA sheets of flat colours and checks the bytes that the canal, ice, lava and
// water builders return. Sheet makes the input, and grey_at or canal_at picks a pixel from the
// result: canal masks have four bytes a pixel, the others one. Several limits are pinned by a size
// on either side, such as 99 and 100 pixels, so a limit moved by one breaks a test. Work is done
// in 32 x 32 tiles, and many of the positions and sizes below are chosen around that.
constexpr Rgb kCanalWater{40, 90, 220};
constexpr Rgb kIce{60, 140, 230};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

// Row-major RGBA, four bytes a pixel without padding between rows. The pixels are allocated in the
// initializer list because the constructor's body already writes to them through fill.
struct Sheet {
  Sheet(int w, int h, Rgb colour) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {
    fill(0, 0, w, h, colour);
  }
  void fill(int left, int top, int w, int h, Rgb colour) {
    for (int y = top; y < top + h; ++y) {
      for (int x = left; x < left + w; ++x) set(x, y, colour);
    }
  }
  void set(int x, int y, Rgb colour) {
    // The byte offset is (y * width + x) * 4, so (1, 2) in a sheet 64 wide starts at 516. Nothing
    // checks the range here; callers keep their rectangles inside the sheet.
    std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = colour[0];
    p[1] = colour[1];
    p[2] = colour[2];
    p[3] = 255;
  }
  qm::client::Pixels span() const { return pixels; }
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
};

// For the masks with one byte a pixel: ice, lava and water.
int grey_at(const MaskBytes& mask, int width, int x, int y) { return mask[static_cast<std::size_t>(y) * width + x]; }
// For canal masks. The tests read channel 0 as water or not, and channel 1 as the count of water
// rows below a stone.
int canal_at(const MaskBytes& mask, int width, int x, int y, int channel) {
  return mask[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
}

// ---- Per-tile clean-up keeps to tile borders ----

// 40 x 32: tile 0 all ones, the narrow last tile a one-pixel line along its
// left edge. Seen across the border the line is part of a wide area and
// survives an opening; inside its own tile it is a thread and goes.
std::vector<float> line_beside_tile() {
  std::vector<float> field(40 * 32, 0.0f);
  for (int y = 0; y < 32; ++y) {
    // x runs to 32 inclusive: columns 0 to 31 fill tile 0, and column 32 is the thread in the
    // 8-pixel tile beside it.
    for (int x = 0; x <= 32; ++x) field[static_cast<std::size_t>(y) * 40 + x] = 1.0f;
  }
  return field;
}

TEST(TerrainMasks, PerTileCleanUpNeverReachesAcrossATileBorder) {
  using Clean = void (*)(const float*, float*, int, int);
  // Both clean-ups share one signature, so one loop checks them and the name tells a failure
  // apart.
  const std::pair<const char*, Clean> cleaners[] = {{"canal", canal::clean_mask_tiles},
                                                    {"ice", ice::clean_mask_tiles}};
  for (const auto& [name, clean] : cleaners) {
    const std::vector<float> in = line_beside_tile();
    // Filled with -1 so that a pixel the clean-up never writes cannot pass for a 0 or a 1.
    std::vector<float> out(in.size(), -1.0f);
    clean(in.data(), out.data(), 40, 32);
    for (int y = 0; y < 32; ++y) {
      EXPECT_EQ(out[static_cast<std::size_t>(y) * 40 + 32], 0.0f) << name << " row " << y;
      EXPECT_EQ(out[static_cast<std::size_t>(y) * 40 + 31], 1.0f) << name << " row " << y;
    }
    std::vector<float> in_place = in;
    // The same buffer as input and output must give the same answer, so a tile may not read what
    // another step has already replaced.
    clean(in_place.data(), in_place.data(), 40, 32);
    EXPECT_EQ(in_place, out) << name;
  }

  const std::vector<float> candidate = line_beside_tile();
  // Dark everywhere lets the closing add lava at any pixel. That is the best chance the thread can
  // get, and column 32 must still come out empty.
  const std::vector<float> dark(candidate.size(), 1.0f);
  std::vector<float> mask(candidate.size(), -1.0f);
  lava::lava_mask_tile_pass(candidate.data(), mask.data(), 40, 32, dark.data());
  for (int y = 0; y < 32; ++y) EXPECT_EQ(mask[static_cast<std::size_t>(y) * 40 + 32], 0.0f) << "lava row " << y;
}

TEST(TerrainMasks, LavaInOneTileLeavesTheDarkNeighbourTileAlone) {
  // The closing adds lava over dark pixels and the blur spreads it; neither
  // may cross into the black tile on the right (too big to count as a hole).
  Sheet sheet(64, 32, kBlack);
  // The black half has 1024 pixels, well over the 399 that still fill as a dark hole, so only the
  // closing or the blur could put lava there.
  sheet.fill(0, 0, 32, 32, kRed);
  const MaskBytes mask = lava::build_lava_mask(sheet.span(), 64, 32);
  ASSERT_EQ(mask.size(), 64u * 32u);
  for (int y = 0; y < 32; ++y) {
    // The step from 255 to 0 is sharp. A blur across the border would mix columns 31 and 32 and
    // leave both in between.
    EXPECT_EQ(grey_at(mask, 64, 31, y), 255);
    EXPECT_EQ(grey_at(mask, 64, 32, y), 0);
  }
}

// ---- Canal ----

TEST(CanalMask, SheetWithoutBlueIsAllZero) {
  Sheet sheet(64, 40, kGrey);
  // A strong colour that is not blue must count as little as the grey.
  sheet.fill(10, 10, 20, 20, kRed);
  const MaskBytes mask = canal::build_mask(sheet.span(), 64, 40);
  ASSERT_EQ(mask.size(), 64u * 40u * 4u);
  // Steps over whole pixels: the three colour channels are 0, while alpha is 255 even where there
  // is no water.
  for (std::size_t i = 0; i < mask.size(); i += 4) {
    ASSERT_EQ(mask[i], 0);
    ASSERT_EQ(mask[i + 1], 0);
    ASSERT_EQ(mask[i + 2], 0);
    ASSERT_EQ(mask[i + 3], 255);
  }
}

TEST(CanalMask, StonesUnderAHundredPixelsInsideWaterAreWater) {
  struct Case {
    int w, h;
    int centre_red;
  };
  // 9 x 11 is 99 pixels and is filled; 10 x 10 is exactly 100 and stays stone. The probe at (12,
  // 12) lies inside both.
  const Case cases[] = {{9, 11, 255}, {10, 10, 0}};
  for (const Case& c : cases) {
    Sheet sheet(64, 64, kCanalWater);
    sheet.fill(8, 8, c.w, c.h, kGrey);
    const MaskBytes mask = canal::build_mask(sheet.span(), 64, 64);
    EXPECT_EQ(canal_at(mask, 64, 12, 12, 0), c.centre_red) << c.w * c.h << " px";
    EXPECT_EQ(canal_at(mask, 64, 50, 50, 0), 255);
  }
}

TEST(CanalMask, GreenCountsWaterDownFromTheStoneAndSaturates) {
  // Narrower than a tile and tall enough to run the count past what a byte can hold.
  const int width = 8;
  const int height = 300;
  Sheet sheet(width, height, kCanalWater);
  sheet.fill(0, 0, width, 20, kGrey);  // 160 px of stone: too big to fill
  const MaskBytes mask = canal::build_mask(sheet.span(), width, height);
  ASSERT_EQ(mask.size(), static_cast<std::size_t>(width) * height * 4);
  // The count is 0 on the stone and 1 in row 20, the first row of water, so the value is y - 19:
  // row 30 gives 11 and row 273 gives 254. Row 274 reaches 255, and row 299, which would be 280,
  // is held there.
  EXPECT_EQ(canal_at(mask, width, 3, 19, 1), 0);
  EXPECT_EQ(canal_at(mask, width, 3, 20, 1), 1);
  EXPECT_EQ(canal_at(mask, width, 3, 30, 1), 11);
  EXPECT_EQ(canal_at(mask, width, 3, 273, 1), 254);
  EXPECT_EQ(canal_at(mask, width, 3, 274, 1), 255);
  EXPECT_EQ(canal_at(mask, width, 3, 299, 1), 255);
  // Red is a plain yes or no, whatever the count says: 255 in the water, 0 on the stone.
  EXPECT_EQ(canal_at(mask, width, 3, 100, 0), 255);
  EXPECT_EQ(canal_at(mask, width, 3, 5, 0), 0);
}

// ---- Ice ----

TEST(IceMask, GreyAndReddishSheetsGiveAZeroMask) {
  // Blue leads in none of these colours. At 40 x 40 the sheet also takes in the narrow tiles on
  // the right and at the bottom.
  for (const Rgb colour : {kGrey, Rgb{200, 60, 40}, kBlack}) {
    Sheet sheet(40, 40, colour);
    const MaskBytes mask = ice::build_mask(sheet.span(), 40, 40);
    // The size is asserted first because all_of is true for an empty mask.
    ASSERT_EQ(mask.size(), 40u * 40u);
    EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v == 0; }));
  }
}

TEST(IceMask, IslandsUnderSixtyFourPixelsInsideIceBecomeIce) {
  struct Case {
    int w, h;
    int centre;
  };
  // 9 x 7 is 63 pixels and becomes ice; 8 x 8 is 64 and stays.
  const Case cases[] = {{9, 7, 255}, {8, 8, 0}};
  for (const Case& c : cases) {
    Sheet sheet(64, 64, kIce);
    // From 40 on, the island lies wholly inside the tile that spans 32 to 63, so no border takes
    // part. The probe at (43, 43) is inside both sizes.
    sheet.fill(40, 40, c.w, c.h, kGrey);
    const MaskBytes mask = ice::build_mask(sheet.span(), 64, 64);
    EXPECT_EQ(grey_at(mask, 64, 43, 43), c.centre) << c.w * c.h << " px";
    EXPECT_EQ(grey_at(mask, 64, 5, 5), 255);
  }
}

// ---- Lava ----

TEST(LavaMask, CandidateAsksForARedThatLeads) {
  // Pure red has full weight, and green at half strength already pulls it down to about 0.10. With
  // equal channels red has no lead and the weight is exactly 0.
  EXPECT_FLOAT_EQ(lava::lava_candidate(255, 0, 0), 1.0f);
  EXPECT_NEAR(lava::lava_candidate(255, 128, 0), 0.10f, 0.01f);
  EXPECT_EQ(lava::lava_candidate(128, 128, 128), 0.0f);
  EXPECT_EQ(lava::lava_candidate(5, 0, 0), 0.0f);  // too dark to be lava

  // A uniform orange tile keeps its weak weight through the clean-up.
  Sheet sheet(32, 32, Rgb{255, 128, 0});
  const MaskBytes mask = lava::build_lava_mask(sheet.span(), 32, 32);
  ASSERT_EQ(mask.size(), 1024u);
  // Where a tile holds one value, its minimum, maximum and mean are that value, so the clean-up
  // changes nothing. The byte is the weight times 255, around 25 here, and index 500 is the pixel
  // (20, 15).
  EXPECT_EQ(mask[500], std::lround(lava::lava_candidate(255, 128, 0) * 255.0f));
}

TEST(LavaMask, SingleLavaPixelInRockIsRemoved) {
  Sheet sheet(32, 32, kGrey);
  // One pixel is thinner than the clean-up keeps. Asking for zeros everywhere also catches a faint
  // spot the blur might leave.
  sheet.set(16, 16, kRed);
  const MaskBytes mask = lava::build_lava_mask(sheet.span(), 32, 32);
  EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(LavaMask, HolesInLavaFillBySizeAndDarkness) {
  struct Case {
    const char* what;
    int w, h;
    Rgb colour;
    bool filled;
  };
  // There are two limits. Rock fills at 49 pixels but not at 64; black fills at 399 but not at
  // 400. The two 10 x 10 holes have 100 pixels each, so there the colour alone decides.
  const Case cases[] = {
      {"7x7 rock", 7, 7, kGrey, true},
      {"8x8 rock", 8, 8, kGrey, false},
      {"10x10 black", 10, 10, kBlack, true},
      {"10x10 grey", 10, 10, kGrey, false},
      {"19x21 black", 19, 21, kBlack, true},
      {"20x20 black", 20, 20, kBlack, false},
  };
  for (const Case& c : cases) {
    Sheet sheet(64, 64, kRed);
    // The largest holes end at column 24 and row 25, so each lies inside the first tile.
    sheet.fill(5, 5, c.w, c.h, c.colour);
    const MaskBytes mask = lava::build_lava_mask(sheet.span(), 64, 64);
    // The centre is the point farthest from the surrounding lava: (9, 9) for the 8 x 8 hole, four
    // pixels from the nearest lava to its right.
    const int centre = grey_at(mask, 64, 5 + c.w / 2, 5 + c.h / 2);
    EXPECT_EQ(centre, c.filled ? 255 : 0) << c.what;
    EXPECT_EQ(grey_at(mask, 64, 50, 50), 255) << c.what;
  }
}

TEST(LavaMask, DarkGapsBetweenLavaJoinButLitRockDoesNot) {
  for (const bool dark : {true, false}) {
    Sheet sheet(32, 32, dark ? kBlack : kGrey);
    // The bars cover columns 4 to 13 and 16 to 25 and leave a gap of two. The gap opens into the
    // background around them, 544 pixels in all, too many for the hole rule, so joining the bars
    // is left to the closing.
    sheet.fill(4, 4, 10, 24, kRed);
    sheet.fill(16, 4, 10, 24, kRed);
    const MaskBytes mask = lava::build_lava_mask(sheet.span(), 32, 32);
    if (dark) {
      EXPECT_EQ(grey_at(mask, 32, 14, 15), 255);
    } else {
      // The blur may carry some lava into the gap from the bars, so the check asks for less than
      // half and not for zero.
      EXPECT_LT(grey_at(mask, 32, 14, 15), 128);
    }
  }
}

// ---- Water ----

constexpr Rgb kWaterColour{100, 150, 200};
// Differs from kWaterColour by at least 100 in every channel, so the two are far from a match.
constexpr Rgb kShore{200, 50, 50};

TEST(WaterMask, TilesMatchingTooFewReferencePixelsGetNoWater) {
  Sheet reference(64, 64, kBlack);
  reference.fill(0, 0, 32, 32, kWaterColour);
  // 153 of 1024 is 14.94 per cent and 154 is 15.04; the share a tile needs to get water lies
  // between them.
  for (const int matching : {153, 154}) {
    Sheet sheet(32, 32, kShore);
    // Fills row by row: 153 pixels make four full rows and 25 pixels of the fifth. Pixel 0
    // therefore matches and pixel 1023 does not.
    for (int i = 0; i < matching; ++i) sheet.set(i % 32, i / 32, kWaterColour);
    std::vector<float> grid(1024, -1.0f);
    const auto tiles = water::reference_tiles(reference.span(), 64, 64);
    ASSERT_EQ(tiles.size(), 1u);  // the black tiles are left out
    const float score = water::best_reference_tile(sheet.pixels.data(), 32, tiles, 64, 12, grid.data());
    EXPECT_FLOAT_EQ(score, matching / 1024.0f);
    EXPECT_EQ(grid[0], 1.0f);
    EXPECT_EQ(grid[1023], 0.0f);

    // The last argument is false because this sheet is not the reference; the tests that pass a
    // sheet as its own reference give true.
    const MaskBytes mask = water::build_water_mask(sheet.span(), 32, 32, reference.span(), 64, 64, false);
    ASSERT_EQ(mask.size(), 1024u);
    const bool any = std::any_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v > 0; });
    EXPECT_EQ(any, matching == 154) << matching;
  }
}

TEST(WaterMask, BestReferenceTileTakesTheFirstOnTiesAndEmptyListScoresZero) {
  // One colour over 96 x 32 gives three equal tiles, and a sheet tile that matches them in all
  // 1024 pixels scores 1.0.
  Sheet reference(96, 32, kWaterColour);
  Sheet sheet(32, 32, kWaterColour);
  const auto tiles = water::reference_tiles(reference.span(), 96, 32);
  ASSERT_EQ(tiles.size(), 3u);
  std::vector<float> grid(1024);
  EXPECT_FLOAT_EQ(water::best_reference_tile(sheet.pixels.data(), 32, tiles, 96, 12, grid.data()), 1.0f);
  // grid still holds ones from the call above. With no tiles to compare, it has to be cleared as
  // well, or old matches would be taken for water.
  EXPECT_EQ(water::best_reference_tile(sheet.pixels.data(), 32, {}, 96, 12, grid.data()), 0.0f);
  EXPECT_TRUE(std::all_of(grid.begin(), grid.end(), [](float v) { return v == 0.0f; }));
}

TEST(WaterMask, BlackTilesNeverGetWaterEvenOnTheReference) {
  Sheet sheet(64, 32, kWaterColour);
  // (8, 8, 8) is dark but not pure black. The sheet is its own reference, so the tile equals
  // itself exactly and only its darkness keeps the water off.
  sheet.fill(0, 0, 32, 32, Rgb{8, 8, 8});
  const MaskBytes mask = water::build_water_mask(sheet.span(), 64, 32, sheet.span(), 64, 32, true);
  ASSERT_EQ(mask.size(), 64u * 32u);
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(grey_at(mask, 64, 10, y), 0);
    EXPECT_EQ(grey_at(mask, 64, 40, y), 255);
  }
}

TEST(WaterMask, ReferenceSheetWaterRegionIsWaterThroughout) {
  // 10 x 10 tiles: columns 0-5 and rows 8-9 are the water region; the rest
  // has a colour no region tile shows.
  const int size = 320;
  Sheet sheet(size, size, kWaterColour);
  // 192 is 6 x 32 and 256 is 8 x 32, so the shore covers whole tiles: columns 6 to 9 in rows 0 to
  // 7.
  sheet.fill(192, 0, 128, 256, kShore);
  const MaskBytes mask = water::build_water_mask(sheet.span(), size, size, sheet.span(), size, size, true);
  ASSERT_EQ(mask.size(), static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool region = x < 192 || y >= 256;
      // Each pixel is exactly 0 or 255, including those beside the shore, so nothing is blended
      // across the tile borders.
      ASSERT_EQ(grey_at(mask, size, x, y), region ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(WaterMask, PartialTilesAtTheEdgeStayZero) {
  Sheet sheet(100, 40, kWaterColour);
  // Three whole tiles fit across (96 pixels) and one down (32). The last 4 columns and 8 rows make
  // no full tile, so they get no water in spite of their colour.
  const MaskBytes mask = water::build_water_mask(sheet.span(), 100, 40, sheet.span(), 100, 40, true);
  ASSERT_EQ(mask.size(), 100u * 40u);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(grey_at(mask, 100, x, y), (x < 96 && y < 32) ? 255 : 0) << x << "," << y;
    }
  }
}

// ---- Sizes ----

TEST(TerrainMasks, OddSizesGiveExactMasksAndBadOnesEmpty) {
  struct Case {
    int width, height;
    std::size_t bytes;  // pixel bytes handed over
    bool built;
  };
  // Too few bytes are refused, even by one, while 9 spare bytes do no harm. 20000 x 1 comes with
  // exactly its 80000 bytes, so it is refused for its width. 65536 x 65536 is 2^32 pixels, which a
  // 32-bit product would wrap to 0, and 64 bytes would then seem enough.
  const Case cases[] = {
      {0, 0, 0, false},        {1, 1, 4, true},          {33, 31, 33 * 31 * 4, true}, {33, 31, 33 * 31 * 4 - 1, false},
      {-4, 8, 128, false},     {8, -4, 128, false},      {5, 7, 5 * 7 * 4 + 9, true}, {20000, 1, 80000, false},
      {1 << 16, 1 << 16, 64, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels(c.bytes, 90);
    // Index 2 of every four bytes is blue, so each whole pixel becomes (90, 90, 220).
    for (std::size_t i = 2; i < pixels.size(); i += 4) pixels[i] = 220;  // bluish: every builder does work
    const qm::client::Pixels span(pixels);
    // Only sizes that build are multiplied, so a negative side never turns into a huge unsigned
    // count. A refused size must give an empty mask.
    const std::size_t count = c.built ? static_cast<std::size_t>(c.width) * c.height : 0;
    EXPECT_EQ(canal::build_mask(span, c.width, c.height).size(), count * 4) << c.width << "x" << c.height;
    EXPECT_EQ(ice::build_mask(span, c.width, c.height).size(), count) << c.width << "x" << c.height;
    EXPECT_EQ(lava::build_lava_mask(span, c.width, c.height).size(), count) << c.width << "x" << c.height;
    // Both ways are tried because a sheet that is its own reference is treated differently from an
    // ordinary one.
    for (const bool self : {true, false}) {
      EXPECT_EQ(water::build_water_mask(span, c.width, c.height, span, c.width, c.height, self).size(), count)
          << c.width << "x" << c.height;
    }
  }
  // A short or unusable reference leaves an ordinary sheet without water.
  Sheet sheet(64, 64, kWaterColour);
  // 100 bytes, where a 64 x 64 reference needs 16,384. The mask must still have its full size,
  // with every byte 0, since the sheet itself is valid.
  const std::vector<std::uint8_t> short_reference(100, 200);
  const MaskBytes mask = water::build_water_mask(sheet.span(), 64, 64, short_reference, 64, 64, false);
  ASSERT_EQ(mask.size(), 64u * 64u);
  EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v == 0; }));
}

}  // namespace
