// The in-game screen's layer of notices that stand on map tiles: a click on
// one belongs to the notice, not to the world under it.
#pragma once

class NotificationLayer {
 public:
  // True when a notice at the map tile takes the click there. No server
  // notification places a notice on a map tile yet, so the layer is empty
  // and takes none.
  bool hit_test(int tile_x, int tile_y) const;
};
