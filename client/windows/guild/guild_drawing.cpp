/*
 * Draws the small text pieces and the war list of the guild pages in font 0, and prepares tint
 * parameters for sprites. Nothing is kept between calls: position, panel and guild state come from
 * the caller each time. The war list gathers its matching entries first, because the height of the
 * box, and so its place beside the mouse, depends on how many there are; the box is then painted
 * before the rows that lie on it.
 */
#include "client/windows/guild/guild_drawing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/core/game_queries.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"

namespace {

constexpr int kFont = 0;
constexpr int kValueHeight = 16;
constexpr int kListWidth = 200;
constexpr int kRowHeight = 16;
constexpr int kListPadding = 10;
// The list opens left of the mouse when this much room is missing on the right.
constexpr int kRightRoom = 212;
constexpr int kLeftOffset = 204;
constexpr int kRightOffset = 12;
constexpr int kAboveGap = 4;
constexpr int kBelowGap = 16;
constexpr int kTextInset = 6;
constexpr int kResultColumn = 164;
// The page formats each line into a buffer of this size.
constexpr std::size_t kLineBytes = 64;

qm::shared::text::TextStyle plain_style(qm::shared::render::RgbaColor colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  return style;
}

// Texts of the guild record are closed by a zero within their width, when
// the server sent one.
template <std::size_t N>
std::string field_text(const GuildText<N>& text) {
  // strnlen stops at the array's end, so a text that fills its whole width without a closing zero
  // is still read within bounds.
  return std::string(text.data(), strnlen(text.data(), N));
}

}  // namespace

void draw_treasury_value(const GuildPanel& panel, int x, int y, const std::string& label,
                         std::int64_t value) {
  draw_currency_text_at(panel.game, kFont, x + 2, y, label.c_str(), plain_style(guild_palette::kDimText));
  // The clamp has to come before the cast: -1 turned into an unsigned number would show as a huge
  // amount.
  const std::string amount = format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0)));
  const qm::shared::text::TextStyle style = plain_style(guild_palette::kText);
  constexpr std::uint8_t kAlignRight = 2;
  qm::shared::text::draw_text_in_rect(kFont, x, y, panel.width - 2, kValueHeight, amount.c_str(), &style,
                                      kAlignRight);
}

int draw_text_right_aligned(int x, int y, const std::string& text, qm::shared::render::RgbaColor colour) {
  // The low 32 bits of the measurement serve as the width; the text then starts that far left of
  // x.
  const int width = static_cast<int>(qm::shared::text::measure_text(kFont, text.c_str(), 0, false) & 0xFFFFFFFFu);
  const qm::shared::text::TextStyle style = plain_style(colour);
  qm::shared::text::draw_text(kFont, x - width, y, text.c_str(), &style);
  return width;
}

void draw_war_history_tooltip(const GuildTooltipContext& context, bool wins) {
  if (context.state == nullptr || context.renderer == nullptr) return;
  const GuildState& state = *context.state;
  // A count past the kept history is the server's mistake, not more wars.
  const std::size_t count = std::min<std::size_t>(state.war_history_count, state.war_history.size());
  // Holds pointers into the guild state, not copies, so they must not outlive this call.
  std::vector<const GuildWarHistoryEntry*> shown;
  for (std::size_t i = 0; i < count; ++i) {
    const GuildWarHistoryEntry& entry = state.war_history[i];
    // Any value other than 1 counts as a lost war.
    if ((entry.won == 1) == wins) shown.push_back(&entry);
  }
  if (shown.empty()) return;

  // Three wars give 16 * 3 + 10 = 58 pixels.
  const int height = kRowHeight * static_cast<int>(shown.size()) + kListPadding;
  const int layout_width = qm::shared::render::get_screen_layout().logical_width;
  // In a layout 800 wide, a mouse at 500 needs 712 and the list opens at 512. At 600 it would need
  // 812, so it opens at 396 and ends at 596, still clear of the mouse.
  const int left = context.mouse_x + kRightRoom > layout_width ? context.mouse_x - kLeftOffset
                                                                : context.mouse_x + kRightOffset;
  // The list goes above the mouse if it fits. With three wars and the mouse at 50, the top would
  // be 50 - 58 - 4 = -12, so it moves below, to 66.
  int top = context.mouse_y - height - kAboveGap;
  if (top < 0) top = context.mouse_y + kBelowGap;
  context.renderer->fill_rect(left, top, kListWidth, height, &guild_palette::kWarListFill);
  context.renderer->draw_rect(left, top, kListWidth, height, &guild_palette::kWarListEdge, 1);

  const qm::shared::text::TextStyle text = plain_style(guild_palette::kText);
  const qm::shared::text::TextStyle result = plain_style(wins ? guild_palette::kWin : guild_palette::kLose);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const GuildWarHistoryEntry& entry = *shown[i];
    // snprintf cuts a longer line at 63 characters and still closes it with a zero.
    std::array<char, kLineBytes> line{};
    // The scores travel as signed 16-bit numbers.
    std::snprintf(line.data(), line.size(), guild_palette::kWarLine, field_text(entry.opponent).c_str(),
                  static_cast<int>(static_cast<std::int16_t>(entry.own_score)),
                  static_cast<int>(static_cast<std::int16_t>(entry.enemy_score)));
    // Rows start 4 pixels below the top edge, so the third is at top + 36.
    const int row_y = top + 4 + kRowHeight * static_cast<int>(i);
    qm::shared::text::draw_text(kFont, left + kTextInset, row_y, line.data(), &text);
    qm::shared::text::draw_text(kFont, left + kResultColumn, row_y,
                                wins ? guild_palette::kWinText : guild_palette::kLoseText, &result);
  }
}

qm::shared::sprite::SpriteDrawParams& make_tinted_draw_params(qm::shared::sprite::SpriteDrawParams& params, int r,
                                                              int g, int b) {
  // Starting from a fresh object drops settings left from an earlier draw, such as a scale.
  params = qm::shared::sprite::SpriteDrawParams{};
  params.tint_r = static_cast<std::int16_t>(r);
  params.tint_g = static_cast<std::int16_t>(g);
  params.tint_b = static_cast<std::int16_t>(b);
  params.tint = true;
  // Hands back the caller's own object, so the call can stand inside a draw call's arguments.
  return params;
}
