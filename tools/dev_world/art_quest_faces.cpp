/*
 * Paints the sheet of quest officer faces and corner badges on one canvas and saves it as a PNG
 * under the given folder. write_quest_faces walks the tiles and hands each one's top-left corner
 * to draw_face or draw_badge, which work from the tile's centre. Later shapes cover earlier ones,
 * so the order of the fills is part of the picture.
 */
#include "tools/dev_world/art_quest_faces.h"

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 4;

// Skin, hair and collar of each officer kind, told apart at a glance.
struct FaceColours {
  Rgb8 skin;
  Rgb8 hair;
  Rgb8 collar;
};
// Indexed by sheet row, so the order here decides which officer kind a row shows.
constexpr FaceColours kFaces[3] = {
    {{236, 196, 160}, {90, 60, 40}, {60, 90, 170}},
    {{222, 180, 140}, {40, 40, 50}, {150, 40, 40}},
    {{200, 160, 120}, {200, 200, 210}, {40, 120, 70}},
};

void draw_face(Canvas& c, int left, int top, const FaceColours& f, int frame) {
  const float cx = static_cast<float>(left) + kQuestFaceTile / 2.0f;
  const float cy = static_cast<float>(top) + kQuestFaceTile / 2.0f;
  // Radius 23 on a 48-pixel tile leaves one pixel free on each side, so neighbouring tiles do not
  // touch.
  c.fill_ellipse(cx, cy, 23.0f, 23.0f, f.collar);
  c.fill_ellipse(cx, cy - 2.0f, 16.0f, 17.0f, f.skin);
  c.fill_ellipse(cx, cy - 15.0f, 15.0f, 7.0f, f.hair);
  // The eyes close on the last frame and glance aside on the second.
  const float glance = frame == 1 ? 2.0f : 0.0f;
  // Frame 0 is the resting face; frame 2 differs from it just by the thicker mouth below.
  const float eye_h = frame == 3 ? 0.8f : 2.6f;
  c.fill_ellipse(cx - 6.0f + glance, cy - 3.0f, 2.4f, eye_h, Rgb8{30, 30, 40});
  c.fill_ellipse(cx + 6.0f + glance, cy - 3.0f, 2.4f, eye_h, Rgb8{30, 30, 40});
  c.fill_rect(static_cast<int>(cx) - 5, static_cast<int>(cy) + 7, 10, frame == 2 ? 3 : 2, Rgb8{140, 60, 60});
}

void draw_badge(Canvas& c, int left, int top, Rgb8 fill) {
  const float cx = static_cast<float>(left) + kQuestFaceTile / 2.0f;
  const float cy = static_cast<float>(top) + kQuestFaceTile / 2.0f;
  c.fill_ellipse(cx, cy, 23.0f, 23.0f, Rgb8{90, 60, 10});
  c.fill_ellipse(cx, cy, 20.0f, 20.0f, fill);
  // An exclamation mark: the officer has work to give.
  c.fill_rect(static_cast<int>(cx) - 3, static_cast<int>(cy) - 13, 6, 16, Rgb8{90, 60, 10});
  c.fill_rect(static_cast<int>(cx) - 3, static_cast<int>(cy) + 7, 6, 6, Rgb8{90, 60, 10});
}

}  // namespace

void write_quest_faces(const std::filesystem::path& folder) {
  Canvas sheet(kColumns * kQuestFaceTile, kRows * kQuestFaceTile);
  for (int row = 0; row < 3; ++row) {
    for (int frame = 0; frame < kColumns; ++frame) {
      draw_face(sheet, frame * kQuestFaceTile, row * kQuestFaceTile, kFaces[row], frame);
    }
  }
  draw_badge(sheet, 0, 3 * kQuestFaceTile, kQuestBadgeGold);
  // Columns 2 and 3 of this row get no drawing.
  draw_badge(sheet, kQuestFaceTile, 3 * kQuestFaceTile, Rgb8{120, 230, 120});
  write_png(sheet, folder / kQuestFacesFile);
}

}  // namespace qm::dev_world
