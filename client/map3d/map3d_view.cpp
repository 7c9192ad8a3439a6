#include "client/map3d/map3d_view.h"

#include "client/map3d/view/camera.h"

namespace map3d {

// The landmark's highlight answers "none" until the scene pass draws it.
float text_scale() { return floating_text_scale(); }
void highlight_object(const std::string&, float, float, float) {}
void clear_highlight() {}

}  // namespace map3d
