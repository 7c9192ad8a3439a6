// Guild marks with textures (Xvfb): a stored mark's size and pixels, drawn
// unsmoothed at scale 1 and 2, on a target and through the renderer,
// replaced by a later store, and let go least recently used first.
#include "client/world/notify/guild_mark_cache.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <functional>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "tests/client/world/notify/guild_mark_images.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

// Any pixel that differs from this colour counts as drawn, so test pictures must not contain it.
const sf::Color kBackground(10, 20, 30, 255);

// Opaque, so drawn pixels compare exactly.
sf::Color opaque_pixel(unsigned x, unsigned y) {
  sf::Color c = qm::test::mark_pixel(x, y);
  c.a = 255;
  return c;
}

// The pixel colours depend on the position, so a shifted, swapped or blended pixel shows up in a
// comparison.
sf::Image opaque_image(unsigned w, unsigned h) {
  sf::Image image;
  image.create(w, h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) image.setPixel(x, y, opaque_pixel(x, y));
  return image;
}

// Inclusive bounds that start inside out. If nothing was drawn, the width is -1 - 100000 + 1 =
// -100000, which no expected size can match.
struct Box {
  int left = 100000, top = 100000, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Widens the box by every pixel that is not background. A stray pixel anywhere on the target
// therefore shifts an edge, which lets the tests detect drawing in the wrong place.
Box drawn_box(const sf::Image& image) {
  Box box;
  const sf::Vector2u size = image.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      if (image.getPixel(x, y) == kBackground) continue;
      box.left = std::min(box.left, static_cast<int>(x));
      box.top = std::min(box.top, static_cast<int>(y));
      box.right = std::max(box.right, static_cast<int>(x));
      box.bottom = std::max(box.bottom, static_cast<int>(y));
    }
  }
  return box;
}

// A picture is encoded to file bytes, stored in the cache under a guild name, drawn on an
// off-screen target and read back for comparison. The cache is the process-wide instance, so its
// marks are shared by everything that runs in a test.
class GuildMarkGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view and projection are global state, and a leftover transform would move or scale what
    // is drawn.
    render::view_projection_state() = render::ViewProjectionState{};
    ASSERT_TRUE(target.create(128, 96));
    target.clear(kBackground);
  }
  // The assertion leaves only this helper, not the calling test. The length is narrowed to 16
  // bits, so an encoded picture has to stay below 65536 bytes.
  void store(const std::string& name, const sf::Image& image) {
    const auto bytes = qm::test::encoded(image);
    ASSERT_FALSE(bytes.empty());
    cache.store(name, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  }
  sf::Image read() {
    // SFML updates the texture of a render target only on display(), so copying without it could
    // return an older picture.
    target.display();
    return target.getTexture().copyToImage();
  }

  qm::test::FreshStatics fresh;
  GuildMarkCache& cache = GuildMarkCache::instance();
  sf::RenderTexture target;
};

TEST_F(GuildMarkGl, StoredMarkIs19By15) {
  // An exact fit, a clean double, a single pixel and a wide, flat picture all have to end up at
  // the same size.
  const sf::Vector2u sizes[] = {{19, 15}, {38, 30}, {1, 1}, {200, 7}};
  for (const auto& s : sizes) {
    const std::string name = "G" + std::to_string(s.x) + "x" + std::to_string(s.y);
    store(name, opaque_image(s.x, s.y));
    ASSERT_TRUE(cache.has(name)) << name;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(cache.get_info(name, w, h));
    EXPECT_EQ(w, 19);
    EXPECT_EQ(h, 15);
  }
}

// Scale 2 covers 38 x 30 pixels, each mark pixel a sharp 2 x 2 block.
TEST_F(GuildMarkGl, DrawnUnsmoothedAtItsScale) {
  // At 38 x 30 every second source pixel is kept, so mark pixel (j, i) has the colour of source
  // pixel (2j, 2i).
  store("Ash", opaque_image(38, 30));
  const struct {
    float scale;
    int width, height;
  } cases[] = {{1.0f, 19, 15}, {2.0f, 38, 30}};
  for (const auto& c : cases) {
    target.clear(kBackground);
    cache.draw_to_target(target, "Ash", 10, 20, c.scale);
    const sf::Image image = read();
    const Box box = drawn_box(image);
    EXPECT_EQ(box.left, 10) << c.scale;
    EXPECT_EQ(box.top, 20) << c.scale;
    EXPECT_EQ(box.width(), c.width) << c.scale;
    EXPECT_EQ(box.height(), c.height) << c.scale;
    const int k = static_cast<int>(c.scale);
    for (int i = 0; i < 15; ++i) {
      for (int j = 0; j < 19; ++j) {
        // d walks the k by k block of one mark pixel, column first. At scale 2, mark pixel (3, 1)
        // covers x 16 to 17 and y 22 to 23, and all four must have the colour of source pixel (6,
        // 2); smoothing would mix in the neighbours.
        for (int d = 0; d < k * k; ++d) {
          const auto x = static_cast<unsigned>(10 + j * k + d % k);
          const auto y = static_cast<unsigned>(20 + i * k + d / k);
          ASSERT_EQ(image.getPixel(x, y), opaque_pixel(2 * j, 2 * i))
              << "scale " << c.scale << " mark pixel " << j << "," << i;
        }
      }
    }
  }
}

TEST_F(GuildMarkGl, LaterStoreReplacesAndJunkKeepsTheMark) {
  sf::Image red;
  red.create(1, 1, sf::Color::Red);
  sf::Image blue;
  blue.create(5, 5, sf::Color::Blue);
  store("Ash", red);
  const std::vector<std::uint8_t> junk(64, 0x5A);
  // Bytes that do not decode must not evict the good mark, so the draw that follows still shows
  // red.
  cache.store("Ash", junk.data(), static_cast<std::uint16_t>(junk.size()));
  cache.draw_to_target(target, "Ash", 0, 0, 1.0f);
  // The far corner shows that the single source pixel was spread over the whole 19 x 15 mark.
  EXPECT_EQ(read().getPixel(18, 14), sf::Color::Red);
  store("Ash", blue);
  cache.draw_to_target(target, "Ash", 0, 0, 1.0f);
  EXPECT_EQ(read().getPixel(0, 0), sf::Color::Blue);
  EXPECT_EQ(read().getPixel(18, 14), sf::Color::Blue);
  EXPECT_FALSE(cache.was_requested("Ash"));
}

// Draws through the renderer interface, which must use whichever target was pushed last. An
// unknown name has to draw nothing: anything at 0, 0 would pull the box away from 30, 40.
TEST_F(GuildMarkGl, DrawnOnTheRenderersCurrentTarget) {
  ASSERT_TRUE(render::create_renderer(0));
  render::SFMLRenderer* renderer = render::sfml_renderer();
  ASSERT_TRUE(renderer->create_render_textures());
  store("Ash", opaque_image(19, 15));
  renderer->push_render_target(&target);
  cache.draw(render::get_renderer(), "Ash", 30, 40, 2.0f);
  cache.draw(render::get_renderer(), "Nobody", 0, 0, 2.0f);
  renderer->pop_render_target();
  const Box box = drawn_box(read());
  EXPECT_EQ(box.left, 30);
  EXPECT_EQ(box.top, 40);
  EXPECT_EQ(box.width(), 38);
  EXPECT_EQ(box.height(), 30);
  render::destroy_renderer();
}

// Past the bound the least recently used mark goes with its texture; every
// way a drawer looks a mark up, and a fresh store, counts as a use.
TEST_F(GuildMarkGl, PastTheBoundTheLeastRecentlyUsedMarkGoes) {
  ASSERT_TRUE(render::create_renderer(0));
  render::SFMLRenderer* renderer = render::sfml_renderer();
  ASSERT_TRUE(renderer->create_render_textures());
  const auto bytes = qm::test::encoded(opaque_image(19, 15));
  ASSERT_FALSE(bytes.empty());
  // Encoding once and storing the same bytes under many names keeps filling the cache cheap; only
  // the names matter here.
  const auto put = [&](const std::string& name) {
    cache.store(name, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  };
  // use is applied to the oldest mark, and kept says whether that should save it from being
  // dropped.
  struct Case {
    const char* how;
    std::function<void(const std::string&)> use;
    bool kept;
  };
  const Case cases[] = {
      {"not used", [](const std::string&) {}, false},
      {"has", [&](const std::string& n) { cache.has(n); }, true},
      {"get_info",
       [&](const std::string& n) {
         int w = 19;
         int h = 15;
         cache.get_info(n, w, h);
       },
       true},
      {"draw_to_target", [&](const std::string& n) { cache.draw_to_target(target, n, 0, 0, 1.0f); },
       true},
      {"draw",
       [&](const std::string& n) {
         renderer->push_render_target(&target);
         cache.draw(render::get_renderer(), n, 0, 0, 1.0f);
         renderer->pop_render_target();
       },
       true},
      {"stored again", put, true},
  };
  constexpr std::size_t kBound = GuildMarkCache::kMaxMarks;
  for (const Case& c : cases) {
    // Marks left from the previous case would change which one is oldest.
    cache.clear();
    // Stored in order, so G0 is the least recently used and G1 comes next. The cache is now
    // exactly full.
    for (std::size_t i = 0; i < kBound; ++i) put("G" + std::to_string(i));
    c.use("G0");
    // One mark past the bound forces a single one out: G0 if it was not used, otherwise G1.
    put("New");
    EXPECT_EQ(cache.size(), kBound) << c.how;
    // has() counts as a use too, but nothing is stored after these checks, so they cannot change
    // which mark was dropped.
    EXPECT_TRUE(cache.has("New")) << c.how;
    EXPECT_EQ(cache.has("G0"), c.kept) << c.how;
    EXPECT_EQ(cache.has("G1"), !c.kept) << c.how << ": the oldest unused mark goes instead";
  }
  render::destroy_renderer();
}

}  // namespace
