// The palette dye of one equipment layer, shared by the dyed layers and the
// hand layers.
#pragma once

#include <cstdint>

class CGame;
namespace qm::shared::sprite {
struct SpriteDrawParams;
}

// Whether a colour index names a palette entry.
bool is_palette_index(std::int32_t index);

// One-colour or two-colour dye from the game's palette (with the custom dye
// of the secondary index); both 0 leaves the record undyed. Indices must
// have passed is_palette_index.
void apply_palette_dye(qm::shared::sprite::SpriteDrawParams& params, const CGame& game,
                       std::int32_t primary, std::int32_t secondary);

// The ghost look: translucent, pale blue, additive, kept out of batches.
void apply_ghost_look(qm::shared::sprite::SpriteDrawParams& params, float alpha);
