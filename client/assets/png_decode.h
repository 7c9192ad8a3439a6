// PNG pictures from outside the program, decoded by libpng within caps: the
// sides are held to the caller's caps and the library to a memory cap, and a
// cut or corrupt stream ends in an error instead of a spinning decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/assets/image_limits.h"

namespace qm::shared::image {

// Any PNG (palette, grey, 16 bits, transparency chunk, interlaced) as RGBA
// 8 bits; false (and `error` says why) otherwise.
bool decode_png_bounded(const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, RgbaImage& out,
                        std::string& error);

}  // namespace qm::shared::image
