// The width and height a picture file declares in its header, read before it
// is decoded, so a few bytes cannot make a decoder reserve gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::shared::image {

// For the formats the graphics library reads (PNG, JPEG, BMP, GIF, PSD, PIC,
// PNM, HDR and, failing all of those, TGA); false when none is recognised.
bool declared_image_size(const std::uint8_t* bytes, std::size_t length, std::uint32_t& width,
                         std::uint32_t& height);

}  // namespace qm::shared::image
