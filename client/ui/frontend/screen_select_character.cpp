// The selection screen's state and input: keys, cards, the pet box, the zoom
// into the world, the enter request and the login server's answers to it.
#include "client/ui/frontend/screen_select_character.h"

#include "client/ui/hud/hud_services.h"

#include <algorithm>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/media/video_player.h"
#include "client/render/screen_layout.h"
#include "client/base/logger.h"
#include "client/ui/cc/button.h"
#include "client/ui/enter_game_veil.h"
#include "client/windows/chat/chat_manager.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/pet_selection.h"
#include "client/ui/frontend/select_background.h"
#include "client/ui/frontend/selection_reply.h"
#include "client/ui/hud/hud_services.h"
#include "client/ui/frontend/login_look/login_scene.h"
#include "client/windows/mounts/mount_names.h"
#include "client/world/screen/auto_mount_summon.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace fe = qm::client::frontend;

constexpr char kIntroVideo[] = "sprites/login/intermediate_account.mp4";
constexpr char kGameScreen[] = "Screen_OnGame";
constexpr std::uint8_t kModeCreate = 11;
constexpr std::uint8_t kModeDelete = 13;
constexpr std::uint8_t kModePassword = 15;
constexpr std::uint8_t kModeLogin = 8;
// Both ends are inside the box, as handle_click compares with <= and >=, so it is 18 pixels wide
// and 16 high.
constexpr int kPetBoxLeft = 350;
constexpr int kPetBoxRight = 367;
constexpr int kPetBoxTop = 405;
constexpr int kPetBoxBottom = 420;
constexpr int kPreviewTickMs = 100;

struct ButtonSpec {
  int id;
  int x;
};
// The ids are the cases of the click switch in on_initialize. Left edges are 150 apart and buttons
// 142 wide, which leaves gaps of 8 pixels.
constexpr ButtonSpec kButtons[] = {{10, 29}, {11, 179}, {12, 329}, {13, 479}, {14, 629}};

int now_ms() { return static_cast<int>(qm::shared::get_time_ms()); }

// True only on the frame a key or button goes down, so holding it acts once. This relies on
// previous_input being refreshed after each use.
bool went_down(bool now, bool before) { return now && !before; }

// What the enter request refuses: no usable record, or a name with a space.
bool slot_can_enter(const CCharInfo* info) {
  return info != nullptr && info->gender != 0 && info->name.find(' ') == std::string::npos;
}

// Carries out the effects that the reply handler asks for. It holds a reference to the game and is
// built on the stack for a single reply.
class ReplyHost : public fe::ISelectionReplyHost {
 public:
  explicit ReplyHost(CGame& game) : game_(game) {}
  void change_game_mode(std::uint8_t mode) override { game_.change_game_mode(mode); }
  void open_game_screen() override {
    GameModeManager& modes = GameModeManager::instance();
    const IGameScreen* screen = modes.current_screen();
    // If the game screen is already up it is kept; setting it again would replace the running
    // screen with a new one.
    if (screen != nullptr && std::strcmp(screen->get_name(), kGameScreen) == 0) return;
    modes.set_screen<Screen_OnGame>(kGameScreen);
  }
  void set_entry_code(std::string_view code) override { game_.m_entry_ticket = std::string(code); }
  void log_line(std::string_view line) override {
    qm::logger::write(0, qm::logger::warn, line);
  }

 private:
  CGame& game_;
};

}  // namespace

// Slow at both ends, for x from 0 to 1: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875. The
// two halves meet at 0.5 without a jump.
float select_ease(float x) {
  if (x < 0.5f) return 2.0f * x * x;
  const float t = 2.0f - 2.0f * x;
  return 1.0f - t * t / 2.0f;
}

// The zoom is complete when the request goes out, not when the timer ends: at half of kEnterSendAt
// it is about 1.141, from kEnterSendAt on about 1.282.
float enter_zoom_at(float p) {
  return 1.0f + 0.28205132f * select_ease(std::min(p / kEnterSendAt, 1.0f));
}

Screen_SelectCharacter::Screen_SelectCharacter(CGame* owner)
    : IGameScreen(owner), background_(std::make_unique<fe::SelectBackground>()) {}

Screen_SelectCharacter::~Screen_SelectCharacter() {
  // The callback captures `this`, so it must be removed before the screen is gone.
  if (game != nullptr) game->on_character_list_refilled = nullptr;
}

// Gives null for a missing game, a slot outside 0 to 3 and an empty slot alike, so callers need
// one test. The record belongs to the list; fetch it again instead of keeping the pointer across a
// refill.
const CCharInfo* Screen_SelectCharacter::slot_info(int slot) const {
  if (game == nullptr || slot < 0 || slot > 3) return nullptr;
  return game->character_list[static_cast<std::size_t>(slot)].get();
}

// Occupied and empty cards differ in height, so a card's top depends on all the cards above it.
// For slot 2 it is kCardTop plus the heights of cards 0 and 1 and two gaps.
void Screen_SelectCharacter::card_box(int slot, int& top, int& height) const {
  top = kCardTop;
  for (int i = 0; i <= slot; ++i) {
    height = slot_info(i) != nullptr ? kCardHeightOccupied : kCardHeightEmpty;
    if (i < slot) top += height + kCardGap;
  }
}

void Screen_SelectCharacter::press_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }

void Screen_SelectCharacter::on_initialize() {
  WeatherFx::instance().set_time_of_day(1);
  if (game == nullptr) return;
  game->front_press_state = 0;
  anim_tick_ms = now_ms();
  video = std::make_unique<VideoPlayer>();
  video_open = video->open(kIntroVideo);
  video_start_ms = anim_tick_ms;

  const auto& layout = qm::shared::render::get_screen_layout();
  panel.set_size(layout.logical_width, layout.logical_height);
  panel.set_focus_follows_mouse(false);
  // on_update handles the arrows and Enter itself, for moving between cards and entering, so the
  // panel must not act on them as well.
  panel.set_arrow_navigation(false);
  panel.set_enter_advances(false);
  for (const ButtonSpec& entry : kButtons) {
    auto button = std::make_unique<cc::button>(entry.id, entry.x, 536, 142, 30);
    button->set_click_feedback([this] { press_sound(); });
    button->set_on_click([this](int id) {
      switch (id) {
        case 10: begin_enter_game(); break;
        case 11:
          if (game->character_count < 4) game->change_game_mode(kModeCreate);
          break;
        case 12:
          if (slot_info(selected_slot) != nullptr) {
            game->change_game_mode(kModeDelete);
            // The delete question reads this word as a 1-based slot: selected_slot 2 is stored as
            // 3.
            game->login_request_word = static_cast<std::uint16_t>(selected_slot + 1);
          }
          break;
        case 13: game->change_game_mode(kModePassword); break;
        case 14: game->change_game_mode(kModeLogin); break;
        default: break;
      }
    });
    panel.append_child(std::move(button));
  }
  panel.set_focus_order({});

  // Start on the first occupied card, or on slot 0 when there is none.
  selected_slot = 0;
  for (int i = 0; i < 4; ++i) {
    if (slot_info(i) != nullptr) {
      selected_slot = i;
      break;
    }
  }
  // A pending character switch selects the card of that name and arms auto_enter. The name is
  // cleared even without a match, so it cannot trigger again on a later visit.
  if (!game->m_switch_target_name.empty()) {
    for (int i = 0; i < 4; ++i) {
      const CCharInfo* info = slot_info(i);
      if (info != nullptr && info->name == game->m_switch_target_name) {
        selected_slot = i;
        auto_enter = true;
        break;
      }
    }
    game->m_switch_target_name.clear();
  }
  game->front_cursor = static_cast<std::uint8_t>(selected_slot + 1);

  const cc::input_snapshot snapshot = cc::snapshot_ui_input();
  // Seeding the panel and previous_input with the present state keeps a key already held as the
  // screen opens from counting as a new press.
  panel.reset_input(snapshot);
  previous_input = snapshot;
  load_pet_selection();

  // A refill can shorten the list: with slot 3 selected and two characters left, the selection
  // moves to slot 1. An empty list leaves it alone. The pet choices live in the records, so they
  // are loaded again.
  game->on_character_list_refilled = [this] {
    const int count = game->character_count;
    if (selected_slot >= count && count > 0) selected_slot = count - 1;
    game->front_cursor = static_cast<std::uint8_t>(selected_slot + 1);
    load_pet_selection();
  };
}

// Ends the zoom phase. If the scene transition starts, `entering` stays set and on_update waits
// for it; if not, the screen returns to its normal state here. The request is sent in both cases.
void Screen_SelectCharacter::begin_curtain_and_send(int now, bool) {
  if (start_login_scene_transition(1)) {
    waiting_for_scene = true;
  } else {
    entering = false;
    zoom = 1.0f;
  }
  start_enter_game_veil(static_cast<std::uint32_t>(now), auto_mount_summon().mount_id);
  send_enter_request();
}

void Screen_SelectCharacter::on_update() {
  if (game == nullptr) return;
  const int now = now_ms();
  game->now_ms = static_cast<std::uint32_t>(now);

  // While the scene plays, nothing below runs, so input is ignored. Once it ends the flags are
  // reset, and normal handling resumes on the next update.
  if (entering && waiting_for_scene) {
    if (login_scene_active()) return;
    entering = false;
    waiting_for_scene = false;
    zoom = 1.0f;
    return;
  }
  if (entering) {
    const cc::input_snapshot snapshot = cc::snapshot_ui_input();
    // A new press of Enter, Escape or the left button cuts the zoom short and sends the request at
    // once; it does not cancel the entry.
    const bool skip = went_down(snapshot.enter, previous_input.enter) ||
                      went_down(snapshot.escape, previous_input.escape) ||
                      went_down(snapshot.left_button, previous_input.left_button);
    previous_input = snapshot;
    const float p = now > enter_start_ms
                        ? std::min(static_cast<float>(now - enter_start_ms) / kEnterZoomMs, 1.0f)
                        : 0.0f;
    zoom = enter_zoom_at(p);
    if (skip || p >= kEnterSendAt) begin_curtain_and_send(now, skip);
    return;
  }
  // Waits over as many updates as it takes for the character to be in the list, then sends without
  // the zoom. The flag is dropped first, so there is one attempt only.
  if (auto_enter && game->character_count > 0 && slot_info(selected_slot) != nullptr) {
    auto_enter = false;
    send_enter_request();
    return;
  }

  const CCharInfo* selected = slot_info(selected_slot);
  game->set_map3d_preview(selected != nullptr && !selected->map_name.empty() ? selected->map_name
                                                                            : "default");

  const cc::input_snapshot snapshot = cc::snapshot_ui_input();
  // The first update after suppression is swallowed as well: it only records the current state, so
  // a key still held from elsewhere is not taken for a new press.
  if (snapshot.suppressed || input_was_suppressed) {
    input_was_suppressed = snapshot.suppressed;
    panel.reset_input(snapshot);
    previous_input = snapshot;
    enter_pressed = false;
  } else {
    input_was_suppressed = false;
    enter_pressed = went_down(snapshot.enter, previous_input.enter);
    if (went_down(snapshot.left, previous_input.left) && selected_slot > 0) select(selected_slot - 1);
    if (went_down(snapshot.right, previous_input.right) && selected_slot < 3) {
      select(selected_slot + 1);
    }
    // Runs after the arrow keys, so Left or Right together with Enter acts on the newly selected
    // card.
    if (enter_pressed) enter_or_create();
    if (went_down(snapshot.left_button, previous_input.left_button)) handle_click(snapshot, now);
  }

  panel.update(snapshot, static_cast<std::uint32_t>(now));
  if (panel.escape_pressed()) {
    game->change_game_mode(kModeLogin);
    return;
  }
  tick_preview(now);
  // Has to come last, as the went_down tests above compare against the state of the update before.
  previous_input = snapshot;
}

void Screen_SelectCharacter::select(int slot) {
  selected_slot = slot;
  game->front_cursor = static_cast<std::uint8_t>(slot + 1);
  press_sound();
}

void Screen_SelectCharacter::enter_or_create() {
  if (slot_info(selected_slot) != nullptr) {
    begin_enter_game();
  } else {
    game->change_game_mode(kModeCreate);
  }
}

// The pet box is tested first and returns, so a click on it neither selects a card nor counts
// towards a double click.
void Screen_SelectCharacter::handle_click(const cc::input_snapshot& snapshot, int now) {
  const int mx = snapshot.mouse_x;
  const int my = snapshot.mouse_y;
  CCharInfo* selected = game->character_list[static_cast<std::size_t>(selected_slot)].get();
  if (selected != nullptr && mx >= kPetBoxLeft && mx <= kPetBoxRight && my >= kPetBoxTop &&
      my <= kPetBoxBottom) {
    selected->selected_pet = fe::next_pet(*selected);
    press_sound();
    save_pet_selection();
    return;
  }
  if (mx < kCardLeft || mx > kCardRight) return;
  for (int slot = 0; slot < 4; ++slot) {
    int top = 0;
    int height = 0;
    card_box(slot, top, height);
    // The bottom edge is left out, and a click in the gap between two cards matches neither.
    if (my < top || my >= top + height) continue;
    if (slot != selected_slot) {
      select(slot);
      // Zeroing the time means the click that selects a card is not the first half of a double
      // click; both halves must land on a card that is already selected.
      last_card_click_ms = 0;
    } else if (now - last_card_click_ms <= kDoubleClickMs) {
      enter_or_create();
      last_card_click_ms = 0;
    } else {
      last_card_click_ms = now;
    }
    return;
  }
}

// One tick per 100 ms or so, eight ticks per frame and eight frames per direction, so a pose lasts
// about 0.8 s and a direction about 6.4 s. Frame and direction wrap from 8 to 1. Each call adds at
// most one tick, so slow updates slow the preview instead of making it jump.
void Screen_SelectCharacter::tick_preview(int now) {
  if (now - anim_tick_ms > kPreviewTickMs) {
    ++game->preview_tick;
    anim_tick_ms = now;
  }
  if (game->preview_tick >= 8) {
    if (++game->preview_frame > 8) {
      game->preview_frame = 1;
      ++game->preview_direction;
    }
    game->preview_tick = 0;
  }
  if (game->preview_direction > 8) game->preview_direction = 1;
}

// Prepares the entry and starts the zoom only; on_update sends the request later. A second call
// while entering does nothing, so the timer is not restarted.
void Screen_SelectCharacter::begin_enter_game() {
  if (entering || game == nullptr) return;
  const CCharInfo* info = slot_info(selected_slot);
  // A slot the request would refuse never starts the zoom or the curtain,
  // which would leave the screen blank with nothing sent.
  if (!slot_can_enter(info)) return;
  apply_light_level_for_map(info->map_name);
  const int now = now_ms();
  // Mount state is reset so that nothing carries over from a character played before; the summon
  // record is then set up for this one with a fresh time limit.
  game->mount_state = PlayerMountState{};
  AutoMountSummon& summon = auto_mount_summon();
  summon.mount_id = mount_id_by_name(info->name);
  summon.last_attempt_ms = 0;
  summon.deadline_ms = static_cast<std::uint32_t>(now) + kAutoMountWindowMs;
  entering = true;
  waiting_for_scene = false;
  enter_start_ms = now;
}

// Returns false with nothing sent for an empty slot, a record with gender 0 or a name with a
// space. The checks are repeated here because the auto_enter path arrives without passing through
// begin_enter_game.
bool Screen_SelectCharacter::send_enter_request() {
  if (game == nullptr) return false;
  const CCharInfo* info = slot_info(selected_slot);
  if (info == nullptr || info->gender == 0) return false;
  game->m_character_name = info->name;
  game->character_level = static_cast<std::int32_t>(info->level);
  if (game->m_character_name.find(' ') != std::string::npos) return false;
  // The chosen character's chat history, tabs and ignore list are there when
  // the game screen opens.
  ChatManager::instance().open_character(game->m_character_name);

  // Clears the guild data of any character entered earlier, so it cannot be taken for this one's.
  game->guild_name.fill('\0');
  game->guild_rank = -1;
  game->guild_flag = 0;
  game->login_request_word = fe::kEnterTypeNormal;
  // Kept in `game` and not just in `fields`, because the force-login question builds its repeat
  // request from these members.
  game->character_map_name = info->map_name;

  fe::EnterFields fields;
  fields.character_name = game->m_character_name;
  fields.map_name = game->character_map_name;
  fields.account = game->m_account_name;
  fields.password = game->m_password;
  fields.level = game->character_level;
  fields.world = game->world_name;
  fe::EnterRequest request = fe::build_enter_request(game->login_request_word, fields);
  game->start_login_request(request.data(), request.size(), "33");
  // The buffer was built from the account's password, so it is overwritten after use.
  // start_login_request must be finished with these bytes when it returns.
  request.fill(0);
  return true;
}

bool Screen_SelectCharacter::on_login_response(std::uint16_t type, const std::uint8_t* bytes) {
  if (game == nullptr) return false;
  ReplyHost host(*game);
  const bool handled =
      fe::handle_selection_reply(*game, game->character_list, host, type, bytes,
                                 game->m_last_login_msg_size, selected_slot);
  if (handled && type == 0x0F1F && game->m_last_login_msg_size >= 10) {
    // Brings the 1-based cursor back in line with selected_slot once the handler has dealt with
    // the reply.
    game->front_cursor = static_cast<std::uint8_t>(selected_slot + 1);
  }
  return handled;
}

// The file is chosen by account name, so each account keeps its own choices. It has to run again
// whenever the records are replaced.
void Screen_SelectCharacter::load_pet_selection() {
  if (game == nullptr) return;
  fe::load_pet_selection_file(game->character_list, fe::pet_selection_file(game->m_account_name));
}

// Writes from the whole list, not just the changed slot; handle_click calls it after each change
// of pet.
void Screen_SelectCharacter::save_pet_selection() {
  if (game == nullptr) return;
  fe::save_pet_selection_file(game->character_list, fe::pet_selection_file(game->m_account_name));
}
