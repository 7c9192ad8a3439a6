// The frozen monster through the real renderer (Xvfb): a hostile monster's
// body on the ice map comes out in the ice palette where elsewhere it is
// drawn plain, a nearly clear texel stays clear, the pattern is the same at
// any atlas position and restarts after four hours, and a closed shader gate
// logs once and leaves the body plain.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/mob_ice_effect.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;
using qm::client::shader_gate::Forced;

// Opaque and nearly black, so a pixel that still equals it was not changed by the draw.
const sf::Color kGround(10, 10, 10);
constexpr int kW = 32;
constexpr int kH = 48;
// With a 32 x 48 frame this draw point puts the top-left corner at (84, 102), well inside the 300
// x 200 scene.
constexpr int kX = 100;
constexpr int kY = 150;
// Frames stand on their feet, centred on the draw point.
constexpr int kCornerX = kX - kW / 2;
constexpr int kCornerY = kY - kH;
constexpr int kBody = 17000;
constexpr int kMonster = 30;
// The nearly clear texel, in frame pixels.
constexpr unsigned kFaintX = 10;
constexpr unsigned kFaintY = 20;

// Grey shading with a few darker folds; one texel at alpha 3/255.
sf::Color body_texel(unsigned x, unsigned y) {
  if (x == kFaintX && y == kFaintY) return sf::Color(200, 200, 200, 3);
  // Gives greys from 60 to 209, such as 67 at (1, 0). Equal channels matter: any blue in the
  // result then comes from the effect and not from the sheet.
  const auto v = static_cast<sf::Uint8>(60 + (x * 7 + y * 3) % 150);
  return sf::Color(v, v, v);
}

// Owns a real renderer and an off-screen scene; the helpers draw a body into the scene and return
// its pixels for comparison.
class MobIceEffectGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<render::SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    // The game gets a plain pointer while renderer_ keeps ownership.
    game_.renderer = renderer_.get();
    game_.now_ms = 1000;
    ASSERT_TRUE(scene_.create(300, 200));
    clear();
  }
  void TearDown() override {
    // Cleared before the renderer is destroyed, so the game is never left with a dangling pointer.
    game_.renderer = nullptr;
    renderer_.reset();
  }

  void clear() {
    // The view is set again along with the colour, so one left by an earlier draw cannot shift the
    // pixels being compared.
    scene_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 300.0f, 200.0f)));
    scene_.clear(kGround);
  }

  // Two identical body frames side by side in the atlas, with a clear gap.
  sprite::SFMLSprite* body_sheet() {
    sf::Image image;
    // Two frames of 32 and a gap of 8 make 72 pixels, and the second frame starts at x 40. The
    // clear gap keeps one frame's texels away from the other's edge.
    image.create(2 * kW + 8, kH, sf::Color::Transparent);
    for (unsigned y = 0; y < kH; ++y) {
      for (unsigned x = 0; x < kW; ++x) {
        image.setPixel(x, y, body_texel(x, y));
        image.setPixel(x + kW + 8, y, body_texel(x, y));
      }
    }
    const std::filesystem::path png = dir_.path() / "body.png";
    EXPECT_TRUE(image.saveToFile(png.string()));
    // The PNG's bytes are read back because the archive stores the encoded image, not pixels.
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The pivot (-16, -48) places the frame's bottom centre on the draw point.
    s.rects.push_back({0, 0, kW, kH, -kW / 2, -kH});
    s.rects.push_back({kW + 8, 0, kW, kH, -kW / 2, -kH});
    const std::filesystem::path archive = dir_.path() / "body.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    // Returned as a raw pointer, so the caller must pass it on: the tests hand it to the game's
    // sprites or wrap it in a unique_ptr.
    auto* sheet = new sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
    // Loaded right away, since the tests use the sheet's texture directly.
    sheet->ensure_loaded();
    EXPECT_TRUE(sheet->is_loaded());
    return sheet;
  }

  sf::Image read() {
    scene_.display();
    return scene_.getTexture().copyToImage();
  }

  sf::Image iced(sprite::SFMLSprite& sheet, int frame) {
    clear();
    // Drawing goes to scene_ between the push and the pop; the two must stay paired or later
    // drawing would land in the wrong target.
    renderer_->push_render_target(&scene_);
    // The draw has to report success here, or the picture read back would not be the effect's.
    EXPECT_TRUE(MobIceEffect::draw_body(game_, sheet, kX, kY, frame));
    renderer_->pop_render_target();
    return read();
  }

  // Takes the game's own path for a body layer, where the map name decides between the plain and
  // the icy look. The map key stays set afterwards.
  sf::Image body_layer(const std::string& map) {
    game_.map_key = map;
    clear();
    renderer_->push_render_target(&scene_);
    game_.draw_body_layer(kBody, kX, kY, 0, false, kMonster, false, false, false, false, 0);
    renderer_->pop_render_target();
    return read();
  }

  // Compares every pixel exactly. It takes its bounds from the first image, so both must have the
  // same size, as all reads of scene_ do.
  static bool same(const sf::Image& a, const sf::Image& b) {
    for (unsigned y = 0; y < a.getSize().y; ++y) {
      for (unsigned x = 0; x < a.getSize().x; ++x) {
        if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
      }
    }
    return true;
  }

  qm::test::TempDir dir_;
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<render::SFMLRenderer> renderer_;
  sf::RenderTexture scene_;
};

TEST_F(MobIceEffectGl, AMonsterOnTheIceMapIsBluishWhereItIsPlainElsewhere) {
  game_.sprites.set(kBody, body_sheet());
  const sf::Image plain = body_layer("meadow");
  const sf::Image frozen = body_layer("icebound");
  const sf::Image other_case = body_layer("Icebound");
  // A capital letter makes it a different map, so the body must come out plain.
  EXPECT_TRUE(same(plain, other_case));
  int bluish = 0;
  int samples = 0;
  // Samples every third pixel and leaves a border of two: ten columns by fifteen rows, 150 points
  // in all.
  for (unsigned y = 2; y < kH - 2; y += 3) {
    for (unsigned x = 2; x < kW - 2; x += 3) {
      if (x == kFaintX && y == kFaintY) continue;
      const sf::Color p = plain.getPixel(kCornerX + x, kCornerY + y);
      const sf::Color f = frozen.getPixel(kCornerX + x, kCornerY + y);
      // Guards the comparison: if the plain body had a tint of its own, a blue result would prove
      // nothing about the effect.
      ASSERT_EQ(p.r, p.b) << "the plain body is grey at " << x << "," << y;
      ++samples;
      // The channels widen to int here, so adding 30 to a bright red cannot wrap round.
      if (f.b > f.r + 30) ++bluish;
    }
  }
  // More than nine tenths, so at least 136 of the 150 points; the rest allows for pattern texels
  // that are nearly white or dark.
  EXPECT_GT(bluish, samples * 9 / 10) << bluish << " of " << samples;
}

TEST_F(MobIceEffectGl, ANearlyClearTexelComesOutClear) {
  std::unique_ptr<sprite::SFMLSprite> sheet(body_sheet());
  const sf::Image frozen = iced(*sheet, 0);
  // Ordinary blending of grey 200 at alpha 3 would lift the ground from 10 to about 12, so exact
  // equality shows that the texel was dropped altogether.
  EXPECT_EQ(frozen.getPixel(kCornerX + kFaintX, kCornerY + kFaintY), kGround);
  // The neighbouring texel must have changed, which rules out that nothing was drawn at all.
  EXPECT_NE(frozen.getPixel(kCornerX + kFaintX + 1, kCornerY + kFaintY), kGround);
}

TEST_F(MobIceEffectGl, ThePatternIsTheSameAtAnyAtlasPositionAndRestartsAfterFourHours) {
  std::unique_ptr<sprite::SFMLSprite> sheet(body_sheet());
  game_.now_ms = 0;
  const sf::Image start = iced(*sheet, 0);
  // Frame 1 holds the same picture 40 pixels further along the atlas; a pattern tied to atlas
  // coordinates would differ.
  EXPECT_TRUE(same(start, iced(*sheet, 1)));
  // Four hours are 4 x 3600 x 1000 ms, so the clock is back at zero and the picture must match the
  // first exactly.
  game_.now_ms = 14400000;
  EXPECT_TRUE(same(start, iced(*sheet, 0)));
  // Shows that time does reach the pattern; without this the two equalities above would also hold
  // for a still one.
  game_.now_ms = 6000;
  EXPECT_FALSE(same(start, iced(*sheet, 0))) << "the veins drift with time";
}

TEST_F(MobIceEffectGl, DegenerateFramesAreDeclined) {
  std::unique_ptr<sprite::SFMLSprite> sheet(body_sheet());
  const sf::Vertex quad[3] = {sf::Vertex({0.0f, 0.0f}), sf::Vertex({10.0f, 0.0f}),
                              sf::Vertex({0.0f, 10.0f})};
  const sf::Texture& texture = *sheet->texture();
  // The refusals change one value at a time: no vertices, zero width, negative height, then a
  // texture of size zero.
  EXPECT_FALSE(MobIceEffect::draw(scene_, quad, 0, texture, 0, 0, kW, kH, 0, 1));
  EXPECT_FALSE(MobIceEffect::draw(scene_, quad, 3, texture, 0, 0, 0, kH, 0, 1));
  EXPECT_FALSE(MobIceEffect::draw(scene_, quad, 3, texture, 0, 0, kW, -2, 0, 1));
  const sf::Texture empty;
  EXPECT_FALSE(MobIceEffect::draw(scene_, quad, 3, empty, 0, 0, kW, kH, 0, 1));
  // The same call with good values succeeds, so the refusals above are due to the value changed in
  // each.
  EXPECT_TRUE(MobIceEffect::draw(scene_, quad, 3, texture, 0, 0, kW, kH, 0, 1));
}

TEST_F(MobIceEffectGl, AClosedGateLogsOnceAndTheBodyStaysPlain) {
  struct Case {
    Forced forced;
    const char* line;
  };
  const Case cases[] = {
      {Forced::no_support, "MobIceEffect: la GPU no soporta shaders, se dibuja normal"},
      {Forced::compile_error, "MobIceEffect: no compilo el shader, se dibuja normal"},
  };
  game_.sprites.set(kBody, body_sheet());
  // Taken before any gate is forced, as the reference for what the body looks like without the
  // effect.
  const sf::Image plain = body_layer("meadow");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Built anew for each case, so the shader is asked for again and its single log line can
    // appear once more.
    qm::test::FreshStatics fresh;
    qm::test::LogCapture log;
    qm::client::shader_gate::force_for_test(c.forced);
    std::unique_ptr<sprite::SFMLSprite> sheet(body_sheet());
    // Each round tries the effect twice, directly and through the body layer, so six attempts must
    // share one log line.
    for (int i = 0; i < 3; ++i) {
      clear();
      renderer_->push_render_target(&scene_);
      EXPECT_FALSE(MobIceEffect::draw_body(game_, *sheet, kX, kY, 0));
      renderer_->pop_render_target();
      // The game falls back to its plain draw when the effect declines, so even on the ice map the
      // picture equals the meadow's.
      EXPECT_TRUE(same(body_layer("icebound"), plain));
    }
    EXPECT_FALSE(MobIceEffect::shader().ready);
    EXPECT_EQ(log.count(c.line), 1u) << log.text();
  }
}

}  // namespace
