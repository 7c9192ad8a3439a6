// The enchanting window's material bag as the player uses it: the grid's
// counts, a cell's context menu and its place, which upgrades it offers, the
// commands it sends byte for byte and the cell tooltip's lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/render/rgba_word.h"
#include "client/ui/ui_theme.h"
#include "client/windows/enchant/enchant_texts.h"
#include "tests/client/windows/enchant/enchant_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::RecordedText;
namespace t = enchant_text;
using Pairs = std::vector<std::pair<int, int>>;

// Plays the bag through simulated mouse frames and checks what comes out: recorded texts with
// their place and colour, the bytes of sent commands, and sounds. Counts are written straight into
// the player's shard_counts by kind and level, both from zero, while the texts show the level plus
// one. A cell is 22 by 18 pixels and the grid starts at (104, 88) inside the bag. A filled cell
// opens a menu; its withdraw entries send at once, its upgrade entries first open a confirmation
// whose Yes sends.
constexpr int kFireDamage = 11;

class EnchantBag : public qm::test::EnchantWindowFixture {
 protected:
  // Leaves the bag as the last open panel, which the close button test at the end relies on.
  EnchantBag() {
    open();
    // The main panel out of the way: only the bag is shown.
    tap_close(main_x(), main_y(), 285, 26);
  }
  // Builds the whole expected message. The first value is the family, the second the kind, and the
  // third packs the level with a mode in units of 256. The time is the fixture's clock, so it must
  // not move between the click and the comparison.
  Bytes command(std::uint16_t code, std::int32_t v1, std::int32_t v2, std::int32_t v3) const {
    return MessageBuilder(0x0FA314DC, code)
        .i16(6, 120)
        .i16(8, 130)
        .i32(11, v1)
        .i32(15, v2)
        .i32(19, v3)
        .u32(23, static_cast<std::uint32_t>(now))
        .bytes();
  }
  // The text drawn in the cell's box, a copy: the record list is made anew
  // by each call.
  std::optional<RecordedText> cell_text(int kind, int level) const {
    const int x = const_cast<EnchantBag*>(this)->bag_x(104 + 22 * level);
    const int y = const_cast<EnchantBag*>(this)->bag_y(88 + 18 * kind + 3);
    for (const RecordedText& r : text.texts()) {
      // Place and width together pick out the count. Kind 3, level 5 is looked for at 104 + 110 =
      // 214 and 88 + 54 + 3 = 145 inside the bag.
      if (r.x == x && r.y == y && r.w == 22) return r;
    }
    return std::nullopt;
  }
  // The cell needs a count above zero, or no menu opens and the assertion fails; it ends this
  // helper, not the test.
  void open_menu(int kind, int level) {
    frame_at(cell_x(level), cell_y(kind));
    tap_frame(cell_x(level), cell_y(kind));
    ASSERT_NE(window().menu_open, 0);
  }
  // The middle of menu entry `i` (0 Withdraw 1 .. 4 Cancel).
  std::pair<int, int> menu_entry(int i) {
    const auto m = window().menu_box();
    // Entries are 22 high under a 25 pixel head. Cancel, entry 4, is tapped at 25 + 88 + 10 = 123
    // of the menu's 138 pixels.
    return {m.x + 80, m.y + 25 + 22 * i + 10};
  }
  void tap_menu(int i) {
    const auto [mx, my] = menu_entry(i);
    tap_frame(mx, my);
  }
  // Yes of the material upgrade confirmation.
  std::vector<Bytes> say_yes() {
    const auto box = window().upgrade_confirm_box();
    return sent_by(1, [&] { tap(box.x + 50, box.y + 100); });
  }
};

TEST_F(EnchantBag, CountsShowAsDigitsOrThousandsInStepsOfColour) {
  // Counts below 1000 are written out, larger ones divided by 1000 with the rest dropped, so 32999
  // is 32k. Negative counts are never shortened and share the colour of zero; the two integer
  // limits check that neither end overflows.
  const struct {
    int count;
    const char* shown;
    const char* colour;  // AABBGGRR
  } cases[] = {
      {0, "0", "B43C3C3C"},    {-4, "-4", "B43C3C3C"}, {1, "1", "FFDC783C"},    {2, "2", "FFDC783C"},
      {5, "5", "FFF08C50"},    {10, "10", "FFFFA064"}, {11, "11", "FFFFB482"},  {999, "999", "FFFFB482"},
      {1000, "1k", "FFFFB482"}, {2500, "2k", "FFFFB482"}, {32999, "32k", "FFFFB482"}, {33000, "33k", "FFFFB482"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648", "B43C3C3C"},
      {std::numeric_limits<std::int32_t>::max(), "2147483k", "FFFFB482"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    player().shard_counts[3][5] = c.count;
    frame_at(0, 599);
    const std::optional<RecordedText> shown = cell_text(3, 5);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, c.shown);
    char colour[16];
    // Alpha, blue, green, red: the byte order of the expected literals.
    std::snprintf(colour, sizeof colour, "%02X%02X%02X%02X", shown->colour.a, shown->colour.b, shown->colour.g,
                  shown->colour.r);
    EXPECT_STREQ(colour, c.colour);
  }
}

// The game draws its windows under the interface theme's colour hook: the
// grid's names and counts take the hook's colours like every other text.
TEST_F(EnchantBag, UnderAThemeTheGridsNamesAndCountsTakeTheThemesColours) {
  // The theme is global state. The destructor puts 0 back even when an assertion leaves the loop
  // early, so later tests draw plain colours.
  struct ThemeScope {
    explicit ThemeScope(int theme) { UiTheme::set_current(theme); }
    ~ThemeScope() { UiTheme::set_current(0); }
  };
  player().shard_counts[3][5] = 0;
  player().shard_counts[3][6] = 2;
  player().shard_counts[3][7] = 2500;
  const struct {
    int level;
    std::uint32_t plain;  // AABBGGRR
  } cases[] = {{5, 0xB43C3C3Cu}, {6, 0xFFDC783Cu}, {7, 0xFFFFB482u}};
  // Guards the comparison itself: if recolor handed back what it was given, the checks below would
  // pass without showing anything.
  bool any_changed = false;
  for (int theme : {0, 3}) {
    SCOPED_TRACE(theme);
    ThemeScope scope(theme);
    input()->begin_frame();
    input()->feed_mouse_position(0, 599);
    // Old records go first, so a lookup cannot find a text drawn under the previous theme.
    text.clear();
    dialogs().draw_all();
    const auto expected = [&](std::uint32_t plain) {
      const auto colour = qm::shared::render::rgba(plain);
      return theme == 0 ? colour : UiTheme::recolor(colour);
    };
    const auto same = [](const qm::shared::render::RgbaColor& a, const qm::shared::render::RgbaColor& b) {
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.level);
      const std::optional<RecordedText> shown = cell_text(3, c.level);
      ASSERT_TRUE(shown.has_value());
      EXPECT_TRUE(same(shown->colour, expected(c.plain)));
      any_changed = any_changed || !same(expected(c.plain), qm::shared::render::rgba(c.plain));
    }
    const RecordedText* name = text.last("Poisoning");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(same(name->colour, expected(0xFFC8C8C8u)));
    any_changed = any_changed || !same(expected(0xFFC8C8C8u), qm::shared::render::rgba(0xFFC8C8C8u));
  }
  EXPECT_TRUE(any_changed) << "the theme recolours at least one of these";
}

TEST_F(EnchantBag, TheFamilyTabsShowTheirOwnGrids) {
  const struct {
    int tab;
    int rows;
    int width;
    int height;
    const char* first_row;
  } cases[] = {{2, 9, 564, 332, "Slime"}, {1, 18, 498, 494, "Poison Res."}, {0, 15, 498, 440, "Poisoning"}};
  // The bag starts on tab 0, so the order 2, 1, 0 makes every tap a real change. Heights follow
  // the rows: 18 pixels a row plus 170, so 9 rows give 332 and 18 give 494.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // The tabs stay centred. The grid of tab 2 is 564 - 498 = 66 pixels wider, so while it is
    // shown the tabs sit 33 further right; the shift depends on the tab being left, not the one
    // tapped.
    const int shift = window().bag_tab == 2 ? 33 : 0;
    tap_frame(bag_x(shift + 59 + 128 * c.tab + 60), bag_y(40));
    EXPECT_EQ(window().bag_tab, c.tab);
    EXPECT_EQ(window().bag_rows(), c.rows);
    EXPECT_EQ(window().bag_box().w, c.width);
    EXPECT_EQ(window().bag_box().h, c.height);
    EXPECT_NE(text.last(c.first_row), nullptr);
  }
}

TEST_F(EnchantBag, AMenuOpensAtTheMouseOrLeftAndAboveItNearTheEdges) {
  player().shard_counts[0][0] = 1;
  player().shard_counts[0][16] = 1;
  player().shard_counts[14][0] = 1;
  open_menu(0, 0);
  EXPECT_EQ(window().menu_box().x, cell_x(0));
  EXPECT_EQ(window().menu_box().y, cell_y(0));
  // Cancel comes before the next menu, because an open menu would take the next click for itself.
  tap_menu(4);
  open_menu(0, 16);
  EXPECT_EQ(window().menu_box().x, cell_x(16) - 160) << "the bag's right edge lies left of mouse + 160";
  EXPECT_NE(text.last("POISONING LV.17"), nullptr) << "its title";
  tap_menu(4);
  open_menu(14, 0);
  // Row 14 is the last of the fifteen, so the menu opens upward by its full height of 138.
  EXPECT_EQ(window().menu_box().y, cell_y(14) - 138);
  // A click on an empty cell opens none, and takes no sound.
  tap_menu(4);
  clear_sounds();
  tap_frame(cell_x(5), cell_y(5));
  EXPECT_EQ(window().menu_open, 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(EnchantBag, UpgradeEntriesNeedTheCostAndALevelBelowTheTop) {
  // An upgrade costs 4 pieces at level 0, 3 at level 3 and 2 at level 4, so 3 pieces are enough at
  // level 3 but not at level 0. Level 16 is the top and offers none at any count.
  const struct {
    int level;
    int count;
    bool offered;
  } cases[] = {{16, 5, false}, {3, 2, false}, {3, 3, true}, {0, 3, false}, {0, 4, true}, {4, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " x" + std::to_string(c.count));
    player().shard_counts[2][static_cast<std::size_t>(c.level)] = c.count;
    open_menu(2, c.level);
    const auto [mx, my] = menu_entry(2);
    // The mouse rests on Upgrade All, so that entry alone takes the lit colour, and it stays grey
    // when not offered.
    frame_at(mx, my);
    EXPECT_EQ(drawn_colour_of("Upgrade One"), c.offered ? "FFC8C8C8" : "FF646464");
    EXPECT_EQ(drawn_colour_of("Upgrade All"), c.offered ? "FF58DA3A" : "FF646464") << "lit under the mouse";
    EXPECT_EQ(drawn_colour_of("Withdraw 1"), "FFC8C8C8");
    tap_menu(2);
    EXPECT_EQ(window().menu_open, 0) << "the menu closes in every case";
    EXPECT_EQ(window().upgrade_open != 0, c.offered);
    // Closes the confirmation directly, so the next case starts without one.
    window().upgrade_open = 0;
  }
}

TEST_F(EnchantBag, WithdrawAndUpgradeSendTheFamilyKindAndPackedLevel) {
  player().shard_counts[2][4] = 6;
  const struct {
    int entry;
    std::uint16_t code;
    // The low part is the level and adding 256 asks for all: 260 is everything at level 4, plain 4
    // a single piece or upgrade.
    std::int32_t value3;
  } cases[] = {
      {0, 2683, 4},            // one
      {1, 2683, 256 + 4},      // all of that level
      {2, 2682, 256 * 1 + 4},  // as many as possible
      {3, 2682, 4},            // one upgrade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    open_menu(2, 4);
    // Drops the sounds of opening the menu, so the comparison below sees those of the action
    // alone.
    clear_sounds();
    std::vector<Bytes> sent;
    if (c.entry <= 1) {
      sent = sent_by(1, [&] { tap_menu(c.entry); });
    } else {
      tap_menu(c.entry);
      ASSERT_NE(window().upgrade_open, 0);
      frame();
      EXPECT_NE(text.last(c.entry == 2 ? t::kUpgradeAllHere : t::kUpgradeOneHere), nullptr);
      EXPECT_NE(text.last("Costs 2 x Lv.5 (Endurance)"), nullptr);
      clear_sounds();
      sent = say_yes();
      EXPECT_EQ(window().upgrade_open, 0);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], command(c.code, 0, 2, c.value3));
    EXPECT_EQ(sounds(), (Pairs{{2, 29}}));
  }
}

TEST_F(EnchantBag, ThePlusRowUpgradesEveryLevelOfItsKind) {
  tap_frame(bag_x(59 + 128 + 60), bag_y(40));  // Fragments
  ASSERT_EQ(window().bag_tab, 1);
  // The plus column follows the 17 levels, as if it were level 17: 104 + 374 + 8 = 486, still
  // inside the 498 pixel bag.
  const int plus_x = bag_x(104 + 22 * 17 + 8);
  frame_at(plus_x, cell_y(5));
  EXPECT_EQ(window().hover_plus_kind, 5);
  tap_frame(plus_x, cell_y(5));
  ASSERT_NE(window().upgrade_open, 0);
  EXPECT_NE(window().upgrade_every, 0);
  EXPECT_NE(text.last("Upgrade every MP Rec. Fragment?"), nullptr);
  EXPECT_NE(text.last(t::kEachLevelFeeds), nullptr);
  const auto sent = say_yes();
  ASSERT_EQ(sent.size(), 1u);
  // Family 1 is the Fragments tab and kind 5 its row. Mode 2 stands for every level, so the level
  // part is 0.
  EXPECT_EQ(sent[0], command(2682, 1, 5, 256 * 2 + 0));
  // The flag must not outlive the confirmation, or the next single upgrade would open as one for
  // every level.
  EXPECT_EQ(window().upgrade_every, 0);
  // No sends nothing and closes.
  tap_frame(plus_x, cell_y(5));
  const auto box = window().upgrade_confirm_box();
  clear_sounds();
  EXPECT_TRUE(sent_by(0, [&] { tap(box.x + 160, box.y + 100); }).empty());
  EXPECT_EQ(window().upgrade_open, 0);
  EXPECT_EQ(sounds(), (Pairs{{2, 14}}));
}

TEST_F(EnchantBag, DepositAllSendsItsCommand) {
  const auto box = window().bag_box();
  clear_sounds();
  // The button lies below the fifteen rows of the first tab, at half the bag's width: 179 + 70 =
  // 249 of 498.
  const auto sent = sent_by(1, [&] { tap(box.x + 179 + 70, box.y + 15 * 18 + 138 + 11); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], command(2673, 0, 0, 0));
  EXPECT_EQ(sounds(), (Pairs{{2, 29}}));
}

TEST_F(EnchantBag, TheCellTooltipNamesTheRangeTheCapAndTheNextLevel) {
  player().shard_counts[kFireDamage][1] = 3;
  // Level n as shown raises from 2n to 2n + 1: Lv.2 from 4 to 5, Lv.11 from 22 to 23. Lv.12
  // reaches the cap of 24, and from there on the line names the cap. The heading changes colour
  // from Lv.9. Only Lv.2 was given pieces, hence x0 elsewhere.
  const struct {
    int level;
    std::vector<std::string> lines;
    const char* first_colour;
  } cases[] = {
      {1, {"Fire Dmg. Lv.2  x3", "Raises Fire Dmg. from 4 to 5", "4 of these make one Lv.3"}, "FFC8C8C8"},
      {7, {"Fire Dmg. Lv.8  x0", "Raises Fire Dmg. from 16 to 17", "2 of these make one Lv.9"}, "FFC8C8C8"},
      {8, {"Fire Dmg. Lv.9  x0", "Raises Fire Dmg. from 18 to 19", "2 of these make one Lv.10"}, "FFB65FEE"},
      {10, {"Fire Dmg. Lv.11  x0", "Raises Fire Dmg. from 22 to 23", "2 of these make one Lv.12"}, "FFB65FEE"},
      {11, {"Fire Dmg. Lv.12  x0", "Caps Fire Dmg. at 24", "2 of these make one Lv.13"}, "FFB65FEE"},
      {16, {"Fire Dmg. Lv.17  x0", "Caps Fire Dmg. at 24", t::kMaximumLevel}, "FFB65FEE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    frame_at(cell_x(c.level), cell_y(kFireDamage));
    ASSERT_EQ(window().hover_kind, kFireDamage);
    ASSERT_EQ(window().hover_level, c.level);
    for (const std::string& line : c.lines) EXPECT_NE(text.last(line), nullptr) << line;
    EXPECT_EQ(drawn_colour_of(c.lines[0]), c.first_colour);
  }
  // The box stays left of the screen's right edge.
  const auto drawn = [&](const std::string& line) { return text.last(line); };
  frame_at(cell_x(16), cell_y(kFireDamage));
  ASSERT_NE(drawn("Fire Dmg. Lv.17  x0"), nullptr);
  // The box is 300 wide and is pushed back to x = 500 on the 800 pixel screen; the text starts 6
  // pixels inside it.
  EXPECT_EQ(drawn("Fire Dmg. Lv.17  x0")->x, 800 - 300 + 6);
  frame_at(cell_x(0), cell_y(0));
  ASSERT_NE(drawn("Poisoning Lv.1  x0"), nullptr);
  // Away from the edge the box starts 16 pixels right of the mouse and 64 above it, with the text
  // 6 and 5 pixels inside.
  EXPECT_EQ(drawn("Poisoning Lv.1  x0")->x, cell_x(0) + 16 + 6);
  EXPECT_EQ(drawn("Poisoning Lv.1  x0")->y, cell_y(0) - 64 + 5) << "above the mouse";
  // No tooltip while the menu is open.
  player().shard_counts[0][0] = 1;
  open_menu(0, 0);
  frame_at(cell_x(0), cell_y(0));
  EXPECT_EQ(drawn("Poisoning Lv.1  x1"), nullptr);
}

TEST_F(EnchantBag, TheMenuTakesTheNextClickEvenOnAFamilyTab) {
  player().shard_counts[0][0] = 1;
  open_menu(0, 0);
  tap_frame(bag_x(59 + 128 + 60), bag_y(40));
  EXPECT_EQ(window().menu_open, 0);
  EXPECT_EQ(window().bag_tab, 0) << "the click closed the menu";
  // The same click again, now with no menu in the way, does switch the family.
  tap_frame(bag_x(59 + 128 + 60), bag_y(40));
  EXPECT_EQ(window().bag_tab, 1);
}

TEST_F(EnchantBag, TheBagsCloseButtonClosesTheWindowWhenItIsTheLastPanel) {
  clear_sounds();
  tap_close(bag_x(), bag_y(), window().bag_box().w, 26);
  EXPECT_FALSE(window_open(DialogBox_Enchant::kId));
  EXPECT_EQ(sounds(), (Pairs{{2, 14}}));
}

}  // namespace
