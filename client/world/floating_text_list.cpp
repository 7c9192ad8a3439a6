// Drawing of one floating text.
#include "client/world/floating_text_list.h"

#include "client/render/text/styled_text.h"

// The is_used check also rejects slot numbers out of range, so the array index below is valid.
void FloatingTextList::draw_slot(int slot, int x, int y, std::uint32_t /*now_ms*/) const {
  if (!is_used(slot)) return;
  qm::shared::text::draw_text(0, x, y, slots_[static_cast<std::size_t>(slot)].text.c_str(),
                              nullptr);
}
