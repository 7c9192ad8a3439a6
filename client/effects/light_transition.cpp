/*
 * Holds one program-wide transition record and replaces it whole on each set.
 */
#include "client/effects/light_transition.h"

LightTransition& light_transition() {
  static LightTransition transition;
  return transition;
}

void set_light_transition(int flag, std::uint32_t start_ms) {
  light_transition() = LightTransition{flag != 0, start_ms};
}
