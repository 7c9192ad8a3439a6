// The 3D frame among the sprites (render_frame and warm_up are declared
// with the other driver entries): the seam through which a test stands in
// for the scene pass.
#pragma once

#include <functional>

namespace map3d {

struct scene_t;

// What the frame runs where it draws the scene (in colour, or depth only).
using scene_pass_fn = std::function<void(scene_t& scene, float view_w, float view_h, float time, bool depth_only)>;
// An empty function restores the scene's own pass.
void set_scene_pass_for_tests(scene_pass_fn pass);
// The scene pass, or the test's stand-in for it; the frame cache draws its
// picture through here too.
void run_scene_pass(scene_t& scene, float view_w, float view_h, float time, bool depth_only);

}  // namespace map3d
