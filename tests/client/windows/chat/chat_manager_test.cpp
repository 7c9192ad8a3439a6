/*
 * Checks the part of the chat that lives in memory: how ChatManager sorts lines into tabs, counts
 * unread ones, swaps a line for its translation and remembers whisper and ignored names, and how
 * text is given a font, measured and wrapped. A line added to a channel is stored once in that
 * channel's tab and once in All, and lines are numbered from the newest. The manager and the font
 * table are shared by the whole program, so the fixtures reset the one and restore the other.
 * Wrapping is first tested with a plain measuring function, then through fake fonts.
 */
#include "client/windows/chat/chat_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/render/text/font_table.h"
#include "client/windows/chat/chat_font.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/windows/fake_chat_font.h"
#include "tests/support/chat_lines.h"

namespace {

using qm::shared::text::ITextRenderer;

using FakeFont = qm::test::FakeChatFont;

// Counts bytes, not characters, so widths in the wrap cases follow directly from the string
// lengths.
int six_per_byte(std::string_view text) { return static_cast<int>(text.size()) * 6; }


TEST(ChatWrap, SplitsAtSpacesBesideTheTimeStamp) {
  // 267 - 5 * 6 leaves 237 pixels: 39 bytes a line.
  const std::string w38(38, 'a');
  const std::string w39(39, 'b');
  const std::string w60(60, 'c');
  // At 39 bytes a line, 19 + 1 + 19 = 39 still fits, while 19 + 1 + 20 = 40 moves the second word
  // down. Continuation lines begin with three spaces. A word is never cut: the 60-byte one takes
  // 360 pixels and stays whole, on a line of its own. Empty text and bare spaces give no lines at
  // all, not one empty line.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"only spaces", "     ", {}},
      {"one short", "hello", {"hello"}},
      {"repeated spaces close up", "hello  world", {"hello world"}},
      {"leading and trailing spaces", "  hello world  ", {"hello world"}},
      {"one word wider than the chat", w60, {w60}},
      {"exactly full", std::string(19, 'x') + " " + std::string(19, 'y'),
       {std::string(19, 'x') + " " + std::string(19, 'y')}},
      {"one byte over", std::string(19, 'x') + " " + std::string(20, 'y'),
       {std::string(19, 'x'), "   " + std::string(20, 'y')}},
      {"long word after a short one", "hi " + w60, {"hi", "   " + w60}},
      {"three lines", w38 + " " + w39 + " z", {w38, "   " + w39, "   z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_chat_text(c.text, six_per_byte), c.lines) << c.name;
  }
}

class ChatLines : public ::testing::Test {
 protected:
  void SetUp() override {
    chat.reset();
    chat.active_tab = ChatManager::kAllTab;
  }
  void TearDown() override { chat.shutdown(); }
  // The default id 0 means that the line has none, so replace_line() can never find it.
  void add(const std::string& text, int kind, std::int32_t id = 0) {
    chat.add_line(text, kind, nullptr, 0, {}, id);
  }
  ChatManager& chat = ChatManager::instance();
};

TEST(ChatTabs, KindsLandInTheirTabs) {
  const struct {
    int kind;
    int tab;
  } cases[] = {{2, 0},  {21, 0}, {0, 1},  {3, 1},  {1, 2},  {11, 2},  {15, 2}, {4, 3},
               {20, 4}, {5, 5},  {10, 6}, {16, 6}, {6, 6},  {255, 6}, {0x102, 0}};
  // Only the low byte decides, so 0x102 is kind 2 and goes to tab 0. Kind 255 shows where an
  // unusual value ends up, in tab 6.
  for (const auto& c : cases) EXPECT_EQ(chat_tab_for_type(c.kind), c.tab) << c.kind;
  EXPECT_STREQ(chat_tab_name(0), "Global");
  EXPECT_STREQ(chat_tab_name(7), "All");
  EXPECT_STREQ(chat_tab_name(8), "?");
  EXPECT_STREQ(chat_size_name(2), "x3");
  EXPECT_STREQ(chat_size_name(3), "?");
  EXPECT_EQ(chat_rows_for_size(0), 6);
  EXPECT_EQ(chat_rows_for_size(2), 14);
  // A size out of range gets the rows of size 0, whereas the name functions answer "?".
  EXPECT_EQ(chat_rows_for_size(-1), 6);
}

TEST_F(ChatLines, EveryLineAlsoShowsInAll) {
  add("hello", 2, 5);
  ASSERT_EQ(chat.line_count(0), 1);
  ASSERT_EQ(chat.line_count(7), 1);
  for (const int tab : {0, 7}) {
    const CMsg* line = chat.line(tab, 0);
    EXPECT_EQ(line->text, "hello");
    EXPECT_EQ(line->type, 1);
    // value carries the kind the line was added with, and line_id the id that later finds it for a
    // translation.
    EXPECT_EQ(line->value, 2);
    EXPECT_EQ(line->line_id, 5);
    EXPECT_GE(line->clock_minutes, 0);
  }
  EXPECT_NE(chat.line(0, 0), chat.line(7, 0)) << "two records, one per tab";
  // Kind 10 sent through add_line() shows in All as well, unlike the same tab's lines from
  // add_system_line().
  add("notice", 10);
  EXPECT_EQ(chat.line_count(6), 1);
  EXPECT_EQ(chat.line_count(7), 2);
}

TEST_F(ChatLines, TheTwoHundredAndFirstLineDropsTheOldest) {
  for (int i = 1; i <= 201; ++i) add("line " + std::to_string(i), 0x102, i);
  ASSERT_EQ(chat.line_count(0), ChatManager::kTabLines);
  EXPECT_EQ(chat.line(0, 0)->text, "line 201");
  EXPECT_EQ(chat.line(0, 199)->text, "line 2");
  EXPECT_EQ(chat.line(0, 200), nullptr);
  // Only the low byte of the kind counts.
  EXPECT_EQ(chat.line(0, 0)->value, 2);
}

TEST_F(ChatLines, UnreadCountsOnlyTheTabNotShown) {
  // All is the active tab, so the player can already see this line there, yet its own tab still
  // counts it as unread.
  add("Ann: hi guild", 1);
  EXPECT_EQ(chat.unread_count(2), 1);
  EXPECT_EQ(chat.unread_count(7), 0);
  chat.set_active_tab(2);
  EXPECT_EQ(chat.unread_count(2), 0);
  add("Ann: again", 1);
  EXPECT_EQ(chat.unread_count(2), 0);
  EXPECT_EQ(chat.unread_count(7), 0) << "All never counts unread";
  add("Bo: in town", 0);
  EXPECT_EQ(chat.unread_count(1), 1);

  // A tab number out of range is stored as given. It clears no other tab's count, and reading it
  // gives null or 0.
  chat.set_active_tab(9);
  EXPECT_EQ(chat.active_tab, 9);
  EXPECT_EQ(chat.unread_count(1), 1);
  EXPECT_EQ(chat.line(9, 0), nullptr);
  EXPECT_EQ(chat.line_count(9), 0);
  EXPECT_EQ(chat.unread_count(9), 0);
  EXPECT_EQ(chat.line(-1, 0), nullptr);
}

TEST_F(ChatLines, SystemAndVoiceLinesPickTheirTabs) {
  chat.add_system_line("server restarts soon");
  // An empty text adds nothing, so the count below is 1 and not 2.
  chat.add_system_line("");
  EXPECT_EQ(chat.line_count(6), 1);
  EXPECT_EQ(chat.line_count(7), 0);
  EXPECT_EQ(chat.unread_count(6), 1);

  chat.add_voice_line("Ann: (voice 3s)", 1, 44, true, false);
  chat.add_voice_line("Bo: (voice 2s)", 4, 45, false, false);
  // Has the same kind 4 as the note before and differs in the last argument. Tab 3 holds only one
  // of the two, so that argument decides the tab and not the kind alone.
  chat.add_voice_line("Cy: (voice 1s)", 4, 46, false, true);
  EXPECT_EQ(chat.line_count(7), 3);
  EXPECT_EQ(chat.line_count(2), 1);
  EXPECT_EQ(chat.line_count(3), 1);
  EXPECT_EQ(chat.line(2, 0)->voice_note_id, 44);
  EXPECT_EQ(chat.line(7, 0)->voice_note_id, 46);
}

TEST_F(ChatLines, AttachmentsAndPartnerTravelWithTheLine) {
  ChatLineAttachment links[6];
  // The ids run from 100 to 105, so each slot can be recognised: index 4 must hold 104. The All
  // tab has a record of its own, which must carry the links too.
  for (int i = 0; i < 6; ++i) links[i].item_id = static_cast<std::uint16_t>(100 + i);
  chat.add_line("Me: see [Sword]", 20, links, 6, "Ann", 9);
  const CMsg* line = chat.line(4, 0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->partner_name, "Ann");
  EXPECT_EQ(line->attachments[4].item_id, 104);
  EXPECT_EQ(chat.line(7, 0)->attachments[0].item_id, 100);
}

TEST_F(ChatLines, ReusedRecordsStartFresh) {
  for (int i = 0; i < ChatManager::kTabLines; ++i) chat.add_line("Me: x", 20, nullptr, 0, "Ann", 3);
  // All 200 lines share id 3, so they shrink to one translated line and the other records are
  // freed. The 200 plain lines that follow push that one out too, and no partner, original text or
  // translated mark may remain in a record used again.
  chat.replace_line(3, {"translated"}, "x", 4);
  for (int i = 0; i < ChatManager::kTabLines; ++i) add("plain", 20);
  const CMsg* line = chat.line(4, 0);
  EXPECT_TRUE(line->partner_name.empty());
  EXPECT_TRUE(line->original_text.empty());
  EXPECT_FALSE(line->translated);
  EXPECT_EQ(line->voice_note_id, -1);
}

TEST_F(ChatLines, ReplaceLinePutsThePiecesInEveryTabThatHeldTheLine) {
  add("older", 1, 3);
  add("Bob: hola amigos", 1, 7);
  add("between", 1, 4);
  add("Bob: hola amigos", 1, 7);
  add("newest", 0, 5);

  // Newest first, All holds newest, hola, between, hola, older. The pieces go where the newer copy
  // stood and the older copy is removed. The second piece is the later line, so it has the lower
  // index.
  ASSERT_TRUE(chat.replace_line(7, {"Bob: hello", "   friends"}, "Bob: hola amigos", 3));
  for (const int tab : {7, 2}) {
    std::vector<std::string> shown;
    for (int i = 0; i < chat.line_count(tab); ++i) shown.push_back(chat.line(tab, i)->text);
    std::vector<std::string> expected{"   friends", "Bob: hello", "between", "older"};
    if (tab == 7) expected.insert(expected.begin(), "newest");
    EXPECT_EQ(shown, expected) << tab;
    // "newest" is of kind 0 and never entered tab 2, so the pieces start at index 1 in All but at
    // 0 there.
    const int at = tab == 7 ? 1 : 0;
    const CMsg* second = chat.line(tab, at);
    const CMsg* first = chat.line(tab, at + 1);
    // Only the last piece is marked translated, while the original text and language are on both.
    EXPECT_TRUE(second->translated) << tab;
    EXPECT_FALSE(first->translated) << tab;
    for (const CMsg* piece : {first, second}) {
      EXPECT_EQ(piece->line_id, 7);
      EXPECT_EQ(piece->value, 1);
      EXPECT_EQ(piece->original_text, "Bob: hola amigos");
      EXPECT_EQ(piece->original_language, 3);
    }
  }
}

TEST_F(ChatLines, ReplaceLineLeavesEverythingWhenItCannotApply) {
  add("system", 10);
  add("Bob: hola", 0, 7);
  // Taken once before the loop: each refused call must leave the tab exactly as it was, not merely
  // return false.
  const std::vector<std::string> before = qm::test::chat_texts();
  const struct {
    const char* name;
    std::int32_t id;
    std::vector<std::string> pieces;
  } cases[] = {
      {"line id 0", 0, {"x"}},
      {"no pieces", 7, {}},
      {"unknown id", 8, {"x"}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(chat.replace_line(c.id, c.pieces, "orig", 1)) << c.name;
    EXPECT_EQ(qm::test::chat_texts(), before) << c.name;
  }
}

TEST_F(ChatLines, ReplaceLineKeepsAtMostTwoHundred) {
  for (int i = 1; i <= 200; ++i) add("line", 0, i);
  // One line becomes three, which makes 202. The two oldest, ids 1 and 2, drop out, so the last
  // index holds id 3.
  ASSERT_TRUE(chat.replace_line(200, {"a", "b", "c"}, "line", 0));
  ASSERT_EQ(chat.line_count(7), ChatManager::kTabLines);
  EXPECT_EQ(chat.line(7, 0)->text, "c");
  EXPECT_EQ(chat.line(7, 2)->text, "a");
  EXPECT_EQ(chat.line(7, 199)->line_id, 3);
}

TEST_F(ChatLines, RemoveConversationKeepsLongerNames) {
  // Found by its partner name, as the text begins with "Me". The next line has no partner and is
  // found by "Bob" followed directly by a colon, which "Bobby:" does not match.
  chat.add_line("Me: hi", 20, nullptr, 0, "Bob", 0);
  add("Bob: hello", 20);
  add("Bobby: not him", 20);
  add("Ann: other", 20);
  chat.remove_conversation("Bob");
  EXPECT_EQ(qm::test::chat_texts(4), (std::vector<std::string>{"Ann: other", "Bobby: not him"}));
  EXPECT_EQ(qm::test::chat_texts(7), (std::vector<std::string>{"Ann: other", "Bobby: not him"}));
  // An empty name removes nothing; it must not match the lines that have no partner.
  chat.remove_conversation("");
  EXPECT_EQ(chat.line_count(4), 2);
}

TEST_F(ChatLines, LineIdsSkipZero) {
  chat.line_id_counter = 0;
  EXPECT_EQ(chat.next_line_id(), 1);
  // One step from -1 would be 0, the value that stands for no id, so the counter goes on to 1.
  // Negative ids are valid and do occur after a wrap.
  chat.line_id_counter = -1;
  EXPECT_EQ(chat.next_line_id(), 1);
  chat.line_id_counter = 2147483647;
  EXPECT_LT(chat.next_line_id(), 0) << "past the largest id the counter wraps";
}

TEST_F(ChatLines, WhisperNamesCycleThroughTheFilledOnes) {
  EXPECT_EQ(chat.whisper_cursor, ChatManager::kWhisperNames) << "none picked after start";
  // New names go in at the front, so the last one added is at index 0 and the cursor is set on it.
  for (const char* name : {"Cy", "Bo", "Ann"}) chat.add_whisper_name(name);
  EXPECT_EQ(chat.whisper_cursor, 0);
  EXPECT_STREQ(chat.whisper_name(0), "Ann");
  std::vector<int> visited;
  for (int i = 0; i < 3; ++i) {
    chat.whisper_next();
    visited.push_back(chat.whisper_cursor);
  }
  // Slots 3 and 4 are empty here, so the step after 2 returns to 0.
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0}));
  chat.whisper_prev();
  EXPECT_EQ(chat.whisper_cursor, 2) << "below 0 goes to the last filled";
  chat.add_whisper_name("Ann");
  EXPECT_STREQ(chat.whisper_name(1), "Ann") << "a name already there is added again";
  // Before this the list is Ann, Ann, Bo, Cy. Four more names leave N3, N2, N1, N0 and the newer
  // Ann, and the other three fall off the end.
  for (int i = 0; i < 4; ++i) chat.add_whisper_name("N" + std::to_string(i));
  EXPECT_STREQ(chat.whisper_name(3), "N0");
  EXPECT_STREQ(chat.whisper_name(4), "Ann") << "the oldest of five";
  EXPECT_EQ(chat.whisper_name(5), nullptr);
  chat.clear_whisper_names();
  EXPECT_EQ(chat.whisper_name(0), nullptr);
}

TEST_F(ChatLines, TypingNoticeAndIgnoreList) {
  chat.set_typing("", 5000);
  EXPECT_TRUE(chat.typing_name.empty());
  chat.set_typing("Ann", 5000);
  // A notice is cleared only by the name it was set for, so another player's message does not end
  // Ann's.
  chat.clear_typing("Bo");
  EXPECT_EQ(chat.typing_name, "Ann");
  chat.clear_typing("Ann");
  EXPECT_TRUE(chat.typing_name.empty());
  EXPECT_EQ(chat.typing_until, 0u);

  chat.add_ignored("Pest");
  chat.add_ignored("Pest");
  // Neither the repeated name nor the empty one is stored, and the empty name never counts as
  // ignored.
  chat.add_ignored("");
  EXPECT_EQ(chat.ignored(), std::vector<std::string>{"Pest"});
  EXPECT_TRUE(chat.is_ignored("Pest"));
  EXPECT_FALSE(chat.is_ignored("pest")) << "case matters";
  EXPECT_FALSE(chat.is_ignored(""));
  chat.remove_ignored("Pest");
  EXPECT_FALSE(chat.is_ignored("Pest"));
}

// The chat measures with the numbered font 4 and the chat size, or the
// default font one size larger.
class ChatFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font table holds plain pointers to fonts owned elsewhere. The real ones are remembered
    // here and put back in TearDown, before the fake fonts are destroyed, or the table would point
    // at dead objects. Slot 3 belongs to font number 4, as slots count from 0.
    saved_default = qm::shared::text::get_default_text_renderer();
    saved_chat = qm::shared::text::get_text_renderer(3);
    qm::shared::text::set_default_text_renderer(&default_font);
    qm::shared::text::set_text_renderer(3, &chat_font);
    ChatManager::instance().reset();
  }
  void TearDown() override {
    qm::shared::text::set_default_text_renderer(saved_default);
    qm::shared::text::set_text_renderer(3, saved_chat);
    ChatManager::instance().shutdown();
  }

  qm::test::SettingsTestHome home;
  FakeFont default_font{7};
  FakeFont chat_font{6};
  ITextRenderer* saved_default = nullptr;
  ITextRenderer* saved_chat = nullptr;
};

TEST_F(ChatFont, FontFollowsTheCharactersOfTheText) {
  // The answer is -4 for the chat font and 0 for the default one. The limits are exact: C9 8F
  // decodes to U+024F and stays, C9 90 to U+0250 and switches. One such character is enough to
  // switch the whole text. A cut-off sequence is judged by its bits so far: E4 alone gives 4,
  // while EA B0 gives 0x2B0, which is past 0x24F.
  const struct {
    const char* name;
    const char* text;
    int font;
  } cases[] = {
      {"plain", "hello", -4},
      {"empty", "", -4},
      {"latin accents", "caf\xC3\xA9 \xC3\xBF", -4},
      {"latin extended up to U+024F", "\xC9\x8F", -4},
      {"U+0250", "\xC9\x90", 0},
      {"em dash", "a \xE2\x80\x94 b", -4},
      {"U+2070 past punctuation", "\xE2\x81\xB0", 0},
      {"korean", "hi \xEA\xB0\x80", 0},
      {"chinese", "\xE4\xB8\xAD", 0},
      {"emoji", "\xF0\x9F\x98\x80", 0},
      // Cut off at the end: the bits read so far decide.
      {"truncated sequence", "\xE4", -4},
      {"truncated korean lead", "\xEA\xB0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_font_for_text(c.text), c.font) << c.name;

  // The chat font has to be both present and loaded; when either fails, even plain text uses the
  // default font.
  chat_font.loaded = false;
  EXPECT_EQ(chat_font_for_text("hello"), 0);
  qm::shared::text::set_text_renderer(3, nullptr);
  EXPECT_EQ(chat_font_for_text("hello"), 0);
}

TEST_F(ChatFont, WidthUsesTheChatSize) {
  // Three bytes at 6 pixels give 18. The Chinese character is also three bytes but goes to the
  // default font at 7 each, giving 21, and is measured at size 12 instead of 11.
  EXPECT_EQ(chat_text_width("abc"), 18);
  EXPECT_EQ(chat_font.sizes, std::vector<int>{11});
  EXPECT_EQ(chat_text_width("\xE4\xB8\xAD"), 21);
  EXPECT_EQ(default_font.sizes, std::vector<int>{12});
}

TEST_F(ChatFont, WrappedLineAddsSystemLinesAtTheChatWidth) {
  ChatManager& chat = ChatManager::instance();
  // The same 39-byte limit as with the plain measuring function: 19 + 1 + 20 is one byte too many,
  // so the line breaks there, and " z" still fits after the second word. The newest line is listed
  // first, so the continuation comes before the beginning.
  chat.add_wrapped_line(std::string(19, 'x') + " " + std::string(20, 'y') + " z");
  EXPECT_EQ(qm::test::chat_texts(),
            (std::vector<std::string>{"   " + std::string(20, 'y') + " z", std::string(19, 'x')}));
  for (const CMsg& line : qm::test::chat_lines()) {
    EXPECT_EQ(line.value, 10);
    EXPECT_EQ(line.line_id, 0);
  }
  EXPECT_EQ(chat.line_count(6), 2);
  // Empty text wraps to no lines, so no blank line is added.
  chat.add_wrapped_line("");
  EXPECT_EQ(chat.line_count(7), 2);
}

TEST(ChatFontWithoutRenderer, EverythingFitsOneLine) {
  ITextRenderer* saved_default = qm::shared::text::get_default_text_renderer();
  ITextRenderer* saved_chat = qm::shared::text::get_text_renderer(3);
  qm::shared::text::set_default_text_renderer(nullptr);
  qm::shared::text::set_text_renderer(3, nullptr);
  // 601 bytes would need two lines with any real font. Without one every width is 0, so nothing is
  // too wide and the text comes back whole.
  const std::string text = std::string(300, 'a') + " " + std::string(300, 'b');
  EXPECT_EQ(chat_text_width(text), 0);
  EXPECT_EQ(wrap_chat_text(text), std::vector<std::string>{text});
  // This test has no fixture, so it restores the table itself. The checks above do not return
  // early, so these lines also run after a failure.
  qm::shared::text::set_default_text_renderer(saved_default);
  qm::shared::text::set_text_renderer(3, saved_chat);
}

}  // namespace
