// The arena match banner: title, the teams' names, a figure per fighter, a
// shrinking timer line and a close box, shown for 10.2 s after each roster
// (longer while hovered) below the invasion widget.
#include "client/world/render/arena_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/nine_slice.h"
#include "client/ui/skin/skin_table.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/event_news_panel.h"
#include "client/world/render/label_text.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/standing_figure.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kGold{212, 176, 84, 255};
constexpr RgbaColor kTitleLight{222, 200, 150, 255};
constexpr RgbaColor kNeutral{222, 216, 204, 255};
constexpr RgbaColor kLoserTint{96, 96, 96, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kWinnerGlow{255, 214, 120, 150};
constexpr RgbaColor kAccentDefault{88, 194, 255, 255};
constexpr RgbaColor kAccentWarm{246, 220, 147, 255};
constexpr RgbaColor kTimerCentre{255, 240, 190, 255};

constexpr int kFont = -3;
constexpr int kTitleSize = 14;
constexpr int kNameSize = 12;
constexpr int kTextEffect = 5;
constexpr int kTextBoxWidth = 600;
constexpr int kTextBoxHeight = 21;
constexpr std::uint8_t kMiddle = hud_draw::kMiddle;
constexpr std::uint8_t kCentreMiddle = hud_draw::kCentreBoth;

// The fade-out fills the last 1200 ms, from 9000 to 10200, and so starts just as the timer line
// runs out at kTimerMs. Changing one of the three values breaks that match.
constexpr float kShownMs = 10200.0f;
constexpr float kFadeOutMs = 1200.0f;
constexpr float kFadeInMs = 250.0f;
constexpr float kEntranceMs = 600.0f;
constexpr float kTimerMs = 9000.0f;
constexpr int kStackGap = 32;
constexpr float kPanelHeight = 48.0f;
constexpr int kCloseSize = 11;
constexpr float kCloseBorderScale = 0.1486f;
constexpr int kTimerSegments = 40;
constexpr int kAllLayersButShadowAndLine = ~(layer_bits::kShadow | layer_bits::kFishingLine);
constexpr int kFigureFrames = 8;
constexpr std::uint32_t kFigureFrameMs = 140;

// x is the figure's horizontal centre and y its bottom edge, as the hit box below shows. `fighter`
// indexes arena_fighters; `team` is 0 on the left and 1 on the right.
struct Figure {
  float x = 0.0f;
  float y = 0.0f;
  bool back = false;
  int fighter = -1;
  int team = 0;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The right and bottom edges are outside, so boxes that touch never both contain the mouse.
bool mouse_in(float x, float y, float w, float h) {
  const float mx = static_cast<float>(scaled_mouse_x());
  const float my = static_cast<float>(scaled_mouse_y());
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

int round_int(float v) { return static_cast<int>(std::lround(v)); }

// The match size matters only in states other than 1 and 2. The escaped bytes are the UTF-8 middle
// dot.
std::string arena_title(std::uint8_t state, std::uint8_t round, bool two_v_two) {
  if (state == 1) return to_upper_title("Round") + " " + std::to_string(round);
  if (state == 2) return to_upper_title("Victory");
  return two_v_two ? "ARENA  \xC2\xB7  2 VS 2" : "ARENA DUEL";
}

}  // namespace

int event_hud_text_width(const std::string& text, int size, bool bold) {
  const int font = font_for_text(kFont, text.c_str());
  // Only the low 32 bits of the measurement are the width.
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, bold) &
                          0xFFFFFFFFu);
}

// x and y are the corner of a 600 by 21 box, not of the text. Left-aligned callers pass the pen
// position; centred ones pass the centre minus 300.
void draw_event_hud_text(const std::string& text, int x, int y, const RgbaColor& colour,
                         int size, bool bold, std::uint8_t align) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = kTextEffect;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text_in_rect(font_for_text(kFont, text.c_str()), x, y, kTextBoxWidth,
                                      kTextBoxHeight, text.c_str(), &style, align);
}

// Widths are measured here in regular weight, and draw_arena_team_runs must draw with the same
// size and weight or the names drift apart.
std::vector<ArenaNameRun> build_arena_team_runs(const std::vector<ArenaFighter>& roster,
                                                const std::vector<int>& team, int text_size) {
  std::vector<ArenaNameRun> runs;
  for (std::size_t i = 0; i < team.size(); ++i) {
    const int index = team[i];
    if (index < 0 || static_cast<std::size_t>(index) >= roster.size()) continue;
    // The separator depends on a run already being there rather than on i, so a skipped index
    // leaves no stray " & ".
    if (!runs.empty()) {
      runs.push_back({" & ", kNeutral, -1, event_hud_text_width(" & ", text_size, false)});
    }
    const ArenaFighter& fighter = roster[static_cast<std::size_t>(index)];
    runs.push_back({fighter.name, side_colour(fighter.side), index,
                    event_hud_text_width(fighter.name, text_size, false)});
  }
  return runs;
}

RgbaColor arena_run_colour(const ArenaNameRun& run, int team, const ArenaRunLook& look) {
  RgbaColor colour = run.colour;
  // Separators carry fighter -1, and -1 also means that nobody is hovered; without the first test
  // they would light up whenever the mouse is elsewhere.
  if (run.fighter >= 0 && run.fighter == look.hovered_fighter) {
    colour = lerp_colour_rgb(colour, kWhite, 0.45f);
  }
  // Blends on top of the hover colour, so a hovered loser is lightened first and then greyed. In
  // state 0 there is no winner yet and the side colours stay.
  if (look.banner_state != 0) {
    colour = team == look.winner ? lerp_colour_rgb(colour, kWhite, 0.25f)
                                 : lerp_colour_rgb(colour, kLoserTint, 0.5f);
  }
  return colour;
}

void draw_arena_team_runs(const std::vector<ArenaNameRun>& runs, int team,
                          const ArenaRunLook& look, float& pen_x, float y) {
  for (const ArenaNameRun& run : runs) {
    // Subtracting 10, half the 21-pixel box, centres the text vertically on y.
    draw_event_hud_text(run.text, round_int(pen_x), round_int(y) - 10,
                        arena_run_colour(run, team, look), kNameSize, false, kMiddle);
    pen_x += static_cast<float>(run.width);
  }
}

// A negative widget bottom counts as 0, which puts the banner's top at 32.
int Screen_OnGame::hud_stack_y() const { return std::max(0, invasion_widget_bottom); }

void Screen_OnGame::draw_arena_hud() {
  // Reset before the early returns: click_arena_hud takes a width below 1 as no banner, so an old
  // rectangle cannot go on catching clicks.
  arena_panel_width = 0.0f;
  arena_panel_bottom = 0;
  if (arena_fighters.size() < kArenaFightersMin || arena_hidden != 0) return;
  std::vector<int> teams[2];
  for (std::size_t i = 0; i < arena_fighters.size(); ++i) {
    // Any team number other than 0 goes to the right-hand side.
    teams[arena_fighters[i].team == 0 ? 0 : 1].push_back(static_cast<int>(i));
  }
  if (teams[0].empty() || teams[1].empty()) return;
  // One team of two is enough, so 2 against 1 also gets the wider layout and title.
  const bool two_v_two = teams[0].size() > 1 || teams[1].size() > 1;
  if (arena_shown_ms >= kShownMs) return;

  const std::vector<ArenaNameRun> left = build_arena_team_runs(arena_fighters, teams[0], kNameSize);
  const std::vector<ArenaNameRun> right =
      build_arena_team_runs(arena_fighters, teams[1], kNameSize);
  const std::string title = arena_title(arena_banner_state, arena_round, two_v_two);
  const std::string middle = arena_banner_state != 0
                                 ? "  " + std::to_string(arena_left_score) + " - " +
                                       std::to_string(arena_right_score) + "  "
                                 : "  VS  ";
  const auto run_widths = [](const std::vector<ArenaNameRun>& runs) {
    int sum = 0;
    for (const ArenaNameRun& run : runs) sum += run.width;
    return sum;
  };
  // Title and middle text are measured bold because they are drawn bold below; the panel must fit
  // the wider of the title and the whole name row.
  const int title_width = event_hud_text_width(title, kTitleSize, true);
  const int middle_width = event_hud_text_width(middle, kNameSize, true);
  const int names_width = run_widths(left) + middle_width + run_widths(right);
  const float content = static_cast<float>(std::max(title_width, names_width));
  const float gap = two_v_two ? 43.65f : 29.1f;
  // For a content width of 200, a duel gives 58.2 + 200 + 70 = 328.2 and the larger match 87.3 +
  // 200 + 70 = 357.3.
  const float panel_w = 2.0f * gap + content + 70.0f;
  const float centre =
      static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const int top = hud_stack_y() + kStackGap;
  const float panel_x = centre - panel_w / 2.0f;
  const int close_x = round_int(panel_x + panel_w - 15.0f);
  const int close_y = top - 1;

  const bool close_hovered = mouse_in(static_cast<float>(close_x), static_cast<float>(close_y),
                                      kCloseSize, kCloseSize);
  const bool hovered = mouse_in(panel_x, static_cast<float>(top - 6), panel_w, kPanelHeight) ||
                       close_hovered;
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // The shown time grows only between unhovered frames, and 0 marks that no frame came before. The
  // comparison also keeps the unsigned difference from wrapping if the clock does not advance.
  if (!hovered && arena_last_frame_ms != 0 && now > arena_last_frame_ms) {
    arena_shown_ms += static_cast<float>(now - arena_last_frame_ms);
  }
  // Updated while hovered too; otherwise the whole hover time would be added at once when the
  // mouse leaves.
  arena_last_frame_ms = now;
  const float t = arena_shown_ms;

  // A cubic ease-out, quick at first and then settling: at 300 ms it is 1 - 0.5^3 = 0.875, which
  // leaves a slide of 3.25 pixels.
  const float entrance = 1.0f - std::pow(1.0f - clamp01(t / kEntranceMs), 3.0f);
  // The smaller of the two ramps wins: 0.5 at 125 ms on the way in and 0.5 again at 9600 ms on the
  // way out.
  const float fade = std::min(clamp01((kShownMs - t) / kFadeOutMs), clamp01(t / kFadeInMs));
  const float slide = (1.0f - entrance) * 26.0f;
  const UiOpacityScope banner_opacity(fade);

  // click_arena_hud tests these stored values, so they must match the hover rectangles above. They
  // hold the settled position; the entrance animation does not move them.
  arena_panel_x = panel_x;
  arena_panel_y = static_cast<float>(top - 6);
  arena_panel_width = panel_w;
  arena_panel_height = kPanelHeight;
  arena_close_x = close_x;
  arena_close_y = close_y;
  arena_panel_bottom = top + 42;

  std::vector<Figure> figures;
  for (int j = 0; j < 2; ++j) {
    const float direction = j == 0 ? -1.0f : 1.0f;
    const std::vector<int>& team = teams[j];
    // Counts down so that the back figure is stored, and later drawn, before the front one that
    // overlaps it. The test comes before the decrement, so the unsigned index ends cleanly after
    // 0.
    for (std::size_t p = team.size(); p-- > 0;) {
      Figure f;
      f.back = p > 0;
      // In a duel 328.2 wide, a figure settles 164.1 - 24 - 14.55 = 125.55 from the centre. Back
      // figures stand 15.52 further out and 3 higher, and the slide brings all of them inwards.
      f.x = centre + direction * ((panel_w / 2.0f - 24.0f - gap / 2.0f) +
                                  (f.back ? 15.52f : 0.0f) + slide);
      f.y = static_cast<float>(top + 41 - (f.back ? 3 : 0));
      f.fighter = team[p];
      f.team = j;
      figures.push_back(f);
    }
  }
  int hovered_fighter = -1;
  // Searches in reverse drawing order, so where two figures overlap the front one gets the hover.
  for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
    const float q = (it->back ? 0.88f : 1.0f) * 0.97f;
    if (mouse_in(it->x - 16.0f * q, it->y - 66.0f * q, 32.0f * q, 66.0f * q)) {
      hovered_fighter = it->fighter;
      break;
    }
  }

  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  {
    // The backdrop opens from 35% to full width around the centre, and is fully opaque once the
    // entrance reaches two thirds.
    const float w = (0.65f * entrance + 0.35f) * panel_w;
    const UiOpacityScope backdrop_opacity(clamp01(1.5f * entrance));
    draw_banner_backdrop(renderer, centre - w / 2.0f, static_cast<float>(top), w, 34.0f, 1.0f,
                         1.0f, 1.0f);
  }

  CGame* game = owner();
  const std::uint8_t state = arena_banner_state;
  for (const Figure& f : figures) {
    const ArenaFighter& fighter = arena_fighters[static_cast<std::size_t>(f.fighter)];
    // An unknown kind gets neither glow nor figure, but its name is still drawn and its hit box
    // still highlights that name.
    if (fighter.kind < 1 || fighter.kind > 6) continue;
    const bool winners = state != 0 && f.team == arena_winner;
    // Only losers are dimmed, and only once the state is no longer 0.
    const float dim = state != 0 && !winners ? 0.6f : 1.0f;
    const UiOpacityScope figure_opacity((f.back ? 0.92f : 1.0f) * entrance * dim);
    const bool glow = f.fighter == hovered_fighter || winners;
    if (glow && renderer != nullptr) {
      RgbaColor tint = kWinnerGlow;
      if (!winners) {
        tint = lerp_colour_rgb(side_colour(fighter.side), kWhite, 0.35f);
        // Takes over the winner's alpha, so that the hover glow differs in colour but not in
        // strength. The glow is drawn before the figure and so lies behind it.
        tint.a = kWinnerGlow.a;
      }
      renderer->draw_image(kBannerGlowPicture, f.x - 30.0f, f.y - 74.0f, 60.0f, 82.0f, 0, 0, 226,
                           226, &tint, false, false, nullptr, 0.0f, 0.0f);
    }
    if (game == nullptr) continue;
    StandingFigure figure;
    figure.kind = fighter.kind;
    figure.look = fighter.look;
    figure.combat = 1;
    figure.direction = f.team == 1 ? 6 : 4;
    // Each fighter is 3 frames ahead of the one before, so they do not move in step; a cycle lasts
    // 8 x 140 = 1120 ms. Unsigned wrap-around causes no jump because 8 divides 2^32.
    figure.frame = static_cast<int>((3u * static_cast<std::uint32_t>(f.fighter) +
                                     static_cast<std::uint32_t>(now / kFigureFrameMs)) %
                                    kFigureFrames);
    figure.layers = kAllLayersButShadowAndLine;
    qm::shared::sprite::SpriteDrawParams highlight;
    highlight.blend_mode = 1;
    highlight.alpha = 0.18f;
    draw_standing_figure(*game, figure, round_int(f.x), round_int(f.y),
                         glow ? &highlight : nullptr);
  }

  {
    // The text waits for 35% of the entrance time: it starts to appear at 210 ms and is fully
    // opaque at 450 ms.
    const UiOpacityScope text_opacity(clamp01((t / kEntranceMs - 0.35f) / 0.4f));
    draw_event_hud_text(title, round_int(centre) - kTextBoxWidth / 2,
                        round_int(top + 11.22f) - 10, kTitleLight, kTitleSize, true,
                        kCentreMiddle);
    const ArenaRunLook look{state, arena_winner, hovered_fighter};
    const float line_y = static_cast<float>(top) + 23.8f;
    // The pen starts at the left end of the centred row, and each piece moves it on by its
    // measured width, so the order left, middle, right must hold.
    float pen = centre - static_cast<float>(names_width) / 2.0f;
    draw_arena_team_runs(left, 0, look, pen, line_y);
    draw_event_hud_text(middle, round_int(pen), round_int(line_y) - 10, kGold, kNameSize, true,
                        kMiddle);
    pen += static_cast<float>(middle_width);
    draw_arena_team_runs(right, 1, look, pen, line_y);
  }

  const auto fx = static_cast<float>(close_x);
  const auto fy = static_cast<float>(close_y);
  draw_nine_slice_piece(renderer, skin::kCloseBg, fx, fy, kCloseSize, kCloseSize, kCloseBorderScale,
                        kWhite);
  if (close_hovered) hud_draw::fill(renderer, close_x + 2, close_y + 2, 7, 7, {255, 255, 255, 26});
  if (renderer != nullptr) {
    renderer->draw_image(skin::kCloseIcon.path, fx + 3.12f, fy + 3.12f, 4.76f, 4.76f, 0, 0, 32, 32,
                         &kWhite, false, false, nullptr, 0.0f, 0.0f);
  }

  // The line shrinks towards the centre: with content 200 it is 200 long at the start, 100 at 4500
  // ms and gone at 9000 ms.
  const float half = content / 2.0f * clamp01(1.0f - t / kTimerMs);
  // Leaves the whole function, so anything drawn after the timer would vanish along with it.
  if (half < 1.0f) return;
  const RgbaColor accent = lerp_colour_rgb(theme_accent_light(kAccentDefault), kAccentWarm, 0.5f);
  const int line_y = round_int(top + 38.0f);
  for (int n = 0; n < kTimerSegments; ++n) {
    const float step = 2.0f * half / kTimerSegments;
    // Both ends are rounded from the same formula, so one segment's end is the next one's start,
    // with no gaps or overlaps. On a short line some segments round to zero width and are skipped
    // below.
    const int x0 = round_int(centre - half + n * step);
    const int x1 = round_int(centre - half + (n + 1) * step);
    // Distance of the segment's middle from the line's centre, from 0 to 1: 0.975 for the first
    // segment and 0.025 for segment 19.
    const float z = std::fabs((n + 0.5f) / kTimerSegments * 2.0f - 1.0f);
    RgbaColor colour = accent;
    float alpha = 0.0f;
    // The two ramps meet at 0.7 with alpha 0.95 and the plain accent colour, so no step shows.
    // From there the ends fade out: at 0.975 the alpha is about 0.08.
    if (z < 0.7f) {
      colour = lerp_colour_rgb(kTimerCentre, accent, z / 0.7f);
      alpha = 1.0f - 0.05f * z / 0.7f;
    } else {
      alpha = (1.0f - (z - 0.7f) / 0.3f) * 0.95f;
    }
    colour.a = static_cast<std::uint8_t>(std::lround(clamp01(alpha) * 255.0f));
    if (x1 > x0) hud_draw::fill(renderer, x0, line_y, x1 - x0, 1, colour);
  }
}

bool Screen_OnGame::click_arena_hud() {
  // Works on the rectangles of the last draw_arena_hud call, which must have run for the banner to
  // take a click.
  if (arena_panel_width < 1.0f || arena_hidden != 0) return false;
  if (left_button != 0 && mouse_in(static_cast<float>(arena_close_x),
                                   static_cast<float>(arena_close_y), kCloseSize, kCloseSize)) {
    // draw_arena_hud returns early while this is set, so the banner stays closed until the flag is
    // cleared.
    arena_hidden = 1;
    return true;
  }
  // True anywhere over the panel whether or not a button is down.
  return mouse_in(arena_panel_x, arena_panel_y, arena_panel_width, arena_panel_height);
}
