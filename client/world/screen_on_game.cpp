// The game screen: its window manager and the world messages it takes from
// the session before the session handles the rest.
#include "client/world/screen_on_game.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/crash_reporter.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player_record.h"
#include "client/net/guide_decoders.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "client/net/static_data_sync.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"

// Sets up the game screen, connects it to the server and keeps the death window in step with the
// player's health. Construction reads two event numbers from a data file; on_initialize later
// builds the windows and then asks the game to connect. The windows hang on dialog_manager_, which
// starts out null, so the death check and the key handler test it before use. get_floating_texts
// gives other code the current screen's list, or null when there is no game screen.
FloatingTextList* get_floating_texts() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->floating_texts() : nullptr;
}

Screen_OnGame::Screen_OnGame(CGame* owner) : IGameScreen(owner) {
  back_links[0] = {owner, this};
  back_links[1] = {owner, this};
  read_event_file();
}

// Leaves both fields as they were when the file cannot be opened. Otherwise happy_hour_id comes
// from bytes 0 to 3 and drop_boost_id from bytes 4 to 7.
void Screen_OnGame::read_event_file() {
  std::ifstream in(qm::shared::data::resolve_data_path(kEventSessionsFile), std::ios::binary);
  if (!in) return;
  std::array<std::uint8_t, 8> raw{};
  in.read(reinterpret_cast<char*>(raw.data()), raw.size());
  // Bytes a short file lacks stay zero.
  happy_hour_id = static_cast<std::int32_t>(qm::shared::net::get_u32(raw.data()));
  drop_boost_id = static_cast<std::int32_t>(qm::shared::net::get_u32(raw.data() + 4));
}

void Screen_OnGame::on_initialize() {
  dialog_manager_ = std::make_unique<DialogManager>(game, game != nullptr ? game->player : nullptr);
  dialog_manager_->create_all();
  dialog_manager_->reset();
  // Without a game the windows still get built, but no entry time is taken and no connection is
  // opened.
  if (game == nullptr) return;
  game->game_entered_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  game->connect_game_socket();
}

void Screen_OnGame::on_uninitialize() {}

Screen_OnGame::~Screen_OnGame() = default;

void Screen_OnGame::update_death_window() {
  if (game == nullptr || dialog_manager_ == nullptr) return;
  const bool dead = game->in_world != 0 && game->player != nullptr && game->player->hp < 1 &&
                    !game->in_view_mode();
  // Goes on only when the window disagrees with the player's state, so one death is marked once:
  // hp falling from 5 to 0 opens the window, and later calls at 0 return here.
  if (dead == dialog_manager_->is_enabled(dialog_id::kDeathScreen)) return;
  if (dead) {
    dialog_manager_->enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
    DeathReplayRecorder::instance().mark_death();
  } else {
    dialog_manager_->disable_dialog(dialog_id::kDeathScreen);
    DeathReplayRecorder::instance().reset();
  }
}

bool Screen_OnGame::on_char(std::uint32_t code_point) {
  if (code_point != 'R' && code_point != 'r') return false;
  if (dialog_manager_ == nullptr || !dialog_manager_->is_enabled(dialog_id::kDeathScreen)) {
    return false;
  }
  // An R typed into a text field belongs to that text and must not ask for a restart.
  if (text_input_manager::instance().active()) return false;
  const auto* input = qm::shared::render::get_input();
  if (input != nullptr && (input->is_alt_down() || input->is_ctrl_down())) return false;
  auto* death = dynamic_cast<DialogBox_DeathScreen*>(
      dialog_manager_->get_dialog(dialog_id::kDeathScreen));
  return death != nullptr && death->on_key();
}

