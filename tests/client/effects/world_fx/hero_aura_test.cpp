/*
 * Checks three parts of the hero aura: shrinking an 8 x 8 grid of cells to their lit pixels,
 * reading one sprite's rectangles and image from an archive, and loading the shared sprite set.
 * The trimming tests paint a Picture in memory and hand over a view of it, so they need no files.
 * The sheet tests write small archives to a scratch folder and read them back by index. The last
 * two tests work on process-wide state, so they reset the sprite set at the start and again at the
 * end.
 */
#include "client/effects/world_fx/hero_aura.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/assets/sprite_archive.h"
#include "tests/support/asset_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;
using qm::shared::sprite::FrameRect;

// An RGBA picture, all black and clear.
struct Picture {
  // The size is widened to size_t before it is multiplied, so the byte count is not worked out in
  // 32 bits. The zero fill clears alpha too, so a pixel counts as painted only after set().
  Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), rgba(std::size_t{w} * h * 4, 0) {}
  void set(std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
           std::uint8_t a = 255) {
    std::uint8_t* p = &rgba[(std::size_t{y} * width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  // A view into rgba, not a copy: it holds good only while the Picture lives.
  effects::AuraPixels pixels() const { return {rgba.data(), width, height}; }
  std::uint32_t width, height;
  std::vector<std::uint8_t> rgba;
};

// A box runs from the first lit pixel less the margin to one past the last lit pixel plus the
// margin, clamped to the cell and divided by its size. Cell 1 has its pixel at (3, 4): left 3 - 2
// = 1, top 4 - 2 = 2, right 3 + 1 + 2 = 6, bottom 4 + 1 + 2 = 7, all over 8.
TEST(HeroAuraTrim, CellsShrinkToTheirLitPixelsWithAMargin) {
  // A 64 x 64 frame at (8, 4): cells of 8 x 8, margin 2.
  Picture pic(80, 80);
  const FrameRect frame{8, 4, 64, 64, 0, 0};
  pic.set(8 + 8 + 3, 4 + 4, 255, 0, 0);       // cell 1: one pixel at (3, 4)
  pic.set(8 + 1, 4 + 8 + 6, 0, 0, 1);         // cell 8: one faint blue pixel at (1, 6)
  pic.set(8 + 16 + 5, 4 + 2, 0, 0, 0, 255);   // cell 2: opaque black does not count
  pic.set(8 + 24 + 0, 4 + 0, 0, 9, 0);        // cell 3: (0, 0) and (7, 7): the whole cell
  pic.set(8 + 24 + 7, 4 + 7, 0, 9, 0);
  effects::AuraTrimTable table{};
  effects::HeroAura::trim_cells(pic.pixels(), frame, table);

  // Cell 8 shows the clamping: left 1 - 2 stops at 0 and bottom 6 + 1 + 2 = 9 stops at 8, which is
  // 1.0. Cells with nothing lit (0, 2 and 63) keep the whole cell and do not shrink to an empty
  // box.
  const struct {
    int cell;
    effects::AuraTrimBox box;
  } cases[] = {
      {0, {0.0f, 0.0f, 1.0f, 1.0f}},
      {1, {1.0f / 8, 2.0f / 8, 6.0f / 8, 7.0f / 8}},
      {8, {0.0f, 4.0f / 8, 4.0f / 8, 1.0f}},
      {2, {0.0f, 0.0f, 1.0f, 1.0f}},
      {3, {0.0f, 0.0f, 1.0f, 1.0f}},
      {63, {0.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    const effects::AuraTrimBox& got = table[static_cast<std::size_t>(c.cell)];
    EXPECT_FLOAT_EQ(got.left, c.box.left) << c.cell;
    EXPECT_FLOAT_EQ(got.top, c.box.top) << c.cell;
    EXPECT_FLOAT_EQ(got.right, c.box.right) << c.cell;
    EXPECT_FLOAT_EQ(got.bottom, c.box.bottom) << c.cell;
  }
}

// The margin is an eighth of the cell but not less than 2: 32 / 8 = 4 here, while the 8-pixel
// cells above would get only 1 and take 2. The pixel at (10, 20) gives 6 to 15 across and 16 to 25
// down.
TEST(HeroAuraTrim, WideFramesUseAnEighthOfTheCellAsMargin) {
  // 256 wide: cells of 32 x 32, margin 4.
  Picture pic(256, 256);
  pic.set(10, 20, 1, 1, 1);
  effects::AuraTrimTable table{};
  effects::HeroAura::trim_cells(pic.pixels(), {0, 0, 256, 256, 0, 0}, table);
  EXPECT_FLOAT_EQ(table[0].left, 6.0f / 32);
  EXPECT_FLOAT_EQ(table[0].top, 16.0f / 32);
  EXPECT_FLOAT_EQ(table[0].right, 15.0f / 32);
  EXPECT_FLOAT_EQ(table[0].bottom, 25.0f / 32);
}

// A frame that cannot be cut into 8 x 8 cells, or that reaches outside the picture, must leave the
// caller's table as it was.
TEST(HeroAuraTrim, SmallOrOutsideFramesLeaveTheTable) {
  Picture pic(64, 64);
  for (std::uint32_t y = 0; y < 64; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) pic.set(x, y, 0, 0, 0);
  }
  // A lit pixel in the first cell of the frames that start at the origin, so trimming one of them
  // by mistake would have something to find.
  pic.set(1, 1, 255, 255, 255);
  // The third frame ends at column 1 + 64 = 65 of 64, the fourth at row 60 + 8 = 68 of 64. The
  // last one's edges add up to 131070, which no longer fits 16 bits, so the sum has to be made in
  // a wider type.
  const FrameRect frames[] = {
      {0, 0, 7, 64, 0, 0},    // narrower than 8
      {0, 0, 64, 7, 0, 0},    // lower than 8
      {1, 0, 64, 64, 0, 0},   // one column past the image
      {0, 60, 64, 8, 0, 0},   // past the bottom
      {65535, 65535, 65535, 65535, 0, 0},
  };
  // Neither zero nor the whole cell, so a table that was cleared or reset to full boxes shows up
  // as changed.
  effects::AuraTrimBox marked{0.25f, 0.25f, 0.5f, 0.5f};
  for (const FrameRect& f : frames) {
    effects::AuraTrimTable table;
    table.fill(marked);
    effects::HeroAura::trim_cells(pic.pixels(), f, table);
    EXPECT_EQ(table[0], marked) << f.x << "," << f.y << " " << f.width << "x" << f.height;
  }
  effects::AuraTrimTable table;
  table.fill(marked);
  // The size and frame are valid here, so the null pointer alone is the reason to refuse.
  effects::HeroAura::trim_cells({nullptr, 64, 64}, {0, 0, 64, 64, 0, 0}, table);
  EXPECT_EQ(table[0], marked) << "no pixels";
}

qm::test::TestSprite sprite(std::vector<qm::test::TestFrameRect> rects, qm::test::Bytes image) {
  qm::test::TestSprite s;
  s.rects = std::move(rects);
  s.image = std::move(image);
  return s;
}

class HeroAuraSheet : public ::testing::Test {
 protected:
  // The counter gives every archive of a test its own name, so a second write never replaces a
  // file that was already read.
  std::string write(const qm::test::Bytes& bytes) {
    const std::string path = (dir.path() / ("sheet" + std::to_string(++files) + ".pak")).string();
    qm::test::write_bytes(path, bytes);
    return path;
  }
  // Runs before the members are destroyed, so the archive contents are let go while the scratch
  // folder still exists.
  void TearDown() override { qm::shared::sprite::forget_open_archive_contents(); }
  qm::test::TempDir dir;
  int files = 0;
};

// The two sprites differ in their number of rectangles, so reading entry 0 in place of entry 1
// fails at the size check. The negative pivot shows that the sign survives the reading.
TEST_F(HeroAuraSheet, ReadsRectanglesAndImageOfOneSprite) {
  const qm::test::TestSprite a = sprite({{1, 2, 3, 4, -5, 6}}, qm::test::make_image_bytes(40, 1));
  const qm::test::TestSprite b = sprite({{7, 8, 9, 10, 0, 0}, {11, 12, 13, 14, 15, -16}}, qm::test::make_image_bytes(25, 2));
  const std::string path = write(qm::test::make_plain_archive({a, b}));
  const effects::SheetData sheet = effects::HeroAura::read_sheet(path, 1);
  ASSERT_EQ(sheet.rects.size(), 2u);
  EXPECT_EQ(sheet.rects[1].x, 11);
  EXPECT_EQ(sheet.rects[1].pivot_y, -16);
  EXPECT_EQ(sheet.image, b.image);
}

TEST_F(HeroAuraSheet, AnIndexPastTheArchivesCountFails) {
  // The archive holds two sprites; bytes behind its entry table must not be
  // taken for a third entry.
  const qm::test::TestSprite a = sprite({{1, 2, 3, 4, 0, 0}}, qm::test::make_image_bytes(40, 1));
  const std::string path = write(qm::test::make_plain_archive({a, a}));
  // Index 2 is the first one past the end. 1 << 40 has its low 32 bits all zero, so an index cut
  // to 32 bits would wrongly read sprite 0.
  for (const std::uint64_t index : {std::uint64_t{2}, std::uint64_t{3}, std::uint64_t{1} << 40}) {
    try {
      effects::HeroAura::read_sheet(path, index);
      ADD_FAILURE() << index;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(qm::shared::sprite::archive_errors::kEntryRead) + path) << index;
    }
  }
}

TEST_F(HeroAuraSheet, AnEmptySpriteGivesEmptyLists) {
  qm::test::TestSprite empty;
  const std::string path = write(qm::test::make_plain_archive({empty}));
  const effects::SheetData sheet = effects::HeroAura::read_sheet(path, 0);
  EXPECT_TRUE(sheet.rects.empty());
  EXPECT_TRUE(sheet.image.empty());
}

TEST(HeroAuraSpriteSetLoad, AMissingArchiveWarnsOnceAndIsNeverTriedAgain) {
  qm::test::TempDir dir;
  // Declared after dir and so destroyed before it; the archive's relative path is looked up inside
  // the scratch folder.
  qm::test::ScopedWorkingDir in_dir(dir.path());
  qm::shared::data::reset_packaged_layout_cache();
  qm::test::LogCapture log;
  effects::HeroAura::reset_sprite_set();
  // The first call makes the one attempt to load. The reference is kept to show that later calls
  // hand out the same object.
  effects::HeroAuraSpriteSet& first = effects::HeroAura::sprite_set();
  EXPECT_TRUE(first.attempted);
  EXPECT_FALSE(first.loaded);

  // Arriving later changes nothing: the load was tried.
  const qm::test::TestSprite a = sprite({{1, 2, 3, 4, 0, 0}}, qm::test::make_image_bytes(40, 1));
  qm::test::write_bytes(dir.path() / "sprites/effects/hero_fx.vrn", qm::test::make_plain_archive({a}));
  EXPECT_EQ(&effects::HeroAura::sprite_set(), &first);
  EXPECT_EQ(effects::HeroAura::config_block(), nullptr);
  effects::AuraRect rect;
  EXPECT_FALSE(effects::HeroAura::frame_rect(0, rect));
  EXPECT_FALSE(effects::HeroAura::sprite_set().loaded);

  EXPECT_EQ(log.count("[WARN]"), 1u) << log.text();
  EXPECT_EQ(log.count("[HeroAura] sprites/effects/hero_fx.vrn: Failed to open PAK file: "
                      "sprites/effects/hero_fx.vrn. Sin Inferno/Tempest (queda el brillo de Berserk)"),
            1u)
      << log.text();
  effects::HeroAura::reset_sprite_set(true);
  qm::shared::data::reset_packaged_layout_cache();
}

TEST(HeroAuraSpriteSetLoad, FramesOutsideTheAtlasAreRefused) {
  effects::HeroAura::reset_sprite_set(true);
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  // x holds the frame's own number, so the rectangle that comes back tells which entry was read.
  for (int i = 0; i < effects::kAtlasFrames; ++i) {
    set.atlas_rects[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(i), 1, 2, 3, 0, 0};
  }
  effects::AuraRect rect;
  // The rectangles are already filled in, so it is the loaded flag that holds them back.
  EXPECT_FALSE(effects::HeroAura::frame_rect(10, rect)) << "not loaded";
  set.loaded = true;
  ASSERT_TRUE(effects::HeroAura::frame_rect(10, rect));
  EXPECT_EQ(rect, (effects::AuraRect{10, 1, 2, 3}));
  // Cleared so that a refused call that still wrote to rect would show; frame 10 is the last one
  // accepted.
  rect = {};
  EXPECT_FALSE(effects::HeroAura::frame_rect(11, rect));
  EXPECT_FALSE(effects::HeroAura::frame_rect(-1, rect));
  EXPECT_EQ(rect, effects::AuraRect{}) << "untouched";
  effects::HeroAura::reset_sprite_set(true);
}

}  // namespace
