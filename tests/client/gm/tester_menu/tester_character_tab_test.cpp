// The Character tab as a game master uses it: cards, the level slider, the
// level field with Enter, and the "Set level" button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/gm/tester_menu/tester_menu_fixture.h"

namespace qm::test {
namespace {

// Drives the Character tab with pointer and keyboard input at fixed offsets from the content
// corner, then checks the level state, the field's text, the outgoing commands and the event
// lines. A slider press or typed digits change level_value, and Enter or the button sends that
// value as operation 7. The cards send operations of their own with a zero value. The offsets
// repeat the tab's layout, so moving a control there means changing them here too.
class TesterCharacterTabTest : public TesterMenuFixture {
 protected:
  static constexpr int kTrackX = kContentX + 4;
  static constexpr int kTrackWidth = kContentW - 200;
  static constexpr int kSliderY = kContentY + 216;
  static constexpr int kFieldX = kContentX + kTrackWidth + 18 + 10;
  static constexpr int kFieldY = kContentY + 220;
  static constexpr int kButtonX = kContentX + kContentW - 60;
  static constexpr int kButtonY = kContentY + 220;

  static std::vector<Bytes> tester_commands(const std::vector<Bytes>& sent) {
    return commands(sent, 2678);
  }
};

TEST_F(TesterCharacterTabTest, AHeldPressDragsTheKnobAndSetLevelSendsWhereItWasLetGo) {
  // (x - track) * 179 / 416 + 1 for the pointer's last held place.
  struct Case {
    int from;
    std::vector<int> moves;
    int level;
  };
  // The press points stand for other levels than the release points, so a slider that ignored the
  // moves would fail. In the first case 20 * 179 / 416 + 1 is 9, while 208 gives 89 + 1 = 90. The
  // last two cases let go beyond the track and expect its ends, 180 and 1.
  for (const Case& c : {Case{kTrackX + 20, {kTrackX + 100, kTrackX + 208}, 90},
                        Case{kTrackX + 300, {kTrackX + 200, kTrackX + 104}, 45},
                        Case{kTrackX + 10, {kTrackX + 200, kTrackX + 600}, 180},
                        Case{kTrackX + 200, {kTrackX + 50, kTrackX - 90}, 1}}) {
    EventMessageLog::instance().clear();
    drag(c.from, c.moves, kSliderY);
    EXPECT_FALSE(tester().character.level_dragging);
    EXPECT_EQ(tester().level_value, c.level) << c.moves.back() - kTrackX;
    // The field shows it, and the button sends it.
    EXPECT_EQ(tester_level_text(), std::to_string(c.level));
    const auto sent = tester_commands(sent_by(1, [&] { tap(kButtonX, kButtonY); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(i32_at(sent[0], 11), 7);
    EXPECT_EQ(i32_at(sent[0], 15), c.level);
  }
}

TEST_F(TesterCharacterTabTest, AfterTheReleaseThePointerNoLongerMovesTheKnob) {
  drag(kTrackX + 20, {kTrackX + 208}, kSliderY);
  ASSERT_EQ(tester().level_value, 90);
  // Both places would change the level if the press still counted: 400 stands for 173 and 10 for
  // 5.
  frame(kTrackX + 400, kSliderY);
  frame(kTrackX + 10, kSliderY);
  EXPECT_EQ(tester().level_value, 90);
}

TEST_F(TesterCharacterTabTest, TheTrackEndsGiveOneAndTheMaximumLevel) {
  ASSERT_EQ(kTrackWidth, 416);
  tap(kTrackX, kSliderY);
  EXPECT_EQ(tester().level_value, 1);
  tap(kTrackX + kTrackWidth, kSliderY);
  EXPECT_EQ(tester().level_value, 180);
  // With a maximum of 1 there is a single level, so the middle of the track must give 1 as well.
  game.magic_stats.limits.max_level = 1;
  tap(kTrackX + kTrackWidth / 2, kSliderY);
  EXPECT_EQ(tester().level_value, 1);
}

TEST_F(TesterCharacterTabTest, ACardSendsItsOperationOnceAndSaysItWasSent) {
  struct Card {
    int index;
    int operation;
    std::string title;
  };
  for (const Card& c : {Card{0, 0, "Reset stats"}, Card{4, 4, "+1M Gold"},
                        Card{7, 10, "Crush 15/15"}}) {
    EventMessageLog::instance().clear();
    // Cards lie two to a row, 311 apart across and 46 down, so index 7 is column 1, row 3, tapped
    // at 411 across and 158 down. Its operation is 10, which is why index and operation are
    // separate fields.
    const int cx = kContentX + (c.index % 2) * 311 + 100;
    const int cy = kContentY + (c.index / 2) * 46 + 20;
    const auto sent = tester_commands(sent_by(1, [&] { tap(cx, cy); }));
    ASSERT_EQ(sent.size(), 1u) << c.title;
    EXPECT_EQ(sent[0].size(), 69u);
    EXPECT_EQ(i32_at(sent[0], 11), c.operation);
    EXPECT_EQ(i32_at(sent[0], 15), 0);
    EXPECT_EQ(u16_at(sent[0], 6), player().x);
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.title + " \xE2\x80\x94 done");
    EXPECT_EQ(lines[0].colour, 1);
  }
}

TEST_F(TesterCharacterTabTest, TypingAboveTheMaximumSendsTheMaximumOnEnterSilently) {
  const auto sent = tester_commands(sent_by(1, [&] {
    tap(kFieldX, kFieldY);
    // A failed ASSERT here leaves just the lambda; the checks after it still run.
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type("250");
    frame();
    // Until Enter the field keeps the text as typed, while level_value is already held to the
    // maximum.
    EXPECT_EQ(tester_level_text(), "250");
    EXPECT_EQ(tester().level_value, 180);
    enter();
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 7);
  EXPECT_EQ(i32_at(sent[0], 15), 180);
  EXPECT_FALSE(tester().is_editing());
  EXPECT_TRUE(event_lines().empty());
  frame();
  EXPECT_EQ(tester_level_text(), "180");
}

TEST_F(TesterCharacterTabTest, TheButtonSendsTheLevelAndSaysSo) {
  const auto sent = tester_commands(sent_by(1, [&] {
    tap(kFieldX, kFieldY);
    text_input_manager::instance().clear_text();
    type("77");
    frame();
    tap(kButtonX, kButtonY);
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 7);
  EXPECT_EQ(i32_at(sent[0], 15), 77);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Level set to 77");
  EXPECT_EQ(lines[0].colour, 1);
}

TEST_F(TesterCharacterTabTest, EmptySpaceEndsTheEditAndKeepsTheLevel) {
  tap(kFieldX, kFieldY);
  ASSERT_TRUE(tester().is_editing());
  text_input_manager::instance().clear_text();
  type("9");
  frame();
  tap(kContentX + 300, kContentY + 300);
  EXPECT_FALSE(tester().is_editing());
  EXPECT_EQ(tester().level_value, 9);
}

}  // namespace
}  // namespace qm::test
