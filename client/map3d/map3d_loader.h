// The 3D map view's loading seam toward the rest of the client.
#pragma once

class CGame;

namespace map3d {

// Finishes a 3D map queued while the world is not shown.
void pump_pending_load(CGame& game);

}  // namespace map3d
