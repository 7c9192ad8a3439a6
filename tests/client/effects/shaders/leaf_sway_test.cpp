// The swaying tree's draw worked out without the GPU: the grown quad, the
// per-draw values, the colour of the vertices, the hour-long clock, and the
// sheets it refuses before asking for a shader.
#include "client/effects/shaders/leaf_sway.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTarget.hpp>

#include <vector>

#include "client/assets/frame_rect.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/shader_gate.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::client::shader_gate::Forced;

// A target that is never drawn on: the refusals return before any drawing.
class UnusedTarget : public sf::RenderTarget {
 public:
  sf::Vector2u getSize() const override { return {64, 64}; }
  // SFML asks a target to become active before it issues GL calls, so a false here keeps a stray
  // draw from reaching GL.
  bool setActive(bool) override { return false; }
};

// Takes plain ints so the tables stay readable, then narrows them. Position and size go to
// unsigned 16-bit fields, so a negative one would wrap; the pivots are signed and may be negative.
sprite::FrameRect rect_of(int x, int y, int w, int h, int px, int py) {
  sprite::FrameRect r;
  r.x = static_cast<std::uint16_t>(x);
  r.y = static_cast<std::uint16_t>(y);
  r.width = static_cast<std::uint16_t>(w);
  r.height = static_cast<std::uint16_t>(h);
  r.pivot_x = static_cast<std::int16_t>(px);
  r.pivot_y = static_cast<std::int16_t>(py);
  return r;
}

// Runs one logical frame through place() at two sheet scales. Logical values must agree in both
// rows, while the corners' u and v stay in texture pixels and so differ.
TEST(LeafSwayPlacement, QuadGrowsSixPixelsAndTheValuesAreLogical) {
  struct Case {
    const char* name;
    int scale;
    // texture-pixel corner of the frame as the sheet answers it
    int tex_x, tex_y;
    unsigned tex_w, tex_h;
  };
  // Both rows reduce to the same logical numbers: 80 / 2 = 40, 40 / 2 = 20, 512 / 2 = 256 and 256
  // / 2 = 128. That is why the frame and base expectations below are constants.
  const Case cases[] = {
      {"ordinary sheet", 1, 40, 20, 256, 128},
      {"sheet at twice the detail", 2, 80, 40, 512, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float s = static_cast<float>(c.scale);
    // Logical frame 50 x 80, pivot (-9, -70); drawn at (100, 200), camera (1000, 2000).
    const LeafSway::Placement p = LeafSway::place(rect_of(c.tex_x, c.tex_y, 50, 80, -9, -70),
                                                  c.scale, c.tex_w, c.tex_h, 100, 200, 1000,
                                                  2000, 1, false, 0);
    // Dividing by the float s gives 256 x 128 in both rows.
    EXPECT_FLOAT_EQ(p.tex_size[0], c.tex_w / s);
    EXPECT_FLOAT_EQ(p.tex_size[1], c.tex_h / s);
    EXPECT_FLOAT_EQ(p.frame[0], 40.0f);
    EXPECT_FLOAT_EQ(p.frame[1], 20.0f);
    EXPECT_FLOAT_EQ(p.frame[2], 50.0f);
    EXPECT_FLOAT_EQ(p.frame[3], 80.0f);
    // 25 is half of the width 50, and 86 is the height 80 plus the 6 pixel margin.
    EXPECT_FLOAT_EQ(p.base[0], 25.0f);
    EXPECT_FLOAT_EQ(p.base[1], 86.0f);
    // The frame's screen corner is (91, 130); the world adds the camera.
    EXPECT_FLOAT_EQ(p.world[0], 1091.0f);
    EXPECT_FLOAT_EQ(p.world[1], 2130.0f);

    // Strip order: top-left, bottom-left, top-right, bottom-right.
    const float sx[4] = {85.0f, 85.0f, 147.0f, 147.0f};
    const float sy[4] = {124.0f, 216.0f, 124.0f, 216.0f};
    // The margin is six logical pixels, so it is multiplied by the scale in texture space. At
    // scale 2, u runs from 80 - 12 = 68 to 80 + 112 = 192; without the factor the picture would be
    // stretched on the grown quad.
    const float tu[4] = {c.tex_x - 6 * s, c.tex_x - 6 * s, c.tex_x + 56 * s, c.tex_x + 56 * s};
    const float tv[4] = {c.tex_y - 6 * s, c.tex_y + 86 * s, c.tex_y - 6 * s, c.tex_y + 86 * s};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(p.corners[i].x, sx[i]);
      EXPECT_FLOAT_EQ(p.corners[i].y, sy[i]);
      EXPECT_FLOAT_EQ(p.corners[i].u, tu[i]);
      EXPECT_FLOAT_EQ(p.corners[i].v, tv[i]);
    }
  }
}

// Grey and alpha are decided apart: grey drops to 178 when mode is 2 and mark is set together, and
// alpha drops to 127 when the lowest bit of translucent is set.
TEST(LeafSwayPlacement, VertexColourFollowsTheQualityDimAndTheSeeThroughBit) {
  struct Case {
    std::uint8_t mode;
    bool mark;
    std::uint32_t translucent;
    std::uint8_t grey, alpha;
  };
  // The last two rows pin the bit test: 2 has the lowest bit clear and stays at 255, 3 has it set
  // and gives 127. A plain non-zero test would fail on the 2.
  const Case cases[] = {
      {2, true, 0, 178, 255},  {2, false, 0, 255, 255}, {1, true, 0, 255, 255},
      {0, true, 0, 255, 255},  {2, true, 1, 178, 127},  {1, false, 1, 255, 127},
      {1, false, 2, 255, 255}, {1, false, 3, 255, 127},
  };
  for (const Case& c : cases) {
    // mode is cast to int because a std::uint8_t would be printed as a character.
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " mark " << c.mark
                                      << " translucent " << c.translucent);
    const LeafSway::Placement p = LeafSway::place(rect_of(0, 0, 10, 10, 0, 0), 1, 16, 16, 0, 0,
                                                  0, 0, c.mode, c.mark, c.translucent);
    EXPECT_EQ(p.grey, c.grey);
    EXPECT_EQ(p.alpha, c.alpha);
  }
}

// The milliseconds are reduced modulo 3600000 before they become a float: 3600250 leaves 250, or
// 0.25 s, and 7207000 leaves 7000, or 7 s. Reducing first keeps the float small enough to hold
// single milliseconds.
TEST(LeafSwayClock, TimeRestartsEveryHour) {
  EXPECT_FLOAT_EQ(LeafSway::time_seconds(0), 0.0f);
  EXPECT_FLOAT_EQ(LeafSway::time_seconds(1500), 1.5f);
  // Just under the wrap, floats lie about 0.00024 apart, so a tolerance of one millisecond is
  // used.
  EXPECT_NEAR(LeafSway::time_seconds(3599999), 3599.999f, 1e-3f);
  EXPECT_FLOAT_EQ(LeafSway::time_seconds(3600000), 0.0f);
  EXPECT_FLOAT_EQ(LeafSway::time_seconds(3600250), 0.25f);
  EXPECT_FLOAT_EQ(LeafSway::time_seconds(2 * 3600000 + 7000), 7.0f);
}

TEST(LeafSwayRefusals, AnUnloadedSheetIsRefusedBeforeAnyShaderIsAsked) {
  qm::test::FreshStatics fresh;
  qm::test::LogCapture log;
  // Were the shader asked, the closed gate would log its line.
  qm::client::shader_gate::force_for_test(Forced::no_support);
  const std::vector<sprite::FrameRect> rects(3, rect_of(0, 0, 8, 8, 0, 0));
  sprite::SFMLSprite sheet(nullptr, rects, "missing.pak", 0, false);
  UnusedTarget target;
  // With three rects, -1 and 3 fall just outside the valid frames while 0 and 2 are the first and
  // last valid ones; all four must be refused.
  for (int frame : {-1, 0, 2, 3}) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(LeafSway::draw(target, sheet, 10, 10, frame, 0, 0, 1, 0));
  }
  EXPECT_FALSE(sheet.is_loaded());
  // No line here means the refusal came before the closed gate was consulted. The log text is
  // attached so a failure shows what was written.
  EXPECT_EQ(log.count("[Leaf]"), 0u) << log.text();
}

TEST(LeafSwayRefusals, OnlyRealSheetsOnTheRealRendererAreOffered) {
  qm::test::FreshStatics fresh;
  qm::test::LogCapture log;
  qm::client::shader_gate::force_for_test(Forced::no_support);
  qm::test::RecordingSprite recorded(4, 20, 20);
  // Two reasons to decline at once: there is no renderer, and the sprite is a recording one rather
  // than an SFMLSprite.
  EXPECT_FALSE(draw_swaying_tree(nullptr, recorded, 0, 0, 0, 0, 0, 1, false));
  // A refusal must also leave the sprite undrawn, since the false tells the caller that nothing
  // has been put on screen.
  EXPECT_TRUE(recorded.draws().empty());
  EXPECT_EQ(log.count("[Leaf]"), 0u) << log.text();
}

}  // namespace
