// The player's active quests as the server last listed them, and the
// heads-up column at the right edge of the game screen that shows them with
// a progress ring per quest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "common/message_reader.h"

class CGame;

struct QuestTrackerEntry {
  // 0 a monster or NPC type, 1 enemy players, 2 an item; others draw like 0.
  std::int32_t kind = 0;
  std::int32_t target_id = 0;
  std::string title;
  std::string description;
  std::string target_name;
  std::int32_t count = 0;
  std::int32_t required = 0;
  bool complete = false;
  float shown_progress = 0.0f;
  float flash = 0.0f;
  // Layout cache; laid_out_width -1 asks for a new layout.
  std::string title_line;
  std::string target_line;
  std::string progress_line;
  std::int32_t laid_out_width = -1;
  std::int32_t completed_width = 0;
};

class QuestTracker {
 public:
  static constexpr int kMaxEntries = 10;

  // Replaces the list with the one in the message; a quest seen before keeps
  // its ring where it was and flashes when it gained.
  void set_entries(CGame& game, const qm::common::MessageReader& message);
  void draw(CGame& game);

  const std::vector<QuestTrackerEntry>& entries() const { return entries_; }
  std::uint64_t last_frame_ms() const { return last_frame_ms_; }

 private:
  std::vector<QuestTrackerEntry> entries_;
  std::uint64_t last_frame_ms_ = 0;
};

// count / required, at most 1; 0 when there is no ratio.
float quest_progress_ratio(const QuestTrackerEntry& entry);
// Moves the ring toward the entry's ratio and lets the flash fade, for a
// frame of `dt` seconds.
void animate_quest_entry(QuestTrackerEntry& entry, float dt);

// round(clamp(v, 0, 1) * 255).
int alpha_from_unit(float v);
