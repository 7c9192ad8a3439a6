// Game-master tool notifications: the answers go to the windows that asked.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

namespace gm_notices {

inline constexpr std::uint16_t kItemCreatorNotice = 2666;
inline constexpr std::uint16_t kTesterMenuNotice = 2667;

}  // namespace gm_notices
