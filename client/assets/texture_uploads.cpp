/*
 * Hands the frame's time budget straight to the sprite decode pool.
 */
#include "client/assets/texture_uploads.h"

#include "client/assets/sprite_decode_pool.h"

namespace qm::shared::sprite {

void process_texture_uploads(float budget_ms) { finish_pending_sprite_loads(budget_ms); }

}  // namespace qm::shared::sprite
