// The poisoned look's entries without drawing: emission rates, which side of
// the body a bubble lands on, the spit of owner type 105, the tint pulse and
// the fade curves.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/object_overlays.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// Checks the poison effect's bookkeeping with drawing switched off, by reading its registry
// entries directly. touch creates or refreshes an object's entry, update emits and moves its
// bubbles up to the given time, and tick retires entries that have ended or gone unseen. The clock
// is moved by hand and the same times are passed to the calls that take one, so counts and curve
// values can be compared with worked numbers.
std::int64_t g_now = 1000;

// The generator state whose next draw is `r` (in [0, 1)).
std::uint32_t state_before_draw(double r) {
  // Inverse of 1664525 modulo 2^32 by Newton's iteration.
  std::uint32_t inv = 1664525u;
  // An odd number is its own inverse in the lowest 3 bits, and each pass doubles the correct bits:
  // 6, 12, 24, 48. Five passes therefore cover all 32.
  for (int i = 0; i < 5; ++i) inv *= 2u - 1664525u * inv;
  // A draw is the top 24 bits of the new state, so r is scaled by 2^24 and moved up 8 bits. For
  // 0.5 that is 8388608 << 8, or 2^31.
  const std::uint32_t next = static_cast<std::uint32_t>(r * 16777216.0) << 8;
  // Solves next = state * 1664525 + 1013904223 for state. Unsigned arithmetic wraps modulo 2^32,
  // which is what the inverse relies on.
  return (next - 1013904223u) * inv;
}

class PoisonFx : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000;
    qm::shared::set_time_ms_source([] { return g_now; });
    // No graphics here: every draw declines, the bookkeeping still runs.
    poison_fx::force_unavailable_for_tests(true);
    // The registry is keyed by this id, so the body's entry is looked up under 42.
    rs_.object_id = 42;
    rs_.owner_type = 1;
    rs_.status_icons_a = status_icon_bits::kIcon81;
  }
  void TearDown() override {
    poison_fx::force_unavailable_for_tests(false);
    qm::shared::set_time_ms_source({});
  }

  // The flag is compared as a bool, so a bubble falls into exactly one of the two counts.
  int count(const poison_fx::state_t& st, bool absolute) const {
    int n = 0;
    for (const auto& b : st.bubbles) n += (b.absolute != 0) == absolute ? 1 : 0;
    return n;
  }

  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  CEntityRenderState rs_;
};

TEST_F(PoisonFx, StandingEmitsRelativeBubblesAndMovingAddsAsManyAtWorldPoints) {
  struct Case {
    bool moving;
    int relative;
    int absolute;
  };
  // 4.55 a second over 2 s: nine each, none old enough to burst yet.
  for (const Case c : {Case{false, 9, 0}, Case{true, 9, 9}}) {
    SCOPED_TRACE(c.moving ? "moving" : "standing");
    // Drops the standing case's entry, so the moving case does not begin with its bubbles or its
    // last position.
    poison_fx::registry().clear();
    g_now = 1000;
    poison_fx::state_t* st = poison_fx::touch(game_, rs_, 100, 100, 1000, false);
    ASSERT_NE(st, nullptr);
    st->start_ms = 0;  // long poisoned: full strength
    int x = 100;
    for (int step = 1; step <= 20; ++step) {
      g_now = 1000 + 100 * step;
      if (c.moving) x += 3;
      // touch goes first to give the entry the new position, and update then emits up to the new
      // time. Twenty steps of 100 ms make the 2 s, and 4.55 x 2 = 9.1 leaves nine whole bubbles.
      st = poison_fx::touch(game_, rs_, x, 100, static_cast<std::uint32_t>(g_now), false);
      poison_fx::update(*st, static_cast<std::uint32_t>(g_now));
    }
    EXPECT_EQ(count(*st, false), c.relative);
    EXPECT_EQ(count(*st, true), c.absolute);
  }
}

TEST_F(PoisonFx, AbsoluteBubblesStayWhereTheyWereLeft) {
  poison_fx::state_t* st = poison_fx::touch(game_, rs_, 100, 100, 1000, false);
  st->start_ms = 0;
  // Three steps take the feet from 100 to 115 in 300 ms, time enough for one bubble at 4.55 a
  // second (1.365).
  for (int step = 1; step <= 3; ++step) {
    g_now = 1000 + 100 * step;
    st =
        poison_fx::touch(game_, rs_, 100 + 5 * step, 100, static_cast<std::uint32_t>(g_now), false);
    poison_fx::update(*st, static_cast<std::uint32_t>(g_now));
  }
  // Without this the loop below would pass on a list with no absolute bubble in it.
  ASSERT_GT(count(*st, true), 0);
  for (const auto& b : st->bubbles) {
    if (b.absolute == 0) continue;
    // World pixels near where the feet were, not offsets from them.
    EXPECT_GT(b.x, 80.0f);
    EXPECT_LT(b.x, 140.0f);
  }
}

TEST_F(PoisonFx, TheAngleOnTheEllipsePutsABubbleBehindOrInFront) {
  struct Case {
    double r1;
    bool behind;
  };
  poison_fx::state_t st;
  poison_fx::spawn_context_t context;
  context.state = &st;
  for (const Case c : {Case{0.1, false}, Case{0.4, false}, Case{0.6, true}, Case{0.9, true}}) {
    SCOPED_TRACE(c.r1);
    // The context points at st, so the list is cleared between cases and st itself stays in place.
    st.bubbles.clear();
    // Winds the generator to just before the chosen draw, so the first random number spawn_bubble
    // takes is r1. It must be set again for each case, because spawning moves the state on.
    poison_fx::random_state() = state_before_draw(c.r1);
    poison_fx::spawn_bubble(context, false);
    ASSERT_EQ(st.bubbles.size(), 1u);
    EXPECT_EQ(st.bubbles[0].behind != 0, c.behind);
  }
}

TEST_F(PoisonFx, ASpitAimedUpwardGoesBehindTheBody) {
  struct Case {
    int direction;
    bool behind;
  };
  for (const Case c :
       {Case{1, true}, Case{2, true}, Case{3, false}, Case{5, false}, Case{8, true}}) {
    SCOPED_TRACE(c.direction);
    poison_fx::state_t st;
    poison_fx::spawn_spit(st, c.direction);
    // A spit is eight bubbles at once, all on one side of the body and all at world points, so
    // they do not follow the monster.
    ASSERT_EQ(st.bubbles.size(), 8u);
    for (const auto& b : st.bubbles) {
      EXPECT_EQ(b.behind != 0, c.behind);
      EXPECT_NE(b.absolute, 0);
    }
  }
  poison_fx::state_t st;
  // Valid directions run from 1 to 8; the values just outside, 0 and 9, add nothing.
  poison_fx::spawn_spit(st, 0);
  poison_fx::spawn_spit(st, 9);
  EXPECT_TRUE(st.bubbles.empty());
}

TEST_F(PoisonFx, ThePoisonousMonsterSpitsOncePerAttackWhenItsFrameReachesFour) {
  CEntityRenderState monster;
  monster.object_id = 9;
  monster.owner_type = poison_fx::kPoisonousType;
  monster.direction = 3;
  // The spit bubbles are the only absolute ones: the monster stands still.
  const auto play = [&](int motion, int first, int last) {
    // Each step is one frame: 50 ms pass, tick opens the frame, and the aura is asked for behind
    // and then in front of the body. Drawing is refused here, but these calls still follow the
    // motion and frame numbers.
    for (int f = first; f <= last; ++f) {
      g_now += 50;
      poison_fx::tick();
      monster.motion = static_cast<std::uint8_t>(motion);
      monster.frame = static_cast<std::int8_t>(f);
      poison_fx::draw_aura_back(game_, monster, 300, 300);
      poison_fx::draw_aura_front(game_, monster, 300, 300);
    }
  };
  const auto spat = [&] { return count(poison_fx::registry().at(9), true); };
  play(0, 0, 3);
  EXPECT_EQ(spat(), 0);
  EXPECT_NE(poison_fx::registry().at(9).aura, 0);
  // Frames 0 to 3 of the attack add nothing, frame 4 adds the eight bubbles, and frames 5 to 7
  // must not add them again.
  play(3, 0, 3);
  EXPECT_EQ(spat(), 0);
  play(3, 4, 4);
  EXPECT_EQ(spat(), 8);
  play(3, 5, 7);
  EXPECT_EQ(spat(), 8);
  // Leaving the attack motion lets the next attack spit again, and motion 8 counts as an attack as
  // well as 3. The total of 16 includes the first eight, which are still alive 550 ms after they
  // were made.
  play(0, 0, 1);
  play(8, 0, 5);
  EXPECT_EQ(spat(), 16);
  // A player is never poisonous by nature.
  CEntityRenderState player = monster;
  // Only the id and the type differ from the monster's state, so the type alone decides that no
  // entry is made.
  player.object_id = 10;
  player.owner_type = 1;
  poison_fx::draw_aura_back(game_, player, 300, 300);
  EXPECT_EQ(poison_fx::registry().count(10), 0u);
}

TEST_F(PoisonFx, ThePulseSwingsWithinItsRangeEvery2030Ms) {
  float lo = 1.0f;
  float hi = 0.0f;
  // One sample per millisecond over a whole period finds both extremes. lo and hi start outside
  // the range, so the first sample replaces them.
  for (std::uint32_t t = 0; t < 2030; ++t) {
    const float p = poison_fx::pulse(1.0f, t);
    lo = std::min(lo, p);
    hi = std::max(hi, p);
    EXPECT_NEAR(p, poison_fx::pulse(1.0f, t + 2030), 1e-5f);
    // Strength is a plain factor: half the strength gives half the value at the same moment.
    EXPECT_NEAR(poison_fx::pulse(0.5f, t), p / 2.0f, 1e-5f);
  }
  EXPECT_NEAR(lo, 0.2961f, 1e-3f);
  EXPECT_NEAR(hi, 0.45f, 1e-3f);
  EXPECT_EQ(poison_fx::pulse(0.0f, 700), 0.0f);
}

TEST_F(PoisonFx, StrengthRisesOver600MsAndFallsOver500Ms) {
  poison_fx::state_t* st = poison_fx::touch(game_, rs_, 0, 0, 1000, false);
  ASSERT_NE(st, nullptr);
  struct Point {
    std::uint32_t t;
    float k;
  };
  // Halfway through the rise, 300 of 600 ms, the strength is already 0.875, or 1 - 0.5^3: quick at
  // first and slower towards the end.
  for (const Point p :
       {Point{1000, 0.0f}, Point{1300, 0.875f}, Point{1600, 1.0f}, Point{4000, 1.0f}}) {
    EXPECT_NEAR(poison_fx::fade(*st, p.t), p.k, 1e-4f) << p.t;
  }
  rs_.status_icons_a = 0;
  // The first touch without the icon stamps end_ms with its own time. From there 250 of the 500 ms
  // leave a strength of 0.5.
  st = poison_fx::touch(game_, rs_, 0, 0, 5000, false);
  EXPECT_EQ(st->end_ms, 5000u);
  for (const Point p :
       {Point{5000, 1.0f}, Point{5250, 0.5f}, Point{5500, 0.0f}, Point{6000, 0.0f}}) {
    EXPECT_NEAR(poison_fx::fade(*st, p.t), p.k, 1e-4f) << p.t;
  }
  // Poisoned again: the rise starts over.
  rs_.status_icons_a = status_icon_bits::kIcon81;
  st = poison_fx::touch(game_, rs_, 0, 0, 7000, false);
  // Zero means the poison is not ending. The new rise counts from 7000, so 7300 is its midpoint
  // again.
  EXPECT_EQ(st->end_ms, 0u);
  EXPECT_NEAR(poison_fx::fade(*st, 7300), 0.875f, 1e-4f);
}

TEST_F(PoisonFx, TheTickDropsEndedEntriesOnceTheirBubblesAreGoneAndUnseenOnes) {
  // A default state carries no poison icon, so no entry is made and the result is null.
  EXPECT_EQ(poison_fx::touch(game_, CEntityRenderState{}, 0, 0, 1000, false), nullptr);
  poison_fx::touch(game_, rs_, 0, 0, 1000, false);
  rs_.status_icons_a = 0;
  poison_fx::state_t* st = poison_fx::touch(game_, rs_, 0, 0, 1100, false);
  st->bubbles.push_back(poison_fx::bubble_t{});
  // This is 600 ms after the end at 1100, past the 500 ms fall, so only the bubble still holds the
  // entry.
  g_now = 1700;
  poison_fx::tick();
  ASSERT_EQ(poison_fx::registry().count(42), 1u);  // a bubble still rises
  poison_fx::registry().at(42).bubbles.clear();
  poison_fx::tick();
  EXPECT_EQ(poison_fx::registry().count(42), 0u);

  rs_.status_icons_a = status_icon_bits::kIcon81;
  // The icon is set, so this entry is not ending; it goes because nothing touches it again. An age
  // of 3000 ms (5000 - 2000) is still kept, 3001 is not.
  poison_fx::touch(game_, rs_, 0, 0, 2000, false);
  g_now = 5000;
  poison_fx::tick();
  EXPECT_EQ(poison_fx::registry().count(42), 1u);
  g_now = 5001;
  poison_fx::tick();
  EXPECT_EQ(poison_fx::registry().count(42), 0u);
}

TEST_F(PoisonFx, WithoutShadersEveryDrawDeclines) {
  // Fails the test if draw_body ever runs it: a refusal has to come before the layers are drawn.
  const auto layers = [](int, int, const CEntityRenderState&) { FAIL() << "layers drawn"; };
  EXPECT_FALSE(poison_fx::draw_body(game_, rs_, 100, 100, false, layers, [] {}));
  // Two seconds on, missing strength would no longer explain a refusal.
  g_now = 3000;
  EXPECT_FALSE(poison_fx::draw_body(game_, rs_, 100, 100, false, layers, [] {}));
  EXPECT_EQ(poison_fx::composite_shader(game_, rs_, 100, 100), nullptr);
  EXPECT_FALSE(poison_fx::rider_poisoned(game_, rs_));
  EXPECT_FALSE(poison_fx::drawn_this_frame(42));
}

}  // namespace
