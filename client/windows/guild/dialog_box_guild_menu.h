// The guild window (7), the character window's GUILD tab: without a guild it
// offers creating or searching one; in a guild a tab strip leads to its
// pages, and modal forms take a page's place (the member menu lies over it).
// Everything shown comes from the game screen's guild state; the window only
// sends requests and never waits for their answers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"

struct GuildMember;
struct GuildState;

enum class GuildMenuPage : int { Info = 0, Members = 1, War = 2, Chat = 3, Upgrades = 4, Ladder = 5, Bank = 10 };

enum class GuildMenuMode : int {
  None = 0,
  CreateGuild = 1,
  ConfirmDisband = 5,
  ConfirmLeave = 11,
  Donate = 40,
  DeclareWar = 50,
  JoinRequests = 60,
  JoinLog = 61,
  EditMotd = 62,
  BankLog = 63,
  SelectIcon = 64,
  SelectCustomLogo = 65,
  MemberMenu = 71,
  ConfirmTransfer = 72,
  TopDonors = 74,
};

// A rectangle a page records while drawing and tests on the next click.
struct GuildHitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = false;

  bool contains(int px, int py) const {
    return visible && px >= x && px < x + width && py >= y && py < y + height;
  }
};

// A control of the INFO page as last drawn, and the action a click on it
// takes (guild_info_page.h).
struct InfoHitArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int action = 0;

  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

namespace sf {
class Texture;
}

// A picture from the player's custom logo folder, reduced to a guild mark
// and ready to upload.
struct CustomLogo {
  // The folder listing's path and the bare file name.
  std::string path;
  std::string file_name;
  // The reduced picture for the picker; null without an OpenGL context.
  std::shared_ptr<sf::Texture> texture;
  // The reduced picture as a PNG file, 1..4096 bytes.
  std::vector<std::uint8_t> png_bytes;
};

struct MemberMenuEntry {
  const char* label = nullptr;
  int value = 0;
};

class DialogBox_GuildMenu : public IDialogBox, public f5_hosted {
 public:
  static constexpr int kId = 7;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr int kMaxFounders = 15;
  static constexpr int kMaxMenuEntries = 8;

  explicit DialogBox_GuildMenu(CGame* game);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool on_right_click() override { return false; }
  int on_press() override { return 0; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool on_double_click() override;
  bool on_item_drop() override;

  void draw_in_host() override;
  bool click_in_host() override;

  // The forms that take the Enter key, and what Enter does in them.
  bool wants_enter() const;
  void submit_form();
  // The chat page's line, taken from the input by the game screen.
  void send_guild_chat(const std::string& line);
  void request_ladder();
  void request_guild_list(const char* filter);
  void send_guild_request(std::uint16_t sub_type);
  // The create form's "Create Guild": false (nothing sent) without a name
  // or an emblem.
  bool submit_create_guild();
  // The MOTD form's "Save": sends the text and shows it at once.
  void save_motd();
  // The founder list of the create form.
  void add_founder();
  int build_member_menu(std::array<MemberMenuEntry, kMaxMenuEntries>& entries);

  // The guild state the window reads; null outside the game screen.
  GuildState* guild_state() const;
  // In a guild: the player's own rank in CGame is 0 or more.
  bool in_guild() const;
  // The member the selection names, or null; the selection follows the name
  // through new member lists, so an action never hits another member.
  const GuildMember* selected_guild_member();
  void select_member(int index);
  // Ends typed input and closes the open form.
  void close_form();

  GuildMenuPage page = GuildMenuPage::Info;
  GuildMenuMode mode = GuildMenuMode::None;
  // The one text field of all forms.
  std::string text;
  int selected_member = -1;
  std::string selected_member_name;
  int selected_vault_slot = -1;
  int vault_scroll_row = 0;
  // 0 Gold, 1 Majestics, 2 Contribution, 3 EKs.
  int donate_currency = 0;
  int members_scroll = 0;
  bool members_online_only = false;
  char summon_label[32] = {};
  std::uint32_t last_members_request_ms = 0;
  std::uint32_t last_guild_list_request_ms = 0;
  std::uint32_t last_ladder_request_ms = 0;
  int bank_log_scroll = 0;
  int chat_scroll = 0;
  int war_list_scroll = 0;
  // 0 all, 1 Vuzariv, 2 Zazuvi.
  int war_list_city = 0;
  bool chat_input_active = false;
  // The member menu's anchor from the window's corner.
  int menu_offset_x = 0;
  int menu_offset_y = 0;
  bool menu_manage = false;
  int join_log_scroll = 0;
  // The join request the Accept and Reject buttons answer, by name; empty
  // until a row is picked (the first row is answered then).
  std::string selected_join_request;
  int icon_scroll = 0;
  int custom_logo_scroll = 0;
  std::vector<CustomLogo> custom_logos;
  bool custom_logos_loaded = false;

  // Recorded by the pages while drawing, read back by their clicks.
  GuildHitRect kick_rect;
  GuildHitRect online_filter_rect;
  GuildHitRect all_filter_rect;
  int selected_upgrade = -1;
  std::array<GuildHitRect, 5> upgrade_card_rects{};
  GuildHitRect upgrade_buy_rect;
  GuildHitRect upgrade_back_rect;
  std::vector<InfoHitArea> info_hit_areas;
  // The INFO page's turning leader figure, kept between visits.
  int preview_direction = 1;
  int preview_cycle = 1;
  int preview_frame = 0;
  std::uint32_t preview_tick_ms = 0;

  // The create form: 0 name, 1 emblem, 2 members.
  int create_step = 0;
  int create_emblem = -1;
  int emblem_scroll = 0;
  std::vector<std::string> founders;
  std::string founder_name;

 private:
  bool was_open_ = false;

  void draw_tab_strip_here(int mx, int my);
  void draw_no_guild_page(int mx, int my);
  void draw_page(int mx, int my);
  bool click_tab(int mx, int my);
  bool click_page(int mx, int my);
  void open_create_form();
  void draw_form(int mx, int my);
  bool click_form(int mx, int my);
  void draw_member_menu(int mx, int my);
  bool click_member_menu(int mx, int my);
  bool deposit_held_item();
};
