// The two server blocks every object arrives with (the 68-byte appearance
// block and the 70-byte status block) read into the render state's fields,
// and written back from them (tests and the development server).
#pragma once

#include <array>
#include <cstdint>

#include "client/world/render/entity_render_state.h"

using AppearanceBlock = std::array<std::uint8_t, 68>;
using StatusBlock = std::array<std::uint8_t, 70>;

// Fills the appearance and status field groups; ids, motion, direction,
// frame and name are the caller's.
void load_render_state_blocks(CEntityRenderState& out, const AppearanceBlock& appearance,
                              const StatusBlock& status);
void store_render_state_blocks(const CEntityRenderState& in, AppearanceBlock& appearance,
                               StatusBlock& status);
