// "/dev spell166": effect 166 aimed at the player's tile, so its
// high-definition layers, the late orange flash on the character and the
// short view kick can be watched on demand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kSpell166Line = "/dev spell166";
inline constexpr std::int16_t kSpell166Effect = 166;

struct Spell166Answer {
  std::vector<Bytes> messages;
  std::string record;
};

// One cast event of effect 166 from and at `player`; any other line is not
// this one's.
std::optional<Spell166Answer> answer_spell166_line(std::string_view line, Tile player);

}  // namespace qm::dev_world
