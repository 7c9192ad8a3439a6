// What the client's own chat commands tell the player.
#pragma once

namespace chat_command_text {

// Messages and usage hints are inline constants, so all files that include them share one
// definition. Most are complete sentences ready to show; the HD spell lines are printf-style
// formats.
inline constexpr char kGmOnly[] = "GM only: turn on GM mode first.";
inline constexpr char kNaviUsage[] = "Navi: /navi map - show this map's city guide.";
inline constexpr char kNaviNoGuide[] = "Navi: this map has no city guide.";
inline constexpr char kDarknessOff[] = "Cave darkness off: you can see the whole map.";
inline constexpr char kDarknessOn[] = "Cave darkness back on.";
inline constexpr char kUnknownBoss[] = "Unknown boss.";
// The %d takes one int, so this text has to be formatted before it is shown.
inline constexpr char kHdLoading[] = "HD spells loading: %d";
inline constexpr char kHdShown[] = "HD spells shown: %d";
inline constexpr char kPortalPlaced[] =
    "Portal preview placed here (only you see it). /portalfx 0 removes it.";
inline constexpr char kPortalRemoved[] = "Portal preview removed.";
inline constexpr char kPortalUsage[] =
    "Usage: /portalfx 1 (Vortex) | 2 (Abyss Rift) | 4 (Liquid) | 5 (Violet Storm) | 0 (remove)";

}  // namespace chat_command_text
