// The game screen's keys: the key-down order, the fixed keys, the Esc chain,
// the Ctrl chords and the key-binding actions, with the window-less input,
// a fake clock and a scripted server reading the sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/windows/arena/hotkey_registry.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/map/map_data.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/client/world/keys/keys_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Sends key events straight to the game screen's handlers and checks the results: messages at a
// scripted server, open windows, event lines, settings and game fields. press() makes a key newly
// down in a new input frame, while repeat() leaves it down, which separates a first press from the
// system's repeats. Sends are captured by sent_by(), which lends the joined socket to the game for
// the length of the call and then keeps pumping, so a surplus message shows too. The game's clock
// is the field `now`, so waits and client times can be checked to the millisecond. Modifiers are
// fed with hold() and let_go(), which change the input without calling the screen.
constexpr int kCtrl = 17;
constexpr int kShift = 16;
constexpr int kAlt = 18;

class ScreenKeys : public qm::test::KeysFixture {
 protected:
  ScreenKeys() {
    // Bindings outlive a single test, so they go back to their defaults before any key is pressed.
    KeyBindings::get().reset_all();
    qm::hud::set_button_bar_host(&bar);
  }
  // The host is registered as a plain pointer to the member `bar`. This body runs before the
  // members are destroyed, so the pointer is withdrawn while `bar` still exists.
  ~ScreenKeys() override { qm::hud::set_button_bar_host(nullptr); }

  bool open(int id) const { return screen->dialogs()->is_enabled(id); }
  void close_window(int id) { screen->dialogs()->disable_dialog(id); }

  qm::test::FakeBarHost bar;
};

// The common command's fixed part: id, command, the player's tile, byte 10.
void expect_common_command(const Bytes& m, std::uint16_t command) {
  // The 27 bytes are 4 for the id, 2 for the command, 2 + 2 for the tile, 1 zero byte, then four
  // 32-bit values at 11, 15, 19 and 23. The size is asserted first because the lines below index
  // into the message. A failed ASSERT leaves this helper only, and the calling test runs on.
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), qm::shared::net::kMsgCommonCommand);
  EXPECT_EQ(u16_at(m, 4), command);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
}

TEST_F(ScreenKeys, ARepeatedKeyActsOnceAndTheBoundKeySwallowsItsCharacter) {
  // G: "Activate Detect Trap" sends 2725 with no client time.
  auto sent = sent_by(1, [&] { EXPECT_TRUE(press('G')); });
  ASSERT_EQ(sent.size(), 1u);
  expect_common_command(sent[0], 2725);
  for (std::size_t at = 11; at < 27; ++at) EXPECT_EQ(sent[0][at], 0) << at;
  EXPECT_EQ(screen->swallow_chars_until_ms, static_cast<std::int32_t>(now + 150));

  // With 0 expected, sent_by() still steps the connection 30 times, so a message wrongly sent by a
  // repeat would arrive and be seen.
  sent = sent_by(0, [&] {
    EXPECT_TRUE(repeat('G'));
    EXPECT_TRUE(repeat('G'));
  });
  EXPECT_TRUE(sent.empty()) << "repeats fail the new-press test";

  // A digit bound to a button bar slot swallows the character it types.
  now += 1000;
  // Clearing the mark proves that the press of '1' sets it: the new value is 501000 + 150 =
  // 501150, not the 500150 left by G.
  screen->swallow_chars_until_ms = 0;
  EXPECT_TRUE(press('1'));
  EXPECT_EQ(screen->swallow_chars_until_ms, static_cast<std::int32_t>(now + 150));
  EXPECT_FALSE(text_input_manager::instance().active) << "no chat input opens";
}

TEST_F(ScreenKeys, InsertHeldUsesAPotionEveryHundredMilliseconds) {
  qm::hud::BarItemInfo potion;
  potion.exists = true;
  potion.kind = 1;
  potion.effect = 4;
  bar.items[90] = potion;
  // Ten entries with one potion each mean that the supply cannot be what holds back a use; only
  // the interval can.
  for (int entry = 0; entry < 10; ++entry) bar.inventory[entry] = {90, 1};

  // Insert is pressed at 500000. The repeats at +50 and +99 do nothing, and the one at +100 uses
  // the second potion, so the limit itself already counts as elapsed.
  EXPECT_TRUE(press(45));
  now += 50;
  EXPECT_TRUE(repeat(45));
  now += 49;
  EXPECT_TRUE(repeat(45));
  EXPECT_EQ(bar.sent.size(), 1u) << "99 ms after the first";
  now += 1;
  EXPECT_TRUE(repeat(45));
  EXPECT_EQ(bar.sent.size(), 2u) << "repeats of Insert are not filtered";
  // Another full interval passes first, so the wait cannot be the reason why Delete sends nothing.
  now += 100;
  EXPECT_TRUE(press(46));
  EXPECT_EQ(bar.sent.size(), 2u) << "Delete looks for a mana potion; there is none";
}

TEST_F(ScreenKeys, WhileTypingBindingsAreNotConsultedButFixedKeysAre) {
  game.magic_shortcut = 7;
  game.chat_input = "hi";
  press(13);  // Enter opens the chat input (no binding)
  ASSERT_TRUE(text_input_manager::instance().active);
  EXPECT_TRUE(text_input_manager::instance().chat_mode);
  EXPECT_EQ(text_input_manager::instance().get_text(), "") << "Enter empties the line";

  // '1' is bound to button bar slot 1 but types while the chat input is open.
  bar.log.clear();
  EXPECT_TRUE(press('1'));
  // A binding that had been consulted would have set this to now + 150, as it does outside typing.
  // Zero shows the key never reached the bindings, although press() still returned true.
  EXPECT_EQ(screen->swallow_chars_until_ms, 0);
  // F4 without Alt still casts the magic shortcut through the fixed keys.
  EXPECT_TRUE(press(115));
  EXPECT_EQ(SpellCaster::instance().last_requested_spell(), 7);
}

TEST_F(ScreenKeys, TabSendsOneAttackModeToggleASecond) {
  // The second Tab comes 999 ms after the first and is dropped. sent_by() returns everything that
  // arrived, so the size check below also rules out a second message.
  auto sent = sent_by(1, [&] {
    press(9);
    now += 999;
    press(9);
  });
  ASSERT_EQ(sent.size(), 1u);
  expect_common_command(sent[0], 2571);
  // `now` stands at 500999 here, so subtracting 999 gives 500000, the time of the first press.
  EXPECT_EQ(u32_at(sent[0], 23), static_cast<std::uint32_t>(now - 999)) << "client time filled";
  // This makes it exactly 1000 ms since the accepted toggle, and the next one goes through.
  now += 1;
  sent = sent_by(1, [&] { press(9); });
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ScreenKeys, TabWhileTypingTheChatLineCyclesItsChannel) {
  ASSERT_TRUE(open(10)) << "the chat window opens with the world";
  game.backup_chat_line = "hello";
  press(35);  // End brings the backup line back into the chat input
  ASSERT_TRUE(text_input_manager::instance().active);
  // The same key toggles the attack mode when nobody is typing, so the empty result matters as
  // much as the changed prefix below.
  auto sent = sent_by(0, [&] { press(9); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(text_input_manager::instance().get_text(), "$hello");
}

TEST_F(ScreenKeys, CtrlChordsFireOnPressAndOnlyMStaysWhileTyping) {
  const struct {
    int key;
    bool alt;
    bool typing;
    int window;  // toggled window, 0 none
  } rows[] = {
      {'M', false, false, 9}, {'M', false, true, 9}, {'Y', false, false, 60},
      {'Y', false, true, 0},  {'X', false, false, 19}, {'X', false, true, 0},
  };
  for (const auto& row : rows) {
    // A row without a window closes 60 here and 19 below, because its check requires both to be
    // shut at the end.
    close_window(row.window == 0 ? 60 : row.window);
    close_window(19);
    if (row.typing) {
      game.chat_input.clear();
      // This opens the chat input for the typing rows. It is ended again after the chord, or the
      // following row would start in typing mode.
      screen->reload_backup_chat();
    }
    hold(kCtrl);
    press(row.key);
    release(row.key);
    let_go(kCtrl);
    text_input_manager::end_input();
    if (row.window != 0) {
      EXPECT_TRUE(open(row.window)) << char(row.key) << " typing " << row.typing;
    } else {
      EXPECT_FALSE(open(60) || open(19)) << char(row.key) << " typing " << row.typing;
    }
  }
}

TEST_F(ScreenKeys, CtrlShiftMFlipsZoomMapButLeavesTheGuideMap) {
  close_window(9);
  // The starting value is fixed at true, so a single flip has to end at false.
  ConfigManager::get().set_zoom_map(true);
  hold(kCtrl);
  hold(kShift);
  EXPECT_TRUE(press('M'));
  release('M');
  let_go(kShift);
  let_go(kCtrl);
  EXPECT_FALSE(ConfigManager::get().display.zoomMap) << "action 31";
  EXPECT_FALSE(open(9)) << "the chord needs Shift up";
}

// Key events in the orders a fast typist or a scripted tool sends them: the
// chord acts once, when Y goes down, whichever of the two is let go first.
TEST_F(ScreenKeys, ChordActsOnceOnPressInEitherReleaseOrder) {
  // The last row is the telling one: Ctrl arriving while Y is already down does not turn the
  // earlier press into a chord.
  const struct {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // key, down
    bool opened;
  } rows[] = {
      {"ctrl let go first", {{kCtrl, true}, {'Y', true}, {kCtrl, false}, {'Y', false}}, true},
      {"y let go first", {{kCtrl, true}, {'Y', true}, {'Y', false}, {kCtrl, false}}, true},
      {"y alone", {{'Y', true}, {'Y', false}}, false},
      {"ctrl after y", {{'Y', true}, {kCtrl, true}, {'Y', false}, {kCtrl, false}}, false},
  };
  for (const auto& row : rows) {
    close_window(60);
    for (const auto& [key, down] : row.events) {
      // Every event gets its own input frame, so a key-down counts as new in exactly the frame
      // that delivers it.
      input()->begin_frame();
      if (down) {
        input()->feed_key_down(key);
        screen->on_key_down(key);
      } else {
        release(key);
      }
    }
    EXPECT_EQ(open(60), row.opened) << row.name;
  }
  // A held Y repeats without toggling the window again.
  close_window(60);
  hold(kCtrl);
  press('Y');
  repeat('Y');
  repeat('Y');
  release('Y');
  let_go(kCtrl);
  EXPECT_TRUE(open(60));
}

// Ctrl+J is not a registered chord but reads the same way.
TEST_F(ScreenKeys, CtrlJOpensTheQuestLogWhenCtrlIsLetGoFirst) {
  close_window(62);
  hold(kCtrl);
  press('J');
  // Ctrl is already up when J's release is handled, so code that looked for Ctrl only at the
  // key-up would miss the chord.
  let_go(kCtrl);
  release('J');
  EXPECT_TRUE(open(62));
}

TEST_F(ScreenKeys, CtrlROnPressFlipsRunningMode) {
  ConfigManager::get().set_running_mode(false);
  hold(kCtrl);
  press('R');
  release('R');
  EXPECT_TRUE(ConfigManager::get().display.runningMode);
  EXPECT_TRUE(posted("Converted to running mode."));
  // Ctrl stays down from the first press, so one hold can flip the mode any number of times, once
  // for each new press of R.
  press('R');
  release('R');
  let_go(kCtrl);
  EXPECT_FALSE(ConfigManager::get().display.runningMode);
  EXPECT_TRUE(posted("Converted to walking mode."));
  // The registry's size is fixed here. Registering another chord, or dropping one, has to be
  // matched by a change to this number.
  EXPECT_EQ(HotkeyRegistry::instance().bindings().size(), 7u);
}

TEST_F(ScreenKeys, EscChain) {
  // A trap armed: Esc only cancels it.
  TrapState::instance().armed_slot = 2;
  // The countdown is the witness for the whole chain. While an earlier stage takes the Esc it must
  // stay at 5; it drops to -1 only once there is nothing left to close, cancel or empty.
  screen->logout_countdown = 5;
  press(27);
  EXPECT_EQ(armed_trap_slot(), -1);
  EXPECT_EQ(screen->logout_countdown, 5);

  // The chat window's menu and expanded face: both undone, nothing else.
  DialogBox_ChatHistory* chat = chat_history_window(screen->dialogs());
  ASSERT_NE(chat, nullptr);
  chat->options_menu_open = true;
  chat->expanded = true;
  press(27);
  EXPECT_FALSE(chat->options_menu_open);
  EXPECT_FALSE(chat->expanded);
  EXPECT_EQ(screen->logout_countdown, 5);

  // Typing: the line and the pending whisper are emptied, typing ends.
  game.chat_input = "/to Someone hi";
  game.pending_whisper_target = "Someone";
  game.backup_chat_line = "x";
  screen->reload_backup_chat();
  press(27);
  EXPECT_FALSE(text_input_manager::instance().active);
  EXPECT_EQ(game.chat_input, "");
  EXPECT_EQ(game.pending_whisper_target, "");
  EXPECT_EQ(screen->logout_countdown, 5);

  // Now it stops the countdown and disarms the target action.
  screen->pending_item_target = 1;
  screen->pending_item_slot = 4;
  game.travel_route_active = 1;
  press(27);
  EXPECT_EQ(screen->logout_countdown, -1);
  EXPECT_TRUE(posted("Logout count stopped."));
  EXPECT_EQ(screen->pending_item_target, 0);
  EXPECT_TRUE(posted("Canceled"));
  EXPECT_EQ(game.travel_route_active, 0);

  // While the character switches, the countdown runs on.
  screen->logout_countdown = 3;
  game.character_switch_pending = 1;
  press(27);
  EXPECT_EQ(screen->logout_countdown, 3);
}

TEST_F(ScreenKeys, ObserverEscSendsAndShiftEscStartsAOneSecondLogout) {
  // In this mode a plain Esc sends its command and leaves the countdown at -1, so no logout
  // begins.
  screen->spectator_mode = 1;
  auto sent = sent_by(1, [&] { press(27); });
  ASSERT_EQ(sent.size(), 1u);
  expect_common_command(sent[0], 2935);
  EXPECT_EQ(screen->logout_countdown, -1);

  AudioManager::instance().clear_sound_requests();
  // The window is opened so that the check below can show Shift+Esc closing it.
  screen->dialogs()->enable_dialog(19, 0, 0, 0, nullptr);
  hold(kShift);
  // Spectator mode is still on, yet nothing is sent: Shift+Esc is decided before the plain Esc of
  // an observer.
  sent = sent_by(0, [&] { press(27); });
  let_go(kShift);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(screen->logout_countdown, 1);
  // The tick starts at the moment of the press, so the single second is measured from here and not
  // from some older tick.
  EXPECT_EQ(screen->logout_tick_ms, static_cast<std::uint32_t>(now));
  EXPECT_FALSE(open(19));
  const auto& sounds = AudioManager::instance().sound_requests();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].category, 2);
  EXPECT_EQ(sounds[0].sound_id, 14);
  EXPECT_EQ(sounds[0].distance, 5);
}

TEST_F(ScreenKeys, AltF4StartsTheCountdownAtElevenUnlessOneOfElevenOrLessRuns) {
  const struct {
    std::int32_t before;
    std::int32_t after;
  } rows[] = {{-1, 11}, {20, 11}, {11, 11}, {4, 4}};
  // A countdown of 20 is cut to 11, while 4 stays 4. Pressing Alt+F4 again can therefore shorten
  // the wait but never lengthen it. A value of -1 means no countdown is running.
  for (const auto& row : rows) {
    screen->logout_countdown = row.before;
    hold(kAlt);
    press(115);
    let_go(kAlt);
    EXPECT_EQ(screen->logout_countdown, row.after) << row.before;
  }
}

TEST_F(ScreenKeys, SpecialAbilityTexts) {
  player().special_ability_type = 2;
  player().special_ability_wait_s = 180;
  // The wait is 180 s. After 121 s there are 59 left, shown in seconds; after 120 s there are 60,
  // shown as 1 minute. After 61 s there are 119 left, and the division drops the remainder, so it
  // is still 1 minute. After 400 s the result would be negative and is shown as 0 sec.
  const struct {
    std::int64_t passed_ms;
    const char* text;
  } rows[] = {
      {121000, "Ability that freezes enemy: Can be used after 59 sec"},
      {120000, "Ability that freezes enemy: Can be used after 1 minutes"},
      {61000, "Ability that freezes enemy: Can be used after 1 minutes"},
      {400000, "Ability that freezes enemy: Can be used after 0 sec"},
  };
  for (const auto& row : rows) {
    // The start time is set back from `now`. Even the longest case gives 500000 - 400000 = 100000,
    // so the unsigned value does not wrap.
    screen->ability_cooldown_ms = static_cast<std::uint32_t>(now - row.passed_ms);
    EventMessageLog::instance().clear();
    press(33);
    EXPECT_EQ(event_lines(), std::vector<std::string>{row.text}) << row.passed_ms;
  }
  screen->ability_in_use = 1;
  EventMessageLog::instance().clear();
  press(33);
  EXPECT_TRUE(posted("You are already using a special ability."));

  // ability_in_use is still 1 from the step above, and the command goes out all the same:
  // readiness is looked at before the in-use refusal.
  player().special_ability_ready = 1;
  auto sent = sent_by(1, [&] { press(33); });
  ASSERT_EQ(sent.size(), 1u);
  expect_common_command(sent[0], 2624);
  // The press itself clears the readiness, without waiting for an answer from the server.
  EXPECT_EQ(player().special_ability_ready, 0);
}

TEST_F(ScreenKeys, SpecialAbilityRefusedInsideAPvpEvent) {
  player().special_ability_type = 1;
  player().special_ability_ready = 1;
  game.gladiator_arena_open = 1;
  game.map_key = "fightzone8";
  give_item(5, 611);
  // The equipment table stores inventory slot numbers and not item ids, so position 8 points at
  // slot 5, where item 611 was put.
  game.equipped_slot_by_position[8] = 5;
  auto sent = sent_by(0, [&] { press(33); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(posted("You cannot activate this item inside PvP events."));
  // A refusal must not use the ability up: readiness is left as it was.
  EXPECT_EQ(player().special_ability_ready, 1);
}

TEST_F(ScreenKeys, SoundAndMusicCycle) {
  AudioManager& audio = AudioManager::instance();
  audio.set_music_enabled(true);
  audio.set_sound_enabled(true);
  // Ctrl is held across all three presses, which walk the cycle from both on, to music off, to
  // both off, and then back on.
  hold(kCtrl);
  press('S');
  EXPECT_FALSE(audio.music_enabled());
  EXPECT_TRUE(audio.sound_enabled());
  EXPECT_TRUE(posted("Music Off"));
  press('S');
  EXPECT_FALSE(audio.sound_enabled());
  EXPECT_TRUE(posted("Sound Off"));
  EXPECT_FALSE(ConfigManager::get().audio.soundEnabled);
  press('S');
  let_go(kCtrl);
  // The outcome of the third press depends on the machine. Where the audio engine did not start,
  // as can happen on a build server, music stays off, so both outcomes are accepted.
  if (audio.is_initialized()) {
    EXPECT_TRUE(audio.music_enabled());
    EXPECT_TRUE(audio.sound_enabled());
    EXPECT_TRUE(posted("Sound On"));
  } else {
    EXPECT_FALSE(posted("Music On")) << "without an audio engine nothing comes back on";
  }
}

TEST_F(ScreenKeys, FishingChecksInOrder) {
  define_item(300, "Fishing Rod", 10);
  define_item(301, "Long Sword", 1);
  // The log is emptied before each attempt, so the line returned belongs to this attempt; an empty
  // string means nothing was posted. The steps below remove one obstacle at a time, which makes
  // each message show the next check in the order.
  const auto fish = [&] {
    EventMessageLog::instance().clear();
    game.start_fishing(*screen);
    const auto lines = event_lines();
    return lines.empty() ? std::string() : lines.back();
  };
  game.equipped_slot_by_position[9] = -1;
  EXPECT_EQ(fish(), "Equip a fishing rod first (double-click it in your inventory).");
  // Another item in the hand is refused with the same text as an empty hand, which is the -1
  // above.
  give_item(3, 301);
  game.equipped_slot_by_position[9] = 3;
  EXPECT_EQ(fish(), "Equip a fishing rod first (double-click it in your inventory).");
  // This replaces the sword in slot 3, and the equipment table needs no change because it holds
  // the slot number. The reference stays valid as long as nothing else is put into that slot.
  CItem& rod = give_item(3, 300);
  // The extra letter shows that the map key must match as a whole; sharing its beginning is not
  // enough.
  game.map_key = "2ndmiddlex";
  EXPECT_EQ(fish(), "You can only fish in Rorarizizid.");
  game.map_key = "2ndmiddle";
  game.player_invisible = 1;
  EXPECT_EQ(fish(), "You can't fish while invisible.");
  game.player_invisible = 0;
  screen->using_skill = 1;
  EXPECT_EQ(fish(), "You are already using another skill.");
  screen->using_skill = 0;
  rod.durability = 0;
  EXPECT_EQ(fish(), "You can't use this item because it is exhausted.");
  // None of the refusals so far has started the choice of a target position.
  EXPECT_EQ(screen->pending_item_target, 0);
  rod.durability = 3;
  EXPECT_EQ(fish(), "Item Fishing Rod: Select a position which you want to use.");
  EXPECT_EQ(screen->pending_item_target, 1);
  // The slot is remembered with the pending target, so the chosen position can later be tied to
  // the rod in slot 3.
  EXPECT_EQ(screen->pending_item_slot, 3);
}

TEST_F(ScreenKeys, ButtonBarDesignCycleStartsFromNew) {
  EventMessageLog::instance().clear();
  ConfigManager::get().set_hud_style(1);
  // The action reports itself as handled even though it changes nothing, so the key does not pass
  // on to other uses.
  EXPECT_TRUE(screen->run_key_action(32));
  EXPECT_TRUE(event_lines().empty()) << "no bar art: nothing changes";
  EXPECT_EQ(ConfigManager::get().display.hudStyle, 1);

  qm::test::BarArtFolder folder;
  folder.write("pieces.json", R"({
      "layouts": {"6": {"W": 6}, "8": {"W": 8}, "10": {"W": 10}},
      "layouts_r": {"6": {"W": 60}, "8": {"W": 80}},
      "shared": {"tab": {"img": "tab.png"}}})");
  // Without loaded pieces the action leaves the style alone, as shown above, and every row below
  // would fail; the test stops here instead.
  ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
  // The cycle runs 2, 3, 4, 5, 0 and back to 2. Style 1 is accepted as a start but is never a
  // result, so both 0 and 1 lead to 2.
  const struct {
    int from;
    int to;
    const char* text;
  } rows[] = {{1, 2, "Button Bar: New"},         {0, 2, "Button Bar: New"},
              {2, 3, "Button Bar: Compact"},     {3, 4, "Button Bar: Super Compact"},
              {4, 5, "Button Bar: Hide The Bar"}, {5, 0, "Button Bar: Classic"}};
  for (const auto& row : rows) {
    ConfigManager::get().set_hud_style(row.from);
    EventMessageLog::instance().clear();
    screen->run_key_action(32);
    EXPECT_EQ(ConfigManager::get().display.hudStyle, row.to) << row.from;
    EXPECT_EQ(event_lines(), std::vector<std::string>{row.text}) << row.from;
  }
}

TEST_F(ScreenKeys, ActionTable) {
  // Action 24 is handled but opens no window, so its 0 means there is no window to check. Actions
  // 20, 48 and 0 report false, which leaves the key unconsumed.
  const struct {
    int action;
    bool handled;
    int window;  // opened by the action, 0 none
  } rows[] = {
      {5, true, 1},   {6, true, 2},    {7, true, 3},  {8, true, 15}, {9, true, 10},
      {10, true, 7},  {11, true, 19},  {12, true, 74}, {25, true, 68}, {20, false, 0},
      {24, true, 0}, {48, false, 0},  {0, false, 0},
  };
  for (const auto& row : rows) {
    // The window is closed first so that finding it open proves the action's work. Window 10, for
    // one, is already open when the world starts.
    if (row.window != 0) close_window(row.window);
    EXPECT_EQ(screen->run_key_action(row.action), row.handled) << row.action;
    if (row.window != 0) {
      EXPECT_TRUE(open(row.window)) << row.action;
    }
  }
  // An alarm trap needs no spell; one kit lets every ready slot be aimed.
  TrapState::instance().slots = {6, 6, 6, 6};
  auto kit = std::make_unique<CItem>();
  kit->id = kMagicTrapItem;
  kit->count = 1;
  game.player->inventory[0] = std::move(kit);
  const struct {
    int action;
    int armed;
  } aims[] = {{26, 0}, {43, 0}, {44, 1}, {45, 2}, {46, 3}};
  for (const auto& aim : aims) {
    EXPECT_TRUE(screen->run_key_action(aim.action));
    EXPECT_EQ(armed_trap_slot(), aim.armed) << aim.action;
  }
  EXPECT_TRUE(screen->run_key_action(47));
  EXPECT_TRUE(trap_wheel_open());
  EXPECT_EQ(armed_trap_slot(), -1) << "opening the wheel ends aiming";
}

TEST_F(ScreenKeys, CtrlActionsNeedCtrlHeld) {
  // Rebound without Ctrl they do nothing, but the key is still consumed.
  player().auto_attack_mode = 0;
  EXPECT_TRUE(screen->run_key_action(27));
  EXPECT_EQ(player().auto_attack_mode, 0);
  hold(kCtrl);
  EXPECT_TRUE(screen->run_key_action(27));
  EXPECT_EQ(player().auto_attack_mode, 1);
  EXPECT_TRUE(posted("Auto Attack Mode has been enabled."));

  // Starting at the highest level makes the first step wrap from 2 to 0; the next two climb to 1
  // and 2. The level also serves as the index into the texts.
  ConfigManager::get().set_detail_level(2);
  const char* texts[] = {"Detail Level : Low", "Detail Level : Medium", "Detail Level : High"};
  for (int expected : {0, 1, 2}) {
    screen->run_key_action(28);
    EXPECT_EQ(ConfigManager::get().display.detailLevel, expected);
    EXPECT_TRUE(posted(texts[expected]));
  }
  let_go(kCtrl);
}

TEST_F(ScreenKeys, TalentActionSendsThePendingTarget) {
  game.ascended_talent = 1;
  game.pending_target_x = 140;
  game.pending_target_y = 150;
  game.pending_target_id = 4321;
  // The target is stamped with the current time, so its age is zero when the action runs.
  game.pending_target_ms = static_cast<std::uint32_t>(now);
  game.command_state = 3;  // moving toward the target
  auto sent = sent_by(1, [&] { EXPECT_TRUE(screen->run_key_action(16)); });
  ASSERT_EQ(sent.size(), 1u);
  expect_common_command(sent[0], 2734);
  EXPECT_EQ(u32_at(sent[0], 11), 140u);
  EXPECT_EQ(u32_at(sent[0], 15), 150u);
  EXPECT_EQ(u32_at(sent[0], 19), 4321u);

  // The pending target is left in place, so the missing talent alone must stop the send.
  game.ascended_talent = 0;
  sent = sent_by(0, [&] { screen->run_key_action(16); });
  EXPECT_TRUE(sent.empty());
}

// The keys' common commands, whole, byte for byte.
Bytes common(std::uint16_t command, std::uint32_t v1, std::uint32_t v2, std::uint32_t v3,
             std::uint32_t time) {
  // The buffer starts as zeros, which already covers byte 10 and the high bytes of the tile: 120
  // and 130 each fit into a single byte.
  Bytes m(27, 0);
  const auto put32 = [&m](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 0x0FA314DC);
  // The low byte goes first. Command 2734 is 0x0AAE, so byte 4 holds 0xAE and byte 5 holds 0x0A.
  m[4] = static_cast<std::uint8_t>(command);
  m[5] = static_cast<std::uint8_t>(command >> 8);
  m[6] = 120;
  m[8] = 130;
  put32(11, v1);
  put32(15, v2);
  put32(19, v3);
  put32(23, time);
  return m;
}

TEST_F(ScreenKeys, CommonCommandsByteExact) {
  // `now` does not move during the loop, so one value serves every row that carries a client time.
  const auto t = static_cast<std::uint32_t>(now);
  game.ascended_talent = 1;
  player().special_ability_type = 1;
  // Two rows differ in kind. G sends a time of 0, and the talent without a target sends 0xFFFFFFFF
  // for both coordinates, which is -1 when read as signed, along with a target id of 0.
  const struct {
    const char* name;
    std::function<void()> act;
    Bytes expected;
  } rows[] = {
      {"Tab 2571", [&] { press(9); }, common(2571, 0, 0, 0, t)},
      {"Home 2584", [&] { press(36); }, common(2584, 0, 0, 0, t)},
      {"PageUp 2624",
       [&] {
         // Sending the command clears the readiness, so the row sets it itself right before the
         // press.
         player().special_ability_ready = 1;
         press(33);
       },
       common(2624, 0, 0, 0, t)},
      {"G 2725", [&] { press('G'); }, common(2725, 0, 0, 0, 0)},
      {"talent 2734 without a target", [&] { screen->run_key_action(16); },
       common(2734, 0xFFFFFFFF, 0xFFFFFFFF, 0, t)},
      {"observer Esc 2935",
       [&] {
         screen->spectator_mode = 1;
         press(27);
         // Left at 1, the mode would change what Esc does for any row added after this one.
         screen->spectator_mode = 0;
       },
       common(2935, 0, 0, 0, t)},
  };
  for (const auto& row : rows) {
    const auto sent = sent_by(1, row.act);
    ASSERT_EQ(sent.size(), 1u) << row.name;
    EXPECT_EQ(sent[0], row.expected) << row.name;
  }
}

TEST_F(ScreenKeys, HomeSendsThePlayersPosition) {
  auto sent = sent_by(1, [&] { press(36); });
  ASSERT_EQ(sent.size(), 1u);
  // The position is checked inside the helper, which expects the player's tile of 120 and 130 in
  // bytes 6 to 9.
  expect_common_command(sent[0], 2584);
}

TEST_F(ScreenKeys, CtrlFTogglesTheChatSearchUnderTheMouseAndClosesItAnywhere) {
  DialogBox_ChatHistory* chat = chat_history_window(screen->dialogs());
  ASSERT_NE(chat, nullptr);
  const auto ctrl_f = [&] {
    hold(kCtrl);
    // F is never released here. press() feeds a key-up first, so the second call still counts as a
    // new press.
    press('F');
    let_go(kCtrl);
  };
  // The flag is set by hand because no frame runs in this test to work it out from the mouse
  // position.
  chat->hovered = true;
  ctrl_f();
  EXPECT_TRUE(chat->search_open);
  chat->hovered = false;
  ctrl_f();
  EXPECT_FALSE(chat->search_open) << "an open search closes wherever the mouse is";
  text_input_manager::end_input();
}

TEST_F(ScreenKeys, CtrlPInvitesTheLockedPlayer) {
  DialogBox_ChatHistory* chat = chat_history_window(screen->dialogs());
  ASSERT_NE(chat, nullptr);
  // The name under the mouse in the chat window, wherever the mouse is.
  const auto hover_name = [&](const char* name) { chat->name_hits = {{{-10000, -10000, 32767, 32767, 0}, name}}; };
  hover_name("Hero");  // the player's own name: skipped
  game.lock_x = 0;
  auto sent = sent_by(0, [&] {
    hold(kCtrl);
    press('P');
    let_go(kCtrl);
  });
  EXPECT_TRUE(sent.empty());

  // The name has 46 characters and the field takes 41, so the message carries it only up to
  // "TheFiel". Starting at byte 23, the field ends at 63, and the last five bytes of the 69 must
  // stay zero.
  hover_name("AVeryLongCharacterNameThatRunsPastTheFieldsEnd");
  sent = sent_by(1, [&] {
    hold(kCtrl);
    press('P');
    let_go(kCtrl);
  });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), 2609);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 1u);
  for (std::size_t at = 15; at < 23; ++at) EXPECT_EQ(m[at], 0);
  // The length is given explicitly because a name that fills the field has no terminating zero
  // inside it.
  const std::string name(reinterpret_cast<const char*>(m.data() + 23), 41);
  EXPECT_EQ(name, std::string("AVeryLongCharacterNameThatRunsPastTheFieldsEnd").substr(0, 41));
  for (std::size_t at = 64; at < 69; ++at) EXPECT_EQ(m[at], 0) << at;
  // The cut applies to the message only: the event line and the stored party name keep all 46
  // characters.
  EXPECT_TRUE(posted("Party invite sent to AVeryLongCharacterNameThatRunsPastTheFieldsEnd"));
  // The acceptance of this request names the same player back to the server.
  EXPECT_EQ(game.party_target_name, "AVeryLongCharacterNameThatRunsPastTheFieldsEnd");
}

TEST_F(ScreenKeys, WhisperUpTakesTheNewestPartner) {
  ChatManager& chat = ChatManager::instance();
  chat.add_whisper_name("Older");
  chat.add_whisper_name("Newer");
  // As after start-up: no name picked yet.
  chat.whisper_cursor = ChatManager::kWhisperNames;
  press(38);
  EXPECT_EQ(text_input_manager::instance().get_text(), "/to Newer");
  press(38);
  EXPECT_EQ(text_input_manager::instance().get_text(), "/to Older");
  press(40);
  EXPECT_EQ(text_input_manager::instance().get_text(), "/to Newer");
}

TEST_F(ScreenKeys, DeadKeysAndTheUnhandledT) {
  // These keys have no visible effect but must still return true, which tells the caller that the
  // key was used up.
  for (int key : {34, 91, 92, 106, 108, 110, 111, 144, 145}) EXPECT_TRUE(press(key)) << key;
  EXPECT_FALSE(press('T')) << "T with nothing to do is not used";
}

}  // namespace

namespace {

// Ctrl and a digit open the spell book on a circle; while it is open in the
// element view, Ctrl+1 to Ctrl+6 choose the element instead.
TEST_F(ScreenKeys, CtrlDigitsTurnTheSpellBookToACircleOrAnElement) {
  // The cast gives null when the window is missing or of another type, and the assertion stops the
  // test before `book` is used.
  auto* book = dynamic_cast<DialogBox_Magic*>(screen->dialogs()->get_dialog(DialogBox_Magic::kId));
  ASSERT_NE(book, nullptr);
  const auto ctrl_key = [&](int key) {
    hold(kCtrl);
    press(key);
    release(key);
    let_go(kCtrl);
  };
  close_window(DialogBox_Magic::kId);
  ctrl_key('3');
  EXPECT_TRUE(open(DialogBox_Magic::kId));
  // Circles count from zero, so the digit 3 selects index 2; further down, the digit 0 stands for
  // the tenth circle, index 9.
  EXPECT_EQ(book->selected_circle, 2);
  EXPECT_EQ(book->view_mode, DialogBox_Magic::kClassic);
  book->view_mode = DialogBox_Magic::kElements;
  ctrl_key('5');
  // Elements are stored as the digit itself, unlike circles: 5 gives 5. The selected circle keeps
  // its earlier value of 2.
  EXPECT_EQ(book->selected_element, 5);
  EXPECT_EQ(book->view_mode, DialogBox_Magic::kElements);
  EXPECT_EQ(book->selected_circle, 2);
  ctrl_key('0');
  EXPECT_EQ(book->selected_circle, 9) << "past six the digits are circles again";
  EXPECT_EQ(book->view_mode, DialogBox_Magic::kClassic);
}

}  // namespace
