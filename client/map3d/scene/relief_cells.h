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

// One cache line of the cells' bytes; the vector of them keeps the alignment.
struct alignas(64) relief_line {
  std::uint8_t bytes[64];
};

// What a tile's flag byte, at the end of each of its bands, says.
enum relief_cell_flag : std::uint8_t {
  kReliefHole = 0,      // no relief listed for the tile
  kReliefPlain = 1,     // samples in place, no mountain byte added
  kReliefMountain = 2,  // samples in place, the mountain byte added
  kReliefIrregular = 3  // the arrays end inside the tile: read the old way
};

struct relief_cells_t {
  std::vector<relief_line> lines;  // empty when the grid is not kept this way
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

  const std::uint8_t* data() const { return lines.empty() ? nullptr : lines.front().bytes; }
};

}  // namespace map3d
