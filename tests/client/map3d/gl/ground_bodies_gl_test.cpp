// The ground family's and the splat's program bodies under a real driver
// (Xvfb), as build_shaders links them: the set comes out ready, and probes
// with fixed uniforms give the pixels the rules and the CPU twins give, the
// same whether uniforms go straight into the program or through SFML.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/glsl/reference.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace glsl = map3d::glsl;

// At 32 pixels to a tile the target shows 6 by 4 tiles. The tile probes draw from (-16, -16), so
// tile t covers pixels t * 32 to t * 32 + 31, and pixel t * 32 + 16 lies half a pixel from the
// tile's centre.
constexpr unsigned kWidth = 192;
constexpr unsigned kHeight = 128;
// Stays where a fragment is discarded. Blue 3 and alpha 4 lie further than near()'s tolerance of 1
// from transparent black, and alpha 4 is far from opaque, so an untouched pixel can be told from
// both.
const sf::Color kBackground(1, 2, 3, 4);
constexpr float kPi = 3.14159265f;

struct rgb {
  float r, g, b;
};

rgb times(const rgb& a, const rgb& b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
rgb scaled(const rgb& a, float k) { return {a.r * k, a.g * k, a.b * k}; }
rgb plus(const rgb& a, const rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// Divides by 255 and does no decoding: the expected values take a texel's stored value as the
// linear one, and only encoded() applies the display curve.
rgb of(const sf::Color& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }
// Must come last, after all the scaling and mixing, because the curve is not linear. Alpha is
// fixed at 255, so a match also proves that the body wrote an opaque pixel.
sf::Color encoded(const rgb& c) { return sf::Color(glsl::encode(c.r), glsl::encode(c.g), glsl::encode(c.b), 255); }
// Lava colours are already display values, so this clamps to 0 to 1 and rounds without
// glsl::encode. Using encoded() here would apply the curve twice.
sf::Color bytes(const glsl::lava_rgb& c) {
  const auto byte = [](float v) { return static_cast<sf::Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  return sf::Color(byte(c.r), byte(c.g), byte(c.b), 255);
}

// Compares alpha as well as colour, which is how a discarded pixel is told from a drawn one. The
// bytes promote to int before the subtraction, so a difference cannot wrap.
bool near(const sf::Color& a, const sf::Color& b, int tolerance = 1) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

std::string text(const sf::Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Tile images of the ground array: one colour each.
const std::array<sf::Color, 6> kTileColours = {
    sf::Color(200, 40, 30, 255),  sf::Color(30, 180, 60, 255), sf::Color(40, 60, 220, 255),
    sf::Color(90, 90, 90, 0),     sf::Color(120, 120, 120, 255), sf::Color(180, 150, 20, 55),
};
constexpr int kHoleLayer = 3;
constexpr int kOutsideLayer = 4;
// Alpha 55 falls on different sides in two bodies: below one half it is no ground for the ground
// body, while the lava body still takes half of its art from it.
constexpr int kHalfLayer = 5;

// One flat quad over the target, at height z, with one normal and one pair
// of wall and mountain weights; texture coordinates 0 to 1 when `uv`.
struct quad {
  float z = 0.0f;
  sf::Glsl::Vec3 normal{0.0f, 0.0f, 1.0f};
  float wall = 0.0f;
  float mount = 0.0f;
  bool uv = false;
};

// Holds the GL target and the inputs the probes share. A test picks a program, sets its uniforms,
// calls draw() and then reads image() or depth_at(), usually inside on_both_paths(), which runs
// the whole sequence twice.
class Map3dGroundBodiesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 24 depth bits are needed by the probes that test and read back depth.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    // Returns from SetUp, so the test body does not run. TearDown still does, and finds arrays_
    // empty.
    if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
    // Puts the default entry points back before anything is built, so the programs do not depend
    // on a lookup that was set earlier.
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    // Fetched by name through SFML while the target's context is active, since entry points belong
    // to a context.
    tex_image_3d_ = reinterpret_cast<PFNGLTEXIMAGE3DPROC>(sf::Context::getFunction("glTexImage3D"));
    active_texture_ = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(sf::Context::getFunction("glActiveTexture"));
    ASSERT_NE(tex_image_3d_, nullptr);
    ASSERT_NE(active_texture_, nullptr);
    ASSERT_TRUE(map3d::build_shaders());
  }

  void TearDown() override {
    if (!arrays_.empty()) glDeleteTextures(static_cast<GLsizei>(arrays_.size()), arrays_.data());
    // on_both_paths() returns with its restricted lookup still installed, and a failed assertion
    // can leave it there too. This is where it is undone for the next test.
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
  }

  sf::Shader& program(map3d::shader_slot slot) {
    sf::Shader* p = map3d::shaders().get(slot);
    EXPECT_NE(p, nullptr);
    return *p;
  }

  // A texture array of uniform layers on `unit`.
  void bind_array(int unit, const std::vector<sf::Color>& layers) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Recorded at once, so TearDown deletes it. A non-empty list also tells set_tile_ground() that
    // its array is already bound.
    arrays_.push_back(name);
    constexpr int kSide = 4;
    std::vector<std::uint8_t> pixels;
    for (const sf::Color& c : layers) {
      // Layers lie one after the other, 4 x 4 x 4 = 64 bytes each, which is the order glTexImage3D
      // reads them in. The position in `layers` is therefore the layer number.
      for (int i = 0; i < kSide * kSide; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
    active_texture_(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    tex_image_3d_(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSide, kSide, static_cast<GLsizei>(layers.size()), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded. The default minifying filter wants mipmaps, without which the
    // array would be incomplete and would not sample as given.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Goes back to unit 0, so later texture calls that do not choose a unit leave this array's
    // unit alone.
    active_texture_(GL_TEXTURE0);
  }

  static void uniform_texture(sf::Texture& texture, unsigned w, unsigned h, const std::vector<sf::Color>& texels) {
    sf::Image image;
    image.create(w, h);
    for (unsigned y = 0; y < h; ++y) {
      // Texels are used row by row and start again when they run out, so a single colour fills the
      // image. The list must not be empty, because its size is the divisor.
      for (unsigned x = 0; x < w; ++x) image.setPixel(x, y, texels[(y * w + x) % texels.size()]);
    }
    ASSERT_TRUE(texture.loadFromImage(image));
    texture.setRepeated(true);
  }

  // The tile ground of a map of w x h tiles with the layers given row by
  // row, outside tiles showing kOutsideLayer; ground arrays on units 10-13.
  void set_tile_ground(sf::Shader& p, int w, int h, const std::vector<int>& layer_of) {
    // The array is uploaded once per test and used again by later calls. Any array already in
    // arrays_ stops the upload, so a test that binds its own must not count on this one.
    if (arrays_.empty()) bind_array(10, std::vector<sf::Color>(kTileColours.begin(), kTileColours.end()));
    sf::Image image;
    image.create(static_cast<unsigned>(w), static_cast<unsigned>(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int layer = layer_of[static_cast<std::size_t>(y * w + x)];
        // The layer number travels in the red byte. Blue 0 leaves the tile unmarked as solid, and
        // the mask test changes that byte for one tile.
        image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                       sf::Color(static_cast<sf::Uint8>(layer), 0, 0, 255));
      }
    }
    ASSERT_TRUE(index_.loadFromImage(image));
    map3d::set_uniform(p, "idx", index_);
    map3d::set_uniform(p, "t0", 10);
    map3d::set_uniform(p, "t1", 11);
    map3d::set_uniform(p, "t2", 12);
    map3d::set_uniform(p, "t3", 13);
    map3d::set_uniform(p, "piso_t", 15);
    map3d::set_uniform(p, "layers", static_cast<float>(kTileColours.size()));
    // All 24 entries name the same layer, so the expected colour beyond the map does not depend on
    // which entry the body picks.
    const std::array<float, 24> outside = [] {
      std::array<float, 24> o{};
      o.fill(static_cast<float>(kOutsideLayer));
      return o;
    }();
    map3d::set_uniform_array(p, "outside", outside.data(), outside.size());
    map3d::set_uniform(p, "map_size", sf::Glsl::Vec2(static_cast<float>(w), static_cast<float>(h)));
    map3d::set_uniform(p, "has_wmask", 0.0f);
    map3d::set_uniform(p, "outside_hole", 0.0f);
    map3d::set_uniform(p, "piso_on", 0.0f);
  }

  // No fog, and a sun whose flat-ground lighting is 1.
  static void set_view(sf::Shader& p) {
    // A unit vector, 0.6² + 0.8² = 1, with height 0.8. Flat ground then gets (0.68 + 0.6 * 0.8) /
    // (0.68 + 0.6 * 0.8) = 1, so expected colours need no light factor.
    map3d::set_uniform(p, "sun_dir", sf::Glsl::Vec3(0.0f, 0.6f, 0.8f));
    map3d::set_uniform(p, "eye", sf::Glsl::Vec3(0.0f, 0.0f, 500.0f));
    map3d::set_uniform(p, "fwd", sf::Glsl::Vec3(0.0f, 0.0f, 0.0f));
    // Magenta fog that starts a million units away: if fog were applied by mistake, it would show
    // clearly in the pixels.
    map3d::set_uniform(p, "fog_color", sf::Glsl::Vec3(1.0f, 0.0f, 1.0f));
    map3d::set_uniform(p, "fog_range", sf::Glsl::Vec2(1.0e6f, 2.0e6f));
    map3d::set_uniform(p, "pxm", 1.0f);
    map3d::set_uniform(p, "time", 0.0f);
  }

  // Draws one quad over the world rectangle that starts at (left, top) and
  // has the target's size, so pixel (i, j) is the world point
  // (left + i + 0.5, top + j + 0.5). Unblended: alpha reads back as given.
  void draw(sf::Shader& p, float left, float top, const quad& q, bool colour = true, bool depth = false) {
    ASSERT_TRUE(target_.setActive(true));
    target_.clear(kBackground);
    // Must come before the raw GL state below and before the shader is bound, because it sets
    // SFML's own defaults, blending among them, and unbinds any shader.
    target_.resetGLStates();
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so depth writes have to be on before the depth buffer is
    // cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (depth) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
    }
    // Comes after the clear, so the background is already in place and a masked pass must leave it
    // untouched.
    if (!colour) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that world y grows down the image. Depth becomes (1 - z /
    // 1000) / 2: a quad at z 0 lands at 0.5 and one at z 80 at 0.46. Heights must stay within 1000
    // either way.
    glOrtho(left, left + kWidth, top + kHeight, top, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Empties the error queue first, so the check after glEnd speaks only for this draw.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Binding through SFML also binds the textures that were set as uniforms through it.
    sf::Shader::bind(&p);
    glBegin(GL_QUADS);
    glNormal3f(q.normal.x, q.normal.y, q.normal.z);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      if (q.uv) {
        glTexCoord2f(c[0], c[1]);
      } else {
        // Without uv, the texture coordinate carries the wall and mountain weights, the same at
        // all four corners. It has to be set before glVertex3f, which takes the current values.
        glTexCoord2f(q.wall, q.mount);
      }
      glVertex3f(left + c[0] * kWidth, top + c[1] * kHeight, q.z);
    }
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    sf::Shader::bind(nullptr);
    // A mask left off would also stop the colour clear of the next draw.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // Finishes the frame, so that image() copies what was just drawn.
    target_.display();
  }

  sf::Image image() { return target_.getTexture().copyToImage(); }

  // Depth at an image pixel, read from the target's depth buffer.
  float depth_at(unsigned x, unsigned y) {
    EXPECT_TRUE(target_.setActive(true));
    // Lies outside the 0 to 1 depth range, so a read that fails cannot pass for a depth.
    float value = -1.0f;
    // GL counts rows from the bottom and images from the top: image row 16 is GL row 128 - 1 - 16
    // = 111.
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(kHeight - 1 - y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
  }

  // Runs the probe with uniforms written straight into the programs, then
  // with that path switched off through the entry point seam; both runs
  // must give the same pixels.
  void on_both_paths(const std::function<std::vector<sf::Image>()>& probe) {
    map3d::set_gl_lookup_for_tests(map3d::gl_lookup{});
    // Only reported on failure. On a driver without the extension it is false, and then both runs
    // go through SFML.
    const bool direct = map3d::gl_api().program_uniforms;
    const std::vector<sf::Image> first = probe();
    map3d::gl_lookup without;
    without.has_extension = [](const char*) { return false; };
    map3d::set_gl_lookup_for_tests(without);
    // Checks that the switch took effect; otherwise the second run would compare a path with
    // itself. The probe has to set all its uniforms itself, as it runs again from here.
    ASSERT_FALSE(map3d::gl_api().program_uniforms);
    const std::vector<sf::Image> second = probe();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      const std::size_t n = static_cast<std::size_t>(kWidth) * kHeight * 4;
      const sf::Uint8* a = first[i].getPixelsPtr();
      const sf::Uint8* b = second[i].getPixelsPtr();
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      // An exact comparison of all 192 * 128 * 4 = 98304 bytes, with no tolerance, unlike the
      // checks against computed colours.
      EXPECT_TRUE(std::equal(a, a + n, b)) << "probe " << i << " differs between the paths (direct first: " << direct
                                           << ")";
    }
  }

  // Declared first, so it is built before the target and the textures and destroyed after them.
  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  // SFML keeps the address of every texture uniform: they live as long as
  // the programs may be bound.
  sf::Texture index_;
  sf::Texture platform_;
  std::vector<GLuint> arrays_;
  PFNGLTEXIMAGE3DPROC tex_image_3d_ = nullptr;
  PFNGLACTIVETEXTUREPROC active_texture_ = nullptr;
};

// Names a slot in failure messages. The names must stand in the order of the shader_slot values,
// and `slot` must lie in 0 to kShaderSlots - 1, as the index is not checked.
const char* slot_name(int slot) {
  static const std::array<const char*, map3d::kShaderSlots> kNames = {
      "objects", "ground", "ground_mask", "terrain", "water", "shadow_overlay",
      "depth",   "lava",   "mask_layer",  "grass",   "splat", "cached_blit"};
  return kNames[static_cast<std::size_t>(slot)];
}

// SetUp has already called build_shaders(), so this looks only at the result, slot by slot, to
// name a program that did not link.
TEST_F(Map3dGroundBodiesGl, TheBuiltInBodiesLinkEveryProgram) {
  const map3d::shader_set& set = map3d::shaders();
  EXPECT_TRUE(set.built);
  EXPECT_TRUE(set.ready);
  for (int slot = 0; slot < map3d::kShaderSlots; ++slot) {
    EXPECT_NE(set.get(map3d::shader_slot(slot)), nullptr) << slot_name(slot);
  }
}

// Draws a strip of four tiles at three shades. Shade takes 1 - shade of the linear colour before
// encoding: at 0.25 the red 200 of tile 0 becomes 200 / 255 * 0.75 = 0.588, and at 1 a solid tile
// is opaque black, still unlike a hole.
TEST_F(Map3dGroundBodiesGl, GroundIsTheTileShadedAndHolesAreDiscarded) {
  sf::Shader& p = program(map3d::kGround);
  const std::vector<int> layers = {0, kHoleLayer, 2, kHalfLayer};
  struct ground_case {
    float shade;
  };
  const ground_case cases[] = {{0.0f}, {0.25f}, {1.0f}};
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    for (const ground_case& c : cases) {
      SCOPED_TRACE(c.shade);
      set_tile_ground(p, 4, 1, layers);
      set_view(p);
      map3d::set_uniform(p, "shade", c.shade);
      draw(p, -16.0f, -16.0f, quad{});
      const sf::Image out = image();
      shots.push_back(out);
      for (int tile = 0; tile < 4; ++tile) {
        const sf::Color got = out.getPixel(static_cast<unsigned>(tile * 32 + 16), 16);
        const int layer = layers[static_cast<std::size_t>(tile)];
        const sf::Color tile_colour = kTileColours[static_cast<std::size_t>(layer)];
        // Alpha below one half is no ground: the background stays.
        const sf::Color want =
            tile_colour.a < 128 ? kBackground : encoded(scaled(of(tile_colour), 1.0f - c.shade));
        EXPECT_TRUE(near(got, want)) << "tile " << tile << ": got " << text(got) << ", want " << text(want);
      }
    }
    return shots;
  });
}

TEST_F(Map3dGroundBodiesGl, GroundMaskWritesDepthOnlyWhereThereIsGround) {
  sf::Shader& p = program(map3d::kGroundMask);
  // Tile 0 is solid (no transparent pixels), tile 1 a hole, tile 2 a tile
  // with transparent pixels whose image is read.
  const std::vector<int> layers = {0, kHoleLayer, 2};
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    set_tile_ground(p, 3, 1, layers);
    sf::Image index_image = index_.copyToImage();
    // Blue 255 marks tile 0 as solid. Tiles 1 and 2 keep the blue 0 that set_tile_ground() wrote,
    // so their images decide.
    index_image.setPixel(0, 0, sf::Color(0, 0, 255, 255));
    EXPECT_TRUE(index_.loadFromImage(index_image));
    map3d::set_uniform(p, "idx", index_);

    // The pass as the renderer runs it: colour masked, depth tested.
    draw(p, -16.0f, -16.0f, quad{}, false, true);
    shots.push_back(image());
    // The quad at z 0 has depth 0.5. At the hole nothing is written, and the cleared 1.0 remains.
    const float want_depth[] = {0.5f, 1.0f, 0.5f};
    for (int tile = 0; tile < 3; ++tile) {
      const unsigned x = static_cast<unsigned>(tile * 32 + 16);
      EXPECT_NEAR(depth_at(x, 16), want_depth[tile], 1e-3) << "tile " << tile;
      EXPECT_TRUE(near(shots.back().getPixel(x, 16), kBackground)) << "tile " << tile;
    }
    // With colour writes on, what it writes is transparent black.
    draw(p, -16.0f, -16.0f, quad{}, true, true);
    shots.push_back(image());
    EXPECT_TRUE(near(shots.back().getPixel(16, 16), sf::Color(0, 0, 0, 0))) << text(shots.back().getPixel(16, 16));
    EXPECT_TRUE(near(shots.back().getPixel(48, 16), kBackground)) << text(shots.back().getPixel(48, 16));
    EXPECT_TRUE(near(shots.back().getPixel(80, 16), sf::Color(0, 0, 0, 0))) << text(shots.back().getPixel(80, 16));
    return shots;
  });
}

// The terrain over a map one tile wide and four high: rows 0 to 3 show
// layers 0, 1, 2 and the hole; outside tiles show kOutsideLayer.
class Map3dTerrainBodyGl : public Map3dGroundBodiesGl {
 protected:
  // Sets the plain state: no rock everywhere, no abyss, no shift. Tests override single uniforms
  // afterwards, so this call has to come first, and repeating it per case clears the previous
  // case's overrides.
  void set_terrain(sf::Shader& p) {
    set_tile_ground(p, 6, 4, rows());
    set_view(p);
    uniform_texture(rock_, 4, 4, {kRock});
    uniform_texture(cliff_, 4, 4, {kCliff});
    // Pure red is not an expected colour in these tests, so a chasm sample in the wrong place
    // fails the comparison.
    uniform_texture(chasm_, 6, 4, {sf::Color(255, 0, 0, 255)});
    map3d::set_uniform(p, "rock", rock_);
    map3d::set_uniform(p, "cliff", cliff_);
    map3d::set_uniform(p, "chasm", chasm_);
    map3d::set_uniform(p, "cliff_scale", 0.5f);
    map3d::set_uniform(p, "cliff_tint", sf::Glsl::Vec3(kCliffTint.r, kCliffTint.g, kCliffTint.b));
    map3d::set_uniform(p, "rock_all", 0.0f);
    map3d::set_uniform(p, "abyss_on", 0.0f);
    map3d::set_uniform(p, "para", 0.0f);
    map3d::set_uniform(p, "plat_k", 1.0f);
  }
  // Six equal tiles per row, 24 entries in all, which fills the 6 by 4 tile target. Any column can
  // be probed with the same result.
  static std::vector<int> rows() {
    std::vector<int> layers;
    for (const int layer : {0, 1, 2, kHoleLayer}) layers.insert(layers.end(), 6, layer);
    return layers;
  }
  // Rows outside 0 to 3 give the outside colour; inside, the first tile of the row stands for all
  // six.
  static sf::Color row_colour(int row) {
    return kTileColours[static_cast<std::size_t>(row < 0 || row > 3 ? kOutsideLayer : rows()[row * 6])];
  }

  const sf::Color kRock = sf::Color(150, 120, 90, 255);
  const sf::Color kCliff = sf::Color(60, 140, 200, 255);
  const rgb kCliffTint = {0.9f, 0.8f, 1.1f};
  sf::Texture rock_;
  sf::Texture cliff_;
  sf::Texture chasm_;
};

// A point looks up the tile at its own y less the shift, unless that leaves the map's top edge at
// y -16. From 24.5 the lookup lands on -15.5, in row 0. From 23.5 it would land on -16.5, so the
// point keeps its own row, floor((23.5 + 16) / 32) = 1. A missing edge check would show the grey
// outside layer.
TEST_F(Map3dTerrainBodyGl, RaisedGroundLooksUpTheMapButNotPastItsTopRow) {
  sf::Shader& p = program(map3d::kTerrain);
  // 80 pixels up at 0.5 m a pixel is 40 m; over plat_k 2 that is 20 m, a
  // shift of 40 pixels up the map.
  struct shift_case {
    float y;   // world y of the probe, a pixel centre
    int row;   // whose tile it shows
    const char* why;
  };
  const shift_case cases[] = {
      {0.5f, 0, "shifted above the top row: the point's own tile"},
      {-15.5f, 0, "at the map's top edge"},
      {20.5f, 1, "shifted to y -19.5, above the top row: unshifted"},
      {23.5f, 1, "shifted to -16.5, just above: unshifted"},
      {24.5f, 0, "shifted to -15.5, the top edge: row 0"},
      {30.5f, 0, "shifted to -9.5, inside row 0"},
      {60.5f, 1, "shifted to 20.5, row 1"},
      {100.5f, 2, "shifted to 60.5, row 2"},
  };
  on_both_paths([&] {
    set_terrain(p);
    // Overrides the 1.0 from set_view(), which set_terrain() has just called; before that call it
    // would be lost.
    map3d::set_uniform(p, "pxm", 0.5f);
    map3d::set_uniform(p, "para", 1.0f);
    map3d::set_uniform(p, "plat_k", 2.0f);
    quad q;
    q.z = 80.0f;
    draw(p, -16.0f, -16.0f, q);
    const sf::Image out = image();
    for (const shift_case& c : cases) {
      // World y starts at -16, so pixel row = y + 16: the probe at 24.5 reads row 40.
      const sf::Color got = out.getPixel(40, static_cast<unsigned>(c.y + 16.0f));
      const sf::Color want = encoded(of(row_colour(c.row)));
      EXPECT_TRUE(near(got, want)) << c.why << " (y " << c.y << "): got " << text(got) << ", want " << text(want);
    }
    return std::vector<sf::Image>{out};
  });
}

TEST_F(Map3dTerrainBodyGl, TheAbyssDarkensWithDepthOnlyWhenSwitchedOn) {
  sf::Shader& p = program(map3d::kTerrain);
  // The colour a hole takes once the abyss is drawn there. It is darkened by the same factor as
  // the ground around it.
  const rgb deep_ground = {0.07f, 0.06f, 0.06f};
  struct abyss_case {
    const char* name;
    float abyss_on;
    float z;  // pixels, at 0.5 m a pixel
    // Runs from 1 at the surface to 0.02 deep down. Half way is (1 + 0.02) / 2 = 0.51, reached at
    // z -6.4, which is 3.2 m at 0.5 m a pixel.
    float darkening;  // the factor the colour takes
    bool hole_drawn;  // else discarded
  };
  const abyss_case cases[] = {
      {"off, deep", 0.0f, -20.0f, 1.0f, false},
      {"off, above", 0.0f, 10.0f, 1.0f, false},
      {"on, 10 m down", 1.0f, -20.0f, 0.02f, true},
      {"on, 3.2 m down: half way", 1.0f, -6.4f, 0.51f, true},
      {"on, 2.5 cm down: a hole", 1.0f, -0.05f, 1.0f, false},
  };
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    for (const abyss_case& c : cases) {
      SCOPED_TRACE(c.name);
      set_terrain(p);
      map3d::set_uniform(p, "pxm", 0.5f);
      map3d::set_uniform(p, "abyss_on", c.abyss_on);
      quad q;
      q.z = c.z;
      draw(p, -16.0f, -16.0f, q);
      shots.push_back(image());
      const sf::Color ground = shots.back().getPixel(40, 16);
      const sf::Color want_ground = encoded(scaled(of(row_colour(0)), c.darkening));
      EXPECT_TRUE(near(ground, want_ground)) << "got " << text(ground) << ", want " << text(want_ground);
      // The middle of row 3, the hole row. With the abyss off, or on but just 2.5 cm down, the
      // fragment is discarded and the background's alpha 4 remains.
      const sf::Color hole = shots.back().getPixel(40, 3 * 32 + 16);
      const sf::Color want_hole = c.hole_drawn ? encoded(scaled(deep_ground, c.darkening)) : kBackground;
      EXPECT_TRUE(near(hole, want_hole)) << "hole: got " << text(hole) << ", want " << text(want_hole);
    }
    return shots;
  });
}

// Rock or cliff needs both a steep normal and its weight: the first case has the weight on flat
// ground, the last is steep without a weight, and both show the tile. Steep rock in red is 150 /
// 255 * 1.02 = 0.6, times the side light 0.68 / 1.16 = 0.586, so 0.352 before encoding.
TEST_F(Map3dTerrainBodyGl, SteepWallsShowRockAndMountainsTheTintedCliff) {
  sf::Shader& p = program(map3d::kTerrain);
  // Facing +x: lit against flat ground by 0.68 / (0.68 + 0.6 * 0.8).
  const float side_lit = 0.68f / (0.68f + 0.6f * 0.8f);
  struct face_case {
    const char* name;
    sf::Glsl::Vec3 normal;
    float wall;
    float mount;
    rgb want;
  };
  const face_case cases[] = {
      {"flat wall vertex: the ground", {0.0f, 0.0f, 1.0f}, 1.0f, 0.0f, of(row_colour(0))},
      {"steep wall: rock", {1.0f, 0.0f, 0.0f}, 1.0f, 0.0f, scaled(times(of(kRock), {1.02f, 0.95f, 0.84f}), side_lit)},
      {"steep mountain: tinted cliff", {1.0f, 0.0f, 0.0f}, 0.0f, 1.0f, scaled(times(of(kCliff), kCliffTint), side_lit)},
      {"steep but neither: the ground, side-lit", {1.0f, 0.0f, 0.0f}, 0.0f, 0.0f, scaled(of(row_colour(0)), side_lit)},
  };
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    for (const face_case& c : cases) {
      SCOPED_TRACE(c.name);
      set_terrain(p);
      quad q;
      q.normal = c.normal;
      q.wall = c.wall;
      q.mount = c.mount;
      draw(p, -16.0f, -16.0f, q);
      shots.push_back(image());
      const sf::Color got = shots.back().getPixel(40, 16);
      EXPECT_TRUE(near(got, encoded(c.want))) << "got " << text(got) << ", want " << text(encoded(c.want));
    }
    return shots;
  });
}

// Lava moves with place and time, so the pixels are compared with the CPU twin,
// glsl::lava_colour(), at a grid of points instead of one centre per tile.
TEST_F(Map3dGroundBodiesGl, LavaTakesItsArtFromTheTileOrTheBareRedWhereTheTileIsClear) {
  sf::Shader& p = program(map3d::kLava);
  // Tile 0 opaque, tile 1 transparent, tile 2 at alpha 55: half its art.
  const std::vector<int> layers = {0, kHoleLayer, kHalfLayer};
  struct lava_case {
    const char* name;
    float time;
    sf::Uint8 platform_green;
  };
  const lava_case cases[] = {
      {"still", 0.0f, 0},
      {"flowing", 3.7f, 0},
      {"beside rock", 3.7f, 255},
      {"at the rock's edge", 12.25f, 64},
  };
  // At alpha 0 the tile's grey must have no influence at all, hence tolerance 0: the bare red
  // comes out whatever the ground colour is.
  EXPECT_TRUE(near(bytes(glsl::lava_art({0.3f, 0.3f, 0.3f}, 0.0f)), bytes({0.55f, 0.12f, 0.04f}), 0));
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    for (const lava_case& c : cases) {
      SCOPED_TRACE(c.name);
      set_tile_ground(p, 3, 1, layers);
      set_view(p);
      map3d::set_uniform(p, "time", c.time);
      uniform_texture(platform_, 3, 1, {sf::Color(0, c.platform_green, 0, 255)});
      // uniform_texture() turned repeat on. Switching it off makes samples past the map's edge
      // take the edge texel instead of wrapping to the far side.
      platform_.setRepeated(false);
      map3d::set_uniform(p, "plat", platform_);
      draw(p, -16.0f, -16.0f, quad{});
      shots.push_back(image());
      for (int tile = 0; tile < 3; ++tile) {
        const sf::Color tile_colour = kTileColours[static_cast<std::size_t>(layers[static_cast<std::size_t>(tile)])];
        const glsl::lava_rgb art = glsl::lava_art({tile_colour.r / 255.0f, tile_colour.g / 255.0f, tile_colour.b / 255.0f},
                                                  tile_colour.a / 255.0f);
        // Green 64 is 0.251 and gives a value near one half, while green 0 gives none.
        const float cool = glsl::lava_cool(c.platform_green / 255.0f);
        // Rows 4, 13, 22, 31 and columns 3, 10, 17, 24, 31: twenty points a tile, including the
        // last row and column, where a tile boundary error would show.
        for (int j = 4; j < 32; j += 9) {
          for (int i = 3; i < 32; i += 7) {
            const unsigned px = static_cast<unsigned>(tile * 32 + i);
            const unsigned py = static_cast<unsigned>(j);
            const float wx = -16.0f + static_cast<float>(px) + 0.5f;
            const float wy = -16.0f + static_cast<float>(py) + 0.5f;
            const sf::Color want = bytes(glsl::lava_colour(wx, wy, c.time, art, cool));
            const sf::Color got = shots.back().getPixel(px, py);
            // Tolerance 2 instead of 1 leaves a little more room between the driver's arithmetic
            // and the CPU's.
            EXPECT_TRUE(near(got, want, 2)) << "tile " << tile << " at (" << wx << ", " << wy << "): got " << text(got)
                                            << ", want " << text(want);
          }
        }
      }
    }
    return shots;
  });
}

// Checks the CPU twin itself, which the pixel test relies on. The tile's share grows with alpha
// and is full from 110 / 255 = 0.431 on: alpha 55 / 255 gives one half, and 0.49 still gives 1,
// not more. The tile colour enters encoded, the bare red as it stands.
TEST_F(Map3dGroundBodiesGl, LavaArtFadesToTheBareRedWithTheTileAlpha) {
  const glsl::lava_rgb ground = {0.5f, 0.5f, 0.5f};
  const float e = glsl::encode(0.5f) / 255.0f;
  struct art_case {
    float alpha;
    float m;  // share of the tile's own art
  };
  const art_case cases[] = {{0.0f, 0.0f}, {55.0f / 255.0f, 0.5f}, {110.0f / 255.0f, 1.0f}, {0.49f, 1.0f}, {1.0f, 1.0f}};
  for (const art_case& c : cases) {
    const glsl::lava_rgb art = glsl::lava_art(ground, c.alpha);
    EXPECT_NEAR(art.r, 0.55f + (e - 0.55f) * c.m, 2e-3f) << c.alpha;
    EXPECT_NEAR(art.g, 0.12f + (e - 0.12f) * c.m, 2e-3f) << c.alpha;
    EXPECT_NEAR(art.b, 0.04f + (e - 0.04f) * c.m, 2e-3f) << c.alpha;
  }
  EXPECT_FLOAT_EQ(glsl::lava_cool(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(glsl::lava_cool(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(glsl::lava_cool(0.5f), 1.0f);
}

// Rebuilds the blend on the CPU: weighted layers, then darkening, then the base texture for the
// missing weight, then light, and encoding last. On flat ground hemi_gnd has no part in the
// expected light, which in red is (1.2 + 0.8) / pi = 0.637.
TEST_F(Map3dGroundBodiesGl, SplatBlendsItsLayersAndFillsTheRestFromTheBaseTexture) {
  sf::Shader& p = program(map3d::kSplat);
  const sf::Color base(200, 180, 40, 255);
  const std::vector<sf::Color> layer_colours = {sf::Color(250, 20, 20, 255), sf::Color(20, 250, 20, 255),
                                                sf::Color(20, 20, 250, 255)};
  const rgb sky = {1.2f, 1.0f, 0.8f};
  const rgb sun = {1.0f, 0.9f, 0.7f};
  // Flat ground under a sun 0.8 up: sky plus 0.8 of the sun, over pi.
  const rgb light = scaled(plus(sky, scaled(sun, 0.8f)), 1.0f / kPi);
  struct splat_case {
    const char* name;
    float sp_n;
    std::array<sf::Uint8, 3> weights;  // of layers 0 to 2
    sf::Uint8 darken;                  // alpha of the third weight layer
  };
  // Weights past sp_n are set on purpose and must be ignored: with sp_n 2 the 255 of layer 2 does
  // not count. Then 64 + 128 = 192 gives a sum of 0.753, and the base fills the other 0.247.
  const splat_case cases[] = {
      {"no layers: the base texture alone", 0.0f, {255, 128, 0}, 255},
      {"one full layer", 1.0f, {255, 128, 0}, 0},
      {"two layers short of one", 2.0f, {64, 128, 255}, 0},
      {"two layers short of one, darkened", 2.0f, {64, 128, 255}, 255},
      {"three layers", 3.0f, {64, 64, 64}, 0},
  };
  // Lives outside the probe so that it outlasts both runs, because SFML keeps its address.
  sf::Texture base_texture;
  uniform_texture(base_texture, 4, 4, {base});
  on_both_paths([&] {
    std::vector<sf::Image> shots;
    for (const splat_case& c : cases) {
      SCOPED_TRACE(c.name);
      // The weights change with each case, so the old arrays are deleted here. Clearing the list
      // keeps TearDown from deleting the names again.
      for (GLuint name : arrays_) glDeleteTextures(1, &name);
      arrays_.clear();
      bind_array(map3d::kSplatLayerUnit, layer_colours);
      bind_array(map3d::kSplatWeightUnit, {sf::Color(c.weights[0], c.weights[1], c.weights[2], 0),
                                           sf::Color(0, 0, 0, 0), sf::Color(0, 0, 0, c.darken)});
      set_view(p);
      map3d::set_uniform(p, "sun_dir", sf::Glsl::Vec3(0.0f, 0.6f, 0.8f));
      map3d::set_uniform(p, "hemi_sky", sf::Glsl::Vec3(sky.r, sky.g, sky.b));
      map3d::set_uniform(p, "hemi_gnd", sf::Glsl::Vec3(0.1f, 0.1f, 0.1f));
      map3d::set_uniform(p, "sun_col", sf::Glsl::Vec3(sun.r, sun.g, sun.b));
      map3d::set_uniform(p, "shadows", 0.0f);
      map3d::set_uniform(p, "cut_on", 0.0f);
      map3d::set_uniform(p, "cut_pass", 0.0f);
      map3d::set_uniform(p, "tex", base_texture);
      map3d::set_uniform(p, "sp_n", c.sp_n);
      map3d::set_uniform(p, "sp_size", sf::Glsl::Vec2(8.0f, 8.0f));
      std::array<sf::Glsl::Vec2, 11> rep;
      rep.fill(sf::Glsl::Vec2(1.0f, 1.0f));
      map3d::set_uniform_array(p, "sp_rep", rep.data(), rep.size());
      quad q;
      // The body needs real coordinates across the quad here, not the wall and mountain weights.
      q.uv = true;
      draw(p, 0.0f, 0.0f, q);
      shots.push_back(image());

      rgb mixed = {0.0f, 0.0f, 0.0f};
      float sum = 0.0f;
      for (int i = 0; i < 3 && i < static_cast<int>(c.sp_n); ++i) {
        const float w = c.weights[static_cast<std::size_t>(i)] / 255.0f;
        mixed = plus(mixed, scaled(of(layer_colours[static_cast<std::size_t>(i)]), w));
        sum += w;
      }
      // Darkening takes up to 0.3 from the layers and is applied before the base is added, so the
      // base keeps its full brightness. This is why the first case, at darken 255 with no layers,
      // expects the plain base.
      mixed = scaled(mixed, 1.0f - 0.3f * (c.darken / 255.0f));
      // With a full weight of 255 the sum is 1 and no base is added; the margin keeps rounding in
      // the sum from adding a trace of it.
      if (sum < 0.999f) mixed = plus(mixed, scaled(of(base), 1.0f - sum));
      const sf::Color want = encoded(times(mixed, light));
      const sf::Color got = shots.back().getPixel(kWidth / 2, kHeight / 2);
      EXPECT_TRUE(near(got, want)) << "got " << text(got) << ", want " << text(want);
    }
    return shots;
  });
}

}  // namespace
