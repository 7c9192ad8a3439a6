/*
 * Decodes one packed little-endian character record into a CCharInfo, using fixed offsets from the
 * record's start.
 */
#include "client/ui/frontend/char_info.h"

#include <cstring>

#include "client/ui/frontend/wire_read.h"

using qm::client::frontend::read_le;
using qm::client::frontend::read_text;

bool read_char_info(const std::uint8_t* record, std::size_t available, CCharInfo& out) {
  // This single check covers every read below: the last field starts at 203 and takes four bytes,
  // ending exactly at 207.
  if (record == nullptr || available < CCharInfo::kWireSize) return false;
  const std::uint8_t* r = record;
  out.name = read_text(r + 0, 11);
  std::memcpy(out.look.data(), r + 11, out.look.size());
  out.look_extra = read_le<std::int32_t>(r + 75);
  out.gender = read_le<std::uint16_t>(r + 79);
  out.appearance = read_le<std::uint16_t>(r + 81);
  out.level = read_le<std::uint16_t>(r + 83);
  out.value_a = read_le<std::uint32_t>(r + 85);
  out.map_name = read_text(r + 89, 11);
  out.city = read_text(r + 100, 16);
  out.guild = read_text(r + 116, 21);
  out.byte_a = r[137];
  // Three 13-byte blocks fill 138 to 176, right up to the stat words at 177.
  for (std::size_t pet = 0; pet < out.pets.size(); ++pet) {
    std::memcpy(out.pets[pet].data(), r + 138 + pet * 13, 13);
  }
  for (std::size_t word = 0; word < out.stat_words.size(); ++word) {
    out.stat_words[word] = read_le<std::uint16_t>(r + 177 + word * 2);
  }
  out.value_b = read_le<std::uint64_t>(r + 189);
  // The signed cast turns byte 0xFF into -1, the same value as the field's default.
  out.selected_pet = static_cast<std::int8_t>(r[197]);
  out.online = r[198] != 0;
  out.tile_x = read_le<std::uint32_t>(r + 199);
  out.tile_y = read_le<std::uint32_t>(r + 203);
  return true;
}
