// The development world's placeholder art, read back through the client's
// archive readers: gridded ground shades, figures that face each direction
// and stand where the client anchors them, body-part sheets in the client's
// frame order, legible bitmap fonts, the cursor's tip, translucent tree shadows, the window skin at
// the client's sizes, the guide map of the demo map, the paper doll, the
// login screens' picture, each demo item's own picture, the guild upgrade
// cards' pictures, the quest busts and the guide map's ping animations.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/sprite_archive.h"
#include "client/core/loading/bitmap_fonts.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/sprite_tables.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/character_preview_doll.h"
#include "client/ui/skin/skin_table.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/achievement_service.h"
#include "tools/dev_world/art_class_pictures.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_fonts.h"
#include "tools/dev_world/art_arena.h"
#include "tools/dev_world/art_auction.h"
#include "tools/dev_world/art_guild_upgrades.h"
#include "tools/dev_world/art_pings.h"
#include "tools/dev_world/art_quest_busts.h"
#include "tools/dev_world/art_quest_medals.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_skin.h"
#include "tools/dev_world/art_structure_sheets.h"
#include "tools/dev_world/quest_giver_service.h"
#include "tools/dev_world/server_tables.h"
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

TEST_F(DevWorldArt, PlantedStructuresStandAsOnePictureOfTheirOwnInsteadOfAFigure) {
  std::set<std::vector<std::uint8_t>> pictures;
  for (const int type : {36, 37, 38, 39}) {
    const auto set = std::find_if(qm::loading::kMonsterSetsTowers.begin(), qm::loading::kMonsterSetsTowers.end(),
                                  [&](const qm::loading::StageSet& s) {
                                    return s.first == qm::loading_keys::npc_block_key(type);
                                  });
    ASSERT_NE(set, qm::loading::kMonsterSetsTowers.end()) << type;
    SCOPED_TRACE(set->archive);
    EXPECT_EQ(gen::planted_structure_type(set->archive), type);
    const Sprite s = read(set->archive, 0);
    // Neither turning nor walking changes it.
    for (const std::uint32_t other : {3u, 7u, 8u, 13u}) EXPECT_EQ(read(set->archive, other).record.image, s.record.image);
    pictures.insert(s.record.image);
    const sprite::FrameRect& r = s.record.rects.at(0);
    int top = r.height;
    int bottom = -1;
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        if (s.image.getPixel(r.x + x, r.y + y).a == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(r.pivot_y + bottom, 0) << "standing on its tile point";
    EXPECT_GT(bottom - top, gen::kFigureCellHeight) << "taller than a figure";
  }
  EXPECT_EQ(pictures.size(), 4u) << "each kind its own picture";
  EXPECT_EQ(gen::planted_structure_type("npcs/slime"), 0);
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
  // Whatever frame the hover picks (the wait frame and the aim rings are no
  // arrow), the arrow's outline the roads wait for is the one of the plain
  // arrow but where the talk bubble touches it, and tells it from one a
  // pixel aside.
  const gen::CursorOutline outline = gen::cursor_arrow_outline(kSeed);
  ASSERT_GT(outline.offsets.size(), 30u);
  for (const std::size_t frame : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 12u, 13u}) {
    const sprite::FrameRect& f = cursor.record.rects[frame];
    const int fx = f.x - f.pivot_x;
    const int fy = f.y - f.pivot_y;
    std::size_t matching = 0;
    std::size_t shifted = 0;
    for (const auto& [dx, dy] : outline.offsets) {
      matching += same(cursor.image.getPixel(static_cast<unsigned>(fx + dx), static_cast<unsigned>(fy + dy)),
                       outline.colour);
      shifted += same(cursor.image.getPixel(static_cast<unsigned>(fx + 1 + dx), static_cast<unsigned>(fy + dy)),
                      outline.colour);
    }
    EXPECT_GE(matching * 10, outline.offsets.size() * 9) << "frame " << frame;
    EXPECT_LT(shifted * 2, outline.offsets.size()) << "frame " << frame;
  }
  // The sheet's other entries are not cursors.
  EXPECT_EQ(read(gen::kCursorArchive, entry == 0 ? 1 : 0).record.rects.size(), 1u);
}

// The client reads the generated item metadata, looks each item's display
// id up in it and draws that frame of the item atlas: the ground's sheet on
// the map, the bag's in the inventory and on the hotbar.
TEST_F(DevWorldArt, EveryDemoItemShowsItsOwnPictureOnTheGroundAndInTheBag) {
  ItemSpriteMetadata table;
  ASSERT_TRUE(ItemSpriteMetadata::load(table, (world() / kItemSpriteMetadataFile).string()));
  // Every item, the picture the client lays on trap tiles, and a worn sheet
  // per picture kind.
  EXPECT_EQ(table.size(), gen::kDemoItemArt.size() + 1 + gen::kItemIconCount);
  const ItemSpriteMeta* trap_marker = table.find(gen::kTrapMarkerDisplayId);
  ASSERT_NE(trap_marker, nullptr);
  EXPECT_EQ(trap_marker->ground_frame_index, static_cast<int>(gen::ItemIcon::trap));
  constexpr std::uint32_t kGroundSheet = 1;
  constexpr std::uint32_t kBagSheet = 2;
  const Sprite ground = read(qm::loading::kItemAtlasArchive, kGroundSheet);
  const Sprite bag = read(qm::loading::kItemAtlasArchive, kBagSheet);
  std::set<std::pair<int, std::uint32_t>> pictures;
  for (const gen::DemoItemArt& art : gen::kDemoItemArt) {
    SCOPED_TRACE("item " + std::to_string(art.item));
    const ItemSpriteMeta* meta = table.find(art.display_id);
    ASSERT_NE(meta, nullptr) << "no entry for its display id";
    EXPECT_FALSE(meta->has_pak);
    const gen::Rgb8 body = gen::item_icon_colour(art.icon, kSeed);
    for (const auto& [sheet, frame] : {std::pair{&ground, meta->ground_frame_index},
                                       std::pair{&bag, meta->inventory_frame_index}}) {
      ASSERT_GE(frame, 0);
      ASSERT_LT(static_cast<std::size_t>(frame), sheet->record.rects.size());
      const sprite::FrameRect& r = sheet->record.rects[static_cast<std::size_t>(frame)];
      int filled = 0;
      std::uint32_t picture = 0;
      for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
          const sf::Color p = sheet->image.getPixel(r.x + x, r.y + y);
          filled += same(p, body);
          picture = picture * 31 + p.toInteger();
        }
      }
      // Enough of its colour for a look at the screen to find it.
      EXPECT_GE(filled, 40);
      pictures.emplace(static_cast<int>(art.icon), picture);
    }
  }
  // One picture per icon, the same one on the ground and in the bag, and no
  // two icons alike.
  std::set<int> icons;
  std::set<std::uint32_t> distinct;
  for (const auto& [icon, picture] : pictures) {
    icons.insert(icon);
    distinct.insert(picture);
  }
  EXPECT_EQ(pictures.size(), icons.size());
  EXPECT_EQ(distinct.size(), icons.size());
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

TEST_F(DevWorldArt, TheGroundMarkGlowIsBrightInTheMiddleAndClearAtTheCorners) {
  // The client's tile marks add this picture's colour, so it must be light,
  // round, and dark wherever it fades.
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((world() / "sprites/effects/magic_area_glow.png").string()));
  const sf::Color middle = image.getPixel(32, 32);
  EXPECT_GT(middle.a, 200);
  EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 180);
  EXPECT_EQ(image.getPixel(0, 0).a, 0);
  EXPECT_EQ(image.getPixel(63, 63).a, 0);
  const sf::Color rim = image.getPixel(32, 1);
  EXPECT_LT(std::max({rim.r, rim.g, rim.b}), 40) << "a faint edge adds little light";
}

// The falling snow adds these frames onto the world at full strength: each a
// small white flake on clear ground, the older stages no larger.
TEST_F(DevWorldArt, TheSnowsEffectSheetHasSmallWhiteFlakesWhereTheClientDrawsThem) {
  const gen::SheetEntry entry = gen::snow_flake_entry();
  ASSERT_FALSE(entry.archive.empty()) << "no effect range holds the snow's sprite";
  const Sprite s = read(entry.archive, entry.entry);
  ASSERT_GE(s.record.rects.size(), static_cast<std::size_t>(gen::kSnowFlakeFirstFrame + gen::kSnowFlakeFrames));
  std::vector<int> whites;
  for (int f = gen::kSnowFlakeFirstFrame; f < gen::kSnowFlakeFirstFrame + gen::kSnowFlakeFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const sprite::FrameRect& r = s.record.rects.at(static_cast<std::size_t>(f));
    EXPECT_LE(r.width, 16);
    EXPECT_LE(r.height, 16);
    int white = 0;
    int coloured = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        const sf::Color p = s.image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (p.a == 0) continue;
        if (std::min({p.r, p.g, p.b}) >= 180 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) <= 8) ++white;
        else ++coloured;
      }
    }
    EXPECT_GT(white, 3);
    EXPECT_EQ(coloured, 0);
    const sf::Color corner = s.image.getPixel(r.x, r.y);
    EXPECT_EQ(corner.a, 0) << "a flake, not a box";
    whites.push_back(white);
  }
  // Sizes shrink (or stay) from one age stage to the next.
  for (std::size_t stage = 1; stage * gen::kSnowFlakeVariants < whites.size(); ++stage) {
    EXPECT_LE(whites[stage * gen::kSnowFlakeVariants], whites[(stage - 1) * gen::kSnowFlakeVariants]) << stage;
  }
  // The sheet's other users keep their glows.
  const Sprite plain = read(entry.archive, entry.entry == 0 ? 1 : 0);
  for (std::size_t f = 0; f < plain.record.rects.size(); ++f) {
    EXPECT_EQ(s.record.rects.at(f).width, plain.record.rects[f].width) << f;
    EXPECT_EQ(s.record.rects.at(f).pivot_x, plain.record.rects[f].pivot_x) << f;
  }
}

// Spells 166 and 195 multiply these onto the ground: anything but white
// darkens it, so a clear pixel would draw a black box round the mark.
TEST_F(DevWorldArt, MultipliedGroundLayersAreWhiteRoundADarkerMark) {
  for (const int key : {qm::client::spell_fx::kGroundSprite166, qm::client::spell_fx::kGroundSprite195}) {
    SCOPED_TRACE("effect sprite " + std::to_string(key));
    const gen::SheetEntry entry = gen::effect_entry(key);
    ASSERT_FALSE(entry.archive.empty()) << "no effect range holds the sprite";
    const Sprite s = read(entry.archive, entry.entry);
    ASSERT_FALSE(s.record.rects.empty());
    for (const sprite::FrameRect& r : s.record.rects) {
      for (const auto& [x, y] : {std::pair<int, int>{r.x, r.y}, std::pair<int, int>{r.x + r.width - 1, r.y + r.height - 1}}) {
        const sf::Color corner = s.image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        EXPECT_EQ(corner, sf::Color::White) << x << "," << y;
      }
      const sf::Color middle =
          s.image.getPixel(static_cast<unsigned>(r.x + r.width / 2), static_cast<unsigned>(r.y + r.height / 2));
      EXPECT_LT(std::max({middle.r, middle.g, middle.b}), 200) << "the mark darkens its middle";
    }
  }
}

TEST_F(DevWorldArt, EachClassCardHasItsPicture) {
  std::set<std::uint32_t> grounds;
  for (const char* path : gen::kClassPictures) {
    SCOPED_TRACE(path);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((world() / path).string()));
    ASSERT_EQ(image.getSize(), sf::Vector2u(gen::kClassPictureWidth, gen::kClassPictureHeight));
    grounds.insert(image.getPixel(4, 4).toInteger() & 0xF0F0F000u);
  }
  EXPECT_EQ(grounds.size(), gen::kClassPictures.size()) << "four cards told apart by their ground";
}

TEST_F(DevWorldArt, TheQuestBustSheetHasAFlatCellForEachMonsterSpriteType) {
  sf::Image sheet;
  ASSERT_TRUE(sheet.loadFromFile((world() / gen::kQuestBustsPicture).string()));
  const unsigned cell = gen::kQuestBustCell;
  ASSERT_EQ(sheet.getSize(), sf::Vector2u(cell * gen::kQuestBustColumns, cell * gen::kQuestBustRows));
  ASSERT_EQ(sheet.getSize().x / 16, cell) << "the client cuts 16 cells a row";
  const auto corner = [&](int type) {
    return sheet.getPixel((type % 16) * cell + 1, (type / 16) * cell + 1);
  };
  for (int type = 0; type < gen::kFirstQuestBust; ++type) EXPECT_EQ(corner(type).a, 0) << type;
  std::set<std::uint32_t> grounds;
  for (int type = gen::kFirstQuestBust; type < 16 * gen::kQuestBustRows; ++type) {
    SCOPED_TRACE(type);
    const sf::Color ground = corner(type);
    ASSERT_EQ(ground.a, 255);
    EXPECT_EQ(sheet.getPixel((type % 16) * cell + cell - 2, (type / 16) * cell + 1), ground) << "a flat ground";
    EXPECT_NE(sheet.getPixel((type % 16) * cell + cell / 2, (type / 16) * cell + cell * 2 / 5), ground)
        << "a head in the middle";
    if (type > gen::kFirstQuestBust) {
      EXPECT_NE(ground, corner(type - 1)) << "neighbours told apart";
    }
    grounds.insert(ground.toInteger());
  }
  EXPECT_GT(grounds.size(), 6u);
}

// The kinds the demo world places or names show the head and shoulders of
// their map figure (the slime its quests hunt among them); the others keep
// the plain bust of one figure colour on its ground.
TEST_F(DevWorldArt, TheDemoKindsBustsShowTheirMapFigureAndTheOthersThePlainBust) {
  sf::Image sheet;
  ASSERT_TRUE(sheet.loadFromFile((world() / gen::kQuestBustsPicture).string()));
  const auto slime = std::find_if(gen::kDemoNpcKinds.begin(), gen::kDemoNpcKinds.end(),
                                  [](const gen::DemoNpcKind& k) { return k.npc_type == gen::kDemoQuestTarget; });
  ASSERT_NE(slime, gen::kDemoNpcKinds.end());
  EXPECT_EQ(gen::quest_bust_archive(slime->owner_type), "npcs/slime");
  struct Case {
    int type;
    const char* archive;  // null: the plain bust
  };
  const Case cases[] = {
      {slime->owner_type, "npcs/slime"},
      {gen::kDemoNpcKinds[2].owner_type, "npcs/guard"},
      {gen::kDemoBossKinds[0].npc_type, "npcs/barlog"},
      // The skeleton, which the demo world never places, and a tower.
      {11, nullptr},
      {gen::kDemoStructureKinds[0].npc_type, nullptr},
  };
  constexpr int kCell = gen::kQuestBustCell;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(gen::quest_bust_archive(c.type), c.archive != nullptr ? c.archive : "");
    const int left = (c.type % gen::kQuestBustColumns) * kCell;
    const int top = (c.type / gen::kQuestBustColumns) * kCell;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) colours.insert(sheet.getPixel(left + x, top + y).toInteger());
    }
    if (c.archive == nullptr) {
      EXPECT_EQ(colours.size(), 2u) << "a ground and one figure colour";
      continue;
    }
    EXPECT_GT(colours.size(), 4u) << "more than the plain bust's two colours";
    // The map's standing figure facing the viewer (motion 0, direction 5):
    // each pixel it draws inside the bust's window shows in the cell.
    const Sprite s = read(c.archive, 4);
    const sprite::FrameRect& r = s.record.rects.at(0);
    const int foot_x = r.x - r.pivot_x;
    const int foot_y = r.y - r.pivot_y;
    const gen::Rgb8 tunic = gen::archive_colour(c.archive, kSeed);
    const gen::Rgb8 skin = gen::creature_skin(c.archive, kSeed);
    int figure = 0;
    int mismatched = 0;
    int tunic_pixels = 0;
    int skin_pixels = 0;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        const int px = foot_x + x - kCell / 2;
        const int py = foot_y + y - gen::kQuestBustFootY;
        if (px < r.x || py < r.y || px >= r.x + r.width || py >= r.y + r.height) continue;
        const sf::Color drawn = s.image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
        if (drawn.a == 0) continue;
        ++figure;
        const sf::Color shown = sheet.getPixel(left + x, top + y);
        mismatched += shown != drawn;
        tunic_pixels += same(shown, tunic);
        skin_pixels += same(shown, skin);
      }
    }
    EXPECT_GT(figure, kCell * kCell / 4) << "the head and shoulders fill the cell";
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(tunic_pixels, 20) << "its body's colour";
    EXPECT_GT(skin_pixels, 40) << "its face's colour";
  }
}

TEST_F(DevWorldArt, EachGuildUpgradeCardHasItsPictureAndAHoverCopy) {
  std::set<std::uint32_t> grounds;
  for (const GuildUpgrade& upgrade : kGuildUpgrades) {
    SCOPED_TRACE(upgrade.name);
    sf::Image plain;
    sf::Image hover;
    ASSERT_TRUE(plain.loadFromFile((world() / upgrade.image).string()));
    ASSERT_TRUE(hover.loadFromFile((world() / upgrade.hover_image).string()));
    const sf::Vector2u side(gen::kGuildUpgradePictureSide, gen::kGuildUpgradePictureSide);
    EXPECT_EQ(plain.getSize(), side);
    EXPECT_EQ(hover.getSize(), side);
    grounds.insert(plain.getPixel(3, 3).toInteger() & 0xF0F0F000u);
    const sf::Color a = plain.getPixel(3, 3);
    const sf::Color b = hover.getPixel(3, 3);
    EXPECT_GT(b.r + b.g + b.b, a.r + a.g + a.b) << "the hover copy is lighter";
  }
  EXPECT_EQ(grounds.size(), kGuildUpgrades.size()) << "five cards told apart by their ground";
}

// Both are tinted by the window, so they are light and shaped by alpha alone.
TEST_F(DevWorldArt, TheAuctionGlowFadesOutwardAndTheStarHasClearCorners) {
  sf::Image glow;
  sf::Image star;
  ASSERT_TRUE(glow.loadFromFile((world() / gen::kAuctionGlowPicture).string()));
  ASSERT_TRUE(star.loadFromFile((world() / gen::kAuctionStarPicture).string()));
  const unsigned g = gen::kAuctionGlowSide;
  const unsigned s = gen::kAuctionStarSide;
  EXPECT_EQ(glow.getSize(), sf::Vector2u(g, g));
  EXPECT_EQ(star.getSize(), sf::Vector2u(s, s));
  EXPECT_GT(glow.getPixel(g / 2, g / 2).a, glow.getPixel(g / 4, g / 2).a);
  EXPECT_EQ(glow.getPixel(0, 0).a, 0);
  EXPECT_EQ(star.getPixel(s / 2, s / 2).a, 255);
  EXPECT_GE(star.getPixel(s / 2, s / 2).r, 200);
  for (const auto& [x, y] : {std::pair{0u, 0u}, {s - 1, 0u}, {0u, s - 1}, {s - 1, s - 1}, {s / 2, s - 2}}) {
    EXPECT_EQ(star.getPixel(x, y).a, 0) << x << "," << y;
  }
}

TEST_F(DevWorldArt, ADemoLogoWaitsInTheCustomLogoFolder) {
  sf::Image logo;
  ASSERT_TRUE(logo.loadFromFile((world() / "custom_logo" / "demo_logo.png").string()));
  EXPECT_EQ(logo.getSize(), sf::Vector2u(40, 32)) << "twice an emblem, for the scan to reduce";
  EXPECT_EQ(logo.getPixel(20, 16).a, 255);
}

TEST_F(DevWorldArt, TheFootprintIsALightSoleOnBlack) {
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((world() / "sprites/effects/walk_print.png").string()));
  ASSERT_EQ(image.getSize(), sf::Vector2u(64, 32));
  const sf::Color ball = image.getPixel(42, 16);
  EXPECT_GT(ball.a, 200);
  EXPECT_GT(std::min({ball.r, ball.g, ball.b}), 180);
  // Added onto the ground: everything around the sole is black.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{29, 2}}) {
    const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
  }
}

TEST_F(DevWorldArt, AHedgeWithOneGapAndAPondLieOutsideTheArrivalClearing) {
  const int centre = gen::kDemoMapSize / 2;
  int gaps = 0;
  for (int y = 1; y < gen::kDemoMapSize - 1; ++y) {
    const bool hedge = y >= gen::kDemoHedgeTop && y <= gen::kDemoHedgeBottom;
    if (!hedge) continue;
    if (gen::demo_tile_blocked(gen::kDemoHedgeX, y, kSeed)) continue;
    ++gaps;
    EXPECT_EQ(y, gen::kDemoHedgeGapY);
  }
  EXPECT_EQ(gaps, 1);
  EXPECT_FALSE(gen::demo_tile_blocked(gen::kDemoHedgeX - 1, gen::kDemoHedgeGapY, kSeed));
  EXPECT_FALSE(gen::demo_tile_blocked(gen::kDemoHedgeX + 1, gen::kDemoHedgeGapY, kSeed));
  int pond = 0;
  for (int y = 1; y < gen::kDemoMapSize - 1; ++y) {
    for (int x = 1; x < gen::kDemoMapSize - 1; ++x) {
      if (!gen::demo_hedge_at(x, y) && !gen::demo_pond_at(x, y)) continue;
      EXPECT_TRUE(gen::demo_tile_blocked(x, y, kSeed)) << x << "," << y;
      // Past the clearing and the NPC rings around the arrival (at most 6).
      EXPECT_GT(std::max(std::abs(x - centre), std::abs(y - centre)), 10) << x << "," << y;
      if (gen::demo_pond_at(x, y)) ++pond;
    }
  }
  EXPECT_EQ(pond, gen::kDemoPondSize * gen::kDemoPondSize);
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

TEST_F(DevWorldArt, ThePaperDollHasABodyForEachSkinAndHairForEachStyle) {
  const char* archive = qm::loading::fixed_lists::kEquipModels.archive;
  const Sprite first = read(archive, qm::loading::fixed_lists::kEquipModels.pairs[0].entry);
  ASSERT_FALSE(first.record.rects.empty());
  const sprite::FrameRect size = first.record.rects[0];
  // The doll stacks body, underwear and hair by their pivots: every frame of
  // every layer has one size and pivot.
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kEquipModels.pairs) {
    SCOPED_TRACE("key " + std::to_string(pair.key));
    const Sprite layer = read(archive, pair.entry);
    // Bodies have a frame a skin, the others one a style.
    const bool body = layer.record.rects.size() == 3;
    if (!body) {
      EXPECT_EQ(layer.record.rects.size(), static_cast<std::size_t>(qm::loading_keys::kPartGroups));
    }
    for (std::size_t f = 0; f < layer.record.rects.size(); ++f) {
      const sprite::FrameRect& r = layer.record.rects[f];
      EXPECT_EQ(r.width, size.width);
      EXPECT_EQ(r.height, size.height);
      EXPECT_EQ(r.pivot_x, size.pivot_x);
      EXPECT_EQ(r.pivot_y, size.pivot_y);
      if (body) {
        // Frame f is appearance f + 1, the skin of the model of that number.
        const bool female = pair.key != qm::loading::fixed_lists::kEquipModels.pairs[0].key;
        const gen::Rgb8 skin = gen::skin_colour(qm::loading::kBodyModels[(female ? 3 : 0) + f]);
        int skin_pixels = 0;
        for (int y = 0; y < r.height; ++y) {
          for (int x = 0; x < r.width; ++x) skin_pixels += same(layer.image.getPixel(r.x + x, r.y + y), skin);
        }
        EXPECT_GT(skin_pixels, 100) << "frame " << f;
      }
    }
  }
}

TEST_F(DevWorldArt, TheDollsHeadDownToItsNeckShowsInTheCharacterListsPortrait) {
  // A card portrait is 48 high: the frame drawn at the doll's crop scale, its
  // top 17 scaled rows below the box's top (the headroom the crop adds).
  constexpr int kPortraitHeight = 48;
  const char* archive = qm::loading::fixed_lists::kEquipModels.archive;
  for (int model = 0; model < 2; ++model) {
    const Sprite bodies = read(archive, qm::loading::fixed_lists::kEquipModels.pairs[model == 0 ? 0 : 3].entry);
    for (std::size_t f = 0; f < bodies.record.rects.size(); ++f) {
      SCOPED_TRACE("model " + std::to_string(model) + " skin " + std::to_string(f));
      const sprite::FrameRect& r = bodies.record.rects[f];
      const double scale = qm::client::doll::crop_scale(kPortraitHeight, r.height);
      const int shown_rows = static_cast<int>(kPortraitHeight / scale) - qm::client::doll::kFigureHeadroom;
      const gen::Rgb8 skin = gen::skin_colour(qm::loading::kBodyModels[model * 3 + f]);
      // The head's skin: the first run of rows with skin in them, face to neck.
      int first = -1;
      int last = -1;
      for (int y = 0; y < r.height; ++y) {
        bool any = false;
        for (int x = 0; x < r.width && !any; ++x) any = same(bodies.image.getPixel(r.x + x, r.y + y), skin);
        if (any) {
          if (first < 0) first = y;
          last = y;
        } else if (first >= 0) {
          break;
        }
      }
      ASSERT_GE(first, 0) << "no face";
      EXPECT_LT(last, shown_rows) << "the neck (row " << last << ") falls below the portrait's " << shown_rows
                                  << " rows";
      EXPECT_GT(r.height - last, r.height / 2) << "the head stays a small part of a grown figure";
    }
  }
}

TEST_F(DevWorldArt, TheLoginBackgroundShowsTheWorldDimmedBehindTheForms) {
  sf::Image picture;
  ASSERT_TRUE(picture.loadFromFile((world() / kLoginBackgroundPath).string()));
  ASSERT_EQ(picture.getSize(), sf::Vector2u(800, 600));
  std::set<std::uint32_t> colours;
  long form_side = 0;
  long open_side = 0;
  for (unsigned y = 0; y < 600; ++y) {
    for (unsigned x = 0; x < 800; ++x) {
      const sf::Color p = picture.getPixel(x, y);
      ASSERT_EQ(p.a, 255);
      colours.insert(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
      if (x < 300) form_side += p.r + p.g + p.b;
      if (x >= 500) open_side += p.r + p.g + p.b;
    }
  }
  EXPECT_GT(colours.size(), 50u) << "a scene, not a flat picture";
  EXPECT_LT(form_side * 10, open_side * 7) << "the forms' side is dimmed";
}

// The inked pixels of a frame, row by row, trimmed to the ink's columns.
std::vector<std::string> ink_of(const Sprite& s, std::size_t frame) {
  const sprite::FrameRect& r = s.record.rects.at(frame);
  int first = r.width;
  int last = -1;
  for (int x = 0; x < r.width; ++x) {
    for (int y = 0; y < r.height; ++y) {
      if (s.image.getPixel(r.x + x, r.y + y).a != 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  std::vector<std::string> rows;
  for (int y = 0; y < r.height; ++y) {
    std::string row;
    for (int x = first; x <= last; ++x) row += s.image.getPixel(r.x + x, r.y + y).a != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

int ink_pixels(int c) {
  int n = 0;
  for (int row = 0; row < gen::kGlyphHeight; ++row) {
    for (int column = 0; column < gen::kGlyphWidth; ++column) n += gen::glyph_ink(c, column, row);
  }
  return n;
}

TEST_F(DevWorldArt, EveryBitmapFontDrawsEachCharacterLegibly) {
  const auto entry_of = [](std::int32_t key) {
    for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kSpriteFonts.pairs) {
      if (pair.key == key) return pair.entry;
    }
    return std::uint32_t{99};
  };
  const char* archive = qm::loading::fixed_lists::kSpriteFonts.archive;
  // The fixed fonts: font 2 from space to "~", and fonts 4 to 6 in one sheet
  // at 0, 95 and 190; a character's frame width is its advance.
  const Sprite font2 = read(archive, entry_of(qm::loading::kFont2Key));
  const Sprite fixed = read(archive, entry_of(qm::loading::kFixedFontsKey));
  ASSERT_EQ(font2.record.rects.size(), 95u);
  ASSERT_EQ(fixed.record.rects.size(), 3u * 95u);
  for (const auto& [sheet, first_frame] : {std::pair{&font2, 0}, {&fixed, 0}, {&fixed, 95}, {&fixed, 190}}) {
    std::set<std::vector<std::string>> shapes;
    for (int c = '!'; c <= '~'; ++c) {
      SCOPED_TRACE(std::string("character ") + static_cast<char>(c) + " from frame " + std::to_string(first_frame));
      const std::size_t frame = static_cast<std::size_t>(first_frame + c - ' ');
      EXPECT_GE(sheet->record.rects[frame].width, gen::kGlyphWidth + 1) << "room between characters";
      const std::vector<std::string> shape = ink_of(*sheet, frame);
      int inked = 0;
      for (const std::string& row : shape) inked += static_cast<int>(std::count(row.begin(), row.end(), '#'));
      EXPECT_GE(inked, ink_pixels(c));
      shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>('~' - '!' + 1)) << "every character looks different";
  }
  EXPECT_TRUE(ink_of(font2, 0).empty() || ink_of(font2, 0)[0].empty()) << "the space is blank";

  // Font 1 spaces its characters "!" to "z" by the client's widths; each
  // character stays inside its own width.
  const Sprite font1 = read(archive, entry_of(qm::loading::kFont1Key));
  ASSERT_EQ(font1.record.rects.size(), qm::loading::kFont1Widths.size());
  for (std::size_t i = 0; i < font1.record.rects.size(); ++i) {
    EXPECT_EQ(font1.record.rects[i].width, qm::loading::kFont1Widths[i]) << static_cast<char>('!' + i);
    EXPECT_FALSE(ink_of(font1, i).front().empty()) << static_cast<char>('!' + i);
  }

  // Font 3's digits from frame 30, each inside the client's width for it.
  const Sprite digits = read(archive, entry_of(qm::loading::kDigitFontKey));
  ASSERT_EQ(digits.record.rects.size(), 40u);
  std::set<std::vector<std::string>> digit_shapes;
  for (int d = 0; d < 10; ++d) {
    const std::vector<std::string> shape = ink_of(digits, static_cast<std::size_t>(30 + d));
    EXPECT_LE(static_cast<int>(shape.front().size()), digits.record.rects[static_cast<std::size_t>(30 + d)].width);
    digit_shapes.insert(shape);
  }
  EXPECT_EQ(digit_shapes.size(), 10u);

  // The warehouse tabs' numerals I to X in frames 20 to 29, at the widths
  // the game's pictures have.
  const int numeral_widths[] = {7, 11, 19, 14, 9, 16, 23, 28, 15, 10};
  std::set<std::vector<std::string>> numeral_shapes;
  for (int n = 0; n < 10; ++n) {
    const auto frame = static_cast<std::size_t>(20 + n);
    EXPECT_EQ(digits.record.rects[frame].width, numeral_widths[n]) << n;
    const std::vector<std::string> shape = ink_of(digits, frame);
    EXPECT_FALSE(shape.empty()) << n;
    numeral_shapes.insert(shape);
  }
  EXPECT_EQ(numeral_shapes.size(), 10u);
}

// Font 1's inked columns of one frame, from the frame's left edge.
std::vector<int> inked_columns(const Sprite& s, int frame) {
  const sprite::FrameRect& r = s.record.rects.at(static_cast<std::size_t>(frame));
  std::vector<int> columns;
  for (int x = 0; x < r.width; ++x) {
    for (int y = 0; y < r.height; ++y) {
      if (s.image.getPixel(r.x + x, r.y + y).a != 0) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

// The interface's font-1 texts, drawn by the client's own bitmap font as the
// loading stage registers it over the generated sheet: inside a word no
// blank run of columns is as wide as the font's space, and the space between
// words is wider than any gap inside them, so "Choose Talents" never reads
// "Choose T alents".
TEST_F(DevWorldArt, FontOneLettersLeaveNoSpaceSizedGapInsideAWord) {
  const char* archive = qm::loading::fixed_lists::kSpriteFonts.archive;
  std::uint32_t entry = 99;
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kSpriteFonts.pairs) {
    if (pair.key == qm::loading::kFont1Key) entry = pair.entry;
  }
  const Sprite font1 = read(archive, entry);

  // Every letter and digit fills its width but for the one column that
  // parts it from the next.
  for (int c : {'A', 'D', 'I', 'M', 'T', 'W', 'a', 'h', 'm', 'w', '0', '7'}) {
    SCOPED_TRACE(std::string("character ") + static_cast<char>(c));
    const int frame = c - '!';
    const std::vector<int> columns = inked_columns(font1, frame);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), 0);
    EXPECT_GE(columns.back(), qm::loading::kFont1Widths[static_cast<std::size_t>(frame)] - 2);
  }

  namespace text = qm::shared::text;
  text::SFMLBitmapFontFactory factory;
  text::BitmapFontFactory* saved = text::get_bitmap_font_factory();
  text::set_bitmap_font_factory(&factory);
  SpriteTable sheets;
  auto* glyphs = new qm::test::RecordingSprite(static_cast<int>(font1.record.rects.size()));
  sheets.set(qm::loading::kFont1Key, glyphs);
  qm::loading::register_sprite_fonts(sheets);

  for (const char* shown : {"Choose Talents", "Item Drop", "Choose Class!", "Level Up!", "Restart", "Tester"}) {
    SCOPED_TRACE(shown);
    glyphs->clear();
    text::TextStyle style;
    text::draw_text(1, 0, 0, shown, &style);
    // One draw a character but the blanks, in the text's order.
    std::vector<std::set<int>> words(1);
    std::size_t next = 0;
    for (const char* p = shown; *p != '\0'; ++p) {
      if (*p == ' ') {
        words.emplace_back();
        continue;
      }
      ASSERT_LT(next, glyphs->draws().size());
      const auto& d = glyphs->draws()[next++];
      EXPECT_EQ(d.frame, *p - '!');
      for (int column : inked_columns(font1, d.frame)) words.back().insert(d.x + column);
    }
    EXPECT_EQ(next, glyphs->draws().size());
    int widest_inside = 0;
    for (const std::set<int>& word : words) {
      for (auto it = std::next(word.begin()); it != word.end(); ++it) {
        widest_inside = std::max(widest_inside, *it - *std::prev(it) - 1);
      }
    }
    EXPECT_LT(widest_inside, qm::loading::kFont1SpaceWidth);
    for (std::size_t w = 1; w < words.size(); ++w) {
      EXPECT_GT(*words[w].begin() - *words[w - 1].rbegin() - 1, widest_inside) << "the space still reads";
    }
  }
  text::clear_bitmap_fonts();
  text::set_bitmap_font_factory(saved);
}

}  // namespace

namespace {

// The create-guild form offers every frame of the guild icon sheet as an
// emblem: they must fit its 24-pixel cells and differ from each other.
TEST_F(DevWorldArt, GuildEmblemsAreSmallBannersEachUnlikeTheOthers) {
  const Sprite emblems = read("interface/guildicon", 0);
  ASSERT_GE(emblems.record.rects.size(), 20u);
  std::set<std::pair<int, int>> looks;
  for (const sprite::FrameRect& r : emblems.record.rects) {
    EXPECT_LE(r.width, 22);
    EXPECT_LE(r.height, 20);
    const sf::Color field = emblems.image.getPixel(r.x + 2, r.y + 2);
    const sf::Color sign = emblems.image.getPixel(r.x + 10, r.y + 8);
    EXPECT_EQ(field.a, 255);
    looks.insert({field.toInteger() >> 8, sign.toInteger() == field.toInteger() ? 0 : 1});
  }
  EXPECT_EQ(looks.size(), emblems.record.rects.size()) << "no two emblems alike in colour";
}

}  // namespace

namespace {

// The arena window crops the previews and marks the spawns on them; the
// portraits' rings come from one sheet of square frames.
// What the tracker measures: 16 square cells a row, as many rows as fit.
struct MeasuredSheet {
  sf::Image image;
  unsigned cell = 0;
  unsigned cells = 0;
  int opaque(unsigned n) const {
    int count = 0;
    for (unsigned y = 0; y < cell; ++y) {
      for (unsigned x = 0; x < cell; ++x) {
        count += image.getPixel((n % 16) * cell + x, (n / 16) * cell + y).a != 0 ? 1 : 0;
      }
    }
    return count;
  }
};

MeasuredSheet measured(const fs::path& path) {
  MeasuredSheet sheet;
  EXPECT_TRUE(sheet.image.loadFromFile(path.string())) << path;
  sheet.cell = sheet.image.getSize().x / 16;
  sheet.cells = sheet.cell == 0 ? 0 : sheet.image.getSize().y / sheet.cell * 16;
  return sheet;
}

TEST_F(DevWorldArt, TheQuestMedalRingsHaveEveryCellTheTrackerDraws) {
  const MeasuredSheet rings = measured(world() / gen::kQuestMedalRingsPicture);
  ASSERT_EQ(rings.cell, static_cast<unsigned>(gen::kQuestMedalCell));
  ASSERT_GT(rings.cells, static_cast<unsigned>(gen::kQuestRowPanelCell)) << "the row panel is cell 103";
  for (unsigned n : {0u, 1u, 2u, 3u, 102u, 103u}) EXPECT_GT(rings.opaque(n), 0) << "cell " << n;
  // The ring of n % fills further as n grows, and 100 % is the whole ring.
  for (unsigned percent = 2; percent <= 100; ++percent) {
    EXPECT_GE(rings.opaque(2 + percent), rings.opaque(1 + percent)) << percent << " %";
    if (percent > 10) {
      EXPECT_GT(rings.opaque(2 + percent), rings.opaque(2 + percent - 10)) << percent << " %";
    }
  }
  EXPECT_EQ(rings.opaque(102), rings.opaque(0));
  const sf::Color panel = rings.image.getPixel((103 % 16) * rings.cell + rings.cell / 2, (103 / 16) * rings.cell + rings.cell / 2);
  EXPECT_GT(panel.r + panel.g + panel.b, 600) << "a light panel the tracker's tint colours";
}

TEST_F(DevWorldArt, TheQuestMedalFacesHaveTheirMarksAndAFaceForEachMonsterSpriteType) {
  const MeasuredSheet faces = measured(world() / gen::kQuestMedalFacesPicture);
  ASSERT_EQ(faces.cell, static_cast<unsigned>(gen::kQuestMedalCell));
  ASSERT_EQ(faces.cells, static_cast<unsigned>(16 * gen::kQuestFaceRows));
  for (unsigned n = 0; n <= 4; ++n) EXPECT_GT(faces.opaque(n), 0) << "cell " << n;
  for (unsigned n = 5; n < static_cast<unsigned>(gen::kFirstQuestFace); ++n) EXPECT_EQ(faces.opaque(n), 0) << n;
  const auto middle = [&](unsigned n) {
    return faces.image.getPixel((n % 16) * faces.cell + faces.cell / 2, (n / 16) * faces.cell + faces.cell / 2 + 10);
  };
  for (unsigned type = gen::kFirstQuestFace; type < faces.cells; ++type) {
    EXPECT_GT(faces.opaque(type), 0) << type;
    if (type > static_cast<unsigned>(gen::kFirstQuestFace)) {
      EXPECT_NE(middle(type), middle(type - 1)) << type;
    }
  }
}

TEST(DevWorldArenaArt, PreviewsAndTheRingSheetOfFourSquareFrames) {
  qm::test::TempDir dir;
  gen::write_arena_pictures(dir.path(), kSeed);
  for (const char* name : {"arena_map_9.png", "arena_map_5.png", "arena_map_4.png"}) {
    sf::Image preview;
    ASSERT_TRUE(preview.loadFromFile((dir.path() / "sprites" / "interface" / name).string())) << name;
    EXPECT_EQ(preview.getSize(), sf::Vector2u(gen::kArenaPreviewWidth, gen::kArenaPreviewHeight)) << name;
    EXPECT_EQ(preview.getPixel(0, 0).a, 255) << name << " is opaque";
  }
  sf::Image rings;
  ASSERT_TRUE(rings.loadFromFile((dir.path() / gen::kArenaRingSheet).string()));
  const unsigned side = rings.getSize().y;
  ASSERT_EQ(rings.getSize().x, side * 4);
  const unsigned mid = side / 2;
  EXPECT_GT(rings.getPixel(mid, mid).a, 0) << "the backdrop fills its frame's middle";
  for (unsigned frame = 1; frame < 4; ++frame) {
    EXPECT_EQ(rings.getPixel(frame * side + mid, mid).a, 0) << "ring " << frame << " leaves the portrait clear";
    unsigned drawn = 0;
    for (unsigned x = 0; x < mid; ++x) drawn += rings.getPixel(frame * side + x, mid).a > 0 ? 1 : 0;
    EXPECT_GT(drawn, 0u) << "ring " << frame;
  }
}

// The guide map draws kind 1 from the first sheet, kind 2 from the third and
// any other kind from the second, stepping through five frames centred on the
// pinged tile.
TEST_F(DevWorldArt, PingSheetsAreFiveFrameRingsWideningInTheirKindsColour) {
  const std::string& archive = gen::ping_archive();
  ASSERT_FALSE(archive.empty()) << "the client's ping range";
  const auto listed = gen::placeholder_archives();
  const auto entry = std::find_if(listed.begin(), listed.end(), [&](const auto& a) { return a.name == archive; });
  ASSERT_NE(entry, listed.end());
  ASSERT_GE(entry->sprites, 3u);
  std::set<std::uint32_t> colours;
  for (std::uint32_t sheet = 0; sheet < 3; ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(gen::first_ping_sheet() + static_cast<int>(sheet)));
    const Sprite s = read(archive, sheet);
    ASSERT_EQ(static_cast<int>(s.record.rects.size()), gen::kPingFrames);
    const gen::Rgb8 colour = gen::ping_colour(static_cast<int>(sheet));
    colours.insert(std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b);
    int last_reach = -1;
    for (int f = 0; f < gen::kPingFrames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const sprite::FrameRect& r = s.record.rects[static_cast<std::size_t>(f)];
      ASSERT_EQ(r.pivot_x, -r.width / 2);
      ASSERT_EQ(r.pivot_y, -r.height / 2);
      const int cx = r.x + r.width / 2;
      const int cy = r.y + r.height / 2;
      EXPECT_TRUE(same(s.image.getPixel(cx, cy), colour)) << "the pinged point itself";
      int reach = 0;
      for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
          const sf::Color p = s.image.getPixel(r.x + x, r.y + y);
          if (p.a == 0) continue;
          ASSERT_TRUE(same(p, colour)) << x << "," << y;
          reach = std::max(reach, std::max(std::abs(r.x + x - cx), std::abs(r.y + y - cy)));
        }
      }
      EXPECT_GT(reach, last_reach) << "the ring widens";
      last_reach = reach;
    }
  }
  EXPECT_EQ(colours.size(), 3u);
  const gen::Rgb8 attack = gen::ping_colour(0);
  const gen::Rgb8 coming = gen::ping_colour(2);
  EXPECT_GT(attack.r, std::max(attack.g, attack.b)) << "attack reads red";
  EXPECT_GT(coming.b, std::max(coming.r, coming.g)) << "on my way reads blue";
}

}  // namespace

namespace {

// The achievements tab draws icon n below 1000 from frame n of sheet 93 and
// from 1000 on from frame n - 1000 of sheet 50, centred on the row's icon box;
// every demo achievement's icon must have its frame, visibly round.
TEST_F(DevWorldArt, AchievementIconsHaveTheirFramesOnBothSheets) {
  const Sprite small = read("interface/achievements", 0);
  const Sprite large = read("interface/monster", 0);
  for (const auto& a : qm::dev_world::demo_achievements().list) {
    const Sprite& sheet = a.icon >= 1000 ? large : small;
    const std::size_t frame = a.icon >= 1000 ? a.icon - 1000u : a.icon;
    ASSERT_LT(frame, sheet.record.rects.size()) << a.name;
    const sprite::FrameRect& r = sheet.record.rects[frame];
    EXPECT_EQ(r.pivot_x, -r.width / 2) << a.name;
    EXPECT_EQ(r.pivot_y, -r.height / 2) << a.name;
    EXPECT_EQ(sheet.image.getPixel(r.x + r.width / 2, r.y + r.height / 2).a, 255) << "filled in the middle";
    EXPECT_EQ(sheet.image.getPixel(r.x, r.y).a, 0) << "clear at the corner";
  }
  EXPECT_GE(large.record.rects.size(), 129u) << "a monster icon for every NPC type up to 128";
}

}  // namespace
