// The change-password overlay: three boxes, the local checks, the request,
// and the password taken over once the server has accepted it.
#include "client/ui/frontend/change_password.h"

#include <memory>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/login_requests.h"

namespace fe = qm::client::frontend;

namespace qm::client::frontend {

// The checks run in a fixed order and the first failure gives the text; an empty result means that
// the request may go out. A space anywhere in the current password gets the same text as a missing
// one.
std::string password_change_error(const std::string& account, const std::string& current,
                                  const std::string& fresh, const std::string& confirmation) {
  auto has_space = [](const std::string& s) { return s.find(' ') != std::string::npos; };
  if (account.empty()) return "No account loaded.";
  if (current.empty() || has_space(current)) return "Please enter your current password.";
  if (fresh.size() < 8) return "New password must be at least 8 characters.";
  if (has_space(fresh)) return "New password contains invalid characters.";
  if (confirmation != fresh) return "Password confirmation does not match.";
  if (fresh == current) return "New password must be different from current.";
  return {};
}

}  // namespace qm::client::frontend

namespace {

constexpr std::uint16_t kPasswordChanged = 0x0A00;
constexpr std::uint16_t kPasswordRefused = 0x0A01;
constexpr std::uint16_t kPasswordExpired = 0x0A05;

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

bool no_space(const std::string& s) { return s.find(' ') == std::string::npos; }

}  // namespace

void Overlay_ChangePassword::on_initialize() {
  error_text.clear();
  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_rect(0, 0, layout.logical_width, layout.logical_height);
  panel.set_focus_follows_mouse(false);
  panel.set_enter_advances(true);
  panel.set_submit_id(kChangeId);
  panel.set_clipboard(
      [] {
        auto* input = qm::shared::render::get_input();
        return input != nullptr ? input->get_clipboard() : std::string();
      },
      [](const std::string& text) {
        if (auto* input = qm::shared::render::get_input()) input->set_clipboard(text);
      });
  // Centres a 300 by 320 area, and the controls are offset from its corner: boxes 264 wide start
  // at 18, which leaves 18 free on the right too.
  const int x0 = (layout.logical_width - 300) / 2;
  const int y0 = (layout.logical_height - 320) / 2;

  auto make_box = [&](int id, int y, std::function<bool(const std::string&)> rule) {
    auto box = std::make_unique<cc::textbox>(id, cc::rectangle{x0 + 18, y0 + y, 264, 22},
                                             fe::kPasswordBoxLength);
    box->set_password(true);
    box->set_allowed_chars(fe::kPasswordAllowedChars);
    box->set_validator(std::move(rule));
    panel.append_child(std::move(box));
  };
  make_box(kCurrentId, 108, [](const std::string& s) { return !s.empty() && no_space(s); });
  make_box(kNewId, 148, [](const std::string& s) { return s.size() >= 8 && no_space(s); });
  // The rule reads the new-password box whenever it runs and holds the overlay's address for that,
  // so the panel must not outlive the overlay. An empty confirmation fails even while the new box
  // is empty as well.
  make_box(kConfirmId, 188,
           [this](const std::string& s) { return !s.empty() && s == box_text(kNewId); });

  auto change = std::make_unique<cc::button>(kChangeId, cc::rectangle{x0 + 18, y0 + 260, 128, 28});
  change->set_click_feedback(play_click);
  change->set_on_click([this](int) { submit_password_change(); });
  panel.append_child(std::move(change));
  auto cancel = std::make_unique<cc::button>(kCancelId, cc::rectangle{x0 + 154, y0 + 260, 128, 28});
  cancel->set_click_feedback(play_click);
  cancel->set_on_click([](int) { GameModeManager::instance().clear_overlay(); });
  panel.append_child(std::move(cancel));

  install_draw_functions(x0, y0);
  panel.set_focus_order({kCurrentId, kNewId, kConfirmId, kChangeId, kCancelId});
  panel.set_focus(kCurrentId);
  feed_panel_input(panel);
}

// The const_cast lets a const method call find_control on the panel; nothing is changed through
// it. A missing control, or one that is not a textbox, makes dynamic_cast give null and so yields
// an empty string, which the checks refuse.
std::string Overlay_ChangePassword::box_text(int id) const {
  auto* self = const_cast<Overlay_ChangePassword*>(this);
  const auto* box = dynamic_cast<const cc::textbox*>(self->panel.find_control(id));
  return box != nullptr ? box->text() : std::string();
}

// Repeats the tests of password_change_error except the one for the account name, so a rule
// changed in one place must be changed in the other. Submitting still runs the full check.
bool Overlay_ChangePassword::change_enabled() const {
  const std::string current = box_text(kCurrentId);
  const std::string fresh = box_text(kNewId);
  const std::string confirmation = box_text(kConfirmId);
  return !current.empty() && no_space(current) && fresh.size() >= 8 && no_space(fresh) &&
         !confirmation.empty() && confirmation == fresh && current != fresh;
}

void Overlay_ChangePassword::on_update() {
  update_panel(panel);
  const int focus = panel.focused_id();
  // The message goes away when the focus moves to a different text box. Moving on to a button
  // keeps it readable, and so does staying in the same box.
  if (focus != last_focus_id && (focus == kCurrentId || focus == kNewId || focus == kConfirmId)) {
    error_text.clear();
  }
  last_focus_id = focus;
  if (panel.escape_pressed()) game->change_game_mode(0);
}

void Overlay_ChangePassword::submit_password_change() {
  const std::string current = box_text(kCurrentId);
  const std::string fresh = box_text(kNewId);
  const std::string confirmation = box_text(kConfirmId);
  error_text = fe::password_change_error(game->m_account_name, current, fresh, confirmation);
  if (!error_text.empty()) return;
  // The password in use stays until the server has accepted the new one;
  // the request carries what its field can hold, so that is what is kept.
  game->password_change_pending = fresh.substr(0, fe::kPasswordWireLength);
  // The pending password is stored before the request starts, so that on_password_change_reply
  // finds it there.
  const fe::ChangePasswordRequest request =
      fe::build_change_password_request(game->m_account_name, current, fresh, confirmation);
  game->start_login_request(request.data(), request.size(), "41");
}

void CGame::on_password_change_reply(std::uint16_t type) {
  // Other message types return before the swap, so they cannot use up the pending password.
  if (type != kPasswordChanged && type != kPasswordRefused && type != kPasswordExpired) return;
  std::string fresh;
  // Swapping takes the pending password out and leaves that member empty: a refusal or expiry
  // drops it, and a second success message finds nothing and stops at the check below.
  fresh.swap(password_change_pending);
  if (type != kPasswordChanged || fresh.empty()) return;
  m_password = fresh;
  // A remembered password of this account follows, so the next login works.
  ConfigManager& config = ConfigManager::get();
  bool changed = false;
  // Entries with no stored password stay without one, so a change does not start remembering it
  // for an account that had none.
  for (AccountEntry& entry : config.login.accounts) {
    if (entry.acc == m_account_name && !entry.pw.empty()) {
      entry.pw = fresh;
      changed = true;
    }
  }
  // The login settings hold another copy beside the account list, under the same rule; if only one
  // of them followed, the two would disagree.
  if (config.login.account == m_account_name && !config.login.pw.empty()) {
    config.login.pw = fresh;
    changed = true;
  }
  // Saves once after both places, and not at all if neither held a password for this account.
  if (changed) config.save();
}
