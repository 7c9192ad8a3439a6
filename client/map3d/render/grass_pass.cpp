// The grass pass: blades swaying in the wind and pressed along the trails
// of the player and the nearest characters. Visible chunks sharing one set
// of nearby trails go out as one multi-draw, so the trail uniforms change
// only where a trail passes.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/file/image_bounds.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/query/character_trails.h"
#include "client/map3d/render/grass_trails.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"

namespace map3d {

namespace {

constexpr std::size_t kVertexName = 0;
constexpr std::size_t kIndexName = 4;
constexpr GLsizei kStride = sizeof(grass_vertex_t);
// Byte offsets inside grass_vertex_t: three position floats fill 0 to 11, three floats sent as the
// normal 12 to 23, four texture coordinates 24 to 39, and four colour bytes start at 40. They must
// change together with the struct.
constexpr std::uintptr_t kBaseOffset = 12;
constexpr std::uintptr_t kTexcoordOffset = 24;
constexpr std::uintptr_t kColourOffset = 40;
// Unit length to about four digits: 0.9439 squared plus 0.3304 squared is roughly 1.0.
const sf::Glsl::Vec2 kWindDirection{0.9439f, 0.3304f};

// Scratch kept from frame to frame so the vectors keep their capacity. The trail bits computed for
// a chunk refer to the current stage, so they mean nothing once the trails are staged again.
struct grass_lists {
  trail_stage stage;
  std::array<sf::Vector3f, kTrailPoints * kMaxStagedTrails> upload{};
  pending_ranges pending;
  std::vector<const void*> starts;
};

grass_lists& lists() {
  static grass_lists value;
  return value;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { lists().pending.clear(); });

sf::Glsl::Vec3 vec3(const std::array<float, 3>& c) { return {c[0], c[1], c[2]}; }

// An image already decoded wins over the file bytes, and if its upload fails the bytes are not
// tried. With neither there is no material and the result is false.
bool load_material(sf::Texture& texture, image_slot& image, const std::vector<std::uint8_t>& bytes) {
  if (!image.empty()) return texture.loadFromImage(*image);
  if (bytes.empty()) return false;
  sf::Image decoded;
  return decode_bounded_image(bytes.data(), bytes.size(), decoded) && texture.loadFromImage(decoded);
}

// Once per map. A material that cannot be made takes the whole map's grass
// with it: its blades would otherwise draw untextured.
bool make_textures(grass_t& grass) {
  if (grass.textures_made) return true;
  const std::size_t count = grass.texture_files.size();
  grass.textures.resize(count);
  if (grass.texture_images.size() < count) grass.texture_images.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    auto made = std::make_unique<sf::Texture>();
    // Must come before the load, because SFML picks the texture's internal format when it creates
    // it.
    made->setSrgb(true);
    if (!load_material(*made, grass.texture_images[j], grass.texture_files[j])) {
      // Clearing present also makes draw_grass return early on later frames, so a bad material is
      // not decoded again each time.
      grass.present = false;
      return false;
    }
    made->setSmooth(true);
    made->generateMipmap();
    grass.textures[j] = std::move(made);
    // Swapping with a temporary frees the memory, which clear() would keep. The emptied entry
    // stays, so index j still pairs file, image, texture and batch.
    std::vector<std::uint8_t>().swap(grass.texture_files[j]);
    grass.texture_images[j].reset();
  }
  grass.textures_made = true;
  return true;
}

// Sets what is the same for the whole pass. The material texture is set later for each batch, and
// the trail uniforms for each run of chunks.
void prepare_program(sf::Shader& program, const scene_t& scene, const grass_params& p, float time) {
  set_view_uniforms(program, scene, true, -1.0f);
  set_shadow_uniforms(program, scene, true);
  set_uniform(program, "hemi_sky", vec3(scene.ambient.hemi_sky));
  set_uniform(program, "sun_col", vec3(scene.ambient.sun_colour));
  set_uniform(program, "p_time", time);
  set_uniform(program, "p_now", time);
  set_uniform(program, "p_wind", p.wind);
  set_uniform(program, "p_wind_spd", p.wind_speed);
  set_uniform(program, "p_wind_dir", kWindDirection);
  set_uniform(program, "p_push_r", p.push_radius);
  set_uniform(program, "p_push", p.push);
  set_uniform(program, "p_rec", p.recovery);
  set_uniform(program, "p_ao", p.ao);
  set_uniform(program, "p_sat", p.saturation);
  set_uniform(program, "p_bright", p.brightness);
}

// The batch's arrays; the base its index offsets count from.
std::uintptr_t bind_batch(grass_batch_t& batch) {
  mesh_buffers::upload_once(batch);
  const std::uint32_t vertices = batch.buffers.names[kVertexName];
  if (vertices != 0u) {
    bind_buffer(GL_ARRAY_BUFFER, vertices);
    glVertexPointer(3, GL_FLOAT, kStride, nullptr);
    glNormalPointer(GL_FLOAT, kStride, reinterpret_cast<const void*>(kBaseOffset));
    glTexCoordPointer(4, GL_FLOAT, kStride, reinterpret_cast<const void*>(kTexcoordOffset));
    glColorPointer(4, GL_UNSIGNED_BYTE, kStride, reinterpret_cast<const void*>(kColourOffset));
    // The pointer calls above have already recorded the vertex buffer, so it can be unbound. The
    // index buffer is looked up at draw time and has to stay bound until draw_batch is done.
    bind_buffer(GL_ARRAY_BUFFER, 0u);
    bind_buffer(GL_ELEMENT_ARRAY_BUFFER, batch.buffers.names[kIndexName]);
    return 0;
  }
  // Without a vertex buffer GL reads straight from the batch's vectors when drawing, so they must
  // not be resized before the draws are issued.
  const auto* first = reinterpret_cast<const std::uint8_t*>(batch.vertices.data());
  glVertexPointer(3, GL_FLOAT, kStride, first);
  glNormalPointer(GL_FLOAT, kStride, first + kBaseOffset);
  glTexCoordPointer(4, GL_FLOAT, kStride, first + kTexcoordOffset);
  glColorPointer(4, GL_UNSIGNED_BYTE, kStride, first + kColourOffset);
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
  return reinterpret_cast<std::uintptr_t>(batch.indices.data());
}

void draw_pending(grass_lists& l, std::uintptr_t base) {
  if (l.pending.empty()) return;
  l.starts.clear();
  for (const std::uint64_t offset : l.pending.starts) {
    // A chunk at byte 1200 becomes the plain offset 1200 when the index buffer is bound (base 0),
    // or the address 1200 bytes into the index vector otherwise.
    l.starts.push_back(reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(offset)));
  }
  const gl_api_t& gl = gl_api();
  if (gl.glMultiDrawElements != nullptr) {
    gl.glMultiDrawElements(GL_TRIANGLES, l.pending.counts.data(), GL_UNSIGNED_INT, l.starts.data(),
                           static_cast<GLsizei>(l.pending.counts.size()));
  } else {
    for (std::size_t i = 0; i < l.starts.size(); ++i) {
      glDrawElements(GL_TRIANGLES, l.pending.counts[i], GL_UNSIGNED_INT, l.starts[i]);
    }
  }
  // Left in place, these ranges would be drawn again with the next batch's buffers.
  l.pending.clear();
}

void write_trails(sf::Shader& program, grass_lists& l, std::uint32_t bits) {
  const int points = gather_trails(l.stage, bits, l.upload);
  // With no points p_trail keeps its old contents, and p_n is still written as 0.
  if (points > 0) set_uniform_array(program, "p_trail", l.upload.data(), static_cast<std::size_t>(points));
  set_uniform(program, "p_n", static_cast<float>(points));
}

void draw_batch(scene_t& scene, sf::Shader& program, grass_batch_t& batch, const sf::Texture& texture,
                float push_radius, float view_w, float view_h) {
  grass_lists& l = lists();
  // Set before the bind, since binding an sf::Shader is what attaches its textures to their units.
  set_uniform(program, "tex", texture);
  sf::Shader::bind(&program);
  const std::uintptr_t base = bind_batch(batch);
  bool first = true;
  std::uint32_t current = 0;
  for (const grass_chunk_t& chunk : batch.chunks) {
    if (!sphere_visible(chunk.centre_x, chunk.centre_y, chunk.centre_z, chunk.radius, view_w, view_h)) continue;
    const std::uint32_t bits = trails_near_chunk(l.stage, chunk, push_radius);
    // Uniforms affect only draws issued after them, so waiting chunks go out before the trails
    // change: visible chunks with bits 0, 0, 1, 1, 0 make three draws. The first flag is needed
    // because 0 is a valid set; without it a batch starting at 0 would keep the previous batch's
    // trails.
    if (first || bits != current) {
      draw_pending(l, base);
      write_trails(program, l, bits);
      current = bits;
      first = false;
    }
    l.pending.add(chunk.first_index_byte, chunk.index_count);
    scene.triangle_count += chunk.index_count / 3;
  }
  // The last run has no change of trails after it to send it out.
  draw_pending(l, base);
  bind_buffer(GL_ELEMENT_ARRAY_BUFFER, 0u);
}

}  // namespace

void draw_grass(float view_w, float view_h, float time) {
  scene_t& scene = state();
  grass_t& grass = scene.grass;
  sf::Shader* lean = shaders().grass_lean.get();
  // The lean program is taken only when it was built and shadows_skip_packed_map holds for the
  // scene; otherwise the ordinary one is used.
  sf::Shader* program = lean != nullptr && shadows_skip_packed_map(scene) ? lean : shaders().get(kGrass);
  if (!grass.present || grass.batches.empty() || program == nullptr || !render_options().grass) return;
  if (!make_textures(grass)) return;

  const float pxm = scene.scale;
  const grass_params params = grass_params_of(grass.settings, pxm);
  const camera_t& cam = camera();
  grass_lists& l = lists();
  // Has to run before any batch is drawn, as the chunks are tested against this stage.
  stage_grass_trails(cam.view_x + cam.focus_x, cam.view_y + cam.focus_y, time, pxm, params.recovery_s,
                     character_trails(), l.stage);

  prepare_program(*program, scene, params, time);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Batch j uses texture j, so the shorter list sets the limit: three batches with two textures
  // draw two.
  const std::size_t materials = std::min(grass.batches.size(), grass.textures.size());
  for (std::size_t j = 0; j < materials; ++j) {
    grass_batch_t& batch = grass.batches[j];
    if (batch.chunks.empty() || !grass.textures[j]) continue;
    draw_batch(scene, *program, batch, *grass.textures[j], params.push_radius, view_w, view_h);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  // Drawing with a colour array leaves GL's current colour undefined, so later fixed-colour
  // drawing needs it set again.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  sf::Shader::bind(nullptr);
}

}  // namespace map3d
