// Uniform writes: straight into the program object with the glProgramUniform
// entry points when the driver has them (no bind and rebind per write, one
// location lookup per program and name), else SFML's own setters.
#include "client/map3d/gl/uniforms.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <climits>
#include <cstring>
#include <unordered_map>

#include "client/map3d/gl/gl_api.h"

namespace map3d {

namespace {

// Writes shader uniforms while avoiding repeated lookups and program binds. The set_uniform
// overloads ask direct() for a handle and a cached location: they write through glProgramUniform,
// skip a uniform the program lacks, or fall back to SFML when the direct path is closed.
// object_uniforms serves runs of object draws differently, with plain glUniform calls on the bound
// program and a memory of the last values. Both keep locations in static maps keyed by program
// handle, which forget_uniform_caches must empty before a handle can stand for another program.
constexpr std::size_t kInitialBuckets = 8;
constexpr float kMaxLoadFactor = 1.0f;
constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;

// Names as the objects program declares them, in object_uniform order.
constexpr const char* kObjectUniformNames[kObjectUniformCount] = {
    "cut", "has_tex", "use_vcol", "mode", "param", "receive", "color", "lm_gain", "s_amt", "s_gz", "s_tree"};

// Names compare by pointer. The same text at two addresses makes two entries with the same
// location, which costs one extra lookup; a reused buffer with new text would wrongly find the old
// entry.
struct location_key {
  std::uint32_t program;
  const char* name;
  bool operator==(const location_key& other) const { return program == other.program && name == other.name; }
};

// The name is hashed by its address, never its text: callers pass literals.
struct location_key_hash {
  std::size_t operator()(const location_key& key) const {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.name));
    std::uint64_t hash = kFnvOffset;
    // FNV-1a over the address, lowest byte first: 0x1234 feeds in 0x34, then 0x12, then six zeros.
    // The program handle is mixed in afterwards, so one name spreads over different programs.
    for (int i = 0; i < 8; ++i) {
      hash ^= (address >> (8 * i)) & 0xFFu;
      hash *= kFnvPrime;
    }
    return static_cast<std::size_t>(hash ^ (static_cast<std::uint64_t>(key.program) * kGoldenRatio));
  }
};

using location_map = std::unordered_map<location_key, std::int32_t, location_key_hash>;

// The filled flag is needed because a fresh entry holds zeros, and 0 is a valid uniform location.
struct program_locations {
  bool filled = false;
  std::array<std::int32_t, kObjectUniformCount> locations{};
};

using object_location_map = std::unordered_map<std::uint32_t, program_locations>;

template <typename Map>
Map make_map() {
  Map map(kInitialBuckets);
  map.max_load_factor(kMaxLoadFactor);
  return map;
}

location_map& locations() {
  static location_map map = make_map<location_map>();
  return map;
}

object_location_map& object_locations() {
  static object_location_map map = make_map<object_location_map>();
  return map;
}

// The program's handle and the uniform's location when the direct path may
// write it; false sends the write to SFML's setter.
struct direct_target {
  std::uint32_t handle = 0;
  std::int32_t location = -1;
};

// Returns true even when the uniform does not exist; out.location is then -1 and the caller writes
// nothing. False means the location was never looked up, so it says nothing about the uniform.
bool direct(const gl_api_t& api, const sf::Shader& program, const char* name, direct_target& out) {
  if (!api.program_uniforms) return false;
  out.handle = program.getNativeHandle();
  if (out.handle == 0) return false;
  out.location = uniform_location(out.handle, name);
  return true;
}

// Clamps instead of casting, since a count above INT_MAX could turn negative.
GLsizei array_count(std::size_t count) {
  return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<GLsizei>(count);
}

}  // namespace

std::int32_t uniform_location(std::uint32_t program, const char* name) {
  location_map& map = locations();
  const location_key key{program, name};
  const auto found = map.find(key);
  if (found != map.end()) return found->second;
  const gl_api_t& api = gl_api();
  // A missing entry point or a null name also gives -1, and that answer is cached until the caches
  // are emptied.
  const std::int32_t location = api.glGetUniformLocation != nullptr && name != nullptr
                                    ? api.glGetUniformLocation(program, name)
                                    : -1;
  map.emplace(key, location);
  return location;
}

// Existing object_uniforms hold copies of their locations and are not refreshed by this; they have
// to be built anew.
void forget_uniform_caches() {
  locations() = make_map<location_map>();
  object_locations() = make_map<object_location_map>();
}

void set_uniform(sf::Shader& program, const char* name, std::int32_t value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, static_cast<int>(value));
  } else if (t.location >= 0) {
    api.glProgramUniform1i(t.handle, t.location, value);
  }
}

void set_uniform(sf::Shader& program, const char* name, float value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, value);
  } else if (t.location >= 0) {
    api.glProgramUniform1f(t.handle, t.location, value);
  }
}

void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec2& value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, value);
  } else if (t.location >= 0) {
    api.glProgramUniform2f(t.handle, t.location, value.x, value.y);
  }
}

void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec3& value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, value);
  } else if (t.location >= 0) {
    api.glProgramUniform3f(t.handle, t.location, value.x, value.y, value.z);
  }
}

void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Vec4& value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, value);
  } else if (t.location >= 0) {
    api.glProgramUniform4f(t.handle, t.location, value.x, value.y, value.z, value.w);
  }
}

void set_uniform(sf::Shader& program, const char* name, const sf::Glsl::Mat4& value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniform(name, value);
  } else if (t.location >= 0) {
    // One matrix, not transposed: the 16 floats are already in the column-major order GL expects.
    api.glProgramUniformMatrix4fv(t.handle, t.location, 1, GL_FALSE, value.array);
  }
}

// SFML keeps the texture and binds it to a unit of its own at the program's
// next bind; there is no direct path for it. A sampler that a build of the
// program leaves out is skipped rather than reported as missing.
void set_uniform(sf::Shader& program, const char* name, const sf::Texture& value) {
  const gl_api_t& api = gl_api();
  direct_target t;
  // Both tests are needed: when direct() fails, the location is still -1 from its initialiser, and
  // SFML must get the texture.
  if (direct(api, program, name, t) && t.location < 0) return;
  program.setUniform(name, value);
}

void set_current_texture_uniform(sf::Shader& program, const char* name) {
  program.setUniform(name, sf::Shader::CurrentTexture);
}

void set_uniform_array(sf::Shader& program, const char* name, const float* values, std::size_t count) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniformArray(name, values, count);
  } else if (t.location >= 0) {
    api.glProgramUniform1fv(t.handle, t.location, array_count(count), values);
  }
}

void set_uniform_array(sf::Shader& program, const char* name, const sf::Glsl::Vec2* values, std::size_t count) {
  const gl_api_t& api = gl_api();
  direct_target t;
  // This entry point is tested on its own, so without it vec2 arrays go through SFML even while
  // other writes are direct.
  if (api.glProgramUniform2fv == nullptr || !direct(api, program, name, t)) {
    program.setUniformArray(name, values, count);
  } else if (t.location >= 0) {
    static_assert(sizeof(sf::Glsl::Vec2) == 2 * sizeof(float), "vec2 arrays are passed as packed floats");
    // The count is in vectors, not floats: a count of 3 reads 6 floats starting at the first x.
    api.glProgramUniform2fv(t.handle, t.location, array_count(count), &values->x);
  }
}

void set_uniform_array(sf::Shader& program, const char* name, const sf::Glsl::Vec3* values, std::size_t count) {
  const gl_api_t& api = gl_api();
  direct_target t;
  if (!direct(api, program, name, t)) {
    program.setUniformArray(name, values, count);
  } else if (t.location >= 0) {
    static_assert(sizeof(sf::Glsl::Vec3) == 3 * sizeof(float), "vec3 arrays are passed as packed floats");
    api.glProgramUniform3fv(t.handle, t.location, array_count(count), &values->x);
  }
}

object_uniforms::object_uniforms(sf::Shader* shader) : program(shader) {
  const gl_api_t& api = gl_api();
  // These calls write to whichever program is bound, unlike the glProgramUniform family, hence the
  // need to bind first.
  fast = api.glGetUniformLocation != nullptr && api.glUniform1f != nullptr && api.glUniform3f != nullptr;
  // With no shader or no handle the constructor stops early, and -1 makes the fast path skip each
  // write.
  locations.fill(-1);
  last.fill(std::numeric_limits<float>::quiet_NaN());
  const std::uint32_t handle = program != nullptr ? program->getNativeHandle() : 0;
  if (handle == 0) return;
  // Creates an unfilled entry on first sight of the handle; later runs with the same program reuse
  // its locations without asking the driver.
  program_locations& known = object_locations()[handle];
  if (!known.filled) {
    known.filled = true;
    for (int i = 0; i < kObjectUniformCount; ++i) {
      known.locations[static_cast<std::size_t>(i)] =
          api.glGetUniformLocation != nullptr ? api.glGetUniformLocation(handle, kObjectUniformNames[i]) : -1;
    }
  }
  locations = known.locations;
}

void object_uniforms::set(object_uniform which, float value) {
  // The colour is refused because its slot in last holds only the red part, and a single float
  // cannot fill a vec3.
  if (which < 0 || which >= kObjectUniformCount || which == kColor) return;
  const auto i = static_cast<std::size_t>(which);
  // NaN never compares equal, so the first write always happens.
  if (last[i] == value) return;
  // Remembered even if nothing is written below. Setting kMode to 2 twice writes once, so a value
  // written to the program by another route goes unnoticed here and can suppress a needed write.
  last[i] = value;
  if (program == nullptr) return;
  if (fast) {
    if (locations[i] >= 0) gl_api().glUniform1f(locations[i], value);
  } else {
    program->setUniform(kObjectUniformNames[i], value);
  }
}

void object_uniforms::set_color(float r, float g, float b) {
  constexpr auto i = static_cast<std::size_t>(kColor);
  // Red sits in last[kColor], green and blue in their own fields. Going from (1, 0.5, 0) to (1,
  // 0.5, 0.2) differs only in blue, yet all three are sent, as the uniform is one vec3.
  if (last[i] == r && last_color_g == g && last_color_b == b) return;
  last[i] = r;
  last_color_g = g;
  last_color_b = b;
  if (program == nullptr) return;
  if (fast) {
    if (locations[i] >= 0) gl_api().glUniform3f(locations[i], r, g, b);
  } else {
    program->setUniform(kObjectUniformNames[i], sf::Glsl::Vec3(r, g, b));
  }
}

void object_uniforms::bind_texture(const sf::Texture* texture) {
  // Null is a legitimate argument that unbinds, and last_texture starts as null, so texture_valid
  // is what lets a first call with null through. Binds made elsewhere are not seen by this test.
  if (texture_valid && texture == last_texture) return;
  last_texture = texture;
  texture_valid = true;
  sf::Texture::bind(texture);
}

}  // namespace map3d
