// The aura effects around a caster while a spell goes off.
#pragma once

#include <string_view>

namespace CastAura {
void start(std::string_view caster_name, int spell_number);
}
