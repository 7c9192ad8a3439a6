/*
 * Decodes the shop list message and encodes the request for it, byte by byte in little-endian
 * order, so neither host byte order nor alignment matters. The reader checks a field's range
 * before touching it and stops a section at the first record that does not fit, keeping what came
 * before. The list lays out as counts, then the ids together, then the prices together, then the
 * fixed-size headers.
 */
#include "client/windows/items/shop_list.h"

#include <algorithm>
#include <cstring>

namespace shop_list {

namespace {

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int32_t i32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                   (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

// Compares by subtraction because offset + width could wrap. A 2-byte field at offset 13 of a
// 14-byte message fails: 2 is more than the 1 byte left.
bool fits(std::size_t offset, std::size_t width, std::size_t length) {
  return offset <= length && width <= length - offset;
}

}  // namespace

List read_list(const std::uint8_t* bytes, std::size_t length) {
  List list;
  if (bytes == nullptr) return list;
  if (fits(kGoodsCountOffset, 2, length)) list.declared_goods = u16(bytes + kGoodsCountOffset);
  if (fits(kHeaderCountOffset, 2, length)) list.declared_headers = u16(bytes + kHeaderCountOffset);
  const std::size_t n = std::min<std::size_t>(list.declared_goods, kMaxGoods);
  // Prices start after the n ids. With 3 goods the ids lie at 14, 16 and 18, the prices at 20, 24
  // and 28, and the headers at 32.
  const std::size_t prices = kIdsOffset + 2 * n;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t id_at = kIdsOffset + 2 * i;
    const std::size_t price_at = prices + 4 * i;
    if (!fits(id_at, 2, length) || !fits(price_at, 4, length)) {
      list.cut_short = true;
      break;
    }
    list.goods.push_back({static_cast<std::int16_t>(u16(bytes + id_at)), i32(bytes + price_at)});
  }
  const std::size_t headers = kIdsOffset + 6 * n;
  for (std::size_t j = 0; j < list.declared_headers; ++j) {
    const std::size_t at = headers + kHeaderRecordSize * j;
    if (!fits(at, kHeaderRecordSize, length)) {
      list.cut_short = true;
      break;
    }
    const char* text = reinterpret_cast<const char*>(bytes + at + 2);
    // A text that fills its field without its zero ends with the field.
    const void* end = std::memchr(text, 0, kHeaderTextBytes);
    const std::size_t chars =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : kHeaderTextBytes;
    list.headers.push_back({u16(bytes + at), std::string(text, chars)});
  }
  return list;
}

std::array<std::uint8_t, kRequestSize> make_request(std::uint16_t shop) {
  std::array<std::uint8_t, kRequestSize> out{};
  // Lowest byte first: 0x0FA31500 goes out as 00 15 A3 0F, and shop 300 below as 2C 01.
  for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(kMsgRequest >> (8 * b));
  out[4] = static_cast<std::uint8_t>(kRequestType & 0xFF);
  out[5] = static_cast<std::uint8_t>(kRequestType >> 8);
  out[6] = static_cast<std::uint8_t>(shop & 0xFF);
  out[7] = static_cast<std::uint8_t>(shop >> 8);
  return out;
}

}  // namespace shop_list
