// The development server's answer to the player's reports: taken, or the
// seconds left while the last one taken is under a minute old.
#include "tools/dev_world/feedback_service.h"

#include <gtest/gtest.h>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/social/dialog_box_feedback.h"
#include "client/windows/social/feedback_report.h"
#include "client/windows/social/feedback_texts.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// A report goes from the client's own builder to the server's answer and back through the client's
// own reader, so both ends must agree on the bytes. The plain tests call the answer function, or
// the game service, with a clock given by hand; the fixture hands the service's replies on to the
// client and looks at the window. The state of the last taken report lives on from one request to
// the next, so the order of requests within a test matters.
Bytes report(int category, const std::string& name, const std::string& text) {
  const FeedbackReport r = build_feedback_report(category, name, text);
  return Bytes(r.begin(), r.end());
}

TEST(DevFeedback, ReportsWithinAMinuteOfTheLastTakenOneAreTooSoon) {
  dw::FeedbackState state;
  const struct {
    std::int64_t now;
    int result;
    std::uint32_t seconds;
  } cases[] = {{1000, 0, 0}, {1018, 1, 42}, {1059, 1, 1}, {1060, 0, 0}, {1060, 1, 60}, {1200, 0, 0}};
  // All cases share one state. The report at 1000 is taken, so 1018 has 60 - 18 = 42 seconds left
  // and 1059 has one. At 1060 the minute is over: a refused report does not start it anew, or this
  // one would be refused too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    const dw::FeedbackAnswer a = dw::answer_feedback_message(state, report(0, "", "lag"), c.now);
    ASSERT_EQ(a.messages.size(), 1u);
    const Bytes& m = a.messages[0];
    ASSERT_EQ(m.size(), 12u);
    // These reads use raw offsets, hence the size check that stops the test before them.
    EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
    EXPECT_EQ(net::get_u16(m.data() + 4), kNotifyReportResult);
    const ReportResult r = read_report_result(m.data(), m.size());
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.seconds, c.seconds);
  }
}

TEST(DevFeedback, TheGameServiceAnswersOnlyWholeReports) {
  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  EXPECT_TRUE(dw::is_feedback_message(report(2, "Grimbold", "bot")));
  const dw::Reply reply = world.service.handle(conn, report(2, "Grimbold", "bot"), 1000);
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(read_report_result(reply.messages[0].data(), reply.messages[0].size()).result, 0);

  Bytes cut = report(0, "", "x");
  cut.resize(100);
  EXPECT_FALSE(dw::is_feedback_message(cut));
}

class ClientFeedback : public dw::test_world::ClientWithBag {
 protected:
  // The time is 0 for each request, so a second report in the same test falls within the minute of
  // the first.
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  DialogBox_Feedback& window() {
    return *dynamic_cast<DialogBox_Feedback*>(dialogs().get_dialog(DialogBox_Feedback::kId));
  }
};

TEST_F(ClientFeedback, TheFirstReportClosesTheWindowAndASecondSoonAfterIsAskedToWait) {
  dialogs().enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
  window().sending = true;
  deliver(report(0, "", "the bridge is missing"));
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_Feedback::kId));

  dialogs().enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
  window().sending = true;
  deliver(report(1, "", "more maps"));
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_Feedback::kId));
  EXPECT_FALSE(window().sending);
  // rfind from position 0 finds a match only at the very start, so this tests the prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(window().status_text.rfind(feedback_text::kWaitBefore, 0), 0u) << window().status_text;
  EXPECT_EQ(window().status_kind, 1);
  text_input_manager::end_input();
}

}  // namespace
