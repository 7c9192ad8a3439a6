// The spell book (window 3): the learned spells by circle, by element or by
// a typed search, each row's mana cost coloured by whether it can be cast
// now, a click that casts, a press that picks the spell up for the hotbar,
// and the casting probability of the shown circle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

struct SpellEntry;

class DialogBox_Magic : public IDialogBox {
 public:
  static constexpr int kId = 3;
  static constexpr int kLeft = 497;
  static constexpr int kTop = 57;
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 300;
  // Rows below the header, relative to the window.
  static constexpr int kRowTop = 47;
  static constexpr int kRowHeight = 19;
  static constexpr int kMaxRows = 11;
  static constexpr int kRowLeft = 6;
  static constexpr int kRowRight = 274;
  // A press or cast right of this is left to the window's own drag.
  static constexpr int kRowPressRight = 260;
  static constexpr int kStripTop = 260;
  static constexpr int kStripBottom = 284;

  enum View : std::int32_t { kClassic = 0, kElements = 1, kSearch = 2 };

  explicit DialogBox_Magic(CGame* game);
  ~DialogBox_Magic() override;

  void on_draw() override;
  bool on_click() override;
  int on_press() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // The whole list of the current view in display order (not only the rows
  // shown).
  std::vector<const SpellEntry*> build_spell_list() const;
  // 1..100 for circle 1..10, else 0.
  int casting_probability(int circle) const;
  // Classic, elements, search, classic...; the choice is saved.
  void cycle_view();

  std::int32_t view_mode = kClassic;
  std::int16_t selected_circle = 0;
  std::int32_t selected_element = 3;
  std::string search_text;
  std::uint8_t search_input_active = 0;
  // The first listed spell shown in row 0: the wheel over the rows moves it
  // when a view lists more than the rows hold.
  int first_row = 0;

 private:
  // The list entry under the mouse among the rows shown, or null.
  const SpellEntry* row_under_mouse(const std::vector<const SpellEntry*>& list, int my) const;
  int shown_count(std::size_t listed) const;
  void clamp_first_row(std::size_t listed);
  bool cooling(int spell) const;
  std::uint32_t row_colour(int spell, bool hovered) const;
  int total_intelligence() const;
  void end_search_input();
  void handle_wheel(std::size_t listed, int mx, int my);
  void draw_strip(int mx, int my);
  void draw_search_box();
  int probability_circle(const std::vector<const SpellEntry*>& list) const;
};
