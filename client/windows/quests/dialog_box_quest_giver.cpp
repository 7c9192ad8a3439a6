/*
 * Places the quest giver's window on screen and turns clicks in it into commands for the server.
 * An offer message fills the inherited offer fields in load_offer, which puts the small menu near
 * the last NPC click. From there the accept band runs begin_accept_flow and the reward band calls
 * set_mode(2), both of which lead to the large pane. Whichever way a click ends, the answer goes
 * through send_command with the current giver_id, and on_disable adds the closing notice unless
 * suppress_close_notice is set.
 */
#include "client/windows/quests/dialog_box_quest_giver.h"

#include <algorithm>
#include <array>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
// The menu sits this far left of and above the click, or below it when the
// click is too near the top.
constexpr int kMenuLeftOfClick = 55;
// Also the threshold for flipping: a click at y 69 puts the menu at 0, one at y 68 puts it below,
// at 68 + 14 = 82.
constexpr int kMenuAboveClick = 69;
constexpr int kMenuBelowClick = 14;
// The built window, before any offer places it.
constexpr int kStartX = 220;
constexpr int kStartY = 150;

// Half-open test: the left and top edges count, the right and bottom ones do not, so touching
// areas never share a pixel.
bool inside(int mx, int my, int left, int top, int width, int height) {
  return mx >= left && mx < left + width && my >= top && my < top + height;
}

}  // namespace

DialogBox_QuestGiver::DialogBox_QuestGiver(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kStartX, kStartY, kListW, kListH);
  close_on_right_click = true;
}

void DialogBox_QuestGiver::load_offer(const std::uint8_t* message, std::size_t length) {
  if (game == nullptr) return;
  load_quest_offer(*this, message, length, game_item_names(*game), default_text_measure());
  const auto& screen = qm::shared::render::get_screen_layout();
  const int width = screen.logical_width;
  const int height = screen.logical_height;
  const int cx = game->npc_click_x;
  const int cy = game->npc_click_y;
  // The inner max keeps the upper bound from dropping under 0, which std::clamp requires. On an
  // 800 wide screen a click at x 780 asks for 725 and gets 800 - 110 - 1 = 689.
  const int left = std::clamp(cx - kMenuLeftOfClick, 0, std::max(0, width - kMenuW - 1));
  int top = cy >= kMenuAboveClick ? cy - kMenuAboveClick : cy + kMenuBelowClick;
  if (top + kMenuH > height - 1) top = height - kMenuH - 1;
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), kMenuW, kMenuH);
}

void DialogBox_QuestGiver::set_mode(int new_mode) {
  mode = new_mode;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int width = screen.logical_width;
  const int height = screen.logical_height;
  // A negative list_pos_x means the list has no place yet, so both coordinates are set to the
  // centre, (169, 99) on an 800 by 600 screen.
  if (list_pos_x < 0) {
    list_pos_x = (width - kListW - 1) / 2;
    list_pos_y = (height - kListH - 1) / 2;
  }
  // The clamped position stays local, so the remembered one survives a spell on a smaller screen.
  const int left = std::clamp(list_pos_x, 0, std::max(0, width - kListW - 1));
  const int top = std::clamp(list_pos_y, 0, std::max(0, height - kListH - 1));
  const bool full = mode == 1 || mode == 2;
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
           static_cast<std::int16_t>(full ? kListW : kMenuW),
           static_cast<std::int16_t>(full ? kListH : kMenuH));
}

bool DialogBox_QuestGiver::on_disable() {
  // A giver_id of 0 means there is no giver to take leave of, so nothing is sent.
  if (suppress_close_notice == 0 && giver_id != 0) send_command(kCommandClosed, giver_id, 0);
  return true;
}

void DialogBox_QuestGiver::send_command(std::uint16_t command, std::int32_t value1,
                                        std::int32_t value2) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const CPlayer* me = player();
  make_common_command(message.data(), command, me != nullptr ? me->tile_x : std::int16_t{0},
                      me != nullptr ? me->tile_y : std::int16_t{0}, 0);
  // The two values fill adjacent four-byte fields behind the common header; the cast keeps the
  // bits of a negative value.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(message.data() + 15, static_cast<std::uint32_t>(value2));
  send_message(message.data(), message.size(), true);
}

void DialogBox_QuestGiver::begin_accept_flow() {
  if (game == nullptr) return;
  const std::uint32_t now = game->now_ms;
  const auto seen = last_talk.find(giver_id);
  // A repeat talk renews the time, so a player who returns every 20 minutes hears the speech just
  // once. A gap of exactly 1,799,999 ms still counts as recent.
  if (seen != last_talk.end() && now - seen->second <= kTalkMemoryMs) {
    seen->second = now;
    set_mode(1);
    return;
  }
  last_talk[giver_id] = now;
  // Closing for the speech is no farewell: the server hears nothing.
  suppress_close_notice = 1;
  disable_dialog(kId);
  // The flag has to drop back at once, or later real closings would go unreported too.
  suppress_close_notice = 0;
  // Run either right here or when the speech calls back. It captures this, so the window must
  // still exist at that moment.
  const auto open_list = [this] {
    set_mode(1);
    enable_dialog(kId, 0, 0, 0, nullptr);
  };
  FloatingTextList* speech = get_object_render_extras();
  if (speech == nullptr) {
    open_list();
    return;
  }
  speech->add_speech(giver_id, speech_lines.empty() ? default_giver_lines() : speech_lines, now,
                     open_list);
}

bool DialogBox_QuestGiver::on_click() {
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  // A click outside is left to others; from here on each path returns true, so clicks on empty
  // parts of the window are swallowed.
  if (!inside(mx, my, 0, 0, w, h)) return false;
  if (mode == 1 || mode == 2) {
    const auto close_box = window_close_button_rect(kListW, kHeaderH);
    if (inside(mx, my, close_box.x, close_box.y, close_box.width, close_box.height)) {
      AudioManager::instance().play_sound(kEffectSounds, kClickSound, kClickDistance, 0);
      close();
      return true;
    }
  }
  switch (mode) {
    case 0: {
      if (!inside(mx, my, 0, kMenuBandTop, kMenuW, 3 * kMenuBandH)) return true;
      // The test above limits my to 8..52, so the division gives 0, 1 or 2: my 25 gives 17 / 15 =
      // 1, the reward band.
      const int band = (my - kMenuBandTop) / kMenuBandH;
      if (band == 0) {
        begin_accept_flow();
      } else if (band == 1) {
        if (state == 2) set_mode(2);
      } else {
        close();
      }
      return true;
    }
    case 1:
      click_quest_list(mx, my);
      return true;
    case 2:
      for (int card = 0; card < 2; ++card) {
        // The cards start at 38 and 242, with a 24 px gap between them that picks nothing. The
        // card's index, 0 or 1, is the choice sent.
        if (inside(mx, my, kCardX + kCardPitch * card, kCardY, kCardW, kCardH)) {
          send_command(kCommandReward, giver_id, card);
          close();
          return true;
        }
      }
      if (inside(mx, my, kCloseX, kButtonY, kCloseW, kButtonH)) close();
      return true;
    default:
      return true;
  }
}

void DialogBox_QuestGiver::click_quest_list(int mx, int my) {
  for (int row = 0; row < kVisibleRows; ++row) {
    // Valid indexes are contiguous, so the first invalid one ends the visible list.
    const int index = scroll_top + row;
    if (!valid_quest(index)) break;
    if (inside(mx, my, kRowX, kRowTop + kRowPitch * row, kRowW, kRowH)) {
      selected = index;
      return;
    }
  }
  if (state == 0 && cooldown_seconds == 0 &&
      inside(mx, my, kAcceptX, kButtonY, kAcceptW, kButtonH)) {
    // Without a valid selection the button does nothing and the window stays open. The check also
    // guards the array access below, which sends the quest's id and not its row.
    if (valid_quest(selected)) {
      send_command(kCommandAccept, giver_id, quests[static_cast<std::size_t>(selected)].id);
      close();
    }
    return;
  }
  if (inside(mx, my, kCloseX, kButtonY, kCloseW, kButtonH)) close();
}

void notify_quest_giver_offer(CGame&, const std::uint8_t* bytes, std::size_t length) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  dialogs->enable_dialog(DialogBox_QuestGiver::kId, 0, 0, 0, nullptr);
  auto* window = dynamic_cast<DialogBox_QuestGiver*>(dialogs->get_dialog(DialogBox_QuestGiver::kId));
  // Loading after enabling makes load_offer's placement the final one. The cast gives null for a
  // missing window as well as for one of another type.
  if (window != nullptr) window->load_offer(bytes, length);
}
