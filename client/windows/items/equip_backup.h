// For each equip position, the slot worn there before the current item
// (-1 none): it is worn again when the server takes the current item off.
#pragma once

#include <array>
#include <cstdint>

std::array<std::int16_t, 16>& equip_backup();
