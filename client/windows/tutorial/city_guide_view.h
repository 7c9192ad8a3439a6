// The city guide on its big map panel: it flies out of the minimap, grows to
// full size, then shows the current chapter's marks and labels, the progress
// dots and the guide's anchored bubble.
#pragma once

#include <cstdint>

#include "client/windows/tutorial/navi_state.h"

class CGame;

namespace qm::client::navi {

inline constexpr std::uint32_t kCityFlyOutMs = 1525;
inline constexpr std::uint32_t kCityItemStaggerMs = 220;
inline constexpr std::uint32_t kCityItemFadeMs = 260;
inline constexpr std::uint64_t kNpcSheetBase = 16440;
inline constexpr std::uint64_t kNpcSheetStride = 56;

// True when a guide is active and was drawn; false without one, without the
// map or without its minimap image (the ordinary tutorial drawing goes on).
bool draw_city_guide(CGame& game);
// The zone's NPC figure fitted into (x, y, w, h); nothing without one.
void draw_zone_npc(CGame& game, const CityZone& zone, int x, int y, int w, int h, float alpha);

}  // namespace qm::client::navi
