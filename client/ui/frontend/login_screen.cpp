#include "client/ui/frontend/login_screen.h"
#include "client/ui/frontend/update_check.h"

#include <algorithm>
#include <utility>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/front_end_form.h"
#include "client/ui/frontend/front_end_video.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/ui/frontend/login_look/login_scene.h"
#include "client/windows/options/sys_menu_window.h"
#include "platform/process.h"

namespace {

using qm::shared::render::RgbaColor;
namespace fe = qm::client::frontend;

constexpr int kKeyF12 = 123;
constexpr int kKeyEscape = 27;
constexpr std::uint8_t kModeLoginResult = 14;
constexpr int kLoginBackdropSprite = 53;
constexpr int kRowHeight = 18;

int g_form_x = 0;
int g_form_y = 0;
std::function<bool(const std::string&)> g_link_opener;

bool open_link(const std::string& url) {
  if (g_link_opener) return g_link_opener(url);
  return platform::open_url(url);
}

struct FormRect {
  int id;
  cc::rectangle r;
};
constexpr FormRect kFormRects[] = {
    {Screen_Login::kAccountBox, {51, 228, 141, 22}},
    {Screen_Login::kPasswordBox, {51, 257, 155, 22}},
    {Screen_Login::kRememberAccount, {32, 286, 150, 15}},
    {Screen_Login::kRememberPassword, {32, 301, 150, 15}},
    {Screen_Login::kLoginButton, {30, 322, 180, 40}},
};
constexpr cc::rectangle kListToggleRect{192, 229, 17, 20};
constexpr int kBottomBarIds[kLoginMenuItemCount] = {
    Screen_Login::kCreateAccountButton, Screen_Login::kOptionsButton,
    Screen_Login::kCommunityLink, Screen_Login::kWebsiteLink, Screen_Login::kExitButton};

cc::rectangle at_form(const cc::rectangle& r) {
  return {r.x + g_form_x, r.y + g_form_y, r.w, r.h};
}

cc::rectangle form_rect_of(int id) {
  for (const FormRect& f : kFormRects) {
    if (f.id == id) return at_form(f.r);
  }
  return {};
}

const std::vector<AccountEntry>& remembered() { return ConfigManager::get().login.accounts; }

int remembered_count() {
  return std::min(static_cast<int>(remembered().size()), Screen_Login::kListRows);
}

bool in_rect(int px, int py, const cc::rectangle& r) {
  return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

void draw_text_box(const cc::control& c, int field_x, const char* icon, float icon_scale,
                   const char* placeholder) {
  const cc::rectangle r = c.screen_rect();
  draw_login_input_field({field_x + g_form_x, r.y, 180, r.h}, static_cast<const cc::textbox&>(c),
                         icon, icon_scale, placeholder, false);
}

}  // namespace

int Screen_Login::form_x() { return g_form_x; }
int Screen_Login::form_y() { return g_form_y; }
void Screen_Login::set_link_opener(std::function<bool(const std::string&)> opener) {
  g_link_opener = std::move(opener);
}

Screen_Login::Screen_Login(CGame* owner) : IGameScreen(owner) {}

Screen_Login::~Screen_Login() {
  options_window_.reset();
  video_.close();
  root_.destroy_children();
}

bool Screen_Login::options_open() const { return options_window_ && options_window_->enabled; }

bool Screen_Login::boxes_valid() const {
  auto& self = const_cast<cc::panel&>(root_);
  const auto* account = static_cast<const cc::textbox*>(self.find_control(kAccountBox));
  const auto* password = static_cast<const cc::textbox*>(self.find_control(kPasswordBox));
  return account != nullptr && password != nullptr && fe::is_letters_and_digits(account->text()) &&
         fe::is_usable_password(password->text());
}

void Screen_Login::build_controls() {
  const auto* r = kFormRects;
  fe::add_textbox(root_, kAccountBox, at_form(r[0].r), fe::kNameBoxLength, fe::kAccountTypingChars,
                  false, [](const std::string& t) { return fe::is_letters_and_digits(t); });
  fe::add_textbox(root_, kPasswordBox, at_form(r[1].r), fe::kNameBoxLength,
                  fe::kAccountTypingChars, true,
                  [](const std::string& t) { return fe::is_usable_password(t); });
  fe::add_button(root_, kListToggle, at_form(kListToggleRect), [this](int) {
    list_open_ = !list_open_;
    layout_account_list();
  });
  for (int i = 0; i < kListRows; ++i) {
    fe::add_button(root_, kFirstListRow + i, {}, [this, i](int) { pick_entry(i); })
        ->set_visible(false);
    fe::add_button(root_, kFirstRowRemove + i, {}, [this, i](int) { forget_entry(i); })
        ->set_visible(false);
  }
  fe::add_button(root_, kRememberAccount, form_rect_of(kRememberAccount), [](int) {
    ConfigManager& config = ConfigManager::get();
    const bool was_on = config.login.remember;
    config.set_remember_account(!was_on);
    if (was_on) config.set_account("");
  });
  fe::add_button(root_, kRememberPassword, form_rect_of(kRememberPassword), [](int) {
    ConfigManager& config = ConfigManager::get();
    config.set_remember_password(!config.login.remember_pw);
  });
  fe::add_button(root_, kLoginButton, form_rect_of(kLoginButton), [this](int) { submit_login(); });
  for (int i = 0; i < kLoginMenuItemCount; ++i) {
    const int id = kBottomBarIds[i];
    fe::add_button(root_, id, login_menu_buttons_layout(i), [this](int clicked) {
      const ConfigManager& config = ConfigManager::get();
      switch (clicked) {
        case kCreateAccountButton:
          if (game != nullptr) game->change_game_mode(7);
          break;
        case kOptionsButton: open_options(); break;
        case kCommunityLink: open_link(config.login.communityUrl); break;
        case kWebsiteLink: open_link(config.login.websiteUrl); break;
        case kExitButton:
          if (game != nullptr) game->change_game_mode(255);
          break;
        default: break;
      }
    });
  }
  fe::add_button(root_, kMusicControl, music_slider_rect(), nullptr);
  fe::add_button(root_, kVersionText, version_text_rect(), nullptr);
  fe::add_button(root_, kUpdateLink, update_link_rect(),
                 [](int) { fe::launch_launcher_and_close(); })
      ->set_visible(login_update_check_state());
  std::vector<int> ids;
  for (int id = kAccountBox; id <= kUpdateLink; ++id) ids.push_back(id);
  for (int i = 0; i < kListRows; ++i) {
    ids.push_back(kFirstListRow + i);
    ids.push_back(kFirstRowRemove + i);
  }
  for (int id : ids) {
    cc::control* c = root_.find_control(id);
    if (c != nullptr) c->set_on_draw([this](const cc::control& drawn) { draw_control(drawn); });
  }
}

void Screen_Login::on_initialize() {
  const auto& screen = qm::shared::render::get_screen_layout();
  root_.set_size(screen.logical_width, screen.logical_height);
  root_.set_focus_follows_mouse(false);
  root_.set_enter_advances(true);
  root_.set_submit_id(kLoginButton);
  fe::use_system_clipboard(root_);
  build_controls();
  root_.set_focus_order({kAccountBox, kPasswordBox, kLoginButton, kRememberAccount,
                         kRememberPassword, kExitButton, kMusicControl, kCreateAccountButton,
                         kOptionsButton, kCommunityLink, kWebsiteLink});
  root_.set_focus(kAccountBox);

  const ConfigManager& config = ConfigManager::get();
  auto* account = static_cast<cc::textbox*>(root_.find_control(kAccountBox));
  auto* password = static_cast<cc::textbox*>(root_.find_control(kPasswordBox));
  if (config.login.remember && !config.login.account.empty()) {
    fe::fill_box(*account, config.login.account);
    root_.set_focus(kPasswordBox);
  }
  if (config.login.remember_pw && !config.login.pw.empty()) {
    fe::fill_box(*password, config.login.pw);
    root_.set_focus(kLoginButton);
  }
  video_ready_ = !login_background_ready() && video_.open(fe::kFrontEndVideo);
  video_start_ = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  AudioManager::instance().play_menu_music();
  layout_account_list();

  if (game != nullptr && game->m_auto_login && !game->m_account_name.empty()) {
    game->m_auto_login = false;
    fe::fill_box(*account, game->m_account_name);
    fe::fill_box(*password, game->m_password);
    submit_login();
  }
}

void Screen_Login::layout_account_list() {
  const int count = remembered_count();
  if (count == 0) list_open_ = false;
  for (int i = 0; i < kListRows; ++i) {
    const bool shown = list_open_ && i < count;
    cc::control* row = root_.find_control(kFirstListRow + i);
    cc::control* remove = root_.find_control(kFirstRowRemove + i);
    if (row != nullptr) {
      row->set_rect(at_form({31, 253 + kRowHeight * i, 165, kRowHeight}));
      row->set_visible(shown);
    }
    if (remove != nullptr) {
      remove->set_rect(at_form({196, 253 + kRowHeight * i, 13, kRowHeight}));
      remove->set_visible(shown);
    }
  }
  if (cc::control* toggle = root_.find_control(kListToggle)) {
    toggle->set_rect(at_form(kListToggleRect));
    toggle->set_visible(count > 0);
  }
  for (int id : {kPasswordBox, kRememberAccount, kRememberPassword, kLoginButton}) {
    if (cc::control* c = root_.find_control(id)) c->set_visible(!list_open_);
  }
}

void Screen_Login::pick_entry(int index) {
  if (index < 0 || index >= remembered_count()) return;
  const AccountEntry entry = remembered()[static_cast<std::size_t>(index)];
  fe::fill_box(*static_cast<cc::textbox*>(root_.find_control(kAccountBox)), entry.acc);
  fe::fill_box(*static_cast<cc::textbox*>(root_.find_control(kPasswordBox)), entry.pw);
  list_open_ = false;
  layout_account_list();
  root_.set_focus(entry.pw.empty() ? kPasswordBox : kAccountBox);
}

void Screen_Login::forget_entry(int index) {
  if (index < 0 || index >= remembered_count()) return;
  const std::string account = remembered()[static_cast<std::size_t>(index)].acc;
  ConfigManager::get().forget_account(account);
  if (remembered().empty()) list_open_ = false;
  layout_account_list();
}

bool Screen_Login::submit_login() {
  if (game == nullptr) return false;
  if (!boxes_valid()) {
    // A request the server would refuse is not sent; the card says which box
    // to mend instead of the button doing nothing.
    const auto* account = static_cast<cc::textbox*>(root_.find_control(kAccountBox));
    const bool account_ok = account != nullptr && fe::is_letters_and_digits(account->text());
    game->set_login_result_code(account_ok ? "1F" : "1E");
    game->change_game_mode(kModeLoginResult);
    return false;
  }
  const std::string account =
      static_cast<cc::textbox*>(root_.find_control(kAccountBox))->text();
  const std::string password =
      static_cast<cc::textbox*>(root_.find_control(kPasswordBox))->text();
  game->m_account_name = account;
  game->m_password = password;
  ConfigManager& config = ConfigManager::get();
  if (config.login.remember) config.set_account(account);
  if (config.login.remember_pw) config.set_password(password);
  config.remember_account(account, password);
  const fe::LoginRequest request = fe::build_login_request(account, password, game->world_name);
  game->start_login_request(request.data(), request.size(), "11");
  start_login_scene_transition(0);
  return true;
}

void Screen_Login::open_options() {
  if (!options_window_) options_window_ = std::make_unique<DialogBox_SysMenu>(game);
  if (options_window_->on_enable(0, 0, 0, nullptr)) options_window_->enabled = true;
  options_press_ = false;
}

bool Screen_Login::on_login_response(std::uint16_t type, const std::uint8_t* bytes) {
  return game != nullptr && game->on_front_end_response(type, bytes);
}

bool Screen_Login::update_options_window() {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input != nullptr &&
      (input->was_key_pressed(kKeyF12) || (options_open() && input->was_key_pressed(kKeyEscape)))) {
    if (options_open()) {
      options_window_->enabled = false;
    } else {
      open_options();
    }
  }
  if (!options_open()) return false;
  options_window_->on_update();
  if (input != nullptr) {
    const int mx = scaled_mouse_x();
    const int my = scaled_mouse_y();
    if (input->was_mouse_pressed(0)) {
      options_press_ = options_window_->contains(mx, my);
      if (options_press_) options_window_->on_press();
    }
    if (input->was_mouse_released(0)) {
      if (options_press_ && options_window_->contains(mx, my)) options_window_->on_click();
      options_press_ = false;
    }
  }
  for (int i = 0; i < kLoginMenuItemCount; ++i) {
    if (cc::control* c = root_.find_control(kBottomBarIds[i])) c->set_rect(login_menu_buttons_layout(i));
  }
  if (cc::control* c = root_.find_control(kMusicControl)) c->set_rect(music_slider_rect());
  feed_panel_input(root_);
  return true;
}

void Screen_Login::drag_form() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || input->is_suppressed()) {
    dragging_ = false;
    return;
  }
  const int mx = input->get_mouse_x();
  const int my = input->get_mouse_y();
  if (input->was_mouse_pressed(0) && in_rect(mx, my, at_form({30, 196, 180, 32}))) {
    dragging_ = true;
    grab_x_ = mx - g_form_x;
    grab_y_ = my - g_form_y;
  }
  if (!dragging_) return;
  if (!input->is_mouse_down(0)) {
    dragging_ = false;
    return;
  }
  const int nx = mx - grab_x_;
  const int ny = my - grab_y_;
  if (nx == g_form_x && ny == g_form_y) return;
  g_form_x = nx;
  g_form_y = ny;
  for (const FormRect& f : kFormRects) {
    if (cc::control* c = root_.find_control(f.id)) c->set_rect(at_form(f.r));
  }
  layout_account_list();
}

void Screen_Login::close_list_on_outside_press() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (!list_open_ || input == nullptr || input->is_suppressed() || !input->was_mouse_pressed(0)) {
    return;
  }
  const int mx = input->get_mouse_x();
  const int my = input->get_mouse_y();
  const cc::rectangle list = at_form({30, 252, 180, std::max(remembered_count(), 1) * kRowHeight + 2});
  if (in_rect(mx, my, list) || in_rect(mx, my, at_form(kListToggleRect))) return;
  list_open_ = false;
  layout_account_list();
}

void Screen_Login::on_update() {
  if (update_options_window()) return;
  drag_form();
  close_list_on_outside_press();
  if (cc::control* c = root_.find_control(kVersionText)) c->set_rect(version_text_rect());
  if (cc::control* c = root_.find_control(kUpdateLink)) {
    c->set_rect(update_link_rect());
    c->set_visible(login_update_check_state());
  }
  update_panel(root_);
}

void Screen_Login::on_render() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (video_ready_) {
    fe::draw_background_video(video_,
                              static_cast<std::uint32_t>(qm::shared::get_time_ms()) - video_start_);
  } else if (!draw_login_background()) {
    draw_ui_sprite(kLoginBackdropSprite, 0, 0, 0, true, 0);
  }
  draw_login_bottom_bar();
  draw_login_panel_shade(g_form_x + 320);
  draw_login_tab_title(g_form_x + 30, g_form_y + 196, 180, "Authentication");
  const int count = remembered_count();
  if (list_open_ && count > 0 && renderer != nullptr) {
    const cc::rectangle list = at_form({30, 252, 180, count * kRowHeight + 2});
    const RgbaColor body{8, 12, 22, 255};
    const RgbaColor edge{200, 160, 80, 200};
    renderer->fill_rect(list.x, list.y, list.w, list.h, &body);
    renderer->draw_rect(list.x, list.y, list.w, list.h, &edge, 1);
  }
  root_.draw();
  if (options_open() && renderer != nullptr) {
    const auto& screen = qm::shared::render::get_screen_layout();
    const RgbaColor dim{0, 0, 0, 120};
    renderer->fill_rect(0, 0, screen.logical_width, screen.logical_height, &dim);
    RecolorScope themed(window_uses_theme_colours(kSysMenuWindowId));
    options_window_->on_draw();
  }
}

void Screen_Login::draw_control(const cc::control& c) const {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  const cc::rectangle r = c.screen_rect();
  const int id = c.id();
  qm::shared::text::TextStyle style;
  style.size = 11;
  if (id == kAccountBox) {
    draw_text_box(c, 30, "sprites/login/icon_user.png", 1.0f, "Account");
  } else if (id == kPasswordBox) {
    draw_text_box(c, 30, "sprites/login/icon_lock.png", 0.7734375f, "Password");
  } else if (id == kListToggle) {
    const int s = r.h - 8;
    const RgbaColor tint = c.is_highlighted() || list_open_ ? RgbaColor{255, 255, 255, 255}
                                                           : RgbaColor{215, 215, 215, 255};
    const float fs = static_cast<float>(s);
    draw_login_icon("sprites/login/icon_caret.png", static_cast<float>(r.x + r.w - s - 5),
                    static_cast<float>(list_open_ ? r.y + 4 + s : r.y + 4), fs, list_open_ ? -fs : fs,
                    tint);
  } else if (id >= kFirstListRow && id < kFirstListRow + kListRows) {
    const int i = id - kFirstListRow;
    const int count = remembered_count();
    if (i >= count || renderer == nullptr) return;
    if (c.is_highlighted()) {
      const RgbaColor upper{80, 55, 18, 190};
      const RgbaColor lower{50, 35, 10, 215};
      renderer->fill_rect(r.x, r.y, r.w + 13, r.h / 2, &upper);
      renderer->fill_rect(r.x, r.y + r.h / 2, r.w + 13, r.h - r.h / 2, &lower);
    }
    const AccountEntry& entry = remembered()[static_cast<std::size_t>(i)];
    const RgbaColor dot = entry.pw.empty() ? RgbaColor{255, 255, 255, 56} : RgbaColor{58, 218, 88, 255};
    renderer->fill_rect(r.x + 4, r.y + r.h / 2 - 2, 4, 4, &dot);
    style.effect = 3;
    style.color = c.is_highlighted() ? RgbaColor{255, 215, 80, 255} : RgbaColor{255, 255, 255, 255};
    qm::shared::text::draw_text(0, r.x + 13, r.y + (r.h - 11) / 2 + 1, entry.acc.c_str(), &style);
    if (i + 1 < count) {
      const RgbaColor line{255, 255, 255, 18};
      renderer->fill_rect(r.x, r.y + r.h - 1, r.w + 13, 1, &line);
    }
  } else if (id >= kFirstRowRemove && id < kFirstRowRemove + kListRows) {
    if (id - kFirstRowRemove >= remembered_count()) return;
    style.effect = 3;
    style.color = c.is_highlighted() ? RgbaColor{235, 120, 120, 255} : RgbaColor{255, 255, 255, 90};
    qm::shared::text::draw_text_in_rect(0, r.x, r.y, r.w, r.h, "x", &style, 5);
  } else if (id == kRememberAccount || id == kRememberPassword) {
    const ConfigManager& config = ConfigManager::get();
    const bool checked = id == kRememberAccount ? config.login.remember : config.login.remember_pw;
    const qm::shared::render::IInput* input = qm::shared::render::get_input();
    draw_skin_checkbox(renderer, r.x, r.y + (r.h - 11) / 2, 11, checked, c.is_highlighted(),
                       input != nullptr && input->is_mouse_down_this_frame(0));
    style.effect = 5;
    style.color = c.is_highlighted() ? RgbaColor{236, 228, 210, 255} : RgbaColor{200, 194, 184, 255};
    qm::shared::text::draw_text_in_rect(-4, r.x + 18, r.y, r.w - 18, r.h,
                                        id == kRememberAccount ? "Remember account" : "Remember password",
                                        &style, 4);
  } else if (id == kLoginButton) {
    draw_login_button(r, "Play Oathmere", c.is_highlighted(), c.is_held(), boxes_valid());
  } else if (id == kMusicControl) {
    draw_music_slider(c.is_highlighted(), c.is_held());
  } else if (id == kVersionText) {
    draw_version_banner(c.is_highlighted());
  } else if (id == kUpdateLink) {
    draw_update_link(c.is_highlighted());
  } else {
    for (int k = 0; k < kLoginMenuItemCount; ++k) {
      if (kBottomBarIds[k] == id) draw_login_menu_item(k, r, c.is_highlighted());
    }
  }
}
