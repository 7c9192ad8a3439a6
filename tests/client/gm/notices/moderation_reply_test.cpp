// A game master's measures as the player's running game takes them: replies
// 26, 39 and 59 through the game's dispatch, the cards as the game screen and
// the log-result overlay draw them, the mute card's clicks ahead of the
// world's, and the expected loss of the connection.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/notices/notice_card.h"
#include "client/gm/notices/notice_text.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::MessageBuilder;

// All replies here share this id; the second number given to MessageBuilder (26, 39 or 59) tells
// them apart.
constexpr std::uint32_t kReplyId = 0x1E000002;
// 7 March 2027, 12:00 UTC.
constexpr std::int64_t kNoon = 1804420800;
// Compared as a whole line, so a change to the wording in the game must be made here too.
constexpr const char* kLifted = "A GM removed your mute. You can talk again.";
// The card's corner and its right column on the 800 x 600 screen.
constexpr int kCx = 170;
constexpr int kCy = 164;
// The main line and the accent bar start at this x, 318; other positions in the column are counted
// from it.
constexpr int kColumn = kCx + 148;

// Wall time in seconds, which dates the ends of bans and mutes. It is separate from now_ms, the
// game clock in milliseconds that runs the closing countdown. A global lets the capture-free
// lambda read it.
std::int64_t g_wall = kNoon;

// Feeds built replies straight into the game's dispatch, with both clocks under the test's
// control, and records the boxes, text and sounds that follow instead of drawing them.
class ModerationNotices : public qm::test::GameScreenNoticeTest {
 protected:
  ModerationNotices() {
    // The footers print local times such as 14:00, so the zone is pinned; tzset makes the C
    // library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    g_wall = kNoon;
    gm_notices::set_wall_clock_source([] { return g_wall; });
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now_ms; });
    game.renderer = &boxes;
  }
  // This body runs before the members are destroyed, so the renderer pointer and the clock lambda
  // that captures `this` are dropped while boxes and now_ms still exist.
  ~ModerationNotices() override {
    game.renderer = nullptr;
    gm_notices::set_wall_clock_source(nullptr);
    qm::shared::set_time_ms_source({});
  }

  // The dispatch must report the message as handled even when the reply is too short or its action
  // unknown, as the ignored cases also come through here.
  void reply(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }
  // Reply 26.
  static MessageBuilder measure(std::uint8_t action, std::int32_t seconds,
                                const std::string& reason = "Spam",
                                const std::string& detail = "Please stop.",
                                std::size_t length = 294) {
    // Byte layout: action at 6, seconds at 10, GM name at 14, reason at 25, detail at 49. The
    // detail's 244 bytes end at 293, and the shortest accepted length is one more, 294.
    MessageBuilder m(kReplyId, 26);
    m.u8(6, action).i32(10, seconds).text(14, "Warden", 11).text(25, reason, 24);
    m.text(49, detail, 244).length(length);
    return m;
  }
  // Reply 39.
  static MessageBuilder closing(std::uint8_t action, std::int32_t seconds, std::int32_t total,
                                std::size_t length = 298) {
    // Same layout as the measure, but the total at 14 pushes the texts 4 bytes on, to 18, 29 and
    // 53, and the full length to 298. Action 1 starts or re-times a countdown, 2 cancels it and 3
    // closes the server.
    MessageBuilder m(kReplyId, 39);
    m.u8(6, action).i32(10, seconds).i32(14, total).text(18, "Keeper", 11);
    m.text(29, "Update", 24).text(53, "Back in ten minutes", 244).length(length);
    return m;
  }
  // An empty string stands for no overlay, so tests can compare it with "" to show that none was
  // raised.
  static std::string overlay_name() {
    const IGameScreen* overlay = GameModeManager::instance().overlay();
    return overlay != nullptr ? overlay->get_name() : "";
  }
  // One frame of the log-result overlay.
  void draw_overlay() {
    // Dropping earlier draws means that a text found afterwards belongs to this frame.
    text.clear();
    IGameScreen* overlay = GameModeManager::instance().overlay();
    ASSERT_NE(overlay, nullptr);
    overlay->on_render();
  }
  // The game screen's mute card as its frame draws it.
  bool draw_mute_card() {
    // Both recorders are emptied first, so nothing from an earlier frame can satisfy a check. A
    // false result means no card is active and nothing was drawn.
    text.clear();
    boxes.boxes.clear();
    RenderPassCalls calls(*screen);
    if (!calls.moderation_notice_active()) return false;
    calls.call(RenderCall::kPlayerNotice);
    return true;
  }
  // A left press at (x, y) as the game screen takes it in; true when it is
  // still there for the world.
  bool press(int x, int y) {
    auto* input = qm::shared::render::get_input();
    // The position is fed before the button so the press lands at (x, y). The screen then captures
    // the mouse and withholds clicks from the world, and only after both does left_button tell who
    // got the press.
    input->begin_frame();
    input->feed_mouse_position(x, y);
    input->feed_mouse_down(0);
    screen->capture_mouse();
    screen->withhold_world_clicks();
    const bool left = screen->left_button != 0;
    // The release goes into a frame of its own, so the next press() starts with the button up.
    input->begin_frame();
    input->feed_mouse_up(0);
    return left;
  }
  std::string drawn(const std::string& t) const {
    const qm::test::RecordedText* r = text.last(t);
    return r != nullptr ? r->text : "";
  }
  // For lines whose tail varies, such as a footer ending in a time. It searches from the newest
  // draw back and matches only at the start of the text; the result points into text.draws, so
  // clearing the recorder ends its use.
  const qm::test::RecordedText* starting(const std::string& prefix) const {
    for (auto it = text.draws.rbegin(); it != text.draws.rend(); ++it) {
      if (it->text.rfind(prefix, 0) == 0) return &*it;
    }
    return nullptr;
  }

  // Starts above zero because a server_close_at_ms of 0 means no countdown: one that ends at once
  // is still stored as 50000.
  std::int64_t now_ms = 50000;
  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

TEST_F(ModerationNotices, APermanentBanShowsItsCardOnTheLogResultOverlay) {
  // A mute card is put up beforehand so the test can see the ban remove it.
  game.mute_notice.kind = 2;
  // Action 1 with 0 seconds is a permanent ban: the duration is stored as -1 and the end as the
  // current time. A stored duration of 0 would instead give the suspension wording.
  reply(measure(1, 0));
  EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
  EXPECT_EQ(game.result_code(), "5P");
  EXPECT_TRUE(game.ban_permanent);
  EXPECT_EQ(game.ban_duration_s, -1);
  EXPECT_EQ(game.ban_ends_at, kNoon);
  EXPECT_EQ(game.ban_gm(), "Warden");
  // Reason and detail are joined by a newline into one text, and the card splits them again when
  // it draws.
  EXPECT_EQ(game.ban_text, "Spam\nPlease stop.");
  EXPECT_EQ(game.mute_notice.kind, 0) << "a ban takes the mute card down";
  EXPECT_TRUE(game.expect_disconnect);

  draw_overlay();
  const qm::test::RecordedText* line = text.last("You have been banned permanently");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->x, kColumn);
  EXPECT_EQ(line->y, kCy + 36);
  EXPECT_EQ(line->font, -3);
  EXPECT_EQ(line->size, 12);
  EXPECT_NE(text.last("Ends: never"), nullptr);
  EXPECT_NE(text.last("Warden"), nullptr);
  EXPECT_NE(text.last("Please stop."), nullptr) << "the detail comes back from the ban text";
}

TEST_F(ModerationNotices, TimedBansAndMutesNameTheirLengthAndEnd) {
  // Lengths round up, so 90 seconds reads "2 minutes", while the end at 12:01:30 prints as 12:01.
  // A mute ending the same day shows only the time, one ending the next day also the date; the ban
  // footer has the date even on the same day.
  const struct {
    std::uint8_t action;
    std::int32_t seconds;
    const char* line;
    const char* footer;
  } cases[] = {
      {1, 7200, "You have been banned for 2 hours", "Ends: 7 Mar, 14:00"},
      {2, 90, "You have been muted for 2 minutes", "You can talk again at: 12:01"},
      {2, 86400, "You have been muted for 1 day", "You can talk again at: 8 Mar, 12:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The first case leaves a ban overlay up, which would fail the mutes' check that there is
    // none.
    GameModeManager::instance().clear_overlay();
    game.mute_notice.kind = 0;
    reply(measure(c.action, c.seconds));
    if (c.action == 1) {
      EXPECT_EQ(game.ban_duration_s, c.seconds);
      EXPECT_EQ(game.ban_ends_at, kNoon + c.seconds);
      draw_overlay();
    } else {
      EXPECT_EQ(overlay_name(), "");
      EXPECT_EQ(game.mute_notice.ends_at, kNoon + c.seconds);
      ASSERT_TRUE(draw_mute_card());
      ASSERT_FALSE(boxes.of("fill").empty());
      // The backdrop must be the first fill, under the card: it covers the whole screen at an
      // alpha of 64, about a quarter.
      const qm::test::DrawnBox backdrop = boxes.of("fill").front();
      EXPECT_EQ(backdrop.w, 800);
      EXPECT_EQ(backdrop.h, 600);
      EXPECT_EQ(backdrop.colour.a, 64);
    }
    EXPECT_NE(text.last(c.line), nullptr);
    EXPECT_NE(text.last(c.footer), nullptr);
  }
}

TEST_F(ModerationNotices, AMuteKeepsItsRecordAndRaisesTheCardWithItsSound) {
  reply(measure(2, 90));
  // A reference, so the checks after the second reply read the updated record.
  const PlayerNotice& mute = game.mute_notice;
  EXPECT_EQ(mute.kind, 2);
  EXPECT_EQ(mute.duration_s, 90);
  EXPECT_EQ(mute.gm_name, "Warden");
  EXPECT_EQ(mute.reason, "Spam");
  EXPECT_EQ(mute.detail, "Please stop.");
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 27, 0}}));

  // A negative length counts as 0, which puts the end at the current time instead of five seconds
  // before it.
  reply(measure(2, -5));
  EXPECT_EQ(mute.duration_s, 0);
  EXPECT_EQ(mute.ends_at, kNoon);
}

TEST_F(ModerationNotices, AnUnmuteTakesTheCardDownAndAlwaysSaysSo) {
  reply(measure(2, 90));
  reply(measure(3, 0));
  EXPECT_EQ(game.mute_notice.kind, 0);
  // The card is already down, yet the line is written again, hence two equal lines in the log.
  reply(measure(3, 0));
  EXPECT_EQ(lines(), (std::vector<std::string>{kLifted, kLifted}));
  EXPECT_EQ(EventMessageLog::instance().second().back().colour_code, 10);
}

TEST_F(ModerationNotices, ShortRepliesAndOtherActionsAreIgnored) {
  // One byte short of the full 294, and below one short of 298, so the length check is met exactly
  // at its edge.
  reply(measure(2, 90, "Spam", "x", 293));
  reply(closing(1, 60, 60, 297));
  // The values on both sides of the known actions 1 to 3, and the largest a byte can hold.
  for (const std::uint8_t action : {0, 4, 255}) {
    reply(measure(action, 60));
    reply(closing(action, 60, 60));
  }
  EXPECT_EQ(game.mute_notice.kind, 0);
  EXPECT_EQ(game.server_close_at_ms, 0);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(overlay_name(), "");
}

TEST_F(ModerationNotices, TextFieldsStopAtTheirOwnEnd) {
  // 24 characters fill the reason field with no room for a terminating zero, and the detail
  // follows directly at 49. Reading on past the field would give "x" twice.
  reply(measure(1, 60, std::string(24, 'T'), "x"));
  EXPECT_EQ(game.ban_text, std::string(24, 'T') + "\nx");
  // With no detail the joining newline is left out as well.
  reply(measure(1, 60, "Cheating", ""));
  EXPECT_EQ(game.ban_text, "Cheating");
}

TEST_F(ModerationNotices, TheMuteCardTakesClicksInsideItAndOkHidesIt) {
  reply(measure(2, 90));
  // The mute itself made a sound; clearing it leaves only what the clicks cause.
  AudioManager::instance().clear_sound_requests();
  EXPECT_TRUE(press(60, 300)) << "a click off the card goes on to the world";
  EXPECT_FALSE(press(kCx + 20, kCy + 100)) << "a click on the card stays there";
  // The last pixel inside: the card is 460 x 232, so offsets 459 and 231 belong to it and 460 does
  // not.
  EXPECT_FALSE(press(kCx + 459, kCy + 231));
  EXPECT_TRUE(press(kCx + 460, kCy + 100)) << "the right edge is outside";
  EXPECT_EQ(game.mute_notice.kind, 2);
  EXPECT_TRUE(sounds().empty());

  const gm_notices::NoticeRect ok = gm_notices::notice_button_rect();
  EXPECT_EQ(ok.x, kCx + 188);
  EXPECT_EQ(ok.y, kCy + 20 + 178);
  // The press that hides the card is itself kept from the world, so OK does not also act on what
  // lies behind it.
  EXPECT_FALSE(press(ok.x + 5, ok.y + 5));
  EXPECT_EQ(game.mute_notice.kind, 0);
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 14, 5}}));
  EXPECT_TRUE(press(kCx + 20, kCy + 100)) << "with the card down the world has it again";
}

// A timed mute that has run out does not come back with the next game.
TEST_F(ModerationNotices, ATimedMuteCardGoesOnceItsEndHasPassed) {
  reply(measure(2, 90));
  g_wall = kNoon + 89;
  EXPECT_TRUE(draw_mute_card());
  // The end itself counts as over: the card stands at 89 seconds and is gone at 90, with its
  // record reset to 0.
  g_wall = kNoon + 90;
  EXPECT_FALSE(draw_mute_card());
  EXPECT_EQ(game.mute_notice.kind, 0);

  // With 0 seconds the stored end equals the current time, so the end alone would look passed; the
  // duration of 0 is what keeps this card up.
  reply(measure(2, 0));
  g_wall = kNoon + 100000;
  EXPECT_TRUE(draw_mute_card()) << "a mute without an end stays";
}

TEST_F(ModerationNotices, ASuspensionCountsDownItsTimeLeft) {
  // From a day up the time left has no seconds, so one second takes 4h 00m to 3h 59m. Below a day
  // they are shown: 3661 seconds is 1h 01m 01s.
  const struct {
    std::int64_t left;
    const char* footer;
    const char* a_second_later;
  } cases[] = {
      {3 * 86400 + 4 * 3600, "Time left: 3d 04h 00m   \xC2\xB7   Ends: 10 Mar, 16:00",
       "Time left: 3d 03h 59m   \xC2\xB7   Ends: 10 Mar, 16:00"},
      {3661, "Time left: 1h 01m 01s   \xC2\xB7   Ends: 7 Mar, 13:01",
       "Time left: 1h 01m 00s   \xC2\xB7   Ends: 7 Mar, 13:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.footer);
    g_wall = kNoon;
    // A duration of 0 with an end set makes this a suspension rather than a fresh ban. The fields
    // are filled by hand, since no reply is involved.
    game.ban_duration_s = 0;
    game.ban_permanent = false;
    game.ban_ends_at = kNoon + c.left;
    game.ban_text = "Chargeback";
    game.set_result_code("5P");
    game.change_game_mode(14);
    draw_overlay();
    EXPECT_NE(text.last("Your account is suspended"), nullptr);
    EXPECT_NE(text.last(c.footer), nullptr);
    // Only the wall clock moves between the two frames, so the time left must be worked out anew
    // at each draw while the end stays put.
    g_wall = kNoon + 1;
    draw_overlay();
    EXPECT_NE(text.last(c.a_second_later), nullptr);
  }
}

TEST_F(ModerationNotices, APermanentSuspensionHasNoTimeLeft) {
  game.ban_duration_s = 0;
  game.ban_permanent = true;
  // An end far in the future that must not show: ban_permanent outranks it.
  game.ban_ends_at = kNoon + 700000000;
  game.ban_text = "Chargeback\nContact support";
  game.set_result_code("5P");
  game.change_game_mode(14);
  draw_overlay();
  EXPECT_NE(text.last("Your account is suspended"), nullptr);
  EXPECT_NE(text.last("Time left: never"), nullptr);
  EXPECT_NE(text.last("Chargeback"), nullptr);
  EXPECT_NE(text.last("Contact support"), nullptr);
}

TEST_F(ModerationNotices, TheDetailKeepsToItsRoomAndTheFooterAboveTheButton) {
  // With 14-pixel text a line takes 15, so six lines put the footer at 57 + 17 + 90 + 4 = 168
  // below the card's top. With 100-pixel text one line would put it at 179, so it is held at 176,
  // above the button.
  const struct {
    int line_height;
    std::string detail;
    int lines_drawn;
    int footer_y;
  } cases[] = {
      {14, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 6, kCy + 57 + 17 + 6 * 15 + 4},
      {100, "1\n2\n3", 1, kCy + 176},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_height);
    text.truetype_height = c.line_height;
    const int step = c.line_height + 1;
    reply(measure(2, 90, "Spam", c.detail));
    ASSERT_TRUE(draw_mute_card());
    // Runs to 10 in both cases, so lines beyond the room are checked to be missing, not just the
    // drawn ones to be present.
    for (int i = 1; i <= 10; ++i) {
      const qm::test::RecordedText* line = text.last(std::to_string(i));
      if (i > c.lines_drawn) {
        EXPECT_EQ(line, nullptr) << i;
        continue;
      }
      ASSERT_NE(line, nullptr) << i;
      // Seven pixels right of the column, which leaves room for the two-pixel accent bar.
      EXPECT_EQ(line->x, kCx + 155);
      EXPECT_EQ(line->y, kCy + 74 + (i - 1) * step);
    }
    const qm::test::RecordedText* footer = starting("You can talk again at:");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->y, c.footer_y);
    EXPECT_EQ(footer->size, 9);
    bool bar = false;
    for (const qm::test::DrawnBox& b : boxes.of("fill")) {
      // The bar covers the lines drawn without the gap after the last one: 6 * 15 - 1 = 89 pixels.
      // All fills are searched because the card draws others too.
      bar = bar || (b.x == kColumn && b.y == kCy + 75 && b.w == 2 &&
                    b.h == c.lines_drawn * step - 1);
    }
    EXPECT_TRUE(bar) << "the accent bar runs beside the lines drawn";
  }
}

TEST_F(ModerationNotices, EachKindHasItsTitle) {
  const struct {
    std::uint8_t kind;
    const char* title;
  } cases[] = {{1, "ACCOUNT SUSPENDED"}, {2, "CHAT MUTED"}, {4, "SERVER CLOSED"}};
  for (const auto& c : cases) {
    PlayerNotice notice;
    notice.kind = c.kind;
    text.clear();
    // Drawn directly, without the game screen, with the last argument false to leave the backdrop
    // out.
    gm_notices::draw_player_notice(&boxes, notice, false);
    EXPECT_NE(text.last(c.title), nullptr) << c.title;
    EXPECT_TRUE(boxes.of("fill").empty() || boxes.of("fill").front().w != 800) << "no backdrop";
    boxes.boxes.clear();
  }
}

TEST_F(ModerationNotices, AReasonInCjkIsDrawnInTheDefaultFont) {
  // The reason is two CJK characters in UTF-8. Only the value changes font; its label stays in the
  // card's own.
  reply(measure(2, 90, "\xE4\xB8\xAD\xE6\x96\x87", ""));
  ASSERT_TRUE(draw_mute_card());
  const qm::test::RecordedText* label = text.last("Reason: ");
  const qm::test::RecordedText* value = text.last("\xE4\xB8\xAD\xE6\x96\x87");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(label->font, -4);
  EXPECT_EQ(value->font, 0);
  // The value starts right after the eight characters of "Reason: ", on the same row.
  EXPECT_EQ(value->x, kColumn + 8 * text.truetype_char_width);
  EXPECT_EQ(value->y, kCy + 57);
}

// Through the game's own socket: the server drops the banned player, and the
// drop shows no connection-lost screen; a later drop does again.
TEST_F(ModerationNotices, TheLossAfterABanIsExpectedOnce) {
  qm::test::NetScriptedServer server;
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  // The ban has to arrive before the drop, because it sets the flag that makes the coming loss
  // expected.
  reply(measure(1, 0));
  server.close_peer();
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return game.m_game_socket == nullptr; }));
  EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
  // The first loss uses the flag up, so the second connection below, dropped without a ban, brings
  // the connection-lost screen.
  EXPECT_FALSE(game.expect_disconnect);

  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  server.close_peer();
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return game.m_game_socket == nullptr; }));
  EXPECT_EQ(overlay_name(), "Overlay_ConnectionLost");
}

TEST_F(ModerationNotices, TheClosingCountdownRunsOnTheGameClock) {
  RenderPassCalls calls(*screen);
  reply(closing(1, 300, 600));
  // The end is kept as a moment on the game clock in milliseconds: 50000 + 300 * 1000.
  EXPECT_EQ(game.server_close_at_ms, 50000 + 300000);
  EXPECT_EQ(game.server_close_total_s, 600);
  EXPECT_EQ(game.server_close_reason, "Update");
  EXPECT_EQ(game.server_close_detail, "Back in ten minutes");
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 27, 0}}));
  EXPECT_EQ(render_pass::closing_banner(calls.server_closing_ms(), calls.clock_ms()).seconds, 300);

  // A total of 0 is stored as 1. The countdown is already running, so only its times change and no
  // sound is added.
  reply(closing(1, 200, 0));
  EXPECT_EQ(game.server_close_total_s, 1);
  EXPECT_EQ(sounds().size(), 1u) << "a running countdown is re-timed quietly";

  reply(closing(2, 0, 0));
  EXPECT_EQ(calls.server_closing_ms(), 0);
  // A negative time counts as none left: the countdown still starts, with its sound, and shows 0
  // seconds.
  reply(closing(1, -4, 60));
  EXPECT_EQ(sounds().size(), 2u) << "after a cancel the next countdown is heard";
  EXPECT_EQ(render_pass::closing_banner(calls.server_closing_ms(), calls.clock_ms()).seconds, 0);

  // A little over two seconds past the end the banner asks to be cleared. It works only from the
  // two times passed in, so the stored countdown stays until clear_server_closing() is called.
  now_ms += 2001;
  const auto over = render_pass::closing_banner(calls.server_closing_ms(), calls.clock_ms());
  EXPECT_TRUE(over.clear);
  calls.clear_server_closing();
  EXPECT_EQ(game.server_close_at_ms, 0);
}

TEST_F(ModerationNotices, TheCountdownSurvivesTheClockWrap) {
  // 4096 ms before a 32-bit clock wraps, so the end ten seconds later lies beyond the wrap.
  now_ms = 0xFFFFF000;
  reply(closing(1, 10, 10));
  RenderPassCalls calls(*screen);
  EXPECT_EQ(calls.server_closing_ms() - calls.clock_ms(), 10000);
  // Five seconds on, the wrapped clock reads 904. The end wraps to 5904, and the difference is
  // still 5000 ms, whereas a plain subtraction would be off by 2^32.
  now_ms = 0xFFFFF000 + 5000 - 0x100000000;
  EXPECT_EQ(render_pass::closing_banner(calls.server_closing_ms(), calls.clock_ms()).seconds, 5);
}

TEST_F(ModerationNotices, TheClosedServerShowsItsCardOnTheLogResultOverlay) {
  // A countdown is left running so the closing can be seen to end it.
  reply(closing(1, 30, 30));
  reply(closing(3, 0, 0));
  EXPECT_EQ(game.server_close_at_ms, 0);
  const PlayerNotice& notice = game.server_closed_notice;
  EXPECT_EQ(notice.kind, 4);
  EXPECT_EQ(notice.duration_s, 0);
  EXPECT_EQ(notice.ends_at, 0);
  EXPECT_EQ(notice.gm_name, "Keeper");
  EXPECT_EQ(notice.reason, "Update");
  EXPECT_EQ(game.result_code(), "5S");
  // As with a ban, the server's drop is expected, so the loss does not replace this card with the
  // connection-lost screen.
  EXPECT_TRUE(game.expect_disconnect);
  EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");

  draw_overlay();
  EXPECT_NE(text.last("The server is closed right now"), nullptr);
  EXPECT_NE(text.last("Only invited players can enter. Try again later."), nullptr);
}

TEST_F(ModerationNotices, AClosedMapReachesTheMapCard) {
  MessageBuilder m(kReplyId, 59);
  // The map key takes 11 bytes from 6, the sent-to-city flag sits at 17, and the reason takes 128
  // from 18, so a full reply is 146 bytes long.
  m.text(6, "huntzone1", 11).u8(17, 1).text(18, "Boss event", 128).length(145);
  reply(m);
  EXPECT_FALSE(gm_notices::map_closed_notice().shown) << "145 bytes are too few";
  m.length(146);
  reply(m);
  const gm_notices::MapClosedNotice& card = gm_notices::map_closed_notice();
  EXPECT_TRUE(card.shown);
  EXPECT_EQ(card.map_key, "huntzone1");
  EXPECT_EQ(card.reason, "Boss event");
  EXPECT_TRUE(card.sent_to_city);
  // Stamped from the game clock, not the wall clock.
  EXPECT_EQ(card.shown_at_ms, 50000u);
}

}  // namespace
