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

// Painting.
inline constexpr char kTilesChanged[] = "{} tiles changed";
inline constexpr char kUndoBack[] = "Undo: {} tiles back";
inline constexpr char kOwnMapOnly[] = "Blocked tiles can be painted only on your own map.";

// Spot zones and doors.
inline constexpr char kPolygonClosed[] = "Polygon closed ({} corners). Press Save.";
inline constexpr char kCornersFull[] = "Up to 16 corners: click the first one to close.";
inline constexpr char kWaypointsFull[] = "Up to 10 waypoints.";
inline constexpr char kSpotZone[] = "Spot zone: {},{} {}x{}. Press Save.";
inline constexpr char kDoorPicked[] = "Door at {},{}. Press Save.";
inline constexpr char kDoorOutside[] = "That tile is outside the map.";
inline constexpr char kDoorTaken[] = "Another door is there: drop it on a free tile.";

// The Spots panel.
inline constexpr char kNewSpotHint[] = "New spot: drag its zone on the map.";
inline constexpr char kSpotCopied[] = "Copy made: press Save to create it.";

// Index 3 is the game master's own text.
inline constexpr int kCustomReason = 3;
inline constexpr const char* kReasonPresets[] = {
    "This map is closed for maintenance. Please come back later.",
    "This map is reserved for an event right now.",
    "This map is being rebuilt. It will open again soon.",
};

// The Teleports panel.
inline constexpr char kNewDoor[] = "New door: click its tile on the map.";
}  // namespace map_editor::texts
