// The recovery window drawn by the program's own renderer (Xvfb): once a
// first click arms Clear, its button is drawn lit as an active button.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "client/core/game_queries.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/dialog_box_recovery_items.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

namespace render = qm::shared::render;

// Runs the recovery window in the real game screen and draws it into the renderer's back buffer,
// so a test can compare pixels taken before and after a click.
class RecoveryGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    get_dialog_manager()->enable_dialog(DialogBox_RecoveryItems::kId, 24, 0, 0, nullptr);
    // Two whole entries follow a ten-byte header, so the message is 10 + 43 * 2 = 96 bytes long; a
    // shorter one would yield fewer than the two entries asserted below.
    qm::test::MessageBuilder list(0x0FA314D0, 3075);
    list.i16(6, 2).length(10 + 43 * 2);
    ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, list.data(), list.size()));
    ASSERT_EQ(recovery().entries.size(), 2u);
  }
  void TearDown() override { stop_game(); }
  DialogBox_RecoveryItems& recovery() {
    return *dynamic_cast<DialogBox_RecoveryItems*>(get_dialog_manager()->get_dialog(DialogBox_RecoveryItems::kId));
  }
  void mouse_at(int x, int y) {
    render::IInput* input = render::get_input();
    input->begin_frame();
    input->feed_mouse_position(x, y);
  }
  sf::Image shot() {
    // The pointer is moved away from the Clear button first, so a difference between two shots
    // cannot come from hovering.
    mouse_at(10, 10);
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    // Painting the whole screen black keeps pixels of an earlier shot from showing through.
    renderer->fill_rect(0, 0, 800, 600, &black);
    recovery().on_draw();
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) const {
    // Converts from 800 by 600 screen coordinates to image pixels: in an image 1600 wide the scale
    // is 2, so (100, 50) reads pixel (200, 100). The one factor serves both axes.
    const float scale = static_cast<float>(image.getSize().x) / 800.0f;
    return image.getPixel(static_cast<unsigned>(static_cast<float>(x) * scale),
                          static_cast<unsigned>(static_cast<float>(y) * scale));
  }
};

TEST_F(RecoveryGl, TheArmedClearButtonIsDrawnActive) {
  // A corner of the Clear button, clear of its label.
  const int px = recovery().x + 190 + 4;
  const int py = recovery().y + 346 + 3;
  const sf::Color idle = at(shot(), px, py);
  mouse_at(recovery().x + 190 + 65, recovery().y + 346 + 12);
  ASSERT_TRUE(recovery().on_click());
  ASSERT_TRUE(recovery().clear_armed(static_cast<std::uint32_t>(now)));
  const sf::Color armed = at(shot(), px, py);
  // The channels add up as int, so the sum cannot wrap at 255.
  EXPECT_GT(armed.r + armed.g + armed.b, idle.r + idle.g + idle.b + 30)
      << int(idle.r) << "," << int(idle.g) << "," << int(idle.b) << " -> " << int(armed.r) << "," << int(armed.g)
      << "," << int(armed.b);
  // At exactly 3000 the button is already idle again, so the limit itself is outside the armed
  // time.
  now += 3000;
  const sf::Color lapsed = at(shot(), px, py);
  EXPECT_EQ(lapsed, idle) << "it lapses after three seconds";
}

}  // namespace
