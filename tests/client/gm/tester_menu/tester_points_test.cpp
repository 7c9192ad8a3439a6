// The Points detail tab clicked as a game master does: the amounts each row's
// buttons and chips send, a long amount held to a 32-bit value, the
// reputation's look, and the talents reset behind a second click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"

namespace qm::test {
namespace {

// The id tap_label looks for in a message's first four bytes; messages that start with anything
// else are left out of its result.
constexpr std::uint32_t kRequestId = 0x1E000001;

// Starts each test with Cora selected and the tab open by writing the tester's state directly, so
// no test depends on clicking its way there. Each test then works through boxes, which finds a
// label by drawing it, and tap_label, which clicks it.
class TesterPointsTest : public TesterMenuFixture {
 protected:
  TesterPointsTest() {
    tester().select_tab(tester_menu::kPlayersTab);
    auto& p = tester().players;
    p.selected_player = "Cora";
    // Set by hand, as no details reply is played to the tester here.
    p.details.received = true;
    p.details.display_name = "Cora";
    p.detail_tab = tester_menu::kDetailPoints;
  }

  // The in-rect records of `label` in the last frame, top to bottom.
  std::vector<RecordedText> boxes(const std::string& label) {
    // Without the clear, boxes of earlier frames would be counted too, and both the counts and the
    // indexes would be off.
    text.clear();
    frame();
    std::vector<RecordedText> out;
    for (const RecordedText& t : text.texts()) {
      // The whole text must match, so "+10" does not also find "+100" or "+10K".
      if (t.text == label && t.w > 0) out.push_back(t);
    }
    return out;
  }
  // Taps the `index`th box of `label` and gives the player actions it sent.
  std::vector<Bytes> tap_label(const std::string& label, std::size_t index = 0,
                               std::size_t expected = 1) {
    const auto found = boxes(label);
    EXPECT_GT(found.size(), index) << label;
    // EXPECT_GT records the failure but lets the function run on, so this return keeps
    // found[index] within range.
    if (found.size() <= index) return {};
    const RecordedText& b = found[index];
    std::vector<Bytes> out;
    // The place comes from the frame boxes has just drawn, so a button that moved or changed its
    // label is still hit in its centre.
    for (const Bytes& m : sent_by(expected, [&] { tap(b.x + b.w / 2, b.y + b.h / 2); })) {
      // The size is tested first, so the two reads after it stay inside a short message.
      if (m.size() >= 18 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 24) out.push_back(m);
    }
    return out;
  }
};

struct AmountCase {
  // Used twice: as the index into amount_texts and as the how-manyth "+" or "-" box from the top.
  // The rows must therefore be drawn in the order of amount_texts.
  std::size_t row;
  std::string amount;
  const char* button;
  // In these cases it is the row plus one: row 0 sends 1 and row 4 sends 5.
  std::uint8_t action;
  // Signed, because "-" sends the same action as "+" with the amount negated.
  std::int32_t value;
};

TEST_F(TesterPointsTest, RowButtonsSendTheTypedAmountSaturated) {
  // An empty or non-numeric amount still sends a message, with 0, and "12x9" counts up to its
  // first non-digit. 4294967296 is 2^32, which would become 0 if merely cut to 32 bits; it must
  // give the maximum. The lower limit is that maximum negated, -2147483647.
  const AmountCase cases[] = {
      {3, "1000000", "-", 4, -1000000},
      {3, "1000000", "+", 4, 1000000},
      {0, "250", "+", 1, 250},
      {1, "", "+", 2, 0},
      {2, "0", "-", 3, 0},
      {4, "", "-", 5, 0},
      // Ten digits no longer wrap round into a subtraction.
      {3, "9999999999", "+", 4, 2147483647},
      {3, "9999999999", "-", 4, -2147483647},
      {3, "4294967296", "+", 4, 2147483647},
      {0, "2147483647", "+", 1, 2147483647},
      {0, "abc", "+", 1, 0},
      {0, "12x9", "+", 1, 12},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.amount + " " + c.button);
    tester().players.amount_texts[c.row] = c.amount;
    const auto sent = tap_label(c.button, c.row);
    // An assertion that ends the test, since sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][17], c.action);
    EXPECT_EQ(i32_at(sent[0], 18), c.value);
    // The value fills bytes 18 to 21, so this is the first byte after it.
    EXPECT_EQ(sent[0][22], 0);
    EXPECT_EQ(sent[0][43], 0);
    EXPECT_EQ(sent[0][67], 0);
  }
}

TEST_F(TesterPointsTest, QuickChipsSendTheirOwnAmount) {
  struct ChipCase {
    const char* label;
    std::size_t index;
    std::uint8_t action;
    std::int32_t value;
  };
  // Index 0 is the topmost box with that label. The actions are those of the row buttons: both
  // million chips send 4, as row 3 does.
  const ChipCase cases[] = {
      {"+10M", 0, 4, 10000000}, {"+1M", 0, 4, 1000000}, {"+10K", 0, 3, 10000},
      {"+10", 0, 2, 10},        {"+100", 0, 1, 100},    {"+1K", 0, 1, 1000},
  };
  // The typed amount does not matter to a chip.
  tester().players.amount_texts[3] = "7";
  for (const ChipCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto sent = tap_label(c.label, c.index);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][17], c.action);
    EXPECT_EQ(i32_at(sent[0], 18), c.value);
  }
}

TEST_F(TesterPointsTest, ValuesShowWithThousandsAndReputationByItsSign) {
  auto& d = tester().players.details;
  // Too large for 32 bits, so a narrower value on the way to the screen would show.
  d.gold = 1234567890123;
  d.enemy_kills = -4200;
  struct RepCase {
    std::int32_t reputation;
    const char* shown;
    std::uint32_t colour;
  };
  // Below zero the sign is replaced by the word "PK", and zero takes the look of a positive
  // reputation.
  const RepCase cases[] = {
      {-25, "PK 25", tester_menu::rgba(255, 138, 120, 255)},
      {0, "Rep 0", tester_menu::rgba(159, 232, 154, 255)},
      {15000, "Rep 15,000", tester_menu::rgba(159, 232, 154, 255)},
  };
  for (const RepCase& c : cases) {
    SCOPED_TRACE(c.shown);
    // d refers to the tester's own details, so the next frame draws the new value.
    d.reputation = c.reputation;
    const auto shown = boxes(c.shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(tester_menu::pack(shown[0].colour), c.colour);
  }
  EXPECT_EQ(boxes("1,234,567,890,123").size(), 1u);
  EXPECT_EQ(boxes("-4,200").size(), 1u);
}

TEST_F(TesterPointsTest, ReputationButtonsUseTheirOwnAmount) {
  tester().players.amount_texts[5] = "25";
  // Both reputation buttons send action 6; only the sign of the value tells them apart.
  auto sent = tap_label("REP -");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 6);
  EXPECT_EQ(i32_at(sent[0], 18), -25);
  // Empty means 0 here as well, and does not fall back to the 10 the field starts with.
  tester().players.amount_texts[5] = "";
  sent = tap_label("REP +");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 6);
  EXPECT_EQ(i32_at(sent[0], 18), 0);
}

TEST_F(TesterPointsTest, TalentsResetOnlyOnTheSecondConsecutiveClick) {
  const std::string confirm = "CLICK AGAIN TO RESET THE TALENTS OF CORA";
  // The first click only arms the button, hence no message is expected.
  EXPECT_TRUE(tap_label("RESET TALENTS", 0, 0).empty());
  EXPECT_EQ(tester().armed_key, "tal");
  // The armed button changes its label, so the second click has to look for the new text.
  ASSERT_EQ(boxes(confirm).size(), 1u);

  // Another button in between goes and disarms the reset.
  auto sent = tap_label("REP +");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 6);
  // Nothing was typed in this test, so this is the field's starting amount.
  EXPECT_EQ(i32_at(sent[0], 18), 10);
  EXPECT_TRUE(boxes(confirm).empty());
  EXPECT_EQ(boxes("RESET TALENTS").size(), 1u);

  // Arming starts over: had the first click still counted, this one would have sent the reset.
  EXPECT_TRUE(tap_label("RESET TALENTS", 0, 0).empty());
  sent = tap_label(confirm);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 7);
  EXPECT_EQ(i32_at(sent[0], 18), 0);
  EXPECT_EQ(boxes("RESET TALENTS").size(), 1u);
}

TEST_F(TesterPointsTest, TypedAmountsStayAcrossSelections) {
  tester().players.amount_texts[2] = "555";
  sent_by(0, [&] { tester().select_player("Joanna"); });
  EXPECT_EQ(tester().players.amount_texts[2], "555");
  // A field nobody touched keeps its starting amount too.
  EXPECT_EQ(tester().players.amount_texts[3], "1000000");
}

}  // namespace
}  // namespace qm::test
