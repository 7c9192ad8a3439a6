// The quest tracker's column drawn through a recording renderer: rows above
// the HUD reserve, rings, faces, busts and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/notify/notify_families.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/client/world/hud/quest_tracker_support.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::TrackedQuest;

// The paths double as keys: the recorder below compares them by content, so they must match the
// paths the tracker draws with, or the draws land under another sheet name and the counts come out
// empty.
constexpr char kRings[] = "sprites/interface/quest_medal_rings.png";
constexpr char kFaces[] = "sprites/interface/quest_medal_faces.png";
constexpr char kBusts[] = "sprites/interface/quest_busts.png";
constexpr int kCell = 10;

// One recorded image draw: where it went on screen, how much of the sheet it took, and its tint.
// The colour is copied, so it can be checked after the draw call's pointer is gone.
struct Cell {
  std::string sheet;  // "rings", "faces", "busts"
  int n;              // cell number from the source corner
  float x, y, w, h;
  int source_w, source_h;
  RgbaColor colour;
};

// Sheets of 10-pixel cells: 112 rings, 32 faces, 48 busts.
class SheetRenderer : public qm::test::RecordingRenderer {
 public:
  SheetRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  // The width is 160 for any path, which gives 16 cells to a row; the height sets the rows, so 70
  // pixels make 7 rows and 112 cells. An unlisted path reports failure although the width has been
  // written.
  bool get_image_size(const char* path, std::int32_t* w, std::int32_t* h) override {
    *w = 160;
    if (std::strcmp(path, kRings) == 0)
      *h = 70;
    else if (std::strcmp(path, kFaces) == 0)
      *h = 20;
    else if (std::strcmp(path, kBusts) == 0)
      *h = 30;
    else
      return false;
    return true;
  }
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t sx,
                  std::int32_t sy, std::int32_t sw, std::int32_t sh, const RgbaColor* c, bool, bool,
                  const char*, float, float) override {
    const std::string p = path;
    // An unknown path is kept under its own name, not dropped, so a stray image still shows up in
    // the full cell list.
    const std::string sheet = p == kRings   ? "rings"
                              : p == kFaces ? "faces"
                              : p == kBusts ? "busts"
                                            : p;
    // Rows count 16 cells, so a source corner at (70, 60) gives 6 * 16 + 7 = 103. The integer
    // division also maps a crop that starts inside a cell to that cell's number. The colour
    // pointer is read without a check and must not be null.
    cells.push_back({sheet, (sy / kCell) * 16 + sx / kCell, x, y, w, h, sw, sh, *c});
  }
  // Keeps draw order, which the tests rely on when they index the result or take its last element.
  std::vector<Cell> of(const std::string& sheet) const {
    std::vector<Cell> out;
    for (const Cell& c : cells) {
      if (c.sheet == sheet) out.push_back(c);
    }
    return out;
  }
  std::vector<int> numbers(const std::string& sheet) const {
    std::vector<int> out;
    for (const Cell& c : of(sheet)) out.push_back(c.n);
    return out;
  }
  std::vector<Cell> cells;
};

class QuestTrackerDrawTest : public ::testing::Test {
 protected:
  QuestTrackerDrawTest() {
    // The clock reads the member at the time of the call, so a test moves time by assigning to it.
    qm::shared::set_time_ms_source([this] { return now; });
    game.renderer = &renderer;
    // The key is the target id a quest carries and the first value is the sprite type. The three
    // types sit around the range of the face sheet: 20 has a face, 9 lies below the lower limit of
    // 10, and 40 lies past the last face, 31.
    game.npc_types[12] = {20, "Orc", 1, 0, 0};
    game.npc_types[13] = {9, "Imp", 1, 0, 0};
    game.npc_types[14] = {40, "Troll", 1, 0, 0};
  }
  ~QuestTrackerDrawTest() override {
    // The recorder is declared after the game and is therefore destroyed before it, so the pointer
    // is cleared first. The layout and the time source outlive the fixture; the time source holds
    // a pointer to it and must be reset.
    game.renderer = nullptr;
    qm::shared::render::get_screen_layout().bottom_hud_reserve = 53;
    qm::shared::set_time_ms_source({});
  }
  void list(const std::vector<TrackedQuest>& quests) {
    // Held in a local because the notice is handed over as pointer and length, which must stay
    // valid during the call.
    const auto m = qm::test::quest_list(quests);
    notify_quest_tracker(game, 3080, {m.data(), m.size()});
  }
  void draw_at(std::int64_t ms) {
    now = ms;
    // Clears the recordings of the last frame but not the tracker, so ring and flash carry on from
    // one call to the next.
    renderer.cells.clear();
    text.clear();
    game.quest_tracker.draw(game);
  }
  const QuestTrackerEntry& entry(std::size_t i) const { return game.quest_tracker.entries()[i]; }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  SheetRenderer renderer;
  qm::test::RecordingText text;
  std::int64_t now = 0;
};

TEST_F(QuestTrackerDrawTest, RowsStopAboveTheHudReserve) {
  std::vector<TrackedQuest> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({0, 12, "Quest " + std::to_string(i), 1, 4});
  list(ten);
  // The last quest gains: its flash would fade if it were animated.
  ten[9].count = 2;
  list(ten);
  struct Case {
    int reserve;
    int rows;
  } cases[] = {{53, 7}, {4, 8}};
  // Rows are 48 pixels apart, so lowering the reserve by 49 makes room for one more. Two frames
  // are drawn because the first has no time step; a flash still at 1 after the second shows that
  // the tenth entry was not animated while out of view.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reserve);
    qm::shared::render::get_screen_layout().bottom_hud_reserve = c.reserve;
    draw_at(1000);
    draw_at(1050);
    std::vector<float> panels;
    for (const Cell& cell : renderer.of("rings")) {
      if (cell.n == 103) panels.push_back(cell.y);
    }
    ASSERT_EQ(panels.size(), static_cast<std::size_t>(c.rows));
    for (int r = 0; r < c.rows; ++r) EXPECT_FLOAT_EQ(panels[r], 181.0f + 48.0f * r);
    EXPECT_EQ(entry(9).flash, 1.0f);
  }
}

TEST_F(QuestTrackerDrawTest, RingAnimatesFromTheOldValueAndFlashes) {
  list({{0, 12, "Orcs", 2, 10}});
  list({{0, 12, "Orcs", 6, 10}});
  // Progress cells start at 2 and add the percentage: 20 % is cell 22, 40 % is 42 and 60 % is 62.
  // Cell 103 is the panel, 0 the medal's ring and 1 the flash, drawn last.
  draw_at(1000);
  // The first frame has no time step: the ring stays at 20 %.
  EXPECT_EQ(renderer.numbers("rings"), (std::vector<int>{103, 0, 22, 1}));
  draw_at(1050);
  // In 50 ms the ring covers half of the gap from 0.2 to 0.6, while the flash loses 0.125 of its
  // full strength.
  EXPECT_FLOAT_EQ(entry(0).shown_progress, 0.4f);
  EXPECT_FLOAT_EQ(entry(0).flash, 0.875f);
  const auto rings = renderer.of("rings");
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[2].n, 42);
  EXPECT_EQ(rings[3].colour.a, alpha_from_unit(0.875f * 0.7f));
  EXPECT_EQ(rings[3].colour.r, 255);
  EXPECT_EQ(rings[3].colour.b, 220);
  // The flash over the face.
  EXPECT_EQ(renderer.of("faces").back().n, 2);
  EXPECT_EQ(renderer.of("faces").back().colour.a, alpha_from_unit(0.875f * 0.35f));
  // A long pause counts as a tenth of a second: the gap closes at once.
  draw_at(9000);
  EXPECT_FLOAT_EQ(entry(0).shown_progress, 0.6f);
  EXPECT_EQ(renderer.of("rings")[2].n, 62);
}

TEST_F(QuestTrackerDrawTest, MedalBoxesAndPanelGeometry) {
  list({{0, 12, "Orcs", 1, 2}});
  draw_at(1000);
  const auto rings = renderer.of("rings");
  ASSERT_GE(rings.size(), 2u);
  // Panel from the text column to the medal centre (800 - 7 - 19 = 774).
  EXPECT_FLOAT_EQ(rings[0].x, 646.0f);
  EXPECT_FLOAT_EQ(rings[0].w, 128.0f);
  EXPECT_FLOAT_EQ(rings[0].h, 36.0f);
  EXPECT_EQ(rings[0].colour.a, 140);
  // Ring, face and portrait share one centre: 752 + 44 / 2 = 774 across and 177 + 44 / 2 = 199
  // down, which is also the middle of the 36 pixel panel that starts at 181.
  EXPECT_FLOAT_EQ(rings[1].x, 752.0f);
  EXPECT_FLOAT_EQ(rings[1].y, 177.0f);
  EXPECT_FLOAT_EQ(rings[1].w, 44.0f);
  const auto faces = renderer.of("faces");
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_FLOAT_EQ(faces[1].x, 758.0f);
  EXPECT_FLOAT_EQ(faces[1].y, 183.0f);
  EXPECT_FLOAT_EQ(faces[1].w, 32.0f);
}

// Face cell 0 comes first for every kind but enemy players, which show cell 3 alone. After it
// comes either the face numbered by the sprite type or the portrait frame, cell 1, with a bust
// where one is found. Freshly listed quests do not flash, so cell 2 is absent.
TEST_F(QuestTrackerDrawTest, FaceCellsByKindAndSpriteType) {
  struct Case {
    const char* name;
    TrackedQuest quest;
    std::vector<int> faces;
    int busts;
  } cases[] = {
      {"enemy players", {1, 12, "Duel", 1, 3}, {3}, 0},
      {"face of the sprite type", {0, 12, "Orcs", 1, 3}, {0, 20}, 0},
      {"type below 10 falls back to the portrait", {0, 13, "Imps", 1, 3}, {0, 1}, 0},
      {"type past the faces uses the bust", {0, 14, "Trolls", 1, 3}, {0, 1}, 1},
      {"other kinds never show a face", {3, 12, "Odd", 1, 3}, {0, 1}, 1},
      {"unknown item draws only the frame", {2, 901, "Gems", 1, 3}, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list({c.quest});
    draw_at(1000);
    EXPECT_EQ(renderer.numbers("faces"), c.faces);
    EXPECT_EQ(renderer.of("busts").size(), static_cast<std::size_t>(c.busts));
  }
  // The bust fills the portrait box, cropped to its square shape.
  list({{0, 14, "Trolls", 1, 3}});
  draw_at(1000);
  const Cell bust = renderer.of("busts").at(0);
  EXPECT_EQ(bust.n, 40);
  EXPECT_FLOAT_EQ(bust.x, 763.0f);
  EXPECT_FLOAT_EQ(bust.y, 188.0f);
  EXPECT_FLOAT_EQ(bust.w, 22.0f);
  EXPECT_EQ(bust.source_w, kCell);
  EXPECT_EQ(bust.source_h, kCell);
}

TEST_F(QuestTrackerDrawTest, TextsRightAlignedInTheColumn) {
  list({{1, 0, "Hunt the enemy", 3, 5}});
  draw_at(1000);
  const auto texts = text.texts();
  // The plain text list leaves the shadows out: it holds three entries here, while the lookup by
  // string at the end finds two draws of the same line.
  ASSERT_EQ(texts.size(), 3u);
  struct Expected {
    std::string text;
    int y;
    RgbaColor colour;
    int size;
  } expected[] = {{"Hunt the enemy", 181, {196, 180, 140, 255}, 9},
                  {"Enemy Kills", 193, {242, 232, 210, 255}, 10},
                  {"3 / 5", 205, {230, 218, 189, 255}, 9}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(texts[i].text, expected[i].text);
    // The column ends at 646 + 105 = 751, one pixel short of the medal's ring at 752. Three lines
    // of 12 pixels fill the panel's height of 36.
    EXPECT_EQ(texts[i].x, 646);
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_EQ(texts[i].w, 105);
    EXPECT_EQ(texts[i].h, 12);
    EXPECT_EQ(texts[i].flags, 6);
    EXPECT_EQ(texts[i].colour.r, expected[i].colour.r);
    EXPECT_EQ(texts[i].colour.g, expected[i].colour.g);
    EXPECT_EQ(texts[i].colour.b, expected[i].colour.b);
  }
  // Each text has its black shadow drawn first.
  EXPECT_EQ(text.all("Enemy Kills").size(), 2u);
}

TEST_F(QuestTrackerDrawTest, EmptyTitleCentresTwoLinesAndLongTitlesAreCut) {
  list({{0, 12, "", 3, 0}, {0, 12, std::string(40, 'W'), 1, 5}});
  draw_at(1000);
  const auto texts = text.texts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].text, "Orc");
  // Two lines take 24 of the 36 pixels, so the remaining 12 are split and the first line moves
  // from 181 to 187.
  EXPECT_EQ(texts[0].y, 187);
  // No ratio: the second number is 0 and no progress ring shows.
  EXPECT_EQ(texts[1].text, "3 / 0");
  EXPECT_EQ(texts[1].y, 199);
  // The first entry draws its panel and ring 0, so the third ring cell is already the panel of the
  // second entry.
  EXPECT_EQ(renderer.numbers("rings")[2], 103);
  // 101 pixels hold 16 letters of 6, "..." included.
  EXPECT_EQ(texts[2].text, std::string(13, 'W') + "...");
}

TEST_F(QuestTrackerDrawTest, CompleteEntryShowsTheCheckMarkAndGreenText) {
  list({{0, 12, "Orcs", 1, 9, true}});
  draw_at(1000);
  EXPECT_EQ(renderer.numbers("rings"), (std::vector<int>{103, 0, 2}));
  const auto faces = renderer.of("faces");
  ASSERT_EQ(faces.back().n, 4);
  // Left of the right-aligned "Completed" (9 letters of 6 pixels).
  EXPECT_NEAR(faces.back().x, 646.0f + 105.0f - 54.0f - 11.45f, 1e-3);
  EXPECT_NEAR(faces.back().y, 211.0f - 5.22f, 1e-3);
  const auto* done = text.last("Completed");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->colour.r, 141);
  EXPECT_EQ(done->colour.g, 255);
  // The measured width of the word is stored on the entry.
  EXPECT_EQ(entry(0).completed_width, 54);
}

TEST_F(QuestTrackerDrawTest, MissingSheetsDrawOnlyTexts) {
  qm::test::RecordingRenderer bare(std::make_shared<qm::test::CallRecord>());
  game.renderer = &bare;
  list({{0, 12, "Orcs", 1, 3}});
  draw_at(1000);
  EXPECT_EQ(text.texts().size(), 3u);
  // Known once the sheets appear.
  game.renderer = &renderer;
  draw_at(1010);
  EXPECT_FALSE(renderer.cells.empty());
}

TEST_F(QuestTrackerDrawTest, TheFramesTrackerStepDrawsIt) {
  list({{0, 12, "Orcs", 1, 3}});
  Screen_OnGame screen(&game);
  RenderPassCalls calls(screen);
  // Time is set by hand here because the draw has to come from the screen's own render step, not
  // from the helper.
  now = 1000;
  calls.call(RenderCall::kQuestTracker);
  EXPECT_EQ(renderer.numbers("rings").front(), 103);
  EXPECT_EQ(game.quest_tracker.last_frame_ms(), 1000u);
}

TEST_F(QuestTrackerDrawTest, EmptyListDrawsNothing) {
  draw_at(1000);
  EXPECT_TRUE(renderer.cells.empty());
  // With no entries the frame time is not recorded either, so it keeps its initial 0 although the
  // clock stood at 1000.
  EXPECT_EQ(game.quest_tracker.last_frame_ms(), 0u);
}

// The fill is count over goal, held between nothing and the full width: 1 of 4 gives 25 of 100
// pixels, 9 of 4 stops at 100, and -2 of 4 draws no fill. A goal of 0 has no ratio and draws none.
// Completion changes the colour to green but not the length, so 2 of 4 stays at 50.
TEST_F(QuestTrackerDrawTest, ProgressBarFillsItsShare) {
  const RgbaColor given{1, 2, 3, 255};
  const RgbaColor green{90, 255, 120, 255};
  struct Case {
    TrackedQuest quest;
    int filled;  // 0 none
    RgbaColor colour;
  } cases[] = {
      {{0, 1, "a", 1, 4}, 25, given},       {{0, 1, "b", 9, 4}, 100, given},
      {{0, 1, "c", 0, 4}, 0, {}},           {{0, 1, "d", 3, 0}, 0, {}},
      {{0, 1, "e", 2, 4, true}, 50, green}, {{0, 1, "f", -2, 4}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest.title);
    list({c.quest});
    qm::test::BoxRecorder bars;
    game.renderer = &bars;
    game.draw_quest_progress_bar(10, 20, 100, 6, entry(0), given);
    // The faint white background is drawn in all cases and comes first; an empty bar consists of
    // that box alone.
    ASSERT_EQ(bars.boxes.size(), c.filled == 0 ? 1u : 2u);
    EXPECT_TRUE(qm::test::same_colour(bars.boxes[0].colour, RgbaColor{255, 255, 255, 26}));
    EXPECT_EQ(bars.boxes[0].w, 100);
    if (c.filled > 0) {
      EXPECT_EQ(bars.boxes[1].x, 10);
      EXPECT_EQ(bars.boxes[1].w, c.filled);
      EXPECT_TRUE(qm::test::same_colour(bars.boxes[1].colour, c.colour));
    }
  }
  game.renderer = &renderer;
}

}  // namespace
