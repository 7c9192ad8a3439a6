// Textures for caller-owned pixel blocks (video frames, minimap canvases):
// up to 16, keyed by the block's address and size, the least recently drawn
// one reused on a miss, so streaming sources never reallocate.
#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <cstdint>
#include <memory>

namespace qm::shared::render {

class PixelBlockCache {
 public:
  static constexpr int kSlots = 16;

  struct Pick {
    int slot = 0;
    bool hit = false;
  };

  // The slot for (source, width, height) and whether it already held it; a
  // miss chooses the smallest stamp, the first such slot on ties. Marks the
  // slot as the most recent use.
  Pick pick(const void* source, std::uint32_t width, std::uint32_t height);
  // The texture of `slot` at the source's size with the pixels uploaded; null
  // when the texture cannot be sized (the slot then forgets its source).
  sf::Texture* upload(int slot, const std::uint8_t* rgba);

  const void* source(int slot) const { return slots_[slot].source; }
  std::uint64_t stamp(int slot) const { return slots_[slot].stamp; }

 private:
  struct Slot {
    const void* source = nullptr;  // compared only, never read but for the upload
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t stamp = 0;
    std::unique_ptr<sf::Texture> texture;  // made at the first upload
  };
  std::array<Slot, kSlots> slots_;
  std::uint64_t uses_ = 0;
};

}  // namespace qm::shared::render
