// The part of the ground the tilted view shows: screen corners cast onto the
// ground plane.
#pragma once

#include <functional>

// Projects the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) as view rays
// onto the camera's ground plane; out_x/out_y get their positions relative to
// the view's origin. Rays that miss or land beyond `distance` from the
// camera's focus point are held at `distance` from it.
bool project_view3d(float x0, float y0, float x1, float y1, float out_x[4], float out_y[4],
                    float distance);

using ProjectView3dFn =
    std::function<bool(float, float, float, float, float*, float*, float)>;
// Tests stand a fixed camera in; null restores the real projection.
void set_project_view3d_source(ProjectView3dFn source);
