/*
 * Keeps the tracked quests in step with the server's list and eases their progress rings. A
 * tracker notice reaches set_entries, which rebuilds the whole list but carries ring and flash
 * over from matching old entries; animate_quest_entry then moves both by the time passed.
 */
#include "client/world/hud/quest_tracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/core/game.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/quest_notices.h"

namespace {

constexpr std::size_t kCountAt = 6;
constexpr std::size_t kEntriesAt = 7;
constexpr std::size_t kEntrySize = 184;
// The wire fields are NUL-terminated, so their last byte is never text.
constexpr std::size_t kTitleWidth = 47;
constexpr std::size_t kDescriptionWidth = 127;
constexpr float kRingSpeed = 10.0f;
constexpr float kFlashFade = 2.5f;
constexpr float kRingSnap = 0.0005f;

// The fields fill 184 bytes: kind at 0, target at 1, title at 3, description at 51, counts at 179
// and 181, complete at 183.
QuestTrackerEntry read_entry(const qm::common::MessageReader& m, std::size_t at) {
  QuestTrackerEntry e;
  e.kind = m.i8(at);
  e.target_id = m.i16(at + 1);
  e.title = m.text(at + 3, kTitleWidth);
  e.description = m.text(at + 51, kDescriptionWidth);
  e.count = m.i16(at + 179);
  e.required = m.i16(at + 181);
  e.complete = m.u8(at + 183) != 0;
  return e;
}

}  // namespace

float quest_progress_ratio(const QuestTrackerEntry& entry) {
  if (entry.required <= 0) return 0.0f;
  return std::min(static_cast<float>(entry.count) / static_cast<float>(entry.required), 1.0f);
}

void animate_quest_entry(QuestTrackerEntry& entry, float dt) {
  const float target = quest_progress_ratio(entry);
  // Covers a share of the remaining gap: 16% for dt 0.016. The cap at 1 keeps a long frame from
  // overshooting.
  entry.shown_progress += (target - entry.shown_progress) * std::min(kRingSpeed * dt, 1.0f);
  if (std::fabs(target - entry.shown_progress) < kRingSnap) entry.shown_progress = target;
  // A full flash fades in 0.4 seconds.
  entry.flash = std::max(entry.flash - kFlashFade * dt, 0.0f);
}

int alpha_from_unit(float v) {
  // Written as a negation so that NaN also gives 0.
  if (!(v > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(v, 1.0f) * 255.0f));
}

void QuestTracker::set_entries(CGame& game, const qm::common::MessageReader& message) {
  std::vector<QuestTrackerEntry> old = std::move(entries_);
  entries_.clear();
  // A negative count becomes an empty list.
  const int count = std::clamp<int>(message.i8(kCountAt), 0, kMaxEntries);
  entries_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::size_t at = kEntriesAt + kEntrySize * static_cast<std::size_t>(i);
    // An entry the message does not hold in full is not listed.
    if (!message.has(at, kEntrySize)) break;
    QuestTrackerEntry entry = read_entry(message, at);
    entry.target_name = game.quest_target_name(entry);
    const auto same = std::find_if(old.begin(), old.end(), [&](const QuestTrackerEntry& o) {
      return o.kind == entry.kind && o.target_id == entry.target_id && o.title == entry.title;
    });
    // A new quest starts at its real progress, without sweeping up from zero or flashing.
    if (same == old.end()) {
      entry.shown_progress = quest_progress_ratio(entry);
      entry.flash = 0.0f;
    } else {
      entry.shown_progress = same->shown_progress;
      const bool gained = entry.count > same->count || (entry.complete && !same->complete);
      entry.flash = gained ? 1.0f : same->flash;
    }
    entries_.push_back(std::move(entry));
  }
}

void notify_quest_tracker(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  if (sub_code == quest_notices::kTrackerList) game.quest_tracker.set_entries(game, message);
}
