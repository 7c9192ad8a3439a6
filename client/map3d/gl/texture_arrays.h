// A 2D texture array built from equally sized pictures, one layer each,
// mipmapped: the splat and real-texture grounds sample their layers from one.
#pragma once

#include <cstdint>

namespace sf {
class Image;
}

namespace map3d {

// A GL_TEXTURE_2D_ARRAY of `count` layers holding images[0..count-1] with
// `internal_format`, wrap `wrap` on both axes, trilinear filtering and the
// driver's anisotropy. 0 when the 3D-texture or mipmap entry points are
// missing, an image is empty or differs in size from the first, the size
// exceeds the driver's limits, or the driver refuses the storage. GL
// context current; leaves no array bound.
std::uint32_t make_texture_array(const sf::Image* const* images, int count, std::uint32_t internal_format,
                                 std::int32_t wrap);

}  // namespace map3d
