// The drag image itself comes with the 3D map's drawing; until then only the
// state is kept, so the regular cursor knows to stay away.
#include "client/map3d/map3d_drag_cursor.h"

namespace map3d {
namespace {

bool& dragging() {
  static bool on = false;
  return on;
}

}  // namespace

bool draw_drag_cursor(int, int) { return dragging(); }

void set_camera_dragging(bool on) { dragging() = on; }

}  // namespace map3d
