/*
 * Holds the angel offers and their tooltip lines, and packs the request for one angel into a
 * fixed-size message. The offer's kind links the parts: it selects the description and is the
 * value written into the request, while the position in the offer table is just a display order.
 */
#include "client/windows/events/angel_offers.h"

#include "client/net/messages.h"

// Table order is not kind order: the third entry has kind 4 and the fourth kind 3, so pass on the
// kind and never the index.
const std::array<AngelOffer, kAngelOfferCount> kAngelOffers = {{
    {"Tutelary Angel Str", 1, 1108, 10800},
    {"Tutelary Angel Dex", 2, 1109, 10850},
    {"Tutelary Angel Mag", 4, 1111, 10950},
    {"Tutelary Angel Int", 3, 1110, 10900},
    {"Tutelary Angel Agi", 8, 4998, 10850},
    {"Angelic Pendant Vit", 5, 4995, 11000},
    {"Devil Angelic Zidorid", 6, 4996, 11050},
    {"Devil Angelic Corruption", 7, 4997, 11100},
}};

namespace {

using Lines = std::array<const char*, 4>;

// Indexed by kind - 1; kind 8 has no lines.
constexpr std::array<Lines, 7> kDescriptions = {{
    {"Tutelary Angel (STR)", "Increases physical attack power.", "Bonus melee damage: STR/12 ~ STR/20",
     "Bonus HP: (STR/2), Bonus SP: (STR*2)"},
    {"Tutelary Angel (DEX)", "Increases hit accuracy.", "If DEX > 50: Hit Ratio + (DEX - 50)",
     "Improves chance to land attacks."},
    {"Tutelary Angel (INT)", "Increases maximum MP.", "Bonus MP: INT * 2", "More mana for casting spells."},
    {"Tutelary Angel (MAG)", "Increases magic damage.", "Bonus magic power in spell formulas.",
     "If MAG > 50: Magic Resist + (MAG-50)"},
    {"Angelic Pendant (VIT)", "Raises maximum HP while equipped.", "Bonus: +(upgrade + 1) x 100 max HP",
     "Heal up after equipping to fill the gauge."},
    {"Devil Angelic (Zidorid)", "Boosts your Reputation while worn.", "Bonus: +(upgrade + 1) x 10 Reputation",
     "Removed cleanly when unequipped."},
    {"Devil Angelic (Corruption)", "Drives Reputation down while worn.", "Penalty: -(upgrade + 1) x 10 Reputation",
     "Restored cleanly when unequipped."},
}};

}  // namespace

// Kinds start at 1, so kind 7 reads entry 6 and kind 8 gives null, which callers must check.
const std::array<const char*, 4>* angel_description(std::int32_t kind) {
  if (kind < 1 || kind > static_cast<std::int32_t>(kDescriptions.size())) return nullptr;
  return &kDescriptions[static_cast<std::size_t>(kind - 1)];
}

std::array<std::uint8_t, kAngelRequestSize> make_angel_request(std::int32_t kind) {
  // Zero-filled first, so bytes 4 and 5, which no write below targets, go out as 0. The text field
  // spans 6 to 26 and the kind fills the last four bytes, 27 to 30.
  std::array<std::uint8_t, kAngelRequestSize> out{};
  qm::shared::net::put_u32(out.data(), kMsgAngelRequest);
  qm::shared::net::write_text_field(out.data() + kAngelRequestTextAt, kAngelRequestTextWidth, kAngelRequestText);
  qm::shared::net::put_u32(out.data() + kAngelRequestKindAt, static_cast<std::uint32_t>(kind));
  return out;
}
