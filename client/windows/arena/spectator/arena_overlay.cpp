// The arena overlay: the per-frame entry the game's render calls over the
// game screen, and the fight-effect, latch and banner steps it runs.
#include "client/windows/arena/spectator/arena_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/fighter_scoreboard.h"
#include "client/windows/arena/match_banner.h"
#include "client/windows/arena/queue_banner.h"
#include "client/windows/arena/spectator/overlay_texts.h"
#include "client/windows/arena/spectator/spectator_panel.h"

namespace {

constexpr std::uint32_t kFirstFrameMs = 16;
constexpr std::uint32_t kAttackFlashMs = 320;
constexpr std::uint32_t kHitShakeMs = 360;
constexpr std::uint32_t kTrailHoldMs = 420;
constexpr std::uint32_t kStrongGlowMs = 850;
constexpr std::uint32_t kComboWindowMs = 3000;
constexpr std::uint32_t kComboShowMs = 1500;
// Rates per second: a frame closes rate * dt of the gap, so at 16 ms the shown health closes about
// 19% and the trail about 6%.
constexpr float kShownRate = 12.0f;
constexpr float kTrailRate = 3.5f;
constexpr std::uint32_t kLatchGapMs = 250;
// A round starts with 600 s on the clock; a client that comes in later than
// this has missed the start and gets no "FIGHT!".
constexpr int kFreshRoundSeconds = 597;
constexpr float kFightShowMs = 2000.0f;
constexpr float kFightHoldMs = 1550.0f;
constexpr float kFightFadeMs = 450.0f;
constexpr float kCountFadeMs = 250.0f;
constexpr float kPulseMs = 220.0f;
constexpr float kPulseSwell = 0.35f;

// Caps the slot count, so a larger value in the record cannot push the loop in note_attack beyond
// kArenaMemberSlots.
int looked_at_slots(const ArenaRoomRecord& room) {
  return std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool in_match_phase(std::uint8_t phase) {
  return phase == kArenaPhasePreparation || phase == kArenaPhaseFighting || phase == kArenaPhaseFinished;
}

// The team indexes two-entry state such as team_combo_until, so an empty slot or a team other than
// 0 and 1 leaves the effects untouched.
void note_attack(ArenaFxState& fx, const ArenaRoomRecord& room, int s, bool emphasised, std::uint32_t now) {
  const ArenaMemberRecord& attacker = room.members[s];
  const int team = attacker.team;
  if (attacker.occupied == 0 || (team != 0 && team != 1)) return;
  fx.last_attacker[team] = s;
  fx.attack_flash_until[s] = now + kAttackFlashMs;
  fx.last_attack_time[s] = now;
  // The search ends at the first other occupied slot of the same team, and a stored time of 0
  // means no attack yet. If that mate attacked at 10000 and this attack comes at 12500, the gap of
  // 2500 is within the window and the combo shows until 14000.
  for (int j = 0; j < looked_at_slots(room); ++j) {
    if (j == s || room.members[j].occupied == 0 || room.members[j].team != team) continue;
    const std::uint32_t then = fx.last_attack_time[j];
    if (then != 0 && now - then <= kComboWindowMs) fx.team_combo_until[team] = now + kComboShowMs;
    break;
  }
  if (emphasised) fx.strong_hit_glow_until[s] = now + kStrongGlowMs;
}

// Shake and trail hold restart on each hit, but the popup needs a free entry; when all are active
// the number is dropped and the running ones stay.
void note_damage(ArenaFxState& fx, int v, int amount, bool emphasised, std::uint32_t now) {
  fx.hit_shake_until[v] = now + kHitShakeMs;
  fx.trail_hold_until[v] = now + kTrailHoldMs;
  for (ArenaDamagePopup& popup : fx.popups) {
    if (popup.active != 0) continue;
    popup = {now, v, amount, static_cast<std::uint8_t>(emphasised ? 1 : 0), 1};
    return;
  }
}

// The length search stops at the field's size, so text that fills the field without a terminator
// is not read past its end.
std::string member_text(const char* text, std::size_t bytes) { return std::string(text, ::strnlen(text, bytes)); }

std::string round_score_line(const ArenaState& state) {
  const ArenaRoomRecord& room = state.room;
  std::string line = join_team_names(state, 0);
  line += "  ";
  line += std::to_string(room.team_a_rounds);
  line += " - ";
  line += std::to_string(room.team_b_rounds);
  line += "  ";
  line += join_team_names(state, 1);
  return to_upper_title(line.c_str());
}

// Needs f.elapsed set beforehand, because the fighting case reads it. Where a phase or result has
// nothing to show, kind stays 0 and the texts stay empty.
void fill_content(ArenaBannerFrame& f, const ArenaState& state, const ArenaFxState& fx) {
  using namespace overlay_text;
  const ArenaRoomRecord& room = state.room;
  const int rounds = room.team_a_rounds + room.team_b_rounds;
  switch (room.phase) {
    case kArenaPhasePreparation:
      f.label = to_upper_title(kCombatIn);
      if (rounds == 0) {
        f.kind = kBannerSafeZone;
        f.title = to_upper_title(kSafeZone);
      } else {
        f.kind = kBannerRound;
        // The two scores add up to the rounds already decided, so at 1 - 1 the coming round is
        // number 3.
        f.title = to_upper_title(kRound) + " " + std::to_string(rounds + 1);
        f.subtitle = round_score_line(state);
      }
      return;
    case kArenaPhaseFighting:
      if (fx.banner_latch.fight != 0 && f.elapsed < kFightShowMs) {
        f.kind = kBannerFight;
        f.title = to_upper_title(kFight);
      }
      return;
    case kArenaPhaseFinished:
      if (room.result_kind == 1) {
        f.kind = arena_result_banner_kind(state);
        f.title = to_upper_title(f.kind == kBannerDefeat ? kDefeat : kVictory);
        f.subtitle = member_text(room.result_text, kArenaResultTextBytes);
        f.label = to_upper_title(kReturning);
      } else if (room.result_kind == 2) {
        f.kind = kBannerDraw;
        f.title = to_upper_title(kDraw);
        f.subtitle = qm::shared::text::translate_text(kTimeIsUp);
        f.label = to_upper_title(kReturning);
      }
      return;
    default: return;
  }
}

}  // namespace

bool apply_arena_hit_event(ArenaFxState& fx, ArenaState& state, std::uint32_t now) {
  const ArenaHitEvent& hit = state.hit_event;
  if (hit.sequence == state.last_hit_sequence) return false;
  // Stored before the slots are checked, so an event with slots out of range is still used up and
  // not looked at again next frame.
  state.last_hit_sequence = hit.sequence;
  const int s = hit.source_slot;
  const int v = hit.target_slot;
  const bool emphasised = hit.emphasised != 0;
  // Source and target are checked separately: a hit without a valid source still shows its damage,
  // and the reverse.
  if (s >= 0 && s < kArenaFxSlots) note_attack(fx, state.room, s, emphasised, now);
  if (v >= 0 && v < kArenaFxSlots) note_damage(fx, v, hit.amount, emphasised, now);
  return true;
}

void smooth_arena_health(ArenaFxState& fx, const ArenaRoomRecord& room, float dt_seconds, std::uint32_t now) {
  // The clamp stops a long frame from overshooting: 0.1 s gives 1.2, cut to 1, which lands exactly
  // on the target.
  const float shown_step = clamp01(kShownRate * dt_seconds);
  const float trail_step = clamp01(kTrailRate * dt_seconds);
  for (int i = 0; i < kArenaFxSlots; ++i) {
    const ArenaMemberRecord& member = room.members[i];
    const float target = member.occupied != 0 && member.alive != 0 ? static_cast<float>(member.health) : 0.0f;
    float& shown = fx.shown_health[i];
    float& trailing = fx.trailing_health[i];
    if (fx.health_started[i] == 0) {
      shown = target;
      trailing = target;
      fx.health_started[i] = 1;
      continue;
    }
    shown += (target - shown) * shown_step;
    // The trail chases the shown value rather than the target, and only once the hold set by
    // note_damage has run out, so the lost part stays visible for a moment.
    if (now > fx.trail_hold_until[i]) trailing += (shown - trailing) * trail_step;
    // Healing can lift the shown value above the trail; the trail is then raised with it and never
    // lies below.
    trailing = std::max(trailing, shown);
  }
}

void step_arena_fight(ArenaFxState& fx, ArenaState& state, std::uint32_t now) {
  // With no earlier frame stored, the difference would be the whole clock value, so a nominal
  // frame time is used.
  const std::uint32_t dt = fx.last_frame_time == 0 ? kFirstFrameMs : now - fx.last_frame_time;
  fx.last_frame_time = now;
  // Must come before the smoothing, so the trail hold of a new hit already applies in this frame.
  apply_arena_hit_event(fx, state, now);
  smooth_arena_health(fx, state.room, static_cast<float>(dt) / 1000.0f, now);
}

void update_arena_banner_latch(ArenaFxState& fx, const ArenaRoomRecord& room, std::uint32_t now) {
  ArenaBannerLatch& latch = fx.banner_latch;
  const int rounds = room.team_a_rounds + room.team_b_rounds;
  const bool same = room.phase == latch.phase && rounds == latch.rounds_played && now - latch.last_seen <= kLatchGapMs;
  if (!same) {
    latch.phase = room.phase;
    latch.rounds_played = rounds;
    latch.start_time = now;
    // Decided only at a restart, so it stays set while the timer runs on below 597. A restart in
    // mid-round, say at 400 after a gap, gives 0.
    latch.fight = room.phase == kArenaPhaseFighting && room.timer >= kFreshRoundSeconds ? 1 : 0;
  }
  // Refreshed on each call, so the gap is measured between calls and not from the start of the
  // animation.
  latch.last_seen = now;
  ArenaSecondsTracking& seconds = fx.seconds_tracking;
  if (room.timer != seconds.last_timer) {
    seconds.last_timer = room.timer;
    seconds.changed_at = now;
  }
}

ArenaBannerFrame plan_arena_banner(const ArenaState& state, const ArenaFxState& fx, std::uint32_t now) {
  ArenaBannerFrame f;
  // Relies on update_arena_banner_latch having run for this frame; otherwise the time would count
  // from the previous banner's start.
  f.elapsed = static_cast<float>(now - fx.banner_latch.start_time);
  fill_content(f, state, fx);
  const auto since_change = static_cast<float>(now - fx.seconds_tracking.changed_at);
  const int timer = state.room.timer;
  if (f.kind == kBannerFight) {
    // Full until 1550 ms, then a cubic fade: at 1775 ms the fraction is 0.5 and alpha 0.875, and
    // at 2000 ms alpha reaches 0.
    f.alpha = 1.0f - std::pow(clamp01((f.elapsed - kFightHoldMs) / kFightFadeMs), 3.0f);
    f.number = 0;
  } else if (timer < 0) {
    f.alpha = 1.0f;
    f.number = 0;
  } else {
    f.number = timer + 1;
    // The fade covers the last 250 ms of the whole countdown. With timer 0 the number is 1; 900 ms
    // after the change 100 ms remain, x is 0.6 and alpha about 0.78. With timer 4, x stays
    // negative until 4750 ms pass without a change, so alpha remains 1.
    const float x = (kCountFadeMs - (static_cast<float>(f.number) * 1000.0f - since_change)) / kCountFadeMs;
    f.alpha = x < 0.0f ? 1.0f : 1.0f - std::pow(std::min(x, 1.0f), 3.0f);
  }
  // Swells to 1.35 when the timer changes and sinks linearly to 1 over 220 ms; halfway, at 110 ms,
  // it is 1.175.
  f.pulse = 1.0f + kPulseSwell * std::max(0.0f, 1.0f - since_change / kPulseMs);
  return f;
}

void reset_arena_client_state() { reset_arena_records(); }

void CGame::draw_arena_overlay() {
  if (renderer == nullptr) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const auto w = static_cast<float>(qm::shared::render::get_screen_layout().logical_width);
  ArenaState& state = arena_state();
  ArenaRoomRecord& room = state.room;
  // Drawn ahead of the arena map check below, so a queued player sees it on other maps too.
  if (state.queue.queue_state == kArenaQueueSearching && !in_match_phase(room.phase)) {
    draw_queue_banner(*this, state.queue, state.queue_time);
  }
  if (!in_match_phase(room.phase) || !is_arena_map(map_key)) return;

  ArenaFxState& fx = arena_fx_state();
  if (room.phase == kArenaPhasePreparation) fx.reset_fight_block();
  if (room.phase == kArenaPhaseFighting) {
    // Stepped before the scoreboard is drawn, so the bars already include this frame's hit and
    // health.
    step_arena_fight(fx, state, now);
    draw_fighter_scoreboard(*this, room, now, now, w);
  }
  // The plan reads the start time and timer change noted here, so this has to precede it.
  update_arena_banner_latch(fx, room, now);
  const ArenaBannerFrame banner = plan_arena_banner(state, fx, now);
  draw_match_banner(*this, banner.kind, banner.elapsed, banner.alpha, banner.number, banner.pulse,
                    banner.title.c_str(), banner.subtitle.c_str(), banner.label.c_str(), w);

  if (in_arena_match(*this)) {
    // The pick is written back to the shared state, where update_spectator_camera takes it as the
    // starting point of its own pick.
    state.spectated_slot = pick_spectated_fighter(state, state.spectated_slot);
    draw_spectator_panel(*this, room, state.spectated_slot);
  }
}
