// The Slime King hunt board on an 800 x 600 screen: when it shows, its panel
// and headings, each monster row's tallies and colours, and the winner line,
// whatever bytes the server left in the hunt state.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::RecordedText;
using qm::test::same_colour;

// A town's colour marks its heading, its unfinished tallies and its winner line. Once a tally
// reaches the required count, kDone takes its place.
constexpr RgbaColor kFirstTown{230, 140, 140, 255};
constexpr RgbaColor kSecondTown{110, 175, 235, 255};
constexpr RgbaColor kDone{130, 220, 130, 255};
// The panel is 176 wide from x 623, so it ends at 799 and leaves one pixel column free at the
// right of the 800 px screen.
constexpr int kX0 = 800 - 177;
// Compared with the whole flags value, so a text drawn with an extra flag bit fails as well.
constexpr std::uint8_t kCentreBoth = 1 | 4;

// Starts with the board visible: the hunt map is loaded and the hunt is active. A test changes the
// screen's fields, calls draw() and reads the two recorders, boxes for shapes and text for
// writing.
class SlimeKingHuntBoard : public ::testing::Test {
 protected:
  SlimeKingHuntBoard() {
    game.renderer = &boxes;
    screen = std::make_unique<Screen_OnGame>(&game);
    game.map_key = "viderid";
    screen->slime_hunt_active = 1;
  }
  // The screen goes first, while the game it points to still has its renderer. Members die in
  // reverse order, so boxes is gone before game, and the pointer must be cleared here.
  ~SlimeKingHuntBoard() override {
    screen.reset();
    game.renderer = nullptr;
  }
  // Both recorders are emptied first, so the counts in a test belong to a single frame.
  void draw() {
    boxes.boxes.clear();
    text.clear();
    screen->draw_slime_king_hunt();
  }
  // The one text drawn with its top-left at (x, y), or null.
  const RecordedText* text_at(int x, int y) const {
    const RecordedText* found = nullptr;
    for (const auto& t : text.draws) {
      if (t.x != x || t.y != y) continue;
      EXPECT_EQ(found, nullptr) << "two texts at " << x << "," << y;
      found = &t;
    }
    return found;
  }
  // The twelve counts are three runs of four, not four triples: monster k has its first town's
  // kills at k, its second town's at 4 + k and the required number at 8 + k.
  void set_counts(const std::array<std::int16_t, 12>& counts) {
    screen->slime_hunt_counts = counts;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
  std::unique_ptr<Screen_OnGame> screen;
};

// The map name must match exactly: another case, a longer name or an empty one hides the board.
// Hidden means that no box is drawn either, not just that the title is missing.
TEST_F(SlimeKingHuntBoard, ShownOnlyOnTheHuntMapWhileTheHuntRuns) {
  const struct {
    const char* map;
    std::uint8_t active;
    bool shown;
  } cases[] = {{"viderid", 1, true},    {"viderid", 0, false},  {"Viderid", 1, false},
               {"viderid2", 1, false},  {"cityhall_1", 1, false}, {"", 1, false}};
  for (const auto& c : cases) {
    game.map_key = c.map;
    screen->slime_hunt_active = c.active;
    draw();
    EXPECT_EQ(text.last("SLIME KING HUNT") != nullptr, c.shown) << c.map << " " << int(c.active);
    EXPECT_EQ(boxes.boxes.empty(), !c.shown) << c.map << " " << int(c.active);
  }
}

TEST_F(SlimeKingHuntBoard, PanelHeaderAndTownHeadings) {
  draw();
  const auto fills = boxes.of("fill");
  const auto borders = boxes.of("border");
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_EQ(borders.size(), 1u);
  // Fills are compared in drawing order, the panel before the band, since the band would otherwise
  // be covered. The band lies one pixel inside the border: x 623 + 1, y 132 + 1, width 176 - 2.
  const qm::test::DrawnBox panel{"fill", kX0, 132, 176, 101, {0, 0, 0, 200}};
  const qm::test::DrawnBox band{"fill", 624, 133, 174, 18, {15, 15, 15, 255}};
  for (const auto& [got, want] :
       {std::pair{fills[0], panel}, std::pair{fills[1], band},
        std::pair{borders[0], qm::test::DrawnBox{"border", kX0, 132, 176, 101, {80, 60, 30, 200}}}}) {
    EXPECT_EQ(got.x, want.x) << want.kind;
    EXPECT_EQ(got.y, want.y) << want.kind;
    EXPECT_EQ(got.w, want.w) << want.kind;
    EXPECT_EQ(got.h, want.h) << want.kind;
    EXPECT_TRUE(same_colour(got.colour, want.colour)) << want.kind;
  }

  const auto titles = text.all("SLIME KING HUNT");
  ASSERT_EQ(titles.size(), 1u) << "effect kind 0: no shadow copies";
  EXPECT_EQ(titles[0].x, kX0);
  EXPECT_EQ(titles[0].y, 135);
  EXPECT_EQ(titles[0].w, 176);
  EXPECT_EQ(titles[0].h, 18);
  EXPECT_EQ(titles[0].flags, kCentreBoth);
  EXPECT_EQ(titles[0].size, 13);
  EXPECT_TRUE(same_colour(titles[0].colour, {200, 168, 55, 255}));

  const struct {
    const char* text;
    int x;
    RgbaColor colour;
  } heads[] = {{"Vuzariv", 697, kFirstTown}, {"Zazuvi", 747, kSecondTown}};
  for (const auto& h : heads) {
    const auto* t = text.last(h.text);
    ASSERT_NE(t, nullptr) << h.text;
    EXPECT_EQ(t->x, h.x) << h.text;
    EXPECT_EQ(t->y, 154) << h.text;
    EXPECT_EQ(t->size, 11) << h.text;
    EXPECT_TRUE(same_colour(t->colour, h.colour)) << h.text;
  }
}

TEST_F(SlimeKingHuntBoard, RowsTallyEachTownAgainstTheRequiredKills) {
  // Vuzariv, Zazuvi, required, per monster.
  set_counts({3, 10, 0, -1, 10, 2, 0, 9, 10, 5, 0, 8});
  draw();
  const struct {
    const char* monster;
    const char* first;
    RgbaColor first_colour;
    const char* second;
    RgbaColor second_colour;
  } rows[] = {{"Beholder", "3/10", kFirstTown, "10/10", kDone},
              {"Spider", "10/5", kDone, "2/5", kSecondTown},
              {"Tiger Worm", "0/0", kDone, "0/0", kDone},
              {"Helclaw", "-1/8", kFirstTown, "9/8", kDone}};
  const auto lines = boxes.of("line");
  ASSERT_EQ(lines.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const auto& r = rows[k];
    // Rows are 15 px apart, from y 168 for the first to 213 for the fourth.
    const int y = 168 + 15 * k;
    const auto* name = text_at(kX0 + 6, y);
    const auto* first = text_at(kX0 + 74, y);
    const auto* second = text_at(kX0 + 124, y);
    ASSERT_NE(name, nullptr) << r.monster;
    ASSERT_NE(first, nullptr) << r.monster;
    ASSERT_NE(second, nullptr) << r.monster;
    EXPECT_EQ(name->text, r.monster);
    EXPECT_TRUE(same_colour(name->colour, {200, 200, 200, 255})) << r.monster;
    EXPECT_EQ(first->text, r.first) << r.monster;
    EXPECT_TRUE(same_colour(first->colour, r.first_colour)) << r.monster;
    EXPECT_EQ(second->text, r.second) << r.monster;
    EXPECT_TRUE(same_colour(second->colour, r.second_colour)) << r.monster;
    for (const auto* t : {name, first, second}) EXPECT_EQ(t->size, 12) << r.monster;

    // For a line the recorder's w and h hold the end point, not a size. The first rule runs from
    // (628, 166) to (794, 166), two pixels above its row's text.
    EXPECT_EQ(lines[k].x, 800 - 172) << r.monster;
    EXPECT_EQ(lines[k].y, y - 2) << r.monster;
    EXPECT_EQ(lines[k].w, 800 - 6) << r.monster;
    EXPECT_EQ(lines[k].h, y - 2) << r.monster;
    EXPECT_TRUE(same_colour(lines[k].colour, {60, 60, 60, 120})) << r.monster;
  }
}

TEST_F(SlimeKingHuntBoard, NothingRequiredShowsEveryTallyDone) {
  // Empty braces make all twelve counts 0. Four monsters with two towns give eight tallies, and 0
  // of 0 counts as reached.
  set_counts({});
  draw();
  const auto done = text.all("0/0");
  ASSERT_EQ(done.size(), 8u);
  for (const auto& t : done) EXPECT_TRUE(same_colour(t.colour, kDone)) << t.x << "," << t.y;
}

// Winner 0 means undecided and 1 is the first town; the other values tried, 2, 3 and 255, show the
// second town. The winner line adds 16 px, from 101 to 117.
TEST_F(SlimeKingHuntBoard, WinnerLineAndTallerPanelOnceDecided) {
  const struct {
    std::uint8_t winner;
    int height;
    const char* line;
    RgbaColor colour;
  } cases[] = {{0, 101, nullptr, {}},
               {1, 117, "VUZARIV WINS!", kFirstTown},
               {2, 117, "ZAZUVI WINS!", kSecondTown},
               {3, 117, "ZAZUVI WINS!", kSecondTown},
               {255, 117, "ZAZUVI WINS!", kSecondTown}};
  for (const auto& c : cases) {
    screen->slime_hunt_winner = c.winner;
    draw();
    // Stops the test before the [0] lookups below would index an empty list.
    ASSERT_FALSE(boxes.of("fill").empty()) << int(c.winner);
    EXPECT_EQ(boxes.of("fill")[0].h, c.height) << int(c.winner);
    EXPECT_EQ(boxes.of("border")[0].h, c.height) << int(c.winner);
    const bool any_winner = text.last("VUZARIV WINS!") != nullptr ||
                            text.last("ZAZUVI WINS!") != nullptr;
    if (c.line == nullptr) {
      EXPECT_FALSE(any_winner);
      continue;
    }
    const auto lines = text.all(c.line);
    ASSERT_EQ(lines.size(), 1u) << int(c.winner);
    EXPECT_EQ(lines[0].x, kX0);
    // The last row is at 213, so the line starts at 229 and ends at 244, inside the taller panel,
    // whose bottom is 132 + 117 = 249.
    EXPECT_EQ(lines[0].y, 213 + 16) << "below the last row";
    EXPECT_EQ(lines[0].w, 176);
    EXPECT_EQ(lines[0].h, 15);
    EXPECT_EQ(lines[0].flags, kCentreBoth);
    EXPECT_EQ(lines[0].size, 13);
    EXPECT_TRUE(same_colour(lines[0].colour, c.colour)) << int(c.winner);
  }
}

}  // namespace
