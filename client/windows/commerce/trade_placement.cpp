/*
 * Decodes one placement notice field by field at fixed byte offsets into a TradePlacement. The
 * look is the only block copied as a run, so its length is worked out here; the other fields rely
 * on the reader's own bounds.
 */
#include "client/windows/commerce/trade_placement.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr std::size_t kOwnerAt = 64;
constexpr std::size_t kOwnerWidth = 11;
constexpr std::size_t kAttributeBytesAt = 75;
constexpr std::size_t kLookAt = 84;
constexpr std::size_t kGemIdsAt = 152;
constexpr std::size_t kGemLevelsAt = 158;

}  // namespace

TradePlacement read_trade_placement(const qm::common::MessageReader& m) {
  TradePlacement p;
  p.index = m.i16(6);
  p.count = m.i32(8);
  p.colour = m.u8(12);
  p.durability = m.i16(14);
  p.max_durability = m.i16(16);
  p.attributes.word5 = m.i16(20);
  p.owner = m.text(kOwnerAt, kOwnerWidth);
  for (std::size_t i = 0; i < p.attributes.bytes.size(); ++i) p.attributes.bytes[i] = m.u8(kAttributeBytesAt + i);
  p.item_id = m.i16(81);
  p.body_type = m.u8(83);
  std::array<std::uint8_t, CharacterLook::kSize> look{};
  // The comparison comes first because the lengths are unsigned: 80 - 84 would wrap to a huge
  // number instead of giving 0.
  const std::size_t available = m.length() > kLookAt ? m.length() - kLookAt : 0;
  const std::size_t take = std::min(available, look.size());
  m.copy(kLookAt, look.data(), take);
  p.look = CharacterLook::read(std::span<const std::uint8_t>(look.data(), take));
  for (std::size_t i = 0; i < p.attributes.gem_ids.size(); ++i) {
    // Ids are two bytes each, at 152, 154 and 156; the one-byte levels follow at 158 to 160.
    p.attributes.gem_ids[i] = m.u16(kGemIdsAt + 2 * i);
    p.attributes.gem_levels[i] = m.u8(kGemLevelsAt + i);
  }
  // word7 comes before word6 in the message, so the offsets must not be put in number order.
  p.attributes.word7 = m.i16(161);
  p.attributes.word6 = m.i16(163);
  return p;
}
