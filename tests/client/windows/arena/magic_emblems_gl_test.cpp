// The emblem row drawn by the real renderer (Xvfb) from a sheet in a scratch
// game folder: a sheet cell fills exactly 32 x 32 pixels at the row's start.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/arena/magic_emblems.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

const sf::Color kCellColour(200, 40, 160, 255);
const sf::Color kRestOfSheet(30, 200, 220, 255);

class MagicEmblemsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    render::get_screen_layout() = render::ScreenLayout{};
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    game.renderer = render::get_renderer();
  }
  void TearDown() override {
    game.renderer = nullptr;
    render::destroy_renderer();
    qm::shared::set_time_ms_source({});
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The whole sheet in one colour but the 31 x 30 cell `cell`, so any
  // sampling outside the cell would show.
  void write_sheet(int cell) {
    sf::Image sheet;
    sheet.create(150, 215, kRestOfSheet);
    const auto left = static_cast<unsigned>(magic_emblem_cell_left(cell));
    const auto top = static_cast<unsigned>(magic_emblem_cell_top(cell));
    for (unsigned y = top; y < top + 30; ++y) {
      for (unsigned x = left; x < left + 31; ++x) sheet.setPixel(x, y, kCellColour);
    }
    const std::filesystem::path folder = dir.path() / "sprites" / "interface";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(sheet.saveToFile((folder / "magic_emblems.png").string()));
  }

  // One notification with a single effect of `kind`, then one frame.
  sf::Image frame(int kind) {
    std::vector<std::uint8_t> m(58, 0);
    m[4] = 3177 & 0xFF;
    m[5] = 3177 >> 8;
    m[6] = 1;
    m[10] = static_cast<std::uint8_t>(kind);
    m[12] = 5;  // seconds left
    store_magic_emblem_state(m.data(), m.size());
    renderer->begin_frame();
    draw_magic_emblems(&game);
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  // The sheet is smoothed, so edge pixels take a few percent of the texels
  // beside the cell; a pixel off in place would take most of them.
  static bool close_to(sf::Color got, sf::Color want) {
    const auto near = [](int a, int b) { return a - b <= 12 && b - a <= 12; };
    return near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && got.a == 255;
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  std::int64_t now = 20'000;
};

TEST_F(MagicEmblemsGl, SheetCellFillsThirtyTwoPixelsSquareAtTheRowStart) {
  // Kind 17 is cell 13: the middle column of the bottom row of cells.
  ASSERT_EQ(magic_emblem_cell(17, 0), 13);
  write_sheet(13);
  const sf::Image image = frame(17);
  ASSERT_EQ(image.getSize(), sf::Vector2u(800, 600));

  // The square covers x 6..37 and y 4..35; the countdown is written from
  // y 34 down, centred, so the bottom edge is checked at its corners only.
  for (unsigned k = 0; k < 32; ++k) {
    const unsigned x = 6 + k;
    const unsigned y = 4 + k;
    EXPECT_TRUE(close_to(image.getPixel(x, 4), kCellColour)) << "top row, x " << x;
    EXPECT_TRUE(close_to(image.getPixel(x, 33), kCellColour)) << "row 33, x " << x;
    EXPECT_TRUE(close_to(image.getPixel(6, y), kCellColour)) << "left column, y " << y;
    EXPECT_TRUE(close_to(image.getPixel(37, y), kCellColour)) << "right column, y " << y;
    EXPECT_EQ(image.getPixel(x, 3).a, 0) << "above, x " << x;
    EXPECT_EQ(image.getPixel(5, y).a, 0) << "left of it, y " << y;
    EXPECT_EQ(image.getPixel(38, y).a, 0) << "right of it, y " << y;
  }
  EXPECT_TRUE(close_to(image.getPixel(6, 35), kCellColour));
  EXPECT_TRUE(close_to(image.getPixel(37, 35), kCellColour));
  EXPECT_EQ(image.getPixel(6, 36).a, 0);
  EXPECT_EQ(image.getPixel(37, 36).a, 0);
}

}  // namespace
