// The area map pictures (two per sheet, as the area map window picks them)
// and the dialog sheet's frames the server-driven windows size or mark
// themselves with: the notice body (frame 2) and the map marker (frame 43).
#include "tools/dev_world/art_sheet_parts.h"

#include "client/core/loading/sprite_loaders.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace sheets {

using qm::test::TestSprite;

namespace {

constexpr int kMapPicture = 290;
// A tenth of the picture's side, so the grid has ten cells each way.
constexpr int kMapGrid = 29;
// One more than kMarkerFrame, which makes the marker the sheet's last frame; raising a frame
// number means raising this count too.
constexpr int kDialogFrames = 44;
constexpr int kNoticeFrame = 2;
constexpr int kNoticeW = 315;
constexpr int kNoticeH = 171;
constexpr int kMarkerFrame = 43;
constexpr int kMarker = 9;
// The interface sprite the notice and the area map's marker come from.
constexpr std::int32_t kDialogFramesKey = 63;
// The interface sprite of the crusade marks, and their frames.
constexpr std::int32_t kCrusadeMarksKey = 72;
constexpr int kCrusadeMarkFrames = 43;
constexpr int kStoneFrame = 40;
constexpr int kBuildSpotFrame = 41;
constexpr int kTeleportFrame = 42;
constexpr int kMark = 24;

}  // namespace

// Searches the game dialogs' fixed list and returns the entry of the first pair with this key. A
// key that is not listed gives 0, so callers cannot tell that from a real entry 0.
std::uint32_t entry_of_key(std::int32_t key) {
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kGameDialogs.pairs) {
    if (pair.key == key) return pair.entry;
  }
  return 0;
}

std::uint32_t dialog_frames_entry() { return entry_of_key(kDialogFramesKey); }

std::uint32_t crusade_marks_entry() { return entry_of_key(kCrusadeMarksKey); }

// The sheet is one plain tile followed by three cells of kMark pixels. Every frame without a mark
// of its own shares the tile, which keeps the image small while the frame numbers stay in place.
TestSprite crusade_marks_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas canvas(kTilePixels + 3 * kMark, kTilePixels);
  canvas.fill_rect(0, 0, kTilePixels, kTilePixels, base);
  canvas.frame_rect(0, 0, kTilePixels, kTilePixels, outline_colour(base));
  const float half = kMark / 2.0f;
  // A blue crystal, a yellow stake and a cyan ring, each in its own cell.
  const float stone = static_cast<float>(kTilePixels);
  // The offsets make a diamond 14 pixels wide and 22 high, slimmer than the 20 by 20 one in the
  // next cell.
  canvas.fill_polygon({{stone + half, 1.0f}, {stone + kMark - 5.0f, half}, {stone + half, kMark - 1.0f},
                       {stone + 5.0f, half}},
                      Rgb8{90, 170, 255});
  const int spot = kTilePixels + kMark;
  canvas.fill_polygon({{spot + half, 2.0f}, {spot + kMark - 2.0f, half}, {spot + half, kMark - 2.0f},
                       {spot + 2.0f, half}},
                      Rgb8{240, 208, 137});
  const float ring = static_cast<float>(kTilePixels + 2 * kMark);
  canvas.fill_ellipse(ring + half, half, half - 1.0f, half - 1.0f, Rgb8{60, 220, 240});
  // Painted over the first ellipse: radius 7 inside radius 11 leaves a band 4 pixels wide.
  canvas.fill_ellipse(ring + half, half, half - 5.0f, half - 5.0f, Rgb8{10, 40, 50});
  TestSprite sprite;
  for (int frame = 0; frame < kCrusadeMarkFrames; ++frame) {
    // Frames 40, 41 and 42 map to cells 0, 1 and 2, and others to -1. Frame 41, for example, is
    // cut 24 pixels right of the plain tile. A rect is pushed for every number, because a frame's
    // place in the list is its number.
    const int cell = frame == kStoneFrame ? 0 : frame == kBuildSpotFrame ? 1 : frame == kTeleportFrame ? 2 : -1;
    if (cell < 0) {
      sprite.rects.push_back(rect(0, 0, kTilePixels, kTilePixels, 0, 0));
    } else {
      sprite.rects.push_back(rect(kTilePixels + cell * kMark, 0, kMark, kMark, 0, 0));
    }
  }
  sprite.image = encode_png(canvas);
  return sprite;
}

// Both pictures lie side by side in one image, frame 0 from x 0 and frame 1 from x 290, on
// different land colours so a wrong pick shows.
TestSprite area_map_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas canvas(2 * kMapPicture, kMapPicture);
  TestSprite sprite;
  for (int frame = 0; frame < 2; ++frame) {
    const int left = frame * kMapPicture;
    const Rgb8 land = frame == 0 ? Rgb8{176, 160, 112} : Rgb8{128, 150, 104};
    canvas.fill_rect(left, 0, kMapPicture, kMapPicture, land);
    // Runs from 29 to 261, nine lines each way; 290 is left out because it would fall on the
    // neighbouring picture or off the canvas.
    for (int g = kMapGrid; g < kMapPicture; g += kMapGrid) {
      canvas.line(left + g, 0, left + g, kMapPicture - 1, outline_colour(land), 90);
      canvas.line(left, g, left + kMapPicture - 1, g, outline_colour(land), 90);
    }
    // Drawn after the grid, so it covers the lines beneath it. It carries the archive's own
    // colour, which the land does not.
    canvas.fill_ellipse(static_cast<float>(left + 150), 140.0f, 60.0f, 40.0f, base);
    canvas.frame_rect(left, 0, kMapPicture, kMapPicture, outline_colour(base));
    sprite.rects.push_back(rect(left, 0, kMapPicture, kMapPicture, 0, 0));
  }
  sprite.image = encode_png(canvas);
  return sprite;
}

// Lays out the plain tile, the notice body and the marker from left to right. The body is the
// tallest part and sets the canvas height. Only frames 2 and 43 get rects of their own size, which
// matters because windows take their measures from them.
TestSprite dialog_frames_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas canvas(kTilePixels + kNoticeW + kMarker, kNoticeH);
  canvas.fill_rect(0, 0, kTilePixels, kTilePixels, base);
  canvas.frame_rect(0, 0, kTilePixels, kTilePixels, outline_colour(base));
  canvas.fill_rect(kTilePixels, 0, kNoticeW, kNoticeH, scaled(base, 0.5f));
  canvas.frame_rect(kTilePixels, 0, kNoticeW, kNoticeH, outline_colour(base));
  // The same offset is used for drawing the dot and for its rect below, so the two stay together
  // if the notice's width changes.
  const int marker_x = kTilePixels + kNoticeW;
  canvas.fill_ellipse(marker_x + kMarker / 2.0f, kMarker / 2.0f, kMarker / 2.0f, kMarker / 2.0f, Rgb8{230, 40, 30});
  TestSprite sprite;
  for (int frame = 0; frame < kDialogFrames; ++frame) {
    if (frame == kNoticeFrame) {
      sprite.rects.push_back(rect(kTilePixels, 0, kNoticeW, kNoticeH, 0, 0));
    } else if (frame == kMarkerFrame) {
      sprite.rects.push_back(rect(marker_x, 0, kMarker, kMarker, 0, 0));
    } else {
      sprite.rects.push_back(rect(0, 0, kTilePixels, kTilePixels, 0, 0));
    }
  }
  sprite.image = encode_png(canvas);
  return sprite;
}

}  // namespace sheets
}  // namespace qm::dev_world
