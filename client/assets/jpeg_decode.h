// JPEG pictures from outside the program, decoded by libjpeg within caps:
// the size is checked after the header and before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/assets/image_limits.h"

namespace qm::shared::image {

// False (and `error` says why) for a picture past the caps, a corrupt or cut
// stream, or one the library cannot turn into RGBA.
bool decode_jpeg_bounded(const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, RgbaImage& out,
                         std::string& error);

}  // namespace qm::shared::image
