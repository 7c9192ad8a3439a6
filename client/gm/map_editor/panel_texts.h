// The fixed texts of a section panel as they are drawn every frame: the
// translation, the font chosen for it and a button's fitted face, kept while
// the fonts and translations stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"

class DialogBox_TesterMenu;

namespace map_editor {

// Texts kept at most; past it they are all made again.
inline constexpr std::size_t kMaxPanelTexts = 48;

// What it hands out is good until its next call.
class PanelTexts {
 public:
  // ui_text(source) with the font draw_label would choose for it in `font`.
  // `source` is one of the program's own texts, known by its address.
  const tester_menu::LabelFace& label(const char* source, int font);
  // ui_text(source) as the face of a button `width` wide.
  const tester_menu::LabelFace& button(const DialogBox_TesterMenu& menu, const char* source,
                                       int width);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const char* source = nullptr;
    int font = 0;
    // -1 for a label.
    int width = -1;
    tester_menu::LabelFace face;
  };
  const Entry* find(const char* source, int font, int width);
  Entry& add();
  std::vector<Entry> entries_;
  std::uint64_t generation_ = 0;
};

// draw_label of a kept label.
void draw_kept_label(const tester_menu::LabelFace& face, int x, int y, std::uint32_t colour,
                     int size);

}  // namespace map_editor
