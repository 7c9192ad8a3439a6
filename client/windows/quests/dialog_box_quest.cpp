/*
 * Shows the quest held in the game screen's first quest slot, or a notice that it was cancelled.
 * The mode is picked when the window opens, while the quest itself is read again on every draw, so
 * progress appears without reopening. Drawing passes the slot to helpers that choose lines by
 * quest kind and place them through one small class that centres and shrinks text. The click
 * handler tests the same header height and button area that the drawing uses, so those constants
 * must stay shared.
 */
#include "client/windows/quests/dialog_box_quest.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/windows/quests/quest_window_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace t = quest_window_text;

constexpr int kHeaderH = 34;
constexpr int kCharacterWindow = 1;
constexpr int kOpenOffset = 20;
constexpr int kHuntKind = 1;
constexpr int kObserveKind = 7;
constexpr int kDizudurClient = 4;
constexpr RgbaColor kTextColour{0xDC, 0xDE, 0xE2, 0xFF};
// The area that reacts is not quite the area drawn: it starts one pixel lower and is one pixel
// wider. Both hover and click use this one.
constexpr IntRect kOkHit{154, 293, 75, 19};
constexpr IntRect kOkButton{154, 292, 74, 20};
constexpr int kTextRoom = DialogBox_Quest::kWidth - 2 * 8;

// Matches on the first four letters, so a longer key such as NONE1 also counts. An empty key does
// not match and goes on to the map name lookup.
bool means_anywhere(const std::string& key) { return key.size() > 3 && key.compare(0, 4, "NONE") == 0; }

std::string map_name(const CGame& game, const std::string& key) {
  // Zero-filled so that the buffer is a valid empty string even if the lookup writes nothing.
  char name[32]{};
  game.get_map_display_name(key.c_str(), name);
  return name;
}

class Lines {
 public:
  // Keeps a reference to the window, so an instance must not outlive it; on_draw makes a new one
  // for each frame.
  explicit Lines(const IDialogBox& window) : window_(window) {}
  // A line wider than the window less its frame is set smaller rather than
  // run past both edges (a long quest line in a wide font).
  void at(int dy, const std::string& text) const {
    // The preferred size is one below the user's font size and the smallest is four below it, each
    // within limits. A setting of 14 gives 13 down to 10, and a setting of 40 gives 29 down to 26.
    // The limits keep the smallest size under the preferred one for any setting.
    const int ui = ConfigManager::get().display.uiFontSize;
    const FittedText line = fit_text_smaller(text, 0, std::clamp(ui, 10, 30) - 1,
                                             std::clamp(ui - 4, 8, 26), kTextRoom);
    draw_text_centered(window_.x, window_.x + DialogBox_Quest::kWidth, window_.y + dy, line.text.c_str(),
                       kTextColour, line.size);
  }

 private:
  const IDialogBox& window_;
};

void draw_place_and_pay(const CGame& game, const QuestSlot& q, const Lines& lines) {
  if (means_anywhere(q.map)) {
    lines.at(125, t::kAnywhere);
  } else {
    lines.at(125, "Map : " + map_name(game, q.map));
    // An x of 0 means no fixed position, so that line is left out. The contribution keeps its
    // place at 155 either way.
    if (q.pos_x != 0) {
      lines.at(140, "Position: " + std::to_string(q.pos_x) + ", " + std::to_string(q.pos_y) +
                        " Range: " + std::to_string(q.range) + " block");
    }
  }
  lines.at(155, "Contribution: " + std::to_string(q.contribution));
}

void draw_slot(const CGame& game, const QuestSlot& q, const Lines& lines) {
  const std::string client = std::string("Client: ") + (q.client == kDizudurClient ? t::kDizudur : "");
  switch (q.kind) {
    case kHuntKind:
      lines.at(50, q.completed != 0 ? t::kHuntDone : t::kHuntOn);
      lines.at(70, "Rest Monster : " + std::to_string(q.remaining));
      lines.at(95, client);
      lines.at(110, "Objective: slay " + std::to_string(q.target_count) + " " +
                        game.get_npc_name(q.target_type));
      draw_place_and_pay(game, q, lines);
      return;
    case kObserveKind:
      lines.at(50, q.completed != 0 ? t::kObserveDone : t::kObserveOn);
      lines.at(95, client);
      lines.at(110, t::kObserveObjective);
      draw_place_and_pay(game, q, lines);
      return;
    // Kind 0 is an empty slot and says so. A kind not listed here leaves the window body blank.
    case 0:
      lines.at(135, t::kNoQuest);
      return;
    default:
      return;
  }
}

}  // namespace

DialogBox_Quest::DialogBox_Quest(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = true;
}

bool DialogBox_Quest::on_enable(int type, std::int64_t, int, const char*) {
  // Opening a window that is already open changes neither its mode nor its position.
  if (enabled) return true;
  mode = static_cast<std::uint8_t>(type);
  // Opens 20 right of and below window 1. Without that window it stays where it last was.
  if (const IDialogBox* character = get_dialog(kCharacterWindow)) {
    x = static_cast<std::int16_t>(character->x + kOpenOffset);
    y = static_cast<std::int16_t>(character->y + kOpenOffset);
  }
  return true;
}

void DialogBox_Quest::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, t::kQuestTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my),
                     kHeaderH, true, nullptr);
  const Lines lines(*this);
  const Screen_OnGame* screen = get_game_screen();
  if (mode == kShowQuest && screen != nullptr && game != nullptr) {
    draw_slot(*game, screen->quest_slots[0], lines);
  } else if (mode == kCancelled) {
    lines.at(135, t::kCancelled);
  }
  const bool over_ok = service_draw::hit(*this, kOkHit, mx, my);
  service_draw::button(*this, kOkButton, t::kOk, over_ok ? x + kOkButton.x : -1, over_ok ? y + kOkButton.y : -1);
}

bool DialogBox_Quest::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderH, mx, my)) return true;
  if (!service_draw::hit(*this, kOkHit, mx, my)) return false;
  close();
  service_draw::click_sound();
  return true;
}
