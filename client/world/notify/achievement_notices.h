// The achievement notices (list pages, progress, unlocks, the worn title),
// handed to the achievements window, which keeps them for the game screen.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

// False for any other sub-code. Each notice is copied into a zeroed record
// of its fixed size first, so a short one reads zeros and a long one is cut.
bool notify_achievements(CGame& game, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length);
