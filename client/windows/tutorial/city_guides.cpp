// City guides: the automatic start on arriving in a town from another map,
// the chapters in turn, and the end. The guide map window is hidden while a
// guide shows (its enabled flag, not its close operation, so nothing else it
// does on closing happens) and comes back when the guide ends.
#include "client/windows/tutorial/city_guides.h"

#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/tutorial/menu_help.h"
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {
namespace {

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

IDialogBox* guide_map_window() {
  DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr ? dialogs->get_dialog(kGuideMapWindow) : nullptr;
}

void start_guide(int index) {
  NaviState& s = state();
  s.city_map_index = index;
  // -1 marks the opening, in which no chapter shows yet; city_guide_tick moves on to the first one
  // when the flight is over.
  s.city_chapter_index = -1;
  s.guide_start_ms = now_ms();
  IDialogBox* window = guide_map_window();
  // The flag has to be read before the next line clears it, because end_city_guide decides by this
  // copy whether to show the window again.
  s.guide_map_was_open = window != nullptr && window->enabled;
  if (window != nullptr) window->enabled = false;
}

bool any_chapter_available(const CGame& game, const CityMap& city) {
  return std::any_of(city.chapters.begin(), city.chapters.end(),
                     [&game](const CityChapter& c) { return chapter_available(game, c); });
}

bool guide_may_start_by_itself() {
  const NaviState& s = state();
  return !s.steps.empty() && ConfigManager::get().display.navi_enabled && s.progress_known &&
         (!s.finished || s.guides_after_finish);
}

}  // namespace

// Judged afresh on every call, because NPC markers can come and go. Any kind but the two named
// here counts as a zone chapter, matching the final branch in draw_city_guide.
bool chapter_available(const CGame& game, const CityChapter& chapter) {
  if (chapter.kind == "quest_officer") {
    return std::any_of(game.m_npc_markers.begin(), game.m_npc_markers.end(),
                       [](const NpcMarker& m) { return m.npc_type < 0; });
  }
  if (chapter.kind == "exits") return !chapter.spots.empty();
  return !chapter.zones.empty();
}

void end_city_guide() {
  NaviState& s = state();
  s.city_map_index = -1;
  s.city_chapter_index = -1;
  s.city_window = {};
  s.city_bubble = {};
  s.city_next = {};
  s.city_skip = {};
  s.city_close = {};
  AudioManager::instance().stop_voice_line();
  IDialogBox* window = guide_map_window();
  if (window != nullptr && s.guide_map_was_open) window->enabled = true;
  // Cleared after use, so a second call cannot enable a window the player has closed in the
  // meantime.
  s.guide_map_was_open = false;
}

void goto_chapter(CGame& game, int index) {
  NaviState& s = state();
  if (s.city_map_index < 0 || s.city_map_index >= static_cast<int>(s.city_maps.size())) return;
  const CityMap& city = s.city_maps[static_cast<std::size_t>(s.city_map_index)];
  // A negative index counts as 0. With four chapters and number 2 unavailable, a call with 2 shows
  // number 3, and a call with 4 finds nothing and ends the guide.
  for (int i = std::max(index, 0); i < static_cast<int>(city.chapters.size()); ++i) {
    const CityChapter& chapter = city.chapters[static_cast<std::size_t>(i)];
    if (!chapter_available(game, chapter)) continue;
    s.city_chapter_index = i;
    s.chapter_start_ms = now_ms();
    AudioManager::instance().stop_voice_line();
    s.chapter_voice_ms = play_voice(chapter.id);
    return;
  }
  end_city_guide();
}

std::uint32_t chapter_duration_ms() {
  const std::uint32_t voice = state().chapter_voice_ms;
  // A voice value of 0 gives 3500 ms and one of 5000 gives 5700. The voice starts to decide above
  // 2800.
  return std::max(kChapterMinMs, voice + kChapterVoiceTailMs);
}

void city_guide_tick(CGame& game) {
  if (game.player == nullptr) return;
  NaviState& s = state();
  const std::uint32_t now = now_ms();
  // While a guide runs, this branch returns before last_map_seen is touched. Leaving the town
  // therefore ends the guide in one tick, and the next tick treats the new map as an arrival.
  if (s.city_map_index >= 0) {
    if (s.city_map_index >= static_cast<int>(s.city_maps.size()) ||
        game.map_key != s.city_maps[static_cast<std::size_t>(s.city_map_index)].map) {
      end_city_guide();
    } else if (s.city_chapter_index < 0) {
      // More than 1524 ms means 1525 at the earliest, which is kCityFlyOutMs, so the chapter's
      // clock does not start before the view has finished opening.
      if (now - s.guide_start_ms > kFirstChapterAfterMs) goto_chapter(game, 0);
    } else if (now - s.chapter_start_ms >= chapter_duration_ms()) {
      goto_chapter(game, s.city_chapter_index + 1);
    }
    return;
  }
  if (game.map_key.empty() || game.map_key == s.last_map_seen) return;
  const std::string previous = s.last_map_seen;
  // Stored before the checks below, so each arrival is examined once; when they refuse it, nothing
  // is tried again until the map changes.
  s.last_map_seen = game.map_key;
  // The first map after the client starts has no map the player came from.
  if (previous.empty()) return;
  ensure_loaded();
  if (!guide_may_start_by_itself()) return;
  load_seen_keys(game);
  for (std::size_t i = 0; i < s.city_maps.size(); ++i) {
    const CityMap& city = s.city_maps[i];
    if (city.map != game.map_key) continue;
    // An empty origin accepts any previous map. The first guide that passes all four tests wins,
    // so the order of the list matters.
    if (!city.from.empty() && city.from != previous) continue;
    if (s.seen_keys.count(city.id) != 0) continue;
    if (!any_chapter_available(game, city)) continue;
    start_guide(static_cast<int>(i));
    // Marked as seen at the start, so a guide that is skipped or cut short does not start by
    // itself again.
    s.seen_keys.insert(city.id);
    append_seen_key(city.id);
    return;
  }
}

bool start_city_guide(CGame& game) {
  ensure_loaded();
  const NaviState& s = state();
  for (std::size_t i = 0; i < s.city_maps.size(); ++i) {
    if (s.city_maps[i].map != game.map_key) continue;
    // Chapters are not checked here. If none is available, the opening still plays and
    // goto_chapter then ends the guide.
    start_guide(static_cast<int>(i));
    return true;
  }
  return false;
}

}  // namespace qm::client::navi
