// The crusade's status: its start with the role and text windows, role
// changes, its end with the result overlay, and the result page of the
// text window.
#include <array>
#include <memory>
#include <string>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/frontend/crusade_war_result.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/notify/world_notice_texts.h"
#include "client/world/notify/world_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/base/logger.h"
#include "client/windows/crusade/crusade_duties.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/crusade/crusade_structure_store.h"

namespace text = world_notice_text;
using tooltip_text::fill;

namespace {

constexpr int kCharacterSounds = 0;
constexpr int kEffectSounds = 2;
constexpr int kRoleWindow = 33;
constexpr int kRoleWindowType = 2;
constexpr int kTextWindowTraveller = 800;
constexpr int kTextWindowVuzariv = 801;
constexpr int kTextWindowZazuvi = 802;
constexpr std::size_t kCitizenNotice = 9;
constexpr std::size_t kWarOverNotice = 57;
constexpr std::uint8_t kStartNoticeSeconds = 10;
constexpr std::uint8_t kEndNoticeSeconds = 8;
constexpr std::int32_t kPositionValue = 3;
constexpr std::size_t kCrusadeReportSize = 32;
constexpr std::size_t kResultLines = 18;
// A blank page line.
constexpr int kBlank = -1;

// kOther covers a war without a winner as well as a player who belongs to neither side.
enum Outcome : std::uint8_t { kWon = 1, kLost = 2, kOther = 3 };

// The game message entries of lines 0 to 8 of each result page.
constexpr std::array<int, 9> kWonPage = {22, 23, kBlank, 24, 25, 26, kBlank, 27, kBlank};
// Used for a result of exactly 0, which is how notice_crusade_status asks for the draw page.
constexpr std::array<int, 9> kDrawPage = {50, 51, 52, kBlank, 53, 54, 55, 56, kBlank};
constexpr std::array<int, 9> kLostPage = {28, 29, kBlank, 30, 31, 32, kBlank, 33, 34};

void play_won() {
  world_sound(kEffectSounds, 23);
  world_sound(kCharacterSounds, 21);
  world_sound(kCharacterSounds, 22);
}

void play_lost() {
  world_sound(kEffectSounds, 24);
  world_sound(kCharacterSounds, 12);
  world_sound(kCharacterSounds, 13);
}

void play_other() { world_sound(kEffectSounds, 25); }

// The window is closed before its lines are freed, so it is not left open over an emptied page.
// Both the result page and the result overlay start from here.
void clear_text_page(Screen_OnGame& screen) {
  if (DialogManager* windows = screen.dialogs()) windows->disable_dialog(dialog_id::kText);
  for (auto& line : screen.text_window_lines) line.reset();
}

// Replaces and frees the line held there before. The index is not checked here; callers stay below
// kResultLines.
void set_line(Screen_OnGame& screen, std::size_t index, const std::string& line) {
  screen.text_window_lines[index] = std::make_unique<CMsg>(0, line, 0);
}

// 1 a Vuzariv citizen, 2 a Zazuvi citizen, 0 no side.
int player_side(const CPlayer& player) {
  // Citizenship is tested first, so a traveller has no side whatever is_vuzariv holds. For a
  // citizen, a value other than 0 or 1 also means no side.
  if (player.citizen == 0) return 0;
  if (player.is_vuzariv == 1) return 1;
  if (player.is_vuzariv == 0) return 2;
  return 0;
}

void open_role_window(std::int32_t role) {
  if (DialogManager* windows = notify_post::windows()) {
    windows->enable_dialog(kRoleWindow, kRoleWindowType, role, 0, nullptr);
  }
}

// Runs only on the change from no war to war, since notice_crusade_status handles an active one
// separately. The role is stored before the role window opens, and later status messages are
// compared with it.
void start_crusade(CGame& game, Screen_OnGame& screen, CPlayer& player, std::int32_t role) {
  screen.crusade_active = 1;
  WorldNoticeState& state = world_notice_state();
  // The flag lives outside the screen and end_crusade does not clear it, so a further start shows
  // no banner while it is still set.
  if (state.crusade_banner_shown == 0) {
    state.crusade_banner_shown = 1;
    screen.event_banner.show(text::kCrusadeBanner, text::kCrusadeBannerSound);
  }
  player.crusade_role = role;
  const bool citizen = player.citizen != 0;
  // Only citizens send the position command; travellers are just told to stay out.
  if (citizen) game.send_position_command(text::kCrusadeMap, kPositionValue);
  // Zero means no page to open, which is what remains for a citizen whose is_vuzariv is neither 0
  // nor 1.
  int text_type = 0;
  if (!citizen) {
    text_type = kTextWindowTraveller;
  } else if (player.is_vuzariv == 1) {
    text_type = kTextWindowVuzariv;
  } else if (player.is_vuzariv == 0) {
    text_type = kTextWindowZazuvi;
  }
  if (text_type != 0 && screen.dialogs() != nullptr) {
    screen.dialogs()->enable_dialog(dialog_id::kText, text_type, 0, 0, nullptr);
  }
  // The war's page first, then the duty notice: the notice the player acts
  // on opens last, in front, and moves beside the page rather than behind it.
  open_role_window(role);
  // Travellers get a fixed text, citizens a game message entry. If that entry is missing, no
  // notice is shown.
  if (!citizen) {
    game.show_top_notice(text::kBeginnersStayOut, kStartNoticeSeconds);
  } else if (const std::string* line = game_message_text(game, kCitizenNotice)) {
    game.show_top_notice(*line, kStartNoticeSeconds);
  }
  play_other();
}

// Clears the war's state in the screen, the player record, the figures and the structure store,
// then shows the overlay. The overlay empties the text page, so a page meant to stay must be
// written after this returns.
void end_crusade(CGame& game, Screen_OnGame& screen, CPlayer& player, std::int32_t result,
                 std::int32_t winner) {
  screen.crusade_active = 0;
  player.crusade_role = 0;
  CrusadeHud::reset(crusade_hud_state());
  clear_crusade_structures();
  show_war_result_overlay(game, winner);
  // With no winner named, the effects still running are cleared as well.
  if (winner == 0 && game.effects != nullptr) game.effects->clear();
  // The towns stop burning with a war that ends without a result.
  if (result == 0) qm::shared::effects::reset_burning_levels();
  if (const std::string* line = game_message_text(game, kWarOverNotice)) {
    game.show_top_notice(*line, kEndNoticeSeconds);
  }
}

}  // namespace

void notice_crusade_status(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  CPlayer* player = game.player;
  if (screen == nullptr || player == nullptr) return;
  const bool running = message.i32(6) != 0;
  // Translated before use, so that the comparison below sets it against a stored role in the same
  // form.
  const std::int32_t role = crusade_duty_from_wire(message.i32(10));
  const std::int32_t result = message.i32(14);
  const std::int32_t winner = message.i32(18);
  // A result or a draw closes the war's figures even before the end arrives.
  if (result != 0 || winner == -1) CrusadeHud::reset(crusade_hud_state());

  // The stored flag and the message's running field together choose the step: active and not
  // running ends the war, active and running can only change the role, inactive and running starts
  // it.
  if (screen->crusade_active != 0) {
    if (!running) {
      // Repeating the role the player already has falls through both branches, so the role window
      // does not reopen with each status message.
      end_crusade(game, *screen, *player, result, winner);
    } else if (role != player->crusade_role) {
      player->crusade_role = role;
      open_role_window(role);
      play_other();
    }
    // Must follow end_crusade, whose overlay clears the text page; written earlier, the draw page
    // would be lost.
    if (winner == -1) write_war_result_text(game, 0);
    return;
  }
  if (running) start_crusade(game, *screen, *player, role);
  // These pages do not need a running war: a result can be shown to a player whose screen never
  // had one active. If the message holds both a result and -1 as winner, the draw page is written
  // second and replaces the other.
  if (result != 0) write_war_result_text(game, result);
  if (winner == -1) write_war_result_text(game, 0);
}

void notice_crusade_report(CGame&, const NotifyReader& message) {
  // The last field is four bytes at 28, so 32 bytes are needed for a whole report.
  if (message.length() < kCrusadeReportSize) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[notify] crusade report of " + std::to_string(message.length()) +
                            " bytes ignored");
    }
    return;
  }
  CrusadeHudState& state = crusade_hud_state();
  const Screen_OnGame* screen = get_game_screen();
  // A report outside a war clears the figures instead of filling them, so one arriving after the
  // end leaves nothing behind.
  if (screen == nullptr || screen->crusade_active == 0) {
    CrusadeHud::reset(state);
    return;
  }
  CrusadeHud::update(state, message.i32(6), message.u16(10), message.u16(12), message.u16(14),
                     message.u16(16), message.u16(18), message.u16(20), message.u16(22),
                     message.i32(24), message.i32(28));
}

void write_war_result_text(CGame& game, std::int32_t result) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  clear_text_page(*screen);
  const std::array<int, 9>* page = &kDrawPage;
  if (result > 0) {
    play_won();
    page = &kWonPage;
  } else if (result < 0) {
    play_lost();
    page = &kLostPage;
  } else {
    play_other();
  }
  for (std::size_t i = 0; i < page->size(); ++i) {
    const int entry = (*page)[i];
    if (entry == kBlank) {
      set_line(*screen, i, text::kBlankLine);
    } else if (const std::string* line = game_message_text(game, static_cast<std::size_t>(entry))) {
      set_line(*screen, i, *line);
    }
  }
  if (result > 0) set_line(*screen, 8, fill(text::kExpPoints, {std::to_string(result)}));
  for (std::size_t i = page->size(); i < kResultLines; ++i) set_line(*screen, i, text::kBlankLine);
  if (DialogManager* windows = screen->dialogs()) {
    windows->enable_dialog(dialog_id::kText, 0, 0, 0, nullptr);
  }
}

void show_war_result_overlay(CGame& game, std::int32_t winner) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || game.player == nullptr) return;
  const CPlayer& player = *game.player;
  clear_text_page(*screen);
  const int side = player_side(player);
  Outcome outcome = kOther;
  // The winner is numbered like player_side: with winner 2, a player of side 2 has won and one of
  // side 1 has lost, while side 0 gets the neutral outcome.
  if (winner != 0 && side != 0) {
    outcome = winner == side ? kWon : kLost;
    if (outcome == kWon) {
      play_won();
    } else {
      play_lost();
    }
  } else {
    play_other();
  }
  const bool highlight =
      outcome == kWon && player.citizen != 0 && world_notice_state().war_highlight != 0;

  GameModeManager& modes = GameModeManager::instance();
  modes.clear_overlay();
  auto overlay = std::make_unique<Overlay_CrusadeWarResult>(&game);
  // Taken before the move, which leaves the unique pointer empty. The mode manager owns the
  // overlay from set_overlay on, so this pointer serves only for the call below.
  Overlay_CrusadeWarResult* shown = overlay.get();
  modes.set_overlay(std::move(overlay));
  shown->set_result(outcome, player.value_b, 0, player.value_a, highlight);
  if (DialogManager* windows = screen->dialogs()) windows->close_crusade_role_dialogs();
}
