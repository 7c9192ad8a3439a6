/*
 * Turns the branch table into fixed tree coordinates for the head and five levels of its talents,
 * and does the pan, zoom and edge arithmetic of the window over them. The positions are computed
 * once and indexed by talent number, with a branch of -1 for a talent that no branch lists. The
 * view functions share one mapping, viewport point = pan + zoom * tree point. center_view does not
 * limit its result, whereas zoom_view_about finishes with clamp_view.
 */
#include "client/windows/talents/talent_tree_layout.h"

#include <algorithm>

namespace {

constexpr float kVerticalStep = 140.0f;
constexpr float kVerticalHead = 75.0f;
// Measured from the head plate, not the anchor. The last gap is wider, 62 against 52, because
// level V is a plate.
constexpr std::array<float, 5> kVerticalLevels{60.0f, 112.0f, 164.0f, 216.0f, 278.0f};
constexpr float kHorizontalHead = 175.0f;
constexpr std::array<float, 5> kHorizontalLevels{72.0f, 124.0f, 176.0f, 228.0f, 304.0f};
constexpr float kLeftSpacing = 100.0f;
constexpr float kRightSpacing = 110.0f;

std::array<TalentNodeLayout, kTreeTalentCount + 1> compute_layout() {
  std::array<TalentNodeLayout, kTreeTalentCount + 1> out{};
  for (std::size_t b = 0; b < talent_branches.size(); ++b) {
    const TalentBranch& branch = talent_branches[b];
    const char d = branch.direction;
    const float s = d == 'u' || d == 'l' ? -1.0f : 1.0f;
    const int n = std::min<int>(branch.member_count, 6);
    for (int j = 0; j < n; ++j) {
      const int talent = branch.members[j];
      if (talent < 1 || talent > kTreeTalentCount) continue;
      TalentNodeLayout& node = out[static_cast<std::size_t>(talent)];
      node.branch = static_cast<int>(b);
      node.direction = d;
      // Centres the row on the anchor: three members get -1, 0 and 1, four get -1.5 to 1.5. With a
      // step of 140, four vertical members stand at -210, -70, 70 and 210.
      const float g = static_cast<float>(j) - static_cast<float>(n - 1) / 2.0f;
      if (d == 'u' || d == 'd') {
        const float x = branch.anchor.x + kVerticalStep * g;
        const float y0 = branch.anchor.y + kVerticalHead * s;
        node.points[0] = {x, y0};
        for (std::size_t k = 0; k < kVerticalLevels.size(); ++k) node.points[k + 1] = {x, y0 + s * kVerticalLevels[k]};
      } else {
        const float y = branch.anchor.y + g * (d == 'l' ? kLeftSpacing : kRightSpacing);
        const float x0 = branch.anchor.x + kHorizontalHead * s;
        node.points[0] = {x0, y};
        for (std::size_t k = 0; k < kHorizontalLevels.size(); ++k) node.points[k + 1] = {x0 + s * kHorizontalLevels[k], y};
      }
    }
  }
  return out;
}

}  // namespace

const std::array<TalentNodeLayout, kTreeTalentCount + 1>& build_talent_tree_layout() {
  static const std::array<TalentNodeLayout, kTreeTalentCount + 1> layout = compute_layout();
  return layout;
}

TreePoint talent_node_point(int talent, int level) {
  if (talent < 1 || talent > kTreeTalentCount) return kTreeRoot;
  const TalentNodeLayout& node = build_talent_tree_layout()[static_cast<std::size_t>(talent)];
  // A negative level yields the head plate.
  return node.points[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

void center_view(TalentTreeView& view, int width, int height, TreePoint at) {
  // Solves the mapping for the viewport's middle. At window width 912 and zoom 0.62, x = 950 gives
  // 450 - 589 = -139.
  view.pan_x = static_cast<float>(width - 12) / 2.0f - view.zoom * at.x;
  view.pan_y = static_cast<float>(height - 72) / 2.0f - view.zoom * at.y;
}

void clamp_view(TalentTreeView& view, int width, int height) {
  view.zoom = std::clamp(view.zoom, kTreeMinZoom, kTreeMaxZoom);
  // The zoom must be limited first, since this bound depends on it. The min keeps the low bound
  // from passing the high one, which std::clamp requires. At width 912 and zoom 0.4 the sum is
  // 100, so the bound becomes 40 and the pan is held there; at zoom 1 it is -1040.
  const float low_x = std::min(static_cast<float>(width - 12) - kTreeWidth * view.zoom - kTreeViewSlack, kTreeViewSlack);
  const float low_y = std::min(static_cast<float>(height - 72) - kTreeHeight * view.zoom - kTreeViewSlack, kTreeViewSlack);
  view.pan_x = std::clamp(view.pan_x, low_x, kTreeViewSlack);
  view.pan_y = std::clamp(view.pan_y, low_y, kTreeViewSlack);
}

void zoom_view_about(TalentTreeView& view, int width, int height, float factor, float mx, float my) {
  const float zoom = std::clamp(view.zoom * factor, kTreeMinZoom, kTreeMaxZoom);
  // Taken from the limited zoom, so at either end the ratio is 1 and the pan stays put. From zoom
  // 0.5 to 1 with pan 0 and mx 100, the pan becomes -100 and tree x = 200 stays under the mouse.
  // The current zoom must not be 0.
  const float ratio = zoom / view.zoom;
  view.pan_x = mx - (mx - view.pan_x) * ratio;
  view.pan_y = my - (my - view.pan_y) * ratio;
  view.zoom = zoom;
  clamp_view(view, width, height);
}

int resize_edges(int px, int py, int w, int h) {
  if (px < 0 || py < 0 || px >= w || py >= h) return 0;
  // Widens the two bottom corners to 16 pixels, while the rest of the band does not count. In a
  // 400 by 300 window (390, 290) gives right + bottom = 10, but (200, 290) gives 0.
  const bool bottom_band = py >= h - 16;
  int edges = 0;
  if (px < 6 || (bottom_band && px < 16)) edges |= kEdgeLeft;
  if (px >= w - 6 || (bottom_band && px >= w - 16)) edges |= kEdgeRight;
  if (py < 4) edges |= kEdgeTop;
  if (py >= h - 6 || (bottom_band && (px <= 15 || px >= w - 16))) edges |= kEdgeBottom;
  return edges;
}
