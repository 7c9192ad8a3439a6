// The chat bar: which characters open it, what Enter does with the line, and
// the "typing" notice, against a scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/key_bindings.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "tests/client/world/chat/chat_test_support.h"

namespace {

using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

// Plays keyboard input into the game screen and checks both the state of the text box and what the
// scripted server received. `type` and `enter_at` start a new input frame for each key, while
// `game.now_ms` is set by hand, so the time rules can be tested to the millisecond.
// `typing_frame_at` runs just the typing indicator, and `typing_sent` picks its notices out of the
// received messages. The text box and several managers are shared instances, so tests close the
// box or put settings back between steps.
class ChatBar : public qm::test::ChatNetTest {
 protected:
  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  text_input_manager& box() { return text_input_manager::instance(); }
  // Each character typed in a frame of its own, as the screen's update
  // hands it to the box.
  void type(const std::string& text) {
    for (char c : text) {
      input()->begin_frame();
      // The cast keeps characters above 127 from turning into negative values.
      input()->push_char(static_cast<unsigned char>(c));
      screen->update_text_input(game.now_ms);
    }
  }
  // Enter pressed in a new frame at `at` ms.
  void enter_at(std::uint32_t at) {
    // The time is set before the key, since the Enter handling stores it and compares it with that
    // of the last line.
    game.now_ms = at;
    input()->begin_frame();
    input()->feed_key_down(13);
    screen->route_enter();
    // Released again so that the next call counts as a new press.
    input()->feed_key_up(13);
  }
  void typing_frame_at(std::uint32_t at) {
    game.now_ms = at;
    screen->update_typing_indicator();
  }
  // The states of the typing notices sent so far, with their partners.
  std::vector<std::pair<int, std::string>> typing_sent(std::size_t at_least = 0) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& m : sent({qm::shared::net::kMsgCommonCommand}, at_least)) {
      // Other commands may use the same message id, so size and command number are both checked.
      // The state is at byte 11, and the partner's name starts at byte 23 and ends at its zero
      // byte.
      if (m.size() != kTypingMessageSize || get_u16(m.data() + 4) != kTypingCommand) continue;
      out.emplace_back(static_cast<int>(get_u32(m.data() + 11)),
                       std::string(reinterpret_cast<const char*>(m.data() + 23)));
    }
    return out;
  }
};

TEST_F(ChatBar, ToggleToChatDecidesWhetherTypingOpensTheBar) {
  ConfigManager::get().display.toggleToChat = false;
  // The name is read only if the check fails, and then the overlay is not null.
  ASSERT_EQ(GameModeManager::instance().overlay(), nullptr)
      << GameModeManager::instance().overlay()->get_name();
  EXPECT_TRUE(screen->on_char('a'));
  EXPECT_TRUE(box().active);
  EXPECT_TRUE(box().is_bound_to(game.chat_input));
  ASSERT_NE(box().active_box, nullptr);
  EXPECT_EQ(box().active_box->rect().x, 10);
  // 531: the box starts 53 + 16 pixels above the bottom of a screen 600 high.
  EXPECT_EQ(box().active_box->rect().y, 600 - 53 - 16);
  EXPECT_EQ(box().active_box->max_length(), 77);
  EXPECT_TRUE(box().chat_mode);
  EXPECT_FALSE(screen->on_char('b')) << "typing: the box takes it";
  text_input_manager::end_input();

  // 31 lies just below the space and 127 just above the last printable ASCII character; neither
  // opens the bar.
  for (std::uint32_t c : {31u, 127u}) EXPECT_FALSE(screen->on_char(c)) << c;
  EXPECT_FALSE(box().active);

  ConfigManager::get().display.toggleToChat = true;
  EXPECT_FALSE(screen->on_char('a'));
  EXPECT_FALSE(box().active);
  enter_at(200000);
  EXPECT_TRUE(box().active) << "Enter opens it";
}

TEST_F(ChatBar, SwallowedAndBoundDigitsAndSpectators) {
  ConfigManager::get().display.toggleToChat = false;
  // While this time has not passed, a character is consumed without opening the bar, and the first
  // one swallowed resets the time to 0.
  screen->swallow_chars_until_ms = 100100;
  EXPECT_TRUE(screen->on_char('x'));
  EXPECT_EQ(screen->swallow_chars_until_ms, 0);
  EXPECT_FALSE(box().active);

  screen->swallow_chars_until_ms = 99000;
  EXPECT_TRUE(screen->on_char('x')) << "cleared and then opens the bar";
  EXPECT_TRUE(box().active);
  text_input_manager::end_input();

  KeyBindings& keys = KeyBindings::get();
  int action = 0;
  // The result depends on the key bindings in force, so the test asks for them: a bound '1' leaves
  // the bar closed, an unbound one opens it. The character counts as handled either way.
  const bool bound = keys.find_action('1', false, false, false, action);
  EXPECT_EQ(screen->on_char('1'), true);
  EXPECT_EQ(box().active, !bound);
  text_input_manager::end_input();

  // A spectator's character is consumed, but no bar opens.
  screen->spectator_mode = 1;
  EXPECT_TRUE(screen->on_char('q'));
  EXPECT_FALSE(box().active);
  screen->spectator_mode = 0;
}

TEST_F(ChatBar, ChannelCarriesOverForSomePrefixes) {
  // `last` is the line sent before. `$`, `!`, `@`, `~` and `#` are put into the new line; `%` is
  // not, nor is the first letter of a plain line.
  struct Case {
    const char* last;
    const char* opened_with;
  } cases[] = {{"$party", "$"}, {"%trade", ""}, {"!all", "!"}, {"@g", "@"},
               {"~t", "~"},     {"plain", ""},  {"", ""},      {"#x", "#"}};
  for (const Case& c : cases) {
    game.backup_chat_line = c.last;
    screen->open_chat_bar();
    EXPECT_EQ(box().get_text(), c.opened_with) << c.last;
    EXPECT_EQ(game.chat_input, c.opened_with) << c.last;
    text_input_manager::end_input();
  }
}

TEST_F(ChatBar, EnterSendsDropsAndRefuses) {
  screen->open_chat_bar();
  type("hello");
  enter_at(200000);
  EXPECT_FALSE(box().active);
  EXPECT_EQ(game.backup_chat_line, "hello");
  EXPECT_EQ(screen->last_chat_ms, 200000);
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"hello"});

  server.clear_received();
  for (const char* blank : {"! ", "!", "$   ", "   "}) {
    // The text is set directly, replacing whatever prefix the bar opened with.
    screen->open_chat_bar();
    box().set_text(blank);
    enter_at(300000);
  }
  EXPECT_TRUE(sent_texts().empty()) << "only a channel character and blanks";

  ChatManager::instance().public_chat_allowed = false;
  screen->open_chat_bar();
  box().set_text("!anyone there");
  // Far more than 200 ms after the last line, so the refusal comes from the public chat setting
  // and not from the gap between lines.
  enter_at(400000);
  EXPECT_TRUE(sent_texts().empty());
  EXPECT_TRUE(event_posted("Unable to chat in public."));
  // The manager is a shared instance; left at false, it would block public lines in later tests.
  ChatManager::instance().public_chat_allowed = true;
}

// Enter goes to the amount prompt while it waits for its amount, not to the
// chat bar; a typed "0" closes the prompt and hands nothing over.
TEST_F(ChatBar, EnterConfirmsAWaitingAmountPromptFirst) {
  DialogManager* windows = screen->dialogs();
  game.player->inventory[3] = std::make_unique<CItem>();
  game.player->inventory[3]->id = 5;
  game.player->inventory[3]->count = 10;
  // Opens the prompt for slot 3 with its ten items, which also binds the text box to the prompt's
  // input.
  windows->enable_dialog(kItemDropAmountWindowId, 3, 10, 0, nullptr);
  auto* prompt =
      dynamic_cast<DialogBox_ItemDropAmount*>(windows->get_dialog(kItemDropAmountWindowId));
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(box().is_bound_to(game.input_text()));
  box().set_text("0");
  enter_at(200000);
  EXPECT_FALSE(windows->is_enabled(kItemDropAmountWindowId));
  EXPECT_FALSE(box().active) << "Enter did not also open the chat bar";

  // The state is set by hand so that the prompt no longer waits for an amount.
  prompt->state = DialogBox_ItemDropAmount::kHandedOver;
  enter_at(300000);
  EXPECT_TRUE(box().is_bound_to(game.chat_input)) << "no prompt waiting: Enter opens the bar";
}

// A line given within 200 ms of the last one stays in the bar instead of
// being lost; after the gap Enter sends it.
TEST_F(ChatBar, ALineTooSoonAfterTheLastStaysInTheBar) {
  screen->open_chat_bar();
  type("first");
  enter_at(200000);
  screen->open_chat_bar();
  type("second");
  // 150 ms after the first line is too soon. At 200200 the gap is exactly 200 ms, which is enough,
  // and the kept text goes out without being typed again.
  enter_at(200150);
  EXPECT_TRUE(box().active);
  EXPECT_EQ(box().get_text(), "second");
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"first"});
  enter_at(200200);
  EXPECT_FALSE(box().active);
  EXPECT_EQ(sent_texts(2), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ChatBar, TypingNoticeToAWhisperPartner) {
  game.pending_whisper_target = "Anna";
  screen->open_chat_bar();
  std::uint32_t t = 200000;
  // Ten changes at 200 ms steps, from 200000 to 201800: notices go out at 200000 and 201000, and
  // the next would be due at 202000.
  for (int i = 0; i < 10; ++i) {
    type("x");
    typing_frame_at(t);
    t += 200;
  }
  EXPECT_EQ(typing_sent(2), (std::vector<std::pair<int, std::string>>{{1, "Anna"}, {1, "Anna"}}))
      << "at most once a second while the text changes";
  // `t` has already moved one step on, so the last change was at 201800. Exactly 3000 ms later is
  // still too early for the stop notice; 3001 is not.
  const std::uint32_t last_change = t - 200;
  typing_frame_at(last_change + 3000);
  EXPECT_EQ(typing_sent().size(), 2u) << "not before 3 s without change";
  typing_frame_at(last_change + 3001);
  const auto all = typing_sent(3);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2], (std::pair<int, std::string>{0, "Anna"}));
  // The stop notice is not repeated while the text stays the same.
  typing_frame_at(last_change + 5000);
  EXPECT_EQ(typing_sent().size(), 3u);
}

TEST_F(ChatBar, PublicLineAnnouncesWithoutPartnerButNotForCommands) {
  screen->open_chat_bar();
  // A line starting with a slash is not announced. Once the text is "hi", the notice goes out with
  // an empty partner name.
  type("/who");
  typing_frame_at(200000);
  EXPECT_TRUE(typing_sent().empty());
  box().set_text("hi");
  typing_frame_at(201000);
  EXPECT_EQ(typing_sent(1), (std::vector<std::pair<int, std::string>>{{1, ""}}));
}

// Closing the bar while "typing" is announced tells the partner it stopped.
TEST_F(ChatBar, ClosingTheBarWhileAnnouncedSendsStopped) {
  game.pending_whisper_target = "Anna";
  screen->open_chat_bar();
  type("half a sentence");
  typing_frame_at(200000);
  text_input_manager::end_input();
  // Only 100 ms after the announcement: closing the bar waits for neither the one-second limit nor
  // the 3 s without change.
  typing_frame_at(200100);
  EXPECT_EQ(typing_sent(2),
            (std::vector<std::pair<int, std::string>>{{1, "Anna"}, {0, "Anna"}}));
  EXPECT_EQ(game.typing_announced, 0);
  // With `typing_announced` back at 0, another frame sends nothing more.
  typing_frame_at(200200);
  EXPECT_EQ(typing_sent().size(), 2u);
}

}  // namespace
