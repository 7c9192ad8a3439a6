// The tutelary angels the event officer hands out for majestic points: the
// offer table, the tooltip lines of each kind and the request message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct AngelOffer {
  const char* name;
  std::int32_t kind;
  std::int16_t item_id;
  std::int32_t sprite;
};

inline constexpr std::size_t kAngelOfferCount = 8;
extern const std::array<AngelOffer, kAngelOfferCount> kAngelOffers;

// The four tooltip lines of a kind, or null for a kind without any.
const std::array<const char*, 4>* angel_description(std::int32_t kind);

inline constexpr std::uint32_t kMsgAngelRequest = 0x0FC9421E;
inline constexpr std::size_t kAngelRequestSize = 31;
inline constexpr std::size_t kAngelRequestTextAt = 6;
inline constexpr std::size_t kAngelRequestTextWidth = 21;
inline constexpr std::size_t kAngelRequestKindAt = 27;
// The server expects this fixed word in the request's text field.
inline constexpr const char* kAngelRequestText = "Ziri";
// The majestic points an angel costs; below them no request goes out.
inline constexpr std::int32_t kAngelCost = 5;

std::array<std::uint8_t, kAngelRequestSize> make_angel_request(std::int32_t kind);
