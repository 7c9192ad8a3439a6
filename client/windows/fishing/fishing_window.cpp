/*
 * Shows one catch on offer and turns a press of its button into a single fishing attempt.
 * on_enable copies the offer into the window's fields and raises the fishing flag, and on_disable
 * lowers it again. on_draw works from those fields alone, looking the item up by name on each
 * frame to find its icon and shown name. on_click sends the attempt and then closes the window by
 * its id. Drawing and clicking share the state check and the button rectangle, so both must change
 * together.
 */
#include "client/windows/fishing/fishing_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/effects/character/fishing_state.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/notify/crafting_notices.h"

namespace {

constexpr std::int16_t kLeft = 193;
constexpr std::int16_t kTop = 241;
constexpr std::int16_t kWidth = 263;
constexpr std::int16_t kHeight = 100;
constexpr int kPercentFont = 1;
constexpr int kBrightened = 1;
constexpr char kAttemptColour = 10;
// The item table compares whole name fields.
constexpr std::size_t kItemNameField = 41;
constexpr qm::shared::render::RgbaColor kLabel{220, 222, 226, 255};
constexpr qm::shared::render::RgbaColor kPercent{10, 0, 0, 255};

qm::shared::text::TextStyle plain(const qm::shared::render::RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  return style;
}

}  // namespace

DialogBox_Fishing::DialogBox_Fishing(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kLeft, kTop, kWidth, kHeight);
}

bool DialogBox_Fishing::on_enable(int type, std::int64_t value1, int value2, const char* text) {
  if (enabled) return true;
  value = value2;
  state = static_cast<std::uint8_t>(type);
  probability = static_cast<std::int32_t>(value1);
  if (text != nullptr) {
    // Clearing first and holding back the last byte keeps the name terminated, since strncpy adds
    // no zero when the text fills its limit. A name of 40 characters is kept as its first 31.
    item_name.fill('\0');
    std::strncpy(item_name.data(), text, item_name.size() - 1);
  }
  fishing::set_active(true);
  return true;
}

bool DialogBox_Fishing::on_disable() {
  fishing::set_active(false);
  return true;
}

void DialogBox_Fishing::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  draw_window_body(renderer, x, y, w, h, true);
  if (game == nullptr) return;
  // The lookup compares the whole field, so the bytes after the name must be zero: a name of 4
  // letters is followed by 37 zeros.
  std::array<char, kItemNameField> field{};
  const std::size_t length = std::min(strnlen(item_name.data(), item_name.size() - 1), field.size() - 1);
  std::memcpy(field.data(), item_name.data(), length);
  const std::uint16_t item_id = game->find_item_id_by_name(field.data());
  const std::string shown =
      ItemTextBuilder::instance().item_name_by_id(static_cast<std::int16_t>(item_id)).text;
  if (state != 0) return;

  const CItem* def = game->get_item_config(item_id);
  // An id without a config falls back to display 0 and the non-female drawing; the sprite is still
  // checked for null before it is drawn.
  const std::int16_t display = def != nullptr ? def->display_id : 0;
  const int female = def != nullptr && def->gender == 2 ? 1 : 0;
  const ItemDraw icon = game->get_item_draw(display, 2, female);
  if (icon.sprite != nullptr) icon.sprite->draw(x + 53, y + 35, icon.frame, nullptr);

  const qm::shared::text::TextStyle white = plain({255, 255, 255, 255});
  qm::shared::text::draw_text(0, x + 98, y + 14, shown.c_str(), &white);
  const std::string value_text = "Value: " + std::to_string(value) + " Gold";
  draw_currency_text_colored(game, x + 98, y + 28, value_text.c_str(), kLabel);
  const qm::shared::text::TextStyle label = plain(kLabel);
  qm::shared::text::draw_text(0, x + 97, y + 43, "Probability:", &label);
  qm::shared::text::TextStyle percent = plain(kPercent);
  percent.effect = kBrightened;
  const std::string percent_text = std::to_string(probability) + " %";
  qm::shared::text::draw_text(kPercentFont, x + 157, y + 40, percent_text.c_str(), &percent);

  // The hover test takes offsets inside the window, while the button is drawn at the window's
  // corner plus the same offsets.
  const bool hovered = is_mouse_in(kButtonX, kButtonY, kButtonW, kButtonH);
  draw_skin_button(renderer, {x + kButtonX, y + kButtonY, kButtonW, kButtonH}, "Try Now!", hovered,
                   true, false);
}

bool DialogBox_Fishing::on_click() {
  if (state != 0 || !is_mouse_in(kButtonX, kButtonY, kButtonW, kButtonH)) return false;
  // Only the game is handed over, so the attempt takes nothing from the name, value or chance
  // shown here.
  if (game != nullptr) crafting_notices::send_fish_attempt(*game);
  add_event_message("Attempting to Fish....", kAttemptColour, true);
  disable_dialog(kId);
  AudioManager::instance().play_sound(2, kCastSound, 5, 0);
  return true;
}
