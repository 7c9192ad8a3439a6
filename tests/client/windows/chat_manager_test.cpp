/*
 * Checks how chat text becomes stored lines: its characters choose a font, the font gives a width,
 * wrapping cuts the text into pieces by that width, and ChatManager keeps the pieces newest first
 * in a capped list. The manager is a single shared instance and the renderers sit in global slots,
 * so the fixtures reset the one and put back the other around each test. Fake measures charge a
 * fixed width per byte, which lets the expected breaks be counted by hand.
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

namespace {

using qm::shared::text::ITextRenderer;

using FakeFont = qm::test::FakeChatFont;

int six_per_byte(std::string_view text) { return static_cast<int>(text.size()) * 6; }

std::vector<std::string> texts(const std::deque<ChatLine>& lines) {
  std::vector<std::string> out;
  for (const ChatLine& line : lines) out.push_back(line.text);
  return out;
}

TEST(ChatWrap, SplitsAtSpacesBesideTheTimeStamp) {
  // 267 - 5 * 6 leaves 237 pixels: 39 bytes a line.
  const std::string w38(38, 'a');
  const std::string w39(39, 'b');
  const std::string w60(60, 'c');
  // Pieces after the first start with three spaces. 19 + 1 + 19 bytes is 234 px and fits in 237,
  // while one more byte makes 240 and breaks at the space. A word too wide for a line is kept
  // whole, not split.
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
  void SetUp() override { chat.reset(); }
  void TearDown() override { chat.shutdown(); }
  ChatManager& chat = ChatManager::instance();
};

TEST_F(ChatLines, NewestFirstAndAtMostTwoHundred) {
  for (int i = 1; i <= 201; ++i) chat.add_line("line " + std::to_string(i), 0x102, i);
  ASSERT_EQ(chat.lines().size(), ChatManager::kMaxLines);
  EXPECT_EQ(chat.lines().front().text, "line 201");
  EXPECT_EQ(chat.lines().back().text, "line 2");
  // Only the low byte of the kind counts.
  EXPECT_EQ(chat.lines().front().kind, 2);
}

TEST_F(ChatLines, ReplaceLinePutsThePiecesInPlaceOfTheLine) {
  chat.add_line("older", 0, 3);
  chat.add_line("Bob: first piece", 11, 7);
  chat.add_line("   second piece", 11, 7);
  chat.add_line("between", 0, 4);
  chat.add_line("Bob: repeated", 11, 7);
  chat.add_line("newest", 0, 5);

  // Three lines carry id 7, and all of them go, including the two beyond "between". The new pieces
  // take the place of the newest match, so six lines become five. They are passed in reading order
  // but stored reversed, as the list runs newest first.
  ASSERT_TRUE(chat.replace_line(7, {"Bob: one", "   two"}, "Bob: uno dos", 3));
  EXPECT_EQ(texts(chat.lines()),
            (std::vector<std::string>{"newest", "   two", "Bob: one", "between", "older"}));
  const ChatLine& last_piece = chat.lines()[1];
  const ChatLine& first_piece = chat.lines()[2];
  // Only the last piece is flagged as translated, so a message split over several lines carries
  // one mark, while the full original text is kept on both.
  EXPECT_TRUE(last_piece.translated);
  EXPECT_FALSE(first_piece.translated);
  for (const ChatLine* piece : {&last_piece, &first_piece}) {
    EXPECT_EQ(piece->id, 7);
    EXPECT_EQ(piece->kind, 11);
    EXPECT_EQ(piece->original, "Bob: uno dos");
    EXPECT_EQ(piece->original_language, 3);
  }
  EXPECT_FALSE(chat.lines()[0].translated);
}

TEST_F(ChatLines, ReplaceLineLeavesEverythingWhenItCannotApply) {
  chat.add_line("system", 10, 0);
  chat.add_line("Bob: hola", 0, 7);
  const std::vector<std::string> before = texts(chat.lines());
  // Id 0 is refused even though the "system" line has it: lines without an id of their own share
  // that value, so it cannot pick one out. An empty list of pieces is refused too, as it would
  // delete the line.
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
    EXPECT_EQ(texts(chat.lines()), before) << c.name;
  }
}

TEST_F(ChatLines, ReplaceLineKeepsAtMostTwoHundred) {
  for (int i = 1; i <= 200; ++i) chat.add_line("line", 0, i);
  // One line out and three in makes 202, so the two oldest, ids 1 and 2, are dropped and id 3 ends
  // the list.
  ASSERT_TRUE(chat.replace_line(200, {"a", "b", "c"}, "line", 0));
  ASSERT_EQ(chat.lines().size(), ChatManager::kMaxLines);
  EXPECT_EQ(chat.lines()[0].text, "c");
  EXPECT_EQ(chat.lines()[2].text, "a");
  EXPECT_EQ(chat.lines().back().id, 3);
}

// The chat measures with the numbered font 4 and the chat size, or the
// default font one size larger.
class ChatFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both renderers are saved before either is replaced, so TearDown can restore them before the
    // fakes, which are members of this fixture, are destroyed.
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
  // The two widths differ so that a measured width tells which font was used.
  FakeFont default_font{7};
  FakeFont chat_font{6};
  ITextRenderer* saved_default = nullptr;
  ITextRenderer* saved_chat = nullptr;
};

TEST_F(ChatFont, FontFollowsTheCharactersOfTheText) {
  // The value -4 means the renderer in slot 3 and 0 the default one. A single character outside
  // the accepted ranges moves the whole text to the default font. For cut-off sequences, "\xE4"
  // has given only the bits 0x4, which is in range, while "\xEA\xB0" has reached 0x2B0, past
  // U+024F.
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

  // A chat font that is present but not loaded counts the same as an empty slot: even plain text
  // falls back to the default.
  chat_font.loaded = false;
  EXPECT_EQ(chat_font_for_text("hello"), 0);
  qm::shared::text::set_text_renderer(3, nullptr);
  EXPECT_EQ(chat_font_for_text("hello"), 0);
}

TEST_F(ChatFont, WidthUsesTheChatSize) {
  EXPECT_EQ(chat_text_width("abc"), 18);
  EXPECT_EQ(chat_font.sizes, std::vector<int>{11});
  // Three bytes at 7 px each, measured by the default font at size 12 instead of 11.
  EXPECT_EQ(chat_text_width("\xE4\xB8\xAD"), 21);
  EXPECT_EQ(default_font.sizes, std::vector<int>{12});
}

TEST_F(ChatFont, WrappedLineAddsSystemLinesAtTheChatWidth) {
  ChatManager& chat = ChatManager::instance();
  chat.add_wrapped_line(std::string(19, 'x') + " " + std::string(20, 'y') + " z");
  // The first 40 bytes are one too many for a line, so the break comes before the y's and "z"
  // still fits behind them. The later piece is at the front of the list.
  EXPECT_EQ(texts(chat.lines()),
            (std::vector<std::string>{"   " + std::string(20, 'y') + " z", std::string(19, 'x')}));
  for (const ChatLine& line : chat.lines()) {
    EXPECT_EQ(line.kind, 10);
    EXPECT_EQ(line.id, 0);
  }
  chat.add_wrapped_line("");
  EXPECT_EQ(chat.lines().size(), 2u);
}

TEST(ChatFontWithoutRenderer, EverythingFitsOneLine) {
  ITextRenderer* saved_default = qm::shared::text::get_default_text_renderer();
  ITextRenderer* saved_chat = qm::shared::text::get_text_renderer(3);
  qm::shared::text::set_default_text_renderer(nullptr);
  qm::shared::text::set_text_renderer(3, nullptr);
  const std::string text = std::string(300, 'a') + " " + std::string(300, 'b');
  // With no renderer every width is 0, so the 601 bytes never exceed the line and nothing is
  // split.
  EXPECT_EQ(chat_text_width(text), 0);
  EXPECT_EQ(wrap_chat_text(text), std::vector<std::string>{text});
  qm::shared::text::set_default_text_renderer(saved_default);
  qm::shared::text::set_text_renderer(3, saved_chat);
}

}  // namespace
