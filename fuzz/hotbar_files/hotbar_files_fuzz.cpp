// One input is read as "pieces.json", as "spell_icons.json" and as a hotbar
// layout file; a layout that was read must survive a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/hotbar_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view has no terminator after it, so the parsers have to go by its length.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  qm::hud::BarPieces art;
  if (qm::hud::parse_bar_pieces(text, art, error)) {
    if (art.scale < 1) std::abort();
    for (const auto& [name, piece] : art.shared) {
      if (piece.n < 1 || piece.cols < 1) std::abort();
    }
    for (const auto& [count, pieces] : art.by_n) {
      for (const auto& [name, piece] : pieces) {
        if (piece.n < 1 || piece.cols < 1) std::abort();
      }
    }
  } else if (art.loaded || error.empty()) {
    std::abort();
  }

  qm::hud::SpellIconAtlas atlas;
  // Only a failed parse is checked, and it must leave no ids behind. The error text is not tested
  // here, as it may still hold the message from the parse above.
  if (!qm::hud::parse_spell_icon_atlas(text, atlas, error) && !atlas.ids.empty()) std::abort();

  qm::hud::HotbarLayout layout;
  // The read reports no result, so the slot count must be within its limits for any text,
  // malformed or empty.
  qm::hud::read_hotbar_layout_text(text, layout);
  if (layout.slot_count < qm::hud::kHotbarMinSlots || layout.slot_count > qm::hud::kHotbarSlots) std::abort();
  const std::string written = qm::hud::write_hotbar_layout_text(layout);
  qm::hud::HotbarLayout again;
  qm::hud::read_hotbar_layout_text(written, again);
  // Layouts are compared rather than texts, because the input itself need not look like what the
  // writer produces.
  if (again.slots != layout.slots || again.slot_count != layout.slot_count || again.small != layout.small ||
      again.hidden != layout.hidden) {
    std::abort();
  }
  return 0;
}
