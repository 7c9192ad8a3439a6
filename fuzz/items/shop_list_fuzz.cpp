// Feeds arbitrary bytes, as a shop list of exactly that length, to its
// reader. The bytes are copied to a buffer exactly as long as the input, so
// any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/windows/items/shop_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  const shop_list::List list = shop_list::read_list(copy.get(), size);
  if (list.goods.size() > shop_list::kMaxGoods) __builtin_trap();
  if (list.goods.size() > list.declared_goods) __builtin_trap();
  if (list.headers.size() > list.declared_headers) __builtin_trap();
  const std::size_t n = list.declared_goods < shop_list::kMaxGoods ? list.declared_goods : shop_list::kMaxGoods;

  if (!list.goods.empty() && shop_list::kIdsOffset + 2 * n + 4 * list.goods.size() > size) __builtin_trap();
  if (!list.headers.empty() &&
      shop_list::kIdsOffset + 6 * n + shop_list::kHeaderRecordSize * list.headers.size() > size) {
    __builtin_trap();
  }

  for (const shop_list::Header& header : list.headers) {
    if (header.text.size() > shop_list::kHeaderTextBytes) __builtin_trap();
    if (header.text.find('\0') != std::string::npos) __builtin_trap();
  }
  const auto request = shop_list::make_request(static_cast<std::uint16_t>(size));
  if (request[6] != static_cast<std::uint8_t>(size)) __builtin_trap();
  return 0;
}
