// The text page drawn by the program's own renderer (Xvfb): with a title and
// 40 body lines its scroll thumb is as high as the rows it shows allow.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "client/core/game_queries.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/npc/dialog_box_text.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

namespace render = qm::shared::render;

// Draws the text page with the real renderer and checks the length of its scroll thumb by pixel
// colour. The test puts lines into the game screen, opens the dialog, draws one frame with shot(),
// and compares pixels just inside and just below the expected thumb.
class TextPageGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }
  DialogBox_Text& page() {
    return *dynamic_cast<DialogBox_Text*>(get_dialog_manager()->get_dialog(DialogBox_Text::kId));
  }
  sf::Image shot() {
    render::IInput* input = render::get_input();
    input->begin_frame();
    input->feed_mouse_position(0, 0);
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    page().on_draw();
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  static sf::Color at(const sf::Image& image, int x, int y) {
    // Reads inside the block of a logical pixel: at scale 2, logical x 5 becomes 11.
    const int scale = static_cast<int>(image.getSize().x) / 800;
    return image.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  }
};

TEST_F(TextPageGl, ThumbHeightFollowsTheShownRows) {
  Screen_OnGame* screen = get_game_screen();
  ASSERT_NE(screen, nullptr);
  // Slot 0 holds the title and the body fills slots 1 to 40, so the thumb is worked out from 40
  // lines, not 41.
  screen->text_window_lines[0] = std::make_unique<CMsg>(0, ";Notice", 0);
  for (int i = 1; i <= 40; ++i) screen->text_window_lines[static_cast<std::size_t>(i)] = std::make_unique<CMsg>(0, "row", 0);
  get_dialog_manager()->enable_dialog(DialogBox_Text::kId, 0, 0, 0, nullptr);
  const int rows = DialogBox_Text::kRowsArea / DialogBox_Text::row_height();
  const int thumb = DialogBox_Text::thumb_height(rows, 40);
  // A thumb as high as the whole area would leave no bar below it to compare with.
  ASSERT_LT(thumb, DialogBox_Text::kRowsArea);
  const sf::Image image = shot();
  const int bar_x = page().x + page().w - DialogBox_Text::kBarFromRight + 3;
  const int top = page().y + DialogBox_Text::kRowsTop;
  const sf::Color gold(200, 168, 55);
  EXPECT_EQ(at(image, bar_x, top + 1), gold);
  // The thumb's last row is top + thumb - 1, so this pixel is just inside it, and the one at + 2
  // below is just past it.
  EXPECT_EQ(at(image, bar_x, top + thumb - 2), gold);
  const sf::Color below = at(image, bar_x, top + thumb + 2);
  EXPECT_NE(below, gold) << int(below.r) << "," << int(below.g) << "," << int(below.b);
}

}  // namespace
