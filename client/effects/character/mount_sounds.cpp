// Per-object mount sound state, advanced on each animation frame.
#include "client/effects/character/mount_sounds.h"

#include <unordered_map>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/media/audio_manager.h"
#include "client/windows/mounts/mount_data.h"

namespace {

// Above this many records, on_frame drops those unseen for more than a minute, so passing objects
// do not pile up.
constexpr std::size_t kPruneAbove = 512;
constexpr std::uint32_t kPruneAgeMs = 60000;
constexpr std::uint32_t kStaleMs = 3000;
constexpr std::uint32_t kIdleBaseMs = 8000;
// The remainder is at most 13999, so idle sounds come 8 to just under 22 seconds apart.
constexpr int kIdleSpreadMs = 14000;
constexpr int kRareOneIn = 10;
constexpr int kWalkState = 1;
constexpr int kRunState = 2;
// From this frame on, all remaining death cues play whatever their times, so a short animation
// does not lose them.
constexpr int kDyingAllAtFrame = 7;

enum Action { kStand = 0, kWalk = 1, kRun = 2, kHitA = 6, kHitB = 7, kDying = 10 };

struct Record {
  std::uint32_t last_seen_ms = 0;
  std::int32_t last_action = -1;
  std::int32_t last_mount = 0;
  // 0 means no idle sound has been scheduled yet.
  std::uint32_t next_idle_ms = 0;
  std::uint32_t dying_start_ms = 0;
  // Index of the first entry in `dead_sounds` not yet played.
  std::uint64_t dying_next = 0;
};

struct State {
  std::unordered_map<std::uint16_t, Record> records;
  MountSounds::Sink sink;
};

State& state() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { MountSounds::clear(); });

bool moving(int action) { return action == kWalk || action == kRun; }

// Cycle index of time t for an entry at offset a; -1 before the first.
std::int64_t cycle_of(std::int64_t t, std::int64_t a, std::int64_t cycle) {
  const std::int64_t d = t - a;
  // Division rounds toward zero, so without the test a time just before the first cue would count
  // as cycle 0 and hide its crossing.
  return d < 0 ? -1 : d / cycle;
}

void play_steps(const MountDef& def, int action, const Record& record, bool stale,
                std::uint32_t now, int distance, int pan) {
  const int state_index = action == kWalk ? kWalkState : kRunState;
  const std::int64_t cycle = static_cast<std::int64_t>(def.frame_count) * def.frame_ms[state_index];
  // When the object was not moving or has been out of sight, only the last millisecond is
  // examined, so no backlog of steps sounds.
  const std::int64_t from = moving(record.last_action) && !stale
                                ? static_cast<std::int64_t>(record.last_seen_ms)
                                : static_cast<std::int64_t>(now) - 1;
  // Guards the division in cycle_of against an empty cycle, and skips calls where no time has
  // passed.
  if (cycle <= 0 || from >= now) return;
  const auto& cues = action == kWalk ? def.walk_sounds : def.run_sounds;
  for (const MountSoundCue& cue : cues) {
    // The position is a fraction of the cycle here: 0.25 of 800 ms is 200. Going from 950 to 1010
    // ms moves from cycle 0 to 1 and plays the cue, once even if several cycles went by.
    const auto a = static_cast<std::int64_t>(static_cast<double>(cycle) * cue.position);
    if (cycle_of(from, a, cycle) < cycle_of(now, a, cycle)) MountSounds::play(cue.name, distance, pan);
  }
}

void play_idle(const MountDef& def, Record& record, bool stale, std::uint32_t now, int distance,
               int pan) {
  // The first standing frame, or one after a gap, only sets the timer, so stopping makes no
  // immediate idle sound.
  if (record.last_action == kStand && !stale && record.next_idle_ms != 0) {
    if (now < record.next_idle_ms) return;
    // Without rare sounds no roll is made; a failed roll falls through to the ordinary sound.
    if (!def.idle_rare_sounds.empty() && qm::shared::rand_value() % kRareOneIn == 0) {
      MountSounds::play(def.idle_rare_sounds.front(), distance, pan);
    } else if (!def.idle_sounds.empty()) {
      MountSounds::play(def.idle_sounds.front(), distance, pan);
    }
  }
  record.next_idle_ms = now + kIdleBaseMs + static_cast<std::uint32_t>(qm::shared::rand_value() % kIdleSpreadMs);
}

void play_dying(const MountDef& def, Record& record, int frame, std::uint32_t now, int distance,
                int pan) {
  // A death first seen midway also starts its timer now.
  if (frame == 1 || record.last_action != kDying) {
    record.dying_start_ms = now;
    record.dying_next = 0;
  }
  while (record.dying_next < def.dead_sounds.size()) {
    const MountSoundCue& cue = def.dead_sounds[record.dying_next];
    // Positions are seconds here, so 0.5 is due 500 ms after the start. The loop stops at the
    // first cue not yet due, which holds back any listed after it.
    if (frame < kDyingAllAtFrame &&
        static_cast<double>(now - record.dying_start_ms) < static_cast<double>(cue.position) * 1000.0) {
      break;
    }
    ++record.dying_next;
    MountSounds::play(cue.name, distance, pan);
  }
}

}  // namespace

void MountSounds::on_frame(std::uint16_t object_id, int mount, int action, int frame,
                           int distance, int pan) {
  State& s = state();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  if (s.records.size() > kPruneAbove) {
    std::erase_if(s.records, [now](const auto& e) { return now - e.second.last_seen_ms > kPruneAgeMs; });
  }
  const auto [it, created] = s.records.try_emplace(object_id);
  Record& record = it->second;
  // `created` is tested separately because a new record's time of 0 could look recent shortly
  // after the clock starts.
  const bool stale = created || now - record.last_seen_ms > kStaleMs;

  const MountDef* def = mount != 0 ? find_mount_def(mount) : nullptr;
  if (def != nullptr) {
    // Sounds only for a change that was witnessed; a rider coming into view is silent, and so is
    // dismounting, which has no definition.
    if (!stale && mount != record.last_mount) play(def->mount_sound, distance, pan);
    if (moving(action)) {
      play_steps(*def, action, record, stale, now, distance, pan);
    } else if (action == kStand) {
      play_idle(*def, record, stale, now, distance, pan);
    } else if ((action == kHitA || action == kHitB) && frame == 1) {
      play(def->damage_sound, distance, pan);
    } else if (action == kDying) {
      play_dying(*def, record, frame, now, distance, pan);
    }
  }
  // Written last, since the code above compares against the previous frame. This also runs without
  // a mount, so mounting later is noticed.
  record.last_seen_ms = now;
  record.last_action = action;
  record.last_mount = mount;
}

// An installed sink replaces the audio manager entirely; empty names reach neither.
void MountSounds::play(const std::string& name, int distance, int pan) {
  if (name.empty()) return;
  if (state().sink) {
    state().sink(name, distance, pan);
    return;
  }
  AudioManager::instance().play_named_sound(name, distance, pan);
}

void MountSounds::set_sink(Sink sink) { state().sink = std::move(sink); }

// Forgets the objects but leaves the sink installed.
void MountSounds::clear() { state().records.clear(); }
