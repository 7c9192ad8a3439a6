// The top notice on an 800 x 600 screen: its band, the 250 ms blink, the end
// after its seconds, also when the millisecond clock wraps.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/world/render/world_boss_banner_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/support/recording_text.h"

namespace {

class TopNotice : public qm::test::KeysFixture {
 protected:
  TopNotice() { game.renderer = &boxes; }
  ~TopNotice() override { game.renderer = nullptr; }

  void show(std::uint32_t start, std::uint8_t seconds) {
    screen->top_notice_text = "Server restart soon";
    screen->top_notice_ms = start;
    screen->top_notice_seconds = seconds;
  }
  // True when the line itself was drawn.
  bool draw_at(std::uint32_t at) {
    now = at;
    boxes.boxes.clear();
    text.clear();
    screen->draw_top_notice();
    return text.last("Server restart soon") != nullptr;
  }

  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
};

TEST_F(TopNotice, BlinksInQuarterSecondPhasesInsideItsBand) {
  show(100000, 3);
  ASSERT_TRUE(draw_at(100000));
  const qm::test::RecordedText* line = text.last("Server restart soon");
  EXPECT_EQ(line->x, 0);
  EXPECT_EQ(line->y, 10);
  EXPECT_EQ(line->w, 799);
  EXPECT_EQ(line->h, 15);
  EXPECT_EQ(line->colour.r, 255);
  EXPECT_EQ(line->colour.g, 255);
  EXPECT_EQ(line->colour.b, 0);
  const auto band = boxes.of("fill");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].w, 799);
  EXPECT_EQ(band[0].h, 30);
  EXPECT_EQ(band[0].colour.a, 128);

  const struct {
    std::uint32_t age;
    bool lit;
  } phases[] = {{249, true}, {250, false}, {499, false}, {500, true}, {2999, false}};
  for (const auto& p : phases) {
    EXPECT_EQ(draw_at(100000 + p.age), p.lit) << p.age;
    EXPECT_EQ(boxes.of("fill").size(), 1u) << "the band stays while the text is dark";
  }
}

TEST_F(TopNotice, EndsOnceItsSecondsHavePassed) {
  show(100000, 3);
  EXPECT_TRUE(draw_at(103000));
  EXPECT_FALSE(screen->top_notice_text.empty()) << "3000 ms is still its time";
  draw_at(103001);
  EXPECT_EQ(boxes.of("fill").size(), 1u) << "the band is drawn in the last frame";
  EXPECT_TRUE(screen->top_notice_text.empty());
  draw_at(103002);
  EXPECT_TRUE(boxes.boxes.empty());
}

// A notice started just before the 32-bit clock wraps keeps its full time;
// comparing start + duration with now would end it at once.
TEST_F(TopNotice, LastsItsFullTimeAcrossTheClockWrap) {
  const std::uint32_t start = 0xFFFFF000u;  // 4096 ms before the wrap
  show(start, 5);
  EXPECT_TRUE(draw_at(start + 4500u));  // past the wrap, 4500 ms in
  EXPECT_FALSE(screen->top_notice_text.empty());
  draw_at(start + 5001u);
  EXPECT_TRUE(screen->top_notice_text.empty());
}

// The wyvern's medal banner covers the top: the notice is neither drawn nor
// ended behind it, however long its own seconds have run.
TEST_F(TopNotice, WaitsUnexpiredBehindTheMedalBanner) {
  WorldBossFields boss = world_boss_fields(*screen);
  boss.awakened = 1;
  boss.kind = 'I';
  boss.awakened_ms = 100000;
  show(100000, 3);
  for (std::uint32_t at : {100000u, 104000u, 111499u}) {
    EXPECT_FALSE(draw_at(at)) << at;
    EXPECT_TRUE(boxes.boxes.empty()) << at;
    EXPECT_FALSE(screen->top_notice_text.empty()) << at << ": not shortened";
  }
  draw_at(111500);
  EXPECT_EQ(boxes.of("fill").size(), 1u) << "its band is back once the banner has run";
  EXPECT_TRUE(screen->top_notice_text.empty()) << "and then its time is found over";
}

TEST_F(TopNotice, OnlyTheMedalBannerHoldsIt) {
  const struct {
    std::uint8_t awakened;
    std::int16_t kind;
    std::uint64_t awakened_ms;
  } cases[] = {{1, 'i', 100000}, {1, 81, 100000}, {0, 'B', 100000}, {1, 'e', 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    WorldBossFields boss = world_boss_fields(*screen);
    boss.awakened = c.awakened;
    boss.kind = c.kind;
    boss.awakened_ms = c.awakened_ms;
    show(100000, 3);
    EXPECT_TRUE(draw_at(101000));
  }
}

TEST_F(TopNotice, NothingWithoutText) {
  show(100000, 3);
  screen->top_notice_text.clear();
  draw_at(100000);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
