// Reading 3D map files: the header, the limits a file must keep, counts the
// bytes left cannot hold, strict and tolerant chunks, trailing bytes, the
// path and name rules, and where every field lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "client/map3d/file/byte_reader.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/allocation_peak.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::test;
using map3d::scene_t;

// Expected text for corruption found once the header has been accepted. Tests compare the whole
// string, so a change to the reader's wording has to be made here as well.
constexpr const char* kCorrupt = "truncated or corrupt data";
// Largest 32-bit value, written as a count or a length that none of these small files can back
// with bytes.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Outcome of one read. `peak` comes from the allocation counter that read_map() keeps around the
// call, and tests compare it with kSmallAllocation to show that a count in the file did not size a
// buffer.
struct ReadResult {
  bool ok = false;
  std::string error;
  std::size_t peak = 0;
};

// The error text starts non-empty: the reader must clear it.
ReadResult read_map(scene_t& scene, const std::string& name, bool decode = false) {
  ReadResult result;
  result.error = "left from an earlier read";
  // The counter is created after the error text is filled and is read right after the call, so the
  // figure covers the read and not the setup.
  PeakAllocation peak;
  result.ok = map3d::read_map_file(scene, name, result.error, decode);
  result.peak = peak.bytes();
  return result;
}

// A square picture of one opaque grey. Giving another shade or side makes the bytes differ, which
// lets a test tell which picture ended up in which slot when it compares stored images with their
// sources.
M3dBytes tga(int side = 1, std::uint8_t shade = 200) {
  return tga_image(side, side, std::array<std::uint8_t, 4>{shade, shade, shade, 255});
}

// One triangle with three vertices, so its valid indices are 0 to 2 and an index of 3 is the first
// bad one. The normals mix signs and mostly differ, so a swapped component or a lost sign shows
// up: vertex 1 has (1, 126, -1). `lift` raises the three corners together.
M3dMesh triangle(float lift = 0.0f) {
  M3dMesh m;
  m.positions = {0.0f, lift, 0.0f, 1.0f, lift, 0.0f, 0.0f, lift, 1.0f};
  m.normals = {0, 127, 0, 1, 126, -1, -2, 125, 3};
  m.texcoords = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  m.indices = {0, 1, 2};
  return m;
}

// The ones sit at positions 0, 5, 10 and 15, so the matrix reads the same in row order and in
// column order.
std::array<float, 16> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// A triangle with one matrix, hence one instance. Tests that declare a false count set the count
// field and clear the matching array, so that the number stands in the file without its data.
M3dMeshGroup small_group() {
  M3dMeshGroup g;
  g.positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  g.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0};
  g.texcoords = {0, 0, 1, 0, 0, 1};
  g.indices = {0, 1, 2};
  g.matrices = {identity()};
  return g;
}

// Places the points evenly on the unit circle as a flat x, y list, so `points` holds twice as many
// floats as there are points. With 4 points the angles are 0, a quarter, a half and three quarters
// of a turn, giving about (1,0), (0,1), (-1,0), (0,-1). With 0 points the loop never runs and
// nothing is divided.
M3dFloorPolygon polygon_of(std::uint32_t points) {
  M3dFloorPolygon p;
  for (std::uint32_t i = 0; i < points; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
    p.points.push_back(std::cos(angle));
    p.points.push_back(std::sin(angle));
  }
  p.level = 0.25f;
  return p;
}

// A file with two textures, one mesh, one model and one mesh group: enough
// for every index a chunk or section may hold.
M3dFile furnished_file() {
  M3dFile f;
  // The sizes here fix the edge values used in the tests below: texture 2, mesh 1, model 1 and
  // mesh group 1 are the first indices out of range. The grid stays at its default of 2 by 2
  // tiles, which the relief tile and abyss cases count on. Adding an entry here turns some of
  // those bad indices into good ones.
  f.textures = {{0, tga()}, {0, tga(1, 90)}};
  f.meshes = {triangle()};
  f.models = {{"hut", 1.0f, 1.0f, 1.0f, {{0, -1}}}};
  f.mesh_groups = {small_group()};
  return f;
}

// The six UV values are one pair for each of the three vertices of triangle(). The LMAP payload
// carries no count for them, so their number must agree with the mesh that the entry names.
M3dLightMapEntry light_map_entry(std::uint32_t mesh, std::int32_t texture) {
  M3dLightMapEntry e;
  e.mesh = mesh;
  e.texture = texture;
  e.gain = 1.5f;
  e.flag = 1;
  // Six different values, so that a pair read from the wrong place would not compare equal.
  e.uv = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  return e;
}

// Makes a splat on mesh 0 with the given number of layers and three weight pictures. Layer i
// repeats 1+i by 2+i times and its picture has shade i, so layer 1 is expected back as 2.0 by 3.0.
// The number is not limited here, because tests ask for 0 and 12 layers to see them refused.
M3dSplat splat_of(int layers) {
  M3dSplat s;
  s.mesh = 0;
  for (int i = 0; i < layers; ++i) s.layers.push_back({1.0f + i, 2.0f + i, tga(1, static_cast<std::uint8_t>(i))});
  s.weights = {tga(), tga(), tga()};
  return s;
}

// Fills every material and both weight pictures, since one empty material is enough for the chunk
// to be dropped. In these tests kind 5 is accepted and kind 4 is refused.
M3dFloorLayers floor_layers_of(std::uint8_t kind) {
  M3dFloorLayers p;
  p.kind = kind;
  for (M3dFloorMaterial& m : p.materials) m.image = tga();
  p.weights = {tga(), tga()};
  return p;
}

// One texture, one mesh, one variant that names entry 0 of both, and one item. An item takes two
// floats of position and six bytes, of which the last three (255, 200, 100 here) become the colour
// of its vertices. The mesh height of 0.4 is what vertex heights are divided by when the batch is
// built.
M3dGrass grass_with_variant() {
  M3dGrass g;
  g.textures = {tga()};
  g.meshes = {{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 1, 2}, 0.4f}};
  g.variants = {{0, 0, 0.7f, 1.3f}};
  g.item_positions = {40.0f, 64.0f};
  g.item_bytes = {0, 64, 128, 255, 200, 100};
  return g;
}

// The fog start serves as a marker. A test puts this chunk next to the one it examines and looks
// for the value, to learn whether the reader got that far.
M3dAmbient ambient_with_fog_start(float start) {
  M3dAmbient a;
  a.fog_start = start;
  return a;
}

// Writes a chunk with a hand-made payload, for contents that the typed chunks cannot express.
// `tag` must point to at least four characters, because exactly four are copied. `declared` puts a
// length in the frame that differs from the payload's, for example 53 for 52 bytes.
M3dRawChunk raw_chunk(const char* tag, M3dBytes payload, std::optional<std::uint32_t> declared = std::nullopt) {
  M3dRawChunk c;
  std::copy(tag, tag + 4, c.tag.begin());
  c.payload = std::move(payload);
  c.declared_length = declared;
  return c;
}

// The 12 bytes of a good header, ending right where the texture count belongs. Tests append
// sections in file order: textures, model meshes, models, instances, hidden tiles. An empty
// section is a single zero count.
M3dOut header(std::uint32_t version = 4) {
  M3dOut o;
  o.raw({'Q', 'M', 'M', '3'}).u32(version).f32(0.02f);
  return o;
}

M3dBytes zeros(std::size_t n) { return M3dBytes(n, 0); }

// Overwrites four bytes in place, lowest byte first: 0x01020304 is stored as 04 03 02 01. The
// index is not checked, so `at + 4` must not pass the end of the array.
void put_u32(M3dBytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get_u32(const M3dBytes& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // The cast comes before the shift because a byte is otherwise promoted to a signed int, and a
  // top byte of 128 or more shifted by 24 would not fit in it.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return v;
}

// What a failed read leaves: nothing of the file survives.
void expect_default_scene(const scene_t& scene) {
  EXPECT_EQ(scene.name, "");
  EXPECT_TRUE(scene.textures.empty());
  // A file that loads has a scale above 0 and a grid width of at least 1, so a zero in either
  // shows that nothing was left behind, not that the file happened to hold it.
  EXPECT_EQ(scene.scale, 0.0f);
  EXPECT_TRUE(scene.models.empty());
  EXPECT_TRUE(scene.model_meshes.empty());
  EXPECT_EQ(scene.grid_width, 0);
  EXPECT_FALSE(scene.snow.snow);
  EXPECT_FALSE(scene.water.has_water);
  EXPECT_EQ(scene.read_timing, "");
}

// Each test gets its own empty directory as working directory, because the reader is given only a
// map name and looks for `mapdata/<name>.m3d` relative to where the process runs.
class M3dReader : public ::testing::Test {
 protected:
  std::filesystem::path map_path(const std::string& file_name) const { return dir_.path() / "mapdata" / file_name; }
  void put(const std::string& file_name, const M3dFile& file) { write_m3d(map_path(file_name), file); }
  // Creates missing folders and replaces a file of the same name, so a loop of cases can reuse one
  // name. Binary mode stops platforms that translate line ends from changing the bytes. The stream
  // closes on return, so the data is written out before the read that follows.
  void put_bytes_at(const std::filesystem::path& path, const M3dBytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void put_bytes(const std::string& file_name, const M3dBytes& bytes) { put_bytes_at(map_path(file_name), bytes); }

  FreshStatics statics_;
  TempDir dir_;
  // Must stay declared after `dir_`: it takes its path from there, and members are destroyed in
  // reverse order, so the old working directory is restored before the temporary one is removed.
  ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(M3dReader, MissingFileFailsWithoutAReason) {
  scene_t scene;
  const ReadResult result = read_map(scene, "nowhere");
  EXPECT_FALSE(result.ok);
  // read_map() puts text in the error beforehand, so an empty string here means the reader cleared
  // it. That lets a caller tell a map that has no file from one whose file is broken.
  EXPECT_EQ(result.error, "");
}

TEST_F(M3dReader, HeaderFaultsNameTheirReason) {
  // The default file serves two purposes: its first bytes make the cut-off cases, and its size
  // appears in the expected text of the wrong magic cases, which report how long the file is.
  const M3dBytes valid = m3d_file(M3dFile{});
  struct Case {
    const char* what;
    std::function<M3dBytes()> bytes;
    bool loads;
    std::string error;
  };
  auto with = [](const std::function<void(M3dFile&)>& change) {
    // Captures a copy of `change`. The parameter refers to a temporary that is gone by the time
    // the case runs, so a captured reference would dangle.
    return [change] {
      M3dFile f;
      change(f);
      return m3d_file(f);
    };
  };
  // The order of the checks is part of what is tested. Fewer than 12 bytes or a wrong magic gives
  // the header error with the size. Exactly 12 good bytes pass the header and then fail for want
  // of a texture count. NaN must give the scale error too, and a plain `scale <= 0` would not
  // catch it, since comparisons with NaN are false.
  const Case cases[] = {
      {"eleven bytes", [&] { return M3dBytes(valid.begin(), valid.begin() + 11); }, false, "bad header (11 bytes)"},
      {"no bytes", [] { return M3dBytes{}; }, false, "bad header (0 bytes)"},
      {"wrong magic", with([](M3dFile& f) {
         f.magic = {'Q', 'M', 'M', '4'};
       }),
       false, "bad header (" + std::to_string(valid.size()) + " bytes)"},
      {"lower-case magic", with([](M3dFile& f) {
         // The magic is compared by exact bytes, so the right letters in lower case are refused as
         // well.
         f.magic = {'q', 'm', 'm', '3'};
       }),
       false, "bad header (" + std::to_string(valid.size()) + " bytes)"},
      {"twelve bytes of a good header", [&] { return M3dBytes(valid.begin(), valid.begin() + 12); }, false, kCorrupt},
      {"version 2", with([](M3dFile& f) { f.version = 2; }), false, "bad version"},
      {"version 5", with([](M3dFile& f) { f.version = 5; }), false, "bad version"},
      {"version 3", with([](M3dFile& f) { f.version = 3; }), true, ""},
      {"version 4", with([](M3dFile&) {}), true, ""},
      {"scale 0", with([](M3dFile& f) { f.scale = 0.0f; }), false, "bad scale"},
      {"scale -1", with([](M3dFile& f) { f.scale = -1.0f; }), false, "bad scale"},
      {"scale NaN", with([](M3dFile& f) { f.scale = std::numeric_limits<float>::quiet_NaN(); }), false, "bad scale"},
      {"tiny scale", with([](M3dFile& f) { f.scale = 1e-6f; }), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_bytes("header.m3d", c.bytes());
    scene_t scene;
    const ReadResult result = read_map(scene, "header");
    EXPECT_EQ(result.ok, c.loads);
    EXPECT_EQ(result.error, c.error);
    if (c.loads) {
      EXPECT_EQ(scene.name, "header");
    }
  }
}

// One edit to furnished_file() and what reading the result should give. A refused case is expected
// to report kCorrupt, so faults that have their own text, such as a bad version or scale, do not
// belong in such a table.
struct FileCase {
  const char* what;
  std::function<void(M3dFile&)> change;
  bool loads;
  // Runs after a successful read only, and may be null when loading is all there is to show.
  std::function<void(const scene_t&)> check;
};

// Writes, reads and checks each case with a file and a scene of its own, so nothing carries over
// between cases. The map name is the stem of `path` ("limits.m3d" gives "limits"), so the file has
// to lie in the folder where the reader looks.
void run_file_cases(const std::vector<FileCase>& cases, const std::filesystem::path& path) {
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    M3dFile f = furnished_file();
    c.change(f);
    write_m3d(path, f);
    scene_t scene;
    const ReadResult result = read_map(scene, path.stem().string());
    EXPECT_EQ(result.ok, c.loads);
    EXPECT_EQ(result.error, c.loads ? "" : kCorrupt);
    // The bound applies to cases that load as well, so even a grid at the side limit has to be
    // read within it.
    EXPECT_LT(result.peak, kSmallAllocation);
    if (!c.loads) expect_default_scene(scene);
    if (c.loads && c.check) c.check(scene);
  }
}

// Each limit is accepted at its value and refused one above. Where the value
// itself would need a large file, the arrays are left out: the file is then
// corrupt for its missing bytes, and neither case may allocate for them.
TEST_F(M3dReader, LimitsHoldAtTheirValueAndFailAbove) {
  using map3d::kMaxGridSide;
  using map3d::kMaxGroupInstances;
  using map3d::kMaxMeshIndices;
  using map3d::kMaxMeshVertices;
  using map3d::kMaxPolygonPoints;
  using map3d::kMaxReliefSubdiv;
  using map3d::kMinPolygonPoints;
  // The limit is tried on one side while the other stays at 1. The file then holds kMaxGridSide
  // tiles and not the square of that.
  auto grid = [](std::int32_t w, std::int32_t h) {
    return [w, h](M3dFile& f) {
      f.width = w;
      f.height = h;
    };
  };
  auto grid_is = [](std::int32_t w, std::int32_t h) {
    return [w, h](const scene_t& s) {
      EXPECT_EQ(s.grid_width, w);
      EXPECT_EQ(s.grid_height, h);
      // One factor is widened before the multiplication, so the product is not computed in 32
      // bits.
      EXPECT_EQ(s.cells.size(), static_cast<std::size_t>(w) * h);
    };
  };
  auto polygon = [](std::uint32_t points) { return [points](M3dFile& f) { f.floor_polygons = {polygon_of(points)}; }; };
  auto polygon_is = [](std::uint32_t points) {
    return [points](const scene_t& s) {
      ASSERT_EQ(s.floor_polygons.size(), 1u);
      EXPECT_EQ(s.floor_polygons[0].points.size(), 2u * points);
    };
  };
  // One relief tile is added, since without a tile there would be no weights whose number could
  // show the subdivision.
  auto subdivision = [](std::int32_t s) {
    return [s](M3dFile& f) {
      f.relief_subdiv = s;
      f.relief_tiles = {{1, 1}};
    };
  };
  auto subdivision_is = [](std::int32_t s) {
    return [s](const scene_t& scene) {
      EXPECT_EQ(scene.ground.relief_subdiv, s);
      // A tile cut into s parts has s+1 points along each side and three weights per point: 12
      // values for s = 1 and 27 for s = 2. With a single tile this is the whole array.
      EXPECT_EQ(scene.ground.relief_weights.size(), 3u * (s + 1) * (s + 1));
    };
  };
  // Repeats the same tile n times. Four copies load on the 2 by 2 grid, so the limit is on the
  // number of tiles, and duplicates are accepted.
  auto relief_tiles = [](std::size_t n) { return [n](M3dFile& f) { f.relief_tiles.assign(n, M3dTile{1, 0}); }; };
  // Declares counts that have no data behind them. A vertex count starts from an empty group. An
  // index or instance count keeps the vertex arrays, so the reader meets good data up to the count
  // under test.
  auto group = [](std::optional<std::uint32_t> v, std::optional<std::uint32_t> i, std::optional<std::uint32_t> k) {
    return [v, i, k](M3dFile& f) {
      M3dMeshGroup g = small_group();
      if (v) g = M3dMeshGroup{};
      if (v || i) g.indices.clear();
      if (k) g.matrices.clear();
      g.vertex_count = v;
      g.index_count = i;
      g.instance_count = k;
      f.mesh_groups = {g};
    };
  };
  // The same idea for model meshes: a vertex count leaves out the arrays, while an index count
  // alone keeps the triangle's vertices and drops only its indices.
  auto mesh = [](std::optional<std::uint32_t> v, std::optional<std::uint32_t> i) {
    return [v, i](M3dFile& f) {
      M3dMesh m = triangle();
      if (v) m = M3dMesh{};
      if (i) m.indices.clear();
      m.vertex_count = v;
      m.index_count = i;
      f.meshes = {m};
    };
  };
  // Where arrays are left out, the case at the limit and the one above it end in the same error,
  // so this table shows only that both fail without a large allocation. Which check stopped the
  // read is tested for model mesh indices in the test that follows.
  const std::vector<FileCase> cases = {
      {"grid at the side limit along x", grid(kMaxGridSide, 1), true, grid_is(kMaxGridSide, 1)},
      {"grid one above the side limit along x", grid(kMaxGridSide + 1, 1), false, nullptr},
      {"grid at the side limit along y", grid(1, kMaxGridSide), true, grid_is(1, kMaxGridSide)},
      {"grid one above the side limit along y", grid(1, kMaxGridSide + 1), false, nullptr},
      {"grid of one tile", grid(1, 1), true, grid_is(1, 1)},
      {"grid width 0", grid(0, 1), false, nullptr},
      {"grid width negative", grid(-1, 1), false, nullptr},
      {"grid height 0", grid(1, 0), false, nullptr},
      {"grid height negative", grid(1, -4), false, nullptr},
      {"atlas columns 0", [](M3dFile& f) { f.atlas_columns = 0; }, false, nullptr},
      {"atlas columns negative", [](M3dFile& f) { f.atlas_columns = -2; }, false, nullptr},
      {"polygon below the least points", polygon(kMinPolygonPoints - 1), false, nullptr},
      {"polygon at the least points", polygon(kMinPolygonPoints), true, polygon_is(kMinPolygonPoints)},
      {"polygon at the most points", polygon(kMaxPolygonPoints), true, polygon_is(kMaxPolygonPoints)},
      {"polygon above the most points", polygon(kMaxPolygonPoints + 1), false, nullptr},
      {"subdivision 0", subdivision(0), false, nullptr},
      {"subdivision 1", subdivision(1), true, subdivision_is(1)},
      {"subdivision at the limit", subdivision(kMaxReliefSubdiv), true, subdivision_is(kMaxReliefSubdiv)},
      {"subdivision above the limit", subdivision(kMaxReliefSubdiv + 1), false, nullptr},
      {"subdivision negative", subdivision(-1), false, nullptr},
      {"relief tiles as many as the grid's", relief_tiles(4), true,
       [](const scene_t& s) { EXPECT_EQ(s.ground.relief_tiles.size(), 8u); }},
      {"relief tiles more than the grid's", relief_tiles(5), false, nullptr},
      {"group vertices at the limit, arrays missing", group(kMaxMeshVertices, std::nullopt, std::nullopt), false,
       nullptr},
      {"group vertices above the limit", group(kMaxMeshVertices + 1, std::nullopt, std::nullopt), false, nullptr},
      {"group indices at the limit, array missing", group(std::nullopt, kMaxMeshIndices, std::nullopt), false, nullptr},
      {"group indices above the limit", group(std::nullopt, kMaxMeshIndices + 1, std::nullopt), false, nullptr},
      {"group instances at the limit, matrices missing", group(std::nullopt, std::nullopt, kMaxGroupInstances), false,
       nullptr},
      {"group instances above the limit", group(std::nullopt, std::nullopt, kMaxGroupInstances + 1), false, nullptr},
      {"model mesh vertices at the limit, arrays missing", mesh(kMaxMeshVertices, std::nullopt), false, nullptr},
      {"model mesh vertices above the limit", mesh(kMaxMeshVertices + 1, std::nullopt), false, nullptr},
      {"model mesh indices at the limit, array missing", mesh(std::nullopt, kMaxMeshIndices), false, nullptr},
      {"model mesh indices above the limit", mesh(std::nullopt, kMaxMeshIndices + 1), false, nullptr},
  };
  run_file_cases(cases, map_path("limits.m3d"));
}

// A count at the limit gets past the check and fails on its missing array
// (what came before it was read); one above is refused before any array.
TEST(M3dModelMeshes, CountAboveTheLimitIsRefusedBeforeItsArrays) {
  struct Case {
    const char* what;
    std::uint32_t index_count;
    bool positions_read;
  };
  const Case cases[] = {
      {"indices at the limit", map3d::kMaxMeshIndices, true},
      {"indices above the limit", map3d::kMaxMeshIndices + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M3dOut o;
    // One mesh with three vertices. Both counts stand before the arrays, which is why a bad index
    // count can be refused before any position is read.
    o.u32(1).u32(3).u32(c.index_count);
    for (int i = 0; i < 9; ++i) o.f32(0.5f);
    for (int i = 0; i < 9; ++i) o.u8(0);
    for (int i = 0; i < 6; ++i) o.f32(0.25f);
    // Only three indices follow, whichever count was declared, so the read runs out of bytes when
    // the count itself is accepted.
    o.u32(0).u32(1).u32(2);
    scene_t scene;
    // The reader holds pointers into `o.bytes`, so `o` must neither change nor go away while `r`
    // is in use.
    map3d::byte_reader r{o.bytes.data(), o.bytes.data() + o.bytes.size(), true};
    {
      PeakAllocation peak;
      // Called directly and not through read_map_file(), which leaves a default scene after a
      // failure and would hide how far the mesh had been read.
      map3d::read_model_meshes(scene, r);
      EXPECT_LT(peak.bytes(), kSmallAllocation);
    }
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(scene.model_meshes.size(), 1u);
    // Three vertices of three floats give 9 when the count was let through. The mesh entry itself
    // exists in both cases, but stays empty when the count is refused.
    EXPECT_EQ(scene.model_meshes[0].positions.size(), c.positions_read ? 9u : 0u);
    // A mesh that fails must add nothing to the vertex array shared by all meshes.
    EXPECT_TRUE(scene.model_vertices.empty());
  }
}

// Huge counts in tiny files: the count is refused, or its items run out,
// before anything is sized by it.
TEST_F(M3dReader, CountsTheBytesCannotHoldAllocateNothingLarge) {
  // Puts the chunk into a good file and a snow chunk after it. If the map loads, the snow shows
  // that the reader dropped the bad chunk and found the start of the next one.
  auto chunk_file = [](M3dChunk chunk) {
    return [chunk] {
      M3dFile f = furnished_file();
      f.chunks = {chunk, M3dSnow{}};
      return m3d_file(f);
    };
  };
  // Version 3 ends with the fixed sections and has no chunks after them. That makes the distance
  // of a count from the end of the file known, so the cases below can overwrite it there.
  auto v3_file = [] {
    M3dFile f;
    f.version = 3;
    return m3d_file(f);
  };
  struct Case {
    const char* what;
    std::function<M3dBytes()> bytes;
    bool loads;
  };
  // Cases built on header() stop at the count under test and add a few zero bytes, enough to start
  // reading items but far too few for the count. Faults in sections refuse the file. Among the
  // chunks, only the detail kit does, as the others here are tolerant and are dropped.
  const Case cases[] = {
      {"textures", [] { return header().u32(kAll).raw(zeros(24)).bytes; }, false},
      {"model meshes", [] { return header().u32(0).u32(kAll).raw(zeros(24)).bytes; }, false},
      {"models", [] { return header().u32(0).u32(0).u32(kAll).raw(zeros(24)).bytes; }, false},
      {"model parts",
       [] { return header().u32(0).u32(0).u32(1).text("m").f32(1).f32(1).f32(1).u32(kAll).raw(zeros(24)).bytes; },
       false},
      {"instances", [] { return header().u32(0).u32(0).u32(0).u32(kAll).raw(zeros(24)).bytes; }, false},
      {"hidden tiles", [] { return header().u32(0).u32(0).u32(0).u32(0).u32(kAll).raw(zeros(24)).bytes; }, false},
      {"floor polygons",
       [v3_file] {
         M3dBytes b = v3_file();
         // A version-3 file without polygons ends with their count.
         EXPECT_EQ(get_u32(b, b.size() - 4), 0u);
         // The count is changed in the finished bytes, so everything before it stays valid and the
         // count is the only fault.
         put_u32(b, b.size() - 4, kAll);
         return b;
       },
       false},
      {"mesh groups",
       [v3_file] {
         M3dBytes b = v3_file();
         // After the group count, a file without relief tiles and polygons
         // holds S, T, three gains, the rock texture, the stairs (8 floats,
         // steps, depth) and the polygon count: 68 bytes.
         const std::size_t at = b.size() - 68 - 4;
         // These two checks guard the computed offset. The group count must read 0 and the first
         // word of the 68 bytes after it must read 1. If the layout changes, they fail here
         // instead of letting the patch land in some other field.
         EXPECT_EQ(get_u32(b, at), 0u);
         EXPECT_EQ(get_u32(b, at + 4), 1u);
         put_u32(b, at, kAll);
         return b;
       },
       false},
      {"mesh group instances",
       [] {
         M3dFile f;
         M3dMeshGroup g = small_group();
         // The vertices and indices stay complete, so reading reaches the instance count and fails
         // on the matrices.
         g.matrices.clear();
         g.instance_count = kAll;
         f.mesh_groups = {g};
         return m3d_file(f);
       },
       false},
      {"light map entries", chunk_file(raw_chunk("LMAP", M3dOut().u32(kAll).raw(zeros(16)).bytes)), true},
      {"2D object tiles", chunk_file(raw_chunk("OB2D", M3dOut().u32(kAll).raw(zeros(16)).bytes)), true},
      {"2D object overrides", chunk_file(raw_chunk("OB2D", M3dOut().u32(0).u32(kAll).raw(zeros(16)).bytes)), true},
      {"roof variant pairs", chunk_file(raw_chunk("TCHI", M3dOut().u32(kAll).raw(zeros(16)).bytes)), true},
      {"detail kit entries", chunk_file(raw_chunk("DKIT", M3dOut().u32(kAll).raw(zeros(16)).bytes)), false},
      {"height grid samples",
       chunk_file(raw_chunk("HGRD", M3dOut().f32(0).f32(0).f32(1).u32(65535).u32(65535).raw(zeros(16)).bytes)), true},
      // w * h * 2 wraps to 65536 in 64 bits, and the payload holds that many.
      {"height grid samples whose byte count wraps",
       chunk_file(
           raw_chunk("HGRD", M3dOut().f32(0).f32(0).f32(1).u32(2147516416u).u32(4294901761u).raw(zeros(70000)).bytes)),
       true},
      {"grass mesh vertices", chunk_file(raw_chunk("PAST", M3dOut().u8(0).u8(1).u32(kAll).raw(zeros(16)).bytes)), true},
      {"grass items",
       chunk_file(raw_chunk("PAST",
                            [] {
                              // Everything before the item count has to be valid, or the chunk
                              // would be dropped earlier and the huge count would never be looked
                              // at.
                              M3dOut o;
                              o.u8(1).blob(tga());
                              o.u8(1).u32(3);
                              // Three vertices take 9 position floats and 6 texture coordinates,
                              // 15 in all.
                              for (int i = 0; i < 15; ++i) o.f32(0.0f);
                              o.u32(3).u32(0).u32(1).u32(2).f32(0.5f);
                              o.u8(1).u8(0).u8(0).f32(1).f32(1);
                              // The ten settings, which stand between the variants and the item
                              // count.
                              for (int i = 0; i < 10; ++i) o.f32(1.0f);
                              o.u32(kAll).raw(zeros(16));
                              return o.bytes;
                            }())),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_bytes("counts.m3d", c.bytes());
    scene_t scene;
    const ReadResult result = read_map(scene, "counts");
    EXPECT_EQ(result.ok, c.loads);
    EXPECT_EQ(result.error, c.loads ? "" : kCorrupt);
    EXPECT_LT(result.peak, kSmallAllocation);
    // The same checks run for every case that loads. Each case damages one kind of chunk, and the
    // members of the others are at their defaults anyway.
    if (c.loads) {
      EXPECT_TRUE(scene.snow.snow);
      EXPECT_FALSE(scene.has_lightmaps);
      EXPECT_TRUE(scene.obj2d_tiles.empty());
      EXPECT_TRUE(scene.roof_variants.empty());
      // In the wrapping case 2 * 0x80008000 * 0xFFFF0001 is 2^64 + 65536, which 64 bits keep as
      // 65536. The payload has 70000 zero bytes after its header, so a test of the wrapped product
      // alone would accept it. The sides have to be limited some other way than by that product.
      EXPECT_TRUE(scene.height_grid.samples.empty());
      EXPECT_FALSE(scene.grass.present);
    }
  }
}

// Faults in the sections make the whole file corrupt.
TEST_F(M3dReader, SectionFaultsMakeTheFileCorrupt) {
  const std::vector<FileCase> cases = {
      {"a reserved word set",
       [](M3dFile& f) {
         // Both reserved words must be 0. They are tried separately, so that a check of only one
         // of them would be noticed.
         f.reserved = {1, 0};
       },
       false, nullptr},
      {"the other reserved word set",
       [](M3dFile& f) {
         f.reserved = {0, 7};
       },
       false, nullptr},
      {"a model part's mesh out of range", [](M3dFile& f) { f.models[0].parts[0].mesh = 1; }, false, nullptr},
      {"an instance's model out of range", [](M3dFile& f) { f.instances = {{1}}; }, false, nullptr},
      {"an instance of the last model",
       [](M3dFile& f) {
         // Model 0 is the only model and so also the last valid index. The second value is the
         // kind, which is expected back unchanged.
         f.instances = {{0, 2}};
       },
       true,
       [](const scene_t& s) {
         ASSERT_EQ(s.instances.size(), 1u);
         EXPECT_EQ(s.instances[0].model, 0u);
         EXPECT_EQ(s.instances[0].kind, 2);
       }},
      {"a model mesh index equal to its vertex count", [](M3dFile& f) { f.meshes[0].indices[2] = 3; }, false, nullptr},
      {"a mesh group index equal to its vertex count", [](M3dFile& f) { f.mesh_groups[0].indices[1] = 3; }, false,
       nullptr},
      {"a relief tile past the grid's width",
       [](M3dFile& f) {
         // On the 2 by 2 grid a tile coordinate may be 0 or 1. The cases put 2 on one axis at a
         // time and then take (1, 1), the last tile that is allowed.
         f.relief_tiles = {{2, 0}};
       },
       false, nullptr},
      {"a relief tile past the grid's height",
       [](M3dFile& f) {
         f.relief_tiles = {{0, 2}};
       },
       false, nullptr},
      {"a relief tile in the far corner",
       [](M3dFile& f) {
         f.relief_tiles = {{1, 1}};
       },
       true,
       [](const scene_t& s) {
         EXPECT_EQ(s.ground.relief_tiles, (std::vector<std::uint16_t>{1, 1}));
       }},
      {"an atlas alpha of another size",
       [](M3dFile& f) {
         // The picture itself is sound, and only its size does not agree with the colour atlas.
         f.atlas_alpha = tga_image(32, 16, std::array<std::uint8_t, 4>{255, 0, 0, 255});
       },
       false, nullptr},
      {"an atlas that is no picture",
       [](M3dFile& f) {
         f.atlas_colour = {'n', 'o', 'p', 'e'};
       },
       false, nullptr},
  };
  run_file_cases(cases, map_path("sections.m3d"));
}

TEST_F(M3dReader, TextureSectionCutShortIsCorrupt) {
  // Two textures are announced. The first is whole, and the second claims 100 bytes where 10 are
  // left. The good first texture must not survive the failure.
  put_bytes("cut.m3d", header().u32(2).u8(0).blob(tga()).u8(0).u32(100).raw(zeros(10)).bytes);
  scene_t scene;
  const ReadResult result = read_map(scene, "cut");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, kCorrupt);
  expect_default_scene(scene);
}

// A negative texture index means none wherever one is stored; an index equal
// to the texture count makes the file corrupt, or drops a tolerant chunk.
TEST_F(M3dReader, TextureIndicesAreCheckedEverywhere) {
  struct Field {
    const char* what;
    std::function<void(M3dFile&, std::int32_t)> set;
    std::function<std::int32_t(const scene_t&)> stored;  // null when the scene keeps no copy
    bool strict;
  };
  // These helpers rely on the order in which the loop below fills `f.chunks`: water, mountain,
  // light maps. std::get throws if another type stands at that position, so the two places have to
  // change together.
  auto water = [](M3dFile& f) -> M3dWater& { return std::get<M3dWater>(f.chunks[0]); };
  auto mountain = [](M3dFile& f) -> M3dMountain& { return std::get<M3dMountain>(f.chunks[1]); };
  auto light_maps = [](M3dFile& f) -> M3dLightMaps& { return std::get<M3dLightMaps>(f.chunks[2]); };
  const Field fields[] = {
      {"model part", [](M3dFile& f, std::int32_t t) { f.models[0].parts[0].texture = t; },
       [](const scene_t& s) { return s.models[0].parts[0].texture; }, true},
      {"mesh group", [](M3dFile& f, std::int32_t t) { f.mesh_groups[0].texture = t; }, nullptr, true},
      {"relief rock", [](M3dFile& f, std::int32_t t) { f.rock_texture = t; },
       [](const scene_t& s) { return s.ground.relief_texture; }, true},
      {"water waves", [water](M3dFile& f, std::int32_t t) { water(f).wave_texture = t; },
       [](const scene_t& s) { return s.water.wave_texture; }, true},
      {"water bed", [water](M3dFile& f, std::int32_t t) { water(f).bed_texture = t; },
       [](const scene_t& s) { return s.water.bed_texture; }, true},
      {"mountain", [mountain](M3dFile& f, std::int32_t t) { mountain(f).texture = t; },
       [](const scene_t& s) { return s.ground.mountain_texture; }, true},
      {"light map", [light_maps](M3dFile& f, std::int32_t t) { light_maps(f).entries[0].texture = t; },
       [](const scene_t& s) { return s.model_meshes[0].lightmap_texture; }, false},
  };
  // The number of textures in furnished_file().
  const std::int32_t count = 2;
  // Covers both ends: -1 and the smallest integer mean none, 0 and 1 are valid, 2 is the first
  // index past the end and 1000 lies far beyond it.
  const std::int32_t values[] = {-1, std::numeric_limits<std::int32_t>::min(), 0, count - 1, count, 1000};
  for (const Field& field : fields) {
    for (const std::int32_t value : values) {
      SCOPED_TRACE(std::string(field.what) + " texture " + std::to_string(value));
      M3dFile f = furnished_file();
      M3dWater w;
      w.mask = tga();
      M3dLightMaps lm;
      lm.entries = {light_map_entry(0, -1)};
      f.chunks = {w, M3dMountain{}, lm, M3dSnow{}};
      field.set(f, value);
      put("index.m3d", f);
      scene_t scene;
      const ReadResult result = read_map(scene, "index");
      // There is no lower bound, because a negative value is a valid way to say none.
      const bool in_range = value < count;
      EXPECT_EQ(result.ok, in_range || !field.strict);
      if (!result.ok) {
        EXPECT_EQ(result.error, kCorrupt);
        continue;
      }
      EXPECT_TRUE(scene.snow.snow);
      if (field.stored) {
        // A negative index is kept as it was written: the smallest integer comes back as itself
        // and not as -1. Code that uses these fields must therefore test for less than 0. The -1
        // expected for an index past the end is what remains once the light map chunk is dropped.
        EXPECT_EQ(field.stored(scene), in_range ? value : -1);
      }
    }
  }
}

// A tolerant chunk that fails is dropped whole; the chunks after it apply.
TEST_F(M3dReader, TolerantChunksAreDroppedAndLaterChunksApply) {
  // A good chunk to place before a bad one. What was read from it must remain when a later OB2D
  // chunk fails, unlike a failed height grid or floor layers chunk, which also clears what an
  // earlier one had set.
  M3dObjects2d first_objects;
  first_objects.tiles = {{3, 4}};
  first_objects.overrides = {{3, 4, 12, 5}};
  struct Case {
    const char* what;
    std::vector<M3dChunk> chunks;
    std::function<void(const scene_t&)> check;
  };
  auto light_maps = [](std::vector<M3dLightMapEntry> entries) {
    M3dLightMaps lm;
    lm.entries = std::move(entries);
    return lm;
  };
  auto no_light_maps = [](const scene_t& s) {
    EXPECT_FALSE(s.has_lightmaps);
    EXPECT_TRUE(s.lightmap_uv.empty());
    for (const map3d::model_mesh_t& m : s.model_meshes) {
      // In the cases with two entries the first is valid and names texture 0. A reader that
      // applied entries while reading would leave that 0 on mesh 0.
      EXPECT_EQ(m.lightmap_texture, -1);
      EXPECT_FALSE(m.lightmap_flag);
    }
  };
  auto no_splat = [](const scene_t& s) {
    EXPECT_FALSE(s.splat.present);
    EXPECT_EQ(s.splat.layer_count, 0);
    for (const auto& image : s.splat.images) EXPECT_TRUE(image.empty());
  };
  auto no_floor_layers = [](const scene_t& s) {
    EXPECT_FALSE(s.piso.present);
    // These are the defaults, two of them 1, and not zeros. One case puts good layers first, so a
    // failed chunk has to restore them.
    EXPECT_EQ(s.piso.values, (std::array<float, 7>{0, 0, 0, 0, 1, 1, 0}));
    for (const auto& image : s.piso.images) EXPECT_TRUE(image.empty());
  };
  auto no_grass = [](const scene_t& s) {
    EXPECT_FALSE(s.grass.present);
    EXPECT_TRUE(s.grass.variants.empty());
    EXPECT_TRUE(s.grass.texture_files.empty());
    // As with the floor layers, the settings go back to defaults that are not all 0.
    EXPECT_EQ(s.grass.settings, (std::array<float, 10>{0, 0, 1, 0, 1, 1, 1, 1, 1, 1}));
  };
  // Checks a grid whose samples were dropped after its header had been read. The header's cell
  // size stays, which is why the case that writes 0 expects 0 here.
  auto no_samples = [](float cell_size) {
    return [cell_size](const scene_t& s) {
      EXPECT_TRUE(s.height_grid.samples.empty());
      EXPECT_EQ(s.height_grid.cell_size, cell_size);
      EXPECT_EQ(s.height_grid.max_height, 0.0f);
      EXPECT_EQ(s.height_grid.min_height, 0.0f);
    };
  };
  M3dSplat twelve = splat_of(12);
  M3dSplat none = splat_of(0);
  M3dSplat missing_mesh = splat_of(2);
  missing_mesh.mesh = 1;
  M3dSplat empty_weight = splat_of(2);
  empty_weight.weights[2].clear();
  M3dSplat claims_more = splat_of(2);
  // Two layers are written and three announced, so whatever follows the second layer would be
  // taken for a third.
  claims_more.layer_count = 3;
  M3dRoofVariants variant_out_of_range;
  // Only model 0 exists, so the second model of this pair is out of range.
  variant_out_of_range.pairs = {{0, 1}};
  M3dRoofVariants too_many_pairs;
  // Each pair is valid by itself. The fault is that there are two pairs and only one model.
  too_many_pairs.pairs = {{0, 0}, {0, 0}};
  M3dHeightGrid all_empty;
  all_empty.width = 2;
  all_empty.height = 2;
  // The value 65535 marks a point without a height. A grid made only of such points is treated as
  // having no samples.
  all_empty.samples = {65535, 65535, 65535, 65535};
  M3dHeightGrid no_cell = all_empty;
  no_cell.cell_size = 0.0f;
  no_cell.samples = {1, 2, 3, 4};
  M3dHeightGrid short_samples = all_empty;
  M3dHeightGrid good_grid = all_empty;
  good_grid.origin_x = 3.0f;
  good_grid.samples = {1, 2, 3, 4};
  // Three samples for a grid of 2 by 2, one too few.
  short_samples.samples = {1, 2, 3};
  M3dFloorLayers empty_material = floor_layers_of(5);
  empty_material.materials[3].image.clear();
  M3dGrass no_variants = grass_with_variant();
  no_variants.variants.clear();
  M3dGrass variant_mesh_out_of_range = grass_with_variant();
  variant_mesh_out_of_range.variants[0].mesh = 1;
  M3dGrass variant_texture_out_of_range = grass_with_variant();
  variant_texture_out_of_range.variants[0].texture = 1;
  M3dGrass index_out_of_range = grass_with_variant();
  // Three vertices allow indices up to 2.
  index_out_of_range.meshes[0].indices = {0, 1, 3};
  // Each entry has one fault or one faulty chunk, and names the check that tells what must be
  // left. The light map payload that is cut short holds one UV value where the triangle needs six.
  const std::vector<Case> cases = {
      {"light maps naming a missing mesh", {light_maps({light_map_entry(0, 0), light_map_entry(1, 0)})}, no_light_maps},
      {"light maps with a texture past the count",
       {light_maps({light_map_entry(0, 0), light_map_entry(0, 2)})},
       no_light_maps},
      {"light maps cut short",
       {raw_chunk("LMAP", M3dOut().u32(1).u32(0).i32(0).f32(1).u8(0).f32(0.5f).bytes)},
       no_light_maps},
      {"splat with 12 layers", {twelve}, no_splat},
      {"splat with no layers", {none}, no_splat},
      {"splat naming a missing mesh",
       {missing_mesh},
       [no_splat](const scene_t& s) {
         no_splat(s);
         // The mesh number kept outside the splat must also go back to none, since code may use it
         // without looking at the splat itself.
         EXPECT_EQ(s.splat_mesh, -1);
       }},
      {"splat with an empty weight image", {empty_weight}, no_splat},
      {"splat claiming more layers than it holds", {claims_more}, no_splat},
      {"splat layer image longer than the chunk",
       {raw_chunk("TSPL", M3dOut().u32(0).f32(1).f32(1).i32(1).f32(1).f32(1).u32(64).raw(zeros(20)).bytes)},
       no_splat},
      {"roof variant past the model count",
       {variant_out_of_range},
       [](const scene_t& s) { EXPECT_TRUE(s.roof_variants.empty()); }},
      {"more roof pairs than models", {too_many_pairs}, [](const scene_t& s) { EXPECT_TRUE(s.roof_variants.empty()); }},
      {"height grid of no samples", {all_empty}, no_samples(1.0f)},
      {"height grid of no cell size", {no_cell}, no_samples(0.0f)},
      {"height grid cut short", {short_samples}, no_samples(1.0f)},
      {"height grid header cut short after a good grid",
       {good_grid, raw_chunk("HGRD", M3dOut().f32(5).f32(6).bytes)},
       [](const scene_t& s) {
         // The second header ends after two floats. Neither its values nor the earlier good grid
         // may remain, so origin, cell size and sides are all back at their defaults.
         EXPECT_TRUE(s.height_grid.samples.empty());
         EXPECT_EQ(s.height_grid.origin_x, 0.0f);
         EXPECT_EQ(s.height_grid.cell_size, 1.0f);
         EXPECT_EQ(s.height_grid.width, 0u);
         EXPECT_EQ(s.height_grid.height, 0u);
       }},
      {"2D objects overflowing after good ones",
       {first_objects, raw_chunk("OB2D", M3dOut().u32(5).u16(1).u16(1).u16(2).u16(2).bytes)},
       [](const scene_t& s) {
         // Tiles are stored as one number, x + 65536 * y, so (3, 4) becomes 262147.
         EXPECT_EQ(s.obj2d_tiles, (std::vector<std::uint32_t>{3 + 65536u * 4}));
         ASSERT_EQ(s.objs2d.size(), 1u);
         EXPECT_EQ(s.objs2d[0].sprite, 12);
         EXPECT_EQ(s.objs2d[0].frame, 5);
       }},
      {"2D object overrides overflowing",
       {first_objects, raw_chunk("OB2D", M3dOut().u32(1).u16(1).u16(1).u32(2).u16(1).u16(1).u16(2).u16(2).bytes)},
       [](const scene_t& s) { EXPECT_EQ(s.obj2d_tiles, (std::vector<std::uint32_t>{3 + 65536u * 4})); }},
      {"floor layers of kind 4", {floor_layers_of(4)}, no_floor_layers},
      {"floor layers after good ones, of kind 4", {floor_layers_of(5), floor_layers_of(4)}, no_floor_layers},
      {"floor layers with an empty material", {empty_material}, no_floor_layers},
      {"grass without variants", {no_variants}, no_grass},
      {"grass variant naming a missing mesh", {variant_mesh_out_of_range}, no_grass},
      {"grass variant naming a missing texture", {variant_texture_out_of_range}, no_grass},
      {"grass mesh index past its vertices", {index_out_of_range}, no_grass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M3dFile f = furnished_file();
    f.chunks = c.chunks;
    // These two follow the chunks under test, so both values can arrive only if the reader skipped
    // each bad chunk by its full length.
    f.chunks.push_back(ambient_with_fog_start(321.0f));
    f.chunks.push_back(M3dSnow{});
    put("tolerant.m3d", f);
    scene_t scene;
    const ReadResult result = read_map(scene, "tolerant");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(scene.snow.snow);
    EXPECT_EQ(scene.ambient.fog_start, 321.0f);
    c.check(scene);
  }
}

// A strict chunk that fails makes the file corrupt, and nothing read before
// it survives.
TEST_F(M3dReader, StrictChunkFaultsResetTheScene) {
  struct Case {
    const char* what;
    M3dChunk chunk;
  };
  // Starts from water that loads and lets each case change one thing, so the failure can come only
  // from that change.
  auto water = [](const std::function<void(M3dWater&)>& change) {
    M3dWater w;
    w.mask = tga();
    change(w);
    return w;
  };
  M3dMountain mountain_past_count;
  mountain_past_count.texture = 2;
  M3dAbyss flat_abyss;
  // The mask and the heights are complete for the four tiles, which leaves the factor of 0 as the
  // only fault.
  flat_abyss.platform_factor = 0.0f;
  flat_abyss.chasm_mask = zeros(4);
  flat_abyss.para_heights = {0, 0, 0, 0};
  M3dAbyss short_abyss;
  short_abyss.chasm_mask = zeros(4);
  // Three heights for four tiles. Unlike the picture at its end, this part of the abyss chunk is
  // not optional.
  short_abyss.para_heights = {0, 0, 0};
  M3dDetailKit kit_past_groups;
  // Group 0 exists and group 1 does not. One bad entry is enough to refuse the file.
  kit_past_groups.groups = {0, 1};
  // The bed periods must be above 0, and NaN is refused along with 0 and negative values. The
  // outside level gets three bytes where its float needs four.
  const Case cases[] = {
      {"water wave texture equal to the count", water([](M3dWater& w) { w.wave_texture = 2; })},
      {"water bed texture equal to the count", water([](M3dWater& w) { w.bed_texture = 2; })},
      {"water bed period x of 0", water([](M3dWater& w) { w.bed_period_x = 0.0f; })},
      {"water bed period y of 0", water([](M3dWater& w) { w.bed_period_y = 0.0f; })},
      {"water bed period negative", water([](M3dWater& w) { w.bed_period_x = -2.0f; })},
      {"water bed period NaN", water([](M3dWater& w) { w.bed_period_y = std::nanf(""); })},
      {"water cut short", raw_chunk("WATR", M3dOut().f32(0).f32(0).f32(1).f32(1).bytes)},
      {"mountain texture equal to the count", mountain_past_count},
      {"rock without its byte", raw_chunk("ROCK", {})},
      {"lava cut short", raw_chunk("LAVA", M3dOut().f32(0.1f).bytes)},
      {"detail kit naming a missing group", kit_past_groups},
      {"outside level without its value", raw_chunk("OUTF", zeros(3))},
      {"abyss platform factor 0", flat_abyss},
      {"abyss heights cut short", short_abyss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M3dFile f = furnished_file();
    // The snow chunk is read before the fault and must be undone. The fog start comes after it and
    // must not appear.
    f.chunks = {M3dSnow{}, c.chunk, ambient_with_fog_start(321.0f)};
    put("strict.m3d", f);
    scene_t scene;
    const ReadResult result = read_map(scene, "strict");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, kCorrupt);
    expect_default_scene(scene);
    EXPECT_NE(scene.ambient.fog_start, 321.0f);
  }
}

// Light settings written shorter than the full list (52 bytes) keep the
// fields that fit and the defaults after them; the map still loads.
TEST_F(M3dReader, ShortLightSettingsKeepTheirDefaultsForTheRest) {
  M3dOut payload;
  // Every float holds its position counted from 1, so an expected number below tells which place
  // in the payload it came from.
  for (int i = 0; i < 13; ++i) payload.f32(static_cast<float>(i + 1));
  M3dFile f = furnished_file();
  f.chunks = {raw_chunk("AMBI", payload.bytes), M3dSnow{}};
  put("short.m3d", f);
  scene_t scene;
  const ReadResult result = read_map(scene, "short");
  ASSERT_TRUE(result.ok) << result.error;
  // Compared with a fresh object and not with written-out numbers, so the test still holds if the
  // defaults are changed.
  const map3d::ambient_t defaults;
  EXPECT_EQ(scene.ambient.sky_colour, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(scene.ambient.fog_start, 7.0f);
  // Values 12 and 13 are the last two in the payload, so it ends inside this colour. The first two
  // parts come from the file, and the third keeps its default.
  EXPECT_EQ(scene.ambient.hemi_ground, (std::array<float, 3>{12, 13, defaults.hemi_ground[2]}));
  EXPECT_EQ(scene.ambient.sun_colour, defaults.sun_colour);
  EXPECT_TRUE(scene.snow.snow);
}

TEST_F(M3dReader, TrailingBytesAndChunkFraming) {
  // A whole snow chunk takes eight bytes: a tag of four and a length of 0. That makes it a good
  // probe, since reading it by mistake sets a flag.
  const M3dBytes snow_chunk = M3dOut().raw({'S', 'N', 'O', 'W'}).u32(0).bytes;
  struct Case {
    const char* what;
    std::uint32_t version;
    std::vector<M3dChunk> chunks;
    M3dBytes trailing;
    bool loads;
    bool snow;
  };
  // The reader has to move on by the length in the frame and not by what its fields used. A length
  // that goes past the end of the file is corrupt even for light settings, which may otherwise be
  // short, and even for an unknown tag. Version 3 ignores whatever follows its last section.
  std::vector<Case> cases = {
      {"version 3 with a snow chunk after its last section", 3, {}, snow_chunk, true, false},
      {"version 3 with odd bytes after its last section", 3, {}, {1, 2, 3}, true, false},
      {"an unknown tag, then snow", 4, {raw_chunk("ZZZZ", {9, 9, 9, 9, 9}), M3dSnow{}}, {}, true, true},
      {"an empty unknown chunk, then snow", 4, {raw_chunk("ABCD", {}), M3dSnow{}}, {}, true, true},
      {"a payload longer than its fields, then snow",
       4,
       [] {
         M3dAmbient a = ambient_with_fog_start(321.0f);
         // These extra bytes form a complete snow chunk inside the payload of the light settings.
         // The real snow chunk after them must still be found.
         a.extra = {'S', 'N', 'O', 'W', 0, 0, 0, 0};
         return std::vector<M3dChunk>{a, M3dSnow{}};
       }(),
       {},
       true,
       true},
      {"a payload whose extra bytes look like snow",
       4,
       [] {
         // The same extra bytes without a real snow chunk behind them: snow must stay off, which
         // shows that they were not read as a chunk.
         M3dAmbient a = ambient_with_fog_start(321.0f);
         a.extra = {'S', 'N', 'O', 'W', 0, 0, 0, 0};
         return std::vector<M3dChunk>{a};
       }(),
       {},
       true,
       false},
      {"a last chunk longer than the file", 4, {M3dSnow{}, raw_chunk("AMBI", zeros(52), 53)}, {}, false, false},
      {"a last chunk of the largest length", 4, {M3dSnow{}, raw_chunk("ZZZZ", zeros(4), kAll)}, {}, false, false},
      {"eight zero bytes after the last chunk", 4, {M3dSnow{}}, zeros(8), true, true},
  };
  // One to seven bytes cannot hold the tag and length of a chunk, so they are ignored. Eight zero
  // bytes, in the table above, do make a frame, with an unknown tag and no payload, and load as
  // well.
  for (std::size_t n = 1; n <= 7; ++n)
    cases.push_back({"a few bytes after the last chunk", 4, {M3dSnow{}}, M3dBytes(n, 0xAB), true, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.trailing.size()) + " trailing");
    M3dFile f = furnished_file();
    f.version = c.version;
    f.chunks = c.chunks;
    f.trailing = c.trailing;
    put("framing.m3d", f);
    scene_t scene;
    const ReadResult result = read_map(scene, "framing");
    EXPECT_EQ(result.ok, c.loads);
    EXPECT_EQ(result.error, c.loads ? "" : kCorrupt);
    // In the two cases that fail, the snow chunk comes first and is sound, yet the flag must be
    // off because a failed read leaves a default scene.
    EXPECT_EQ(scene.snow.snow, c.snow);
  }
}

TEST_F(M3dReader, EditingCopyIsPreferredAndLogged) {
  M3dFile normal = furnished_file();
  M3dFile editing = furnished_file();
  // The snow chunk is the only difference between the two files, so the snow flag tells which one
  // was read.
  editing.chunks = {M3dSnow{}};
  put("harbour.m3d", normal);
  {
    // This capture ends with the block, so the count after the editing copy is written does not
    // include anything logged here.
    LogCapture log;
    EXPECT_EQ(map3d::map_file_path("harbour"), "mapdata/harbour.m3d");
    scene_t scene;
    ASSERT_TRUE(read_map(scene, "Harbour").ok);
    EXPECT_FALSE(scene.snow.snow);
    EXPECT_EQ(log.count("usando el .m3d de edicion"), 0u);
  }
  put("harbour.edit.m3d", editing);
  // Starts before both lookups below. The path function and the read each resolve the name under
  // this capture, yet the line is expected only once, with the map name in lower case.
  LogCapture log;
  EXPECT_EQ(map3d::map_file_path("harbour"), "mapdata/harbour.edit.m3d");
  scene_t scene;
  ASSERT_TRUE(read_map(scene, "Harbour").ok);
  EXPECT_TRUE(scene.snow.snow);
  // The scene keeps the name as the caller wrote it. Only the file lookup uses lower case.
  EXPECT_EQ(scene.name, "Harbour");
  EXPECT_EQ(log.count("[map3d] harbour: usando el .m3d de edicion (mapdata/harbour.edit.m3d)"), 1u);
}

TEST_F(M3dReader, NamesAreLowerCasedAndMustBePlainKeys) {
  // The file name is lower case, so on a file system that tells cases apart "HuntZone" can be
  // found only after it has been lowered.
  put("huntzone.m3d", furnished_file());
  {
    scene_t scene;
    const ReadResult result = read_map(scene, "HuntZone");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(scene.name, "HuntZone");
    EXPECT_TRUE(map3d::has_map_file("HuntZone"));
  }
  struct Case {
    const char* name;
    std::filesystem::path file;  // where such a name would lead
  };
  // Covers a path that leaves the folder, a subfolder, an empty name, a space and a dot. None of
  // these is a plain key.
  const Case cases[] = {
      {"../x", dir_.path() / "x.m3d"},
      {"a/b", dir_.path() / "mapdata" / "a" / "b.m3d"},
      {"", dir_.path() / "mapdata" / ".m3d"},
      {"a b", dir_.path() / "mapdata" / "a b.m3d"},
      {"a.b", dir_.path() / "mapdata" / "a.b.m3d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("name \"") + c.name + "\"");
    // A loadable file is put where the name would lead. Without it the read would fail simply
    // because nothing is there, and the test would prove nothing about the name.
    write_m3d(c.file, furnished_file());
    scene_t scene;
    const ReadResult result = read_map(scene, c.name);
    EXPECT_FALSE(result.ok);
    // A refused name looks the same to the caller as a missing file: failure with no text.
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(scene.textures.empty());
    EXPECT_FALSE(map3d::has_map_file(c.name));
  }
}

TEST_F(M3dReader, ModelsAndMeshesShareTheirArrays) {
  M3dFile f;
  f.textures = {{0, tga()}};
  M3dMesh second;
  // Four vertices and six indices whose positions differ throughout, so a value taken from the
  // wrong vertex or mesh cannot match by chance.
  second.positions = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  second.normals = {1, 2, 3, -4, -5, -6, 7, 8, 9, 10, 11, 12};
  second.texcoords = {0.5f, 0.25f, 0.75f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f};
  second.indices = {3, 2, 1, 0, 1, 3};
  f.meshes = {triangle(), second};
  f.models = {
      {"tree", 1.0f, 2.0f, 3.0f, {{0, -1}}},
      {"rock", 4.0f, 5.0f, 6.0f, {{1, 0}}},
      {"tree", 7.0f, 8.0f, 9.0f, {{1, -1}, {0, 0}}},
  };
  put("models.m3d", f);
  scene_t scene;
  ASSERT_TRUE(read_map(scene, "models").ok);

  ASSERT_EQ(scene.models.size(), 3u);
  // Two models are called "tree", at places 0 and 2. The name leads to the later one, and both
  // stay in the list, so the index has two entries for three models.
  EXPECT_EQ(scene.model_index.at("tree"), 2);
  EXPECT_EQ(scene.model_index.at("rock"), 1);
  EXPECT_EQ(scene.model_index.size(), 2u);
  // The three numbers in the file are size x, size z and then height, which is easy to mistake for
  // x, y, z.
  EXPECT_EQ(scene.models[2].size_x, 7.0f);
  EXPECT_EQ(scene.models[2].size_z, 8.0f);
  EXPECT_EQ(scene.models[2].height, 9.0f);
  ASSERT_EQ(scene.models[2].parts.size(), 2u);
  EXPECT_EQ(scene.models[2].parts[1].mesh, 0u);
  EXPECT_EQ(scene.models[2].parts[1].texture, 0);

  ASSERT_EQ(scene.model_meshes.size(), 2u);
  const map3d::model_mesh_t& a = scene.model_meshes[0];
  const map3d::model_mesh_t& b = scene.model_meshes[1];
  EXPECT_EQ(a.base_vertex, 0);
  EXPECT_EQ(a.first_index_byte, 0u);
  EXPECT_EQ(a.index_count, 3u);
  EXPECT_EQ(b.base_vertex, 3);
  // The offset is in bytes: the first mesh has three indices of four bytes, so the second starts
  // at 12.
  EXPECT_EQ(b.first_index_byte, 3u * sizeof(std::uint32_t));
  EXPECT_EQ(b.index_count, 6u);
  EXPECT_EQ(b.indices, second.indices);
  EXPECT_EQ(b.positions, second.positions);
  // In the shared array the second mesh's indices are already moved up by its base vertex of 3: 3,
  // 2, 1, 0, 1, 3 become 6, 5, 4, 3, 4, 6. The mesh's own copy, checked above, still counts from
  // 0.
  EXPECT_EQ(scene.model_indices, (std::vector<std::uint32_t>{0, 1, 2, 6, 5, 4, 3, 4, 6}));

  ASSERT_EQ(scene.model_vertices.size(), 7u);
  // Shared vertex 4 is vertex 1 of the second mesh, because the first mesh holds vertices 0 to 2.
  const map3d::model_vertex_t& v = scene.model_vertices[4];
  EXPECT_EQ(v.x, 8.0f);
  EXPECT_EQ(v.y, 9.0f);
  EXPECT_EQ(v.z, 10.0f);
  EXPECT_EQ(v.nx, -4);
  EXPECT_EQ(v.ny, -5);
  EXPECT_EQ(v.nz, -6);
  EXPECT_EQ(v.pad, 0);
  EXPECT_EQ(v.u, 0.75f);
  EXPECT_EQ(v.v, 1.0f);
  EXPECT_EQ(scene.model_vertices[1].ny, 126);
}

// Water, lava, light maps and the abyss picture are there only when the
// file gives them; their chunks still load without.
TEST_F(M3dReader, OptionalPartsOfChunks) {
  M3dWater no_mask;
  M3dLava no_lava_mask;
  M3dLightMaps negative_only;
  // An entry that names no texture. Its gain is still stored on the mesh, but the map does not
  // count as having light maps.
  negative_only.entries = {light_map_entry(0, -1)};
  M3dAbyss no_image;
  no_image.chasm_mask = zeros(4);
  no_image.para_heights = {1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<M3dChunk> chunks;
    std::function<void(const scene_t&)> check;
  };
  // The picture is the last part of the abyss chunk. A length that the chunk cannot fill counts as
  // no picture, and the rest of the abyss stays in force.
  const Case cases[] = {
      {"water without a mask", {no_mask}, [](const scene_t& s) { EXPECT_FALSE(s.water.has_water); }},
      {"lava without a mask", {no_lava_mask}, [](const scene_t& s) { EXPECT_FALSE(s.lava.has_lava); }},
      {"light maps of no texture",
       {negative_only},
       [](const scene_t& s) {
         EXPECT_FALSE(s.has_lightmaps);
         EXPECT_TRUE(s.lightmap_uv.empty());
         EXPECT_EQ(s.model_meshes[0].lightmap_gain, 1.5f);
       }},
      {"abyss without a picture",
       {no_image},
       [](const scene_t& s) {
         EXPECT_TRUE(s.ground.abyss_on);
         EXPECT_TRUE(s.ground.abyss_image.empty());
         EXPECT_EQ(s.ground.abyss_grid, (std::vector<std::uint16_t>{1, 2, 3, 4}));
       }},
      {"abyss whose picture runs past the chunk",
       {raw_chunk("ABYS", M3dOut().f32(1).f32(1).u8(0).u8(0).f32(0).raw(zeros(4)).raw(zeros(8)).u32(100).bytes)},
       [](const scene_t& s) {
         EXPECT_TRUE(s.ground.abyss_on);
         EXPECT_TRUE(s.ground.abyss_image.empty());
       }},
      {"snow with a payload", {raw_chunk("SNOW", {1, 2, 3})}, [](const scene_t& s) { EXPECT_TRUE(s.snow.snow); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M3dFile f = furnished_file();
    f.chunks = c.chunks;
    f.chunks.push_back(ambient_with_fog_start(321.0f));
    put("optional.m3d", f);
    scene_t scene;
    const ReadResult result = read_map(scene, "optional");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(scene.ambient.fog_start, 321.0f);
    c.check(scene);
  }
}

// Chunks apply in file order: a later one overrides what an earlier one set.
TEST_F(M3dReader, ChunksApplyInFileOrder) {
  M3dAbyss abyss;
  abyss.chasm_mask = zeros(4);
  abyss.para_heights = {0, 0, 0, 0};
  // The abyss chunk carries its own switch and level for the outside, and the outside level chunk
  // writes the same two members. That overlap is what makes the order visible.
  abyss.outside_on = 0;
  abyss.outside_level = 0.75f;
  M3dOutsideLevel outside;
  outside.level = -0.5f;
  struct Case {
    const char* what;
    std::vector<M3dChunk> chunks;
    bool outside_on;
    float outside_level;
    float fog_start;
  };
  // Each order is tried with different fog values. The last light settings win as well: 20 in the
  // first case and 10 in the second.
  const Case cases[] = {
      {"outside level, then abyss",
       {outside, abyss, ambient_with_fog_start(10), ambient_with_fog_start(20)},
       false,
       0.75f,
       20},
      {"abyss, then outside level",
       {ambient_with_fog_start(20), abyss, outside, ambient_with_fog_start(10)},
       true,
       -0.5f,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    M3dFile f = furnished_file();
    f.chunks = c.chunks;
    put("order.m3d", f);
    scene_t scene;
    ASSERT_TRUE(read_map(scene, "order").ok);
    EXPECT_TRUE(scene.ground.abyss_on);
    EXPECT_EQ(scene.ground.outside_level_on, c.outside_on);
    EXPECT_EQ(scene.ground.outside_level, c.outside_level);
    EXPECT_EQ(scene.ambient.fog_start, c.fog_start);
  }
}

// One file with every section and chunk set to values found nowhere else.
TEST_F(M3dReader, EveryFieldLandsInItsSceneMember) {
  M3dFile f;
  f.scale = 0.03125f;
  // The two flag values have no bit in common, and only the first is expected to set `cutout`.
  f.textures = {{0x05, tga(1, 10)}, {0x02, tga(2, 20)}};
  f.meshes = {triangle()};
  f.models = {{"hut", 1.5f, 2.5f, 3.5f, {{0, 1}}}, {"hut_open", 1.0f, 1.0f, 1.0f, {{0, -1}}}};
  f.instances = {{1, 2, 10.0f, 0.5f, 20.0f, 90.0f, 1.0f, 1.0f, 1.0f}, {0, 0}};
  // Written out of order on purpose, because the scene is expected to hold the keys sorted.
  f.hidden_tiles = {{5, 1}, {3, 0}, {1, 2}, {7, 0}, {0, 1}};
  f.atlas_columns = 2;
  f.atlas_layers = 3;
  f.width = 3;
  f.height = 2;
  f.cells = {10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < f.outside_layers.size(); ++i) f.outside_layers[i] = static_cast<std::uint16_t>(100 + i);
  f.atlas_colour = tga_image(64, 32, std::array<std::uint8_t, 4>{10, 20, 30, 255});
  f.atlas_alpha = tga_image(64, 32, std::array<std::uint8_t, 4>{200, 0, 0, 255});
  f.mesh_groups = {small_group()};
  f.relief_subdiv = 2;
  f.relief_tiles = {{0, 0}, {2, 1}};
  // Two relief tiles at subdivision 2 take 27 weights each, 54 in all. The largest value is 159,
  // so it fits in a byte.
  for (int i = 0; i < 54; ++i) f.relief_weights.push_back(static_cast<std::uint8_t>(i * 3));
  f.relief_gain = {2.5f, 1.25f, 0.5f};
  f.rock_texture = 1;
  f.stairs_quad = {1, 2, 3, 4, 5, 6, 7, 8};
  f.stairs_steps = 7;
  f.stairs_depth = 1.75f;
  f.floor_polygons = {{{1, 2, 4, 2, 3, 6}, 0.9f}};

  M3dWater water;
  water.box = {1, 2, 3, 4};
  water.height = 0.3f;
  water.bed_height = -0.7f;
  water.wave_texture = 0;
  water.bed_texture = 1;
  water.bed_period_x = 2.5f;
  water.bed_period_y = 3.5f;
  water.bed_colour = {0.11f, 0.12f, 0.13f};
  water.shallow_colour = {0.21f, 0.22f, 0.23f};
  water.deep_colour = {0.31f, 0.32f, 0.33f};
  water.waves = 0.6f;
  water.ice = 1;
  water.mask = tga(2, 77);
  M3dAmbient ambient;
  ambient.sky_colour = {0.1f, 0.2f, 0.3f};
  ambient.fog_colour = {0.4f, 0.5f, 0.6f};
  ambient.fog_start = 123.0f;
  ambient.fog_end = 456.0f;
  ambient.hemi_sky = {1.1f, 1.2f, 1.3f};
  ambient.hemi_ground = {0.01f, 0.02f, 0.03f};
  ambient.sun_colour = {3.1f, 3.2f, 3.3f};
  M3dMountain mountain;
  mountain.gain = 3.5f;
  mountain.texture = 1;
  mountain.texture_scale = 0.45f;
  mountain.tint = {0.9f, 0.8f, 0.7f};
  for (int i = 0; i < 18; ++i) mountain.heights.push_back(static_cast<std::uint8_t>(200 - i));
  M3dLightMaps light_maps;
  light_maps.entries = {light_map_entry(0, 0)};
  M3dSplat splat = splat_of(2);
  splat.size_u = 2.0f;
  splat.size_v = 3.0f;
  M3dRoofVariants roofs;
  roofs.pairs = {{0, 1}};
  M3dHeightGrid grid;
  grid.origin_x = 10.0f;
  grid.origin_y = 20.0f;
  grid.cell_size = 2.0f;
  grid.width = 3;
  grid.height = 2;
  // Heights in hundredths, with two points marked as having none.
  grid.samples = {100, 65535, 250, 50, 65535, 300};
  M3dObjects2d objects;
  objects.tiles = {{3, 4}, {1, 0}};
  objects.overrides = {{1, 2, 30, 4}, {2, 1, 31, 0}};
  M3dLava lava;
  lava.level = 0.12f;
  lava.outside = 1;
  lava.mask = tga(1, 33);
  M3dDetailKit kit;
  kit.groups = {0};
  M3dFloorLayers floor = floor_layers_of(5);
  floor.values = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  floor.materials[4].scale = 6.5f;
  floor.materials[4].gain = {1.1f, 1.2f, 1.3f};
  floor.materials[4].mean = {0.4f, 0.5f, 0.6f};
  floor.materials[4].image = tga(1, 44);
  floor.weights[1] = tga(2, 55);
  M3dGrass grass = grass_with_variant();
  grass.settings = {9, 0.5f, 1.1f, 0.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f};
  // A second item, so that the batch has to repeat the mesh and move its indices up.
  grass.item_positions = {40.0f, 64.0f, 96.0f, 128.0f};
  grass.item_bytes = {0, 64, 128, 255, 200, 100, 0, 1, 2, 3, 4, 5};
  M3dAbyss abyss;
  abyss.level = 0.6f;
  abyss.platform_factor = 1.5f;
  abyss.para = 1;
  abyss.outside_on = 1;
  abyss.outside_level = 0.2f;
  // One value for each of the six tiles of the 3 by 2 grid, as with the heights below.
  abyss.chasm_mask = {1, 0, 1, 0, 0, 1};
  abyss.para_heights = {100, 200, 300, 400, 500, 600};
  abyss.image = tga(1, 66);
  M3dOutsideLevel outside;
  outside.level = -0.4f;
  // The outside level has to come after the abyss. Both set the same member, and the checks at the
  // end expect -0.4 from the later chunk and not 0.2.
  f.chunks = {water,   ambient,   mountain, light_maps, splat, roofs, grid,  M3dRock{1},
              objects, M3dSnow{}, lava,     kit,        floor, grass, abyss, outside};
  put("everything.m3d", f);

  scene_t scene;
  const ReadResult result = read_map(scene, "Everything");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(scene.name, "Everything");
  EXPECT_EQ(scene.scale, 0.03125f);

  ASSERT_EQ(scene.textures.size(), 2u);
  EXPECT_EQ(scene.textures[0].flags, 0x05);
  EXPECT_TRUE(scene.textures[0].cutout);
  EXPECT_EQ(scene.textures[0].data, f.textures[0].image);
  EXPECT_EQ(scene.textures[1].flags, 0x02);
  EXPECT_FALSE(scene.textures[1].cutout);
  EXPECT_EQ(scene.textures[1].data, f.textures[1].image);

  ASSERT_EQ(scene.models.size(), 2u);
  EXPECT_EQ(scene.models[0].name, "hut");
  EXPECT_EQ(scene.models[0].size_x, 1.5f);
  EXPECT_EQ(scene.models[0].size_z, 2.5f);
  EXPECT_EQ(scene.models[0].height, 3.5f);
  EXPECT_EQ(scene.models[0].parts[0].texture, 1);
  EXPECT_EQ(scene.model_index.at("hut_open"), 1);
  ASSERT_EQ(scene.instances.size(), 2u);
  EXPECT_EQ(scene.instances[0].model, 1u);
  EXPECT_EQ(scene.instances[0].kind, 2);
  EXPECT_EQ(scene.instances[1].model, 0u);
  EXPECT_EQ(scene.instances[1].kind, 0);
  // Keys are x + 65536 * y in rising order: (3,0) is 3, (7,0) is 7, (0,1) is 65536, (5,1) is 65541
  // and (1,2) is 131073.
  EXPECT_EQ(scene.hide2d_tiles, (std::vector<std::uint32_t>{3, 7, 65536, 65536 + 5, 2 * 65536 + 1}));

  EXPECT_EQ(scene.atlas_columns, 2);
  EXPECT_EQ(scene.atlas_layers, 3);
  EXPECT_EQ(scene.grid_width, 3);
  EXPECT_EQ(scene.grid_height, 2);
  EXPECT_EQ(scene.cells, f.cells);
  for (std::size_t i = 0; i < scene.outside_layers.size(); ++i) {
    // The file stores these as 16-bit integers, and the scene holds the same numbers as floats.
    EXPECT_EQ(scene.outside_layers[i], static_cast<float>(100 + i));
  }

  const map3d::ground_t& g = scene.ground;
  EXPECT_EQ(g.relief_subdiv, 2);
  EXPECT_EQ(g.relief_tiles, (std::vector<std::uint16_t>{0, 0, 2, 1}));
  EXPECT_EQ(g.relief_weights, f.relief_weights);
  EXPECT_EQ(g.relief_gain, f.relief_gain);
  EXPECT_EQ(g.relief_texture, 1);
  EXPECT_EQ(scene.stairs_quad, f.stairs_quad);
  EXPECT_EQ(scene.stairs_steps, 7);
  EXPECT_EQ(scene.stairs_depth, 1.75f);
  ASSERT_EQ(scene.floor_polygons.size(), 1u);
  const map3d::floor_polygon_t& polygon = scene.floor_polygons[0];
  EXPECT_EQ(polygon.points, f.floor_polygons[0].points);
  EXPECT_EQ(polygon.level, 0.9f);
  // The box around the points (1,2), (4,2) and (3,6) is widened by 0.01 on every side.
  EXPECT_FLOAT_EQ(polygon.min_x, 1.0f - 0.01f);
  EXPECT_FLOAT_EQ(polygon.max_x, 4.0f + 0.01f);
  EXPECT_FLOAT_EQ(polygon.min_y, 2.0f - 0.01f);
  EXPECT_FLOAT_EQ(polygon.max_y, 6.0f + 0.01f);

  const map3d::water_t& w = scene.water;
  EXPECT_TRUE(w.has_water);
  EXPECT_EQ(w.box, water.box);
  EXPECT_EQ(w.height, 0.3f);
  EXPECT_EQ(w.bed_height, -0.7f);
  EXPECT_EQ(w.wave_texture, 0);
  EXPECT_EQ(w.bed_texture, 1);
  EXPECT_EQ(w.bed_period_x, 2.5f);
  EXPECT_EQ(w.bed_period_y, 3.5f);
  EXPECT_EQ(w.bed_colour, water.bed_colour);
  EXPECT_EQ(w.shallow_colour, water.shallow_colour);
  EXPECT_EQ(w.deep_colour, water.deep_colour);
  EXPECT_EQ(w.waves, 0.6f);
  EXPECT_TRUE(w.ice);
  EXPECT_EQ(w.mask, water.mask);

  const map3d::ambient_t& a = scene.ambient;
  EXPECT_EQ(a.sky_colour, ambient.sky_colour);
  EXPECT_EQ(a.fog_colour, ambient.fog_colour);
  EXPECT_EQ(a.fog_start, 123.0f);
  EXPECT_EQ(a.fog_end, 456.0f);
  EXPECT_EQ(a.hemi_sky, ambient.hemi_sky);
  EXPECT_EQ(a.hemi_ground, ambient.hemi_ground);
  EXPECT_EQ(a.sun_colour, ambient.sun_colour);

  EXPECT_EQ(g.mountain_gain, 3.5f);
  EXPECT_EQ(g.mountain_texture, 1);
  EXPECT_EQ(g.mountain_param, 0.45f);
  EXPECT_EQ(g.mountain_extra, mountain.tint);
  EXPECT_EQ(g.mountain_heights, mountain.heights);
  // The mountain's gain is also kept here, so the two members have to agree after a read.
  EXPECT_EQ(scene.baked_height_scale, 3.5f);

  EXPECT_TRUE(scene.has_lightmaps);
  EXPECT_EQ(scene.lightmap_uv, light_maps.entries[0].uv);
  EXPECT_EQ(scene.model_meshes[0].lightmap_texture, 0);
  EXPECT_EQ(scene.model_meshes[0].lightmap_gain, 1.5f);
  EXPECT_TRUE(scene.model_meshes[0].lightmap_flag);

  const map3d::splat_t& s = scene.splat;
  EXPECT_TRUE(s.present);
  EXPECT_EQ(s.mesh, 0u);
  EXPECT_EQ(scene.splat_mesh, 0);
  EXPECT_EQ(s.size_u, 2.0f);
  EXPECT_EQ(s.size_v, 3.0f);
  EXPECT_EQ(s.layer_count, 2);
  EXPECT_EQ(s.repeat[1][0], 2.0f);
  EXPECT_EQ(s.repeat[1][1], 3.0f);
  EXPECT_EQ(s.images[1], splat.layers[1].image);
  EXPECT_TRUE(s.images[2].empty());
  // One array holds both kinds of picture: the layer slots come first, used or not, and the
  // weights follow from kSplatLayerSlots on. With two layers, slot 2 stays empty and the weights
  // do not move down.
  EXPECT_EQ(s.images[map3d::kSplatLayerSlots + 2], splat.weights[2]);

  // There is one entry per model, not per pair. Model 0 leads to model 1, and model 1 has no
  // variant and holds -1.
  EXPECT_EQ(scene.roof_variants, (std::vector<std::int32_t>{1, -1}));

  const map3d::height_grid_t& h = scene.height_grid;
  EXPECT_EQ(h.origin_x, 10.0f);
  EXPECT_EQ(h.origin_y, 20.0f);
  EXPECT_EQ(h.cell_size, 2.0f);
  EXPECT_EQ(h.width, 3u);
  EXPECT_EQ(h.height, 2u);
  EXPECT_EQ(h.samples, grid.samples);
  // The samples run from 50 to 300, giving 0.5 and 3.0. The points marked 65535 are left out, or
  // the highest would be 655.35.
  EXPECT_FLOAT_EQ(h.max_height, 3.0f);
  EXPECT_FLOAT_EQ(h.min_height, 0.5f);

  EXPECT_TRUE(g.rock_all);
  // These keys keep the order of the file, unlike the hidden tiles, so 262147 stands before 1.
  EXPECT_EQ(scene.obj2d_tiles, (std::vector<std::uint32_t>{3 + 65536u * 4, 1}));
  ASSERT_EQ(scene.objs2d.size(), 2u);
  EXPECT_EQ(scene.objs2d[1].x, 2);
  EXPECT_EQ(scene.objs2d[1].y, 1);
  EXPECT_EQ(scene.objs2d[1].sprite, 31);
  EXPECT_EQ(scene.objs2d[1].frame, 0);
  EXPECT_EQ(scene.objs2d[0].sprite, 30);
  EXPECT_EQ(scene.objs2d[0].frame, 4);
  EXPECT_TRUE(scene.snow.snow);

  EXPECT_TRUE(scene.lava.has_lava);
  EXPECT_EQ(scene.lava.level, 0.12f);
  EXPECT_TRUE(scene.lava.outside);
  EXPECT_EQ(scene.lava.mask, lava.mask);

  const map3d::piso_t& p = scene.piso;
  EXPECT_TRUE(p.present);
  EXPECT_EQ(p.values, floor.values);
  EXPECT_EQ(p.layers[4].scale, 6.5f);
  EXPECT_EQ(p.layers[4].gain, floor.materials[4].gain);
  EXPECT_EQ(p.layers[4].mean, floor.materials[4].mean);
  EXPECT_EQ(p.images[4], floor.materials[4].image);
  // As with the splat, the weights follow the slots of the material pictures in the same array.
  EXPECT_EQ(p.images[map3d::kPisoLayers + 1], floor.weights[1]);

  const map3d::grass_t& gr = scene.grass;
  EXPECT_TRUE(gr.present);
  EXPECT_EQ(gr.settings, grass.settings);
  ASSERT_EQ(gr.texture_files.size(), 1u);
  EXPECT_EQ(gr.texture_files[0], grass.textures[0]);
  ASSERT_EQ(gr.variants.size(), 1u);
  EXPECT_EQ(gr.variants[0].min_size, 0.7f);
  EXPECT_EQ(gr.variants[0].max_size, 1.3f);
  // The mesh and the items live on only in the one batch they expand into.
  EXPECT_TRUE(gr.meshes.empty());
  EXPECT_TRUE(gr.item_positions.empty());
  EXPECT_TRUE(gr.item_bytes.empty());
  ASSERT_EQ(gr.batches.size(), 1u);
  const map3d::grass_batch_t& batch = gr.batches[0];
  ASSERT_EQ(batch.vertices.size(), 6u);
  // Two items of three vertices each. The second copy has its indices moved up by 3.
  EXPECT_EQ(batch.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  for (std::size_t k = 0; k < batch.vertices.size(); ++k) {
    SCOPED_TRACE(k);
    const map3d::grass_vertex_t& v = batch.vertices[k];
    // The batch lists the vertices item by item, so vertex 4 belongs to item 1 and is corner 1 of
    // the mesh.
    const std::size_t item = k / 3;
    const std::size_t corner = k % 3;
    EXPECT_EQ(v.base_x, grass.item_positions[item * 2]);
    EXPECT_EQ(v.base_y, grass.item_positions[item * 2 + 1]);
    EXPECT_EQ(v.u, grass.meshes[0].texcoords[corner * 2]);
    EXPECT_EQ(v.v, grass.meshes[0].texcoords[corner * 2 + 1]);
    // The corner's height as a share of the mesh height: corner 2 has y = 1, so 1 / 0.4 gives 2.5.
    // The item's own size has no part in it.
    EXPECT_FLOAT_EQ(v.hk, grass.meshes[0].positions[corner * 3 + 1] / 0.4f);
    // Bytes 3 to 5 of an item give its colour, and the fourth part is set to 255.
    EXPECT_EQ(v.colour, (std::array<std::uint8_t, 4>{grass.item_bytes[item * 6 + 3], grass.item_bytes[item * 6 + 4],
                                                     grass.item_bytes[item * 6 + 5], 255}));
  }

  EXPECT_TRUE(g.abyss_on);
  EXPECT_EQ(g.abyss_level, 0.6f);
  EXPECT_EQ(g.abyss_scale, 1.5f);
  EXPECT_TRUE(g.para);
  EXPECT_EQ(g.chasm_mask, abyss.chasm_mask);
  EXPECT_EQ(g.abyss_grid, abyss.para_heights);
  EXPECT_EQ(g.abyss_image, abyss.image);
  EXPECT_TRUE(g.outside_level_on);
  EXPECT_EQ(g.outside_level, -0.4f);
}

// With no relief and with pictures not decoded, the terrain and picture parts of the timing text
// must be exactly 0. The other times depend on the machine, so any number is accepted for them.
TEST_F(M3dReader, TimingOfAMapWithoutRelief) {
  put("plain.m3d", furnished_file());
  scene_t scene;
  ASSERT_TRUE(read_map(scene, "plain", false).ok);
  // The standard lets hardware_concurrency() return 0 when the number is not known, and the clamp
  // makes that 1. Machines with more than eight threads are expected to report 8.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::regex expected("archivo [0-9]+, piso [0-9]+, terreno 0, imagenes 0 \\(0 en " + std::to_string(threads) +
                            " hilos\\)");
  EXPECT_TRUE(std::regex_match(scene.read_timing, expected)) << scene.read_timing;
}

}  // namespace
