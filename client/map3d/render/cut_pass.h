// The translucent redraw of what stands between the player and the eye:
// the instances whose circle, widened by the cut radius, touches the line
// from the view centre to the eye's ground position.
#pragma once

namespace map3d {

struct draw_context;

// Whether the circle at (x, y) of radius `reach` touches the segment from
// (cx, cy) to (cx + dx, cy + dy); a segment shorter than one map pixel is
// measured as if one long, so an eye right above the centre stays finite.
bool within_cut_reach(float x, float y, float reach, float cx, float cy, float dx, float dy);

// Redraws those instances blended, with their own models (no roof
// variant, no highlight), then the deferred splat parts in their cut pass.
void draw_cut_pass(draw_context& ctx, float view_w, float view_h, bool splats_deferred);

}  // namespace map3d
