// The duty window as the game builds it: who may open it, the chooser's
// cards and Help, and the war-start notice leading on to the chooser.
#include "client/windows/crusade/dialog_box_crusade_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/dialog_box_text.h"
#include "tests/support/message_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/client/windows/crusade/crusade_role_fixture.h"

namespace {

using qm::test::i16_at;
using qm::test::i32_at;

// Drives the duty window through the running game screen. A test opens one of the two faces
// through the dialog manager, draws it with a hover, taps at offsets from the window's corner, and
// reads either the window's state or the bytes that reached the server. Both faces share one id
// and an open chooser is not replaced by a notice, so tests that reopen the window in a loop close
// it first. Expected corners assume an 800 by 600 screen.
constexpr int kId = DialogBox_CrusadeJob::kId;

class CrusadeJobWindow : public qm::test::CrusadeRoleFixture {
 protected:
  DialogBox_CrusadeJob& job() { return window<DialogBox_CrusadeJob>(kId); }
  // The hover draws the window once, so a test taps on a chooser that has already been on screen.
  void open_chooser() {
    open(kId, DialogBox_CrusadeJob::kChooser);
    hover(0, 0);
  }
};

TEST_F(CrusadeJobWindow, TheGameBuildsTheDutyWindow) {
  EXPECT_NE(dynamic_cast<DialogBox_CrusadeJob*>(dialogs().get_dialog(kId)), nullptr);
}

TEST_F(CrusadeJobWindow, OpeningIsRefusedToTheDeadAndToTravellers) {
  struct Case {
    const char* name;
    int hp;
    std::uint8_t citizen;
    bool opens;
  };
  // One hit point is enough and zero is not. The traveller has 50 hit points, so only the missing
  // citizenship can refuse him.
  const Case cases[] = {
      {"a living citizen", 1, 1, true},
      {"no hit points", 0, 1, false},
      {"negative hit points", -3, 1, false},
      {"a traveller", 50, 0, false},
  };
  for (const Case& c : cases) {
    // Without this the window left open by the first row would still count as open in the rows
    // that must be refused.
    dialogs().disable_dialog(kId);
    player().hp = c.hp;
    player().citizen = c.citizen;
    open(kId, DialogBox_CrusadeJob::kChooser);
    EXPECT_EQ(window_open(kId), c.opens) << c.name;
  }
}

TEST_F(CrusadeJobWindow, EachFaceIsCentredAtItsOwnSize) {
  // The 7 is the value handed over on opening, and it must come back as opened_value. A notice of
  // 280 by 180 has its corner at (260, 210), the 520 by 340 chooser at (140, 130).
  open(kId, DialogBox_CrusadeJob::kNotice, 7);
  EXPECT_EQ(job().face, DialogBox_CrusadeJob::kNotice);
  EXPECT_EQ(job().opened_value, 7);
  EXPECT_EQ(job().w, 280);
  EXPECT_EQ(job().x, (800 - 280) / 2);
  EXPECT_EQ(job().y, (600 - 180) / 2);
  dialogs().disable_dialog(kId);
  open_chooser();
  EXPECT_EQ(job().w, 520);
  EXPECT_EQ(job().h, 340);
  EXPECT_EQ(job().x, (800 - 520) / 2);
  EXPECT_EQ(job().y, (600 - 340) / 2);
}

TEST_F(CrusadeJobWindow, EachFaceShowsItsLinesInPlace) {
  struct Case {
    std::uint8_t face;
    const char* line;
    int dx, dy;
  };
  // dx and dy count from the window's corner. The role titles start at 21, 185 and 349, so the
  // cards are 164 apart, and the last row's text stands 6 to the right of the middle card's title.
  const Case cases[] = {
      {DialogBox_CrusadeJob::kNotice, "You may construct, fight,", 0, 50},
      {DialogBox_CrusadeJob::kNotice, "and use the Commander's outpost", 0, 68},
      {DialogBox_CrusadeJob::kNotice, "(if you are Captain / Leader).", 0, 86},
      {DialogBox_CrusadeJob::kChooser, "Pick a role for this crusade.", 0, 44},
      {DialogBox_CrusadeJob::kChooser, "You may not change it until the next war begins.", 0, 62},
      {DialogBox_CrusadeJob::kChooser, "SOLDIER", 21, 130},
      {DialogBox_CrusadeJob::kChooser, "CONSTRUCTOR", 185, 130},
      {DialogBox_CrusadeJob::kChooser, "COMMANDER", 349, 130},
      {DialogBox_CrusadeJob::kChooser, "with const. points.", 185 + 6, 200},
  };
  for (const Case& c : cases) {
    dialogs().disable_dialog(kId);
    open(kId, c.face);
    // Forget what earlier rows drew, so the line found comes from this face's own drawing.
    texts.clear();
    hover(0, 0);
    const auto* shown = texts.last(c.line);
    ASSERT_NE(shown, nullptr) << c.line;
    EXPECT_EQ(shown->x, job().x + c.dx) << c.line;
    EXPECT_EQ(shown->y, job().y + c.dy) << c.line;
  }
}

TEST_F(CrusadeJobWindow, ANoticeWhileTheChooserIsOpenKeepsTheChooser) {
  open_chooser();
  // The late notice must change neither the face nor the size: 280 here would mean a chooser
  // squeezed into the notice's frame.
  open(kId, DialogBox_CrusadeJob::kNotice, 2);
  EXPECT_EQ(job().face, DialogBox_CrusadeJob::kChooser);
  EXPECT_EQ(job().w, 520);
  EXPECT_TRUE(texts.last("Choose Your Crusade Duty") != nullptr || texts.last("CHOOSE YOUR CRUSADE DUTY") != nullptr);
}

TEST_F(CrusadeJobWindow, EachCardSendsItsDutyAndCloses) {
  struct Case {
    int offset;
    std::int32_t duty;
  };
  // Duties do not follow the cards from left to right: the middle card, constructor, sends 3 and
  // the right one, commander, sends 2.
  for (const Case& c : {Case{21, 1}, Case{185, 3}, Case{349, 2}}) {
    open_chooser();
    const auto sent = sent_by(1, [&] { tap_at(kId, c.offset + 75, 80 + 85); });
    const auto chosen = commands(sent, 2641);
    ASSERT_EQ(chosen.size(), 1u) << c.duty;
    // The duty is at byte 11, after a head of 6 bytes, two 16-bit fields and one byte. Two more
    // 32-bit fields reach byte 23, and the last 4 bytes are not checked here.
    EXPECT_EQ(chosen[0].size(), 27u);
    EXPECT_EQ(i16_at(chosen[0], 6), 120);
    EXPECT_EQ(i16_at(chosen[0], 8), 130);
    EXPECT_EQ(chosen[0][10], 0);
    EXPECT_EQ(i32_at(chosen[0], 11), c.duty);
    EXPECT_EQ(i32_at(chosen[0], 15), 0);
    EXPECT_EQ(i32_at(chosen[0], 19), 0);
    EXPECT_FALSE(window_open(kId)) << c.duty;
  }
}

TEST_F(CrusadeJobWindow, AClickBetweenTheCardsIsNotTakenAndSendsNothing) {
  open_chooser();
  const auto sent = sent_by(0, [&] {
    // x 175 falls between the first card and the second, which starts at 185. The direct on_click
    // shows the refusal itself; the tap then goes the whole way a player's click does.
    input()->feed_mouse_position(job().x + 175, job().y + 160);
    EXPECT_FALSE(job().on_click());
    tap_at(kId, 175, 160);
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(window_open(kId));
  EXPECT_EQ(job().hovered_role, 0);
}

TEST_F(CrusadeJobWindow, HelpBringsTheTextWindowBackAfresh) {
  qm::test::TempDir folder;
  // The help text is looked for under the working directory, so the scratch folder has to be
  // current before Help is tapped. Declared after the folder, this is undone before the folder is
  // removed.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  std::filesystem::create_directories(folder.path() / "contents");
  std::ofstream(folder.path() / "contents" / "contents813.txt") << "Crusade duties\nPick one.\n";
  // The text window is already open and scrolled to 4. A Help that merely raised it would leave
  // the 4 in place.
  open(dialog_id::kText, 0);
  auto& text_window = window<DialogBox_Text>(dialog_id::kText);
  text_window.scroll = 4;
  open_chooser();
  tap_at(kId, 446 + 30, 306 + 10);
  EXPECT_TRUE(window_open(dialog_id::kText));
  EXPECT_EQ(text_window.scroll, 0) << "closed and opened again";
  const auto& shown = on_game->text_window_lines;
  ASSERT_NE(shown[0], nullptr);
  EXPECT_EQ(shown[0]->text, "Crusade duties") << "the duty help text";
  EXPECT_EQ(dialogs().get_top_dialog_id(), dialog_id::kText);
  EXPECT_TRUE(window_open(kId)) << "the chooser stays";
}

TEST_F(CrusadeJobWindow, LostCitizenshipClosesTheChooserWithoutSending) {
  open_chooser();
  // Citizenship goes after the window opened, and the tap lands where the soldier card otherwise
  // sends duty 1, so the rule has to be checked again at the click.
  player().citizen = 0;
  const auto sent = sent_by(0, [&] { tap_at(kId, 21 + 75, 80 + 85); });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(window_open(kId));
}

TEST_F(CrusadeJobWindow, TheNoticesOkLeadsACitizenWithoutADutyToTheChooser) {
  const qm::shared::render::IntRect close = window_close_button_rect(280, 32);
  struct Case {
    const char* name;
    std::int32_t duty;
    int dx, dy;
    bool chooser;
  };
  // OK starts at (104, 150) and is 72 by 20, so (175, 169) is the last pixel that still counts.
  // The close button with no duty shows that only OK leads on to the chooser.
  const Case cases[] = {
      {"OK with no duty yet", 0, 104 + 36, 150 + 10, true},
      {"OK as a soldier", 1, 104 + 36, 150 + 10, false},
      {"OK as a commander", 2, 104 + 36, 150 + 10, false},
      {"OK's last pixel", 0, 104 + 71, 150 + 19, true},
      {"the close button with no duty", 0, close.x + close.width / 2, close.y + close.height / 2, false},
  };
  for (const Case& c : cases) {
    dialogs().disable_dialog(kId);
    player().crusade_role = c.duty;
    open(kId, DialogBox_CrusadeJob::kNotice, c.duty);
    hover(0, 0);
    tap_at(kId, c.dx, c.dy);
    EXPECT_EQ(window_open(kId), c.chooser) << c.name;
    if (c.chooser) {
      EXPECT_EQ(job().face, DialogBox_CrusadeJob::kChooser) << c.name;
    }
  }
}

TEST_F(CrusadeJobWindow, AWarStartWithoutADutyLeadsFromItsNoticeToTheChooser) {
  // The fixture starts with a war on; it is switched off so that the message really starts one.
  // The 1 at byte 6 is what turns it on.
  on_game->crusade_active = 0;
  player().crusade_role = 0;
  const qm::test::MessageBuilder start =
      qm::test::MessageBuilder(0x0FA314D0, 2964).i32(6, 1).i32(10, 0).i32(14, 0).i32(18, 0);
  game.on_game_message(start.size(), start.data());
  ASSERT_TRUE(window_open(kId));
  ASSERT_EQ(job().face, DialogBox_CrusadeJob::kNotice);
  hover(0, 0);
  tap_at(kId, 104 + 36, 150 + 10);
  ASSERT_TRUE(window_open(kId));
  EXPECT_EQ(job().face, DialogBox_CrusadeJob::kChooser);
  const auto sent = sent_by(1, [&] { tap_at(kId, 185 + 75, 80 + 85); });
  const auto chosen = commands(sent, 2641);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(i32_at(chosen[0], 11), 3);
}

TEST_F(CrusadeJobWindow, TheNoticeTakesOnlyItsButtons) {
  open(kId, DialogBox_CrusadeJob::kNotice);
  hover(0, 0);
  // This point is inside the notice but left of and above OK, so the click is refused and the
  // window stays.
  input()->feed_mouse_position(job().x + 20, job().y + 120);
  EXPECT_FALSE(job().on_click());
  EXPECT_TRUE(window_open(kId));
}

}  // namespace
