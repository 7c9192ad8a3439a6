// The aura effects around a caster while a spell goes off.
#pragma once

#include <string>
#include <string_view>

namespace CastAura {

struct Started {
  std::string caster;
  int spell = 0;
};

// Starts the aura of `spell_number` around the caster of that name.
void start(std::string_view caster_name, int spell_number);
// The last aura started (spell -1 before any); nothing is drawn yet.
const Started& last_started();

}  // namespace CastAura
