// Start-up with a renderer that cannot make its back buffer: the player is
// told, instead of the client running on with a renderer that draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "platform/message_box.h"
#include "tests/client/game_fixture.h"

namespace {

TEST(RendererStartupGl, MissingBackBufferShowsTheInitFailure) {
  qm::test::SettingsHome home;
  std::vector<std::pair<std::string, std::string>> boxes;
  platform::set_message_box_sink([&boxes](std::string_view caption, std::string_view text) {
    boxes.emplace_back(caption, text);
  });
  auto& layout = qm::shared::render::get_screen_layout();
  const auto saved = layout;
  layout.logical_width = 200000;
  layout.logical_height = 200000;
  {
    qm::test::TestGame game;
    EXPECT_FALSE(game.on_start());
  }
  layout = saved;
  qm::shared::render::destroy_renderer();
  platform::set_message_box_sink(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "ERROR");
  EXPECT_EQ(boxes[0].second, "Failed to init renderer!");
}

}  // namespace
