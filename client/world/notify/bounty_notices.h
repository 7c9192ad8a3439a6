// The wanted list (3116) and bounty board (3201) answers, handed to their
// windows when those exist.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

// False for any other sub-code.
bool notify_bounties(CGame& game, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length);
