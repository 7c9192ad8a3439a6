// Cutting a layer's queue into messages: one value each, since a message
// carries one value for all its tiles.
#include <cstddef>
#include <optional>

#include "client/gm/map_editor/map_tools.h"

namespace map_editor {

std::optional<Bytes> take_paint_batch(PaintQueue& pending, bool safe_layer) {
  if (pending.empty()) return std::nullopt;
  const std::uint8_t value = pending.front().new_value;
  std::size_t run = 1;
  while (run < pending.size() && run < kBatchTiles && pending[run].new_value == value) ++run;
  Bytes message = safe_layer ? safe_batch_request(value, pending.data(), run)
                             : blocked_batch_request(value, pending.data(), run);
  pending.pop_front(run);
  return message;
}

}  // namespace map_editor
