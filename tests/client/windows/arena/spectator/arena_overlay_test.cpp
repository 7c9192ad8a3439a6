// The arena overlay's fight effects, banner latch and banner content with a
// fake clock, the decided-match banner for fighters and spectators, and the
// overlay as the game's war layers draw it over the game screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/match_banner.h"
#include "client/windows/arena/spectator/arena_overlay.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

// Slots alternate teams A and B: 0 and 2 fight for A, 1 and 3 for B.
ArenaState fight_state(int slot_count, std::int16_t timer = 120) {
  ArenaState state;
  state.room = empty_arena_room();
  state.room.phase = kArenaPhaseFighting;
  state.room.slot_count = static_cast<std::uint8_t>(slot_count);
  state.room.timer = timer;
  // Four names bound slot_count at 4; a larger count would read past this array.
  const char* names[4] = {"Bram", "Cato", "Dara", "Enno"};
  for (int i = 0; i < slot_count; ++i) {
    ArenaMemberRecord& m = state.room.members[i];
    m.occupied = 1;
    m.alive = 1;
    m.team = static_cast<std::uint8_t>(i % 2);
    m.health = 80;
    std::strcpy(m.name, names[i]);
  }
  return state;
}

// Fills the state's single hit event, so a second call before the event is applied replaces the
// first. A source of -1 survives the narrowing to int8 and stands for a hit with no fighter behind
// it.
void hit(ArenaState& state, int source, int target, int amount = 10, bool emphasised = false) {
  ArenaHitEvent& h = state.hit_event;
  // The new sequence is what makes the event count as fresh; apply_arena_hit_event ignores one it
  // has already taken.
  h.sequence = static_cast<std::uint16_t>(h.sequence + 1);
  h.source_slot = static_cast<std::int8_t>(source);
  h.target_slot = static_cast<std::int8_t>(target);
  h.amount = static_cast<std::int16_t>(amount);
  h.emphasised = emphasised ? 1 : 0;
}

TEST(ArenaFightEffects, ARepeatedSequenceChangesNothing) {
  ArenaState state = fight_state(2);
  ArenaFxState fx;
  hit(state, 0, 1, 25, true);
  // Each effect stores its end time. From 1000 the flash lasts 320 ms, the glow of an emphasised
  // hit 850 ms, the target's shake 360 ms and the hold of its health trail 420 ms.
  ASSERT_TRUE(apply_arena_hit_event(fx, state, 1000));
  EXPECT_EQ(fx.last_attacker[0], 0);
  EXPECT_EQ(fx.attack_flash_until[0], 1320u);
  EXPECT_EQ(fx.strong_hit_glow_until[0], 1850u);
  EXPECT_EQ(fx.hit_shake_until[1], 1360u);
  EXPECT_EQ(fx.trail_hold_until[1], 1420u);
  EXPECT_EQ(fx.popups[0].amount, 25);
  EXPECT_EQ(fx.popups[0].emphasised, 1);

  const ArenaFxState before = fx;
  // The clock moves on to 5000 so that a wrongly repeated hit would show: the flash would then end
  // at 5320 instead of 1320.
  EXPECT_FALSE(apply_arena_hit_event(fx, state, 5000)) << "the same sequence again";
  EXPECT_EQ(fx.attack_flash_until, before.attack_flash_until);
  EXPECT_EQ(fx.hit_shake_until, before.hit_shake_until);
  EXPECT_EQ(fx.popups[1].active, 0);
}

TEST(ArenaFightEffects, AHitFromOutsideTheSlotsOnlyMarksItsTarget) {
  const struct {
    const char* name;
    int source, target;
    bool attacker_marked, target_marked;
  } cases[] = {
      {"environment hit", -1, 1, false, true},
      {"source past the slots", 4, 1, false, true},
      {"target past the slots", 0, 9, true, false},
      {"empty attacker slot", 3, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArenaState state = fight_state(2);
    ArenaFxState fx;
    // With two slots filled, source 3 lies inside the four-slot range but names an empty member,
    // while 4 and 9 lie outside the range altogether.
    hit(state, c.source, c.target);
    // The event counts as taken even when one of its ends is unusable; the usable end still gets
    // its effects.
    EXPECT_TRUE(apply_arena_hit_event(fx, state, 1000));
    // A fresh effect state has -1 as last attacker in both slots, so another value there means
    // that the source was marked.
    EXPECT_EQ(fx.last_attacker[0] != -1 || fx.last_attacker[1] != -1, c.attacker_marked);
    EXPECT_EQ(fx.popups[0].active != 0, c.target_marked);
  }
}

TEST(ArenaFightEffects, TeamComboWhenBothMembersHitWithinThreeSeconds) {
  const struct {
    std::uint32_t gap;
    bool combo;
  } cases[] = {{2900, true}, {3000, true}, {3100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    ArenaState state = fight_state(4);
    ArenaFxState fx;
    hit(state, 0, 1);
    apply_arena_hit_event(fx, state, 10000);
    EXPECT_EQ(fx.team_combo_until[0], 0u) << "one hit is no combo";
    // Slots 0 and 2 are both team A, and they hit different targets, so the combo depends on the
    // attackers' team and not on a shared victim.
    hit(state, 2, 3);
    apply_arena_hit_event(fx, state, 10000 + c.gap);
    // The window includes its end: a gap of 3000 ms still counts. The combo then shows for 1500 ms
    // from the second hit, so a gap of 2900 gives 10000 + 2900 + 1500 = 14400.
    EXPECT_EQ(fx.team_combo_until[0], c.combo ? 10000 + c.gap + 1500 : 0u);
    // Team B only took hits, so it must not be credited with a combo.
    EXPECT_EQ(fx.team_combo_until[1], 0u);
  }
}

TEST(ArenaFightEffects, TheThirteenthDamageNumberIsDropped) {
  ArenaState state = fight_state(2);
  ArenaFxState fx;
  // The amounts count up from 1, so popup i must hold i + 1. If the thirteenth hit replaced an
  // older number, 13 would appear in one of the slots.
  for (int i = 1; i <= 13; ++i) {
    hit(state, 0, 1, i);
    apply_arena_hit_event(fx, state, 1000);
  }
  for (int i = 0; i < kArenaFxPopups; ++i) {
    EXPECT_EQ(fx.popups[i].active, 1);
    EXPECT_EQ(fx.popups[i].amount, i + 1);
  }
  EXPECT_EQ(fx.hit_shake_until[1], 1360u) << "the hit itself still shakes its target";
  fx.popups[4].active = 0;
  hit(state, 0, 1, 99);
  apply_arena_hit_event(fx, state, 1100);
  EXPECT_EQ(fx.popups[4].amount, 99) << "the first free slot takes the next number";
}

TEST(ArenaFightEffects, ADeathRunsTheHealthDownAndTheTrailFollowsLater) {
  ArenaState state = fight_state(2);
  ArenaFxState fx;
  std::uint32_t now = 20000;
  step_arena_fight(fx, state, now);
  EXPECT_FLOAT_EQ(fx.shown_health[1], 80.0f) << "the first frame takes the health as it is";
  EXPECT_FLOAT_EQ(fx.trailing_health[1], 80.0f);

  const std::uint32_t died = now;
  // The health in the record stays at 80. The dead flag alone makes zero the value that the shown
  // health runs towards.
  state.room.members[1].alive = 0;
  hit(state, 0, 1, 80);
  const float dt = 0.016f;
  float shown = 80.0f;
  float trail = 80.0f;
  for (int frame = 1; frame <= 80; ++frame) {
    now += 16;
    step_arena_fight(fx, state, now);
    // The expected values repeat the easing frame by frame: 12 * 0.016 = 0.192 of the remaining
    // gap goes each time, so 80 becomes 64.64 and then about 52.23.
    shown += (0.0f - shown) * 12.0f * dt;
    // The hit is taken by the first frame after the death, at 20016, so the trail is held until
    // 20436. Frame 27 at 20432 is still held; frame 28 at 20448 is the first to move it.
    if (now > died + 16 + 420) trail += (shown - trail) * 3.5f * dt;
    // The trail may never fall below the shown health, or the lost part of the bar would have a
    // negative width.
    trail = std::max(trail, shown);
    ASSERT_NEAR(fx.shown_health[1], shown, 1e-3f) << frame;
    ASSERT_NEAR(fx.trailing_health[1], trail, 1e-3f) << frame;
    if (now <= died + 16 + 420) {
      ASSERT_FLOAT_EQ(fx.trailing_health[1], 80.0f) << "held at " << frame;
    }
  }
  EXPECT_LT(fx.shown_health[1], 0.5f);
  EXPECT_GT(fx.trailing_health[1], fx.shown_health[1]);
  EXPECT_FLOAT_EQ(fx.shown_health[0], 80.0f) << "the living side stays";
}

TEST(ArenaFightEffects, ALongFrameMovesAtMostAllTheWay) {
  ArenaState state = fight_state(2);
  ArenaFxState fx;
  step_arena_fight(fx, state, 1000);
  state.room.members[0].health = 20;
  // Two seconds at a rate of 12 would be 24 times the gap, so without a limit the value would
  // shoot far past 20. No hit was sent either, so nothing holds the trail back.
  step_arena_fight(fx, state, 3000);
  EXPECT_FLOAT_EQ(fx.shown_health[0], 20.0f);
  EXPECT_FLOAT_EQ(fx.trailing_health[0], 20.0f);
}

class ArenaBanner : public ::testing::Test {
 protected:
  // One overlay frame of the latch and the banner at `t`.
  ArenaBannerFrame frame(std::uint32_t t) {
    // The latch has to run before the plan, which reads the elapsed time and the number's swelling
    // from it.
    update_arena_banner_latch(fx, state.room, t);
    return plan_arena_banner(state, fx, t);
  }
  ArenaState state = fight_state(2);
  ArenaFxState fx;
};

TEST_F(ArenaBanner, PreparationShowsTheSafeZoneThenTheRoundWithTheScore) {
  state.room.phase = kArenaPhasePreparation;
  state.room.timer = 9;
  ArenaBannerFrame f = frame(1000);
  EXPECT_EQ(f.kind, kBannerSafeZone);
  EXPECT_EQ(f.title, "SAFE ZONE");
  EXPECT_EQ(f.subtitle, "");
  EXPECT_EQ(f.label, "COMBAT IN");
  // The banner shows the timer plus one, so a timer of 9 reads as 10.
  EXPECT_EQ(f.number, 10);

  // The round number is the rounds already won by both sides plus one: 1 + 0 + 1 = 2. The new
  // banner kind also restarts the latch.
  state.room.team_a_rounds = 1;
  f = frame(1016);
  EXPECT_EQ(f.kind, kBannerRound);
  EXPECT_EQ(f.title, "ROUND 2");
  EXPECT_EQ(f.subtitle, "BRAM  1 - 0  CATO");
  EXPECT_EQ(f.label, "COMBAT IN");
  EXPECT_FLOAT_EQ(f.elapsed, 0.0f) << "a round played restarts the animation";
}

TEST_F(ArenaBanner, FightOnlyWhenTheLatchStartsInAFreshRound) {
  const struct {
    const char* name;
    bool from_preparation;
    std::int16_t timer;
    bool fight;
  } cases[] = {
      {"fresh round", true, 600, true},
      {"joined at 597", false, 597, true},
      {"joined at 596", false, 596, false},
      {"joined late", false, 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state = fight_state(2, c.timer);
    // A latch left over from the previous case would hide whether this one starts in a fresh
    // round.
    fx = ArenaFxState{};
    std::uint32_t t = 5000;
    // The preparation frame comes 16 ms before the fight, so the latch sees the phase change as it
    // does in a running match.
    if (c.from_preparation) {
      state.room.phase = kArenaPhasePreparation;
      frame(t);
      state.room.phase = kArenaPhaseFighting;
      t += 16;
    }
    const ArenaBannerFrame f = frame(t);
    // Joining directly at 597 still counts as the start of a round; at 596 the fight is already
    // under way and no banner appears.
    EXPECT_EQ(f.kind, c.fight ? kBannerFight : kBannerNone);
    if (c.fight) {
      EXPECT_EQ(f.title, "FIGHT!");
      EXPECT_EQ(f.number, 0);
      EXPECT_EQ(f.label, "");
    }
  }
}

TEST_F(ArenaBanner, FightHoldsThenFadesAndEndsAtTwoSeconds) {
  state.room.timer = 600;
  // The banner is opaque for 1550 ms and then fades over 450 ms as one minus the cube of the
  // progress. Halfway, at 1775, that is 1 - 0.125 = 0.875.
  const struct {
    std::uint32_t elapsed;
    int kind;
    float alpha;
  } cases[] = {{0, kBannerFight, 1.0f},
               {1550, kBannerFight, 1.0f},
               {1775, kBannerFight, 0.875f},
               {1999, kBannerFight, 1.0f - std::pow(449.0f / 450.0f, 3.0f)},
               {2000, kBannerNone, 1.0f}};
  const std::uint32_t start = 40000;
  std::uint32_t t = start;
  frame(t);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // Frames every 200 ms keep the latch running.
    while (t + 200 < start + c.elapsed) frame(t += 200);
    // The loop stops no more than 200 ms short of the wanted time, so this last jump stays within
    // the 250 ms gap that the latch tolerates.
    t = start + c.elapsed;
    const ArenaBannerFrame f = frame(t);
    EXPECT_EQ(f.kind, c.kind);
    if (c.kind == kBannerFight) {
      EXPECT_NEAR(f.alpha, c.alpha, 1e-4f);
    }
  }
}

TEST_F(ArenaBanner, AGapOfMoreThan250MsRestartsTheLatch) {
  state.room.phase = kArenaPhasePreparation;
  frame(1000);
  EXPECT_FLOAT_EQ(frame(1250).elapsed, 250.0f) << "250 ms away keeps the latch";
  EXPECT_FLOAT_EQ(frame(1501).elapsed, 0.0f) << "251 ms away restarts it";
  // A restart takes the time of the current frame, not that of the last frame before the gap.
  EXPECT_EQ(fx.banner_latch.start_time, 1501u);
}

TEST_F(ArenaBanner, TheNumberSwellsWhenItChangesAndFadesBeforeTheCountPassesOne) {
  state.room.phase = kArenaPhasePreparation;
  state.room.timer = 5;
  frame(10000);
  // The swelling falls evenly from 1.35 to 1 within 220 ms; at 110 ms half of the extra 0.35 is
  // left, which gives 1.175.
  const struct {
    std::uint32_t since;
    float pulse;
  } pulses[] = {{0, 1.35f}, {110, 1.175f}, {219, 1.0f + 0.35f / 220.0f}, {220, 1.0f}, {400, 1.0f}};
  for (const auto& p : pulses) EXPECT_NEAR(frame(10000 + p.since).pulse, p.pulse, 1e-4f) << p.since;

  state.room.timer = 4;
  ArenaBannerFrame f = frame(10500);
  EXPECT_EQ(f.number, 5);
  EXPECT_NEAR(f.pulse, 1.35f, 1e-4f) << "a new second swells again";
  // The timer stays at 4 from here on, so the fade follows the clock. Five seconds after the
  // change the count would pass one, and the last 250 ms before that fade by the same cube: 4875
  // is halfway, 0.875.
  const struct {
    std::uint32_t since;
    float alpha;
  } fades[] = {{4750, 1.0f}, {4875, 0.875f}, {5000, 0.0f}, {5200, 0.0f}};
  std::uint32_t t = 10500;
  for (const auto& a : fades) {
    while (t + 200 < 10500 + a.since) frame(t += 200);
    t = 10500 + a.since;
    EXPECT_NEAR(frame(t).alpha, a.alpha, 1e-4f) << a.since;
  }
  // A timer of -1 gives the number 0. With no number left to count down, the banner is opaque
  // again.
  state.room.timer = -1;
  f = frame(15700);
  EXPECT_EQ(f.number, 0);
  EXPECT_FLOAT_EQ(f.alpha, 1.0f);
}

TEST_F(ArenaBanner, TheFinishedMatchByResultKind) {
  state.room.phase = kArenaPhaseFinished;
  // A spectator has no side, so a decided match reads as a victory with the winner's name below
  // it.
  state.room.own_slot = kArenaSpectatorSlot;
  std::strcpy(state.room.result_text, "Cato");
  const struct {
    int result;
    int kind;
    const char* title;
    const char* subtitle;
    const char* label;
  } cases[] = {
      {1, kBannerVictory, "VICTORY", "Cato", "RETURNING TO CITY IN"},
      {2, kBannerDraw, "DRAW", "Time is up", "RETURNING TO CITY IN"},
      {0, kBannerNone, "", "", ""},
      {3, kBannerNone, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Only 1 and 2 are results with a banner; 0 and the unknown 3 must both leave the screen
    // empty.
    state.room.result_kind = static_cast<std::uint8_t>(c.result);
    const ArenaBannerFrame f = frame(1000);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.subtitle, c.subtitle);
    EXPECT_EQ(f.label, c.label);
  }
}

TEST(ArenaResultBanner, FightersByTheNamedWinnerElseByRoundsWon) {
  const struct {
    const char* name;
    int own_slot;
    const char* result;
    int a_rounds, b_rounds;
    int kind;
  } cases[] = {
      {"spectator, named winner", kArenaSpectatorSlot, "Cato", 0, 2, kBannerVictory},
      {"spectator, no name", kArenaSpectatorSlot, "someone", 0, 2, kBannerVictory},
      {"fighter on the named side", 0, "Bram & Dara", 0, 2, kBannerVictory},
      {"fighter on the other side", 1, "Bram & Dara", 0, 2, kBannerDefeat},
      // A cut name matches no member: the rounds decide.
      {"cut names, own side behind", 0, "Br", 1, 2, kBannerDefeat},
      {"cut names, own side ahead", 1, "Br", 1, 2, kBannerVictory},
      {"cut names, level", 2, "Da", 2, 2, kBannerVictory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Team A is Bram and Dara in slots 0 and 2, team B is Cato and Enno. A matching name outweighs
    // the score: Bram's side wins although the rounds stand at 0 to 2.
    ArenaState state = fight_state(4);
    state.room.phase = kArenaPhaseFinished;
    state.room.result_kind = 1;
    state.room.own_slot = static_cast<std::uint8_t>(c.own_slot);
    state.room.team_a_rounds = static_cast<std::uint8_t>(c.a_rounds);
    state.room.team_b_rounds = static_cast<std::uint8_t>(c.b_rounds);
    std::strcpy(state.room.result_text, c.result);
    EXPECT_EQ(arena_result_banner_kind(state), c.kind);
    // The plan must choose the same outcome as the kind function. With level rounds and no usable
    // name that is a victory, so no fighter is told of a defeat that the data does not show.
    EXPECT_EQ(plan_arena_banner(state, ArenaFxState{}, 100).title, c.kind == kBannerDefeat ? "DEFEAT" : "VICTORY");
  }
}

// The overlay as the game's render draws it: through the war layers over
// the current game screen.
class ArenaOverlay : public qm::test::NpcWindowFixture {
 protected:
  ArenaOverlay() {
    // The records and the effects are global and have separate resets. Both are cleared here and
    // again in the destructor, so no test inherits or leaves a match.
    reset_arena_records();
    arena_fx_state() = ArenaFxState{};
    game.map_key = "fightzone9";
  }
  ~ArenaOverlay() override {
    reset_arena_records();
    arena_fx_state() = ArenaFxState{};
  }
  void draw_frame() {
    // Clearing first makes drew() speak of this frame alone; otherwise a text from an earlier
    // frame would still be found.
    texts.clear();
    game.draw_war_layers(*on_game);
  }
  bool drew(const std::string& text) { return texts.last(text) != nullptr; }
};

TEST_F(ArenaOverlay, TheGameDrawsTheMatchHudOnlyOnAnArenaMap) {
  arena_state() = fight_state(2, 30);
  arena_state().room.phase = kArenaPhasePreparation;
  arena_state().room.own_slot = 0;
  // A value that preparation must wipe, so the zero below cannot be mere initial state. The number
  // 31 is the timer of 30 plus one.
  arena_fx_state().shown_health[0] = 55.0f;
  draw_frame();
  EXPECT_TRUE(drew("COMBAT IN"));
  EXPECT_TRUE(drew("31"));
  EXPECT_FLOAT_EQ(arena_fx_state().shown_health[0], 0.0f) << "preparation clears the fight block";

  game.map_key = "middleland";
  draw_frame();
  EXPECT_FALSE(drew("COMBAT IN"));
}

TEST_F(ArenaOverlay, AFightFrameTakesTheHitAndTheSpectatorGetsThePanel) {
  arena_state() = fight_state(2, 120);
  arena_state().room.own_slot = kArenaSpectatorSlot;
  hit(arena_state(), 1, 0, 42);
  draw_frame();
  EXPECT_EQ(arena_fx_state().popups[0].amount, 42);
  // The frame records the sequence it has taken, which keeps the next frame from applying the same
  // hit again.
  EXPECT_EQ(arena_state().last_hit_sequence, 1);
  EXPECT_FALSE(drew("CAMERA: Bram")) << "not in observer mode: no panel";

  // Being a spectator by slot is not enough for the panel; the screen's observer flag is needed
  // too. The same frame also picks whom to watch.
  on_game->observer_mode = 1;
  draw_frame();
  EXPECT_EQ(arena_state().spectated_slot, 0) << "the first living fighter";
  EXPECT_TRUE(drew("CAMERA: Bram"));
}

TEST_F(ArenaOverlay, TheQueueBannerShowsWhileSearchingOutsideAMatch) {
  arena_state().queue.queue_state = kArenaQueueSearching;
  arena_state().queue.rounds_to_win = 2;
  game.map_key = "middleland";
  draw_frame();
  EXPECT_TRUE(drew("x"));
  // The map is still not an arena map, so it is the room's phase that hides the queue banner.
  arena_state().room.phase = kArenaPhaseFighting;
  draw_frame();
  EXPECT_FALSE(drew("x")) << "a running match hides it";
}

TEST_F(ArenaOverlay, StartingTheGameScreenEmptiesTheArenaRecordsButNotTheEffects) {
  arena_state() = fight_state(2, 120);
  arena_state().spectated_slot = 1;
  arena_state().last_hit_sequence = 7;
  // Set to false beforehand so that the later true proves that the start of the screen raises it
  // again.
  arena_state().room_changed = false;
  arena_fx_state().shown_health[1] = 33.0f;
  // A second screen on the same game stands for entering the game anew while the global arena
  // state still holds an old match.
  Screen_OnGame fresh(&game);
  fresh.on_initialize();
  EXPECT_EQ(arena_state().room.phase, kArenaPhaseNone);
  EXPECT_EQ(arena_state().room.members[0].occupied, 0);
  EXPECT_EQ(arena_state().spectated_slot, -1);
  EXPECT_EQ(arena_state().last_hit_sequence, 0);
  EXPECT_TRUE(arena_state().room_changed);
  EXPECT_FLOAT_EQ(arena_fx_state().shown_health[1], 33.0f);
}

}  // namespace
