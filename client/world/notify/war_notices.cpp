// The Derozuraz war between the two towns: its phase notices, the four
// battlefield counters and the result page with the player's own verdict.
#include <array>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/party_notice_texts.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace text = party_text;

namespace {

constexpr std::uint8_t kNoticeSeconds = 10;
constexpr int kCharacter = 0;
constexpr int kEffect = 2;
// The text window shows the first of the screen's line lists.
constexpr std::size_t kTextWindowLines = 0;
constexpr std::size_t kPageLines = kScreenTextLinesPerList;
constexpr std::size_t kVerdictAt = 5;
constexpr std::size_t kBlankUntil = 18;

void sound(int category, int id) { AudioManager::instance().play_sound(category, id, 0, 0); }

// 1 a Vuzariv citizen, 2 a Zazuvi citizen, 0 anyone else.
int side_of(const CGame& game) {
  // The numbers match the winner codes of the result message, so the result page can compare the
  // two directly. A citizen whose is_vuzariv is neither 0 nor 1 counts as having no side.
  const CPlayer* player = game.player;
  if (player == nullptr || player->is_citizen == 0) return 0;
  if (player->is_vuzariv == 1) return 1;
  if (player->is_vuzariv == 0) return 2;
  return 0;
}

void set_counters(Screen_OnGame& screen, const std::array<std::int32_t, 4>& values) {
  screen.derozuraz_counters = values;
}

}  // namespace

// Closes the text window, rebuilds its lines and opens it again. Without a game screen nothing
// happens, not even the sounds; without a dialog manager the lines are still filled but no window
// opens.
void CGame::show_derozuraz_result(int winner) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  DialogManager* dialogs = screen->dialogs();
  if (dialogs != nullptr) dialogs->disable_dialog(dialog_id::kText);

  std::vector<std::string>& lines = screen->text_lines[kTextWindowLines];
  // Drops whatever the window showed before and fixes the line count, which the indexed writes
  // below rely on: kPageLines must be at least kBlankUntil.
  lines.assign(kPageLines, std::string());
  const int side = side_of(*this);

  if (winner >= 0 && winner <= 2) {
    sound(kEffect, 25);
    lines[0] = text::kResultClosed;
    lines[1] = " ";
    lines[2] = text::kResultEnded;
    lines[3] = text::kResultWinners[static_cast<std::size_t>(winner)];
  }
  lines[4] = " ";

  // A verdict needs both a side and a winner. With winner 2, a player of side 2 sees the victory
  // and one of side 1 the defeat, while winner 0 gives nobody a verdict.
  if (side != 0 && winner != 0) {
    const bool won = winner == side;
    if (won) {
      sound(kEffect, 23);
      sound(kCharacter, 21);
      sound(kCharacter, 22);
    } else {
      sound(kEffect, 24);
      sound(kCharacter, 12);
      sound(kCharacter, 13);
    }
    const auto& verdict = won ? text::kVictory : text::kDefeat;
    for (std::size_t i = 0; i < verdict.size(); ++i) lines[kVerdictAt + i] = verdict[i];
  } else {
    sound(kEffect, 25);
    for (std::size_t i = kVerdictAt; i < kVerdictAt + text::kVictory.size(); ++i) lines[i] = " ";
  }
  // Starts where kVictory ends even when kDefeat was written, so both texts need the same number
  // of lines or the end of a longer defeat would be blanked.
  for (std::size_t i = kVerdictAt + text::kVictory.size(); i < kBlankUntil; ++i) lines[i] = " ";

  if (dialogs != nullptr) {
    dialogs->enable_dialog(dialog_id::kText, 0, 0, 0, nullptr);
    dialogs->close_crusade_role_dialogs();
  }
}

void notify_war(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 3046:
      game.show_top_notice(text::kFieldOpen, kNoticeSeconds);
      break;
    case 3047:
      game.show_top_notice(text::kWarClosed, kNoticeSeconds);
      break;
    case 3048:
      game.show_top_notice(text::kForcedRecall, kNoticeSeconds);
      break;
    case 3050:
      game.show_top_notice(text::kRealBattle, kNoticeSeconds);
      break;
    case 3051:
      // The value is unsigned on the wire, so from here the winner is never negative.
      game.show_derozuraz_result(message.u16(6));
      // The war is over, so the counters leave their last values for -1, which differs from a real
      // count of 0.
      if (Screen_OnGame* screen = get_game_screen()) set_counters(*screen, {-1, -1, -1, -1});
      break;
    case 3052:
      if (Screen_OnGame* screen = get_game_screen()) {
        // Each counter travels as a signed 16-bit value and all four are replaced together.
        set_counters(*screen, {message.i16(6), message.i16(8), message.i16(10), message.i16(12)});
      }
      break;
    default:
      break;
  }
}
