// The week's hall of fame (3219) and the character's lifetime statistics
// (3240), both kept in process-wide records whatever window is open.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

// False for any other sub-code.
bool notify_event_records(CGame& game, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length);
