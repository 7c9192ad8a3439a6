#include "client/ui/frontend/create_account.h"

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/front_end_form.h"
#include "client/ui/frontend/front_end_video.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/ui/frontend/login_look/login_scene.h"

namespace {

namespace fe = qm::client::frontend;
using qm::shared::render::RgbaColor;

constexpr int kBackdropSprite = 54;
constexpr std::uint8_t kModeResult = 14;
constexpr std::uint8_t kModeLogin = 8;

struct BoxSpec {
  int id;
  int y;
  int max_length;
  std::string_view allowed;
  bool password;
  const char* icon;
  float icon_scale;
  const char* placeholder;
};
constexpr BoxSpec kBoxes[] = {
    {Screen_CreateAccount::kAccountBox, 182, fe::kNameBoxLength, fe::kAccountTypingChars, false,
     "sprites/login/icon_user.png", 1.0f, "Account"},
    {Screen_CreateAccount::kPasswordBox, 211, fe::kNameBoxLength, fe::kAccountTypingChars, true,
     "sprites/login/icon_lock.png", 0.7734375f, "Password"},
    {Screen_CreateAccount::kConfirmBox, 240, fe::kNameBoxLength, fe::kAccountTypingChars, true,
     "sprites/login/icon_lock.png", 0.7734375f, "Confirm"},
    {Screen_CreateAccount::kEmailBox, 269, fe::kEmailBoxLength, fe::kEmailTypingChars, false,
     "sprites/login/icon_mail.png", 1.0f, "Email"},
};

struct ReplyCode {
  std::uint16_t type;
  const char* code;
};
constexpr ReplyCode kReplies[] = {{0x0F18, "54"}, {0x0F19, "05"}, {0x0F1A, "06"}};

const std::string kEmpty;

}  // namespace

Screen_CreateAccount::~Screen_CreateAccount() {
  video_.close();
  root_.destroy_children();
}

const std::string& Screen_CreateAccount::box_text(int id) const {
  const auto* box = static_cast<const cc::textbox*>(const_cast<cc::panel&>(root_).find_control(id));
  return box != nullptr ? box->text() : kEmpty;
}

bool Screen_CreateAccount::box_valid(int id) const {
  const std::string& text = box_text(id);
  switch (id) {
    case kAccountBox:
    case kPasswordBox: return fe::is_letters_and_digits(text);
    case kConfirmBox: return !text.empty() && text == box_text(kPasswordBox);
    case kEmailBox: return fe::is_plausible_email(text);
    default: return false;
  }
}

void Screen_CreateAccount::on_initialize() {
  const auto& screen = qm::shared::render::get_screen_layout();
  root_.set_size(screen.logical_width, screen.logical_height);
  root_.set_focus_follows_mouse(false);
  root_.set_enter_advances(true);
  root_.set_submit_id(kCreateButton);
  fe::use_system_clipboard(root_);
  for (const BoxSpec& box_spec : kBoxes) {
    const int id = box_spec.id;
    fe::add_textbox(root_, id, {51, box_spec.y, 155, 22}, box_spec.max_length, box_spec.allowed, box_spec.password,
                    [this, id](const std::string&) { return box_valid(id); });
  }
  fe::add_button(root_, kCreateButton, {30, 300, 180, 40}, [this](int) { submit(); });
  fe::add_button(root_, kClearButton, {30, 348, 90, 16}, [this](int) { clear_form(); });
  fe::add_button(root_, kCancelButton, {120, 348, 90, 16}, [this](int) {
    if (game != nullptr) game->change_game_mode(kModeLogin);
  });
  fe::add_button(root_, kMusicControl, music_slider_rect(), nullptr);
  for (int id = kAccountBox; id <= kMusicControl; ++id) {
    root_.find_control(id)->set_on_draw([this](const cc::control& c) { draw_control(c); });
  }
  root_.set_focus_order({1, 2, 3, 4, 5, 6, 7, 8});
  root_.set_focus(kAccountBox);
  video_ready_ = !login_background_ready() && video_.open(fe::kFrontEndVideo);
  video_start_ = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

void Screen_CreateAccount::on_update() {
  update_panel(root_);
  if (root_.escape_pressed() && game != nullptr) game->change_game_mode(kModeLogin);
}

bool Screen_CreateAccount::submit() {
  for (int id : {kAccountBox, kPasswordBox, kConfirmBox, kEmailBox}) {
    if (!box_valid(id)) return false;
  }
  if (game == nullptr) return false;
  game->m_account_name = box_text(kAccountBox);
  game->m_password = box_text(kPasswordBox);
  const fe::CreateAccountRequest request = fe::build_create_account_request(
      game->m_account_name, game->m_password, box_text(kEmailBox));
  game->start_login_request(request.data(), request.size(), "01");
  return true;
}

void Screen_CreateAccount::clear_form() {
  for (const BoxSpec& box_spec : kBoxes) {
    if (auto* box = static_cast<cc::textbox*>(root_.find_control(box_spec.id))) fe::clear_box(*box);
  }
  root_.set_focus(kAccountBox);
}

bool Screen_CreateAccount::on_login_response(std::uint16_t type, const std::uint8_t*) {
  for (const ReplyCode& reply : kReplies) {
    if (reply.type != type || game == nullptr) continue;
    game->set_login_result_code(reply.code);
    game->change_game_mode(kModeResult);
    return true;
  }
  return false;
}

std::vector<std::string> Screen_CreateAccount::hint_lines() const {
  switch (root_.focused_id()) {
    case kAccountBox: return {"Enter your account ID.", "( Only letters and numbers )"};
    case kPasswordBox: return {"Enter your account password."};
    case kConfirmBox: return {"Confirm the password."};
    case kEmailBox:
      return {"Enter your E-mail address.", "You should enter a correct E-mail address",
              "to confirm the account owner."};
    case kCreateButton: {
      if (box_text(kAccountBox).empty()) return {"Please insert the account name."};
      if (box_text(kPasswordBox).empty()) return {"Please insert the password."};
      if (box_text(kConfirmBox).empty()) return {"Please confirm the password."};
      if (!fe::is_plausible_email(box_text(kEmailBox))) return {"Please enter the E-Mail address."};
      if (!fe::is_letters_and_digits(box_text(kAccountBox))) {
        return {"The account has special characters."};
      }
      if (!fe::is_letters_and_digits(box_text(kPasswordBox))) {
        return {"The password has special characters.", "Please enter a new password."};
      }
      if (box_text(kPasswordBox) != box_text(kConfirmBox)) {
        return {"Password and pass-confirm missmatch.", "Please enter your password and pass-",
                "confirm to be the same."};
      }
      return {"Create an account with your input."};
    }
    case kClearButton: return {"Clear all."};
    case kCancelButton: return {"Back to main menu."};
    default: return {"Only letters and numbers"};
  }
}

void Screen_CreateAccount::on_render() {
  if (video_ready_) {
    fe::draw_background_video(video_,
                              static_cast<std::uint32_t>(qm::shared::get_time_ms()) - video_start_);
  } else if (!draw_login_background()) {
    draw_ui_sprite(kBackdropSprite, 0, 0, 0, true, 0);
  }
  draw_login_bottom_bar();
  draw_login_panel_shade(320);
  draw_login_tab_title(30, 150, 180, "Create Account");
  root_.draw();
  qm::shared::text::TextStyle style;
  style.size = 11;
  style.effect = 5;
  style.color = RgbaColor{230, 190, 110, 255};
  int y = 374;
  for (const std::string& line : hint_lines()) {
    qm::shared::text::draw_text_in_rect(-4, 30, y, 280, 15, line.c_str(), &style, 4);
    y += 15;
  }
  draw_version_banner(false);
}

void Screen_CreateAccount::draw_control(const cc::control& c) const {
  const cc::rectangle r = c.screen_rect();
  for (const BoxSpec& box_spec : kBoxes) {
    if (box_spec.id != c.id()) continue;
    draw_login_input_field({30, r.y, 180, r.h}, static_cast<const cc::textbox&>(c),
                           box_spec.icon, box_spec.icon_scale, box_spec.placeholder, box_spec.id == kEmailBox);
    return;
  }
  switch (c.id()) {
    case kCreateButton:
      draw_login_button(r, "Create", c.is_highlighted(), c.is_held(),
                        box_valid(kAccountBox) && box_valid(kPasswordBox) &&
                            box_valid(kConfirmBox) && box_valid(kEmailBox));
      break;
    case kClearButton: draw_login_label(r, "Clear", c.is_highlighted()); break;
    case kCancelButton: draw_login_label(r, "Cancel", c.is_highlighted()); break;
    case kMusicControl: draw_music_slider(c.is_highlighted(), c.is_held()); break;
    default: break;
  }
}
