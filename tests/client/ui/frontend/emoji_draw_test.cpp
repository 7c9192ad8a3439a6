/*
 * Checks emoji drawing through a recording sprite sheet that stands in for the real one. The
 * fixture installs the sheet globally for each test; the tests clear its record, draw, and compare
 * frame, position and scale. One test calls the glyph function directly, the other goes through
 * the maintenance card's overlay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/render/screen_layout.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/windows/options/emoji_sprite.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/support/recording_sprite.h"

namespace fe = qm::client::frontend;

namespace {

class EmojiDraw : public ::testing::Test {
 protected:
  EmojiDraw() { qm::options::set_emoji_sprite(&sheet); }
  // Uninstalls the sheet before the member is destroyed, so no later draw reaches a dead sprite.
  ~EmojiDraw() override { qm::options::set_emoji_sprite(nullptr); }
  qm::test::RecordingSprite sheet{200, 64, 64};
};

TEST_F(EmojiDraw, OneGlyphScaledToItsSizeAtItsCorner) {
  struct Case {
    int index, x, y, size;
    bool drawn;
    float scale;
  };
  // Scale is the wanted size over the 64-pixel frame, so 16 gives 0.25. Frames run from 0 to 199;
  // index 200, index -1 and size 0 draw nothing and return false.
  const Case cases[] = {
      {153, 10, 20, 30, true, 30.0f / 64.0f}, {0, 0, 0, 64, true, 1.0f},
      {199, 5, 5, 16, true, 0.25f},           {200, 5, 5, 16, false, 0.0f},
      {-1, 5, 5, 16, false, 0.0f},            {3, 5, 5, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    sheet.clear();
    EXPECT_EQ(qm::options::draw_emoji(c.index, c.x, c.y, c.size), c.drawn) << c.index;
    if (!c.drawn) {
      EXPECT_TRUE(sheet.draws().empty());
      continue;
    }
    ASSERT_EQ(sheet.draws().size(), 1u);
    const auto& d = sheet.draws()[0];
    EXPECT_EQ(d.frame, c.index);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_FLOAT_EQ(d.scale(), c.scale);
    EXPECT_TRUE(d.params.ignore_pivot);
  }
  qm::options::set_emoji_sprite(nullptr);
  EXPECT_FALSE(qm::options::draw_emoji(1, 0, 0, 16)) << "no sheet, no glyph";
}

TEST_F(EmojiDraw, TheMaintenanceCardShowsItsFiveEmoji) {
  qm::test::OverlayFixture f;
  // The announcement is shared state, so it is reset here and again at the end to keep the tests
  // independent.
  fe::maintenance_announcement() = {};
  fe::show_maintenance_notice("15");
  ASSERT_TRUE(fe::open_maintenance_notice_if_due(&f.game));
  sheet.clear();
  f.overlay()->on_render();
  const auto& layout = qm::shared::render::get_screen_layout();
  // The card is 310 by 400 and centred, so every expected position is relative to its corner. An
  // 800 by 600 layout would put that corner at 245,100.
  const int x = (layout.logical_width - 310) / 2;
  const int y = (layout.logical_height - 400) / 2;
  struct Expect {
    int frame, x, y;
    float scale;
  };
  // One 30-pixel emoji at the top, then four of 16 pixels in a column, 30 pixels apart. The order
  // is the drawing order.
  const Expect expected[] = {{153, x + 140, y + 12, 30.0f / 64.0f},
                             {134, x + 24, y + 145, 0.25f},
                             {132, x + 24, y + 175, 0.25f},
                             {88, x + 24, y + 205, 0.25f},
                             {89, x + 24, y + 235, 0.25f}};
  ASSERT_EQ(sheet.draws().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sheet.draws()[i].frame, expected[i].frame);
    EXPECT_EQ(sheet.draws()[i].x, expected[i].x);
    EXPECT_EQ(sheet.draws()[i].y, expected[i].y);
    EXPECT_FLOAT_EQ(sheet.draws()[i].scale(), expected[i].scale);
  }
  f.modes().clear_overlay();
  fe::maintenance_announcement() = {};
}

}  // namespace
