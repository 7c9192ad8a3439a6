// The mailbox's two item tooltips beside the warehouse form they follow: the
// attached amount, the stack's weight, the restores they keep, the epic
// title of a received item and the lines the read form leaves out.
#include <gtest/gtest.h>

#include <string>

#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/client/world/tooltip/item_tooltip_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

using qm::test::has_text;
using qm::test::texts;

// Alpha counts too: a colour that differs only in its opacity is not the same.
bool same(TooltipColour a, TooltipColour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The text builder is a shared instance, so it is pointed at this test's item table and set back
// to null afterwards. The destructor's body runs before the member w is destroyed, so the builder
// is not left with a pointer into a world that is gone.
class MailTooltipForms : public ::testing::Test {
 protected:
  MailTooltipForms() { ItemTextBuilder::instance().set_item_table(&w.game.item_table); }
  ~MailTooltipForms() override { ItemTextBuilder::instance().set_item_table(nullptr); }
  // Sets only the id and the count; weight, effects and stackability come from the definition that
  // the test makes under the same id.
  static CItem instance(int id, std::uint64_t count = 1) {
    CItem item;
    item.id = static_cast<std::int16_t>(id);
    item.count = count;
    return item;
  }
  // The index of the first line that begins with the given text, or -1. The search with rfind at
  // position 0 matches the start of a line only.
  int index_of(const ItemTooltip& tip, const std::string& start) {
    for (std::size_t i = 0; i < tip.lines.size(); ++i) {
      if (tip.lines[i].text().rfind(start, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }

  qm::test::FreshStatics fresh;
  qm::test::TooltipWorld w;
};

TEST_F(MailTooltipForms, TheComposeFormNamesTheChosenAmountAfterTheTitle) {
  w.define(100, 0).weight = 50;
  // The last argument is the chosen amount, here 12 out of a stack of 30. With -1 the item goes as
  // a whole and the line is left out.
  const ItemTooltip some = build_mail_compose_item_tooltip(w.game, instance(100, 30), 12);
  ASSERT_GE(some.lines.size(), 2u);
  EXPECT_EQ(some.lines[1].text(), "Attached: x12");
  EXPECT_TRUE(same(some.lines[1].left_colour, {0, 255, 50, 255}));
  EXPECT_EQ(index_of(build_mail_compose_item_tooltip(w.game, instance(100, 30), -1), "Attached"), -1)
      << "the whole item names no amount";
}

TEST_F(MailTooltipForms, AStackWeighsAsAWholeAndAsOnePiece) {
  const struct {
    bool stackable;
    std::uint64_t count;
    const char* line;
  } cases[] = {
      {true, 30, "Weight: 1.50 stones (0.05)"},
      {true, 1, "Weight: 0.05 stone"},
      {false, 30, "Weight: 0.05 stone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CItem& d = w.define(100, 0);
    d.weight = 50;
    d.stackable = c.stackable ? 1 : 0;
    EXPECT_TRUE(has_text(build_mail_compose_item_tooltip(w.game, instance(100, c.count), -1), c.line));
    EXPECT_TRUE(has_text(build_mail_read_item_tooltip(w.game, instance(100, c.count)), c.line));
  }
}

TEST_F(MailTooltipForms, BothFormsRestoreHitAndManaPointsButNotStamina) {
  const struct {
    std::int16_t effect;
    const char* line;
  } cases[] = {{4, "Restores HP: 5-15"}, {5, "Restores MP: 5-15"}, {6, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    CItem& d = w.define(100, 0);
    d.effect_type = c.effect;
    // The first three values work as dice: two rolls of 1 to 6 plus 3, so from 2 + 3 = 5 to 12 + 3
    // = 15.
    d.effect_value = {2, 6, 3, 0, 0, 0};
    d.required_level = 20;
    for (const ItemTooltip& tip : {build_mail_compose_item_tooltip(w.game, instance(100), -1),
                                   build_mail_read_item_tooltip(w.game, instance(100))}) {
      EXPECT_EQ(index_of(tip, "Restores") >= 0, c.line[0] != '\0');
      if (c.line[0] != '\0') {
        EXPECT_TRUE(has_text(tip, c.line));
      }
      // The definition asks for level 20, yet neither form may show a line about it.
      EXPECT_EQ(index_of(tip, "Level"), -1);
    }
  }
}

// The title follows the epic mark on the received item itself; the definition is the same for both
// tooltips, and the unmarked one keeps its plain title.
TEST_F(MailTooltipForms, AReceivedEpicItemIsTitledEpicInItsColour) {
  w.define(100, 0);
  CItem item = instance(100);
  item.epic = 1;
  const ItemTooltip tip = build_mail_read_item_tooltip(w.game, item);
  ASSERT_FALSE(tip.lines.empty());
  EXPECT_EQ(tip.lines[0].text().rfind("Epic ", 0), 0u) << tip.lines[0].text();
  EXPECT_TRUE(same(tip.lines[0].left_colour, {238, 95, 182, 255}));
  const ItemTooltip plain = build_mail_read_item_tooltip(w.game, instance(100));
  EXPECT_NE(plain.lines[0].text().rfind("Epic ", 0), 0u);
}

// No definition exists under id 321. The forms then return a tooltip without lines, which the
// caller can tell by empty().
TEST_F(MailTooltipForms, WithoutADefinitionNeitherFormIsBuilt) {
  EXPECT_TRUE(build_mail_compose_item_tooltip(w.game, instance(321), 5).empty());
  EXPECT_TRUE(build_mail_read_item_tooltip(w.game, instance(321)).empty());
}

}  // namespace
