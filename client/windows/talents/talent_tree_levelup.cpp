// The level-up burst on the talent tree: a spark runs down the link to the
// new node, then the node flashes with a glow, a widening ring and a rising
// "LEVEL n" label.
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/windows/talents/talent_tree_paint.h"
#include "client/windows/talents/talent_tree_window_texts.h"
#include "client/windows/talents/talent_texts.h"

namespace {

using namespace tree_paint;

constexpr int kFrameGlow = 111;
constexpr int kFrameRingLit = 109;
constexpr int kFrameRingDim = 108;
// The burst is a loop of 45 frames, 113 to 157, run five times in the spark phase.
constexpr int kFirstBurst = 113;
constexpr int kBurstFrames = 45;
constexpr int kBurstTurns = 5;

float ease_out_cubic(float f) {
  const float u = 1.0f - f;
  return 1.0f - u * u * u;
}

// Replaces the colour's alpha and limits it to 0 to 1, so callers may pass a ramp that overshoots,
// such as 1.6 * g.
std::uint32_t alpha_of(std::uint32_t rgb, float a) {
  return with_alpha(rgb, static_cast<int>(std::lround(255.0f * std::clamp(a, 0.0f, 1.0f))));
}

}  // namespace

// Runs inside on_draw's viewport clip, after the tree. A level of 0 means nothing is playing. It
// does not end the animation itself: past the duration p stays at 1, where glow, ring and label
// all have alpha 0.
void DialogBox_TalentTree::draw_levelup_animation() {
  if (animation_.level == 0 || game == nullptr) return;
  const int t = animation_.talent;
  const int level = std::clamp(animation_.level, 1, 5);
  // The index is clamped because the reference is bound before the range test on the next line.
  const TalentNodeLayout& node = build_talent_tree_layout()[static_cast<std::size_t>(std::clamp(t, 0, kTreeTalentCount))];
  if (t < 1 || t > kTreeTalentCount || node.branch < 0) return;
  const std::uint32_t colour = talent_branches[static_cast<std::size_t>(node.branch)].colour;
  const float z = view_.zoom;
  const float p = std::min(1.0f, static_cast<float>(now() - animation_.start) / static_cast<float>(kLevelUpMs));
  const float radius = (level == 1 ? 19.0f : level == 5 ? 20.0f : 16.0f) * z;
  const TreePoint to = talent_node_point(t, level);
  const TreePoint from = node.points[static_cast<std::size_t>(level - 1)];
  const float nx = screen_x(to.x);
  const float ny = screen_y(to.y);
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kSheet);
  if (p < kSoundPoint) {
    const float g = p / kSoundPoint;
    const float fx = screen_x(from.x);
    const float fy = screen_y(from.y);
    const float tip_x = fx + (nx - fx) * g;
    const float tip_y = fy + (ny - fy) * g;
    bar(fx, fy, tip_x, tip_y, 2.6f * z + 2, with_alpha(colour, 70));
    bar(fx, fy, tip_x, tip_y, 2.6f * z, 0xFFFFF0DC);
    sheet_frame(sheet, kFrameGlow, tip_x, tip_y, 24 * z, 0xF2FFFFFF);
    // At g = 0.5 this is 112 % 45 = 22, frame 135. At g = 1 the count is back at 0, where the
    // second phase starts.
    const int burst = kFirstBurst + static_cast<int>(g * kBurstTurns * kBurstFrames) % kBurstFrames;
    // Closes in from three times the node's diameter to exactly one as the spark arrives.
    const float size = radius * 2 * (3.0f - 2.0f * ease_out_cubic(g));
    sheet_frame(sheet, burst, nx, ny, size, alpha_of(0xFFFFFF, 1.6f * g));
    return;
  }
  const float f = (p - kSoundPoint) / (1.0f - kSoundPoint);
  // The burst fades to nothing at f = 0.25, so dropping it there causes no jump.
  if (f < 0.25f) {
    const int burst = kFirstBurst + static_cast<int>(f * kBurstTurns * kBurstFrames) % kBurstFrames;
    sheet_frame(sheet, burst, nx, ny, radius * 2, alpha_of(0xFFFFFF, 1.0f - 4.0f * f));
  }
  sheet_frame(sheet, kFrameGlow, nx, ny, radius * (2 + 3 * f), alpha_of(colour, std::pow(1.0f - f, 1.6f)));
  // Grows from the node's diameter to twice that while fading out.
  sheet_frame(sheet, f < 0.4f ? kFrameRingLit : kFrameRingDim, nx, ny, radius * 2 * (1 + ease_out_cubic(f)),
              alpha_of(colour, 1.0f - f));
  // Fades in up to 0.15, holds, and fades out from 0.7; at 0.85 it is at half.
  const float label_alpha = f < 0.15f ? f / 0.15f : f > 0.7f ? (1.0f - f) / 0.3f : 1.0f;
  // Below zoom 0.8 the text stops shrinking, at size 10; zoom 1 gives 13.
  const int size = static_cast<int>(std::max(z, 0.8f) * 11 + 2);
  const std::string label = fill_fields("{} {}", {pick(tree_window_text::kLevel), talent_level_numeral(level)});
  const int lw = text_width(label, -3, size);
  put_text(static_cast<int>(nx) - lw / 2, static_cast<int>(ny - radius - 14 - 22 * z * f), label,
           alpha_of(0xFFFFECBE, label_alpha), -3, size);
}
