// The map editor's bytes: the requests it sends and what its three replies
// (snapshot, edit result, safe-zone rows) do to the tab's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"

namespace map_editor {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kMapRequest = 50;
inline constexpr std::uint16_t kMapSnapshot = 51;
inline constexpr std::uint16_t kSpotEdit = 52;
inline constexpr std::uint16_t kBlockedBatch = 53;
inline constexpr std::uint16_t kTeleportEdit = 54;
inline constexpr std::uint16_t kAccessEdit = 55;
inline constexpr std::uint16_t kEditorResult = 56;
inline constexpr std::uint16_t kSafeZone = 57;
inline constexpr std::uint16_t kSafeRows = 58;
inline constexpr std::size_t kSnapshotBase = 13392;
inline constexpr std::size_t kSnapshotWithShapes = 22196;
inline constexpr std::size_t kBatchTiles = 128;

// 50: an empty key asks for the map the game master is on.
Bytes map_request(const std::string& map_key, bool want_monsters);
// 52 for `spot_edit` (op 0 save, 1 delete); queues its wording.
Bytes spot_edit_request(MapEditorState& s, int op);
// 53 and 57 op 1: one value for every tile; at most 128 of `count` go.
Bytes blocked_batch_request(std::uint8_t value, const PaintChange* changes, std::size_t count);
Bytes safe_batch_request(std::uint8_t value, const PaintChange* changes, std::size_t count);
// 57 op 0: the saved safe zone of the game master's map.
Bytes safe_zone_request();
// 54 for `teleport_edit` (op 0 save, 1 delete); queues its wording.
Bytes teleport_edit_request(MapEditorState& s, int op);
// 54 op 0 moving one tile of a door from (from_x, from_y) to its own x and y;
// its results are counted by the door move, so no wording is queued.
Bytes door_move_request(const MapTeleport& moved, std::int32_t from_x, std::int32_t from_y);
// 55 (op 1 close, 2 open, 3 save a closed map's settings); queues its wording.
Bytes access_edit_request(MapEditorState& s, int op);

// A map key as the game shows it to players.
using DisplayName = std::function<std::string(const std::string& map_key)>;

struct ResultLine {
  std::string text;
  std::uint8_t colour = 1;
};

// 51; a short or refused snapshot changes nothing.
void apply_map_snapshot(MapEditorState& s, const std::uint8_t* message, std::size_t length);
// 56: the event line to show, if any.
std::optional<ResultLine> apply_editor_result(MapEditorState& s, const std::uint8_t* message,
                                              std::size_t length, const DisplayName& display_name);
// 58: one message of a transfer; `now_ms` times the retry of a discarded one.
void apply_safe_rows(MapEditorState& s, const std::uint8_t* message, std::size_t length,
                     std::uint32_t now_ms);

}  // namespace map_editor
