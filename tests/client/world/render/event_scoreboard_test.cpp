// The invasion result board on an 800 x 600 screen: its size for the number
// of fighters, the title and footer texts for a saved and a lost realm, the
// rows, the fade, the 30-second life and the close box.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/render/input.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace {

using qm::test::same_colour;

constexpr int kX = 230;  // (800 - 340) / 2

// Starts with a board shown for 1000 ms: past the 300-ms fade-in and well before the fade-out from
// 28500 ms on, so tests see it at full strength.
class ResultBoard : public qm::test::EventHudFixture {
 protected:
  ResultBoard() {
    EventNoticeState& s = screen->event_notices;
    s.scoreboard_shown = 1;
    s.scoreboard_shown_ms = static_cast<std::uint64_t>(now) - 1000;
    s.scoreboard_repelled = 1;
    s.scoreboard_place = "Aresien Garden";
    s.scoreboard_vuzariv_percent = 40;
    s.scoreboard_zazuvi_percent = 60;
  }
  EventNoticeState& board() { return screen->event_notices; }
  void fighters(std::size_t n) {
    // Names run F0, F1 and so on, the side cycles through 0, 1 and 2, and damage rises with the
    // index, so the strongest fighters come last.
    board().scoreboard_rows.clear();
    for (std::size_t i = 0; i < n; ++i) {
      board().scoreboard_rows.push_back(
          {"F" + std::to_string(i), std::uint8_t(i % 3), std::int32_t(1000 * i), 2, 0});
    }
  }
  void draw() {
    // Drawing also stores the board's rectangle in the screen's result_board fields, so tests that
    // click on the board have to draw first.
    clear();
    screen->draw_event_scoreboard();
  }
  // Recognises the background fill by its top-left corner. The pointer leads into the recorder's
  // list and holds only until the next draw() empties it; null means there is no such fill.
  const qm::test::DrawnBox* panel() const {
    for (const auto& b : boxes.boxes) {
      if (b.kind == "fill" && b.x == kX && b.y == 74) return &b;
    }
    return nullptr;
  }
  // A new left press at (x, y) offered to the board.
  bool press_at(int x, int y) {
    // The release in a frame of its own makes the button go down anew in the second frame. Without
    // it a second press_at would look like a button still held, which does not close the board.
    input()->begin_frame();
    input()->feed_mouse_up(0);
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_down(0);
    return screen->click_event_scoreboard();
  }
};

TEST_F(ResultBoard, NobodyFoughtLeavesOneEmptyRow) {
  draw();
  const auto* p = panel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->w, 340);
  // The height is 17 px for each row plus 98, and the message takes the place of one row: 17 + 98
  // = 115.
  EXPECT_EQ(p->h, 115);
  EXPECT_EQ(p->colour.a, 200);
  const auto* nobody = text.last("Nobody fought the invaders.");
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(nobody->x, kX);
  EXPECT_EQ(nobody->y, 120);
  EXPECT_EQ(nobody->w, 340);
  EXPECT_TRUE(same_colour(nobody->colour, {120, 120, 120, 220}));
  EXPECT_EQ(screen->result_board_x, kX);
  EXPECT_EQ(screen->result_board_y, 74);
  EXPECT_EQ(screen->result_board_width, 340);
  EXPECT_EQ(screen->result_board_height, 115);
  ASSERT_NE(text.last("Vuzariv 40% / Zazuvi 60% of the damage"), nullptr);
  EXPECT_EQ(text.last("Vuzariv 40% / Zazuvi 60% of the damage")->y, 17 + 151);
}

TEST_F(ResultBoard, TitleAndFooterForASavedAndALostRealm) {
  const struct {
    const char* name;
    std::uint8_t saved;
    const char* place;
    const char* slayer;
    const char* title;
    qm::shared::render::RgbaColor title_colour;
    const char* footer;
  } cases[] = {
      {"saved with a slayer", 1, "Aresien Garden", "Hero",
       "Invasion repelled! Aresien Garden is safe", {200, 168, 55, 255},
       "Vuzariv 40% / Zazuvi 60% of the damage - Hero slew the boss"},
      {"saved without a slayer", 1, "Aresien Garden", "",
       "Invasion repelled! Aresien Garden is safe", {200, 168, 55, 255},
       "Vuzariv 40% / Zazuvi 60% of the damage"},
      {"lost with a slayer", 0, "Aresien Garden", "Hero", "Aresien Garden fell to the invasion",
       {255, 140, 140, 255}, "Vuzariv 40% / Zazuvi 60% of the damage"},
      {"no realm name", 0, "", "", "The realm fell to the invasion", {255, 140, 140, 255},
       "Vuzariv 40% / Zazuvi 60% of the damage"},
  };
  // The slayer is named only when the realm was saved and a slayer is set. An empty place is
  // worded as the realm instead of leaving a gap.
  for (const auto& c : cases) {
    board().scoreboard_repelled = c.saved;
    board().scoreboard_place = c.place;
    board().scoreboard_boss_slayer = c.slayer;
    draw();
    const auto* title = text.last(c.title);
    ASSERT_NE(title, nullptr) << c.name;
    EXPECT_EQ(title->y, 80) << c.name;
    EXPECT_TRUE(same_colour(title->colour, c.title_colour)) << c.name;
    EXPECT_NE(text.last(c.footer), nullptr) << c.name;
    bool slew = false;
    for (const auto& t : text.texts()) {
      slew = slew || t.text.find(" slew the boss") != std::string::npos;
    }
    EXPECT_EQ(slew, c.saved != 0 && c.slayer[0] != '\0') << c.name;
  }
}

TEST_F(ResultBoard, RowsShowRankSideDamageKillsAndReward) {
  // Only sizes the list; the three rows are then replaced. Side 1 makes a name red, 2 blue and 0
  // grey, and a reward of 0 becomes a dash.
  fighters(3);
  board().scoreboard_rows[0] = {"Ana", 1, 1234567, 12, 120};
  board().scoreboard_rows[1] = {"Bo", 2, 999, 4, 0};
  board().scoreboard_rows[2] = {"Cy", 0, 0, 0, 5};
  board().scoreboard_contribution = 25;
  draw();
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->h, 17 * 3 + 98);

  const struct {
    const char* text;
    int x;
    int y;
    qm::shared::render::RgbaColor colour;
  } expected[] = {
      {"1", kX + 10, 120, {200, 168, 55, 255}},
      {"2", kX + 10, 137, {180, 180, 190, 255}},
      {"3", kX + 10, 154, {180, 120, 60, 255}},
      {"Ana", kX + 28, 120, {220, 50, 50, 255}},
      {"Bo", kX + 28, 137, {120, 180, 255, 255}},
      {"Cy", kX + 28, 154, {200, 200, 200, 255}},
      {"1,234,567", kX + 136, 120, {200, 200, 200, 255}},
      {"12", kX + 210, 120, {200, 200, 200, 255}},
      // Right-aligned to x + 330 at 6 pixels a byte.
      {"120 Contrib", kX + 330 - 66, 120, {200, 168, 55, 255}},
      {"-", kX + 330 - 6, 137, {120, 120, 120, 255}},
      {"5 Contrib", kX + 330 - 54, 154, {200, 168, 55, 255}},
      {"Everyone who helped: +25 Contribution", kX + 10, 51 + 133, {200, 200, 200, 255}},
  };
  // Lookup is by text, so the values looked up are chosen not to repeat. Rows are 17 px apart from
  // y 120. The reward of 120 has 11 bytes, 66 px, and starts at 230 + 330 - 66 = 494.
  for (const auto& e : expected) {
    const auto* t = text.last(e.text);
    ASSERT_NE(t, nullptr) << e.text;
    EXPECT_EQ(t->x, e.x) << e.text;
    EXPECT_EQ(t->y, e.y) << e.text;
    EXPECT_TRUE(same_colour(t->colour, e.colour)) << e.text;
  }
  EXPECT_EQ(text.last("Nobody fought the invaders."), nullptr);
  EXPECT_NE(text.last("Reward"), nullptr);
}

// The first ten of the list are shown in list order: F10 to F12 have the highest damage here and
// are still left out. The height stops at 17 * 10 + 98 = 268.
TEST_F(ResultBoard, AtMostTenRowsWhateverTheListHolds) {
  fighters(13);
  draw();
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->h, 17 * 10 + 98);
  EXPECT_NE(text.last("F9"), nullptr);
  EXPECT_EQ(text.last("F10"), nullptr);
  EXPECT_EQ(text.last("11"), nullptr) << "no rank past 10";
}

TEST_F(ResultBoard, FadesInAndOutAndEndsAfterThirtySeconds) {
  const struct {
    std::uint64_t age;
    int panel_alpha;  // -1: not drawn
  } steps[] = {{0, 0},        {150, 100},   {300, 200},   {28500, 200},
               {29250, 100},  {29999, 0},   {30000, -1}};
  // Alpha rises to 200 over 300 ms, so 150 ms gives 100, and falls over the last 1500 ms: at 29250
  // half is left, and at 29999 it is down to 0 while the board is still drawn.
  for (const auto& s : steps) {
    board().scoreboard_shown = 1;
    board().scoreboard_shown_ms = static_cast<std::uint64_t>(now) - s.age;
    draw();
    if (s.panel_alpha < 0) {
      EXPECT_TRUE(boxes.boxes.empty()) << s.age;
      EXPECT_EQ(board().scoreboard_shown, 0) << s.age;
      continue;
    }
    ASSERT_NE(panel(), nullptr) << s.age;
    EXPECT_EQ(panel()->colour.a, s.panel_alpha) << s.age;
  }
  // A start ahead of the clock is not shown for ever.
  board().scoreboard_shown = 1;
  board().scoreboard_shown_ms = static_cast<std::uint64_t>(now) + 5000;
  draw();
  EXPECT_EQ(board().scoreboard_shown, 0);
}

TEST_F(ResultBoard, TheCloseBoxClosesItAndClicksInsideAreTaken) {
  draw();
  // Close box zone: x 550..563, y 80..93.
  EXPECT_TRUE(press_at(kX + 150, 120)) << "inside the board";
  EXPECT_EQ(board().scoreboard_shown, 1);
  // The board covers x 230 to 569 and y 74 to 188, so x 570 and y 189 are the first pixels
  // outside. The return value says whether the board takes the click, the flag whether it is still
  // open.
  EXPECT_FALSE(press_at(kX + 340, 120)) << "the right edge is outside";
  EXPECT_FALSE(press_at(kX + 150, 74 + 115)) << "the bottom edge is outside";
  EXPECT_FALSE(press_at(kX - 1, 100));
  EXPECT_EQ(board().scoreboard_shown, 1);

  // Held rather than pressed this frame: taken, but it does not close.
  input()->begin_frame();
  // The button is still down from the last press_at, and no new press is fed in this frame.
  input()->feed_mouse_position(kX + 325, 85);
  EXPECT_TRUE(screen->click_event_scoreboard());
  EXPECT_EQ(board().scoreboard_shown, 1);

  EXPECT_TRUE(press_at(kX + 334, 93)) << "just past the close zone";
  EXPECT_EQ(board().scoreboard_shown, 1);
  EXPECT_TRUE(press_at(kX + 333, 79)) << "just above it";
  EXPECT_EQ(board().scoreboard_shown, 1);
  EXPECT_TRUE(press_at(kX + 333, 93)) << "the close zone's last pixel";
  EXPECT_EQ(board().scoreboard_shown, 0);
  EXPECT_FALSE(press_at(kX + 150, 120)) << "closed: the world gets the click";
}

// The update offers a pending left click to the board before the world.
TEST_F(ResultBoard, TheBoardKeepsItsClicksFromTheWorld) {
  draw();
  // The point goes to the input state and to the screen's own mouse fields. A left_button of 0
  // afterwards leaves the world no click to act on.
  input()->feed_mouse_position(kX + 150, 120);
  screen->mouse_x = kX + 150;
  screen->mouse_y = 120;
  screen->left_button = 1;
  screen->withhold_world_clicks();
  EXPECT_EQ(screen->left_button, 0);
}

TEST_F(ResultBoard, NoClickBeforeTheBoardWasDrawn) {
  // The point would lie inside a drawn board, but before the first drawing there is no rectangle
  // for it to hit.
  EXPECT_FALSE(press_at(kX + 150, 120));
  EXPECT_EQ(board().scoreboard_shown, 1);
}

TEST_F(ResultBoard, TheHoveredCloseBoxLightsUp) {
  // Set before drawing, because the colour is chosen while the box is drawn. x 555 lies in the
  // close zone; 549 further down is one pixel to its left.
  input()->feed_mouse_position(kX + 325, 85);
  draw();
  bool lit = false;
  for (const auto& b : boxes.of("fill")) {
    if (b.x == kX + 320 && b.y == 80) lit = same_colour(b.colour, {180, 40, 40, 255});
  }
  EXPECT_TRUE(lit);
  input()->feed_mouse_position(kX + 319, 85);
  draw();
  for (const auto& b : boxes.of("fill")) {
    if (b.x == kX + 320 && b.y == 80) {
      EXPECT_TRUE(same_colour(b.colour, {120, 30, 30, 255}));
    }
  }
}

}  // namespace
