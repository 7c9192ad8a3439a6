// The relief's programs, arrays and merged draw.
#include "client/map3d/render/relief_pass.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/pass_lengths.h"
#include "client/map3d/render/relief_runs.h"
#include "client/map3d/scene/sphere_grid.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// Relief wholly below this (map pixels) can hide no sprite.
constexpr float kDepthFloorPx = -0.5f;
// Places in the mesh's `buffers.names`: the vertex buffer's name, then the index buffer's.
constexpr std::size_t kVertexName = 0;
constexpr std::size_t kIndexName = 4;
constexpr GLsizei kGroundStride = sizeof(ground_vertex);
// Byte offsets within one ground_vertex: three position floats take 12 bytes and three normal
// floats 12 more, so the texture coordinates start at 24. They must follow any change to that
// struct's layout.
constexpr std::uintptr_t kNormalOffset = 12;
constexpr std::uintptr_t kTexcoordOffset = 24;

// Scratch lists shared by the colour and the depth draw. Each use clears or refills them, and
// keeping them between frames saves allocating their storage again.
struct relief_lists {
  std::vector<unsigned char> key;
  std::vector<relief_pick> picks;
  std::vector<const void*> starts;
  std::vector<std::uint32_t> in_view;
  std::vector<float> depths;
};

relief_lists& lists() {
  static relief_lists value;
  return value;
}

// The runs of the last view, one set for colour and one for depth: a still
// camera draws them again without walking, sorting or merging the chunks.
struct relief_view {
  // The bytes the runs were built from; `runs` and `triangles` hold only while a freshly built key
  // equals them.
  std::vector<unsigned char> key;
  relief_runs runs;
  std::int64_t triangles = 0;
};

// Index 0 is colour and 1 is depth. They differ because the depth pass also leaves out low chunks;
// sharing one entry would let each pass draw the other's selection.
std::array<relief_view, 2>& views() {
  static std::array<relief_view, 2> value;
  return value;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  views() = {};
  lists() = relief_lists{};
});

// What the runs depend on: the camera, the view size, the ground and its
// cover, and where the indices start. Chunks change only with their ground.
template <typename... T>
void append_key(std::vector<unsigned char>& key, const T&... values) {
  (key.insert(key.end(), reinterpret_cast<const unsigned char*>(&values),
              reinterpret_cast<const unsigned char*>(&values) + sizeof(values)),
   ...);
}

void prepare_terrain(scene_t& scene, sf::Shader& terrain) {
  const ground_t& g = scene.ground;
  set_view_uniforms(terrain, scene, true, -1.0f);
  set_ground_uniforms(terrain, scene, true);
  sf::Texture* rock = scene.texture(g.relief_texture);
  sf::Texture* cliff = scene.texture(g.mountain_texture);
  // A map without a cliff texture shows its rock there; with neither, both samplers are left
  // unset.
  if (cliff == nullptr) cliff = rock;
  if (rock != nullptr) set_uniform(terrain, "rock", *rock);
  if (cliff != nullptr) set_uniform(terrain, "cliff", *cliff);
  set_uniform(terrain, "cliff_scale", g.mountain_param);
  set_uniform(terrain, "cliff_tint", sf::Glsl::Vec3(g.mountain_extra[0], g.mountain_extra[1], g.mountain_extra[2]));
  set_uniform(terrain, "rock_all", g.rock_all ? 1.0f : 0.0f);
  set_uniform(terrain, "abyss_on", g.abyss_on ? 1.0f : 0.0f);
  set_uniform(terrain, "para", g.para ? 1.0f : 0.0f);
  set_uniform(terrain, "plat_k", g.abyss_scale);
  if (sf::Texture* chasm = scene.chasm_texture()) {
    set_uniform(terrain, "chasm", *chasm);
  } else if (scene.cell_map_texture) {
    set_uniform(terrain, "chasm", *scene.cell_map_texture);
  }
  sf::Shader::bind(&terrain);
  scene.bind_ground_textures();
}

// The ground mesh's arrays; the base its index offsets count from.
std::uintptr_t bind_ground_mesh(ground_mesh_t& mesh) {
  mesh_buffers::upload_once(mesh);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const std::uint32_t vertices = mesh.buffers.names[kVertexName];
  // A name of 0 means the mesh has no vertex buffer, and the arrays are then read from client
  // memory further down.
  if (vertices != 0u) {
    bind_buffer(GL_ARRAY_BUFFER, vertices);
    glVertexPointer(3, GL_FLOAT, kGroundStride, nullptr);
    glNormalPointer(GL_FLOAT, kGroundStride, reinterpret_cast<const void*>(kNormalOffset));
    glTexCoordPointer(2, GL_FLOAT, kGroundStride, reinterpret_cast<const void*>(kTexcoordOffset));
    // The pointer calls above have already recorded the vertex buffer, so unbinding it here does
    // not detach the arrays. The index buffer has to stay bound until the draw, and draw_relief
    // releases it.
    bind_buffer(GL_ARRAY_BUFFER, 0u);
    bind_buffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers.names[kIndexName]);
    return 0;
  }
  const auto* first = reinterpret_cast<const std::uint8_t*>(mesh.vertices.data());
  glVertexPointer(3, GL_FLOAT, kGroundStride, first);
  glNormalPointer(GL_FLOAT, kGroundStride, first + kNormalOffset);
  glTexCoordPointer(2, GL_FLOAT, kGroundStride, first + kTexcoordOffset);
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  // Without buffers the base is the address of the indices themselves, so base plus a chunk's
  // first byte is a real pointer. The mesh's vectors must not be reallocated before the draw.
  return reinterpret_cast<std::uintptr_t>(mesh.indices.data());
}

// Turns each run's 64-bit offset into the pointer type GL expects: a byte position in the bound
// index buffer, or a client address when none is bound. Where glMultiDrawElements is missing, one
// call per run draws the same triangles in the same order.
void draw_runs(const relief_runs& runs, std::vector<const void*>& starts) {
  if (runs.counts.empty()) return;
  starts.clear();
  for (const std::uint64_t offset : runs.offsets) starts.push_back(reinterpret_cast<const void*>(offset));
  const gl_api_t& gl = gl_api();
  if (gl.glMultiDrawElements != nullptr) {
    gl.glMultiDrawElements(GL_TRIANGLES, runs.counts.data(), GL_UNSIGNED_INT, starts.data(),
                           static_cast<GLsizei>(runs.counts.size()));
    return;
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    glDrawElements(GL_TRIANGLES, runs.counts[i], GL_UNSIGNED_INT, starts[i]);
  }
}

}  // namespace

// Sets up the pass's state, binds the mesh, then reuses the cached runs or rebuilds them from the
// chunks in view, and draws them. The depth pass relies on the caller's program, while the colour
// pass binds its own and leaves it bound.
void draw_relief(scene_t& scene, float view_w, float view_h, bool depth_only, object_uniforms& uniforms) {
  ground_t& g = scene.ground;
  if (g.ground_chunks.empty()) return;
  const float drop = pixels_of_metres(scene, kDepthDropM);
  if (depth_only) {
    uniforms.set(kCut, 0.0f);
    uniforms.bind_texture(nullptr);
    glPushMatrix();
    // Lowers the whole mesh through the matrix, so both passes share the same vertices. The
    // matching glPopMatrix is at the end, so any return added in between has to pop as well.
    glTranslatef(0.0f, 0.0f, -drop);
  } else {
    sf::Shader* terrain = shaders().get(kTerrain);
    if (terrain == nullptr) return;
    prepare_terrain(scene, *terrain);
  }
  const std::uintptr_t base = bind_ground_mesh(g.ground_mesh);

  relief_lists& l = lists();
  relief_view& view = views()[depth_only ? 1 : 0];
  l.key.clear();
  const void* chunks = g.ground_chunks.data();
  // `chunks` goes in as an address, not as contents: a chunk edited in place does not change the
  // key by itself. `base` belongs here because the stored offsets already include it, and would
  // point to the wrong place if the indices moved.
  append_key(l.key, camera(), view_w, view_h, g.identity, chunks, g.ground_chunks.size(), g.ground_cover_valid,
             g.ground_covered_count, base, drop);
  if (l.key != view.key) {
    l.picks.clear();
    // The chunks in view through their grid, as many as are in view.
    refresh_sphere_grid(g.chunk_grid, g.ground_chunks);
    // `depths` runs parallel to `in_view`: entry k is the distance of chunk in_view[k], which
    // becomes the sort distance of its pick.
    spheres_in_view(g.chunk_grid, view_w, view_h, l.in_view, &l.depths);
    for (std::size_t k = 0; k < l.in_view.size(); ++k) {
      const std::uint32_t i = l.in_view[k];
      const ground_chunk& chunk = g.ground_chunks[i];
      // The covered flags count only while the cover is valid; otherwise a flagged chunk is drawn
      // too.
      if (chunk.covered && g.ground_cover_valid) continue;
      // Tests the top after lowering. At a scale of 0.05 the drop is 12 map pixels: a chunk with
      // its top at 11 ends at -1 and is skipped, while one at 12 ends at 0 and stays.
      if (depth_only && chunk.top - drop < kDepthFloorPx) continue;
      l.picks.push_back({l.depths[k], i});
    }
    // merge_relief_runs appends to the runs it is given, so the last view's must go first or they
    // would be drawn again.
    view.runs.counts.clear();
    view.runs.offsets.clear();
    view.triangles = merge_relief_runs(g.ground_chunks, l.picks, base, view.runs);
    view.key = l.key;
  }
  // Counted in the colour pass only, so that a chunk drawn in both passes is not counted twice.
  // The stored total also serves frames that reuse the runs.
  if (!depth_only) scene.triangle_count += static_cast<std::int32_t>(view.triangles);
  draw_runs(view.runs, l.starts);

  // If the index buffer stayed bound, a later draw with indices in client memory would have its
  // pointer taken as an offset into this buffer.
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  if (depth_only) glPopMatrix();
}

}  // namespace map3d
