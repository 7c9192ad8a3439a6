#include "client/windows/magic/dialog_box_magic.h"

#include <cstdio>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/render_types.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

constexpr float kHeaderHeight = 27.0f;
constexpr int kPanelAlpha = 204;
constexpr int kMagicTable = 1;
constexpr int kHeldSpell = 3;
constexpr int kRowFont = 1;
constexpr int kRowTextSize = 10;
constexpr int kRowTextLeft = 12;
constexpr int kRowRight = 274;
constexpr int kCentred = 5;
constexpr const char* kTitle = "MAGICS";
constexpr const char* kNothingLearned = "You have not learned any magic.";

constexpr qm::shared::render::RgbaColor kRowColour{0x44, 0xB8, 0xCC, 0xFF};
constexpr qm::shared::render::RgbaColor kRowHoverColour{0xFF, 0xFF, 0xFF, 0xFF};
constexpr qm::shared::render::RgbaColor kEmptyColour{0x78, 0x82, 0x8C, 0xC8};

}  // namespace

DialogBox_Magic::DialogBox_Magic(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kLeft, kTop, kWidth, kHeight);
  close_on_right_click = true;
}

std::vector<int> DialogBox_Magic::build_spell_list() const {
  std::vector<int> out;
  // The record the magic notices write to.
  const CPlayer* record = game != nullptr ? game->player : nullptr;
  if (record == nullptr) return out;
  for (std::size_t id = 0; id < record->spells_known.size() && id < game->magic_table.size(); ++id) {
    if (record->spells_known[id] == 0 || game->magic_table[id] == nullptr) continue;
    out.push_back(static_cast<int>(id));
    if (out.size() == kMaxRows) break;
  }
  return out;
}

int DialogBox_Magic::row_at(int my, int rows) const {
  if (my < kRowTop) return -1;
  const int row = (my - kRowTop) / kRowHeight;
  return row < rows && row < kMaxRows ? row : -1;
}

void DialogBox_Magic::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr || game == nullptr || !game->ensure_config_table(kMagicTable)) return;
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  const qm::shared::render::IntRect button = window_close_button_rect(w, kHeaderHeight);
  const bool close_hovered =
      mx >= button.x && mx < button.x + button.width && my >= button.y && my < button.y + button.height;
  draw_window_body(renderer, x, y, kWidth, kHeight, false);
  draw_skin_panel(renderer, x + 3, y + 27, 274, 270, kPanelAlpha);
  draw_window_header(renderer, x, y, kWidth, kTitle, close_hovered, kHeaderHeight, true, nullptr);

  const std::vector<int> spells = build_spell_list();
  if (spells.empty()) {
    qm::shared::text::TextStyle style;
    style.color = kEmptyColour;
    style.size = 11;
    qm::shared::text::draw_text_in_rect(0, x + 4, y + 67, 272, 12, kNothingLearned, &style, kCentred);
    return;
  }
  for (std::size_t k = 0; k < spells.size(); ++k) {
    const int row_y = y + kRowTop + kRowHeight * static_cast<int>(k);
    const int local_top = kRowTop + kRowHeight * static_cast<int>(k);
    const bool hovered = mx >= kRowLeft && mx <= kRowRight && my >= local_top && my < local_top + kRowHeight;
    qm::shared::text::TextStyle style;
    style.color = hovered ? kRowHoverColour : kRowColour;
    style.size = kRowTextSize;
    const CMagic& magic = *game->magic_table[static_cast<std::size_t>(spells[k])];
    qm::shared::text::draw_text(kRowFont, x + kRowTextLeft, row_y + 2, magic.name.c_str(), &style);
  }
}

bool DialogBox_Magic::on_click() {
  const qm::shared::render::IntRect button = window_close_button_rect(w, kHeaderHeight);
  if (is_mouse_in(button.x, button.y, button.width, button.height)) {
    AudioManager::instance().play_sound(2, 14, 5, 0);
    close();
    return true;
  }
  return false;
}

int DialogBox_Magic::on_press() {
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  if (mx < kRowLeft || mx > kRowPressRight) return 0;
  const std::vector<int> spells = build_spell_list();
  const int row = row_at(my, static_cast<int>(spells.size()));
  if (row < 0) return 0;
  // Picked up at its own point: the ghost centres on the mouse anyway.
  mouse_cursor::select(kHeldSpell, spells[static_cast<std::size_t>(row)], 0, 0);
  return 1;
}
