/*
 * Applies the server's quest messages to the game screen and shows the player the result.
 * notify_quests is the way in: it picks a handler by sub code and hands it the current game
 * screen, or drops the message when there is none. The handlers leave reading and matching of
 * slots to quest_slots, then refresh the screen's quest_count and open windows where needed. A
 * completed quest keeps its slot, marked completed, and give_quest_reward later looks for that
 * mark.
 */
#include "client/world/notify/quest_notices.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/quests/dialog_box_quest.h"
#include "client/windows/quests/dialog_box_quest_chain.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/quest_slot_table.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace quest_notices {
namespace {

constexpr int kQuestOfficerWindow = 63;
constexpr int kCompletedSound = 23;


// The reward's talk pages: a refusal, or the prize after a hand-in.
constexpr int kRefusedTalk = 120;
constexpr int kRewardTalk = 110;
// The four prize lines must fit in the 300-line table.
constexpr int kLastPrizeLine = 297;
// The name fills bytes 14 to 55, right up to the contribution total that give_quest_reward reads
// at 56.
constexpr std::size_t kPrizeNameAt = 14;
constexpr std::size_t kPrizeNameWidth = 42;
// The server's marker for "no item" in the prize name.
constexpr std::uint8_t kNoItem[] = {0xC4, 0xA1};
constexpr char kBlankLine[] = "  ";

bool in_slots(int slot) { return slot >= 0 && slot < kQuestSlots; }

void recount(Screen_OnGame& screen) { screen.quest_count = used_quest_slots(screen); }

// With a prize name, experience is the number printed before it, so 3 gives "Prize: 3 " and the
// name. With the no-item marker, 500 gives "Prize: Experience 500 points", and zero or less gives
// a blank line.
std::string prize_line(const NotifyReader& message, std::int32_t experience) {
  const bool no_item =
      message.u8(kPrizeNameAt) == kNoItem[0] && message.u8(kPrizeNameAt + 1) == kNoItem[1];
  if (!no_item) {
    return "Prize: " + std::to_string(experience) + " " +
           message.text(kPrizeNameAt, kPrizeNameWidth);
  }
  if (experience > 0) return "Prize: Experience " + std::to_string(experience) + " points";
  return kBlankLine;
}

// Works on 64-bit totals so that the difference of two 32-bit values can't overflow. From 120 to
// 150 reads as an ascent of 30; equal totals take the second form, with 0 points.
std::string contribution_line(std::int64_t before, std::int64_t after) {
  if (after > before)
    return "Contribution ascent to " + std::to_string(after - before) + " points.";
  return "Contribution descent to " + std::to_string(before - after) + " points.";
}

}  // namespace

int used_quest_slots(const Screen_OnGame& screen) { return quest_slots::used(screen.quest_slots); }

void set_talk_line(Screen_OnGame& screen, int n, const std::string& text) {
  if (n < 0 || n >= static_cast<int>(screen.npc_talk_lines.size())) return;
  screen.npc_talk_lines[static_cast<std::size_t>(n)] = std::make_unique<CMsg>(0, text, 0);
}

void set_quest_list(Screen_OnGame& screen, const NotifyReader& message) {
  screen.quest_count = quest_slots::set_list(screen.quest_slots, message);
}

void update_quest(Screen_OnGame& screen, const NotifyReader& message) {
  // Read before the update, which may fill slot 0; afterwards a new quest there would look like an
  // old one.
  const bool first_was_free = screen.quest_slots[0].in_use == 0;
  if (!quest_slots::update(screen.quest_slots, message)) return;
  recount(screen);
  // A quest newly in the first slot is the one the status window shows.
  if (first_was_free && screen.quest_slots[0].in_use != 0 && screen.dialogs() != nullptr)
    screen.dialogs()->enable_dialog(DialogBox_Quest::kId, DialogBox_Quest::kShowQuest, 0, 0, nullptr);
}

void set_quest_progress(Screen_OnGame& screen, const NotifyReader& message) {
  quest_slots::set_progress(screen.quest_slots, message);
}

// Only marks the slot, which stays in use so that give_quest_reward can find and free it. The
// sounds and the text follow even when the index matches no used slot.
void complete_quest(CGame& game, Screen_OnGame& screen, const NotifyReader& message) {
  const int index = message.i16(6);
  if (in_slots(index) && screen.quest_slots[static_cast<std::size_t>(index)].in_use != 0) {
    screen.quest_slots[static_cast<std::size_t>(index)].completed = 1;
  }
  notify_post::voice_sound(game);
  notify_post::effect_sound(kCompletedSound);
  notify_post::line(game, kCompletedText);
}

// An index that names no used slot falls back to the selected quest; if that is out of range too,
// no slot is cleared.
void remove_quest(Screen_OnGame& screen, const NotifyReader& message) {
  int index = message.i16(6);
  if (!in_slots(index) || screen.quest_slots[static_cast<std::size_t>(index)].in_use == 0) {
    index = screen.selected_quest;
  }
  if (in_slots(index)) {
    // Only a quest dropped before it was done tells the player it is gone.
    const QuestSlot& gone = screen.quest_slots[static_cast<std::size_t>(index)];
    // Must be worked out before the reset below, because gone refers to the slot itself. Only slot
    // 0 raises the cancelled page.
    const bool cancelled = index == 0 && gone.in_use != 0 && gone.completed == 0;
    screen.quest_slots[static_cast<std::size_t>(index)] = QuestSlot{};
    screen.selected_quest = -1;
    if (cancelled && screen.dialogs() != nullptr)
      screen.dialogs()->enable_dialog(DialogBox_Quest::kId, DialogBox_Quest::kCancelled, 0, 0, nullptr);
  }
  recount(screen);
}

// The contribution total is stored before the outcome is looked at, so a refusal updates it as
// well. Any outcome but 1 opens the refusal page and leaves the slots alone: talk 5 opens page 125
// then, and page 115 on success.
void give_quest_reward(CGame& game, Screen_OnGame& screen, const NotifyReader& message) {
  const int talk = message.u16(6);
  const std::uint16_t outcome = message.u16(8);
  const std::int32_t experience = message.i32(10);
  std::int64_t before = 0;
  const std::int64_t after = message.i32(56);
  if (game.player != nullptr) {
    before = game.player->contribution;
    game.player->contribution = static_cast<std::int32_t>(after);
  }
  DialogManager* windows = screen.dialogs();
  if (outcome != 1) {
    if (windows != nullptr)
      windows->enable_dialog(DialogBox_NpcTalk::kId, 0, talk + kRefusedTalk, 0, nullptr);
    return;
  }
  // No slot index is read from the message, so the first completed quest is taken as the one
  // handed in. The break keeps other completed quests for their own rewards.
  for (QuestSlot& slot : screen.quest_slots) {
    if (slot.in_use != 0 && slot.completed != 0) {
      slot = QuestSlot{};
      break;
    }
  }
  recount(screen);
  if (windows == nullptr) return;
  windows->enable_dialog(DialogBox_NpcTalk::kId, 0, talk + kRewardTalk, 0, nullptr);
  const auto* talk_window =
      dynamic_cast<const DialogBox_NpcTalk*>(windows->get_dialog(DialogBox_NpcTalk::kId));
  if (talk_window == nullptr) return;
  const int n = talk_window->current_line;
  if (n < 0 || n >= kLastPrizeLine) return;
  set_talk_line(screen, n, kBlankLine);
  set_talk_line(screen, n + 1, prize_line(message, experience));
  set_talk_line(screen, n + 2, kBlankLine);
  set_talk_line(screen, n + 3, contribution_line(before, after));
}

}  // namespace quest_notices

void notify_quests(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace quest_notices;
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  switch (sub_code) {
    case kQuestList:
      set_quest_list(*screen, message);
      return;
    case kQuestUpdated:
      update_quest(*screen, message);
      return;
    case kQuestProgress:
      set_quest_progress(*screen, message);
      return;
    case kQuestCompleted:
      complete_quest(game, *screen, message);
      return;
    case kQuestRemoved:
      remove_quest(*screen, message);
      return;
    case kQuestReward:
      give_quest_reward(game, *screen, message);
      return;
    case kQuestOfficer:
      if (DialogManager* windows = screen->dialogs())
        windows->enable_dialog(kQuestOfficerWindow, 0, 0, 0, nullptr);
      return;
    case kQuestChainState: {
      QuestChainState& chain = screen->quest_chain_state;
      // The state is stored even with no steps; only a positive step_count opens the window.
      quest_slots::read_chain(chain, message);
      if (chain.step_count > 0 && screen->dialogs() != nullptr)
        screen->dialogs()->enable_dialog(DialogBox_QuestChain::kId, 0, 0, 0, nullptr);
      return;
    }
    case kStatusSummary: {
      QuestStatusSummary& summary = screen->quest_status_summary;
      // Sixteen-bit values from offset 6: i = 3 reads offset 12, the last one before wide_value at
      // 14.
      for (std::size_t i = 0; i < summary.values.size(); ++i)
        summary.values[i] = message.i16(6 + 2 * i);
      summary.wide_value = message.i32(14);
      summary.last_value = message.i16(18);
      return;
    }
    case kQuestNotice: {
      QuestNotice& notice = screen->quest_notice;
      notice.shown = 1;
      notice.value = message.u16(6);
      notice.text = message.text(10, 64);
      notice.set_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      return;
    }
    default:
      return;
  }
}
