/*
 * Computes the death screen from top to bottom: a block with title and key hints, then the recap
 * panel placed against the block's lower end. Vertical spacing follows the screen height, while
 * hint and row sizes follow the font size. Text is measured on each call, so the fonts must be
 * ready first.
 */
#include "client/ui/dialogs/death_screen_layout.h"

#include <algorithm>
#include <cstdint>

#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/death_recap.h"

namespace {

int text_width(int font, const std::string& text, int size) {
  // measure_text packs two values into one result: the width in the low 32 bits, the height above
  // them.
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

int text_height(int font, const char* text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font, text, size, false) >> 32);
}

}  // namespace

std::string death_key_text(const char* key) { return std::string("\" ") + key + " \""; }

const char* death_recap_suffix(bool replay) { return replay ? " for Recap, " : " for Recap and "; }

DeathScreenLayout death_screen_layout(int width, int height, int font_size, bool recap_present,
                                      int sources, bool replay) {
  DeathScreenLayout l;
  const double h = height;
  l.title_size = static_cast<int>(h * 0.068);
  l.title_height = text_height(kDeathTitleFont, kDeathTitle, l.title_size);
  // The floor of 10 keeps the hints and the sizes derived from d from collapsing with a tiny font.
  const int d = std::max(font_size, 10);
  l.hint_size = d;
  l.hint_gap = std::max(d / 4, 3);
  l.s1 = static_cast<int>(h * 0.055);
  l.s2 = static_cast<int>(h * 0.04);
  l.block_height = d + 2 * l.s1 + 2 * l.hint_gap + l.title_height + l.s2;
  // Centres the block at 42% of the screen height, slightly above the middle.
  l.block_top = static_cast<int>(0.42 * h) - l.block_height / 2;
  l.title_y = l.block_top + l.s1;
  l.hint_y = l.block_top + l.hint_gap + l.title_height + l.s2 + l.s1;
  if (recap_present) {
    l.recap_hint_width =
        text_width(0, kDeathRecapLead + death_key_text("TAB") + death_recap_suffix(replay), d);
  }
  if (replay) l.replay_width = text_width(0, death_key_text("F") + kDeathReplaySuffix, d);
  l.restart_width = text_width(0, death_key_text("R") + kDeathRestartSuffix, d);
  // Hints not offered keep width 0, so the rest close up and stay centred. With width 800, recap
  // 200, replay 0 and restart 100, the line starts at 250 and the restart hint at 450.
  l.hint_x = (width - l.restart_width - l.recap_hint_width - l.replay_width) / 2;
  l.replay_x = l.hint_x + l.recap_hint_width;
  l.restart_x = l.replay_x + l.replay_width;
  l.rows = recap_present ? std::clamp(sources, 0, kDeathRecapShownSources) : 0;
  l.row_height = 3 * d / 2;
  l.margin = std::max(4 * d / 5, 6);
  l.header_height = d + 4 * d / 5;
  l.panel_width = std::min(static_cast<int>(0.9 * width), static_cast<int>(0.62 * h));
  // With d 16 and three rows this is 28 + 3 * 24 + 2 * 12 = 124. Without a recap the rows are 0,
  // but header and margins still count.
  l.panel_height = l.header_height + l.rows * l.row_height + 2 * l.margin;
  l.panel_x = (width - l.panel_width) / 2;
  // The hint line ends s1 + hint_gap above the block's bottom, so rising by half of s1 does not
  // cover it.
  l.panel_y = l.block_top + l.block_height - l.s1 / 2;
  return l;
}
