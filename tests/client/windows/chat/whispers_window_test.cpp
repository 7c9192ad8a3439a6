// The whispers window in the running game screen: conversations read from
// the Whisper tab, the rows its pane shows, replies typed and sent as a
// person types them, and deleting a conversation.
#include "client/windows/chat/dialog_box_whispers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/render/rgba_word.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/chat_messages.h"
#include "tests/client/windows/chat/chat_side_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::ChatSideWindow;
using qm::test::RecordedText;

// Window 75 opens at (180, 80); its pane starts at (310, 102).
constexpr int kNameX = 188;
// Row text starts 8 px right of the pane's left edge (310 + 8), and the first row sits 22 px below
// its top (102 + 22). Rows step by 16 px, so ten of them run from y 124 to y 268.
constexpr int kRowX = 318;
constexpr int kFirstRowY = 124;

// The window is opened in the constructor, once the ChatSideWindow base is built, so a test body
// starts with it already open.
class Whispers : public ChatSideWindow {
 protected:
  Whispers() { open(DialogBox_Whispers::kId); }

  // The conversation rows drawn, oldest first.
  std::vector<RecordedText> pane_rows() const {
    // Rows are told apart by position alone. The pane title shares kRowX but is drawn at y 105,
    // above the lower bound, and the typing notice at (316, 284) fails both the x test and the
    // exclusive upper bound of 124 + 160.
    std::vector<RecordedText> out;
    for (const RecordedText& t : texts.texts()) {
      if (t.x == kRowX && t.y >= kFirstRowY && t.y < kFirstRowY + 16 * 10) out.push_back(t);
    }
    return out;
  }
  static std::vector<std::string> row_texts(const std::vector<RecordedText>& rows) {
    std::vector<std::string> out;
    for (const RecordedText& r : rows) out.push_back(r.text);
    return out;
  }
  void tap_rect(const DialogBox_Whispers::HitRect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
};

// "Hero" is the player's own name, so a line starting with it does not say who the partner was.
// The second argument of whisper() names one; without it the line is counted for selected_user,
// which is why "hello back" lands with Ann while "to bob" stays out.
TEST_F(Whispers, OwnLinesCountForTheirPartnerOrTheSelectedOne) {
  ChatManager::instance().whisper_partners = {"Cid"};
  whisper("Ann: hi");
  whisper("Hero: hello back");
  whisper("Bob: yo");
  whisper("Hero: to bob", "Bob");
  DialogBox_Whispers& w = whispers();
  w.selected_user = "Ann";
  const WhisperConversations found = w.collect_conversations();
  // Cid has no line in the tab and is listed only because he is remembered. The tab is then walked
  // from its newest line: "to bob" gives Bob, "yo" repeats him, and "hi" gives Ann.
  EXPECT_EQ(found.partners, (std::vector<std::string>{"Cid", "Bob", "Ann"}))
      << "remembered partners first, then the tab from its newest line";
  ASSERT_EQ(found.messages.size(), 2u);
  EXPECT_EQ(found.messages[0].prefix, "Ann");
  // The split leaves the colon and space with the text, so prefix + text is the whole row. An
  // outgoing row swaps the prefix for "You -> Ann" when drawn.
  EXPECT_EQ(found.messages[0].text, ": hi");
  EXPECT_FALSE(found.messages[0].outgoing);
  EXPECT_EQ(found.messages[1].text, ": hello back") << "no partner named: the selected one";
  EXPECT_TRUE(found.messages[1].outgoing);

  draw_window(w);
  const auto rows = pane_rows();
  ASSERT_EQ(row_texts(rows), (std::vector<std::string>{"Ann: hi", "You -> Ann: hello back"}));
  EXPECT_EQ(word(rows[0].colour), 0xFF6EDC6Eu);
  EXPECT_EQ(word(rows[1].colour), 0xFFFFFFFFu);
  EXPECT_EQ(texts_at(kRowX, 105), std::vector<std::string>{"Whispers - Ann"});
}

// An indented line belongs to whatever message precedes it, even if it holds a colon. Bob's two
// tails are therefore dropped with his message; attached to the last kept message instead, they
// would show up as Ann's words. Joining keeps the three leading spaces.
TEST_F(Whispers, ContinuationLinesJoinOnlyTheMessageRightBeforeThem) {
  whisper("Ann: first part");
  whisper("   second part");
  whisper("   third: with a colon");
  whisper("Bob: other");
  whisper("   bob's tail");
  whisper("   more of it");
  DialogBox_Whispers& w = whispers();
  w.selected_user = "Ann";
  const WhisperConversations found = w.collect_conversations();
  EXPECT_EQ(found.partners, (std::vector<std::string>{"Bob", "Ann"})) << "an indented line names nobody";
  ASSERT_EQ(found.messages.size(), 1u);
  EXPECT_EQ(found.messages[0].text, ": first part   second part   third: with a colon");
}

TEST_F(Whispers, TheNewestTenRowsShowAndNineUnderTheTypingNotice) {
  // At most 8 bytes a line, so one message is exactly one row and the counts below are counts of
  // rows.
  for (int i = 1; i <= 12; ++i) whisper("Ann: m" + std::to_string(i));
  DialogBox_Whispers& w = whispers();
  w.selected_user = "Ann";
  draw_window(w);
  std::vector<std::string> newest;
  for (int i = 3; i <= 12; ++i) newest.push_back("Ann: m" + std::to_string(i));
  EXPECT_EQ(row_texts(pane_rows()), newest);
  EXPECT_EQ(pane_rows().front().y, kFirstRowY);
  EXPECT_EQ(pane_rows().back().y, kFirstRowY + 16 * 9);

  // The second argument of set_typing is an end time on the same clock as now_ms: at 1000 a notice
  // ending at 4500 is still due. It costs one row, so m3 drops out and m4 to m12 remain.
  game.now_ms = 1000;
  ChatManager::instance().set_typing("Ann", 4500);
  draw_window(w);
  newest.erase(newest.begin());
  EXPECT_EQ(row_texts(pane_rows()), newest);
  EXPECT_EQ(texts_at(316, 284), std::vector<std::string>{"Ann is typing..."});
  EXPECT_EQ(shapes_in(Shape::kFill, 0xDC000000).size(), 1u);

  // Due only for the selected partner and before the notice's end.
  for (const auto& [name, now] : {std::pair<const char*, std::uint32_t>{"Bob", 1000}, {"Ann", 4500}}) {
    // Bob at 1000 is in time but not selected; Ann at 4500 is selected but exactly at the end,
    // which no longer counts. Ann's earlier notice would still be due at 1000, so the first case
    // also shows that a new name replaces the old one.
    ChatManager::instance().set_typing(name, 4500);
    game.now_ms = now;
    EXPECT_FALSE(w.typing_notice_due()) << name << " at " << now;
    EXPECT_EQ(w.visible_rows(), 10);
  }
}

TEST_F(Whispers, LongMessagesWrapAtTheBytesThatFit) {
  // 6 px a byte: 37 bytes fit the 226 px of a row.
  whisper("Ann: " + std::string(40, 'a'));
  DialogBox_Whispers& w = whispers();
  w.selected_user = "Ann";
  draw_window(w);
  // "Ann: " takes 5 of the 37 bytes, leaving 32 letters for the first row and 8 for the second,
  // which repeats neither the name nor an indent.
  EXPECT_EQ(row_texts(pane_rows()), (std::vector<std::string>{"Ann: " + std::string(32, 'a'), std::string(8, 'a')}));
}

// The measuring callback counts bytes and knows nothing of characters, so the wrapping itself must
// correct the cut. With 6 bytes allowed, "Ann: " plus the first byte of a two-byte letter is
// pulled back to 5. With 0 allowed, a row still takes one whole character, or the loop would make
// no progress.
TEST_F(Whispers, RowsAreCutOnCharacterBoundaries) {
  const std::string e_acute = "\xC3\xA9";
  const struct {
    const char* why;
    WhisperMessage message;
    int fits;
    std::vector<std::string> rows;
  } cases[] = {
      {"inside a word", {"Ann", ": abcd", false}, 6, {"Ann: a", "bcd"}},
      {"one space at the cut goes", {"Ann", ": ab  cd", false}, 7, {"Ann: ab", " cd"}},
      {"outgoing rows name the partner", {"Hero", ": ok", true}, 99, {"You -> Ann: ok"}},
      {"a cut inside a character moves before it", {"Ann", ": " + e_acute + "x", false}, 6, {"Ann: ", e_acute + "x"}},
      {"nothing fits: one whole character", {"Ann", e_acute + e_acute, false}, 0,
       {"A", "n", "n", e_acute, e_acute}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const int fits = c.fits;
    const auto rows = wrap_whisper_rows({c.message}, "Ann", [fits](std::string_view rest) {
      // The answer is capped at the bytes left, as a real measurement would be: 99 becomes 14 for
      // "You -> Ann: ok".
      return std::min(fits, static_cast<int>(rest.size()));
    });
    std::vector<std::string> got;
    for (const WhisperRow& r : rows) {
      got.push_back(r.text);
      EXPECT_EQ(r.outgoing, c.message.outgoing);
    }
    EXPECT_EQ(got, c.rows);
  }
}

TEST_F(Whispers, WithoutWhispersTheWindowSaysSoAndTheFieldStaysShut) {
  DialogBox_Whispers& w = whispers();
  draw_window(w);
  EXPECT_EQ(texts_at(kNameX, 126), std::vector<std::string>{"(no whispers yet)"});
  EXPECT_EQ(texts_at(kRowX, 105), std::vector<std::string>{"Whispers - (select a user)"});
  EXPECT_EQ(texts_at(320, 303), std::vector<std::string>{"(select a user to reply)"});
  // With nobody selected a reply would have no recipient, so the tap must leave both the window's
  // own flag and the shared text input untouched.
  tap_rect(w.input_field);
  EXPECT_FALSE(w.typing);
  EXPECT_FALSE(text_input_manager::instance().active);
}

TEST_F(Whispers, ARepliedLineGoesAsAWhisperAndTheBoxOpensAgain) {
  whisper("Ann: are you there?");
  DialogBox_Whispers& w = whispers();
  // Drawing is what fills an empty selection, so it has to come before the tap on the field.
  draw_window(w);
  EXPECT_EQ(w.selected_user, "Ann") << "the first partner is selected";
  EXPECT_EQ(texts_at(320, 303), std::vector<std::string>{"Reply to Ann..."});
  tap_rect(w.input_field);
  ASSERT_TRUE(w.typing);
  type("  on my way ");
  // One Enter sends two chat messages, the recipient command first and then the text with its
  // outer blanks trimmed.
  const auto sent = sent_by(2, [&] { enter(); });
  EXPECT_EQ(chat_texts(sent), (std::vector<std::string>{"/to Ann", "on my way"}));
  EXPECT_TRUE(game.pending_whisper_target.empty()) << "the submission used the recipient up";
  EXPECT_EQ(game.whisper_target_queue.back(), "Ann") << "the echo of the line is Ann's";
  // The field stays bound and empty, so the next reply can be typed without another tap.
  EXPECT_TRUE(w.typing);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(w.reply_text));
  EXPECT_EQ(text_input_manager::instance().get_text(), "");
}

TEST_F(Whispers, AReplyOfBlanksIsNotSent) {
  whisper("Ann: hi");
  DialogBox_Whispers& w = whispers();
  draw_window(w);
  tap_rect(w.input_field);
  type("   ");
  // Enter and the send button must both refuse blanks; sent_by(0) expects no message from either.
  EXPECT_TRUE(chat_texts(sent_by(0, [&] { enter(); })).empty());
  EXPECT_TRUE(chat_texts(sent_by(0, [&] { tap_rect(w.send_button); })).empty());
  EXPECT_TRUE(w.typing);
  EXPECT_EQ(text_input_manager::instance().get_text(), "   ") << "the box stays as it was";
}

TEST_F(Whispers, TypingAReplyTellsThePartner) {
  whisper("Ann: hi");
  DialogBox_Whispers& w = whispers();
  draw_window(w);
  tap_rect(w.input_field);
  game.now_ms = 5000;
  const auto sent = sent_by(1, [&] {
    type("o");
    on_game->update_typing_indicator();
  });
  // The comparison is byte for byte, so the player's tile and the partner's name both have to
  // match.
  const auto expected = make_typing_message(game.player->tile_x, game.player->tile_y, 1, "Ann");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Bytes(expected.begin(), expected.end()));
}

TEST_F(Whispers, DeletingTheSelectedPartnerSelectsTheFirstLeft) {
  whisper("Bob: hey");
  whisper("Ann: hi");
  DialogBox_Whispers& w = whispers();
  draw_window(w);
  // Ann wrote last, so she is first in the list, and delete_hits[0] is her entry.
  ASSERT_EQ(w.selected_user, "Ann");
  ASSERT_EQ(w.delete_hits.size(), 2u);
  tap_rect(w.input_field);
  type("for Ann only");
  tap_rect(w.delete_hits[0].rect);
  EXPECT_FALSE(w.typing) << "a reply begun for Ann must not go to Bob";
  EXPECT_FALSE(text_input_manager::instance().active);
  draw_window(w);
  EXPECT_EQ(w.selected_user, "Bob");
  EXPECT_EQ(w.collect_conversations().partners, std::vector<std::string>{"Bob"});
  // Two whispers went in and one line is left, so deleting removes the partner's chat lines and
  // not just the name in the list.
  EXPECT_EQ(ChatManager::instance().line_count(4), 1);
}

TEST_F(Whispers, ChoosingAnotherPartnerEndsTheReplyAndTheSelectionOutlivesClosing) {
  whisper("Bob: hey");
  whisper("Ann: hi");
  DialogBox_Whispers& w = whispers();
  draw_window(w);
  tap_rect(w.input_field);
  ASSERT_TRUE(w.typing);
  // Index 1 is Bob, the older of the two. The reply must end here, since text begun for Ann would
  // otherwise go to him.
  tap_rect(w.user_hits[1].rect);
  EXPECT_EQ(w.selected_user, "Bob");
  EXPECT_FALSE(w.typing);
  dialogs().disable_dialog(DialogBox_Whispers::kId);
  open(DialogBox_Whispers::kId);
  EXPECT_EQ(w.selected_user, "Bob");
  EXPECT_TRUE(w.reply_text.empty());
}

TEST_F(Whispers, TheChatWindowsOptionsOpenBothWindows) {
  DialogBox_ChatHistory& chat = chat_window();
  // The fixture has already opened this window; unless it is closed first, the final check would
  // pass without the menu doing anything.
  dialogs().disable_dialog(DialogBox_Whispers::kId);
  for (const int row : {0, 1}) {
    chat.expanded = true;
    draw();
    // The order matters: draw, tap the options button, draw again so the menu rows can be read,
    // then tap one. The size check guards the index below.
    tap(chat.options_button.x + 1, chat.options_button.y + 1);
    draw();
    ASSERT_EQ(chat.menu_rows.size(), 5u);
    const auto& r = chat.menu_rows[static_cast<std::size_t>(row)];
    tap(r.x + 1, r.y + 1);
  }
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Whispers::kId));
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_IgnoreList::kId));
}

}  // namespace
