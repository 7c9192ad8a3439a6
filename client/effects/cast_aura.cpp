// Least form: no aura is drawn yet.
#include "client/effects/cast_aura.h"

namespace CastAura {
void start(std::string_view, int) {}
}
