// The Server tab as a game master uses it: the login state mirrored from the
// server's replies, the countdown and its polling, closing with a second
// click, reasons and their texts, invitations, and the request's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

// Plays both ends of the login messages: LoginReply builds the server's reply and hands it to the
// game as a received message, while the captured requests are filtered and read back byte by byte.
// Rules without a window are tested first as plain functions; the rest taps controls at positions
// computed from the tab's origin and chip widths, then checks the mirrored state, the drawn texts
// and the requests sent. Time moves only when a test changes the fixture's clock, so polling can
// be checked to the step. Most tests begin with open_with, which takes the opening status request
// out of the way.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;
// These four texts are compared whole with what the tab fills in and sends, so they must match it
// character for character.
constexpr char kMaintenanceText[] =
    "The server is going down for maintenance. Please finish what you are doing; we will be "
    "back soon.";
constexpr char kUpdateText[] = "A new update is coming. The server will close for a few minutes.";
constexpr char kRestartText[] = "The server will restart. You can log in again in a minute.";
constexpr char kEventText[] = "The server is closing for a private event.";

// One 24-byte entry at the end of a reply: the name in 21 bytes, then the online flag.
struct Invitee {
  std::string name;
  bool online = false;
};

// What reply 38 carries, written at its offsets.
struct LoginReply {
  // The default reply is a successful one for an open login with nobody invited; a test sets just
  // the fields it is about.
  std::uint8_t status = 0;
  std::uint8_t show_line = 0;
  std::uint8_t state = 0;
  std::int32_t seconds = 0;
  std::uint16_t online = 0;
  std::uint16_t staying = 0;
  std::string reason;
  std::string text;
  std::string line;
  std::vector<Invitee> invited;
  // The count at offset 22, when it says something else than the entries.
  int count = -1;

  // The fixed part is 390 bytes and each invitee adds 24, so two invitees give 438 bytes. The
  // texts may fill their fields completely, which leaves no terminating zero.
  MessageBuilder build() const {
    MessageBuilder m(kReplyId, 38);
    m.u8(6, status).u8(7, show_line).u8(8, state).i32(10, seconds).i32(14, 77);
    m.u16(18, online).u16(20, staying);
    m.u16(22, static_cast<std::uint16_t>(count >= 0 ? count : static_cast<int>(invited.size())));
    m.text(26, reason, 24).text(50, text, 244).text(294, line, 96);
    for (std::size_t k = 0; k < invited.size(); ++k) {
      m.text(390 + 24 * k, invited[k].name, 21).u8(390 + 24 * k + 21, invited[k].online ? 1 : 0);
    }
    // The length is set outright, since the bytes after the last flag and after a short text
    // belong to the message too.
    m.length(390 + 24 * invited.size());
    return m;
  }
};

// State 0 is open, 1 closing with the seconds left, 2 closed.
LoginReply login(std::uint8_t state, std::int32_t seconds = 0, std::string reason = {},
                 std::string text = {}) {
  LoginReply r;
  r.state = state;
  r.seconds = seconds;
  r.reason = std::move(reason);
  r.text = std::move(text);
  return r;
}

class TesterServerTabTest : public TesterMenuFixture {
 protected:
  static constexpr int X = kContentX;
  static constexpr int Y = kContentY;
  static constexpr int kPanelX = X + 374;
  static constexpr int kPanelW = kContentW - 374;

  // The game's own hand-over of a received game-master reply.
  void reply(const LoginReply& r) { reply(r.build()); }
  // Goes through the game's dispatch rather than the dialog. The dispatch has to accept the
  // message even where the tab then ignores its content.
  void reply(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }

  static std::vector<Bytes> login_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size is checked first, so the id at 0 and the number at 4 are read inside the message.
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 37) out.push_back(m);
    }
    return out;
  }
  // Reads up to the first zero byte, so it suits fields that are known to be terminated.
  static std::string text_at(const Bytes& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at));
  }

  // The Server tab chosen in the tab bar.
  void select_server_tab() {
    frame();
    // Region 0 is the close button, so the tab with index 6 is region 7. The frame before it is
    // what fills the regions.
    const auto tab = tester().hit_regions[1 + 6].area;
    tap(tab.x + tab.w / 2, tab.y + tab.h / 2);
  }
  // The tab chosen and a reply in, without reading the status request.
  void open_with(const LoginReply& r) {
    // Captures the status request here, so it does not turn up among the requests a test captures
    // later.
    sent_by(1, [&] { select_server_tab(); });
    reply(r);
    frame();
  }

  // Centres of the tab's controls.
  int chip_x(const char* const* labels, int index) {
    // Adds the width and a gap of 3 for each chip before this one, then half its own width. The
    // labels have to be those the tab draws, or every later chip is missed.
    int cx = X;
    for (int i = 0; i < index; ++i) cx += tester().chip_width(labels[i]) + 3;
    return cx + tester().chip_width(labels[index]) / 2;
  }
  int option_chip_x(int index) {
    static const char* const labels[] = {"10 s", "30 s", "1 min", "5 min", "10 min", "Custom"};
    return chip_x(labels, index);
  }
  int reason_chip_x(int index) {
    static const char* const labels[] = {"Maintenance", "Update", "Restart", "Event", "Other"};
    return chip_x(labels, index);
  }
  // The gap after "Custom" is counted in, so the result is where the number field begins.
  int after_option_chips() {
    int cx = X;
    for (const char* label : {"10 s", "30 s", "1 min", "5 min", "10 min", "Custom"}) {
      cx += tester().chip_width(label) + 3;
    }
    return cx;
  }
  void tap_option(int index) { tap(option_chip_x(index), Y + 59); }
  void tap_reason(int index) { tap(reason_chip_x(index), Y + 93); }
  void tap_main_button() { tap(X + 95, Y + 171); }
  void tap_note_field() { tap(X + 100, Y + 130); }
  void tap_invite_field() { tap(kPanelX + 50, Y + 24); }
  // Rows are 20 high from Y + 39, so row 1 is tapped at Y + 69. Rows are counted in the sorted
  // order shown, not in the reply's order.
  void tap_remove(int row) { tap(kPanelX + kPanelW - 16, Y + 39 + 20 * row + 10); }

  // The drawn text that starts with `head`, or empty.
  std::string drawn_starting(const std::string& head) const {
    for (const auto& t : text.texts()) {
      if (t.text.rfind(head, 0) == 0) return t.text;
    }
    return {};
  }
  std::string main_label() {
    text.clear();
    frame();
    const auto& all = text.texts();
    for (const auto& t : all) {
      // The button is found by its place and width instead of its label, so the label can be read
      // whatever it is. An empty result means the button was not drawn.
      if (t.x == X && t.y == Y + 160 && t.w == 190) return t.text;
    }
    return {};
  }

  tester_menu::server_tab_state& state() { return tester().server; }
};

TEST(ServerTabRules, MinutesAndSecondsTakeNegativeAsZero) {
  struct Case {
    std::int32_t seconds;
    const char* shown;
  };
  // Minutes are not carried into hours: 599940 seconds is 9999 whole minutes and reads that way.
  for (const Case& c : {Case{0, "0:00"}, Case{5, "0:05"}, Case{59, "0:59"}, Case{60, "1:00"},
                        Case{75, "1:15"}, Case{600, "10:00"}, Case{599940, "9999:00"},
                        Case{-1, "0:00"}, Case{-600, "0:00"}}) {
    EXPECT_EQ(tester_menu::format_minutes_seconds(c.seconds), c.shown) << c.seconds;
  }
}

TEST(ServerTabRules, TheChoicesGiveTheCountdownLength) {
  struct Case {
    int option;
    const char* custom;
    int unit;
    std::int32_t seconds;
  };
  // Options 0 to 4 ignore the typed text and the unit; option 5 uses both. The number is held to 1
  // to 9999 before the unit multiplies it, so "0" in minutes gives 60 and "123456" in seconds
  // gives 9999. Reading stops at the first non-digit, and an option out of range takes the nearest
  // end.
  for (const Case& c : {Case{0, "45", 0, 10}, Case{1, "45", 1, 30}, Case{2, "", 0, 60},
                        Case{3, "", 0, 300}, Case{4, "", 0, 600}, Case{5, "45", 0, 45},
                        Case{5, "45", 1, 2700}, Case{5, "", 0, 1}, Case{5, "0", 0, 1},
                        Case{5, "0", 1, 60}, Case{5, "9999", 1, 599940}, Case{5, "9999", 0, 9999},
                        Case{5, "123456", 0, 9999}, Case{5, "12ab", 0, 12}, Case{-3, "", 0, 10},
                        Case{9, "7", 0, 7}}) {
    tester_menu::server_tab_state s;
    s.close_option = c.option;
    s.close_custom_text = c.custom;
    s.close_unit = c.unit;
    EXPECT_EQ(tester_menu::selected_close_seconds(s), c.seconds)
        << c.option << " \"" << c.custom << "\" unit " << c.unit;
  }
}

TEST(ServerTabRules, EachReasonHasItsTextAndAnythingElseNone) {
  struct Case {
    const char* reason;
    const char* text;
  };
  // The reason has to match exactly: a lower-case letter or a trailing space already counts as a
  // reason without a text.
  for (const Case& c : {Case{"Maintenance", kMaintenanceText}, Case{"Update", kUpdateText},
                        Case{"Restart", kRestartText}, Case{"Event", kEventText},
                        Case{"Other", ""}, Case{"maintenance", ""}, Case{"Update ", ""},
                        Case{"", ""}}) {
    EXPECT_EQ(tester_menu::default_broadcast_text(c.reason), c.text) << c.reason;
  }
}

TEST(ServerTabRules, NamesSortWithLettersLoweredAndPrefixesFirst) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Names equal but for case are not less in either direction, as a sort requires. The last pair
  // shows that letters are lowered and not raised: '_' comes before 'z' but after 'Z'.
  for (const Case& c : {Case{"Alice", "bob", true}, Case{"bob", "Alice", false},
                        Case{"bob", "Bobby", true}, Case{"BOB", "bob", false},
                        Case{"bob", "BOB", false}, Case{"a_b", "aZ", true}}) {
    EXPECT_EQ(tester_menu::invited_name_less(c.a, c.b), c.less) << c.a << " < " << c.b;
  }
}

TEST_F(TesterServerTabTest, SelectingTheTabOrOpeningTheWindowOnItAsksForTheState) {
  auto sent = login_requests(sent_by(1, [&] { select_server_tab(); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 0);
  EXPECT_EQ(tester().current_tab, 6);
  EXPECT_EQ(state().server_request_ms, now);

  // One second is shorter than the polling interval, so the request that follows comes from
  // opening the window and not from a poll.
  now += 1000;
  sent = login_requests(sent_by(1, [&] {
    tester().close();
    dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    frame();
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 0);
}

TEST_F(TesterServerTabTest, WithoutAReplyTheTabWaitsAndPollsEveryFiveSeconds) {
  std::vector<std::int64_t> asked;
  const auto sent = login_requests(sent_by(3, [&] {
    select_server_tab();
    asked.push_back(state().server_request_ms);
    // Eleven seconds in steps of 100 ms, each with a frame, since the frame is what sends the
    // poll.
    for (int i = 0; i < 110; ++i) {
      now += 100;
      frame();
      if (state().server_request_ms != asked.back()) asked.push_back(state().server_request_ms);
    }
  }));
  // A poll goes out once more than 5000 ms have passed. At 505000 exactly that much has, so the
  // next step, 505100, sends it, and the count starts again from there.
  EXPECT_EQ(asked, (std::vector<std::int64_t>{500000, 505100, 510200}));
  EXPECT_EQ(sent.size(), 3u);
  text.clear();
  frame();
  EXPECT_NE(text.last("Waiting for the server..."), nullptr);
  // No login state may be claimed before the server has told one.
  EXPECT_EQ(drawn_starting("OPEN"), "");
}

TEST_F(TesterServerTabTest, AnExpiredCountdownShowsZeroAndAsksEverySecond) {
  open_with(login(1, 5));
  text.clear();
  frame();
  const auto* badge = text.last("CLOSING IN 0:05");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->colour.r, 255);
  EXPECT_EQ(badge->colour.g, 179);
  EXPECT_EQ(badge->size, 16);

  std::vector<std::int64_t> asked;
  const auto sent = login_requests(sent_by(4, [&] {
    for (int i = 0; i < 85; ++i) {
      now += 100;
      frame();
      // 500000 is the time of the request made on opening, which open_with has already captured.
      if (state().server_request_ms != 500000 &&
          (asked.empty() || asked.back() != state().server_request_ms)) {
        asked.push_back(state().server_request_ms);
      }
      // One second after the countdown ended the badge must stand at zero and not go negative or
      // vanish.
      if (now == 506000) {
        text.clear();
        frame();
        EXPECT_NE(text.last("CLOSING IN 0:00"), nullptr);
      }
    }
  }));
  // The regular poll, then once a second after the countdown ran out.
  EXPECT_EQ(asked, (std::vector<std::int64_t>{505100, 506200, 507300, 508400}));
  ASSERT_EQ(sent.size(), 4u);
  for (const Bytes& m : sent) EXPECT_EQ(m[6], 0);
  text.clear();
  frame();
  EXPECT_NE(text.last("CLOSING IN 0:00"), nullptr);
}

TEST_F(TesterServerTabTest, TheStateLineAndMainButtonFollowTheLoginState) {
  struct Case {
    std::uint8_t state;
    const char* line;
    std::uint8_t red;
    const char* hint;
    const char* button;
  };
  sent_by(1, [&] { select_server_tab(); });
  for (const Case& c :
       {Case{0, "OPEN", 143, "Everyone can log in.", "CLOSE LOGIN IN 30 S"},
        Case{1, "CLOSING IN 1:40", 255, "Players see the countdown.", "CANCEL (KEEP IT OPEN)"},
        Case{2, "CLOSED", 255, "Only invited players and GMs can log in.", "OPEN LOGIN"}}) {
    // Given to the dialog directly; 390 bytes is a whole reply without invitees.
    tester().handle_server_reply(login(c.state, 100).build().data(), 390);
    // Also clears the texts and draws a frame, so the checks below read the state just received.
    EXPECT_EQ(main_label(), c.button) << int(c.state);
    const auto* line = text.last(c.line);
    ASSERT_NE(line, nullptr) << c.line;
    EXPECT_EQ(line->colour.r, c.red);
    const auto* hint = text.last(c.hint);
    ASSERT_NE(hint, nullptr) << c.hint;
    // The hint follows the state line, so its place moves with the width of that line's text.
    EXPECT_EQ(hint->x, X + tester().text_width(c.line, 16, -3) + 10);
    EXPECT_EQ(hint->y, Y + 21);
  }
}

TEST_F(TesterServerTabTest, TheButtonNamesTheCountdownInSecondsOrMinutes) {
  open_with(login(0));
  struct Case {
    const char* typed;
    int unit;
    const char* label;
  };
  tap_option(5);
  ASSERT_EQ(state().close_option, 5);
  const int cx = after_option_chips();
  // Under 60 seconds the label counts in seconds, from 60 on it uses minutes and seconds. An empty
  // or zero entry shows the 1 second that would be sent.
  for (const Case& c : {Case{"", 0, "CLOSE LOGIN IN 1 S"}, Case{"0", 0, "CLOSE LOGIN IN 1 S"},
                        Case{"59", 0, "CLOSE LOGIN IN 59 S"}, Case{"60", 0, "CLOSE LOGIN IN 1:00"},
                        Case{"9999", 1, "CLOSE LOGIN IN 9999:00"},
                        Case{"1", 1, "CLOSE LOGIN IN 1:00"}}) {
    tap(cx + 20, Y + 59);
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type(c.typed);
    // The unit chips start 46 pixels right of the field's left edge; "min" comes after the width
    // of "sec" and a gap of 3.
    const int unit_x = cx + 46 + (c.unit == 0 ? 5 : tester().chip_width("sec") + 3 + 5);
    tap(unit_x, Y + 59);
    EXPECT_EQ(state().close_unit, c.unit);
    EXPECT_EQ(main_label(), c.label) << "\"" << c.typed << "\"";
  }
}

TEST_F(TesterServerTabTest, TheCloseButtonClosesOnTheSecondClickInARow) {
  open_with(login(0));
  tap_option(3);
  const auto sent = login_requests(sent_by(1, [&] {
    tap_main_button();
    EXPECT_EQ(tester().armed_key, "close");
    EXPECT_EQ(main_label(), "CLICK AGAIN TO CLOSE");
    // Another control in between disarms it: the next click arms again.
    tap_reason(1);
    EXPECT_EQ(main_label(), "CLOSE LOGIN IN 5:00");
    tap_main_button();
    EXPECT_EQ(tester().armed_key, "close");
    tap_main_button();
    // The confirmation is spent: the button reads as before.
    EXPECT_EQ(main_label(), "CLOSE LOGIN IN 5:00");
  }));
  // The main button was tapped three times, yet one request went out: the first tap was disarmed,
  // the second armed again and the third closed.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 1);
  // Option 3 is five minutes, sent as 300 seconds. The reason is the one chosen between the taps.
  EXPECT_EQ(i32_at(sent[0], 10), 300);
  EXPECT_EQ(text_at(sent[0], 35), "Update");
  EXPECT_EQ(text_at(sent[0], 59), kUpdateText);
}

TEST_F(TesterServerTabTest, CancelAndOpenSendAtOnceAndTheChipsStayPut) {
  struct Case {
    std::uint8_t state;
    std::uint8_t operation;
  };
  sent_by(1, [&] { select_server_tab(); });
  // While the login is closing the button sends 2 to cancel, and while it is closed 3 to open.
  // Neither asks for a second click.
  for (const Case& c : {Case{1, 2}, Case{2, 3}}) {
    tester().handle_server_reply(login(c.state, 60).build().data(), 390);
    const auto sent = login_requests(sent_by(1, [&] {
      tap_option(0);
      tap_reason(3);
      tap_main_button();
    }));
    ASSERT_EQ(sent.size(), 1u) << int(c.state);
    EXPECT_EQ(sent[0][6], c.operation);
    EXPECT_EQ(i32_at(sent[0], 10), 0);
    // The option and reason chips take no clicks in these states, so the choices remain at 30
    // seconds and "Maintenance".
    EXPECT_EQ(state().close_option, 1);
    EXPECT_EQ(state().close_reason, "Maintenance");
  }
}

TEST_F(TesterServerTabTest, ThePlayersScreenButtonOpensThePreviewOfTheState) {
  struct Case {
    std::uint8_t state;
    int mode;
  };
  open_with(login(0));
  // An open login previews the same screen as a closing one, mode 3; a closed login has its own,
  // mode 4.
  for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 4}}) {
    reply(login(c.state, 120));
    text.clear();
    frame();
    EXPECT_NE(text.last("PLAYER'S SCREEN"), nullptr);
    // A field is put in edit first, to show that opening the preview ends the editing.
    tap_note_field();
    ASSERT_TRUE(tester().is_editing()) << int(c.state);
    const auto sent = login_requests(sent_by(0, [&] { tap(X + 196 + 60, Y + 171); }));
    EXPECT_TRUE(sent.empty()) << int(c.state);
    EXPECT_EQ(tester().preview_mode, c.mode) << int(c.state);
    EXPECT_FALSE(tester().is_editing()) << int(c.state);
    EXPECT_TRUE(tester().popup_open) << int(c.state);
    // The next click closes it and does nothing else, on the main button too.
    const auto after = login_requests(sent_by(0, [&] { tap_main_button(); }));
    EXPECT_TRUE(after.empty()) << int(c.state);
    EXPECT_EQ(tester().preview_mode, 0) << int(c.state);
    // With the login open, that tap would have armed the close button, so the empty key proves
    // that the preview took it.
    EXPECT_TRUE(tester().armed_key.empty()) << int(c.state);
  }
}

TEST_F(TesterServerTabTest, ADefaultTextFollowsTheReasonAndATypedOneStays) {
  open_with(login(0));
  EXPECT_EQ(state().broadcast_text, kMaintenanceText);
  tap_reason(1);
  EXPECT_EQ(state().close_reason, "Update");
  EXPECT_EQ(state().broadcast_text, kUpdateText);

  tap_note_field();
  ASSERT_EQ(tester().edit_field_id, 23);
  text_input_manager::instance().clear_text();
  type("Back at six");
  frame();
  // Set from comparing the typed text with the reason's own text. While it is set, choosing a
  // reason leaves the text alone, and that holds for "Other" too.
  EXPECT_TRUE(state().broadcast_edited);
  tap_reason(2);
  EXPECT_EQ(state().close_reason, "Restart");
  EXPECT_EQ(state().broadcast_text, "Back at six");
  tap_reason(4);
  EXPECT_EQ(state().broadcast_text, "Back at six");

  // Typed back to the reason's own text, it follows the reason again.
  tap_reason(0);
  // The reason was set back to "Maintenance" just before, so its text is the default again and
  // clears the edited flag.
  tap_note_field();
  text_input_manager::instance().set_text(kMaintenanceText);
  frame();
  EXPECT_FALSE(state().broadcast_edited);
  tap_reason(3);
  EXPECT_EQ(state().broadcast_text, kEventText);
}

TEST_F(TesterServerTabTest, OtherEmptiesAnUntouchedDefaultText) {
  open_with(login(0));
  tap_reason(4);
  EXPECT_EQ(state().close_reason, "Other");
  EXPECT_EQ(state().broadcast_text, "");
  // Frames with an empty text must neither fill it in again nor mark it as typed. Otherwise
  // "Restart" below would not bring its own text.
  frame();
  frame();
  EXPECT_EQ(state().broadcast_text, "");
  tap_reason(2);
  EXPECT_EQ(state().broadcast_text, kRestartText);
}

TEST_F(TesterServerTabTest, EveryRequestCarriesTheReasonAndTextCutToTheirFields) {
  // One character more than the request can carry beside a terminating zero, but just what fits
  // the reply's field without one.
  const std::string reason(24, 'r');
  const std::string long_text(244, 't');
  open_with(login(2, 0, reason, long_text));
  EXPECT_EQ(state().close_reason, reason);
  EXPECT_EQ(state().broadcast_text, long_text);
  const auto sent = login_requests(sent_by(2, [&] {
    tap_invite_field();
    type("Mirabel");
    enter();
    // Sent directly, because the name has 30 characters and the field of 21 keeps 20 of them.
    tester().send_server_request(5, 0, std::string(30, 'n'));
  }));
  ASSERT_EQ(sent.size(), 2u);
  struct Expected {
    std::uint8_t operation;
    std::string name;
  };
  const Expected expected[] = {{4, "Mirabel"}, {5, std::string(20, 'n')}};
  for (std::size_t i = 0; i < 2; ++i) {
    const Bytes& b = sent[i];
    // 14 bytes of header, 21 for the name, 24 for the reason, 244 for the text and 3 zero bytes at
    // the end.
    ASSERT_EQ(b.size(), 306u);
    EXPECT_EQ(u32_at(b, 0), kRequestId);
    EXPECT_EQ(u16_at(b, 4), 37);
    EXPECT_EQ(b[6], expected[i].operation);
    for (std::size_t at : {7, 8, 9}) EXPECT_EQ(b[at], 0);
    EXPECT_EQ(i32_at(b, 10), 0);
    // Each text is its kept bytes, then zero to the field's end.
    struct Field {
      std::size_t at;
      std::size_t width;
      std::string kept;
    };
    for (const Field& f : {Field{14, 21, expected[i].name}, Field{35, 24, reason.substr(0, 23)},
                           Field{59, 244, long_text.substr(0, 243)}}) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + f.at), f.kept.size()),
                f.kept);
      // Runs from the terminator to the field's end, so no remains of a longer text can go out
      // with the request.
      for (std::size_t k = f.at + f.kept.size(); k < f.at + f.width; ++k) {
        EXPECT_EQ(b[k], 0) << "byte " << k;
      }
    }
    for (std::size_t at : {303, 304, 305}) EXPECT_EQ(b[at], 0);
  }
  // The name is emptied once it has been sent with Enter.
  EXPECT_EQ(state().invite_name, "");
}

TEST_F(TesterServerTabTest, TheAddButtonSendsTheNameAndEmptiesIt) {
  open_with(login(0));
  const auto sent = login_requests(sent_by(1, [&] {
    // Disabled while empty, and Enter on the empty field sends nothing.
    tap(kPanelX + kPanelW - 26, Y + 24);
    tap_invite_field();
    enter();
    EXPECT_FALSE(tester().is_editing());
    tap_invite_field();
    type("bob");
    // A frame between typing and tapping, so that the button is drawn with the name in place.
    frame();
    tap(kPanelX + kPanelW - 26, Y + 24);
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 4);
  EXPECT_EQ(text_at(sent[0], 14), "bob");
  EXPECT_EQ(state().invite_name, "");
}

TEST_F(TesterServerTabTest, InviteesAreReadAsFarAsTheReplyGoesAndSorted) {
  LoginReply r = login(2);
  r.online = 12;
  r.staying = 4;
  r.count = 10;
  r.invited = {{"bob", true}, {"Alice", false}, {"carl", true}};
  MessageBuilder m = r.build();
  // The count claims 10 entries, but after the fixed part there are 82 bytes, which hold three
  // whole entries of 24. The broken fourth one is dropped.
  m.length(390 + 3 * 24 + 10);  // part of a fourth entry
  reply(m);
  const auto& list = state().invited_players;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Alice");
  EXPECT_FALSE(list[0].online);
  EXPECT_EQ(list[1].name, "bob");
  EXPECT_TRUE(list[1].online);
  EXPECT_EQ(list[2].name, "carl");

  // The reply came before the tab was chosen, and the list must still be there afterwards.
  sent_by(1, [&] { select_server_tab(); });
  text.clear();
  frame();
  EXPECT_NE(text.last("INVITED PLAYERS (3)"), nullptr);
  const char* rows[] = {"ALICE", "BOB", "CARL"};
  for (int k = 0; k < 3; ++k) {
    // The list draws names in capitals, while the state keeps the case the server sent.
    const auto* row = text.last(rows[k]);
    ASSERT_NE(row, nullptr) << rows[k];
    EXPECT_EQ(row->y, Y + 39 + 20 * k);
  }
  const auto* offline = text.last("offline");
  ASSERT_NE(offline, nullptr);
  EXPECT_EQ(offline->y, Y + 39);
  // Those who go are the online players less those who stay: 12 - 4 = 8.
  EXPECT_NE(text.last("Online now: 12. At 0, 8 go to the login and 4 stay (invited or GM)."),
            nullptr);
  EXPECT_EQ(text.last("Nobody invited."), nullptr);
}

TEST_F(TesterServerTabTest, AnInvitationGoesOnTheSecondClickOfItsX) {
  LoginReply r = login(0);
  r.invited = {{"bob", true}, {"Alice", false}};
  open_with(r);
  const auto sent = login_requests(sent_by(1, [&] {
    tap_remove(0);
    // The key carries the name and not the row. Row 0 is Alice, although she came second in the
    // reply, because the list is sorted.
    EXPECT_EQ(tester().armed_key, "inv:Alice");
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Click the x again to remove the invitation.");
    EXPECT_EQ(lines[0].colour, 16);
    text.clear();
    frame();
    std::vector<RecordedText> xs;
    for (const auto& t : text.texts()) {
      if (t.text == "x") xs.push_back(t);
    }
    ASSERT_EQ(xs.size(), 2u);
    // Only the mark of the armed row turns red; the other one keeps its colour.
    EXPECT_EQ(xs[0].colour.r, 255);
    EXPECT_EQ(xs[0].colour.g, 138);
    EXPECT_NE(xs[1].colour.g, 138);
    // Another control disarms; the x then asks again.
    tap_option(0);
    text.clear();
    frame();
    for (const auto& t : text.texts()) {
      if (t.text == "x") {
        EXPECT_NE(t.colour.g, 138);
      }
    }
    // After the disarming this tap counts as a first one again, so it takes another to send the
    // removal.
    tap_remove(0);
    EXPECT_EQ(tester().armed_key, "inv:Alice");
    tap_remove(0);
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 5);
  EXPECT_EQ(text_at(sent[0], 14), "Alice");
}

TEST_F(TesterServerTabTest, AReplyThatIsNotClosedKeepsTheChoices) {
  open_with(login(0, 0, "Update", "old text"));
  // With the login open the reply's reason is stored as the server's, but the tester's own choices
  // stay as they are.
  EXPECT_EQ(state().close_reason, "Maintenance");
  EXPECT_EQ(state().server_reason, "Update");
  reply(login(1, 30, "Event", "Party tonight"));
  EXPECT_EQ(state().close_reason, "Event");
  EXPECT_EQ(state().broadcast_text, "Party tonight");
  // Without a reason the reply changes neither choice, so its text is passed over as well.
  reply(login(2, 0, "", "ignored"));
  EXPECT_EQ(state().close_reason, "Event");
  EXPECT_EQ(state().broadcast_text, "Party tonight");
}

TEST_F(TesterServerTabTest, TheStatusDecidesTheLineAndWhetherTheStateIsTaken) {
  struct Case {
    std::uint8_t status;
    std::uint8_t show;
    std::string line;
    std::vector<Line> lines;
    bool taken;
  };
  // Status 1 refuses the tester: a fixed line replaces the server's, and the state is not taken.
  // With the other statuses the state is taken, and the server's line appears if it is wanted and
  // not empty, in colour 1 for status 0 and in 40 for status 7.
  const std::vector<Case> cases = {
      {1, 1, "no", {{"Only a GM can use the Server tab.", 40}}, false},
      {0, 1, "Login closed.", {{"Login closed.", 1}}, true},
      {0, 0, "Login closed.", {}, true},
      {0, 1, "", {}, true},
      {7, 1, "Not now.", {{"Not now.", 40}}, true},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    // Put back to its defaults for each case, so that a state left by the one before cannot pass
    // for a reply taken.
    state() = {};
    LoginReply r = login(2);
    r.status = c.status;
    r.show_line = c.show;
    r.online = 3;
    r.line = c.line;
    reply(r);
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), c.lines.size()) << int(c.status);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text);
      EXPECT_EQ(lines[i].colour, c.lines[i].colour);
    }
    EXPECT_EQ(state().server_state_known, c.taken) << int(c.status);
    EXPECT_EQ(state().login_state, c.taken ? 2 : 0);
    EXPECT_EQ(state().online_count, c.taken ? 3 : 0);
  }
}

TEST_F(TesterServerTabTest, AShortReplyIsIgnoredAndFieldsWithoutNulAreTakenWhole) {
  MessageBuilder m = login(2).build();
  // One byte short of the fixed part. The whole reply is dropped, and not read as far as it goes.
  m.length(389);
  reply(m);
  EXPECT_FALSE(state().server_state_known);

  // The fields lie next to each other without a zero between them. A reader that ran past the
  // reason's 24 bytes would append the text's letters to it.
  LoginReply whole = login(1, 0, std::string(24, 'R'), std::string(244, 'T'));
  // The byte after the full name is the online flag, so the name has to stop at its width of 21.
  whole.invited = {{std::string(21, 'n'), true}};
  whole.show_line = 1;
  whole.line = std::string(96, 'L');
  reply(whole);
  EXPECT_TRUE(state().server_state_known);
  EXPECT_EQ(state().server_reason, std::string(24, 'R'));
  EXPECT_EQ(state().server_text, std::string(244, 'T'));
  ASSERT_EQ(state().invited_players.size(), 1u);
  EXPECT_EQ(state().invited_players[0].name, std::string(21, 'n'));
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, std::string(96, 'L'));
}

TEST_F(TesterServerTabTest, WithNobodyInvitedTheListSaysSo) {
  open_with(login(0));
  // The heading still counts, with 0, and the note that GMs can log in is shown along with the
  // empty list.
  EXPECT_NE(text.last("Nobody invited."), nullptr);
  EXPECT_NE(text.last("INVITED PLAYERS (0)"), nullptr);
  EXPECT_NE(text.last("GMs can always log in."), nullptr);
}

}  // namespace
}  // namespace qm::test
