/*
 * Tests how name aliases are put into a line of text and how notices and late translations reach
 * the places where that text is shown. The first group calls the plain string functions; the rest
 * run on fixtures that share the process-wide event log, chat manager, translator hook and clock,
 * so these are reset around each test. The translation tests first lay down the untranslated line
 * with show_untranslated(), then call on_chat_translated() with the matching request and read the
 * result back. Aliases belong to the chat translation and the event lines, while recent-chat rows
 * and overhead text keep the real name.
 */
#include "client/core/event_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "client/translation/chat_translator.h"
#include "client/translation/translator_runtime.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/windows/fake_chat_font.h"
#include "tests/support/recording_backend.h"
#include "tests/support/chat_lines.h"

namespace {

// Rows with empty text are left out, so the size of the result counts filled rows only and tests
// need not know how many blank ones the list holds.
std::vector<std::string> texts(const EventMessageLog::List& list) {
  std::vector<std::string> out;
  for (const EventLine& line : list) {
    if (!line.text.empty()) out.push_back(line.text);
  }
  return out;
}

// Keeps blank lines, unlike the overload above, so positions in the result match those in the chat
// list.
std::vector<std::string> texts(const std::vector<CMsg>& lines) {
  std::vector<std::string> out;
  for (const CMsg& line : lines) out.push_back(line.text);
  return out;
}

// A name counts only when no ASCII letter or digit touches it on either side. In "BobBob Bob" the
// first Bob is followed by a letter, the second follows one, and only the third stands free,
// giving "BobBob Robert".
TEST(NameAliases, WholeWordsAreReplaced) {
  const NameAliasMap bob{{"Bob", "Robert"}};
  // The split literal in the non-ASCII case is needed: a hex escape takes in all hex digits that
  // follow, so without the break the B of "Bob" would become part of the escape.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"at the start", "Bob joined", "Robert joined"},
      {"longer name", "Bobby joined", "Bobby joined"},
      {"underscore is no letter", "Bob_2", "Robert_2"},
      {"three times", "Bob, Bob and Bob", "Robert, Robert and Robert"},
      {"alone", "Bob", "Robert"},
      {"at the end", "hi Bob", "hi Robert"},
      {"in brackets", "[Bob]", "[Robert]"},
      {"letter before", "xBob", "xBob"},
      {"digit before", "2Bob", "2Bob"},
      {"digit after", "Bob2", "Bob2"},
      {"twice joined", "BobBob", "BobBob"},
      {"joined then free", "BobBob Bob", "BobBob Robert"},
      {"case matters", "bob joined", "bob joined"},
      {"non-ASCII bytes are no letters", "\xC3\xA9" "Bob\xC3\xA9", "\xC3\xA9Robert\xC3\xA9"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(apply_name_aliases(c.text, bob), c.expected) << c.name;
}

TEST(NameAliases, SearchGoesOnAfterTheInsertedAlias) {
  EXPECT_EQ(apply_name_aliases("Bob and Bob", {{"Bob", "Bob Jr"}}), "Bob Jr and Bob Jr");
  EXPECT_EQ(apply_name_aliases("Bob and Bob", {{"Bob", "xBob"}}), "xBob and xBob");
  // The name stands whole inside its alias: searching inside it again would
  // never end.
  EXPECT_EQ(apply_name_aliases("Bob and Bob", {{"Bob", "Big Bob"}}), "Big Bob and Big Bob");
}

// An empty name would match at every position and an empty alias would erase the player's name, so
// such entries are skipped.
TEST(NameAliases, EmptyEntriesAndAnEmptyMapChangeNothing) {
  const struct {
    const char* name;
    NameAliasMap aliases;
  } cases[] = {
      {"empty map", {}},
      {"empty name", {{"", "Robert"}}},
      {"empty alias", {{"Bob", ""}}},
      {"other names", {{"Ann", "Anna"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_name_aliases("Bob joined", c.aliases), "Bob joined") << c.name;
  }
}

// `count` copies of `word` joined by `glue`.
std::string repeated(const std::string& word, std::size_t count, const char* glue) {
  std::string out;
  // The glue goes between copies only: repeated("a", 3, " ") gives "a a a", and a count of 0 gives
  // an empty string.
  for (std::size_t i = 0; i < count; ++i) out += (i == 0 ? "" : glue) + word;
  return out;
}

// Names are looked up in the source text alone, never in text already inserted, which is what lets
// two names be swapped. With the chain map "a aa aaaa" becomes "aa aaaa aaaaaaaa"; replacing one
// entry after another would turn all three words into the longest. At one position the longest
// name is taken, so "Bob Jr" becomes "Junior" and not "Robert Jr".
TEST(NameAliases, AnAliasIsNeverAliasedAgain) {
  const NameAliasMap chain{{"a", "aa"}, {"aa", "aaaa"}, {"aaaa", "aaaaaaaa"}};
  const struct {
    const char* name;
    NameAliasMap aliases;
    const char* text;
    const char* expected;
  } cases[] = {
      {"one alias names the next", {{"Ann", "Bob"}, {"Bob", "Cid"}}, "Ann and Bob", "Bob and Cid"},
      {"two names swapped", {{"Ann", "Bob"}, {"Bob", "Ann"}}, "Ann and Bob", "Bob and Ann"},
      {"chain", chain, "a", "aa"},
      {"chain, every link in the text", chain, "a aa aaaa", "aa aaaa aaaaaaaa"},
      {"alias holds another name", {{"Bob", "Ann Bob"}, {"Ann", "Cid"}}, "Bob", "Ann Bob"},
      {"longest name wins where names overlap",
       {{"Bob", "Robert"}, {"Bob Jr", "Junior"}},
       "Bob Jr and Bob",
       "Junior and Robert"},
      {"other text copied through",
       {{"Bob", "Robert"}},
       "\xC3\xA9 Bob, \xE2\x82\xAC" "5 (Bob)",
       "\xC3\xA9 Robert, \xE2\x82\xAC" "5 (Robert)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_name_aliases(c.text, c.aliases), c.expected) << c.name;
  }
}

// The result may be as long as kChatLineLimit or the source line, whichever is greater. In the
// last case both source and result are kChatLineLimit + 104 bytes: the alias adds three bytes at
// the front, so three are lost at the end.
TEST(NameAliases, AliasesNeverLengthenALinePastTheChatLineLimit) {
  // 21 signs of 3 bytes make 63 bytes. The cut case therefore expects 2 + 7 * 63 + 7 spaces + 20 *
  // 3 = 510 bytes, and one more whole sign would need 513.
  const std::string euros = repeated("\xE2\x82\xAC", 21, "");
  // 32 letters and 31 commas, 63 bytes in all. Nine of these with 8 spaces would make 575 bytes
  // uncut. None of the inserted text is the name "a", so only the length is tested.
  const std::string bees = repeated("b", 32, ",");
  const struct {
    const char* name;
    NameAliasMap aliases;
    std::string text;
    std::string expected;
  } cases[] = {
      {"many names", {{"a", bees}}, repeated("a", 9, " "),
       repeated(bees, 9, " ").substr(0, kChatLineLimit)},
      // The cut would fall inside the 8th alias's 21st euro sign.
      {"cut on a whole sequence", {{"a", euros}}, "x " + repeated("a", 9, " "),
       "x " + repeated(euros, 7, " ") + " " + repeated("\xE2\x82\xAC", 20, "")},
      {"exactly at the limit", {{"a", std::string(kChatLineLimit, 'z')}}, "a",
       std::string(kChatLineLimit, 'z')},
      {"a longer line without names stays whole", {{"Bob", "Robert"}},
       std::string(kChatLineLimit + 100, 'x'), std::string(kChatLineLimit + 100, 'x')},
      {"a longer line keeps its own length", {{"Bob", "Robert"}},
       "Bob " + std::string(kChatLineLimit + 100, 'x'),
       "Robert " + std::string(kChatLineLimit + 100 - 3, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_name_aliases(c.text, c.aliases), c.expected) << c.name;
  }
}

// Each colon switches between keeping and dropping, and the colons themselves go. In "a:b:c:D" the
// a is kept, b dropped, c kept and D dropped, as a stretch that is never closed runs to the end.
// Only ASCII letters are lowercased; the two bytes of the accented capital stay as they are.
TEST(NameAliases, NormalisedFormDropsColonStretchesAndLowercases) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Ab:red:Cd", "abcd"}, {"Ab:cd", "ab"},         {"ABC def", "abc def"},
      {"", ""},              {"::Xy", "xy"},          {":a:B:c:", "b"},
      {"a:b:c:D", "ac"},     {"\xC3\x89LAN", "\xC3\x89lan"}, {"Z9_Q", "z9_q"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_alias_text(c.text), c.expected) << c.text;
}

// Base for tests that need a game with one alias, Bob to Robert, and an empty chat and event log.
class EventLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time stands still at 5000 ms, so nothing in a test depends on how long it runs.
    qm::shared::set_time_ms_source([] { return 5000; });
    EventMessageLog::instance().clear();
    ChatManager::instance().reset();
    game.name_aliases = {{"Bob", "Robert"}};
  }
  void TearDown() override {
    EventMessageLog::instance().clear();
    ChatManager::instance().shutdown();
    // The hook is process-wide; left in place, it would translate notices in tests that run later.
    qm::shared::text::set_text_translator(nullptr);
    qm::shared::set_time_ms_source(nullptr);
  }

  EventMessageLog& log = EventMessageLog::instance();
  ChatManager& chat = ChatManager::instance();
  // Members are built in order and destroyed in reverse, so home exists before game is constructed
  // and until after game is gone.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// The caller's buffer must stay unchanged, since the same text is passed again further down. The
// colour code picks the list: 1 lands in first(), 44 in second(). Passing true as the last
// argument adds the line even when it repeats the previous one.
TEST_F(EventLines, AddEventMessageAliasesACopy) {
  char text[] = "Bob picked up a sword";
  game.add_event_message(text, 1, false);
  EXPECT_EQ(std::string(text), "Bob picked up a sword");
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Robert picked up a sword"});
  EXPECT_EQ(log.first().back().colour_code, 1);

  // The repeat test sees the aliased text.
  game.add_event_message(text, 1, false);
  EXPECT_EQ(texts(log.first()).size(), 1u);
  game.add_event_message(text, 1, true);
  EXPECT_EQ(texts(log.first()).size(), 2u);

  game.add_event_message("Bob left", 44, false);
  EXPECT_EQ(texts(log.second()), std::vector<std::string>{"Robert left"});

  // Null text is ignored even when the line is forced: the count stays at 2.
  game.add_event_message(nullptr, 1, true);
  EXPECT_EQ(texts(log.first()).size(), 2u);
}

const char* shout(const char* text) {
  // Static so that the returned pointer outlives the call. The next call overwrites the text, so a
  // caller must copy it before then.
  static std::string out;
  out = std::string("[ui] ") + text;
  return out.c_str();
}

// Null from the hook means there is no translation, and the notice is then shown in its source
// wording.
const char* nothing(const char*) { return nullptr; }

// The hook runs before aliasing. The chat shows "[ui] Bob's model is ready", while the event line
// reads "[ui] Robert's model is ready", because an apostrophe ends the name.
TEST_F(EventLines, SystemNoticeReachesChatAndEventLinesTranslated) {
  const struct {
    const char* name;
    qm::shared::text::TextTranslator hook;
    const char* shown;
  } cases[] = {
      {"translated", shout, "[ui] Bob's model is ready"},
      {"no translation", nothing, "Bob's model is ready"},
  };
  for (const auto& c : cases) {
    log.clear();
    chat.reset();
    qm::shared::text::set_text_translator(c.hook);
    post_system_notice(game, "Bob's model is ready");
    ASSERT_EQ(qm::test::chat_lines().size(), 1u) << c.name;
    EXPECT_EQ(qm::test::chat_lines().front().text, c.shown) << c.name;
    EXPECT_EQ(qm::test::chat_lines().front().value, 10) << c.name;
    const std::string aliased = apply_name_aliases(c.shown, game.name_aliases);
    EXPECT_EQ(texts(log.second()), std::vector<std::string>{aliased}) << c.name;
    EXPECT_EQ(log.second().back().colour_code, 10) << c.name;
  }
}

// The earlier message has colour 1 and sits in first(), while notices go to second(), so the
// single line found there can only be the notice.
TEST_F(EventLines, ForcedNoticeIsNotDroppedAsARepeat) {
  game.add_event_message("Translation model ready.", 1, false);
  post_system_notice(game, "Translation model ready.");
  EXPECT_EQ(texts(log.second()), std::vector<std::string>{"Translation model ready."});
}

// post_status() only hands over the text; one pass of on_run() delivers it to the chat with the
// real name and to the event lines with the alias.
TEST_F(EventLines, FrameLoopHandsTranslatorNoticesToTheNoticeCallback) {
  chat_translator::post_status("Bob: translator started");
  game.on_run();
  EXPECT_EQ(texts(qm::test::chat_lines()), std::vector<std::string>{"Bob: translator started"});
  EXPECT_EQ(texts(log.second()), std::vector<std::string>{"Robert: translator started"});
}

// A renderer that notes what the chat shows when a text batch begins and ends.
class BatchRenderer : public qm::test::RecordingRenderer {
 public:
  // Base classes are initialised before members, so the base receives the record before it is
  // moved into record_.
  explicit BatchRenderer(std::shared_ptr<qm::test::CallRecord> record)
      : RecordingRenderer(record), record_(std::move(record)) {}
  void text_batch_begin() override { record_->add("batch.begin"); }
  void text_batch_end() override { record_->add("batch.end"); }

 private:
  std::shared_ptr<qm::test::CallRecord> record_;
};

// Adds a request for one line by Bob, and helpers that set up the places a translation may have to
// update. Tests change single request fields before the call.
class ChatTranslated : public EventLines {
 protected:
  void SetUp() override {
    // Must come first: it clears the shared state and sets the alias that the expected texts rely
    // on.
    EventLines::SetUp();
    request.game = &game;
    // Ties the request to the chat line that show_untranslated() adds with the same id, between 6
    // and 8.
    request.line_id = 7;
    request.kind = 11;
    request.speaker_id = 42;
    request.overhead_slot = 3;
    request.speaker_name = "Bob";
    request.text = "hola Bob";
    // Put back in front of the translation. Together with the space after the colon this gives the
    // three spaces in "Robert:   hello Robert".
    request.leading_spaces = "  ";
    // Compared with what the slot shows now, so the overhead text is replaced only if it is still
    // this line.
    request.overhead_text = "  hola Bob";
    // Holds the real name although the log stores the aliased text; the aliases are applied before
    // the line is searched for.
    request.event_text = "Bob: hola Bob";
  }

  // The state the translated line left behind: the chat line, the event line
  // and, for a game screen, the recent-chat line and the overhead text.
  void show_untranslated(Screen_OnGame* screen) {
    // The neighbours show that only the line with the matching id changes. As the list runs newest
    // first, the line under test is at index 1.
    chat.add_line("older", 0, nullptr, 0, {}, 6);
    // Chat lines are stored with aliases already applied, so the helper writes Robert here and
    // leaves Bob to the calls that alias for themselves or keep the real name.
    chat.add_line("Robert: hola Robert", request.kind, nullptr, 0, {}, request.line_id);
    chat.add_line("newer", 0, nullptr, 0, {}, 8);
    game.add_event_message(request.event_text.c_str(), request.kind, false);
    // Tests that only look at the chat and event lines pass null.
    if (screen == nullptr) return;
    screen->guild_state.add_chat_line("Bob: hola Bob", request.kind);
    // A later line by someone else, so Bob's is at row 1 and a replacement that simply took the
    // newest row would be noticed.
    screen->guild_state.add_chat_line("Ann: hi", request.kind);
    FloatingText overhead;
    overhead.owner = request.speaker_id;
    overhead.text = request.overhead_text;
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_NE(screen->floating_texts().place_slot(request.overhead_slot, overhead), nullptr);
  }

  // May return null, so callers assert on the result before they use it.
  Screen_OnGame* enter_world() {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    return get_game_screen();
  }

  // Reads the recent chat backwards from the head: back 0 is the newest line. back must be smaller
  // than the ring size.
  static std::string row(const Screen_OnGame& screen, int back) {
    const GuildState& guild = screen.guild_state;
    const std::size_t ring = guild.chat_lines.size();
    // chat_head is the slot after the newest line. Adding ring before subtracting keeps the
    // unsigned sum from going below zero: with head 0 and back 0 the index is ring - 1, the last
    // slot.
    const std::size_t index = (static_cast<std::size_t>(guild.chat_head) + ring - 1 - back) % ring;
    return std::string(guild_field_text(guild.chat_lines[index].text));
  }

  TranslatedLineRequest request;
};

TEST_F(ChatTranslated, InTheWorldEveryPlaceShowsTheTranslation) {
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  show_untranslated(screen);

  // The last argument is the source language, which the chat line keeps next to its original text.
  on_chat_translated(request, "hello Bob", 2);

  EXPECT_EQ(texts(qm::test::chat_lines()),
            (std::vector<std::string>{"newer", "Robert:   hello Robert", "older"}));
  // Held in a local so that the reference taken from it stays valid for the checks below.
  const std::vector<CMsg> lines = qm::test::chat_lines();
  const CMsg& line = lines[1];
  EXPECT_EQ(line.original_text, "Robert: hola Robert");
  EXPECT_EQ(line.original_language, 2);
  EXPECT_TRUE(line.translated);
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Robert:   hello Robert"});
  // The screen's lists keep names unaliased.
  EXPECT_EQ(row(*screen, 0), "Ann: hi");
  EXPECT_EQ(row(*screen, 1), "Bob:   hello Bob");
  EXPECT_EQ(screen->floating_texts().get_slot(3)->text, "  hello Bob");
}

// Kinds 11, 13 and 15 are the ones with a recent-chat row to replace; 10 and 16 test the values
// just outside that range.
TEST_F(ChatTranslated, OnlyGroupKindsTouchTheRecentChat) {
  const struct {
    int kind;
    bool replaced;
  } cases[] = {{0, false}, {10, false}, {11, true}, {13, true}, {15, true}, {16, false}, {20, false}};
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  for (const auto& c : cases) {
    chat.reset();
    log.clear();
    // Lines, count and head are reset together, so each round fills the ring from the same
    // position and row 1 is Bob's line again.
    screen->guild_state.chat_lines = {};
    screen->guild_state.chat_count = 0;
    screen->guild_state.chat_head = 0;
    request.kind = static_cast<std::uint8_t>(c.kind);
    show_untranslated(screen);
    on_chat_translated(request, "hello Bob", 0);
    EXPECT_EQ(row(*screen, 1), c.replaced ? "Bob:   hello Bob" : "Bob: hola Bob") << c.kind;
    // The overhead text does not depend on the kind.
    EXPECT_EQ(screen->floating_texts().get_slot(3)->text, "  hello Bob") << c.kind;
  }
}

TEST_F(ChatTranslated, AfterLeavingTheWorldOnlyChatAndEventLinesChange) {
  // Built directly and never made current, so get_game_screen() stays null. The translation
  // reaches a screen only through that call, which is why this one keeps its old text.
  Screen_OnGame left_behind(&game);
  ASSERT_EQ(get_game_screen(), nullptr);
  show_untranslated(&left_behind);

  on_chat_translated(request, "hello Bob", 2);

  EXPECT_EQ(qm::test::chat_lines()[1].text, "Robert:   hello Robert");
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Robert:   hello Robert"});
  EXPECT_EQ(row(left_behind, 1), "Bob: hola Bob");
  EXPECT_EQ(left_behind.floating_texts().get_slot(3)->text, "  hola Bob");
}

// The text is replaced only when the slot is in range, in use, owned by the speaker and still
// shows the requested line. Slot 0 stands for no overhead text. Each row but the first breaks one
// of these conditions.
TEST_F(ChatTranslated, OverheadTextThatChangedIsLeftAlone) {
  const struct {
    const char* name;
    bool used;
    std::int32_t owner;
    const char* text;
    std::int32_t slot;
    const char* expected;
  } cases[] = {
      {"still shown", true, 42, "  hola Bob", 3, "  hello Bob"},
      {"speaker said more", true, 42, "  adios", 3, "  adios"},
      {"slot now another's", true, 43, "  hola Bob", 3, "  hola Bob"},
      {"slot freed", false, 42, "  hola Bob", 3, "  hola Bob"},
      {"no slot", true, 42, "  hola Bob", 0, "  hola Bob"},
      {"slot out of range", true, 42, "  hola Bob", 500, "  hola Bob"},
      {"negative slot", true, 42, "  hola Bob", -1, "  hola Bob"},
  };
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  // This local hides the texts() helpers for the rest of the test.
  FloatingTextList& texts = screen->floating_texts();
  for (const auto& c : cases) {
    FloatingText record;
    record.owner = c.owner;
    record.text = c.text;
    // Always slot 3, even when the request names another one, so a write that strayed into it
    // would show up.
    FloatingText* slot = texts.place_slot(3, record);
    ASSERT_NE(slot, nullptr);
    // Freed after it was filled, as when the text ends while the translation is still under way.
    if (!c.used) texts.remove_slot(3);
    request.overhead_slot = c.slot;
    on_chat_translated(request, "hello Bob", 0);
    if (c.used) {
      EXPECT_EQ(slot->text, c.expected) << c.name;
    } else {
      EXPECT_FALSE(texts.is_used(3)) << c.name << ": a freed slot is not filled again";
    }
  }
}

// An empty result counts as no translation: the old text stays everywhere and the line is not
// marked as translated.
TEST_F(ChatTranslated, EmptyTranslationChangesNothing) {
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  show_untranslated(screen);
  on_chat_translated(request, "", 2);
  EXPECT_EQ(qm::test::chat_lines()[1].text, "Robert: hola Robert");
  EXPECT_FALSE(qm::test::chat_lines()[1].translated);
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Robert: hola Robert"});
  EXPECT_EQ(row(*screen, 1), "Bob: hola Bob");
  EXPECT_EQ(screen->floating_texts().get_slot(3)->text, "  hola Bob");
}

TEST_F(ChatTranslated, NoEventTextLeavesTheEventLines) {
  show_untranslated(nullptr);
  // Without event text there is no event line to look for, so the log keeps the old wording while
  // the chat line is still replaced.
  request.event_text.clear();
  on_chat_translated(request, "hello Bob", 0);
  EXPECT_EQ(qm::test::chat_lines()[1].text, "Robert:   hello Robert");
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Robert: hola Robert"});
}

TEST_F(ChatTranslated, RecentChatLineIsCutOnASequenceBoundary) {
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  // Two leading spaces would move the euro sign from offset 126 to 128, and the cut would no
  // longer fall inside it.
  request.leading_spaces.clear();
  request.text = std::string(150, 'h');
  // At 155 bytes this is longer than a row can hold, so the row to replace has to be recognised
  // from its cut form.
  screen->guild_state.add_chat_line("Bob: " + request.text, request.kind);
  // "Bob: " and 121 bytes, then a euro sign across byte 127.
  const std::string translated = std::string(121, 'x') + "\xE2\x82\xAC" + "more";
  on_chat_translated(request, translated, 0);
  // 126 bytes remain: the euro sign would need bytes 126 to 128, so it is dropped whole.
  EXPECT_EQ(row(*screen, 0), "Bob: " + std::string(121, 'x'));
}

TEST_F(ChatTranslated, ChatLineIsReplacedInsideATextBatch) {
  auto record = std::make_shared<qm::test::CallRecord>();
  // Runs for each recorded call and stores its result as that call's state. The size check covers
  // calls made before a second chat line exists.
  record->set_probe([this] { return qm::test::chat_lines().size() > 1 ? qm::test::chat_lines()[1].text : ""; });
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<BatchRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  show_untranslated(nullptr);

  on_chat_translated(request, "hello Bob", 0);

  // The test holds its own reference to the record, so the calls can still be read once the
  // renderer is gone.
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
  const qm::test::CallRecord::Call* begin = record->find("batch.begin");
  const qm::test::CallRecord::Call* end = record->find("batch.end");
  ASSERT_NE(begin, nullptr);
  ASSERT_NE(end, nullptr);
  // Old text at the start and new text at the end prove that the line was replaced between the two
  // calls.
  EXPECT_EQ(begin->state, "Robert: hola Robert");
  EXPECT_EQ(end->state, "Robert:   hello Robert");
}

TEST_F(ChatTranslated, TranslationWiderThanTheChatIsWrapped) {
  // 6 pixels a byte: 39 bytes fit beside the time stamp.
  qm::test::FakeChatFont font{6};
  // The font is local to this test, so the previous renderer is kept and put back at the end.
  qm::shared::text::ITextRenderer* saved = qm::shared::text::get_text_renderer(3);
  qm::shared::text::set_text_renderer(3, &font);
  // "Robert: ", two spaces and 29 letters make exactly 39 bytes and stay on one line. The wide
  // case would need 8 + 2 + 20 + 1 + 20 = 51, so it breaks at the space; wrapping drops the
  // leading spaces and indents the second piece by three.
  const struct {
    const char* name;
    std::string translated;
    std::vector<std::string> pieces;
  } cases[] = {
      {"fits, spaces kept", "hello  there", {"Robert:   hello  there"}},
      {"exactly fits", std::string(29, 'a'), {"Robert:   " + std::string(29, 'a')}},
      {"too wide",
       std::string(20, 'a') + " " + std::string(20, 'b'),
       {"Robert: " + std::string(20, 'a'), "   " + std::string(20, 'b')}},
  };
  for (const auto& c : cases) {
    chat.reset();
    log.clear();
    show_untranslated(nullptr);
    on_chat_translated(request, c.translated, 1);
    std::vector<std::string> shown = texts(qm::test::chat_lines());
    // The two extra lines are "older" and "newer", which the reversed range below leaves out at
    // either end.
    ASSERT_EQ(shown.size(), c.pieces.size() + 2) << c.name;
    // Newest first: the pieces read bottom to top between the other lines.
    std::vector<std::string> pieces(shown.rbegin() + 1, shown.rend() - 1);
    EXPECT_EQ(pieces, c.pieces) << c.name;
    // Index 1 is the last piece of a wrapped line, so the mark is not limited to the first one.
    EXPECT_TRUE(qm::test::chat_lines()[1].translated) << c.name;
  }
  qm::shared::text::set_text_renderer(3, saved);
}

TEST_F(ChatTranslated, RequestWithoutGameStillShowsTheTranslation) {
  show_untranslated(nullptr);
  request.game = nullptr;
  // Without a game the event text cannot be aliased before the search, so it must already match
  // what the log holds.
  request.event_text = "Robert: hola Robert";
  on_chat_translated(request, "hello Bob", 0);
  // No alias map to apply: the chat line keeps the speaker's own name.
  EXPECT_EQ(qm::test::chat_lines()[1].text, "Bob:   hello Bob");
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Bob:   hello Bob"});
}

}  // namespace
