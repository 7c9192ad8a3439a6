// Game-master replies reach the tool windows that asked; the moderation
// decisions block, mute, restrict and notify the player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/windows/gm/gm_windows.h"
#include "client/world/notify/game_master_notices.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;

// Offsets in the builder calls below count from the start of the whole message, so the first
// payload field sits at 6, behind the id and the 16-bit type.
constexpr std::uint32_t kReplyId = 0x1E000002;
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr const char* kLifted = "A GM removed your mute. You can talk again.";

// Whole seconds of the real calendar clock, which the fixture's fake game time does not steer.
// Tests on calendar end times therefore compare against a reading taken before the reply and one
// taken after it.
std::int64_t calendar_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Replies go in through reply() and are judged by what they leave behind: the received counters of
// the tool windows, the moderation state of the game, the event lines, the sound requests and the
// overlay. Game time comes from the member now, so restriction timing is exact, while mute and
// block end times follow the calendar clock.
class GameMasterReplyTest : public qm::test::GameScreenNoticeTest {
 protected:
  // The source reads now on each call, so a test moves game time by plain assignment. The base
  // class has already built the game when this body runs.
  GameMasterReplyTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
  }
  // The installed source holds a pointer to this fixture, so it has to go before now does; the
  // base destructor then runs without it.
  ~GameMasterReplyTest() override { qm::shared::set_time_ms_source({}); }

  // Goes straight to the reply router and skips notify_dispatch, whose forwarding has its own
  // test.
  void reply(const MessageBuilder& m) { game.gm_reply(m.data(), m.size()); }

  DialogBox_TesterMenu& tester() { return window<DialogBox_TesterMenu>(dialog_id::kTesterMenu); }
  DialogBox_ItemCreator& creator() {
    return window<DialogBox_ItemCreator>(gm_window_id::kItemCreator);
  }
  DialogBox_AdminNpcEditor& npc_editor() {
    return window<DialogBox_AdminNpcEditor>(gm_window_id::kAdminNpcEditor);
  }
  DialogBox_AdminDropEditor& drop_editor() {
    return window<DialogBox_AdminDropEditor>(gm_window_id::kAdminDropEditor);
  }
  void open_all() {
    for (int id : {dialog_id::kTesterMenu, gm_window_id::kItemCreator,
                   gm_window_id::kAdminNpcEditor, gm_window_id::kAdminDropEditor}) {
      open(id);
    }
  }
  // Sums the counters of the three windows that store whole messages. The tester menu has no
  // counter here, so tests look at its map count and tab instead.
  int window_deliveries() {
    return creator().notification.received +
           npc_editor().record.received + npc_editor().step.received +
           drop_editor().table.received;
  }

  // Type 26: action, seconds and the three texts, 294 bytes.
  static MessageBuilder moderation(std::uint8_t action, std::int32_t seconds,
                                   const std::string& title = "Spam",
                                   const std::string& text = "Please stop.") {
    // The text fields adjoin: 14 + 11 = 25 and 25 + 24 = 49. The last one ends at 49 + 244 = 293,
    // and one more byte makes up the 294 that the router asks for.
    MessageBuilder m(kReplyId, 26);
    m.u8(6, action).i32(10, seconds).text(14, "Warden", 11).text(25, title, 24);
    m.text(49, text, 244).length(294);
    return m;
  }
  // Type 39: action, seconds, count and the three texts, 298 bytes.
  static MessageBuilder restriction(std::uint8_t action, std::int32_t seconds,
                                    std::int32_t count, const std::string& title = "Closing") {
    // The count at 14 moves the texts four bytes further than in type 26: 18 + 11 = 29, 29 + 24 =
    // 53, 53 + 244 = 297, plus one byte to reach 298.
    MessageBuilder m(kReplyId, 39);
    m.u8(6, action).i32(10, seconds).i32(14, count).text(18, "Keeper", 11);
    m.text(29, title, 24).text(53, "Back soon", 244).length(298);
    return m;
  }
  // An empty string stands for no overlay, so one comparison covers both outcomes and a null
  // overlay is not dereferenced.
  static std::string overlay_name() {
    const IGameScreen* overlay = GameModeManager::instance().overlay();
    return overlay != nullptr ? overlay->get_name() : "";
  }

  // Game time in milliseconds. It starts well above zero, so an end time computed from it cannot
  // be mistaken for the 0 that means no restriction.
  std::int64_t now = 50000;
};

// Sends each type twice, one byte below its minimum and exactly at it. Type 26, for example, goes
// out with 293 bytes and must be ignored, then with 294 and must take effect.
TEST_F(GameMasterReplyTest, EachReplyTypeIsTakenFromItsMinimumLengthOn) {
  struct Case {
    std::uint16_t type;
    std::size_t minimum;
    std::function<void(MessageBuilder&)> fill;
    std::function<bool()> taken;
  };
  const auto no_fill = [](MessageBuilder&) {};
  // The moderation types need a filled field for their effect to show: action 0 does nothing, so
  // 26 is sent as a 60 second mute and 39 as a 60 second restriction. The window types count any
  // message that is long enough, so they stay blank.
  const std::vector<Case> cases = {
      {2, 158, no_fill, [this] { return npc_editor().record.received == 1; }},
      {6, 682, no_fill, [this] { return drop_editor().table.received == 1; }},
      {10, 14, no_fill, [this] { return npc_editor().step.received == 1; }},
      {26, 294, [](MessageBuilder& m) { m.u8(6, 2).i32(10, 60); },
       [this] { return game.moderation.mute.kind == 2; }},
      {39, 298, [](MessageBuilder& m) { m.u8(6, 1).i32(10, 60); },
       [this] { return game.moderation.restriction_end_ms != 0; }},
      {59, 146, [](MessageBuilder& m) { m.text(6, "Map", 11); },
       [this] { return game.moderation.notice_display.shown; }},
  };
  for (const Case& c : cases) {
    for (const std::size_t length : {c.minimum - 1, c.minimum}) {
      // A fresh state for each length keeps the effect of an earlier case from satisfying taken()
      // for a reply that should have been dropped.
      game.moderation = ModerationState{};
      open_all();
      const int before = window_deliveries();
      MessageBuilder m(kReplyId, c.type);
      c.fill(m);
      // Set after the fill, so the final size is the one under test whatever fields were written
      // before.
      m.length(length);
      reply(m);
      const bool expected = length == c.minimum;
      EXPECT_EQ(c.taken(), expected) << "type " << c.type << ", " << length << " bytes";
      // A short reply must not land in some other window either, which taken() alone would not
      // notice.
      if (!expected) {
        EXPECT_EQ(window_deliveries(), before) << "type " << c.type;
      }
      // The window checks expect a received count of exactly 1, so the counters have to go back to
      // zero before the next length.
      npc_editor().record = npc_editor().step = drop_editor().table = GmMessage{};
    }
  }
}

// The tester menu keeps none of these yet: each reaches it and leaves its
// map list and tab as they were.
TEST_F(GameMasterReplyTest, TesterAndMapTabRepliesLeaveTheTesterMenuAsItWas) {
  open_all();
  const std::vector<std::uint16_t> tester_types = {21, 23, 25, 28, 30, 32, 34, 36, 38, 41, 43, 45};
  for (const std::uint16_t type : tester_types) {
    // Sent once with nothing after the six header bytes and once with plenty, so neither a bare
    // nor a long reply may disturb the menu.
    reply(MessageBuilder(kReplyId, type).u8(6, 9).length(6));
    reply(MessageBuilder(kReplyId, type).u8(6, 9).length(400));
  }
  for (std::uint16_t type = 50; type <= 69; ++type) {
    // 59 is the moderation notice, which changes the game's own state and is tested separately.
    if (type == 59) continue;
    reply(MessageBuilder(kReplyId, type).u16(6, type).length(20));
  }
  EXPECT_EQ(tester().map_count, 0);
  EXPECT_EQ(tester().current_tab, 0);
  EXPECT_TRUE(tester().enabled);
  EXPECT_TRUE(lines().empty());
}

TEST_F(GameMasterReplyTest, OtherTypesShortRepliesAndClosedWindowsChangeNothing) {
  open_all();
  // 800 bytes exceeds the largest minimum, 682 for type 6, so only the type can be the reason
  // these are ignored. The list includes neighbours of handled types, such as 1, 3, 20, 22, 49 and
  // 70.
  for (const std::uint16_t type : {0, 1, 3, 4, 8, 20, 22, 24, 46, 49, 70, 65535}) {
    reply(MessageBuilder(kReplyId, type).length(800));
  }
  // Five bytes end in the middle of the type field, so there is no whole type to route on.
  reply(MessageBuilder(kReplyId, 21).length(5));
  // A null pointer has to be turned away even though the stated length would pass every minimum.
  game.gm_reply(nullptr, 800);
  EXPECT_EQ(window_deliveries(), 0);

  // With the windows closed, the same types that are otherwise delivered, at an ample length, must
  // find no receiver and must not post a line about it.
  for (int id : {dialog_id::kTesterMenu, gm_window_id::kAdminNpcEditor,
                 gm_window_id::kAdminDropEditor}) {
    windows().disable_dialog(id);
  }
  for (const std::uint16_t type : {2, 6, 10, 21, 50}) reply(MessageBuilder(kReplyId, type).length(800));
  EXPECT_EQ(window_deliveries(), 0);
  EXPECT_TRUE(lines().empty());
}

// Enters through the general dispatcher, which has to report the message as handled. The stored
// record equals the whole message, header included, not just its payload.
TEST_F(GameMasterReplyTest, TheDispatcherHandsRepliesToTheRouter) {
  open(dialog_id::kTesterMenu);
  const MessageBuilder m = MessageBuilder(kReplyId, 2).length(158);
  open(gm_window_id::kAdminNpcEditor);
  EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  EXPECT_EQ(npc_editor().record.bytes, m.bytes());
}

TEST_F(GameMasterReplyTest, ToolNotificationsReachTheOpenItemCreatorAndTesterMenu) {
  const MessageBuilder item = MessageBuilder(kNotify, 2666).u32(6, 1234).length(30);
  // The count is at 6 and the names start at 8. The length leaves room for 100 names of 11 bytes:
  // 8 + 1100 = 1108.
  const MessageBuilder test = MessageBuilder(kNotify, 2667).u16(6, 99).text(8, "huntzone1", 11).length(1108);
  // With both windows closed the dispatcher still answers true: the notification counts as handled
  // although nobody receives it, and it is not kept for a window opened later.
  EXPECT_TRUE(game.notify_dispatch(kNotify, item.data(), item.size()));
  EXPECT_TRUE(game.notify_dispatch(kNotify, test.data(), test.size()));
  EXPECT_EQ(window_deliveries(), 0);
  EXPECT_EQ(tester().map_count, 0);

  open(gm_window_id::kItemCreator);
  open(dialog_id::kTesterMenu);
  game.notify_dispatch(kNotify, item.data(), item.size());
  game.notify_dispatch(kNotify, test.data(), test.size());
  EXPECT_EQ(creator().notification.bytes, item.bytes());
  EXPECT_EQ(tester().map_count, 99);
  EXPECT_STREQ(tester().map_names[0].data(), "huntzone1");
}

// Covers permanent and timed blocks, the combined text, the end of a running mute and the result
// card, each time starting from a muted player.
TEST_F(GameMasterReplyTest, BlockSetsTheNoticeAndBringsUpTheResultCard) {
  // added is how many seconds past the moment of the reply the suspension should end; remaining is
  // the duration the game should show, with -1 for a permanent block.
  struct Case {
    std::int32_t seconds;
    bool permanent;
    std::int32_t remaining;
    std::int64_t added;
  };
  // Zero and negative seconds both mean permanent: the remaining time is -1 and the end time is
  // simply the current time. One second is the shortest timed block.
  for (const Case& c : {Case{0, true, -1, 0}, Case{-30, true, -1, 0}, Case{1, false, 1, 1},
                        Case{3600, false, 3600, 3600}}) {
    // Set by hand so that the 0 expected below proves the block cleared the mute, in every round.
    game.moderation.mute.kind = 2;
    // The two readings enclose the one made while handling the reply, so a second ticking over in
    // between is harmless. With readings of 1000 and 1001, a 3600 second block may end at 4600 or
    // 4601.
    const std::int64_t before = calendar_now();
    reply(moderation(1, c.seconds));
    const std::int64_t after = calendar_now();
    EXPECT_EQ(game.suspension_permanent, c.permanent) << c.seconds;
    EXPECT_EQ(game.notice_duration_s, c.remaining) << c.seconds;
    EXPECT_GE(game.suspension_end_time, before + c.added) << c.seconds;
    EXPECT_LE(game.suspension_end_time, after + c.added) << c.seconds;
    EXPECT_EQ(game.suspension_reason_code, "Warden");
    EXPECT_EQ(game.suspension_text, "Spam\nPlease stop.");
    EXPECT_TRUE(game.moderation.notice_shown);
    EXPECT_EQ(game.moderation.mute.kind, 0);
    EXPECT_EQ(game.result_code(), "5P");
    EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
  }
}

// The line break belongs to the text, so an empty text must not leave one dangling after the
// title.
TEST_F(GameMasterReplyTest, BlockWithoutTextKeepsTheTitleAlone) {
  reply(moderation(1, 60, "Cheating", ""));
  EXPECT_EQ(game.suspension_text, "Cheating");
  // A title filling its field has no terminator; the text after it is not read into it.
  reply(moderation(1, 60, std::string(24, 'T'), "x"));
  EXPECT_EQ(game.suspension_text, std::string(24, 'T') + "\nx");
}

// A mute keeps name, title and text as separate fields, where a block joins the last two. It plays
// one sound and, unlike a block, brings up no overlay.
TEST_F(GameMasterReplyTest, MuteKeepsTheRecordAndPlaysTheSound) {
  const std::int64_t before = calendar_now();
  reply(moderation(2, 90));
  // A reference, so the checks after the second reply see the updated record.
  const PlayerNotice& mute = game.moderation.mute;
  EXPECT_EQ(mute.kind, 2);
  EXPECT_EQ(mute.duration_s, 90);
  EXPECT_GE(mute.end_time, before + 90);
  EXPECT_LE(mute.end_time, calendar_now() + 90);
  EXPECT_EQ(mute.reason_code, "Warden");
  EXPECT_EQ(mute.line1, "Spam");
  EXPECT_EQ(mute.line2, "Please stop.");
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 27, 5}}));
  EXPECT_EQ(overlay_name(), "");

  // Negative seconds count as 0, so the mute is over at once. It does not turn permanent as a
  // block with such a value would.
  reply(moderation(2, -5));
  EXPECT_EQ(mute.duration_s, 0);
  EXPECT_LE(mute.end_time, calendar_now());
}

TEST_F(GameMasterReplyTest, MuteLiftPostsTheLineWhetherOrNotMuted) {
  reply(moderation(2, 90));
  reply(moderation(3, 0));
  EXPECT_EQ(game.moderation.mute.kind, 0);
  // Lifting resets only the kind; the texts of the old mute stay in the record.
  EXPECT_EQ(game.moderation.mute.line1, "Spam");

  // Kind 1 is not a mute, which is 2, so the lift must leave it alone. The line is posted all the
  // same, which is why it is expected twice below.
  game.moderation.mute.kind = 1;
  reply(moderation(3, 0));
  EXPECT_EQ(game.moderation.mute.kind, 1);
  EXPECT_EQ(lines(), (Strings{kLifted, kLifted}));
  EXPECT_EQ(EventMessageLog::instance().second().back().colour_code, 10);
}

TEST_F(GameMasterReplyTest, UnknownModerationActionsChangeNothing) {
  // Types 26 and 39 both use actions 1 to 3, so these are the values just outside that range and
  // the largest a byte can hold. The other fields are plausible, so only the action can cause the
  // refusal.
  for (const std::uint8_t action : {0, 4, 255}) {
    reply(moderation(action, 60));
    reply(restriction(action, 60, 2));
  }
  EXPECT_EQ(game.moderation.mute.kind, 0);
  EXPECT_EQ(game.moderation.restriction_end_ms, 0u);
  EXPECT_FALSE(game.moderation.notice_shown);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(overlay_name(), "");
}

// Follows one restriction through start, replacement and expiry, with now moved by hand. The sound
// marks a start from the unrestricted state only.
TEST_F(GameMasterReplyTest, RestrictionStartSetsItsEndCountAndTexts) {
  // Seconds become milliseconds on top of game time, 50000 + 30 * 1000 = 80000, and a count of 0
  // is raised to 1.
  reply(restriction(1, 30, 0));
  const ModerationState& state = game.moderation;
  EXPECT_EQ(state.restriction_end_ms, 50000u + 30000u);
  EXPECT_EQ(state.restriction_count, 1);
  EXPECT_EQ(state.restriction_title, "Closing");
  EXPECT_EQ(state.restriction_text, "Back soon");
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 27, 5}}));

  // A second start while one runs replaces it quietly.
  now = 60000;
  // At 60000 the first restriction still has 20000 ms to run. The new end, 60000 + 10000 = 70000,
  // is earlier than the old 80000, so a start overwrites the end instead of extending it.
  reply(restriction(1, 10, 3, "Later"));
  EXPECT_EQ(state.restriction_end_ms, 70000u);
  EXPECT_EQ(state.restriction_count, 3);
  EXPECT_EQ(state.restriction_title, "Later");
  EXPECT_EQ(sounds().size(), 1u);

  // Once it has run out, a new one is announced again; negative seconds count as 0.
  now = 70000;
  // now equals the old end, and that already counts as run out, hence the second sound. The new
  // end is 70000 + 0, and the count of -2 is raised to 1.
  reply(restriction(1, -4, -2));
  EXPECT_EQ(state.restriction_end_ms, 70000u);
  EXPECT_EQ(state.restriction_count, 1);
  EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(GameMasterReplyTest, RestrictionRunsAcrossTheClockWrap) {
  // 4096 ms before a 32-bit clock wraps. The end lands at 10000 - 4096 = 5904, numerically below
  // the start, so a plain less-than on the two times would call the restriction over at once.
  now = 0xFFFFF000;
  reply(restriction(1, 10, 1));
  EXPECT_EQ(game.moderation.restriction_end_ms, 0xFFFFF000u + 10000u);
  // 5000 ms in, the clock has wrapped to 904 and the restriction still holds. At the end time
  // itself it no longer does.
  EXPECT_TRUE(game.moderation.restricted(0xFFFFF000u + 5000u));
  EXPECT_FALSE(game.moderation.restricted(0xFFFFF000u + 10000u));
}

// Actions 2 and 3 both clear the end time. Only 3 also fills the pending notice and brings up the
// result card, so the quiet case is checked first, while no overlay is up.
TEST_F(GameMasterReplyTest, RestrictionEndsQuietlyOrWithTheResultCard) {
  reply(restriction(1, 30, 1));
  reply(restriction(2, 0, 0));
  EXPECT_EQ(game.moderation.restriction_end_ms, 0u);
  EXPECT_FALSE(game.moderation.notice_shown);
  EXPECT_EQ(overlay_name(), "");

  reply(restriction(1, 30, 1));
  reply(restriction(3, 0, 0));
  EXPECT_EQ(game.moderation.restriction_end_ms, 0u);
  const PlayerNotice& notice = game.pending_notice;
  EXPECT_EQ(notice.kind, 4);
  // This notice carries no time: both duration and end stay 0, in contrast to a mute.
  EXPECT_EQ(notice.duration_s, 0);
  EXPECT_EQ(notice.end_time, 0);
  EXPECT_EQ(notice.reason_code, "Keeper");
  EXPECT_EQ(notice.line1, "Closing");
  EXPECT_EQ(notice.line2, "Back soon");
  EXPECT_TRUE(game.moderation.notice_shown);
  EXPECT_EQ(game.result_code(), "5S");
  EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
}

TEST_F(GameMasterReplyTest, ModerationNoticeTakesNameTextAndFlag) {
  MessageBuilder m(kReplyId, 59);
  // The name fills all 11 bytes without a terminator and the flag follows directly at 17, so
  // reading on past the field would pull the 7 into the name. Any nonzero flag, not just 1, counts
  // as set.
  m.text(6, std::string(11, 'N'), 11).u8(17, 7).text(18, "Map closed for repairs", 128);
  reply(m);
  const ModerationNoticeDisplay& shown = game.moderation.notice_display;
  EXPECT_TRUE(shown.shown);
  EXPECT_EQ(shown.name, std::string(11, 'N'));
  EXPECT_EQ(shown.text, "Map closed for repairs");
  EXPECT_TRUE(shown.flag);

  // The flag is not written this time. The second notice has to replace every part of the first,
  // including the text with an empty one.
  reply(MessageBuilder(kReplyId, 59).text(6, "B", 11).text(18, "", 128));
  EXPECT_EQ(shown.name, "B");
  EXPECT_EQ(shown.text, "");
  EXPECT_FALSE(shown.flag);
}

}  // namespace
