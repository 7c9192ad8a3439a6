// The relief samples again, laid out the way a height read walks them: one
// record per grid tile at a fixed stride, so a tile is found by arithmetic,
// and each record split into bands of sample rows that fit one cache line
// beside the tile's flag, so a read touches one line. A sample is four
// bytes: the three channels and the mountain byte. Gains and the abyss stay
// with the ground and are applied at the read, so changing them needs no
// rebuild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace map3d {

// The cells' bytes: aligned to large pages, so that the read of a point
// anywhere on a large map does not also miss the address cache; zeroed.
class relief_bytes {
 public:
  relief_bytes() = default;
  explicit relief_bytes(std::size_t size);
  relief_bytes(relief_bytes&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  relief_bytes& operator=(relief_bytes&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      other.data_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }
  relief_bytes(const relief_bytes&) = delete;
  relief_bytes& operator=(const relief_bytes&) = delete;
  ~relief_bytes() { release(); }
  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return data_ == nullptr; }

 private:
  void release();
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// What a tile's flag byte, at the end of each of its bands, says.
enum relief_cell_flag : std::uint8_t {
  kReliefHole = 0,      // no relief listed for the tile
  kReliefPlain = 1,     // samples in place, no mountain byte added
  kReliefMountain = 2,  // samples in place, the mountain byte added
  kReliefIrregular = 3  // the arrays end inside the tile: read the old way
};

struct relief_cells_t {
  relief_bytes bytes;  // empty when the grid is not kept this way
  std::int32_t width = 0;          // the grid and subdivision it was built for
  std::int32_t height = 0;
  std::int32_t subdiv = 0;
  std::size_t weights_bytes = 0;   // and the arrays' lengths it copied
  std::size_t mountain_bytes = 0;
  std::size_t tile_bytes = 0;
  std::uint32_t row_bytes = 0;
  // Per cell row v of a tile: the offset of its band's flag byte, then of
  // the row's first sample, both from the tile's start.
  std::vector<std::uint32_t> rows;

  const std::uint8_t* data() const { return bytes.data(); }
};

}  // namespace map3d
