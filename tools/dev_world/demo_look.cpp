/*
 * Fills one appearance block in two passes: the first marks the display id of all eight entries as
 * nothing worn, the second lays the worn pieces over their entries and sets a colour byte for
 * each. Bytes neither pass touches stay zero.
 */
#include "tools/dev_world/demo_look.h"

#include "client/net/messages.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::size_t kLookEntriesAt = 28;
constexpr std::size_t kLookEntryBytes = 4;
constexpr std::size_t kLookEntries = 8;
constexpr std::int16_t kNothingWorn = -1;

// Entries of the generated palette.
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kBlue = 3;

struct WornPiece {
  std::size_t entry;      // head 0, right hand 5, left hand 6
  std::size_t colour_at;  // within the look
  std::int16_t item;
  std::uint8_t colour;
};
// Items the generator draws, so the figure shows every piece.
constexpr std::array<WornPiece, 3> kWorn{{
    {0, 17, kDemoHelm, kBlue},
    {5, 10, kDemoSword, 0},
    {6, 11, kDemoShield, kGreen},
}};

}  // namespace

std::array<std::uint8_t, kLookSize> demo_worn_look() {
  std::array<std::uint8_t, kLookSize> look{};
  // Has to run before the worn pieces go in, or it would wipe their display ids.
  for (std::size_t entry = 0; entry < kLookEntries; ++entry) {
    net::put_u16(look.data() + kLookEntriesAt + entry * kLookEntryBytes + 2, static_cast<std::uint16_t>(kNothingWorn));
  }
  for (const WornPiece& piece : kWorn) {
    // For the right hand, entry 5, this is 28 + 5 * 4 = 48: item id at 48, display id at 50.
    std::uint8_t* at = look.data() + kLookEntriesAt + piece.entry * kLookEntryBytes;
    net::put_u16(at, static_cast<std::uint16_t>(piece.item));
    net::put_u16(at + 2, static_cast<std::uint16_t>(demo_display_id(piece.item)));
    look[piece.colour_at] = piece.colour;
  }
  return look;
}

}  // namespace qm::dev_world
