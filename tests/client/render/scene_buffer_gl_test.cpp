// The renderer's whole-screen operations under a real OpenGL context (Xvfb):
// program passes and the death effect, the captured scene and its zoomed
// redraw, kept regions and the render scale.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cstdlib>
#include <memory>

#include "client/assets/fragment_shader.h"
#include "client/render/sfml_renderer.h"

namespace {

using namespace qm::shared::render;

constexpr RgbaColor kRed{255, 0, 0, 255};
constexpr RgbaColor kBlue{0, 0, 255, 255};

const char* const kPassThrough =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy) * gl_Color; }\n";
const char* const kInvert =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "  vec4 c = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  gl_FragColor = vec4(1.0 - c.rgb, 1.0);\n"
    "}\n";

// The 8-bit channels are promoted to int before the subtraction, so a difference can go below
// zero. The default tolerance of 2 absorbs rounding in shaders and blending: 127 matches 128, but
// 124 does not.
bool near(const sf::Color& c, int r, int g, int b, int a, int tolerance = 2) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance && std::abs(c.a - a) <= tolerance;
}

// Gives each test its own renderer with a started, empty frame. Tests draw through the renderer,
// take a copy of the picture with frame() and read it with at() in logical 800 x 600 coordinates,
// whatever the render scale.
class SceneGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    renderer->clear_kept_regions();  // the kept panes belong to the process
  }

  // display() has to come before the read, since SFML updates a render texture's picture there.
  // The result is a copy in main memory, so later drawing leaves it unchanged.
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // A logical pixel, read from the back buffer at any render scale.
  sf::Color at(const sf::Image& img, int x, int y) {
    // Picks a device pixel near the middle of the logical pixel's block, away from filtered edges:
    // at scale 2, x 400 reads column 801, at scale 3 column 1201, and at scale 1 column 400
    // itself.
    const int s = renderer->render_scale();
    return img.getPixel(static_cast<unsigned>(x * s + s / 2), static_cast<unsigned>(y * s + s / 2));
  }

  std::unique_ptr<SFMLRenderer> renderer;
};

// Reads uniforms back from a compiled program, which sf::Shader itself cannot do. The two entry
// points are looked up at run time and may be null, so a test checks both before it calls get().
struct UniformReader {
  GLint (*location)(GLuint, const char*) = nullptr;
  void (*read)(GLuint, GLint, GLfloat*) = nullptr;
  UniformReader() {
    location = reinterpret_cast<GLint (*)(GLuint, const char*)>(
        sf::Context::getFunction("glGetUniformLocation"));
    read = reinterpret_cast<void (*)(GLuint, GLint, GLfloat*)>(
        sf::Context::getFunction("glGetUniformfv"));
  }
  std::array<float, 2> get(const sf::Shader& shader, const char* name) const {
    std::array<float, 2> v{};
    const GLint at = location(shader.getNativeHandle(), name);
    // OpenGL reports an unknown or unused uniform as location -1. That fails the test here, and
    // the read is skipped, so the caller sees zeros.
    EXPECT_GE(at, 0) << name;
    if (at >= 0) read(shader.getNativeHandle(), at, v.data());
    return v;
  }
};

TEST_F(SceneGl, DeathEffectEasesItsUniformsInWithStrength) {
  sf::Shader* death = renderer->program(Program::death_post);
  if (death == nullptr) GTEST_SKIP() << "no shaders on this system";
  const UniformReader uniforms;
  ASSERT_NE(uniforms.location, nullptr);
  ASSERT_NE(uniforms.read, nullptr);
  // Each uniform moves from its neutral value towards the one asked for. At strength 0.5,
  // saturation goes from 1 halfway to 0, brightness from 1 halfway to 0.6, which is 0.8, and the
  // blur from 0 to 2 of its 4 pixels, given as a fraction of 800 and 600.
  const struct {
    float strength;
    float saturation, brightness, step_x, step_y;
  } cases[] = {
      {0.5f, 0.5f, 0.8f, 2.f / 800.f, 2.f / 600.f},
      {3.0f, 0.0f, 0.6f, 4.f / 800.f, 4.f / 600.f},  // as strength 1
  };
  for (const auto& c : cases) {
    // The uniforms are read back through raw OpenGL calls, which need a current context, so the
    // back buffer is made active between the effect and the reads.
    renderer->apply_death_effect(c.strength, 0.0f, 0.6f, 4.f);
    (void)renderer->back_buffer()->setActive(true);
    EXPECT_FLOAT_EQ(uniforms.get(*death, "saturation")[0], c.saturation) << c.strength;
    EXPECT_FLOAT_EQ(uniforms.get(*death, "brightness")[0], c.brightness) << c.strength;
    const auto step = uniforms.get(*death, "blurStep");
    EXPECT_FLOAT_EQ(step[0], c.step_x) << c.strength;
    EXPECT_FLOAT_EQ(step[1], c.step_y) << c.strength;
  }
}

TEST_F(SceneGl, DeathEffectGreysTheWholeFrameAndStrengthZeroLeavesIt) {
  if (!renderer->program_loaded(Program::death_post)) GTEST_SKIP() << "no shaders";
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  renderer->apply_death_effect(0.f, 0.f, 1.f, 0.f);
  EXPECT_TRUE(near(at(frame(), 400, 300), 255, 0, 0, 255));
  renderer->apply_death_effect(1.f, 0.f, 1.f, 0.f);
  const sf::Image img = frame();
  // Two opposite corners and the centre show that the pass reaches the whole frame. Red keeps
  // about 0.21 of its brightness as grey: 0.2126 * 255 is about 54.
  for (const auto& p : {std::array<int, 2>{0, 0}, {400, 300}, {799, 599}}) {
    EXPECT_TRUE(near(at(img, p[0], p[1]), 54, 54, 54, 255)) << p[0] << "," << p[1];  // red's luma
  }
}

TEST_F(SceneGl, ProgramPassReplacesTheFrameAndNeedsARenderer) {
  auto invert = create_fragment_shader(kInvert);
  if (invert == nullptr) GTEST_SKIP() << "no shaders";
  renderer->fill_rect(0, 0, 100, 600, &kRed);
  EXPECT_TRUE(renderer->apply_fullscreen_program(invert.get()));
  const sf::Image img = frame();
  // Red (1, 0, 0) inverts to (0, 1, 1), and the program writes alpha 1 itself.
  EXPECT_TRUE(near(at(img, 50, 300), 0, 255, 255, 255));
  EXPECT_TRUE(near(at(img, 500, 300), 255, 255, 255, 255));  // from transparent black
  EXPECT_FALSE(renderer->apply_fullscreen_program(nullptr));
  // A renderer whose render textures were never created has no frame to work on, so the pass must
  // report false even for a valid program.
  SFMLRenderer unready;
  EXPECT_FALSE(unready.apply_fullscreen_program(invert.get()));
}

TEST_F(SceneGl, ProgramPassUnderAZoomStillCoversTheWholeScreen) {
  auto pass = create_fragment_shader(kPassThrough);
  if (pass == nullptr) GTEST_SKIP() << "no shaders";
  renderer->fill_rect(0, 0, 100, 600, &kRed);
  renderer->fill_rect(100, 0, 700, 600, &kBlue);
  renderer->set_zoom(400, 300, 0.5f);
  ASSERT_TRUE(renderer->apply_fullscreen_program(pass.get()));
  const sf::Image img = frame();
  // A pass drawn through the zoomed view would have shrunk the red band to 200..250.
  EXPECT_TRUE(near(at(img, 50, 300), 255, 0, 0, 255));
  // Under the zoom, x lands at 400 + (x - 400) / 2, so a shrunk picture would show red at 220 and
  // would end at 600, leaving 790 uncovered.
  EXPECT_TRUE(near(at(img, 220, 300), 0, 0, 255, 255));
  EXPECT_TRUE(near(at(img, 790, 300), 0, 0, 255, 255));
}

TEST_F(SceneGl, ZoomedRedrawBeforeAnyCaptureDrawsNothing) {
  renderer->draw_scene_zoomed(2.f, 100.f, 100.f, 1.f);
  EXPECT_EQ(at(frame(), 400, 300).a, 0);
}

TEST_F(SceneGl, ZoomedRedrawPutsThePointAtTheCentreMagnified) {
  renderer->fill_rect(90, 90, 20, 20, &kRed);
  renderer->capture_scene();
  // The rows share one capture until the scale changes. Alpha 2 counts as 1, and alpha 0.5 gives
  // 127 from 127.5.
  const struct {
    int scale;
    float alpha;
    int want_alpha;
  } cases[] = {{1, 1.f, 255}, {1, 2.f, 255}, {1, 0.5f, 127}, {2, 1.f, 255}};
  for (const auto& c : cases) {
    renderer->set_render_scale(c.scale);
    renderer->begin_frame();
    // At another scale the square is drawn and captured again. The second begin_frame empties the
    // frame, so the pixels read below come from the zoomed redraw and not from the square itself.
    if (c.scale != 1) {
      renderer->fill_rect(90, 90, 20, 20, &kRed);
      renderer->capture_scene();
      renderer->begin_frame();
    }
    // A captured x lands at 400 + (x - 100) * 2, so the square's edges at 90 and 110 go to 380 and
    // 420. The reads below sit two to four pixels to either side of those edges.
    renderer->draw_scene_zoomed(2.f, 100.f, 100.f, c.alpha);
    const sf::Image img = frame();
    const sf::Color centre = at(img, 400, 300);
    // Blended over an empty frame, red and alpha both carry the fade.
    EXPECT_TRUE(near(centre, c.want_alpha, 0, 0, c.want_alpha)) << c.scale << " " << c.alpha;
    // The 20-pixel square is 40 pixels wide now: 380..419.
    EXPECT_EQ(at(img, 382, 300).r, c.want_alpha) << c.scale;
    EXPECT_EQ(at(img, 417, 300).r, c.want_alpha) << c.scale;
    EXPECT_EQ(at(img, 376, 300).a, 0) << c.scale;
    EXPECT_EQ(at(img, 423, 300).a, 0) << c.scale;
  }
  renderer->draw_scene_zoomed(2.f, 100.f, 100.f, 0.f);  // alpha 0: nothing, no crash
}

TEST_F(SceneGl, KeptRegionsLastUntilClearedAndVanishAfterAScaleChange) {
  renderer->fill_rect(10, 10, 50, 50, &kRed);
  renderer->keep_region(0, 0, 100, 100);
  renderer->keep_region(300, 300, 0, 10);  // nothing
  // The second round draws the same regions again without keeping them anew, which shows that
  // neither begin_frame nor drawing them uses them up.
  for (int later = 0; later < 2; ++later) {
    renderer->begin_frame();
    // The blue must vanish everywhere: kept pixels are copied, not blended, so even transparent
    // ones replace it, and the rest of the screen turns black.
    renderer->fill_rect(0, 0, 800, 600, &kBlue);
    renderer->draw_kept_regions();
    const sf::Image img = frame();
    EXPECT_TRUE(near(at(img, 20, 20), 255, 0, 0, 255)) << later;
    EXPECT_TRUE(near(at(img, 80, 80), 0, 0, 0, 0)) << later;  // kept as it was: empty
    EXPECT_TRUE(near(at(img, 400, 300), 0, 0, 0, 255)) << later;  // never kept: opaque black
  }

  renderer->clear_kept_regions();
  renderer->begin_frame();
  renderer->draw_kept_regions();
  EXPECT_TRUE(near(at(frame(), 20, 20), 0, 0, 0, 255));

  renderer->fill_rect(10, 10, 50, 50, &kRed);
  renderer->keep_region(0, 0, 100, 100);
  // After the scale change the frame stays transparent, without even the black surround. Keeping a
  // region again at the new scale, further down, makes both come back.
  renderer->set_render_scale(2);
  renderer->begin_frame();
  renderer->draw_kept_regions();
  EXPECT_EQ(at(frame(), 20, 20).a, 0);  // the kept texture no longer fits: nothing drawn

  renderer->fill_rect(10, 10, 50, 50, &kBlue);
  renderer->keep_region(0, 0, 100, 100);
  renderer->begin_frame();
  renderer->draw_kept_regions();
  const sf::Image img = frame();
  EXPECT_TRUE(near(at(img, 20, 20), 0, 0, 255, 255));
  EXPECT_TRUE(near(at(img, 400, 300), 0, 0, 0, 255));
}

TEST_F(SceneGl, RenderScaleRebuildsTheBackBufferOnlyOnAChange) {
  // Requests are held to 1..3, so 7 gives 3 and -4 gives 1. The last row must leave the scale at
  // 1, because the unchanged-scale check after the loop starts from there.
  const struct {
    std::int32_t requested;
    int scale;
  } cases[] = {{2, 2}, {7, 3}, {0, 1}, {3, 3}, {-4, 1}};
  for (const auto& c : cases) {
    renderer->set_render_scale(c.requested);
    EXPECT_EQ(renderer->render_scale(), c.scale) << c.requested;
    EXPECT_EQ(renderer->back_buffer()->getSize(),
              sf::Vector2u(800u * static_cast<unsigned>(c.scale), 600u * static_cast<unsigned>(c.scale)))
        << c.requested;
    EXPECT_TRUE(renderer->back_buffer_has_depth()) << c.requested;
    // The view stays 800 x 600 at each scale, which lets callers go on drawing in logical
    // coordinates.
    EXPECT_EQ(renderer->back_buffer()->getView().getSize(), sf::Vector2f(800.f, 600.f));
  }
  renderer->begin_frame();
  renderer->fill_rect(0, 0, 10, 10, &kRed);
  renderer->set_render_scale(1);  // already 1: the frame stays
  EXPECT_TRUE(near(at(frame(), 5, 5), 255, 0, 0, 255));
  renderer->set_render_scale(2);
  EXPECT_EQ(at(frame(), 5, 5).a, 0);  // remade and cleared
}

TEST_F(SceneGl, ColorizeProgramIsTheCompiledOne) {
  // Without shader support both sides may be null, and the comparison still holds.
  EXPECT_EQ(renderer->get_colorize_program(), renderer->program(Program::colorize));
  SFMLRenderer unready;
  EXPECT_EQ(unready.get_colorize_program(), nullptr);
}

}  // namespace
