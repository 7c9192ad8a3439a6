/*
 * Draws the event overlays straight from the game and screen state, with no layout kept between
 * frames. The entry points that take a screen return at once when it has no owner, and all but the
 * battlefield counters then take one Board, a snapshot of sizes and time, to draw from. Bars at
 * the top centre stack by arithmetic: event_board_y adds up the room of the bars above, so its
 * numbers must follow their sizes. Drawing is not purely reading: the two Shift tables update
 * their toggle state on the screen, and the notice feed drops its expired lines.
 */
#include "client/world/hud/event_status_hud.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/items/item.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using hud_draw::Colour;
using hud_draw::Look;
using qm::shared::render::IRenderer;

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBoardBorder{80, 60, 30, 200};
constexpr Colour kHeader{220, 200, 200, 255};
constexpr Colour kFooter{200, 200, 200, 255};
constexpr Colour kTimerRed{255, 140, 140, 255};
constexpr Colour kGold{200, 168, 55, 255};
constexpr Colour kMuted{170, 165, 150, 255};
constexpr int kShadow = 3;
constexpr char kFooterText[] = "Press Shift to Show/Hide The Table";
constexpr char kKillTableMap[] = "fightzone8";
constexpr char kTeamMap[] = "team";
// derozuraz_map compares exactly 7 characters, the length of this text, so a new prefix needs that
// number changed too.
constexpr char kDerozurazPrefix[] = "BtField";
constexpr std::uint32_t kServerSilenceMs = 4000;
constexpr std::uint32_t kNoticeLifeMs = 5000;
// The fade runs from here to kNoticeLifeMs. timed_notice_alpha divides by 1000, the gap between
// the two, so moving either one alone breaks its formula.
constexpr std::uint32_t kNoticeFadeFromMs = 4000;

// What one drawing call works with. The time is read once, so clocks drawn from the same Board
// agree, and the sizes are logical pixels. It holds references and is meant to live only for that
// call.
struct Board {
  CGame& game;
  Screen_OnGame& screen;
  IRenderer* renderer;
  int width;
  int height;
  std::uint64_t now;
};

// Dereferences the owner without a test, so callers must have ruled out a null one first.
Board board_of(Screen_OnGame& screen) {
  CGame& game = *screen.owner();
  const auto& layout = qm::shared::render::get_screen_layout();
  // The game's own renderer comes first and the shared one stands in when it has none.
  IRenderer* renderer =
      game.renderer != nullptr ? game.renderer : qm::shared::render::get_renderer();
  return {game,
          screen,
          renderer,
          layout.logical_width,
          layout.logical_height,
          static_cast<std::uint64_t>(qm::shared::get_time_ms())};
}

// Minutes are not carried into hours: 3725 seconds gives 62:05. The count should not be negative,
// since the sign would land inside the text, as in 00:-5 for -5.
std::string minutes_seconds(std::int32_t s) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  return text;
}

// With no input object the key counts as released.
bool shift_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

}  // namespace

// The state moves only in frames that call this, so a table must call it even while hidden or it
// could never be opened again. From shown 0, a press gives shown 1 and seen 1, further held frames
// change nothing, release sets seen 0, and the next press gives shown 0. A second call in the same
// frame is harmless, but each table needs its own pair.
void toggle_on_shift(std::uint8_t& shown, std::uint8_t& shift_seen) {
  const bool down = shift_down();
  // Compares with the previous frame's key state, so it has to run before shift_seen is
  // overwritten.
  if (down && shift_seen == 0) shown = shown != 0 ? 0 : 1;
  shift_seen = down ? 1 : 0;
}

namespace {

bool ctf_bar_shown(const CGame& game) { return game.ctf_active != 0; }

// Tells the survival panel to make room for the spectating bar. Unlike that bar's own test, it
// does not look at arena matches.
bool spectator_view(const Board& b) {
  return b.screen.spectator_mode != 0 && !b.game.check_view_restriction();
}

void draw_spectating_bar(const Board& b) {
  if (b.screen.spectator_mode == 0 || in_arena_match(b.game) || b.game.check_view_restriction()) return;
  hud_draw::fill(b.renderer, 0, 0, b.width - 1, 32, {0, 0, 0, 200});
  hud_draw::fill(b.renderer, 0, 31, b.width - 1, 1, {80, 60, 30, 255});
  std::string t = "* SPECTATING";
  if (!b.game.map_key.empty()) {
    t += " - ";
    for (const char c : b.game.map_key) {
      // toupper is undefined for negative values, which a plain char above 127 may be, hence the
      // cast to unsigned char.
      t.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  hud_draw::text(14, 9, t, Look{kGold, kShadow});
  const int w = hud_draw::text_width(t, 0);
  // The hint gets the space from 38 pixels past the title's width to 14 short of the bar's right
  // end. With a width of 1024 and a title of 200 it starts at 238, is 771 wide and ends at 1009.
  hud_draw::text_in(w + 38, 9, b.width - 1 - (w + 38) - 14, 14,
                    "ESC to exit  |  WASD to follow the action",
                    Look{{170, 165, 150, 230}, kShadow, 11}, hud_draw::kRight);
}

void draw_team_table(const Board& b) {
  if (b.game.team_mode == 0 || b.game.map_key != kTeamMap) return;
  // Comes after the map test, so Shift pressed on other maps leaves this table alone, and before
  // the shown flag is read, so a press takes effect in the same frame.
  toggle_on_shift(b.screen.team_table_shown, b.screen.team_table_shift_seen);
  const int x = b.width - 181;
  struct Side {
    const char* name;
    Colour colour;
  };
  // The row number also indexes team_kills, so this order must match the order of the kill counts.
  static constexpr Side kSides[4] = {{"RED", {255, 0, 9, 255}},
                                     {"BLUE", {61, 100, 255, 255}},
                                     {"GREEN", {51, 204, 0, 255}},
                                     {"YELLOW", {255, 255, 0, 255}}};
  const bool shown = b.screen.team_table_shown != 0;
  if (shown) {
    hud_draw::fill(b.renderer, x, 150, 170, 90, {0, 0, 0, 160});
    hud_draw::border(b.renderer, x, 150, 170, 90, kBoardBorder);
    hud_draw::text(b.width - 171, 155, "Team", Look{kHeader});
    hud_draw::text(b.width - 71, 155, "Kills", Look{kHeader});
    for (int row = 0; row < 4; ++row) {
      const int y = 172 + 16 * row;
      hud_draw::text(b.width - 171, y, kSides[row].name, Look{kSides[row].colour});
      hud_draw::text(b.width - 71, y,
                     std::to_string(b.game.team_kills[static_cast<std::size_t>(row)]) + "/" +
                         std::to_string(b.game.team_kill_target),
                     Look{kHeader});
    }
  }
  // The hint stays visible when the table is hidden, because it tells how to bring it back. It
  // sits 4 pixels under the table, which ends at 240, or takes the table's top edge at 150.
  hud_draw::text_in(x, shown ? 244 : 150, 170, 14, kFooterText, Look{kFooter, kShadow, 11},
                    hud_draw::kCentre);
}

// Takes j as the left edge of the flag bar. Both icons come from one image, side by side: the
// first from source x 0, the second from source x w.
void draw_flag_icons(const Board& b, int j) {
  const CGame& g = b.game;
  if (g.flag_icons_loaded == 0 || b.renderer == nullptr) return;
  // Keeps the source rectangle at least one pixel each way when a size is zero or negative.
  const int w = std::max(g.flag_icon_width, 1);
  const int h = std::max(g.flag_icon_height, 1);
  const qm::shared::render::RgbaColor tint{255, 255, 255, 255};
  // Each icon is fitted into 14 x 14 pixels.
  b.renderer->draw_image(g.flag_icons.c_str(), static_cast<float>(j + 4), 29.0f, 14.0f, 14.0f, 0, 0,
                         w, h, &tint, false, false, nullptr, 0.0f, 0.0f);
  b.renderer->draw_image(g.flag_icons.c_str(), static_cast<float>(j + 292), 29.0f, 14.0f, 14.0f, w,
                         0, w, h, &tint, false, false, nullptr, 0.0f, 0.0f);
}

void draw_ctf_bar(const Board& b) {
  const CGame& g = b.game;
  if (!ctf_bar_shown(g)) return;
  // Centres the 310-pixel bar: a width of 1024 gives 356. Everything in the bar, the icons
  // included, is placed relative to this value.
  const int j = (b.width - 311) / 2;
  hud_draw::fill(b.renderer, j, 22, 310, 28, {0, 0, 0, 150});
  hud_draw::border(b.renderer, j, 22, 310, 28, kBoardBorder);
  hud_draw::fill(b.renderer, j, 49, 310, 1, {65, 48, 22, 180});
  hud_draw::fill(b.renderer, j + 125, 26, 1, 20, {50, 38, 16, 145});
  hud_draw::fill(b.renderer, j + 185, 26, 1, 20, {50, 38, 16, 145});
  hud_draw::text_in(j + 125, 26, 60, 9, "CTF", Look{kWhite, kShadow, 9}, hud_draw::kCentre);
  const std::int32_t s = timer_seconds_left(g.ctf_seconds, g.ctf_start_ms, b.now);
  hud_draw::text_in(j + 125, 34, 60, 14, minutes_seconds(s), Look{kWhite, kShadow, 13},
                    hud_draw::kCentre);
  draw_flag_icons(b, j);
  hud_draw::text(j + 22, 31, "VUZARIV", Look{{255, 120, 120, 255}, kShadow, 10});
  hud_draw::text_in(j + 62, 29, 16, 16, std::to_string(g.ctf_vuzariv_score),
                    Look{kWhite, kShadow, 13}, hud_draw::kCentre);
  // These boxes run from j + 82 to j + 120 and from j + 190 to j + 228, clear of the dividers at j
  // + 125 and j + 185 that frame the clock.
  draw_flag_state_box(b.renderer, j + 82, 30, 38, g.ctf_vuzariv_flag_taken == 0);
  draw_flag_state_box(b.renderer, j + 190, 30, 38, g.ctf_zazuvi_flag_taken == 0);
  hud_draw::text_in(j + 232, 29, 16, 16, std::to_string(g.ctf_zazuvi_score),
                    Look{kWhite, kShadow, 13}, hud_draw::kCentre);
  hud_draw::text_in(j + 252, 31, 36, 12, "ZAZUVI", Look{{120, 160, 255, 255}, kShadow, 10},
                    hud_draw::kRight);
}

void draw_war_bar(const Board& b) {
  const CGame& g = b.game;
  if (g.war_active == 0) return;
  const int j = (b.width - 331) / 2;
  hud_draw::fill(b.renderer, j, 22, 330, 48, {0, 0, 0, 150});
  hud_draw::border(b.renderer, j, 22, 330, 48, kBoardBorder);
  hud_draw::text(j + 10, 26, "Vuzariv City", Look{{232, 150, 150, 255}, kShadow, 13});
  hud_draw::text_in(j + 220, 26, 100, 16, "Zazuvi City", Look{{150, 176, 232, 255}, kShadow, 13},
                    hud_draw::kRight);
  // A negative length means the war has no clock, and the space between the city names stays
  // empty. Otherwise the digits turn red once 60 seconds or fewer are left.
  if (g.war_seconds >= 0) {
    const std::int32_t s = timer_seconds_left(g.war_seconds, g.war_start_ms, b.now);
    hud_draw::text_in(j, 26, 330, 16, minutes_seconds(s),
                      Look{s > 60 ? Colour{235, 235, 245, 255} : kTimerRed, kShadow, 13},
                      hud_draw::kCentre);
  }
  const int bw =
      war_bar_width(g.war_vuzariv_score, g.war_vuzariv_max, g.war_zazuvi_score, g.war_zazuvi_max);
  hud_draw::fill(b.renderer, j + 10, 45, 310, 16, {22, 22, 30, 220});
  if (bw > 0) hud_draw::fill(b.renderer, j + 10, 45, bw, 16, {176, 74, 74, 235});
  // Fills what the first part leaves, so the two always cover 310 pixels together: a bw of 206
  // leaves 104. A part of no width is not drawn.
  if (310 - bw > 0) hud_draw::fill(b.renderer, j + 10 + bw, 45, 310 - bw, 16, {74, 100, 176, 235});
  hud_draw::border(b.renderer, j + 10, 45, 310, 16, {50, 38, 16, 200});
  hud_draw::text(j + 15, 47, std::to_string(g.war_vuzariv_score), Look{kWhite, kShadow, 12});
  hud_draw::text_in(j + 285, 47, 30, 14, std::to_string(g.war_zazuvi_score),
                    Look{kWhite, kShadow, 12}, hud_draw::kRight);
  // Only sides 1 and 2 get the objective strip below the bar. event_board_y makes the same test to
  // reserve its room, so the two must change together.
  if (g.war_side != 1 && g.war_side != 2) return;
  const std::string side = g.war_side == 1 ? "VUZARIV" : "ZAZUVI";
  // A place is named only when both coordinates are above zero; otherwise the line falls back to
  // the general order.
  const std::string objective = g.war_flag_x > 0 && g.war_flag_y > 0
                                    ? side + ": PLANT THE FLAG AT " + std::to_string(g.war_flag_x) +
                                          ", " + std::to_string(g.war_flag_y)
                                    : side + ": PLANT THE FLAG IN THE ENEMY BASE!";
  hud_draw::fill(b.renderer, j, 70, 330, 16, {60, 50, 18, 210});
  hud_draw::text_in(j, 72, 330, 14, objective, Look{{232, 215, 154, 255}, kShadow, 12},
                    hud_draw::kCentre);
}

void draw_relic_box(const Board& b) {
  const CGame& g = b.game;
  // The box appears only on the map the relic event names, and an empty name matches nothing, not
  // even an empty map key.
  if (g.relic_active == 0 || g.relic_detail == 0 || g.relic_map.empty() ||
      g.relic_map != g.map_key) {
    return;
  }
  std::string t;
  std::int32_t secs = 0;
  // A negative length leaves the text empty, which makes the timer column zero wide and skips its
  // dividers below.
  if (g.relic_seconds >= 0) {
    secs = timer_seconds_left(g.relic_seconds, g.relic_start_ms, b.now);
    t = minutes_seconds(secs);
  }
  // The values come in pairs, first side then second: 0 and 1 are the percentages, 2 and 3 the
  // counts, 4 and 5 what those counts are out of.
  const auto& v = g.relic_values;
  const std::string pa = std::to_string(v[0]) + "%";
  const std::string pb = std::to_string(v[1]) + "%";
  const std::string ca = std::to_string(v[2]) + "/" + std::to_string(v[4]);
  const std::string cb = std::to_string(v[3]) + "/" + std::to_string(v[5]);
  // Must mirror draw_side_score: its small text ends 32 pixels plus both text widths from the
  // left, and 45 leaves 13 more, the same margin as before the square. Widths of 30 and 40 give
  // 115. The font sizes 12 and 10 have to match the ones used there, or the columns drift.
  const int left = hud_draw::text_width(ca, 10) + hud_draw::text_width(pa, 12) + 45;
  const int wt = t.empty() ? 0 : hud_draw::text_width(t, 12) + 22;
  const int total = hud_draw::text_width(pb, 12) + hud_draw::text_width(cb, 10) + wt + left + 45;
  const int x0 = (b.width - total - 1) / 2;
  const int y = event_board_y(g, 22);
  hud_draw::fill(b.renderer, x0, y, total, 24, {0, 0, 0, 200});
  hud_draw::border(b.renderer, x0, y, total, 24, {80, 60, 30, 255});
  draw_side_score(b.renderer, x0, y, {224, 87, 76, 255}, pa, ca);
  if (wt > 0) {
    hud_draw::fill(b.renderer, x0 + left, y + 1, 1, 22, {58, 48, 32, 255});
    hud_draw::fill(b.renderer, x0 + left + wt - 1, y + 1, 1, 22, {58, 48, 32, 255});
    hud_draw::text_in(x0 + left, y + 5, wt, 16, t,
                      Look{secs <= 60 ? kTimerRed : kGold, kShadow, 12}, hud_draw::kCentre);
  }
  draw_side_score(b.renderer, x0 + left + wt, y, {79, 143, 224, 255}, pb, cb);
}

}  // namespace

// Each score is first divided by its own maximum, so sides with different targets compare fairly,
// and the first side then gets its share of the sum. Scores of 50 and 25 out of 100 give 0.5 and
// 0.25, a share of two thirds, and 206 pixels after the fraction is cut. A maximum below 1 counts
// as 1.
int war_bar_width(std::int32_t vuzariv_score, std::int32_t vuzariv_max, std::int32_t zazuvi_score,
                  std::int32_t zazuvi_max) {
  const float fa = static_cast<float>(vuzariv_score) / static_cast<float>(std::max(vuzariv_max, 1));
  const float fb = static_cast<float>(zazuvi_score) / static_cast<float>(std::max(zazuvi_max, 1));
  const float t = fa + fb;
  // With both scores at zero the sum would be a zero divisor, so 1 is used and the share is 0; the
  // bar then shows wholly in the second side's colour.
  const float share = fa / (t > 0.0001f ? t : 1.0f) * 310.0f;
  // Clamped before the conversion: a wild ratio must not overflow the cast.
  return static_cast<int>(std::clamp(share, 0.0f, 310.0f));
}

// Each step is the bar's height plus a 2-pixel gap: 28 for the flag bar, 48 for the war bar, and
// 64 for the war bar with its objective strip. From a base of 22, a flag bar and a war bar with a
// side give 22 + 30 + 66 = 118.
int event_board_y(const CGame& game, int base) {
  int y = base;
  if (ctf_bar_shown(game)) y += 30;
  if (game.war_active != 0) y += game.war_side == 1 || game.war_side == 2 ? 66 : 50;
  return y;
}

void draw_flag_state_box(IRenderer* renderer, int x, int y, int width, bool safe) {
  hud_draw::fill(renderer, x, y, width, 11,
                 safe ? Colour{60, 150, 60, 110} : Colour{200, 50, 50, 130});
  hud_draw::border(renderer, x, y, width, 11, {0, 0, 0, 90});
  hud_draw::text_in(x, y + 3, width, 10, safe ? "SAFE" : "TAKEN",
                    Look{safe ? Colour{140, 230, 140, 255} : Colour{255, 140, 140, 255}, 0, 9},
                    hud_draw::kCentre);
}

// The small text starts after the measured width of the big one, so the pair stays together for
// any number of digits. The relic box computes its column width from these same offsets and sizes.
void draw_side_score(IRenderer* renderer, int x, int y, qm::shared::render::RgbaColor colour,
                     const std::string& big, const std::string& small) {
  hud_draw::fill(renderer, x + 13, y + 8, 7, 7, colour);
  hud_draw::text(x + 26, y + 5, big, Look{colour, kShadow, 12});
  hud_draw::text(x + 32 + hud_draw::text_width(big, 12), y + 7, small, Look{kMuted, kShadow, 10});
}

void draw_event_status_hud(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const Board b = board_of(screen);
  draw_spectating_bar(b);
  draw_team_table(b);
  draw_ctf_bar(b);
  draw_war_bar(b);
  draw_relic_box(b);
}

void draw_gladiator_kill_table(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const Board b = board_of(screen);
  // Outside this map neither the table nor its toggle runs, so its shown state waits unchanged for
  // the next visit.
  if (b.game.map_key != kKillTableMap) return;
  toggle_on_shift(screen.kill_table_shown, screen.kill_table_shift_seen);
  const Look header{kHeader, kShadow, 14};
  const Look row_look{{220, 220, 220, 255}, kShadow, 14};
  int footer = 80;
  if (screen.kill_table_shown != 0) {
    hud_draw::text_in(b.width - 285, 80, 100, 18, "Name", header, hud_draw::kRight);
    hud_draw::text_in(b.width - 155, 80, 60, 18, "Kills", header, hud_draw::kRight);
    hud_draw::text_in(b.width - 75, 80, 60, 18, "Deaths", header, hud_draw::kRight);
    // Entries past kKillTableMax are left out; the rest are drawn in stored order, without
    // sorting.
    const int n = static_cast<int>(std::min(b.game.kill_table.size(), kKillTableMax));
    for (int i = 0; i < n; ++i) {
      const KillTableEntry& e = b.game.kill_table[static_cast<std::size_t>(i)];
      const int y = 100 + 18 * i;
      hud_draw::text_in(b.width - 325, y, 140, 18, e.name, row_look, hud_draw::kRight);
      hud_draw::text_in(b.width - 155, y, 60, 18, std::to_string(e.kills), row_look,
                        hud_draw::kRight);
      hud_draw::text_in(b.width - 75, y, 60, 18, std::to_string(e.deaths), row_look,
                        hud_draw::kRight);
    }
    // Puts the hint 6 pixels under the last row. With 3 rows the last one starts at 136 and is 18
    // high, so it ends at 154 and the hint starts at 160.
    footer = 18 * n + 106;
  }
  hud_draw::text_in(b.width - 255, footer, 240, 14, kFooterText, Look{kFooter, kShadow, 11},
                    hud_draw::kRight);
}

// Shows one of two layouts: a large countdown in the upper part of the screen while a living
// player is in state 1 or 2, or a one-line strip at the top in other cases. The strip's text is
// chosen by state and by whether the player is still alive, and states above 3 show the final
// result.
void draw_survival_hud(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const Board b = board_of(screen);
  const CGame& g = b.game;
  if (g.survival_on == 0 || g.survival_state == 0) return;
  const std::int32_t secs = g.survival_seconds_left();
  const bool waiting =
      (g.survival_state == 1 || g.survival_state == 2) && g.survival_alive_flag != 0;
  std::string text;
  Colour colour;
  if (g.survival_state <= 3 && g.survival_alive_flag != 0) {
    text = "SURVIVAL  |  Alive " + std::to_string(g.survival_alive) + "/" +
           std::to_string(g.survival_total) + "  |  Kills " + std::to_string(g.survival_kills);
    // A negative count leaves the potions out of the line, while zero is still shown.
    if (g.survival_potions >= 0) text += "  |  Potions " + std::to_string(g.survival_potions);
    colour = {205, 198, 182, 255};
  } else if (g.survival_state <= 3) {
    text = "SURVIVAL  |  Eliminated #" + std::to_string(g.survival_place) + " of " +
           std::to_string(g.survival_total) + "  |  Alive " + std::to_string(g.survival_alive);
    colour = {255, 120, 110, 255};
  } else {
    // A place of zero or less means there is no rank to print, so only the end of the match is
    // told.
    text = g.survival_place <= 0 ? std::string("SURVIVAL  |  Finished")
                                 : "SURVIVAL  |  Final place #" + std::to_string(g.survival_place) +
                                       " of " + std::to_string(g.survival_total) + "  |  Kills " +
                                       std::to_string(g.survival_kills);
    colour = kGold;
  }
  if (!waiting) {
    const int w = hud_draw::text_width(text, 12) + 26;
    const int x = (b.width - w - 1) / 2;
    // The spectating bar fills the top 32 pixels, so a spectator's strip starts from 38 instead of
    // 22 before the room of the other bars is added.
    const int y = event_board_y(g, spectator_view(b) ? 38 : 22);
    hud_draw::fill(b.renderer, x, y, w, 24, {0, 0, 0, 200});
    hud_draw::border(b.renderer, x, y, w, 24, {80, 60, 30, 255});
    hud_draw::text_in(x, y + 5, w, 16, text, Look{colour, kShadow, 12}, hud_draw::kCentre);
    return;
  }
  // The countdown scales with the screen height: at 600, l is 180 and m is 48, so the heading
  // starts at 158, the digits at 180 and the line below at 238. The floor of 24 keeps the digits
  // legible on low screens.
  const int l = 30 * b.height / 100;
  const int m = std::max(24, 8 * b.height / 100);
  const Colour plain{205, 198, 182, 255};
  hud_draw::text_in(0, l - 22, b.width - 1, 18,
                    g.survival_state == 1 ? "WAITING FOR PLAYERS" : "PROTECTION",
                    Look{plain, kShadow, 16}, hud_draw::kCentre);
  char time[32];
  std::snprintf(time, sizeof time, "%d:%02d", secs / 60, secs % 60);
  // In state 1 the digits stay gold to the end; in state 2 they turn red for the last 10 seconds.
  const bool gold = g.survival_state == 1 || secs > 10;
  hud_draw::text_in(0, l, b.width - 1, m + 6, time,
                    Look{gold ? kGold : Colour{255, 120, 110, 255}, kShadow, m, -2},
                    hud_draw::kCentre);
  hud_draw::text_in(0, l + m + 10, b.width - 1, 16,
                    g.survival_state == 1 ? "You are protected until the fight starts"
                                          : "No damage until it ends",
                    Look{plain, kShadow, 13}, hud_draw::kCentre);
}

void draw_waiting_for_server(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const Board b = board_of(screen);
  const std::uint32_t last = b.game.m_last_recv_ms;
  // Zero stands for nothing received yet, so the line does not appear before the first message or
  // without a socket.
  if (b.game.m_game_socket == nullptr || last == 0) return;
  // Both times are 32-bit, and unsigned subtraction stays right when the counter wraps: a last
  // time of 4294967000 and a present of 1000 give 1296. Exactly 4000 ms of silence still shows
  // nothing.
  if (static_cast<std::uint32_t>(b.now) - last <= kServerSilenceMs) return;
  hud_draw::text_in(0, 70, b.width, 18, "Waiting for server...",
                    Look{{230, 200, 90, 255}, kShadow, 15}, hud_draw::kCentre);
}

// The two early returns keep the subtraction between 0 and 1000, so the unsigned result cannot
// wrap. An age of 4500 gives (230000 - 115000) / 1000 = 115. Integer division already reaches 0 at
// 4996, slightly before the line expires.
int timed_notice_alpha(std::uint32_t age_ms) {
  if (age_ms <= kNoticeFadeFromMs) return 230;
  if (age_ms >= kNoticeLifeMs) return 0;
  return static_cast<int>((230000u - 230u * (age_ms - kNoticeFadeFromMs)) / 1000u);
}

// Expired lines are removed from the front only, which relies on the feed being ordered oldest
// first: the loop stops at the first line that is still alive. Removal happens here, so the feed
// ages out only while it is being drawn.
void draw_timed_notices(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const Board b = board_of(screen);
  auto& feed = screen.timed_notices;
  const auto now = static_cast<std::uint32_t>(b.now);
  while (!feed.empty() && now - feed.front().time_ms >= kNoticeLifeMs) feed.erase(feed.begin());
  if (feed.empty()) return;
  const int base = b.height - qm::shared::render::get_screen_layout().bottom_hud_reserve;
  int k = 0;
  for (auto it = feed.rbegin(); it != feed.rend(); ++it) {
    // Walks from the newest line, which takes the lowest row, and moves each older one 16 pixels
    // up. The row is counted before the alpha test, so a line that has faded out still uses up its
    // place.
    const int y = base - 16 * ++k;
    const int a = timed_notice_alpha(now - it->time_ms);
    if (a <= 0) continue;
    // Reads no further than the field itself, so a name that fills it without a closing zero is
    // still handled.
    const std::string text = std::string(it->first, ::strnlen(it->first, sizeof it->first)) +
                             " -> " +
                             std::string(it->second, ::strnlen(it->second, sizeof it->second));
    const int w = hud_draw::text_width(text, 0);
    const auto alpha = static_cast<std::uint8_t>(a);
    // The panel is widened from 12 to 34 pixels past the text when there is an item, to back the
    // icon drawn at w + 14. Its own alpha follows the text's: 230 gives 81.
    hud_draw::fill(b.renderer, 6, y - 117, w + (it->item_id >= 1 ? 34 : 12), 16,
                   {0, 0, 0, static_cast<std::uint8_t>(a * 90 / 255)});
    hud_draw::text(10, y - 115, text, Look{{235, 235, 235, alpha}, kShadow, 11});
    // From here on only the icon is at stake; a missing item, display id or sprite leaves the text
    // line standing alone.
    if (it->item_id < 1) continue;
    const CItem* item = b.game.get_item_config(it->item_id);
    if (item == nullptr || item->display_id <= 0) continue;
    const ItemDraw draw = b.game.get_item_draw(item->display_id, 1, item->item_kind == 2 ? 1 : 0);
    if (draw.sprite == nullptr) continue;
    qm::shared::sprite::SpriteDrawParams params;
    // Index 0 means the item is undyed: no palette lookup is made and the sprite is drawn without
    // parameters.
    if (it->colour_index != 0) {
      const auto& rgb = b.game.palette[it->colour_index];
      params.tint = true;
      params.tint_r = rgb[0];
      params.tint_g = rgb[1];
      params.tint_b = rgb[2];
    }
    draw.sprite->draw(w + 14, y - 115, draw.frame, it->colour_index != 0 ? &params : nullptr);
  }
}

// The match is case-sensitive and anything may follow: BtField3 passes, while btfield3 and BtFiel
// do not.
bool derozuraz_map(const std::string& name) {
  return name.size() >= 7 && name.compare(0, 7, kDerozurazPrefix) == 0;
}

void draw_derozuraz_counters(Screen_OnGame& screen) {
  if (screen.owner() == nullptr) return;
  const auto& c = screen.derozuraz_counters;
  // A first counter of -1 hides all four lines. The map is judged by location_key, not by the
  // map_key the other boards use.
  if (c[0] == -1 || !derozuraz_map(screen.owner()->location_key)) return;
  const Look look{kWhite};
  hud_draw::text(10, 140, "Vuzariv Flags : " + std::to_string(c[2]), look);
  hud_draw::text(10, 160, "Zazuvi Flags : " + std::to_string(c[3]), look);
  hud_draw::text(10, 180, "Vuzariv's rest building number : " + std::to_string(c[0]), look);
  hud_draw::text(10, 200, "Zazuvi's rest building number : " + std::to_string(c[1]), look);
}
