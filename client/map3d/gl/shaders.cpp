// The program set: built once per process from the GLSL pieces. A core
// program that fails stops the build and keeps every map 2D; an optional one
// only leaves its own pass without a program.
#include "client/map3d/gl/shaders.h"

#include "client/base/static_reset.h"
#include "client/map3d/glsl/glsl_library.h"
#include "client/map3d/glsl/program_bodies.h"

namespace map3d {

namespace {

constexpr const char* kVersion130 = "#version 130\n";
constexpr const char* kMaskOnlyHead = "#version 130\n#define GROUND_ONLY_ALPHA\n";
constexpr const char* kLeanObjectsHead = "#define SHADOW_COMPARE_ONLY\n#define SAND_OFF\n";
constexpr const char* kCompareOnlyHead = "#define SHADOW_COMPARE_ONLY\n";
constexpr const char* kLeanWaterHead = "#define ICE_OFF\n";
constexpr const char* kLeanLavaHead = "#version 130\n#define PLAIN_GROUND_ONLY\n";

struct program_source {
  shader_slot slot;
  std::string vertex;
  std::string fragment;
  // False when a body of the program is still empty: nothing to compile.
  bool has_body = true;
};

std::string body(glsl::program_body which) { return glsl::program_body_text(which); }

bool load_program(std::unique_ptr<sf::Shader>& held, const std::string& vertex, const std::string& fragment) {
  held = std::make_unique<sf::Shader>();
  if (!held->loadFromMemory(vertex, fragment)) {
    held.reset();
    return false;
  }
  return true;
}

// Bodies are read one slot at a time, so a core failure leaves the rest
// unread as well as unbuilt.
program_source core_source(int index, const std::string& ground_prefix) {
  using namespace glsl;
  switch (index) {
    case kObjects:
      return {kObjects, vs_object,
              std::string(glsl_view) + glsl_shadow + glsl_light + glsl_caustic + glsl_cut + body(kFsObjects)};
    case kGround:
      return {kGround, vs_terrain, ground_prefix + body(kFsGround)};
    case kGroundMask:
      return {kGroundMask, vs_terrain,
              std::string(kMaskOnlyHead) + glsl_tile_ground + body(kFsGroundMask)};
    case kTerrain:
      return {kTerrain, vs_terrain, ground_prefix + body(kFsTerrain)};
    case kWater:
      return {kWater, vs_object, std::string(glsl_view) + body(kFsWater)};
    case kShadowOverlay:
      return {kShadowOverlay, vs_object, std::string(glsl_view) + glsl_shadow + body(kFsShadowOverlay)};
    case kDepth:
      return {kDepth, vs_object, body(kFsDepth)};
    default:
      return {kLava, vs_terrain, ground_prefix + body(kFsLava)};
  }
}

program_source optional_source(int index) {
  using namespace glsl;
  switch (index) {
    case 0: {
      const std::string fragment = body(kFsMaskLayer);
      return {kMaskLayer, vs_object, std::string(glsl_view) + fragment, !fragment.empty()};
    }
    case 1: {
      const std::string fragment = body(kFsCachedBlit);
      return {kCachedBlit, vs_fullscreen, fragment, !fragment.empty()};
    }
    case 2: {
      const std::string vertex = body(kVsGrass);
      const std::string fragment = body(kFsGrass);
      return {kGrass, vertex, std::string(glsl_view) + glsl_shadow + fragment, !vertex.empty() && !fragment.empty()};
    }
    default: {
      const std::string fragment = body(kFsSplat);
      return {kSplat, std::string(kVersion130) + vs_object,
              std::string(kVersion130) + glsl_view + glsl_shadow + glsl_light + glsl_cut + fragment, !fragment.empty()};
    }
  }
}
constexpr int kOptionalShaderSlots = kShaderSlots - kCoreShaderSlots;

// The samplers whose units never change, written once after the build; the
// ground arrays' units are written each time a pass prepares a program.
void write_fixed_units(const shader_set& set) {
  if (sf::Shader* grass = set.get(kGrass)) grass->setUniform("smap_hw", kShadowDepthUnit);
  if (sf::Shader* grass = set.grass_lean.get()) grass->setUniform("smap_hw", kShadowDepthUnit);
  if (sf::Shader* objects = set.get(kObjects)) objects->setUniform("smap_hw", kShadowDepthUnit);
  if (sf::Shader* overlay = set.get(kShadowOverlay)) overlay->setUniform("smap_hw", kShadowDepthUnit);
  if (sf::Shader* overlay = set.shadow_overlay_lean.get()) overlay->setUniform("smap_hw", kShadowDepthUnit);
  if (sf::Shader* objects = set.get(kObjects)) objects->setUniform("lmap", kLightMapUnit);
  if (sf::Shader* objects = set.objects_lean.get()) {
    objects->setUniform("smap_hw", kShadowDepthUnit);
    objects->setUniform("lmap", kLightMapUnit);
  }
  if (sf::Shader* depth = set.get(kDepth)) depth->setUniform("lmap", kLightMapUnit);
  if (sf::Shader* splat = set.get(kSplat)) {
    splat->setUniform("smap_hw", kShadowDepthUnit);
    splat->setUniform("sp_t", kSplatLayerUnit);
    splat->setUniform("sp_w", kSplatWeightUnit);
  }
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_shaders_for_tests(); });

}  // namespace

shader_set& shaders() {
  static shader_set set;
  return set;
}

bool build_shaders() {
  shader_set& set = shaders();
  if (set.built) return set.ready;
  set.built = true;

  const std::string ground_prefix =
      std::string(kVersion130) + glsl::glsl_view + glsl::glsl_tile_ground + glsl::glsl_real_ground;

  if (!sf::Shader::isAvailable()) {
    set.ready = false;
    return false;
  }

  set.ready = true;
  // Kept for its variant, so that no body is read twice.
  std::string objects_fragment;
  std::string water_fragment;
  std::string overlay_fragment;
  std::string lava_fragment;
  for (int i = 0; i < kCoreShaderSlots; ++i) {
    const program_source source = core_source(i, ground_prefix);
    if (!build_program(source.slot, source.vertex, source.fragment)) {
      set.ready = false;
      break;
    }
    if (source.slot == kObjects) objects_fragment = source.fragment;
    if (source.slot == kWater) water_fragment = source.fragment;
    if (source.slot == kShadowOverlay) overlay_fragment = source.fragment;
    if (source.slot == kLava) lava_fragment = source.fragment.substr(std::string(kVersion130).size());
  }
  if (set.ready) {
    for (int i = 0; i < kOptionalShaderSlots; ++i) {
      // A pass whose body has not come yet stays without its program, and
      // the driver is not asked to compile (and complain about) nothing.
      const program_source source = optional_source(i);
      if (!source.has_body || !build_program(source.slot, source.vertex, source.fragment)) continue;
      if (source.slot == kGrass) {
        load_program(set.grass_lean, source.vertex, std::string(kCompareOnlyHead) + source.fragment);
      }
    }
    // Without them the full programs serve every frame.
    load_program(set.objects_lean, glsl::vs_object, std::string(kLeanObjectsHead) + objects_fragment);
    load_program(set.water_lean, glsl::vs_object, std::string(kLeanWaterHead) + water_fragment);
    load_program(set.shadow_overlay_lean, glsl::vs_object, std::string(kCompareOnlyHead) + overlay_fragment);
    load_program(set.lava_lean, glsl::vs_terrain, std::string(kLeanLavaHead) + lava_fragment);
  }
  write_fixed_units(set);
  return set.ready;
}

bool build_program(shader_slot slot, const std::string& vertex, const std::string& fragment) {
  if (slot < 0 || slot >= kShaderSlots) return false;
  return load_program(shaders().slots[static_cast<std::size_t>(slot)], vertex, fragment);
}

void reset_shaders_for_tests() {
  shader_set& set = shaders();
  for (std::unique_ptr<sf::Shader>& slot : set.slots) slot.reset();
  set.objects_lean.reset();
  set.grass_lean.reset();
  set.water_lean.reset();
  set.shadow_overlay_lean.reset();
  set.lava_lean.reset();
  set.built = false;
  set.ready = false;
}

}  // namespace map3d
