/*
 * Keeps the demo character's class talents and trial, and answers the requests about them. The
 * command handlers change the caller's DemoTalents under a few rules and then send back its full
 * state, so a refused request looks like an unchanged one. Using a talent changes nothing and only
 * reports a cooldown, read from the same built-in tables that fill the values notice.
 */
#include "tools/dev_world/talent_service.h"

#include "client/windows/talents/class_talent_tables.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
constexpr std::uint16_t kTalentState = 3221;
constexpr std::uint16_t kTalentValues = 3222;
constexpr std::uint16_t kTrialState = 3160;
constexpr std::uint16_t kTalentCooldown = 3161;
constexpr std::size_t kStateSize = 44;
constexpr std::size_t kValuesSize = 3857;
constexpr std::size_t kTrialSize = 32;
constexpr std::uint8_t kOpenAltar = 1;
constexpr std::uint8_t kAnnouncePoints = 2;

std::int32_t i32_at(const Bytes& m, std::size_t at) {
  // A message too short for the field reads as 0. A missing action thus falls to the default case
  // and gets an empty reply.
  if (m.size() < at + 4) return 0;
  return static_cast<std::int32_t>(m[at] | m[at + 1] << 8 | m[at + 2] << 16 |
                                   static_cast<std::uint32_t>(m[at + 3]) << 24);
}

// The range test also guards the levels array: callers index it only after this has passed.
bool own_talent(const DemoTalents& t, int talent) {
  return talent >= 1 && talent <= 12 && talent_class_of(talent) == t.class_id;
}

}  // namespace

Bytes talent_state_bytes(const DemoTalents& t, std::uint8_t flags) {
  qm::test::MessageBuilder m(kMsgNotify, kTalentState);
  m.u8(6, t.equipped).u8(7, flags).u8(8, t.class_id);
  // Thirteen bytes from 9 to 21, slot 0 included, which ends just before the points at 22.
  for (std::size_t i = 0; i < t.levels.size(); ++i) m.u8(9 + i, t.levels[i]);
  m.u16(22, t.points).u32(24, t.exp_progress).u32(28, t.exp_needed).u32(32, t.exp_today);
  m.u32(36, t.exp_cap).u16(40, t.crystals).u16(42, 0);
  return m.length(kStateSize).bytes();
}

Bytes talent_values_bytes() {
  qm::test::MessageBuilder m(kMsgNotify, kTalentValues);
  m.u32(6, 1);
  for (std::size_t i = 0; i < kDemoLevelCosts.size(); ++i) m.u8(10 + i, kDemoLevelCosts[i]);
  m.u8(16, 12);
  // The values follow without gaps: passive before active for each talent, then parameter by
  // parameter and level by level, eight bytes a pair. From 17 to the fixed size there is room for
  // 480 pairs.
  std::size_t at = 17;
  for (const ClassTalentDef& def : class_talent_defs) {
    for (const ClassTalentAbility* ability : {&def.passive, &def.active}) {
      for (const ClassTalentParam& param : ability->params) {
        for (const auto& level : param.values) {
          m.i32(at, level[0]).i32(at + 4, level[1]);
          at += 8;
        }
      }
    }
  }
  return m.length(kValuesSize).bytes();
}

Bytes trial_state_bytes(const DemoTalents& t) {
  qm::test::MessageBuilder m(kMsgNotify, kTrialState);
  m.u8(6, t.trial_active).u8(7, t.trial_completed);
  // The six numbers are 0 to 5 while a trial is active and all 0 otherwise.
  for (std::size_t i = 0; i < 6; ++i) m.i32(8 + 4 * i, t.trial_active != 0 ? static_cast<std::int32_t>(i) : 0);
  return m.length(kTrialSize).bytes();
}

Reply answer_talent_dev_line(const DemoTalents& t) {
  return Reply{{talent_state_bytes(t, kOpenAltar | kAnnouncePoints), talent_values_bytes()}, false};
}

Reply answer_talent_command(DemoTalents& t, const Bytes& message) {
  const std::int32_t action = i32_at(message, 11);
  const std::int32_t talent = i32_at(message, 15);
  // Out-of-range numbers become slot 0 so the index stays valid; own_talent still refuses them by
  // the number itself.
  const auto index = static_cast<std::size_t>(talent >= 0 && talent <= 12 ? talent : 0);
  switch (action) {
    case 1: return Reply{{talent_state_bytes(t, kOpenAltar)}, false};
    case 2:
      if (own_talent(t, talent) && t.levels[index] == 0 && t.crystals > 0) {
        t.levels[index] = 1;
        --t.crystals;
        // The first talent learned is worn at once; a later one leaves the worn talent alone.
        if (t.equipped == 0) t.equipped = static_cast<std::uint8_t>(talent);
      }
      break;
    case 3:
      if (own_talent(t, talent) && t.levels[index] != 0) t.equipped = static_cast<std::uint8_t>(talent);
      break;
    case 4:
      // Levels 1 to 4 can rise, so the cost index is at most 5, the table's last. With 6 points,
      // going from level 1 to 2 costs 2 and leaves 4, and going on to 3 costs 3 and leaves 1;
      // level 4 would cost 4 and is refused.
      if (own_talent(t, talent) && t.levels[index] >= 1 && t.levels[index] <= 4 &&
          t.points >= kDemoLevelCosts[t.levels[index] + 1u]) {
        t.points = static_cast<std::uint16_t>(t.points - kDemoLevelCosts[t.levels[index] + 1u]);
        ++t.levels[index];
      }
      break;
    default: return Reply{};
  }
  return Reply{{talent_state_bytes(t, 0)}, false};
}

Reply answer_trial_command(DemoTalents& t, std::uint16_t command) {
  if (command == kCmdTrialAccept) {
    t.trial_active = 1;
    t.trial_completed = 0;
  } else {
    // Cancelling leaves trial_completed as it was; accepting clears it.
    t.trial_active = 0;
  }
  return Reply{{trial_state_bytes(t)}, false};
}

Reply answer_talent_use(const DemoTalents& t) {
  const ClassTalentDef* def = class_talent_def(t.equipped);
  // Tested before the loop because level 0 would index the values at -1.
  if (def == nullptr || t.levels[t.equipped] == 0) return Reply{};
  std::int32_t cooldown = 0;
  for (int p = 0; p < def->active.param_count; ++p) {
    if (std::string_view(def->active.params[p].key) == "cooldown_s")
      cooldown = def->active.params[p].values[t.levels[t.equipped] - 1][0];
  }
  // Hundredths of a second to milliseconds.
  return Reply{{qm::test::MessageBuilder(kMsgNotify, kTalentCooldown)
                    .u32(6, static_cast<std::uint32_t>(cooldown) * 10)
                    .length(10)
                    .bytes()},
               false};
}

}  // namespace qm::dev_world
