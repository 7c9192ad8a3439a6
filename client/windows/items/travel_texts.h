// What the travel state shows the player and writes to the log.
#pragma once

#include <array>

namespace travel_text {

// The refusals of a teleport request, by reason code 1..6.
inline constexpr std::array<const char*, 6> kRefusals = {
    "Your level is too low to go to the area.",
    "Civilians cannot go to the area.",
    "Travellers cannot go to the area.",
    "Criminals cannot go to the area.",
    "You may not teleport to the same town.",
    "You need more gold to teleport.",
};
// Any other reason: 26 full stops.
inline constexpr const char* kOtherRefusal = "..........................";

inline constexpr const char* kListCutShort =
    "[Travel] lista de destinos cortada: %d declarados, %zu llegaron enteros";
inline constexpr const char* kRefusalCutShort =
    "[Travel] rechazo de viaje sin motivo (%zu bytes): se muestra el texto general";

}  // namespace travel_text
