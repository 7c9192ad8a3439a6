// Finishing sprite images decoded in the background into textures, within a
// per-frame time budget.
#pragma once

namespace qm::shared::sprite {

// Stops once `budget_ms` have passed in this call.
void process_texture_uploads(float budget_ms);

}  // namespace qm::shared::sprite
