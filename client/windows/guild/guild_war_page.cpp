// The WAR page and the number formats the war pages share.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_input_forms.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_war_pages.h"
#include "client/windows/items/duration_text.h"
#include "common/message_reader.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

// Sent straight from the page's button, whereas declaring a war goes through a form.
constexpr std::uint16_t kCancelWarRequest = 76;
// Only fills the "first to" text on this page; nothing here ends a war at this count.
constexpr int kKillsToWin = 25;
// Ladder points when no ladder has arrived, in tenths.
constexpr std::int32_t kDefaultWinPoints = 30;
constexpr std::int32_t kDefaultLossPoints = 10;
constexpr std::int32_t kDefaultKillPoints = 1;
// Positions in the stored ladder message of three 16-bit values, win, loss and kill, which lie two
// bytes apart.
constexpr std::size_t kWinPointsAt = 46;
constexpr std::size_t kLossPointsAt = 48;
constexpr std::size_t kKillPointsAt = 50;

constexpr int kTitleTop = 98;
constexpr int kVersusTop = 120;
constexpr int kScoreTop = 140;
constexpr int kBarInset = 30;
constexpr int kBarTop = 164;
constexpr int kBarHeight = 14;
constexpr int kFirstToTop = 188;
constexpr int kRuleTop = 206;
// Half of kButtonWidth, used to centre the button. The two have to change together.
constexpr int kButtonHalf = 60;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 22;
constexpr int kCancelTop = 232;
constexpr int kDeclareTop = 128;

constexpr RgbaColor kBarBackdrop = rgba(0xFF322828);
constexpr RgbaColor kOwnShare = rgba(0xFFFFB478);
constexpr RgbaColor kBarFrame = guild_palette::kOutline;

// Ranks 0 and 1 may declare and cancel wars; without a game nobody may. Drawing and clicking both
// ask here, so a button that is not shown does not react either.
bool leads_war(const DialogBox_GuildMenu& window) {
  return window.game != nullptr && (window.game->guild_rank == 0 || window.game->guild_rank == 1);
}

struct LadderPoints {
  std::int32_t win = kDefaultWinPoints;
  std::int32_t loss = kDefaultLossPoints;
  std::int32_t kill = kDefaultKillPoints;
};

// Reads the points out of the raw ladder message on each call. Before any ladder has arrived the
// defaults stand, and the rule line shows them as "3", "1" and "0.1".
LadderPoints ladder_points(const GuildState& state) {
  if (state.ladder_received == 0) return {};
  const qm::common::MessageReader r(state.ladder.data(), state.ladder.size());
  return {r.i16(kWinPointsAt), r.i16(kLossPointsAt), r.i16(kKillPointsAt)};
}

void draw_button(int left, int top, const char* label, int mx, int my) {
  guild_form::button(left, top, kButtonWidth, kButtonHeight, label, mx, my);
}

}  // namespace

// Left-over seconds are dropped, not rounded: 3725 gives 1 hour and 2 minutes, and 59 gives 0 and
// 0. From 86400 on the form with days takes over.
std::string format_duration(std::uint32_t seconds) {
  constexpr std::uint32_t kDay = 86400;
  if (seconds >= kDay) return format_duration_dhm(seconds, false);
  return format_fields(texts::kDuration, {seconds / 3600, (seconds % 3600) / 60});
}

std::string format_tenths(std::int32_t tenths) {
  const std::int32_t whole = tenths / 10;
  // Division rounds toward zero and the remainder keeps the sign: -125 gives -12 and -5, which the
  // last line joins as "-12.5".
  const std::int32_t digit = tenths % 10;
  if (digit == 0) return std::to_string(whole);
  // For -9 to -1 the whole part is 0 and has lost its sign, so the minus is added by hand. From
  // -10 down to_string writes it.
  const std::string sign = tenths < 0 && whole == 0 ? "-" : "";
  return sign + std::to_string(whole) + "." + std::to_string(digit < 0 ? -digit : digit);
}

const char* ordinal_suffix(std::uint32_t place) {
  const std::uint32_t hundreds = place % 100;
  // Has to come before the last digit is looked at, or 11 and 112 would become "11st" and "112nd".
  // 121 leaves 21 here and goes on to "st".
  if (hundreds >= 11 && hundreds <= 13) return "th";
  switch (place % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

void draw_war_page(DialogBox_GuildMenu& window, int x, int y, int width, int, int mx, int my) {
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const int button_left = x + width / 2 - kButtonHalf;
  // Without a war the page is only a notice and, for those who may use it, the declare button.
  if (state->war_active == 0) {
    guild_form::centred(x, y + kTitleTop, texts::kNoWar, guild_palette::kText);
    if (leads_war(window)) draw_button(button_left, y + kDeclareTop, texts::kDeclareWar, mx, my);
    return;
  }
  guild_form::centred(x, y + kTitleTop, texts::kWarActive, guild_palette::kWarningTitle);
  const std::string versus = format_fields(
      texts::kWarVersus, {std::string(guild_field_text(state->war_own_guild)), std::string(guild_field_text(state->war_enemy_guild))});
  guild_form::centred(x, y + kVersusTop, versus.c_str(), guild_palette::kText);
  const std::string score = format_fields(texts::kWarScore, {state->war_own_kills, state->war_enemy_kills});
  guild_form::centred(x, y + kScoreTop, score.c_str(), guild_palette::kBrightText);

  const int bar_width = width - 2 * kBarInset;
  // Both sides' kills together are the whole bar. Before the first kill the sum is 0, so the share
  // is set to one half, which also avoids dividing by zero.
  const int sum = state->war_own_kills + state->war_enemy_kills;
  const float share = sum < 1 ? 0.5f : static_cast<float>(state->war_own_kills) / static_cast<float>(sum);
  // With 10 kills to 6 and a bar of 340, the share 0.625 gives 212 after the fraction is cut. The
  // clamp keeps both parts inside the bar whatever the counts are.
  const int own = std::clamp(static_cast<int>(share * static_cast<float>(bar_width)), 0, bar_width);
  guild_form::fill(x + kBarInset, y + kBarTop, bar_width, kBarHeight, kBarBackdrop);
  guild_form::fill(x + kBarInset, y + kBarTop, own, kBarHeight, kOwnShare);
  // The enemy's part is the remainder and not a share of its own, so rounding leaves no gap: 340 -
  // 212 = 128.
  guild_form::fill(x + kBarInset + own, y + kBarTop, bar_width - own, kBarHeight, guild_palette::kWarningTitle);
  // Last, so that the fills do not cover the frame.
  guild_form::outline(x + kBarInset, y + kBarTop, bar_width, kBarHeight, kBarFrame);

  guild_form::centred(x, y + kFirstToTop, format_fields(texts::kWarFirstTo, {kKillsToWin}).c_str(), guild_palette::kDimText);
  const LadderPoints points = ladder_points(*state);
  const std::string rule = format_fields(
      texts::kWarLadderRule, {format_tenths(points.win), format_tenths(points.loss), format_tenths(points.kill)});
  guild_form::centred(x, y + kRuleTop, rule.c_str(), guild_palette::kTitle);
  if (leads_war(window)) draw_button(button_left, y + kCancelTop, texts::kCancelWar, mx, my);
}

// Works the button's place out again from the same constants as draw_war_page instead of using a
// stored rect, so a change to the layout there has to be made here too. Returns true only when a
// button was hit.
bool click_war_page(DialogBox_GuildMenu& window, int x, int y, int width, int mx, int my) {
  const GuildState* state = window.guild_state();
  if (state == nullptr || !leads_war(window)) return false;
  const int left = x + width / 2 - kButtonHalf;
  // Both buttons share this column, so one test serves them. The right edge is outside.
  if (mx < left || mx >= left + kButtonWidth) return false;
  // The same test that chooses the drawn button, so only the one on screen can be hit.
  if (state->war_active != 0) {
    if (my < y + kCancelTop || my >= y + kCancelTop + kButtonHeight) return false;
    window.send_guild_request(kCancelWarRequest);
    return true;
  }
  if (my < y + kDeclareTop || my >= y + kDeclareTop + kButtonHeight) return false;
  open_declare_war_form(window);
  return true;
}
