// The invasion result board: the best fighters of an ended invasion with
// their damage, kills and reward, shown for 30 s (fading in and out) or until
// its close box is clicked.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using hud_draw::Colour;
using hud_draw::Look;

// Each draw works out the board's age and fade, stores its rectangle in the result_board_ fields,
// then paints it from top to bottom out of event_notices. The click handler hit-tests that stored
// rectangle, so it depends on an earlier draw having set it. Both methods end the board by
// clearing scoreboard_shown: the draw when time is up, the click on the close box. The small
// helpers above them choose colours, scale alpha and test points.
constexpr std::uint64_t kShownMs = 30000;
constexpr std::uint64_t kFadeInMs = 300;
// One millisecond past 28500, where the fade-out formula would still give exactly 1, so the first
// faded value is 1499 / 1500.
constexpr std::uint64_t kFadeOutFromMs = 28501;
constexpr double kFadeOutMs = 1500.0;
constexpr int kWidth = 340;
constexpr int kTop = 74;
constexpr int kRowHeight = 17;
constexpr int kShadow = 3;
constexpr int kSize = 12;
constexpr int kMouseLeft = 0;

constexpr Colour kPanel{0, 0, 0, 200};
constexpr Colour kFrame{80, 60, 30, 200};
constexpr Colour kHeaderBand{60, 45, 20, 200};
constexpr Colour kRule{65, 48, 22, 180};
constexpr Colour kGold{200, 168, 55, 255};
constexpr Colour kLost{255, 140, 140, 255};
constexpr Colour kCloseHot{180, 40, 40, 255};
constexpr Colour kClose{120, 30, 30, 255};
constexpr Colour kPlain{200, 200, 200, 255};
constexpr Colour kMuted{120, 120, 120, 220};
constexpr Colour kSilver{180, 180, 190, 255};
constexpr Colour kBronze{180, 120, 60, 255};
constexpr Colour kFirstTown{220, 50, 50, 255};
constexpr Colour kSecondTown{120, 180, 255, 255};
constexpr Colour kGrey{120, 120, 120, 255};

constexpr char kNobody[] = "Nobody fought the invaders.";
constexpr char kNamelessRealm[] = "The realm";

// The colour's own alpha times the board's fade, truncated.
Colour faded(Colour c, double f) {
  // The factor has to stay within 0 to 1 for the product to fit a byte; board_fade keeps it there.
  // The panel's alpha of 200 at a fade of 0.5 becomes 100.
  c.a = static_cast<std::uint8_t>(c.a * f);
  return c;
}

// Ranks count from 1, so the row loop passes its index plus one.
Colour rank_colour(std::size_t rank) {
  switch (rank) {
    case 1: return kGold;
    case 2: return kSilver;
    case 3: return kBronze;
    default: return kMuted;
  }
}

Colour side_colour(std::uint8_t side) {
  if (side == 1) return kFirstTown;
  if (side == 2) return kSecondTown;
  return kPlain;
}

// 0 to 1 over the first 300 ms, back to 0 over the last 1.5 s.
double board_fade(std::uint64_t elapsed) {
  // At 150 ms the factor is 0.5; from 300 ms on the cap holds it at 1.
  double f = std::min(static_cast<double>(elapsed) / kFadeInMs, 1.0);
  if (elapsed >= kFadeOutFromMs) {
    // The subtraction is unsigned, so the caller must have dropped boards of 30000 ms or older
    // before asking. At 29250 ms, 750 are left and the factor is 0.5.
    f = std::min(static_cast<double>(kShownMs - elapsed) / kFadeOutMs, f);
  }
  return f;
}

// The right and bottom edges lie outside: a box 14 wide at x 320 covers 320 to 333.
bool inside(int mx, int my, int x, int y, int w, int h) {
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

// The currency text calls take a TextStyle instead of a Look; the same shadow and size keep their
// text in line with the rest of the row.
qm::shared::text::TextStyle style_of(Colour c) {
  qm::shared::text::TextStyle style;
  style.color = c;
  style.effect = kShadow;
  style.size = kSize;
  return style;
}

}  // namespace

void Screen_OnGame::draw_event_scoreboard() {
  EventNoticeState& s = event_notices;
  if (s.scoreboard_shown == 0) return;
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // Unsigned: a start ahead of the clock counts as long gone.
  const std::uint64_t elapsed = now - s.scoreboard_shown_ms;
  // Clearing the flag here also makes click_event_scoreboard let go of the area, since it tests
  // the same flag.
  if (elapsed >= kShownMs) {
    s.scoreboard_shown = 0;
    return;
  }
  const double f = board_fade(elapsed);
  const std::size_t n = std::min(s.scoreboard_rows.size(), kScoreboardRowsMax);
  // An empty board still reserves one row, which holds the line saying that nobody fought.
  const int rows_height = kRowHeight * static_cast<int>(std::max<std::size_t>(n, 1));
  const int x = (qm::shared::render::get_screen_layout().logical_width - kWidth) / 2;
  // Stored for click_event_scoreboard, which tests the mouse against the rectangle of the last
  // draw.
  result_board_x = x;
  result_board_y = kTop;
  result_board_width = kWidth;
  // The rows begin 46 pixels below the board's top (120 - 74) and the footer takes 52 more, which
  // makes 98. Five rows give 85 + 98 = 183.
  result_board_height = rows_height + 98;

  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  hud_draw::fill(renderer, x, kTop, kWidth, result_board_height, faded(kPanel, f));
  hud_draw::border(renderer, x, kTop, kWidth, result_board_height,
                   faded(kFrame, f));
  // The literals follow from the constants: 75 is kTop + 1 and 338 is kWidth - 2, which leaves the
  // one-pixel border uncovered. A change to kTop or kWidth has to be carried into these numbers
  // and the ones below.
  hud_draw::fill(renderer, x + 1, 75, 338, 24, faded(kHeaderBand, f));
  hud_draw::fill(renderer, x + 1, 99, 338, 1, faded(kRule, f));

  const std::string realm = s.scoreboard_place.empty() ? kNamelessRealm : s.scoreboard_place;
  const bool saved = s.scoreboard_repelled != 0;
  hud_draw::text_in(x, 80, kWidth, 14,
                    saved ? "Invasion repelled! " + realm + " is safe"
                          : realm + " fell to the invasion",
                    Look{faded(saved ? kGold : kLost, f), kShadow, kSize}, hud_draw::kCentre);

  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The same box as in the click test: x + 320 is 20 pixels in from the right edge and 80 is kTop
  // + 6. Move both together, or the drawn box and the clickable one part.
  const int close_x = x + 320;
  hud_draw::fill(renderer, close_x, 80, 14, 14,
                 faded(inside(mx, my, close_x, 80, 14, 14) ? kCloseHot : kClose, f));
  hud_draw::border(renderer, close_x, 80, 14, 14, faded(kFrame, f));
  hud_draw::text_in(close_x, 80, 14, 13, "x", Look{faded(kPlain, f), kShadow, 0},
                    hud_draw::kCentreBoth);

  const Look head{faded(kMuted, f), kShadow, kSize};
  hud_draw::text(x + 10, 104, "#", head);
  hud_draw::text(x + 28, 104, "Player", head);
  hud_draw::text(x + 136, 104, "Damage", head);
  hud_draw::text(x + 210, 104, "Kills", head);
  // Right-aligned in a 330-pixel span, so the heading ends at x + 330, the right edge that the
  // reward texts are given too.
  hud_draw::text_in(x, 104, 330, 14, "Reward", head, hud_draw::kRight);
  // Takes the place of the first row; the loop below then has nothing to draw.
  if (n == 0) hud_draw::text_in(x, 120, kWidth, 14, kNobody, head, hud_draw::kCentre);

  for (std::size_t i = 0; i < n; ++i) {
    const ScoreboardRow& row = s.scoreboard_rows[i];
    const int y = 120 + kRowHeight * static_cast<int>(i);
    hud_draw::text(x + 10, y, std::to_string(i + 1),
                   Look{faded(rank_colour(i + 1), f), kShadow, kSize});
    hud_draw::text(x + 28, y, row.name, Look{faded(side_colour(row.side), f), kShadow, kSize});
    hud_draw::text(x + 136, y, format_thousands(static_cast<std::uint32_t>(row.damage)),
                   Look{faded(kPlain, f), kShadow, kSize});
    hud_draw::text(x + 210, y, std::to_string(static_cast<std::uint16_t>(row.kills)),
                   Look{faded(kPlain, f), kShadow, kSize});
    // Read as unsigned 16 bits, so zero is the only value that shows the grey dash.
    const auto reward = static_cast<std::uint16_t>(row.contribution);
    draw_currency_text_right(owner(), 0, x + 330, y,
                             (reward > 0 ? std::to_string(reward) + " Contrib" : "-").c_str(),
                             style_of(faded(reward > 0 ? kGold : kGrey, f)));
  }

  // From here on positions depend on rows_height, so the footer slides down with the number of
  // rows. The rule lies 6 pixels under the last row's cell.
  hud_draw::fill(renderer, x + 1, rows_height + 126, 338, 1, faded(kRule, f));
  const auto everyone = static_cast<std::uint16_t>(s.scoreboard_contribution);
  // Without a shared reward this line is left out, but the damage shares below keep their
  // position.
  if (everyone > 0) {
    draw_currency_text_at(owner(), 0, x + 10, rows_height + 133,
                          ("Everyone who helped: +" + std::to_string(everyone) + " Contribution").c_str(),
                          style_of(faded(kPlain, f)));
  }
  std::string shares = "Vuzariv " + std::to_string(s.scoreboard_vuzariv_percent) + "% / Zazuvi " +
                       std::to_string(s.scoreboard_zazuvi_percent) + "% of the damage";
  // A lost invasion names no slayer, even if the state holds a name.
  if (saved && !s.scoreboard_boss_slayer.empty()) {
    shares += " - " + s.scoreboard_boss_slayer + " slew the boss";
  }
  hud_draw::text(x + 10, rows_height + 151, shares, Look{faded(kGrey, f), kShadow, kSize});
}

// Returns true whenever the mouse is over the visible board, pressed or not; only a left press on
// the close box changes anything.
bool Screen_OnGame::click_event_scoreboard() {
  // A width of zero or less means there is no drawn rectangle to test against.
  if (event_notices.scoreboard_shown == 0 || result_board_width <= 0) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int x = result_board_x;
  const int y = result_board_y;
  const int w = result_board_width;
  if (!inside(mx, my, x, y, w, result_board_height)) return false;
  const auto* input = qm::shared::render::get_input();
  // Without an input object the box can't be pressed, yet the board still reports the mouse as
  // over it.
  if (input != nullptr && input->was_mouse_pressed(kMouseLeft) && mx >= x + w - 20 &&
      mx < x + w - 6 && my >= y + 6 && my < y + 20) {
    event_notices.scoreboard_shown = 0;
  }
  return true;
}
