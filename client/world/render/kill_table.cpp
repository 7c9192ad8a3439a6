// The Last Blood kill table at the right edge of its arena: kills per player
// in the server's order, the local player's row in gold, shown or hidden by
// a press of Shift.
#include <algorithm>
#include <cstddef>
#include <string>

#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/hud/event_status_hud.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/player/player_record.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using hud_draw::Colour;
using hud_draw::Look;

constexpr char kArenaMap[] = "fightzone7";
constexpr char kHint[] = "Press Shift to Show/Hide The Table";
constexpr int kShadow = 3;
constexpr int kSize = 12;
constexpr int kRowHeight = 15;
constexpr Colour kPanel{0, 0, 0, 200};
constexpr Colour kFrame{78, 62, 28, 255};
constexpr Colour kHeaderBand{40, 80, 40, 255};
constexpr Colour kHeader{180, 230, 180, 255};
constexpr Colour kSeparator{60, 60, 60, 120};
constexpr Colour kOwnRow{255, 215, 80, 255};
constexpr Colour kName{220, 220, 220, 255};
constexpr Colour kKills{230, 200, 120, 255};
constexpr Colour kHintColour{200, 200, 200, 255};

}  // namespace

// Draws the table and its hint for one frame. The shown flag and the Shift latch live in the
// screen object, so the choice lasts between frames.
void Screen_OnGame::draw_kill_table() {
  const CGame* g = owner();
  if (g == nullptr || g->last_blood_event == 0 || g->map_key != kArenaMap) return;
  // The toggle comes after the event and map checks, so a Shift press elsewhere does not change
  // whether the table is shown.
  toggle_on_shift(last_blood_table_shown, last_blood_shift_seen);

  const std::size_t n = std::min(g->last_blood_scores.size(), kLastBloodScoresMax);
  const int w = qm::shared::render::get_screen_layout().logical_width;
  // An empty score list still gets the height of one row: 0 players give 15 + 32 = 47 pixels, 3
  // players give 45 + 32 = 77.
  const int height = kRowHeight * static_cast<int>(std::max<std::size_t>(n, 1)) + 32;
  int hint_y = 80;
  if (last_blood_table_shown != 0) {
    qm::shared::render::IRenderer* renderer = label_text::renderer_of(g);
    hud_draw::fill(renderer, w - 203, 80, 190, height, kPanel);
    hud_draw::border(renderer, w - 203, 80, 190, height, kFrame);
    hud_draw::fill(renderer, w - 202, 86, 188, 20, kHeaderBand);
    const Look header{kHeader, kShadow, kSize};
    hud_draw::text(w - 195, 89, "Name", header);
    // The kills column is right-aligned to w - 17, four pixels inside the panel's right edge at w
    // - 13. The rows below use the same x and width to line up with this heading.
    hud_draw::text_in(w - 67, 89, 50, 14, "Kills", header, hud_draw::kRight);

    // Without a player the name is empty, which is why the row test also checks the pointer: a
    // score with an empty name must not turn gold.
    const std::string own_name = g->player != nullptr ? g->player->name : std::string();
    for (std::size_t i = 0; i < n; ++i) {
      const LastBloodScore& score = g->last_blood_scores[i];
      const int y = 109 + kRowHeight * static_cast<int>(i);
      // The line lies two pixels above its row, and the first row has none because the header band
      // is already there.
      if (i > 0) hud_draw::fill(renderer, w - 199, y - 2, 182, 1, kSeparator);
      // Names are matched exactly: another player whose name differs only in
      // letter case is someone else.
      const bool own = g->player != nullptr && score.name == own_name;
      hud_draw::text(w - 195, y, score.name, Look{own ? kOwnRow : kName, kShadow, kSize});
      hud_draw::text_in(w - 67, y, 50, kRowHeight, std::to_string(score.kills),
                        Look{own ? kOwnRow : kKills, kShadow, kSize}, hud_draw::kRight);
    }
    // This is four pixels below the panel, whose bottom is at 80 + height. With the table hidden
    // the hint stays at 80, where the panel would begin.
    hint_y = height + 84;
  }
  hud_draw::text_in(w - 203, hint_y, 190, 14, kHint, Look{kHintColour, kShadow, 11},
                    hud_draw::kCentre);
}
