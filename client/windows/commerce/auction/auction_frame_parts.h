// What the auction house frame's own files share: the toast's fade and the
// colours of the controls every tab draws.
#pragma once

#include <cstdint>

namespace auction {

inline constexpr std::int64_t kToastRiseMs = 160;
inline constexpr std::int64_t kToastFadeMs = 350;

// The toast's opacity `elapsed_ms` after it appeared: rising over the first
// 160 ms, fading over the last 350 of its 4000, 0 outside.
float toast_opacity(std::int64_t elapsed_ms);

}  // namespace auction
