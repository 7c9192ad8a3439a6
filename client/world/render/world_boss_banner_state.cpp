#include "client/world/render/world_boss_banner_state.h"

// The world-boss banners are not drawn yet, so nothing covers the notice.
bool world_boss_medal_banner_on_screen(const Screen_OnGame&, std::uint32_t) { return false; }
