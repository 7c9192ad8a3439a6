// The characters' sheets: player bodies and creatures facing eight
// directions, the hair and belt sheets laid over bodies, and the paper doll.
#include "tools/dev_world/art_sheet_parts.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/world/map/map_data.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace sheets {

using qm::test::Bytes;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Walking and running show the poses in this order.
constexpr int kWalkCycle[4] = {1, 0, 2, 0};

// Sprite i of a character archive shows motion i / 8 facing direction
// i % 8 + 1.
struct CharacterSheet {
  std::function<bool(int motion)> walking;
  std::function<void(Canvas&, int foot_x, int direction, int pose)> draw;
  int frames = 1;
};

std::vector<TestSprite> character_sprites(std::uint32_t count, const CharacterSheet& sheet) {
  std::array<Bytes, 8> by_direction;
  for (int d = 0; d < 8; ++d) {
    Canvas strip(kFigureCellWidth * kFigurePoses, kFigureCellHeight);
    for (int pose = 0; pose < kFigurePoses; ++pose) {
      sheet.draw(strip, kFigureCellWidth * pose + kFigureFootX, d + 1, pose);
    }
    by_direction[static_cast<std::size_t>(d)] = encode_png(strip);
  }
  std::vector<TestSprite> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    TestSprite sprite;
    sprite.image = by_direction[i % 8];
    const bool walking = sheet.walking(static_cast<int>(i / 8));
    for (int f = 0; f < sheet.frames; ++f) {
      const int pose = walking ? kWalkCycle[f % 4] : 0;
      sprite.rects.push_back(rect(kFigureCellWidth * pose, 0, kFigureCellWidth, kFigureCellHeight, -kFigureFootX,
                                  -kFigureFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

}  // namespace

std::vector<TestSprite> body_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  FigureLook look;
  look.tunic = archive_colour(archive.name, seed);
  look.skin = skin_colour(archive.name);
  look.skirt = contains(archive.name, "woman");
  CharacterSheet sheet;
  // Player motions 2, 3 and 4 walk, fight-walk and run.
  sheet.walking = [](int motion) { return motion >= 2 && motion <= 4; };
  sheet.draw = [&](Canvas& c, int foot_x, int d, int pose) { draw_figure(c, foot_x, kFigureFootY, look, d, pose); };
  sheet.frames = body_frames();
  return character_sprites(archive.sprites, sheet);
}

std::vector<TestSprite> creature_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  CharacterSheet sheet;
  // A creature's second motion is its walk.
  sheet.walking = [](int motion) { return motion == 1; };
  sheet.draw = [&](Canvas& c, int foot_x, int d, int pose) {
    draw_creature(c, foot_x, kFigureFootY, archive.name, seed, d, pose);
  };
  sheet.frames = creature_frames();
  return character_sprites(archive.sprites, sheet);
}

namespace {

// A body-part sheet holds all eight directions in one sprite, one run of
// frames a direction; the client's magic motion draws 16 frames a direction
// and its two damage motions 4, the others 8.
int part_frames_per_direction(int column) {
  if (column == 8) return 16;
  if (column == 9 || column == 10) return 4;
  return 8;
}

}  // namespace

std::vector<TestSprite> part_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const Rgb8 base = archive_colour(archive.name, seed);
  const bool hair = contains(archive.name, "hair");
  const bool long_hair = contains(archive.name, "female");
  const int columns = qm::loading_keys::kPartColumns;
  std::vector<Bytes> by_group;
  std::vector<TestSprite> out;
  out.reserve(archive.sprites);
  for (std::uint32_t i = 0; i < archive.sprites; ++i) {
    const int group = static_cast<int>(i) / columns;
    if (static_cast<int>(by_group.size()) <= group) {
      Canvas strip(kFigureCellWidth * 8, kFigureCellHeight);
      for (int d = 1; d <= 8; ++d) {
        const int foot_x = kFigureCellWidth * (d - 1) + kFigureFootX;
        if (hair) {
          draw_hair(strip, foot_x, kFigureFootY, d, group, long_hair, base);
        } else {
          draw_belt(strip, foot_x, kFigureFootY, d, base);
        }
      }
      by_group.push_back(encode_png(strip));
    }
    TestSprite sprite;
    sprite.image = by_group[static_cast<std::size_t>(group)];
    const int per_direction = part_frames_per_direction(static_cast<int>(i) % columns);
    for (int f = 0; f < 8 * per_direction; ++f) {
      sprite.rects.push_back(rect(kFigureCellWidth * (f / per_direction), 0, kFigureCellWidth, kFigureCellHeight,
                                  -kFigureFootX, -kFigureFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

namespace {

// The paper doll of the character screens: a large figure facing the viewer
// whose body sheet has a frame a skin and whose hair and underwear sheets a
// frame a style. It reads the male body, hair and underwear under keys 200,
// 218 and 219 and the female ones under 240, 258 and 259.
//
// The character list crops a card portrait from the doll's frame top down to
// about a fifth of its height; a figure shaped like the world's, whose head
// is a third of it, showed only its hair and brow there. So the doll's head
// (hair top to neck) is drawn at twice the cell's size and the body below it
// three times as wide and four times as tall: a figure of grown proportions,
// head and shoulders inside the portrait.
constexpr int kDollWidthScale = 3;
constexpr int kDollHeadScale = 2;
constexpr int kDollBodyHeightScale = 4;
// Cell rows: the highest hair, and the neck's foot where the body begins.
constexpr int kDollTopRow = kFigureFootY - 52;
constexpr int kDollNeckRow = kFigureFootY - 33;
constexpr int kDollHeadRows = (kDollNeckRow - kDollTopRow) * kDollHeadScale;
constexpr int kDollWidth = kFigureCellWidth * kDollWidthScale;
constexpr int kDollHeight = kDollHeadRows + (kFigureCellHeight - kDollNeckRow) * kDollBodyHeightScale;
constexpr int kDollFootRow = kDollHeadRows + (kFigureFootY - kDollNeckRow) * kDollBodyHeightScale;
// How far the character window's body point lies from the feet it wants.
constexpr int kPaperdollPointX = 97;
constexpr int kPaperdollPointY = 13;
enum class DollLayer { body, hair, underwear };
struct DollSheet {
  std::int32_t key;
  DollLayer layer;
  bool female;
};
constexpr DollSheet kDollSheets[] = {{200, DollLayer::body, false},      {218, DollLayer::hair, false},
                                     {219, DollLayer::underwear, false}, {240, DollLayer::body, true},
                                     {258, DollLayer::hair, true},       {259, DollLayer::underwear, true}};

// The cell from its highest hair down, each pixel a block: the head's
// square and narrower, the body's taller than wide; both centred on the foot.
Canvas doll_frame(const Canvas& cell) {
  Canvas out(kDollWidth, kDollHeight);
  const int middle = kFigureFootX * kDollWidthScale;
  for (int y = 0; y < kDollHeight; ++y) {
    const bool head = y < kDollHeadRows;
    const int row = head ? kDollTopRow + y / kDollHeadScale
                         : kDollNeckRow + (y - kDollHeadRows) / kDollBodyHeightScale;
    const int across = head ? kDollHeadScale : kDollWidthScale;
    for (int x = 0; x < kDollWidth; ++x) {
      // Rounded down on both sides of the middle, so every block is whole.
      const int offset = x - middle;
      const int column = kFigureFootX + (offset >= 0 ? offset : offset - across + 1) / across;
      const Rgba8 p = cell.at(column, row);
      out.set(x, y, p.rgb, p.a);
    }
  }
  return out;
}

TestSprite doll_sheet(const DollSheet& doll, const std::string& name, std::uint32_t seed) {
  const int frames = doll.layer == DollLayer::body ? 3 : qm::loading_keys::kPartGroups;
  Canvas sheet(kDollWidth * frames, kDollHeight);
  TestSprite sprite;
  const Rgb8 base = archive_colour(name, seed);
  for (int f = 0; f < frames; ++f) {
    Canvas cell(kFigureCellWidth, kFigureCellHeight);
    constexpr int kFacingViewer = 5;
    switch (doll.layer) {
      case DollLayer::body: {
        FigureLook look;
        look.tunic = base;
        look.skin = skin_colour(qm::loading::kBodyModels[(doll.female ? 3 : 0) + f]);
        look.skirt = doll.female;
        draw_figure(cell, kFigureFootX, kFigureFootY, look, kFacingViewer, 0);
        break;
      }
      case DollLayer::hair:
        draw_hair(cell, kFigureFootX, kFigureFootY, kFacingViewer, f, doll.female, base);
        break;
      case DollLayer::underwear: draw_belt(cell, kFigureFootX, kFigureFootY, kFacingViewer, base); break;
    }
    sheet.draw(doll_frame(cell), f * kDollWidth, 0);
    // The character screens place the doll by its frame alone; the
    // character window draws it at a point right of and below the middle of
    // its paperdoll, which the pivot takes back.
    sprite.rects.push_back(rect(f * kDollWidth, 0, kDollWidth, kDollHeight,
                                -kFigureFootX * kDollWidthScale - kPaperdollPointX, -kDollFootRow - kPaperdollPointY));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace

std::vector<TestSprite> doll_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  std::vector<TestSprite> sprites = repeated(panel_sheet(archive.name, seed), archive.sprites);
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kEquipModels.pairs) {
    if (pair.entry >= sprites.size()) continue;
    for (const DollSheet& doll : kDollSheets) {
      if (doll.key == pair.key) sprites[pair.entry] = doll_sheet(doll, archive.name, seed);
    }
  }
  return sprites;
}



}  // namespace sheets

void draw_creature(Canvas& canvas, int foot_x, int foot_y, const std::string& name, std::uint32_t seed,
                   int direction, int pose) {
  const Rgb8 base = archive_colour(name, seed);
  if (archive_kind(name) == ArtKind::pet) {
    draw_pet(canvas, foot_x, foot_y, base, direction, pose);
    return;
  }
  FigureLook look;
  look.tunic = base;
  look.skin = creature_skin(name, seed);
  look.horns = true;
  draw_figure(canvas, foot_x, foot_y, look, direction, pose);
}

int body_frames() {
  int longest = 0;
  for (int action = 0; action < kTimingActions; ++action) {
    longest = std::max<int>(longest, player_action_timing(action).max_frame);
  }
  return longest + 1;
}

int creature_frames() {
  static const int frames = [] {
    // The map reader fills the client's timing table; kept off the stack.
    const auto map = std::make_unique<CMapData>(nullptr);
    int longest = 0;
    for (const auto& type : map->action_timing) {
      for (const ActionTiming& timing : type) longest = std::max<int>(longest, timing.max_frame);
    }
    return longest + 1;
  }();
  return frames;
}


}  // namespace qm::dev_world
