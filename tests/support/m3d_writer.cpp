// Serialises the writer's model of a 3D map file: sections in file order,
// then (version 4) each chunk as tag, length and payload.
#include "tests/support/m3d_writer.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <type_traits>

namespace qm::test {

namespace {

// Atlas blobs left empty become these, so a default file decodes.
constexpr int kAtlasLayerPixels = 32;
constexpr std::array<std::uint8_t, 4> kDefaultAtlasColour{128, 128, 128, 255};
constexpr std::array<std::uint8_t, 4> kDefaultAtlasAlpha{255, 255, 255, 255};

// TGA header fields: uncompressed true-colour, 32 bits a pixel, 8 of them
// alpha, rows stored top to bottom (descriptor bit 5).
constexpr std::uint8_t kTgaTrueColour = 2;
constexpr std::uint8_t kTgaBitsPerPixel = 32;
constexpr std::uint8_t kTgaDescriptor = 0x20 | 8;

// Writes the elements without a count, so a caller whose section needs one writes it first. The
// element type picks the width, and the static_assert stops any other multi-byte type at compile
// time instead of letting it be cut to one byte. Signed bytes keep their bit pattern: a normal of
// -1 is written as 0xFF.
template <typename T>
void put_all(M3dOut& out, const std::vector<T>& values) {
  for (const T v : values) {
    if constexpr (std::is_same_v<T, float>) {
      out.f32(v);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      out.u32(v);
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
      out.u16(v);
    } else {
      static_assert(sizeof(T) == 1);
      out.u8(static_cast<std::uint8_t>(v));
    }
  }
}

// No count here either: N is fixed by the field's type, so resizing such an array in the header
// changes the file layout.
template <std::size_t N>
void put_floats(M3dOut& out, const std::array<float, N>& values) {
  for (const float v : values) out.f32(v);
}

std::uint32_t count_of(std::size_t n) { return static_cast<std::uint32_t>(n); }

void put_tiles(M3dOut& out, const std::vector<M3dTile>& tiles) {
  out.u32(count_of(tiles.size()));
  for (const M3dTile& t : tiles) out.u16(t.x).u16(t.y);
}

// The vertex count comes from the positions alone, so 9 floats give 3 vertices; normals and
// texture coordinates are not compared with it. An overriding count changes just the number
// written, while the arrays still go out in full, so a reader that trusts it looks for the next
// array at the wrong place.
void put_mesh(M3dOut& out, const M3dMesh& mesh) {
  out.u32(mesh.vertex_count.value_or(count_of(mesh.positions.size() / 3)));
  out.u32(mesh.index_count.value_or(count_of(mesh.indices.size())));
  put_all(out, mesh.positions);
  put_all(out, mesh.normals);
  put_all(out, mesh.texcoords);
  put_all(out, mesh.indices);
}

void put_model(M3dOut& out, const M3dModel& model) {
  out.text(model.name).f32(model.size_x).f32(model.size_z).f32(model.height);
  out.u32(count_of(model.parts.size()));
  for (const M3dModelPart& part : model.parts) out.u32(part.mesh).i32(part.texture);
}

// A fixed record of 33 bytes: 4 for the model, 1 for the kind and 7 floats, with the height
// between x and y.
void put_instance(M3dOut& out, const M3dInstance& i) {
  out.u32(i.model).u8(i.kind).f32(i.x).f32(i.height).f32(i.y).f32(i.yaw);
  out.f32(i.scale_x).f32(i.scale_up).f32(i.scale_z);
}

void put_mesh_group(M3dOut& out, const M3dMeshGroup& g) {
  // Colours present force bit 1 on, but without them the caller's flags pass unchanged, so a test
  // can still announce colours that are not there.
  const std::uint8_t flags = g.vertex_colours.empty() ? g.flags : static_cast<std::uint8_t>(g.flags | 0x02);
  out.u8(g.mode).f32(g.mode_param).i32(g.texture);
  put_floats(out, g.colour);
  out.u8(flags);
  out.u32(g.vertex_count.value_or(count_of(g.positions.size() / 3)));
  out.u32(g.index_count.value_or(count_of(g.indices.size())));
  put_all(out, g.positions);
  put_all(out, g.normals);
  put_all(out, g.texcoords);
  put_all(out, g.vertex_colours);
  put_all(out, g.indices);
  out.u32(g.instance_count.value_or(count_of(g.matrices.size())));
  for (const std::array<float, 16>& m : g.matrices) put_floats(out, m);
  // One byte tells whether instance colours follow. They carry no count of their own, so they rely
  // on the instance count above.
  out.u8(g.instance_colours.empty() ? 0 : 1);
  put_all(out, g.instance_colours);
}

void put_floor_grid(M3dOut& out, const M3dFile& f) {
  out.i32(f.atlas_columns).i32(f.atlas_layers).i32(f.width).i32(f.height);
  if (f.cells.empty()) {
    // Two zero bytes per cell, 8 for the default 2 x 2 grid. The sign test must come before the
    // casts, because a negative size turned into size_t would ask for a huge buffer.
    if (f.width > 0 && f.height > 0) {
      out.bytes.resize(out.bytes.size() + 2 * static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
    }
  } else {
    // Given cells are written as they are, even when their number differs from width times height.
    put_all(out, f.cells);
  }
  for (const std::uint16_t layer : f.outside_layers) out.u16(layer);
  // Since empty means the default here, a zero-length atlas blob cannot be produced through this
  // field.
  out.blob(f.atlas_colour.empty() ? tga_image(kAtlasLayerPixels, kAtlasLayerPixels, kDefaultAtlasColour)
                                  : f.atlas_colour);
  out.blob(f.atlas_alpha.empty() ? tga_image(kAtlasLayerPixels, kAtlasLayerPixels, kDefaultAtlasAlpha)
                                 : f.atlas_alpha);
}

void put_relief(M3dOut& out, const M3dFile& f) {
  out.i32(f.relief_subdiv);
  put_tiles(out, f.relief_tiles);
  if (f.relief_weights.empty()) {
    // Zero weights for every vertex, when the subdivision is one a reader
    // could take; an absurd one writes none (the reader refuses it anyway).
    if (f.relief_subdiv >= 0 && f.relief_subdiv <= 1024) {
      // A tile cut into S steps has S + 1 vertices a side: subdivision 1 gives 2 x 2 vertices, so
      // 12 bytes per tile. At the upper limit of 1024 it is about 3 MB per tile, which keeps the
      // buffer bounded.
      const std::size_t side = static_cast<std::size_t>(f.relief_subdiv) + 1;
      out.bytes.resize(out.bytes.size() + 3 * f.relief_tiles.size() * side * side, 0);
    }
  } else {
    out.raw(f.relief_weights);
  }
  put_floats(out, f.relief_gain);
  out.i32(f.rock_texture);
  put_floats(out, f.stairs_quad);
  out.i32(f.stairs_steps).f32(f.stairs_depth);
  out.u32(count_of(f.floor_polygons.size()));
  for (const M3dFloorPolygon& p : f.floor_polygons) {
    // Points are x, y pairs, so the vector needs an even length: with 5 floats the count would say
    // 2 points while all 5 are written.
    out.u32(count_of(p.points.size() / 2));
    put_all(out, p.points);
    out.f32(p.level);
  }
}

// Visitor that writes one chunk's payload, without tag or length. The order of the calls in each
// overload is the file layout. std::visit needs an overload for every alternative of M3dChunk, so
// a new chunk type does not compile until it is handled both here and in TagOf. It holds a
// reference, so the output must outlive it.
struct PayloadWriter {
  M3dOut& out;

  void operator()(const M3dWater& c) const {
    put_floats(out, c.box);
    out.f32(c.height).f32(c.bed_height).i32(c.wave_texture).i32(c.bed_texture);
    out.f32(c.bed_period_x).f32(c.bed_period_y);
    put_floats(out, c.bed_colour);
    put_floats(out, c.shallow_colour);
    put_floats(out, c.deep_colour);
    out.f32(c.waves).u8(c.ice).blob(c.mask).raw(c.extra);
  }
  void operator()(const M3dAmbient& c) const {
    put_floats(out, c.sky_colour);
    put_floats(out, c.fog_colour);
    out.f32(c.fog_start).f32(c.fog_end);
    put_floats(out, c.hemi_sky);
    put_floats(out, c.hemi_ground);
    put_floats(out, c.sun_colour);
    out.raw(c.extra);
  }
  void operator()(const M3dMountain& c) const {
    out.f32(c.gain).i32(c.texture).f32(c.texture_scale);
    put_floats(out, c.tint);
    // The heights go out with no length before them; their number has to follow from the relief
    // section, and `extra` starts right after them.
    out.raw(c.heights).raw(c.extra);
  }
  void operator()(const M3dLightMaps& c) const {
    out.u32(count_of(c.entries.size()));
    for (const M3dLightMapEntry& e : c.entries) {
      out.u32(e.mesh).i32(e.texture).f32(e.gain).u8(e.flag);
      put_all(out, e.uv);
    }
    out.raw(c.extra);
  }
  void operator()(const M3dSplat& c) const {
    out.u32(c.mesh).f32(c.size_u).f32(c.size_v);
    // Overriding the layer count leaves the layers themselves alone. The three weight blobs below
    // are written in any case, an empty one as a zero length.
    out.i32(c.layer_count.value_or(static_cast<std::int32_t>(c.layers.size())));
    for (const M3dSplatLayer& layer : c.layers) out.f32(layer.repeat_u).f32(layer.repeat_v).blob(layer.image);
    for (const M3dBytes& w : c.weights) out.blob(w);
    out.raw(c.extra);
  }
  void operator()(const M3dRoofVariants& c) const {
    out.u32(count_of(c.pairs.size()));
    for (const auto& [model, variant] : c.pairs) out.u32(model).u32(variant);
    out.raw(c.extra);
  }
  void operator()(const M3dHeightGrid& c) const {
    out.f32(c.origin_x).f32(c.origin_y).f32(c.cell_size).u32(c.width).u32(c.height);
    // The samples have no count of their own: width and height, written just before, should
    // multiply to their number unless a test wants a mismatch.
    put_all(out, c.samples);
    out.raw(c.extra);
  }
  void operator()(const M3dRock& c) const { out.u8(c.everywhere); }
  void operator()(const M3dObjects2d& c) const {
    put_tiles(out, c.tiles);
    out.u32(count_of(c.overrides.size()));
    for (const M3dObjectOverride& o : c.overrides) out.u16(o.x).u16(o.y).u16(o.sprite).u16(o.frame);
    out.raw(c.extra);
  }
  // The payload is empty, so the whole chunk is its tag and a zero length, 8 bytes.
  void operator()(const M3dSnow&) const {}
  void operator()(const M3dLava& c) const { out.f32(c.level).u8(c.outside).blob(c.mask).raw(c.extra); }
  void operator()(const M3dDetailKit& c) const {
    out.u32(count_of(c.groups.size()));
    put_all(out, c.groups);
  }
  void operator()(const M3dFloorLayers& c) const {
    out.u8(c.kind);
    put_floats(out, c.values);
    // Five materials and two weight blobs come from fixed arrays, so no counts are written for
    // them.
    for (const M3dFloorMaterial& m : c.materials) {
      out.f32(m.scale);
      put_floats(out, m.gain);
      put_floats(out, m.mean);
      out.blob(m.image);
    }
    for (const M3dBytes& w : c.weights) out.blob(w);
    out.raw(c.extra);
  }
  void operator()(const M3dGrass& c) const {
    // This count and those of the meshes and variants are single bytes, so each list must stay
    // within 255 entries: 256 would be written as 0, with all the entries still following.
    out.u8(static_cast<std::uint8_t>(c.textures.size()));
    for (const M3dBytes& t : c.textures) out.blob(t);
    out.u8(static_cast<std::uint8_t>(c.meshes.size()));
    for (const M3dGrassMesh& m : c.meshes) {
      out.u32(count_of(m.positions.size() / 3));
      put_all(out, m.positions);
      put_all(out, m.texcoords);
      out.u32(count_of(m.indices.size()));
      put_all(out, m.indices);
      out.f32(m.blade_height);
    }
    out.u8(static_cast<std::uint8_t>(c.variants.size()));
    for (const M3dGrassVariant& v : c.variants) out.u8(v.mesh).u8(v.texture).f32(v.min_size).f32(v.max_size);
    put_floats(out, c.settings);
    // One count serves both arrays below: two floats and six bytes per item, so they must describe
    // the same items.
    out.u32(count_of(c.item_positions.size() / 2));
    put_all(out, c.item_positions);
    put_all(out, c.item_bytes);
    out.raw(c.extra);
  }
  void operator()(const M3dOutsideLevel& c) const { out.f32(c.level); }
  void operator()(const M3dAbyss& c) const {
    out.f32(c.level).f32(c.platform_factor).u8(c.para).u8(c.outside_on).f32(c.outside_level);
    out.raw(c.chasm_mask);
    put_all(out, c.para_heights);
    // Other blobs write a zero length when empty; this one writes nothing, so `extra` then
    // directly follows the heights.
    if (!c.image.empty()) out.blob(c.image);
    out.raw(c.extra);
  }
  void operator()(const M3dRawChunk& c) const { out.raw(c.payload); }
};

// Gives each chunk type its four-character tag, which must stay paired with the payload layout in
// PayloadWriter. A raw chunk brings its own tag, so it can put hand-made bytes under a known one.
struct TagOf {
  std::array<char, 4> operator()(const M3dWater&) const { return {'W', 'A', 'T', 'R'}; }
  std::array<char, 4> operator()(const M3dAmbient&) const { return {'A', 'M', 'B', 'I'}; }
  std::array<char, 4> operator()(const M3dMountain&) const { return {'M', 'O', 'N', 'T'}; }
  std::array<char, 4> operator()(const M3dLightMaps&) const { return {'L', 'M', 'A', 'P'}; }
  std::array<char, 4> operator()(const M3dSplat&) const { return {'T', 'S', 'P', 'L'}; }
  std::array<char, 4> operator()(const M3dRoofVariants&) const { return {'T', 'C', 'H', 'I'}; }
  std::array<char, 4> operator()(const M3dHeightGrid&) const { return {'H', 'G', 'R', 'D'}; }
  std::array<char, 4> operator()(const M3dRock&) const { return {'R', 'O', 'C', 'K'}; }
  std::array<char, 4> operator()(const M3dObjects2d&) const { return {'O', 'B', '2', 'D'}; }
  std::array<char, 4> operator()(const M3dSnow&) const { return {'S', 'N', 'O', 'W'}; }
  std::array<char, 4> operator()(const M3dLava&) const { return {'L', 'A', 'V', 'A'}; }
  std::array<char, 4> operator()(const M3dDetailKit&) const { return {'D', 'K', 'I', 'T'}; }
  std::array<char, 4> operator()(const M3dFloorLayers&) const { return {'P', 'I', 'S', 'O'}; }
  std::array<char, 4> operator()(const M3dGrass&) const { return {'P', 'A', 'S', 'T'}; }
  std::array<char, 4> operator()(const M3dOutsideLevel&) const { return {'O', 'U', 'T', 'F'}; }
  std::array<char, 4> operator()(const M3dAbyss&) const { return {'A', 'B', 'Y', 'S'}; }
  std::array<char, 4> operator()(const M3dRawChunk& c) const { return c.tag; }
};

}  // namespace

M3dOut& M3dOut::u8(std::uint8_t v) {
  bytes.push_back(v);
  return *this;
}

// Low byte first, whatever the host's byte order: 0x1234 is written as 34 12.
M3dOut& M3dOut::u16(std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  return *this;
}

M3dOut& M3dOut::u32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  return *this;
}

// The cast wraps modulo 2^32, so -1, the default for the texture indices, becomes four 0xFF bytes.
M3dOut& M3dOut::i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }

// Writes the float's bit pattern, not a converted number: 1.0f is 0x3F800000, so 00 00 80 3F. NaN
// and infinities can be written too.
M3dOut& M3dOut::f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }

// The data must not be this writer's own `bytes`, because a vector cannot insert a range of
// itself.
M3dOut& M3dOut::raw(const M3dBytes& data) {
  bytes.insert(bytes.end(), data.begin(), data.end());
  return *this;
}

M3dOut& M3dOut::blob(const M3dBytes& data) { return u32(count_of(data.size())).raw(data); }

// The length has 16 bits, so the text must be at most 65535 bytes long for it to match what
// follows.
M3dOut& M3dOut::text(const std::string& s) {
  u16(static_cast<std::uint16_t>(s.size()));
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}

// A size of zero or less leaves the pixels empty and is passed on, so the overload below throws
// for it.
M3dBytes tga_image(int width, int height, std::array<std::uint8_t, 4> colour) {
  std::vector<std::uint8_t> rgba;
  if (width > 0 && height > 0) {
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), colour.begin(), colour.end());
  }
  return tga_image(width, height, rgba);
}

M3dBytes tga_image(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The header stores each side in 16 bits, hence the upper limit. The limits are tested first, so
  // the product is taken from positive numbers.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::invalid_argument("tga_image: size and pixels disagree");
  }
  M3dOut out;
  out.u8(0).u8(0).u8(kTgaTrueColour);
  out.u16(0).u16(0).u8(0);  // no colour map
  out.u16(0).u16(0);        // origin
  out.u16(static_cast<std::uint16_t>(width)).u16(static_cast<std::uint16_t>(height));
  out.u8(kTgaBitsPerPixel).u8(kTgaDescriptor);
  out.bytes.reserve(out.bytes.size() + rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // TGA stores blue, green, red, alpha, so the RGBA pixel 1, 2, 3, 4 is written as 3, 2, 1, 4.
    out.u8(rgba[i + 2]).u8(rgba[i + 1]).u8(rgba[i]).u8(rgba[i + 3]);
  }
  // A member of a local is not moved on return by itself; without std::move the buffer would be
  // copied.
  return std::move(out.bytes);
}

std::array<char, 4> m3d_chunk_tag(const M3dChunk& chunk) { return std::visit(TagOf{}, chunk); }

M3dBytes m3d_chunk_payload(const M3dChunk& chunk) {
  M3dOut out;
  std::visit(PayloadWriter{out}, chunk);
  return std::move(out.bytes);
}

// Writes the sections back to back with no offsets, so a reader finds each one only by reading
// those before it. Their order is therefore part of the format, and one false count shifts
// everything after it.
M3dBytes m3d_file(const M3dFile& file) {
  M3dOut out;
  for (const char c : file.magic) out.u8(static_cast<std::uint8_t>(c));
  out.u32(file.version).f32(file.scale);

  out.u32(count_of(file.textures.size()));
  for (const M3dTexture& t : file.textures) out.u8(t.flags).blob(t.image);
  out.u32(count_of(file.meshes.size()));
  for (const M3dMesh& m : file.meshes) put_mesh(out, m);
  out.u32(count_of(file.models.size()));
  for (const M3dModel& m : file.models) put_model(out, m);
  out.u32(count_of(file.instances.size()));
  for (const M3dInstance& i : file.instances) put_instance(out, i);
  put_tiles(out, file.hidden_tiles);
  out.u32(file.reserved[0]).u32(file.reserved[1]);
  put_floor_grid(out, file);
  out.u32(count_of(file.mesh_groups.size()));
  for (const M3dMeshGroup& g : file.mesh_groups) put_mesh_group(out, g);
  put_relief(out, file);

  // For any other version the chunks are left out without an error, while the trailing bytes are
  // still written.
  if (file.version == 4) {
    for (const M3dChunk& chunk : file.chunks) {
      const M3dBytes payload = m3d_chunk_payload(chunk);
      for (const char c : m3d_chunk_tag(chunk)) out.u8(static_cast<std::uint8_t>(c));
      const auto* raw = std::get_if<M3dRawChunk>(&chunk);
      // A declared length replaces just the number: 3 payload bytes declared as 10 make a reader
      // run into the next chunk or past the end.
      out.u32(raw && raw->declared_length ? *raw->declared_length : count_of(payload.size()));
      out.raw(payload);
    }
  }
  out.raw(file.trailing);
  return std::move(out.bytes);
}

void write_m3d(const std::filesystem::path& path, const M3dFile& file) {
  // Serialised before the file is opened, so an exception here leaves an existing file untouched.
  const M3dBytes bytes = m3d_file(file);
  std::error_code ec;
  // The error code is not examined: if the folder is missing, opening the file fails and the check
  // at the end throws.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so it must come before the check for a late write error to be
  // seen.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace qm::test
