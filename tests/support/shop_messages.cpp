/*
 * Builds the shop list as one little-endian byte block: a 14-byte head, all ids, all prices, then
 * fixed 44-byte header records. The announced counts are independent of the entries written, so a
 * message can disagree with its own content.
 */
#include "tests/support/shop_messages.h"

#include <algorithm>

namespace qm::test {

namespace {

constexpr std::uint32_t kMsgShopList = 0x0FA31501;
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kHeaderText = 42;

// Writes the low `width` bytes, lowest first, and grows the buffer when needed, so fields can be
// appended by offset.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, std::size_t width) {
  if (out.size() < at + width) out.resize(at + width);
  for (std::size_t i = 0; i < width; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> shop_list_message(const std::vector<ShopGood>& goods,
                                            const std::vector<ShopHeader>& headers,
                                            int goods_count, int header_count) {
  std::vector<std::uint8_t> out(14, 0);
  put(out, 0, kMsgShopList, 4);
  // Only a negative count means the list's size; 0 is announced as 0.
  put(out, 10, static_cast<std::uint16_t>(goods_count < 0 ? goods.size() : goods_count), 2);
  put(out, 12, static_cast<std::uint16_t>(header_count < 0 ? headers.size() : header_count), 2);
  // With three goods the ids sit at 14, 16 and 18, the prices at 20, 24 and 28, and the headers
  // start at 32.
  const std::size_t n = goods.size();
  for (std::size_t i = 0; i < n; ++i) {
    put(out, 14 + 2 * i, static_cast<std::uint16_t>(goods[i].id), 2);
    put(out, 14 + 2 * n + 4 * i, static_cast<std::uint32_t>(goods[i].price), 4);
  }
  std::size_t at = 14 + 6 * n;
  for (const ShopHeader& header : headers) {
    put(out, at, header.position, 2);
    out.resize(at + kHeaderSize, 0);
    // Text is cut at 41 bytes, so the 42-byte field ends in a zero.
    std::copy_n(header.text.begin(), std::min(header.text.size(), kHeaderText - 1),
                out.begin() + static_cast<std::ptrdiff_t>(at + 2));
    at += kHeaderSize;
  }
  return out;
}

}  // namespace qm::test
