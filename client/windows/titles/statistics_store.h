// The character's lifetime figures as the last notification 3240 carried
// them, kept for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

void on_statistics_notify(CGame& game, const std::uint8_t* message, std::size_t length);
