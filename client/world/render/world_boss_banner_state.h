// Whether the world-boss medal banner covers the top of the screen: the top
// notice waits (without expiring) while it does.
#pragma once

#include <cstdint>

class Screen_OnGame;

bool world_boss_medal_banner_on_screen(const Screen_OnGame& screen, std::uint32_t now_ms);
