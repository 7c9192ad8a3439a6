// The MODS page: what the worn equipment adds up to, in two-column sections,
// scrolled by the wheel when the slaying section makes it taller than the
// window.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/windows/titles/equipment_modifiers.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kHeader{212, 166, 74, 255};
constexpr RgbaColor kRule{84, 70, 52, 217};
constexpr RgbaColor kLabel{172, 178, 186, 255};
constexpr RgbaColor kValue{74, 204, 217, 255};
constexpr RgbaColor kZero{100, 100, 110, 255};
constexpr RgbaColor kTrack{50, 46, 40, 200};
constexpr RgbaColor kThumb{212, 166, 74, 220};
// The visible part of the page, relative to the window's corner. Scrolling, clipping and the
// scroll bar all measure against these two values.
constexpr int kViewTop = 64;
constexpr int kViewHeight = 421;
constexpr int kWheelStep = 32;
constexpr std::uint8_t kRight = 2;

// One label and value pair. The column is 0 for left or 1 for right, and the line counts 16 pixel
// rows below the section's header.
struct Row {
  const char* label;
  int value;  // index into the summary
  int column;
  int line;
  bool percent;
};

constexpr std::array<Row, 12> kCombat{{{"Phys. Hit Ratio", 0, 0, 0, false},
                                       {"Defense Ratio", 7, 1, 0, false},
                                       {"Magic Hit Ratio", 1, 0, 1, false},
                                       {"Hitting Prob", 2, 0, 2, false},
                                       {"Magic Resistance", 8, 1, 2, false},
                                       {"Phys. Absorption", 9, 0, 3, true},
                                       {"Magic Absorption", 10, 1, 3, true},
                                       {"Crush chance", 3, 0, 4, true},
                                       {"Crush damage", 4, 1, 4, true},
                                       {"Physical Damage", 5, 0, 5, false},
                                       {"Lucky Survival", 11, 1, 5, true},
                                       {"Magical Damage", 6, 0, 6, false}}};
constexpr std::array<const char*, 6> kElements{"Earth", "Air", "Fire", "Water", "Holy", "Unholy"};
constexpr std::array<Row, 10> kMisc{{{"HP Recovery", 24, 0, 0, true},
                                     {"Attack Speed", 30, 1, 0, true},
                                     {"MP Recovery", 25, 0, 1, true},
                                     {"Mana Save", 31, 1, 1, true},
                                     {"SP Recovery", 26, 0, 2, true},
                                     {"Mana Convert", 32, 1, 2, true},
                                     {"Experience", 27, 0, 3, true},
                                     {"Weight Reduc", 33, 1, 3, true},
                                     {"Gold", 28, 0, 4, true},
                                     {"Poison Resist", 29, 0, 5, true}}};
// Indexed by family number in the slaying loop, so it needs a name for each of the
// kSlayingFamilies values, in the same order.
constexpr std::array<const char*, 9> kFamilies{"Slimes", "Demons", "Dragons", "Orcs",   "Golems",
                                               "Plants", "Giants", "Undead",  "Mystics"};

// One line of font 0, through the window drawing kit.
void text_at(int x, int y, const std::string& text, const RgbaColor& colour, int size = 0) {
  window_drawing::draw_text_colored(x, y, text.c_str(), colour, size);
}

}  // namespace

// Negative numbers bring their own sign and the rest get a plus, so 5 as a percentage reads "+5%"
// and zero reads "+0".
std::string mods_value_text(int value, bool percent) {
  std::string out = value < 0 ? std::to_string(value) : "+" + std::to_string(value);
  if (percent) out.push_back('%');
  return out;
}

// Has to agree with the offsets in draw_mods_page. The last Misc line ends at 284 + 6 * 16 = 380,
// and slaying rows start at 408 with two values to a row, an odd one taking a row of its own. Nine
// values give 408 + 5 * 16 = 488.
int mods_content_height(int slaying_values) {
  return slaying_values == 0 ? 380 : 408 + ((slaying_values + 1) / 2) * 16;
}

// Recomputes the modifiers on each draw and also handles the wheel here, before anything is
// placed, so a scroll step shows in the same frame.
void DialogBox_Character::draw_mods_page() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr || game == nullptr) return;
  const EquipmentModifiers mods = compute_equipment_modifiers(*game);
  const auto& v = mods.values;
  int slaying = 0;
  for (int i = 0; i < EquipmentModifiers::kSlayingFamilies; ++i) {
    slaying += v[static_cast<std::size_t>(EquipmentModifiers::kFirstSlaying + i)] != 0 ? 1 : 0;
  }
  const int content = mods_content_height(slaying);
  // How far the page can move. The fixed sections fit in the view, so without slaying values this
  // is 0. With all nine it is 488 - 421 = 67.
  const int largest = slaying == 0 ? 0 : std::max(0, content - kViewHeight);
  auto* input = qm::shared::render::get_input();
  // The wheel is read when the page can scroll and the mouse is over the view; otherwise its
  // movement is left unread. Resetting it stops the same movement from being applied again, and
  // its size does not matter, just its sign.
  if (largest > 0 && input != nullptr && mouse_in(8, kViewTop, 344, kViewHeight)) {
    const int wheel = input->get_wheel();
    if (wheel != 0) {
      mods_scroll += wheel > 0 ? -kWheelStep : kWheelStep;
      input->reset_wheel();
    }
  }
  // Runs even without wheel movement, because taking off an item can shorten the page and leave
  // the old offset past the new end.
  mods_scroll = std::clamp(mods_scroll, 0, largest);

  renderer->fill_rect(x + 180, y + kViewTop, 1, std::min(kViewHeight, content), &kRule);
  // Rows scrolled partly out of view are cut off here. The matching pop_scissor comes after the
  // last row, so a return added in between would leave the clip in place for later drawing.
  renderer->push_scissor(x + 8, y + kViewTop, 344, kViewHeight);
  const int columns[2] = {x + 8, x + 186};
  // Top of the content after scrolling. Section offsets below are added to it, which moves the
  // whole page together.
  const int y0 = y + kViewTop - mods_scroll;
  const auto header = [&](int column, int top, const char* text) {
    text_at(columns[column] + 2, top, text, kHeader);
    renderer->fill_rect(columns[column], top + 17, 166, 1, &kRule);
  };
  // Draws the label from the left and the value in a 164 pixel box over the same line. A zero
  // value is still listed, but in grey.
  const auto row = [&](int column, int rows_top, int line, const std::string& label, int value, bool percent) {
    const int ry = rows_top + 16 * line;
    text_at(columns[column] + 2, ry, label, kLabel);
    qm::shared::text::TextStyle style;
    style.color = value != 0 ? kValue : kZero;
    const std::string shown = mods_value_text(value, percent);
    qm::shared::text::draw_text_in_rect(0, columns[column], ry, 164, 16, shown.c_str(), &style, kRight);
  };
  header(0, y0, "Combat Offensive");
  header(1, y0, "Combat Defensive");
  for (const Row& r : kCombat) row(r.column, y0 + 20, r.line, r.label, v[static_cast<std::size_t>(r.value)], r.percent);
  header(0, y0 + 140, "Elemental Damage");
  header(1, y0 + 140, "Elemental Absorption");
  // The summary keeps the two elemental groups one after the other, damage at 12 to 17 and
  // absorption at 18 to 23, both in the order of kElements.
  for (int i = 0; i < 6; ++i) {
    row(0, y0 + 160, i, kElements[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(12 + i)], true);
    row(1, y0 + 160, i, kElements[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(18 + i)], true);
  }
  header(0, y0 + 264, "Modifiers");
  header(1, y0 + 264, "Misc");
  for (const Row& r : kMisc) row(r.column, y0 + 284, r.line, r.label, v[static_cast<std::size_t>(r.value)], r.percent);
  if (slaying > 0) {
    header(0, y0 + 388, "Slaying");
    // Counts the families actually shown, so zero ones leave no gap. If families 1, 4 and 7 have
    // values, they get k 0, 1 and 2: left, right, then left on the next row.
    int k = 0;
    for (int i = 0; i < EquipmentModifiers::kSlayingFamilies; ++i) {
      const int value = v[static_cast<std::size_t>(EquipmentModifiers::kFirstSlaying + i)];
      if (value == 0) continue;
      row(k % 2, y0 + 408, k / 2, std::string("vs ") + kFamilies[static_cast<std::size_t>(i)], value, false);
      ++k;
    }
  }
  renderer->pop_scissor();
  // Being inside this test also protects the division by largest below.
  if (largest > 0) {
    renderer->fill_rect(x + 354, y + kViewTop, 2, kViewHeight, &kTrack);
    // The thumb takes the share of the track that the view has of the content, at least 20 pixels.
    // For a content of 488 it is 421 * 421 / 488 = 363, leaving 58 to travel. Multiplying by the
    // scroll before dividing keeps integer precision, and at the full scroll of 67 the thumb ends
    // exactly at the bottom.
    const int thumb = std::max(20, kViewHeight * kViewHeight / content);
    renderer->fill_rect(x + 354, y + kViewTop + (kViewHeight - thumb) * mods_scroll / largest, 2, thumb, &kThumb);
  }
}
