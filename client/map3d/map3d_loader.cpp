// No 3D maps are queued until the 3D map renderer exists.
#include "client/map3d/map3d_loader.h"

namespace map3d {

void pump_pending_load(CGame&) {}

}  // namespace map3d
