// The development world's placeholder art, read back through the client's
// archive readers: gridded ground shades, figures that face each direction
// and stand where the client anchors them, body-part sheets in the client's
// frame order, the cursor's tip, translucent tree shadows, the window skin at
// the client's sizes and the guide map of the demo map.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/assets/sprite_archive.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_interface.h"
#include "client/ui/skin/skin_table.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_skin.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;

constexpr std::uint32_t kSeed = 6;

struct Sprite {
  sprite::ArchiveSpriteRecord record;
  sf::Image image;
};

bool same(const sf::Color& p, const gen::Rgb8& c) { return p.a != 0 && p.r == c.r && p.g == c.g && p.b == c.b; }

class DevWorldArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qm::test::TempDir;
    gen::generate_demo_world(folder_->path(), kSeed);
  }
  static void TearDownTestSuite() {
    sprite::forget_open_archive_contents();
    delete folder_;
    folder_ = nullptr;
  }

  static fs::path world() { return folder_->path(); }
  static Sprite read(const std::string& archive, std::uint32_t index) {
    const std::string path = (world() / "sprites" / gen::placeholder_file(archive)).string();
    Sprite s{sprite::read_archive_sprite_image(path, index), {}};
    EXPECT_TRUE(s.image.loadFromMemory(s.record.image.data(), s.record.image.size())) << archive << " " << index;
    return s;
  }
  // Pixels of `colour` in the box (relative to the frame's draw point).
  static int count_at_draw_point(const Sprite& s, std::size_t frame, const gen::FigureBox& box, const gen::Rgb8& colour) {
    const sprite::FrameRect& r = s.record.rects.at(frame);
    const int origin_x = r.x - r.pivot_x;
    const int origin_y = r.y - r.pivot_y;
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const int px = origin_x + x;
        const int py = origin_y + y;
        if (px < r.x || py < r.y || px >= r.x + r.width || py >= r.y + r.height) continue;
        n += same(s.image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)), colour);
      }
    }
    return n;
  }

  static qm::test::TempDir* folder_;
};

qm::test::TempDir* DevWorldArt::folder_ = nullptr;

TEST_F(DevWorldArt, GroundFramesAreShadesWithAGridAlongTheirTopAndLeftEdges) {
  for (const char* archive : {gen::kDemoGroundArchive, "tiles/sinside1", "tiles/tile489-522"}) {
    SCOPED_TRACE(archive);
    const Sprite s = read(archive, 0);
    ASSERT_EQ(static_cast<int>(s.record.rects.size()), gen::kGroundShades);
    const gen::Rgb8 grid = gen::grid_line_colour(archive, kSeed);
    std::set<std::uint32_t> shades;
    for (int f = 0; f < gen::kGroundShades; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const sprite::FrameRect& r = s.record.rects[static_cast<std::size_t>(f)];
      const gen::Rgb8 shade = gen::ground_shade(archive, f, kSeed);
      EXPECT_FALSE(shade == grid);
      shades.insert(std::uint32_t{shade.r} << 16 | std::uint32_t{shade.g} << 8 | shade.b);
      int shade_pixels = 0;
      for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
          const sf::Color p = s.image.getPixel(r.x + x, r.y + y);
          ASSERT_EQ(p.a, 255) << "ground has no holes";
          if (x == 0 || y == 0) {
            ASSERT_TRUE(same(p, grid)) << "edge pixel " << x << "," << y;
          } else {
            shade_pixels += same(p, shade);
          }
        }
      }
      EXPECT_GT(shade_pixels, (r.width - 1) * (r.height - 1) * 9 / 10);
    }
    EXPECT_EQ(shades.size(), static_cast<std::size_t>(gen::kGroundShades)) << "four different shades";
  }
}

TEST_F(DevWorldArt, FiguresStandWithTheirHeadAboveTheirBodyInEveryDirection) {
  for (const char* archive : qm::loading::kBodyModels) {
    const gen::Rgb8 tunic = gen::archive_colour(archive, kSeed);
    const gen::Rgb8 skin = gen::skin_colour(archive);
    for (int direction = 1; direction <= 8; ++direction) {
      SCOPED_TRACE(std::string(archive) + " facing " + std::to_string(direction));
      // Motion 0, standing, faces direction d at sprite d - 1.
      const Sprite s = read(archive, static_cast<std::uint32_t>(direction - 1));
      const gen::FigureBox body = gen::kFigureTorso;
      EXPECT_GE(2 * count_at_draw_point(s, 0, body, tunic), (body.right - body.left) * (body.bottom - body.top));
      EXPECT_GE(count_at_draw_point(s, 0, gen::kFigureHead, skin), 6);
      // Nothing of the body below its feet.
      EXPECT_EQ(count_at_draw_point(s, 0, {-16, 4, 16, 8}, tunic), 0);
    }
  }
}

TEST_F(DevWorldArt, EachDirectionHasItsOwnPictureWhichEveryMotionShares) {
  for (const char* archive : {qm::loading::kBodyModels[0], qm::loading::kBodyModels[4], "npcs/slime", "pets/cat"}) {
    SCOPED_TRACE(archive);
    std::set<std::vector<std::uint8_t>> pictures;
    for (std::uint32_t d = 0; d < 8; ++d) {
      const Sprite s = read(archive, d);
      pictures.insert(s.record.image);
      // The next motion facing the same way shows the same picture.
      EXPECT_EQ(read(archive, d + 8).record.image, s.record.image) << "direction " << d + 1;
    }
    EXPECT_EQ(pictures.size(), 8u) << "a picture for each direction";
  }
  // Walking steps through its poses; standing keeps one.
  const char* body = qm::loading::kBodyModels[1];
  const Sprite standing = read(body, 0 * 8 + 4);
  const Sprite walking = read(body, 2 * 8 + 4);
  std::set<int> standing_poses;
  std::set<int> walking_poses;
  for (const auto& r : standing.record.rects) standing_poses.insert(r.x);
  for (const auto& r : walking.record.rects) walking_poses.insert(r.x);
  EXPECT_EQ(standing_poses.size(), 1u);
  EXPECT_EQ(walking_poses.size(), static_cast<std::size_t>(gen::kFigurePoses));
}

// A body-part sheet is drawn at frame (direction - 1) x frames-a-direction +
// frame; the magic motion (8) draws 16 frames a direction, the damage
// motions (9, 10) 4 and the others 8.
int frames_a_direction(int motion) {
  if (motion == 8) return 16;
  if (motion == 9 || motion == 10) return 4;
  return 8;
}

TEST_F(DevWorldArt, PartSheetsPutEachDirectionWhereTheClientLooksForIt) {
  const Sprite body = read(qm::loading::kBodyModels[0], 4);
  const sprite::FrameRect& body_frame = body.record.rects.at(0);
  for (const qm::loading::PartSheet& sheet : qm::loading::kPartSheets) {
    SCOPED_TRACE(sheet.archive);
    for (int group : {0, qm::loading_keys::kPartGroups - 1}) {
      for (int motion = 0; motion < qm::loading_keys::kPartColumns; ++motion) {
        SCOPED_TRACE("group " + std::to_string(group) + " motion " + std::to_string(motion));
        const Sprite s = read(sheet.archive, static_cast<std::uint32_t>(group * qm::loading_keys::kPartColumns + motion));
        const int per_direction = frames_a_direction(motion);
        ASSERT_EQ(static_cast<int>(s.record.rects.size()), 8 * per_direction);
        std::set<int> cells;
        for (int d = 1; d <= 8; ++d) {
          const auto& first = s.record.rects[static_cast<std::size_t>((d - 1) * per_direction)];
          cells.insert(first.x);
          for (int f = 0; f < per_direction; ++f) {
            const auto& r = s.record.rects[static_cast<std::size_t>((d - 1) * per_direction + f)];
            EXPECT_EQ(r.x, first.x);
            // Laid over the body, the part lines up with it.
            EXPECT_EQ(r.width, body_frame.width);
            EXPECT_EQ(r.height, body_frame.height);
            EXPECT_EQ(r.pivot_x, body_frame.pivot_x);
            EXPECT_EQ(r.pivot_y, body_frame.pivot_y);
          }
        }
        EXPECT_EQ(cells.size(), 8u) << "a cell for each direction";
      }
    }
  }
}

TEST_F(DevWorldArt, TheCursorsTipIsTheMousePoint) {
  // The client takes its cursor from sheet 0, which this entry fills.
  std::uint32_t entry = 99;
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kGameDialogs.pairs) {
    if (pair.key == 0) entry = pair.entry;
  }
  ASSERT_EQ(entry, gen::cursor_entry());
  const Sprite cursor = read(gen::kCursorArchive, entry);
  // Its frames reach the teleport pointer, 13.
  ASSERT_GE(cursor.record.rects.size(), 14u);
  const sprite::FrameRect& r = cursor.record.rects[0];
  const int tip_x = r.x - r.pivot_x;
  const int tip_y = r.y - r.pivot_y;
  EXPECT_NE(cursor.image.getPixel(tip_x, tip_y).a, 0) << "the tip is drawn";
  EXPECT_TRUE(same(cursor.image.getPixel(tip_x + gen::kCursorProbeX, tip_y + gen::kCursorProbeY),
                   gen::archive_colour(gen::kCursorArchive, kSeed)));
  // The sheet's other entries are not cursors.
  EXPECT_EQ(read(gen::kCursorArchive, entry == 0 ? 1 : 0).record.rects.size(), 1u);
}

TEST_F(DevWorldArt, TreeShadowsLieTranslucentOnTheGround) {
  const Sprite trees = read("objects/trees1", 0);
  const Sprite shadows = read("objects/treeshadows", 0);
  ASSERT_EQ(shadows.record.rects.size(), trees.record.rects.size()) << "a shadow for each tree";
  for (const sprite::FrameRect& r : shadows.record.rects) {
    int drawn = 0;
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const std::uint8_t a = shadows.image.getPixel(r.x + x, r.y + y).a;
        EXPECT_LT(a, 255);
        drawn += a != 0;
      }
    }
    EXPECT_GT(drawn, r.width * r.height / 8);
    // Lower than the tree is tall: the shadow lies flat.
    EXPECT_LT(r.height, trees.record.rects[0].height / 2);
  }
}

TEST_F(DevWorldArt, TheWindowSkinHasEveryPieceAtTheSizeTheClientCutsItBy) {
  std::vector<gen::SkinPicture> wanted;
  for (const SkinPiece* piece : skin::kTable) {
    wanted.push_back({piece->path, piece->texture_width, piece->texture_height});
  }
  const std::vector<gen::SkinPicture> written = gen::skin_pictures();
  wanted.insert(wanted.end(), written.begin(), written.end());
  ASSERT_GT(written.size(), std::size(skin::kTable));
  for (const gen::SkinPicture& picture : wanted) {
    SCOPED_TRACE(picture.path);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((world() / picture.path).string()));
    EXPECT_EQ(image.getSize(), sf::Vector2u(static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height)));
    bool visible = false;
    for (unsigned y = 0; y < image.getSize().y && !visible; ++y) {
      for (unsigned x = 0; x < image.getSize().x && !visible; ++x) visible = image.getPixel(x, y).a != 0;
    }
    EXPECT_TRUE(visible);
  }
}

TEST_F(DevWorldArt, TheGuideMapPicturesTheDemoMap) {
  const Sprite guide = read(qm::loading::kTelescopeSets[0].archive, gen::demo_guide_map_entry());
  ASSERT_EQ(guide.record.rects.size(), 2u);
  // The zoomed view at four pixels a tile, the whole map at two.
  const sprite::FrameRect& zoomed = guide.record.rects[0];
  const sprite::FrameRect& whole = guide.record.rects[1];
  EXPECT_EQ(zoomed.width, 4 * gen::kDemoMapSize);
  EXPECT_EQ(zoomed.height, 4 * gen::kDemoMapSize);
  EXPECT_EQ(whole.width, 2 * gen::kDemoMapSize);
  EXPECT_EQ(whole.height, 2 * gen::kDemoMapSize);
  int ground = 0;
  int objects = 0;
  for (int y = 1; y < gen::kDemoMapSize - 1; ++y) {
    for (int x = 1; x < gen::kDemoMapSize - 1; ++x) {
      const gen::Rgb8 shade = gen::ground_shade(gen::kDemoGroundArchive, gen::demo_ground_frame(x, y, kSeed), kSeed);
      const bool open = !gen::demo_tile_blocked(x, y, kSeed);
      const bool shown_as_ground = same(guide.image.getPixel(whole.x + 2 * x, whole.y + 2 * y), shade);
      EXPECT_EQ(same(guide.image.getPixel(zoomed.x + 4 * x + 3, zoomed.y + 4 * y + 3), shade), shown_as_ground);
      if (open) {
        EXPECT_TRUE(shown_as_ground) << x << "," << y;
        ++ground;
      } else {
        EXPECT_FALSE(shown_as_ground) << x << "," << y;
        ++objects;
      }
    }
  }
  EXPECT_GT(ground, 0);
  EXPECT_GT(objects, 0);
}

}  // namespace
