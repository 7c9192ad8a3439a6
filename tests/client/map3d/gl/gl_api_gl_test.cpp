// The entry point table from a real context (Xvfb's driver) and from drivers
// the seam plays: which names the version and extensions vouch for, and when
// uniforms may be written without binding their program.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "tests/client/map3d/gl/gl_seam.h"

namespace {

using map3d_test::fake_driver;

// Checks which entry points the table from map3d::gl_api() holds under a given GL version and
// extension list, and when its program_uniforms flag is set. A test describes a driver as a
// fake_driver, install() puts it behind the table and zeroes the call counters, and the next
// gl_api() call fills the table from it. The results are then compared by name through members(),
// or by how often a name was looked up. Table and counters are shared state, so install() has to
// come before the gl_api() call under test.
constexpr const char* kFramebufferExt = "GL_ARB_framebuffer_object";
constexpr const char* kProgramUniformExt = "GL_ARB_separate_shader_objects";

// The members in table order, by the name they are fetched with.
std::array<std::pair<std::string, const void*>, 31> members(const map3d::gl_api_t& a) {
  // A generic lambda, because the members have different function pointer types; as untyped
  // pointers they fit one array and can be compared with null.
  auto p = [](auto fn) { return reinterpret_cast<const void*>(fn); };
  return {{{"glTexImage3D", p(a.glTexImage3D)},
           {"glTexSubImage3D", p(a.glTexSubImage3D)},
           {"glActiveTexture", p(a.glActiveTexture)},
           {"glClientActiveTexture", p(a.glClientActiveTexture)},
           {"glBlendFuncSeparate", p(a.glBlendFuncSeparate)},
           {"glBlendColor", p(a.glBlendColor)},
           {"glGenerateMipmap", p(a.glGenerateMipmap)},
           {"glBindFramebuffer", p(a.glBindFramebuffer)},
           {"glBlitFramebuffer", p(a.glBlitFramebuffer)},
           {"glGenQueries", p(a.glGenQueries)},
           {"glBeginQuery", p(a.glBeginQuery)},
           {"glEndQuery", p(a.glEndQuery)},
           {"glGetQueryObjectuiv", p(a.glGetQueryObjectuiv)},
           {"glGenBuffers", p(a.glGenBuffers)},
           {"glBindBuffer", p(a.glBindBuffer)},
           {"glBufferData", p(a.glBufferData)},
           {"glDeleteBuffers", p(a.glDeleteBuffers)},
           {"glBufferSubData", p(a.glBufferSubData)},
           {"glMultiDrawElements", p(a.glMultiDrawElements)},
           {"glGetUniformLocation", p(a.glGetUniformLocation)},
           {"glUniform1f", p(a.glUniform1f)},
           {"glUniform3f", p(a.glUniform3f)},
           {"glProgramUniform1f", p(a.glProgramUniform1f)},
           {"glProgramUniform1i", p(a.glProgramUniform1i)},
           {"glProgramUniform2f", p(a.glProgramUniform2f)},
           {"glProgramUniform3f", p(a.glProgramUniform3f)},
           {"glProgramUniform4f", p(a.glProgramUniform4f)},
           {"glProgramUniformMatrix4fv", p(a.glProgramUniformMatrix4fv)},
           {"glProgramUniform1fv", p(a.glProgramUniform1fv)},
           {"glProgramUniform3fv", p(a.glProgramUniform3fv)},
           {"glProgramUniform2fv", p(a.glProgramUniform2fv)}}};
}

// These three arrive together, with version 3.0 or with kFramebufferExt on an older context.
const std::set<std::string> kFramebufferNames = {"glGenerateMipmap", "glBindFramebuffer", "glBlitFramebuffer"};
// Vouched for by version 4.1 or by kProgramUniformExt. Having them is not enough for
// program_uniforms, as the 4.1 and 4.5 cases below show.
const std::set<std::string> kProgramUniformNames = {
    "glProgramUniform1f",        "glProgramUniform1i",  "glProgramUniform2f",  "glProgramUniform3f",
    "glProgramUniform4f",        "glProgramUniformMatrix4fv", "glProgramUniform1fv", "glProgramUniform3fv",
    "glProgramUniform2fv"};

// Takes the first set by value, so the shared constants stay unchanged when sets are combined.
std::set<std::string> joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Reads the names off an empty table, so a name added to members() is also expected missing in the
// cases that offer nothing.
std::set<std::string> all_names() {
  std::set<std::string> names;
  for (const auto& [name, fn] : members(map3d::gl_api_t{})) names.insert(name);
  return names;
}

class Map3dGlApiGl : public map3d_test::GlSeamTest {};

// Runs on the lookup the fixture's SetUp restores, with no fake driver, so it fails on a machine
// whose driver lacks one of the names.
TEST_F(Map3dGlApiGl, TheTestDriverOffersEveryEntryPointAndProgramUniforms) {
  const map3d::gl_api_t& api = map3d::gl_api();
  EXPECT_TRUE(api.loaded);
  for (const auto& [name, fn] : members(api)) EXPECT_NE(fn, nullptr) << name;
  EXPECT_TRUE(api.program_uniforms);
  // What the table holds is the context's own entry point.
  EXPECT_EQ(reinterpret_cast<const void*>(api.glProgramUniform1f),
            reinterpret_cast<const void*>(sf::Context::getFunction("glProgramUniform1f")));
}

TEST_F(Map3dGlApiGl, KeepsOnlyWhatTheVersionOrAnExtensionVouchesFor) {
  struct Case {
    const char* what;
    fake_driver driver;
    std::set<std::string> missing;
    bool program_uniforms;
  };
  // The driver fields are, in order: blanked names, all lookups null, version, keep the context's
  // own extensions, extension list. The flag follows the extension, not the version: 2.1 with
  // kProgramUniformExt gives true, 4.5 without it false. A missing glProgramUniform2fv leaves it
  // true, while a missing glProgramUniform3fv or glGetUniformLocation clears it. At 1.4, 24 of the
  // 31 names are missing, which leaves the 3D texture, active texture, blend and multi-draw calls.
  const Case cases[] = {
      {"4.5 without the program-uniform extension",
       {{}, false, 45, false, {kFramebufferExt}},
       {},
       false},
      {"the extension but no glProgramUniform2fv",
       {{"glProgramUniform2fv"}, false, 45, false, {kProgramUniformExt}},
       {"glProgramUniform2fv"},
       true},
      {"the extension but no glGetUniformLocation",
       {{"glGetUniformLocation"}, false, 45, false, {kProgramUniformExt}},
       {"glGetUniformLocation"},
       false},
      {"the extension but no glProgramUniform3fv",
       {{"glProgramUniform3fv"}, false, 45, false, {kProgramUniformExt}},
       {"glProgramUniform3fv"},
       false},
      {"2.1 without extensions", {{}, false, 21, false, {}}, joined(kFramebufferNames, kProgramUniformNames), false},
      {"2.1 with framebuffer objects", {{}, false, 21, false, {kFramebufferExt}}, kProgramUniformNames, false},
      {"2.1 with separate programs", {{}, false, 21, false, {kProgramUniformExt}}, kFramebufferNames, true},
      {"3.0 without extensions", {{}, false, 30, false, {}}, kProgramUniformNames, false},
      {"4.1 without extensions", {{}, false, 41, false, {}}, {}, false},
      {"1.1", {{}, false, 11, false, {}}, all_names(), false},
      {"1.4", {{}, false, 14, false, {}},
       joined(joined(kFramebufferNames, kProgramUniformNames),
              {"glGenQueries", "glBeginQuery", "glEndQuery", "glGetQueryObjectuiv", "glGenBuffers", "glBindBuffer",
               "glBufferData", "glDeleteBuffers", "glBufferSubData", "glGetUniformLocation", "glUniform1f",
               "glUniform3f"}),
       false},
      {"every lookup null", {{}, true, -1, true, {}}, all_names(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map3d_test::install(c.driver);
    const map3d::gl_api_t& api = map3d::gl_api();
    // Loaded means the table has been filled, not that anything was found: it is expected even
    // when every lookup returns null.
    EXPECT_TRUE(api.loaded);
    for (const auto& [name, fn] : members(api)) {
      // Comparing the two conditions catches both errors, a listed name that is present and an
      // unlisted one that is null.
      EXPECT_EQ(fn == nullptr, c.missing.count(name) != 0) << name;
    }
    EXPECT_EQ(api.program_uniforms, c.program_uniforms);
  }
}

TEST_F(Map3dGlApiGl, FillsOnceAndAgainOnlyAfterANewLookup) {
  map3d_test::install(fake_driver{{}, false, 21, false, {}});
  EXPECT_EQ(map3d::gl_api().glBindFramebuffer, nullptr);
  const int first = map3d_test::calls_of("lookup:glActiveTexture");
  // Version 2.1 covers glActiveTexture, so the fill asks for it once.
  EXPECT_EQ(first, 1);
  map3d::gl_api();
  EXPECT_EQ(map3d_test::calls_of("lookup:glActiveTexture"), first);

  // A default fake_driver keeps the context's own version and extensions, so glBindFramebuffer,
  // null under 2.1, now appears.
  map3d_test::install(fake_driver{});
  EXPECT_NE(map3d::gl_api().glBindFramebuffer, nullptr);
  // One and not two, because install() cleared the counters; this lookup belongs to the second
  // fill.
  EXPECT_EQ(map3d_test::calls_of("lookup:glActiveTexture"), 1);
}

// A name the version does not vouch for is never even asked of the driver:
// GLX would answer with a stub.
TEST_F(Map3dGlApiGl, DoesNotAskForNamesTheContextDoesNotOffer) {
  map3d_test::install(fake_driver{{}, false, 21, false, {}});
  // Called just for the fill it triggers; the lookups are counted there.
  map3d::gl_api();
  // A null member could not show this, since a name asked for and then dropped would look the
  // same.
  EXPECT_EQ(map3d_test::calls_of("lookup:glBindFramebuffer"), 0);
  EXPECT_EQ(map3d_test::calls_of("lookup:glProgramUniform1f"), 0);
  // The control: a name 2.1 does offer is counted, so the zeros above do not come from a fill that
  // never ran.
  EXPECT_EQ(map3d_test::calls_of("lookup:glUniform1f"), 1);
}

}  // namespace
