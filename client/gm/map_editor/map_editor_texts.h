// Texts the map editor shows for its results, and the closing reasons a
// game master picks from; one table so tests and translators find them.
#pragma once

namespace map_editor::texts {
inline constexpr char kDoorMoved[] = "Door moved to {},{} ({} tiles).";
inline constexpr char kSpotDeleted[] = "Spot #{} deleted. Its monsters are gone.";
inline constexpr char kSpotSaved[] = "Spot saved: its monsters are respawning.";
inline constexpr char kTeleportDeleted[] = "Teleport at {} deleted.";
inline constexpr char kTeleportSaved[] = "Teleport saved: {} -> {}";
inline constexpr char kMapOpened[] = "{} is open again.";
inline constexpr char kAccessSaved[] = "Saved.";
inline constexpr char kMapClosedSent[] = "{} closed: {} sent to their city.";
inline constexpr char kMapClosed[] = "{} closed.";

// Index 3 is the game master's own text.
inline constexpr int kCustomReason = 3;
inline constexpr const char* kReasonPresets[] = {
    "This map is closed for maintenance. Please come back later.",
    "This map is reserved for an event right now.",
    "This map is being rebuilt. It will open again soon.",
};
}  // namespace map_editor::texts
