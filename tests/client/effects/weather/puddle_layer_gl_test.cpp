// The puddle layer under a real OpenGL context (Xvfb): the atlas texture it
// makes, what one flat frame leaves on the renderer's target, and the 3D batch.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <memory>
#include <vector>

#include "client/render/sfml_renderer.h"
#include "tests/client/effects/weather/puddle_fixture.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/switch_state.h"

namespace {

namespace render = qm::shared::render;

// Sets the level straight to 1 under heavy rain, so a single draw call shows puddles without
// simulating 25 seconds of frames.
class PuddleLayerGl : public qm::test::PuddleTest {
 protected:
  // The base set-up runs first because it resets the statics. The level is written last, since a
  // reset after it would dry the ground again.
  void SetUp() override {
    PuddleTest::SetUp();
    renderer = std::make_unique<render::SFMLRenderer>();
    ASSERT_TRUE(target.create(800, 600));
    target.clear(sf::Color(0, 0, 0, 255));
    renderer->push_render_target(&target);
    game.renderer = renderer.get();
    rain(3);
    centre_camera();
    layer().level = 1.0f;
  }
  // The game's pointer is cleared before the renderer goes. The renderer is released here because
  // target is declared after it and would otherwise be destroyed first, while still pushed.
  void TearDown() override {
    game.renderer = nullptr;
    renderer.reset();
    PuddleTest::TearDown();
  }

  std::unique_ptr<render::SFMLRenderer> renderer;
  sf::RenderTexture target;
};

TEST_F(PuddleLayerGl, AFlatFrameBlendsTheWaterColourInsideEachPuddleOnly) {
  draw_puddle_layer(&game);
  ASSERT_TRUE(layer().atlas_ok);
  ASSERT_FALSE(layer().draw_list.empty());
  target.display();
  const sf::Image image = target.getTexture().copyToImage();

  // (52, 82, 124) at a quarter alpha over black.
  const sf::Color water(13, 21, 31, 255);
  // Two steps of tolerance a channel absorb the rounding of the blend: 82 at alpha 64 of 255 gives
  // 20.6, for instance.
  auto near_colour = [](const sf::Color& got, const sf::Color& want) {
    return std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
           std::abs(got.b - want.b) <= 2;
  };
  int centres = 0;
  // Items hold world pixels, so the camera is subtracted to reach the target's. Listed puddles may
  // have their middle off the screen because of the margin, and those cannot be read back.
  for (const PuddleDrawItem& item : layer().draw_list) {
    const float sx = item.x - static_cast<float>(game.camera.x);
    const float sy = item.y - static_cast<float>(game.camera.y);
    if (sx < 1.0f || sy < 1.0f || sx > 798.0f || sy > 598.0f) continue;
    ++centres;
    EXPECT_TRUE(
        near_colour(image.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(sy)), water))
        << sx << ", " << sy;
  }
  // Without this count the loop above would pass even if it had skipped every item.
  EXPECT_GT(centres, 3);
  // Pixels outside every quad stay black.
  int checked = 0;
  // Steps of 37 and 41 give 17 rows of 20 samples, 340 in all, spread over the frame.
  for (unsigned y = 5; y < 600; y += 37) {
    for (unsigned x = 5; x < 800; x += 41) {
      bool covered = false;
      for (const PuddleDrawItem& item : layer().draw_list) {
        const float dx = static_cast<float>(x) + 0.5f - (item.x - game.camera.x);
        const float dy = static_cast<float>(y) + 0.5f - (item.y - game.camera.y);
        // The flat quad is squashed to 0.55 of its height. One extra pixel on each side keeps edge
        // rounding out of the black check.
        covered |= std::fabs(dx) <= item.half_size + 1.0f &&
                   std::fabs(dy) <= 0.55f * item.half_size + 1.0f;
      }
      if (covered) continue;
      ++checked;
      EXPECT_EQ(image.getPixel(x, y), sf::Color(0, 0, 0, 255)) << x << ", " << y;
    }
  }
  EXPECT_GT(checked, 100);
}

TEST_F(PuddleLayerGl, TheAtlasTextureHoldsThePaintedPixelsWithoutSmoothing) {
  draw_puddle_layer(&game);
  ASSERT_TRUE(layer().atlas_ok);
  ASSERT_NE(layer().atlas, nullptr);
  EXPECT_EQ(layer().atlas->getSize(), sf::Vector2u(128, 128));
  EXPECT_FALSE(layer().atlas->isSmooth());
  const sf::Image image = layer().atlas->copyToImage();
  const std::uint8_t* pixels = image.getPixelsPtr();
  EXPECT_TRUE(std::equal(pixels, pixels + 128 * 128 * 4, layer().atlas_pixels.begin()));
  // The upload clears the flag, so the texture and atlas_pixels agree until the next painting.
  EXPECT_FALSE(layer().atlas_pending);
}

TEST_F(PuddleLayerGl, In3dOneBatchOfKindSevenCarriesEveryPuddleAndKeepsItsIdUntilARebuild) {
  map3d::state().name = (true) ? "test3d" : "";
  map3d::switch_state().on = true;
  // The eye hangs 600 above (3200, 3200), which is the player's tile 100 times 32, so the placed
  // puddles lie around the point below it.
  WorldTurnView& view = world_turn_view();
  view.on = true;
  view.origin_x = 3200.0f;
  view.origin_y = 3200.0f;
  view.eye_x = 3200.0f;
  view.eye_y = 3200.0f;
  view.eye_height = 600.0f;
  draw_puddle_layer(&game);
  ASSERT_FALSE(layer().draw_list.empty());
  const std::vector<map3d::world_entry>& queue = map3d::world_queue();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].kind, 7);
  EXPECT_EQ(queue[0].texture, layer().atlas.get());
  // Each puddle is a grid of 3 x 3 cells with two triangles a cell: 9 * 2 * 3 = 54 vertices.
  EXPECT_EQ(queue[0].vertex_count, 54 * layer().draw_list.size());
  ASSERT_EQ(queue[0].range_index, 1u);
  const std::uint64_t first_id = queue[0].ranges[0].id;
  EXPECT_NE(first_id, 0u) << "the grids stay the same between rebuilds";
  target.display();
  EXPECT_EQ(target.getTexture().copyToImage().getPixel(400, 300), sf::Color(0, 0, 0, 255))
      << "nothing goes to the flat target";

  // The next frame, before the draw list is rebuilt: the same id at the
  // same place, so the queue copies nothing.
  map3d::clear_world_queue();
  // The counter runs on through the process, so later checks compare against this value and not
  // against 0.
  const std::uint64_t copied = map3d::world_queue_counters().copied_batches;
  now += 20;
  draw_puddle_layer(&game);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].ranges[0].id, first_id);
  EXPECT_EQ(map3d::world_queue_counters().copied_batches, copied);

  // A rebuild takes the next id and the vertices are copied again.
  map3d::clear_world_queue();
  // This makes 70 ms since the first draw, past the 50 ms that a draw list is kept.
  now += 50;
  draw_puddle_layer(&game);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_GT(queue[0].ranges[0].id, first_id);
  EXPECT_EQ(map3d::world_queue_counters().copied_batches, copied + 1);
}

}  // namespace
