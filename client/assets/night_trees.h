// The trees the world pass met at night, kept for the night glow drawn over
// them once the pass is done.
#pragma once

#include <array>
#include <cstddef>

namespace qm::shared::sprite {
class ISprite;
}

class NightTrees {
 public:
  struct Entry {
    int x = 0;  // screen point of the tree's tile
    int y = 0;
    int tile_x = 0;
    int tile_y = 0;
  };
  static constexpr std::size_t kCapacity = 64;

  // The one list; main thread only.
  static NightTrees& instance();

  // False when the list is full: the entry is dropped.
  bool append(const Entry& entry);
  std::size_t size() const { return count_; }
  const Entry& at(std::size_t i) const { return entries_[i < count_ ? i : 0]; }
  // Draws the glow sheet at every listed tree, then empties the list so the
  // next pass starts afresh; without a sheet the list is only emptied.
  void draw_and_clear(qm::shared::sprite::ISprite* glow = nullptr);
  void clear() { count_ = 0; }

 private:
  NightTrees() = default;
  std::array<Entry, kCapacity> entries_{};
  std::size_t count_ = 0;
};
