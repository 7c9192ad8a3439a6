// The enchanting, disenchanting and recovery notices: outcomes, the counts of
// enchanting materials and the list of items that can be recovered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/notify/notify_families.h"

namespace enchanting_notices {

inline constexpr std::uint16_t kEnchanted = 3585;
inline constexpr std::uint16_t kEnchantRefused = 3586;
inline constexpr std::uint16_t kDisenchanted = 3587;
inline constexpr std::uint16_t kDisenchantRefused = 3588;
inline constexpr std::uint16_t kRecovered = 3589;
inline constexpr std::uint16_t kRecoveryRefused = 3590;
inline constexpr std::uint16_t kShardCount = 3591;
inline constexpr std::uint16_t kFragmentCount = 3592;
inline constexpr std::uint16_t kRecoveryAdd = 3593;
inline constexpr std::uint16_t kRecoveryRemove = 3594;
inline constexpr std::uint16_t kThirdMaterialCount = 3595;

// The recovery list keeps at most this many items, the newest.
inline constexpr std::size_t kRecoveryListLimit = 1000;

// What the log says of a value the server sent outside the tables.
inline constexpr const char* kLogBadCell = "[enchant] material fuera de la tabla (aviso {}, tipo {}, nivel {}): se ignora";
inline constexpr const char* kLogBadIndex = "[enchant] indice fuera de la lista de recuperacion ({} de {}): se ignora";

// The line an outcome notice posts (null: none).
const char* outcome_text(std::uint16_t sub_code, std::uint16_t reason);

}  // namespace enchanting_notices
