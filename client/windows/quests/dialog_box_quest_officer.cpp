/*
 * Runs the quest officer's window, which shows one of three panes by mode: the board, an offer or
 * a reward claim. The offer and board records belong to the game screen and are fetched anew
 * through offer() and board(), which give null without a screen. on_enable picks the pane and
 * resets the choices, and on_click tries the close button before handing the click to the handler
 * of the current mode. Answers go out through send_command, and the handlers then update the local
 * records themselves, without waiting for a reply.
 */
#include "client/windows/quests/dialog_box_quest_officer.h"

#include <algorithm>
#include <array>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/quests/quest_officer_records.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
constexpr int kClaimSound = 23;
constexpr int kOfferMode = 1;
constexpr int kBoardMode = 2;
constexpr int kClaimMode = 3;
// The window sits this much above the screen's centre.
constexpr int kAboveCentre = 20;
constexpr int kOptionX = 20;
constexpr int kOptionW = 380;
constexpr int kOptionH = 40;
// The claim's third value carries the quest number in its tens.
constexpr int kClaimIndexScale = 10;
// A drawn row starts 5 px above its text line.
constexpr int kRowAboveText = 5;
// Taken with the 5 above, the first row starts 4 px below list_top().
constexpr int kRowTextDy = 9;

// Exclusive on all four sides.
bool strictly_inside(int mx, int my, int left, int top, int width, int height) {
  // With left 20 and width 380 the columns 21 to 399 count. Where two areas touch, the shared edge
  // belongs to neither.
  return mx > left && mx < left + width && my > top && my < top + height;
}

void click_sound() {
  AudioManager::instance().play_sound(kEffectSounds, kClickSound, kClickDistance, 0);
}

}  // namespace

DialogBox_QuestOfficer::DialogBox_QuestOfficer(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kBoardW, kBoardH);
  close_on_right_click = true;
}

// Points into the screen's own record: writes through it last beyond this window, and callers must
// check for null.
QuestOfficerOffer* DialogBox_QuestOfficer::offer() const {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->quest_officer_offer : nullptr;
}

QuestOfficerBoard* DialogBox_QuestOfficer::board() const {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->quest_officer_board : nullptr;
}

bool DialogBox_QuestOfficer::valid_entry(int index) const {
  const QuestOfficerBoard* b = board();
  // The reported entry_count is capped at kQuestBoardEntries, so a larger number cannot make an
  // index past that limit valid.
  return b != nullptr && index >= 0 && index < std::min(b->entry_count, kQuestBoardEntries);
}

int DialogBox_QuestOfficer::pane_width() const { return mode == kOfferMode || mode == kClaimMode ? kOfferW : kBoardW; }

int DialogBox_QuestOfficer::pane_height() const {
  if (mode == kOfferMode) return kOfferH;
  if (mode == kClaimMode) return kClaimH;
  return kBoardH;
}

int DialogBox_QuestOfficer::list_top() const {
  const QuestOfficerBoard* b = board();
  // Looks at the reported timer, not at the seconds left, so the list does not jump up when the
  // countdown reaches 0.
  return b != nullptr && b->timer_seconds > 0 ? kTimedListTop : kListTop;
}

int DialogBox_QuestOfficer::timer_left(std::uint32_t now_ms) const {
  const QuestOfficerBoard* b = board();
  if (b == nullptr || b->timer_seconds <= 0) return 0;
  // The 32-bit difference stays right when the millisecond clock wraps: received at 4,294,967,000
  // and read at 704 gives 1000 ms, so a timer of 90 shows 89.
  const std::int64_t gone = static_cast<std::uint32_t>(now_ms - b->received_ms) / 1000;
  return static_cast<int>(std::max<std::int64_t>(0, b->timer_seconds - gone));
}

int DialogBox_QuestOfficer::last_scroll_top() const {
  const QuestOfficerBoard* b = board();
  const int count = b != nullptr ? std::min(b->entry_count, kQuestBoardEntries) : 0;
  // Twelve entries allow scrolling down to 4; eight or fewer give 0.
  return std::max(0, count - kVisibleRows);
}

int DialogBox_QuestOfficer::row_at(int mx, int my) const {
  const int first_row_top = y + list_top() + kRowTextDy - kRowAboveText;
  for (int j = 0; j < kVisibleRows; ++j) {
    // The result is an entry index, not a screen row: with scroll_top 2, the fourth visible row is
    // entry 5.
    const int e = scroll_top + j;
    if (!valid_entry(e)) break;
    const int top = first_row_top + kRowPitch * j;
    // A click exactly on the line between two rows falls in neither and ends as -1.
    if (strictly_inside(mx, my, x + kRowLeft, top, kRowRight - kRowLeft, kRowPitch)) return e;
  }
  return -1;
}

bool DialogBox_QuestOfficer::on_enable(int type, std::int64_t value1, int, const char*) {
  // An offer arriving while the board shows waits in the record; the board stays.
  if (type == kOfferMode && enabled && mode == kBoardMode) return true;
  // The type is stored unchecked; values other than 1 and 3 act as the board. Indexes from an
  // earlier opening are dropped because they may not fit the new contents.
  mode = type;
  selected = -1;
  scroll_top = 0;
  claim_choice = -1;
  claim_index = static_cast<int>(value1);
  const auto& screen = qm::shared::render::get_screen_layout();
  // Centred by the board's size for each pane, so they share a top left corner, (140, 60) on an
  // 800 by 600 screen.
  const int left = (screen.logical_width - kBoardW) / 2;
  const int top = (screen.logical_height - kBoardH) / 2 - kAboveCentre;
  // Needs mode set beforehand, since pane_width() and pane_height() read it.
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
           static_cast<std::int16_t>(pane_width()), static_cast<std::int16_t>(pane_height()));
  return true;
}

bool DialogBox_QuestOfficer::on_disable() {
  // Drops the offer however the window closes, and tells the server nothing.
  if (QuestOfficerOffer* o = offer()) o->pending = 0;
  return true;
}

void DialogBox_QuestOfficer::send_command(std::uint16_t command, std::int32_t value1,
                                          std::int32_t value2, std::int32_t value3) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const CPlayer* me = player();
  make_common_command(message.data(), command, me != nullptr ? me->tile_x : std::int16_t{0},
                      me != nullptr ? me->tile_y : std::int16_t{0}, 0);
  // Three adjacent four-byte values from byte 11 on, written behind the common header; commands
  // that need fewer pass 0.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(message.data() + 15, static_cast<std::uint32_t>(value2));
  qm::shared::net::put_u32(message.data() + 19, static_cast<std::uint32_t>(value3));
  send_message(message.data(), message.size(), true);
}

void DialogBox_QuestOfficer::empty_claimed_slot() {
  Screen_OnGame* screen = get_game_screen();
  const QuestOfficerOffer* o = offer();
  if (screen == nullptr || o == nullptr) return;
  auto& slots = screen->quest_slots;
  QuestSlot* target = nullptr;
  // A slot number outside the array means the offer names none, so the first slot both in use and
  // completed is taken instead.
  if (o->slot >= 0 && o->slot < kQuestSlots) {
    target = &slots[static_cast<std::size_t>(o->slot)];
  } else {
    const auto done = std::find_if(slots.begin(), slots.end(), [](const QuestSlot& s) {
      return s.in_use != 0 && s.completed != 0;
    });
    if (done != slots.end()) target = &*done;
  }
  if (target != nullptr) *target = QuestSlot{};
  // Recounted from the slots instead of lowered by one, so it is also right when no slot was
  // freed.
  screen->quest_count = quest_notices::used_quest_slots(*screen);
}

bool DialogBox_QuestOfficer::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The button's place depends on the pane's width, so it moves with the mode.
  const auto close_box = window_close_button_rect(static_cast<float>(pane_width()), kHeaderH);
  if (mx >= x + close_box.x && mx < x + close_box.x + close_box.width && my >= y + close_box.y &&
      my < y + close_box.y + close_box.height) {
    close();
    return true;
  }
  if (mode == kClaimMode) return click_claim(mx, my);
  if (mode == kOfferMode) return click_offer(mx, my);
  return click_board(mx, my);
}

bool DialogBox_QuestOfficer::click_claim(int mx, int my) {
  for (int k = 0; k < 3; ++k) {
    // option_y and the button positions are interface coordinates, while kOptionX is relative to
    // the window; hence x is added to one and y to none.
    if (strictly_inside(mx, my, x + kOptionX, option_y[static_cast<std::size_t>(k)], kOptionW, kOptionH)) {
      claim_choice = k;
      click_sound();
      return true;
    }
  }
  QuestOfficerOffer* o = offer();
  // The button works after a reward has been picked; until then the click is reported as
  // unhandled.
  if (o == nullptr || claim_choice < 0 ||
      !strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h)) {
    return false;
  }
  // The choice is 0 to 2 and fits the units digit: choice 2 for quest 7 goes out as 72.
  send_command(kCommandClaim, o->claim_key, o->tag, claim_choice + kClaimIndexScale * claim_index);
  // Uses the offer's slot number, so it belongs before anything that might replace the record.
  empty_claimed_slot();
  o->pending = 0;
  close();
  AudioManager::instance().play_sound(kEffectSounds, kClaimSound, 0, 0);
  return true;
}

bool DialogBox_QuestOfficer::click_offer(int mx, int my) {
  QuestOfficerOffer* o = offer();
  // An offer already answered or dropped takes no more clicks.
  if (o == nullptr || o->pending == 0) return false;
  const bool accept = strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h);
  const bool decline = strictly_inside(mx, my, button_b_x, button_b_y, button_w, button_h);
  if (!accept && !decline) return false;
  // Declining sends no command; it just clears the offer here.
  if (accept) send_command(kCommandAcceptOffer, 0, 0, 0);
  o->pending = 0;
  close();
  click_sound();
  return true;
}

bool DialogBox_QuestOfficer::click_board(int mx, int my) {
  // Rows come first, so choosing a quest and accepting it take two clicks.
  const int row = row_at(mx, my);
  if (row >= 0) {
    selected = row;
    click_sound();
    return true;
  }
  QuestOfficerBoard* b = board();
  // Checked again because the board may have been replaced by a shorter one since the row was
  // chosen.
  if (b == nullptr || !valid_entry(selected)) return false;
  QuestBoardEntry& e = b->entries[static_cast<std::size_t>(selected)];
  // A finished or running quest cannot be accepted, and the mark set below stops a second click
  // from sending the command twice.
  if (e.completed != 0 || e.accepted != 0 ||
      !strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h)) {
    return false;
  }
  send_command(kCommandAcceptBoard, b->board_key, b->level, selected);
  // Shown in progress until the server's next board.
  e.accepted = 1;
  click_sound();
  return true;
}
