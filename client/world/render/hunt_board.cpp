// The Slime King hunt board at the right edge of the hunt map: each town's
// kills of the four hunted monsters against the required kills, and the
// winning town once the server has decided.
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using hud_draw::Colour;
using hud_draw::Look;

constexpr char kHuntMap[] = "viderid";
constexpr char kTitle[] = "SLIME KING HUNT";
constexpr char kFirstTown[] = "Vuzariv";
constexpr char kSecondTown[] = "Zazuvi";
constexpr char kFirstTownWins[] = "VUZARIV";
constexpr char kSecondTownWins[] = "ZAZUVI";
constexpr char kWins[] = " WINS!";
// The order must match the counts: position k here names the monster whose numbers stand at
// position k of each group in slime_hunt_counts.
constexpr const char* kMonsters[kHuntMonsters] = {"Beholder", "Spider", "Tiger Worm", "Helclaw"};

constexpr Colour kPanel{0, 0, 0, 200};
constexpr Colour kPanelBorder{80, 60, 30, 200};
constexpr Colour kHeaderBand{15, 15, 15, 255};
constexpr Colour kGold{200, 168, 55, 255};
constexpr Colour kFirstTownColour{230, 140, 140, 255};
constexpr Colour kSecondTownColour{110, 175, 235, 255};
constexpr Colour kDone{130, 220, 130, 255};
constexpr Colour kRowLine{60, 60, 60, 120};
constexpr Colour kMonsterName{200, 200, 200, 255};

constexpr int kPanelWidth = 176;
constexpr int kPanelTop = 132;
constexpr int kHeightUndecided = 101;
// The extra 16 pixels make room for the winner line, which starts at 229 and is 15 high; the panel
// then ends at 249.
constexpr int kHeightDecided = 117;
constexpr int kFirstRowY = 168;
constexpr int kRowStep = 15;
constexpr std::uint8_t kFirstTownWon = 1;

// Gives for example "12/50". The buffer holds 15 characters and the terminator, and snprintf cuts
// off a longer text instead of writing past it.
std::string tally(int count, int required) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d", count, required);
  return text;
}

}  // namespace

void Screen_OnGame::draw_slime_king_hunt() {
  CGame* g = owner();
  // The board needs both an active hunt and the hunt map, so it disappears on leaving the map even
  // while the hunt goes on.
  if (g == nullptr || slime_hunt_active == 0 || g->map_key != kHuntMap) return;
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(g);
  const int width = qm::shared::render::get_screen_layout().logical_width;
  // The panel is 176 wide and so ends one pixel short of the screen edge. The header band below
  // starts one pixel further right and is two narrower, which leaves the border visible.
  const int x0 = width - 177;
  const bool decided = slime_hunt_winner != 0;

  const int height = decided ? kHeightDecided : kHeightUndecided;
  hud_draw::fill(renderer, x0, kPanelTop, kPanelWidth, height, kPanel);
  hud_draw::border(renderer, x0, kPanelTop, kPanelWidth, height, kPanelBorder);
  hud_draw::fill(renderer, width - 176, 133, 174, 18, kHeaderBand);
  hud_draw::text_in(x0, 135, kPanelWidth, 18, kTitle, Look{kGold, 0, 13}, hud_draw::kCentreBoth);

  hud_draw::text(width - 103, 154, kFirstTown, Look{kFirstTownColour, 0, 11});
  hud_draw::text(width - 53, 154, kSecondTown, Look{kSecondTownColour, 0, 11});

  // Declared outside the loop because the winner line is placed from the last row's y: 168 + 3 *
  // 15 = 213, plus 16 gives 229.
  int y = kFirstRowY;
  for (int k = 0; k < kHuntMonsters; ++k) {
    y = kFirstRowY + kRowStep * k;
    // The counts are three groups laid end to end: first town, second town, required. With four
    // monsters the Spider, k = 1, reads entries 1, 5 and 9.
    const int first = slime_hunt_counts[static_cast<std::size_t>(k)];
    const int second = slime_hunt_counts[static_cast<std::size_t>(kHuntMonsters + k)];
    const int required = slime_hunt_counts[static_cast<std::size_t>(2 * kHuntMonsters + k)];
    hud_draw::line(renderer, width - 172, y - 2, width - 6, y - 2, kRowLine);
    hud_draw::text(x0 + 6, y, kMonsters[k], Look{kMonsterName, 0, 12});
    // The tally keeps its town's colour while it is short of the goal and turns green on reaching
    // it, so 50/50 is already green.
    hud_draw::text(x0 + 74, y, tally(first, required),
                   Look{first < required ? kFirstTownColour : kDone, 0, 12});
    hud_draw::text(x0 + 124, y, tally(second, required),
                   Look{second < required ? kSecondTownColour : kDone, 0, 12});
  }

  if (!decided) return;
  // Any winner other than 0 and 1 counts as the second town.
  const bool first_won = slime_hunt_winner == kFirstTownWon;
  const std::string line = std::string(first_won ? kFirstTownWins : kSecondTownWins) + kWins;
  hud_draw::text_in(x0, y + 16, kPanelWidth, 15, line,
                    Look{first_won ? kFirstTownColour : kSecondTownColour, 0, 13},
                    hud_draw::kCentreBoth);
}
