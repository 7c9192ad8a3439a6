/*
 * Builds guild requests in a buffer whose full length is fixed at construction from a table of
 * sub-types. The setters then fill the payload, all through one bounds-checked write, and return
 * the command so calls can be chained.
 */
#include "client/windows/guild/guild_command.h"

#include <algorithm>
#include <array>
#include <utility>

#include "client/net/messages.h"

namespace {

// Sub-type and size of every request the guild windows send.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 36> kSizes{{
    {1, 30},  {3, 6},   {5, 6},   {7, 18},  {9, 30},  {11, 20}, {13, 18}, {15, 30}, {17, 6},
    {19, 18}, {21, 18}, {23, 6},  {25, 6},  {27, 14}, {29, 6},  {31, 14}, {33, 10}, {35, 30},
    {37, 30}, {41, 30}, {43, 30}, {49, 6},  {52, 44}, {54, 6},  {56, 7},  {58, 4104}, {61, 10},
    {63, 21}, {65, 10}, {67, 20}, {69, 6},  {71, 20}, {73, 6},  {74, 6},  {76, 6},  {78, 18},
}};

}  // namespace

std::size_t GuildCommand::size_of(std::uint16_t sub_type) {
  for (const auto& [type, size] : kSizes) {
    if (type == sub_type) return size;
  }
  return 0;
}

// The table's sizes include the 6 header bytes, so a size of 6 means no payload. With an unknown
// sub-type each later write is dropped.
GuildCommand::GuildCommand(std::uint16_t sub_type)
    : sub_type_(sub_type), bytes_(std::max(size_of(sub_type), kHeaderSize), 0) {
  qm::shared::net::put_u32(bytes_.data(), kId);
  qm::shared::net::put_u16(bytes_.data() + 4, sub_type);
}

// Stops at the first zero byte too, and writes no terminator of its own.
GuildCommand& GuildCommand::text(std::size_t at, std::string_view value, std::size_t max_chars) {
  const std::string_view cut = value.substr(0, std::min(max_chars, value.find('\0')));
  return bytes(at, reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size());
}

GuildCommand& GuildCommand::u8(std::size_t at, std::uint8_t value) { return bytes(at, &value, 1); }

GuildCommand& GuildCommand::u16(std::size_t at, std::uint16_t value) {
  std::uint8_t raw[2];
  qm::shared::net::put_u16(raw, value);
  return bytes(at, raw, sizeof raw);
}

GuildCommand& GuildCommand::i32(std::size_t at, std::int32_t value) {
  std::uint8_t raw[4];
  qm::shared::net::put_u32(raw, static_cast<std::uint32_t>(value));
  return bytes(at, raw, sizeof raw);
}

GuildCommand& GuildCommand::bytes(std::size_t at, const std::uint8_t* data, std::size_t length) {
  // Offsets below 6 are refused to protect the id and sub-type. Checking `at` against the size
  // first keeps the subtraction below from wrapping.
  if (at < kHeaderSize || at >= bytes_.size() || data == nullptr) return *this;
  std::copy_n(data, std::min(length, bytes_.size() - at), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  return *this;
}
