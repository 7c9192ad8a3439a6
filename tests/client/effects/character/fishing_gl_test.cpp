// The fishing sheets and display drawn by the program's own renderer (Xvfb):
// a scratch bobber sheet whose frames are flat colours, the ring of the
// display read back at its pixels, and the texts where the display puts them.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/character/fishing_hud.h"
#include "client/effects/character/fishing_sheets.h"
#include "client/effects/character/fishing_state.h"
#include "client/render/view_projection.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/log_repeats.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Draws the fishing bobber, its ring and its texts with the real renderer and compares pixels and
// recorded texts with worked-out values. The fixture starts the game inside a scratch folder, then
// writes a three-frame sheet and the JSON that describes it, so fishing::fx() must not be asked
// for before SetUp has ended. A test draws inside shot_drawing, which gives back an image to
// probe, while a RecordingText alive during the draw keeps the texts. The active flag, the
// bobber's anchor and the view options outlive a draw, which is why statics are reset on both
// sides of a test.
constexpr int kCell = 16;
const sf::Color kFrameColours[] = {sf::Color(220, 40, 40), sf::Color(40, 200, 60), sf::Color(60, 80, 230)};
// NaN stands for "no water line". A comparison with NaN is false, so no row counts as below the
// line, and the bobber test still finds colour at y 198, near the foot of the frame.
constexpr float kNoWaterLine = std::numeric_limits<float>::quiet_NaN();

class FishingGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    qm::logger::init_client_log((dir.path() / "logs").string());
    sf::Image sheet;
    sheet.create(kCell * 3, kCell, sf::Color::Transparent);
    for (int f = 0; f < 3; ++f) {
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          // Frame f begins at column f * 16, so frame 2 fills columns 32 to 47. A wrong frame
          // choice then shows up as a wrong flat colour wherever the frame is probed.
          sheet.setPixel(static_cast<unsigned>(f * kCell + x), static_cast<unsigned>(y), kFrameColours[f]);
        }
      }
    }
    std::filesystem::create_directories(dir.path() / "sprites" / "effects");
    ASSERT_TRUE(sheet.saveToFile((dir.path() / "sprites" / "effects" / "boya_test.png").string()));
    // Pivot at the bottom centre: the frame stands on its point.
    qm::test::write_text(dir.path() / "sprites" / "effects" / "pesca_hr.json",
                         R"({"boya": {"file": "boya_test.png", "w": 16, "h": 16, "cols": 3, "count": 3,
                                      "fps": 10, "pivot_x": 8, "pivot_y": 16},
                             "onda": {"file": "boya_test.png", "w": 16, "h": 16, "cols": 3, "count": 3,
                                      "esc": 0}})");
  }
  void TearDown() override {
    // The logger writes into the scratch folder, so it is shut down here, before the members are
    // destroyed and the folder goes with them.
    qm::logger::shutdown();
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  sf::RenderTarget& target() { return *renderer->current_target(); }
  std::size_t warnings() const {
    // Repeated lines are held back by the logger. Without this flush the file could lack some of
    // them and the count would come out low.
    qm::logger::flush_repeats();
    return qm::test::count_logged(qm::test::read_text(dir.path() / "logs" / "client.log"), "[FishingFx]");
  }

  qm::test::TempDir dir;
  // Declared after dir because it is built from dir's path. Members die in reverse order, so this
  // one goes before the folder does.
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

// The channels are added as int, so the sum reaches 765 without wrapping and is 0 only when all
// three are 0. Alpha is left out.
bool black(const sf::Color& c) { return c.r + c.g + c.b == 0; }

TEST_F(FishingGl, TheBobberStandsOnItsPointAtHalfItsPixels) {
  const fishing::fx_set& set = fishing::fx();
  ASSERT_TRUE(set.boya.valid);
  EXPECT_FALSE(set.onda.valid) << "esc 0";
  EXPECT_FALSE(set.salpica.valid);
  struct Case {
    std::uint32_t now;
    bool animate;
    int frame;
  };
  // At 10 fps a frame lasts 100 ms: 150 ms is frame 1, 250 ms frame 2, and 350 ms would be frame
  // 3, which wraps to 0. With animate false the time is ignored and frame 0 stays.
  const Case cases[] = {{0, false, 0}, {150, false, 0}, {150, true, 1}, {250, true, 2}, {350, true, 0}};
  for (const Case& c : cases) {
    const sf::Image shot = shot_drawing(0, 0, [&] {
      fishing::draw_bobber(*renderer, target(), 300.0f, 200.0f, c.now, 1.0f, c.animate, kNoWaterLine);
    });
    // 16 image pixels at half size: 8 x 8 over x 296..303, y 192..199.
    for (const auto& [x, y] : {std::pair{297, 193}, std::pair{302, 198}, std::pair{300, 196}}) {
      EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, x, y), kFrameColours[c.frame], 3))
          << "frame " << c.frame << " at " << x << "," << y;
    }
    // The pivot (8, 16) halves to (4, 8), which puts the top left corner at (300 - 4, 200 - 8) =
    // (296, 192). These four points lie two pixels beyond the edges, so a frame drawn at full size
    // or off its pivot would colour at least one.
    for (const auto& [x, y] : {std::pair{294, 196}, std::pair{305, 196}, std::pair{300, 190}, std::pair{300, 201}}) {
      EXPECT_TRUE(black(pixel_at(shot, x, y))) << "outside at " << x << "," << y;
    }
  }
  // Neither the sheet with esc 0 nor the one absent from the JSON leaves a tagged line in the log.
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(FishingGl, TheWaterLineCutsTheBobberAndBrightnessDimsIt) {
  const sf::Image cut = shot_drawing(0, 0, [&] {
    // The frame covers rows 192 to 199, so a line at 196 keeps the upper half: 193 is still
    // coloured and 197 is not.
    fishing::draw_bobber(*renderer, target(), 300.0f, 200.0f, 0, 1.0f, false, 196.0f);
  });
  EXPECT_TRUE(qm::test::colour_near(pixel_at(cut, 300, 193), kFrameColours[0], 3));
  EXPECT_TRUE(black(pixel_at(cut, 300, 197))) << "below the water line";

  const sf::Image dim = shot_drawing(0, 0, [&] {
    // The factor 0.5 halves the first frame's (220, 40, 40) to (110, 20, 20).
    fishing::draw_fx_frame(*renderer, target(), fishing::fx().boya, 0, 300.0f, 200.0f, 1.0f, 0.5f, kNoWaterLine);
  });
  EXPECT_TRUE(qm::test::colour_near(pixel_at(dim, 300, 196), sf::Color(110, 20, 20), 4));
}

TEST_F(FishingGl, AnAgedEffectVanishesAfterItsLastFrame) {
  fishing::fx_sheet sheet = fishing::fx().boya;
  // Three frames of 100 ms make 300 ms. Age 299 still shows frame 2 and age 300 draws nothing,
  // where draw_bobber would start over at frame 0.
  const sf::Image last = shot_drawing(0, 0, [&] { fishing::draw_fx_at(*renderer, target(), sheet, 299, 300, 200, 1); });
  EXPECT_TRUE(qm::test::colour_near(pixel_at(last, 300, 196), kFrameColours[2], 3));
  const sf::Image gone = shot_drawing(0, 0, [&] { fishing::draw_fx_at(*renderer, target(), sheet, 300, 300, 200, 1); });
  EXPECT_TRUE(black(pixel_at(gone, 300, 196)));
}

TEST_F(FishingGl, TheCastRingFillsAroundTheBobberWithItsCountdownAbove) {
  qm::test::RecordingText text;
  sf::VertexArray vertices;
  const qm::shared::render::ViewOptions anchor;
  const sf::Image shot = shot_drawing(0, 0, [&] {
    // Phase 1, 1 ms elapsed, no duration, tier 0, clock 5000, then the bobber's point and the
    // head's. Without a duration the ring is full at once, so its four sides can be probed.
    fishing::draw_hud(target(), vertices, 1, 1, 0, 0, 5000, 400.0f, 300.0f, 380.0f, 250.0f, anchor);
  });
  EXPECT_EQ(vertices.getVertexCount(), 0u) << "the list is emptied";
  // Centre (400.5, 298.5), radius 11: the top, right, bottom and left of the ring.
  for (const auto& [x, y] : {std::pair{400, 287}, std::pair{411, 298}, std::pair{400, 309}, std::pair{389, 298}}) {
    EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, x, y), sf::Color(74, 144, 224), 12)) << x << "," << y;
  }
  EXPECT_TRUE(black(pixel_at(shot, 400, 298))) << "the ring's hole";
  const qm::test::RecordedText* countdown = text.last("Fishing... 0.0s");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->x, 400 - 60);
  EXPECT_EQ(countdown->y, 287 - 18);
  EXPECT_EQ(countdown->w, 120);
  EXPECT_EQ(countdown->h, 17);
  EXPECT_EQ(countdown->size, 13);
  // Drawing the display also stores the bobber's place and the clock of that draw. The click test
  // of the bobber works from this record.
  const fishing::anchor& a = fishing::bobber_anchor();
  EXPECT_TRUE(a.set);
  EXPECT_EQ(a.x, 400);
  EXPECT_EQ(a.y, 300);
  EXPECT_EQ(a.time_ms, 5000u);
}

TEST_F(FishingGl, ABiteShowsClickInTheTierColourAndTheBlinkingMarkerPinned) {
  // A bite is displayed only while the flag is set; a cast is not bound to it.
  fishing::set_active(true);
  qm::test::RecordingText text;
  sf::VertexArray vertices;
  qm::shared::render::ViewOptions anchor;
  anchor.anchor_x = 380.0f;
  anchor.anchor_y = 320.0f;
  // The draw leaves the marker's pinned view in place. The old options are kept here and put back
  // after the checks, so the second draw starts from the same view as the first. The reference
  // named pinned has to be read before that.
  const qm::shared::render::ViewOptions before = qm::shared::render::view_projection_state().options;
  const sf::Image shot = shot_drawing(0, 0, [&] {
    fishing::draw_hud(target(), vertices, 2, 0, 2000, 1, 600, 400.0f, 300.0f, 380.2f, 250.0f, anchor);
  });
  const qm::test::RecordedText* click = text.last("Click!");
  ASSERT_NE(click, nullptr);
  const qm::test::RecordedText* marker = text.last("!");
  ASSERT_NE(marker, nullptr) << "600 ms: shown";
  EXPECT_EQ(marker->x, 380 - 60);
  EXPECT_EQ(marker->y, 250 - 52);
  EXPECT_EQ(marker->size, 20);
  EXPECT_EQ(marker->colour.r, 255);
  EXPECT_EQ(marker->colour.g, 216);
  EXPECT_EQ(marker->colour.b, 74);
  const qm::shared::render::ViewOptions& pinned = qm::shared::render::view_projection_state().options;
  EXPECT_TRUE(pinned.anchor_locked);
  EXPECT_FLOAT_EQ(pinned.anchor_x, 380.0f);
  EXPECT_FLOAT_EQ(pinned.anchor_y, 320.0f);
  qm::shared::render::restore_view_options(before);
  // A full ring in the tier-1 colour: the countdown has not begun.
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, 411, 298), sf::Color(110, 220, 110), 12));

  // The "!" recorded at 600 ms would otherwise still be found and hide that the draw at 900 ms
  // adds none: 900 / 300 = 3 is an odd stretch of the blink.
  text.clear();
  shot_drawing(0, 0, [&] {
    fishing::draw_hud(target(), vertices, 2, 0, 2000, 1, 900, 400.0f, 300.0f, 380.2f, 250.0f, anchor);
  });
  EXPECT_EQ(text.last("!"), nullptr) << "900 ms: hidden";
  EXPECT_NE(text.last("Click!"), nullptr);
}

TEST_F(FishingGl, TheResultTextIsCentredOverTheHead) {
  qm::test::RecordingText text;
  // At 1600 ms the text has risen its full 12 pixels, on top of the fixed 34, and its alpha has
  // reached 0, yet it is still drawn. The head's 200.7 is cut to 200 before the box of 120 is
  // centred, giving 140.
  fishing::draw_result_text(target(), 3, 1600, 200.7f, 150.0f);
  const qm::test::RecordedText* r = text.last("Success!");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->font, 0);
  EXPECT_EQ(r->x, 140);
  EXPECT_EQ(r->y, 150 - 12 - 34);
  EXPECT_EQ(r->w, 120);
  EXPECT_EQ(r->h, 20);
  EXPECT_EQ(r->size, 16);
  EXPECT_EQ(r->flags, 1);
  EXPECT_EQ(r->colour.a, 0);
  EXPECT_GT(text.all("Success!").size(), 1u) << "a drop shadow under it";
}

}  // namespace
