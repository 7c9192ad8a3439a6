// The rare-drop log's notifications: a new drop (3036), a claimed one (3037)
// and the whole list (3038) reach the store; a new drop also lights the
// "Item Drop" notice that leads to the log.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

void notify_drop_log(CGame& game, std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length);
