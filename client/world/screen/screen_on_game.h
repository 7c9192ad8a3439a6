// The game screen: the world, its HUD and the player's commands.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "client/assets/glow_motes.h"
#include "client/core/contents_files.h"
#include "client/core/game_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map_state.h"
#include "client/ui/hud/screen_notice.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/hud/event_notice_state.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/hud/game_prompts.h"
#include "client/world/notify/notification_layer.h"
#include "client/world/notify/quest_state.h"
#include "client/windows/quests/quest_officer_records.h"
#include "client/world/render/arena_hud_state.h"
#include "client/world/render/event_board_state.h"
#include "client/world/render/event_prop_state.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/overhead_marker_state.h"
#include "client/world/screen/screen_state.h"

// Where the two timed events' ids persist across restarts, under the data folder.
inline constexpr char kEventSessionsFile[] = "save/event_sessions.dat";

class Screen_OnGame;
class text_input_manager;
class IRenderPassCalls;

// The receiver the notification dispatcher is called on.
struct NotifyHost {
  CGame* game = nullptr;
};

struct ScreenBackLink {
  CGame* game = nullptr;
  Screen_OnGame* screen = nullptr;
};

class Screen_OnGame : public IGameScreen,
                      public ContentsLinesState,
                      public GuideScreenState,
                      public ScreenEventState,
                      public ScreenStayState,
                      public ScreenFrameState,
                      public ScreenTargetMarkerState,
                      public HuntBoardState,
                      public ArenaHudState,
                      public EventBoardState {
 public:
  explicit Screen_OnGame(CGame* owner);
  ~Screen_OnGame() override;

  // Entry into the world: a fresh player record, windows and game socket.
  void on_initialize() override;
  void on_uninitialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_OnGame"; }
  std::uint8_t get_mode() const override { return 4; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }
  bool on_login_response(std::uint16_t, const std::uint8_t*) override { return false; }
  // True for every id the screen takes, whether or not its handler could act.
  bool on_game_message(std::uint32_t id, std::uint16_t type, const std::uint8_t* bytes,
                       std::size_t length) override;
  // A typed character: the death screen's keys, swallowed digits, and the
  // first character of a chat line, which opens the chat bar.
  bool on_char(std::uint32_t code_point) override;
  // A dragged inventory item let go over the map.
  void give_item_to(int inventory_slot, int mouse_x, int mouse_y);
  void on_leave() override {}

  // Reads the two event ids; a missing or short file leaves zeros.
  void read_event_file();

  DialogManager* dialogs() { return dialog_manager_.get(); }
  FloatingTextList& floating_texts() { return floating_texts_; }
  NotifyHost* notify_host() { return notify_host_.get(); }

  // ---- message handlers
  void on_world_event(const std::uint8_t* bytes, std::size_t length);
  void on_object_appear_leave(const std::uint8_t* bytes, std::size_t length);
  void on_ground_object(const std::uint8_t* bytes, std::size_t length);
  void on_spectator_shift(const std::uint8_t* bytes, std::size_t length);
  void on_warehouse_take_out(const std::uint8_t* bytes, std::size_t length);

  // Earlier names of members above, kept for their callers.
  std::uint32_t& logout_countdown_ref_ms = logout_tick_ms;
  std::uint8_t& observer_mode = spectator_mode;
  std::uint8_t& skill_in_use = using_skill;
  std::uint8_t& item_in_use = item_use_pending;
  std::uint8_t& awaiting_target = pointing_mode;
  std::int32_t& pending_target_value = pointing_action;
  std::int32_t& active_skill = skill_state;
  // The target pick the party window arms (code 200) and the next click on
  // a character runs.
  std::uint8_t& target_pick_active = pointing_mode;
  std::int32_t& target_pick_code = pointing_action;

  // --- Party window (client/windows/social) ---
  // Whether the party window lists the name; false without the window.
  bool is_party_member(std::string_view name) const;

  // 1 while snow lies on the ground.
  std::uint8_t snow_ground = 0;
  std::uint8_t seasonal = 0;
  // The item the player chose to use on a target: flag and inventory slot.
  std::uint8_t pending_item_target = 0;
  std::int16_t pending_item_slot = -1;
  std::array<std::int32_t, 2> map_values{};
  std::int32_t map_enter_value = 0;

  std::array<ScreenBackLink, 2> back_links{};
  std::array<CGame*, 4> notify_games{};
  CGame*& notify_game = notify_games[0];
  CGame*& notify_game_2 = notify_games[1];
  CGame*& notify_game_3 = notify_games[2];
  CGame*& notify_game_4 = notify_games[3];

  // dispatch state

  // update state
  void update_crash_context();
  // The mouse of this frame, through the interface scale while it is active.
  void capture_mouse();
  // Ctrl+J, as J goes down, opens or closes the quest list.
  void toggle_quest_list_on_hotkey();
  // The map's objects and effects for this frame; the player's object state.
  int advance_map_objects();
  // The countdown reached 0: settings saved, socket gone, back to the login.
  void end_logout();
  // Buttons that the update notice, a HUD piece, the 3D view or the Oathmere
  // menu took stay away from the world this frame.
  void withhold_world_clicks();

  // render state
  // One frame through `calls`; on_render hands it the client's own.
  void run_render_pass(IRenderPassCalls& calls);
  // Stands another set of calls in for the client's (tests); null undoes it.
  void set_render_calls(IRenderPassCalls* calls) { render_calls_ = calls; }
  // Pings lose their shown byte once older than five seconds.
  void expire_pings(std::uint32_t now_ms);
  void draw_destination_marker(IRenderPassCalls& calls, int camera_x, int camera_y, int width,
                               int height);
  IRenderPassCalls* render_calls_ = nullptr;

  // flyovers and the landmark (client/world/view/flyovers.cpp)
  // The creatures' flights over their maps, once per frame.
  void update_flyovers();
  // The landmark's hover, highlight and label, once per frame.
  void update_landmark();

  // ground tiles (client/world/render/ground_tiles.cpp)
  // The flat map's ground under the view's tile and pixel remainder (0..31),
  // then the crusade guide markers.
  void draw_ground_tiles(int view_column, int pixel_x, int view_row, int pixel_y);

  // world object pass (client/world/render/world_pass*.cpp)
  // Everything standing on the map for one frame; the view's tile and pixel
  // remainder (0..31) are counted from the pivot.
  void draw_world_objects(int pivot_x, int pivot_y, int view_tile_x, int view_tile_y,
                          int view_pixel_x, int view_pixel_y, int mouse_x, int mouse_y);
  // The name label of a drawn object: the player plate for owner types 1..6.
  void draw_object_label(const CEntityRenderState& state, int x, int y);

  // per-action dispatchers (client/world/render/object_dispatch.cpp): owner
  // types 1..6 to the player drawer, the rest to the monster drawer
  ObjectRect draw_object_stop(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_object_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_object_run(int tile_x, int tile_y, int x, int y, bool focus_pass,
                             std::uint32_t now_ms);
  ObjectRect draw_object_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                std::uint32_t now_ms);
  ObjectRect draw_object_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                               std::uint32_t now_ms);
  ObjectRect draw_object_motion5(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                 std::uint32_t now_ms);
  ObjectRect draw_object_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                std::uint32_t now_ms);
  ObjectRect draw_object_damage_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                     std::uint32_t now_ms);
  ObjectRect draw_object_attack_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                     std::uint32_t now_ms);
  ObjectRect draw_object_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                               std::uint32_t now_ms);
  ObjectRect draw_object_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  // By motion code: 0..10 as named, 101 the dead body, any other the stop.
  ObjectRect draw_object_for_motion(int motion, int tile_x, int tile_y, int x, int y,
                                    bool focus_pass, std::uint32_t now_ms);
  // The crusade side marker under objects of side 254 or 255, frames 0..4.
  void draw_side_marker(int x, int y, int frame);
  // The lightning burst over a dead owner type 81 (body_burst.cpp).
  void draw_death_burst(int x, int y);

  // event displays (client/world/render/event_props.cpp, hunt_board.cpp):
  // the props right after the ground, the traps just before the world
  // objects, the hunt board last
  void draw_event_map_props();
  void draw_trap_markers();
  void draw_slime_king_hunt();

  // top notice (client/world/render/top_notice.cpp): the blinking line in a
  // dark band at the top until its seconds have passed
  void draw_top_notice();

  // timed announcements (client/world/render/timed_announcement.cpp): queued
  // lines shown one after the other, each for its seconds, fading out
  struct TimedAnnouncement {
    std::string text;
    std::uint8_t seconds = 0;
  };
  // Empty or missing texts are ignored; a new first entry gets its full time.
  void push_timed_announcement(const char* text, std::uint8_t seconds);
  void draw_timed_announcement();
  // The first entry is the one on screen.
  std::deque<TimedAnnouncement> announcements;
  std::uint32_t announcement_start_ms = 0;

  // mail badge (client/world/render/mail_badge.cpp): the blinking envelope
  // while mails are unread; a click on it opens the mailbox
  void draw_mail_unread_badge();
  bool click_mail_badge();
  // 0: badge off.
  std::uint32_t mail_blink_start_ms = 0;
  // Where the badge was last drawn; kept between drawn frames.
  ScreenRect mail_badge_rect;
  // All the badge takes, the count beside the envelope too, while it is on
  // (through its dark blink phase as well); empty while it is off.
  ScreenRect mail_badge_area;

  // event strip and location title (client/world/render/event_strip.cpp)
  void draw_event_timers();
  void draw_location_title();

  // arena banner and news panel (client/world/render/arena_hud.cpp, event_news_panel.cpp)
  void draw_arena_hud();
  bool click_arena_hud();
  // The top of the arena banner and the news panel below the invasion widget.
  int hud_stack_y() const;
  void draw_event_news_panel();
  bool click_event_news_panel();

  // invasion widget (client/world/render/invasion_widget.cpp)
  void draw_invasion_widget();
  // The y below the invasion widget, 0 while it is not drawn.
  std::int32_t invasion_widget_bottom = 0;

  // result board, Last Blood kill table and wanted plate
  // (client/world/render/event_scoreboard.cpp, kill_table.cpp, wanted_plate.cpp)
  void draw_event_scoreboard();
  bool click_event_scoreboard();
  void draw_kill_table();
  void draw_wanted_board_plate();
  // Every update: where the plate sits over the board and whether it is hovered.
  void update_wanted_board_plate();

  // world boss and sandstorm banners (client/world/render/world_boss_banners.cpp)
  void draw_world_boss_banners();
  void draw_world_boss_medal_banner();
  PlayerMotionDrawer player_motion_drawer{*this};
  MonsterMotionDrawer monster_motion_drawer{*this};

  // labels (client/world/render/object_label_draw.cpp, player_label_draw.cpp)
  // Nothing for owner type 91; a matching pet gets the pet label alone.
  void draw_monster_label(int x, int y, int owner_type, const CEntityRenderState& status,
                          int npc_table_id, int anchor, bool show_name, bool show_bar);
  void draw_player_label(int x, int y, const char* name, const CEntityRenderState& status,
                         int object_id);

  // companions (client/world/render/companions.cpp)
  // The companion of CGame::current_object, sprite group * 8 + direction - 1.
  void draw_companion(int index, int x, int y, int frame, std::uint32_t now_ms);

  // commands state
  // Who the item amount prompt gives to; valid 0 while it gives to nobody.
  struct GiveTarget {
    std::uint8_t valid = 0;
    std::int32_t tile_x = 0;
    std::int32_t tile_y = 0;
    std::int32_t type = 0;
    std::int32_t object_id = 0;
    std::string name;
  };
  GiveTarget give_target;

  // keys state
  bool on_key_down(int key) override;
  bool on_key_up(int key) override;
  // Empties the Ctrl hotkey registry and adds the screen's own chords.
  void register_hotkeys();
  // Action 1..47 of the key bindings; false: not handled, the key goes on.
  bool run_key_action(int action);
  void reload_backup_chat();
  void activate_special_ability();
  void toggle_sound_and_music();
  void whisper_previous_target();
  void whisper_target();
  // Alt+F4: an 11-second countdown unless one of 11 or less already runs.
  void start_logout_countdown();
  // The amount prompt's OK: true while the prompt stays open.
  bool confirm_item_amount();
  // The chat line's one-character channel prefix moves to the next channel.
  void cycle_chat_channel();
  void tile_under_mouse(std::int16_t& tile_x, std::int16_t& tile_y) const;
  std::uint32_t last_tab_ms = 0;
  // The current special-ability cooldown started then.
  std::uint32_t ability_cooldown_ms = 0;
  std::uint8_t ability_in_use = 0;

  // chat state
  // Opens the chat bar when no text input is active; a line starts with the
  // channel character of the last one sent.
  void open_chat_bar();
  // Enter pressed this frame: true when the frame's update ends here.
  bool route_enter();
  // Enter for the guild window's chat page or open form; false when the
  // key is not the guild window's.
  bool route_guild_enter(text_input_manager& box);
  // Tells the conversation partner when the player starts and stops typing.
  void update_typing_indicator();
  // The frame's typing goes into the open text box at `now` ms; the chat
  // line's label follows the whisper partner.
  void update_text_input(std::uint32_t now);
  // The chat bar's emoji panel and voice-note buttons; the quick emote wheel.
  void update_chat_bar_buttons();
  void update_emote_wheel();

  // HUD prompts and notices state
  // The notice handlers; each checks the received length itself.
  void add_timed_notice(const char* first, const char* second, std::int16_t item_id,
                        std::uint8_t colour_index, std::uint32_t time_ms);
  void on_bounty_placed(const std::uint8_t* bytes, std::size_t length);
  void on_bounty_claimed(const std::uint8_t* bytes, std::size_t length);
  void on_weekly_ladder(const std::uint8_t* bytes, std::size_t length);
  void on_weekly_winners(const std::uint8_t* bytes, std::size_t length);
  // A zero-filled copy of the first 237 bytes of the message.
  void on_invasion_state(const std::uint8_t (&copy)[237]);
  void on_event_scoreboard(const std::uint8_t* bytes, std::size_t length);
  EventNoticeState event_notices;
  ScreenNotice event_banner;
  OathmereMenuState oathmere_menu;
  // Notices on map tiles; asked before a left click reaches the world.
  NotificationLayer notification_layer;
  // While the Oathmere menu is open the world gets no clicks; a button held
  // then stays withheld after it closes until it is released.
  void withhold_menu_clicks();
  // The left button as each yes/no prompt last saw it: respawn, continue, revive.
  std::array<std::uint8_t, 3> prompt_press_edges{};

  // guild notifications state
  GuildState guild_state;
  // The weekly ladder part under the name the event notices use.
  GuildPanelState& guild_panel = guild_state;

  // quest notifications state
  // The used-slot count and the selection are quest_count and selected_quest.
  std::array<QuestSlot, kQuestSlots> quest_slots{};
  QuestStatusSummary quest_status_summary;
  QuestNotice quest_notice;
  QuestOfficerOffer quest_officer_offer;
  QuestOfficerBoard quest_officer_board;
  QuestChainState quest_chain_state;

 private:
  // Opens the death screen when the player has died, closes it once alive again.
  void update_death_window();
  // A game server that never takes the connection would leave a world that
  // never comes: after a moment the connecting card shows, whose Escape
  // leads back to the login form. Once a stay.
  void show_connect_wait();
  bool connect_wait_shown_ = false;
  // One step a second; at 0 the restart request goes out and the frame ends
  // there (true).
  bool step_restart_countdown();
  // Steps 3 to 11 of the entry: the per-stay state of the game and the screen.
  void reset_stay_state();
  // What the stay left running that could still send to the server: the
  // queued command, the prompts, the countdowns, the idle notice and the
  // guide; and the notices over the world. Cleared on leaving, so none of it
  // acts on or shows in the next stay. The side channel's peer stays: the
  // server turns its routing off when the game connection ends.
  void end_stay_state();

  std::unique_ptr<DialogManager> dialog_manager_;
  std::unique_ptr<NotifyHost> notify_host_;
  // When the crash reporter last heard who plays where; 0 before the first time.
  std::int64_t crash_context_ms_ = 0;
  bool crash_context_set_ = false;
  FloatingTextList floating_texts_;
};
