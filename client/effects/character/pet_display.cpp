/*
 * Holds the single shared PetDisplay and registers a static reset that assigns it default values.
 */
#include "client/effects/character/pet_display.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kPetDisplayReset =
    qm::shared::register_static_reset([] { PetDisplay::instance() = PetDisplay{}; });
}  // namespace

PetDisplay& PetDisplay::instance() {
  static PetDisplay display;
  return display;
}
