// The HD text overlay's arithmetic without OpenGL: placement in the window,
// the logical cell grid, the overlay row masks and their compose quads, the
// batch list and the erase quad.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "client/render/hd_cell_grid.h"
#include "client/render/hd_text_overlay.h"

namespace {

using namespace qm::shared::render;

// One window size and the overlay expected for it. When on is false, the size, scales and offsets
// are all zero.
struct PlacementCase {
  const char* name;
  int client_w, client_h;
  bool stretch;
  bool on;
  int width, height;
  float scale_x, scale_y;
  float offset_x, offset_y;
};

// What counts is the size of the placed picture, not of the window. At 809x600 the letterboxed
// picture is still 800x600 and gets no overlay, while the stretched one is nine pixels wider and
// does. For 1280x800 the scale is 800 / 600, so the width 1066.67 rounds to 1067, and the
// horizontal scale is then taken from that whole width as 1067 / 800. This is why the two scales
// differ slightly without stretch.
TEST(HdPlacement, OnlyWindowsMoreThanEightPixelsLargerGetTheOverlay) {
  const PlacementCase cases[] = {
      {"logical size", 800, 600, false, false, 0, 0, 0.f, 0.f, 0.f, 0.f},
      {"eight larger both ways", 808, 608, false, false, 0, 0, 0.f, 0.f, 0.f, 0.f},
      {"nine wider, letterboxed to 800x600", 809, 600, false, false, 0, 0, 0.f, 0.f, 0.f, 0.f},
      {"nine wider, stretched", 809, 600, true, true, 809, 600, 809.f / 800.f, 1.f, 0.f, 0.f},
      {"1024x768", 1024, 768, false, true, 1024, 768, 1.28f, 1.28f, 0.f, 0.f},
      {"1280x800 letterboxed", 1280, 800, false, true, 1067, 800, 1067.f / 800.f, 800.f / 600.f,
       107.f, 0.f},
      {"1280x800 stretched", 1280, 800, true, true, 1280, 800, 1.6f, 800.f / 600.f, 0.f, 0.f},
      {"1920x1080", 1920, 1080, false, true, 1440, 1080, 1.8f, 1.8f, 240.f, 0.f},
      {"tall 1000x1200", 1000, 1200, false, true, 1000, 750, 1.25f, 1.25f, 0.f, 225.f},
      {"no client area", 0, 0, false, false, 0, 0, 0.f, 0.f, 0.f, 0.f},
      {"negative size", -1024, 768, true, false, 0, 0, 0.f, 0.f, 0.f, 0.f},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HdPlacement p = place_hd_overlay(c.client_w, c.client_h, 800, 600, c.stretch);
    EXPECT_EQ(p.on, c.on);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_FLOAT_EQ(p.scale_x, c.scale_x);
    EXPECT_FLOAT_EQ(p.scale_y, c.scale_y);
    EXPECT_FLOAT_EQ(p.offset_x, c.offset_x);
    EXPECT_FLOAT_EQ(p.offset_y, c.offset_y);
  }
  // A logical screen of no size never gets an overlay.
  EXPECT_FALSE(place_hd_overlay(1920, 1080, 0, 600, false).on);
}

TEST(HdCellGrid, SizeRoundsUpToWholeCells) {
  HdCellGrid grid;
  EXPECT_TRUE(grid.empty());
  // Cells are 16 logical pixels square. 600 / 16 is 37.5 and needs 38 rows, while 592 / 16 is
  // exactly 37 and gets no spare one.
  grid.reset(800, 600);
  EXPECT_EQ(grid.columns(), 50);
  EXPECT_EQ(grid.rows(), 38);
  grid.reset(801, 592);
  EXPECT_EQ(grid.columns(), 51);
  EXPECT_EQ(grid.rows(), 37);
}

// A rectangle to ask about after one text at (100, 40), 30 wide and 10 high, has been marked.
struct TouchCase {
  const char* name;
  FloatRect rect;
  bool touched;
};

TEST(HdCellGrid, MarksTheCellsOfTheBoundsAndAnswersOverlaps) {
  HdCellGrid grid;
  grid.reset(800, 600);
  // Columns floor(100/16)=6 to floor(130/16)=8, rows floor(40/16)=2 to floor(50/16)=3.
  grid.mark({100.f, 40.f, 30.f, 10.f});
  // Checking the whole grid also proves that no neighbouring cell was marked.
  for (int row = 0; row < grid.rows(); ++row) {
    for (int col = 0; col < grid.columns(); ++col) {
      EXPECT_EQ(grid.cell(col, row), col >= 6 && col <= 8 && row >= 2 && row <= 3)
          << col << "," << row;
    }
  }
  // The right and bottom edges count as inside. From x 80, a width of 15 ends at 95 in column 5
  // and misses, while 16 ends at 96 in column 6 and hits. A rectangle of no size therefore still
  // touches the cell of its point, but a negative, infinite or NaN value answers false.
  const TouchCase cases[] = {
      {"same rectangle", {100.f, 40.f, 30.f, 10.f}, true},
      {"one pixel inside a marked cell", {143.f, 63.f, 0.f, 0.f}, true},
      {"cell left of the text", {80.f, 40.f, 15.f, 10.f}, false},
      {"right edge reaches into the first marked cell", {80.f, 40.f, 16.f, 10.f}, true},
      {"cells below", {100.f, 64.f, 30.f, 100.f}, false},
      {"a panel over everything", {0.f, 0.f, 800.f, 600.f}, true},
      {"wholly left of the screen", {-300.f, 40.f, 100.f, 10.f}, false},
      {"wholly below the screen", {100.f, 900.f, 30.f, 10.f}, false},
      {"negative width", {130.f, 40.f, -30.f, 10.f}, false},
      {"not a number", {std::numeric_limits<float>::quiet_NaN(), 40.f, 30.f, 10.f}, false},
      {"infinite", {100.f, 40.f, std::numeric_limits<float>::infinity(), 10.f}, false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.touched(c.rect), c.touched);
  }
}

TEST(HdCellGrid, BoundsPartlyOffScreenAreClampedAndWhollyOffScreenMarkNothing) {
  HdCellGrid grid;
  grid.reset(800, 600);
  // The box ends at (10, 10), so after clamping only the first cell is left.
  grid.mark({-40.f, -40.f, 50.f, 50.f});
  EXPECT_TRUE(grid.cell(0, 0));
  // 795 / 16 is in column 49 and 595 / 16 in row 37, the last of each. The far edges are clamped
  // there instead of running past the grid.
  grid.mark({795.f, 595.f, 500.f, 500.f});
  EXPECT_TRUE(grid.cell(49, 37));
  grid.mark({-500.f, 300.f, 100.f, 10.f});
  grid.mark({std::numeric_limits<float>::quiet_NaN(), 0.f, 1.f, 1.f});
  grid.mark({1.e30f, 1.e30f, 1.e30f, 1.e30f});
  // A total of two shows that the three boxes after the clamped ones left no mark, not even at the
  // border.
  int marked = 0;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int col = 0; col < grid.columns(); ++col) marked += grid.cell(col, row) ? 1 : 0;
  }
  EXPECT_EQ(marked, 2);
  // zero() wipes the marks and keeps the grid, while clear() also gives up its size.
  grid.zero();
  EXPECT_FALSE(grid.cell(0, 0));
  EXPECT_FALSE(grid.touched({0.f, 0.f, 800.f, 600.f}));
  grid.clear();
  EXPECT_TRUE(grid.empty());
  // A grid without a size has no cells to write to, so marking it must do nothing.
  grid.mark({0.f, 0.f, 10.f, 10.f});
  EXPECT_FALSE(grid.touched({0.f, 0.f, 10.f, 10.f}));
}

// Two triangles in the order top left, top right, bottom left, then bottom left, top right, bottom
// right. The compose and erase quads below are expected in the same order.
std::vector<sf::Vertex> quad_over(float x0, float y0, float x1, float y1) {
  return {sf::Vertex({x0, y0}), sf::Vertex({x1, y0}), sf::Vertex({x0, y1}),
          sf::Vertex({x0, y1}), sf::Vertex({x1, y0}), sf::Vertex({x1, y1})};
}

// A quad's corners, the bands it should reach, and the mask expected in each of them. Bit n stands
// for block n counted from the left.
struct MaskCase {
  const char* name;
  float x0, y0, x1, y1;
  std::size_t first_band, last_band;
  std::uint64_t bits;
};

// Both edges are divided by the block width after the right one is rounded up, and the last block
// counts too. The glyph from 10 to 40 covers blocks 0 to 2, and an edge at exactly 32 still sets
// block 2. Bands are 32 pixels high, so y 30 to 70 reaches bands 0 to 2. At the right border 1000
// / 16 is 62, and the far edge is held at block 63, the top bit of the mask.
TEST(HdRowMasks, BlocksAndBandsOfTheBoundingBox) {
  // 1024 wide: blocks of 16 columns; 768 high: 24 bands.
  const MaskCase cases[] = {
      {"small glyph", 10.f, 5.f, 40.f, 20.f, 0, 0, 0b111},
      {"ceil of the right edge", 16.f, 0.f, 32.f, 1.f, 0, 0, 0b110},
      {"within one block", 17.f, 0.f, 31.f, 1.f, 0, 0, 0b10},
      {"three bands", 100.f, 30.f, 110.f, 70.f, 0, 2, 1ull << 6},
      {"left and top of the overlay", -50.f, -50.f, 5.f, 5.f, 0, 0, 0b1},
      {"right and bottom of the overlay", 1000.f, 740.f, 5000.f, 5000.f, 23, 23, 0b11ull << 62},
      {"whole width", 0.f, 0.f, 1024.f, 10.f, 0, 0, ~0ull},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    HdRowMasks masks;
    masks.reset(1024, 768);
    ASSERT_EQ(masks.block_width(), 16);
    ASSERT_EQ(masks.bands(), 24u);
    const auto v = quad_over(c.x0, c.y0, c.x1, c.y1);
    masks.mark(v.data(), v.size());
    for (std::size_t band = 0; band < masks.bands(); ++band) {
      const bool in = band >= c.first_band && band <= c.last_band;
      // Bands outside the quad must stay zero.
      EXPECT_EQ(masks.mask(band), in ? c.bits : 0u) << band;
    }
  }
}

TEST(HdRowMasks, OddWidthsUseTruncatedBlocksAndBadVerticesAreSkipped) {
  HdRowMasks masks;
  // 1067 / 64 is 16.67, and the block width is rounded up to 17. With 16 the last column would
  // fall in block 66, which has no bit in a 64-bit mask.
  masks.reset(1067, 800);
  EXPECT_EQ(masks.block_width(), 17);
  EXPECT_EQ(masks.bands(), 25u);
  EXPECT_FALSE(masks.any());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<sf::Vertex> v = quad_over(1060.f, 790.f, 1067.f, 800.f);
  // One bad vertex is left out of the bounding box and the six good ones still count.
  v.push_back(sf::Vertex({nan, nan}));
  masks.mark(v.data(), v.size());
  // 1060 / 17 and ceil(1067) / 17 are both 62.
  EXPECT_EQ(masks.mask(24), 1ull << 62);
  // One NaN coordinate is enough to skip a vertex, so its valid zero must not mark band 0. The
  // null pointer that follows is ignored despite its count of 6.
  const sf::Vertex only_nan[3] = {sf::Vertex({nan, 0.f}), sf::Vertex({0.f, nan}),
                                  sf::Vertex({nan, nan})};
  masks.mark(only_nan, 3);
  masks.mark(nullptr, 6);
  EXPECT_EQ(masks.mask(0), 0u);
  masks.zero();
  EXPECT_FALSE(masks.any());
}

// Neighbouring set blocks in a band become one quad and a gap starts another. Blocks 0 to 2 give 0
// to 51 and block 5 gives 85 to 102. Block 62 starts at 1054 and would end at 1071, but is cut at
// the overlay's width of 1067.
TEST(HdRowMasks, ComposeQuadsCoverRunsOfSetBlocksShiftedByTheOffset) {
  HdRowMasks masks;
  masks.reset(1067, 800);  // blocks of 17, last band rows 768..799
  auto a = quad_over(0.f, 0.f, 34.f, 10.f);  // blocks 0..2 of band 0
  masks.mark(a.data(), a.size());
  auto b = quad_over(86.f, 5.f, 101.f, 6.f);  // blocks 5..5
  masks.mark(b.data(), b.size());
  auto c = quad_over(1060.f, 780.f, 1066.f, 790.f);  // blocks 62..62, band 24
  masks.mark(c.data(), c.size());
  std::vector<sf::Vertex> out;
  masks.build_quads(107.f, 3.f, out);
  // Three runs of six vertices each.
  ASSERT_EQ(out.size(), 18u);
  struct Want {
    float l, t, r, b;
  };
  const Want want[] = {{0.f, 0.f, 51.f, 32.f}, {85.f, 0.f, 102.f, 32.f},
                       {1054.f, 768.f, 1067.f, 800.f}};
  for (std::size_t q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    const Want& w = want[q];
    const sf::Vector2f corners[6] = {{w.l, w.t}, {w.r, w.t}, {w.l, w.b},
                                     {w.l, w.b}, {w.r, w.t}, {w.r, w.b}};
    for (std::size_t i = 0; i < 6; ++i) {
      const sf::Vertex& v = out[q * 6 + i];
      // Texture coordinates stay in overlay pixels and the position alone is shifted by the
      // offset. White leaves the texture's colours as they are.
      EXPECT_EQ(v.texCoords, corners[i]);
      EXPECT_EQ(v.position, corners[i] + sf::Vector2f(107.f, 3.f));
      EXPECT_EQ(v.color, sf::Color::White);
    }
  }
}

TEST(HdBatchList, SameTextureModeAndScissorMergeAnythingElseStartsABatch) {
  // These addresses point to no texture. The list compares and stores them, so nothing here may
  // use what they point to.
  sf::Texture* const font_a = reinterpret_cast<sf::Texture*>(0x1000);
  sf::Texture* const font_b = reinterpret_cast<sf::Texture*>(0x2000);
  const auto six = quad_over(0.f, 0.f, 1.f, 1.f);
  HdBatchList list;
  EXPECT_TRUE(list.empty());
  // One call to queue. The batch that should come of it is noted beside each row.
  struct Step {
    sf::Texture* texture;
    HdMode mode;
    int scissor;
    std::size_t count;
  };
  // Only the latest batch can take more vertices. Order matters because an erase cuts the text
  // before it, so text after an erase must not join a batch in front of it. Counts are cut to
  // whole triangles: 5 vertices keep 3, and 2 keep none.
  const Step steps[] = {
      {font_a, HdMode::draw, -1, 6},   // batch 0
      {font_a, HdMode::draw, -1, 6},   // merges
      {font_b, HdMode::draw, -1, 6},   // other texture: batch 1
      {nullptr, HdMode::erase, -1, 6}, // erase: batch 2
      {nullptr, HdMode::erase, -1, 6}, // merges
      {font_b, HdMode::draw, 0, 6},    // scissor 0: batch 3
      {font_b, HdMode::draw, 1, 5},    // scissor 1, one whole triangle kept: batch 4
      {font_b, HdMode::draw, 1, 2},    // no whole triangle: nothing
      {font_b, HdMode::erase, 1, 6},   // same texture, other mode: batch 5
  };
  for (const Step& s : steps) list.queue(s.texture, s.mode, s.scissor, six.data(), s.count);
  // A null vertex pointer adds nothing, whatever its count says.
  list.queue(font_a, HdMode::draw, -1, nullptr, 6);
  const std::vector<HdBatch>& batches = list.batches();
  ASSERT_EQ(batches.size(), 6u);
  // The fourth number is the batch's first vertex in the shared array, and so the sum of the
  // counts before it: 0, 12, 18, 30, 36, 39. The last batch ends at 45.
  const HdBatch want[] = {{font_a, HdMode::draw, -1, 0, 12},  {font_b, HdMode::draw, -1, 12, 6},
                          {nullptr, HdMode::erase, -1, 18, 12}, {font_b, HdMode::draw, 0, 30, 6},
                          {font_b, HdMode::draw, 1, 36, 3},     {font_b, HdMode::erase, 1, 39, 6}};
  for (std::size_t i = 0; i < batches.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(batches[i].texture, want[i].texture);
    EXPECT_EQ(batches[i].mode, want[i].mode);
    EXPECT_EQ(batches[i].scissor, want[i].scissor);
    EXPECT_EQ(batches[i].first, want[i].first);
    EXPECT_EQ(batches[i].count, want[i].count);
  }
  EXPECT_EQ(list.vertices().size(), 45u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.vertices().empty());
}

TEST(HdEraseQuad, TwoTrianglesScaledIntoOverlayPixels) {
  // Position and size are logical and each axis has its own scale. The left edge is 10 * 1.28 =
  // 12.8, the right one (10 + 30) * 1.28 = 51.2, and the bottom (20 + 40) * 2 = 120. The given
  // alpha becomes the alpha of a black colour.
  const auto q = hd_erase_quad(10.f, 20.f, 30.f, 40.f, 1.28f, 2.f, 128);
  const sf::Vector2f want[6] = {{12.8f, 40.f}, {51.2f, 40.f}, {12.8f, 120.f},
                                {12.8f, 120.f}, {51.2f, 40.f}, {51.2f, 120.f}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(q[i].position.x, want[i].x) << i;
    EXPECT_FLOAT_EQ(q[i].position.y, want[i].y) << i;
    EXPECT_EQ(q[i].color, sf::Color(0, 0, 0, 128)) << i;
  }
}

// The overlay object's decisions that need no OpenGL (it stays off here).
TEST(HdTextOverlay, StaysOffWhenDisabledWithoutWindowOrInASmallWindow) {
  HdTextOverlay overlay;
  HdFrameSetup setup;
  setup.window_open = true;
  // 808x608 is exactly eight pixels larger each way, which is not yet enough.
  setup.client_width = 808;
  setup.client_height = 608;
  setup.logical_width = 800;
  setup.logical_height = 600;
  const std::uint64_t g0 = overlay.generation();
  EXPECT_FALSE(overlay.begin_frame(setup, nullptr));
  // The generation moves on at each begin_frame, even when the overlay stays off.
  EXPECT_EQ(overlay.generation(), g0 + 1);
  // This size would qualify, so in the next two calls the enabled flag and then the window flag
  // alone decide.
  setup.client_width = 1024;
  setup.client_height = 768;
  setup.enabled = false;
  EXPECT_FALSE(overlay.begin_frame(setup, nullptr));
  setup.enabled = true;
  setup.window_open = false;
  EXPECT_FALSE(overlay.begin_frame(setup, nullptr));
  EXPECT_FLOAT_EQ(overlay.scale_x(), 0.f);
  EXPECT_FLOAT_EQ(overlay.scale_y(), 0.f);

  // While off, text and erases are dropped.
  const auto six = quad_over(0.f, 0.f, 10.f, 10.f);
  const FloatRect bounds{0.f, 0.f, 10.f, 10.f};
  overlay.submit_glyphs(six.data(), six.size(), nullptr, &bounds, -1);
  overlay.erase_rect(0.f, 0.f, 10.f, 10.f, 255, -1);
  EXPECT_TRUE(overlay.batch_list().empty());
  EXPECT_FALSE(overlay.has_content());
  EXPECT_FALSE(overlay.cells_touched(bounds));
  // Three begin_frame calls make three steps. The dropped text and erase add none.
  EXPECT_EQ(overlay.generation(), g0 + 3);
}

}  // namespace
