// City guides: when a town's narrated tour starts (the first arrival from
// another map, or "/navi map"), which chapter it shows and for how long, and
// when it ends.
#pragma once

#include <cstdint>

#include "client/windows/tutorial/navi_state.h"

class CGame;

namespace qm::client::navi {

// The guide map window, hidden while a guide shows.
inline constexpr WindowId kGuideMapWindow = 9;
inline constexpr std::uint32_t kFirstChapterAfterMs = 1524;
inline constexpr std::uint32_t kChapterMinMs = 3500;
inline constexpr std::uint32_t kChapterVoiceTailMs = 700;

// First thing of the guide's update, every frame.
void city_guide_tick(CGame& game);
// The current map's first guide, whatever its origin or seen state; false
// when the map has none. Marks nothing seen.
bool start_city_guide(CGame& game);
bool chapter_available(const CGame& game, const CityChapter& chapter);
// Shows the first available chapter at or after `index`, else ends the guide.
void goto_chapter(CGame& game, int index);
void end_city_guide();
// How long the current chapter stays: max(3500, voice + 700).
std::uint32_t chapter_duration_ms();

}  // namespace qm::client::navi
