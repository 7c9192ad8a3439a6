// Where the death screen puts its title, key hints and recap panel, from the
// screen size, the interface font size and what the hints offer.
#pragma once

#include <string>

struct DeathScreenLayout {
  int title_size = 0;
  int title_height = 0;
  int hint_size = 0;
  int hint_gap = 0;
  int s1 = 0;
  int s2 = 0;
  int block_height = 0;
  int block_top = 0;
  int title_y = 0;
  int hint_y = 0;
  int recap_hint_width = 0;
  int replay_width = 0;
  int restart_width = 0;
  int hint_x = 0;
  int replay_x = 0;
  int restart_x = 0;
  int rows = 0;
  int row_height = 0;
  int margin = 0;
  int header_height = 0;
  int panel_width = 0;
  int panel_height = 0;
  int panel_x = 0;
  int panel_y = 0;
};

// The quoted key names the hints show.
std::string death_key_text(const char* key);
// The recap hint's closing words: before the replay hint, or before the restart hint.
const char* death_recap_suffix(bool replay);
inline constexpr char kDeathReplaySuffix[] = " for Replay and ";
inline constexpr char kDeathRestartSuffix[] = " for Restart";
inline constexpr char kDeathRecapLead[] = "Hold ";
inline constexpr char kDeathTitle[] = "YOU DIED";
inline constexpr int kDeathTitleFont = -2;

// `sources` is the recap's source count as sent; texts are measured with the
// fonts in place.
DeathScreenLayout death_screen_layout(int width, int height, int font_size, bool recap_present,
                                      int sources, bool replay);
