// The Character tab: eight one-click changes of the own character and the
// level chooser (slider, field, button), each a tester command.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/title_text.h"

using namespace tester_menu;

namespace {

struct ActionCard {
  const char* icon;
  const char* title;
  const char* description;
  int operation;
};

// The operation number is stored with each card and is not its index: the last card sends 10, and
// 7 belongs to the level button. Reordering the cards therefore moves them on screen without
// changing what they send.
constexpr ActionCard kCards[] = {
    {"sprites/effects/tester_act_reset.png", "Reset stats", "All stats back to base", 0},
    {"sprites/effects/tester_act_contribution.png", "+100 Contribution", "War contribution", 1},
    {"sprites/effects/tester_act_majestic.png", "+100 Majestic", "Majestic points", 2},
    {"sprites/effects/tester_act_ek.png", "+100 EK", "Enemy kills", 3},
    {"sprites/effects/tester_act_gold.png", "+1M Gold", "1,000,000 gold", 4},
    {"sprites/effects/tester_act_crits.png", "+100 Crits", "Critical attacks", 5},
    {"sprites/effects/tester_act_skills.png", "Max all skills", "Every skill to 100%", 6},
    {"sprites/effects/tester_act_crush.png", "Crush 15/15", "Crush charges full", 10},
};

constexpr int kCardHeight = 40;
// The pitch is the card height plus a gap of 6. Eight cards in two columns make four rows, the
// last ending at 3 * 46 + 40 = 178, above the level section at 194.
constexpr int kCardPitch = 46;
constexpr int kSetLevelOperation = 7;
constexpr std::uint32_t kCardTitle = rgba(230, 220, 203, 255);

}  // namespace

// The result is at least 1, also without a game, because the callers use it as the upper bound of
// a clamp that starts at 1.
int DialogBox_TesterMenu::max_level() const {
  return game != nullptr ? std::max(game->magic_stats.limits.max_level, 1) : 1;
}

// Draws the cards and the level chooser. The slider and the text field both work on level_value:
// the slider is applied first, then the field either shows the value or, while it is being edited,
// replaces it.
void DialogBox_TesterMenu::draw_character(const rect& content) {
  const int X = content.x;
  const int Y = content.y;
  const int W = content.w;
  auto* ren = qm::shared::render::get_renderer();
  // Two equal columns with 6 pixels between them: a width of 506 gives cards of 250, the second
  // starting at 256.
  const int a = (W - 6) / 2;
  for (int n = 0; n < static_cast<int>(std::size(kCards)); ++n) {
    const ActionCard& card = kCards[n];
    // Card 5, for example, falls in column 1 and row 2, so it starts 92 pixels down.
    const rect box{X + (a + 6) * (n % 2), Y + kCardPitch * (n / 2), a, kCardHeight};
    const bool hovered = is_hovered(box);
    const std::uint32_t tint = accent();
    if (ren != nullptr) {
      const auto face = unpack(hovered ? with_alpha(tint, 20) : rgba(0, 0, 0, 82));
      ren->fill_rect(box.x, box.y, box.w, box.h, &face);
      const auto edge = unpack(hovered ? tint : rgba(44, 46, 49, 255));
      ren->draw_rect(box.x, box.y, box.w, box.h, &edge, 1);
      const auto icon_face = unpack(rgba(34, 27, 14, 255));
      ren->fill_rect(box.x + 8, box.y + 8, 24, 24, &icon_face);
      const auto icon_edge = unpack(rgba(93, 76, 37, 255));
      ren->draw_rect(box.x + 8, box.y + 8, 24, 24, &icon_edge, 1);
      // A missing icon file draws nothing; the box stays empty.
      const auto icon_tint = unpack(hovered ? kBrightText : kHighlight);
      ren->draw_image(card.icon, static_cast<float>(box.x + 11), static_cast<float>(box.y + 11),
                      18.f, 18.f, 0, 0, 64, 64, &icon_tint, false, false, nullptr, 0.f, 0.f);
    }
    draw_label(box.x + 40, box.y + 6, to_upper_title(card.title), kCardTitle, 10, -3);
    draw_label(box.x + 40, box.y + 22, ui_text(card.description), kMutedText, 9, -4);
    // Holding the card by reference is valid after the draw because kCards has static lifetime.
    add_hit(box, [this, &card] {
      send_tester_command(card.operation);
      show_line(format_text(texts::kDone, {ui_text(card.title)}), 1);
    });
  }

  section_title(X, Y + 194, W, texts::kLevelSection);
  const int M = W - 200;
  const int top = max_level();
  const int steps = top < 2 ? 0 : top - 1;
  // Once a press has started the drag, the value follows the pointer at each draw even when it
  // leaves the track, until the left button is up.
  if (character.level_dragging) {
    if (ui_left_mouse_down()) {
      level_value = level_at(mouse_x, X + 4, M, top);
    } else {
      character.level_dragging = false;
    }
  }
  // Level 1 puts the knob at offset 0 and the top level at M. With a top level of 1 there are no
  // steps, and the divisor of 1 keeps this from dividing by zero.
  const int u = M * (std::clamp(level_value, 1, top) - 1) / std::max(steps, 1);
  if (ren != nullptr) {
    const auto track = unpack(rgba(30, 30, 34, 255));
    ren->fill_rect(X + 4, Y + 218, M, 6, &track);
    const auto filled = unpack(accent());
    if (u > 0) ren->fill_rect(X + 4, Y + 218, u, 6, &filled);
    const auto edge = unpack(kFieldOutline);
    ren->draw_rect(X + 4, Y + 218, M, 6, &edge, 1);
    const auto knob = unpack(kCardTitle);
    ren->fill_rect(X + u, Y + 214, 8, 14, &knob);
  }
  // This must act on the press, not the release, so that the drag can begin. The region reaches 6
  // pixels past both ends of the track, and level_at clamps the positions there to the first or
  // last level.
  add_press_hit({X - 2, Y + 210, W - 188, 22}, [this, X, M, top] {
    level_value = level_at(scaled_mouse_x(), X + 4, M, top);
    character.level_dragging = true;
  });

  std::string& text = tester_level_text();
  // The text follows the slider only while the field is not being edited; otherwise each draw
  // would overwrite what is being typed.
  if (edit_field_id != kLevelFieldId) text = std::to_string(level_value);
  field({X + M + 18, Y + 212, 46, 17}, kLevelFieldId, text, nullptr, 3, "0123456789");
  // Typing moves the slider at once. The value is clamped but the text is left as typed, and an
  // empty field keeps the last level.
  if (edit_field_id == kLevelFieldId && !text.empty()) {
    level_value = std::clamp(std::atoi(text.c_str()), 1, top);
  }
  button({X + W - 120, Y + 210, 116, 21}, texts::kSetLevel, [this] { set_level(); }, true, 1);
}

void DialogBox_TesterMenu::set_level() {
  // Ending the edit lets the next draw write the clamped level back into the field. The typed text
  // itself is still there to be read below.
  end_edit();
  const std::string& typed = tester_level_text();
  // The text is read again here, so the value sent and the value in the message are the same
  // clamped number; a typed 0 becomes 1.
  if (!typed.empty()) level_value = std::clamp(std::atoi(typed.c_str()), 1, max_level());
  send_tester_command(kSetLevelOperation, level_value);
  show_line(format_text(texts::kLevelSet, {std::to_string(level_value)}), 1);
}
