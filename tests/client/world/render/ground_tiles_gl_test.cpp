// The ground layer under a real OpenGL context (Xvfb): one draw per sheet,
// the pixels of each tile, holes, and the terrain shaders' answers.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/terrain_shaders.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/render/ground_tiles.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;
using qm::shared::sprite::SFMLSprite;

// None of the five sheet colours matches this grey, so a pixel that still holds it was left
// undrawn.
const sf::Color kBackground(100, 100, 100, 255);

// Answers every kind as told and notes what it was asked.
class StandInShaders : public TerrainShaders {
 public:
  struct Call {
    // Holds the name of the method that was called. Texture and mask are kept as bare pointers and
    // compared by identity with those of the test's sheets.
    std::string kind;
    std::size_t vertices = 0;
    const sf::Texture* texture = nullptr;
    const sf::Texture* mask = nullptr;
    float view_x = 0.0f;
    float view_y = 0.0f;
  };
  bool answer = false;
  std::vector<Call> calls;

  bool lava(sf::RenderTarget&, const sf::VertexArray& v, const sf::Texture* t, float x,
            float y) override {
    calls.push_back({"lava", v.getVertexCount(), t, nullptr, x, y});
    return answer;
  }
  // The one kind that is handed a second texture; the other three record a null mask.
  bool water(sf::RenderTarget&, const sf::VertexArray& v, const sf::Texture* t, float x, float y,
             const sf::Texture* mask) override {
    calls.push_back({"water", v.getVertexCount(), t, mask, x, y});
    return answer;
  }
  bool ice(sf::RenderTarget&, const sf::VertexArray& v, const sf::Texture* t, float x,
           float y) override {
    calls.push_back({"ice", v.getVertexCount(), t, nullptr, x, y});
    return answer;
  }
  bool canal(sf::RenderTarget&, const sf::VertexArray& v, const sf::Texture* t, float x,
             float y) override {
    calls.push_back({"canal", v.getVertexCount(), t, nullptr, x, y});
    return answer;
  }
};

class GroundGl : public ::testing::Test {
 protected:
  // A failed ASSERT here ends the set-up and keeps the test body from running, so the tests use
  // renderer and target without checking them again.
  void SetUp() override {
    // Layout and projection are process-wide, so each test starts them from their defaults,
    // whatever ran before it.
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    // At view (0, 0) this holds the centres of tiles 0 to 7, the last at pixel 224. What is drawn
    // beyond is clipped.
    ASSERT_TRUE(target.create(256, 256));
    target.clear(kBackground);
    game.map_data = std::make_unique<CMapData>(&game);
    archive = write_archive();
  }
  void TearDown() override {
    // The installed shaders are locals of a test body and are gone by now, so the pointer to them
    // is dropped first.
    TerrainShaders::install(nullptr);
    // The sheets were built on the renderer, so they go before it is destroyed.
    game.tile_sprites.clear();
    render::destroy_renderer();
  }

  // Sheets 0..4 of the archive: one 32 x 32 frame of a solid colour each.
  std::string write_archive() {
    std::vector<qm::test::TestSprite> sprites;
    for (const sf::Color c : colours) {
      sf::Image image;
      image.create(32, 32, c);
      // Each round overwrites the same file. That works because its bytes are copied into the
      // sprite before the next colour is saved.
      const auto path = dir.path() / "sheet.png";
      EXPECT_TRUE(image.saveToFile(path.string()));
      std::ifstream in(path, std::ios::binary);
      qm::test::TestSprite s;
      // A single rectangle, so frame 0 is the only frame a tile can draw from these sheets.
      s.rects = {{0, 0, 32, 32, 0, 0}};
      s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      sprites.push_back(s);
    }
    const auto path = dir.path() / "tiles.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive(sprites));
    return path.string();
  }
  // Tile sheet `number` shows colour `colour`.
  SFMLSprite* sheet(int number, int colour) {
    // The colour index doubles as the sprite's number in the archive, since write_archive adds the
    // colours in list order: sheet(2, 1) makes tile sheet 2 green.
    auto* s = new SFMLSprite(renderer, archive, colour, false);
    game.tile_sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // The tile is used without a null check, so the column and row must lie on the map. Sheet and
  // frame are narrowed to 16 bits, which still lets the tests store -1 and 32767.
  void put(int c, int r, int sheet_number, int frame = 0) {
    MapTile* tile = game.map_data->tile_at(c, r);
    tile->tile_sprite = static_cast<std::int16_t>(sheet_number);
    tile->tile_frame = static_cast<std::int16_t>(frame);
  }
  // View tile (0, 0) with no remainder: tile (c, r) covers 32c - 16 .. 32c + 15.
  int draw() {
    const auto batches = collect_ground_batches(*game.map_data, game.tile_sprites, 0, 0, 0, 0, 800,
                                                600);
    // The two zeros are the view in pixels, matching the zero columns, rows and remainders given
    // to the collector.
    return draw_ground_batches(batches, game.tile_sprites, target, 0.0f, 0.0f);
  }
  sf::Color at_tile(int c, int r) {
    // SFML requires display() before the texture of a render target is read; without it the pixels
    // may not show the latest draws.
    target.display();
    // Pixel (32c, 32r) lies in the middle of the tile, away from its edges, so a neighbour one
    // pixel off would not be noticed here. Valid for tiles 0 to 7. The whole texture is read back
    // on each call.
    return target.getTexture().copyToImage().getPixel(static_cast<unsigned>(32 * c),
                                                      static_cast<unsigned>(32 * r));
  }

  // The position in this list is the colour number that sheet() takes, so reordering it changes
  // what the tests expect to see.
  const std::vector<sf::Color> colours{sf::Color::Red, sf::Color::Green, sf::Color::Blue,
                                       sf::Color::Yellow, sf::Color::Cyan};
  // Declared ahead of the game, so it is built before it and destroyed after it.
  qm::test::FreshStatics fresh;
  qm::test::TempDir dir;
  std::string archive;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Borrowed from the backend: set after create_renderer and valid until destroy_renderer.
  render::SFMLRenderer* renderer = nullptr;
  sf::RenderTexture target;
};

TEST_F(GroundGl, OneDrawPerSheetAndEveryTileInPlace) {
  sheet(1, 0);
  sheet(2, 1);
  // A chequerboard, so that side by side tiles always differ in sheet and two draws are possible
  // only if the tiles are gathered by sheet.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) put(c, r, (c + r) % 2 == 0 ? 1 : 2);
  put(3, 4, 77);  // no such sheet: a hole
  EXPECT_EQ(draw(), 2);
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      const sf::Color want = (c == 3 && r == 4) ? kBackground
                             : (c + r) % 2 == 0 ? sf::Color::Red
                                                : sf::Color::Green;
      ASSERT_EQ(at_tile(c, r), want) << c << "," << r;
    }
  }
}

TEST_F(GroundGl, FramesOutsideTheSheetDrawNothing) {
  sheet(1, 0);
  sheet(2, 1);
  put(1, 1, 1, 0);
  put(2, 1, 1, 5);
  put(3, 1, 1, -1);
  // Sheet 2 is named by this tile alone, and its frame is out of range, so the whole sheet ends up
  // with nothing to draw.
  put(4, 1, 2, 32767);
  EXPECT_EQ(draw(), 1) << "a sheet with no drawable tile issues no draw";
  EXPECT_EQ(at_tile(1, 1), sf::Color::Red);
  EXPECT_EQ(at_tile(2, 1), kBackground);
  EXPECT_EQ(at_tile(3, 1), kBackground);
  EXPECT_EQ(at_tile(4, 1), kBackground);
}

// Each animated sheet goes to its shader first; a shader that fails leaves
// the batch to the plain draw, one that draws takes it.
TEST_F(GroundGl, TerrainShadersTakeTheirSheetsOrFallBackToPlain) {
  const struct {
    // The sheet's number selects the shader. An empty `asked` means that no shader may be called,
    // and `plain` tells whether the red tiles must show in the end.
    int sheet;
    bool mask_sheet;
    bool answer;
    const char* asked;
    bool plain;
  } cases[] = {
      {313, false, false, "lava", true},   {313, false, true, "lava", false},
      {20, true, false, "water", true},    {20, true, true, "water", false},
      {531, false, true, "", true},        // no sheet 19: water is drawn plainly
      {446, false, true, "ice", false},    {461, false, false, "ice", true},
      {366, false, true, "canal", false},  {367, false, false, "canal", true},
      {314, false, true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    // Drops the sheets of the round before. Otherwise sheet 19 from the water rows would still be
    // there for 531, which expects to find none.
    game.tile_sprites.clear();
    target.clear(kBackground);
    StandInShaders shaders;
    shaders.answer = c.answer;
    TerrainShaders::install(&shaders);
    SFMLSprite* ground = sheet(c.sheet, 0);
    // No tile names sheet 19, so it can be reached only as the mask of the water shader.
    SFMLSprite* mask = c.mask_sheet ? sheet(19, 3) : nullptr;
    put(2, 2, c.sheet);
    put(3, 2, c.sheet);
    // The count is 1 whether the shader or the plain draw took the batch, so the pixels below have
    // to tell the two apart.
    EXPECT_EQ(draw(), 1);
    if (std::string(c.asked).empty()) {
      EXPECT_TRUE(shaders.calls.empty());
    } else {
      ASSERT_EQ(shaders.calls.size(), 1u);
      EXPECT_EQ(shaders.calls[0].kind, c.asked);
      EXPECT_EQ(shaders.calls[0].vertices, 12u) << "two tiles, two triangles each";
      EXPECT_EQ(shaders.calls[0].texture, ground->texture());
      if (mask != nullptr) {
        EXPECT_EQ(shaders.calls[0].mask, mask->texture());
        // Nothing on the map uses the mask sheet, so it is loaded only because the water batch
        // needs it.
        EXPECT_TRUE(mask->is_loaded());
      }
    }
    EXPECT_EQ(at_tile(2, 2), c.plain ? sf::Color::Red : kBackground);
    EXPECT_EQ(at_tile(3, 2), c.plain ? sf::Color::Red : kBackground);
    // Uninstalled before the local recorder goes out of scope at the end of the round.
    TerrainShaders::install(nullptr);
  }
}

TEST_F(GroundGl, ShadersGetTheViewInPixels) {
  StandInShaders shaders;
  TerrainShaders::install(&shaders);
  sheet(313, 0);
  put(10, 10, 313);
  // Column 3 with remainder 7 and row 4 with remainder 9 give 3 * 32 + 7 = 103 and 4 * 32 + 9 =
  // 137, the view passed to the draw below. Tile (10, 10) then lies at (201, 167), on screen.
  const auto batches =
      collect_ground_batches(*game.map_data, game.tile_sprites, 3, 7, 4, 9, 800, 600);
  draw_ground_batches(batches, game.tile_sprites, target, 103.0f, 137.0f);
  ASSERT_EQ(shaders.calls.size(), 1u);
  EXPECT_EQ(shaders.calls[0].view_x, 103.0f);
  EXPECT_EQ(shaders.calls[0].view_y, 137.0f);
}

// The game screen's entry draws into the renderer's current target, unless
// the 3D view is on.
TEST_F(GroundGl, ScreenDrawsIntoTheCurrentTarget) {
  sheet(1, 2);
  // Tiles 0 to 8 cover the whole target: tile 0 starts at -16 and tile 8 reaches 271.
  for (int r = 0; r <= 8; ++r)
    for (int c = 0; c <= 8; ++c) put(c, r, 1);
  Screen_OnGame screen(&game);
  // draw_ground_tiles takes no target of its own, so the one to be inspected is pushed on the
  // renderer.
  renderer->push_render_target(&target);
  // The 3D case has to come first. The target is not cleared in between, so blue from a flat draw
  // would hide whether this one drew anything.
  render::view_projection_state().view_active = true;
  screen.draw_ground_tiles(0, 0, 0, 0);
  EXPECT_EQ(at_tile(2, 2), kBackground);
  render::view_projection_state().view_active = false;
  screen.draw_ground_tiles(0, 0, 0, 0);
  renderer->pop_render_target();
  render::view_projection_state() = render::ViewProjectionState{};
  EXPECT_EQ(at_tile(2, 2), sf::Color::Blue);
  EXPECT_EQ(at_tile(7, 7), sf::Color::Blue);
}

}  // namespace
