/*
 * Answers one exact line of text with a cast event whose caster and target are both the player's
 * tile, plus a note for the record.
 */
#include "tools/dev_world/spell166_line.h"

#include "tools/dev_world/effect_triggers.h"

namespace qm::dev_world {

std::optional<Spell166Answer> answer_spell166_line(std::string_view line, Tile player) {
  if (line != kSpell166Line) return std::nullopt;
  Spell166Answer answer;
  answer.messages.push_back(effect_cast_event_bytes(kSpell166Effect, player, player, 0));
  answer.record = "spell 166 at " + std::to_string(player.x) + "," + std::to_string(player.y);
  return answer;
}

}  // namespace qm::dev_world
