// The trade window's animations at a clock the test sets: the shake of a
// cancel, the Ready pulse, the fade-in of a placed item, the completion flash
// and the drop targets while an item is carried.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/client/windows/commerce/trade_window_fixture.h"

namespace {

using qm::shared::render::RgbaColor;
using Shape = qm::test::RecordingRenderer::ShapeCall;

// The tests set game.now_ms, draw a frame and look for its parts by exact colour, since recorded
// shapes carry no names.
class TradeWindowDraw : public qm::test::TradeWindowFixture {
 protected:
  // Where the divider's first line was drawn, relative to the window.
  int divider_offset() {
    for (const auto& line : recorded().single_lines) {
      if (same(line.color, {155, 125, 45, 200})) return line.x1 - trade().x;
    }
    // Far from the expected 280, so a divider that was not drawn fails the comparison.
    return -1000;
  }
  std::vector<Shape> outlines_of(RgbaColor colour) {
    std::vector<Shape> out;
    for (const Shape& s : shapes_of(colour)) {
      // A fill may share the colour, so only outlines are kept.
      if (s.kind == Shape::kOutline) out.push_back(s);
    }
    return out;
  }
};

TEST_F(TradeWindowDraw, ACancelShakesTheWindowForItsFirst200Ms) {
  open_trade();
  const std::uint32_t start = game.now_ms;
  notice(2912);
  const struct {
    std::uint32_t t;
    int offset;
  } cases[] = {{10, 2}, {50, -1}, {199, 0}, {200, 0}};
  // The divider rests at 280. At 50 ms it is drawn at 280 - 1 = 279, and from 200 ms on it is back
  // at 280.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    game.now_ms = start + c.t;
    frame();
    EXPECT_EQ(divider_offset(), 280 + c.offset);
  }
  EXPECT_EQ(trade().x, 120) << "the stored position never moves";
}

TEST_F(TradeWindowDraw, ReadyPulsesTheButtonFor200MsInsideItsFrame) {
  open_trade();
  placed(1000, kSword);
  frame();
  const std::uint32_t start = game.now_ms;
  trade().press_ready();
  const RgbaColor frame_colour{58, 218, 88, 255};
  const struct {
    std::uint32_t t;
    int grow_x;
  } cases[] = {{0, 0}, {100, 3}, {200, 0}};
  // The button is 78 wide at 76, with its frame one pixel outside. At 100 ms it has grown by 3 on
  // each side, so the frame starts at 76 - 3 - 1 = 72 and is 78 + 6 + 2 = 86 wide.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    game.now_ms = start + c.t;
    frame();
    const auto frames = outlines_of(frame_colour);
    ASSERT_EQ(frames.size(), 1u) << "only the player is ready";
    EXPECT_EQ(frames[0].x, trade().x + 76 - c.grow_x - 1);
    EXPECT_EQ(frames[0].width, 78 + 2 * c.grow_x + 2);
  }
  trade().set_partner_ready();
  frame();
  EXPECT_EQ(outlines_of(frame_colour).size(), 2u);
}

TEST_F(TradeWindowDraw, APlacedItemFadesInOver250Ms) {
  open_trade();
  const std::uint32_t start = game.now_ms;
  placed(3, kSword);
  const struct {
    std::uint32_t t;
    float alpha;
  } cases[] = {{0, 0.0f}, {125, 0.5f}, {250, 1.0f}, {5000, 1.0f}};
  // Alpha is the time since placing divided by 250 and held at 1, so 125 ms gives 0.5 and 5000 ms
  // still gives 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    game.now_ms = start + c.t;
    frame();
    ASSERT_FALSE(pack->draws().empty());
    const auto& draw = pack->draws().back();
    EXPECT_EQ(draw.frame, 3);
    // The sprite is drawn at the middle of the slot, 28 being half its width of 56.
    EXPECT_EQ(draw.x, trade().x + 286 + 28);
    EXPECT_EQ(draw.y, trade().y + 74 + 28);
    EXPECT_FLOAT_EQ(draw.params.alpha, c.alpha);
  }
}

TEST_F(TradeWindowDraw, ACompletedTradeFlashesGreenOverTheWholeWindow) {
  open_trade();
  const std::uint32_t start = game.now_ms;
  notice(2913);
  game.now_ms = start + 150;
  frame();
  const auto flash = shapes_of({58, 218, 88, 57});
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(flash[0].kind, Shape::kFill);
  EXPECT_EQ(flash[0].x, trade().x);
  EXPECT_EQ(flash[0].width, 560);
  EXPECT_EQ(flash[0].height, 400);
  game.now_ms = start + 300;
  frame();
  // The flash changes its alpha as it fades, so the end is checked on red, green and blue alone. A
  // faint remainder would still be found.
  bool any_green_fill = false;
  for (const Shape& s : recorded().shapes) {
    any_green_fill |= s.kind == Shape::kFill && s.color.r == 58 && s.color.g == 218 && s.color.b == 88;
  }
  EXPECT_FALSE(any_green_fill);
}

TEST_F(TradeWindowDraw, OnlyEmptyOwnSlotsPulseWhileAnItemIsCarriedAndNoneAfterReady) {
  open_trade();
  placed(1000, kSword);
  mouse_cursor::select(2, 5, 0, 0);
  mouse_cursor::set_press_state(1);
  frame();
  int pulsing = 0;
  for (const Shape& s : recorded().shapes) {
    // The width of 56 picks out slots and leaves out the wider frame of the Ready button in the
    // same green.
    if (s.kind == Shape::kOutline && s.width == 56 && s.color.r == 58 && s.color.g == 218 && s.color.b == 88) {
      ++pulsing;
      EXPECT_EQ(s.x, trade().x + 218) << "own side only";
      EXPECT_NE(s.y, trade().y + 74) << "the filled slot does not pulse";
      EXPECT_GE(s.color.a, 120);
    }
  }
  // The player's side has four slots and the sword fills one.
  EXPECT_EQ(pulsing, 3);

  // The cursor still carries the item, so being ready is what stops the pulse.
  trade().press_ready();
  frame();
  for (const Shape& s : recorded().shapes) {
    EXPECT_FALSE(s.kind == Shape::kOutline && s.width == 56 && s.color.r == 58 && s.color.g == 218);
  }
}

}  // namespace
