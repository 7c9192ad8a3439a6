// Window 82: the character's titles by category, shown as a character window
// tab. A click on a reached title wears it (or takes it off); the MOBS list
// names the best player of each monster kind.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/character/hosted_tab_window.h"

class DialogBox_Titles : public HostedTabWindow {
 public:
  static constexpr int kId = 82;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr std::uint16_t kWearCommand = 2689;
  static constexpr std::uint16_t kLeadersCommand = 2956;
  static constexpr int kShownRows = 15;
  // Leaders are asked again after this long.
  static constexpr std::int32_t kLeadersMaxAgeMs = 60000;

  explicit DialogBox_Titles(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void draw_in_host() override;
  bool click_in_host() override;

  void draw_mob_list(int mx, int my);
  void draw_rank_list(int kind, int mx, int my);
  void draw_mob_tooltip(int mx, int my);
  bool click_rank_row(int mx, int my, int kind);
  void scroll_list(int mx, int my, std::int32_t& scroll, int total);

  std::uint8_t category = 0;
  std::int32_t mob_scroll = 0;
  std::int32_t hovered_kind = -1;
  std::int32_t rank_scroll = 0;

 private:
  void send_wear(std::int32_t kind, std::int32_t rank);
};

// The "Total" column: plain digits below 1000, grouped by threes above.
std::string title_total_text(std::int32_t n);
