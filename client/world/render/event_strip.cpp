// The event strip: one centred line at the top of the screen naming every
// event that runs now, the two boosts with the time they have left.
#include "client/world/render/event_strip.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The running events are gathered as coloured text pieces, joined with separators, measured, and
// then drawn one after another from a centred start. The flags come partly from the screen and
// partly from the owning game. The two formatting functions supply the countdown that follows a
// boost's name.
constexpr int kTextSize = 13;
constexpr int kTop = 4;
constexpr int kShadow = 3;
constexpr hud_draw::Colour kWhite{255, 255, 255, 255};
constexpr hud_draw::Colour kSurvivalWaiting{90, 255, 120, 255};
constexpr char kLead[] = "- ";
constexpr char kSeparator[] = " - ";

// A run of text in one colour. The line is drawn run by run because Survival can differ in colour
// from its neighbours.
struct StripEntry {
  std::string text;
  hud_draw::Colour colour;
};

}  // namespace

std::string format_mmss(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(seconds, 0);
  // The largest 64-bit input gives 18 digits of minutes, so 32 bytes hold any result. For example,
  // 125 becomes "02:05" and 6000 becomes "100:00".
  char text[32];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, s / 60, s % 60);
  return text;
}

std::string format_event_countdown(std::uint64_t end_ms) {
  if (end_ms == 0) return {};
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // Tested before the subtraction, which is unsigned and would wrap for an end time already
  // passed.
  if (now >= end_ms) return " 00:00";
  // Part seconds are dropped: 59999 ms left reads 00:59, and the last 999 ms read 00:00.
  return " " + format_mmss(static_cast<std::int64_t>((end_ms - now) / 1000));
}

void Screen_OnGame::draw_event_timers() {
  const CGame* g = owner();
  if (g == nullptr) return;
  const auto now = qm::shared::get_time_ms();

  std::vector<StripEntry> entries;
  // The text argument is built before the flag is looked at, so events that are off cost a string
  // too.
  const auto add = [&entries](bool on, std::string text,
                              hud_draw::Colour colour = kWhite) {
    if (on) entries.push_back({std::move(text), colour});
  };
  add(happy_hour_active != 0, "Happy Hour EK x2" + format_event_countdown(happy_hour_end_ms));
  add(drop_boost_active != 0, "Drop Boost x2" + format_event_countdown(drop_boost_end_ms));
  add(crusade_active != 0, "Crusade");
  add(g->ctf_active != 0, "Capture The Flag");
  add(g->war_active != 0, "War of Factions");
  add(g->relic_active != 0, "Relic Rush");
  add(event_notices.invasion_active != 0, "Invasion");
  add(g->team_mode != 0, "Team vs Team");
  add(g->last_blood_event != 0, "Last Blood");
  add(g->gladiator_arena_open != 0, "Gladiator Arena");
  add(g->slime_king_active != 0, "Slime King");
  add(now < g->gods_eye_expiry_ms, "God's Eye");
  // State 1 is drawn in green, every other nonzero state in white.
  add(g->survival_state != 0, "Survival", g->survival_state == 1 ? kSurvivalWaiting : kWhite);
  if (entries.empty()) return;

  // Every entry is followed by a separator, the last one included, so a lone Crusade reads "-
  // Crusade - ".
  std::vector<StripEntry> segments{{kLead, kWhite}};
  for (StripEntry& e : entries) {
    segments.push_back(std::move(e));
    segments.push_back({kSeparator, kWhite});
  }
  int total = 0;
  // Measured at the size used for drawing; a different size here would throw off the centring.
  for (const StripEntry& p : segments) total += hud_draw::text_width(p.text, kTextSize);
  // A line wider than the screen starts at its left edge rather than
  // wrapping the centring off screen.
  int x = std::max(0, (qm::shared::render::get_screen_layout().logical_width - 1 - total) / 2);
  for (const StripEntry& p : segments) {
    hud_draw::text(x, kTop, p.text, hud_draw::Look{p.colour, kShadow, kTextSize});
    x += hud_draw::text_width(p.text, kTextSize);
  }
}
