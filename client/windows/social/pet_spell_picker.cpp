// The spell picker a Mage pet's CHANGE opens in place of the card and the
// pages: the spells the player knows, 19 rows at a time, with a scroll bar.
#include <algorithm>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/social/pet_draw_kit.h"
#include "client/windows/social/pet_texts.h"

namespace {

using namespace pet_draw;
using qm::shared::render::IntRect;

// Like the other positions here, this is relative to the window's origin: drawing and clicking
// both add x and y, so the two must keep using the same constants.
constexpr IntRect kPanel{8, 96, 344, 359};
constexpr IntRect kClose{326, 100, 22, 18};
constexpr int kRowsTop = 128;
constexpr int kRowHeight = 16;
constexpr int kRowLeft = 12;
constexpr int kRowWidth = 330;
constexpr int kWheelStep = 2;
constexpr int kTrackX = 346;
// Equals 19 rows of 16 pixels, so the track ends level with the last row. A change to kRowHeight
// or kPickerRows needs a new height here.
constexpr int kTrackHeight = 304;
constexpr int kThumbMin = 16;
constexpr RgbaColor kPanelFill = pet_colour(0x0c0b0a, 250);
constexpr RgbaColor kRowHover = pet_colour(0x2a2219, 230);
constexpr RgbaColor kTrack = pet_colour(0x322e28, 200);

// The highest first row that still fills the list: 25 known spells give 6, and 19 or fewer give 0.
// A result of 0 also means that no scroll bar is drawn.
int largest_scroll(int known) { return known >= DialogBox_Pet::kPickerRows + 1 ? known - DialogBox_Pet::kPickerRows : 0; }

}  // namespace

void DialogBox_Pet::draw_spell_picker(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const IntRect panel{x + kPanel.x, y + kPanel.y, kPanel.width, kPanel.height};
  if (renderer != nullptr) {
    renderer->fill_rect(panel.x, panel.y, panel.width, panel.height, &kPanelFill);
    renderer->draw_rect(panel.x, panel.y, panel.width, panel.height, &kFrame, 1);
    renderer->fill_rect(x + 12, y + 119, 336, 1, &kLine);
  }
  text(x + 14, y + 102, format_fields(pet_text::kSelectSpell, {picker_slot + 1}), kGold);
  const IntRect close{x + kClose.x, y + kClose.y, kClose.width, kClose.height};
  draw_skin_button(renderer, close, pet_text::kClear, inside(mx, my, close.x, close.y, close.width, close.height), true,
                   false);

  const std::vector<int> spells = known_spells();
  const int known = static_cast<int>(spells.size());
  const int m = largest_scroll(known);
  auto* input = qm::shared::render::get_input();
  if (input != nullptr && input->get_wheel() != 0 && inside(mx, my, panel.x, panel.y, panel.width, panel.height)) {
    // Only the sign of the wheel counts, so one turn moves two rows however large its value. It is
    // used up only while the pointer is over the panel.
    picker_scroll += input->get_wheel() > 0 ? -kWheelStep : kWheelStep;
    input->reset_wheel();
  }
  // Runs on every draw, not just after a wheel turn, so a list that has become shorter pulls the
  // scroll back into range before it is used as an index.
  picker_scroll = std::clamp(picker_scroll, 0, m);
  if (known == 0) text_centred(x, y + 168, kWidth, pet_text::kNoSpellKnown, kDim);
  for (int r = 0; r < kPickerRows && picker_scroll + r < known; ++r) {
    const int ry = y + kRowsTop + kRowHeight * r;
    // known_spells() lists only ids whose table entry is not null, and none without a game, so
    // this chain needs no test of its own.
    const std::string& name = game->magic_table[static_cast<std::size_t>(spells[static_cast<std::size_t>(picker_scroll + r)])]->name;
    const bool hovered = inside(mx, my, x + kRowLeft, ry, kRowWidth, kRowHeight);
    if (hovered && renderer != nullptr) renderer->fill_rect(x + kRowLeft, ry, kRowWidth, kRowHeight, &kRowHover);
    text(x + 18, ry, name, hovered ? kName : kValue);
  }
  if (m >= 1 && renderer != nullptr) {
    renderer->fill_rect(x + kTrackX, y + kRowsTop, 2, kTrackHeight, &kTrack);
    // With 25 spells the thumb is 19 * 304 / 25 = 231 pixels high, which leaves 73 to travel. At
    // scroll 3 of 6 it starts 73 * 3 / 6 = 36 pixels down the track. The division by m relies on
    // the m >= 1 test above.
    const int thumb = std::max(kPickerRows * kTrackHeight / known, kThumbMin);
    const int top = y + kRowsTop + (kTrackHeight - thumb) * picker_scroll / m;
    renderer->fill_rect(x + kTrackX, top, 2, thumb, &kGold);
  }
}

bool DialogBox_Pet::click_spell_picker(int mx, int my) {
  if (!inside(mx, my, x + kPanel.x, y + kPanel.y, kPanel.width, kPanel.height)) return false;
  if (inside(mx, my, x + kClose.x, y + kClose.y, kClose.width, kClose.height)) {
    picker_slot = -1;
    AudioManager::instance().play_sound(2, 14, 5, 0);
    return true;
  }
  const std::vector<int> spells = known_spells();
  const int known = static_cast<int>(spells.size());
  // The list is built afresh for the click, so the scroll is clamped against its present length;
  // picker_scroll itself is left for the next draw to correct.
  const int scroll = std::clamp(picker_scroll, 0, largest_scroll(known));
  for (int r = 0; r < kPickerRows && scroll + r < known; ++r) {
    const int ry = y + kRowsTop + kRowHeight * r;
    if (!inside(mx, my, x + kRowLeft, ry, kRowWidth, kRowHeight)) continue;
    // Must come before picker_slot is cleared, because the slot is part of the command. send()
    // also plays the click sound, which the close button has to play itself.
    send(pet_action::kSetSpell, picker_slot, spells[static_cast<std::size_t>(scroll + r)]);
    picker_slot = -1;
    return true;
  }
  // A click on the panel that hits no row still counts as taken, so it cannot reach the slot
  // buttons.
  return true;
}
