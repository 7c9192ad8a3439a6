// The login form: account and password (or a remembered account), the
// remember switches, the login button and the front end's bottom bar. It can
// host the options window over itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/game_screen.h"
#include "client/media/video_player.h"
#include "client/ui/cc/panel.h"

class DialogBox_SysMenu;

class Screen_Login : public IGameScreen {
 public:
  // Control ids.
  enum : int {
    kAccountBox = 1,
    kPasswordBox = 2,
    kRememberAccount = 3,
    kLoginButton = 4,
    kExitButton = 6,
    kMusicControl = 7,
    kCreateAccountButton = 8,
    kCommunityLink = 9,
    kWebsiteLink = 10,
    kRememberPassword = 11,
    kListToggle = 12,
    kOptionsButton = 13,
    kVersionText = 14,
    kUpdateLink = 15,
    kFirstListRow = 20,
    kFirstRowRemove = 30,
  };
  static constexpr int kListRows = 5;

  explicit Screen_Login(CGame* owner);
  ~Screen_Login() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_Login"; }
  std::uint8_t get_mode() const override { return 8; }
  bool on_login_response(std::uint16_t type, const std::uint8_t* bytes) override;

  // False, sending nothing, while either box is invalid.
  bool submit_login();
  void layout_account_list();
  void open_options();

  cc::panel& root() { return root_; }
  bool list_open() const { return list_open_; }
  bool options_open() const;
  bool video_ready() const { return video_ready_; }

  // Where the form sits; kept for the life of the process, never saved.
  static int form_x();
  static int form_y();
  // Replaces how the two links are opened (tests); empty restores the desktop
  // opener.
  static void set_link_opener(std::function<bool(const std::string&)> opener);

 private:
  void build_controls();
  void place_form_controls();
  void pick_entry(int index);
  void forget_entry(int index);
  bool update_options_window();
  void drag_form();
  void close_list_on_outside_press();
  void draw_control(const cc::control& c) const;
  bool boxes_valid() const;

  cc::panel root_;
  VideoPlayer video_;
  bool video_ready_ = false;
  bool list_open_ = false;
  bool dragging_ = false;
  int grab_x_ = 0;
  int grab_y_ = 0;
  std::uint32_t video_start_ = 0;
  std::unique_ptr<DialogBox_SysMenu> options_window_;
  bool options_press_ = false;
};
