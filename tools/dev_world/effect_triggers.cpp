#include "tools/dev_world/effect_triggers.h"

#include <array>
#include <cstdint>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kLevelUpNotice = 2838;
// Level at 6, the attributes from 10, four bytes each.
constexpr std::size_t kLevelAt = 6;
constexpr std::size_t kStatsAt = 10;
constexpr std::size_t kLevelUpSize = kStatsAt + 4 * 6;

// One level more, up to the cap, so the notice and the character's sheet agree.
EffectTriggerAnswer level_up(PlayerSheet& sheet) {
  if (sheet.level < kDemoMaxLevel) ++sheet.level;
  return {{level_up_notice_bytes(sheet)}, "levelup " + std::to_string(sheet.level)};
}

constexpr std::array<EffectTrigger, 1> kTriggers{{
    {kLevelUpLine, "the level-up animation at your character, one level up", level_up},
}};

}  // namespace

std::span<const EffectTrigger> effect_triggers() { return kTriggers; }

std::optional<EffectTriggerAnswer> answer_effect_trigger(std::string_view line, PlayerSheet& sheet) {
  for (const EffectTrigger& trigger : kTriggers) {
    if (trigger.line == line) return trigger.answer(sheet);
  }
  return std::nullopt;
}

Bytes level_up_notice_bytes(const PlayerSheet& sheet) {
  qm::test::MessageBuilder m(net::kMsgNotify, kLevelUpNotice);
  m.i32(kLevelAt, sheet.level);
  for (std::size_t i = 0; i < sheet.stats.size(); ++i) m.i32(kStatsAt + 4 * i, sheet.stats[i]);
  return m.length(kLevelUpSize).bytes();
}

}  // namespace qm::dev_world
