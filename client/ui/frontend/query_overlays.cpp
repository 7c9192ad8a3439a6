// The force-login and delete-character questions.
#include "client/ui/frontend/query_overlays.h"

#include <algorithm>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"

namespace fe = qm::client::frontend;
using cc::Rgba;

namespace qm::client::frontend {

// `slot` is 1-based, so 1 reads slots[0]. Zero has to be refused before the subtraction, which
// would otherwise wrap to a huge index. A record with an empty name gives the same result as no
// record.
std::string delete_slot_name(const CharacterSlots& slots, std::uint16_t slot) {
  if (slot == 0 || slot > slots.size()) return {};
  const auto& info = slots[std::size_t(slot) - 1];
  return info != nullptr ? info->name : std::string();
}

// For display only: send_delete_request takes the raw name, so the "(unknown)" text never ends up
// in a request.
std::string delete_question_label(const CharacterSlots& slots, std::uint16_t slot) {
  std::string name = delete_slot_name(slots, slot);
  return name.empty() ? std::string("(unknown)") : name;
}

}  // namespace qm::client::frontend

namespace {

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }
void play_question() { AudioManager::instance().play_sound(2, 25, 0, 0); }
// Cut to 32 bits. Elapsed times are unsigned differences, which stay right when the counter wraps
// between the two readings.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }
qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// The panel starts at (0, 0) and spans the logical screen, so the child buttons can be given plain
// screen coordinates.
void size_to_screen(cc::panel& panel) {
  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(0, 0, layout.logical_width, layout.logical_height);
  panel.set_focus_follows_mouse(false);
}

// Keyboard focus lights a button just as the mouse does, so two buttons can be lit at once: the
// focused one and the one under the cursor.
bool active(const cc::control& c) { return c.is_hovered() || c.is_focused() || c.is_held(); }

}  // namespace

// --- Force login -----------------------------------------------------------

void Overlay_QueryForceLogin::on_initialize() {
  opened_ms = now_ms();
  play_question();
  // on_render asks for the same sprite position each frame, and the button offsets here are
  // measured from it. Change the sprite or frame in one place and the buttons no longer sit on the
  // picture.
  const ScreenPoint at = centre_ui_sprite(63, 2);
  size_to_screen(panel);
  auto yes = std::make_unique<cc::button>(kYesId, cc::rectangle{at.x + 38, at.y + 114, 74, 20});
  yes->set_click_feedback(play_click);
  yes->set_on_click([this](int) { send_forced_enter(); });
  // The raw pointer is taken before std::move hands the button to the panel. The draw callback
  // that captures it belongs to that same button, so the pointer is good whenever the button draws
  // itself.
  cc::button* yes_ptr = yes.get();
  yes->set_on_draw([this, yes_ptr](const cc::control&) {
    const cc::rectangle r = yes_ptr->screen_rect();
    draw_ui_sprite(71, r.x, r.y, active(*yes_ptr) ? 19 : 18, false, 0);
  });
  panel.append_child(std::move(yes));
  auto no = std::make_unique<cc::button>(kNoId, cc::rectangle{at.x + 208, at.y + 114, 74, 20});
  no->set_click_feedback(play_click);
  no->set_on_click([](int) { GameModeManager::instance().clear_overlay(); });
  cc::button* no_ptr = no.get();
  no->set_on_draw([this, no_ptr](const cc::control&) {
    const cc::rectangle r = no_ptr->screen_rect();
    draw_ui_sprite(71, r.x, r.y, active(*no_ptr) ? 3 : 2, false, 0);
  });
  panel.append_child(std::move(no));
  panel.set_focus_order({kYesId, kNoId});
  // Focus starts on No, the answer that sends nothing.
  panel.set_focus(kNoId);
  feed_panel_input(panel);
}

void Overlay_QueryForceLogin::on_update() {
  update_panel(panel);
  // Read after update_panel, so it reflects this frame's input. Escape does the same as the No
  // button.
  if (panel.escape_pressed()) GameModeManager::instance().clear_overlay();
}

void Overlay_QueryForceLogin::on_render() {
  const auto& layout = qm::shared::render::get_screen_layout();
  // The darkening waits until the question has been up for 600 ms. A start of 0xFFFFFF00 and a
  // present time of 0x100 still give 512 ms.
  if (now_ms() - opened_ms >= 600) {
    cc::fill(0, 0, layout.logical_width - 1, layout.logical_height - 1, Rgba{0, 0, 0, 128});
  }
  const ScreenPoint at = centre_ui_sprite(63, 2);
  draw_ui_sprite(63, at.x, at.y, 2, false, 0);
  cc::text_at(1, at.x + 96, at.y + 30, "Character on Use", Rgba{58, 0, 0, 255}, 0, 1);
  draw_text_centered(at.x + 16, at.x + 291, at.y + 65, "Character in Use", Rgba{0, 0, 0, 255});
  draw_text_centered(at.x + 16, at.x + 291, at.y + 85, "Account in use. Would you",
                     Rgba{0, 0, 0, 255});
  // The buttons come after the box sprite and the text, since they lie on top of the box.
  panel.draw();
  game->draw_version_status();
}

// Rebuilds the enter request from the values that Screen_SelectCharacter::send_enter_request left
// in `game`; only the entry type differs. The character name, map and level there must therefore
// still belong to the attempt being repeated.
void Overlay_QueryForceLogin::send_forced_enter() {
  // The same word carries the 1-based slot while the delete question is up, so its meaning depends
  // on which request is being prepared.
  game->login_request_word = fe::kEnterTypeForced;
  fe::EnterFields fields;
  fields.character_name = game->m_character_name;
  fields.map_name = game->character_map_name;
  fields.account = game->m_account_name;
  fields.password = game->m_password;
  fields.level = game->character_level;
  fields.world = game->world_name;
  const fe::EnterRequest request = fe::build_enter_request(game->login_request_word, fields);
  game->start_login_request(request.data(), request.size(), "33");
}

// --- Delete character --------------------------------------------------------

namespace {

// Shared look of the DELETE and CANCEL buttons: when active, the fill turns gold and the label
// dark. Without a renderer only the label is drawn.
void draw_card_button(const cc::control& c, const char* label) {
  const cc::rectangle r = c.screen_rect();
  const bool on = active(c);
  if (auto* ren = renderer()) {
    const Rgba body = on ? Rgba{200, 168, 55, 220} : Rgba{60, 50, 25, 180};
    const Rgba edge{80, 60, 30, 220};
    const Rgba shine{255, 255, 255, 35};
    ren->fill_round_rect(r.x, r.y, r.w, r.h, 5, &body);
    ren->draw_round_rect(r.x, r.y, r.w, r.h, 5, &edge, 2);
    // Inset at both ends so the highlight stays clear of the rounded corners.
    ren->draw_line(r.x + 3, r.y + 1, r.x + r.w - 4, r.y + 1, &shine, false);
  }
  cc::text_in(0, r.x, r.y + (r.h - 12) / 2, r.w, 12, label,
              on ? Rgba{20, 20, 24, 255} : Rgba{200, 168, 55, 255}, 0, 1);
}

}  // namespace

void Overlay_QueryDeleteCharacter::on_initialize() {
  opened_ms = now_ms();
  play_question();
  size_to_screen(panel);
  const auto& layout = qm::shared::render::get_screen_layout();
  // Same 380 x 210 centring as on_render, which must change together with this. Across the card
  // the buttons take 51 + 130 + 18 + 130 + 51 = 380, and the offset of 166 puts them 12 pixels
  // into the lower strip that starts at 154.
  const int bx = (layout.logical_width - 380) / 2;
  const int by = (layout.logical_height - 210) / 2 + 166;
  auto del = std::make_unique<cc::button>(kDeleteId, cc::rectangle{bx + 51, by, 130, 32});
  del->set_click_feedback(play_click);
  del->set_on_click([this](int) { send_delete_request(); });
  del->set_on_draw([](const cc::control& c) { draw_card_button(c, "DELETE"); });
  panel.append_child(std::move(del));
  auto cancel = std::make_unique<cc::button>(kCancelId, cc::rectangle{bx + 199, by, 130, 32});
  cancel->set_click_feedback(play_click);
  cancel->set_on_click([](int) { GameModeManager::instance().clear_overlay(); });
  cancel->set_on_draw([](const cc::control& c) { draw_card_button(c, "CANCEL"); });
  panel.append_child(std::move(cancel));
  panel.set_focus_order({kDeleteId, kCancelId});
  // Focus starts on CANCEL because the other answer cannot be taken back.
  panel.set_focus(kCancelId);
  feed_panel_input(panel);
}

void Overlay_QueryDeleteCharacter::on_update() {
  update_panel(panel);
  if (panel.escape_pressed()) GameModeManager::instance().clear_overlay();
}

void Overlay_QueryDeleteCharacter::on_render() {
  const auto& layout = qm::shared::render::get_screen_layout();
  const int x = (layout.logical_width - 380) / 2;
  const int y = (layout.logical_height - 210) / 2;
  const std::uint32_t t = now_ms() - opened_ms;
  // The shade deepens over the first 200 ms: at 50 ms it is 40, at 100 ms 80, and at 300 ms the
  // computed 240 is cut to 160.
  const int dim = static_cast<int>(std::min<std::uint32_t>(160, t * 160 / 200));
  cc::fill(0, 0, layout.logical_width, layout.logical_height,
           Rgba{0, 0, 0, static_cast<std::uint8_t>(dim)});
  if (auto* r = renderer()) {
    // Six nested outlines around the card, each one pixel further in. The first is 392 x 222 at x
    // - 6 with alpha 32, the last 382 x 212 at x - 1 with alpha 12, so they end right at the
    // card's edge.
    for (int k = 0; k < 6; ++k) {
      const Rgba glow{80, 60, 30, static_cast<std::uint8_t>(32 - 4 * k)};
      r->draw_round_rect(x - 6 + k, y - 6 + k, 392 - 2 * k, 222 - 2 * k, 16 - k, &glow, 1);
    }
    const Rgba body{0, 0, 0, 200};
    const Rgba edge{80, 60, 30, 220};
    const Rgba shine{255, 255, 255, 35};
    r->fill_round_rect(x, y, 380, 210, 8, &body);
    cc::fill(x + 1, y + 1, 378, 37, Rgba{35, 35, 40, 230});
    cc::fill(x + 1, y + 154, 378, 55, Rgba{15, 15, 18, 220});
    r->draw_round_rect(x, y, 380, 210, 8, &edge, 1);
    r->draw_line(x + 1, y + 1, x + 378, y + 1, &shine, false);
    r->draw_line(x, y + 38, x + 379, y + 38, &edge, false);
    r->draw_line(x, y + 154, x + 379, y + 154, &edge, false);
    const Rgba box{0, 0, 0, 90};
    const Rgba gold{138, 111, 26, 180};
    r->fill_round_rect(x + 30, y + 56, 320, 38, 4, &box);
    r->draw_round_rect(x + 30, y + 56, 320, 38, 4, &gold, 1);
  }
  cc::text_in(0, x, y + 14, 380, 12, "DELETE CHARACTER", Rgba{200, 168, 55, 255}, 0, 1);
  cc::fill(x + 130, y + 30, 120, 1, Rgba{138, 111, 26, 180});
  cc::text_at(0, x + 44, y + 70, "Character:", Rgba{170, 165, 160, 255}, 0);
  // Looked up again each frame, so the shown name follows the character list if it changes while
  // the question is open.
  const std::string name = fe::delete_question_label(game->character_list, game->login_request_word);
  cc::text_in(0, x + 130, y + 70, 210, 12, name.c_str(), Rgba{200, 168, 55, 255}, 0, 0);
  cc::text_in(0, x, y + 108, 380, 12, "This action cannot be undone.", Rgba{230, 230, 230, 255}, 0,
              1);
  panel.draw();
  game->draw_version_status();
}

// The slot is resolved again at the click instead of reusing the drawn name, so a slot that has
// become empty since the last frame is caught here.
void Overlay_QueryDeleteCharacter::send_delete_request() {
  const std::string name = fe::delete_slot_name(game->character_list, game->login_request_word);
  if (name.empty()) {
    // No character there: a request naming nobody would only be refused.
    GameModeManager::instance().clear_overlay();
    return;
  }
  const fe::DeleteRequest request =
      fe::build_delete_request(game->login_request_word, name, game->m_account_name,
                               game->m_password, game->world_name);
  // `request` is a local buffer, so its bytes are valid only for the length of this call.
  game->start_login_request(request.data(), request.size(), "33");
}
