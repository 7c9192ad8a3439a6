/*
 * Keeps a fissure's 3D mesh as a list of batches on its record and submits them on each draw. The
 * draw call turns the state's alpha, age and burn into opening, growth and glow, then decides
 * whether the kept batches are still good enough. If not, a build either recolours the walls,
 * floor, glow and decals of the last build in place, or lays everything out anew from the outline,
 * cracks and stones. Both ways run through the same wall painter and the grids stored in the
 * fissure's shape. The height cache cursor and some scratch vectors are static and shared by all
 * fissures, so builds must run one after another on a single thread. Flames and sparks are a
 * separate batch, refreshed on its own shorter interval and submitted last.
 */
#include "client/effects/world_fx/fissure_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_textures.h"

namespace qm::shared::effects {
namespace {

// Elevation 44 degrees, azimuth 72 degrees.
const std::array<float, 3> kSun{std::cos(0.76794493f) * std::sin(1.2566371f),
                                std::cos(0.76794493f) * std::cos(1.2566371f),
                                std::sin(0.76794493f)};

// The cache of the fissure being built: a rebuild with unchanged shape
// parameters replays the heights of the last one instead of asking the
// ground again.
struct HeightCache {
  // Borrowed from the fissure under construction; null outside a build, which makes every height a
  // direct ground query.
  std::vector<float>* heights = nullptr;
  bool replay = false;
  // Index of the next height to hand out. Heights are matched by their position in the sequence
  // alone, not by x and y.
  std::size_t read = 0;
};

// One instance serves all fissures. A full build points it at its own record's heights at the
// start and clears it at the end.
HeightCache& height_cache() {
  static HeightCache cache;
  return cache;
}

// Without a ground service the world counts as flat at height 0.
float query_ground(float x, float y) {
  const auto& ground = world_fx_3d().ground_height;
  return ground ? ground(x, y) : 0.0f;
}

// Replays, records or asks directly, depending on the cache. A replayed height ignores x and y, so
// code running inside a build must make its height queries in the same order each time; a query
// added or skipped in the middle would shift all later heights.
float fissure_ground_height(float x, float y) {
  HeightCache& cache = height_cache();
  if (cache.heights == nullptr) return query_ground(x, y);
  if (cache.replay) {
    if (cache.read < cache.heights->size()) return (*cache.heights)[cache.read++];
    // The recording ran out, so this and all later queries ask the ground and are appended. That
    // covers a build which asks for more at its end than the recorded one did, such as decals
    // whose texture was absent before.
    cache.replay = false;
  }
  const float h = query_ground(x, y);
  cache.heights->push_back(h);
  return h;
}

void append_ground_quad(std::vector<WorldVertex>& out, float cx, float cy, float half_length,
                        float half_width, float angle, const TexRect& rect, const Color4& colour) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Turns the offset by the angle around the centre, then sets the corner on the ground at its
  // final place, so the quad follows a slope.
  const auto corner = [&](float dx, float dy, float u, float v) {
    const float x = cx + dx * c - dy * s;
    const float y = cy + dx * s + dy * c;
    return world_vertex(x, y, fissure_ground_height(x, y) + 0.6f, u, v, colour);
  };
  // One statement per corner fixes the order of the height queries, which a replay depends on.
  const WorldVertex a = corner(-half_length, -half_width, rect.u, rect.v);
  const WorldVertex b = corner(half_length, -half_width, rect.u + rect.w, rect.v);
  const WorldVertex d = corner(half_length, half_width, rect.u + rect.w, rect.v + rect.h);
  const WorldVertex e = corner(-half_length, half_width, rect.u, rect.v + rect.h);
  append_quad_vertices(out, a, b, d, e);
}

// Lays a strip along the line, two quads per segment meeting at the centre line, so the colour can
// run from the centre to both edges. The strip has full width at the first point and narrows to
// nothing at the last.
void append_ground_ribbon(std::vector<WorldVertex>& out, const std::vector<FissurePoint>& line,
                          float width, const Color4& centre_colour, const Color4& edge_colour) {
  const std::size_t n = line.size();
  // A single point has no direction, and the taper below would divide by zero.
  if (n < 2) return;
  std::vector<WorldVertex> side_a(n), centre(n), side_b(n);
  const float last = static_cast<float>(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its predecessor to its successor; at the ends the missing
    // neighbour is replaced by the point itself.
    const FissurePoint& from = line[i == 0 ? 0 : i - 1];
    const FissurePoint& to = line[std::min(i + 1, n - 1)];
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // The lower bound prevents a division by zero where neighbours coincide; the offset then comes
    // out as zero and the strip pinches there.
    const float length = std::max(std::hypot(dx, dy), 0.0001f);
    // With width 2 and five points, the half width is 1 at the start, 0.5 to the power 0.85, about
    // 0.55, at the middle point, and 0 at the tip.
    const float half = width * 0.5f * std::pow(1.0f - static_cast<float>(i) / last, 0.85f);
    const float nx = -dy * half / length;
    const float ny = dx * half / length;
    const FissurePoint& p = line[i];
    const float ax = p.x + nx, ay = p.y + ny;
    const float bx = p.x - nx, by = p.y - ny;
    side_a[i] = world_vertex(ax, ay, fissure_ground_height(ax, ay) + 0.4f, 0, 0, edge_colour);
    centre[i] = world_vertex(p.x, p.y, fissure_ground_height(p.x, p.y) + 0.4f, 0, 0, centre_colour);
    side_b[i] = world_vertex(bx, by, fissure_ground_height(bx, by) + 0.4f, 0, 0, edge_colour);
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Repainting relies on this corner order. Written as triangles a b c and a c d, the first quad
    // has centre vertices at 2, 4 and 5, the second at 6, 7 and 9, which are the entries of
    // kRibbonCentres.
    append_quad_vertices(out, side_a[i], side_a[i + 1], centre[i + 1], centre[i]);
    append_quad_vertices(out, centre[i], centre[i + 1], side_b[i + 1], side_b[i]);
  }
}

// Keys of the jitter hashes are taken modulo 2^32 like the rest.
std::uint32_t key(std::int64_t v) { return static_cast<std::uint32_t>(v); }

// truncate(v) as a hash key; a value no int holds gives 0 rather than an
// undefined conversion.
std::int64_t truncated(float v) {
  if (!std::isfinite(v) || std::fabs(v) >= 2147483648.0f) return 0;
  return static_cast<std::int64_t>(v);
}

// kSun has length 1, so for a unit normal this is the cosine of the angle to the sun. It is
// negative for faces turned away, which the callers cut off at 0.
float dot_sun(float x, float y, float z) { return x * kSun[0] + y * kSun[1] + z * kSun[2]; }

struct Point3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// One build's batches, in the order they are kept and submitted.
enum LocalBatch { kOpening, kWalls, kPlainWalls, kShade, kSoil, kGlow, kDecals, kLocalBatches };
// The counts are indexed by LocalBatch, so a new batch needs a new slot there as well.
static_assert(std::tuple_size_v<decltype(FissureMeshShape::counts)> == kLocalBatches);

}  // namespace

namespace {

// The lava colour of the floor vertex of `column` and `wall`, `clock` being
// now / 180.
Color4 floor_colour(float clock, float glow, std::int32_t column, std::int32_t wall) {
  // The casts move the products into unsigned arithmetic, where they wrap instead of overflowing.
  const float noise = hash01(static_cast<std::uint32_t>(column) * 374761393u +
                             static_cast<std::uint32_t>(wall) * 668265263u - 83182301u);
  // The sine keeps w between 0.4 and 1 times the glow. At glow 0 only the constant parts below
  // remain, a dark 25.5, 17.85, 22.95 before conversion.
  const float w =
      (0.3f * std::sin(clock + 0.9f * static_cast<float>(column) + 6.0f * noise) + 0.7f) * glow;
  return make_color((0.95f * w + 0.1f) * 255.0f, (0.38f * w + 0.07f) * 255.0f,
                    (0.08f * w + 0.09f) * 255.0f, 1.0f);
}

}  // namespace

// Takes its position from the lowest grid row of the given column and wall, so the floor joins the
// walls without a gap. `walls` must point to two grids stored column by column. Arguments outside
// the grid leave the position at its default but still give a coloured vertex.
WorldVertex fissure_floor_vertex(const std::vector<WorldVertex>* walls, std::int32_t steps,
                                 float glow, std::uint32_t now, std::int32_t column,
                                 std::int32_t wall) {
  WorldVertex v;
  if (walls != nullptr && steps >= 0 && column >= 0 && (wall == 0 || wall == 1)) {
    const std::vector<WorldVertex>& grid = walls[wall];
    // Each column holds steps + 1 vertices with the bottom one last: for 4 steps, column 2 ends at
    // 2 * 5 + 4 = 14.
    const std::int64_t index =
        static_cast<std::int64_t>(column) * (static_cast<std::int64_t>(steps) + 1) + steps;
    if (static_cast<std::uint64_t>(index) < grid.size()) {
      const WorldVertex& bottom = grid[static_cast<std::size_t>(index)];
      v.x = bottom.x;
      v.y = bottom.y;
      v.z = bottom.z;
    }
  }
  // Texture coordinates come from the world position, one texture unit per 40 world units, so
  // neighbouring floor quads match up.
  v.u = v.x / 40.0f;
  v.v = v.y / 40.0f;
  const Color4 c = floor_colour(static_cast<float>(now) / 180.0f, glow, column, wall);
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
  return v;
}

namespace {

// The vertices of one quad of append_quad_vertices written at `at`.
void put_quad(WorldVertex* at, const WorldVertex& a, const WorldVertex& b, const WorldVertex& c,
              const WorldVertex& d) {
  // Two triangles, a b c and a c d, sharing the diagonal from a to c. put_quad_colours must follow
  // the same pattern.
  at[0] = a;
  at[1] = b;
  at[2] = c;
  at[3] = a;
  at[4] = c;
  at[5] = d;
}

// Where in each twelve vertices of append_ground_ribbon's two quads per
// segment the centre line's vertices are.
constexpr std::array<std::size_t, 6> kRibbonCentres{2, 4, 5, 6, 7, 9};

// A vertex's colour bytes, the rest of it left as it is.
inline void set_colour(WorldVertex& v, const Color4& c) {
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
}

// The colours of one quad of put_quad, written at `at` over a quad with the
// same corners.
void put_quad_colours(WorldVertex* at, const Color4& a, const Color4& b, const Color4& c,
                      const Color4& d) {
  set_colour(at[0], a);
  set_colour(at[1], b);
  set_colour(at[2], c);
  set_colour(at[3], a);
  set_colour(at[4], c);
  set_colour(at[5], d);
}

// The shade quads go where the last paint left its own, appended only past
// them; `used` counts what this paint wrote.
void put_shade_quad(std::vector<WorldVertex>& out, std::size_t& used, const WorldVertex& a,
                    const WorldVertex& b, const WorldVertex& c, const WorldVertex& d) {
  // With 30 old vertices, the first five quads overwrite them and the sixth is appended. Cutting
  // back to `used` first drops a remainder too short for a quad, so the appended one starts
  // exactly there.
  if (used + 6 <= out.size()) {
    put_quad(out.data() + used, a, b, c, d);
  } else {
    out.resize(used);
    append_quad_vertices(out, a, b, c, d);
  }
  used += 6;
}

// Sections 5 and 6 of a build: the wall quads with their shade and glow and
// the lava floor, from the shape's grids. Walls and glow are written over
// the front of their batches, which hold room for them, so the stones after
// the walls and the cracks after the glow stay; the shade batch is written
// from its start. With `colours_only` the walls and glow still hold the
// quads of the last paint of this shape, whose corners did not move: only
// their colours are written.
void paint_walls(FissureMeshShape& shape, const std::vector<float>& widths, std::size_t n,
                 std::int32_t steps, float glow, std::uint32_t now, bool colours_only,
                 std::vector<WorldVertex>& walls_out, std::vector<WorldVertex>& shade_out,
                 std::vector<WorldVertex>& glow_out) {
  // Row 0 is the rim and row `steps` the bottom.
  const std::size_t rows = static_cast<std::size_t>(steps) + 1;
  const bool lit = glow > 0.0f;
  for (std::size_t wall = 0; wall < 2; ++wall) {
    std::vector<WorldVertex>& grid = shape.grids[wall];
    for (std::size_t k = 0; k < grid.size(); ++k) {
      // The shape's flat arrays hold wall 0 in full, then wall 1, while each grid holds just its
      // own wall.
      const std::size_t t = wall * n * rows + k;
      // Only this heat term carries the glow; at glow 0 the colour is purely the stored daylight
      // part.
      const float hot = shape.hot_base[t] * glow * 1.4f * shape.hot_noise[t];
      const float lit_part = shape.lit_part[t];
      const Color4 c =
          make_color((hot + 0.98f * lit_part) * 255.0f, (0.45f * hot + 0.9f * lit_part) * 255.0f,
                     (0.14f * hot + 0.82f * lit_part) * 255.0f, 1.0f);
      // The grids must be recoloured before the loops below, since the wall quads take their
      // colours from them.
      set_colour(grid[k], c);
    }
  }
  // The glow lifts the shade: at glow 1 its alpha falls to 0.6 of the stored value.
  const float dim = 1.0f - 0.4f * glow;
  // Both pointers run through storage the caller has already sized to painted_walls vertices;
  // nothing here grows it. Without glow, lit_out is not written through, so that batch may be
  // empty.
  WorldVertex* walls = walls_out.data();
  WorldVertex* lit_out = glow_out.data();
  std::size_t shaded = 0;
  const auto colour_of = [](const WorldVertex& v) { return Color4{v.r, v.g, v.b, v.a}; };
  for (const std::vector<WorldVertex>& grid : shape.grids) {
    for (std::size_t i = 1; i < n; ++i) {
      const std::size_t a = (i - 1) * rows;
      const std::size_t c = i * rows;
      for (std::size_t j = 0; j + 1 < rows; ++j) {
        const WorldVertex& a0 = grid[a + j];
        const WorldVertex& c0 = grid[c + j];
        const WorldVertex& c1 = grid[c + j + 1];
        const WorldVertex& a1 = grid[a + j + 1];
        if (colours_only) {
          put_quad_colours(walls, colour_of(a0), colour_of(c0), colour_of(c1), colour_of(a1));
        } else {
          put_quad(walls, a0, c0, c1, a1);
        }
        walls += 6;
        const Color4 s0 = make_color(46.0f, 32.0f, 70.0f, shape.shade_base[a + j] * dim);
        const Color4 s1 = make_color(46.0f, 32.0f, 70.0f, shape.shade_base[a + j + 1] * dim);
        // Quads without alpha in either row are left out, and the glow moves that boundary. The
        // number of shade quads can therefore change between paints, which is why they are written
        // with their positions even when only colours change elsewhere.
        if (s0.a != 0 || s1.a != 0) {
          put_shade_quad(shade_out, shaded, recoloured(a0, s0), recoloured(c0, s0), recoloured(c1, s1),
                         recoloured(a1, s1));
        }
        if (lit) {
          const Color4 g0 = make_color(255.0f, 110.0f, 30.0f, shape.glow_base[a + j] * glow);
          const Color4 g1 = make_color(255.0f, 110.0f, 30.0f, shape.glow_base[a + j + 1] * glow);
          if (colours_only) {
            put_quad_colours(lit_out, g0, g0, g1, g1);
          } else {
            put_quad(lit_out, recoloured(a0, g0), recoloured(c0, g0), recoloured(c1, g1),
                     recoloured(a1, g1));
          }
          lit_out += 6;
        }
      }
    }
  }
  // Cuts off shade quads left from an earlier paint that wrote more of them.
  shade_out.resize(shaded);

  // The floor's vertices, each shared by two quads, worked out once; only
  // their colours when the corners stay.
  static std::vector<WorldVertex> floor;
  static std::vector<Color4> floor_colours;
  if (colours_only) {
    floor_colours.resize(2 * n);
    const float clock = static_cast<float>(now) / 180.0f;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::int32_t wall = 0; wall < 2; ++wall) {
        floor_colours[static_cast<std::size_t>(wall) * n + i] =
            floor_colour(clock, glow, static_cast<std::int32_t>(i), wall);
      }
    }
  } else {
    // Wall 0 fills the first n entries and wall 1 the next n, so floor[i] and floor[n + i] face
    // each other across the fissure.
    floor.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::int32_t wall = 0; wall < 2; ++wall) {
        floor[static_cast<std::size_t>(wall) * n + i] = fissure_floor_vertex(
            shape.grids.data(), steps, glow, now, static_cast<std::int32_t>(i), wall);
      }
    }
  }
  const std::size_t bottom = rows - 1;
  // The floor quads follow directly behind the quads of both walls, in the walls batch and, when
  // lit, in the glow batch too.
  for (std::size_t i = 1; i < n; ++i) {
    if (colours_only) {
      put_quad_colours(walls, floor_colours[i - 1], floor_colours[i], floor_colours[n + i],
                       floor_colours[n + i - 1]);
    } else {
      put_quad(walls, floor[i - 1], floor[i], floor[n + i], floor[n + i - 1]);
    }
    walls += 6;
    if (lit) {
      // Narrow columns glow less, as the alpha follows the column's width.
      const Color4 g0 = make_color(255.0f, 140.0f, 50.0f, 0.45f * glow * widths[i - 1]);
      const Color4 g1 = make_color(255.0f, 140.0f, 50.0f, 0.45f * glow * widths[i]);
      if (colours_only) {
        put_quad_colours(lit_out, g0, g1, g1, g0);
      } else {
        put_quad(lit_out, recoloured(shape.grids[0][(i - 1) * rows + bottom], g0),
                 recoloured(shape.grids[0][i * rows + bottom], g1),
                 recoloured(shape.grids[1][i * rows + bottom], g1),
                 recoloured(shape.grids[1][(i - 1) * rows + bottom], g0));
      }
      lit_out += 6;
    }
  }
}

// Vertices paint_walls writes at the front of the walls and glow batches.
std::size_t painted_walls(std::size_t n, std::int32_t steps) {
  // Two walls of (n - 1) * steps quads plus n - 1 floor quads, six vertices each: n = 3 and steps
  // = 4 give (16 + 2) * 6 = 108. This must match exactly what paint_walls writes, because it
  // writes through raw pointers.
  return n < 2 ? 0 : (2 * (n - 1) * static_cast<std::size_t>(steps) + (n - 1)) * 6;
}

// The batches with vertices, each under a new serial.
void keep_batches(std::array<WorldBatch, kLocalBatches>& local, std::vector<WorldBatch>& kept) {
  for (WorldBatch& batch : local) {
    // An empty batch is not kept. The next build finds nothing to take over for it and sees 0
    // vertices, which agrees with its noted count of 0.
    if (batch.vertices.empty()) continue;
    batch.content_id = next_batch_serial();
    kept.push_back(std::move(batch));
  }
}

// Compares everything that fixes corners or the colours a repaint leaves alone. Floats are
// compared exactly, so the slightest change means a full build. The amount of glow is left out
// because repainting handles it; only `lit` counts, as it decides whether the glow quads exist.
// Alpha counts because it is mixed into the soil colours.
bool same_shape(const FissureMeshShape& shape, const FissureRecord& fissure, float open,
                float growth, float alpha, bool lit, bool masked, std::int32_t steps,
                const void* rock, const FireAtlas& atlas) {
  const TexRect& r = atlas.frame5;
  return shape.valid && shape.x == fissure.x && shape.y == fissure.y &&
         shape.depth == fissure.depth && shape.open == open && shape.growth == growth &&
         shape.alpha == alpha && shape.lit == lit && shape.masked == masked &&
         shape.steps == steps && shape.rock == rock && shape.atlas == atlas.texture &&
         shape.glow_rect == std::array<float, 4>{r.u, r.v, r.w, r.h};
}

}  // namespace

void build_fissure_mesh_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                           float open, float glow, float growth) {
  build_fissure_mesh_3d(fissure, state, now, open, glow, growth, fire_atlas());
}

// Refills mesh_batches by one of two ways: a repaint that changes colours only and returns early,
// or a full build in numbered sections. The sections must keep their order, since later ones
// append behind earlier ones and the height queries are replayed in sequence.
void build_fissure_mesh_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                           float open, float glow, float growth, const FireAtlas& atlas) {
  const WorldFx3d& services = world_fx_3d();
  // An unset service counts as a no. Masking changes the kind of the opening and wall batches, and
  // the colour and lift of the opening.
  const bool masked = (services.has_abyss && services.has_abyss()) ||
                      (services.ground_is_mesh && services.ground_is_mesh());
  // The shortest list sets the number of columns, so one index is valid in all four: sizes 12, 12,
  // 11, 12 give 11.
  const std::size_t n = std::min(
      {fissure.upper.size(), fissure.lower.size(), fissure.centre.size(), fissure.widths.size()});
  // A grid needs at least one step below the rim.
  const std::int32_t steps = std::max(fissure.depth_steps, 1);
  const float depth = open * fissure.depth;
  const float alpha = state.alpha;
  const bool lit = glow > 0.0f;
  const sf::Texture* rock = storm_rock_texture();
  const std::size_t rows = static_cast<std::size_t>(steps) + 1;
  FissureMeshShape& shape = fissure.mesh_shape;

  // Storage of the last build with the same key and texture. The list's
  // own room stays with the fissure; main thread only.
  static std::vector<WorldBatch> previous;
  // The swap hands the old batches to `previous` and leaves the fissure an empty list, which
  // keep_batches fills again on either way out.
  previous.clear();
  previous.swap(fissure.mesh_batches);
  std::array<WorldBatch, kLocalBatches> local;
  // The entries follow the order of LocalBatch. Some pairs share a kind and differ only in their
  // texture.
  const std::array<std::pair<std::uint8_t, const sf::Texture*>, kLocalBatches> kinds{{
      {masked ? std::uint8_t{5} : std::uint8_t{0}, nullptr},
      {masked ? std::uint8_t{6} : std::uint8_t{1}, rock},
      {masked ? std::uint8_t{6} : std::uint8_t{1}, nullptr},
      {2, nullptr},
      {3, nullptr},
      {4, nullptr},
      {4, atlas.texture},
  }};
  for (std::size_t b = 0; b < local.size(); ++b) {
    local[b].kind = kinds[b].first;
    local[b].texture = kinds[b].second;
    // Without a rock texture this entry has the same kind and texture as kPlainWalls and would
    // take the storage meant for it. The next line does the same for decals and the glow batch.
    if (b == kWalls && rock == nullptr) continue;
    if (b == kDecals && atlas.texture == nullptr) continue;
    for (WorldBatch& old : previous) {
      // The capacity test passes over batches with no storage to give.
      if (old.kind == local[b].kind && old.texture == local[b].texture &&
          old.vertices.capacity() > 0) {
        local[b].vertices = std::move(old.vertices);
        break;
      }
    }
  }
  // The walls and, behind them, the stones go to the textured batch if there is a rock texture,
  // else to the plain one.
  std::vector<WorldVertex>& walls_out =
      rock != nullptr ? local[kWalls].vertices : local[kPlainWalls].vertices;

  // Only the glow or the clock moved since a build that is still all here:
  // the opening, soil and stones stay as they are, the rest is repainted.
  bool repaint = same_shape(shape, fissure, open, growth, alpha, lit, masked, steps, rock, atlas) &&
                 shape.grids[0].size() == n * rows && shape.grids[1].size() == n * rows;
  // A repaint writes over existing vertices, so each batch must still have the size noted by the
  // last build. Shade is exempt because paint_walls can grow or shrink it.
  for (std::size_t b = 0; repaint && b < local.size(); ++b) {
    repaint = b == kShade || local[b].vertices.size() == shape.counts[b];
  }
  if (repaint) {
    paint_walls(shape, fissure.widths, n, steps, glow, now, true, walls_out,
                local[kShade].vertices, local[kGlow].vertices);
    std::vector<WorldVertex>& glow_out = local[kGlow].vertices;
    if (lit) {
      const Color4 hot_centre = make_color(255.0f, 110.0f, 30.0f, 0.4f * glow);
      // The ribbons over the cracks start behind the glow of walls and floor, twelve vertices per
      // segment. Only their centre vertices depend on the glow; the edges have a fixed alpha of 0.
      for (std::size_t q = shape.crack_glow_at; q + 12 <= glow_out.size(); q += 12) {
        for (const std::size_t k : kRibbonCentres) {
          glow_out[q + k] = recoloured(glow_out[q + k], hot_centre);
        }
      }
    }
    const Color4 decal = make_color(255.0f, 130.0f, 45.0f, 0.16f * glow);
    for (WorldVertex& v : local[kDecals].vertices) v = recoloured(v, decal);
    shape.counts[kShade] = local[kShade].vertices.size();
    keep_batches(local, fissure.mesh_batches);
    return;
  }
  // Clearing keeps the capacity, so a rebuild of similar size needs few allocations or none.
  for (WorldBatch& batch : local) batch.vertices.clear();

  // 1. The height cache.
  HeightCache& cache = height_cache();
  // Puts the read position back to the start, whichever fissure was built before.
  cache = HeightCache{};
  cache.heights = &fissure.height_cache;
  // `open` moves the points, `growth` sets how many crack points are asked for, and `lit` adds the
  // queries of the glowing ribbons. A change in one of them would break the match with the
  // recorded sequence, while a change of alpha alone can replay it.
  if (fissure.height_key_open == open && fissure.height_key_growth == growth &&
      fissure.height_key_lit == lit) {
    cache.replay = true;
  } else {
    fissure.height_cache.clear();
    fissure.height_key_open = open;
    fissure.height_key_growth = growth;
    fissure.height_key_lit = lit;
  }

  // 2. The edges in 3D.
  std::vector<Point3> upper(n), lower(n), centre(n);
  // The outline is stored relative to the fissure's position and scaled by the opening: at open
  // 0.5 a point 10 units away lies 5 units away.
  const auto place = [&](const FissurePoint& p) {
    const float x = open * p.x + fissure.x;
    const float y = open * p.y + fissure.y;
    return Point3{x, y, fissure_ground_height(x, y)};
  };
  for (std::size_t i = 0; i < n; ++i) {
    upper[i] = place(fissure.upper[i]);
    lower[i] = place(fissure.lower[i]);
    centre[i] = place(fissure.centre[i]);
  }

  // 3. The opening.
  {
    const Color4 c = masked ? Color4{0, 0, 0, 0} : Color4{16, 11, 22, 255};
    const float lift = masked ? 0.5f : 0.0f;
    const auto v = [&](const Point3& p) { return world_vertex(p.x, p.y, p.z + lift, 0, 0, c); };
    std::vector<WorldVertex>& out = local[kOpening].vertices;
    for (std::size_t i = 1; i < n; ++i) {
      const WorldVertex u0 = v(upper[i - 1]), u1 = v(upper[i]);
      const WorldVertex l0 = v(lower[i - 1]), l1 = v(lower[i]);
      // Two triangles, u0 u1 l1 and u0 l1 l0, span the gap between the edges for each pair of
      // columns.
      out.insert(out.end(), {u0, u1, l1, u0, l1, l0});
    }
  }

  // 4. The wall grids, column by column, with the parts of their colours
  // the glow leaves alone; and per column and row the shade and glow before
  // the glow moves them.
  shape.lit_part.resize(2 * n * rows);
  shape.hot_base.resize(2 * n * rows);
  shape.hot_noise.resize(2 * n * rows);
  for (int wall = 0; wall < 2; ++wall) {
    const std::vector<Point3>& edge = wall == 0 ? upper : lower;
    std::vector<WorldVertex>& grid = shape.grids[static_cast<std::size_t>(wall)];
    grid.resize(n * rows);
    // Length walked along the edge so far. It becomes the horizontal texture coordinate, so the
    // rock is not stretched where columns lie further apart.
    float arc = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
      const Point3& e = edge[i];
      if (i > 0) arc += std::hypot(e.x - edge[i - 1].x, e.y - edge[i - 1].y);
      // The wall's normal points horizontally towards the centre line with a slight upward tilt.
      // One normal serves the whole column.
      float nx = centre[i].x - e.x, ny = centre[i].y - e.y, nz = 0.35f;
      const float nl = std::max(std::sqrt(nx * nx + ny * ny + nz * nz), 0.00001f);
      nx /= nl;
      ny /= nl;
      nz /= nl;
      // At least 0.6 for a wall turned away from the sun, at most 1.15 for one facing it.
      const float light = 0.55f * std::max(0.0f, dot_sun(nx, ny, nz)) + 0.6f;
      // The depth follows the width, so the fissure becomes shallow where it is narrow.
      const float column_depth = depth * fissure.widths[i];
      for (std::int32_t j = 0; j < static_cast<std::int32_t>(rows); ++j) {
        const float b = static_cast<float>(j) / static_cast<float>(steps);
        // The rim row gets no jitter, so the top of the wall stays exactly on the edge that the
        // opening and the soil band share.
        const float jitter = j == 0 ? 0.0f
                                    : (hash01(key(static_cast<std::int64_t>(j) * 668265263 +
                                                  static_cast<std::int64_t>(i) * 749522786 +
                                                  static_cast<std::int64_t>(wall) * 374761393)) -
                                       0.5f) *
                                          0.1f;
        // The share of the way towards the centre line, which makes the walls lean inwards with
        // depth. Halfway down it is about 0.11 and at the bottom 0.2, each plus jitter. The clamp
        // keeps a vertex from passing outside the edge or reaching the centre.
        const float f = std::clamp(std::pow(b, 0.85f) * 0.2f + jitter, 0.0f, 0.95f);
        const float down = b * column_depth;
        const float rim = j == 0 ? 0.85f : 1.0f;
        const std::size_t k = i * rows + static_cast<std::size_t>(j);
        const std::size_t t = static_cast<std::size_t>(wall) * n * rows + k;
        // Daylight fades with depth, to about 37 percent after 35 units; the rim row is darkened a
        // little.
        shape.lit_part[t] = rim * light * std::exp(-down / 35.0f);
        // Heat is 1 at the bottom and fades upwards: in a column 100 deep the rim gets exp(-2),
        // about 0.14.
        shape.hot_base[t] = std::exp(-(column_depth - down) / 50.0f);
        // The wall is not part of this key, so both walls have the same heat pattern at equal
        // column and row.
        shape.hot_noise[t] = 0.4f * hash01(key(static_cast<std::int64_t>(j) * 668265263 +
                                                static_cast<std::int64_t>(i) * 374761393 +
                                                1719420071)) +
                             0.8f;
        // The colour is a placeholder that paint_walls overwrites before reading it.
        grid[k] = world_vertex(e.x + (centre[i].x - e.x) * f, e.y + (centre[i].y - e.y) * f,
                               e.z - down, arc / 40.0f, down / 40.0f, Color4{});
      }
    }
  }
  // These two depend on depth alone, so one set serves both walls.
  shape.shade_base.resize(n * rows);
  shape.glow_base.resize(n * rows);
  for (std::size_t i = 0; i < n; ++i) {
    const float column_depth = depth * fissure.widths[i];
    for (std::size_t j = 0; j < rows; ++j) {
      const float h = column_depth * static_cast<float>(j) / static_cast<float>(steps);
      // A smooth step from no shade at 21 units deep to 0.7 at 105. At 63 units s is 0.5, giving 2
      // * 0.25 * 0.7 = 0.35.
      const float s = std::clamp((h - 21.0f) / 84.0f, 0.0f, 1.0f);
      shape.shade_base[i * rows + j] = (3.0f - 2.0f * s) * s * s * 0.7f;
      shape.glow_base[i * rows + j] = std::exp(-(column_depth - h) / 50.0f) * 0.4f;
    }
  }

  // 5, 6. The wall quads with their shade and glow, and the lava floor.
  walls_out.resize(painted_walls(n, steps));
  local[kGlow].vertices.resize(lit ? painted_walls(n, steps) : 0);
  paint_walls(shape, fissure.widths, n, steps, glow, now, false, walls_out, local[kShade].vertices,
              local[kGlow].vertices);

  // 7. The scorched soil band and the rim line around the opening.
  if (n >= 2) {
    // The upper edge forwards and the lower edge backwards form one closed loop around the
    // opening.
    std::vector<Point3> ring;
    ring.reserve(2 * n);
    ring.insert(ring.end(), upper.begin(), upper.end());
    ring.insert(ring.end(), lower.rbegin(), lower.rend());
    const std::size_t m = ring.size();
    // Sums twice the signed area of the loop. Only the sign is used: it tells which way round the
    // loop runs.
    float area = 0.0f;
    for (std::size_t i = 0; i < m; ++i) {
      const Point3& p = ring[i];
      const Point3& q = ring[(i + 1) % m];
      area += p.x * q.y - q.x * p.y;
    }
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<FissurePoint> normals(m);
    for (std::size_t i = 0; i < m; ++i) {
      const Point3& next = ring[(i + 1) % m];
      const Point3& prev = ring[(i + m - 1) % m];
      const float tx = next.x - prev.x;
      const float ty = next.y - prev.y;
      const float tl = std::hypot(tx, ty);
      // Turns the direction between both neighbours by a right angle, with `side` making it point
      // out of the loop for either winding. Coinciding neighbours give no direction, so a fixed
      // normal stands in.
      normals[i] =
          tl > 0.0001f ? FissurePoint{side * ty / tl, -side * tx / tl} : FissurePoint{0.0f, -side};
    }
    // Adds a closed strip around the loop, from the inner colour at the edge to white at distance
    // `reach`. The inner side uses the edge's own height, the outer side asks the ground once per
    // point.
    const auto band = [&](const auto& reach, const auto& inner_colour) {
      std::vector<WorldVertex> inner(m), outer(m);
      for (std::size_t k = 0; k < m; ++k) {
        const float r = reach(k);
        const float ox = ring[k].x + normals[k].x * r;
        const float oy = ring[k].y + normals[k].y * r;
        outer[k] =
            world_vertex(ox, oy, fissure_ground_height(ox, oy) + 0.3f, 0, 0, Color4{255, 255, 255, 255});
        inner[k] = world_vertex(ring[k].x, ring[k].y, ring[k].z + 0.3f, 0, 0, inner_colour(k));
      }
      for (std::size_t i = 0; i < m; ++i) {
        const std::size_t j = (i + 1) % m;
        append_quad_vertices(local[kSoil].vertices, inner[i], inner[j], outer[j], outer[i]);
      }
    };
    // At full opening and scale 1 this is 18 units. Scales below 0.4 all count as 0.4, which gives
    // 7.2.
    const float r0 = std::max(2.0f * fissure.scale, 0.8f) * 9.0f * open;
    band(
        [&](std::size_t k) {
          return r0 *
                 (0.6f * hash01(key(static_cast<std::int64_t>(k) * 374761393 - 953640981)) + 0.7f);
        },
        [&](std::size_t k) {
          // At alpha 0 this is 255, the same white as the outer side, so the scorching fades in
          // with alpha. At alpha 1 and a hash of 0.5 it is 0.55 * 255, about 140.
          const float g =
              255.0f *
              (1.0f -
               (1.0f - 0.55f * (0.85f + 0.3f * hash01(key(static_cast<std::int64_t>(k) * 374761393 +
                                                          2004795789)))) *
                   alpha);
          return make_color(g, 0.97f * g, 0.93f * g, 1.0f);
        });
    const float rim_grey = 255.0f * (1.0f - 0.25f * alpha);
    const Color4 rim_colour = make_color(rim_grey, 0.97f * rim_grey, 0.93f * rim_grey, 1.0f);
    // A second, narrow strip of constant width over the first draws the rim line.
    band([](std::size_t) { return 1.6f; }, [&](std::size_t) { return rim_colour; });
  }

  // 8. The cracks, grown out to `growth`.
  shape.crack_glow_at = local[kGlow].vertices.size();
  {
    const float g = 255.0f * (1.0f - 0.2f * alpha);
    const Color4 dark = make_color(g, 0.97f * g, 0.93f * g, 1.0f);
    const Color4 white{255, 255, 255, 255};
    const Color4 hot_centre = make_color(255.0f, 110.0f, 30.0f, 0.4f * glow);
    const Color4 hot_edge{255, 110, 30, 0};
    std::vector<FissurePoint> line;
    for (const FissureCrack& crack : fissure.cracks) {
      const std::size_t count = crack.points.size();
      if (count < 2) continue;
      line.clear();
      for (std::size_t k = 0; k < count; ++k) {
        // With five points and growth 0.5 the points 0, 1 and 2 are kept. The ribbon tapers over
        // the points it is given, so a half-grown crack still ends in a tip.
        if (static_cast<float>(k) / static_cast<float>(count - 1) > growth) break;
        line.push_back(
            {open * crack.points[k].x + fissure.x, open * crack.points[k].y + fissure.y});
      }
      // The crack stays invisible until growth reaches its second point, at 0.25 for five points.
      if (line.size() < 2) continue;
      append_ground_ribbon(local[kSoil].vertices, line, 1.9f * crack.width, dark, white);
      if (lit) {
        append_ground_ribbon(local[kGlow].vertices, line, 0.45f * crack.width, hot_centre,
                             hot_edge);
      }
    }
  }

  // 9. The stones: four-sided pyramids on the ground.
  for (const FissureStone& stone : fissure.stones) {
    const float cx = open * stone.x + fissure.x;
    const float cy = open * stone.y + fissure.y;
    // Stones start at 0.6 of their size and reach full size at open 1.
    const float r = (0.4f * open + 0.6f) * stone.size;
    const float ground = fissure_ground_height(cx, cy);
    std::array<Point3, 4> base;
    for (int k = 0; k < 4; ++k) {
      // Corners sit a quarter turn apart, each shifted by a hash of the stone's own angle; the
      // reach below is varied by its size. A stone therefore keeps its shape from build to build.
      const float turn = stone.angle + static_cast<float>(k) * std::numbers::pi_v<float> * 0.5f +
                         0.6f * (hash01(key(static_cast<std::int64_t>(k) * 668265263 +
                                            truncated(100.0f * stone.angle) * 374761393)) -
                                 0.5f);
      const float reach =
          r * (0.75f + 0.5f * hash01(key(static_cast<std::int64_t>(k) * 668265263 +
                                         truncated(100.0f * stone.size) * 374761393)));
      base[static_cast<std::size_t>(k)] =
          Point3{cx + std::cos(turn) * reach, cy + std::sin(turn) * reach, ground + 0.15f * r};
    }
    const Point3 apex{cx + 0.15f * r, cy - 0.1f * r, ground + 0.75f * r * stone.tint};
    for (std::size_t k = 0; k < 4; ++k) {
      const Point3& p = base[k];
      const Point3& q = base[(k + 1) % 4];
      const float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
      const float vx = apex.x - p.x, vy = apex.y - p.y, vz = apex.z - p.z;
      float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      const float nl = std::max(std::sqrt(nx * nx + ny * ny + nz * nz), 0.00001f);
      nx /= nl;
      ny /= nl;
      nz /= nl;
      // Flips normals that point down, so the lighting does not depend on the winding of the
      // corners.
      if (nz < 0.0f) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
      }
      const float e = (0.6f * std::max(0.0f, dot_sun(nx, ny, nz)) + 0.7f) * stone.tint;
      const Color4 c = make_color(255.0f * e, 240.0f * e, 215.0f * e, 1.0f);
      // Three vertices per face, twelve per stone, with texture coordinates taken from the world
      // position.
      for (const Point3* corner : {&p, &q, &apex}) {
        walls_out.push_back(
            world_vertex(corner->x, corner->y, corner->z, corner->x / 30.0f, corner->y / 30.0f, c));
      }
    }
  }

  // 10. Soft glow on the ground along the opening.
  if (atlas.texture != nullptr && lit && n >= 1) {
    // Length and direction come from the two ends of the upper edge; the length still has to be
    // scaled by the opening.
    const float ex = fissure.upper[n - 1].x - fissure.upper[0].x;
    const float ey = fissure.upper[n - 1].y - fissure.upper[0].y;
    const float length = open * std::hypot(ex, ey);
    const float angle = std::atan2(ey, ex);
    const Color4 c = make_color(255.0f, 130.0f, 45.0f, 0.16f * glow);
    // Picks centre points at 30, 50 and 70 percent, rounded down: 12 columns give points 3, 5 and
    // 7. The quads are long enough to overlap into one streak.
    for (const float f : {0.3f, 0.5f, 0.7f}) {
      const Point3& p = centre[static_cast<std::size_t>(f * static_cast<float>(n - 1))];
      append_ground_quad(local[kDecals].vertices, p.x, p.y, 0.42f * length, 0.3f * length, angle,
                         atlas.frame5, c);
    }
  }

  // 11. Note what the build was for; keep what has vertices.
  shape.valid = true;
  shape.x = fissure.x;
  shape.y = fissure.y;
  shape.depth = fissure.depth;
  shape.open = open;
  shape.growth = growth;
  shape.alpha = alpha;
  shape.lit = lit;
  shape.masked = masked;
  shape.steps = steps;
  shape.rock = rock;
  shape.atlas = atlas.texture;
  shape.glow_rect = {atlas.frame5.u, atlas.frame5.v, atlas.frame5.w, atlas.frame5.h};
  // The counts must be taken before keep_batches moves the vertices away.
  for (std::size_t b = 0; b < local.size(); ++b) shape.counts[b] = local[b].vertices.size();
  keep_batches(local, fissure.mesh_batches);
  // Releases the fissure's height list, so later queries go straight to the ground.
  cache = HeightCache{};
}

void draw_fissure_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now) {
  draw_fissure_3d(fissure, state, now, fire_atlas());
}

void draw_fissure_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                     const FireAtlas& atlas) {
  // Fully faded in, the cube is exactly 0: no call for it.
  const float fade = 1.0f - std::clamp(state.alpha, 0.0f, 1.0f);
  // Opens fast and settles slowly: alpha 0.5 already gives 1 - 0.125 = 0.875.
  const float eased = 1.0f - (fade == 0.0f ? 0.0f : std::pow(fade, 3.0f));
  const float open = eased * state.open;
  // Written as a negation so that NaN returns here as well.
  if (!(open > 0.01f)) return;
  // Cracks start to grow at age 120 and are complete at 500; age 310 gives 0.5.
  const float growth = std::clamp((static_cast<float>(state.age) - 120.0f) / 380.0f, 0.0f, 1.0f);

  // The flicker lies in 0.7..1 for any finite position (NaN otherwise), so
  // the glow is above 0 exactly when the burn is: its sines are only taken
  // for a build.
  const bool lit = state.burn > 0.0f && std::isfinite(fissure.x);
  // The unsigned difference stays correct when the clock wraps around.
  const std::uint32_t since = now - fissure.mesh_ms;
  // A negative mesh_open means there is no usable build. A change of `lit` also rebuilds at once,
  // without waiting for the interval.
  bool rebuild = fissure.mesh_open < 0.0f || lit != fissure.mesh_lit;
  if (!rebuild) {
    // A simplified fissure waits until more than 49 clock units have passed, even while it opens
    // or grows. Others rebuild after more than 32, or as soon as opening or growth changes.
    rebuild = fissure.simplified
                  ? since > 49u
                  : (since > 32u || open != fissure.mesh_open || growth != fissure.mesh_growth);
  }
  if (rebuild) {
    // Never built, or told to build afresh: nothing to repaint from.
    if (fissure.mesh_open < 0.0f) fissure.mesh_shape.valid = false;
    const float t = static_cast<float>(now);
    const float glow =
        (std::sin(t / 55.0f + fissure.x) * 0.15f * std::sin(t / 23.0f) + 0.85f) * state.burn;
    build_fissure_mesh_3d(fissure, state, now, open, glow, growth, atlas);
    // Noted for the comparison in the next call.
    fissure.mesh_ms = now;
    fissure.mesh_open = open;
    fissure.mesh_growth = growth;
    fissure.mesh_lit = lit;
  }

  const WorldFx3d& services = world_fx_3d();
  if (!services.submit_batch) return;
  // The order is that of LocalBatch. Batches not rebuilt since the last draw go out again with the
  // same content_id.
  for (const WorldBatch& batch : fissure.mesh_batches) services.submit_batch(batch);

  if (atlas.texture == nullptr || fissure.particles.empty()) return;
  WorldBatch& fire = fissure.fire_batch;
  // Refreshed at most every 4 clock units; in between the same vertices are submitted under their
  // old serial.
  if (fire.content_id == 0 || now - fissure.fire_batch_ms >= 4u) {
    fissure.fire_batch_ms = now;
    fire.kind = 4;
    fire.texture = atlas.texture;
    fire.content_id = next_batch_serial();
    fire.vertices.clear();
    fire.vertices.reserve(fissure.particles.size() * 6);
    // One height under the fissure's centre serves all particles, and their own z is added to it.
    const float base = query_ground(fissure.x, fissure.y);
    const float a = state.alpha;
    const WorldFxCamera camera = world_fx_camera();
    for (const FireParticle& p : fissure.particles) {
      // Progress through life, capped at 1; a particle without a positive lifetime counts as
      // finished.
      const float life_t = p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f;
      const WorldPoint3 at{p.x, p.y, base + p.z};
      if (p.kind == FireParticle::kGlow) {
        // Grows from 0.8 to 1.2 times its base size, while the alpha rises from 0 to its peak at
        // half life and falls back to 0.
        const float half = (0.4f * life_t + 0.8f) * p.size * 41.5f;
        append_billboard(fire.vertices, camera, at, half, half, 0.0f, atlas.frame5,
                         make_color(255.0f, 255.0f, 255.0f,
                                    std::sin(std::numbers::pi_v<float> * life_t) * 0.42f * a));
      } else if (p.kind == FireParticle::kSpark) {
        // Fixed in size; the alpha flickers between 0.2 and 1 with the phase and fades out evenly
        // over the lifetime.
        append_billboard(fire.vertices, camera, at, 0.9f, 0.9f, 0.0f, atlas.spark,
            make_color(255.0f, 217.0f, 140.0f,
                       (0.4f * std::sin(2.0f * p.phase) + 0.6f) * (1.0f - life_t) * 0.9f * a));
      } else if (p.kind == FireParticle::kFlame) {
        const float d = flame_size_at(life_t) * p.size * 41.5f * 0.5f * 1.45f;
        // Runs through the 64 cells twice in a lifetime: start cell 10 at a quarter of its life
        // shows 10 + 32 = 42. Adding 64 before the second modulo brings a negative start cell into
        // range, so -5 becomes 59.
        const std::size_t cell = static_cast<std::size_t>(
            ((p.cell + static_cast<std::int32_t>(128.0f * life_t)) % 64 + 64) % 64);
        append_billboard(fire.vertices, camera, at, 0.62f * d, 1.75f * d, p.angle, atlas.flame_cells[cell],
            make_color(255.0f, (0.85f - 0.5f * life_t) * 255.0f, (0.5f - 0.45f * life_t) * 255.0f,
                       flame_alpha_at(life_t) * 0.9f * a));
      }
    }
  }
  services.submit_batch(fire);
}

}  // namespace qm::shared::effects
