/*
 * Builds the angler's cast and wait animations as layered sprite packs, with a JSON pose file of
 * frame start ticks and rod tips for each body row. A pose is expanded into a list of direction,
 * cast flag and frame index; pose_sprite hands each entry to a drawing callback and sets the
 * resulting cells side by side. The callbacks share one cell size and foot point, so body, belt,
 * hair, rod and worn pieces line up when laid over each other. The rod's picture and the tips in
 * the JSON come from the same hand and lean functions, which keeps them in agreement.
 */
#include "tools/dev_world/art_fishing_poses.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/demo_items.h"

namespace qm::dev_world {
namespace {

struct PoseRow {
  const char* stem;
  // In the order of kSkins: the same index picks the file name here and the colour there.
  std::array<const char*, 3> skins;
  bool female;
};
constexpr std::array<PoseRow, 2> kRows{{
    {"pesca_m", {"black-man", "white-man", "yellow-man"}, false},
    {"pesca_f", {"black-woman", "white-woman", "yellow-woman"}, true},
}};
constexpr std::array<Rgb8, 3> kSkins{Rgb8{110, 74, 52}, Rgb8{236, 200, 170}, Rgb8{228, 196, 128}};
constexpr Rgb8 kTunic{70, 110, 150};
constexpr Rgb8 kRodColour{122, 84, 44};
constexpr Rgb8 kHairColour{230, 230, 230};
constexpr Rgb8 kBuckle{220, 190, 60};

// The cast's frames start every 32 ticks of 60 a second, so the last ends by
// the cast pose's 4.27 s; the wait's every 27 of its 107-tick loop.
constexpr int kCastTickStep = 32;
// Four frames at this step start at ticks 0, 27, 54 and 81.
constexpr int kWaitTickStep = 27;
// The rod's lean from upright (degrees, toward the facing) by frame.
constexpr std::array<float, kCastPoseFrames> kCastLean{-30, -60, -40, 0, 48, 40, 30, 25};
// Sways four degrees either side of 25, the lean on which the cast ends, so the wait takes over
// without a jump.
constexpr std::array<float, kWaitPoseFrames> kWaitLean{25, 29, 25, 21};
constexpr float kRodLength = 38.0f;
// Measured from the foot point, with negative values upward; the sideways offset is scaled by
// side_of.
constexpr int kHandDy = -32;
constexpr int kHandDx = 7;

struct Offset {
  int x = 0;
  int y = 0;
};

// Which way the facing leans the rod across the screen, and how far.
float side_of(int direction) {
  // Directions 2 to 4 face right and 6 to 8 face left. North and south take the small value, so
  // that the rod is foreshortened but still leans visibly to the right.
  if (direction >= 2 && direction <= 4) return 1.0f;
  if (direction >= 6) return -1.0f;
  return 0.4f;
}

Offset hand_of(int direction) { return {static_cast<int>(std::lround(side_of(direction) * kHandDx)), kHandDy}; }

// Gives the tip relative to the foot point. Only the sideways part is scaled by the facing; the
// height depends on the lean alone. For direction 3 and a lean of 48 the hand is at (7, -32) and
// the tip at (35, -57). That is column 71 of a 72-pixel cell, so a longer rod or a lower lean
// needs a wider cell.
Offset tip_of(int direction, float lean) {
  const Offset hand = hand_of(direction);
  const float radians = lean * 3.14159265f / 180.0f;
  return {hand.x + static_cast<int>(std::lround(side_of(direction) * kRodLength * std::sin(radians))),
          hand.y - static_cast<int>(std::lround(kRodLength * std::cos(radians)))};
}

// The frame index is not checked and must be below frames_of for the same pose.
float lean_of(bool cast, int frame) {
  return cast ? kCastLean[static_cast<std::size_t>(frame)] : kWaitLean[static_cast<std::size_t>(frame)];
}

int frames_of(bool cast) { return cast ? kCastPoseFrames : kWaitPoseFrames; }

using FrameArt = void (*)(Canvas&, int direction, bool cast, int frame, int variant);

// One sprite: `count` frames of cells side by side, drawn by `art`, each
// pivoted on the cell's foot point.
qm::test::TestSprite pose_sprite(const std::vector<std::array<int, 3>>& frames, FrameArt art, int variant) {
  Canvas sheet(kPoseCellWidth * static_cast<int>(frames.size()), kPoseCellHeight);
  qm::test::TestSprite sprite;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Canvas cell(kPoseCellWidth, kPoseCellHeight);
    // Drawing into a cell of its own lets the callback work in cell coordinates, whatever the
    // frame's place in the sheet.
    art(cell, frames[f][0], frames[f][1] != 0, frames[f][2], variant);
    sheet.draw(cell, static_cast<int>(f) * kPoseCellWidth, 0);
    qm::test::TestFrameRect rect;
    // The sheet's positions must fit in 16 bits. The widest sheet, the cast in all directions, has
    // 64 cells and is 4608 pixels wide.
    rect.x = static_cast<std::uint16_t>(f * kPoseCellWidth);
    rect.width = kPoseCellWidth;
    rect.height = kPoseCellHeight;
    rect.pivot_x = -kPoseFootX;
    rect.pivot_y = -kPoseFootY;
    sprite.rects.push_back(rect);
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

// The frames of one direction of a pose, or of all eight in turn.
std::vector<std::array<int, 3>> pose_frames(bool cast, int only_direction) {
  std::vector<std::array<int, 3>> out;
  for (int d = 1; d <= 8; ++d) {
    // A direction of 0 selects all eight. Frames are grouped by direction, so in a full cast list
    // direction 3, frame 2 is at index 2 * 8 + 2 = 18.
    if (only_direction != 0 && d != only_direction) continue;
    for (int i = 0; i < frames_of(cast); ++i) out.push_back({d, cast ? 1 : 0, i});
  }
  return out;
}

void body_art(Canvas& cell, int direction, bool cast, int frame, int skin) {
  FigureLook look{kTunic, kSkins[static_cast<std::size_t>(skin)], false, false};
  draw_figure(cell, kPoseFootX, kPoseFootY, look, direction, 0);
  // The arm reaches for the rod's grip, a little higher while casting.
  const Offset hand = hand_of(direction);
  // Frames 0 to 3 are those in which the rod leans back or stands upright; from frame 4 it leans
  // forward and the arm drops to the hand's normal height.
  const int lift = cast && frame < 4 ? 3 : 0;
  cell.line(kPoseFootX, kPoseFootY - 28, kPoseFootX + hand.x, kPoseFootY + hand.y - lift,
            kSkins[static_cast<std::size_t>(skin)]);
}

// The unnamed parameters are there to match FrameArt; the belt looks the same in every frame and
// for every style.
void underwear_art(Canvas& cell, int direction, bool, int, int) {
  draw_belt(cell, kPoseFootX, kPoseFootY, direction, kBuckle);
}

void hair_art(Canvas& cell, int direction, bool, int, int style) {
  draw_hair(cell, kPoseFootX, kPoseFootY, direction, style, false, kHairColour);
}

// Uses the same hand_of, tip_of and lean_of as fishing_pose_file, so the drawn rod ends exactly at
// the tip written for that frame. Changing the geometry here alone would separate the two.
void rod_art(Canvas& cell, int direction, bool cast, int frame, int) {
  const Offset hand = hand_of(direction);
  const Offset tip = tip_of(direction, lean_of(cast, frame));
  cell.line(kPoseFootX + hand.x, kPoseFootY + hand.y, kPoseFootX + tip.x, kPoseFootY + tip.y, kRodColour);
}

// A worn piece as a band of its icon's colour: over the head for helms,
// across the torso for the rest.
void worn_art(Canvas& cell, int, bool, int, int icon) {
  // The icon number shifts red up and blue down to tell the pieces apart: icon 0 gives (80, 90,
  // 200) and icon 5 gives (135, 90, 155). Red stays within a byte up to icon 15.
  const Rgb8 colour{static_cast<std::uint8_t>(80 + icon * 11), 90, static_cast<std::uint8_t>(200 - icon * 9)};
  const FigureBox& box = icon == static_cast<int>(ItemIcon::helm) ? kFigureHead : kFigureTorso;
  // The band is four pixels high from the top of the box. A helm covers columns 30 to 42 and rows
  // 25 to 28 of the cell.
  cell.fill_rect(kPoseFootX + box.left, kPoseFootY + box.top, box.right - box.left, 4, colour);
}

void write_pack(const std::filesystem::path& effects, const std::string& name,
                const std::vector<qm::test::TestSprite>& sprites) {
  const qm::test::AssetNonce nonce{7, 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
  qm::test::write_bytes(effects / name, qm::test::make_enciphered_archive(qm::test::make_plain_archive(sprites),
                                                                          qm::shared::sprite::archive_key(), nonce));
}

// Two sprites, the cast pose then the wait pose, all directions in each.
std::vector<qm::test::TestSprite> pair_sprites(FrameArt art, int variant) {
  return {pose_sprite(pose_frames(true, 0), art, variant), pose_sprite(pose_frames(false, 0), art, variant)};
}

// Lists each frame's start tick as a JSON array; the wait gives [0, 27, 54, 81].
std::string ticks_text(bool cast) {
  std::string out = "[";
  for (int i = 0; i < frames_of(cast); ++i) {
    if (i != 0) out += ", ";
    out += std::to_string(i * (cast ? kCastTickStep : kWaitTickStep));
  }
  return out + "]";
}

}  // namespace

qm::test::TestSprite fishing_rod_sheet(Rgb8 colour) {
  Canvas rod(kRodSheetWidth, kRodSheetHeight);
  // Grip (10, 79) to tip (48, 3), thicker toward the grip, with a reel.
  rod.line(10, 79, 48, 3, colour);
  rod.line(11, 79, 49, 3, colour);
  // Parallel to the other two lines, since all rise two pixels for each one across, but it stops
  // about halfway up, so the rod is thicker only in its lower half.
  rod.line(9, 78, 27, 42, colour);
  rod.fill_ellipse(16.0f, 66.0f, 3.5f, 3.5f, Rgb8{150, 150, 160});
  qm::test::TestSprite sprite;
  qm::test::TestFrameRect rect;
  rect.width = kRodSheetWidth;
  rect.height = kRodSheetHeight;
  sprite.rects.push_back(rect);
  sprite.image = encode_png(rod);
  return sprite;
}

// Every tip is relative to the foot point and depends only on pose, direction and frame, so both
// body rows get the same text. The entry LANZAR_3, for example, begins with [-12, -65]: a lean of
// -30 takes the tip 19 left of the hand and 33 above it.
std::string fishing_pose_file(bool) {
  std::string tips;
  for (const bool cast : {true, false}) {
    for (int d = 1; d <= 8; ++d) {
      // Testing the whole text rather than the loop index also puts the comma between the last
      // cast entry and the first wait entry.
      if (!tips.empty()) tips += ",\n    ";
      tips += std::string("\"") + (cast ? "LANZAR_" : "ESPERAR_") + std::to_string(d) + "\": [";
      for (int i = 0; i < frames_of(cast); ++i) {
        const Offset tip = tip_of(d, lean_of(cast, i));
        if (i != 0) tips += ", ";
        tips += "[" + std::to_string(tip.x) + ", " + std::to_string(tip.y) + "]";
      }
      tips += "]";
    }
  }
  return "{\n  \"frames\": {\"LANZAR\": " + ticks_text(true) + ", \"ESPERAR\": " + ticks_text(false) +
         "},\n  \"tip\": {\n    " + tips + "\n  }\n}\n";
}

// Body packs are laid out differently from the others. A body pack holds sixteen sprites of one
// direction each, the cast at d - 1 and the wait at 8 + d - 1, while the other packs hold two
// sprites with all directions inside. Code that picks a frame has to follow the layout of its
// pack.
void write_fishing_pose_art(const std::filesystem::path& folder) {
  const std::filesystem::path effects = folder / "sprites" / "effects";
  for (const PoseRow& row : kRows) {
    const std::string prefix = std::string(row.stem) + "_";
    qm::test::write_text(effects / (std::string(row.stem) + ".json"), fishing_pose_file(row.female));
    for (int skin = 0; skin < 3; ++skin) {
      // Eight cast sprites, then eight wait sprites: one per direction.
      std::vector<qm::test::TestSprite> bodies;
      for (const bool cast : {true, false}) {
        for (int d = 1; d <= 8; ++d) bodies.push_back(pose_sprite(pose_frames(cast, d), body_art, skin));
      }
      write_pack(effects, prefix + "cuerpo_" + row.skins[static_cast<std::size_t>(skin)] + ".vrn", bodies);
    }
    for (int style = 0; style < kPoseStyles; ++style) {
      write_pack(effects, prefix + "ropa_" + std::to_string(style) + ".vrn", pair_sprites(underwear_art, style));
      write_pack(effects, prefix + "pelo_" + std::to_string(style) + ".vrn", pair_sprites(hair_art, style));
    }
    write_pack(effects, prefix + "cana_x.vrn", pair_sprites(rod_art, 0));
    // Goes through every icon number, and worn_sheet_name supplies the part of the file name that
    // tells the packs apart.
    for (int icon = 0; icon < kItemIconCount; ++icon) {
      write_pack(effects, prefix + "item_" + worn_sheet_name(icon) + ".vrn", pair_sprites(worn_art, icon));
    }
  }
}

}  // namespace qm::dev_world
