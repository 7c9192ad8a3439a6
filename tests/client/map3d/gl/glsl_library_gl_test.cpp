// The GLSL library pieces under a real driver (Xvfb): each compiles and
// links beside a trivial body, and pixels drawn with them match the CPU
// twins (sRGB output, fog, tile layer choice, the outside pattern, the
// shadow lookup at the shadow map's border).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/map3d/glsl/glsl_library.h"
#include "client/map3d/glsl/reference.h"

namespace {

namespace glsl = map3d::glsl;

// Draws quads through programs joined from the GLSL library strings into a 192 x 128 off-screen
// target, reads the pixels back and compares them with the CPU functions of the same namespace.
// The base fixture owns the target, the tile-index texture and the raw GL names. A tile test binds
// the arrays, fills the index, loads the program with its uniforms, then draws and compares. The
// derived fixture reuses the draw step for shadow lookups at one fixed map position. Textures
// bound by hand sit on units 10 to 14, away from the low units SFML hands out itself.
constexpr int kTile = 32;
// 6 x 4 cells make 24, the length of the outside pattern, so one block drawn off the map can show
// each pattern slot once.
constexpr int kCellsX = 6;
constexpr int kCellsY = 4;
constexpr unsigned kWidth = kCellsX * kTile;   // 192
constexpr unsigned kHeight = kCellsY * kTile;  // 128

// A std::string, so that a literal or a char pointer can be added to it. It has to come first in a
// source: GLSL allows only comments and white space before the version line.
const std::string kVersion130 = "#version 130\n";

// Both sources are complete and ready to compile. They are held by value because the joined
// strings are temporaries.
struct piece_case {
  const char* name;
  std::string vertex;
  std::string fragment;
};

// Each body uses names from the piece under test, so a missing or mistyped function fails the
// compile. GLSL wants a name declared before its use, so keep the order view, shadow, light when a
// case joins several.
std::vector<piece_case> piece_cases() {
  const std::string objects_vs = glsl::vs_object;
  // These have to agree in name and type with the varyings vs_object writes, or the link fails.
  // Cases built on the 1.30 vertex stages declare their inputs with "in" instead.
  const std::string fs_varyings = "varying vec3 v_n;\nvarying vec2 v_uv;\nvarying vec2 v_uv1;\nvarying vec3 v_wp;\nvarying vec3 v_col;\n";
  return {
      {"vs_object", objects_vs,
       fs_varyings + "void main() { gl_FragColor = vec4(v_n + v_wp + v_col + vec3(v_uv + v_uv1, 0.0), 1.0); }"},
      {"vs_terrain", glsl::vs_terrain,
       kVersion130 + "in vec3 v_n; in vec3 v_wp; in float v_wall; in float v_mount;\n"
                     "void main() { gl_FragColor = vec4(v_n + v_wp, v_wall + v_mount); }"},
      {"vs_fullscreen", glsl::vs_fullscreen, kVersion130 + "void main() { gl_FragColor = vec4(1.0); }"},
      {"glsl_view", objects_vs,
       std::string(glsl::glsl_view) + fs_varyings +
           "void main() { gl_FragColor = vec4(fogged(encode(sun_dir * time), v_wp), 1.0); }"},
      {"glsl_shadow", objects_vs,
       std::string(glsl::glsl_view) + glsl::glsl_shadow + fs_varyings +
           "void main() { gl_FragColor = vec4(shadow_at(v_wp, v_n) + cmp(v_uv, 0.5) + shadow_tap(v_wp, 0.0, 0.0)"
           " + unpack_depth(vec4(v_col, 1.0))); }"},
      {"glsl_light", objects_vs,
       std::string(glsl::glsl_view) + glsl::glsl_shadow + glsl::glsl_light + fs_varyings +
           "void main() { gl_FragColor = vec4(lambert(v_n, v_wp, true) + lambert(v_n, v_wp, false), 1.0); }"},
      {"glsl_caustic", objects_vs,
       std::string(glsl::glsl_view) + glsl::glsl_caustic + fs_varyings +
           "void main() { gl_FragColor = vec4(caustic(v_wp.xy)); }"},
      {"glsl_cut", objects_vs,
       std::string(glsl::glsl_view) + glsl::glsl_cut + fs_varyings +
           "void main() { if (cut_skip(v_wp) || cutaway(v_n)) discard; gl_FragColor = vec4(cut_out_alpha()); }"},
      {"glsl_tile_ground", glsl::vs_terrain,
       kVersion130 + glsl::glsl_tile_ground + "in vec3 v_wp;\nvoid main() { gl_FragColor = ground_tile_qm(v_wp); }"},
      {"glsl_tile_ground (mask only)", glsl::vs_terrain,
       kVersion130 + "#define GROUND_ONLY_ALPHA\n" + glsl::glsl_tile_ground +
           "in vec3 v_wp;\nvoid main() { gl_FragColor = vec4(ground_tile_qm(v_wp).a); }"},
      {"glsl_real_ground", glsl::vs_terrain,
       kVersion130 + glsl::glsl_view + glsl::glsl_tile_ground + glsl::glsl_real_ground +
           "in vec3 v_wp;\nvoid main() { gl_FragColor = ground_tile(v_wp) + vec4(piso_tex(1, v_wp.xy)"
           " * piso_noise(v_wp.xy) * piso_hash(v_wp.xy), 0.0); }"},
      // The splat program puts the 1.10 pieces under a 1.30 version line.
      {"1.10 pieces under #version 130", kVersion130 + glsl::vs_object,
       kVersion130 + glsl::glsl_view + glsl::glsl_shadow + glsl::glsl_light + glsl::glsl_cut +
           "in vec3 v_n; in vec3 v_wp;\nvoid main() { if (cut_skip(v_wp)) discard;"
           " gl_FragColor = vec4(encode(lambert(v_n, v_wp, true)), cut_out_alpha()); }"},
  };
}

// Colour of one layer of one test array: distinct for every (array, layer).
sf::Color layer_colour(int array, int layer) {
  // Red tells the array (40, 100, 160, 220), green the low byte of the layer and blue its high
  // byte. Layer 299 of array 1 is 0x12b, which gives (100, 43, 101, 255).
  return sf::Color(static_cast<sf::Uint8>(40 + 60 * array), static_cast<sf::Uint8>(layer & 0xff),
                   static_cast<sf::Uint8>(100 + (layer >> 8)), 255);
}

// Turns the CPU's choice into the pixel the shader has to write. The array and layer fields are
// read for the ordinary kind only; a hole is zero in alpha as well as in colour.
sf::Color expected_colour(const glsl::ground_choice& choice) {
  switch (choice.what) {
    case glsl::ground_choice::kind::magenta:
      return sf::Color(255, 0, 255, 255);
    case glsl::ground_choice::kind::hole:
      return sf::Color(0, 0, 0, 0);
    default:
      return layer_colour(choice.array, choice.layer);
  }
}

// One step a channel absorbs the rounding from shader floats to bytes. The Uint8 channels are
// promoted to int before the subtraction, so a negative difference does not wrap.
bool near(const sf::Color& a, const sf::Color& b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && std::abs(a.a - b.a) <= 1;
}

// std::to_string prints the channels as numbers; streamed directly, a Uint8 would come out as a
// character.
std::string text(const sf::Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// GoogleTest builds a new fixture for each test, so the names start at zero. TearDown runs before
// the members are destroyed, so target_ still exists when the GL names are deleted.
class Map3dGlslLibraryGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // 24 depth bits, no stencil, no multisampling and GL 1.1, SFML's default request, so no core
    // profile is asked for. sRGB conversion stays off by default, so a shader's output reaches the
    // target without a second encoding.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    // The lookups and raw GL calls below need a current context.
    ASSERT_TRUE(target_.setActive(true));
    // A skip or a fatal failure here keeps the test body from running, but TearDown still runs;
    // that is why it checks for names before deleting.
    if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders on this system";
    tex_image_3d_ = reinterpret_cast<PFNGLTEXIMAGE3DPROC>(sf::Context::getFunction("glTexImage3D"));
    active_texture_ = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(sf::Context::getFunction("glActiveTexture"));
    ASSERT_NE(tex_image_3d_, nullptr);
    ASSERT_NE(active_texture_, nullptr);
  }

  void TearDown() override {
    if (!arrays_.empty()) glDeleteTextures(static_cast<GLsizei>(arrays_.size()), arrays_.data());
    if (depth_texture_ != 0) glDeleteTextures(1, &depth_texture_);
  }

  // Draws one quad over the world rectangle with the program, writing its
  // output unblended so alpha reads back as the program gave it.
  sf::Image draw(sf::Shader& program, sf::FloatRect world) {
    // The view maps the rectangle onto the whole target. At 192 x 128 world units one pixel is one
    // unit, and pixel x has its centre at left + x + 0.5.
    target_.setView(sf::View(world));
    // An odd colour for pixels the quad misses: (1, 2, 3, 4) is more than one step away from a
    // hole's (0, 0, 0, 0), so near() cannot take one for the other.
    target_.clear(sf::Color(1, 2, 3, 4));
    sf::RectangleShape quad({world.width, world.height});
    quad.setPosition(world.left, world.top);
    sf::RenderStates states;
    states.shader = &program;
    states.blendMode = sf::BlendNone;
    target_.draw(quad, states);
    // display() completes the drawing into the texture, so it has to come before the copy.
    target_.display();
    return target_.getTexture().copyToImage();
  }

  // Four ground arrays of `layers` layers, bound on units 10 to 13.
  void bind_ground_arrays(int layers) {
    // Call this once in a test: assign() overwrites the names that TearDown is to delete.
    arrays_.assign(4, 0);
    glGenTextures(4, arrays_.data());
    constexpr int kSide = 4;
    for (int array = 0; array < 4; ++array) {
      // Layers lie one after another without padding, as the upload expects: 4 x 4 texels of 4
      // bytes make 64 bytes a layer, or 19200 for 300 layers.
      std::vector<std::uint8_t> pixels;
      pixels.reserve(static_cast<std::size_t>(kSide * kSide * 4 * layers));
      for (int layer = 0; layer < layers; ++layer) {
        const sf::Color c = layer_colour(array, layer);
        for (int i = 0; i < kSide * kSide; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
      }
      active_texture_(GL_TEXTURE10 + array);
      glBindTexture(GL_TEXTURE_2D_ARRAY, arrays_[array]);
      // GL_RGBA8 is a linear format, so the shader samples the bytes of layer_colour without an
      // sRGB decode.
      tex_image_3d_(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSide, kSide, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
      // Only level 0 exists. GL's default minifying filter wants mipmaps and would leave the array
      // incomplete, and nearest sampling also keeps the texel values exact.
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // SFML's own texture binds act on the active unit and its drawing expects unit 0, so unit 13
    // must not stay active.
    active_texture_(GL_TEXTURE0);
  }

  // The tile-ground program with its samplers and the map's numbers set.
  void load_tile_ground(sf::Shader& program, const glsl::tile_ground_inputs& in) {
    // A failed ASSERT leaves this helper only; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(program.loadFromMemory(glsl::vs_terrain, kVersion130 + glsl::glsl_tile_ground +
                                                             "in vec3 v_wp;\n"
                                                             "void main() { gl_FragColor = ground_tile_qm(v_wp); }"));
    // The int overload sets a sampler's unit. GL rejects a draw in which samplers of different
    // types share a unit, so the array samplers must leave the default unit 0, where a sampler2D
    // that was never set still points.
    program.setUniform("t0", 10);
    program.setUniform("t1", 11);
    program.setUniform("t2", 12);
    program.setUniform("t3", 13);
    program.setUniform("layers", static_cast<float>(in.layers));
    program.setUniformArray("outside", in.outside.data(), in.outside.size());
    program.setUniform("map_size", sf::Glsl::Vec2(static_cast<float>(in.map_w), static_cast<float>(in.map_h)));
    program.setUniform("has_wmask", in.has_wmask ? 1.0f : 0.0f);
    program.setUniform("outside_hole", in.outside_hole ? 1.0f : 0.0f);
  }

  // The tile-index texture: red and green carry the layer number.
  void make_index(const glsl::tile_ground_inputs& in) {
    sf::Image image;
    image.create(static_cast<unsigned>(in.map_w), static_cast<unsigned>(in.map_h));
    for (int y = 0; y < in.map_h; ++y) {
      for (int x = 0; x < in.map_w; ++x) {
        // One texel a tile. Layer 299 is stored as red 43 and green 1, and 65535, the largest
        // number two bytes hold, as 255 and 255.
        const int layer = in.layer_at(x, y);
        image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                       sf::Color(static_cast<sf::Uint8>(layer & 0xff), static_cast<sf::Uint8>(layer >> 8), 0, 255));
      }
    }
    ASSERT_TRUE(index_.loadFromImage(image));
    // Smoothing would mix the bytes of neighbouring tiles into layer numbers that no tile has.
    index_.setSmooth(false);
  }

  // Compares the centre of every cell of the 6 x 4 block starting at cell
  // (x0, y0) with the CPU's choice.
  void expect_cells(const sf::Image& image, const glsl::tile_ground_inputs& in, int x0, int y0) {
    for (int j = 0; j < kCellsY; ++j) {
      for (int i = 0; i < kCellsX; ++i) {
        // cells_from starts the view half a tile early, so pixel i * 32 + 16 has its centre at
        // world (x0 + i) * 32 + 0.5, the very point given to the CPU. With x0 = 0, cell 2 is asked
        // at 64.5 and read at pixel 80.
        const float wx = static_cast<float>((x0 + i) * kTile) + 0.5f;
        const float wy = static_cast<float>((y0 + j) * kTile) + 0.5f;
        const sf::Color want = expected_colour(glsl::ground_tile_choice(in, wx, wy));
        const sf::Color got = image.getPixel(static_cast<unsigned>(i * kTile + 16), static_cast<unsigned>(j * kTile + 16));
        EXPECT_TRUE(near(got, want)) << "cell (" << x0 + i << ", " << y0 + j << "): got " << text(got) << ", want "
                                     << text(want);
      }
    }
  }

  // Cells are centred on multiples of 32, so cell 0 begins at -16. Block (-6, -4) therefore has
  // its corner at (-208, -144).
  static sf::FloatRect cells_from(int x0, int y0) {
    return sf::FloatRect(static_cast<float>(x0 * kTile - 16), static_cast<float>(y0 * kTile - 16),
                         static_cast<float>(kWidth), static_cast<float>(kHeight));
  }

  sf::RenderTexture target_;
  // sf::Shader keeps a pointer to a texture given as a uniform, so the texture has to live until
  // the last draw; as a member it outlasts the programs, which are locals of the tests.
  sf::Texture index_;
  std::vector<GLuint> arrays_;
  // Zero until bind_depth makes the texture; the base class deletes it for the derived fixture.
  GLuint depth_texture_ = 0;
  PFNGLTEXIMAGE3DPROC tex_image_3d_ = nullptr;
  PFNGLACTIVETEXTUREPROC active_texture_ = nullptr;
};

// EXPECT rather than ASSERT, so one broken piece does not hide the results of those after it.
TEST_F(Map3dGlslLibraryGl, EveryPieceCompilesAndLinksBesideATrivialBody) {
  for (const piece_case& c : piece_cases()) {
    sf::Shader program;
    EXPECT_TRUE(program.loadFromMemory(c.vertex, c.fragment)) << c.name;
  }
}

TEST_F(Map3dGlslLibraryGl, EncodeWritesTheSrgbByte) {
  sf::Shader program;
  ASSERT_TRUE(program.loadFromMemory(glsl::vs_object, std::string(glsl::glsl_view) +
                                                          "uniform float probe;\n"
                                                          "void main() { gl_FragColor = vec4(encode(vec3(probe)), 1.0); }"));
  // Pins the CPU twin to a known number before it serves as the yardstick: 1.055 * 0.5^(1/2.4) -
  // 0.055 is 0.7354, and times 255 that is 187.5, rounded to 188.
  EXPECT_EQ(glsl::encode(0.5f), 188);
  // 0.0031308 is where the sRGB curve passes from its straight part to its power part; -0.25 and
  // 1.7 lie beyond the two ends of the range.
  const float values[] = {-0.25f, 0.0f, 0.001f, 0.0031308f, 0.01f, 0.2f, 0.5f, 0.8f, 1.0f, 1.7f};
  for (const float v : values) {
    program.setUniform("probe", v);
    const sf::Color got = draw(program, sf::FloatRect(0, 0, kWidth, kHeight)).getPixel(10, 10);
    const int want = glsl::encode(v);
    EXPECT_LE(std::abs(got.r - want), 1) << v << ": got " << int(got.r) << ", want " << want;
    EXPECT_EQ(got.r, got.g);
    EXPECT_EQ(got.r, got.b);
  }
  program.setUniform("probe", 0.5f);
  // The same value once more, this time without the one-step tolerance.
  EXPECT_EQ(draw(program, sf::FloatRect(0, 0, kWidth, kHeight)).getPixel(10, 10).r, 188);
}

TEST_F(Map3dGlslLibraryGl, FogRisesAlongTheViewDirection) {
  sf::Shader program;
  ASSERT_TRUE(program.loadFromMemory(glsl::vs_object, std::string(glsl::glsl_view) +
                                                          "varying vec3 v_wp;\n"
                                                          "void main() { gl_FragColor = vec4(fogged(vec3(0.0, 0.0, 1.0), v_wp), 1.0); }"));
  // The eye sits at the origin and looks along +x, so a pixel's column sets its depth. The surface
  // is pure blue and the fog pure red: red reads as the fog's share and blue as what is left of
  // the surface.
  program.setUniform("eye", sf::Glsl::Vec3(0, 0, 0));
  program.setUniform("fwd", sf::Glsl::Vec3(1, 0, 0));
  program.setUniform("pxm", 0.5f);  // 2 map pixels a metre
  program.setUniform("fog_color", sf::Glsl::Vec3(1, 0, 0));
  program.setUniform("fog_range", sf::Glsl::Vec2(20, 80));
  const sf::Image image = draw(program, sf::FloatRect(0, 0, kWidth, kHeight));
  // 20 pixels: 10 m, before the fog; 100 pixels: 50 m, half way; 180: past it.
  EXPECT_TRUE(near(image.getPixel(20, 5), sf::Color(0, 0, 255, 255))) << text(image.getPixel(20, 5));
  EXPECT_TRUE(near(image.getPixel(180, 5), sf::Color(255, 0, 0, 255))) << text(image.getPixel(180, 5));
  const sf::Color half = image.getPixel(100, 5);
  // Pixel 100 has its centre at 100.5, which is 50.25 m, so the share is (50.25 - 20) / 60 =
  // 0.504, a little over half; the tolerance of 3 covers that.
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_NEAR(half.b, 128, 3);
}

TEST_F(Map3dGlslLibraryGl, LayerNumbersSpreadOverFourArraysThenShowMagenta) {
  // More than 256 layers in an array, so a layer within one array already needs the index
  // texture's green byte.
  constexpr int kLayers = 300;
  // Layer numbers of the 6 x 4 map, row by row: array borders, the high
  // byte, exactly four arrays' worth (magenta) and beyond.
  const std::array<int, 24> layer_of = {0,   1,   299,  300,  301,  599,  600,  601,  899,   900,  1000, 1199,
                                        1200, 1201, 1500, 2000, 4095, 65535, 255, 256, 257,  512,  42,   7};
  glsl::tile_ground_inputs in;
  // The map is exactly the block drawn, so no cell here falls outside it.
  in.map_w = kCellsX;
  in.map_h = kCellsY;
  in.layers = kLayers;
  in.layer_at = [&](int x, int y) { return layer_of[static_cast<std::size_t>(y * kCellsX + x)]; };
  // Numbers 0 to 1199 fill four arrays of 300: 599 is layer 299 of array 1, and 1199 is layer 299
  // of array 3. 1200 is the first without a place.
  EXPECT_EQ(glsl::layer_in_arrays(4 * kLayers, kLayers).what, glsl::ground_choice::kind::magenta);

  bind_ground_arrays(kLayers);
  make_index(in);
  sf::Shader program;
  load_tile_ground(program, in);
  program.setUniform("idx", index_);
  expect_cells(draw(program, cells_from(0, 0)), in, 0, 0);
}

TEST_F(Map3dGlslLibraryGl, OutsideTheMapAPatternRepeatsUnlessWaterOrLavaContinues) {
  constexpr int kLayers = 8;
  struct outside_case {
    const char* name;
    int x0, y0;  // first cell of the 6 x 4 block drawn
    bool outside_hole;
    bool has_wmask;
    std::uint8_t wmask_red;
  };
  const outside_case cases[] = {
      {"above and left of the map", -6, -4, false, false, 0},
      {"straddling the right and bottom edges", 3, 2, false, false, 0},
      {"far out, the pattern wraps", 13, -9, false, false, 0},
      {"lava continues outside", -6, -4, true, false, 0},
      {"lava continues, straddling the edges", 3, 2, true, false, 0},
      {"edge water continues outside", -6, -4, false, true, 255},
      {"water mask dry at the edge", -6, -4, false, true, 0},
      {"water mask present but unused", -6, -4, false, false, 255},
  };
  bind_ground_arrays(kLayers);
  for (const outside_case& c : cases) {
    SCOPED_TRACE(c.name);
    glsl::tile_ground_inputs in;
    in.map_w = kCellsX;
    in.map_h = kCellsY;
    in.layers = kLayers;
    // 5 and 32 share no factor, so the slots get different layers (3, 8, 13 and so on), each below
    // the 32 that four arrays of 8 hold.
    for (std::size_t k = 0; k < in.outside.size(); ++k) in.outside[k] = static_cast<float>((k * 5 + 3) % 32);
    in.outside[23] = 40.0f;  // beyond the four arrays
    in.outside_hole = c.outside_hole;
    in.has_wmask = c.has_wmask;
    // The position is ignored because the mask texture below is a single texel, with the same red
    // wherever it is sampled. Dividing by 255 gives the 0 to 1 value a sampler returns.
    in.wmask_red = [&](float, float) { return c.wmask_red / 255.0f; };
    in.layer_at = [](int x, int y) { return (x + 3 * y) % 32; };
    make_index(in);
    sf::Image mask_image;
    mask_image.create(1, 1, sf::Color(c.wmask_red, 0, 0, 255));
    // Declared before the program, which keeps a pointer to it.
    sf::Texture mask;
    ASSERT_TRUE(mask.loadFromImage(mask_image));

    sf::Shader program;
    load_tile_ground(program, in);
    program.setUniform("idx", index_);
    program.setUniform("wmask", mask);
    // Block (-6, -4) lies wholly off the map. Block (3, 2) has 3 columns and 2 rows on it, so 6
    // cells come from the index and 18 from beyond the edges.
    const sf::Image image = draw(program, cells_from(c.x0, c.y0));
    expect_cells(image, in, c.x0, c.y0);
  }
  // Every slot of the pattern shows up once in a 6 x 4 block outside.
  std::array<int, 24> seen{};
  for (int y = -4; y < 0; ++y) {
    for (int x = -6; x < 0; ++x) ++seen[static_cast<std::size_t>(glsl::outside_pattern_index(x, y))];
  }
  // 24 cells with 24 counts of one mean that no slot is missed or used twice, for negative
  // coordinates too.
  for (const int n : seen) EXPECT_EQ(n, 1);
}

TEST_F(Map3dGlslLibraryGl, MaskOnlyGroundTakesSolidTilesAsOpaque) {
  constexpr int kLayers = 4;
  bind_ground_arrays(kLayers);
  sf::Image image;
  image.create(2, 1);
  // Both tiles name layer 2 and differ only in blue, so a difference between the two pixels comes
  // from the flag.
  image.setPixel(0, 0, sf::Color(2, 0, 255, 255));  // no transparent pixels: opaque at once
  image.setPixel(1, 0, sf::Color(2, 0, 0, 255));
  ASSERT_TRUE(index_.loadFromImage(image));
  sf::Shader program;
  // The define must follow the version line and precede the piece, whose preprocessor tests it.
  ASSERT_TRUE(program.loadFromMemory(glsl::vs_terrain, kVersion130 + "#define GROUND_ONLY_ALPHA\n" +
                                                           glsl::glsl_tile_ground +
                                                           "in vec3 v_wp;\n"
                                                           "void main() { gl_FragColor = ground_tile_qm(v_wp); }"));
  program.setUniform("t0", 10);
  program.setUniform("t1", 11);
  program.setUniform("t2", 12);
  program.setUniform("t3", 13);
  program.setUniform("layers", static_cast<float>(kLayers));
  // A map of 2 x 1 tiles. Uniforms that are not set, such as has_wmask, are zero after linking.
  program.setUniform("map_size", sf::Glsl::Vec2(2, 1));
  program.setUniform("idx", index_);
  const sf::Image out = draw(program, cells_from(0, 0));
  EXPECT_TRUE(near(out.getPixel(16, 16), sf::Color(255, 255, 255, 255))) << text(out.getPixel(16, 16));
  // Without the flag the array is sampled: layer 2 of array 0 is (40, 2, 100, 255). Alpha is 255
  // in both pixels, so the colour shows which path ran.
  EXPECT_TRUE(near(out.getPixel(48, 16), layer_colour(0, 2))) << text(out.getPixel(48, 16));
}

// The shadow lookup with a constant shadow matrix: every point lands on the
// same shadow-map position (x, y, z), so one draw tests one position.
class Map3dShadowLookupGl : public Map3dGlslLibraryGl {
 protected:
  static constexpr int kMapSide = 64;

  void load_shadow_program(sf::Shader& program) {
    ASSERT_TRUE(program.loadFromMemory(
        glsl::vs_object, std::string(glsl::glsl_view) + glsl::glsl_shadow +
                             "void main() { gl_FragColor = vec4(vec3(shadow_at(vec3(3.0, 5.0, 0.0), vec3(0.0, 0.0, 1.0))), 1.0); }"));
    program.setUniform("pxm", 0.05f);
    program.setUniform("ssize", static_cast<float>(kMapSide));
    // Set even when only the packed map is read: a sampler2DShadow left on the unit of a sampler2D
    // makes the draw invalid.
    program.setUniform("smap_hw", 14);
  }

  static void set_position(sf::Shader& program, float x, float y, float z) {
    // The matrix is column-major, so only its last column is filled. Each input point becomes (x,
    // y, z, 1), and the w of 1 leaves the position unchanged if it is divided by.
    const float m[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, x, y, z, 1};
    program.setUniform("smat", sf::Glsl::Mat4(m));
  }

  // A packed-depth map of one colour.
  void fill_packed(sf::Color texel) {
    sf::Image image;
    image.create(kMapSide, kMapSide, texel);
    ASSERT_TRUE(packed_.loadFromImage(image));
  }

  // A depth texture for hardware comparison on unit 14.
  void bind_depth(float depth) {
    // One name serves every case; later calls only replace its contents.
    if (depth_texture_ == 0) glGenTextures(1, &depth_texture_);
    const std::vector<float> values(kMapSide * kMapSide, depth);
    active_texture_(GL_TEXTURE14);
    glBindTexture(GL_TEXTURE_2D, depth_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSide, kMapSide, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 values.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps that reach past the border at x = 1 read the edge texels instead of wrapping round.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow gives defined results only with comparison on. LEQUAL yields 1 when the
    // point is no farther than the stored depth: 0.5 against 0.1 is shadowed, against 1.0 lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    active_texture_(GL_TEXTURE0);
  }

  // The program writes the same light factor everywhere, so any pixel will do; dividing by 255
  // brings it back to 0 to 1.
  float lit(sf::Shader& program) { return draw(program, sf::FloatRect(0, 0, 8, 8)).getPixel(0, 0).r / 255.0f; }

  sf::Texture packed_;
};

TEST_F(Map3dShadowLookupGl, BorderOfTheShadowMapIsTestedAndBeyondItLit) {
  struct shadow_case {
    const char* name;
    bool hardware;
    bool map_shadows;  // the map holds a caster in front of every point
    float x, y, z;
    float shadows;
    float want;
  };
  // The border rows keep a caster in the map, so a lit answer at 1.001 can come only from the
  // range test. Exactly 0 and exactly 1 still count as inside.
  const shadow_case cases[] = {
      {"inside, shadowed", false, true, 0.5f, 0.5f, 0.5f, 1, 0},
      {"inside, nothing in front", false, false, 0.5f, 0.5f, 0.5f, 1, 1},
      {"at x = 1, shadowed", false, true, 1.0f, 0.5f, 0.5f, 1, 0},
      {"at y = 1, shadowed", false, true, 0.5f, 1.0f, 0.5f, 1, 0},
      {"at x = 0, shadowed", false, true, 0.0f, 0.5f, 0.5f, 1, 0},
      {"just above x = 1, lit", false, true, 1.001f, 0.5f, 0.5f, 1, 1},
      {"just above y = 1, lit", false, true, 0.5f, 1.001f, 0.5f, 1, 1},
      {"just below x = 0, lit", false, true, -0.001f, 0.5f, 0.5f, 1, 1},
      {"beyond the far plane, lit", false, true, 0.5f, 0.5f, 1.01f, 1, 1},
      {"shadows off, lit", false, true, 0.5f, 0.5f, 0.5f, 0, 1},
      {"hardware, inside, shadowed", true, true, 0.5f, 0.5f, 0.5f, 1, 0},
      {"hardware, inside, nothing in front", true, false, 0.5f, 0.5f, 0.5f, 1, 1},
      {"hardware, at x = 1, shadowed", true, true, 1.0f, 0.5f, 0.5f, 1, 0},
      {"hardware, just above x = 1, lit", true, true, 1.001f, 0.5f, 0.5f, 1, 1},
  };
  sf::Shader program;
  load_shadow_program(program);
  for (const shadow_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both maps are filled to agree in each case, so shadow_hw alone decides which of the two
    // lookups is tested.
    fill_packed(c.map_shadows ? sf::Color(0, 0, 0, 0) : sf::Color(255, 255, 255, 255));
    bind_depth(c.map_shadows ? 0.1f : 1.0f);
    program.setUniform("smap", packed_);
    program.setUniform("shadow_hw", c.hardware ? 1.0f : 0.0f);
    program.setUniform("shadows", c.shadows);
    set_position(program, c.x, c.y, c.z);
    EXPECT_NEAR(lit(program), c.want, 0.01f);
  }
}

TEST_F(Map3dShadowLookupGl, PackedDepthIsComparedAtItsUnpackedValue) {
  const sf::Color texel(10, 20, 30, 128);
  // The CPU's unpacked value sets the threshold. If the shader's differed by more than the 0.002
  // margin, one of the two checks below would flip.
  const double depth = glsl::unpack_depth(texel.r, texel.g, texel.b, texel.a);
  sf::Shader program;
  load_shadow_program(program);
  fill_packed(texel);
  program.setUniform("smap", packed_);
  program.setUniform("shadow_hw", 0.0f);
  program.setUniform("shadows", 1.0f);
  // The lookup moves the point 0.0005 toward the light before comparing.
  set_position(program, 0.5f, 0.5f, static_cast<float>(depth + 0.0005 - 0.002));
  // After the shift the point lies 0.002 in front of the stored depth, so it is lit; the next
  // position lies 0.002 behind it and is shadowed.
  EXPECT_NEAR(lit(program), 1.0f, 0.01f);
  set_position(program, 0.5f, 0.5f, static_cast<float>(depth + 0.0005 + 0.002));
  EXPECT_NEAR(lit(program), 0.0f, 0.01f);
}

}  // namespace
