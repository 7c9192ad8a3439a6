// The fishing line and the rod on a real renderer (Xvfb), read back at the
// pixels their geometry names: the line's opaque core along its curve, the
// rod turned about its grip, and the idle rod leaning 26 degrees to the
// facing side.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/assets/sfml_sprite.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/character/fishing_line.h"
#include "client/effects/character/fishing_scene.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/items/item.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::SFMLRenderer;

const sf::Color kRod(200, 40, 40);
constexpr int kRodItem = 77;

// Compares red, green and blue one by one and leaves alpha out. The channels are promoted to int
// before the subtraction, so a darker first colour gives a negative difference rather than a
// wrapped one.
bool near(sf::Color a, sf::Color b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(FishingLineGl, TheCoreLiesAlongTheCurveAndNowhereElse) {
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(100, 60));
  struct Case {
    float sag;
    int on_y;
    int off_y;
  };
  // Both ends sit at y 20 and the probe column x 50 is midway between them, where the full sag
  // shows. With sag 0 the core is at y 20; with sag 10 it is at y 30, and the straight chord at y
  // 20 must then be black.
  for (const Case& c : {Case{0.0f, 20, 26}, Case{10.0f, 30, 20}}) {
    SCOPED_TRACE(c.sag);
    target.clear(sf::Color::Black);
    fishing::draw_line(target, {10, 20}, {90, 20}, c.sag, 1.0f, fishing::scene_transforms{}, 0.0f, 1.0f);
    // SFML finishes a render texture in display(), so the pixels may be copied only after it.
    target.display();
    const sf::Image image = target.getTexture().copyToImage();
    const auto at = [&](int x, int y) { return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); };
    // The tolerance is widened to 40 because the core is thin and the pixel may pick up some of
    // the soft edge beside it.
    EXPECT_TRUE(near(at(50, c.on_y), sf::Color(242, 230, 179), 40))
        << int(at(50, c.on_y).r) << "," << int(at(50, c.on_y).g) << "," << int(at(50, c.on_y).b);
    EXPECT_EQ(at(50, c.off_y), sf::Color::Black);
    // x 5 lies left of the start at x 10, so this catches a line that runs past its end.
    EXPECT_EQ(at(5, c.on_y), sf::Color::Black);
  }
}

// Gives each test a live renderer, a rod sprite built from a drawn picture, and an item 77 that
// counts as a rod. The tests draw into the renderer's target, copy it with frame() and look at the
// pixel that middle() computes from the pose.
class FishingRodGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The renderer comes first because the sprite made further down is constructed with its raw
    // pointer.
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    // A 58 x 82 rod picture, red from the grip (10, 79) to the tip (48, 3).
    sf::Image image;
    image.create(58, 82, sf::Color::Transparent);
    // Each of the 77 steps goes up one row and drifts right in proportion. Step 38 gives x 10 + 38
    // * 38 / 76 = 29 and y 79 - 38 = 41, which is the pixel middle() asks for.
    for (int i = 0; i <= 76; ++i) {
      const int x = 10 + (38 * i) / 76;
      const int y = 79 - i;
      // Three pixels of width keep the probe on red when turning and rounding shift it by a
      // fraction of a pixel.
      for (int dx = -1; dx <= 1; ++dx) image.setPixel(static_cast<unsigned>(x + dx), static_cast<unsigned>(y), kRod);
    }
    const std::filesystem::path png = dir_.path() / "rod.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sprite;
    sprite.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    sprite.rects.push_back({0, 0, 58, 82, 0, 0});
    const std::filesystem::path archive = dir_.path() / "rod.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    game_.sprites.set(fishing::kRodSprite,
                      new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false));
    // The table is indexed by item id, so it must be larger than 77 before the rod is stored.
    game_.item_table.resize(7000);
    auto rod = std::make_unique<CItem>();
    rod->id = kRodItem;
    // Kind 10 is what makes the item show as a rod; a test below sets it to 1 and expects nothing
    // drawn.
    rod->item_kind = 10;
    game_.item_table[kRodItem] = std::move(rod);
  }
  // The order matters: the sprites were built with the renderer's pointer, so they go before it.
  // Left to the destructors, renderer_ would die first, because it is declared after game_.
  void TearDown() override {
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // Returns a copy of the pixels, so clearing and drawing again later does not alter an image
  // already taken.
  sf::Image frame() {
    sf::RenderTexture* back = renderer_->back_buffer();
    back->display();
    return back->getTexture().copyToImage();
  }
  // The rod's middle, image pixel (29, 41), on screen.
  static sf::Vector2u middle(const fishing::hand_rod& rod) {
    const fishing::point p = fishing::rod_point(rod.grip.x, rod.grip.y, rod.mirror, rod.angle, 29.0f, 41.0f);
    return {static_cast<unsigned>(std::lround(p.x)), static_cast<unsigned>(std::lround(p.y))};
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TempDir dir_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
};

TEST_F(FishingRodGl, TheIdleRodLeansToTheFacingSide) {
  // Direction 3 holds the rod unmirrored and direction 7 mirrored, so one loop covers both sides.
  for (const int direction : {3, 7}) {
    SCOPED_TRACE(direction);
    renderer_->current_target()->clear(sf::Color::Black);
    const FishingLineBody body{300, 200, 340, 280};
    fishing::draw_rod_in_hand(game_, 5, kRodItem, direction, body);
    const sf::Image image = frame();
    const fishing::hand_rod rod = fishing::rod_in_hand_pose(body.left, body.top, body.right, body.bottom, direction);
    const sf::Vector2u mid = middle(rod);
    // For direction 3 the body's centre is x 320 and the grip nine pixels left of it, at 311. The
    // middle is 19 right of and 38 above the grip in the picture; turned by 26 degrees it lies
    // about 33.7 to the right, so mid.x is 345 and the mirrored probe is 2 * 311 - 345 = 277.
    EXPECT_TRUE(near(image.getPixel(mid.x, mid.y), kRod)) << mid.x << "," << mid.y;
    // The other side of the grip stays clear: the mirror image of the middle.
    const auto other = static_cast<unsigned>(2 * std::lround(rod.grip.x) - static_cast<long>(mid.x));
    EXPECT_EQ(image.getPixel(other, mid.y), sf::Color::Black);
  }
}

TEST_F(FishingRodGl, NothingShowsWhileTheAnglerHasACastOrARecentPose) {
  const FishingLineBody body{300, 200, 340, 280};
  // Indexing the table creates the entry for angler 5, the same id the draw call below passes, so
  // the idle rod has to give way to the cast.
  fishing::state_table()[5].state = 1;
  renderer_->current_target()->clear(sf::Color::Black);
  fishing::draw_rod_in_hand(game_, 5, kRodItem, 3, body);
  sf::Image image = frame();
  // The pose depends on the body and direction alone, so this one probe point serves all three
  // draws of the test.
  const sf::Vector2u mid = middle(fishing::rod_in_hand_pose(300, 200, 340, 280, 3));
  EXPECT_EQ(image.getPixel(mid.x, mid.y), sf::Color::Black);
  // Without this the cast entry would still hide the rod, and the next check would pass whatever
  // the item's kind.
  fishing::reset_tables();
  // A weapon of another kind holds no rod either.
  game_.item_table[kRodItem]->item_kind = 1;
  renderer_->current_target()->clear(sf::Color::Black);
  fishing::draw_rod_in_hand(game_, 5, kRodItem, 3, body);
  image = frame();
  EXPECT_EQ(image.getPixel(mid.x, mid.y), sf::Color::Black);
  // Back to a rod: it shows again, so the two refusals above were the rules.
  game_.item_table[kRodItem]->item_kind = 10;
  renderer_->current_target()->clear(sf::Color::Black);
  fishing::draw_rod_in_hand(game_, 5, kRodItem, 3, body);
  image = frame();
  EXPECT_TRUE(near(image.getPixel(mid.x, mid.y), kRod));
}

}  // namespace
