// What the item drawing lookup answers: the sheet and frame that draw an item.
#pragma once

#include <cstdint>

namespace qm::shared::sprite {
class ISprite;
}

struct ItemDraw {
  qm::shared::sprite::ISprite* sprite = nullptr;
  std::int16_t frame = 0;
};
