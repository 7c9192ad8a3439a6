// The notice a game master previews before acting: built from the window's
// forms so that it is the very record the player's client would draw.
#pragma once

#include <cstdint>
#include <string>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/frontend/player_notice.h"

namespace tester_menu {

inline constexpr int kPreviewBanCard = 1;
inline constexpr int kPreviewMuteCard = 2;
inline constexpr int kPreviewClosingBanner = 3;
inline constexpr int kPreviewClosedCard = 4;

// The card of `mode` at `now_s` (seconds since 1970); kind 0 for a mode that
// shows no card (none, or the closing banner).
PlayerNotice preview_notice(int mode, const SanctionForm& ban, const SanctionForm& mute,
                            const server_tab_state& server, const std::string& gm_name,
                            std::int64_t now_s);

}  // namespace tester_menu
