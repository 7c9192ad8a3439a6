// Unpacks one gzip member held in memory, with a cap on the unpacked size,
// checking its CRC-32 and length trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chat_translator {

// True: `output` holds the first member's data. False for bad or damaged
// data or more than `cap` bytes; `output` is then not to be used.
bool gunzip(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output, std::size_t cap);

}  // namespace chat_translator
