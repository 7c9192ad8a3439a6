// The picture size an embedded image claims, read from its header before
// it is decoded: a few bytes of a map file must not make the decoder ask
// for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {
class Image;
}

namespace map3d {

// Width and height from the header of a PNG, JPEG, BMP, GIF, PSD, PIC, PNM,
// HDR or (failing all of those) TGA file; false when none can be read.
bool image_header_size(const std::uint8_t* data, std::size_t size, std::uint32_t& width, std::uint32_t& height);

// The widest and tallest picture a map file may carry: its pictures are
// textures, and larger ones are refused before they are decoded, on the
// loading thread or when uploaded from their bytes.
inline constexpr std::uint32_t kMaxImageSide = 8192;

// A claimed size a map file's image may have: at most kMaxImageSide on a side, and
// no more decoded bytes than a generous multiple of its compressed size.
bool image_size_acceptable(std::uint32_t width, std::uint32_t height, std::size_t compressed_size);

// The decoded pixels all of one map file's pictures may claim: each is bounded
// on its own, but many small headers claiming large pictures must not add up
// to gigabytes.
inline constexpr std::uint64_t kMapDecodeBudget = 1ull << 30;

// The decoded bytes the picture's header claims when that size is one it may
// have; 0 otherwise (such a picture is refused without being decoded).
std::uint64_t claimed_decoded_bytes(const std::uint8_t* data, std::size_t size);

// Decodes the bytes into `image` with the client's bounded decoder when their
// header claims an acceptable size; false (the image untouched) otherwise or
// when decoding fails.
bool decode_bounded_image(const std::uint8_t* data, std::size_t size, sf::Image& image);

}  // namespace map3d
