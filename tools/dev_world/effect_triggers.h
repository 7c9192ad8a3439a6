// The dev world's effect triggers: chat lines "/dev <word>" that send the
// notice the server would send when the effect happens in play, so each
// world effect can be watched on demand. One table holds every line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct EffectTriggerAnswer {
  std::vector<Bytes> messages;
  // What the record says under the dev stage, e.g. "levelup 6".
  std::string record;
};

struct EffectTrigger {
  std::string_view line;
  // What the line does, as the README's table says it.
  std::string_view what;
  EffectTriggerAnswer (*answer)(PlayerSheet& sheet);
};

inline constexpr std::string_view kLevelUpLine = "/dev levelup";

// Every trigger, in the order they were added.
std::span<const EffectTrigger> effect_triggers();

// The answer of the trigger whose line this is; none for any other line.
std::optional<EffectTriggerAnswer> answer_effect_trigger(std::string_view line, PlayerSheet& sheet);

// The level-up notice (2838): the new level and the six attributes.
Bytes level_up_notice_bytes(const PlayerSheet& sheet);

}  // namespace qm::dev_world
