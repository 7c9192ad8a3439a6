// Gravestones through the program's own renderer (Xvfb): the stone quad lands
// on its anchor, and the engraved faces are real textures shared per look and
// stage, no more than the cache's limit kept.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <vector>

#include "client/base/static_reset.h"
#include "client/net/messages.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/graves/grave_portrait.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::shared::sprite::FrameRect;

// Makes a sheet of one opaque white frame that fills it, four bytes to a pixel. The x pivot is
// minus half the width, so the frame is centred: 14 wide gives -7.
grave::SheetImage white_sheet(int w, int h, int pivot_y) {
  grave::SheetImage s;
  s.width = w;
  s.height = h;
  s.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
  s.frames.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                      static_cast<std::int16_t>(-w / 2), static_cast<std::int16_t>(pivot_y)});
  return s;
}

class GraveMarkersGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
  }
  // The game stops first and the statics go after it, so shutdown still finds them as the test
  // left them.
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
  }

  // Builds the 36-byte notice by hand, low byte first. Id and tiles get their low byte alone, so
  // they must stay below 256: tile 300 would arrive as 44.
  void notify(std::uint16_t id, std::uint16_t tile_x, std::uint16_t tile_y, std::uint32_t age) {
    std::vector<std::uint8_t> m(36, 0);
    const std::uint32_t msg = qm::shared::net::kMsgNotify;
    for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(msg >> (8 * i));
    m[4] = grave::kNotifyGraveMarker & 0xFF;
    m[5] = grave::kNotifyGraveMarker >> 8;
    m[6] = static_cast<std::uint8_t>(id);
    m[8] = static_cast<std::uint8_t>(tile_x);
    m[10] = static_cast<std::uint8_t>(tile_y);
    for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(age >> (8 * i));
    // With the age of 100000 used below, a sixth of the lifetime is gone: the stone is past its
    // rise, in its first stage and far from fading, so it is drawn at full size.
    const std::uint32_t lifetime = 600000;
    for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(lifetime >> (8 * i));
    m[20] = 1;
    m[26] = 'A';
    ASSERT_TRUE(game.notify_dispatch(msg, m.data(), m.size()));
  }
};

TEST_F(GraveMarkersGl, TheStoneQuadLandsAtItsAnchor) {
  sf::Image art;
  art.create(80, 30, sf::Color::White);
  sf::Texture stone;
  ASSERT_TRUE(stone.loadFromImage(art));
  // Four 20 x 30 frames standing on their pivot at the bottom middle.
  std::vector<FrameRect> frames;
  for (int i = 0; i < 4; ++i) frames.push_back({static_cast<std::uint16_t>(20 * i), 0, 20, 30, -10, -30});
  // No quad hook is set, so the stone goes to the real renderer. The hooks point at locals of this
  // test, so no grave may be drawn once its body has ended.
  grave::GraveDrawHooks hooks;
  hooks.stone_frames = [&frames] { return &frames; };
  hooks.stone_texture = &stone;
  grave::set_grave_draw_hooks(hooks);
  notify(1, 12, 13, 100000);

  const sf::Image shot = shot_drawing(-50, -50, [this] {
    grave::draw_grave_markers_at_tile(game, 12, 13, 400, 300, -50, -50);
  });
  // The anchor is (400, 306): the stone covers x 390..409 and y 276..305.
  for (const auto& [x, y] : {std::pair{400, 300}, {391, 277}, {408, 304}}) {
    EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, x, y), sf::Color::White, 8)) << x << "," << y;
  }
  // Two or three pixels outside each edge. Together with the points inside, this catches a stone
  // that is shifted, mirrored about its pivot or scaled.
  for (const auto& [x, y] : {std::pair{400, 308}, {388, 290}, {411, 290}, {400, 273}}) {
    EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, x, y), sf::Color::Black, 8)) << x << "," << y;
  }
}

TEST_F(GraveMarkersGl, EqualLooksShareOneFaceAndTheCacheStaysBounded) {
  const grave::SheetImage body = white_sheet(14, 30, -40);
  // Sheet 200 is the one sheet available; the face must still be made when the source returns null
  // for the others.
  grave::set_portrait_sheet_source([&body](int n) { return n == 200 ? &body : nullptr; });
  grave::GraveMarker a;
  a.id = 1;
  a.hair_colour = 3;
  // The copy differs in its id alone, so the shared texture below shows that the id is no part of
  // the cache key.
  grave::GraveMarker b = a;
  b.id = 2;
  const sf::Texture* face = grave::grave_portrait_texture(game, a, 1);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getSize(), sf::Vector2u(grave::kPortraitWidth, grave::kPortraitHeight));
  EXPECT_TRUE(face->isSmooth());
  EXPECT_EQ(grave::grave_portrait_texture(game, b, 1), face);
  EXPECT_NE(grave::grave_portrait_texture(game, b, 2), face) << "another stage, another face";
  EXPECT_EQ(grave::grave_portrait_cache_size(), 2u);

  // The server picks the looks: 2^24 keys, 64 textures kept, the least
  // recently used out.
  for (int colour = 1; colour <= 70; ++colour) {
    grave::GraveMarker other = a;
    other.hair_colour = static_cast<std::uint8_t>(100 + colour);
    ASSERT_NE(grave::grave_portrait_texture(game, other, 0), nullptr);
    // Asking for this face each round keeps it recently used. Two faces are cached before the
    // loop, so 62 new colours fill the 64 places; the 63rd pushes out the stage 2 face, which
    // nobody has asked for since.
    EXPECT_EQ(grave::grave_portrait_texture(game, a, 1), face) << "kept while in use";
  }
  // 72 different faces were asked for, so the cache must be exactly full: a smaller count would
  // mean that it drops faces too early.
  EXPECT_EQ(grave::grave_portrait_cache_size(), grave::kPortraitCacheLimit);
}

}  // namespace
