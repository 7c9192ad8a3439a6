// The guild request message the guild windows send: its id, the sub-type,
// and a payload whose size each sub-type fixes. Unnamed bytes stay zero;
// texts are cut and zero-padded, so a long name never runs into the next
// field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class GuildCommand {
 public:
  static constexpr std::uint32_t kId = 0x1C000003;
  static constexpr std::size_t kHeaderSize = 6;

  // The request's size by sub-type: 0 for one the guild windows never send.
  static std::size_t size_of(std::uint16_t sub_type);

  // Sized from the table; an unknown sub-type gets the bare 6-byte header.
  explicit GuildCommand(std::uint16_t sub_type);

  // At most `max_chars` characters of `text` at `at`, the rest of the
  // request untouched (zero). Bytes past the request's end are dropped.
  GuildCommand& text(std::size_t at, std::string_view text, std::size_t max_chars);
  GuildCommand& u8(std::size_t at, std::uint8_t value);
  GuildCommand& u16(std::size_t at, std::uint16_t value);
  GuildCommand& i32(std::size_t at, std::int32_t value);
  GuildCommand& bytes(std::size_t at, const std::uint8_t* data, std::size_t length);

  std::uint16_t sub_type() const { return sub_type_; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::uint16_t sub_type_;
  std::vector<std::uint8_t> bytes_;
};
