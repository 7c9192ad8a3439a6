// Whether the game has made its renderer: the sprite-archive loaders only make
// textures once it exists.
#pragma once

namespace qm::shared::sprite {

void set_renderer_started(bool started);
bool renderer_started();

}  // namespace qm::shared::sprite
