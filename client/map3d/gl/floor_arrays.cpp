// Floor layers into texture arrays, a budget at a time: each batch fills all
// six levels of up to 64 layers of one array, and the clock is read after
// each batch so a large map never stalls a frame.
#include "client/map3d/gl/floor_arrays.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <limits>
#include <memory>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/gl_textures.h"
#include "client/map3d/scene/scene.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace map3d {

namespace {

// Each level halves the side: 32, 16, 8, 4, 2, 1.
constexpr int kLayerSide = 32;

int& layer_limit_for_tests() {
  static int limit = 0;
  return limit;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { layer_limit_for_tests() = 0; });

// Four bytes per RGBA texel: 32 * 32 * 4 = 4096 at level 0, down to 4 bytes at level 5.
std::size_t level_bytes_per_layer(int level) {
  const auto side = static_cast<std::size_t>(kLayerSide >> level);
  return side * side * 4;
}

// Every level holds every layer: a short level (a damaged scene) would make
// the copies read past its end.
bool levels_complete(const scene_t& scene) {
  const auto layers = static_cast<std::size_t>(scene.atlas_layers);
  for (int level = 0; level < kFloorMipLevels; ++level) {
    if (scene.floor_layer_mips[static_cast<std::size_t>(level)].size() < layers * level_bytes_per_layer(level)) {
      return false;
    }
  }
  return true;
}

// Allocates storage without filling it. Full arrays come first and the last takes the rest: 5000
// layers at 2048 per array give 2048, 2048 and 904. The names are pushed in order, because
// floor_batch's array number indexes that list.
void create_arrays(scene_t& scene, const gl_api_t& gl, int per_array) {
  const float anisotropy = max_anisotropy();
  const int arrays = floor_arrays_needed(scene.atlas_layers, per_array);
  for (int a = 0; a < arrays; ++a) {
    const int layers = std::min(per_array, scene.atlas_layers - a * per_array);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kFloorMipLevels - 1);
    if (anisotropy > 0.0f) glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    for (int level = 0; level < kFloorMipLevels; ++level) {
      const int side = kLayerSide >> level;
      gl.glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_SRGB8_ALPHA8, side, side, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
    }
    scene.floor_array_textures.push_back(name);
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void free_levels(scene_t& scene) {
  for (std::vector<std::uint8_t>& level : scene.floor_layer_mips) std::vector<std::uint8_t>().swap(level);
}

}  // namespace

int floor_arrays_needed(std::int64_t layers, int per_array) {
  if (layers <= 0 || per_array <= 0) return 0;
  // Rounds up: 5000 layers at 2048 per array give 7047 / 2048 = 3. 8193 layers would need 5, over
  // the limit of 4, so the result is 0.
  const std::int64_t arrays = (layers + per_array - 1) / per_array;
  return arrays > kMaxFloorArrays ? 0 : static_cast<int>(arrays);
}

// Needs a positive `per_array`, as it divides by it. With 2000 of 5000 layers uploaded and 2048
// per array, the batch is array 0, first 2000, count min(64, 48, 3000) = 48; the next one starts
// at layer 0 of array 1. The count is 0 once nothing is left.
floor_batch_t floor_batch(int uploaded, int per_array, int layers) {
  floor_batch_t batch;
  batch.array = uploaded / per_array;
  batch.first = uploaded % per_array;
  batch.count = std::max(0, std::min({kFloorBatchLayers, per_array - batch.first, layers - uploaded}));
  return batch;
}

int floor_layers_per_array() {
  GLint limit = layer_limit_for_tests();
  if (limit <= 0) {
    // Drops errors left by earlier calls, so the check below speaks for this query alone. A failed
    // query counts as one layer per array.
    clear_gl_errors();
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &limit);
    if (glGetError() != GL_NO_ERROR) limit = 1;
  }
  return std::clamp<int>(limit, 1, kMaxLayersPerArray);
}

void set_floor_layer_limit_for_tests(int limit) { layer_limit_for_tests() = limit; }

// True means there is nothing more to do, either finished or failed, so callers must also look at
// `gl_failed`. False asks for another call, which resumes at `floor_layers_uploaded`.
bool scene_t::upload_floor_layers(float budget_ms, double start_ms, const std::function<double()>& now_ms) {
  if (gl_failed) return true;
  const gl_api_t& gl = gl_api();
  // An empty texture list marks the first call. The checks run before any texture is made, and
  // `layers_per_array` is then kept so later batches split the layers exactly as the arrays were
  // allocated.
  if (floor_array_textures.empty()) {
    const int per_array = floor_layers_per_array();
    if (gl.glTexImage3D == nullptr || gl.glTexSubImage3D == nullptr || atlas_layers <= 0 ||
        floor_layer_mips[0].empty() || floor_arrays_needed(atlas_layers, per_array) == 0 || !levels_complete(*this)) {
      gl_failed = true;
      return true;
    }
    layers_per_array = per_array;
    create_arrays(*this, gl, per_array);
  }
  if (floor_layers_uploaded < atlas_layers) {
    // The clock is read after a batch, so even a call whose budget is already spent uploads one
    // and the upload keeps moving.
    do {
      const floor_batch_t batch = floor_batch(floor_layers_uploaded, layers_per_array, atlas_layers);
      if (batch.count <= 0 || static_cast<std::size_t>(batch.array) >= floor_array_textures.size()) break;
      glBindTexture(GL_TEXTURE_2D_ARRAY, floor_array_textures[static_cast<std::size_t>(batch.array)]);
      for (int level = 0; level < kFloorMipLevels; ++level) {
        const int side = kLayerSide >> level;
        // Each level's bytes run on across array ends, so the source offset counts from the
        // scene's first layer while the target uses `batch.first`. At layer 2048 with 2048 per
        // array, level 0 reads from byte 8388608 into layer 0 of array 1.
        const std::uint8_t* data = floor_layer_mips[static_cast<std::size_t>(level)].data() +
                                   level_bytes_per_layer(level) * static_cast<std::size_t>(floor_layers_uploaded);
        gl.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, batch.first, side, side, batch.count, GL_RGBA,
                           GL_UNSIGNED_BYTE, data);
      }
      floor_layers_uploaded += batch.count;
    } while (floor_layers_uploaded < atlas_layers && now_ms() - start_ms <= budget_ms);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }
  if (floor_layers_uploaded < atlas_layers) return false;
  // Reached only with every layer on the card. Later calls skip the loop and never read the
  // emptied levels.
  free_levels(*this);
  return true;
}

void start_ground_on_card(scene_t& scene) {
  scene.max_anisotropy = max_anisotropy();
  // A clock stuck at 0 against an infinite budget keeps the loop going until all layers are up, so
  // a false return here means a batch could not be placed.
  const auto never = [] { return 0.0; };
  if (!scene.upload_floor_layers(std::numeric_limits<float>::infinity(), 0.0, never)) scene.gl_failed = true;
  if (scene.gl_failed) return;
  auto cell_map = std::make_unique<sf::Texture>();
  // The texels are layer numbers, not colours, so no sRGB conversion may change them.
  cell_map->setSrgb(false);
  if (scene.cell_map_image.empty() || !cell_map->loadFromImage(*scene.cell_map_image)) {
    scene.gl_failed = true;
    return;
  }
  cell_map->setSmooth(false);
  // The scene takes the texture only after it loaded; on failure it keeps its image and gets no
  // half-made texture.
  scene.cell_map_texture = std::move(cell_map);
  scene.cell_map_image.reset();
}

}  // namespace map3d
