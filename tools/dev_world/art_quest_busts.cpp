#include "tools/dev_world/art_quest_busts.h"

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Neighbouring types step far round the colour wheel so adjacent cells differ.
constexpr float kHueStep = 47.0f;

void draw_bust(Canvas& sheet, int type) {
  const int left = (type % kQuestBustColumns) * kQuestBustCell;
  const int top = (type / kQuestBustColumns) * kQuestBustCell;
  const float hue = static_cast<float>(type) * kHueStep;
  const Rgb8 ground = hsv_colour(hue, 0.45f, 0.35f);
  const Rgb8 figure = hsv_colour(hue, 0.55f, 0.85f);
  sheet.fill_rect(left, top, kQuestBustCell, kQuestBustCell, ground);
  const float cx = static_cast<float>(left) + kQuestBustCell / 2.0f;
  sheet.fill_ellipse(cx, static_cast<float>(top) + kQuestBustCell * 0.40f, kQuestBustCell * 0.20f,
                     kQuestBustCell * 0.22f, figure);
  sheet.fill_ellipse(cx, static_cast<float>(top + kQuestBustCell), kQuestBustCell * 0.42f,
                     kQuestBustCell * 0.30f, figure);
}

}  // namespace

void write_quest_busts(const std::filesystem::path& folder) {
  Canvas sheet(kQuestBustColumns * kQuestBustCell, kQuestBustRows * kQuestBustCell);
  for (int type = kFirstQuestBust; type < kQuestBustColumns * kQuestBustRows; ++type) draw_bust(sheet, type);
  write_png(sheet, folder / kQuestBustsPicture);
}

}  // namespace qm::dev_world
