// The flash the high-definition spell effects may add over a struck object,
// asked by the world pass through a source the spell effects stand in.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "client/assets/sprite_draw_params.h"

namespace qm::client::hd_spell_flash {

using Source =
    std::function<bool(std::uint16_t, std::uint32_t, qm::shared::sprite::SpriteDrawParams&)>;

// True while a spell flash may be running (never until a source is set, and
// only while the source's `active` answers true when it gave one).
bool any();
// Fills `out` when the object flashes at `ms`.
bool params(std::uint16_t object_id, std::uint32_t ms, qm::shared::sprite::SpriteDrawParams& out);
// Stands a spell list in (tests and the spell effects); null: none.
void set_source(Source source, std::function<bool()> active = {});

}  // namespace qm::client::hd_spell_flash
