// The guide's idle reminders: when one may show (quiet windows, pauses after
// damage, spacing between reminders) and which one, built from the quest
// list, the unspent points and the achievements window.
#include "client/windows/tutorial/reminders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/options/tr.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/hud/quest_tracker.h"
#include "client/world/player/player_record.h"

namespace qm::client::navi {
namespace {

// A UTF-8 character is at most four bytes: backing off further would only
// mean the bytes are no UTF-8, and then any cut is as good.
constexpr int kMaxContinuationBytes = 3;

// The clock is cut to 32 bits. Spans are taken by unsigned subtraction, which stays right across
// the wrap as long as the span is under about 49 days.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The window includes its start and excludes its end: with since 1000, from 20000 and to 24000 it
// holds while now is 21000 to 24999.
bool elapsed_between(std::uint32_t now, std::uint32_t since, std::uint32_t from, std::uint32_t to) {
  const std::uint32_t d = now - since;
  return d >= from && d < to;
}

const DialogBox_Achievements* achievements_window() {
  DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr
             ? dynamic_cast<const DialogBox_Achievements*>(dialogs->get_dialog(DialogBox_Achievements::kId))
             : nullptr;
}

// The unfinished achievement nearest to unlocking above 60 %; the earlier one
// on a tie.
const Achievement* near_achievement() {
  const DialogBox_Achievements* window = achievements_window();
  if (window == nullptr) return nullptr;
  // Points into the window's own list, so the result must be used before that list changes;
  // build_reminder reads it at once.
  const Achievement* best = nullptr;
  std::uint64_t best_percent = 0;
  for (const Achievement& a : window->book.list) {
    // Both numbers are positive past this line, so the division and the casts to unsigned below
    // are sound.
    if (a.completed != 0 || a.goal <= 0 || a.progress <= 0) continue;
    // Wide enough that a large server count cannot wrap the product.
    const std::uint64_t percent =
        static_cast<std::uint64_t>(a.progress) * 100u / static_cast<std::uint64_t>(a.goal);
    // Percentages are rounded down: 121 of 200 gives 60 and is not near, 122 of 200 gives 61 and
    // is. Progress at or past the goal is left out even without the completed mark, so the "%d
    // more" of the text is at least 1.
    if (percent <= kNearAchievementAbovePercent || percent >= kNearAchievementBelowPercent) continue;
    if (best == nullptr || percent > best_percent) {
      best = &a;
      best_percent = percent;
    }
  }
  return best;
}

// The text is cut here, before reminder_tick compares it with the last one shown, so both sides of
// that comparison are cut alike. An empty text gives a reminder without a key.
Reminder made(std::string text, const char* key) {
  text = cut_reminder_text(std::move(text));
  if (text.empty()) return {};
  return {std::move(text), key};
}

}  // namespace

std::string cut_reminder_text(std::string text) {
  const std::size_t limit = kReminderBufferBytes - 1;
  if (text.size() <= limit) return text;
  // text[cut] is the first byte dropped. If it continues a character, the cut would split that
  // character, so the cut moves back to the lead byte: a three-byte character at 218 to 220 moves
  // it from 219 to 218.
  std::size_t cut = limit;
  for (int back = 0; back < kMaxContinuationBytes && cut > 0; ++back) {
    if ((static_cast<unsigned char>(text[cut]) & 0xC0u) != 0x80u) break;
    --cut;
  }
  if ((static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) cut = limit;
  text.resize(cut);
  return text;
}

// The order is the priority, and the first match is final: if reminder_tick then holds that text
// back as a repeat, no later kind is tried in its place.
Reminder build_reminder(const CGame& game) {
  const std::vector<QuestTrackerEntry>& quests = game.quest_tracker.entries();
  const auto done = std::find_if(quests.begin(), quests.end(), [](const QuestTrackerEntry& q) { return q.complete; });
  if (done != quests.end()) return made(fill_tr_pattern(kRemQuestDoneText, done->title.c_str()), kRemQuestDoneKey);
  if (game.player != nullptr && game.player->stat_points >= 1) {
    return made(fill_tr_pattern(kRemPointsText, static_cast<int>(game.player->stat_points)), kRemPointsKey);
  }
  if (const Achievement* a = near_achievement()) {
    return made(fill_tr_pattern(kRemAchText, static_cast<int>(a->goal - a->progress), a->name.c_str()), kRemAchKey);
  }
  // Entries that require nothing have no "%d of %d" to show. A count of 0 still qualifies.
  const auto half = std::find_if(quests.begin(), quests.end(),
                                 [](const QuestTrackerEntry& q) { return !q.complete && q.required > 0; });
  if (half != quests.end()) {
    return made(fill_tr_pattern(kRemQuestHalfText, half->title.c_str(), static_cast<int>(half->count),
                                static_cast<int>(half->required)),
                kRemQuestHalfKey);
  }
  return {};
}

void reminder_tick(CGame& game) {
  NaviState& s = state();
  if (!(ConfigManager::get().display.navi_enabled && s.progress_known && s.finished)) {
    // The NPC menu help writes to the same note_text, so the note is cleared only when no help is
    // using it.
    if (s.menu_help_id.empty()) s.note_text.clear();
    return;
  }
  const std::uint32_t now = now_ms();
  // Runs before the returns below, so damage taken while a note is up still starts the pause.
  // Holding a target restarts it every frame.
  if (game.player != nullptr) {
    const std::int32_t hp = game.player->hp;
    if (s.last_hp >= 0 && hp < s.last_hp) s.last_hurt_ms = now;
    s.last_hp = hp;
    if (game.target_object_id != 0) s.last_hurt_ms = now;
  }

  // While a note is up no new reminder is looked for. A menu-help note is left to its owner; a
  // reminder goes after 8 seconds, or later if voice_ms plus its tail is longer.
  if (!s.note_text.empty()) {
    if (!s.menu_help_id.empty()) return;
    if (now - s.note_shown_ms >= std::max(kReminderNoteMinMs, s.voice_ms + kReminderVoiceTailMs)) {
      s.note_key.clear();
      s.note_text.clear();
    }
    return;
  }

  if (s.minimized) return;
  // Stamped only while it is 0, so under this function the idle window is one stretch of four
  // seconds and does not come round again.
  if (s.idle_since_ms == 0) s.idle_since_ms = now;
  if (game.map_key != s.reminder_last_map) {
    // The first map seen is where the idle window runs, not a change.
    if (!s.reminder_last_map.empty()) s.map_change_ms = now;
    s.reminder_last_map = game.map_key;
  }
  if (s.last_hurt_ms != 0 && now - s.last_hurt_ms < kHurtPauseMs) return;
  // The comparison includes the limit, so the next reminder may come from 600000 ms on, ten
  // minutes after the last.
  if (s.last_reminder_ms != 0 && now - s.last_reminder_ms <= kReminderSpacingMs) return;
  const bool idle_window = elapsed_between(now, s.idle_since_ms, kIdleWindowFromMs, kIdleWindowToMs);
  const bool map_window =
      s.map_change_ms != 0 && elapsed_between(now, s.map_change_ms, kMapWindowFromMs, kMapWindowToMs);
  if (!idle_window && !map_window) return;

  Reminder reminder = build_reminder(game);
  if (reminder.text.empty()) return;
  if (reminder.text == s.last_reminder_text && now - s.last_same_ms <= kSameTextPauseMs) return;
  s.note_text = reminder.text;
  s.note_key = reminder.key;
  play_voice(reminder.key);
  // The note's time does not follow the voice line.
  s.voice_ms = 0;
  s.note_shown_ms = now;
  s.last_reminder_ms = now;
  s.last_same_ms = now;
  s.step_start_ms = now;
  // Moved from last, because the note took its copy of the text above.
  s.last_reminder_text = std::move(reminder.text);
}

}  // namespace qm::client::navi
