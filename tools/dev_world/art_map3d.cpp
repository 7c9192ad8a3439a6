// The development world's 3D scenes, built in code: boxes, gable roofs and
// cones for the models, small painted pictures for the textures and masks,
// and relief bytes from smooth height functions, so each file stays small
// and repeats exactly for a seed.
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/art_map3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/amd_writer.h"
#include "tests/support/m3d_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_scene_parts.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

using namespace scene_parts;

// Water, lava and abyss masks span the map at this many pixels a tile.
constexpr int kMaskPixelsPerTile = 4;

// Texture flag bits.
constexpr std::uint8_t kLinearColour = 0x02;
// Instance kinds.
constexpr std::uint8_t kEmitterKind = 0;
constexpr std::uint8_t kPlainKind = 1;
constexpr std::uint8_t kOccluderKind = 2;
// The houses nearest the map's middle, where players arrive, hide what
// stands behind them; the others offer their windows to the fire effects.
constexpr std::size_t kOccludingHouses = 2;
// Mesh-group modes and flags.
constexpr std::uint8_t kUnderWaterMode = 1;
constexpr std::uint8_t kLavaWallMode = 7;
constexpr std::uint8_t kCastsShadows = 0x04;
constexpr std::uint8_t kReceivesShadows = 0x08;
constexpr std::uint8_t kWaterMeshMode = 5;
constexpr std::uint8_t kDrawnWithBackground = 0x10;

// The demo scene's relief: four steps a tile edge; the hill in centimetre
// steps of weight byte 0, gentle swells in byte 2.
constexpr int kDemoSubdiv = 4;
constexpr std::array<float, 3> kDemoGains{2.55f, 0.55f, 0.14f};
constexpr int kHillRadius = 6;
constexpr float kHillPeak = 2.2f;
constexpr float kWaterLevel = -0.1f;
constexpr float kPoolBed = -0.6f;
constexpr float kLavaLevel = 0.45f;
// Height-grid cells of half a tile: with four relief steps a tile every
// sample falls on a relief vertex, so the grid and the relief agree there.
constexpr int kGridCellsPerTile = 2;
constexpr std::uint16_t kNoSample = 65535;
// Grass grows this far (tiles) around the middle.
constexpr int kMeadowReach = 10;
// The paved square south of the city hall's gate: this many tiles to each
// side of the gate, this many rows from the first one past the gate's
// torches. It keeps clear of the middle, where players arrive and walk
// through the grass.
constexpr int kPavingHalfWidth = 3;
constexpr int kPavingFirstRow = 2;
constexpr int kPavingRows = 4;
// The quarry's relief reaches this far (tiles) around its middle.
constexpr int kQuarryReach = 7;
// Metres one repetition of the flagstones covers.
constexpr float kFlagstoneMetres = 1.6f;

// The chasm scene: every tile is relief, ground at the abyss level, so the
// band dug below it falls into the abyss and the plateau rises above it.
constexpr int kChasmSubdiv = 2;
constexpr std::array<float, 3> kChasmGains{10.2f, 0.55f, 0.14f};
constexpr float kAbyssLevel = 6.0f;
constexpr float kPlatformFactor = 1.25f;
constexpr int kChasmGroundByte = 150;  // 6 m: the abyss level
constexpr int kPlateauBytes = 25;      // 1 m above it
// The plateau the splat ground covers (tiles, inclusive): it holds the
// whole 8 x 8-tile block (4, 2), whose relief the splat ground hides.
constexpr int kPlateauX0 = 31, kPlateauY0 = 15, kPlateauX1 = 40, kPlateauY1 = 24;
constexpr float kSplatLift = 0.03f;
// The frost map's lake: its ice a little below the shore.
constexpr float kLakeIceLevel = -0.12f;
constexpr float kLakeBed = -0.5f;

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

float tile_noise(std::uint32_t salt, int x, int y) {
  return art_noise(salt, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}


// ---- Pictures ----


M3dBytes plaster_picture(Rgb8 wall, std::uint32_t seed) {
  Canvas c = speckled(kLayerPixels, kLayerPixels, wall, 0.12f, seed ^ 0x504C53u);
  // Timber framing: a beam along the top and bottom and one upright.
  const Rgb8 beam = scaled(blended(wall, Rgb8{96, 64, 40}, 0.8f), 0.8f);
  c.fill_rect(0, 0, kLayerPixels, 3, beam);
  c.fill_rect(0, kLayerPixels - 3, kLayerPixels, 3, beam);
  c.fill_rect(0, 0, 3, kLayerPixels, beam);
  return encode_png(c);
}

M3dBytes shingle_picture(Rgb8 roof, std::uint32_t seed) {
  Canvas c = speckled(kLayerPixels, kLayerPixels, roof, 0.15f, seed ^ 0x53484Eu);
  for (int y = 0; y < kLayerPixels; y += 8) {
    c.fill_rect(0, y, kLayerPixels, 1, scaled(roof, 0.7f));
    const int shift = (y / 8) % 2 == 0 ? 0 : 4;
    for (int x = shift; x < kLayerPixels; x += 8) c.fill_rect(x, y, 1, 8, scaled(roof, 0.8f));
  }
  return encode_png(c);
}


M3dBytes leaf_picture(Rgb8 canopy, std::uint32_t seed) {
  return encode_png(speckled(kLayerPixels, kLayerPixels, canopy, 0.45f, seed ^ 0x4C4541u));
}


// Pale, warm flagstones of uneven widths with dark joints, 64 pixels a
// repetition so the stones keep their shape at the view's distance.
Canvas flagstone_picture(std::uint32_t seed) {
  constexpr int kSide = 2 * kLayerPixels;
  const Rgb8 stone{206, 192, 170};
  const Rgb8 joint{92, 84, 74};
  Canvas c = speckled(kSide, kSide, stone, 0.16f, seed ^ 0x464C47u);
  for (int row = 0; row < 4; ++row) {
    const int y = row * kSide / 4;
    c.fill_rect(0, y, kSide, 2, joint);
    int x = row % 2 == 0 ? 0 : 9;
    while (x < kSide) {
      c.fill_rect(x, y, 2, kSide / 4, joint);
      x += 14 + static_cast<int>(12.0f * art_noise(seed, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(x)));
    }
  }
  return c;
}

// Gentle ripples as a tangent-space normal map (flat is 128, 128, 255).
M3dBytes wave_picture() {
  Canvas c(kLayerPixels, kLayerPixels);
  for (int y = 0; y < kLayerPixels; ++y) {
    for (int x = 0; x < kLayerPixels; ++x) {
      const float a = 2.0f * kPi * static_cast<float>(x) / kLayerPixels;
      const float b = 2.0f * kPi * static_cast<float>(y) / kLayerPixels;
      const V3 n = normalised({0.25f * std::cos(a + std::sin(b)), 0.25f * std::cos(b * 2.0f), 1.0f});
      c.set(x, y, Rgb8{byte_of(127.5f + 127.5f * n.x), byte_of(127.5f + 127.5f * n.y), byte_of(127.5f + 127.5f * n.z)});
    }
  }
  return encode_png(c);
}

// Blades on a clear ground; `flowers` dots some tips.
M3dBytes grass_picture(Rgb8 green, bool flowers, std::uint32_t seed) {
  Canvas c(kLayerPixels, 2 * kLayerPixels);
  const int blades = 6;
  for (int i = 0; i < blades; ++i) {
    const float x = 3.0f + i * 5.0f + 2.0f * art_noise(seed, static_cast<std::uint32_t>(i), 0x424C41u);
    const float lean = 6.0f * (art_noise(seed, static_cast<std::uint32_t>(i), 0x4C4541u) - 0.5f);
    const float top = 4.0f + 14.0f * art_noise(seed, static_cast<std::uint32_t>(i), 0x544F50u);
    const Rgb8 shade = scaled(green, 0.8f + 0.4f * art_noise(seed, static_cast<std::uint32_t>(i), 0x534844u));
    c.fill_polygon({{x - 2.0f, 64.0f}, {x + 2.0f, 64.0f}, {x + lean, top}}, shade);
    if (flowers && i % 2 == 0) c.fill_ellipse(x + lean, top + 1.0f, 2.0f, 2.0f, Rgb8{230, 200, 80});
  }
  return encode_png(c);
}



// A picture over the whole map, kMaskPixelsPerTile pixels a tile, black but
// for `tiles` (grown by `grow` pixels), which take `colour`.
Canvas tile_mask(int width, int height, const std::vector<Tile>& tiles, Rgb8 colour, int grow) {
  Canvas c(width * kMaskPixelsPerTile, height * kMaskPixelsPerTile);
  c.fill_rect(0, 0, c.width(), c.height(), Rgb8{0, 0, 0});
  for (const Tile& t : tiles) {
    c.fill_rect(t.x * kMaskPixelsPerTile - grow, t.y * kMaskPixelsPerTile - grow, kMaskPixelsPerTile + 2 * grow,
                kMaskPixelsPerTile + 2 * grow, colour);
  }
  return c;
}

// ---- Models ----





struct ModelTextures {
  std::int32_t wall = -1;
  std::int32_t roof = -1;
  std::int32_t wood = -1;
  std::int32_t leaves = -1;
  std::int32_t rock = -1;
};

ModelTextures add_model_textures(M3dFile& file, std::uint32_t seed, Rgb8 canopy) {
  const std::string building = "objects/objects1";
  ModelTextures t;
  t.wall = add_texture(file, plaster_picture(archive_colour(building, seed), seed));
  t.roof = add_texture(file, shingle_picture(building_roof_colour(building, seed), seed));
  t.wood = add_texture(file, wood_picture(seed));
  t.leaves = add_texture(file, leaf_picture(canopy, seed));
  t.rock = add_texture(file, rock_picture(Rgb8{118, 112, 104}, seed));
  return t;
}

// A house of each building frame and its roofless twin, which the client
// draws while roofs are hidden around the player.
struct HouseModels {
  std::array<std::uint32_t, kBuildingVariants> full{};
  std::array<std::uint32_t, kBuildingVariants> open{};
};

HouseModels add_house_models(M3dFile& file, const ModelTextures& t) {
  HouseModels out;
  for (int frame = 0; frame < kBuildingVariants; ++frame) {
    const BuildingFootprint fp = building_footprint(frame);
    const float hw = (fp.left + fp.right + 1) * kTileMetres * 0.5f - 0.05f;
    const float hd = (fp.depth + 1) * kTileMetres * 0.5f - 0.05f;
    const float wall_height = frame == 0 ? 1.0f : 0.85f;
    const float rise = frame == 0 ? 0.75f : 0.6f;
    MeshBuilder walls;
    walls.box({-hw, 0, -hd}, {hw, wall_height, hd});
    MeshBuilder door;
    door.box({-0.15f, 0, hd}, {0.15f, 0.55f, hd + 0.03f});
    MeshBuilder roof;
    roof.gable_roof(hw, hd, wall_height, rise, 0.08f);
    const std::uint32_t walls_mesh = add_mesh(file, walls.take());
    const std::uint32_t door_mesh = add_mesh(file, door.take());
    const std::uint32_t roof_mesh = add_mesh(file, roof.take());
    const std::string name = frame == 0 ? "house" : "hut";
    out.full[static_cast<std::size_t>(frame)] =
        add_model(file, name, 2 * hw + 0.16f, 2 * hd + 0.16f, wall_height + rise,
                  {{walls_mesh, t.wall}, {door_mesh, t.wood}, {roof_mesh, t.roof}});
    out.open[static_cast<std::size_t>(frame)] = add_model(file, name + "_roofless", 2 * hw, 2 * hd, wall_height,
                                                          {{walls_mesh, t.wall}, {door_mesh, t.wood}});
  }
  return out;
}

// One tree model per 2D tree variant: a round crown, a tiered fir and a
// slim one, all on the same trunk.
std::array<std::uint32_t, kTreeVariants> add_tree_models(M3dFile& file, const ModelTextures& t) {
  MeshBuilder trunk;
  trunk.box({-0.06f, 0, -0.06f}, {0.06f, 0.6f, 0.06f});
  const std::uint32_t trunk_mesh = add_mesh(file, trunk.take());
  std::array<std::uint32_t, kTreeVariants> out{};
  for (int v = 0; v < kTreeVariants; ++v) {
    MeshBuilder crown;
    float top = 0.0f;
    float radius = 0.0f;
    if (v == 0) {
      crown.cone(0.55f, 1.25f, 0.45f, 7, 0.0f);
      crown.cone(0.55f, 0.3f, 0.45f, 7, 0.0f);
      top = 1.25f;
      radius = 0.45f;
    } else if (v == 1) {
      crown.cone(0.35f, 0.95f, 0.42f, 8, 0.0f);
      crown.cone(0.7f, 1.3f, 0.32f, 8, 0.3f);
      crown.cone(1.0f, 1.6f, 0.22f, 8, 0.6f);
      top = 1.6f;
      radius = 0.42f;
    } else {
      crown.cone(0.3f, 1.5f, 0.28f, 6, 0.0f);
      top = 1.5f;
      radius = 0.28f;
    }
    const std::uint32_t crown_mesh = add_mesh(file, crown.take());
    out[static_cast<std::size_t>(v)] = add_model(file, "tree_" + std::to_string(v), 2 * radius, 2 * radius, top,
                                                 {{trunk_mesh, t.wood}, {crown_mesh, t.leaves}});
  }
  return out;
}

std::uint32_t add_rock_model(M3dFile& file, const ModelTextures& t) {
  MeshBuilder rock;
  rock.cone(0.12f, 0.42f, 0.3f, 5, 0.2f);
  rock.cone(0.12f, -0.05f, 0.3f, 5, 0.2f);
  return add_model(file, "rock", 0.6f, 0.6f, 0.42f, {{add_mesh(file, rock.take()), t.rock}});
}

// The standing torch: a foot, a pole and an iron bowl of coals on top, the
// bowl's middle where the client's fire table sets the flame.
std::uint32_t add_torch_stand_model(M3dFile& file, std::uint32_t seed) {
  const std::int32_t iron = add_texture(file, encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{62, 58, 60}, 0.3f,
                                                                 seed ^ 0x49524Eu)));
  const std::int32_t coals = add_texture(file, encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{128, 46, 22}, 0.5f,
                                                                  seed ^ 0x434F4Cu)));
  const float rim = kTorchStandFireHeight;
  const float bowl_radius = 0.3f;
  MeshBuilder stand;
  stand.box({-0.18f, 0.0f, -0.18f}, {0.18f, 0.08f, 0.18f});
  stand.box({-0.035f, 0.08f, -0.035f}, {0.035f, rim - 0.3f, 0.035f});
  stand.cone(rim, rim - 0.35f, bowl_radius, 8, 0.0f);
  MeshBuilder embers;
  embers.cone(rim - 0.05f, rim + 0.03f, bowl_radius - 0.03f, 8, 0.0f);
  const auto shifted = [](M3dMesh mesh) {
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3) mesh.positions[i] += kTorchStandFireX;
    return mesh;
  };
  const float reach = 2.0f * (bowl_radius + kTorchStandFireX);
  return add_model(file, kTorchStandModel, reach, reach, rim + 0.03f,
                   {{add_mesh(file, shifted(stand.take())), iron}, {add_mesh(file, shifted(embers.take())), coals}});
}

// ---- Mesh groups for the walls of holes in the floor ----

bool has_tile(const std::vector<Tile>& tiles, int x, int y) {
  return std::find(tiles.begin(), tiles.end(), Tile{x, y}) != tiles.end();
}

// One identity-placed group: the inward-facing walls of the hole `tiles`
// from the ground down to `bottom`, and, when `floor` is set, a floor there.
qm::test::M3dMeshGroup hole_walls(const std::vector<Tile>& tiles, float bottom, bool floor) {
  qm::test::M3dMeshGroup g;
  const auto vertex = [&](V3 p, V3 n, float u, float v) {
    const auto i = static_cast<std::uint32_t>(g.positions.size() / 3);
    g.positions.insert(g.positions.end(), {p.x, p.y, p.z});
    g.normals.insert(g.normals.end(), {n.x, n.y, n.z});
    g.texcoords.insert(g.texcoords.end(), {u, v});
    return i;
  };
  const auto quad = [&](V3 a, V3 b, V3 c, V3 d, V3 n) {
    const std::uint32_t i = vertex(a, n, 0, 1);
    vertex(b, n, 1, 1);
    vertex(c, n, 1, 0);
    vertex(d, n, 0, 0);
    g.indices.insert(g.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  };
  const float h = kTileMetres * 0.5f;
  for (const Tile& t : tiles) {
    const float x0 = t.x * kTileMetres - h, x1 = t.x * kTileMetres + h;
    const float z0 = t.y * kTileMetres - h, z1 = t.y * kTileMetres + h;
    if (!has_tile(tiles, t.x, t.y - 1)) quad({x0, bottom, z0}, {x1, bottom, z0}, {x1, 0, z0}, {x0, 0, z0}, {0, 0, 1});
    if (!has_tile(tiles, t.x, t.y + 1)) quad({x1, bottom, z1}, {x0, bottom, z1}, {x0, 0, z1}, {x1, 0, z1}, {0, 0, -1});
    if (!has_tile(tiles, t.x - 1, t.y)) quad({x0, bottom, z1}, {x0, bottom, z0}, {x0, 0, z0}, {x0, 0, z1}, {1, 0, 0});
    if (!has_tile(tiles, t.x + 1, t.y)) quad({x1, bottom, z0}, {x1, bottom, z1}, {x1, 0, z1}, {x1, 0, z0}, {-1, 0, 0});
    if (floor) quad({x0, bottom, z1}, {x1, bottom, z1}, {x1, bottom, z0}, {x0, bottom, z0}, {0, 1, 0});
  }
  g.matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  g.flags = kDrawnWithBackground | kReceivesShadows;
  return g;
}

// ---- The demo scene ----

struct HouseSpot {
  Tile anchor;
  int frame = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the tiles it covers
};

std::vector<HouseSpot> demo_house_spots(std::uint32_t seed) {
  std::vector<HouseSpot> out;
  const std::int16_t building = demo_building_sprite();
  for (int y = 0; y < kDemoMapSize; ++y) {
    for (int x = 0; x < kDemoMapSize; ++x) {
      const DemoObject object = demo_tile_object(x, y, seed);
      if (object.sprite != building) continue;
      const BuildingFootprint fp = building_footprint(object.frame);
      out.push_back({{x, y}, object.frame, x - fp.left, y - fp.depth, x + fp.right, y});
    }
  }
  return out;
}

int house_distance(const HouseSpot& h, int x, int y) {
  return std::max({h.x0 - x, x - h.x1, h.y0 - y, y - h.y1, 0});
}

int nearest_house(const std::vector<HouseSpot>& houses, int x, int y) {
  int best = 1 << 20;
  for (const HouseSpot& h : houses) best = std::min(best, house_distance(h, x, y));
  return best;
}

bool near_any(const std::vector<Tile>& tiles, int x, int y, int reach) {
  for (const Tile& t : tiles) {
    if (chebyshev(t, Tile{x, y}) <= reach) return true;
  }
  return false;
}

// The tiles of a w x h patch at (x0, y0) with its corners rounded off.
std::vector<Tile> rounded_patch(int x0, int y0, int w, int h) {
  std::vector<Tile> out;
  const float cx = x0 + (w - 1) * 0.5f, cy = y0 + (h - 1) * 0.5f;
  const float rx = w * 0.5f, ry = h * 0.5f;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const float dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1.05f) out.push_back({x, y});
    }
  }
  return out;
}

// The nearest patch to the middle whose tiles and their ring are open
// ground, away from houses, the gate, the middle and `taken`.
std::vector<Tile> find_patch(std::uint32_t seed, const std::vector<HouseSpot>& houses, const std::vector<Tile>& taken,
                             int w, int h) {
  const int centre = kDemoMapSize / 2;
  const auto open = [&](int x, int y) {
    return x >= 2 && y >= 2 && x < kDemoMapSize - 2 && y < kDemoMapSize - 2 && demo_tile_object(x, y, seed).sprite == 0 &&
           !demo_tile_blocked(x, y, seed) && nearest_house(houses, x, y) >= 2 && chebyshev(Tile{x, y}, kDemoMapGate) > 1 &&
           !near_any(taken, x, y, 2);
  };
  std::vector<Tile> best;
  int best_distance = 1 << 20;
  for (int y0 = centre - 14; y0 <= centre + 14; ++y0) {
    for (int x0 = centre - 14; x0 <= centre + 14; ++x0) {
      const int dx = 2 * x0 + w - 1 - 2 * centre, dy = 2 * y0 + h - 1 - 2 * centre;
      const int distance = dx * dx + dy * dy;
      if (distance >= best_distance) continue;
      bool fits = true;
      for (int y = y0 - 1; y <= y0 + h && fits; ++y) {
        for (int x = x0 - 1; x <= x0 + w && fits; ++x) {
          fits = open(x, y) && chebyshev(Tile{x, y}, Tile{centre, centre}) >= 4;
        }
      }
      if (!fits) continue;
      best = rounded_patch(x0, y0, w, h);
      best_distance = distance;
    }
  }
  return best;
}

struct ReliefBytes {
  std::uint8_t b0 = 0;
  std::uint8_t b1 = 0;
  std::uint8_t b2 = 0;
  std::uint8_t mountain = 0;
};

// The hill at relief vertex (gx, gy), counted in steps of a quarter tile
// from the map's top-left corner.
ReliefBytes hill_bytes(const Demo3dLayout& layout, int gx, int gy) {
  const float fx = static_cast<float>(gx) / kDemoSubdiv - 0.5f;
  const float fy = static_cast<float>(gy) / kDemoSubdiv - 0.5f;
  const float d = std::hypot(fx - layout.hill_top.x, fy - layout.hill_top.y) / layout.hill_radius;
  if (d >= 1.0f) return {};
  const float shape = smooth(1.0f - d);
  const float swell = 0.5f + 0.5f * std::sin(fx * 1.7f) * std::cos(fy * 1.3f);
  return {byte_of(layout.hill_peak * shape / kDemoGains[0] * 255.0f), 0, byte_of(200.0f * shape * swell)};
}

float relief_height(const ReliefBytes& b, const std::array<float, 3>& gains, float mountain_gain = 0.0f) {
  return b.b1 / 255.0f * gains[1] + b.b0 / 255.0f * gains[0] + b.b2 / 255.0f * gains[2] +
         b.mountain / 255.0f * mountain_gain;
}


// The relief tiles of a height function and their weights, (S + 1)^2
// vertices a tile, rows along y.
// Each call appends its tiles; with `mountain` set, their mountain bytes
// go there in the same order.
template <typename BytesAt>
void set_relief(M3dFile& file, int subdiv, int x0, int y0, int x1, int y1, BytesAt bytes_at,
                M3dBytes* mountain = nullptr) {
  file.relief_subdiv = subdiv;
  for (int ty = y0; ty <= y1; ++ty) {
    for (int tx = x0; tx <= x1; ++tx) {
      M3dBytes weights;
      M3dBytes peaks;
      bool raised = false;
      for (int v = 0; v <= subdiv; ++v) {
        for (int u = 0; u <= subdiv; ++u) {
          const ReliefBytes b = bytes_at(tx * subdiv + u, ty * subdiv + v);
          raised = raised || b.b0 != 0 || b.b1 != 0 || b.b2 != 0 || b.mountain != 0;
          weights.insert(weights.end(), {b.b0, b.b1, b.b2});
          peaks.push_back(b.mountain);
        }
      }
      if (!raised) continue;
      file.relief_tiles.push_back({static_cast<std::uint16_t>(tx), static_cast<std::uint16_t>(ty)});
      file.relief_weights.insert(file.relief_weights.end(), weights.begin(), weights.end());
      if (mountain != nullptr) mountain->insert(mountain->end(), peaks.begin(), peaks.end());
    }
  }
}

// ---- The quarry ----

// The ledge and the mound at relief vertex (gx, gy): the ledge in weight
// byte 0 with a sheer rim, the mound in mountain bytes only.
ReliefBytes quarry_bytes(const Demo3dLayout& layout, int gx, int gy) {
  if (!layout.quarry) return {};
  const QuarryPlan plan = quarry_plan(*layout.quarry);
  const float fx = static_cast<float>(gx) / kDemoSubdiv - 0.5f;
  const float fy = static_cast<float>(gy) / kDemoSubdiv - 0.5f;
  ReliefBytes b;
  // Inside the ledge's tiles by a quarter tile: one relief step of rim.
  const float inside = std::min({fx - (plan.ledge_from.x - 0.5f), (plan.ledge_to.x + 0.5f) - fx,
                                 fy - (plan.ledge_from.y - 0.5f), (plan.ledge_to.y + 0.5f) - fy});
  if (inside > 0.2f) b.b0 = byte_of(kQuarryLedgeHeight / kDemoGains[0] * 255.0f);
  const float d = std::hypot(fx - plan.mound.x, fy - plan.mound.y) / kQuarryMoundRadius;
  if (d < 1.0f) b.mountain = byte_of(255.0f * smooth(1.0f - d));
  return b;
}

// The demo scene's whole relief: the hill, or the quarry's ledge and mound.
ReliefBytes demo_bytes(const Demo3dLayout& layout, int gx, int gy) {
  const ReliefBytes hill = hill_bytes(layout, gx, gy);
  return hill.b0 != 0 || hill.b2 != 0 ? hill : quarry_bytes(layout, gx, gy);
}

// The real-texture ground: the flagstones (material 0) where the first
// weight picture's red says, kMaskPixelsPerTile pixels a tile with a soft
// rim; the other four materials are weighted nowhere. The second weight
// picture's grey is the neutral tint.
qm::test::M3dFloorLayers paving_ground(const std::vector<Tile>& paving, std::uint32_t seed) {
  qm::test::M3dFloorLayers piso;
  // Palette, tint, sharpness, repetition breaking, contrast, brightness,
  // amount: the flagstones as painted, fully over the tile ground.
  piso.values = {0.0f, 0.0f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f};
  const Canvas stones = flagstone_picture(seed);
  for (std::size_t i = 0; i < piso.materials.size(); ++i) {
    qm::test::M3dFloorMaterial& m = piso.materials[i];
    m.scale = kFlagstoneMetres;
    m.gain = {1.0f, 1.0f, 1.0f};
    m.mean = {0.5f, 0.5f, 0.5f};
    m.image = encode_png(stones);
  }
  Canvas a(kDemoMapSize * kMaskPixelsPerTile, kDemoMapSize * kMaskPixelsPerTile);
  Canvas b(a.width(), a.height());
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      a.set(x, y, Rgb8{0, 0, 0}, 0);
      b.set(x, y, Rgb8{128, 128, 128}, 0);
    }
  }
  // Weights are read as data, so they are written as given, alpha 0
  // (the fourth material) included.
  const auto paint = [&a](int x0, int y0, int side, std::uint8_t red) {
    for (int y = y0; y < y0 + side; ++y) {
      for (int x = x0; x < x0 + side; ++x) {
        if (a.inside(x, y) && a.at(x, y).rgb.r < red) a.set(x, y, Rgb8{red, 0, 0}, 0);
      }
    }
  };
  for (const Tile& t : paving) {
    paint(t.x * kMaskPixelsPerTile - 1, t.y * kMaskPixelsPerTile - 1, kMaskPixelsPerTile + 2, 128);
    paint(t.x * kMaskPixelsPerTile, t.y * kMaskPixelsPerTile, kMaskPixelsPerTile, 255);
  }
  piso.weights = {encode_png(a), encode_png(b)};
  return piso;
}

// ---- The quarry's scene ----

bool on_deck(const Demo3dLayout& layout, int x, int y) {
  if (!layout.quarry) return false;
  const Tile d = quarry_plan(*layout.quarry).deck_from;
  return x >= d.x && x <= d.x + 1 && y >= d.y && y <= d.y + 1;
}

// A group of flat-shaded geometry from a model mesh, its normals as floats.
qm::test::M3dMeshGroup group_of(const M3dMesh& mesh) {
  qm::test::M3dMeshGroup g;
  g.positions = mesh.positions;
  for (const std::int8_t n : mesh.normals) g.normals.push_back(static_cast<float>(n) / 127.0f);
  g.texcoords = mesh.texcoords;
  g.indices = mesh.indices;
  return g;
}

std::array<float, 16> placed_at(float x, float up, float y, float scale, float yaw_degrees) {
  const float a = yaw_degrees * kPi / 180.0f;
  const float c = std::cos(a) * scale, s = std::sin(a) * scale;
  return {c, 0, -s, 0, 0, scale, 0, 0, s, 0, c, 0, x, up, y, 1};
}

// The light the block's light map bakes on it: a violet glow at its top
// fading toward its foot, rows top to bottom; no other light of the map
// has that colour.
M3dBytes glow_light_picture() {
  Canvas c(8, kLayerPixels);
  for (int y = 0; y < kLayerPixels; ++y) {
    const float t = static_cast<float>(y) / (kLayerPixels - 1);
    const Rgb8 top{214, 120, 255}, foot{120, 70, 150};
    for (int x = 0; x < 8; ++x) c.set(x, y, blended(top, foot, t));
  }
  return encode_png(c);
}

// The quarry's models, groups and fields; the chunks it needs after them.
std::vector<qm::test::M3dChunk> add_quarry(M3dFile& file, const Demo3dLayout& layout, const ModelTextures& textures,
                                           std::int32_t waves, M3dBytes& mountain_bytes, std::uint32_t seed) {
  const Tile m = *layout.quarry;
  const QuarryPlan plan = quarry_plan(m);
  set_relief(file, kDemoSubdiv, m.x - kQuarryReach, m.y - kQuarryReach, m.x + kQuarryReach, m.y + kQuarryReach,
             [&](int gx, int gy) { return quarry_bytes(layout, gx, gy); }, &mountain_bytes);

  // Mound and ledge in ochre stone, the ledge's rim by the rock-everywhere
  // flag (its weight bytes alone would leave it grass).
  qm::test::M3dMountain mountain;
  mountain.gain = kQuarryMoundPeak;
  mountain.texture = add_texture(file, encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{182, 104, 56}, 0.3f,
                                                           seed ^ 0x4F4352u)));
  mountain.texture_scale = 0.8f;
  mountain.tint = {1.0f, 1.0f, 1.0f};
  mountain.heights = mountain_bytes;

  // The light-mapped block: pale stone that its baked light turns violet.
  MeshBuilder block;
  block.box({-0.35f, 0.0f, -0.3f}, {0.35f, 0.75f, 0.3f});
  M3dMesh block_mesh = block.take();
  qm::test::M3dLightMapEntry light;
  for (std::size_t i = 1; i < block_mesh.positions.size(); i += 3) {
    light.uv.insert(light.uv.end(), {0.5f, 1.0f - block_mesh.positions[i] / 0.75f});
  }
  light.mesh = add_mesh(file, std::move(block_mesh));
  light.texture = add_texture(file, glow_light_picture(), kLinearColour);
  light.gain = 1.0f;
  const std::int32_t stone =
      add_texture(file, encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{216, 212, 204}, 0.08f, seed ^ 0x53544Eu)));
  const std::uint32_t block_model = add_model(file, "lit_block", 0.7f, 0.6f, 0.75f, {{light.mesh, stone}});
  place(file, block_model, kPlainKind, static_cast<float>(plan.lit_block.x), static_cast<float>(plan.lit_block.y),
        0.0f, 0.0f);

  // The spring: a basin in the floor's holes, lit from below the water
  // like the pool, and its water surface a little below the ground.
  const std::vector<Tile> spring_tiles{plan.spring_from, {plan.spring_from.x + 1, plan.spring_from.y}};
  qm::test::M3dMeshGroup basin = hole_walls(spring_tiles, -0.3f, true);
  basin.mode = kUnderWaterMode;
  basin.mode_param = 1.0f;
  basin.texture = textures.rock;
  file.mesh_groups.push_back(basin);
  qm::test::M3dMeshGroup spring;
  spring.mode = kWaterMeshMode;
  spring.texture = waves;
  {
    const float x0 = (plan.spring_from.x - 0.5f) * kTileMetres, x1 = (plan.spring_from.x + 1.5f) * kTileMetres;
    const float z0 = (plan.spring_from.y - 0.5f) * kTileMetres, z1 = (plan.spring_from.y + 0.5f) * kTileMetres;
    constexpr float kSurface = -0.06f;
    for (const auto& [x, z] : {std::pair{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}) {
      spring.positions.insert(spring.positions.end(), {x, kSurface, z});
      spring.normals.insert(spring.normals.end(), {0.0f, 1.0f, 0.0f});
      spring.texcoords.insert(spring.texcoords.end(), {x / 1.2f, z / 1.2f});
    }
    spring.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    spring.matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  }
  file.mesh_groups.push_back(spring);

  // The stairs: the hole's walls and a tread a step, down to the full depth
  // at the south end.
  std::vector<Tile> stairs_tiles;
  for (int i = 0; i < kQuarryStairsTiles; ++i) stairs_tiles.push_back({plan.stairs_top.x, plan.stairs_top.y + i});
  qm::test::M3dMeshGroup stairs = hole_walls(stairs_tiles, -kQuarryStairsDepth, false);
  stairs.texture = textures.rock;
  const float sx0 = (plan.stairs_top.x - 0.5f) * kTileMetres, sx1 = (plan.stairs_top.x + 0.5f) * kTileMetres;
  const float sy0 = (plan.stairs_top.y - 0.5f) * kTileMetres;
  const float sy1 = (plan.stairs_top.y + kQuarryStairsTiles - 0.5f) * kTileMetres;
  const float run = (sy1 - sy0) / kQuarryStairsSteps, rise = kQuarryStairsDepth / kQuarryStairsSteps;
  for (int k = 0; k < kQuarryStairsSteps; ++k) {
    const float ya = sy0 + k * run, yb = ya + run, h = -(k + 1) * rise;
    const auto base = static_cast<std::uint32_t>(stairs.positions.size() / 3);
    // Tread (up), then the riser above its north edge (facing south).
    const std::array<V3, 8> corners{V3{sx0, h, yb}, {sx1, h, yb}, {sx1, h, ya}, {sx0, h, ya},
                                    V3{sx0, h, ya}, {sx1, h, ya}, {sx1, h + rise, ya}, {sx0, h + rise, ya}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
      stairs.positions.insert(stairs.positions.end(), {corners[i].x, corners[i].y, corners[i].z});
      if (i < 4) {
        stairs.normals.insert(stairs.normals.end(), {0.0f, 1.0f, 0.0f});
      } else {
        stairs.normals.insert(stairs.normals.end(), {0.0f, 0.0f, 1.0f});
      }
      stairs.texcoords.insert(stairs.texcoords.end(), {corners[i].x / kTextureMetres, (corners[i].z + corners[i].y) / kTextureMetres});
    }
    for (const std::uint32_t q : {base, base + 4}) stairs.indices.insert(stairs.indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
  }
  file.mesh_groups.push_back(stairs);
  file.stairs_quad = {sx0, sy0, sx1, sy0, sx1, sy1, sx0, sy1};
  file.stairs_steps = kQuarryStairsSteps;
  file.stairs_depth = kQuarryStairsDepth;

  // The deck: planks over two by two tiles, its floor polygon at their top.
  const float dx0 = (plan.deck_from.x - 0.5f) * kTileMetres, dx1 = (plan.deck_from.x + 1.5f) * kTileMetres;
  const float dy0 = (plan.deck_from.y - 0.5f) * kTileMetres, dy1 = (plan.deck_from.y + 1.5f) * kTileMetres;
  MeshBuilder deck;
  deck.box({-kTileMetres + 0.02f, 0.0f, -kTileMetres + 0.02f}, {kTileMetres - 0.02f, kQuarryDeckLevel, kTileMetres - 0.02f});
  const std::uint32_t deck_model = add_model(file, "deck", 2 * kTileMetres, 2 * kTileMetres, kQuarryDeckLevel,
                                             {{add_mesh(file, deck.take()), textures.wood}});
  place(file, deck_model, kPlainKind, plan.deck_from.x + 0.5f, plan.deck_from.y + 0.5f, 0.0f, 0.0f);
  file.floor_polygons.push_back({{dx0, dy0, dx1, dy0, dx1, dy1, dx0, dy1}, kQuarryDeckLevel});

  // Boulders on the mound's flanks, in a group whose heights follow the
  // mountain gain when a map editor changes it.
  MeshBuilder boulder;
  boulder.cone(0.0f, 0.32f, 0.26f, 5, 0.4f);
  qm::test::M3dMeshGroup boulders = group_of(boulder.take());
  boulders.texture = mountain.texture;
  boulders.flags = kCastsShadows | kReceivesShadows;
  for (int i = 0; i < 4; ++i) {
    const float a = kPi * 0.5f * i + 0.6f;
    const float fx = plan.mound.x + 1.3f * std::cos(a), fy = plan.mound.y + 1.3f * std::sin(a);
    const float d = std::hypot(fx - plan.mound.x, fy - plan.mound.y) / kQuarryMoundRadius;
    const float up = kQuarryMoundPeak * smooth(1.0f - d) - 0.05f;
    boulders.matrices.push_back(placed_at(fx * kTileMetres, up, fy * kTileMetres, 0.8f + 0.1f * i, 70.0f * i));
  }
  const auto boulder_group = static_cast<std::uint32_t>(file.mesh_groups.size());
  file.mesh_groups.push_back(boulders);
  qm::test::M3dDetailKit kit;
  kit.groups = {boulder_group};

  // No 2D object stands on the rock; a 2D tree stands by the spring while
  // the view is 3D, on a tile the 2D map leaves bare.
  qm::test::M3dObjects2d objects;
  for (int y = m.y - kQuarryReach; y <= m.y + kQuarryReach; ++y) {
    for (int x = m.x - kQuarryReach; x <= m.x + kQuarryReach; ++x) {
      if (quarry_bytes(layout, x * kDemoSubdiv + kDemoSubdiv / 2, y * kDemoSubdiv + kDemoSubdiv / 2).mountain != 0 ||
          (x >= plan.ledge_from.x && x <= plan.ledge_to.x && y >= plan.ledge_from.y && y <= plan.ledge_to.y)) {
        objects.tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
      }
    }
  }
  objects.overrides.push_back({static_cast<std::uint16_t>(plan.shown_2d.x), static_cast<std::uint16_t>(plan.shown_2d.y),
                               static_cast<std::uint16_t>(demo_obstacle_sprite()), 0});

  return {mountain, qm::test::M3dRock{1}, qm::test::M3dLightMaps{{light}, {}}, objects, kit};
}

M3dFile demo_scene(std::uint32_t seed) {
  const Demo3dLayout layout = demo_3d_layout(seed);
  const std::vector<HouseSpot> houses = demo_house_spots(seed);
  M3dFile file;
  file.scale = kMap3dScale;
  file.width = kDemoMapSize;
  file.height = kDemoMapSize;

  const ModelTextures textures = add_model_textures(file, seed, archive_colour("objects/trees1", seed));
  const std::int32_t waves = add_texture(file, wave_picture(), kLinearColour);
  const Rgb8 sand{176, 156, 112};
  const std::int32_t bed =
      add_texture(file, encode_png(speckled(kLayerPixels, kLayerPixels, sand, 0.25f, seed ^ 0x534E44u)));
  const HouseModels house_models = add_house_models(file, textures);
  const std::array<std::uint32_t, kTreeVariants> trees = add_tree_models(file, textures);

  // Houses stand where the 2D map anchors them; trees where it has trees;
  // both tiles' 2D objects give way to the models.
  std::vector<int> from_middle;
  for (const HouseSpot& h : houses) from_middle.push_back(house_distance(h, kDemoMapSize / 2, kDemoMapSize / 2));
  std::vector<int> sorted = from_middle;
  std::sort(sorted.begin(), sorted.end());
  const int occluding_reach = sorted.empty() ? 0 : sorted[std::min(kOccludingHouses, sorted.size()) - 1];
  for (std::size_t i = 0; i < houses.size(); ++i) {
    const HouseSpot& h = houses[i];
    const BuildingFootprint fp = building_footprint(h.frame);
    place(file, house_models.full[static_cast<std::size_t>(h.frame)],
          from_middle[i] <= occluding_reach ? kOccluderKind : kEmitterKind,
          h.anchor.x + (fp.right - fp.left) * 0.5f, h.anchor.y - fp.depth * 0.5f, 0.0f, 0.0f);
  }
  const std::int16_t tree_sprite = demo_obstacle_sprite();
  for (int y = 0; y < kDemoMapSize; ++y) {
    for (int x = 0; x < kDemoMapSize; ++x) {
      const DemoObject object = demo_tile_object(x, y, seed);
      if (object.sprite == 0) continue;
      file.hidden_tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
      if (object.sprite != tree_sprite) continue;
      const auto cell = static_cast<std::uint32_t>(y * kDemoMapSize + x);
      const float yaw = 360.0f * art_noise(seed, cell, 0x594157u);
      const float size = 0.9f + 0.25f * art_noise(seed, cell, 0x53495Au);
      place(file, trees[static_cast<std::size_t>(object.frame % kTreeVariants)], kPlainKind, static_cast<float>(x),
            static_cast<float>(y), demo_3d_ground_height(layout, x, y), yaw, size);
    }
  }
  // Kind 2, as the light fixtures find their fire models.
  const std::uint32_t torch_stand = add_torch_stand_model(file, seed);
  for (const TorchStand& t : demo_torch_stands()) {
    const float ground = demo_3d_ground_height(layout, static_cast<int>(std::lround(t.x)), static_cast<int>(std::lround(t.y)));
    place(file, torch_stand, kOccluderKind, t.x, t.y, ground, 0.0f, kTorchStandScale);
  }
  qm::test::M3dRoofVariants roofs;
  for (int frame = 0; frame < kBuildingVariants; ++frame) {
    const auto f = static_cast<std::size_t>(frame);
    roofs.pairs.push_back({house_models.full[f], house_models.open[f]});
  }

  // The quarry's holes: its stairs' tiles, then its spring's.
  std::vector<Tile> quarry_holes;
  if (layout.quarry) {
    const QuarryPlan plan = quarry_plan(*layout.quarry);
    for (int i = 0; i < kQuarryStairsTiles; ++i) quarry_holes.push_back({plan.stairs_top.x, plan.stairs_top.y + i});
    quarry_holes.push_back(plan.spring_from);
    quarry_holes.push_back({plan.spring_from.x + 1, plan.spring_from.y});
  }

  // The floor: the 2D map's ground shades, sand around the pool, scorched
  // rock around the lava and holes for both and for the quarry's stairs.
  enum Layer : std::uint16_t { kSand = kGroundShades, kHole, kScorched };
  std::vector<Canvas> layers;
  for (int frame = 0; frame < kGroundShades; ++frame) {
    layers.push_back(ground_layer(ground_shade(kDemoGroundArchive, frame, seed), seed + static_cast<std::uint32_t>(frame)));
  }
  layers.push_back(ground_layer(sand, seed ^ 0x53414Eu));
  layers.push_back(Canvas(kLayerPixels, kLayerPixels));
  layers.push_back(ground_layer(Rgb8{70, 58, 50}, seed ^ 0x53434Fu));
  set_floor_atlas(file, layers, {false, false, false, false, false, true, false}, 4);
  file.cells.resize(static_cast<std::size_t>(kDemoMapSize) * kDemoMapSize);
  for (int y = 0; y < kDemoMapSize; ++y) {
    for (int x = 0; x < kDemoMapSize; ++x) {
      std::uint16_t cell = static_cast<std::uint16_t>(demo_ground_frame(x, y, seed));
      if (near_any(layout.pool, x, y, 1)) cell = kSand;
      if (near_any(layout.lava, x, y, 1)) cell = kScorched;
      if (has_tile(layout.pool, x, y) || has_tile(layout.lava, x, y) || has_tile(quarry_holes, x, y)) cell = kHole;
      file.cells[static_cast<std::size_t>(y) * kDemoMapSize + x] = cell;
    }
  }
  for (std::size_t i = 0; i < file.outside_layers.size(); ++i) {
    const int x = static_cast<int>(i % 6), y = static_cast<int>(i / 6);
    file.outside_layers[i] = static_cast<std::uint16_t>(demo_ground_frame(x, y, seed));
  }

  // The walls of the pool (lit from below the water) and of the lava pit.
  qm::test::M3dMeshGroup pool_walls = hole_walls(layout.pool, kPoolBed, true);
  pool_walls.mode = kUnderWaterMode;
  pool_walls.mode_param = 1.0f;
  pool_walls.texture = bed;
  qm::test::M3dMeshGroup lava_walls = hole_walls(layout.lava, -kLavaLevel - 0.1f, false);
  lava_walls.mode = kLavaWallMode;
  lava_walls.mode_param = 0.35f;
  lava_walls.texture = textures.rock;
  file.mesh_groups = {pool_walls, lava_walls};

  M3dBytes mountain_bytes;
  const int top_x = layout.hill_top.x, top_y = layout.hill_top.y, r = layout.hill_radius + 1;
  set_relief(file, kDemoSubdiv, top_x - r, top_y - r, top_x + r, top_y + r,
             [&](int gx, int gy) { return hill_bytes(layout, gx, gy); }, &mountain_bytes);
  file.relief_gain = kDemoGains;
  file.rock_texture = textures.rock;
  std::vector<qm::test::M3dChunk> quarry_chunks;
  if (layout.quarry) quarry_chunks = add_quarry(file, layout, textures, waves, mountain_bytes, seed);

  // Heights for the 2D code: every half tile of the map, none over the holes.
  qm::test::M3dHeightGrid grid;
  grid.origin_x = -0.5f * kTileMetres;
  grid.origin_y = -0.5f * kTileMetres;
  grid.cell_size = kTileMetres / kGridCellsPerTile;
  grid.width = grid.height = static_cast<std::uint32_t>(kDemoMapSize * kGridCellsPerTile);
  for (std::uint32_t j = 0; j < grid.height; ++j) {
    for (std::uint32_t i = 0; i < grid.width; ++i) {
      const int tx = static_cast<int>(i) / kGridCellsPerTile, ty = static_cast<int>(j) / kGridCellsPerTile;
      // The deck's floor polygon holds its walkers only where the grid
      // has no sample.
      if (has_tile(layout.pool, tx, ty) || has_tile(layout.lava, tx, ty) || on_deck(layout, tx, ty)) {
        grid.samples.push_back(kNoSample);
        continue;
      }
      const ReliefBytes b = demo_bytes(layout, static_cast<int>(1 + 2 * i), static_cast<int>(1 + 2 * j));
      const float metres = relief_height(b, kDemoGains, kQuarryMoundPeak);
      grid.samples.push_back(static_cast<std::uint16_t>(std::lround(metres * 100.0f)));
    }
  }

  qm::test::M3dWater water;
  water.box = {-0.5f * kTileMetres, -0.5f * kTileMetres, 1.0f / (kDemoMapSize * kTileMetres),
               1.0f / (kDemoMapSize * kTileMetres)};
  water.height = kWaterLevel;
  water.bed_height = kPoolBed;
  water.wave_texture = waves;
  water.bed_texture = bed;
  water.bed_period_x = water.bed_period_y = 1.2f;
  // Red marks the water, green its bed.
  water.mask = encode_png(tile_mask(kDemoMapSize, kDemoMapSize, layout.pool, Rgb8{255, 255, 0}, 2));

  qm::test::M3dLava lava;
  lava.level = kLavaLevel;
  // Red marks the solid ground the sun's shadow falls on; the pit's tiles
  // are black but for a rock islet (green) in its middle.
  Canvas lava_mask = tile_mask(kDemoMapSize, kDemoMapSize, {}, Rgb8{}, 0);
  lava_mask.fill_rect(0, 0, lava_mask.width(), lava_mask.height(), Rgb8{255, 0, 0});
  for (const Tile& t : layout.lava) {
    lava_mask.fill_rect(t.x * kMaskPixelsPerTile, t.y * kMaskPixelsPerTile, kMaskPixelsPerTile, kMaskPixelsPerTile,
                        Rgb8{0, 0, 0});
  }
  if (!layout.lava.empty()) {
    const Tile mid = layout.lava[layout.lava.size() / 2];
    lava_mask.fill_ellipse((mid.x + 0.5f) * kMaskPixelsPerTile, (mid.y + 0.5f) * kMaskPixelsPerTile, 1.5f, 1.5f,
                           Rgb8{0, 255, 0});
  }
  lava.mask = encode_png(lava_mask);

  // Grass on the open ground around the middle.
  qm::test::M3dGrass grass;
  const Rgb8 green = scaled(ground_shade(kDemoGroundArchive, 1, seed), 1.25f);
  grass.textures = {grass_picture(green, false, seed), grass_picture(green, true, seed ^ 0x464C57u)};
  // Two crossed upright quads, a metre tall before the item's size.
  grass.meshes.push_back({{-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -0.5f, 1, 0,  //
                           0, 0, -0.5f, 0, 0, 0.5f, 0, 1, 0.5f, 0, 1, -0.5f},
                          {0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0},
                          {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
                          1.0f});
  grass.variants = {{0, 0, 0.16f, 0.26f}, {0, 0, 0.22f, 0.34f}, {0, 1, 0.14f, 0.22f}};
  // The blades straighten three seconds after a walker passed, long enough
  // to see the path behind a character.
  grass.settings[8] = 3.0f;
  const int centre = kDemoMapSize / 2;
  for (int y = centre - kMeadowReach; y <= centre + kMeadowReach; ++y) {
    for (int x = centre - kMeadowReach; x <= centre + kMeadowReach; ++x) {
      if (demo_tile_blocked(x, y, seed) || near_any(layout.pool, x, y, 1) || near_any(layout.lava, x, y, 1) ||
          has_tile(layout.paving, x, y)) {
        continue;
      }
      const auto cell = static_cast<std::uint32_t>(y * kDemoMapSize + x);
      const int blades = 3 + static_cast<int>(4.0f * art_noise(seed, cell, 0x475241u));
      for (int i = 0; i < blades; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        grass.item_positions.push_back(x * 32.0f + 28.0f * (art_noise(seed ^ k, cell, 0x475258u) - 0.5f));
        grass.item_positions.push_back(y * 32.0f + 28.0f * (art_noise(seed ^ k, cell, 0x475259u) - 0.5f));
        const float tint = art_noise(seed ^ k, cell, 0x475254u);
        grass.item_bytes.insert(grass.item_bytes.end(),
                                {static_cast<std::uint8_t>(3.0f * art_noise(seed ^ k, cell, 0x475256u)),
                                 byte_of(255.0f * art_noise(seed ^ k, cell, 0x47525Au)),
                                 byte_of(255.0f * art_noise(seed ^ k, cell, 0x475253u)), byte_of(200.0f + 40.0f * tint),
                                 byte_of(215.0f + 40.0f * tint), byte_of(190.0f + 30.0f * tint)});
      }
    }
  }

  file.chunks = {qm::test::M3dAmbient{}, roofs, grid, water, lava, grass, paving_ground(layout.paving, seed)};
  file.chunks.insert(file.chunks.end(), quarry_chunks.begin(), quarry_chunks.end());
  return file;
}

// ---- The chasm scene ----

ReliefBytes chasm_bytes(int gx, int gy) {
  const float fx = static_cast<float>(gx) / kChasmSubdiv - 0.5f;
  const float fy = static_cast<float>(gy) / kChasmSubdiv - 0.5f;
  const float d = std::fabs(fx - chasm_band_centre(fy));
  const float ground = std::clamp((d - kChasmBandHalfWidth) / 0.5f, 0.0f, 1.0f);
  const float plateau = std::clamp(std::min({fx - (kPlateauX0 - 0.5f), (kPlateauX1 + 0.5f) - fx, fy - (kPlateauY0 - 0.5f),
                                             (kPlateauY1 + 0.5f) - fy}),
                                   0.0f, 1.0f);
  return {byte_of(kChasmGroundByte * ground + kPlateauBytes * plateau), 0, 0};
}

// The height the client makes of a chasm relief vertex, metres.
float chasm_height(int gx, int gy) {
  float h = relief_height(chasm_bytes(gx, gy), kChasmGains) - kAbyssLevel;
  if (h > 0.0f) h *= kPlatformFactor;
  return h;
}

// A square map of the demo ground, `blocked` tiles flagged.
void write_ground_map(const std::filesystem::path& file, int size, bool (*blocked)(int, int)) {
  std::vector<qm::test::AmdRecord> records;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      qm::test::AmdRecord record;
      record.tile_sprite = demo_ground_sprite();
      if (blocked(x, y)) record.flags = 0x80;
      records.push_back(record);
    }
  }
  const std::string side = std::to_string(size);
  qm::test::write_amd(file, "MAPSIZEX = " + side + "\nMAPSIZEY = " + side + "\n", records);
  if (!std::filesystem::exists(file)) throw std::runtime_error("cannot write " + file.string());
}

void write_chasm_map(const std::filesystem::path& folder) {
  write_ground_map(folder / kChasmMapPath, kChasmMapSize, chasm_tile_blocked);
}

M3dFile chasm_scene(std::uint32_t seed) {
  M3dFile file;
  file.scale = kMap3dScale;
  file.width = kChasmMapSize;
  file.height = kChasmMapSize;
  const ModelTextures textures = add_model_textures(file, seed, Rgb8{52, 86, 70});
  const std::array<std::uint32_t, kTreeVariants> trees = add_tree_models(file, textures);

  enum Layer : std::uint16_t { kSnow, kFrozen, kRock };
  const Rgb8 snow{224, 228, 234};
  set_floor_atlas(file, {ground_layer(snow, seed ^ 1u), ground_layer(Rgb8{150, 140, 128}, seed ^ 2u),
                         ground_layer(Rgb8{80, 78, 82}, seed ^ 3u)},
                  {false, false, false}, 3);
  file.cells.resize(static_cast<std::size_t>(kChasmMapSize) * kChasmMapSize);
  std::vector<Tile> band;
  for (int y = 0; y < kChasmMapSize; ++y) {
    for (int x = 0; x < kChasmMapSize; ++x) {
      std::uint16_t cell = tile_noise(seed, x, y) < 0.2f ? kFrozen : kSnow;
      if (x >= kPlateauX0 && x <= kPlateauX1 && y >= kPlateauY0 && y <= kPlateauY1) cell = kFrozen;
      if (chasm_tile(x, y)) {
        cell = kRock;
        band.push_back({x, y});
      }
      file.cells[static_cast<std::size_t>(y) * kChasmMapSize + x] = cell;
    }
  }
  for (std::size_t i = 0; i < file.outside_layers.size(); ++i) file.outside_layers[i] = i % 5 == 0 ? kFrozen : kSnow;

  set_relief(file, kChasmSubdiv, 0, 0, kChasmMapSize - 1, kChasmMapSize - 1, chasm_bytes);
  file.relief_gain = kChasmGains;
  file.rock_texture = textures.rock;

  // A plank bridge over the band on its one walkable row.
  int first = kChasmMapSize, last = -1;
  for (int x = 0; x < kChasmMapSize; ++x) {
    if (chasm_tile(x, kChasmBridgeRow)) {
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  const float half_length = (last - first + 2) * kTileMetres * 0.5f;
  const float half_width = 0.3f * kTileMetres;
  MeshBuilder deck;
  deck.box({-half_length, -0.08f, -half_width}, {half_length, 0.02f, half_width});
  for (const float side : {-1.0f, 1.0f}) {
    deck.box({-half_length, 0.02f, side * half_width - 0.02f}, {half_length, 0.3f, side * half_width + 0.02f});
  }
  const std::uint32_t bridge = add_model(file, "bridge", 2 * half_length, 2 * half_width, 0.38f,
                                         {{add_mesh(file, deck.take()), textures.wood}});
  place(file, bridge, kPlainKind, (first + last) * 0.5f, kChasmBridgeRow, 0.0f, 0.0f);

  // Firs on the west bank.
  for (int i = 0; i < 10; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    const int x = 3 + static_cast<int>(12.0f * art_noise(seed, k, 0x465258u));
    const int y = 3 + static_cast<int>(40.0f * art_noise(seed, k, 0x465259u));
    if (chasm_tile(x, y) || y == kChasmBridgeRow) continue;
    place(file, trees[1], kPlainKind, static_cast<float>(x), static_cast<float>(y), 0.0f,
          360.0f * art_noise(seed, k, 0x46525Au), 0.9f + 0.3f * art_noise(seed, k, 0x465253u));
  }

  // The splat ground: one mesh over the plateau, half a tile a step (one
  // relief vertex a step), just above the relief, painted from two layers.
  const int gx0 = kPlateauX0 * kChasmSubdiv - 2, gy0 = kPlateauY0 * kChasmSubdiv - 2;
  const int steps = (kPlateauX1 - kPlateauX0 + 3) * kChasmSubdiv;
  M3dMesh splat;
  const float step_metres = kTileMetres / kChasmSubdiv;
  for (int j = 0; j <= steps; ++j) {
    for (int i = 0; i <= steps; ++i) {
      const int gx = gx0 + i, gy = gy0 + j;
      const V3 n = normalised({chasm_height(gx - 1, gy) - chasm_height(gx + 1, gy), 2.0f * step_metres,
                               chasm_height(gx, gy - 1) - chasm_height(gx, gy + 1)});
      splat.positions.insert(splat.positions.end(), {(gx - kChasmSubdiv * 0.5f) * step_metres,
                                                     chasm_height(gx, gy) + kSplatLift,
                                                     (gy - kChasmSubdiv * 0.5f) * step_metres});
      splat.normals.insert(splat.normals.end(), {normal_byte(n.x), normal_byte(n.y), normal_byte(n.z)});
      splat.texcoords.insert(splat.texcoords.end(), {static_cast<float>(i) / steps, static_cast<float>(j) / steps});
    }
  }
  for (int j = 0; j < steps; ++j) {
    for (int i = 0; i < steps; ++i) {
      const auto a = static_cast<std::uint32_t>(j * (steps + 1) + i);
      const auto b = a + static_cast<std::uint32_t>(steps + 1);
      splat.indices.insert(splat.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  const std::uint32_t splat_mesh = add_mesh(file, std::move(splat));
  const std::int32_t base = add_texture(file, encode_png(ground_layer(Rgb8{150, 140, 128}, seed ^ 4u)));
  const float side = steps * step_metres;
  const std::uint32_t splat_model = add_model(file, "splat_ground", side, side, 1.5f, {{splat_mesh, base}});
  file.instances.push_back({splat_model, kPlainKind, 0, 0, 0, 0, 1, 1, 1});

  qm::test::M3dSplat layers;
  layers.mesh = splat_mesh;
  layers.layers.push_back({static_cast<float>(steps) / 2, static_cast<float>(steps) / 2,
                           encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{92, 110, 84}, 0.4f, seed ^ 5u))});
  layers.layers.push_back({static_cast<float>(steps) / 2, static_cast<float>(steps) / 2,
                           encode_png(speckled(kLayerPixels, kLayerPixels, Rgb8{200, 204, 212}, 0.2f, seed ^ 6u))});
  // Weights: moss (red) and snow (green) in patches; nothing in the second
  // picture; the third's alpha shades the plateau's slopes.
  const int wp = steps + 1;
  Canvas moss_snow(wp, wp), unused(wp, wp), shade(wp, wp);
  for (int j = 0; j < wp; ++j) {
    for (int i = 0; i < wp; ++i) {
      const float snowy = smooth(tile_noise(seed ^ 7u, i / 4, j / 4) * 1.4f - 0.2f);
      const std::uint8_t g = byte_of(255.0f * snowy);
      moss_snow.set(i, j, Rgb8{static_cast<std::uint8_t>(255 - g), g, 0}, 255);
      const float slope = std::fabs(chasm_height(gx0 + i + 1, gy0 + j) - chasm_height(gx0 + i - 1, gy0 + j)) +
                          std::fabs(chasm_height(gx0 + i, gy0 + j + 1) - chasm_height(gx0 + i, gy0 + j - 1));
      shade.set(i, j, Rgb8{0, 0, 0}, byte_of(400.0f * slope));
    }
  }
  layers.weights = {encode_png(moss_snow), encode_png(unused), encode_png(shade)};

  qm::test::M3dAbyss abyss;
  abyss.level = kAbyssLevel;
  abyss.platform_factor = kPlatformFactor;
  abyss.para = 1;
  abyss.outside_on = 1;
  abyss.outside_level = 0.0f;
  for (int y = 0; y < kChasmMapSize; ++y) {
    for (int x = 0; x < kChasmMapSize; ++x) {
      abyss.chasm_mask.push_back(chasm_tile(x, y) ? 255 : 0);
      const float lift = chasm_height(x * kChasmSubdiv + 1, y * kChasmSubdiv + 1);
      abyss.para_heights.push_back(static_cast<std::uint16_t>(std::lround(std::max(lift, 0.0f) * 100.0f)));
    }
  }
  abyss.image = encode_png(tile_mask(kChasmMapSize, kChasmMapSize, band, Rgb8{255, 0, 0}, 0));

  qm::test::M3dAmbient ambient;
  ambient.sky_colour = ambient.fog_colour = {0.78f, 0.84f, 0.92f};
  ambient.fog_start = 60.0f;
  ambient.fog_end = 260.0f;
  ambient.hemi_sky = {1.0f, 1.05f, 1.2f};
  ambient.hemi_ground = {0.3f, 0.3f, 0.36f};
  ambient.sun_colour = {1.8f, 1.8f, 1.9f};
  // After the abyss, whose outside level it replaces: the rim beyond the
  // map stands a little above the banks.
  file.chunks = {ambient, layers, abyss, qm::test::M3dSnow{}, qm::test::M3dOutsideLevel{kChasmOutsideLevel}};
  return file;
}

// ---- The frost map ----

void write_frost_map(const std::filesystem::path& folder) {
  write_ground_map(folder / kFrostMapPath, kFrostMapSize, frost_tile_blocked);
}

bool on_lake(int x, int y) { return x >= kLakeX0 && x <= kLakeX1 && y >= kLakeY0 && y <= kLakeY1; }

M3dFile frost_scene(std::uint32_t seed) {
  M3dFile file;
  file.scale = kMap3dScale;
  file.width = kFrostMapSize;
  file.height = kFrostMapSize;
  const ModelTextures textures = add_model_textures(file, seed, Rgb8{52, 86, 70});
  const std::array<std::uint32_t, kTreeVariants> trees = add_tree_models(file, textures);

  enum Layer : std::uint16_t { kSnow, kFrozen, kLakeHole };
  set_floor_atlas(file, {ground_layer(Rgb8{224, 228, 234}, seed ^ 11u), ground_layer(Rgb8{150, 140, 128}, seed ^ 12u),
                         Canvas(kLayerPixels, kLayerPixels)},
                  {false, false, true}, 3);
  file.cells.resize(static_cast<std::size_t>(kFrostMapSize) * kFrostMapSize);
  std::vector<Tile> lake;
  for (int y = 0; y < kFrostMapSize; ++y) {
    for (int x = 0; x < kFrostMapSize; ++x) {
      std::uint16_t cell = tile_noise(seed ^ 13u, x, y) < 0.15f ? kFrozen : kSnow;
      if (on_lake(x, y)) {
        cell = kLakeHole;
        lake.push_back({x, y});
      }
      file.cells[static_cast<std::size_t>(y) * kFrostMapSize + x] = cell;
    }
  }
  for (std::size_t i = 0; i < file.outside_layers.size(); ++i) file.outside_layers[i] = i % 5 == 0 ? kFrozen : kSnow;

  // The lake's banks and bed below the ice, lit from below like the pool.
  qm::test::M3dMeshGroup bed = hole_walls(lake, kLakeBed, true);
  bed.mode = kUnderWaterMode;
  bed.mode_param = 1.0f;
  bed.texture = textures.rock;
  file.mesh_groups.push_back(bed);

  // Firs round the lake, clear of its shore and the arrival.
  for (int i = 0; i < 14; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    const int x = 2 + static_cast<int>(27.0f * art_noise(seed, k, 0x465258u));
    const int y = 2 + static_cast<int>(27.0f * art_noise(seed, k, 0x465259u));
    if (std::abs(x - (kLakeX0 + kLakeX1) / 2) <= (kLakeX1 - kLakeX0) / 2 + 2 &&
        std::abs(y - (kLakeY0 + kLakeY1) / 2) <= (kLakeY1 - kLakeY0) / 2 + 2) {
      continue;
    }
    if (chebyshev(Tile{x, y}, kFrostArrival) <= 2) continue;
    place(file, trees[1], kPlainKind, static_cast<float>(x), static_cast<float>(y), 0.0f,
          360.0f * art_noise(seed, k, 0x46525Au), 0.9f + 0.3f * art_noise(seed, k, 0x465253u));
  }

  // The ice: where the mask is red, over its bed.
  qm::test::M3dWater ice;
  ice.box = {-0.5f * kTileMetres, -0.5f * kTileMetres, 1.0f / (kFrostMapSize * kTileMetres),
             1.0f / (kFrostMapSize * kTileMetres)};
  ice.height = kLakeIceLevel;
  ice.bed_height = kLakeBed;
  ice.bed_texture = textures.rock;
  ice.ice = 1;
  ice.mask = encode_png(tile_mask(kFrostMapSize, kFrostMapSize, lake, Rgb8{255, 255, 0}, 0));

  qm::test::M3dAmbient ambient;
  ambient.sky_colour = ambient.fog_colour = {0.78f, 0.84f, 0.92f};
  ambient.fog_start = 60.0f;
  ambient.fog_end = 260.0f;
  ambient.hemi_sky = {1.0f, 1.05f, 1.2f};
  ambient.hemi_ground = {0.3f, 0.3f, 0.36f};
  ambient.sun_colour = {1.8f, 1.8f, 1.9f};
  file.chunks = {ambient, ice, qm::test::M3dSnow{}};
  return file;
}

// ---- The character-creation backdrop ----

M3dFile backdrop_scene(std::uint32_t seed) {
  M3dFile file;
  file.scale = kMap3dScale;
  file.width = kBackdropWidth;
  file.height = kBackdropHeight;
  const ModelTextures textures = add_model_textures(file, seed, archive_colour("objects/trees1", seed));
  const HouseModels houses = add_house_models(file, textures);
  const std::array<std::uint32_t, kTreeVariants> trees = add_tree_models(file, textures);
  const std::uint32_t rock = add_rock_model(file, textures);

  enum Layer : std::uint16_t { kPath = 3 };
  std::vector<Canvas> layers;
  for (int frame = 0; frame < 3; ++frame) {
    layers.push_back(ground_layer(ground_shade(kDemoGroundArchive, frame, seed), seed + static_cast<std::uint32_t>(frame)));
  }
  layers.push_back(ground_layer(Rgb8{150, 124, 88}, seed ^ 0x504154u));
  set_floor_atlas(file, layers, {false, false, false, false}, 4);
  file.cells.resize(static_cast<std::size_t>(kBackdropWidth) * kBackdropHeight);
  for (int y = 0; y < kBackdropHeight; ++y) {
    for (int x = 0; x < kBackdropWidth; ++x) {
      // A path winds past the focus tile.
      const float path_y = kBackdropFocus.y + 1.5f + 2.0f * std::sin(x * 0.2f);
      auto cell = static_cast<std::uint16_t>(3.0f * tile_noise(seed, x / 3, y / 3));
      if (std::fabs(y - path_y) < 1.0f) cell = kPath;
      file.cells[static_cast<std::size_t>(y) * kBackdropWidth + x] = cell;
    }
  }
  for (std::size_t i = 0; i < file.outside_layers.size(); ++i) file.outside_layers[i] = static_cast<std::uint16_t>(i % 3);

  const int fx = kBackdropFocus.x, fy = kBackdropFocus.y;
  place(file, houses.full[0], kOccluderKind, fx - 5.0f, fy - 4.5f, 0.0f, 0.0f);
  place(file, houses.full[1], kOccluderKind, fx + 5.5f, fy - 3.5f, 0.0f, -12.0f);
  const Tile tree_spots[] = {{-7, 2}, {-3, 4}, {3, 3}, {8, 1}, {-8, -2}, {9, -5}, {1, -6}, {-2, -8}, {12, 3}};
  for (std::size_t i = 0; i < std::size(tree_spots); ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    place(file, trees[i % kTreeVariants], kPlainKind, static_cast<float>(fx + tree_spots[i].x),
          static_cast<float>(fy + tree_spots[i].y), 0.0f, 360.0f * art_noise(seed, k, 0x425459u),
          0.9f + 0.3f * art_noise(seed, k, 0x425453u));
  }
  place(file, rock, kPlainKind, fx - 2.0f, fy + 2.0f, 0.0f, 20.0f);
  place(file, rock, kPlainKind, fx + 4.0f, fy - 1.0f, 0.0f, 75.0f, 0.7f);
  place(file, rock, kPlainKind, fx - 4.0f, fy - 1.0f, 0.0f, 140.0f, 1.2f);

  qm::test::M3dAmbient evening;
  evening.sky_colour = evening.fog_colour = {0.85f, 0.7f, 0.55f};
  evening.sun_colour = {2.4f, 1.8f, 1.2f};
  file.chunks = {evening};
  return file;
}

}  // namespace

Demo3dLayout demo_3d_layout(std::uint32_t seed) {
  const std::vector<HouseSpot> houses = demo_house_spots(seed);
  Demo3dLayout layout;
  layout.pool = find_patch(seed, houses, {}, 5, 4);
  layout.lava = find_patch(seed, houses, layout.pool, 4, 3);
  layout.hill_radius = kHillRadius;
  layout.hill_peak = kHillPeak;
  // The first of these tops whose slopes touch no house, hole or middle.
  const int c = kDemoMapSize / 2;
  const Tile tops[] = {{14, 14}, {50, 50}, {14, 50}, {50, 14}, {c, 11}, {11, c}, {52, c}, {c, 52}};
  layout.hill_top = tops[0];
  for (const Tile top : tops) {
    bool clear = chebyshev(top, Tile{c, c}) > kHillRadius + 3;
    for (int y = top.y - kHillRadius - 1; y <= top.y + kHillRadius + 1 && clear; ++y) {
      for (int x = top.x - kHillRadius - 1; x <= top.x + kHillRadius + 1 && clear; ++x) {
        clear = x >= 1 && y >= 1 && x < kDemoMapSize - 1 && y < kDemoMapSize - 1 && nearest_house(houses, x, y) >= 2 &&
                !near_any(layout.pool, x, y, 2) && !near_any(layout.lava, x, y, 2);
      }
    }
    if (clear) {
      layout.hill_top = top;
      break;
    }
  }
  for (const Tile& t : rounded_patch(kDemoMapGate.x - kPavingHalfWidth, kDemoMapGate.y + kPavingFirstRow,
                                     2 * kPavingHalfWidth + 1, kPavingRows)) {
    const bool hole = has_tile(layout.pool, t.x, t.y) || has_tile(layout.lava, t.x, t.y);
    if (!hole && nearest_house(houses, t.x, t.y) > 0) layout.paving.push_back(t);
  }
  // The quarry nearest the middle whose features' ground is bare, beyond the
  // views of the arrival, the gate and the hill, its relief clear of the
  // hill's.
  int best = 1 << 20;
  for (int qy = kQuarryReach + 1; qy < kDemoMapSize - kQuarryReach - 1; ++qy) {
    for (int qx = kQuarryReach + 1; qx < kDemoMapSize - kQuarryReach - 1; ++qx) {
      const Tile q{qx, qy};
      const int distance = (qx - c) * (qx - c) + (qy - c) * (qy - c);
      if (distance >= best || chebyshev(q, Tile{c, c}) < 16 || chebyshev(q, kDemoMapGate) < 12 ||
          chebyshev(q, layout.hill_top) <= layout.hill_radius + 2 + kQuarryReach) {
        continue;
      }
      bool bare = true;
      for (int y = qy - 6; y <= qy + 4 && bare; ++y) {
        for (int x = qx - 6; x <= qx + 6 && bare; ++x) {
          bare = demo_tile_object(x, y, seed).sprite == 0 && !demo_tile_blocked(x, y, seed) &&
                 nearest_house(houses, x, y) >= 2 && !near_any(layout.pool, x, y, 2) &&
                 !near_any(layout.lava, x, y, 2) && !near_any(layout.paving, x, y, 2);
        }
      }
      if (!bare) continue;
      layout.quarry = q;
      best = distance;
    }
  }
  return layout;
}

float demo_3d_ground_height(const Demo3dLayout& layout, int x, int y) {
  const int centre = kDemoSubdiv / 2;
  return relief_height(demo_bytes(layout, x * kDemoSubdiv + centre, y * kDemoSubdiv + centre), kDemoGains,
                       kQuarryMoundPeak);
}

std::vector<TorchStand> demo_torch_stands() {
  const auto gx = static_cast<float>(kDemoMapGate.x);
  const auto gy = static_cast<float>(kDemoMapGate.y);
  return {{gx - 1.5f, gy - 0.5f}, {gx + 1.5f, gy - 0.5f}};
}

void write_3d_maps(const std::filesystem::path& folder, std::uint32_t seed) {
  write_chasm_map(folder);
  write_frost_map(folder);
  qm::test::write_m3d(folder / kFrostScenePath, frost_scene(seed));
  qm::test::write_m3d(folder / kDemo3dScenePath, demo_scene(seed));
  qm::test::write_m3d(folder / kChasmScenePath, chasm_scene(seed));
  qm::test::write_m3d(folder / kBackdropScenePath, backdrop_scene(seed));
  const Tile top = demo_3d_layout(seed).hill_top;
  std::ofstream hill(folder / kDemo3dHillPath);
  hill << top.x << ' ' << top.y << '\n';
  if (!hill) throw std::runtime_error("cannot write " + (folder / kDemo3dHillPath).string());
  if (const std::optional<Tile> quarry = demo_3d_layout(seed).quarry) {
    std::ofstream out(folder / kDemo3dQuarryPath);
    out << quarry->x << ' ' << quarry->y << '\n';
    if (!out) throw std::runtime_error("cannot write " + (folder / kDemo3dQuarryPath).string());
  }
}

}  // namespace qm::dev_world
