// The NPCs tab's type list as a game master uses it: the catalogue asked for
// while empty, read from the server's bytes and shown in name order, the
// search, chips and tier choice, the type chosen for her, and the portraits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/loading/sprite_keys.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/tester_menu/npc_tab_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

// Tests fill this by position: id, name, table, tier, boss, sprite, hp. So {4, "Dog", 0, 12, 2} is
// a boss of tier 12 without a table. Reordering the fields can change the cases without a compile
// error.
struct Type {
  std::int16_t id = 0;
  std::string name;
  // A value of 0 or below counts as no table.
  std::int32_t table = 0;
  std::uint8_t tier = 1;
  std::uint8_t boss = 0;
  std::int16_t sprite = 0;
  std::int32_t hp = 100;
};

class NpcListTest : public NpcTabFixture {
 protected:
  static constexpr int X = kContentX;
  static constexpr int Y = kContentY;
  static constexpr int kListY = Y + 54;
  static constexpr int kListH = kContentH - 54;

  // Writes a header of 10 bytes, then 40 for each type, so the second type starts at byte 50. The
  // name has 21 bytes, from 4 up to the boss byte at 25. The types are written even when status is
  // a refusal.
  static MessageBuilder catalogue(const std::vector<Type>& types, std::uint8_t status = 0) {
    MessageBuilder m(kGmReplyId, 30);
    m.u8(6, status).u16(8, static_cast<std::uint16_t>(types.size()));
    for (std::size_t k = 0; k < types.size(); ++k) {
      const std::size_t at = 10 + 40 * k;
      const Type& t = types[k];
      m.i16(at, t.id).i16(at + 2, t.sprite).text(at + 4, t.name, 21).u8(at + 25, t.boss);
      m.u8(at + 26, t.tier).i32(at + 28, t.hp).i32(at + 32, t.table).u16(at + 36, 3);
    }
    m.length(10 + 40 * types.size());
    return m;
  }

  // The row names drawn in one frame, top to bottom.
  std::vector<std::string> row_names() {
    text.clear();
    frame();
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      // A row's second line starts in the same column, so the size is checked too. The upper bound
      // lets in a row scrolled up to 34 pixels, one row's height, above the list.
      if (t.x == X + 36 && t.size == 9 && t.y >= kListY - 34 && t.y < kListY + kListH) {
        out.push_back(t.text);
      }
    }
    return out;
  }
  // Adds up the widths of the chips before the one asked for, with 3 pixels after each. Index 3
  // has no chip of its own and gives the left edge of the tier box.
  int chip_x(int index) {
    static const char* const labels[] = {"All", "Bosses", "With drops"};
    int cx = X;
    for (int i = 0; i < index; ++i) cx += tester().chip_width(labels[i]) + 3;
    return cx;
  }
  void tap_chip(int index) {
    static const char* const labels[] = {"All", "Bosses", "With drops"};
    tap(chip_x(index) + tester().chip_width(labels[index]) / 2, Y + 21 + 7);
  }
  // The tier box opened, then its option `n` (0 "Tier", then T1...).
  void pick_tier(int n) {
    tap(chip_x(3) + 10, Y + 21 + 7);
    ASSERT_TRUE(tester().dropdown.open);
    // An open list may start at a later option, so the row to tap is counted from the first one
    // visible. With first 0, option 3 is tapped 15 + 45 + 7 = 67 pixels below the top of the box.
    const int first = tester().dropdown.first_visible;
    tap(chip_x(3) + 8, Y + 21 + 15 + 15 * (n - first) + 7);
  }
  void tap_row(int row) { tap(X + 60, kListY + 34 * row + 17); }

  using Shape = RecordingRenderer::ShapeCall;
  // The cast holds because renderer_scope below keeps a recording renderer installed while the
  // test runs.
  std::vector<Shape>& shapes() {
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }

  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST_F(NpcListTest, AnEmptyCatalogueIsAskedForAgainEveryThreeSecondsOnly) {
  EXPECT_EQ(npcs().npc_types_requested_at, static_cast<std::uint32_t>(now));
  // The wait must be passed, not just reached: 3000 sends nothing and 3001 asks again, which also
  // starts a new wait.
  now += 3000;
  text.clear();
  EXPECT_TRUE(gm_requests(sent_by(0, [&] { frame(); }), 29).empty());
  const auto* waiting = text.last("Waiting for the server...");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->x, X + 6);
  EXPECT_EQ(waiting->y, kListY + 6);
  now += 1;
  const auto sent = gm_requests(sent_by(1, [&] { frame(); }), 29);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Bytes{1, 0, 0, 0x1E, 29, 0, 0, 0, 0, 0}));
  EXPECT_EQ(npcs().npc_types_requested_at, static_cast<std::uint32_t>(now));
  now += 2999;
  EXPECT_TRUE(gm_requests(sent_by(0, [&] { frame(); }), 29).empty());

  // A list that came is not asked for again however long it is shown.
  reply(catalogue({{1, "Orc"}}));
  now += 60000;
  EXPECT_TRUE(gm_requests(sent_by(0, [&] { frame(); }), 29).empty());
}

TEST_F(NpcListTest, ARefusedCatalogueSaysSoAndLeavesTheListAsItWas) {
  reply(catalogue({{1, "Orc"}, {2, "Bat"}}));
  // The refusal carries an entry of its own, Imp, which must not reach the list.
  reply(catalogue({{3, "Imp"}}, 1));
  ASSERT_EQ(npcs().npc_types.size(), 2u);
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "Only a GM can use the NPCs tab.");
  EXPECT_EQ(lines.back().colour, 40);
}

TEST_F(NpcListTest, RowsAreDrawnInNameOrderWhateverTheServersOrder) {
  // Names are compared in lower case: "_" is 0x5F, before "a" at 0x61 but after "Z" at 0x5A. The
  // accented name starts with 0xC3, which as a signed char would sort first. Its literal is split
  // because the "c" after \x89 would be read as another hex digit.
  reply(catalogue({{1, "Zeta"}, {2, "orc lord"}, {3, "Alpha"}, {4, "orc"}, {5, "_x"},
                   {6, "\xC3\x89" "clair"}, {7, "beta"}}));
  std::vector<std::string> names;
  for (const auto& e : npcs().npc_types) names.push_back(e.name);
  // Unsigned bytes: "_" before the letters, UTF-8 after them, a prefix first.
  EXPECT_EQ(names, (std::vector<std::string>{"_x", "Alpha", "beta", "orc", "orc lord", "Zeta",
                                             "\xC3\x89" "clair"}));
  std::vector<std::string> upper;
  for (const auto& n : names) upper.push_back(to_upper_title(n.c_str()));
  EXPECT_EQ(row_names(), upper);
  const auto* count = text.last("7 NPC types");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->x, X);
  EXPECT_EQ(count->y, Y + 41);
}

TEST_F(NpcListTest, ASearchForANumberShowsNamesHoldingItAndTheTypeOfThatIdOnly) {
  // Slime has no 12 in its name and shows through its id. Wolf and Bat have ids 112 and 312, which
  // contain 12 but aren't equal to it.
  reply(catalogue({{5, "Orc12"}, {12, "Slime"}, {112, "Wolf"}, {312, "Bat"}, {7, "Y12ak"}}));
  tap(X + 50, Y + 8);
  type("12");
  EXPECT_EQ(npcs().npc_search, "12");
  EXPECT_EQ(row_names(), (std::vector<std::string>{"ORC12", "SLIME", "Y12AK"}));

  tester().end_edit();
  npcs().npc_search = "SLI";
  EXPECT_EQ(row_names(), (std::vector<std::string>{"SLIME"}));
  npcs().npc_search = "zzz";
  EXPECT_TRUE(row_names().empty());
  EXPECT_NE(text.last("No NPC here."), nullptr);
  EXPECT_NE(text.last("0 NPC types"), nullptr);
}

TEST_F(NpcListTest, ChipsAndTheTierBoxFilterTheRows) {
  reply(catalogue({{1, "Ant", 0, 3}, {2, "Bear", 4, 1, 1}, {3, "Cat", 2, 3}, {4, "Dog", 0, 12, 2}}));
  tap_chip(1);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"BEAR", "DOG"}));
  tap_chip(2);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"BEAR", "CAT"}));

  // The chips take filters 0 to 2 and tier n takes n + 2, so T3 is 5. It replaces the "With drops"
  // chip: Ant shows although it has no table.
  pick_tier(3);
  EXPECT_EQ(npcs().npc_filter, 5);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"ANT", "CAT"}));
  EXPECT_NE(text.last("T3"), nullptr);
  pick_tier(9);
  EXPECT_TRUE(row_names().empty());
  EXPECT_NE(text.last("No NPC here."), nullptr);

  // The first option returns to every type, whichever chip was on before.
  tap_chip(1);
  pick_tier(0);
  EXPECT_EQ(npcs().npc_filter, 0);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"ANT", "BEAR", "CAT", "DOG"}));
}

TEST_F(NpcListTest, ANewCatalogueWithoutTheSelectionChoosesDemonThenATableThenTheFirst) {
  struct Case {
    const char* what;
    std::vector<Type> types;
    std::int32_t chosen;
  };
  // "Demon" is matched as a whole name whatever its case, and of two the later wins; "Demons"
  // loses even with a table. The other cases go by name order, not the server's: Cat comes before
  // Dog. Ant's table of -1 doesn't count, but Ant is still first by name.
  const std::vector<Case> cases = {
      {"the last exact demon", {{3, "Demon"}, {4, "Orc", 5}, {9, "Demons", 2}, {8, "demon"}}, 8},
      {"the first with a table", {{1, "Bat"}, {2, "Dog", 7}, {3, "Ant"}, {4, "Cat", 2}}, 4},
      {"the first", {{1, "Bat"}, {2, "Dog"}, {3, "Ant", -1}}, 3},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    // Cleared so that no case can keep the type chosen by the one before.
    npcs().selected_npc_type = 0;
    const auto sent = sent_by(c.chosen != 0 ? 1 : 0, [&] { reply(catalogue(c.types)); });
    EXPECT_EQ(npcs().selected_npc_type, c.chosen) << c.what;
    const auto detail = gm_requests(sent, 31);
    if (c.chosen == 0) {
      EXPECT_TRUE(gm_order(sent).empty()) << c.what;
      continue;
    }
    ASSERT_EQ(detail.size(), 1u) << c.what;
    EXPECT_EQ(u16_at(detail[0], 6), c.chosen) << c.what;
  }
}

TEST_F(NpcListTest, ACatalogueStillHoldingTheSelectionChangesNothingAndSendsNothing) {
  reply(catalogue({{1, "Bat"}, {2, "Orc", 6}}));
  ASSERT_EQ(npcs().selected_npc_type, 2);
  // A game master's work in progress, set by hand so that the reply has something to lose.
  npcs().npc_detail.loaded = true;
  npcs().npc_detail.name = "Orc";
  npcs().npc_detail.known[1] = true;
  npcs().npc_field_edits[1] = "77";
  npcs().npc_subtab = 1;

  // "demon" is in this list and would win a fresh choice, but type 2 is still present, so the
  // selection stays.
  const auto sent = sent_by(0, [&] { reply(catalogue({{9, "Ant"}, {2, "Orc", 6}, {8, "demon"}})); });
  EXPECT_TRUE(gm_order(sent).empty());
  EXPECT_EQ(npcs().selected_npc_type, 2);
  EXPECT_TRUE(npcs().npc_detail.loaded);
  EXPECT_EQ(npcs().npc_field_edits[1], "77");
  EXPECT_EQ(npcs().npc_subtab, 1);
  ASSERT_EQ(npcs().npc_types.size(), 3u);
}

// Requests 35 and 42 are the drop table's and the spell list's: this test
// reads the whole order and needs both parts built in.
TEST_F(NpcListTest, TappingARowAsksForDetailThenTableThenSpells) {
  reply(catalogue({{1, "Ant"}, {2, "Bat", 6}, {3, "demon"}}));
  ASSERT_EQ(npcs().selected_npc_type, 3);

  // In name order the rows are Ant, Bat, demon, so row 1 is Bat with table 6.
  const auto with_table = sent_by(3, [&] { tap_row(1); });
  EXPECT_EQ(npcs().selected_npc_type, 2);
  EXPECT_EQ(gm_order(with_table), (std::vector<std::uint16_t>{31, 35, 42}));
  const auto detail = gm_requests(with_table, 31);
  ASSERT_EQ(detail.size(), 1u);
  EXPECT_EQ(detail[0], (Bytes{1, 0, 0, 0x1E, 31, 0, 2, 0, 0, 0}));
  EXPECT_EQ(npcs().npc_drop_view.table_id, 6);
  EXPECT_EQ(npcs().npc_drop_view.npc_type, 2);

  const auto without = sent_by(2, [&] { tap_row(0); });
  EXPECT_EQ(gm_order(without), (std::vector<std::uint16_t>{31, 42}));
  // Without a table there is nothing to ask for, so request 35 is left out and the view counts as
  // loaded at once instead of waiting.
  EXPECT_TRUE(npcs().npc_drop_view.loaded);
  EXPECT_EQ(npcs().npc_drop_view.table_id, 0);

  // The selected row again: nothing.
  EXPECT_TRUE(gm_order(sent_by(0, [&] { tap_row(0); })).empty());
}

TEST_F(NpcListTest, RowsShowTheSelectionTheirChangesStarAndTheirSecondLine) {
  reply(catalogue({{1, "Ant", 0, 4, 0, 0, 1234567}, {2, "Bat", 0, 2, 1, 0, -1000}}));
  ASSERT_EQ(npcs().selected_npc_type, 1);
  shapes().clear();
  text.clear();
  frame();
  bool picked = false;
  for (const Shape& s : shapes()) {
    if (s.kind == Shape::kFill && s.x == X && s.y == kListY && s.width == 191 && s.height == 34 &&
        tester_menu::pack(s.color) == tester_menu::kPickedRow) {
      picked = true;
    }
  }
  EXPECT_TRUE(picked);
  const auto* second = text.last("ID 1 \xC2\xB7 T4 \xC2\xB7 HP 1,234,567");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->x, X + 36);
  EXPECT_EQ(second->y, kListY + 18);
  ASSERT_NE(text.last("ID 2 \xC2\xB7 T2 \xC2\xB7 HP -1,000"), nullptr);
  const auto* boss = text.last("BAT");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->colour.r, 255);
  EXPECT_EQ(boss->colour.g, 210);

  // Field 8 is known as 5 and typed as 6, so the selected type has a change not yet sent and gets
  // a star.
  npcs().npc_detail.known[8] = true;
  npcs().npc_detail.values[8] = 5;
  npcs().npc_field_edits[8] = "6";
  EXPECT_EQ(row_names(), (std::vector<std::string>{"ANT *", "BAT"}));
}

TEST_F(NpcListTest, APortraitIsTheTypesSpriteScaledIntoItsBoxAndNothingOutsideTheClip) {
  auto* wide = new RecordingSprite(1, 60, 30);
  auto* small = new RecordingSprite(1, 20, 10);
  auto* below_ten = new RecordingSprite(1, 20, 20);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(9) + 4), below_ten);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(40) + 4), wide);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(11) + 4), small);
  std::vector<Type> types = {{1, "A", 0, 1, 0, 40}, {2, "B", 0, 1, 0, 11}, {3, "C", 0, 1, 0, 9},
                             {4, "D", 0, 1, 0, 77}};
  // The added types sort after A to D, so the portraits under test keep rows 0 to 3. Eleven rows
  // of 34 pixels give the list something to scroll.
  for (std::int16_t i = 5; i < 12; ++i) types.push_back({i, "Z" + std::to_string(i)});
  reply(catalogue(types));
  // The header's portrait is the selected type's; keep the list's alone.
  npcs().npc_detail.loaded = false;
  frame();
  ASSERT_EQ(wide->draws().size(), 1u);
  EXPECT_EQ(wide->draws()[0].frame, 0);
  // The box is 30 by 30, set 2 pixels inside the row. A 60 by 30 frame is halved to 30 by 15 and
  // centred, (30 - 15) / 2 = 7 pixels down.
  EXPECT_FLOAT_EQ(wide->draws()[0].scale(), 0.5f);
  EXPECT_TRUE(wide->draws()[0].params.smooth);
  EXPECT_EQ(wide->draws()[0].x, X + 2);
  EXPECT_EQ(wide->draws()[0].y, kListY + 2 + 7);
  ASSERT_EQ(small->draws().size(), 1u);
  // A small frame isn't enlarged: 20 by 10 stays at scale 1, 5 pixels in and 10 down from the
  // box's corner.
  EXPECT_FLOAT_EQ(small->draws()[0].scale(), 1.0f);
  EXPECT_FALSE(small->draws()[0].params.smooth);
  EXPECT_EQ(small->draws()[0].x, X + 2 + 5);
  EXPECT_EQ(small->draws()[0].y, kListY + 34 + 2 + 10);
  // Sprite type 9 has a sheet, but types below 10 have no portrait.
  EXPECT_TRUE(below_ten->draws().empty());

  // Scrolled so the first portrait leaves the list's box: not drawn at all.
  wide->clear();
  small->clear();
  // The first box now begins at 2 - 10 = -8, above the list's top, so it is skipped whole instead
  // of drawn in part. The second begins at 34 + 2 - 10 = 26 and is still drawn.
  npcs().npc_list_scroll = 10;
  frame();
  EXPECT_TRUE(wide->draws().empty());
  ASSERT_EQ(small->draws().size(), 1u);
}

}  // namespace
}  // namespace qm::test
