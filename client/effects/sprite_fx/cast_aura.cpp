// Least form: the aura is remembered but not drawn yet.
#include "client/effects/sprite_fx/cast_aura.h"

#include "client/base/static_reset.h"

namespace CastAura {

namespace {

Started& last() {
  static Started value{{}, -1};
  return value;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { last() = Started{{}, -1}; });

}  // namespace

void start(std::string_view caster_name, int spell_number) {
  last() = Started{std::string(caster_name), spell_number};
}

const Started& last_started() { return last(); }

}  // namespace CastAura
