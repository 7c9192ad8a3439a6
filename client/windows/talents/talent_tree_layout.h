// Where the talent tree's plates and level nodes sit in its fixed tree space,
// and the view maths of the window that pans and zooms over it.
#pragma once

#include <array>

#include "client/windows/talents/talent_defs.h"

inline constexpr float kTreeWidth = 1900.0f;
inline constexpr float kTreeHeight = 1260.0f;
inline constexpr TreePoint kTreeRoot{950.0f, 640.0f};
inline constexpr float kTreeMinZoom = 0.4f;
inline constexpr float kTreeMaxZoom = 1.4f;
inline constexpr float kTreeStartZoom = 0.62f;
// How far the view may leave the tree.
inline constexpr float kTreeViewSlack = 40.0f;

struct TalentNodeLayout {
  int branch = -1;
  char direction = 'u';
  // 0 the head plate, 1..4 levels I to IV, 5 the level V plate.
  std::array<TreePoint, 6> points{};
};

// Index 0 unused. Computed on the first call.
const std::array<TalentNodeLayout, kTreeTalentCount + 1>& build_talent_tree_layout();
// Levels above 4 share the level V plate; a bad talent gives the root.
TreePoint talent_node_point(int talent, int level);

struct TalentTreeView {
  float pan_x = 0.0f;
  float pan_y = 0.0f;
  float zoom = kTreeStartZoom;
};

// `width` and `height` are the window's; the viewport is 12 narrower and 72 lower.
void center_view(TalentTreeView& view, int width, int height, TreePoint at);
void clamp_view(TalentTreeView& view, int width, int height);
// Scales the zoom by `factor` keeping the viewport point (mx, my) on the same
// tree point, then clamps.
void zoom_view_about(TalentTreeView& view, int width, int height, float factor, float mx, float my);

enum ResizeEdge : int {
  kEdgeLeft = 1,
  kEdgeRight = 2,
  kEdgeTop = 4,
  kEdgeBottom = 8,
};
// Window-relative point in a w × h window; 0 off every edge and outside.
int resize_edges(int px, int py, int w, int h);
