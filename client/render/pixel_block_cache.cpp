/*
 * Hands out texture slots in two steps: pick finds or claims a slot and records the block's size,
 * then upload sizes the slot's texture from that record and sends the pixels, so pick must come
 * first.
 */
#include "client/render/pixel_block_cache.h"

namespace qm::shared::render {

PixelBlockCache::Pick PixelBlockCache::pick(const void* source, std::uint32_t width,
                                            std::uint32_t height) {
  Pick pick;
  bool found = false;
  for (int i = 0; i < kSlots; ++i) {
    const Slot& s = slots_[i];
    if (s.source == source && s.width == width && s.height == height) {
      pick = {i, true};
      found = true;
      break;
    }
  }
  if (!found) {
    int oldest = 0;
    for (int i = 1; i < kSlots; ++i) {
      // Slots never picked keep stamp 0 while used ones start at 1, so those fill before a used
      // one is replaced.
      if (slots_[i].stamp < slots_[oldest].stamp) oldest = i;
    }
    Slot& s = slots_[oldest];
    s.source = source;
    s.width = width;
    s.height = height;
    pick = {oldest, false};
  }
  slots_[pick.slot].stamp = ++uses_;
  return pick;
}

sf::Texture* PixelBlockCache::upload(int slot, const std::uint8_t* rgba) {
  Slot& s = slots_[slot];
  if (!s.texture) s.texture = std::make_unique<sf::Texture>();
  if (s.texture->getSize() != sf::Vector2u(s.width, s.height)) {
    if (!s.texture->create(s.width, s.height)) {
      // Cleared so that the next pick for this block misses instead of hitting a slot without its
      // pixels.
      s.source = nullptr;
      s.width = s.height = 0;
      return nullptr;
    }
    s.texture->setSmooth(false);
  }
  s.texture->update(rgba);
  return s.texture.get();
}

}  // namespace qm::shared::render
