// The animated ground under a real OpenGL context (Xvfb): each effect
// compiles, animates a sheet where its mask is set and leaves the rest as
// the plain draw; masks arrive after a few frames; failures log once and
// leave the ground plain.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "client/effects/shaders/ground_effects.h"
#include "client/effects/shaders/shader_clock.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/effects/world_fx/effect_clock.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"

namespace {

namespace client = qm::client;
using Clock = std::chrono::steady_clock;

// With 32-pixel tiles the left tile column is x 0 to 31 and the right one x 32 to 63. The sheets,
// the render target and the pixel counts all use this side, so they stay the same size.
constexpr unsigned kSide = 64;  // two tiles each way
const sf::Color kBackground(20, 20, 20, 255);
const sf::Color kGrey(128, 128, 128, 255);
const sf::Color kBlack(0, 0, 0, 255);

// The time both effect clocks read during a test. It stands still until a test moves it, so two
// frames differ by animation only after an explicit step.
Clock::time_point g_now;

// A sheet whose left tile column shows `left` (with a faint pattern, so
// shifted samples can tell pixels apart) and whose right column shows `right`.
sf::Image halves(sf::Color left, sf::Color right, bool on_left = true) {
  sf::Image image;
  // The whole image starts in `right`; the loop then overwrites one half, so the other needs no
  // pass of its own.
  image.create(kSide, kSide, right);
  for (unsigned y = 0; y < kSide; ++y) {
    for (unsigned x = 0; x < kSide / 2; ++x) {
      sf::Color c = left;
      // Adds 0 to 4 to green: at x 3, y 2 it is (21 + 6) % 5 = 2. The cast would wrap for a green
      // above 251, so callers keep theirs lower.
      c.g = static_cast<sf::Uint8>(c.g + ((x * 7 + y * 3) % 5));
      // With `on_left` false the column is mirrored: x 0 lands on 63 and x 31 on 32. The `left`
      // colour then fills the right half and `right` stays on the left.
      image.setPixel(on_left ? x : kSide - 1 - x, y, c);
    }
  }
  return image;
}

sf::VertexArray sheet_quad() {
  sf::VertexArray v(sf::Triangles);
  const float s = static_cast<float>(kSide);
  const sf::Vector2f corner[6] = {{0, 0}, {s, 0}, {s, s}, {0, 0}, {s, s}, {0, s}};
  // Each corner's position is also its texture coordinate, in pixels, so one texel covers one
  // target pixel and plain and animated draws can be compared pixel by pixel.
  for (const sf::Vector2f& p : corner) v.append(sf::Vertex(p, sf::Color::White, p));
  return v;
}

using Draw = std::function<bool(sf::RenderTarget&, const sf::VertexArray&, const sf::Texture&)>;

class TerrainShadersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the two sources are installed, so neither clock can read a time left over from an
    // earlier test.
    g_now = Clock::time_point{} + std::chrono::hours(1);
    qm::shared::effects::set_effect_clock_source([] { return g_now; });
    client::shader_clock::set_source_for_test([] { return g_now; });
    ASSERT_TRUE(target.create(kSide, kSide));
  }
  void TearDown() override {
    // An empty function takes the place of the lambda, so later tests do not go on reading
    // `g_now`.
    qm::shared::effects::set_effect_clock_source({});
    client::shader_clock::set_source_for_test({});
  }

  // Draws the sheet with ordinary alpha blending and no shader, as the reference for `changed`. It
  // overwrites the shared target, but returns a copy, so images taken earlier stay valid.
  sf::Image plain(const sf::Texture& sheet) {
    target.clear(kBackground);
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = &sheet;
    target.draw(sheet_quad(), states);
    target.display();
    return target.getTexture().copyToImage();
  }
  // One frame of the effect; the image is left empty when it did not draw.
  bool frame(const Draw& draw, const sf::Texture& sheet, sf::Image* out = nullptr) {
    target.clear(kBackground);
    const bool drew = draw(target, sheet_quad(), sheet);
    target.display();
    // The copy comes after `display()`, which finishes the render texture. It is made whatever
    // `draw` returned, so callers must go by the return value and not by the image.
    if (out != nullptr) *out = target.getTexture().copyToImage();
    return drew;
  }
  // Frames until the effect draws (its mask job finished) or two seconds pass.
  bool until_drawn(const Draw& draw, const sf::Texture& sheet, sf::Image* out) {
    // This deadline uses the real clock, not `g_now`. The test clock stands still here, so a limit
    // measured on it would never run out.
    const auto give_up = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < give_up) {
      if (frame(draw, sheet, out)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Declared before `target`, so it is built first and destroyed last, after the render texture is
  // gone.
  qm::test::FreshStatics fresh;
  sf::RenderTexture target;
};

// Pixels differing from the plain draw, in the left and right tile columns.
struct Changed {
  int left = 0;
  int right = 0;
};
// Both images must be at least 64 by 64, because `getPixel` does not check its coordinates.
// Colours are compared exactly, alpha included, so a difference of one step in one channel counts.
Changed changed(const sf::Image& a, const sf::Image& b) {
  Changed c;
  for (unsigned y = 0; y < kSide; ++y) {
    for (unsigned x = 0; x < kSide; ++x) {
      if (a.getPixel(x, y) != b.getPixel(x, y)) ++(x < kSide / 2 ? c.left : c.right);
    }
  }
  return c;
}

Draw canal = [](sf::RenderTarget& t, const sf::VertexArray& v, const sf::Texture& s) {
  return client::canal_effect::draw(t, v, s, 40, 24);
};
Draw ice = [](sf::RenderTarget& t, const sf::VertexArray& v, const sf::Texture& s) {
  return client::ice_effect::draw(t, v, s, 40, 24);
};
Draw lava = [](sf::RenderTarget& t, const sf::VertexArray& v, const sf::Texture& s) {
  return client::lava_effect::draw(t, v, s, 40, 24);
};
// The sheet is its own reference, as sheet 19 is.
Draw water_self = [](sf::RenderTarget& t, const sf::VertexArray& v, const sf::Texture& s) {
  return client::water_effect::draw(t, v, s, s, 40, 24);
};

// Left column: the member's kind of ground; right column: ground it leaves alone.
TEST_F(TerrainShadersGl, EachEffectAnimatesItsMaskAndLeavesTheRestPlain) {
  const struct {
    const char* name;
    Draw draw;
    sf::Color ground;
    sf::Color other;
    bool first_frame_plain;
  } cases[] = {
      {"canal", canal, sf::Color(40, 90, 200), kGrey, true},
      {"ice", ice, sf::Color(150, 200, 250), kGrey, true},
      {"lava", lava, sf::Color(220, 30, 10), kGrey, false},
      {"water", water_self, sf::Color(40, 110, 170), kBlack, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(halves(c.ground, c.other)));
    const sf::Image still = plain(sheet);
    sf::Image drawn;
    // Nothing is asserted about lava's first frame here; the lava tests below expect it to draw at
    // once, with no wait.
    if (c.first_frame_plain) {
      EXPECT_FALSE(frame(c.draw, sheet)) << "the mask job has only started";
    }
    ASSERT_TRUE(until_drawn(c.draw, sheet, &drawn));
    const Changed diff = changed(drawn, still);
    // 64 * 64 / 8 is 512, a quarter of the left column's 2048 pixels. The bound leaves room for
    // pixels whose shifted sample happens to give the same colour.
    EXPECT_GT(diff.left, static_cast<int>(kSide * kSide / 8)) << "the masked half animates";
    EXPECT_EQ(diff.right, 0) << "where the mask is 0 the draw is the plain one";

    g_now += std::chrono::milliseconds(2500);
    sf::Image later;
    // A single frame must be enough: the mask for this sheet is already in place, and only the
    // time has changed.
    ASSERT_TRUE(frame(c.draw, sheet, &later));
    EXPECT_GT(changed(later, drawn).left, 0) << "time moves the animation";
    EXPECT_EQ(changed(later, drawn).right, 0);
  }
}

TEST_F(TerrainShadersGl, WaterMatchesOtherSheetsAgainstTheReference) {
  sf::Texture reference;
  ASSERT_TRUE(reference.loadFromImage(halves(sf::Color(40, 110, 170), kBlack)));
  // The left half repeats the reference pixel for pixel, pattern included, while the right half is
  // red where the reference is black. Only the left tiles have a counterpart to match.
  sf::Image other_image = halves(sf::Color(40, 110, 170), sf::Color(200, 60, 60));
  sf::Texture other;
  ASSERT_TRUE(other.loadFromImage(other_image));
  // The lambda holds `reference` by reference, so the texture has to outlive every call made
  // through `water`.
  const Draw water = [&reference](sf::RenderTarget& t, const sf::VertexArray& v, const sf::Texture& s) {
    return client::water_effect::draw(t, v, s, reference, 0, 0);
  };
  const sf::Image still = plain(other);
  EXPECT_FALSE(frame(water, other));
  sf::Image drawn;
  ASSERT_TRUE(until_drawn(water, other, &drawn));
  const Changed diff = changed(drawn, still);
  EXPECT_GT(diff.left, 0) << "tiles like the reference's water animate";
  EXPECT_EQ(diff.right, 0) << "tiles unlike any reference tile stay plain";
}

TEST_F(TerrainShadersGl, LavaOnAnEmptySheetGoesOffForGood) {
  qm::test::LogCapture log;
  // Never loaded, so its size is 0 by 0 and no mask can be built from it.
  sf::Texture empty;
  sf::Texture good;
  ASSERT_TRUE(good.loadFromImage(halves(sf::Color(220, 30, 10), kGrey)));
  EXPECT_FALSE(frame(lava, empty));
  for (int i = 0; i < 3; ++i) {
    // The same kind of sheet draws on its first frame in other tests, so a refusal here comes from
    // the earlier failure and not from the sheet.
    EXPECT_FALSE(frame(lava, good)) << "lava stays still for the rest of the run";
    EXPECT_FALSE(frame(lava, empty));
  }
  // Seven frames were tried, one before the loop and six in it, yet the line may appear only once.
  EXPECT_EQ(log.count("[Lava] no se pudo armar la mascara: la lava queda quieta"), 1u);
}

// The lava keeps one mask: each change of sheet rebuilds it for that sheet.
TEST_F(TerrainShadersGl, TwoLavaSheetsDrawnAlternatelyEachGetTheirOwnMask) {
  sf::Texture on_left;
  sf::Texture on_right;
  ASSERT_TRUE(on_left.loadFromImage(halves(sf::Color(220, 30, 10), kGrey, true)));
  ASSERT_TRUE(on_right.loadFromImage(halves(sf::Color(220, 30, 10), kGrey, false)));
  const sf::Image still_left = plain(on_left);
  const sf::Image still_right = plain(on_right);
  // The second round returns to a sheet whose mask has since been replaced, which catches a mask
  // that is built once and then reused for the wrong sheet.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    sf::Image drawn;
    // Uses `frame` and not `until_drawn`: after a change of sheet the new mask must be ready
    // within the same call.
    ASSERT_TRUE(frame(lava, on_left, &drawn));
    Changed diff = changed(drawn, still_left);
    EXPECT_GT(diff.left, 0);
    EXPECT_EQ(diff.right, 0);
    ASSERT_TRUE(frame(lava, on_right, &drawn));
    diff = changed(drawn, still_right);
    EXPECT_EQ(diff.left, 0);
    EXPECT_GT(diff.right, 0);
  }
}

// Lava is opaque where its mask is at least half on, even over a clear sheet.
TEST_F(TerrainShadersGl, LavaIsOpaqueWhereItsMaskIsOn) {
  // Alpha 0 makes the left half invisible to ordinary blending, so whatever shows there must come
  // from the effect.
  sf::Image image = halves(sf::Color(220, 30, 10, 0), kGrey);
  sf::Texture sheet;
  ASSERT_TRUE(sheet.loadFromImage(image));
  sf::Image drawn;
  ASSERT_TRUE(frame(lava, sheet, &drawn));
  const sf::Image still = plain(sheet);
  // At (8, 8) the pattern adds (56 + 24) % 5 = 0, so the texel is exactly (220, 30, 10, 0) and
  // blending leaves the cleared background unchanged.
  EXPECT_EQ(still.getPixel(8, 8), kBackground) << "the clear pixel alone shows the background";
  EXPECT_NE(drawn.getPixel(8, 8), kBackground);
  EXPECT_EQ(drawn.getPixel(8, 8).a, 255);
}

TEST_F(TerrainShadersGl, WithoutShadersEachEffectLogsOnceAndTheGroundStaysPlain) {
  const struct {
    client::shader_gate::Forced forced;
    const char* canal_line;
    const char* ice_line;
    const char* lava_line;
    const char* water_line;
  } cases[] = {
      {client::shader_gate::Forced::no_support,
       "[Canal] la GPU no tiene shaders: los canales quedan quietos",
       "[Ice] la GPU no tiene shaders: el hielo queda quieto",
       "[Lava] la GPU no tiene shaders: la lava queda quieta",
       "[Water] la GPU no tiene shaders: el agua queda quieta"},
      {client::shader_gate::Forced::compile_error,
       "[Canal] el shader no compilo: los canales quedan quietos",
       "[Ice] el shader no compilo: el hielo queda quieto",
       "[Lava] el shader no compilo: la lava queda quieta",
       "[Water] el shader no compilo: el agua queda quieta"},
  };
  for (const auto& c : cases) {
    // A new one for each case: an effect that has failed stays off and silent, so without fresh
    // statics the second case would never log its own lines.
    qm::test::FreshStatics again;
    qm::test::LogCapture log;
    // Must come before the first draw of the case, so that each effect meets the forced failure on
    // its first try.
    client::shader_gate::force_for_test(c.forced);
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(halves(sf::Color(40, 90, 200), kGrey)));
    // Three rounds of four effects make twelve refused frames, against which each line is expected
    // once.
    for (int i = 0; i < 3; ++i) {
      for (const Draw& draw : {canal, ice, lava, water_self}) EXPECT_FALSE(frame(draw, sheet));
    }
    for (const char* line : {c.canal_line, c.ice_line, c.lava_line, c.water_line}) {
      EXPECT_EQ(log.count(line), 1u) << line;
    }
  }
}

}  // namespace
