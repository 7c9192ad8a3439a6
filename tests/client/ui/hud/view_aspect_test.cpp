// The aspect correction of round HUD shapes under a stretched window.
#include "client/ui/hud/view_aspect.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/render/screen_layout.h"
#include "tests/support/recording_backend.h"

namespace {

// Checks that the scale is 4:3 divided by the window's aspect, held between 0.5 and 1.5, and 1
// without stretching, a renderer or a usable size; 1200 x 600 gives 1.333 / 2 = 0.667.
TEST(ViewAspectScale, FollowsTheStretchedWindowWithinLimits) {
  qm::test::RecordingRenderer renderer(std::make_shared<qm::test::CallRecord>());
  struct Case {
    bool stretch;
    int width, height;
    float scale;
  } cases[] = {
      {false, 1600, 600, 1.0f}, {true, 800, 600, 1.0f},  {true, 1200, 600, 0.6666667f},
      {true, 1600, 600, 0.5f},  {true, 3000, 600, 0.5f}, {true, 800, 700, 1.1666666f},
      {true, 800, 1600, 1.5f},  {true, 0, 600, 1.0f},    {true, 800, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    renderer.set_stretch(c.stretch);
    qm::shared::render::set_screen_layout(c.width, c.height);
    EXPECT_NEAR(view_aspect_scale(&renderer), c.scale, 1e-5);
  }
  EXPECT_FLOAT_EQ(view_aspect_scale(nullptr), 1.0f);
  // The layout is shared state outside the renderer, so it is put back for tests that follow.
  qm::shared::render::set_screen_layout(800, 600);
}

}  // namespace
