// The gzip trailer's checksum (CRC-32, reflected polynomial 0xEDB88320) over
// the unpacked bytes of a model download.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chat_translator {

// `crc` carries a previous call's result, so data may arrive in chunks.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0);

}  // namespace chat_translator
