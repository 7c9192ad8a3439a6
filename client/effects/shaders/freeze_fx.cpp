// The frozen look's shader and canvas, and the body and rider draws through
// them. (Placeholder: every draw declines until the shader lands.)
#include "client/effects/shaders/freeze_fx.h"

#include "client/effects/shaders/freeze_fx_resources.h"

namespace freeze_fx {

resources_t* resources(qm::shared::render::SFMLRenderer*) { return nullptr; }
void apply_preset(resources_t&, bool) {}
void force_unavailable_for_tests(bool) {}

bool draw_body(CGame&, const CEntityRenderState&, int, int, bool, const DrawLayers&, const DrawExtraLayer&) {
  return false;
}
sf::Shader* composite_shader(CGame&, const CEntityRenderState&, int, int, float, float, float, float, int) {
  return nullptr;
}
bool rider_frozen(CGame&, const CEntityRenderState&) { return false; }

}  // namespace freeze_fx
