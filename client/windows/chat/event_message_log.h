// The short notices printed over the world: system answers, warnings,
// pickups. Two lists of six lines, one at the top left, one above the chat
// box; a line shows for five seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/core/game_link.h"
#include "client/ui/clear_placement.h"
#include "client/render/render_types.h"

struct EventLine {
  // 0 for an empty line.
  std::int32_t time_ms = 0;
  std::int32_t colour_code = 0;
  std::string text;
  // 0 for a notice without an item.
  std::int32_t item_id = 0;
};

// Oldest first; the last line is the newest.
struct EventLineList {
  static constexpr int kLines = 6;
  std::array<EventLine, kLines> lines{};

  // Every line moves one up; the newest becomes empty.
  void scroll();
  EventLine& newest() { return lines.back(); }
  const EventLine& newest() const { return lines.back(); }

  const EventLine& operator[](std::size_t i) const { return lines[i]; }
  const EventLine& front() const { return lines.front(); }
  const EventLine& back() const { return lines.back(); }
  auto begin() const { return lines.begin(); }
  auto end() const { return lines.end(); }
  auto rbegin() const { return lines.rbegin(); }
  auto rend() const { return lines.rend(); }
  static constexpr std::size_t size() { return kLines; }
};

// The colour of a notice's colour code.
qm::shared::render::RgbaColor event_message_colour(int colour_code);

class EventMessageLog : public GameLink {
 public:
  static constexpr int kLinesPerList = EventLineList::kLines;
  static constexpr std::uint32_t kShownMs = 5000;
  using List = EventLineList;

  static EventMessageLog& instance();

  // To the list the colour code chooses (10, 30-32 and 40-48 the lower, the
  // rest the upper). Without `allow_repeat` a text equal to the newest line
  // of that same list is dropped. Null is ignored.
  void push(const char* text, std::uint8_t colour_code, bool allow_repeat);
  // A lower-list notice naming an item, drawn with its icon; never dropped.
  void push_item_notice(const char* text, std::uint8_t colour_code, std::int32_t item_id);
  // Always the upper list, never dropped: system and notice chat lines.
  void push_upper(const std::string& text, std::uint8_t colour_code);
  // Every line of both lists whose text equals `from` gets `to`; an empty
  // `from` changes nothing.
  void replace_text(const std::string& from, const std::string& to);
  void clear();

  // Both lists, the skill-in-use line too, at `now` of the common clock.
  void draw(std::uint32_t now) const;

  const List& first() const { return lists_[0]; }
  const List& second() const { return lists_[1]; }
  static bool goes_to_second(std::uint8_t colour_code);

 private:
  // Top of the lower list's oldest line this frame, before the list moves
  // clear of the windows.
  int lower_base_y(std::uint32_t now) const;
  // Where both lists are drawn this frame: each list's first slot and how
  // far right it moved to stay clear of what stands on the screen.
  struct Placement {
    int upper_top = 0;
    int upper_dx = 0;
    int lower_top = 0;
    int lower_dx = 0;
  };
  Placement place_lists(std::uint32_t now, int line_height) const;
  // Written out, not defaulted: clang 14 (the fuzz build's compiler) crashes
  // constant-evaluating the defaulted one for the function-local instance.
  EventMessageLog() {}
  void add(int list, const char* text, std::uint8_t colour_code, std::int32_t item_id);
  void draw_line(const EventLine& line, int x, int y, int line_height) const;
  // The item's picture fitted into the 15-px box at (x, y); false when it
  // has none.
  bool draw_item_icon(std::int32_t item_id, int x, int y) const;
  bool has_item_icon(std::int32_t item_id) const;
  // The shown lines of a list whose first slot is at `top`, as drawn; empty
  // when none shows.
  clear_placement::Rect list_box(int list, int top, std::uint32_t now, int line_height) const;

  std::array<List, 2> lists_{};
};
