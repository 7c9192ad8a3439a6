// Map enter: the previous map is cleared, the player is placed on the new one
// with its music, weather and light, and the arrival requests go out.
#include "client/net/map_enter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/sprite_fx/monster_effect_records.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/view/camera.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"
#include "client/render/screen_layout.h"
#include "client/ui/enter_game_veil.h"
#include "client/windows/chat/chat_input_texts.h"
#include "client/windows/damage_text/floating_damage_list.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

using namespace qm::shared::net;

// Applies a map-enter message to the game in a fixed order: old state is cleared, the message is
// read, its values are stored, the map and camera are set up, and the requests go out last.
// Clearing does not depend on the message, so an unreadable one still leaves the old map's state
// gone, but nothing after the read happens. The helpers here pick which capes to keep and measure
// the local contents file. The player, screen, map data and effects may each be null, and the
// steps that need them are then skipped.
constexpr int kNetworkLogChannel = 1;
constexpr char kStaleCommandsLine[] =
    "[MapEnter] command_count venia en %u al entrar al mapa; reseteado (comandos en vuelo del mapa "
    "anterior). Sin esto el input queda congelado ~3s y suma net_lag.";
constexpr char kArrivalLine[] = "This is %s.";
constexpr std::uint8_t kArrivalLineColour = 10;
constexpr std::uint32_t kSequenceStep = 1024;
constexpr std::uint32_t kMotionGraceMs = 25;
constexpr std::int16_t kGuideMapSize = 128;
// The direction the character faces while the world-entry veil is up.
constexpr std::uint8_t kEntryDirection = 4;

// The capes of the last map's players go; the player's own stay, since the
// server sends a cape once and its items keep naming it.
void forget_other_capes(const CPlayer* player) {
  std::vector<std::uint64_t> own;
  if (player != nullptr) {
    for (const auto& item : player->inventory) {
      // Key 0 is not collected. A null player gives an empty list, so no cape is named as one to
      // keep.
      if (item != nullptr && item->appearance_key != 0) own.push_back(item->appearance_key);
    }
  }
  custom_cape_cache::clear_except(own);
}

std::uint32_t local_contents_size() {
  std::error_code error;
  const auto size =
      std::filesystem::file_size(qm::shared::data::resolve_data_path(kContentsFile), error);
  // A file that is missing or cannot be measured is reported as size 0 in the contents request.
  if (error) return 0;
  return static_cast<std::uint32_t>(size);
}

}  // namespace

void CGame::on_map_enter(const std::uint8_t* bytes, std::size_t length) {
  // One clock reading serves the whole arrival, so the deadlines and start times set below agree
  // with each other.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  Screen_OnGame* screen = get_game_screen();
  WeatherFx& weather = WeatherFx::instance();

  // The previous map's state goes first, whatever the message holds.
  if (player != nullptr) player->map_flag = 0;
  if (map_data != nullptr) map_data->reset_for_map_enter();
  world_traps.clear();
  m_guide_ping_kind = 0;
  m_guide_ping_ms = 0;
  if (screen != nullptr && screen->dialogs() != nullptr) screen->dialogs()->close_npc_windows();
  if (player != nullptr) player->motion.reset();
  pending_moves.clear();
  m_last_motion_reply_ms = now;
  motion_counter += kSequenceStep;
  // Zero is skipped, so the counter starts a map with a nonzero value. The base keeps that start:
  // a counter of 1 becomes 1025, and so does the base.
  if (motion_counter == 0) motion_counter = 1;
  motion_counter_base = motion_counter;
  if (player != nullptr) {
    // Read before the whole state is replaced, because the log line reports the old count.
    const unsigned in_flight = player->commands.unanswered;
    player->commands = PlayerMotionState{0, 1, 0};
    if (in_flight != 0 && qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(kNetworkLogChannel, qm::logger::log, format_log(kStaleCommandsLine, in_flight));
    }
  }
  m_map_values.fill(0);
  clear_queued_command();
  if (player != nullptr) player->map_values.fill(0);
  // The grace ends 25 ms after arrival: with now at 1000 the deadline is 1025.
  m_motion_grace_deadline = now + kMotionGraceMs;
  if (screen != nullptr) {
    screen->pending_item_target = 0;
    screen->pending_item_slot = -1;
    screen->map_values.fill(0);
    screen->skill_in_use = 0;
    screen->item_in_use = 0;
  }
  TravelManager::instance().travel_in_progress = false;
  if (player != nullptr) player->map_flag_second = 0;
  m_seconds_countdown = -1;
  m_seconds_countdown_tick = 0;
  if (effects != nullptr) effects->clear();
  weather.clear_particles();
  // Monster smoke belongs to the map being left.
  MobFx::reset_all();
  if (screen != nullptr) screen->floating_texts().clear();
  // Gravestones belong to the map being left.
  grave::clear_grave_markers();

  const std::optional<MapEnterMessage> read = read_map_enter(bytes, length);
  // Returning here leaves map_key, in_world and the player's place as they were and sends no
  // requests.
  if (!read) return;
  // Refers into the optional above, which has to live until the last use of m.
  const MapEnterMessage& m = *read;

  // The player.
  if (player != nullptr) {
    player->object_id = m.object_id;
    player->player_type = static_cast<std::int16_t>(m.player_type);
    player->appearance = m.appearance;
    player->status = m.status;
    // An empty stored name leaves the player's current name alone.
    if (!m_character_name.empty()) player->name = m_character_name;
    player->game_master = m.game_master();
  }
  m_confused = m.confused();

  // Which map.
  const std::string previous_key = map_key;
  map_key = m.map_key;
  if (previous_key != map_key) forget_other_capes(player);
  clear_monster_effect_records();
  char display_name[32] = {};
  map_index = get_map_display_name(map_key.c_str(), display_name);
  // Maps have no named areas inside them, so the title names the map, and
  // only when its shown name changes.
  if (map_display_name != display_name) {
    location_title = display_name;
    location_title_start_ms = now;
  }
  // Stored after the comparison above, which needs the old name; the arrival line further down
  // uses the new one.
  map_display_name = display_name;
  DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  if (dialogs != nullptr) {
    IDialogBox* guide_map = dialogs->get_dialog(dialog_id::kGuideMap);
    // A negative index sets the guide map's size to -1 and neither opens nor closes it. With any
    // other index the size is 128 and the saved setting decides whether it is open.
    if (map_index < 0) {
      if (guide_map != nullptr) guide_map->w = guide_map->h = -1;
    } else {
      if (guide_map != nullptr) guide_map->w = guide_map->h = kGuideMapSize;
      if (ConfigManager::get().interface.guideMapOpen) {
        dialogs->enable_dialog(dialog_id::kGuideMap, 0, 0, 0, nullptr);
      } else {
        dialogs->disable_dialog(dialog_id::kGuideMap);
      }
    }
  }
  location_key = m.location_key;
  start_map_music();

  // Time of day and season. The kind is a signed byte; unknown kinds show
  // no particles.
  const auto weather_kind = static_cast<std::int8_t>(m.weather);
  weather.set_time_of_day(m.time_of_day);
  weather.set_server_kind(weather_kind);
  if (m.time_of_day == 1 || m.time_of_day == 2) {
    if (screen != nullptr) screen->seasonal = 0;
  } else if (m.time_of_day == 3) {
    // Asks for the kind set just above, so set_server_kind has to run first. A time of 3 is then
    // stored as 2, and the festive flag carries the difference: 3 with a snow kind gives seasonal
    // 1 and festive true, 3 with another kind gives 0 and false, and both end with time 2.
    const std::uint8_t seasonal = is_snow_kind(weather.server_kind()) ? 1 : 0;
    if (screen != nullptr) screen->seasonal = seasonal;
    weather.festive = seasonal != 0;
    weather.set_time_of_day(2);
  }

  // The player's values.
  if (player != nullptr) {
    player->contribution = m.contribution;
    player->hp = m.hit_points;
    player->value_a = m.record_value;
    player->value_b = m.record_value;
  }
  if (screen != nullptr) screen->map_enter_value = m.screen_value;
  in_world = 1;
  m_shop_price_adjustment = m.price_adjustment;

  // Weather and light.
  clear_light_focus();
  if (weather_kind != 0) {
    weather.set_weather(true, weather_kind);
    // The music was already started once above, before set_weather; for snow kinds it is started
    // again now that the weather is set, but only if music is enabled.
    if (is_snow_kind(weather_kind) && AudioManager::instance().get_music_enabled()) {
      start_map_music();
    }
    if (weather_kind == 7) set_light_transition(true, now);
  } else {
    weather.set_weather(false, 0);
  }

  // The map file.
  const std::optional<std::string> path = map_file_path(map_key);
  // A key without a file path leaves the map data as the reset at the top left it, and the arrival
  // still goes on.
  if (path && map_data != nullptr) open_map_data_file(*map_data, *path);
  on_map3d_map_enter(map_key);
  floating_damage_list().clear();

  // Where the player stands.
  const EnterGameVeil& veil = enter_game_veil();
  // The message gives the view's corner, and the other positions are offsets from it. For a view
  // at (100, 200) the player stands at (119, 217), the pivot is (79, 177) and the view's objects
  // start at (107, 208). The player is thus 40 tiles from the pivot on both axes; changing one
  // offset alone breaks that.
  const int tile_x = m.view_x + 19;
  const int tile_y = m.view_y + 17;
  const std::uint8_t direction = veil.active ? kEntryDirection : m.direction;
  if (map_data != nullptr) map_data->set_pivot(m.view_x - 21, m.view_y - 23);
  if (player != nullptr) {
    player->tile_x = static_cast<std::int16_t>(tile_x);
    player->tile_y = static_cast<std::int16_t>(tile_y);
    player->direction = direction;
    // Only a zero puts the player's object on the map here; otherwise this block updates just the
    // player record. The object takes its id, type, looks and name from that record, so the record
    // must be filled first.
    if (m.view_places_player == 0 && map_data != nullptr) {
      map_data->update_object(player->object_id, tile_x, tile_y, player->player_type, direction,
                              player->appearance.data(), player->status.data(), player->name, 0,
                              -1, false);
    }
  }

  // The camera centres on the player (integer divisions round toward zero).
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  // Dividing by 64 gives half the screen in 32-unit tiles. On an 800 by 600 layout with the player
  // at (119, 217), x is 32 * (119 - 12) - 16 = 3408, and y is 32 * (217 - 8) - 48 = 6640, since
  // 547 / 64 is 8.
  const int camera_x = 32 * (tile_x - layout.logical_width / 64) - 16;
  const int camera_y = 32 * (tile_y - (layout.logical_height - 53) / 64) - 48;
  // Position and target get the same value, so the camera does not glide over from its place on
  // the old map.
  camera.x = camera.target_x = camera_x;
  camera.y = camera.target_y = camera_y;
  camera.ease_ms = 0;

  if (veil.active) {
    map3d::start_enter_zoom();
    // An entry while the second stage is already running must not restart it with a new start
    // time.
    if (!veil.second_stage) start_enter_game_veil_second_stage(now);
  }

  // Runs after the map file is opened and the pivot set, so the view's objects go into the new
  // map.
  apply_view_objects(static_cast<std::int16_t>(m.view_x + 7), static_cast<std::int16_t>(m.view_y + 8),
                     m.view_block, m.view_block_length);

  char line[64];
  // The name came from a 32-byte buffer, so it has at most 31 characters. With the 9 around it the
  // line needs 41 bytes including the terminator, and 64 are there.
  std::snprintf(line, sizeof line, kArrivalLine, map_display_name.c_str());
  add_event_message(line, kArrivalLineColour, true);

  m_map_transfer_flag = 0;
  TravelManager::instance().on_map_enter();
  // Taken by reference so the stored texts themselves are emptied; a half-typed chat line does not
  // survive the arrival.
  for (std::string& text : chat_input_texts()) text.clear();

  m_last_recv_ms = now;
  map_entered = true;
  // While the static data is incomplete the overlay stays up, although map_entered is already set.
  if (static_data_complete) clear_overlay();
  // Marks a move between two different maps, so the first entry and a return to the same map leave
  // the time alone.
  if (!previous_key.empty() && previous_key != map_key) m_map_change_ms = now;

  const auto x16 = static_cast<std::int16_t>(tile_x);
  const auto y16 = static_cast<std::int16_t>(tile_y);
  std::uint8_t command[kPositionCommandSize];
  make_long_command(command, kCommandArrival, x16, y16, kArrivalValue, {});
  send_message(command, sizeof command);
  // The server learns the belt on every arrival; another character's belt
  // replaces this one.
  load_trap_belt();

  if (player != nullptr) player->appearance_flag = m.appearance[4] != 0 ? 1 : 0;

  if (m_first_map_enter) {
    // Dropped before the requests go out, so later arrivals skip both while it stays false. The
    // answers are handled by on_contents_text and on_news_text.
    m_first_map_enter = false;
    std::uint8_t contents[kContentsRequestSize];
    make_contents_request(contents, local_contents_size());
    send_message(contents, sizeof contents);
    std::uint8_t news[kNewsRequestSize];
    make_news_request(news);
    send_message(news, sizeof news);
  }

  // Ties a name buffer and its full size to the command that sends it, so the loop can read the
  // buffer and then wipe all of it.
  struct StoredName {
    char* name;
    std::size_t size;
    std::uint16_t command;
  };
  // The sizes are taken here, where the arrays are named; inside the loop sizeof would measure a
  // pointer.
  for (const StoredName& stored : {StoredName{enter_map, sizeof enter_map, kCommandEnterMap},
                                   StoredName{spectate_map, sizeof spectate_map, kCommandSpectateMap}}) {
    if (stored.name[0] == '\0') continue;
    // strnlen stops at the buffer's size, so a name that fills it without a terminator is still
    // read within bounds. The copy is made before the wipe below.
    const std::string name(stored.name, strnlen(stored.name, stored.size));
    make_long_command(command, stored.command, x16, y16, 0, name);
    send_message(command, sizeof command);
    // Wiping makes each request a single one: the next arrival finds a zero first character and
    // skips it.
    std::memset(stored.name, 0, stored.size);
  }
}
