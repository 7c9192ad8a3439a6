// The invitation and summon window in the running game: the guild notices
// open it, the waiting invitation shows before a summon, the body's height
// and texts by kind, and the answers the server gets for each button and for
// the header's close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/guild/dialog_box_guild_operation.h"
#include "tests/client/windows/guild/guild_notice_window_fixture.h"

namespace qm::test {
namespace {

// Drives the invitation and summon window through guild messages, or opens it directly with a kind
// number and a text. Opening with kind 0 shows whichever notice is waiting, the invitation before
// the summon, while kinds 2 to 5 are plain notices with an OK button. An answer sends one request,
// clears the waiting notice in the guild state and closes the window, so a second waiting notice
// needs another opening. Texts and heights are checked after a frame has been drawn.
class GuildOperationWindow : public GuildNoticeWindowFixture {
 protected:
  GuildOperationWindow() : GuildNoticeWindowFixture(DialogBox_GuildOperation::kId) {}
  // Looked up afresh on every call. The dereference relies on a dialog of this type being
  // registered under kId.
  DialogBox_GuildOperation& notice() {
    return *dynamic_cast<DialogBox_GuildOperation*>(dialogs().get_dialog(DialogBox_GuildOperation::kId));
  }
  std::string guild_shown() { return std::string(guild_field_text(notice().guild_name)); }
  std::string player_shown() { return std::string(guild_field_text(notice().player_name)); }
  // A tap at (dx, dy) of the window; the guild requests it sent.
  std::vector<Bytes> tap_sends(int dx, int dy, std::size_t expected) {
    return guild_sent(expected, [&] { tap_window(dx, dy); });
  }
  // The header's close button, from the window's corner.
  static constexpr int kCloseDx = 220 - 12;
  static constexpr int kCloseDy = 12;
};

TEST_F(GuildOperationWindow, TheInvitationShowsBeforeAWaitingSummonAndTheSummonAfterIt) {
  // The summon is delivered first, so the invitation seen below wins by its kind and not by having
  // arrived earlier.
  summon("Warden", "Ironforge");
  invite("Ironhold", "Bram");
  ASSERT_TRUE(open());
  frame();
  EXPECT_TRUE(drawn("GUILD INVITATION"));
  EXPECT_TRUE(drawn("Ironhold"));
  EXPECT_TRUE(drawn("From: Bram"));
  EXPECT_EQ(notice().h, 98);

  // (60, 77) is near the middle of the left button, whose top-left pixel is (20, 66).
  const auto sent = tap_sends(20 + 40, 66 + 11, 1);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& join = sent[0];
  EXPECT_EQ(join.size(), 30u);
  EXPECT_EQ(u16_at(join, 4), 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(join.data() + 6)), "Ironhold");
  // The name field takes the 21 bytes from 6 to 26, which puts the answer at 6 + 21 = 27.
  EXPECT_EQ(join[27], 1) << "Join answers 1";
  EXPECT_FALSE(open());
  EXPECT_EQ(guild().invitation.pending, 0);
  EXPECT_EQ(guild().summon.pending, 1) << "the summon waits for the next opening";

  // Kind 0 with no text names no notice of its own. With the invitation answered, the waiting
  // summon is what this opening finds.
  dialogs().enable_dialog(DialogBox_GuildOperation::kId, 0, 0, 0, nullptr);
  frame();
  EXPECT_TRUE(drawn("GUILD SUMMON"));
  EXPECT_TRUE(drawn("Warden summons you to"));
  EXPECT_TRUE(drawn("Ironforge - fee 1000 gold"));
  EXPECT_EQ(notice().h, 98);
}

TEST_F(GuildOperationWindow, EachButtonSendsItsAnswerClearsTheNoticeAndCloses) {
  struct Case {
    bool summons;
    int dx;
    int dy;
    int sub_type;
    std::size_t size;
    int answer;  // byte 27 of the 30-byte answer, -1 for the 6-byte requests
    const char* what;
  };
  // The pixels pin the edges of both buttons: the left one covers x 20 to 99, the right one x 120
  // to 199, and both cover y 66 to 87. The header's close button must send the same answer as
  // Decline, so that the server is not left without a reply.
  const Case cases[] = {
      {false, 20, 66, 9, 30, 1, "Join, top-left pixel"},
      {false, 199, 87, 9, 30, 0, "Decline, bottom-right pixel"},
      {true, 99, 66, 73, 6, -1, "Accept"},
      {true, 120, 87, 74, 6, -1, "Decline"},
      {false, kCloseDx, kCloseDy, 9, 30, 0, "header close declines the invitation"},
      {true, kCloseDx, kCloseDy, 74, 6, -1, "header close declines the summon"},
  };
  // The cases share one game, so each must leave nothing waiting: a leftover invitation would be
  // shown in place of the next case's summon.
  for (const Case& c : cases) {
    if (c.summons) {
      summon("Warden", "Ironforge");
    } else {
      invite("Ironhold", "Bram");
    }
    frame();
    const auto sent = tap_sends(c.dx, c.dy, 1);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(u16_at(sent[0], 4), c.sub_type) << c.what;
    EXPECT_EQ(sent[0].size(), c.size) << c.what;
    // The requests that answer a summon are 6 bytes long, so reading byte 27 is limited to the
    // invitation's answers.
    if (c.answer >= 0) {
      EXPECT_EQ(sent[0][27], c.answer) << c.what;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 6)), "Ironhold") << c.what;
    }
    EXPECT_FALSE(open()) << c.what;
    EXPECT_EQ(guild().invitation.pending + guild().summon.pending, 0) << c.what;
    EXPECT_EQ(notice().kind, GuildNoticeKind::None) << c.what;
  }
}

TEST_F(GuildOperationWindow, ATapBesideTheButtonsIsTakenWithoutAnAnswer) {
  invite("Ironhold", "Bram");
  frame();
  // One pixel outside a button is already a miss: x 100 and 19 flank the left one, y 88 and 65 lie
  // below and above it, and x 200 is just right of the other. The window stays open after each
  // miss, so one invitation serves all five taps.
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{100, 70}, {19, 70}, {60, 88}, {60, 65}, {200, 70}}) {
    EXPECT_TRUE(tap_sends(dx, dy, 0).empty()) << dx << "," << dy;
    EXPECT_TRUE(open()) << dx << "," << dy;
  }
  EXPECT_EQ(guild().invitation.pending, 1);
}

TEST_F(GuildOperationWindow, PlainNoticesHaveTheirTitleHeightAndOkButton) {
  struct Case {
    int kind;
    const char* title;
    const char* line;
    int height;
    int ok_top;
  };
  // OK starts 32 above the window's bottom in both layouts: 100 - 68 and 84 - 52. The joined
  // notice is 16 taller than the others, and it is the one that also names the guild.
  const Case cases[] = {
      {2, "GUILD JOINED", "You joined the guild!", 100, 68},
      {3, "JOIN DENIED", "Your request was denied.", 84, 52},
      {4, "KICKED", "You were kicked from guild.", 84, 52},
      {5, "GUILD DISBANDED", "Your guild was disbanded.", 84, 52},
  };
  for (const Case& c : cases) {
    // The name is passed for every kind, so its absence from the other three notices shows that
    // they leave it out, not that they lacked it.
    dialogs().enable_dialog(DialogBox_GuildOperation::kId, c.kind, 0, 0, "Ironhold");
    frame();
    EXPECT_TRUE(drawn(c.title)) << c.kind;
    EXPECT_TRUE(drawn(c.line)) << c.kind;
    EXPECT_EQ(drawn("Ironhold"), c.kind == 2) << "only the joined notice names the guild";
    EXPECT_EQ(notice().h, c.height) << c.kind;
    // The miss has to come first, because the hit below closes the window.
    tap_window(80 + 30, c.ok_top - 1);
    EXPECT_TRUE(open()) << "a row above OK, kind " << c.kind;
    tap_window(139, c.ok_top + 21);
    EXPECT_FALSE(open()) << "OK's bottom-right pixel, kind " << c.kind;
  }
}

TEST_F(GuildOperationWindow, TheOpeningTextSplitsAtTheTabIntoBoundedNames) {
  struct Case {
    const char* text;
    const char* guild_name;
    const char* player;
  };
  // Guild names stop at 20 characters and player names at 10, one less than the 21 and 11 bytes
  // they get in the messages. Without a tab the whole text is the guild's name; a leading tab
  // leaves that name empty.
  const Case cases[] = {
      {"Ironhold\tBram", "Ironhold", "Bram"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ\tBartholomew99", "ABCDEFGHIJKLMNOPQRST", "Bartholome"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST", ""},
      {"\tBram", "", "Bram"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    dialogs().enable_dialog(DialogBox_GuildOperation::kId, 2, 0, 0, c.text);
    EXPECT_EQ(guild_shown(), c.guild_name) << c.text;
    EXPECT_EQ(player_shown(), c.player) << c.text;
  }
  dialogs().enable_dialog(DialogBox_GuildOperation::kId, 3, 0, 0, nullptr);
  EXPECT_EQ(guild_shown(), "") << "a new opening forgets the old names";
}

TEST_F(GuildOperationWindow, NoticeNamesFillingTheirFieldsShowCutToTheirWidth) {
  // 21 and 11 characters fill the message fields to the last byte, leaving no room for an ending
  // zero. The shown names must still stop at 20 and 10.
  invite(std::string(21, 'G'), std::string(11, 'P'));
  frame();
  EXPECT_TRUE(drawn(std::string(20, 'G')));
  EXPECT_TRUE(drawn("From: " + std::string(10, 'P')));
}

TEST_F(GuildOperationWindow, ASummonCutShortShowsWhatArrived) {
  // The summoner's field runs from byte 6 to 16 and the map's would start at 17. Nothing is
  // written there, and the line is still drawn, with an empty map name before the fee.
  deliver(MessageBuilder(kGuildNoticeId, 72).text(6, "Warden", 11).length(20));
  frame();
  EXPECT_TRUE(drawn("Warden summons you to"));
  EXPECT_TRUE(drawn(" - fee 1000 gold")) << "the map's bytes never came";
}

TEST_F(GuildOperationWindow, OpenedWithNothingWaitingItDrawsNothingAndTakesNoTaps) {
  dialogs().enable_dialog(DialogBox_GuildOperation::kId, 0, 0, 0, nullptr);
  frame();
  EXPECT_TRUE(texts.texts().empty());
  // (60, 77) would be inside the left button if a notice were showing. An empty window counts as
  // not being under the mouse, although it is still open.
  EXPECT_FALSE(dialogs().is_point_over_dialog(wx(60), wy(77)));
  EXPECT_TRUE(tap_sends(60, 77, 0).empty());
  EXPECT_TRUE(open());

  // No second enable_dialog call is made here; the message alone brings the notice up.
  invite("Ironhold", "Bram");
  frame();
  EXPECT_TRUE(drawn("GUILD INVITATION")) << "a notice arriving later shows at once";
}

TEST_F(GuildOperationWindow, AnUnknownKindShowsNothing) {
  // Kind 9 is none of the kinds used above. It falls back to None, and the text passed with it is
  // not drawn either.
  dialogs().enable_dialog(DialogBox_GuildOperation::kId, 9, 0, 0, "Ironhold");
  frame();
  EXPECT_EQ(notice().kind, GuildNoticeKind::None);
  EXPECT_TRUE(texts.texts().empty());
}

}  // namespace
}  // namespace qm::test
