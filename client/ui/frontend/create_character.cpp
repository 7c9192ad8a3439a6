// The character creation screen: choices, pickers, the request and its reply.
#include "client/ui/frontend/create_character.h"

#include <algorithm>
#include <memory>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/static_data/balance_formulas.h"
#include "client/core/static_data/derived_stats.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/wire_read.h"

namespace qm::client::frontend {

bool is_valid_character_name(const std::string& name) {
  if (name.size() < 3) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
  });
}

int wrap_choice(int value, int minimum, int maximum, int delta) {
  const int span = maximum - minimum + 1;
  if (span <= 0) return minimum;
  // A value outside the range (a stray server default) still lands inside.
  const int offset = ((value - minimum + delta) % span + span) % span;
  return offset + minimum;
}

int picker_arrow_hit(const PickerRow& row, int mouse_x, int mouse_y) {
  if (mouse_y < row.y + 3 || mouse_y >= row.y + 23) return 0;
  if (mouse_x >= 109 && mouse_x <= 130) return -1;
  if (mouse_x >= 175 && mouse_x <= 196) return 1;
  return 0;
}

int swatch_hit(int mouse_x, int mouse_y) {
  int hit = -1;
  for (int i = 0; i < kSwatchCount; ++i) {
    const int x = swatch_x(i);
    const int y = swatch_y(i);
    if (mouse_x >= x && mouse_x < x + kSwatchWidth && mouse_y >= y && mouse_y < y + kSwatchHeight) {
      hit = i;
    }
  }
  return hit;
}

std::string choice_text(int choice, int value) {
  switch (choice) {
    case kChoiceGender: return value == 2 ? "Female" : "Male";
    case kChoiceSkin: return std::to_string(value) + " / 3";
    case kChoiceHairStyle:
      if (value == 2) return "Bald";
      return std::to_string(value + 1) + " / 8";
    case kChoiceUnderwear: return std::to_string(value + 1) + " / 8";
    default: return std::to_string(value);
  }
}

void randomise_choices(NewCharacterChoices& choices, std::int32_t base_stat) {
  using qm::shared::rand_value;
  choices[kChoiceGender] = static_cast<std::uint8_t>(rand_value() % 2 + 1);
  choices[kChoiceSkin] = static_cast<std::uint8_t>(rand_value() % 3 + 1);
  choices[kChoiceHairStyle] = static_cast<std::uint8_t>(rand_value() % 8);
  choices[kChoiceHairColour] = static_cast<std::uint8_t>(rand_value() % 16 + kFirstHairColour);
  choices[kChoiceUnderwear] = static_cast<std::uint8_t>(rand_value() % 8);
  for (std::size_t i = kChoiceStats; i < choices.size(); ++i) {
    choices[i] = static_cast<std::uint8_t>(base_stat & 0xFF);
  }
}

Vitals creation_vitals(const BalanceFormulas& formulas, const NewCharacterChoices& choices) {
  if (!formulas.has_formula("max_hp")) return {};
  auto stat = [&](int i) {
    return static_cast<double>(static_cast<std::int8_t>(choices[std::size_t(kChoiceStats + i)]));
  };
  using namespace qm::client::stats;
  Vitals v;
  v.hp = formulas.evaluate("max_hp", make_max_hp_vars(stat(1), 1, stat(0), 0));
  v.mp = formulas.evaluate("max_mp", make_max_mp_vars(stat(4), 0, 1, stat(3), 0));
  v.sp = formulas.evaluate("max_sp", make_max_sp_vars(stat(0), 0, 1));
  return v;
}

}  // namespace qm::client::frontend

namespace fe = qm::client::frontend;

namespace {

constexpr std::uint8_t kModeSelect = 10;
constexpr std::uint8_t kModeResult = 14;

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

}  // namespace

void Screen_CreateNewCharacter::on_initialize() {
  fe::randomise_choices(game->new_character_choices, game->server_config_base_stat);

  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(cc::rectangle{0, 0, layout.logical_width, layout.logical_height});
  panel.set_focus_follows_mouse(false);
  panel.set_enter_advances(false);
  panel.set_clipboard(
      [] {
        auto* input = qm::shared::render::get_input();
        return input != nullptr ? input->get_clipboard() : std::string();
      },
      [](const std::string& text) {
        if (auto* input = qm::shared::render::get_input()) input->set_clipboard(text);
      });

  auto name = std::make_unique<cc::textbox>(kNameBoxId, cc::rectangle{603, 98, 174, 24},
                                            fe::kNameMaxLength);
  name->set_allowed_chars(fe::kNameAllowedChars);
  name->set_validator(fe::is_valid_character_name);
  panel.append_child(std::move(name));

  auto create = std::make_unique<cc::button>(kCreateId, cc::rectangle{252, 536, 142, 30});
  create->set_click_feedback(play_click);
  create->set_on_click([this](int) { send_create_request(); });
  panel.append_child(std::move(create));

  auto cancel = std::make_unique<cc::button>(kCancelId, cc::rectangle{406, 536, 142, 30});
  cancel->set_click_feedback(play_click);
  cancel->set_on_click([this](int) { game->change_game_mode(kModeSelect); });
  panel.append_child(std::move(cancel));

  install_draw_functions();
  panel.set_focus_order({kNameBoxId, kCreateId, kCancelId});
  panel.set_focus(kNameBoxId);
  feed_panel_input(panel);
}

bool Screen_CreateNewCharacter::name_valid() const {
  auto* self = const_cast<Screen_CreateNewCharacter*>(this);
  const auto* box = dynamic_cast<const cc::textbox*>(self->panel.find_control(kNameBoxId));
  return box != nullptr && fe::is_valid_character_name(box->text());
}

void Screen_CreateNewCharacter::on_update() {
  game->update_front_background();
  update_panel(panel);
  if (panel.escape_pressed()) {
    game->change_game_mode(kModeSelect);
    return;
  }
  auto* input = qm::shared::render::get_input();
  if (input == nullptr || !input->was_mouse_pressed(0)) return;
  handle_picker_click(scaled_mouse_x(), scaled_mouse_y());
}

void Screen_CreateNewCharacter::handle_picker_click(int x, int y) {
  auto& choices = game->new_character_choices;
  for (const fe::PickerRow& row : fe::kPickerRows) {
    const int delta = fe::picker_arrow_hit(row, x, y);
    if (delta == 0) continue;
    auto& value = choices[std::size_t(row.choice)];
    value = static_cast<std::uint8_t>(
        fe::wrap_choice(static_cast<std::int8_t>(value), row.minimum, row.maximum, delta));
    play_click();
  }
  const int swatch = fe::swatch_hit(x, y);
  if (swatch >= 0) {
    choices[fe::kChoiceHairColour] = static_cast<std::uint8_t>(fe::kFirstHairColour + swatch);
    play_click();
  }
}

void Screen_CreateNewCharacter::send_create_request() {
  if (!name_valid()) return;
  const auto* box = dynamic_cast<const cc::textbox*>(panel.find_control(kNameBoxId));
  game->new_character_name = box->text();
  const fe::CreateCharacterRequest request = fe::build_create_character_request(
      game->new_character_name, game->m_account_name, game->m_password, game->world_name,
      game->new_character_choices);
  game->start_login_request(request.data(), request.size(), "22");
}

bool Screen_CreateNewCharacter::on_login_response(std::uint16_t type, const std::uint8_t* bytes) {
  switch (type) {
    case 0x0F1C:
      if (fe::apply_character_created(*game, game->character_list, bytes,
                                      game->m_last_login_msg_size)) {
        game->change_game_mode(kModeResult);
      }
      return true;
    case 0x0F1D:
      game->set_result_code("28");
      game->change_game_mode(kModeResult);
      return true;
    case 0x0F1E:
      game->set_result_code("29");
      game->change_game_mode(kModeResult);
      return true;
    default:
      return false;
  }
}
