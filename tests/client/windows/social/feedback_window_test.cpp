// The feedback window in the running game screen: opened from the options
// window, typed into and sent as a player does, and answered by the
// server's notification.
#include "client/windows/social/dialog_box_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/social/feedback_report.h"
#include "client/windows/social/feedback_texts.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

// Checks the feedback report at two levels. The plain tests call build_feedback_report() and
// read_report_result() directly and compare bytes, with field() reading a fixed-width text up to
// its NUL or its full width, whichever comes first. The FeedbackWindow tests work through the
// window: taps and typing fill it, sent_by() collects what a Send puts on the wire, and answer()
// returns the server's result through the dispatcher. The sending flag links the two directions,
// since it is set by an accepted Send and cleared by a result.
std::string field(const FeedbackReport& r, std::size_t at, std::size_t size) {
  const auto* p = reinterpret_cast<const char*>(r.data() + at);
  return std::string(p, strnlen(p, size));
}

TEST(FeedbackReportBytes, LayoutCarriesTheNameOnlyForAPlayerReport) {
  // Only category 2 keeps the name. The name field is bytes 10 to 25 and the message field bytes
  // 26 to 281, each with its last byte kept for the NUL, so 20 letters are cut to 15 and 300 to
  // 255.
  const struct {
    int category;
    std::string name, message;
    std::string sent_name, sent_message;
  } cases[] = {
      {2, "Grimbold", "spams trade", "Grimbold", "spams trade"},
      {0, "Grimbold", "a crash", "", "a crash"},
      {3, "Grimbold", "hello", "", "hello"},
      {2, std::string(20, 'n'), std::string(300, 'm'), std::string(15, 'n'), std::string(255, 'm')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    const FeedbackReport r = build_feedback_report(c.category, c.name, c.message);
    ASSERT_EQ(r.size(), 282u);
    EXPECT_EQ(qm::shared::net::get_u32(r.data()), 0x28020F01u);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 0);
    EXPECT_EQ(r[6], c.category);
    EXPECT_EQ(r[7] | r[8] | r[9], 0);
    EXPECT_EQ(field(r, 10, 16), c.sent_name);
    EXPECT_EQ(r[25], 0) << "the name stays NUL-terminated";
    EXPECT_EQ(field(r, 26, 256), c.sent_message);
    EXPECT_EQ(r[281], 0) << "the message stays NUL-terminated";
  }
}

TEST(FeedbackReportBytes, ShortResultPayloadsReadAsZero) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyReportResult);
  m.u8(6, 1).u32(8, 42).length(12);
  // The buffer holds all 12 bytes in each case and only the stated length shrinks, so the reader
  // has to go by the length. The result is byte 6 and the seconds are bytes 8 to 11: at 11 the
  // seconds are incomplete and read as 0 while the result still reads 1, and at 6 the result is
  // gone too.
  const struct {
    std::size_t length;
    int result;
    std::uint32_t seconds;
  } cases[] = {{12, 1, 42}, {11, 1, 0}, {7, 1, 0}, {6, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    const ReportResult r = read_report_result(m.data(), c.length);
    EXPECT_EQ(r.result, c.result) << c.length;
    EXPECT_EQ(r.seconds, c.seconds) << c.length;
  }
  // A null payload must not be read even when the length claims 12 bytes.
  EXPECT_EQ(read_report_result(nullptr, 12).result, 0);
}

class FeedbackWindow : public qm::test::NpcWindowFixture {
 protected:
  FeedbackWindow() {
    // The log is one shared instance, and a line left over from another test would upset the
    // comparison of the complete event lines.
    EventMessageLog::instance().clear();
  }
  // The input manager is shared as well and may still be bound to the window's message or name
  // when a test ends.
  ~FeedbackWindow() override { text_input_manager::end_input(); }

  DialogBox_Feedback& fb() { return window<DialogBox_Feedback>(DialogBox_Feedback::kId); }
  void open_from_options() {
    dialogs().enable_dialog(kSysMenuWindowId, 0, 0, 0, nullptr);
    // Moving the mouse runs a frame, so the options window has been drawn before its button is
    // tapped.
    hover(0, 0);
    const IDialogBox& menu = *dialogs().get_dialog(kSysMenuWindowId);
    tap(menu.x + DialogBox_SysMenu::kStoreButtonX + 10, menu.y + DialogBox_SysMenu::kFeedbackButtonY + 10);
  }
  void tap_at(int dx, int dy) { tap(fb().x + dx, fb().y + dy); }
  // The category buttons stand 88 pixels apart from x 14, and the 40 lands inside one: category 2
  // is tapped at x 230, y 62.
  void tap_category(int i) { tap_at(14 + 88 * i + 40, 52 + 10); }
  void tap_send() { tap_at(94 + 40, 254 + 10); }
  void answer(std::uint8_t result, std::uint32_t seconds) {
    qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyReportResult);
    m.u8(6, result).u32(8, seconds).length(12);
    game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size());
  }
  // Counts the requests whose pair is exactly 2 and this id; the same id under another first
  // number is left out.
  int sounds_of(int id) const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, id} ? 1 : 0;
    return n;
  }
};

TEST_F(FeedbackWindow, TheOptionsEntryOpensItCentredAndTypingGoesToTheMessage) {
  open_from_options();
  ASSERT_TRUE(window_open(DialogBox_Feedback::kId));
  EXPECT_FALSE(window_open(kSysMenuWindowId));
  const auto& screen = qm::shared::render::get_screen_layout();
  EXPECT_EQ(fb().x, (screen.logical_width - 380) / 2);
  EXPECT_EQ(fb().y, (screen.logical_height - 290) / 2);
  EXPECT_EQ(fb().active_field, 2);
  type("it froze");
  EXPECT_EQ(fb().message, "it froze");
}

TEST_F(FeedbackWindow, SendRefusesAnEmptyMessageOrAMissingPlayerName) {
  open_from_options();
  const auto none = sent_by(0, [&] { tap_send(); });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(fb().status_text, feedback_text::kNeedMessage);
  EXPECT_EQ(fb().status_kind, 1);
  // The status text reaches the recorded draws only with a new frame, which this brings about.
  hover(0, 0);
  const auto* shown = texts.last(feedback_text::kNeedMessage);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->colour.r, 215);
  EXPECT_EQ(shown->colour.g, 60);
  EXPECT_EQ(shown->colour.b, 55);

  // Category 2 adds the name row, but the active field stays the message. With a message typed and
  // no name, the refusal now has to be about the name.
  tap_category(2);
  type("cheats");
  EXPECT_EQ(fb().message, "cheats") << "typing followed the message box below the name row";
  EXPECT_TRUE(sent_by(0, [&] { tap_send(); }).empty());
  EXPECT_EQ(fb().status_text, feedback_text::kNeedName);
  EXPECT_FALSE(fb().sending);
  EXPECT_EQ(sounds_of(14), 1) << "only the category click sounds";

  // The same message goes out once the category needs no name, so the earlier refusals left the
  // typed text in place.
  tap_category(0);
  const auto sent = sent_by(1, [&] { tap_send(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 282u);
  EXPECT_EQ(u32_at(sent[0], 0), 0x28020F01u);
  EXPECT_TRUE(fb().sending);
  EXPECT_EQ(fb().status_text, feedback_text::kSending);
  EXPECT_TRUE(sent_by(0, [&] { tap_send(); }).empty()) << "a second Send while sending";
}

TEST_F(FeedbackWindow, APlayerReportCarriesTheTypedName) {
  open_from_options();
  tap_category(2);
  tap_at(14 + 30, 98 + 10);
  EXPECT_EQ(fb().active_field, 1);
  type("Grimbold");
  tap_at(14 + 30, 144 + 30);
  type("spams trade");
  const auto sent = sent_by(1, [&] { tap_send(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 2);
  // Both texts can be read as C strings here because the report keeps a NUL at the end of each
  // field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 10)), "Grimbold");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 26)), "spams trade");
}

TEST_F(FeedbackWindow, SwitchingFromReportPlayerToBugMovesTypingToTheMessageBox) {
  open_from_options();
  tap_category(2);
  tap_at(14 + 30, 98 + 10);
  type("Grim");
  // The name box belongs to the player report, so leaving that category while typing a name has to
  // rebind the input. Otherwise the next letter would go on extending the name.
  tap_category(0);
  EXPECT_EQ(fb().active_field, 2);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(fb().message));
  type("x");
  EXPECT_EQ(fb().message, "x");
  EXPECT_EQ(fb().player_name, "Grim");
  const auto sent = sent_by(1, [&] { tap_send(); });
  ASSERT_EQ(sent.size(), 1u);
  // The window still holds "Grim"; it is the report builder that leaves the name out for category
  // 0.
  EXPECT_EQ(sent[0][10], 0) << "a bug report names nobody";
}

TEST_F(FeedbackWindow, ServerResultsShowTheirLineAndKeepTheWindowOpen) {
  // Only result 1 puts the seconds into its line. Result 9 stands for a code without a line of its
  // own and gets the general one.
  const struct {
    std::uint8_t result;
    std::uint32_t seconds;
    std::string line;
  } cases[] = {
      {1, 42, "Wait 42s before sending another report."},
      {2, 0, feedback_text::kEmptyMessage},
      {3, 0, feedback_text::kMissingName},
      {9, 0, feedback_text::kNotSaved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    dialogs().enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
    // Set by hand so that the answer has a pending Send to end, without typing and sending a
    // report for each case.
    fb().sending = true;
    answer(c.result, c.seconds);
    EXPECT_FALSE(fb().sending);
    EXPECT_EQ(fb().status_text, c.line);
    EXPECT_EQ(fb().status_kind, 1);
    EXPECT_TRUE(window_open(DialogBox_Feedback::kId));
    dialogs().disable_dialog(DialogBox_Feedback::kId);
  }
}

TEST_F(FeedbackWindow, ResultZeroThanksThePlayerAndCloses) {
  open_from_options();
  type("nice game");
  ASSERT_EQ(sent_by(1, [&] { tap_send(); }).size(), 1u);
  // Dropping the sounds requested while opening and sending leaves only those the answer causes.
  AudioManager::instance().clear_sound_requests();
  answer(0, 0);
  EXPECT_EQ(sounds_of(24), 1);
  EXPECT_EQ(event_lines(), std::vector<std::string>{feedback_text::kSent});
  EXPECT_FALSE(window_open(DialogBox_Feedback::kId));
  EXPECT_FALSE(text_input_manager::instance().active);
}

TEST_F(FeedbackWindow, CategoryLabelsShrinkUntilNarrowerThan81) {
  // With a fixed 7 pixels a letter, "BUG" is 21 pixels wide and fits at the starting size, so it
  // shows the size from which the longer label begins to shrink.
  texts.truetype_char_width = 7;
  dialogs().enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
  texts.clear();
  hover(0, 0);
  const auto* wide = texts.last("REPORT PLAYER");
  const auto* narrow = texts.last("BUG");
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->size, ConfigManager::get().display.uiFontSize - 2);
  EXPECT_EQ(wide->size, 7) << "13 letters stay 91 px wide at any size here, so the loop runs to its floor";
}

}  // namespace
