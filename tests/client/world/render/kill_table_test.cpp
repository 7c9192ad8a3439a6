// The Last Blood kill table on an 800 x 600 screen: on its map only, at most
// 20 rows, its height and hint line, the Shift toggle and the local player's
// row.
#include <gtest/gtest.h>

#include <string>

#include "client/core/game.h"
#include "client/world/player/player_record.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace {

using qm::test::same_colour;

// Draws the Last Blood kill table from a made-up score list and checks the recorded boxes and
// texts by position, size and colour. The fixture sets up the event flag, the map and a local
// player named Hero, without which the table or its highlighted row would not show. Input and
// drawing are separate steps: shift() feeds a key state for a new frame, and the following draw()
// is where the table reacts to it.
constexpr char kHint[] = "Press Shift to Show/Hide The Table";

class LastBloodTable : public qm::test::EventHudFixture {
 protected:
  LastBloodTable() {
    record.name = "Hero";
    game.player = &record;
    game.last_blood_event = 1;
    game.map_key = "fightzone7";
  }
  // Names P0, P1 and so on and kills from 100 up are all different, so a text found by its wording
  // belongs to one known row.
  void scores(std::size_t n) {
    game.last_blood_scores.clear();
    for (std::size_t i = 0; i < n; ++i) {
      game.last_blood_scores.push_back({"P" + std::to_string(i), std::uint32_t(100 + i)});
    }
  }
  void draw() {
    clear();
    screen->draw_kill_table();
  }
  // A new input frame has to begin before the key is fed. Calling this repeatedly with true
  // therefore stands for a key held over several frames, not for several presses.
  void shift(bool down) {
    input()->begin_frame();
    if (down) {
      input()->feed_key_down(16);
    } else {
      input()->feed_key_up(16);
    }
  }
  // The panel is recognised by its top left corner alone, and null means that the table is hidden.
  const qm::test::DrawnBox* panel() const {
    for (const auto& b : boxes.boxes) {
      if (b.kind == "fill" && b.x == 597 && b.y == 80) return &b;
    }
    return nullptr;
  }

  CPlayer record;
};

TEST_F(LastBloodTable, RowsHeightAndHintFollowTheScores) {
  // The height is 32 + 15 per row, so 3 rows give 77 and 20 give 332. An empty list keeps the
  // height of one row, and 25 scores stop at 20 rows.
  const struct {
    std::size_t scores;
    int rows;
    int height;
  } cases[] = {{0, 0, 47}, {1, 1, 47}, {3, 3, 77}, {20, 20, 332}, {25, 20, 332}};
  for (const auto& c : cases) {
    scores(c.scores);
    draw();
    ASSERT_NE(panel(), nullptr) << c.scores;
    EXPECT_EQ(panel()->w, 190);
    EXPECT_EQ(panel()->h, c.height) << c.scores;
    EXPECT_EQ(panel()->colour.a, 200);
    int rows = 0;
    for (std::size_t i = 0; i < c.scores; ++i) rows += text.last("P" + std::to_string(i)) != nullptr;
    EXPECT_EQ(rows, c.rows) << c.scores;
    int separators = 0;
    // Separators are the one-pixel-high fills at x 601. They stand between rows, hence one fewer
    // than the rows and none for an empty table.
    for (const auto& b : boxes.of("fill")) separators += b.x == 601 && b.h == 1;
    EXPECT_EQ(separators, std::max(c.rows - 1, 0)) << c.scores;
    const auto* hint = text.last(kHint);
    ASSERT_NE(hint, nullptr) << c.scores;
    EXPECT_EQ(hint->x, 597);
    // The hint sits 4 pixels below the panel, which starts at y 80.
    EXPECT_EQ(hint->y, c.height + 84) << c.scores;
    EXPECT_EQ(hint->size, 11);
  }
  ASSERT_NE(text.last("Name"), nullptr);
  EXPECT_EQ(text.last("Name")->x, 605);
  EXPECT_EQ(text.last("Name")->y, 89);
}

TEST_F(LastBloodTable, RowsSitFifteenPixelsApart) {
  scores(3);
  draw();
  const struct {
    const char* name;
    const char* kills;
    int y;
  } rows[] = {{"P0", "100", 109}, {"P1", "101", 124}, {"P2", "102", 139}};
  for (const auto& r : rows) {
    const auto* name = text.last(r.name);
    const auto* kills = text.last(r.kills);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(name->x, 605);
    EXPECT_EQ(name->y, r.y);
    EXPECT_EQ(kills->x, 733);
    EXPECT_EQ(kills->y, r.y);
    EXPECT_EQ(kills->w, 50);
    EXPECT_EQ(kills->h, 15);
    EXPECT_TRUE(same_colour(name->colour, {220, 220, 220, 255}));
    EXPECT_TRUE(same_colour(kills->colour, {230, 200, 120, 255}));
  }
}

TEST_F(LastBloodTable, OnlyTheExactNameIsTheLocalPlayer) {
  // Three spellings with different kill counts, so the colour of both the name and the number can
  // be traced to its row.
  game.last_blood_scores = {{"hero", 4}, {"Hero", 7}, {"HERO", 9}};
  draw();
  const qm::shared::render::RgbaColor gold{255, 215, 80, 255};
  EXPECT_TRUE(same_colour(text.last("Hero")->colour, gold));
  EXPECT_TRUE(same_colour(text.last("7")->colour, gold));
  EXPECT_FALSE(same_colour(text.last("hero")->colour, gold));
  EXPECT_FALSE(same_colour(text.last("4")->colour, gold));
  EXPECT_FALSE(same_colour(text.last("HERO")->colour, gold));
}

TEST_F(LastBloodTable, ShiftPressTogglesOnceWhileHeld) {
  scores(2);
  ASSERT_EQ(screen->last_blood_table_shown, 1);
  shift(true);
  draw();
  EXPECT_EQ(screen->last_blood_table_shown, 0);
  EXPECT_EQ(panel(), nullptr);
  ASSERT_NE(text.last(kHint), nullptr);
  EXPECT_EQ(text.last(kHint)->y, 80) << "the hint moves up to the table's top";
  for (int i = 0; i < 5; ++i) {
    shift(true);
    draw();
    EXPECT_EQ(screen->last_blood_table_shown, 0) << "held, frame " << i;
  }
  // The release itself toggles nothing, but it is needed for the next key down to count as a new
  // press.
  shift(false);
  draw();
  EXPECT_EQ(screen->last_blood_table_shown, 0);
  shift(true);
  draw();
  EXPECT_EQ(screen->last_blood_table_shown, 1);
  EXPECT_NE(panel(), nullptr);
  // The arena's other table keeps its own memory.
  EXPECT_EQ(screen->kill_table_shown, 1);
}

TEST_F(LastBloodTable, NothingOffItsMapOrOutsideTheEvent) {
  scores(3);
  // The map key has to match exactly, including case: FightZone7 shows no table.
  const struct {
    std::uint8_t event;
    const char* map;
  } cases[] = {{0, "fightzone7"}, {1, "fightzone8"}, {1, "FightZone7"}, {1, ""}};
  for (const auto& c : cases) {
    game.last_blood_event = c.event;
    game.map_key = c.map;
    draw();
    EXPECT_TRUE(boxes.boxes.empty()) << c.map;
    EXPECT_TRUE(text.draws.empty()) << c.map;
  }
}

}  // namespace
