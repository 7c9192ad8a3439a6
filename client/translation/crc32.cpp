// Table-driven CRC-32. The byte table alone is the classic form; seven more
// tables derived from it let the loop take eight bytes per step, since the
// model files run to hundreds of megabytes and one table look-up per byte
// would cost as much as the inflating itself.
#include "client/translation/crc32.h"

#include <array>

#include "common/byte_order.h"

namespace chat_translator {

namespace {

using qm::common::load_le32;

constexpr std::uint32_t kPolynomial = 0xEDB88320U;

using crc_tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr crc_tables make_tables() {
  crc_tables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t n = 0; n < 256; ++n) {
    for (std::size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFU];
  }
  return t;
}

constexpr crc_tables kTables = make_tables();

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
  if (data == nullptr) return crc;
  std::uint32_t c = ~crc;
  while (length >= 8) {
    const std::uint32_t low = load_le32(data) ^ c;
    const std::uint32_t high = load_le32(data + 4);
    c = kTables[7][low & 0xFFU] ^ kTables[6][(low >> 8) & 0xFFU] ^ kTables[5][(low >> 16) & 0xFFU] ^
        kTables[4][low >> 24] ^ kTables[3][high & 0xFFU] ^ kTables[2][(high >> 8) & 0xFFU] ^
        kTables[1][(high >> 16) & 0xFFU] ^ kTables[0][high >> 24];
    data += 8;
    length -= 8;
  }
  while (length-- > 0) c = kTables[0][(c ^ *data++) & 0xFFU] ^ (c >> 8);
  return ~c;
}

}  // namespace chat_translator
