// Chat lines from the server: channels, filters, control texts, links,
// aliases, bubbles, event lines and translation.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/translation/chat_languages.h"
#include "client/translation/chat_translator.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/frontend/chat_markers.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/client/translation/fake_translation_worker.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/message_builder.h"
#include "tests/support/chat_lines.h"

namespace {

using qm::test::chat_bytes;

class ChatReceive : public qm::test::ChatGameTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because the tests work on its game and screen. The maintenance
    // announcement is global, so it is cleared here and again in TearDown to keep one test's
    // notice out of the next.
    ChatGameTest::SetUp();
    translator = std::make_unique<qm::test::FakeTranslationWorker>();
    qm::client::frontend::maintenance_announcement() = {};
  }
  void TearDown() override {
    translator.reset();
    ItemTextBuilder::instance().set_item_table(nullptr);
    qm::client::frontend::maintenance_announcement() = {};
    ChatGameTest::TearDown();
  }
  // The speaker stands on its tile when that tile is in the map window: a
  // bubble is tied to the speaker's map object.
  void receive(const qm::test::ChatBytes& m) {
    // The fields are low byte first: the sender at 4, x at 6 and y at 8. The tile is signed, hence
    // the casts to 16 bits.
    const std::uint16_t sender = static_cast<std::uint16_t>(m[4] | m[5] << 8);
    const auto x = static_cast<std::int16_t>(m[6] | m[7] << 8);
    const auto y = static_cast<std::int16_t>(m[8] | m[9] << 8);
    // A tile outside the map window has no cell, and sender 0 has no map object, so in both cases
    // no object is placed and the message is delivered as it is.
    if (MapCell* cell = game.map_data->cell_at(x, y); cell != nullptr && sender != 0) {
      cell->object_id = sender;
    }
    ChatGameTest::receive(m);
  }
  void name_item(int id, const std::string& name) {
    // The table is indexed by item id, so it must reach past the id before the slot is filled; ids
    // have to stay below 7000.
    if (game.item_table.size() <= static_cast<std::size_t>(id)) game.item_table.resize(7000);
    game.item_table[static_cast<std::size_t>(id)] = std::make_unique<CItem>();
    game.item_table[static_cast<std::size_t>(id)]->id = static_cast<std::int16_t>(id);
    game.item_table[static_cast<std::size_t>(id)]->name = name;
    // The index from names to items has to be marked stale after the table changes, or a lookup
    // could miss the new name.
    game.item_name_index.mark_stale();
    ItemTextBuilder::instance().set_item_table(&game.item_table);
  }
  // Gives the chat style of the sender's bubble, -2 when the first text found over the sender is
  // of another family, and -1 when there is none. The scan starts at slot 1.
  int bubble_kind_of(std::int32_t sender) {
    for (int slot = 1; slot < kFloatingTextSlots; ++slot) {
      const FloatingText* t = screen->floating_texts().get_slot(slot);
      if (t != nullptr && t->owner == sender) return t->family == kChatFamily ? t->chat_style : -2;
    }
    return -1;
  }
  void set_chat_window(bool open) {
    if (open) {
      screen->dialogs()->enable_dialog(dialog_id::kChatHistory, 0, 0, 0, nullptr);
    } else if (IDialogBox* chat = screen->dialogs()->get_dialog(dialog_id::kChatHistory)) {
      // The window refuses to close (closing folds it), so the state before
      // the game opens it is made by hand.
      chat->enabled = false;
    }
  }

  // The lines the translator was sent, once the worker has sent `n` of them.
  std::vector<std::string> requests(std::size_t n = 0) const {
    // With the default of 0 this does not wait and returns what has been sent so far; a test that
    // needs a line to have arrived must pass a number.
    if (n > 0) {
      // EXPECT is used because the ASSERT macros return without a value and do not compile in a
      // function that returns one.
      EXPECT_TRUE(translator->wait_for_calls(n));
    }
    std::vector<std::string> out;
    for (const auto& call : translator->calls()) out.push_back(call.text);
    return out;
  }
  // The languages the lines were translated into, read off the models the
  // stand-in chose ("ko" + target code).
  std::vector<int> targets() const {
    std::vector<int> out;
    for (const auto& call : translator->calls()) {
      int target = 0;
      for (int value = 1; value <= 8; ++value) {
        // Skipping the two letters of "ko" leaves the target code, which is compared with the
        // codes of languages 1 to 8. A model that matches none is reported as 0.
        if (call.model.substr(2) == chat_translator::language_code(static_cast<chat_translator::lang>(value))) {
          target = value;
        }
      }
      out.push_back(target);
    }
    return out;
  }

  std::unique_ptr<qm::test::FakeTranslationWorker> translator;
};

TEST_F(ChatReceive, ChannelTable) {
  // The event line depends on channel and window together. Channel 0 posts none even with the
  // window closed and channel 1 posts one even with it open, while 5, 16 and 20 post only when it
  // is closed.
  struct Row {
    int channel;
    bool window_open;
    bool in_view;
    int tab;
    int bubble;  // -1: none made
    bool event;
  } rows[] = {
      {0, false, true, 1, 0, false},  {1, true, true, 2, 2, true},   {2, true, true, 0, 5, true},
      {3, false, true, 1, 6, true},   {4, true, true, 3, 4, true},   {5, true, true, 5, 1, false},
      {5, false, true, 5, 1, true},   {16, false, true, 6, 8, true}, {16, true, true, 6, 8, false},
      {12, true, true, 2, 2, true},   {20, false, true, 4, 7, true}, {20, true, true, 4, 7, false},
      {21, false, false, 0, -1, true}, {7, false, true, 6, 8, true}, {7, false, false, 6, -1, false},
      {7, true, true, 6, 8, false},
  };
  std::uint16_t sender = 40;
  for (const Row& r : rows) {
    // Each row speaks as a new sender, so bubble_kind_of cannot find a bubble left by an earlier
    // row.
    ++sender;
    set_chat_window(r.window_open);
    EventMessageLog::instance().clear();
    ChatManager::instance().reset();
    const std::string text = "hi " + std::to_string(sender);
    // Tile 100, 200 lies in the map window and 10, 10 outside it. A speaker out of view gets no
    // bubble, but the chat line and, on channel 21, the event line still come.
    receive(chat_bytes(sender, "Other", r.channel, text, {}, -1, r.in_view ? 100 : 10,
                       r.in_view ? 200 : 10));
    const std::string where = "channel " + std::to_string(r.channel) +
                              (r.window_open ? " window open" : " window closed");
    ASSERT_EQ(qm::test::chat_lines().size(), 1u) << where;
    EXPECT_EQ(qm::test::tab_of_newest_line(), r.tab) << where;
    EXPECT_EQ(qm::test::chat_lines().front().text, "Other: " + text) << where;
    EXPECT_EQ(bubble_kind_of(sender), r.bubble) << where;
    EXPECT_EQ(event_posted("Other: " + text), r.event) << where;
  }
}

TEST_F(ChatReceive, EmoteLinesHideTheirMarkAndTakeBubbleThree) {
  // The leading byte 2 marks an emote. It is stripped from the shown line and turns the bubble
  // from 0, the usual one for channel 0, into 3.
  receive(chat_bytes(41, "Other", 0, "\x02:joy:"));
  EXPECT_EQ(chat_texts(), std::vector<std::string>{"Other: :joy:"});
  EXPECT_EQ(bubble_kind_of(41), 3);
  EXPECT_TRUE(requests().empty()) << "emotes are never translated";
}

TEST_F(ChatReceive, FiltersIgnoredSendersHiddenChannelsAndDamage) {
  ChatManager& chat = ChatManager::instance();
  chat.add_ignored("Pest");
  receive(chat_bytes(41, "Pest", 0, "buy gold"));
  // The same ignored name with sender id 0 on channel 16 gets through: being on the ignore list
  // does not silence a server line.
  receive(chat_bytes(0, "Pest", 16, "server says"));
  EXPECT_EQ(chat_texts(), std::vector<std::string>{"Pest: server says"});
  chat.remove_ignored("Pest");

  chat.chat_public = false;
  chat.listen_whispers = false;
  // None of the four lines is kept, so the count stays at the one server line from before.
  for (int channel : {2, 3, 21, 20}) receive(chat_bytes(42, "Loud", channel, "hey"));
  EXPECT_EQ(qm::test::chat_lines().size(), 1u);
  // The chat manager is a singleton, so the switches are put back before the next messages are
  // sent.
  chat.chat_public = true;
  chat.listen_whispers = true;

  receive(chat_bytes(0, "Damage", 10, "You hit for 12"));
  EXPECT_EQ(qm::test::chat_lines().size(), 1u) << "damage lines go to their own list";
  EXPECT_EQ(chat.damage_lines(), std::deque<std::string>{"You hit for 12"});
  EXPECT_TRUE(event_posted("You hit for 12"));
}

// A long fight sends damage lines for hours; only a tab's worth is kept.
TEST_F(ChatReceive, DamageLinesKeepOnlyTheNewestTabFull) {
  constexpr int kLines = 100000;
  // Far more lines arrive than a tab holds. The oldest are dropped first, so the front of the list
  // ends up as number 100000 - kTabLines and the back as 99999.
  for (int i = 0; i < kLines; ++i) receive(chat_bytes(0, "Damage", 10, "You hit for " + std::to_string(i)));
  const auto& kept = ChatManager::instance().damage_lines();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(ChatManager::kTabLines));
  EXPECT_EQ(kept.front(), "You hit for " + std::to_string(kLines - ChatManager::kTabLines));
  EXPECT_EQ(kept.back(), "You hit for " + std::to_string(kLines - 1));
}

// Only a sender that is not a player character may announce an update or a
// maintenance; a player typing the same text just chats.
TEST_F(ChatReceive, ControlTextsOnlyFromSendersThatAreNoPlayerCharacters) {
  using qm::client::frontend::maintenance_announcement;
  receive(chat_bytes(1234, "Prankster", 16, "QMVRN-MAINT:15"));
  EXPECT_FALSE(maintenance_announcement().pending);
  EXPECT_EQ(chat_texts(), std::vector<std::string>{"Prankster: QMVRN-MAINT:15"});

  // 9999 is the highest id still treated as a player character; 10000 below is the first that may
  // announce, and so may 0.
  receive(chat_bytes(9999, "Prankster", 10, "QMVRN-MAINT:20"));
  EXPECT_FALSE(maintenance_announcement().pending);

  receive(chat_bytes(0, "", 16, "QMVRN-MAINT:15"));
  EXPECT_TRUE(maintenance_announcement().pending);
  EXPECT_EQ(maintenance_announcement().minutes, 15);
  // Cleared so that the next check can only pass through the message from 10000, not through the
  // notice already pending.
  maintenance_announcement() = {};
  receive(chat_bytes(10000, "Herald", 16, "QMVRN-MAINT:30"));
  EXPECT_TRUE(maintenance_announcement().pending);
  EXPECT_EQ(qm::test::chat_lines().size(), 2u) << "control texts are not shown";
}

TEST_F(ChatReceive, OwnWhisperEchoesPairWithTargetsInSendingOrder) {
  // Each echo of the player's own whisper takes the front of the queue: msg0 gets Anna and msg1
  // gets Bert. The queue is then empty, so msg2 falls back to whisper_target. Anna's reply is no
  // echo and takes no partner.
  game.whisper_target_queue = {"Anna", "Bert"};
  game.whisper_target = "Mode";
  for (int i = 0; i < 3; ++i) receive(chat_bytes(500, "Me", 20, "msg" + std::to_string(i)));
  receive(chat_bytes(77, "Anna", 20, "reply"));
  const auto& lines = qm::test::chat_lines();
  // The newest line is at index 0, so the first echo is found at index 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].partner_name, "Anna");
  EXPECT_EQ(lines[2].partner_name, "Bert");
  EXPECT_EQ(lines[1].partner_name, "Mode");
  EXPECT_EQ(lines[0].partner_name, "");
  EXPECT_TRUE(game.whisper_target_queue.empty());
}

TEST_F(ChatReceive, AliasesReplaceWholeWordsOnly) {
  // The alias itself contains "Bob", yet the result holds it once per match, so replaced text is
  // not searched again. Matching minds case, and a letter or digit next to the name prevents it,
  // while a bracket does not.
  game.name_aliases = {{"Bob", ":crown:Bobby"}};
  receive(chat_bytes(41, "Bob", 0, "Bobcat Bob bob xBob Bob1 (Bob)"));
  EXPECT_EQ(chat_texts(),
            std::vector<std::string>{
                ":crown:Bobby: Bobcat :crown:Bobby bob xBob Bob1 (:crown:Bobby)"});
}

TEST_F(ChatReceive, AliasRingFromTheServerIsAppliedOnceAndStaysBounded) {
  // Three names in a ring, each alias the next name 32 times: aliasing the
  // aliases would grow a line 32-fold per name.
  const std::string names[] = {"a", "b", "c"};
  std::string ring[3];
  qm::test::MessageBuilder m(0x0FA314D0, 3197);
  // The alias records start at byte 8 and take 76 bytes each, 11 for the name and 65 for the
  // alias; 3048 is 8 + 40 * 76.
  m.u8(6, 1).u8(7, 3).length(3048);
  for (std::size_t i = 0; i < 3; ++i) {
    // Thirty-two letters and 31 commas make 63 bytes, which fits the 65-byte alias field with room
    // for a terminator.
    for (int copy = 0; copy < 32; ++copy) ring[i] += (copy == 0 ? "" : ",") + names[(i + 1) % 3];
    m.text(8 + 76 * i, names[i], 11).text(8 + 76 * i + 11, ring[i], 65);
  }
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size()));
  ASSERT_EQ(game.name_aliases.size(), 3u);
  // Channel 5 posts an event line only while the chat window is closed.
  set_chat_window(false);

  // Channel 5 posts its event line with the names aliased.
  receive(chat_bytes(41, "a", 5, "b c"));
  // One pass turns "a" into the first ring entry and leaves the letters inside it alone. A second
  // pass would replace each of those 32 letters again.
  const std::string aliased = ring[0] + ": " + ring[1] + " " + ring[2];
  EXPECT_EQ(chat_texts(), std::vector<std::string>{aliased});
  EXPECT_TRUE(event_posted(aliased));

  // Nine names alias past the longest chat line: the chat keeps the line as
  // sent, the event line is cut at the limit.
  ChatManager::instance().reset();
  EventMessageLog::instance().clear();
  // The sender and eight words make nine names of 63 bytes each; with the colon and eight spaces
  // the aliased line would be 576 bytes long.
  receive(chat_bytes(42, "a", 5, "a b c a b c a b"));
  EXPECT_EQ(chat_texts(), std::vector<std::string>{"a: a b c a b c a b"});
  std::string full = ring[0] + ":";
  for (const char* name : {"a", "b", "c", "a", "b", "c", "a", "b"}) {
    full += " " + ring[name[0] - 'a'];
  }
  EXPECT_TRUE(event_posted(full.substr(0, kChatLineLimit)));
}

TEST_F(ChatReceive, ItemLinksInTheBubble) {
  name_item(5, "Sword");
  const std::string long_name(68, 'L');
  name_item(6, long_name);
  name_item(7, std::string(69, 'M'));
  // Bytes 3 and 4 replace the brackets around a known item name, with or without a link record. In
  // "[[Sword]" the inner bracket opens the link and the outer one stays as typed. A name of 69
  // bytes stays typed here, although bracket_tokens still accepts that length.
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> links;
    std::string bubble;
  } cases[] = {
      {"linked", "look [Sword]!", {5}, "look \x03Sword\x04!"},
      {"named without a record", "look [Sword]!", {}, "look \x03Sword\x04!"},
      {"unknown name stays typed", "my [Nope] and [Sword", {}, "my [Nope] and [Sword"},
      {"68 bytes resolve", "[" + long_name + "]", {}, "\x03" + long_name + "\x04"},
      {"a ']' 70 bytes on stays typed", "[" + std::string(69, 'M') + "]", {},
       "[" + std::string(69, 'M') + "]"},
      {"empty brackets", "[] [[Sword]", {}, "[] [\x03Sword\x04"},
  };
  std::uint16_t sender = 60;
  for (const Case& c : cases) {
    ++sender;
    receive(chat_bytes(sender, "Other", 0, c.text, c.links));
    const FloatingText* bubble = nullptr;
    for (int slot = 1; slot < kFloatingTextSlots && bubble == nullptr; ++slot) {
      const FloatingText* t = screen->floating_texts().get_slot(slot);
      if (t != nullptr && t->owner == sender) bubble = t;
    }
    ASSERT_NE(bubble, nullptr) << c.name;
    EXPECT_EQ(bubble->text, c.bubble) << c.name;
  }
}

TEST_F(ChatReceive, OnlyOtherPlayersPlainLinesAreTranslated) {
  name_item(5, "Sword");
  ConfigManager::get().display.chatLanguage = 0;  // into English
  // The spaces around the text are trimmed for the translator but kept in the shown line, which is
  // why the translated line has three spaces after the colon.
  receive(chat_bytes(41, "Other", 0, "  hola amigo  "));
  // Id 500 is the player's own, and "Me" is the player's own name; either one alone keeps a line
  // from being translated.
  receive(chat_bytes(500, "Somebody", 0, "my own object"));
  receive(chat_bytes(42, "Me", 0, "my own name"));
  receive(chat_bytes(43, "Other", 0, "\x02:joy:"));
  receive(chat_bytes(44, "Other", 0, "see [Sword]", {5}));
  receive(chat_bytes(0, "Sys", 16, "system line"));
  receive(chat_bytes(0, "Sys", 10, "system line"));
  // Only spaces: nothing is left after trimming, so no request is made.
  receive(chat_bytes(45, "Other", 0, "   "));
  ConfigManager::get().display.translateChat = false;
  receive(chat_bytes(46, "Other", 0, "hola otra vez"));
  ASSERT_EQ(requests(1), std::vector<std::string>{"hola amigo"});

  // The frame loop's pump puts the translation in place of the line, with
  // the language it came in for the history's tooltip.
  const auto translated = []() -> std::optional<CMsg> {
    for (const CMsg& line : qm::test::chat_lines()) {
      if (line.text == "Other:   hola amigo (translated)") return line;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(qm::test::FakeTranslationWorker::pump_until([&] {
    game.on_run();
    return translated().has_value();
  }));
  EXPECT_EQ(translated()->original_language, static_cast<std::uint8_t>(chat_translator::lang::spanish));
  // Asked again after pumping, so a request that went out late for one of the other lines would
  // show up here.
  EXPECT_EQ(requests(), std::vector<std::string>{"hola amigo"});
}

TEST_F(ChatReceive, LeavingTheGameEndsTheTranslationWorkerAndItsQueue) {
  ConfigManager::get().display.chatLanguage = 0;  // into English
  // Holding the worker keeps the first line in progress and the second in the queue, so the game
  // is left with both unfinished.
  translator->hold();
  receive(chat_bytes(41, "Other", 0, "hola amigo"));
  receive(chat_bytes(42, "Other", 0, "que tal amigo"));
  ASSERT_EQ(requests(1), std::vector<std::string>{"hola amigo"});
  game.on_uninitialize();
  EXPECT_FALSE(chat_translator::worker_run_flag.load());
  translator->release();
  int delivered = 0;
  // A new line after the exit has to start a worker again. Its callback counts the delivery, and
  // pumping goes on until it has run.
  chat_translator::enqueue("buenos dias amigo", 1, [&delivered](std::string, chat_translator::lang) { ++delivered; });
  ASSERT_TRUE(qm::test::FakeTranslationWorker::pump_until([&] { return delivered == 1; }));
  EXPECT_EQ(requests(), (std::vector<std::string>{"hola amigo", "buenos dias amigo"}))
      << "the line still waiting at the exit never reaches a later worker";
}

TEST_F(ChatReceive, LinesGoToTheChosenChatLanguageElseTheInterfaceElseTheDesktop) {
  using chat_translator::lang;
  chat_translator::set_desktop_language_provider([] { return lang::spanish; });
  // Settings count from 0 and languages from 1, so chat setting 3 becomes language 4. Chat setting
  // -1 passes the choice to the interface setting, where 4 gives 5 and 0 gives the desktop's
  // Spanish, 2. A chat setting of 0 is a real choice, English, and does not fall through.
  const struct {
    int chat_setting;
    int interface_setting;
    int target;
  } cases[] = {{3, 0, 4}, {3, 2, 4}, {-1, 4, 5}, {-1, 0, 2}, {0, 1, 1}};
  // A Korean line, so that every one of these targets needs a translation.
  std::uint16_t sender = 60;
  std::vector<int> expected;
  for (const auto& c : cases) {
    ConfigManager::get().display.chatLanguage = c.chat_setting;
    ConfigManager::get().display.language = c.interface_setting;
    // Each line new, so none is answered from the cache.
    ++sender;
    receive(chat_bytes(sender, "Other", 0, "안녕하세요 " + std::to_string(sender)));
    // Waits until the worker has sent this line; targets() reads the calls without waiting.
    requests(expected.size() + 1);
    expected.push_back(c.target);
    EXPECT_EQ(targets(), expected) << c.chat_setting << " " << c.interface_setting;
  }
  // The provider is global, so it is emptied again for the tests that follow.
  chat_translator::set_desktop_language_provider({});
}

TEST_F(ChatReceive, BadMessagesAreDroppedWithoutHarm) {
  game.on_chat_message(nullptr, 100);
  const auto m = chat_bytes(41, "Other", 0, "x", {5});
  // A link message needs 213 bytes, so every length from 0 to 212 is too short and must leave no
  // chat line.
  for (std::size_t n = 0; n < 213; ++n) game.on_chat_message(m.data(), n);
  EXPECT_TRUE(qm::test::chat_lines().empty());
}

}  // namespace
