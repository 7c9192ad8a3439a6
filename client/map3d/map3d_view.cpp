/*
 * Passes on the camera code's floating text scale unchanged.
 */
#include "client/map3d/map3d_view.h"

#include "client/map3d/view/camera.h"

namespace map3d {

float text_scale() { return floating_text_scale(); }

}  // namespace map3d
