// The game screen's keys: the key-down order (potions, repeats, chords,
// bindings), the fixed keys, the Esc chain and the Ctrl chords over the world.
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/media/audio_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/hud/bar_input.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/arena/hotkey_registry.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace keys = qm::client::keys;

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kPageUp = 33;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kKeyF = 70;
constexpr int kKeyI = 73;
constexpr int kKeyJ = 74;
constexpr int kKeyK = 75;
constexpr int kKeyM = 77;
constexpr int kKeyP = 80;
constexpr int kKeyR = 82;
constexpr int kKeyT = 84;
constexpr int kKeyW = 87;
constexpr int kKeyX = 88;
constexpr int kKeyY = 89;
constexpr int kF1 = 112;
constexpr int kF4 = 115;
constexpr int kF5 = 116;
constexpr int kF10 = 121;
constexpr int kF11 = 122;
constexpr int kF12 = 123;
// How long typed characters stay swallowed after a bound key: a binding run at 2000 ms sets the
// deadline to 2150.
constexpr int kBoundCharSwallowMs = 150;
constexpr std::uint32_t kTabGapMs = 1000;

// Keys that do nothing at all on the game screen.
bool is_dead_key(int key) {
  switch (key) {
    case 34: case 91: case 92: case 106: case 108: case 110: case 111: case 144: case 145:
      return true;
    default:
      return false;
  }
}

// F5..F10 open these windows.
constexpr int kFunctionWindows[] = {1, 2, 3, 15, 10, 7};

}  // namespace

bool Screen_OnGame::on_key_up(int key) {
  if (key >= 0) HotkeyRegistry::instance().on_release(static_cast<std::uint32_t>(key));
  return true;
}

// Handles one key-down as a chain in which the first taker usually ends the call. The order
// decides who wins when a key has several uses, so moving a step changes what can be bound or
// interrupted. All paths answer true except those of T, which can give false.
bool Screen_OnGame::on_key_down(int key) {
  DialogManager* windows = dialogs();
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (windows != nullptr && windows->is_enabled(kSysMenuWindowId)) {
    if (auto* menu = dynamic_cast<DialogBox_SysMenu*>(windows->get_dialog(kSysMenuWindowId))) {
      // A key being captured for a binding must not also act, so this comes before even the
      // potions; a key the menu refuses carries on as a normal press.
      if (menu->key_capture_active() && menu->capture_key(key)) return true;
    }
  }
  // These two sit ahead of the fresh-press test, so a held key reaches the potion bar on its
  // repeats too. They return here and never get to the chords or bindings.
  if (key == kInsert || key == kDelete) {
    qm::hud::bar_potion_hotkey(qm::hud::button_bar_host(), key == kDelete,
                               qm::shared::get_time_ms());
    return true;
  }
  // Repeats of a held key stop here, otherwise holding F12 would open and close its window over
  // and over.
  if (input == nullptr || !input->was_key_pressed(key)) return true;
  // An open replay viewer has every key before the game's own hotkeys and chords.
  if (DeathReplayRecorder::instance().on_key(key)) return true;
  // Chords act as they are pressed, with the modifiers held at that moment:
  // Ctrl let go a moment before the key (fast typists, scripted input) must
  // not lose them. The rest of the key's handling goes on as before.
  HotkeyRegistry::instance().on_press(static_cast<std::uint32_t>(key));
  if (key == kKeyJ && input->is_ctrl_down()) toggle_quest_list_on_hotkey();

  // Read after the chords have run, so a text input that a chord opened or ended is already
  // counted.
  const bool typing = keys::text_input_active();
  const bool ctrl = input->is_ctrl_down();
  const bool shift = input->is_shift_down();
  const bool alt = input->is_alt_down();
  if (key == kKeyF) {
    // On the death screen plain F opens the replay before a binding of F is looked up; Shift is
    // not tested. When a condition fails F goes on, and Ctrl+F can still reach the chat search
    // below.
    if (!typing && !ctrl && !alt && keys::window_open(*this, dialog_id::kDeathScreen) &&
        DeathReplayRecorder::instance().can_open()) {
      DeathReplayRecorder::instance().open_viewer(game);
      return true;
    }
  } else if (key == kEsc) {
    // Placement has the key before an aimed trap; the escape chain still
    // lets the options window and a boss cinematic have it first.
    if (crusade_build_placement_active()) {
      keys::run_escape_chain(*this);
      return true;
    }
    if (cancel_trap_aim()) return true;
  } else if (is_dead_key(key)) {
    // Swallowed ahead of the binding lookup, so an action bound to one of these codes does not run
    // from here.
    return true;
  }

  if (!typing) {
    int action = 0;
    // Both halves must succeed: a binding whose action declines to run leaves the key to the fixed
    // handling below. Since this precedes the switch, a binding on Tab or F5 replaces the fixed
    // meaning.
    if (KeyBindings::get().find_action(key, ctrl, shift, alt, action) && run_key_action(action)) {
      swallow_chars_until_ms = static_cast<std::int32_t>(keys::now_ms() + kBoundCharSwallowMs);
      return true;
    }
  }

  const bool world = keys::in_world();
  switch (key) {
    case kTab: {
      if (keys::window_open(*this, dialog_id::kDeathScreen)) return true;
      if (typing) {
        // While typing, Tab changes the channel only if the text being edited is the game's own
        // chat line and the chat window is open. In other text boxes it is swallowed, so it cannot
        // switch the attack mode.
        if (text_input_manager::instance().bound_text == &game->chat_input &&
            keys::window_open(*this, dialog_id::kChatHistory)) {
          cycle_chat_channel();
        }
        return true;
      }
      const std::uint32_t now = keys::now_ms();
      // The gap runs from the last toggle sent, not the last press: after one at 5000, presses at
      // 5400 and 5900 are dropped and one at 6000 passes. The unsigned difference stays right when
      // the clock wraps.
      if (world && now - last_tab_ms >= kTabGapMs) {
        last_tab_ms = now;
        keys::send_attack_mode_toggle(*game);
      }
      return true;
    }
    case kEsc:
      keys::run_escape_chain(*this);
      return true;
    case kPageUp:
      activate_special_ability();
      return true;
    case kEnd:
      reload_backup_chat();
      return true;
    case kHome:
      if (world) keys::send_player_command(*game, 2584, true);
      return true;
    case kUp:
      whisper_previous_target();
      return true;
    case kDown:
      if (world) {
        ChatManager::instance().whisper_prev();
        keys::whisper_at_cursor(*game);
      }
      return true;
    case 37:
    case 39:
      return true;
    case kKeyT:
      if (ctrl && keys::window_open(*this, dialog_id::kChatHistory)) {
        return keys::whisper_name_under_mouse(*this);
      }
      return false;
    case 107:
    case 187:
      if (!typing) keys::zoom_minimap(*game, +1);
      return true;
    case 109:
    case 189:
      if (!typing) keys::zoom_minimap(*game, -1);
      return true;
    case kF4:
      if (alt) {
        start_logout_countdown();
      } else if (world) {
        SpellCaster::instance().cast_spell(game->magic_shortcut);
      }
      return true;
    case kF11:
      game->take_screenshot();
      return true;
    case kF12:
      if (!typing) keys::toggle_window(*this, kSysMenuWindowId);
      return true;
    default:
      break;
  }
  if (key >= kF1 && key < kF4) {
    game->use_function_hotkey(key - kF1 + 1);
    return true;
  }
  if (key >= kF5 && key <= kF10) {
    // The table has one entry for each key of this range, so F8 takes index 3 and toggles window
    // 15. Widening the range without adding entries would read past its end.
    keys::toggle_window(*this, kFunctionWindows[key - kF5]);
    return true;
  }
  // The Ctrl+F chord steps aside while the chat window has the focus, so one press either fishes
  // or toggles the search. There is no typing test, so the key also works while text is being
  // typed.
  if (key == kKeyF && ctrl && keys::chat_window_has_focus(*this)) {
    if (DialogBox_ChatHistory* chat = chat_history_window(dialogs())) chat->toggle_search();
    return true;
  }
  if (key == kKeyI && alt && !typing) {
    keys::toggle_window(*this, 74);
    return true;
  }

  // The world keys.
  if (!world) return true;
  if (ctrl && alt && key == kKeyK) {
    game->add_event_message("[DEBUG] Triggering test crash...", 5, true);
    return true;
  }
  if (ctrl && key == kKeyP) {
    keys::party_invite_from_keys(*this);
    return true;
  }
  // Takes every Ctrl key still unhandled, including letters whose chord already ran, such as
  // Ctrl+W. A new Ctrl key for the world has to be tested above this line.
  if (ctrl) {
    keys::open_spell_book_page(*this, key);
    return true;
  }
  if (key == kEnter && !typing && !alt) {
    game->chat_input.clear();
    keys::open_chat_input(*game);
  }
  return true;
}

// Clearing the registry first lets this run again without doubling the chords. The callbacks keep
// raw pointers to the screen and its game, so both must outlive the registrations.
void Screen_OnGame::register_hotkeys() {
  HotkeyRegistry& registry = HotkeyRegistry::instance();
  registry.clear();
  CGame* owner = game;
  Screen_OnGame* screen = this;
  const auto quiet_world = [] { return keys::in_world() && !keys::text_input_active(); };
  const auto chord = [&registry](int key, bool alt, std::function<void()> callback) {
    registry.add(KeyCombination{static_cast<std::uint32_t>(key), true, false, alt}, kHotkeyPressed,
                 std::move(callback));
  };
  chord(kKeyW, false, [quiet_world] {
    if (!quiet_world()) return;
    ConfigManager& config = ConfigManager::get();
    config.set_dialog_transparency(!config.display.dialogTransparency);
  });
  chord(kKeyY, false, [quiet_world, screen] {
    if (quiet_world()) keys::toggle_window(*screen, 60);
  });
  chord(kKeyX, false, [quiet_world, screen] {
    if (quiet_world()) keys::toggle_window(*screen, kSysMenuWindowId);
  });
  // Tests the world only, so the map also toggles while text is being typed.
  chord(kKeyM, false, [screen] {
    if (keys::in_world()) keys::toggle_window(*screen, dialog_id::kGuideMap);
  });
  const auto flip_running = [quiet_world, owner] {
    if (!quiet_world()) return;
    ConfigManager& config = ConfigManager::get();
    // The old mode is kept before the switch because the message names the new one: was_running
    // true reports walking.
    const bool was_running = config.display.runningMode;
    config.set_running_mode(!was_running);
    owner->add_event_message(
        was_running ? "Converted to walking mode." : "Converted to running mode.", 10, true);
  };
  chord(kKeyR, false, flip_running);
  chord(kKeyR, true, flip_running);
  chord(kKeyF, false, [quiet_world, owner, screen] {
    if (!quiet_world() || keys::chat_window_has_focus(*screen)) return;
    owner->start_fishing(*screen);
  });
}
