// The server's mount status notice (health and energy in tenths, the mount
// type, riding) written into the own mount's state. Kept apart from the game
// object so that any bytes can be checked against it alone.
#pragma once

#include <cstddef>

#include "client/windows/mounts/player_mount_state.h"
#include "common/message_reader.h"

inline constexpr std::size_t kMountNoticeSize = 12;

// False, and the state untouched, when the notice is shorter than its fixed
// layout. Health and energy are kept within 0..100 whatever the server sends;
// the notice always marks the mount summoned.
bool apply_mount_notice(PlayerMountState& state, const qm::common::MessageReader& message);
