// The four ground mask builders over a sheet of any size and any pixels: the
// first four bytes give width and height (0..300 each), the rest are the RGBA
// pixels, so a short input hands over fewer pixels than the size says. Every
// mask must come out empty or of exactly the sheet's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "client/effects/shaders/terrain_masks.h"

namespace {

namespace client = qm::client;

constexpr int kMaxSide = 300;

void expect_size(std::size_t got, std::size_t want) {
  if (got != want) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = (data[0] | (data[1] << 8)) % (kMaxSide + 1);
  const int height = (data[2] | (data[3] << 8)) % (kMaxSide + 1);
  const client::Pixels pixels(data + 4, size - 4);
  const bool whole = width > 0 && height > 0 &&
                     pixels.size() / 4 >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t count = whole ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;

  expect_size(client::canal_effect::build_mask(pixels, width, height).size(), count * 4);
  expect_size(client::ice_effect::build_mask(pixels, width, height).size(), count);
  expect_size(client::lava_effect::build_lava_mask(pixels, width, height).size(), count);
  // The sheet as its own reference, and against itself read with the sides
  // swapped: a reference of another shape than the sheet.
  expect_size(client::water_effect::build_water_mask(pixels, width, height, pixels, width, height, true).size(),
              count);
  expect_size(client::water_effect::build_water_mask(pixels, width, height, pixels, height, width, false).size(),
              count);
  return 0;
}
