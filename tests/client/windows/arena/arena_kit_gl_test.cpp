// The arena drawing kit on the program's own renderer (Xvfb): gradient and
// ellipse colours where the vertices put them, the portrait's backdrop and
// veils, the composed figure when the paper doll has no sheets, the frames of
// a ring sheet, and the portraits switched off when no canvas can be made.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>

#include "client/base/static_reset.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_portrait.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_window_texts.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

// Draws the arena kit with a real renderer and judges it by single pixels of the resulting image.
// shot_drawing runs a drawing lambda and returns the picture, pixel_at reads a point, and near and
// show compare it and print it. Tests that involve sheets work inside the temporary directory, so
// they see only the files they wrote there. A failed portrait canvas sets a lasting switch, and
// the last test relies on that switch carrying over from one shot to the next.
bool near(const sf::Color& got, const sf::Color& want, int tolerance = 6) {
  return qm::test::colour_near(got, want, tolerance);
}

// std::to_string prints the channels as numbers, where streaming them would give characters. Alpha
// is left out.
std::string show(const sf::Color& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The index is the frame number in the ring sheet, so a border pixel's colour tells which frame
// was drawn.
const sf::Color kFrameColours[4] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};

class ArenaKitGl : public qm::test::FreshGameScreenGl {
 protected:
  sf::RenderTarget* target() { return get_current_target(game); }

  // Four 100 x 100 frames, each a 10-pixel border of its own colour around
  // a clear middle.
  void write_ring_sheet() {
    sf::Image sheet;
    sheet.create(400, 100, sf::Color::Transparent);
    for (unsigned f = 0; f < 4; ++f) {
      for (unsigned y = 0; y < 100; ++y) {
        for (unsigned x = 0; x < 100; ++x) {
          // Only the outer 10 pixels are set; the inner 80 x 80 stays transparent, so whatever
          // lies under the ring shows through.
          if (x < 10 || y < 10 || x >= 90 || y >= 90) sheet.setPixel(f * 100 + x, y, kFrameColours[f]);
        }
      }
    }
    // The folders must exist first, since saving an image does not create them.
    std::filesystem::create_directories(dir.path() / "sprites" / "interface");
    ASSERT_TRUE(sheet.saveToFile((dir.path() / kArenaRingSheetPath).string()));
  }

  // Starts from the empty record, so the fields not set here keep their defaults. Type 0 is the
  // figureless member.
  static ArenaMemberRecord member(int type, int alive) {
    ArenaMemberRecord m = empty_arena_member();
    m.occupied = 1;
    m.character_type = static_cast<std::int16_t>(type);
    m.alive = static_cast<std::uint8_t>(alive);
    return m;
  }

  // A fixture member, so it outlives the ScopedWorkingDir that a test opens on it as a local.
  qm::test::TempDir dir;
};

TEST_F(ArenaKitGl, GradientRectanglesColourTheirEdgesAndAZeroHeightDrawsNothing) {
  const sf::Image image = shot_drawing(0, 0, [&] {
    fill_gradient_rect(target(), 100, 100, 100, 60, 0xFFFF0000, 0xFF0000FF);
    fill_gradient_rect_h(target(), 300, 100, 100, 60, 0xFF00FF00, 0xFFFF0000);
    // Zero height here and zero width below, both in opaque white, so that anything drawn would
    // stand out on the black background.
    fill_gradient_rect(target(), 500, 100, 100, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    fill_gradient_rect(target(), 500, 200, 0, 60, 0xFFFFFFFF, 0xFFFFFFFF);
  });
  // Edge pixels lie slightly inside the gradient and are not pure: a step of 1/60 of 255 is about
  // 4, hence 251 and 4 at the top and bottom. Across 100 pixels the step is about 2. Halfway, both
  // colours stand at 128.
  const struct {
    int x, y;
    sf::Color want;
  } cases[] = {
      {100, 100, {251, 0, 4}},  {199, 100, {251, 0, 4}},  {100, 159, {4, 0, 251}}, {199, 159, {4, 0, 251}},
      {300, 100, {0, 253, 2}},  {300, 159, {0, 253, 2}},  {399, 100, {253, 2, 0}}, {399, 159, {253, 2, 0}},
      {150, 130, {128, 0, 128}}, {500, 100, {0, 0, 0}}, {550, 230, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(near(pixel_at(image, c.x, c.y), c.want, 8)) << c.x << "," << c.y << ": " << show(pixel_at(image, c.x, c.y));
  }
}

TEST_F(ArenaKitGl, EllipsesRunFromTheCentreColourToTheRim) {
  const sf::Image image = shot_drawing(0, 0, [&] {
    // The radii are 80 and 40, so the rim lies at x 280 and y 340. The probes at 278 and 338 sit
    // just inside it and still hold a little white, about 10 of 255 at 338, which is why their
    // tolerance is wider.
    fill_ellipse(target(), 200, 300, 80, 40, 0xFFFFFFFF, 0xFF0000FF);
    // Inner radius 40, outer radius 80: red just beyond the hole at 541, green just inside the
    // outer rim at 379.
    draw_ellipse_ring(target(), 500, 300, 40, 40, 80, 80, 0xFFFF0000, 0xFF00FF00);
  });
  EXPECT_TRUE(near(pixel_at(image, 200, 300), {255, 255, 255})) << show(pixel_at(image, 200, 300));
  EXPECT_TRUE(near(pixel_at(image, 278, 300), {0, 0, 255}, 12)) << show(pixel_at(image, 278, 300));
  EXPECT_TRUE(near(pixel_at(image, 200, 338), {0, 0, 255}, 12)) << show(pixel_at(image, 200, 338));
  EXPECT_TRUE(near(pixel_at(image, 285, 300), {0, 0, 0})) << "outside the rim";
  EXPECT_TRUE(near(pixel_at(image, 500, 300), {0, 0, 0})) << "the ring's hole";
  EXPECT_TRUE(near(pixel_at(image, 541, 300), {255, 0, 0}, 12)) << show(pixel_at(image, 541, 300));
  EXPECT_TRUE(near(pixel_at(image, 500, 379), {0, 255, 0}, 12)) << show(pixel_at(image, 500, 379));
}

TEST_F(ArenaKitGl, AFigurelessMemberShowsTheBackdropAndTheDeadVeil) {
  // The directory holds no ring sheet, so no ring covers the probed pixels.
  qm::test::ScopedWorkingDir cwd(dir.path());
  // Radius 40: the backdrop's centre sits a quarter radius above the middle.
  const struct {
    int alive;
    sf::Color want;
  } cases[] = {{1, {58, 44, 30}}, {0, {23, 18, 12}}};
  // The dead veil leaves about 40 percent of the backdrop: 58, 44, 30 becomes 23, 18, 12. The size
  // 80 is the diameter, so the circle ends at x 440 and y 340; 337 is just inside it and 445
  // outside.
  for (const auto& c : cases) {
    const sf::Image image = shot_drawing(0, 0, [&] {
      draw_fighter_portrait(game, member(0, c.alive), 0, 400, 300, 80, 0xFFFFFFFF, 1000, 1000);
    });
    EXPECT_TRUE(near(pixel_at(image, 400, 290), c.want)) << "alive " << c.alive << ": " << show(pixel_at(image, 400, 290));
    EXPECT_TRUE(near(pixel_at(image, 400, 337), {10, 9, 12}, 16)) << "towards the rim";
    EXPECT_TRUE(near(pixel_at(image, 445, 300), {0, 0, 0})) << "outside the circle";
  }
  // Shows that the portraits above really went through a canvas.
  EXPECT_FALSE(arena_portraits_off());
}

TEST_F(ArenaKitGl, WithoutPaperDollSheetsTheFigureIsComposedFromItsTypesBodyModel) {
  qm::test::ScopedWorkingDir cwd(dir.path());
  // Standing and facing the viewer (direction 5): model m's block starts at
  // 500 + 120 (m - 1), its standing sheets 16 in, one a direction from north;
  // look 0 would name sheet 396 + 4 instead, which no loader fills.
  for (int type = 1; type <= 6; ++type) {
    auto* body = new qm::test::RecordingSprite(8, 40, 60);
    auto* unfilled = new qm::test::RecordingSprite(8, 40, 60);
    // Type 1 gives sheet 520 and type 6 gives 1120; the last 4 is direction 5 counted from zero.
    game.sprites.set(static_cast<std::uint64_t>(500 + 120 * (type - 1) + 16 + 4), body);
    // Replaced on each pass, so its draw list starts empty for every type.
    game.sprites.set(396 + 4, unfilled);
    shot_drawing(0, 0, [&] { draw_fighter_portrait(game, member(type, 1), 0, 400, 300, 80, 0xFFFFFFFF, 1000, 1000); });
    EXPECT_FALSE(body->draws().empty()) << "type " << type << " draws no body";
    EXPECT_TRUE(unfilled->draws().empty()) << "type " << type << " asks for the look-0 sheet";
  }
}

TEST_F(ArenaKitGl, AFourHundredByHundredRingSheetHasFourFrames) {
  // The sheet has to be on disk before the first ring is drawn, because a missing sheet is not
  // asked for again.
  write_ring_sheet();
  qm::test::ScopedWorkingDir cwd(dir.path());
  // Frame 4 is one past the last; it must draw nothing, neither wrapping round to frame 0 nor
  // repeating frame 3.
  for (int frame = 0; frame <= 4; ++frame) {
    const sf::Image image = shot_drawing(0, 0, [&] { draw_portrait_ring(renderer, frame, 400, 300, 40, 0xFFFFFFFF); });
    // Radius 40 makes the frame 100 high: its border spans 350..360.
    const sf::Color border = pixel_at(image, 355, 300);
    if (frame < 4) {
      EXPECT_TRUE(near(border, kFrameColours[frame])) << "frame " << frame << ": " << show(border);
    } else {
      EXPECT_TRUE(near(border, {0, 0, 0})) << "frame 4 draws nothing";
    }
    EXPECT_TRUE(near(pixel_at(image, 400, 300), {0, 0, 0})) << "frame " << frame << "'s clear middle";
    // 345 is 5 pixels left of the drawn square, so colour there would mean the ring was drawn too
    // wide or off centre.
    EXPECT_TRUE(near(pixel_at(image, 345, 300), {0, 0, 0})) << "frame " << frame << " stays in its square";
  }
}

TEST_F(ArenaKitGl, NoCanvasForAPortraitLogsOnceAndLeavesOnlyTheRings) {
  write_ring_sheet();
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::test::LogCapture log;
  // Far beyond any texture size the driver allows.
  shot_drawing(0, 0, [&] {
    // Two failing portraits, so that a message logged per attempt would be counted twice.
    draw_fighter_portrait(game, member(0, 1), 1, 400, 300, 60000, 0xFFFFFFFF, 1000, 1000);
    draw_fighter_portrait(game, member(0, 1), 2, 400, 300, 60000, 0xFFFFFFFF, 1000, 1000);
  });
  EXPECT_TRUE(arena_portraits_off());
  EXPECT_EQ(log.count(arena_text::kNoPortraitCanvas), 1u);

  // An ordinary size that would normally work: the switch set by the earlier failure still holds,
  // so the backdrop is missing while the ring, which needs no canvas, is drawn.
  const sf::Image image = shot_drawing(0, 0, [&] {
    draw_fighter_portrait(game, member(0, 1), 0, 400, 300, 80, 0xFFFFFFFF, 1000, 1000);
  });
  EXPECT_TRUE(near(pixel_at(image, 400, 290), {0, 0, 0})) << "no picture: " << show(pixel_at(image, 400, 290));
  EXPECT_TRUE(near(pixel_at(image, 355, 300), kFrameColours[2])) << "the band ring on top: "
                                                                 << show(pixel_at(image, 355, 300));
  // The later portrait adds no second line either.
  EXPECT_EQ(log.count(arena_text::kNoPortraitCanvas), 1u);
}

}  // namespace
