// The item creator's second page in the running game screen: the boxes per
// item category, the drop-down lists and their scrolling, the preview name
// and the creation message Create sends, read back at the scripted server.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/gm_window_fixture.h"
#include "tests/support/player_hand.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {
constexpr std::uint16_t kCreateCommand = 2680;
constexpr std::int16_t kItemId = 845;
constexpr const char* kItemName = "Longsword";

constexpr qm::shared::render::RgbaColor kValueColour{200, 200, 120, 255};
constexpr qm::shared::render::RgbaColor kThumbColour{130, 115, 75, 160};

class ConfigurePageTest : public GmWindowFixture {
 protected:
  // Where the tests put the window; the page is laid out from its corner.
  static constexpr int X = 300;
  static constexpr int Y = 120;
  static constexpr int kLeft = X + 22;
  static constexpr int kRight = X + 136;
  static constexpr int kKindRow = Y + 78;
  static constexpr int kLevelRow = Y + 116;
  static constexpr int kSlayingRow = Y + 154;
  static constexpr int kLastRow = Y + 192;

  ConfigurePageTest() {
    qm::shared::render::get_screen_layout().bottom_hud_reserve = 53;
    player().is_game_master = 1;
    dialogs().enable_dialog(DialogBox_ItemCreator::kId, 0, 0, 0, nullptr);
    creator().set_rect(X, Y, DialogBox_ItemCreator::kWidth, DialogBox_ItemCreator::kHeight);
  }

  DialogBox_ItemCreator& creator() {
    return *dynamic_cast<DialogBox_ItemCreator*>(dialogs().get_dialog(DialogBox_ItemCreator::kId));
  }

  // What the search page leaves when a result of this type was chosen.
  void choose_result(std::int16_t item_type, const char* name = kItemName) {
    DialogBox_ItemCreator& c = creator();
    c.result_count = 1;
    c.results[0] = {kItemId, item_type, name};
    c.selected_result = 0;
    c.build_creator_options(item_type);
    c.reset_creator_choices();
    c.page = 1;
  }

  // A box's middle, and the middle of row `row` of the list below a box.
  void tap_box(int bx, int by) { tap(bx + 50, by + 7); }
  void tap_row(int bx, int by, int row) { tap(bx + 50, by + 14 + 14 * row + 7); }
  void tap_create() { tap(X + 72, Y + 281); }

  // The texts of one frame with the pointer away from the window.
  std::vector<RecordedText> frame_texts() {
    text.clear();
    frame();
    return text.texts();
  }
  bool drawn(const std::string& s) { return text.last(s) != nullptr; }
  // The rows of the list below the box at (bx, by), top to bottom, in the
  // last frame.
  std::vector<std::string> list_rows(int bx, int by) {
    std::vector<std::string> out;
    for (const RecordedText& t : text.texts()) {
      const int below = t.y - (by + 15);
      if (t.x == bx + 4 && below >= 0 && below < 8 * 14 && below % 14 == 0) out.push_back(t.text);
    }
    return out;
  }
  // What the box at (bx, by) shows in the last frame.
  std::string box_text(int bx, int by) {
    std::string out;
    for (const RecordedText& t : text.texts()) {
      if (t.x == bx + 4 && t.y == by + 2) out = t.text;
    }
    return out;
  }

  using Shape = RecordingRenderer::ShapeCall;
  std::vector<Shape>& shapes() {
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }
  bool filled(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour) {
    for (const Shape& s : shapes()) {
      if (s.kind == Shape::kFill && s.x == x && s.y == y && s.width == w && s.height == h &&
          tester_menu::pack(s.color) == tester_menu::pack(colour)) {
        return true;
      }
    }
    return false;
  }
  bool thumb_drawn() {
    for (const Shape& s : shapes()) {
      if (s.kind == Shape::kFill && s.width == 3 && tester_menu::pack(s.color) == tester_menu::pack(kThumbColour)) {
        return true;
      }
    }
    return false;
  }

  std::vector<Bytes> creations(std::size_t expected, const std::function<void()>& act) {
    return commands(sent_by(expected, act), kCreateCommand);
  }

  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
  RecordingText text;
};

TEST_F(ConfigurePageTest, ItemTypeChoosesTheCategoryAndItsBoxes) {
  struct Case {
    std::int16_t type;
    const char* title;
    bool stats;
  };
  const Case cases[] = {{3, "Longsword (Weapon)", true},
                        {1, "Longsword (Weapon)", true},
                        {13, "Longsword (Magic Weapon)", true},
                        {2, "Longsword (Armor)", true},
                        {7, "Longsword (Other)", false},
                        {0, "Longsword (Other)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    choose_result(c.type);
    frame_texts();
    ASSERT_NE(text.last(c.title), nullptr);
    EXPECT_EQ(text.last(c.title)->y, Y + 38);
    EXPECT_EQ(drawn("No attributes for this type."), !c.stats);
    EXPECT_EQ(drawn("Item will be created plain."), !c.stats);
    EXPECT_EQ(drawn("First Stat"), c.stats);
    EXPECT_EQ(drawn("Second Stat"), c.stats);
    EXPECT_EQ(drawn("Slaying"), c.stats);
    EXPECT_EQ(drawn("Upgrade:"), c.stats);
    // The count box stands in every category.
    ASSERT_NE(text.last("Count:"), nullptr);
    EXPECT_EQ(text.last("Count:")->x, X + 140);
    EXPECT_NE(text.last("1"), nullptr);

    // Where the upgrade box stands for the others, a plain item has nothing.
    tap_box(kLeft, kLastRow);
    EXPECT_EQ(creator().open_list, c.stats ? 6 : -1);
    creator().open_list = -1;
    tap_box(kRight, kLastRow);
    EXPECT_EQ(creator().open_list, 7);
    creator().open_list = -1;
  }
}

TEST_F(ConfigurePageTest, EachCategoryOffersItsOwnKinds) {
  struct Case {
    std::int16_t type;
    std::vector<std::string> primary;
    std::vector<std::string> slaying;
  };
  const Case cases[] = {
      {3,
       {"None", "Critical", "Poisoning", "Righteous", "Agile", "Light", "Sharp", "Strong"},
       {"None", "SlimeSlay", "DemonSlay", "DragonSlay", "OrcSlay", "GolemSlay", "PlantSlay", "GiantSlay"}},
      {13,
       {"None", "Special", "Sharp", "Ancient", "EarthDmg", "AirDmg", "FireDmg", "WaterDmg"},
       {"None", "SlimeSlay", "DemonSlay", "DragonSlay", "OrcSlay", "GolemSlay", "PlantSlay", "GiantSlay"}},
      // Armour keeps its slaying row with nothing but "None".
      {2, {"None", "Strong", "Light", "ManaConvert", "CritChance"}, {"None"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    choose_result(c.type);
    tap_box(kLeft, kKindRow);
    frame_texts();
    EXPECT_EQ(list_rows(kLeft, kKindRow), c.primary);
    // Its anchor closes it: the slaying box lies under its rows.
    tap_box(kLeft, kKindRow);
    tap_box(kLeft, kSlayingRow);
    frame_texts();
    EXPECT_EQ(list_rows(kLeft, kSlayingRow), c.slaying);
    creator().open_list = -1;
  }
}

TEST_F(ConfigurePageTest, TheCountNamesTheButtonAndTheQuantitySent) {
  choose_result(3);
  struct Case {
    int notches;
    int row;
    const char* label;
    std::int32_t quantity;
  };
  const Case cases[] = {{0, 2, "Create x3", 3}, {1, 7, "Create x10", 10}, {0, 0, "Create", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tap_box(kRight, kLastRow);
    for (int i = 0; i < c.notches; ++i) frame(X + 10, Y + 10, -120);
    tap_row(kRight, kLastRow, c.row);
    EXPECT_EQ(creator().create_count, c.quantity);
    EXPECT_EQ(creator().open_list, -1);
    frame_texts();
    EXPECT_NE(text.last(to_upper_title(c.label)), nullptr);
    const auto sent = creations(1, [&] { tap_create(); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32_at(sent[0], 19), static_cast<std::uint32_t>(c.quantity));
    // The page stays after a creation.
    EXPECT_EQ(creator().page, 1);
  }
}

TEST_F(ConfigurePageTest, AClickOutsideAnOpenListClosesItAndActsOnWhatLiesThere) {
  choose_result(3);
  tap_box(kLeft, kKindRow);
  ASSERT_EQ(creator().open_list, 0);
  // The secondary kind box: the first list closes, the other opens.
  tap_box(kRight, kKindRow);
  EXPECT_EQ(creator().open_list, 2);
  // The Back button behind it: the list closes and the page goes back.
  tap(X + 186, Y + 281);
  EXPECT_EQ(creator().open_list, -1);
  EXPECT_EQ(creator().page, 0);

  creator().page = 1;
  tap_box(kLeft, kKindRow);
  // Nothing under the click: the list only closes.
  tap(X + 240, Y + 250);
  EXPECT_EQ(creator().open_list, -1);
  EXPECT_EQ(creator().primary_index, 0);

  // A row that covers another box is the row's: the box behind stays shut.
  tap_box(kLeft, kKindRow);
  tap_row(kLeft, kKindRow, 2);
  EXPECT_EQ(creator().primary_index, 2);
  EXPECT_EQ(creator().open_list, -1);
  // Its own anchor box closes a list and changes nothing.
  tap_box(kLeft, kKindRow);
  tap_box(kLeft, kKindRow);
  EXPECT_EQ(creator().open_list, -1);
  EXPECT_EQ(creator().primary_index, 2);
}

TEST_F(ConfigurePageTest, TheUpgradeListShowsEightRowsAndScrollsTwoANotch) {
  choose_result(3);
  tap_box(kLeft, kLastRow);
  ASSERT_EQ(creator().open_list, 6);
  const int top = kLastRow + 14;

  shapes().clear();
  frame_texts();
  EXPECT_EQ(list_rows(kLeft, kLastRow), (std::vector<std::string>{"+0", "+1", "+2", "+3", "+4", "+5", "+6", "+7"}));
  EXPECT_TRUE(filled(kLeft, top, 100, 8 * 14, {30, 25, 18, 235}));
  // 16 entries in 8 rows: the thumb is half the track, at its top.
  EXPECT_TRUE(filled(kLeft + 96, top, 3, 56, kThumbColour));
  // The marked entry is the current upgrade.
  ASSERT_NE(text.last("+0"), nullptr);
  EXPECT_EQ(tester_menu::pack(text.last("+0")->colour), tester_menu::pack(kValueColour));

  shapes().clear();
  text.clear();
  frame(X + 10, Y + 10, -120);
  EXPECT_EQ(creator().list_scroll, 2);
  EXPECT_EQ(list_rows(kLeft, kLastRow), (std::vector<std::string>{"+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9"}));
  EXPECT_TRUE(filled(kLeft + 96, top + 14, 3, 56, kThumbColour));
  // The wheel stops at the last eight.
  for (int i = 0; i < 6; ++i) frame(X + 10, Y + 10, -120);
  EXPECT_EQ(creator().list_scroll, 8);

  // A row is taken with the scroll.
  tap_row(kLeft, kLastRow, 1);
  EXPECT_EQ(creator().upgrade, 9);

  // The ten counts scroll the same way.
  tap_box(kRight, kLastRow);
  shapes().clear();
  frame_texts();
  EXPECT_EQ(list_rows(kRight, kLastRow),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_TRUE(thumb_drawn());
  frame(X + 10, Y + 10, -120);
  EXPECT_EQ(creator().list_scroll, 2);
  frame(X + 10, Y + 10, -120);
  EXPECT_EQ(creator().list_scroll, 2);
}

TEST_F(ConfigurePageTest, AChosenKindStartsAtItsLowestLevel) {
  struct Case {
    const char* what;
    std::int16_t type;
    int kind_box_x;
    int row;
    std::int32_t level;
    std::vector<std::string> levels;
  };
  // Built-in steps: Critical 1, CrushChance 0, CrushDamage 0, HPRecov 7.
  const Case cases[] = {
      {"Critical", 3, kLeft, 1, 3, {"3", "4", "5", "6", "7", "8", "9"}},
      {"CrushChance", 3, kLeft, 9, 2, {"0", "0", "0", "0", "0", "0", "0", "0"}},
      {"CrushDamage", 3, kRight, 5, 3, {"0", "0", "0", "0", "0", "0", "0", "0"}},
      {"HPRecov", 2, kRight, 4, 3, {"21", "28", "35", "42", "49", "56", "63", "70"}},
      {"Poisoning", 3, kLeft, 2, 1, {"5", "10", "15", "20", "25", "30", "35", "40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    choose_result(c.type);
    tap_box(c.kind_box_x, kKindRow);
    if (c.row >= 8) frame(X + 10, Y + 10, -120);
    tap_row(c.kind_box_x, kKindRow, c.row - creator().list_scroll);
    const bool primary = c.kind_box_x == kLeft;
    EXPECT_EQ(primary ? creator().primary_level : creator().secondary_level, c.level);
    frame_texts();
    EXPECT_EQ(box_text(c.kind_box_x, kKindRow), c.what);
    EXPECT_EQ(box_text(c.kind_box_x, kLevelRow), c.levels.front());

    // The level list starts there, its first entry marked.
    tap_box(c.kind_box_x, kLevelRow);
    EXPECT_EQ(creator().open_list, primary ? 1 : 3);
    frame_texts();
    EXPECT_EQ(list_rows(c.kind_box_x, kLevelRow), c.levels);
    const RecordedText* first = nullptr;
    for (const RecordedText& t : text.texts()) {
      if (t.x == c.kind_box_x + 4 && t.y == kLevelRow + 15) first = &t;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tester_menu::pack(first->colour), tester_menu::pack(kValueColour));

    // Taking the second entry gives one level above the lowest.
    tap_row(c.kind_box_x, kLevelRow, 1);
    EXPECT_EQ(primary ? creator().primary_level : creator().secondary_level, c.level + 1);

    // What goes out is the level, not its shown value.
    const auto sent = creations(1, [&] { tap_create(); });
    ASSERT_EQ(sent.size(), 1u);
    const std::uint32_t word = u32_at(sent[0], 15);
    const std::uint32_t level = primary ? (word >> 14) & 0xFF : (word >> 1) & 0xFF;
    EXPECT_EQ(level, static_cast<std::uint32_t>(c.level + 1));
  }
}

TEST_F(ConfigurePageTest, ChoosingANewResultStartsFromNoneAtLevelOne) {
  choose_result(3);
  tap_box(kLeft, kKindRow);
  tap_row(kLeft, kKindRow, 1);
  ASSERT_EQ(creator().primary_level, 3);
  choose_result(13);
  EXPECT_EQ(creator().primary_index, 0);
  EXPECT_EQ(creator().primary_level, 1);
  EXPECT_EQ(creator().create_count, 1);
  frame_texts();
  // No kind, no value box.
  EXPECT_FALSE(drawn("Value:"));
  EXPECT_EQ(box_text(kLeft, kKindRow), "None");
  EXPECT_EQ(creator().creator_preview_name(), kItemName);
}

TEST_F(ConfigurePageTest, AFullChoiceReadsInThePreviewAndGoesOutInOneMessage) {
  game.attribute_params.primary[7] = {2, 0};
  game.attribute_params.secondary[2] = {1, 0};
  choose_result(3);

  tap_box(kLeft, kKindRow);
  tap_row(kLeft, kKindRow, 6);  // Sharp
  tap_box(kLeft, kLevelRow);
  tap_row(kLeft, kLevelRow, 4);  // level 5
  tap_box(kLeft, kSlayingRow);
  tap_row(kLeft, kSlayingRow, 3);  // DragonSlay
  tap_box(kRight, kSlayingRow);
  tap_row(kRight, kSlayingRow, 1);  // level 2
  tap_box(kRight, kKindRow);
  tap_row(kRight, kKindRow, 1);  // HitProb
  tap_box(kRight, kLevelRow);
  tap_row(kRight, kLevelRow, 2);  // level 3
  tap_box(kLeft, kLastRow);
  tap_row(kLeft, kLastRow, 4);  // +4

  const std::string preview = "Sharp Longsword 10 of Dragon Slaying +200 HitProb 3 +4";
  EXPECT_EQ(creator().creator_preview_name(), preview);
  frame_texts();
  ASSERT_NE(text.last("Preview:"), nullptr);
  EXPECT_EQ(text.last("Preview:")->y, Y + 218);
  ASSERT_NE(text.last(preview), nullptr);
  EXPECT_EQ(text.last(preview)->y, Y + 236);
  EXPECT_EQ(tester_menu::pack(text.last(preview)->colour), tester_menu::pack(kValueColour));
  // The boxes show the values, not the levels.
  EXPECT_NE(text.last("10"), nullptr);
  EXPECT_NE(text.last("200"), nullptr);

  const auto sent = creations(1, [&] { tap_create(); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(u32_at(m, 11), static_cast<std::uint32_t>(kItemId));
  // Upgrade 4, primary kind 7 at level 5, secondary kind 2 at level 3.
  EXPECT_EQ(u32_at(m, 15), (4u << 27) | (7u << 22) | (5u << 14) | (2u << 9) | (3u << 1));
  EXPECT_EQ(u32_at(m, 19), 1u);
  for (std::size_t i = 23; i < 65; ++i) EXPECT_EQ(m[i], 0) << i;
  // Dragon is slaying kind 3: 2 in the high half, 2 x 100 in the low.
  EXPECT_EQ(u32_at(m, 65), (2u << 16) | 200u);
}

TEST_F(ConfigurePageTest, WithoutAValidSelectionNothingIsShownOrSent) {
  choose_result(3);
  tap_box(kLeft, kKindRow);
  tap_row(kLeft, kKindRow, 6);
  // A search result arrived after the choice.
  creator().selected_result = -1;
  frame_texts();
  EXPECT_FALSE(drawn("Longsword (Weapon)"));
  EXPECT_FALSE(drawn("Preview:"));
  EXPECT_EQ(creator().creator_preview_name(), "");
  EXPECT_TRUE(creations(0, [&] { tap_create(); }).empty());
  // A click on it is still handled: the page stays.
  EXPECT_EQ(creator().page, 1);
}

TEST_F(ConfigurePageTest, OkClosesTheWindowAndKeepsTheChoices) {
  choose_result(3);
  tap_box(kRight, kLastRow);
  tap_row(kRight, kLastRow, 4);
  tap(X + 191, Y + 302);
  EXPECT_FALSE(window_open(DialogBox_ItemCreator::kId));
  EXPECT_EQ(creator().create_count, 5);
}

}  // namespace
}  // namespace qm::test
