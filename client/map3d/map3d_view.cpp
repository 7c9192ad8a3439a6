#include "client/map3d/map3d_view.h"

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {
std::vector<Decal> g_decals;
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_decals.clear();
});
}  // namespace

// Decals are collected for the frame; the landmark queries answer "none"
// until the scene's instances can be picked.
float scale() { return state().scale > 0.0f ? state().scale : kDefaultScale; }
float text_scale() { return floating_text_scale(); }
void push_decal(const Decal& decal) { g_decals.push_back(decal); }
const std::vector<Decal>& frame_decals() { return g_decals; }
void clear_frame_decals() { g_decals.clear(); }
bool object_box(const std::string&, std::array<BoxCorner, 8>&) { return false; }
void highlight_object(const std::string&, float, float, float) {}
void clear_highlight() {}

}  // namespace map3d
