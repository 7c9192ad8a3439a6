// The version-4 chunks of a 3D map file. Each is read through a cursor that
// ends with its payload. A strict chunk that fails makes the file corrupt;
// a tolerant one is dropped and the map loads without it.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

using tag_t = std::array<char, 4>;

void read_vec3(byte_reader& c, std::array<float, 3>& v) {
  for (float& f : v) f = c.read_f32();
}

// A mask of length 0 only means no water: read_blob reports it through mask_valid, which is not
// looked at, and has_water stays false. A texture index out of range or a period that is not
// positive clears c.ok instead, which makes the whole file corrupt.
void read_water(scene_t& scene, byte_reader& c) {
  water_t& w = scene.water;
  for (float& f : w.box) f = c.read_f32();
  w.height = c.read_f32();
  w.bed_height = c.read_f32();
  w.wave_texture = c.read_i32();
  w.bed_texture = c.read_i32();
  w.bed_period_x = c.read_f32();
  w.bed_period_y = c.read_f32();
  read_vec3(c, w.bed_colour);
  read_vec3(c, w.shallow_colour);
  read_vec3(c, w.deep_colour);
  w.waves = c.read_f32();
  w.ice = c.read_u8() != 0;
  bool mask_valid = true;
  c.read_blob(w.mask, c.end, mask_valid);
  // The periods are tested as !(x > 0) so that a NaN is refused too.
  if (!texture_in_range(scene.textures.size(), w.wave_texture) || !texture_in_range(scene.textures.size(), w.bed_texture) ||
      !(w.bed_period_x > 0.0f) || !(w.bed_period_y > 0.0f)) {
    c.ok = false;
  }
  w.has_water = c.ok && !w.mask.empty();
}

// Writers have stored shorter light settings than the full field list: the
// fields that fit are taken in order and the rest keep their defaults.
void read_ambient(scene_t& scene, byte_reader& c) {
  ambient_t& a = scene.ambient;
  float* fields[] = {&a.sky_colour[0], &a.sky_colour[1], &a.sky_colour[2], &a.fog_colour[0], &a.fog_colour[1],
                     &a.fog_colour[2], &a.fog_start,     &a.fog_end,       &a.hemi_sky[0],   &a.hemi_sky[1],
                     &a.hemi_sky[2],   &a.hemi_ground[0], &a.hemi_ground[1], &a.hemi_ground[2], &a.sun_colour[0],
                     &a.sun_colour[1], &a.sun_colour[2]};
  for (float* field : fields) {
    // Stopping before the read keeps c.ok true, so a short chunk is not an error. A payload of 32
    // bytes fills the first eight fields, up to fog_end.
    if (c.remaining() < 4) break;
    *field = c.read_f32();
  }
}

void read_mountain(scene_t& scene, byte_reader& c) {
  ground_t& g = scene.ground;
  g.mountain_gain = c.read_f32();
  g.mountain_texture = c.read_i32();
  g.mountain_param = c.read_f32();
  read_vec3(c, g.mountain_extra);
  // Needs the relief section, which is read before the chunks. relief_tiles holds x, y pairs,
  // hence the half: 10 tiles at subdivision 4 take 5 x 5 x 10 = 250 bytes.
  const std::uint64_t side = static_cast<std::uint64_t>(std::max(g.relief_subdiv, 0)) + 1;
  c.read_bytes(g.mountain_heights, side * side * (g.relief_tiles.size() / 2));
  if (!texture_in_range(scene.textures.size(), g.mountain_texture)) c.ok = false;
}

// Takes back the texture and flag of entries applied before a bad one. The swap frees the memory,
// which clear() would keep.
void drop_lightmaps(scene_t& scene) {
  for (model_mesh_t& mesh : scene.model_meshes) {
    mesh.lightmap_texture = -1;
    mesh.lightmap_flag = false;
  }
  scene.has_lightmaps = false;
  std::vector<float>().swap(scene.lightmap_uv);
}

// lightmap_uv runs parallel to model_vertices, two floats a vertex, and stays 0 for meshes the
// chunk does not name. One bad entry drops the lightmaps of every mesh, and the map still loads.
void read_lightmaps(scene_t& scene, byte_reader& c) {
  scene.lightmap_uv.assign(scene.model_vertices.size() * 2, 0.0f);
  const std::uint32_t count = c.read_u32();
  bool valid = c.ok;
  for (std::uint32_t i = 0; i < count && valid; ++i) {
    const std::uint32_t mesh = c.read_u32();
    const std::int32_t texture = c.read_i32();
    const float gain = c.read_f32();
    const std::uint8_t flag = c.read_u8();
    if (!c.ok || mesh >= scene.model_meshes.size() || !texture_in_range(scene.textures.size(), texture)) {
      valid = false;
      break;
    }
    model_mesh_t& m = scene.model_meshes[mesh];
    const std::size_t v = m.positions.size() / 3;
    const auto base = static_cast<std::size_t>(m.base_vertex);
    // Each vertex has 8 bytes of u and v. A mesh of 50 vertices with base 100 fills floats 200 to
    // 299 of lightmap_uv.
    if (!c.has_bytes(std::uint64_t{v} * 8) || base + v > scene.model_vertices.size()) {
      valid = false;
      break;
    }
    if (v != 0) std::memcpy(scene.lightmap_uv.data() + 2 * base, c.pos, v * 8);
    c.pos += v * 8;
    m.lightmap_texture = texture;
    m.lightmap_gain = gain;
    m.lightmap_flag = (flag & 1u) != 0;
    if (texture >= 0) scene.has_lightmaps = true;
  }
  if (!valid || !c.ok) {
    drop_lightmaps(scene);
    return;
  }
  if (!scene.has_lightmaps) std::vector<float>().swap(scene.lightmap_uv);
}

void read_splat(scene_t& scene, byte_reader& c) {
  splat_t& s = scene.splat;
  s = splat_t{};
  s.mesh = c.read_u32();
  // Set before the images are checked, so it stays set even when the splat itself is dropped
  // below.
  if (c.ok && s.mesh < scene.model_meshes.size()) scene.splat_mesh = static_cast<std::int32_t>(s.mesh);
  s.size_u = c.read_f32();
  s.size_v = c.read_f32();
  s.layer_count = c.read_i32();
  // The layer count must be in range before the loop, since it bounds the index into the fixed
  // arrays repeat and images.
  bool valid = c.ok && s.mesh < scene.model_meshes.size() && s.layer_count >= 1 && s.layer_count <= kMaxSplatLayers;
  for (std::int32_t i = 0; valid && i < s.layer_count; ++i) {
    s.repeat[static_cast<std::size_t>(i)][0] = c.read_f32();
    s.repeat[static_cast<std::size_t>(i)][1] = c.read_f32();
    c.read_blob(s.images[static_cast<std::size_t>(i)], c.end, valid);
  }
  // The images past the layers sit at fixed slots, whatever layer_count is. An empty one drops the
  // whole splat.
  for (std::size_t w = kSplatLayerSlots; valid && w < kSplatImageSlots; ++w) c.read_blob(s.images[w], c.end, valid);
  if (!valid || !c.ok) {
    s = splat_t{};
    return;
  }
  s.present = true;
}

void read_roof_variants(scene_t& scene, byte_reader& c) {
  const std::uint32_t pairs = c.read_u32();
  const std::size_t models = scene.models.size();
  if (!c.ok || pairs > models) return;
  // Filled aside and moved in whole, so a bad pair leaves scene.roof_variants as it was. -1 marks
  // a model without a variant, and a repeated model takes its last pair.
  std::vector<std::int32_t> variants(models, -1);
  for (std::uint32_t i = 0; i < pairs; ++i) {
    const std::uint32_t model = c.read_u32();
    const std::uint32_t variant = c.read_u32();
    if (!c.ok || model >= models || variant >= models) return;
    variants[model] = static_cast<std::int32_t>(variant);
  }
  scene.roof_variants = std::move(variants);
}

// A grid that fails the size checks is still stored, with its width and height but no samples, so
// users must test samples and not the sides.
void read_height_grid(scene_t& scene, byte_reader& c) {
  height_grid_t grid;
  grid.origin_x = c.read_f32();
  grid.origin_y = c.read_f32();
  grid.cell_size = c.read_f32();
  grid.width = c.read_u32();
  grid.height = c.read_u32();
  if (!c.ok) {
    scene.height_grid = height_grid_t{};
    return;
  }
  const std::uint64_t count = std::uint64_t{grid.width} * grid.height;
  // w * h * 2 can pass 2^64; compare without multiplying.
  if (grid.cell_size > 0.0f && count != 0 && count <= c.remaining() / 2) {
    c.read_u16s(grid.samples, count);
    bool any = false;
    std::uint16_t high = 0;
    std::uint16_t low = 65535;
    for (std::uint16_t s : grid.samples) {
      // 65535 does not count as a height and is left out of the range. Samples are hundredths: 250
      // gives 2.5.
      if (s == 65535) continue;
      any = true;
      high = std::max(high, s);
      low = std::min(low, s);
    }
    if (any) {
      grid.max_height = high * 0.01f;
      grid.min_height = low * 0.01f;
    } else {
      grid.samples.clear();
    }
  }
  scene.height_grid = std::move(grid);
}

void read_objects_2d(scene_t& scene, byte_reader& c) {
  const std::uint32_t tile_count = c.read_u32();
  // Tested before the reserve, so a false count cannot ask for more memory than the chunk's own
  // size.
  if (!c.ok || std::uint64_t{tile_count} * 4 > c.remaining()) return;
  std::vector<std::uint32_t> tiles;
  tiles.reserve(tile_count);
  for (std::uint32_t i = 0; i < tile_count; ++i) {
    const std::uint32_t x = c.read_u16();
    const std::uint32_t y = c.read_u16();
    // The same key as hide2d_tiles uses: x 3, y 2 gives 131075.
    tiles.push_back(x + 65536u * y);
  }
  const std::uint32_t override_count = c.read_u32();
  if (!c.ok || std::uint64_t{override_count} * 8 > c.remaining()) return;
  std::vector<obj2d_t> overrides(override_count);
  for (obj2d_t& o : overrides) {
    o.x = c.read_u16();
    o.y = c.read_u16();
    o.sprite = c.read_u16();
    o.frame = c.read_u16();
  }
  if (!c.ok) return;
  scene.obj2d_tiles = std::move(tiles);
  scene.objs2d = std::move(overrides);
}

// As with water, an empty or overlong mask means no lava and is not an error; a payload that ends
// inside the fields before it makes the file corrupt.
void read_lava(scene_t& scene, byte_reader& c) {
  lava_t& l = scene.lava;
  l.level = c.read_f32();
  l.outside = c.read_u8() != 0;
  bool mask_valid = true;
  c.read_blob(l.mask, c.end, mask_valid);
  l.has_lava = c.ok && !l.mask.empty();
}

// The groups are baked after the read, so their numbers are kept for then.
void read_detail_kit(byte_reader& c, std::size_t group_count, std::vector<std::uint32_t>& kept_groups) {
  const std::uint32_t count = c.read_u32();
  for (std::uint32_t i = 0; i < count && c.ok; ++i) {
    const std::uint32_t g = c.read_u32();
    if (!c.ok || g >= group_count) {
      c.ok = false;
      return;
    }
    kept_groups.push_back(g);
  }
}

// A kind other than 5, or a missing image, leaves piso empty and the map loads without it.
void read_floor_layers(scene_t& scene, byte_reader& c) {
  piso_t& p = scene.piso;
  p = piso_t{};
  const std::uint8_t kind = c.read_u8();
  for (float& v : p.values) v = c.read_f32();
  bool valid = c.ok && kind == 5;
  for (std::size_t i = 0; valid && i < kPisoLayers; ++i) {
    p.layers[i].scale = c.read_f32();
    read_vec3(c, p.layers[i].gain);
    read_vec3(c, p.layers[i].mean);
    c.read_blob(p.images[i], c.end, valid);
  }
  for (std::size_t w = kPisoLayers; valid && w < kPisoImages; ++w) c.read_blob(p.images[w], c.end, valid);
  if (!valid || !c.ok) {
    p = piso_t{};
    return;
  }
  p.present = true;
}

// Returns false at the first value that cannot be used; read_grass then throws the partly filled g
// away. The texture, mesh and variant counts are single bytes, so their resizes stay at 255
// elements or fewer.
bool read_grass_fields(byte_reader& c, grass_t& g) {
  bool valid = true;
  const std::uint8_t textures = c.read_u8();
  g.texture_files.resize(textures);
  for (std::vector<std::uint8_t>& file : g.texture_files) {
    c.read_blob(file, c.end, valid);
    if (!valid) return false;
  }
  const std::uint8_t meshes = c.read_u8();
  g.meshes.resize(meshes);
  for (grass_mesh_t& mesh : g.meshes) {
    const std::uint32_t v = c.read_u32();
    if (!c.ok || v == 0) return false;
    c.read_f32s(mesh.positions, std::uint64_t{v} * 3);
    c.read_f32s(mesh.texcoords, std::uint64_t{v} * 2);
    const std::uint32_t n = c.read_u32();
    if (!c.ok || n == 0) return false;
    c.read_u32s(mesh.indices, n);
    // After a failed read the vector is empty and this test passes; c.ok is what catches it, at
    // the next mesh or at the end.
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [v](std::uint32_t i) { return i >= v; })) return false;
    mesh.blade_height = c.read_f32();
  }
  const std::uint8_t variants = c.read_u8();
  g.variants.resize(variants);
  for (grass_variant_t& variant : g.variants) {
    variant.mesh = c.read_u8();
    variant.texture = c.read_u8();
    variant.min_size = c.read_f32();
    variant.max_size = c.read_f32();
    if (variant.mesh >= meshes || variant.texture >= textures) return false;
  }
  for (float& s : g.settings) s = c.read_f32();
  const std::uint32_t items = c.read_u32();
  // Item k owns floats 2k and 2k + 1 here and bytes 6k to 6k + 5 in item_bytes.
  c.read_f32s(g.item_positions, std::uint64_t{items} * 2);
  c.read_bytes(g.item_bytes, std::uint64_t{items} * 6);
  return c.ok && !g.variants.empty();
}

void read_grass(scene_t& scene, byte_reader& c) {
  grass_t grass;
  if (read_grass_fields(c, grass)) {
    grass.present = true;
    scene.grass = std::move(grass);
  } else {
    scene.grass = grass_t{};
  }
}

// ABYS writes the same two fields, so the later of the two chunks in the file wins.
void read_outside_level(scene_t& scene, byte_reader& c) {
  scene.ground.outside_level = c.read_f32();
  scene.ground.outside_level_on = c.ok;
}

void read_abyss(scene_t& scene, byte_reader& c) {
  ground_t& g = scene.ground;
  g.abyss_level = c.read_f32();
  g.abyss_scale = c.read_f32();
  g.para = c.read_u8() != 0;
  g.outside_level_on = c.read_u8() != 0;
  g.outside_level = c.read_f32();
  // The floor grid section has set the size by now. Once c.ok is cleared the two reads below leave
  // their vectors empty.
  const std::uint64_t cells = static_cast<std::uint64_t>(scene.grid_width) * scene.grid_height;
  if (cells == 0 || !(g.abyss_scale > 0.0f)) c.ok = false;
  c.read_bytes(g.chasm_mask, cells);
  c.read_u16s(g.abyss_grid, cells);
  // The image is optional: a chunk that ends here is complete, and an empty or overlong image is
  // left out without failing the chunk.
  if (c.ok && c.remaining() >= 4) {
    bool image_valid = true;
    c.read_blob(g.abyss_image, c.end, image_valid);
  }
  g.abyss_on = c.ok;
}

bool is(const tag_t& tag, const char* name) { return std::memcmp(tag.data(), name, 4) == 0; }

}  // namespace

// Runs after the other sections, since the chunks refer to textures, meshes, models, relief tiles
// and the grid size. Fewer than 8 bytes left over at the end cannot hold a tag and a length and
// are ignored.
void read_chunks(scene_t& scene, byte_reader& r, std::size_t group_count, std::vector<std::uint32_t>& kept_groups) {
  while (r.ok && r.remaining() >= 8) {
    tag_t tag;
    std::memcpy(tag.data(), r.pos, 4);
    r.pos += 4;
    const std::uint32_t length = r.read_u32();
    if (length > r.remaining()) {
      r.ok = false;
      return;
    }
    const std::uint8_t* chunk_end = r.pos + length;
    // c ends with the payload, so a parser cannot read into the next chunk, and its failure stays
    // in c until the strict test.
    byte_reader c{r.pos, chunk_end, true};
    bool strict = true;
    if (is(tag, "WATR")) {
      read_water(scene, c);
      if (!c.ok) scene.water.has_water = false;
    } else if (is(tag, "AMBI")) {
      read_ambient(scene, c);
    } else if (is(tag, "MONT")) {
      read_mountain(scene, c);
    } else if (is(tag, "ROCK")) {
      scene.ground.rock_all = c.read_u8() != 0;
    } else if (is(tag, "SNOW")) {
      scene.snow.snow = true;
    } else if (is(tag, "LAVA")) {
      read_lava(scene, c);
    } else if (is(tag, "DKIT")) {
      read_detail_kit(c, group_count, kept_groups);
    } else if (is(tag, "OUTF")) {
      read_outside_level(scene, c);
    } else if (is(tag, "ABYS")) {
      read_abyss(scene, c);
    } else {
      // An unknown tag also lands here: nothing reads it and the cursor steps over it by its
      // length.
      strict = false;
      if (is(tag, "LMAP")) {
        read_lightmaps(scene, c);
      } else if (is(tag, "TSPL")) {
        read_splat(scene, c);
      } else if (is(tag, "TCHI")) {
        read_roof_variants(scene, c);
      } else if (is(tag, "HGRD")) {
        read_height_grid(scene, c);
      } else if (is(tag, "OB2D")) {
        read_objects_2d(scene, c);
      } else if (is(tag, "PISO")) {
        read_floor_layers(scene, c);
      } else if (is(tag, "PAST")) {
        read_grass(scene, c);
      }
    }
    if (strict && !c.ok) r.ok = false;
    // Set from the length and not from c, so bytes a parser left unread are skipped.
    r.pos = chunk_end;
  }
}

}  // namespace map3d
