// The entry point table: each name fetched once from the current context and
// kept only when the context's version or an extension vouches for it.
#include "client/map3d/gl/gl_api.h"

#include <SFML/Window/Context.hpp>

#include <cctype>

#include "client/base/static_reset.h"
#include "client/map3d/gl/uniforms.h"

namespace map3d {

namespace {

// Offers the framebuffer and mipmap calls on contexts below 3.0.
constexpr const char* kFramebufferExtension = "GL_ARB_framebuffer_object";
constexpr const char* kProgramUniformExtension = "GL_ARB_separate_shader_objects";

gl_api_t& table() {
  static gl_api_t api;
  return api;
}

// Empty members mean SFML's context answers, so a default gl_lookup is the normal state.
gl_lookup& installed_lookup() {
  static gl_lookup lookup;
  return lookup;
}

void* sfml_get_function(const char* name) { return reinterpret_cast<void*>(sf::Context::getFunction(name)); }

// "4.5 (Compatibility Profile) Mesa ..." or "OpenGL ES 3.2 ...": the first
// "major.minor" in the text. 0 without a current context.
int sfml_version() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (text == nullptr) return 0;
  while (*text != '\0' && std::isdigit(static_cast<unsigned char>(*text)) == 0) ++text;
  // Stops growing once it reaches 100, so a long run of digits cannot overflow the int.
  int major = 0;
  while (std::isdigit(static_cast<unsigned char>(*text)) != 0 && major < 100) major = major * 10 + (*text++ - '0');
  int minor = 0;
  // Takes one minor digit, so the result stays two-part: "4.5" gives 45, "OpenGL ES 3.2" gives 32,
  // and a minor of 12 would count as 1.
  if (*text == '.' && std::isdigit(static_cast<unsigned char>(text[1])) != 0) minor = text[1] - '0';
  return major * 10 + minor;
}

bool sfml_has_extension(const char* name) { return sf::Context::isExtensionAvailable(name); }

// The seam with SFML's context behind every member the test left empty.
struct resolved_lookup {
  // Holds a reference, so the lookup must outlive this object. gl_api passes the static one.
  explicit resolved_lookup(const gl_lookup& l) : lookup(l) {}
  void* get(const char* name) const {
    return lookup.get_function ? lookup.get_function(name) : sfml_get_function(name);
  }
  int version() const { return lookup.version ? lookup.version() : sfml_version(); }
  bool has(const char* name) const {
    return lookup.has_extension ? lookup.has_extension(name) : sfml_has_extension(name);
  }
  const gl_lookup& lookup;
};

// A driver may hand out a non-null address for a function the context does not support, so the
// address is not even asked for unless `offered` is true. Callers can then take a null member as
// "not available".
template <typename Fn>
void fetch(Fn& member, const resolved_lookup& from, const char* name, bool offered) {
  member = offered ? reinterpret_cast<Fn>(from.get(name)) : nullptr;
}

// Versions compare as major * 10 + minor, so 30 is 3.0 and 41 is 4.1. Without a current context
// the version is 0 and everything gated on version alone stays null.
void fill(gl_api_t& api, const resolved_lookup& from) {
  const int version = from.version();
  const bool v12 = version >= 12;
  const bool v13 = version >= 13;
  const bool v14 = version >= 14;
  const bool v15 = version >= 15;
  const bool v20 = version >= 20;
  // These calls became core in 3.0, and the extension brings the same names to older contexts.
  const bool framebuffers = version >= 30 || from.has(kFramebufferExtension);
  const bool sso_extension = from.has(kProgramUniformExtension);
  // Wider than the `program_uniforms` flag set at the end: a 4.1 context without the extension
  // gets the pointers while the flag stays false.
  const bool program_uniforms = version >= 41 || sso_extension;

  fetch(api.glTexImage3D, from, "glTexImage3D", v12);
  fetch(api.glTexSubImage3D, from, "glTexSubImage3D", v12);
  fetch(api.glActiveTexture, from, "glActiveTexture", v13);
  fetch(api.glClientActiveTexture, from, "glClientActiveTexture", v13);
  fetch(api.glBlendFuncSeparate, from, "glBlendFuncSeparate", v14);
  fetch(api.glBlendColor, from, "glBlendColor", v14);
  fetch(api.glGenerateMipmap, from, "glGenerateMipmap", framebuffers);
  fetch(api.glBindFramebuffer, from, "glBindFramebuffer", framebuffers);
  fetch(api.glBlitFramebuffer, from, "glBlitFramebuffer", framebuffers);
  fetch(api.glGenQueries, from, "glGenQueries", v15);
  fetch(api.glBeginQuery, from, "glBeginQuery", v15);
  fetch(api.glEndQuery, from, "glEndQuery", v15);
  fetch(api.glGetQueryObjectuiv, from, "glGetQueryObjectuiv", v15);
  fetch(api.glGenBuffers, from, "glGenBuffers", v15);
  fetch(api.glBindBuffer, from, "glBindBuffer", v15);
  fetch(api.glBufferData, from, "glBufferData", v15);
  fetch(api.glDeleteBuffers, from, "glDeleteBuffers", v15);
  fetch(api.glBufferSubData, from, "glBufferSubData", v15);
  fetch(api.glMultiDrawElements, from, "glMultiDrawElements", v14);
  fetch(api.glGetUniformLocation, from, "glGetUniformLocation", v20);
  fetch(api.glUniform1f, from, "glUniform1f", v20);
  fetch(api.glUniform3f, from, "glUniform3f", v20);
  fetch(api.glProgramUniform1f, from, "glProgramUniform1f", program_uniforms);
  fetch(api.glProgramUniform1i, from, "glProgramUniform1i", program_uniforms);
  fetch(api.glProgramUniform2f, from, "glProgramUniform2f", program_uniforms);
  fetch(api.glProgramUniform3f, from, "glProgramUniform3f", program_uniforms);
  fetch(api.glProgramUniform4f, from, "glProgramUniform4f", program_uniforms);
  fetch(api.glProgramUniformMatrix4fv, from, "glProgramUniformMatrix4fv", program_uniforms);
  fetch(api.glProgramUniform1fv, from, "glProgramUniform1fv", program_uniforms);
  fetch(api.glProgramUniform3fv, from, "glProgramUniform3fv", program_uniforms);
  fetch(api.glProgramUniform2fv, from, "glProgramUniform2fv", program_uniforms);
  fetch(api.glCopyTexImage2D, from, "glCopyTexImage2D", version >= 11);
  fetch(api.glCopyTexSubImage2D, from, "glCopyTexSubImage2D", version >= 11);

  // The extension string is what promises the no-bind writes; a 4.1 version
  // alone does not count. The vec2-array writer checks its own entry point.
  api.program_uniforms = sso_extension && api.glGetUniformLocation != nullptr &&
                         api.glProgramUniform1f != nullptr && api.glProgramUniform1i != nullptr &&
                         api.glProgramUniform2f != nullptr && api.glProgramUniform3f != nullptr &&
                         api.glProgramUniform4f != nullptr && api.glProgramUniformMatrix4fv != nullptr &&
                         api.glProgramUniform1fv != nullptr && api.glProgramUniform3fv != nullptr;
}

}  // namespace

// A fresh process has SFML's lookup and an empty table.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { set_gl_lookup_for_tests(gl_lookup{}); });

// The first call must come with the context current, since its findings are kept until
// set_gl_lookup_for_tests empties the table. The reference stays valid because the table is a
// static that is overwritten in place.
const gl_api_t& gl_api() {
  gl_api_t& api = table();
  if (api.loaded) return api;
  // Set first: one fill per process, whatever it finds.
  api.loaded = true;
  fill(api, resolved_lookup(installed_lookup()));
  return api;
}

// Emptying the table also clears `loaded`, so the next gl_api call fills it through the new
// lookup. The uniform caches go too, since what they hold was obtained under the old table.
void set_gl_lookup_for_tests(const gl_lookup& lookup) {
  installed_lookup() = lookup;
  table() = gl_api_t{};
  forget_uniform_caches();
}

// Polls without waiting. `samples` is written only on a true return, so after false the caller
// still has its previous value and can ask again later.
bool query_samples_if_ready(std::uint32_t query, std::uint32_t& samples) {
  const gl_api_t& gl = gl_api();
  if (gl.glGetQueryObjectuiv == nullptr) return false;
  GLuint available = 0;
  // Asking for availability first matters: requesting the result of an unfinished query would
  // block until the card is done with it.
  gl.glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
  if (available == 0u) return false;
  GLuint passed = 0;
  gl.glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
  samples = passed;
  return true;
}

}  // namespace map3d
