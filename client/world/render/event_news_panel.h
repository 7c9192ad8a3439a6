// The one-line world news panel: bounties, the guild of the week and the
// march of an invasion.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

// Name colours: 1 first town, 2 second town, any other value neutral.
qm::shared::render::RgbaColor side_colour(std::uint8_t side);
