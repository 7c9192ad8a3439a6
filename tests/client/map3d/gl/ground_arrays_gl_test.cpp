// The ground's texture arrays and the baked chunks' buffers made on first
// use: layers, sizes and texels as the driver holds them, the log lines,
// pictures freed after the attempt, missing entry points and refused
// pictures failing safely, and no second attempt after either outcome.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/texture_arrays.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;
using Rgba = std::array<std::uint8_t, 4>;

// The cast is unchecked, so F has to be the exact pointer type that belongs to `name`. Callers
// keep the result in a function static, so each lookup happens on first use, when a GL context
// must already be current.
template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(sf::Context::getFunction(name));
}

// Buffer names handed out, and which request (counted from 0) comes back 0
// as from a driver that ran out; -1 for none.
struct gen_record {
  int calls = 0;
  int fail_at = -1;
};
// The counter sits behind a function static because a glGenBuffers replacement has a fixed C
// signature and can carry no state of its own. SetUp resets it, and a test that wants a failure
// assigns a new record before uploading.
gen_record& gens() {
  static gen_record record;
  return record;
}
// Stands in for glGenBuffers: the real driver makes the names first, then the chosen request is
// undone. It counts calls, not names, so fail_at = 1 spoils the second call whatever its n is.
// Calls start at 0, so a fail_at of -1 matches none.
void APIENTRY counting_gen_buffers(GLsizei n, GLuint* names) {
  static const auto forward = real<PFNGLGENBUFFERSPROC>("glGenBuffers");
  forward(n, names);
  if (gens().calls++ == gens().fail_at) {
    // The real names are deleted before being overwritten with 0; otherwise the driver would keep
    // buffers that nobody can name any more.
    static const auto remove = real<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    remove(n, names);
    for (GLsizei i = 0; i < n; ++i) names[i] = 0;
  }
}

// The context's own driver with `missing` blanked and glGenBuffers counted.
map3d::gl_lookup lookup_without(const std::string& missing) {
  std::map<std::string, void*> stand_ins{{"glGenBuffers", reinterpret_cast<void*>(&counting_gen_buffers)}};
  // Written after the counting entry, so naming glGenBuffers here would replace the counter with
  // null instead of being hidden by it.
  stand_ins[missing] = nullptr;
  return map3d_test::driver_with(stand_ins);
}

// One colour throughout means a layer can later be checked texel by texel without regard to row
// order or flipping.
sf::Image solid(unsigned width, unsigned height, Rgba c) {
  sf::Image image;
  image.create(width, height, sf::Color(c[0], c[1], c[2], c[3]));
  return image;
}

// A TGA whose header claims a picture wider than any map may carry.
qm::test::M3dBytes oversized_tga() {
  // Starts as a well-formed 2x2 picture, so only the claimed width is wrong. The width is stored
  // low byte first: 0x23 * 256 + 0x28 = 8960 + 40 = 9000. The pixel data still covers just 2x2.
  qm::test::M3dBytes bytes = qm::test::tga_image(2, 2, Rgba{1, 2, 3, 255});
  bytes[12] = 0x28;  // 9000
  bytes[13] = 0x23;
  return bytes;
}

// Gives each index its own colour so that swapped or repeated layers show up. Index 2 gives {50,
// 180, 14, 255} and index 7 gives {150, 130, 49, 255}. Red passes 255 and wraps from index 13 on;
// the tests stay at 7 or below.
Rgba layer_colour(int i) {
  return Rgba{static_cast<std::uint8_t>(10 + 20 * i), static_cast<std::uint8_t>(200 - 10 * i),
              static_cast<std::uint8_t>(7 * i), 255};
}

// A splat of three layers: layer 0 already decoded, the others and the
// weights still compressed; slots 3..10 hold bytes that do not decode and
// must be ignored.
void give_splat(scene_t& scene) {
  // Slot 0 gets no compressed bytes, so its layer can only come from the decoded picture. That
  // puts both sources, decoded and compressed, into one array.
  map3d::splat_t& splat = scene.splat;
  splat.present = true;
  splat.layer_count = 3;
  *splat.decoded[0] = solid(4, 4, layer_colour(0));
  for (int i = 1; i < 3; ++i) splat.images[i] = qm::test::tga_image(4, 4, layer_colour(i));
  for (int i = 3; i < map3d::kSplatLayerSlots; ++i) splat.images[i] = {0xde, 0xad};
  for (int i = 0; i < 3; ++i) {
    // The weights start right after the layer slots, at 11, 12 and 13. They are 2x3 where the
    // layers are 4x4, since sizes have to agree within an array but not between the two. Colours 5
    // to 7 keep them apart from layers 0 to 2.
    splat.images[map3d::kSplatLayerSlots + i] = qm::test::tga_image(2, 3, layer_colour(5 + i));
  }
}

void give_piso(scene_t& scene) {
  map3d::piso_t& piso = scene.piso;
  piso.present = true;
  // Fills the five material slots, 0 to 4. Slot 0 is then switched to a decoded picture and its
  // bytes cleared, so the maker has to take that one from `decoded`.
  for (int i = 0; i < map3d::kPisoLayers; ++i) piso.images[i] = qm::test::tga_image(4, 2, layer_colour(i));
  *piso.decoded[0] = solid(4, 2, layer_colour(0));
  piso.images[0].clear();
  // Slots 5 and 6 are the two weight pictures. Red and blue tell them apart if they are swapped,
  // and 3x3 differs from the 4x2 materials.
  piso.images[5] = qm::test::tga_image(3, 3, Rgba{255, 0, 0, 255});
  piso.images[6] = qm::test::tga_image(3, 3, Rgba{0, 0, 255, 255});
}

// A slot can hold a picture as compressed bytes or as a decoded image, so both lists must be
// empty. It works for the splat and the piso alike because the slot containers are template
// parameters.
template <class Slots, class Images>
bool all_freed(const Slots& bytes, const Images& images) {
  for (const auto& b : bytes) {
    if (!b.empty()) return false;
  }
  for (const auto& image : images) {
    if (image.peek() != nullptr) return false;
  }
  return true;
}

// Gives each test a current GL context and an entry point lookup that counts buffer requests. The
// static helpers read textures back through the driver, so the tests compare what was really
// stored and not what was asked for.
class Map3dGroundArraysGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.create(64, 64, sf::ContextSettings(24, 0, 0, 1, 1)));
    // The raw gl calls in the tests and helpers act on the current context, so the target has to
    // be active before any of them runs. A failed ASSERT here also keeps the test body from
    // running.
    ASSERT_TRUE(target_.setActive(true));
    // Installed afresh for each test, since some tests swap in a lookup with an entry point
    // missing. TearDown puts a default-constructed lookup back.
    map3d::set_gl_lookup_for_tests(lookup_without(""));
    gens() = gen_record{};
  }
  void TearDown() override { map3d::set_gl_lookup_for_tests(map3d::gl_lookup{}); }

  // One entry point stands for the whole table. When it is null the texture array tests skip
  // instead of failing.
  static bool table_fills() { return map3d::gl_api().glTexImage3D != nullptr; }
  // The smallest shader pair that links. The splat ground is not attempted until a kSplat program
  // exists, and what the program draws does not matter here.
  static bool splat_program() {
    return map3d::build_program(map3d::kSplat, "void main() { gl_Position = gl_Vertex; }\n",
                                "void main() { gl_FragColor = vec4(1.0); }\n");
  }

  // Binds the array only for the query and leaves binding 0 behind, so the helpers can be called
  // in any order without affecting each other.
  static GLint level_parameter(GLuint name, GLint level, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, level, parameter, &value);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return value;
  }
  static GLint parameter(GLuint name, GLenum which) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glGetTexParameteriv(GL_TEXTURE_2D_ARRAY, which, &value);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return value;
  }
  // Level 0 of every layer, as the driver holds it.
  static std::vector<std::uint8_t> texels(GLuint name) {
    // The sizes come from the driver, so the buffer fits whatever was really made. A 4x2 array of
    // 3 layers needs 4 * 2 * 3 * 4 = 96 bytes.
    const GLint w = level_parameter(name, 0, GL_TEXTURE_WIDTH);
    const GLint h = level_parameter(name, 0, GL_TEXTURE_HEIGHT);
    const GLint d = level_parameter(name, 0, GL_TEXTURE_DEPTH);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * d * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    // Layers come back one after another, layer 0 first. Colour bytes of an sRGB array are
    // returned as stored, with no conversion to linear, so they can be compared with the source
    // colours directly.
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return out;
  }
  // Every texel of layer `layer` (of `w` x `h`) equals `c`.
  static bool layer_is(const std::vector<std::uint8_t>& all, int layer, int w, int h, Rgba c) {
    // `w` and `h` must be the array's real size, because they set where a layer begins. At 4x2 a
    // layer takes 32 bytes, so layer 2 starts at byte 64, and i % 4 picks the channel.
    const std::size_t per_layer = static_cast<std::size_t>(w * h * 4);
    for (std::size_t i = 0; i < per_layer; ++i) {
      if (all[per_layer * static_cast<std::size_t>(layer) + i] != c[i % 4]) return false;
    }
    return true;
  }

  // Declared before target_, so it is constructed first and destroyed last, after the render
  // target and its context are gone.
  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
};

TEST_F(Map3dGroundArraysGl, ATextureArrayHoldsEveryPictureAsALayerWithMipmaps) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  const sf::Image a = solid(4, 2, layer_colour(0));
  const sf::Image b = solid(4, 2, layer_colour(1));
  const sf::Image c = solid(4, 2, layer_colour(2));
  // The order of the pointers is the order of the layers: images[i] must end up as layer i, which
  // the texel check below confirms by colour.
  const sf::Image* images[] = {&a, &b, &c};
  const GLuint name = map3d::make_texture_array(images, 3, GL_RGBA8, GL_CLAMP_TO_EDGE);
  ASSERT_NE(name, 0u);
  EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_HEIGHT), 2);
  EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_DEPTH), 3);
  EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  // Each mipmap level halves both sides, so level 1 of a 4x2 picture is 2x1. A width of 2 there
  // shows that the level exists.
  EXPECT_EQ(level_parameter(name, 1, GL_TEXTURE_WIDTH), 2) << "mipmaps generated";
  EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  const std::vector<std::uint8_t> all = texels(name);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer_is(all, i, 4, 2, layer_colour(i))) << "layer " << i;
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &bound);
  EXPECT_EQ(bound, 0);
  // The array is handed over as a bare GL name, so the caller deletes it.
  glDeleteTextures(1, &name);
}

TEST_F(Map3dGroundArraysGl, ATextureArrayIsRefusedForPicturesItCannotHoldOrADriverWithoutEntryPoints) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  const sf::Image big = solid(4, 4, layer_colour(0));
  const sf::Image small = solid(2, 2, layer_colour(1));
  const sf::Image empty;
  struct refused_case {
    const char* what;
    std::vector<const sf::Image*> images;
    int count;
    std::string missing;
  };
  // The first picture sets the size the others must match. The last three cases use good pictures,
  // so only the missing entry point can cause the refusal.
  const refused_case cases[] = {
      {"a smaller later layer", {&big, &small}, 2, ""},
      {"an empty picture", {&big, &empty}, 2, ""},
      {"a missing picture", {&big, nullptr}, 2, ""},
      {"no layers", {&big}, 0, ""},
      {"no glTexImage3D", {&big, &big}, 2, "glTexImage3D"},
      {"no glTexSubImage3D", {&big, &big}, 2, "glTexSubImage3D"},
      {"no glGenerateMipmap", {&big, &big}, 2, "glGenerateMipmap"},
  };
  for (const refused_case& c : cases) {
    map3d::set_gl_lookup_for_tests(lookup_without(c.missing));
    EXPECT_EQ(map3d::make_texture_array(c.images.data(), c.count, GL_RGBA8, GL_REPEAT), 0u) << c.what;
    // A refusal must also leave no GL error pending. Reading the error clears it, so one case
    // cannot spill into the next.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
  }
}

TEST_F(Map3dGroundArraysGl, TheSplatGroundIsMadeOnceFromItsUsedSlotsAndFreesThem) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  ASSERT_TRUE(splat_program());
  qm::test::LogCapture log;
  scene_t scene;
  scene.name = "Marsh";
  give_splat(scene);

  ASSERT_TRUE(scene.prepare_splat_ground());
  const map3d::splat_t& splat = scene.splat;
  EXPECT_TRUE(splat.tried);
  EXPECT_TRUE(all_freed(splat.images, splat.decoded)) << "all fourteen slots go, the unused ones too";
  // Copied by value, while `splat` refers to the live scene. The repeat call at the end can
  // therefore be checked against the first names.
  const GLuint layers = splat.layer_array;
  const GLuint weights = splat.weight_array;
  EXPECT_EQ(level_parameter(layers, 0, GL_TEXTURE_DEPTH), 3);
  EXPECT_EQ(level_parameter(layers, 0, GL_TEXTURE_WIDTH), 4);
  // The layers are colours, which an sRGB format turns to linear when sampled. The weights below
  // are GL_RGBA8, so sampling gives their numbers unchanged.
  EXPECT_EQ(level_parameter(layers, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_SRGB8_ALPHA8);
  // Layers repeat so that coordinates beyond 1 tile them over the ground. Weights clamp, which
  // keeps filtering at one edge from mixing in the opposite edge.
  EXPECT_EQ(parameter(layers, GL_TEXTURE_WRAP_S), GL_REPEAT);
  const std::vector<std::uint8_t> layer_texels = texels(layers);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer_is(layer_texels, i, 4, 4, layer_colour(i))) << "layer " << i;
  EXPECT_EQ(level_parameter(weights, 0, GL_TEXTURE_DEPTH), 3);
  EXPECT_EQ(level_parameter(weights, 0, GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(level_parameter(weights, 0, GL_TEXTURE_HEIGHT), 3);
  EXPECT_EQ(level_parameter(weights, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  EXPECT_EQ(parameter(weights, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  const std::vector<std::uint8_t> weight_texels = texels(weights);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer_is(weight_texels, i, 2, 3, layer_colour(5 + i))) << "weight " << i;
  EXPECT_EQ(log.count("[map3d] Marsh: suelo de Vover2 (3 texturas, pesos 2x3)"), 1u) << log.text();

  // Later calls answer from the names already made.
  EXPECT_TRUE(scene.prepare_splat_ground());
  EXPECT_EQ(splat.layer_array, layers);
  EXPECT_EQ(splat.weight_array, weights);
  EXPECT_EQ(log.count("suelo de Vover2"), 1u);
}

TEST_F(Map3dGroundArraysGl, ASplatGroundThatCannotBeMadeFreesItsPicturesAndStaysOff) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  ASSERT_TRUE(splat_program());
  struct failing_case {
    const char* what;
    std::string missing;
    void (*spoil)(map3d::splat_t&);
  };
  // Each row breaks one thing in an otherwise good splat. Slots 1 and 2 are used layers; 12 and 13
  // are the second and third weights. A layer count of 12 is one more than the 11 layer slots, and
  // slot 11 already holds a weight. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  const failing_case cases[] = {
      {"no glTexImage3D", "glTexImage3D", [](map3d::splat_t&) {}},
      {"no glTexSubImage3D", "glTexSubImage3D", [](map3d::splat_t&) {}},
      {"no glGenerateMipmap", "glGenerateMipmap", [](map3d::splat_t&) {}},
      {"no glActiveTexture", "glActiveTexture", [](map3d::splat_t&) {}},
      {"a layer without bytes", "", [](map3d::splat_t& s) { s.images[2].clear(); }},
      {"a weight without bytes", "", [](map3d::splat_t& s) { s.images[13].clear(); }},
      {"a layer that does not decode", "", [](map3d::splat_t& s) { s.images[1] = {1, 2, 3, 4}; }},
      {"a layer claiming a huge picture", "", [](map3d::splat_t& s) { s.images[1] = oversized_tga(); }},
      {"a layer of another size", "",
       [](map3d::splat_t& s) { s.images[2] = qm::test::tga_image(8, 4, layer_colour(2)); }},
      {"a weight of another size", "",
       [](map3d::splat_t& s) { s.images[12] = qm::test::tga_image(2, 2, layer_colour(1)); }},
      {"a layer count beyond the slots", "", [](map3d::splat_t& s) { s.layer_count = 12; }},
  };
  for (const failing_case& c : cases) {
    map3d::set_gl_lookup_for_tests(lookup_without(c.missing));
    qm::test::LogCapture log;
    scene_t scene;
    scene.name = "Marsh";
    give_splat(scene);
    c.spoil(scene.splat);
    EXPECT_FALSE(scene.prepare_splat_ground()) << c.what;
    const map3d::splat_t& splat = scene.splat;
    EXPECT_TRUE(splat.tried) << c.what;
    EXPECT_FALSE(splat.present) << c.what;
    EXPECT_TRUE(all_freed(splat.images, splat.decoded)) << c.what;
    // Both names must be 0 even when only a weight is at fault and the layers are good, so the
    // scene is not left with half a ground.
    EXPECT_EQ(splat.layer_array, 0u) << c.what;
    EXPECT_EQ(splat.weight_array, 0u) << c.what;
    EXPECT_EQ(log.count("suelo de Vover2"), 0u) << c.what;
    // Never tried again, even with a driver that has everything.
    map3d::set_gl_lookup_for_tests(lookup_without(""));
    EXPECT_FALSE(scene.prepare_splat_ground()) << c.what;
    EXPECT_EQ(splat.layer_array, 0u) << c.what;
  }
}

TEST_F(Map3dGroundArraysGl, ASplatGroundWaitsForItsProgramAndNeedsASplat) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  scene_t scene;
  give_splat(scene);
  // Runs before splat_program() on purpose: a missing program only postpones the attempt. `tried`
  // stays false and the pictures are kept, so the same scene succeeds once the program exists.
  EXPECT_FALSE(scene.prepare_splat_ground()) << "no splat program";
  EXPECT_FALSE(scene.splat.tried) << "not counted as the one try";
  EXPECT_FALSE(scene.splat.images[1].empty());
  ASSERT_TRUE(splat_program());
  EXPECT_TRUE(scene.prepare_splat_ground());

  // With no splat in the scene the call returns false without using up the attempt.
  scene_t plain;
  EXPECT_FALSE(plain.prepare_splat_ground());
  EXPECT_FALSE(plain.splat.tried);
}

TEST_F(Map3dGroundArraysGl, TheRealGroundIsMadeOnceWithItsMaterialsAndWeightsAndFreesThem) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  qm::test::LogCapture log;
  scene_t scene;
  scene.name = "Quarry";
  give_piso(scene);

  // Unlike the splat ground, this one is made without building any shader program first.
  ASSERT_TRUE(scene.prepare_real_ground());
  const map3d::piso_t& piso = scene.piso;
  EXPECT_TRUE(piso.tried);
  EXPECT_TRUE(all_freed(piso.images, piso.decoded));
  const GLuint materials = piso.material_array;
  EXPECT_EQ(level_parameter(materials, 0, GL_TEXTURE_DEPTH), 5);
  EXPECT_EQ(level_parameter(materials, 0, GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(level_parameter(materials, 0, GL_TEXTURE_HEIGHT), 2);
  EXPECT_EQ(level_parameter(materials, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_SRGB8_ALPHA8);
  EXPECT_EQ(parameter(materials, GL_TEXTURE_WRAP_S), GL_REPEAT);
  const std::vector<std::uint8_t> all = texels(materials);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(layer_is(all, i, 4, 2, layer_colour(i))) << "material " << i;
  // The two weights are separate sf::Texture objects, not layers of an array. They are smoothed
  // for blending and not sRGB, because they hold amounts and not colours.
  ASSERT_NE(piso.weight_a, nullptr);
  ASSERT_NE(piso.weight_b, nullptr);
  EXPECT_TRUE(piso.weight_a->isSmooth());
  EXPECT_FALSE(piso.weight_a->isSrgb());
  EXPECT_EQ(piso.weight_b->getSize(), sf::Vector2u(3, 3));
  // Pixel (1, 1) is the middle of the 3x3 picture. Red from slot 5 must reach weight_a and blue
  // from slot 6 weight_b.
  EXPECT_EQ(piso.weight_a->copyToImage().getPixel(1, 1), sf::Color(255, 0, 0, 255));
  EXPECT_EQ(piso.weight_b->copyToImage().getPixel(1, 1), sf::Color(0, 0, 255, 255));
  EXPECT_EQ(log.count("[map3d] Quarry: piso con texturas reales (5 materiales)"), 1u) << log.text();

  EXPECT_TRUE(scene.prepare_real_ground());
  EXPECT_EQ(piso.material_array, materials);
  EXPECT_EQ(log.count("piso con texturas reales"), 1u);
}

TEST_F(Map3dGroundArraysGl, ARealGroundThatCannotBeMadeFreesItsPicturesAndStaysOff) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  struct failing_case {
    const char* what;
    std::string missing;
    void (*spoil)(map3d::piso_t&);
  };
  // Slots 0 to 4 are materials and 5 and 6 weights, so both kinds are spoiled. The 2x4 material
  // has as many pixels as a 4x2 one, so comparing byte counts alone would not catch it.
  const failing_case cases[] = {
      {"no glTexImage3D", "glTexImage3D", [](map3d::piso_t&) {}},
      {"no glTexSubImage3D", "glTexSubImage3D", [](map3d::piso_t&) {}},
      {"no glGenerateMipmap", "glGenerateMipmap", [](map3d::piso_t&) {}},
      {"a material without bytes", "", [](map3d::piso_t& p) { p.images[3].clear(); }},
      {"a weight without bytes", "", [](map3d::piso_t& p) { p.images[6].clear(); }},
      {"a material that does not decode", "", [](map3d::piso_t& p) { p.images[4] = {9, 9, 9}; }},
      {"a weight claiming a huge picture", "", [](map3d::piso_t& p) { p.images[5] = oversized_tga(); }},
      {"a material of another size", "",
       [](map3d::piso_t& p) { p.images[2] = qm::test::tga_image(2, 4, layer_colour(2)); }},
  };
  for (const failing_case& c : cases) {
    map3d::set_gl_lookup_for_tests(lookup_without(c.missing));
    qm::test::LogCapture log;
    scene_t scene;
    scene.name = "Quarry";
    give_piso(scene);
    c.spoil(scene.piso);
    EXPECT_FALSE(scene.prepare_real_ground()) << c.what;
    const map3d::piso_t& piso = scene.piso;
    EXPECT_TRUE(piso.tried) << c.what;
    EXPECT_FALSE(piso.present) << c.what;
    EXPECT_TRUE(all_freed(piso.images, piso.decoded)) << c.what;
    EXPECT_EQ(piso.material_array, 0u) << c.what;
    EXPECT_EQ(piso.weight_a, nullptr) << c.what;
    // The opening bracket matters: the success line has it straight after "reales", while the
    // failure line has "apagado" in between. Without it this search would also match the failure
    // line.
    EXPECT_EQ(log.count("piso con texturas reales ("), 0u) << c.what;
    EXPECT_EQ(log.count("[map3d] Quarry: piso con texturas reales apagado ("), 1u) << c.what << "\n" << log.text();
    map3d::set_gl_lookup_for_tests(lookup_without(""));
    EXPECT_FALSE(scene.prepare_real_ground()) << c.what;
    EXPECT_EQ(piso.material_array, 0u) << c.what;
    // The log capture spans both calls, so a count of 1 shows that the second call returned false
    // without logging the failure again.
    EXPECT_EQ(log.count("piso con texturas reales apagado"), 1u) << "said once: " << c.what;
  }
  scene_t plain;
  EXPECT_FALSE(plain.prepare_real_ground());
  EXPECT_FALSE(plain.piso.tried);
}

// A map file with both grounds, read as the loading thread reads it (its
// pictures decoded there) and without decoding (bytes left for the maker).
TEST_F(Map3dGroundArraysGl, AReadMapsGroundsAreMadeFromItsFile) {
  if (!table_fills()) GTEST_SKIP() << "the entry point table is not filled in this build";
  ASSERT_TRUE(splat_program());
  qm::test::TempDir dir;
  // The map is read by its bare name "fens", so finding mapdata/fens.m3d depends on the working
  // directory being the temporary one.
  qm::test::ScopedWorkingDir here(dir.path());
  qm::test::M3dFile file;
  // A single triangle in the plane y = 0 with its normals along y, so the file holds some geometry
  // besides the two grounds.
  qm::test::M3dMesh mesh;
  mesh.positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  mesh.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0};
  mesh.texcoords = {0, 0, 1, 0, 0, 1};
  mesh.indices = {0, 1, 2};
  file.meshes = {mesh};
  qm::test::M3dSplat splat;
  for (int i = 0; i < 2; ++i) splat.layers.push_back({1.0f, 1.0f, qm::test::tga_image(2, 2, layer_colour(i))});
  for (auto& weight : splat.weights) weight = qm::test::tga_image(4, 4, Rgba{255, 0, 0, 255});
  qm::test::M3dFloorLayers piso;
  for (int i = 0; i < 5; ++i) piso.materials[static_cast<std::size_t>(i)].image = qm::test::tga_image(2, 2, layer_colour(i));
  piso.weights = {qm::test::tga_image(2, 2, Rgba{0, 255, 0, 255}), qm::test::tga_image(2, 2, Rgba{0, 0, 255, 255})};
  file.chunks = {splat, piso};
  qm::test::write_m3d(dir.path() / "mapdata/fens.m3d", file);
  // One file, two routes: pictures decoded during the read, or left as bytes for the prepare calls
  // to decode. Both must give the same arrays and log lines.
  for (const bool decode : {true, false}) {
    qm::test::LogCapture log;
    scene_t scene;
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(scene, "fens", error, decode)) << error;
    ASSERT_TRUE(scene.splat.present) << decode;
    ASSERT_TRUE(scene.piso.present) << decode;
    EXPECT_TRUE(scene.prepare_splat_ground()) << decode;
    EXPECT_TRUE(scene.prepare_real_ground()) << decode;
    EXPECT_EQ(level_parameter(scene.splat.layer_array, 0, GL_TEXTURE_DEPTH), 2) << decode;
    // Looks at the last layer, index 1 of 2 here and 4 of 5 for the materials. A wrong layer
    // offset or a short upload would show there.
    EXPECT_TRUE(layer_is(texels(scene.splat.layer_array), 1, 2, 2, layer_colour(1))) << decode;
    EXPECT_TRUE(layer_is(texels(scene.piso.material_array), 4, 2, 2, layer_colour(4))) << decode;
    EXPECT_TRUE(all_freed(scene.splat.images, scene.splat.decoded)) << decode;
    EXPECT_TRUE(all_freed(scene.piso.images, scene.piso.decoded)) << decode;
    EXPECT_EQ(log.count("[map3d] fens: suelo de Vover2 (2 texturas, pesos 4x4)"), 1u) << log.text();
    EXPECT_EQ(log.count("[map3d] fens: piso con texturas reales (5 materiales)"), 1u) << log.text();
    // Done at the end of each pass, while the test's GL context is still current.
    scene.release();
  }
}

// Two triangles' worth of a baked chunk; `colours` optional.
map3d::baked_chunk small_chunk(bool colours) {
  map3d::baked_chunk chunk;
  chunk.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  chunk.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  chunk.texcoords = {0, 0, 1, 0, 0, 1, 1, 1};
  if (colours) chunk.colours = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
  chunk.indices = {0, 1, 2, 2, 1, 3};
  return chunk;
}

// Deletes what releases queued, as the next scene start would.
void delete_queued_buffers() {
  static const auto remove = real<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
  std::vector<std::uint32_t>& queued = map3d::buffer_delete_queue();
  if (!queued.empty()) remove(static_cast<GLsizei>(queued.size()), queued.data());
  queued.clear();
}

std::vector<float> buffer_floats(GLuint name, std::size_t count) {
  static const auto bind = real<PFNGLBINDBUFFERPROC>("glBindBuffer");
  static const auto read = real<PFNGLGETBUFFERSUBDATAPROC>("glGetBufferSubData");
  // Prefilled with -1, which no chunk array here contains. If the read fails, for instance because
  // `count` floats exceed the buffer, the driver writes nothing and the comparison fails instead
  // of passing by luck.
  std::vector<float> out(count, -1.0f);
  bind(GL_ARRAY_BUFFER, name);
  read(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(float)), out.data());
  bind(GL_ARRAY_BUFFER, 0);
  return out;
}

TEST_F(Map3dGroundArraysGl, ABakedChunkMakesItsFiveBuffersOnceAndKeepsItsArrays) {
  if (!table_fills() || map3d::gl_api().glGenBuffers == nullptr) GTEST_SKIP() << "no buffer entry points";
  map3d::baked_chunk chunk = small_chunk(true);
  map3d::mesh_buffers::upload_once(chunk);
  EXPECT_TRUE(chunk.buffers.uploaded);
  // Name slots follow a fixed order: 0 positions, 1 normals, 2 texcoords, 3 colours, 4 indices.
  // The contents are read back below for the four vertex arrays.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(chunk.buffers.names[i], 0u) << "name " << i;
  EXPECT_EQ(buffer_floats(chunk.buffers.names[0], 12), chunk.positions);
  EXPECT_EQ(buffer_floats(chunk.buffers.names[1], 12), chunk.normals);
  EXPECT_EQ(buffer_floats(chunk.buffers.names[2], 8), chunk.texcoords);
  EXPECT_EQ(buffer_floats(chunk.buffers.names[3], 12), chunk.colours);
  EXPECT_EQ(chunk.indices.size(), 6u) << "a baked chunk keeps its arrays";
  EXPECT_EQ(chunk.positions.size(), 12u);
  // One request per buffer, so five in all. The fail_at numbers in the next test rely on this.
  EXPECT_EQ(gens().calls, 5);
  const GLuint first = chunk.buffers.names[0];
  map3d::mesh_buffers::upload_once(chunk);
  EXPECT_EQ(gens().calls, 5) << "made once";
  EXPECT_EQ(chunk.buffers.names[0], first);

  // Without colours the colour name stays 0 and the rest is used as it is.
  map3d::baked_chunk plain = small_chunk(false);
  map3d::mesh_buffers::upload_once(plain);
  EXPECT_NE(plain.buffers.names[0], 0u);
  EXPECT_NE(plain.buffers.names[2], 0u);
  EXPECT_EQ(plain.buffers.names[3], 0u);
  EXPECT_NE(plain.buffers.names[4], 0u);
  // Releasing only queues the names, so the queue is emptied here while the context that owns the
  // buffers is still current.
  chunk.buffers.release();
  plain.buffers.release();
  delete_queued_buffers();
}

TEST_F(Map3dGroundArraysGl, ABakedChunkWhoseVertexBuffersFailIsDrawnFromMemoryAndNotRetried) {
  if (!table_fills() || map3d::gl_api().glGenBuffers == nullptr) GTEST_SKIP() << "no buffer entry points";
  struct failing_case {
    const char* what;
    int fail_at;  // which of the buffer requests fails
  };
  // Requests run in the order of the name slots, so 3 is the colours. With fail_at = 1, requests
  // 0, 2 and 3 succeed and 1 gives 0. Those three good names are queued, names 0 to 3 become 0,
  // and request 4 still makes the index buffer.
  const failing_case cases[] = {{"positions", 0}, {"normals", 1}, {"colours", 3}};
  for (const failing_case& c : cases) {
    // The previous pass queued its index buffer on release. Emptying the queue first makes the
    // size of 3 below count this case alone.
    delete_queued_buffers();
    gens() = gen_record{0, c.fail_at};
    map3d::baked_chunk chunk = small_chunk(true);
    map3d::mesh_buffers::upload_once(chunk);
    EXPECT_TRUE(chunk.buffers.uploaded) << c.what;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(chunk.buffers.names[i], 0u) << c.what << " name " << i;
    EXPECT_EQ(map3d::buffer_delete_queue().size(), 3u) << c.what << ": the vertex buffers made go to the queue";
    EXPECT_NE(chunk.buffers.names[4], 0u) << c.what << ": the index buffer is made either way";
    EXPECT_EQ(chunk.positions.size(), 12u) << c.what;
    EXPECT_EQ(chunk.colours.size(), 12u) << c.what;
    EXPECT_EQ(chunk.indices.size(), 6u) << c.what;
    // Still five requests: a failed vertex buffer does not stop the later ones from being asked
    // for.
    EXPECT_EQ(gens().calls, 5) << c.what;
    map3d::mesh_buffers::upload_once(chunk);
    EXPECT_EQ(gens().calls, 5) << c.what << ": never retried";
    chunk.buffers.release();
  }
  delete_queued_buffers();
}

}  // namespace
