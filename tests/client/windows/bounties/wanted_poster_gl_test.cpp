// The poster kit on the program's own renderer (Xvfb): the sepia toning of
// a grey texel and of a portrait, the same portrait unshaded without
// shaders, the glow's centre and edge in a canvas, real canvas sizes, and
// portraits kept in their canvases until what they show changes.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/render/color_rules.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

std::string show(const sf::Color& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 6) {
  return qm::test::colour_near(got, want, tolerance);
}

class WantedPosterGl : public qm::test::FreshGameScreenGl {
 protected:
  // Looked up at the moment of drawing, not stored, because the current target can change between
  // calls.
  sf::RenderTarget* target() { return get_current_target(game); }
  // A portrait without a figure: only the glow, at (100, 100), 100 x 200.
  sf::Image portrait_shot() {
    // The empty entry has figure kind 0, for which no figure is drawn, so nothing covers the glow
    // at the points the tests read.
    const WantedEntry entry = empty_wanted_entry();
    return shot_drawing(0, 0, [&] { draw_wanted_portrait(game, 0, entry, 100, 100, 100, 200, 0, 0, 0); });
  }
};

TEST_F(WantedPosterGl, SepiaTonesAGreyTexelWarmAndNoShadersLeaveItGrey) {
  sf::Shader* sepia = wanted_sepia_shader();
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this display";
  ASSERT_NE(sepia, nullptr);
  sf::RenderTexture grey;
  ASSERT_TRUE(grey.create(8, 8));
  grey.clear(sf::Color(128, 128, 128));
  // A render texture has to be finished with display() before its texture can be drawn from.
  grey.display();
  // The grey square at (100, 100), four times its size, through whatever
  // shader the kit hands out at the time.
  const auto through_sepia = [&] {
    return shot_drawing(0, 0, [&] {
      sf::Sprite sprite(grey.getTexture());
      sprite.setPosition(100, 100);
      sprite.setScale(4, 4);
      sf::RenderStates states;
      // Asked for again in each shot, so the switch thrown between the two shots takes effect. A
      // null shader in the render states means plain drawing.
      states.shader = wanted_sepia_shader();
      target()->draw(sprite, states);
    });
  };
  const sf::Image shaded = through_sepia();
  // The square covers 100 to 132 on both axes, so (110, 110) lies well inside it.
  const sf::Color c = pixel_at(shaded, 110, 110);
  // The source has three equal channels, so any difference between them comes from the shader.
  EXPECT_GT(c.r, c.g) << show(c);
  EXPECT_GT(c.g, c.b) << show(c);

  wanted_kit_test::force_no_shaders(true);
  EXPECT_EQ(wanted_sepia_shader(), nullptr);
  const sf::Image plain = through_sepia();
  EXPECT_TRUE(near(pixel_at(plain, 110, 110), sf::Color(128, 128, 128), 2)) << show(pixel_at(plain, 110, 110));
  wanted_kit_test::force_no_shaders(false);
}

TEST_F(WantedPosterGl, PortraitsGoThroughSepiaAndUnshadedWithoutShaders) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this display";
  // The glow's centre 0xEFE1C0 through the sepia matrix, clamped.
  const sf::Color toned = pixel_at(portrait_shot(), 150, 240);
  EXPECT_TRUE(near(toned, sf::Color(255, 255, 210), 8)) << show(toned);

  wanted_kit_test::force_no_shaders(true);
  const sf::Color plain = pixel_at(portrait_shot(), 150, 240);
  EXPECT_TRUE(near(plain, sf::Color(239, 225, 192), 8)) << show(plain);
  // The first column of the portrait, half way down its 200 pixels, where the frame covers the
  // glow.
  const sf::Color frame = pixel_at(portrait_shot(), 100, 200);
  EXPECT_TRUE(near(frame, sf::Color(0x6D, 0x56, 0x34), 8)) << "the frame's left edge: " << show(frame);
}

TEST_F(WantedPosterGl, TheGlowIsBrightestAtItsCentreAndFadesToTheEdgeColour) {
  // At scale 1 one canvas pixel is one logical unit, so the positions read below are logical ones.
  sf::RenderTexture* canvas = wanted_poster_canvas(3, 100, 100, 1.0f);
  ASSERT_NE(canvas, nullptr);
  canvas->clear(sf::Color::Transparent);
  // Colours are written as alpha, red, green, blue: opaque red at the centre, opaque blue at the
  // edge.
  draw_radial_glow(canvas, 100, 100, 0xFFFF0000, 0xFF0000FF);
  canvas->display();
  const sf::Image image = canvas->getTexture().copyToImage();
  EXPECT_TRUE(near(image.getPixel(50, 70), sf::Color(255, 0, 0), 12)) << show(image.getPixel(50, 70));
  // The glow's rim lies just beyond the corners: they are nearly edge colour.
  EXPECT_TRUE(near(image.getPixel(1, 1), sf::Color(0, 0, 255), 40)) << show(image.getPixel(1, 1));
  // (50, 20) is 50 pixels straight above the centre at (50, 70), so less red there shows a gradual
  // fade and not a flat disc.
  EXPECT_GT(image.getPixel(50, 70).r, image.getPixel(50, 20).r) << "fading away from the centre";
}

TEST_F(WantedPosterGl, CanvasesMatchThePixelScaleAndAreKeptWhileItHolds) {
  sf::RenderTexture* first = wanted_poster_canvas(kWantedDetailSlot, 169, 299, 2.0f);
  ASSERT_NE(first, nullptr);
  // The size is the logical one times the scale: 169 * 2 = 338 and 299 * 2 = 598.
  EXPECT_EQ(first->getSize(), sf::Vector2u(338, 598));
  EXPECT_EQ(wanted_poster_canvas(kWantedDetailSlot, 169, 299, 2.0f), first);
  sf::RenderTexture* smaller = wanted_poster_canvas(kWantedDetailSlot, 169, 299, 1.5f);
  ASSERT_NE(smaller, nullptr);
  // 253.5 and 448.5 become 254 and 449: a half pixel goes up, not down.
  EXPECT_EQ(smaller->getSize(), sf::Vector2u(254, 449));
  float scale = 0.0f;
  ASSERT_NE(render_target_scale(game, scale), nullptr);
  EXPECT_GE(scale, 1.0f);
}

TEST_F(WantedPosterGl, StarsAreFilledAtTheirCentres) {
  // The star has a radius of 20. (200, 183) is 17 above the centre, just short of the tip, while
  // (186, 186) is about 19.8 away on the diagonal: still within the radius, but in the gap between
  // the upper and the left point.
  const sf::Image image = shot_drawing(0, 0, [&] { draw_star(target(), 200, 200, 20, 0xFF00FF00); });
  EXPECT_TRUE(near(pixel_at(image, 200, 200), sf::Color(0, 255, 0)));
  EXPECT_TRUE(near(pixel_at(image, 200, 183), sf::Color(0, 255, 0))) << "the upper point";
  EXPECT_TRUE(near(pixel_at(image, 186, 186), sf::Color(0, 0, 0))) << "between two points";
}

class WantedPortraitKeptGl : public WantedPosterGl {
 protected:
  // The first body sheet as a recording sheet, so each painting of the
  // figure into a canvas leaves one draw.
  qm::test::RecordingSprite* record_body() {
    // Handed to the game's sprite table under 200, the number the figure's body is read from.
    // Callers use the returned pointer to count draws and do not delete it.
    auto* body = new qm::test::RecordingSprite(3, 40, 40);
    game.sprites.set(200, body);
    return body;
  }
  // A 40 x 40 flat sheet under `number`, its pivot at the top left.
  void flat_sheet(std::uint64_t number, sf::Color colour) {
    sf::Image image;
    image.create(40, 40, colour);
    // The number in the file name keeps the files of several sheets apart in the one temporary
    // directory.
    const auto png = dir.path() / ("sheet" + std::to_string(number) + ".png");
    ASSERT_TRUE(image.saveToFile(png.string()));
    // The sheet takes the encoded bytes of an image file, not raw pixels, so the picture is saved
    // as PNG and read back in binary mode.
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sheet;
    sheet.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Three equal frames, each showing the whole image, so the result is the same whichever of
    // them the figure asks for.
    sheet.rects = {{0, 0, 40, 40, 0, 0}, {0, 0, 40, 40, 0, 0}, {0, 0, 40, 40, 0, 0}};
    const auto archive = dir.path() / ("sheet" + std::to_string(number) + ".pak");
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sheet}));
    game.sprites.set(number, game.sprite_factory->create_sprite(archive.string(), 0, false));
  }
  static WantedEntry outlaw() {
    WantedEntry e = empty_wanted_entry();
    // Copies seven letters and no terminator; the end of the name has to come from the empty
    // entry.
    std::memcpy(e.name, "Kestrel", 7);
    e.figure_kind = 1;
    e.wanted_level = 3;
    return e;
  }
  sf::Image poster_shot(const WantedEntry& entry, float tilt = 0.0f) {
    // The mouse is put at (-1, -1), off the screen, so the poster keeps the tilt it is given.
    return shot_drawing(0, 0, [&] { draw_wanted_poster(game, 0, entry, 100, 100, 146, 160, tilt, -1, -1); });
  }
  static bool same_pixels(const sf::Image& a, const sf::Image& b) {
    // The sizes are compared first, so the byte comparison, at four bytes a pixel, cannot run past
    // the smaller image.
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), 4u * a.getSize().x * a.getSize().y) == 0;
  }
  qm::test::TempDir dir;
};

TEST_F(WantedPortraitKeptGl, APortraitIsPaintedAgainOnlyWhenWhatItShowsChanges) {
  struct Case {
    const char* change;
    std::function<void(WantedEntry&, float& w, float& tilt)> apply;
    bool painted_again;
  };
  qm::test::RecordingSprite* body = nullptr;
  // The first three cases alter at most how the finished canvas is put on the screen; the others
  // alter what is painted into it or whether it still exists. The added sheet goes under 219, not
  // 200, so that the recorder under 200 goes on counting.
  const Case cases[] = {
      {"nothing", [](WantedEntry&, float&, float&) {}, false},
      {"the tilt (the mouse over the poster)", [](WantedEntry&, float&, float& tilt) { tilt = 0.0f; }, false},
      {"the sepia toning", [](WantedEntry&, float&, float&) { wanted_kit_test::force_no_shaders(true); }, false},
      {"a byte of the figure's look", [](WantedEntry& e, float&, float&) { e.figure[1] = 7; }, true},
      {"the figure kind", [](WantedEntry& e, float&, float&) { e.figure_kind = 2; }, true},
      {"the logical size", [](WantedEntry&, float& w, float&) { w = 120.0f; }, true},
      {"the interface opacity", [](WantedEntry&, float&, float&) { qm::shared::render::ui_opacity = 0.5f; }, true},
      {"a sheet the figure reads", [this](WantedEntry&, float&, float&) { game.sprites.set(219, new qm::test::RecordingSprite()); }, true},
      {"the sprite quality", [this](WantedEntry&, float&, float&) { renderer->set_sprite_quality(renderer->get_sprite_quality() + 1); }, true},
      {"the canvases released", [](WantedEntry&, float&, float&) { release_wanted_poster_canvases(); }, true},
  };
  for (const Case& c : cases) {
    // A new recorder for each case starts the count at zero. It is also a changed sheet, so the
    // first portrait of the case is painted even though the previous case left a canvas behind.
    body = record_body();
    WantedEntry entry = outlaw();
    float w = 100.0f;
    float tilt = 2.0f;
    // Captures by reference, so the third call draws with whatever `apply` changed in the entry,
    // the width or the tilt. (150, 170) is the middle of the 100 x 140 portrait.
    const auto portrait = [&] {
      shot_drawing(0, 0, [&] { draw_wanted_portrait(game, 0, entry, 100, 100, w, 140, tilt, 150, 170); });
    };
    portrait();
    ASSERT_EQ(body->draws().size(), 1u) << c.change << ": the first frame paints the figure";
    portrait();
    // Without this check a portrait that is painted in every frame would pass the cases that
    // expect a second painting.
    EXPECT_EQ(body->draws().size(), 1u) << c.change << ": a steady frame keeps the canvas";
    c.apply(entry, w, tilt);
    portrait();
    EXPECT_EQ(body->draws().size(), c.painted_again ? 2u : 1u) << "after changing " << c.change;
    // Both values are shared by the whole process and some cases change them, so they are put back
    // before the next case draws.
    qm::shared::render::ui_opacity = 1.0f;
    wanted_kit_test::force_no_shaders(false);
  }
}

TEST_F(WantedPortraitKeptGl, APortraitIsNotKeptUnderASpriteOverride) {
  qm::test::RecordingSprite* body = record_body();
  const WantedEntry entry = outlaw();
  qm::shared::sprite::sprite_draw_override.active = true;
  poster_shot(entry);
  poster_shot(entry);
  qm::shared::sprite::sprite_draw_override.active = false;
  poster_shot(entry);
  // Two paintings under the override and one after it. The third shows that a portrait made under
  // the override is not taken over once it ends.
  EXPECT_EQ(body->draws().size(), 3u) << "each frame under the override paints, and so does the next one";
}

TEST_F(WantedPortraitKeptGl, APortraitFollowsAHigherPixelScale) {
  qm::test::RecordingSprite* body = record_body();
  const WantedEntry entry = outlaw();
  poster_shot(entry);
  float scale = 0.0f;
  ASSERT_NE(render_target_scale(game, scale), nullptr);
  // One step above the present scale, rounded: a scale of 1 gives 2 and a target of 1600 x 1200.
  const auto finer = static_cast<unsigned>(std::lround(scale)) + 1u;
  sf::RenderTexture sharp;
  ASSERT_TRUE(sharp.create(800u * finer, 600u * finer));
  // The view keeps 800 x 600 logical units on the larger target, so the poster has the same place
  // and size and differs just in its number of pixels.
  sharp.setView(sf::View(sf::FloatRect(0, 0, 800, 600)));
  renderer->push_render_target(&sharp);
  draw_wanted_poster(game, 0, entry, 100, 100, 146, 160, 0.0f, -1, -1);
  // Must come before `sharp` goes out of scope, since the renderer was given its address.
  renderer->pop_render_target();
  EXPECT_EQ(body->draws().size(), 2u) << "more pixels need the figure painted again";
}

TEST_F(WantedPortraitKeptGl, AKeptPortraitShowsThePixelsOfAFreshOneAndAChangedEntryItsNewLook) {
  // Real pixels are needed here, so a flat blue sheet takes the place of the recorder used in the
  // other tests.
  flat_sheet(200, sf::Color(40, 60, 200));
  const WantedEntry entry = outlaw();
  const sf::Image fresh = poster_shot(entry, 1.5f);
  const sf::Image kept = poster_shot(entry, 1.5f);
  EXPECT_TRUE(same_pixels(fresh, kept)) << "the kept canvas draws what a new one would";
  release_wanted_poster_canvases();
  EXPECT_TRUE(same_pixels(poster_shot(entry, 1.5f), kept));

  WantedEntry no_figure = entry;
  no_figure.figure_kind = 0;
  // Drawn while the canvas with the figure is still kept. Remains of the old figure would make
  // this differ from the shot taken after the release.
  const sf::Image changed = poster_shot(no_figure, 1.5f);
  release_wanted_poster_canvases();
  const sf::Image changed_fresh = poster_shot(no_figure, 1.5f);
  EXPECT_TRUE(same_pixels(changed, changed_fresh)) << "the changed entry's portrait was painted anew";
  // Shows that the figure was visible at all; if it were not, the comparisons above would hold
  // without proving anything.
  EXPECT_FALSE(same_pixels(changed, kept)) << "the figure is gone from the portrait";
}

}  // namespace
