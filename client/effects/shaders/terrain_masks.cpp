// Stand-ins until the mask rules land: every sheet reads as plain ground.
#include "client/effects/shaders/terrain_masks.h"

namespace qm::client {

namespace canal_effect {
MaskBytes build_mask(Pixels, int, int) { return {}; }
}  // namespace canal_effect
namespace ice_effect {
MaskBytes build_mask(Pixels, int, int) { return {}; }
}  // namespace ice_effect
namespace lava_effect {
MaskBytes build_lava_mask(Pixels, int, int) { return {}; }
}  // namespace lava_effect
namespace water_effect {
MaskBytes build_water_mask(Pixels, int, int, Pixels, int, int, bool) { return {}; }
}  // namespace water_effect

}  // namespace qm::client
