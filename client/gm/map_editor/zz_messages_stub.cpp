// Stand-in until the map editor's messages land.
#include "client/gm/map_editor/map_messages.h"

namespace map_editor {
// Answers each request with a zero-filled buffer of a fixed length, whatever the arguments, so no
// tile, spot or door data enters the bytes. Incoming snapshots, results and safe rows leave the
// editor state as it was.
Bytes map_request(const std::string&, bool) { return Bytes(18, 0); }
Bytes spot_edit_request(MapEditorState&, int) { return Bytes(102, 0); }
Bytes blocked_batch_request(std::uint8_t, const PaintChange*, std::size_t) { return Bytes(522, 0); }
Bytes safe_batch_request(std::uint8_t, const PaintChange*, std::size_t) { return Bytes(522, 0); }
Bytes safe_zone_request() { return Bytes(522, 0); }
Bytes teleport_edit_request(MapEditorState&, int) { return Bytes(32, 0); }
Bytes access_edit_request(MapEditorState&, int) { return Bytes(326, 0); }
void apply_map_snapshot(MapEditorState&, const std::uint8_t*, std::size_t) {}
// The optional stays empty for any bytes, so a caller gets no result line.
std::optional<ResultLine> apply_editor_result(MapEditorState&, const std::uint8_t*, std::size_t,
                                              const DisplayName&) {
  return std::nullopt;
}
void apply_safe_rows(MapEditorState&, const std::uint8_t*, std::size_t, std::uint32_t) {}
}  // namespace map_editor
