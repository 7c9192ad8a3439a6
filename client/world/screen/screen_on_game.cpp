// The game screen: its window manager and the world messages it takes from
// the session before the session handles the rest.
#include "client/world/screen/screen_on_game.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "client/assets/clock.h"
#include "client/core/crash_reporter.h"
#include "client/core/game.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/windows/commerce/auction/auction_house.h"
#include "client/windows/arena/spectator/arena_overlay.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_entry_trace.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/notify/event_sessions.h"
#include "client/windows/items/travel_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/combat_rules.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_sell_list.h"
#include "client/media/audio_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/windows/social/patch_notes.h"
#include "client/core/server_time_sync.h"
#include "client/windows/tutorial/navi.h"

FloatingTextList* get_floating_texts() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->floating_texts() : nullptr;
}

Screen_OnGame::Screen_OnGame(CGame* owner) : IGameScreen(owner) {
  back_links[0] = {owner, this};
  back_links[1] = {owner, this};
  read_event_file();
}

void Screen_OnGame::read_event_file() {
  const std::optional<EventSessions> sessions = read_event_sessions();
  if (!sessions) return;
  happy_hour_id = sessions->happy_hour;
  drop_boost_id = sessions->drop_boost;
}

namespace screen_entry_trace {
namespace {
Observer g_observer = nullptr;
}  // namespace

void set_observer(Observer observer) { g_observer = observer; }
void note(const char* step) {
  if (g_observer != nullptr) g_observer(step);
}
}  // namespace screen_entry_trace

void Screen_OnGame::on_initialize() {
  using screen_entry_trace::note;
  const auto clock = [] { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); };
  if (game != nullptr) game->game_entered_ms = clock();
  note("entry_time");

  // The new record takes over the old one's drawing block; the old one goes.
  CPlayer* player = renew_player_record();
  if (game != nullptr) {
    game->player = player;
    CombatRules::instance().set_game(game);
  }
  note("player_record");

  reset_stay_state();
  // A room or queue of an earlier session must not open the arena window.
  reset_arena_client_state();

  if (game != nullptr) {
    player->name = game->m_character_name;
    player->level = game->character_level;
  }
  note("player_identity");

  dialog_manager_ = std::make_unique<DialogManager>(game, player);
  dialog_manager_->create_all();
  if (auto* sell = dynamic_cast<DialogBox_SellList*>(dialog_manager_->get_dialog(DialogBox_SellList::kId))) {
    sell->clear_rows();
  }
  dialog_manager_->reset();
  patch_notes_expect_autoshow(*dialog_manager_);
  note("dialogs");

  notify_host_ = std::make_unique<NotifyHost>(NotifyHost{game});
  note("notify_host");
  register_hotkeys();
  note("hotkeys");
  notify_games.fill(game);
  note("notify_games");

  now_ms = static_cast<std::int32_t>(clock());
  last_chat_ms = 0;
  note("clocks");

  if (game == nullptr) return;
  if (AudioManager::instance().music_enabled()) game->start_map_music();
  note("music");
  // Queue limit 300 and messages up to 60000 bytes; the answer comes through the poll.
  game->connect_game_socket();
  note("socket");
}

void Screen_OnGame::reset_stay_state() {
  using screen_entry_trace::note;
  const auto clock = static_cast<std::int32_t>(qm::shared::get_time_ms());
  if (game != nullptr) {
    game->config_request_state.fill(0);
    game->config_request_ms = 0;
    game->m_last_recv_id = 0;
    game->m_last_recv_type = 0;
    game->m_last_recv_size = 0;
    game->m_last_recv_ms = 0;
  }
  reset_server_time_sync();
  note("game_stay_state");

  mouse_cursor::forget_last_click();
  note("forget_last_click");

  if (game != nullptr && game->effects != nullptr) game->effects->clear();
  floating_texts_.clear();
  note("effects_and_texts");

  // The lines stay: they are the character's, loaded with its chat log.
  ChatManager::instance().clear_whisper_names();
  note("chat");

  mouse_cursor::clear_selection();
  TravelManager::instance().reset();
  InventoryManager::instance().release_all_holds();
  note("selection_and_travel");

  if (game != nullptr) reset_auction_house_model(*game);
  note("auction_house");

  connect_wait_shown_ = false;
  pointing_mode = 0;
  pointing_since_ms = 0;
  using_skill = 0;
  item_use_pending = 0;
  slate_active = 0;
  illusion_active = 0;
  object_lookup_flag = 0;
  pulse = 0;
  crusade_war_joined = 0;
  pointing_action = -1;
  skill_state = -1;
  entered_ms = clock;

  for (auto& list : text_lines) list.clear();
  logout_countdown = -1;
  logout_tick_ms = 0;
  quest_count = 0;
  selected_quest = -1;
  spectator_mode = 0;
  observer_since_ms = 0;
  spectator_shift_pending = 0;

  fire_torch_reset();

  event_value = 0;
  key_state = 0;
  event_marks.fill(ScreenEventMark{});
  crusade_build_value = 0;
  top_notice_seconds = 0;
  top_notice_ms = 0;
  marker_tile = {-1, -1};
  derozuraz_counters = {-1, -1, -1, -1};
  map_music_flag = 0;
  party_status = 0;
  party_member_count = 0;
  majestic_points = 0;
  majestic_points_known = false;
  note("screen_members");
}

void Screen_OnGame::on_uninitialize() {
  using screen_entry_trace::note;
  text_input_manager::end_input();
  note("end_input");
  AudioManager::instance().stop_music();
  note("stop_music");
  notify_host_.reset();
  note("notify_host");
  dialog_manager_.reset();
  note("dialogs");
  // The windows went without their close handlers, which would have let go.
  InventoryManager::instance().release_all_holds();
  note("item_holds");
  // The record itself lives on until the next entry replaces it.
  if (game != nullptr) game->player = nullptr;
  note("player");
  DeathReplayRecorder::instance().reset();
  DeathReplayRecorder::instance().abort_export();
  note("death_replay");
  end_stay_state();
}

void Screen_OnGame::end_stay_state() {
  logout_countdown = -1;
  qm::client::navi::forget_stay();
  // The countdown's "Logging out..." lines would still show for their five
  // seconds over the next stay.
  EventMessageLog::instance().clear();
  if (game == nullptr) return;
  game->clear_queued_command();
  game->arena_respawn_prompt = 0;
  game->arena_continue_prompt = 0;
  game->revive_prompt = 0;
  game->oathmere_menu_open = 0;
  game->restart_countdown = -1;
  game->restart_countdown_ms = 0;
  game->m_seconds_countdown = -1;
  game->m_seconds_countdown_tick = 0;
  // The next stay starts from "not idle": its first frame takes the pointer
  // as moved, so a notice waits for two seconds of stillness in that stay.
  game->idle_ref_x = -99999;
  game->idle_ref_y = -99999;
  game->idle_notice_sent = 0;
}


// Gone without on_uninitialize (the mode manager's reset): the typed box may
// still be bound to a string of a window about to go with the screen.
Screen_OnGame::~Screen_OnGame() {
  if (dialog_manager_ != nullptr) text_input_manager::end_input();
}

void Screen_OnGame::update_death_window() {
  if (game == nullptr || dialog_manager_ == nullptr) return;
  const bool dead = game->in_world != 0 && game->player != nullptr && game->player->hp < 1 &&
                    !game->in_view_mode();
  if (dead == dialog_manager_->is_enabled(dialog_id::kDeathScreen)) return;
  if (dead) {
    dialog_manager_->enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
    DeathReplayRecorder::instance().mark_death();
  } else {
    dialog_manager_->disable_dialog(dialog_id::kDeathScreen);
    DeathReplayRecorder::instance().reset();
  }
}
