// The one game object: every long-lived piece of client state that no screen
// or window owns, and the lifecycle the application base drives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/application.h"
#include "client/core/character_preview.h"
#include "client/core/game_state.h"
#include "client/core/item_lookups.h"
#include "client/core/sprite_tables.h"
#include "client/core/static_data/static_data_state.h"
#include "client/effects/engine/effect_textures.h"
#include "client/net/connection_watchdog.h"
#include "client/net/net_session_host.h"
#include "client/net/net_session_state.h"
#include "client/net/world_entry_state.h"
#include "client/ui/frontend/front_end_state.h"
#include "client/ui/hud/guide_map_state.h"
#include "client/world/chat/chat_state.h"
#include "client/world/commands/command_input_state.h"
#include "client/world/hud/event_hud_state.h"
#include "client/world/notify/magic_stats_state.h"
#include "client/world/notify/player_notice_state.h"
#include "client/world/commands/player_command_state.h"
#include "client/world/hud/quest_tracker.h"
#include "client/windows/mounts/player_mount_state.h"
#include "client/windows/talents/class_talent_state.h"
#include "client/windows/talents/talent_state.h"
#include "client/windows/titles/title_state.h"
#include "client/world/render/character_render_state.h"
#include "client/world/render/event_prop_state.h"
#include "client/world/render/invasion_marker_state.h"
#include "client/world/render/overhead_marker_state.h"
#include "client/world/player/restart_state.h"

class CCharInfo;
namespace sf {
class RenderTarget;
}
struct ChatLineAttachment;
class Screen_OnGame;
struct MotionOffset;
struct EquipmentIndices;
struct FlashDrawTarget;
struct ArenaRoomRecord;
struct ArenaFighterPositions;
struct TrapKind;
namespace qm::shared::effects {
struct FissureRecord;
struct FissureState;
}  // namespace qm::shared::effects

class CGame : public qm::shared::render::application,
              public CoreGameState,
              public SpriteTablesState,
              public NetSessionState,
              public StaticDataState,
              public WatchdogState,
              public WorldEntryState,
              public EffectTexturesState,
              public FrontEndState,
              public GuideMapState,
              public RestartState,
              public CommandInputState,
              public PlayerCommandState,
              public EventHudState,
              public ChatState,
              public CharacterRenderState,
              public OverheadMarkerState,
              public TrapListState,
              public InvasionMarkerState,
              public ClassTalentFields,
              public TalentTreeFields,
              public PlayerMountFields,
              public qm::shared::net::INetSessionHost {
 public:
  CGame(std::uintptr_t instance, int icon_resource_id);
  ~CGame() override;
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // --- Character, inventory and item windows: the item rules' names ---
  // (storage of the static-data, command and restart blocks; the order keeps
  // its signed storage, where -1 is the free entry 0xFF)
  std::array<std::int16_t, 16>& previous_equip_slots = pending_equip_requests;
  std::array<std::int8_t, 50>& item_order = inventory_order;
  std::int16_t& last_action = last_used_hotkey_value;
  std::uint8_t& team_event_active = team_event;
  // The server configuration's names for what the stats messages store:
  // the attribute ceiling, the value every attribute starts at, and the
  // class presets' points.
  std::int16_t& max_stat_value = server_config_stat_max;
  std::int32_t& starting_stat_value = magic_stats.limits.majestic_limit;
  std::int32_t& class_stat_points = magic_stats.limits.level_up_limit_a;
  std::int32_t& class_total_points = magic_stats.limits.level_up_limit_b;

  // --- Application core: lifecycle ---
  void apply_startup_settings();
  bool on_initialize() override;
  bool on_start() override;
  void on_uninitialize() override;
  void on_run() override;
  void update();
  void render();
  // The war bar, the arena overlay and the effect emblem row, over the game view.
  void draw_war_layers(Screen_OnGame& screen);
  // Queue banner, fight effects, scoreboard, match banner and the spectator
  // panel (client/windows/arena), drawn by the war layers each frame.
  void draw_arena_overlay();

  // --- Application core: window-event hooks ---
  void on_event(const qm::shared::render::WindowEvent& event) override;
  bool on_window_message(qm::shared::render::NativeHandle window, unsigned message,
                         std::uintptr_t wparam, std::intptr_t lparam) override;
  bool on_native_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void on_key(int key, bool down) override;

  // --- Application core: command-line switches ---
  void set_enter_map(const char* name);
  void set_spectate_map(const char* name);
  void set_server_address(const char* host);

  // --- Application core: screens and small services ---
  void change_game_mode(std::uint8_t mode) override;
  void take_screenshot();
  void load_game_messages();
  void show_top_notice(const std::string& text, std::uint8_t seconds);
  // The area title shown for 2.5 s after entering an area of another name;
  // start 0: nothing to show.
  std::string location_title;
  std::uint32_t location_title_start_ms = 0;
  // Minimap markers without glow and their common worker, next to
  // draw_invasion_marker (client/world/render/npc_markers.cpp).
  void draw_npc_marker(int npc_type, float x, float y, float side, int direction, int motion,
                       std::uint32_t now_ms, std::uint32_t time_offset_ms);
  void draw_npc_marker_sprite(int npc_type, float x, float y, int direction, int motion, float side,
                              bool glow, std::uint32_t now_ms, std::uint32_t time_offset_ms);
  void set_pending_login_message(const std::uint8_t* bytes, std::size_t length);
  std::int16_t get_npc_sprite_type(std::int16_t npc_type) const;

  // --- Application core: item, NPC and map lookups ---
  CItem* get_item_config(int item_id) const;
  // `name` is a zero-padded name field of at least 41 bytes, all compared.
  std::uint16_t find_item_id_by_name(const char* name) const;
  // The first definition of exactly that name; 0 when none.
  std::uint16_t find_item_id_named(std::string_view name) const;
  ItemDraw get_item_draw(std::int16_t display_id, int atlas_type, int female) const;
  std::string get_npc_name(std::int16_t npc_type) const;
  // Writes at most 20 characters and a NUL into `out` (21 bytes or more).
  std::int8_t get_map_display_name(const char* key, char* out) const;
  void start_map_music();

  // --- Application core: event lines ---
  void add_event_message(const char* text, std::uint8_t code, bool force);

  // --- Application core: game-state queries and small services ---
  void draw_cursor();
  void draw_ui_sprite(std::uint8_t number, int x, int y, int frame, bool first, int translucent);
  void draw_version_status();
  void remember_player_position();
  void get_pending_target(std::int16_t& x, std::int16_t& y, std::uint16_t& id) const;
  // The item waiting for its target (the game screen's pending slot) used on
  // (a, b, c): the use request 2577; nothing for other pending values yet.
  void use_pending_target(int a, int b, int c);
  bool is_holding_move_button() const;
  bool hands_occupied() const;
  bool check_view_restriction() const;
  void apply_snow_tiles();
  void show_meteor_strike_result(const char* key, std::int32_t a, std::int32_t b, std::int32_t c,
                                 std::int32_t d, std::int32_t e);

  // --- Application core: character preview ---
  // Draws `preview_object` anchored at (x, y); the tile names the map cell
  // whose cached overlay goes when the figure's floating text is gone. The
  // two ignored values keep the callers' argument list. Returns the body
  // frame's bounds (top -1: nothing drawn).
  qm::shared::sprite::BoundsRect draw_character_preview(int tile_x, int tile_y, int x, int y,
                                                        int unused_a, int unused_b,
                                                        std::uint8_t shadow, float scale);
  PreviewObject preview_object;

  // --- Front-end: paper-doll figure, defined in client/ui/frontend ---
  // Draws a character from its 64-byte worn-look block with (x, y) its
  // horizontal centre and foot line. gender 2 draws the female set, anything
  // else the male one; appearance 1..3 picks the body frame. size > 0 fits the
  // figure's upper part into a size-high box below y (scale is then unused).
  // False when the body sheet or frame is missing: nothing was drawn.
  bool draw_character_preview(int gender, int appearance, const std::uint8_t* look, int x, int y,
                              int size, float scale);
  bool draw_character_preview(const CCharInfo& info, int x, int y, int size, float scale);
  // The figure-record name the arena and bounty drawings use: set 1 or 2, body frame 1..3.
  bool draw_character_figure(int set, int body_frame, const std::uint8_t* figure, int x, int y, int box_height,
                             float scale) {
    return draw_character_preview(set, body_frame, figure, x, y, box_height, scale);
  }
  // The portrait: the figure fitted to and clipped by the box (x, y, w, h);
  // false unless gender is 1 or 2.
  bool draw_character_preview_clipped(int gender, int appearance, const std::uint8_t* look, int x,
                                      int y, int w, int h);
  bool draw_character_preview_clipped(const CCharInfo& info, int x, int y, int w, int h);
  bool draw_character_figure_clipped(int set, int body_frame, const std::uint8_t* figure, int x, int y, int w,
                                     int h) {
    return draw_character_preview_clipped(set, body_frame, figure, x, y, w, h);
  }
  // Draws `preview_object` at (x, y) and scale, for when no body sheet of the
  // paper doll is there.
  void build_appearance(int x, int y, float scale);

  // --- Front end: the login road, defined in client/ui/frontend ---
  // Stores `request` as the pending login message, opens a fresh login
  // connection, writes `default_pair` as the result and shows mode 1.
  void start_login_request(const std::uint8_t* request, std::size_t length,
                           std::string_view default_pair);
  bool on_front_end_response(std::uint16_t type, const std::uint8_t* bytes) override;
  void set_login_result_code(std::string_view code) override;
  // The server's answer to a password change: accepted, the pending new
  // password becomes the one in use (and the remembered one); otherwise it
  // is dropped. Other reply types change nothing.
  void on_password_change_reply(std::uint16_t type);

  // --- The login look: defined in client/ui/frontend/login_look ---
  void draw_login_scene();
  // --- HUD panel: defined in client/ui/hud ---
  // Redraws the part of `frame` (drawn at draw_x, draw_y) under x1 <= x < x2,
  // y <= y' < y + height with its red shifted to green; nothing without shaders.
  void draw_poison_tinted_region(qm::shared::sprite::ISprite* sheet, int frame, int draw_x,
                                 int draw_y, int x1, int x2, int y, int height);
  bool is_moving_by_keys() const;
  // --- Network session: declared here, defined in client/net ---
  void connect_game_socket();
  bool send_message(const std::uint8_t* bytes, std::size_t length);
  bool try_send_alternate(qm::shared::net::ASIOSocket& socket, const std::uint8_t* bytes,
                          std::size_t length);
  bool on_send_result(int result);
  void request_object(std::uint16_t object_id);
  void send_position_command(std::string_view map_name, std::int32_t value);
  void poll_game_socket();
  void poll_login_socket();
  void on_connected(int kind);
  void on_login_message(const std::uint8_t* bytes, std::size_t length);
  void on_login_response(const std::uint8_t* bytes);
  void on_game_message(std::size_t length, const std::uint8_t* bytes);
  void on_citizenship_answer(const std::uint8_t* bytes);
  void clear_queued_command();
  // World entry: the view block, map enter, the contents and news texts and the guide's data.
  void apply_view_objects(std::int16_t origin_x, std::int16_t origin_y, const std::uint8_t* block,
                          std::size_t length);
  void on_map_enter(const std::uint8_t* bytes, std::size_t length) override;
  void on_contents_text(const std::uint8_t* bytes, std::size_t length);
  void on_news_text(const std::uint8_t* bytes, std::size_t length);
  void on_npc_markers(const std::uint8_t* bytes, std::size_t length);
  void on_guide_map_list(const std::uint8_t* bytes, std::size_t length);
  void on_recent_kills(const std::uint8_t* bytes, std::size_t length);
  void on_shortcut_slots(const std::uint8_t* bytes, std::size_t length);
  // The player record as the session sees it.
  qm::shared::net::PlayerMotionState* player_motion() override;
  std::int16_t player_tile_x() const override;
  std::int16_t player_tile_y() const override;
  bool observer_mode() const override;
  // The session's view of the screens.
  bool screen_on_game_message(std::uint32_t id, std::uint16_t type, const std::uint8_t* bytes,
                              std::size_t length) override;
  bool screen_on_login_response(std::uint16_t type, const std::uint8_t* bytes) override;

  // --- Static data and session upkeep: tables, item list, watchdog, side channel ---
  void on_init_data(const std::uint8_t* bytes, std::size_t length) override;
  void on_static_data_message(std::uint32_t id, const std::uint8_t* bytes,
                              std::size_t length) override;
  void on_login_static_table(std::uint32_t id, const std::uint8_t* bytes,
                             std::size_t length) override;
  bool ensure_config_table(int table);
  void request_config_tables(const std::array<bool, 8>& flags);
  void on_item_list(const std::uint8_t* bytes, std::size_t length);
  std::int32_t calc_level_exp(std::int32_t level) const;
  std::int32_t calc_max_hp() const;
  std::int32_t calc_max_mp() const;
  std::int32_t calc_max_sp() const;
  void connection_watchdog();
  // Per frame after the polls: connection attempts, the channel's sockets, service.
  void udp_channel_frame_step();
  bool udp_channel_send(const std::uint8_t* bytes, std::size_t length,
                        qm::shared::net::ASIOSocket& socket) override;
  void udp_channel_set_session_token(std::string_view token,
                                     qm::shared::net::ASIOSocket& socket) override;
  bool udp_channel_is_active() const override;
  void udp_channel_drop_session(const char* reason) override;
  std::string udp_channel_stats_line() const override;
  std::uint32_t udp_channel_session_id() const override;
  std::uint32_t udp_channel_worst_gap_ms() const override;
  void clear_overlay() override;
  void show_notice(const std::string& text, std::uint8_t kind) override;
  std::uint8_t current_game_mode() const override;
  std::uint32_t udp_next_attempt_ms = 0;

  // --- Server notifications: defined in client/world/notify ---
  bool notify_dispatch(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) override;
  // The event notices that belong to the game screen.
  void notify_event_screen(Screen_OnGame& screen, std::uint16_t sub_code,
                           const std::uint8_t* bytes, std::size_t length);

  // --- Notification handlers: player state and kills (client/world/notify) ---
  PlayerNoticeState player_notices;

  // --- Notification handlers: magic, skills and statistics (client/world/notify) ---
  MagicStatsState magic_stats;
  // The player stats message (0x0FA40000): vital values, stats, limits, town.
  void apply_player_stats(const std::uint8_t* bytes, std::size_t length);
  // The stats message under the name the screen's message table uses.
  void on_player_stats(const std::uint8_t* bytes, std::size_t length) {
    apply_player_stats(bytes, length);
  }
  void apply_server_configuration(const std::uint8_t* bytes, std::size_t length) override;
  // The illusion takes the look and type of the map object with the id.
  void start_illusion(std::int32_t object_id);

  // --- Notification handlers: items (client/world/notify) ---

  // --- Notification handlers: exchange, mail, enchanting, crafting (client/world/notify) ---
  // Sends the cast at (target_x, target_y) when the fishing display takes
  // that spot; false when nothing was sent.
  bool fishing_attempt(int target_x, int target_y);
  // What the crafting request in flight costs; taken when it succeeds.
  std::int32_t pending_contribution_cost = 0;

  // --- Notification handlers: guilds (client/world/notify) ---
  // The guild message (its own id); dropped unless the game screen is current.
  void on_guild_message(const std::uint8_t* bytes, std::size_t length);
  // Notification 3070, handed to the game screen's guild state.
  void on_guild_member_event(const std::uint8_t* bytes, std::size_t length);
  // The player's guild beyond guild_name and guild_rank: its mark number (255
  // a custom mark), the role bits (bit 0 raid master, bit 1 hunt master) and
  // the running war's numbers (its flag and enemy are guild_war, enemy_guild).
  std::uint8_t& guild_mark = guild_flag;
  std::uint8_t guild_role_bits = 0;
  std::int32_t guild_own_kills = 0;
  std::int32_t guild_enemy_kills = 0;
  std::int32_t guild_kills_to_win = 0;

  // --- Notification handlers: party, social, war, traps and pets (client/world/notify) ---
  // The player the local player last asked to party with.
  std::string party_target_name;
  // Title progress, leaders and the worn title (3069, 3196; the title windows).
  TitleState titles;
  // The commander map whose structures the game screen's table mirrors.
  std::string structure_map_name;
  // Fills the text window's page with the Derozuraz result and opens it;
  // winner 0 a tie, 1 Vuzariv, 2 Zazuvi, anything else no headline.
  void show_derozuraz_result(int winner);
  // The pet window's commands (command 2688, 69 bytes); false when the
  // message was not sent.
  bool send_pet_command(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                        const char* text);

  // --- Notification handlers: quests, quest offer and quest tracker (client/world/notify) ---
  QuestTracker quest_tracker;
  // The quest offer of a quest-giving NPC (2903), by its mode value.
  void show_quest_offer(const qm::common::MessageReader& message);
  // The target's item or NPC name; empty when the tables do not know it.
  std::string quest_target_name(const QuestTrackerEntry& entry) const;
  // The target's picture fitted into the box.
  void draw_quest_target_portrait(const QuestTrackerEntry& entry, int x, int y, int w, int h);
  // False, drawing nothing, when the bust sheet has no cell for the type.
  bool draw_quest_bust(int type, int x, int y, int w, int h);
  void draw_quest_progress_bar(int x, int y, int w, int h, const QuestTrackerEntry& entry,
                               qm::shared::render::RgbaColor colour);
  // The Trial of Oathmere as its state notice keeps it (client/world/notify).
  std::uint8_t trial_active() const;
  std::uint8_t trial_completed() const;
  const std::array<std::int32_t, 6>& trial_counters() const;

  // --- Notification handlers: event announcements and the sessions file (client/world/notify) ---
  // Last Blood: set by its first notice after login, which never shows the banner.
  std::uint8_t last_blood_initialised = 0;
  // Gladiator arena: seconds until it opens as of their arrival (client ms),
  // and the player's gladiator points.
  std::int32_t gladiator_open_seconds = 0;
  std::uint32_t gladiator_open_arrival_ms = 0;
  std::int32_t gladiator_points = 0;
  // God's Eye: its banner shows once per run of updates.
  std::uint8_t gods_eye_banner_shown = 0;
  // Clears every Slime King object (owner type 105) from both layers of the
  // object window; nothing while no map is loaded.
  void remove_slime_king_objects();

  // --- Notification handlers: session, server and world notices (client/world/notify) ---

  // --- Notification handlers: game-master replies, aliases and character statistics (client/world/notify) ---
  // The alias table (and, in a long enough message, the per-character
  // statistics), from a notification or from the login server.
  void apply_name_aliases(const std::uint8_t* bytes, std::size_t length);
  void on_login_list_message(const std::uint8_t* bytes, std::size_t length) override;

  // --- Game-master tools (client/gm) ---
  // A game-master reply (0x1E000002), id at 0 and sub-command at 4: to the
  // tool window it belongs to, open or closed, or to the notice it carries.
  void route_gm_reply(const std::uint8_t* message, std::size_t length);
  // After a ban or the server's close the connection's loss is expected:
  // the next one shows no connection-lost screen.
  bool& expect_disconnect = m_suppress_next_loss;

  // --- Notification handlers kept in the dispatcher (client/world/notify) ---
  // The sub-codes handled in place that this client has built so far; false,
  // with nothing changed, for one it has not.
  bool notify_in_place(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length);

  // --- Floating texts: defined in client/world/hud/floating_text_sweep.cpp ---
  void expire_floating_texts(std::uint32_t now_ms) override;

  // --- Player commands: defined in client/world ---
  // Runs a click held back while the player was not ready; true when it did.
  bool replay_held_input();
  void process_player_input(int mouse_x, int mouse_y, int tile_x, int tile_y, std::uint8_t left,
                            std::uint8_t right);
  // Motion requests and replies (motion_replies.cpp).
  // `bytes` may be null; a reply too short for its kind is dropped.
  void on_motion_reply(const std::uint8_t* bytes, std::size_t length);
  void add_correction_offset(float dx, float dy);
  void arm_input_hold();
  // The local player's cell motion at the tile, or null.
  MotionOffset* local_player_cell_motion(int tile_x, int tile_y);
  // The action step (action_step.cpp).
  void step_action(std::uint16_t weapon_kind);
  std::uint32_t next_motion_counter();
  void stop_skill_in_use();
  void record_predicted_step(std::uint16_t from_x, std::uint16_t from_y, std::int32_t counter);
  // True during the first 4900 ms of the local player's unfinished timed effect.
  bool player_effect_lock_active() const;
  // Click targets (click_targets.cpp): 1 when the click was fully handled.
  std::uint8_t handle_left_click_target(int mouse_x, int mouse_y, int tile_x, int tile_y,
                                        std::uint32_t now, std::uint16_t& weapon_kind);
  std::uint8_t handle_right_click_target(int mouse_x, int mouse_y, int tile_x, int tile_y,
                                         std::uint32_t now, std::uint16_t& weapon_kind);
  void apply_pointing_action(int target_x, int target_y, int value);
  // The party window's name for the pick action (code 200 invites).
  void send_party_request(int target_x, int target_y, int value) { apply_pointing_action(target_x, target_y, value); }
  // Object events (object_events.cpp); `bytes` may be null.
  void on_object_event(const std::uint8_t* bytes, std::size_t length);
  // Function-key hotkeys (function_hotkeys.cpp): slot 1..3 used, with Ctrl stored.
  void use_function_hotkey(int slot);
  void send_function_hotkeys();
  // Hotkey slot 0..5 (F1..F3 use 1..3); null outside.
  std::int16_t* function_hotkey_slot(int slot);
  // The Ctrl+F hotkey (screen_key_ops.cpp): arms the rod for the next map click.
  void start_fishing(Screen_OnGame& screen);
  // When the spectator camera last took its extra easing step.
  std::uint32_t spectator_camera_ms = 0;
  // Services the command processor asks: the navi guide (client/windows/tutorial),
  // the hotbar drops (client/ui/hud), the observer's free camera
  // (client/windows/arena).
  bool navi_left_click(int x, int y);
  bool navi_right_click(int x, int y);
  bool navi_blocks_input() const;
  void hotbar_drop_spell(int spell_id, int mouse_x, int mouse_y);
  void hotbar_drop_button(int button, int mouse_x, int mouse_y);
  // 1..8 while the observer's character should take one step toward the
  // centre of a freely panned view, else 0.
  std::uint8_t observer_follow_step();
  // The match overlay's mouse (client/windows/arena): true when it takes the
  // mouse from the world.
  bool handle_arena_overlay_click();

  // --- Spectator and observer camera: defined in client/windows/arena/spectator ---
  // The view origin of this frame in world pixels while spectating a match
  // or observing by command; false (nothing written) otherwise, or when
  // there is nobody to follow.
  bool update_spectator_camera(std::int32_t& x, std::int32_t& y);
  // The player or character with the name (ASCII case ignored, at most 11
  // characters) nearest to the hint pixel in the object window.
  bool find_named_object(const std::string& name, float hint_x, float hint_y, float& x, float& y,
                         std::int32_t& tile_x, std::int32_t& tile_y) const;

  // --- Chat: receive and submit, defined in client/world/chat_*.cpp ---
  // Both chat forms; null or short messages are dropped.
  void on_chat_message(const std::uint8_t* bytes, std::size_t length);
  std::string insert_item_links(std::string_view text, const std::vector<ChatLineAttachment>& links);
  // A line the aliases would lengthen past kChatLineLimit stays as it was.
  void apply_display_aliases(std::string& text) const;
  std::vector<std::string> wrap_chat_text(std::string_view text) const;
  void translate_chat_line(std::int32_t line_id, std::uint8_t channel, std::int32_t sender_id,
                           std::int32_t bubble_slot, const std::string& name,
                           const std::string& text, const std::string& bubble_text,
                           const std::string& event_text);
  // False when nothing was sent.
  bool submit_chat_line(const char* line);
  std::string resolve_alias_name(const std::string& typed) const;
  bool send_chat_command(std::string_view text);
  bool send_chat_line(std::string_view text);
  // Our framing has no key byte: `with_key` is kept for the callers' sake.
  bool send_raw(const std::uint8_t* bytes, std::size_t length, bool with_key);
  void send_voice_note();

  // --- Game-master previews of the chat commands: defined in client/effects ---
  // A known portal type places the local preview at the player's tile and
  // returns it; any other type removes the preview and returns 0.
  int place_portal_preview(int type);

  // --- Talent tree: defined in client/windows/talents ---
  // Notices 3223 and 3224; null or short messages are ignored.
  void on_talent_state(const std::uint8_t* bytes, std::size_t length);
  void on_talent_config(const std::uint8_t* bytes, std::size_t length);
  void request_talent_tree();
  void learn_talent_level(int talent);
  void choose_talent(int talent);
  void choose_talent_spell(int spell);
  // --- Class talents: defined in client/windows/talents ---
  // Notices 3221 and 3222; null or short messages are ignored.
  void on_class_talent_state(const std::uint8_t* bytes, std::size_t length);
  void on_class_talent_values(const std::uint8_t* bytes, std::size_t length);
  // A tree talent reached level V: the banner's kind 4 for talents 1..18.
  static void raise_tree_talent_notice(CGame* game, int talent, std::int32_t time);
  // --- Traps: defined in client/windows/traps ---
  // On every map entry, after the map and its trap list were emptied.
  void load_trap_belt();
  // Kind 0 empties the slot; a kind held by another slot swaps places (and
  // cooldowns) with the slot's old kind.
  void set_trap_slot(int slot, int kind);
  // Starts aiming the slot; false with an event line when it cannot be used.
  bool select_trap_slot(int slot);
  // A left click on the map tile; true when the traps took it.
  bool handle_trap_map_click(int tile_x, int tile_y);
  // Once per frame from the game screen's update.
  void update_traps();
  // Command 2722 with the packed belt.
  void send_trap_belt();
  // Magic Trap items in the inventory.
  int count_trap_kits() const;
  bool knows_trap_spell(const TrapKind& kind) const;
  // Icon scaled to size x size with its top left at (x, y); RGB 0x505050
  // when greyed.
  void draw_trap_icon(int kind, float x, float y, float size, float alpha, bool greyed);
  // --- Boss encounters (client/windows/boss: boss_cinematic, boss_bar, demon_phase) ---
  // The boss the bar shows, once a frame; starts the cut-scene on first sight.
  void check_boss_encounter(std::int16_t object_id, std::int16_t type, std::int16_t npc_id,
                            float hp_fraction);
  // Before the world pass: true when (dx, dy) is to be added to the view.
  bool boss_cinematic_camera_offset(std::int32_t& dx, std::int32_t& dy);
  // After the world pass: takes the offset back and captures the world.
  void finish_boss_cinematic_world();
  // The very last drawing step of the game screen's frame.
  void draw_boss_cinematic();
  void check_temple_scene_cinematic();
  void draw_boss_bar(bool draw);
  void demon_phase_pose(const CEntityRenderState& object, int& sprite_id, int& frame);
  void draw_demon_phase_aura(const CEntityRenderState& object, int sprite_id, int x, int y,
                             int frame);
  // False when the normal body drawing is to be used.
  bool draw_demon_phase_body(int sprite_id, int x, int y, int frame, bool blue_tint);
  void draw_demon_eye_glow(const CEntityRenderState& object, int sprite_id, int x, int y,
                           int frame);
  void draw_demon_phase_banner();

  // --- Minimap markers (client/windows/minimap) and ground marks (client/effects/world_fx) ---
  void draw_minimap_exit_markers(int mouse_x, int mouse_y);
  void draw_minimap_officer_markers(int mouse_x, int mouse_y);
  void draw_spell_target_preview(int spell, int tile_x, int tile_y, int view_tile_x,
                                 int view_tile_y, int view_pixel_x, int view_pixel_y);
  void draw_trap_mark(int tile_x, int tile_y, std::uint32_t rgb, int size, float intensity,
                      int view_tile_x, int view_tile_y, int view_pixel_x, int view_pixel_y);
  void draw_trap_placement_area(int tile_x, int tile_y, int radius, std::uint32_t rgb,
                                bool in_range, int view_tile_x, int view_tile_y,
                                int view_pixel_x, int view_pixel_y);

  // A ground mark on every trap tile the client knows.
  void draw_world_traps(int view_tile_x, int view_tile_y, int view_pixel_x, int view_pixel_y);
  // The aimed trap's area around the tile under the mouse.
  void draw_trap_throw_area(int tile_x, int tile_y, int view_tile_x, int view_tile_y, int view_pixel_x,
                            int view_pixel_y);

  // --- Split-screen spectating: defined in client/windows/arena/spectator ---
  // True when this frame's view origin comes from the split view.
  bool update_split_view(std::int32_t& x, std::int32_t& y);
  // After the world: the current viewport's picture joins the composite,
  // which then covers the frame, with the dividers and name tags on top.
  void begin_split_viewport();
  // Where each of the first `count` members stands, from the object window
  // near a fresh server hint, else at the hint; found[i] false when neither.
  void locate_fighters(const ArenaRoomRecord& room, const ArenaFighterPositions& positions,
                       std::uint32_t positions_time, int count, float* x, float* y, bool* found);

  // --- Trade, warehouse, mail and NPC windows: defined in client/windows/npc ---
  // The server has a minimum statistic and all six base statistics sit on it.
  bool stats_unspent() const;
  // The item's inventory picture scaled down (never up) to fit the box,
  // centred in it.
  void draw_item_fitted(const CItem& item, int x, int y, int box_width, int box_height) const;
  // The citizenship answer puts the city hall window on its result page.
  void set_city_hall_page(std::uint8_t page) override;
  // A granted citizenship sets the player's side, citizen and civilian flags.
  void set_player_town_flags(std::uint8_t side, std::uint8_t citizen, std::uint8_t civilian) override;

  // --- Network session: sprite residency, run by the watchdog ---
  void unload_idle_sprites() override;
  void preload_visible_sprites() override;
  // `block`: a 68-byte appearance block.
  void preload_player_sprites(std::int16_t type, const std::uint8_t* block, int poses, bool bleed);
  void preload_mount_sprites(std::int32_t mount, bool female, bool bleed);

  // --- World effects (fissures, lightning, fire ring, burning windows):
  // defined in client/effects/world_fx ---
  // Once a frame from the game screen, after the camera is placed.
  void run_world_effects();
  void draw_fissure_flat(const qm::shared::effects::FissureRecord& fissure,
                         const qm::shared::effects::FissureState& state, std::uint32_t now);
  // After the lighting, so the bolt is not darkened.
  void draw_lightning();
  void update_fire_ring(float dt, std::uint32_t now, bool in_3d);

  // --- 3D map renderer: defined in client/map3d/view ---
  // After the entered map's file is in CMapData, before the player is placed.
  void on_map3d_map_enter(const std::string& map_name);
  // Whether the current map is drawn in 3D: on, read in the background, or off.
  void evaluate_map3d();
  void map3d_on();
  void map3d_off();
  // The 2D tile objects the 3D map replaces, and putting them back.
  void apply_tile_overrides();
  void restore_tile_overrides();
  // The frame driver, once a frame before the map floor is drawn.
  void update_map3d();
  // Null without a renderer or a depth buffer.
  sf::RenderTarget* map3d_render_target();
  void draw_map3d_objects();
  void draw_map3d();
  // The 3D backdrop of the character screens; false draws the 2D one.
  bool draw_map3d_preview(const std::string& name, int tile_x, int tile_y, float zoom,
                          const std::function<void()>& callback);
  // True when the rotate cursor was drawn (no other cursor then).
  bool draw_rotate_cursor(int x, int y);
  void set_map3d_preview(const std::string& name);
  // At the end of the loading screen: the last map shown in 3D as preview.
  void load_last_map3d_preview();

  // --- Front-end backdrop: defined in client/ui/frontend ---
  // The scene "default" behind character creation; true when drawn.
  bool draw_front_background();
  void update_front_background();

  // --- Guide map neighbours: the walk path in client/ui/hud, the invasion
  // marker in client/world/render/npc_markers.cpp ---
  // True when a walking path to the tile was found and started.
  bool start_walk_path(int tile_x, int tile_y);
  void draw_invasion_marker(int kind, float x, float y, int direction, bool moving, float scale,
                            std::uint32_t clock, std::uint32_t phase);

  // --- Item tooltips: defined in client/world/tooltip/item_counterpart.cpp ---
  // The equipped item a hovered item is compared with, and its definition;
  // null (both) when there is none, it is the hovered item, or a hand item
  // of another weapon class.
  const CItem* find_equipped_counterpart(const CItem& item, const CItem& definition,
                                         const CItem*& counterpart_definition) const;

  // --- Character drawing: defined in client/world/render ---
  // Whether an invisible object is left out; sets ghost (never clears it)
  // and red_ghost (appearance_overrides.cpp).
  bool is_hidden_from_player(const CEntityRenderState& state, bool& ghost, bool& red_ghost) const;
  // A loaded motion of a manifest monster that ships fewer motions; -1 none.
  int find_loaded_sprite_index(int index, int direction, int owner_type) const;
  void draw_npc_portrait(int x, int y, int width, int height, int owner_type, float scale);
  // One body sprite with its status look (body_layer.cpp).
  void draw_body_layer(int sprite, int x, int y, int frame, bool ghost, int owner_type,
                       bool frozen, bool petrified, bool red_ghost, bool ghost_form, int side);
  // The ground shadow of a body sprite (body_layer.cpp).
  void draw_optional_sprite_layer(int sprite, int x, int y, int frame, bool ghost,
                                  int owner_type);
  // The ten layers from back to left hand (player_layers.cpp).
  void draw_equipment_layers(const EquipmentIndices& indices, const CEntityRenderState& state,
                             int x, int y, bool ghost, const char* back_order,
                             int frames_per_direction);
  float cape_frame_aspect(int back_sprite) const;
  // The monster and NPC body chain and the hit flashes (monster_body.cpp).
  void draw_monster_body(const EquipmentIndices& indices, const CEntityRenderState& state,
                         int x, int y, bool ghost);
  void draw_object_flash_passes(std::uint16_t object_id, const FlashDrawTarget& target);
  // Small overlays around a drawn object (object_overlays.cpp).
  void draw_ground_circle(const CEntityRenderState& state, int x, int y);
  void draw_hero_aura(const EquipmentIndices& indices, const CEntityRenderState& state, int x,
                      int y, std::uint32_t time_ms);
  void draw_berserk_glow(const EquipmentIndices& indices, const CEntityRenderState& state, int x,
                         int y);
  void draw_frozen_overlay(const EquipmentIndices& indices, const CEntityRenderState& state,
                           int x, int y);
  void draw_marker_overlay(const CEntityRenderState& state, int x, int y);
  void draw_sparkle(const CEntityRenderState& state, int x, int y, std::uint32_t time_ms);
  void draw_npc_ring(int owner_type, int x, int y, int npc_table_id);
  void draw_quest_marker(const CEntityRenderState& state, int x, int y, std::uint32_t time_ms);
  // Read the switches of current_object.
  void draw_status_icons_a(int x, int y, int owner_type);
  void draw_status_icons_b(int x, int y, int owner_type);
  void anchor_floating_texts(const CEntityRenderState& state, int x, int y, int tile_x,
                             int tile_y);
  void note_blink_origin();
  bool blink_trail_offset(int& dx, int& dy) const;
  // Where the local player stands on the screen this frame, with its slide;
  // false without a player or a map (local_player_screen.cpp).
  bool local_player_screen_position(float& x, float& y) const;
  // Moves a monster's body to its pet kind's block (companions.cpp).
  void apply_pet_look(EquipmentIndices& indices);
  // The shown part (0..0.999) of the drawn object's animation frame (frame_phase.cpp).
  float current_frame_phase(std::uint32_t now_ms) const;

  // The elemental casting circle of the magic action; false: draw the
  // default circle (magic_circle.cpp).
  bool draw_magic_circle(const CEntityRenderState& state, int x, int y);
  // The monster type has a loaded cast motion (monster_motion_drawer.cpp).
  bool has_cast_motion(int owner_type) const;
  // The slide of the drawn object in its cell: whole pixels and fractions;
  // all 0 outside the window or for motions that do not slide (world_pass_motion.cpp).
  void get_motion_offset(int cell_x, int cell_y, int& x, int& y, float& fraction_x,
                         float& fraction_y) const;
  // Labels (npc_plate.cpp, object_label_draw.cpp): the decorated plate of a
  // peaceful NPC, at most once per object per frame; the alias of a name.
  void draw_npc_plate(const std::string& name, int owner_type, int npc_table_id, int x, int y);
  std::string display_name_for(const std::string& name) const;
  // The light beam over a freshly dropped item, with its rising sparkles;
  // nothing without a renderer or with nothing left (ground_item_beam.cpp).
  void draw_item_light_beam(int x, int y, std::uint32_t remaining_ms, int tier);
  // The copy a lunging player leaves on the tile it came from for 200 ms
  // (motion_trails.cpp).
  void draw_lunge_afterimage(CEntityRenderState& state, const EquipmentIndices& indices, int x,
                             int y);

  // --- Effects and lighting: defined in client/effects ---
  // The light level of the login answer and of the day-phase notice.
  void set_light_level(std::uint8_t level) override;
  // The worn fire torch (client/effects/world_fx/fire_torch.cpp): its slot or
  // -1, whether it can be lit or put out, the toggle request, seconds left.
  int equipped_torch_slot() const;
  bool can_toggle_torch() const;
  void send_torch_toggle(bool on);
  int torch_seconds_left() const;

  // --- World camera: defined in client/world/view/camera_placement.cpp ---
  // Lets the correction offset fade by its half-life since the last change.
  void decay_view_error();

  // --- Application core: state ---
  std::uintptr_t instance_handle = 0;
  int icon_resource_id = 0;

 private:
  void update_idle_notice();
  void write_perf30_lines(std::uint32_t focus_seconds);
  bool send_idle_notice(std::int32_t value);
};

// The game screen while the world is shown; null elsewhere.
Screen_OnGame* get_game_screen();

namespace qm::client {

inline constexpr char kWindowTitle[] = "Quellmark Oathmere - Version 1.0";
inline constexpr int kIconResourceId = 101;
inline constexpr int kDefaultLoginPort = 2500;
inline constexpr int kDefaultGamePort = 9907;
inline constexpr char kWorldName[] = "WS1";
// Built-in login host, used when no --server= is given.
inline constexpr char kDefaultServerHost[] = "127.0.0.1";
inline constexpr char kDiscordApplicationId[] = "0";
inline constexpr char kDefaultFont[] = "fonts/default.ttf";
inline constexpr const char* kNumberedFonts[5] = {
    "fonts/BlackChancery.ttf", "fonts/georgia.ttf", "fonts/Cinzel.ttf", "fonts/Marcellus.ttf",
    "fonts/CrimsonText-Italic.ttf"};

}  // namespace qm::client
