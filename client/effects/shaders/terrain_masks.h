// Which pixels of a ground tile sheet are canal water, ice, lava or water:
// masks of the sheet's own size built from its RGBA pixels. Pure functions
// of their arguments, safe on a worker thread. A size of 0 or fewer pixels
// than width x height x 4 gives an empty mask.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm::client {

using Pixels = std::span<const std::uint8_t>;
using MaskBytes = std::vector<std::uint8_t>;

namespace canal_effect {
// Four bytes a pixel: red the water weight, green how many water pixels lie
// above it down from the stone, blue 0, alpha 255.
MaskBytes build_mask(Pixels rgba, int width, int height);
}  // namespace canal_effect

namespace ice_effect {
// One weight byte a pixel, 255 = ice.
MaskBytes build_mask(Pixels rgba, int width, int height);
}  // namespace ice_effect

namespace lava_effect {
// One weight byte a pixel, 255 = lava.
MaskBytes build_lava_mask(Pixels rgba, int width, int height);
}  // namespace lava_effect

namespace water_effect {
// One weight byte a pixel of the sheet, 255 = water, by matching its tiles
// against the reference sheet's water tiles; `self` when the sheet is the
// reference.
MaskBytes build_water_mask(Pixels sheet, int width, int height, Pixels reference, int reference_width,
                           int reference_height, bool self);
}  // namespace water_effect

}  // namespace qm::client
