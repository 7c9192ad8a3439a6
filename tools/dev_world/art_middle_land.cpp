// The middle land's 2D map and its 3D file: the demo ground's shades over
// the whole land, and the wanted board, two posts and a roofed board with
// notices pinned on it.
#include "tools/dev_world/art_middle_land.h"

#include <stdexcept>
#include <string>

#include "client/world/view/flyovers.h"
#include "tests/support/m3d_writer.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_scene_parts.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

using namespace scene_parts;

// Handed to place() as the kind of the board's instance, the only instance the middle land's scene
// holds.
constexpr std::uint8_t kPlainKind = 1;
// Written over a record's whole flags value, not merged into it, so a border or board tile keeps
// none of the flags its record had.
constexpr std::uint8_t kBlockedFlag = 0x80;
// The board's face, a deep blue nothing around the board shows.
constexpr Rgb8 kBoardFace{46, 70, 168};
// The paper is light against the dark blue face, so the three notices stand out on the board's
// picture.
constexpr Rgb8 kNotice{226, 214, 180};

// Tests upper bounds only, so x and y must not be negative; both callers count from 0. The scene
// and the 2D map share it, so the demo corner ends at the same tile in both.
bool in_demo_corner(int x, int y) { return x < kDemoMapSize && y < kDemoMapSize; }

// The notices are painted over the speckled face and would be hidden if drawn first. They reach
// column 27 and row 28, so a picture smaller than 28 by 29 pixels would cut them.
M3dBytes board_picture(std::uint32_t seed) {
  Canvas c = speckled(kLayerPixels, kLayerPixels, kBoardFace, 0.2f, seed ^ 0x424F44u);
  c.fill_rect(3, 4, 10, 12, kNotice);
  c.fill_rect(17, 7, 11, 9, kNotice);
  c.fill_rect(8, 20, 12, 9, kNotice);
  return encode_png(c);
}

// Two meshes, since each is paired with a single texture: the posts and roof take the wood, the
// board between them its own picture. Returns the number by which place() finds the model.
std::uint32_t add_board_model(M3dFile& file, std::uint32_t seed) {
  const std::int32_t wood = add_texture(file, wood_picture(seed));
  const std::int32_t face = add_texture(file, board_picture(seed));
  // Narrow enough for its tiles however a tile's pixels are counted: the
  // board's place lies near the east edge of its middle tile.
  constexpr float kHalfWidth = 0.6f;
  constexpr float kTop = 2.3f;
  // The posts stand on height 0 and end at kTop, where the roof begins. The roof juts out 0.1 past
  // them at each side and is deeper than they are.
  MeshBuilder frame;
  frame.box({-kHalfWidth, 0.0f, -0.07f}, {-kHalfWidth + 0.14f, kTop, 0.07f});
  frame.box({kHalfWidth - 0.14f, 0.0f, -0.07f}, {kHalfWidth, kTop, 0.07f});
  frame.box({-kHalfWidth - 0.1f, kTop, -0.22f}, {kHalfWidth + 0.1f, kTop + 0.1f, 0.22f});
  MeshBuilder board;
  // Fills the gap between the posts exactly, from -0.46 to 0.46, and is thinner than they are, so
  // the posts stand 0.03 proud of it on both faces.
  board.box({-kHalfWidth + 0.14f, 0.8f, -0.04f}, {kHalfWidth - 0.14f, 2.05f, 0.04f});
  // The three sizes enclose the whole model and follow its widest part, the roof: 2 × 0.6 + 0.2 =
  // 1.4 wide, 0.44 deep and 2.3 + 0.1 = 2.4 high. Change them along with the boxes.
  return add_model(file, flyover::kLandmarkObject, 2.0f * kHalfWidth + 0.2f, 0.44f, kTop + 0.1f,
                   {{add_mesh(file, frame.take()), wood}, {add_mesh(file, board.take()), face}});
}

// Layers come first, then the cells that name them by number, then the board. The land's size
// comes from the same constants as the 2D map's, so the two cover the same tiles.
M3dFile middle_land_scene(std::uint32_t seed) {
  M3dFile file;
  file.scale = kMap3dScale;
  file.width = kMiddleLandWidth;
  file.height = kMiddleLandHeight;
  // The demo ground's shades, then the demo corner's water, lava and canal
  // in the colours their 2D sheets show.
  std::vector<Canvas> layers;
  for (int frame = 0; frame < kGroundShades; ++frame) {
    layers.push_back(ground_layer(ground_shade(kDemoGroundArchive, frame, seed), seed + static_cast<std::uint32_t>(frame)));
  }
  // These are positions in `layers`: the first one after the ground shades is kGroundShades
  // itself. The three pushes below must keep this order, or water would show as lava.
  enum Layer : std::uint16_t { kPond = kGroundShades, kLava, kCanal };
  layers.push_back(ground_layer(Rgb8{58, 104, 150}, seed ^ 0x504F4Eu));
  layers.push_back(ground_layer(Rgb8{196, 72, 28}, seed ^ 0x4C4156u));
  layers.push_back(ground_layer(Rgb8{70, 118, 160}, seed ^ 0x43414Eu));
  set_floor_atlas(file, layers, std::vector<bool>(layers.size(), false), kGroundShades);
  file.cells.resize(static_cast<std::size_t>(kMiddleLandWidth) * kMiddleLandHeight);
  for (int y = 0; y < kMiddleLandHeight; ++y) {
    for (int x = 0; x < kMiddleLandWidth; ++x) {
      // The same call gives the 2D map its tile frame outside the corner, so both maps show one
      // shade per tile there. Inside the corner, a water, lava or canal sheet then replaces it.
      auto cell = static_cast<std::uint16_t>(demo_ground_frame(x, y, seed));
      if (in_demo_corner(x, y)) {
        const std::int32_t sheet = demo_tile_sprite(x, y);
        if (sheet == kWaterSheet) cell = kPond;
        if (sheet == kLavaSheet) cell = kLava;
        if (sheet == kCanalSheet) cell = kCanal;
      }
      file.cells[static_cast<std::size_t>(y) * kMiddleLandWidth + x] = cell;
    }
  }
  // Reads the entries as rows of six tiles and gives them the ground's own shades: entry 8 takes
  // the shade of tile (2, 1).
  for (std::size_t i = 0; i < file.outside_layers.size(); ++i) {
    file.outside_layers[i] = static_cast<std::uint16_t>(demo_ground_frame(static_cast<int>(i % 6), static_cast<int>(i / 6), seed));
  }
  place(file, add_board_model(file, seed), kPlainKind, flyover::kLandmarkX / kTilePixels,
        flyover::kLandmarkY / kTilePixels, 0.0f, 0.0f);
  file.chunks = {qm::test::M3dAmbient{}};
  return file;
}

}  // namespace

// Checks the demo records before anything is written, then writes the 2D map and last the scene,
// so a failure with the 2D map leaves the scene untouched.
void write_middle_land(const std::filesystem::path& folder, std::uint32_t seed,
                       const std::vector<qm::test::AmdRecord>& demo_records) {
  // The corner is copied by row and column below; a list of another length would shift the rows or
  // be read past its end.
  if (demo_records.size() != static_cast<std::size_t>(kDemoMapSize) * kDemoMapSize) {
    throw std::runtime_error("the demo map has " + std::to_string(demo_records.size()) + " tiles");
  }
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kMiddleLandWidth) * kMiddleLandHeight);
  for (int y = 0; y < kMiddleLandHeight; ++y) {
    for (int x = 0; x < kMiddleLandWidth; ++x) {
      qm::test::AmdRecord record;
      if (in_demo_corner(x, y)) {
        record = demo_records[static_cast<std::size_t>(y) * kDemoMapSize + x];
      } else {
        record.tile_sprite = demo_ground_sprite();
        record.tile_frame = static_cast<std::int16_t>(demo_ground_frame(x, y, seed));
      }
      // Comes after the record is filled, so it also blocks the border tiles that were copied from
      // the demo map.
      if (middle_land_tile_blocked(x, y)) record.flags = kBlockedFlag;
      records.push_back(record);
    }
  }
  const std::string header = "MAPSIZEX = " + std::to_string(kMiddleLandWidth) +
                             "\nMAPSIZEY = " + std::to_string(kMiddleLandHeight) + "\n";
  qm::test::write_amd(folder / kMiddleLandMapPath, header, records);
  if (!std::filesystem::exists(folder / kMiddleLandMapPath)) {
    throw std::runtime_error("cannot write " + (folder / kMiddleLandMapPath).string());
  }
  qm::test::write_m3d(folder / kMiddleLandScenePath, middle_land_scene(seed));
}

}  // namespace qm::dev_world
