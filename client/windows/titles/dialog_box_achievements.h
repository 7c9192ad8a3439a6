// Window 113: the achievements tab of the character window. Lists the
// character's achievements by category and wears a completed one as title on
// a double click; it also keeps the list and the unlock notices for the whole
// game screen, so the toast and the name plates work while it is closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/windows/character/hosted_tab_window.h"
#include "client/windows/titles/achievement_records.h"

class DialogBox_Achievements : public HostedTabWindow {
 public:
  static constexpr int kId = 113;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr int kCategories = 6;
  static constexpr int kShownRows = 8;
  static constexpr std::uint16_t kWearCommand = 2761;

  explicit DialogBox_Achievements(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_double_click() override;
  void draw_in_host() override;
  bool click_in_host() override;

  // The notices, each given its zeroed record.
  void on_achievement_list(const std::uint8_t* record) { book.on_list(record); }
  void on_achievement_progress(const std::uint8_t* record) { book.on_progress(record); }
  void on_achievement_unlocked(const std::uint8_t* record);
  void on_equipped_title(const std::uint8_t* record) { book.on_equipped(record); }

  // Name plates show a worn achievement with these; null / white when the
  // list does not hold the id.
  const char* title_name(std::uint16_t id) const;
  std::uint32_t title_color(std::uint16_t id) const;

  // Every frame of the game screen, open or not.
  void draw_unlock_toast();
  void draw_icon(int px, int py, std::uint16_t icon, bool dimmed, float opacity = 1.0f) const;

  // The selected category's entries: the unfinished first, each group in
  // list order.
  std::vector<const Achievement*> visible_entries() const;
  const Achievement* row_at(int mx, int my) const;

  AchievementBook book;
  std::int32_t category = 0;
  std::int32_t scroll = 0;

 private:
  void draw_row(const Achievement& e, int k, bool hovered);
};

// The worn achievement's name and colour, for any code that has the game's
// windows; false when there is no achievements window or no such entry.
bool worn_achievement_title(std::uint16_t id, std::string& name, std::uint32_t& argb);
// The achievement the player wears as title, 0 for none.
std::uint16_t worn_achievement_id();
