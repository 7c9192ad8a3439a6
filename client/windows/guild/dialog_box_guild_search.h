// Window 58: the guild list the server sends for a name filter, ten rows at a
// time, and the join request for the selected guild while the player is in
// no guild. Opening it asks for every guild.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

struct GuildState;

class DialogBox_GuildSearch : public IDialogBox {
 public:
  static constexpr int kId = 58;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 370;
  static constexpr int kHeaderHeight = 28;
  static constexpr int kRowsShown = 10;
  static constexpr int kRowHeight = 22;
  static constexpr std::uint16_t kListRequest = 35;
  static constexpr std::uint16_t kJoinRequest = 15;

  explicit DialogBox_GuildSearch(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // The guilds listed, within what the guild state can hold.
  int listed() const;

  std::string search_text;
  int selected = -1;
  int scroll = 0;

 private:
  void request_list();
  void draw_row(const GuildState& state, int index, int row_y, int mx, int my);
  bool can_request_join() const;
};
