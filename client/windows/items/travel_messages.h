// The travel messages read and built as bytes: the destination list, the
// refusal reason and the map request. Nothing here holds state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace travel {

inline constexpr std::uint32_t kMsgDestinationList = 0x0EA03203;
inline constexpr std::uint32_t kMsgDestinationListAgain = 0x0EA03207;
inline constexpr std::uint32_t kMsgRefusal = 0x0EA03205;
inline constexpr std::uint32_t kMsgMapRequest = 0x0EA03201;
inline constexpr std::uint16_t kMapRequestType = 3860;
inline constexpr std::size_t kMapRequestSize = 6;

inline constexpr std::size_t kMaxDestinations = 20;
inline constexpr std::size_t kCountOffset = 6;
inline constexpr std::size_t kFirstRecordOffset = 10;
inline constexpr std::size_t kDestinationRecordSize = 27;
inline constexpr std::size_t kMapKeyOffset = 4;
inline constexpr std::size_t kMapKeyChars = 10;
inline constexpr std::size_t kRefusalCodeOffset = 6;

struct TravelDestination {
  std::int32_t id = 0;
  std::string map_key;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t cost = 0;
};

struct DestinationList {
  // The count the message gave, before any limit.
  std::int32_t declared = 0;
  std::size_t count = 0;
  std::array<TravelDestination, kMaxDestinations> entries{};
  // Fewer whole records arrived than the count (capped at 20) asked for.
  bool cut_short = false;
};

// The destinations of a list message: a negative count is none, above 20 is
// 20, and only records that lie whole inside `length` are taken.
DestinationList read_destination_list(const std::uint8_t* bytes, std::size_t length);

// The refusal reason, or false when the message is too short to hold one.
bool read_refusal_code(const std::uint8_t* bytes, std::size_t length, std::int16_t& code);
// The text posted for a refusal reason.
const char* refusal_text(int code);

std::array<std::uint8_t, kMapRequestSize> make_map_request();

}  // namespace travel
