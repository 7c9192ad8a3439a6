// The Players tab's Moderation detail tab as a game master uses it: the
// sanction forms' durations, reasons and texts, the ban's second click, kick,
// mute, unmute and the Banned filter's unban, with the action bytes sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/notices/notice_text.h"
#include "client/gm/tester_menu/moderation_state.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using tester_menu::kBanKind;
using tester_menu::kMuteKind;
using tester_menu::SanctionForm;

// Requests and replies share the position of the id, at byte 0, and of the type, at byte 4. These
// two ids tell the directions apart: the replies built here use types 21 and 23, the actions sent
// use 24.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// The standard texts are spelled out here and not fetched through reason_text, so a changed word
// in the form's table makes a test fail.
const std::string kBugAbuseText =
    "Using a bug to duplicate items is against the rules. The duplicated items were removed from "
    "your account. If you think this is a mistake, contact us on Discord.";
const std::string kScamText =
    "Scamming other players in trades is not allowed. The items you took were returned to their "
    "owner. If you think this is a mistake, contact us on Discord.";
const std::string kSpamText =
    "Sending the same message over and over fills the chat for everyone. You can talk again when "
    "the mute ends.";

// Buttons and headings are drawn in capitals while the choice chips keep their own case, so a
// label is looked up exactly as it is drawn.
std::string upper(const std::string& s) { return to_upper_title(s.c_str()); }
std::string words(std::int32_t seconds) { return gm_notices::format_duration_words(seconds); }

// The reply is a 14-byte header and one 84-byte player row. Byte 7 says whether this is the banned
// list and bytes 8 and 9 give the row count. In the row, the name is at 0, the flags at 25, the
// ban's seconds at 56 and the account at 60. A ban_seconds of -1 stands for a permanent ban.
MessageBuilder list_reply(const std::string& name, const std::string& account, bool banned,
                          std::int32_t ban_seconds) {
  MessageBuilder m(kReplyId, 21);
  m.u8(6, 0).u8(7, banned ? 1 : 0).u16(8, 1);
  m.text(14, name, 11).u8(14 + 11, 1).i16(14 + 12, 30).text(14 + 14, "aresden", 11);
  m.u8(14 + 25, banned ? tester_menu::kPlayerBanned : 0);
  m.i32(14 + 56, ban_seconds).text(14 + 60, account, 21);
  // One row ends at 14 + 84 = 98, so the length matches the count of 1 in the header.
  m.length(14 + 84);
  return m;
}

// The name at 14 comes first and the remaining mute time sits at 58. Zero there means the player
// is not muted, which decides between the mute form and the Unmute button.
MessageBuilder details_reply(const std::string& name, std::int32_t mute_seconds) {
  MessageBuilder m(kReplyId, 23);
  m.text(14, name, 11).u8(25, 1).i32(26, 30).i32(58, mute_seconds);
  m.length(70);
  return m;
}

class TesterModerationTest : public TesterMenuFixture {
 protected:
  // A height inside the first row of the player list: 114 + 41 + 13 = 168 on the screen.
  static constexpr int kListRowY = kContentY + 41 + 13;

  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};

  tester_menu::players_tab_state& players() { return tester().players; }

  // A frame has to come first because the tab's rectangle is read from the regions that frame laid
  // out.
  void open_players_tab() {
    frame();
    const auto tab = tester().hit_regions[1 + tester_menu::kPlayersTab].area;
    tap(tab.x + tab.w / 2, tab.y + tab.h / 2);
  }

  // Cora chosen from the list, her details in, the Moderation tab shown.
  void select_cora(std::int32_t mute_seconds = 0) {
    open_players_tab();
    const MessageBuilder list = list_reply("Cora", "coraacct", false, 0);
    tester().apply_player_list(list.data(), list.size());
    tap(kContentX + 60, kListRowY);
    ASSERT_EQ(players().selected_player, "Cora");
    const MessageBuilder details = details_reply("Cora", mute_seconds);
    tester().apply_player_details(details.data(), details.size());
    ASSERT_TRUE(players().details.received);
    tap_text(upper("Moderation"));
    ASSERT_EQ(players().detail_tab, tester_menu::kDetailModeration);
  }

  // The texts of one frame that are not shadow copies.
  std::vector<RecordedText> drawn_texts() {
    // Clearing before the frame keeps older texts out. The frame also moves the pointer to (0, 0),
    // away from the controls, so every lookup starts from the same resting state.
    text.clear();
    frame();
    return text.texts();
  }
  // The `nth` drawing of `label` in a fresh frame; null when there is none.
  bool find_text(const std::string& label, int nth, RecordedText& out) {
    int seen = 0;
    for (const RecordedText& t : drawn_texts()) {
      // The counter moves only when the label matches, since && stops early otherwise. An nth of 1
      // is thus the second drawing of that label, in drawing order, which tells the ban form's
      // controls from the mute form's twins.
      if (t.text == label && seen++ == nth) {
        out = t;
        return true;
      }
    }
    return false;
  }
  bool shows(const std::string& label) {
    RecordedText t;
    return find_text(label, 0, t);
  }
  // A tap in the middle of the box a control drew its label in.
  void tap_text(const std::string& label, int nth = 0) {
    RecordedText t;
    ASSERT_TRUE(find_text(label, nth, t)) << label;
    ASSERT_GT(t.w, 0) << label;
    tap(t.x + t.w / 2, t.y + t.h / 2);
  }
  // The same press and release, without the frame after it.
  void click_text(const std::string& label, int nth = 0) {
    RecordedText t;
    ASSERT_TRUE(find_text(label, nth, t)) << label;
    ASSERT_GT(t.w, 0) << label;
    hand(t.x + t.w / 2, t.y + t.h / 2, true);
    hand(t.x + t.w / 2, t.y + t.h / 2, false);
  }

  static std::vector<Bytes> actions(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size test comes first because the type at offset 4 needs six bytes to be read.
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 24) out.push_back(m);
    }
    return out;
  }
  // An expected count of 0 is how a test shows that a click sent no action.
  std::vector<Bytes> actions_by(std::size_t expected, const std::string& label, int nth = 0) {
    return actions(sent_by(expected, [&] { tap_text(label, nth); }));
  }
  static std::string text_at(const Bytes& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at));
  }

  // The label is built from the seconds, so finding it on the screen also proves that the form
  // worked out this duration.
  std::string ban_for(std::int32_t seconds) {
    return upper(tester_menu::format_text("Ban for {}", {words(seconds)}));
  }
  // Armed by one tap, sent by the next.
  std::vector<Bytes> ban_twice(const std::string& label) {
    tap_text(label);
    EXPECT_EQ(tester().armed_key, "ban");
    return actions_by(1, upper("Click again to ban Cora"));
  }
};

// Checks the forms as they stand before anything is clicked: 259200 seconds is three days and 1800
// is thirty minutes.
TEST_F(TesterModerationTest, FormsStartOnThreeDaysForBugAbuseAndThirtyMinutesForSpam) {
  select_cora();
  EXPECT_TRUE(shows(ban_for(259200)));
  // Button and expectation both take their words from the same function, so the digit is checked
  // separately to show that it really speaks of three.
  EXPECT_NE(words(259200).find('3'), std::string::npos);
  EXPECT_EQ(tester().ban_form.reason, "Bug abuse");
  EXPECT_EQ(tester().ban_form.text, kBugAbuseText);
  EXPECT_EQ(tester().mute_form.reason, "Spam");
  EXPECT_EQ(tester().mute_form.text, kSpamText);
  EXPECT_TRUE(shows(upper(tester_menu::format_text("Mute for {}", {words(1800)}))));
  EXPECT_TRUE(shows(std::to_string(kBugAbuseText.size()) + " / 240"));
  // An unedited text offers no way back to the standard one.
  EXPECT_FALSE(shows("Use the \"Bug abuse\" text"));
}

// The last preset is the custom amount, number 7 for bans and 6 for mutes, which have no permanent
// choice. A custom time is the amount times its unit: 0 minutes, 1 hours, 2 days, so "45" with
// unit 0 gives 45 * 60 = 2700. An amount of "0", an empty one or one that is not a number counts
// as one. A product too large for 32 bits is held at 2147483647.
TEST_F(TesterModerationTest, SanctionSecondsFollowPresetCustomAmountAndUnit) {
  struct Case {
    int kind;
    std::int32_t preset;
    const char* amount;
    std::int32_t unit;
    std::int32_t seconds;
  };
  const Case cases[] = {
      {kBanKind, 0, "1", 1, 3600},
      {kBanKind, 3, "1", 1, 259200},
      {kBanKind, 5, "1", 1, 2592000},
      {kBanKind, 6, "1", 1, 0},
      {kBanKind, 7, "2", 2, 172800},
      {kBanKind, 7, "", 1, 3600},
      {kBanKind, 7, "0", 0, 60},
      // Not a number counts as one, as an empty amount does.
      {kBanKind, 7, "x", 2, 86400},
      {kBanKind, 7, "9999", 2, 9999 * 86400},
      {kBanKind, 7, "45", 0, 2700},
      // Units outside the table are held to its ends.
      {kBanKind, 7, "3", -4, 180},
      {kBanKind, 7, "3", 9, 259200},
      // So are presets: past the end is the custom amount, below 0 the first.
      {kBanKind, 40, "2", 1, 7200},
      {kBanKind, -1, "2", 1, 3600},
      {kMuteKind, 0, "1", 1, 300},
      {kMuteKind, 2, "1", 1, 1800},
      {kMuteKind, 5, "1", 1, 86400},
      {kMuteKind, 6, "2", 1, 7200},
      {kMuteKind, 6, "5", 0, 300},
      {kMuteKind, 7, "2", 0, 120},
      {kMuteKind, -3, "2", 0, 300},
      // An amount no field allows still cannot overflow.
      {kBanKind, 7, "99999999999", 2, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.preset) + " " + c.amount + " " +
                 std::to_string(c.unit));
    SanctionForm form;
    form.preset = c.preset;
    form.custom_amount = c.amount;
    form.unit = c.unit;
    EXPECT_EQ(tester_menu::sanction_seconds(form, c.kind), c.seconds);
  }
}

// A label is matched with its exact case and within its own kind, so "scam" finds nothing and
// "Spam" is no ban reason. "Insults" exists in both kinds with different texts. An empty result
// covers "Other" as well as an unknown label.
TEST_F(TesterModerationTest, ReasonTextsAreByExactLabelAndKind) {
  EXPECT_EQ(tester_menu::reason_text(kBanKind, "Scam"), kScamText);
  EXPECT_EQ(tester_menu::reason_text(kMuteKind, "Spam"), kSpamText);
  EXPECT_EQ(tester_menu::reason_text(kBanKind, "Other"), "");
  EXPECT_EQ(tester_menu::reason_text(kMuteKind, "Other"), "");
  EXPECT_EQ(tester_menu::reason_text(kBanKind, "scam"), "");
  EXPECT_EQ(tester_menu::reason_text(kBanKind, "Spam"), "");
  EXPECT_EQ(tester_menu::reason_text(kMuteKind, "Scam"), "");
  EXPECT_NE(tester_menu::reason_text(kBanKind, "Insults"),
            tester_menu::reason_text(kMuteKind, "Insults"));
  EXPECT_FALSE(tester_menu::reason_text(kMuteKind, "Insults").empty());
}

// A duration of 0 in the ban action means for ever, not an expired ban, so the button has its own
// wording instead of showing zero seconds.
TEST_F(TesterModerationTest, PermanentBanSaysSoAndSendsZero) {
  select_cora();
  tap_text("Permanent");
  EXPECT_EQ(tester().ban_form.preset, 6);
  const auto sent = ban_twice(upper("Ban permanently"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 9);
  EXPECT_EQ(i32_at(sent[0], 18), 0);
}

// The action is 314 bytes: the name at 6, the action number at 17, the seconds at 18, the account
// at 22, the reason at 43 and the text from 67. The account stays empty for a player picked by
// character name.
TEST_F(TesterModerationTest, BanMessageCarriesDurationReasonAndText) {
  select_cora();
  const auto sent = ban_twice(ban_for(259200));
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 314u);
  EXPECT_EQ(text_at(m, 6), "Cora");
  EXPECT_EQ(m[17], 9);
  EXPECT_EQ(i32_at(m, 18), 259200);
  EXPECT_EQ(text_at(m, 22), "");
  EXPECT_EQ(text_at(m, 43), "Bug abuse");
  EXPECT_EQ(text_at(m, 67), kBugAbuseText);
  // Sending uses up the confirmation, so a further click would have to arm the ban again.
  EXPECT_TRUE(tester().armed_key.empty());
}

TEST_F(TesterModerationTest, CustomBanTakesTheTypedAmountInTheChosenUnit) {
  select_cora();
  tap_text("Custom");
  EXPECT_EQ(tester().ban_form.preset, 7);
  // The amount as the field would hold it after typing.
  tester().ban_form.custom_amount = "2";
  // The unit chip is tapped after the amount is set, and the button's label must follow both: 2 *
  // 86400 = 172800.
  tap_text("days");
  EXPECT_EQ(tester().ban_form.unit, 2);
  auto sent = ban_twice(ban_for(172800));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 18), 172800);

  // An empty amount counts as one, so with hours chosen the label and the message both say 3600.
  tester().ban_form.custom_amount.clear();
  tap_text("hours");
  EXPECT_EQ(tester().ban_form.unit, 1);
  sent = ban_twice(ban_for(3600));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 18), 3600);
}

TEST_F(TesterModerationTest, AnEditedTextSurvivesAnotherReasonAndItsChipRestoresTheStandardOne) {
  select_cora();
  // The text alone is changed here, not the edited mark. The form notices that it differs from the
  // standard text, which the later check of text_edited confirms.
  tester().ban_form.text = "You duplicated the dragon sword.";
  tap_text("Scam");
  EXPECT_EQ(tester().ban_form.reason, "Scam");
  EXPECT_EQ(tester().ban_form.text, "You duplicated the dragon sword.");
  EXPECT_TRUE(tester().ban_form.text_edited);
  // The chip carries the name of the reason now chosen, so it restores the "Scam" text and not the
  // one the form started with. Once the text is the standard one again, the chip has no purpose
  // and goes.
  tap_text("Use the \"Scam\" text");
  EXPECT_EQ(tester().ban_form.text, kScamText);
  EXPECT_FALSE(shows("Use the \"Scam\" text"));
  EXPECT_FALSE(tester().ban_form.text_edited);
}

// An unedited text follows the reason, even to nothing for "Other". That empty text does not count
// as an edit, or the next reason could not fill it. The two forms keep separate texts, so emptying
// one leaves the other alone.
TEST_F(TesterModerationTest, OtherEmptiesAnUneditedTextAndTheNextReasonFillsItAgain) {
  select_cora();
  // The ban form draws its reasons before the mute form's.
  tap_text("Other", 0);
  EXPECT_EQ(tester().ban_form.reason, "Other");
  EXPECT_EQ(tester().ban_form.text, "");
  EXPECT_EQ(tester().mute_form.text, kSpamText);
  EXPECT_TRUE(shows("0 / 240"));
  tap_text("Scam");
  EXPECT_EQ(tester().ban_form.text, kScamText);

  // The second "Other" on the screen belongs to the mute form.
  tap_text("Other", 1);
  EXPECT_EQ(tester().mute_form.reason, "Other");
  EXPECT_EQ(tester().mute_form.text, "");
}

// Kick needs no second click. Because it is a click on another control, it also drops the waiting
// confirmation, so a ban cannot go out later on a single click.
TEST_F(TesterModerationTest, KickAfterOneBanClickGoesAndDisarmsTheBan) {
  select_cora();
  tap_text(ban_for(259200));
  EXPECT_EQ(tester().armed_key, "ban");
  // While armed, the button asks for the second click in place of its usual label.
  EXPECT_FALSE(shows(ban_for(259200)));

  const auto kicked = actions_by(1, upper("Kick"));
  ASSERT_EQ(kicked.size(), 1u);
  EXPECT_EQ(kicked[0][17], 8);
  EXPECT_EQ(i32_at(kicked[0], 18), 0);
  EXPECT_TRUE(tester().armed_key.empty());

  // The ban button is back to its first click: it only arms.
  EXPECT_TRUE(actions_by(0, ban_for(259200)).empty());
  EXPECT_EQ(tester().armed_key, "ban");
}

// A chip that changes the duration also cancels the confirmation, so the ban is never sent for a
// length that was not on the button at the first click. The new label says one day, 86400 seconds,
// and its first tap sends nothing.
TEST_F(TesterModerationTest, AnyOtherClickDisarmsTheBan) {
  select_cora();
  tap_text(ban_for(259200));
  tap_text("1 day");
  EXPECT_TRUE(tester().armed_key.empty());
  EXPECT_TRUE(actions_by(0, ban_for(86400)).empty());
  EXPECT_EQ(tester().armed_key, "ban");
}

// A mute carries the same fields as a ban but goes out at once, as action 11 with the chosen five
// minutes.
TEST_F(TesterModerationTest, MuteGoesOnTheFirstClickWithItsReasonAndText) {
  select_cora();
  tap_text("5 min");
  EXPECT_EQ(tester().mute_form.preset, 0);
  // No mute time came with the details, so there is nothing to lift yet.
  EXPECT_FALSE(shows(upper("Unmute")));
  const auto sent = actions_by(1, upper(tester_menu::format_text("Mute for {}", {words(300)})));
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  EXPECT_EQ(text_at(m, 6), "Cora");
  EXPECT_EQ(m[17], 11);
  EXPECT_EQ(i32_at(m, 18), 300);
  EXPECT_EQ(text_at(m, 22), "");
  EXPECT_EQ(text_at(m, 43), "Spam");
  EXPECT_EQ(text_at(m, 67), kSpamText);
}

// The 300 seconds left from the details reply switch the form over: the pill shows the time, and
// Unmute takes the place of the mute button. Lifting a mute needs no duration, so its seconds are
// 0.
TEST_F(TesterModerationTest, AMutedPlayerShowsThePillAndUnmute) {
  select_cora(300);
  const std::string pill =
      tester_menu::format_text("muted \xC2\xB7 {} left", {tester_menu::format_duration_short(300)});
  EXPECT_TRUE(shows(pill));
  EXPECT_FALSE(shows(upper(tester_menu::format_text("Mute for {}", {words(1800)}))));
  const auto sent = actions_by(1, upper("Unmute"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 12);
  EXPECT_EQ(i32_at(sent[0], 18), 0);
}

TEST_F(TesterModerationTest, PlayersScreenEndsTheEditAndOpensTheBanOrMuteCard) {
  select_cora();
  struct Case {
    int nth;
    int preview;
  };
  // The ban form's button is drawn before the mute form's.
  for (const Case c : {Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(c.preview);
    // Fields 16 and 17 are the ban and mute texts. The edit is opened on the form whose button is
    // pressed next, so the check shows that the press ended it.
    tester().begin_edit(c.nth == 0 ? 16 : 17,
                        c.nth == 0 ? tester().ban_form.text : tester().mute_form.text, 240, {});
    ASSERT_TRUE(tester().is_editing());
    // Read before the next frame, which draws the card over everything.
    click_text(upper("Player's screen"), c.nth);
    EXPECT_FALSE(tester().is_editing());
    EXPECT_EQ(tester().preview_mode, c.preview);
    // The card is closed again before the next pass, or it would cover the forms and the second
    // button could not be reached.
    tester().preview_mode = 0;
  }
}

// The Banned list holds accounts, so most of the Moderation tab does not apply. The two cases
// differ in the status line: -1 reads as permanent, and 7200 shows the time left.
TEST_F(TesterModerationTest, TheBannedFilterShowsOnlyTheTitleTheStatusAndUnban) {
  struct Case {
    std::int32_t ban_seconds;
    std::string status;
  };
  const Case cases[] = {
      {-1, "This account is banned permanently."},
      {7200, tester_menu::format_text("This account is banned \xC2\xB7 {} left.",
                                      {tester_menu::format_duration_short(7200)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    open_players_tab();
    players().player_filter = tester_menu::kFilterBanned;
    // The second pass selects the same account, so the old choice is cleared to make the tap prove
    // itself.
    players().selected_player.clear();
    // The row has an empty character name, so the selection falls back to the account name.
    const MessageBuilder list = list_reply("", "cheater", true, c.ban_seconds);
    tester().apply_player_list(list.data(), list.size());
    tap(kContentX + 60, kListRowY);
    ASSERT_EQ(players().selected_player, "cheater");

    EXPECT_TRUE(shows(upper("Ban")));
    EXPECT_TRUE(shows(c.status));
    EXPECT_TRUE(shows(upper("Unban")));
    // These are the labels of the kick, mute and ban controls that an ordinary selection shows,
    // and none may remain here.
    for (const std::string& absent :
         {upper("Kick"), upper("Mute"), upper("Player's screen"), std::string("Permanent"),
          std::string("Bug abuse"), ban_for(259200)}) {
      EXPECT_FALSE(shows(absent)) << absent;
    }

    // Unban goes out on the first click, as action 10.
    const auto sent = actions_by(1, upper("Unban"));
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    EXPECT_EQ(text_at(m, 6), "cheater");
    EXPECT_EQ(m[17], 10);
    EXPECT_EQ(i32_at(m, 18), 0);
    // The account name travels twice, in the player field at 6 and in the account field here,
    // which stays empty in a ban or mute by character name. The reason and text after it are empty
    // because an unban has none.
    EXPECT_EQ(text_at(m, 22), "cheater");
    EXPECT_EQ(text_at(m, 43), "");
    EXPECT_EQ(text_at(m, 67), "");
  }
}

}  // namespace
}  // namespace qm::test
