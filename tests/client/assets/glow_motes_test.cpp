/*
 * Checks the swarms of motes drawn over queued objects: which requests are kept, where the motes
 * land and what state the drawing leaves behind. Tests queue requests and then draw through
 * draw_motes_with, which gets its sprite and its clock from callables, so a recording sprite and a
 * settable time can take their place. The request queue and the 3D view state outlive a test, so
 * the fixture resets both before and after each one. One request gives 13 motes of two draws each,
 * so 26 recorded draws make one swarm.
 */
#include "client/assets/glow_motes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/view_projection.h"

namespace {

using namespace qm::shared::sprite;
namespace render = qm::shared::render;

// Records every draw with what the 3D view looked like at that moment; can be
// told to throw at a given draw.
class RecordingSprite : public NullSprite {
 public:
  // The view options are copied at the moment of the draw. Read after the frame, they would show
  // the state that the drawing has already put back.
  struct Draw {
    int x, y, frame;
    SpriteDrawParams params;
    bool hd_enabled;
    render::ViewOptions view;
  };
  std::vector<Draw> draws;
  // Counts from zero and is compared with the number of draws recorded so far; -1 matches none.
  // Clearing the list starts the count again.
  int throw_at = -1;

  void draw(int x, int y, int frame, const SpriteDrawParams* params) override {
    // Throws before recording, so the failed draw is not in the list.
    if (static_cast<int>(draws.size()) == throw_at) throw std::runtime_error("draw failed");
    draws.push_back({x, y, frame, params ? *params : SpriteDrawParams{}, render::hd_sprites_enabled(),
                     render::view_projection_state().options});
  }
};

class GlowMotes : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_motes();
    render::view_projection_state() = render::ViewProjectionState{};
    set_time_ms(0);
  }
  void TearDown() override {
    clear_motes();
    render::view_projection_state() = render::ViewProjectionState{};
  }

  // The swarms have drifted `ms`.
  void set_time_ms(std::uint32_t ms) { now_ms_ = ms; }

  void draw() {
    draw_motes_with([this] { return &sprite; }, [this] { return now_ms_; });
  }

  RecordingSprite sprite;
  std::uint32_t now_ms_ = 0;
};

TEST_F(GlowMotes, OnlyTheFirst64RequestsAreKept) {
  for (int i = 0; i < 70; ++i) queue_mote(i * 10, 100, i, 7);
  ASSERT_EQ(mote_queue().size(), 64u);
  // The late requests are dropped, not the oldest: of tiles 0 to 69, tile 63 is the last one kept.
  EXPECT_EQ(mote_queue().back().tile_x, 63);
  draw();
  EXPECT_EQ(sprite.draws.size(), 64u * 13u * 2u);
  EXPECT_TRUE(mote_queue().empty());
}

TEST_F(GlowMotes, NoSpriteUnderKeyZeroDrawsNothingAndEmptiesTheQueue) {
  queue_mote(100, 200, 3, 4);
  // Both ways of having no sprite are covered, a source that returns null and, below, an empty
  // source that cannot be called. The queue is emptied in either case, or requests would pile up
  // from frame to frame.
  draw_motes_with([] { return static_cast<ISprite*>(nullptr); }, [] { return 0u; });
  EXPECT_TRUE(mote_queue().empty());

  queue_mote(100, 200, 3, 4);
  draw_motes_with({}, [] { return 0u; });
  EXPECT_TRUE(mote_queue().empty());
  EXPECT_TRUE(sprite.draws.empty());
}

TEST_F(GlowMotes, TheClockIsReadOnlyWhenThereIsSomethingToDraw) {
  int reads = 0;
  const auto clock = [&reads] {
    ++reads;
    return 0u;
  };
  // Nothing is queued for this call, and the next one has a request but no sprite. Neither may
  // touch the clock.
  draw_motes_with([this] { return &sprite; }, clock);
  queue_mote(100, 200, 3, 4);
  draw_motes_with([] { return static_cast<ISprite*>(nullptr); }, clock);
  EXPECT_EQ(reads, 0);

  queue_mote(100, 200, 3, 4);
  draw_motes_with([this] { return &sprite; }, clock);
  EXPECT_EQ(reads, 1) << "one reading serves every mote of the frame";
  EXPECT_EQ(sprite.draws.size(), 26u);
}

TEST_F(GlowMotes, HaloThenCoreForEachMote) {
  queue_mote(300, 400, 12, 34);
  set_time_ms(2500);
  draw();
  ASSERT_EQ(sprite.draws.size(), 26u);
  // The layout takes seconds sped up by 1.7, so 2500 ms becomes 4.25.
  const auto layout = mote_layout({300, 400, 12, 34}, 2.5f * 1.7f);
  for (std::size_t i = 0; i < 13; ++i) {
    // The draws come in pairs, the faint wide halo first so that the small bright core lands on
    // top of it. Both are offset from the same layout point, and a brightness of 0.5 gives alphas
    // of 0.09 and 0.5.
    const RecordingSprite::Draw& halo = sprite.draws[2 * i];
    const RecordingSprite::Draw& core = sprite.draws[2 * i + 1];
    EXPECT_EQ(halo.x, layout[i].x - 6);
    EXPECT_EQ(halo.y, layout[i].y - 5);
    EXPECT_EQ(core.x, layout[i].x - 1);
    EXPECT_EQ(core.y, layout[i].y - 1);
    EXPECT_EQ(halo.frame, 0);
    EXPECT_FLOAT_EQ(halo.params.alpha, layout[i].brightness * 0.18f);
    EXPECT_FLOAT_EQ(core.params.alpha, layout[i].brightness);
    EXPECT_FLOAT_EQ(halo.params.scale, 0.55f);
    EXPECT_FLOAT_EQ(core.params.scale, 0.16f);
    for (const auto* d : {&halo, &core}) {
      EXPECT_TRUE(d->params.tint);
      EXPECT_EQ(d->params.tint_r, 200);
      EXPECT_EQ(d->params.tint_g, 240);
      EXPECT_EQ(d->params.tint_b, 106);
      EXPECT_EQ(d->params.blend_mode, 1u);
      EXPECT_GE(d->params.alpha, 0.0f);
      EXPECT_LE(d->params.alpha, 1.0f);
    }
  }
}

TEST_F(GlowMotes, PatternDependsOnTheTileAndMovesWithTheObject) {
  // The tile picks the pattern and the object's position only shifts it: moving the object by 50
  // and 60 pixels moves each mote by as much, while the brightness stays the same.
  const auto a = mote_layout({100, 200, 5, 9}, 3.0f);
  const auto same_tile_elsewhere = mote_layout({150, 260, 5, 9}, 3.0f);
  const auto other_tile = mote_layout({100, 200, 6, 9}, 3.0f);
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Truncation may move a coordinate by one pixel.
    EXPECT_NEAR(same_tile_elsewhere[i].x - a[i].x, 50, 1);
    EXPECT_NEAR(same_tile_elsewhere[i].y - a[i].y, 60, 1);
    EXPECT_FLOAT_EQ(same_tile_elsewhere[i].brightness, a[i].brightness);
    differs = differs || other_tile[i].x != a[i].x || other_tile[i].y != a[i].y;
  }
  EXPECT_TRUE(differs);
  const auto again = mote_layout({100, 200, 5, 9}, 3.0f);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(again[i].x, a[i].x);
}

TEST_F(GlowMotes, AtTimeZeroTheSwarmCentres100PixelsAboveTheObject) {
  // Repeats the layout's formula on its own; tile 7, 3 gives a seed of 1824.8. The sums stay in
  // float because the sine is multiplied by 43758.547 before its fraction is taken: a difference
  // of 0.00001 in the sine already shifts the result by about 0.44.
  const float s = 7 * 127.1f + 3 * 311.7f;
  auto h = [s](int k) {
    const float v = std::sin(static_cast<float>(k) * 74.7f + s) * 43758.547f;
    return v - std::floor(v);
  };
  const float two_pi = 2.0f * std::numbers::pi_v<float>;
  const auto motes = mote_layout({400, 300, 7, 3}, 0.0f);
  // Starting at 200 keeps the four inputs of the hash apart: i - 200 covers 0 to 12, i - 100
  // covers 100 to 112, then come 200 to 212 and 300 to 312. No two quantities share a value.
  for (int i = 200; i < 213; ++i) {
    const float a = h(i - 200) * two_pi;
    // The root spreads the motes evenly over the ellipse; without it they would crowd around the
    // centre. A hash of 0.25 gives half the radius.
    const float r = std::sqrt(h(i - 100));
    const float p = h(i) * two_pi;
    const float m = h(i + 100) * 10 + 3;
    const auto& mote = motes[static_cast<std::size_t>(i - 200)];
    EXPECT_NEAR(mote.x, 400 + std::cos(a) * 82 * r + std::cos(p) * m, 1.0) << i;
    EXPECT_NEAR(mote.y, 200 + std::sin(a) * 52 * r + std::sin(1.3f * p) * m * 0.7f, 1.0) << i;
    // The wobble m lies between 3 and 13, so a mote strays at most 82 + 13 pixels sideways.
    // Upwards and downwards it is 52 + 9.1, rounded up to leave room for truncation.
    EXPECT_LE(std::abs(mote.x - 400), 82 + 13);
    EXPECT_LE(std::abs(mote.y - 200), 52 + 10);
  }
}

TEST_F(GlowMotes, EachRequestAnchorsItsDrawsAtTheObject) {
  render::ViewProjectionState& view = render::view_projection_state();
  view.view_active = true;
  view.drawing_in_view = false;  // outside the 3D map's own world pass
  view.suspension_count = 3;
  // These options are set so that a leak would show: each draw must see fresh options with nothing
  // but the anchor filled in. The first 26 draws belong to the first request, the rest to the
  // second.
  view.options.height_ramp = true;
  view.options.depth_refinement = true;
  view.options.point_offset_x = 9.0f;
  queue_mote(120, 340, 1, 1);
  queue_mote(500, 60, 2, 2);
  draw();
  ASSERT_EQ(sprite.draws.size(), 52u);
  for (std::size_t i = 0; i < sprite.draws.size(); ++i) {
    const RecordingSprite::Draw& d = sprite.draws[i];
    render::ViewOptions expected;
    expected.anchor_locked = true;
    expected.anchor_x = i < 26 ? 120.0f : 500.0f;
    expected.anchor_y = i < 26 ? 340.0f : 60.0f;
    EXPECT_EQ(d.view, expected) << i;
    EXPECT_TRUE(d.hd_enabled) << i;
  }
}

TEST_F(GlowMotes, DrawStateComesBackExactly) {
  render::ViewProjectionState& view = render::view_projection_state();
  view.view_active = true;
  view.drawing_in_view = false;
  view.suspension_count = 2;
  view.options.anchor_lock_request = true;
  view.options.height_ramp = true;
  view.options.ramp_end_height = -12.5f;
  view.options.scale_reference_x = 3.0f;
  const render::SpriteDrawState before = render::save_sprite_draw_state();
  queue_mote(10, 20, 1, 2);
  draw();
  EXPECT_EQ(render::save_sprite_draw_state(), before);

  // The list already holds 26 draws, so the throw comes at index 31, inside the first of the two
  // new swarms. The state must still come back and the second request must not stay queued.
  sprite.throw_at = static_cast<int>(sprite.draws.size()) + 5;
  queue_mote(10, 20, 1, 2);
  queue_mote(30, 40, 1, 2);
  EXPECT_THROW(draw(), std::runtime_error);
  EXPECT_EQ(render::save_sprite_draw_state(), before);
  EXPECT_TRUE(mote_queue().empty());
}

TEST_F(GlowMotes, MotesDriftWithTheElapsedTime) {
  queue_mote(300, 300, 4, 4);
  set_time_ms(0);
  draw();
  const auto at_zero = sprite.draws;
  sprite.draws.clear();
  // Drawing emptied the queue, so the same request is queued again; only the time differs between
  // the two swarms.
  queue_mote(300, 300, 4, 4);
  set_time_ms(3000);
  draw();
  ASSERT_EQ(sprite.draws.size(), at_zero.size());
  bool moved = false;
  for (std::size_t i = 0; i < at_zero.size(); ++i) {
    moved = moved || sprite.draws[i].x != at_zero[i].x || sprite.draws[i].y != at_zero[i].y;
  }
  EXPECT_TRUE(moved);
}

}  // namespace
