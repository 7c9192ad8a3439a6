// The GLSL pieces as text: the uniforms the passes write by name, with
// their types and in order, the varyings between the stages and the version
// lines the programs rely on when they concatenate pieces.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "client/map3d/glsl/glsl_library.h"

namespace {

namespace glsl = map3d::glsl;

// "type name" of every declaration with the given qualifier, in order.
std::vector<std::string> declared(const char* text, const std::string& qualifier) {
  std::vector<std::string> out;
  const std::regex line("(^|\\n)\\s*" + qualifier + "\\s+(\\w+)\\s+(\\w+(\\[\\d+\\])?)\\s*;");
  const std::string source(text);
  for (auto it = std::sregex_iterator(source.begin(), source.end(), line); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[2].str() + " " + (*it)[3].str());
  }
  return out;
}

using list = std::vector<std::string>;

TEST(Map3dGlslLibrary, PiecesDeclareTheUniformsThePassesWrite) {
  struct piece {
    const char* name;
    const char* text;
    list uniforms;
  };
  const piece pieces[] = {
      {"glsl_view", glsl::glsl_view,
       {"vec3 sun_dir", "vec3 eye", "vec3 fwd", "float pxm", "float time", "vec3 fog_color", "vec2 fog_range"}},
      {"glsl_shadow", glsl::glsl_shadow,
       {"sampler2D smap", "sampler2DShadow smap_hw", "float shadow_hw", "mat4 smat", "float ssize", "float shadows"}},
      {"glsl_light", glsl::glsl_light, {"vec3 hemi_sky", "vec3 hemi_gnd", "vec3 sun_col"}},
      {"glsl_caustic", glsl::glsl_caustic, {}},
      {"glsl_cut", glsl::glsl_cut,
       {"float cut_on", "vec3 cut_p", "float cut_floor", "float cut_r", "float cut_pass", "float cut_alpha"}},
      {"glsl_tile_ground", glsl::glsl_tile_ground,
       {"sampler2D idx", "sampler2DArray t0", "sampler2DArray t1", "sampler2DArray t2", "sampler2DArray t3",
        "float layers", "float outside[24]", "vec2 map_size", "sampler2D wmask", "float has_wmask",
        "float outside_hole"}},
      {"glsl_real_ground", glsl::glsl_real_ground,
       {"float piso_on", "sampler2D piso_a", "sampler2D piso_b", "sampler2DArray piso_t", "float piso_pal",
        "float piso_tint", "float piso_sharp", "float piso_anti", "float piso_con", "float piso_bright",
        "float piso_amt", "float piso_dark", "float piso_sc[5]", "vec3 piso_gain[5]", "vec3 piso_mean[5]"}},
  };
  for (const piece& p : pieces) EXPECT_EQ(declared(p.text, "uniform"), p.uniforms) << p.name;
}

TEST(Map3dGlslLibrary, VertexStagesHandTheirVaryingsOn) {
  EXPECT_EQ(declared(glsl::vs_object, "varying"),
            (list{"vec3 v_n", "vec2 v_uv", "vec2 v_uv1", "vec3 v_wp", "vec3 v_col"}));
  EXPECT_EQ(declared(glsl::vs_terrain, "out"), (list{"vec3 v_n", "vec3 v_wp", "float v_wall", "float v_mount"}));
  EXPECT_TRUE(declared(glsl::vs_fullscreen, "out").empty());
  EXPECT_TRUE(declared(glsl::vs_fullscreen, "varying").empty());
}

TEST(Map3dGlslLibrary, OnlyTheVersionedPiecesCarryAVersionLine) {
  EXPECT_EQ(std::string(glsl::vs_terrain).rfind("#version 130\n", 0), 0u);
  EXPECT_EQ(std::string(glsl::vs_fullscreen).rfind("#version 130\n", 0), 0u);
  // The others are concatenated after other text or a version line of the
  // program's own, so a version line inside them would break the compile.
  const char* const unversioned[] = {glsl::vs_object,   glsl::glsl_view, glsl::glsl_shadow,      glsl::glsl_light,
                                     glsl::glsl_caustic, glsl::glsl_cut, glsl::glsl_tile_ground, glsl::glsl_real_ground};
  for (const char* text : unversioned) EXPECT_EQ(std::string(text).find("#version"), std::string::npos);
}

}  // namespace
