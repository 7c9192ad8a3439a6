// Ground decals draped over the relief for one frame.
#include "client/map3d/render/later_passes.h"

#include "client/map3d/map3d.h"

namespace map3d {

bool decal_list_empty() { return decal_list().empty(); }
void draw_decals() { decal_list().clear(); }

}  // namespace map3d
