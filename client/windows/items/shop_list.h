// The shop list the server sends (0x0FA31501) and the list request, read and
// built as bytes. Nothing here holds state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shop_list {

inline constexpr std::uint32_t kMsgRequest = 0x0FA31500;
inline constexpr std::uint32_t kMsgList = 0x0FA31501;
inline constexpr std::uint16_t kRequestType = 3860;
inline constexpr std::size_t kRequestSize = 8;

inline constexpr std::size_t kMaxGoods = 140;
inline constexpr std::size_t kGoodsCountOffset = 10;
inline constexpr std::size_t kHeaderCountOffset = 12;
inline constexpr std::size_t kIdsOffset = 14;
inline constexpr std::size_t kHeaderRecordSize = 44;
inline constexpr std::size_t kHeaderTextBytes = 42;

struct Header {
  std::int32_t position = 0;
  std::string text;
};

struct Good {
  std::int16_t id = 0;
  std::int32_t price = 0;
};

struct List {
  // The counts the message gave, before any limit.
  std::uint16_t declared_goods = 0;
  std::uint16_t declared_headers = 0;
  std::vector<Good> goods;
  std::vector<Header> headers;
  // Some goods or headers the counts announced lay past the received length.
  bool cut_short = false;
};

// The goods (at most 140, each whole with its price inside `length`) and the
// section headers that lie whole inside `length`.
List read_list(const std::uint8_t* bytes, std::size_t length);

// The 8-byte request for the goods of `shop`.
std::array<std::uint8_t, kRequestSize> make_request(std::uint16_t shop);

}  // namespace shop_list
