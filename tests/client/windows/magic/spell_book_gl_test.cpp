// The spell book's element buttons drawn by the program's own renderer
// (Xvfb): with an elements.png sheet in the data folder the selected icon's
// pixels come from the sheet, without it the element's coloured box.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/magic/element_icons.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// The Earth cell (u 192) of the selected row (v 0) in a sheet of 288 x 112.
const sf::Color kEarthSelected(30, 200, 60, 255);
// Fills the rest of the sheet, so an icon cut from the wrong cell gives a colour that fails the
// comparison.
const sf::Color kElsewhere(200, 30, 200, 255);

// Draws the book into the renderer's back buffer and compares single pixels. The icon sheet and
// the layout are cached for the whole process, so both caches are cleared around each test;
// otherwise the result with a sheet could leak into the test without one.
class SpellBookGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    // Cleared before the game starts, so the data folder is looked up again in this test's own
    // temporary directory.
    qm::shared::data::reset_packaged_layout_cache();
    spell_book::reset_element_icons();
    start_game();
    game.magic_table[0] = std::make_unique<CMagic>();
  }
  void TearDown() override {
    spell_book::reset_element_icons();
    stop_game();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // Must run before shot(), which draws the book and so needs the sheet to be there already.
  void write_sheet() {
    sf::Image image;
    image.create(288, 112, kElsewhere);
    // One cell is 48 wide and 56 high: the sheet's 288 hold six across and its 112 two rows, so u
    // 192 is the fifth cell.
    for (unsigned y = 0; y < 56; ++y) {
      for (unsigned x = 192; x < 240; ++x) image.setPixel(x, y, kEarthSelected);
    }
    std::filesystem::create_directories(dir.path() / "sprites/interface");
    ASSERT_TRUE(image.saveToFile((dir.path() / "sprites/interface/elements.png").string()));
  }
  sf::Image shot() {
    auto& dialogs = *get_dialog_manager();
    dialogs.enable_dialog(DialogBox_Magic::kId, 4, 1, 0, nullptr);
    auto* book = dynamic_cast<DialogBox_Magic*>(dialogs.get_dialog(DialogBox_Magic::kId));
    book->view_mode = DialogBox_Magic::kElements;
    book->x = DialogBox_Magic::kLeft;
    book->y = DialogBox_Magic::kTop;
    render::IInput* input = render::get_input();
    input->begin_frame();
    // A fixed mouse position keeps the picture independent of where the real pointer is.
    input->feed_mouse_position(10, 10);
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    // Clears to black first, so a pixel the book leaves undrawn matches neither expected colour.
    renderer->fill_rect(0, 0, 800, 600, &black);
    book->on_draw();
    // Sprites still queued must reach the buffer before it is read, and display() must finish the
    // render texture before its pixels are copied.
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) const {
    // Positions are given on an 800 wide screen while the buffer may be larger: at 1600 the scale
    // is 2 and x 100 reads pixel 200. The same factor serves for y.
    const float scale = static_cast<float>(image.getSize().x) / 800.0f;
    return image.getPixel(static_cast<unsigned>(static_cast<float>(x) * scale),
                          static_cast<unsigned>(static_cast<float>(y) * scale));
  }
  static bool near(const sf::Color& c, const sf::Color& want) {
    // The channels are promoted to int before subtracting, so a darker pixel gives a negative
    // difference and not a wrapped one.
    return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 && std::abs(c.b - want.b) <= 3;
  }

  qm::test::TempDir dir;
  // Declared after dir because it uses its path, and for the same reason destroyed before it.
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

// Earth's button sits at (x + 9, y + 251), the icon scaled by 0.75.
constexpr int kEarthX = DialogBox_Magic::kLeft + 9 + 18;
// At 0.75 the icon measures 36 by 42, so the offsets 18 and 20 land at about its middle.
constexpr int kEarthY = DialogBox_Magic::kTop + 251 + 20;

TEST_F(SpellBookGl, SelectedElementShowsItsIconFromTheSheet) {
  write_sheet();
  const sf::Image image = shot();
  const sf::Color c = at(image, kEarthX, kEarthY);
  EXPECT_TRUE(near(c, kEarthSelected)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// No sheet is written, so the temporary folder has none to find and the button must fall back to
// its plain fill.
TEST_F(SpellBookGl, WithoutTheSheetTheElementIsAColouredBox) {
  const sf::Image image = shot();
  // Earth's fill 0xFF46965A: red 0x5A, green 0x96, blue 0x46.
  const sf::Color c = at(image, kEarthX, kEarthY + 12);
  EXPECT_TRUE(near(c, sf::Color(0x5A, 0x96, 0x46))) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

}  // namespace
