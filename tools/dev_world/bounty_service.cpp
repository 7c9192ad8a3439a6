#include "tools/dev_world/bounty_service.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_look.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// Names are ten characters and a terminator on the wire.
constexpr std::size_t kNameField = 11;
constexpr std::size_t kMaxName = kNameField - 1;
constexpr std::size_t kMinName = 3;
// The characters a name can hold; anything else names nobody.
constexpr std::string_view kNameChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr std::size_t kAmountAt = 11;
constexpr std::size_t kTargetAt = 23;
constexpr std::size_t kTargetField = 42;
// The own stake field is 16 bits wide: it carries the player's part in
// thousands of gold, never 0 while the player has one.
constexpr std::uint64_t kStakeUnit = 1000;

struct Outlaw {
  const char* name;
  std::uint16_t level;
  std::uint8_t town;  // 1 Vuzariv, 2 Zazuvi, else a traveler
  std::uint8_t klass;  // 0 Warrior, 1 Mage, 2 Archer
  // The body as the demo characters have it: gender and appearance.
  std::uint16_t gender;
  std::uint16_t appearance;
  std::uint8_t wanted;    // 0..5
  std::uint8_t progress;  // percent; the client caps what it shows at 100
  std::uint8_t ek_bonus;
  std::uint32_t gold;
  bool item;
};
// Enough to fill a page and start a second; Sableth and Korrin share a
// reward so the sort keeps their order, and their wanted keys sit either
// side of a level.
constexpr std::array<Outlaw, 7> kOutlaws{{
    {"Vex", 142, 1, 0, 1, 1, 5, 100, 50, 2500000, true},
    {"Sableth", 118, 2, 1, 2, 2, 3, 99, 20, 900000, false},
    {"Korrin", 97, 0, 2, 1, 3, 4, 0, 30, 900000, false},
    {"Ildra", 121, 1, 1, 2, 1, 2, 140, 10, 400000, false},
    {"Brakka", 105, 2, 0, 1, 2, 1, 45, 5, 150000, false},
    {"Nyssa", 133, 2, 2, 2, 3, 0, 12, 0, 100000, false},
    {"Tarbar", 88, 1, 2, 1, 1, 3, 60, 15, 250000, true},
}};

std::uint8_t figure_kind_of(const Outlaw& o) {
  return static_cast<std::uint8_t>(player_type_of(o.gender, o.appearance));
}

const Outlaw* outlaw_named(std::string_view name) {
  const std::string key = lowered(name);
  for (const Outlaw& o : kOutlaws) {
    if (lowered(o.name) == key) return &o;
  }
  return nullptr;
}

DemoBounty bounty_on(const Outlaw& o, bool online, std::uint16_t hunters, std::uint64_t pool) {
  DemoBounty b;
  b.name = o.name;
  b.town = o.town;
  b.online = online;
  b.level = o.level;
  b.hunters = hunters;
  b.pool = pool;
  b.figure_kind = figure_kind_of(o);
  return b;
}

// A target the player names: an outlaw as the list shows them, anyone else a
// traveller of no known level, drawn as a silhouette.
DemoBounty new_bounty(const std::string& name) {
  if (const Outlaw* o = outlaw_named(name)) return bounty_on(*o, true, 0, 0);
  DemoBounty b;
  b.name = name;
  return b;
}

bool valid_name(std::string_view name) {
  return name.size() >= kMinName && name.size() <= kMaxName &&
         name.find_first_not_of(kNameChars) == std::string_view::npos;
}

std::vector<DemoBounty>::iterator find_bounty(BountyBoard& board, std::string_view name) {
  const std::string key = lowered(name);
  return std::find_if(board.bounties.begin(), board.bounties.end(),
                      [&](const DemoBounty& b) { return lowered(b.name) == key; });
}

struct BountyMessage {
  std::int32_t amount = 0;
  std::string name;
};

// The name field ends at its first zero byte or at its width, whichever comes first.
BountyMessage read_bounty_message(const Bytes& message) {
  BountyMessage m;
  m.amount = static_cast<std::int32_t>(net::get_u32(message.data() + kAmountAt));
  const auto* field = message.data() + kTargetAt;
  const void* end = std::memchr(field, 0, kTargetField);
  const std::size_t length = end != nullptr ? static_cast<const std::uint8_t*>(end) - field : kTargetField;
  m.name.assign(reinterpret_cast<const char*>(field), length);
  return m;
}

std::string short_message(std::uint16_t command, std::size_t size) {
  return "short " + std::to_string(command) + " of " + std::to_string(size) + " bytes";
}

// The polls come every second: a line like the last one is not repeated.
std::string poll_record(BountyBoard& board, std::string line) {
  if (line == board.last_poll_record) return {};
  board.last_poll_record = line;
  return line;
}

std::uint16_t stake_marker(std::uint64_t own_pool) {
  if (own_pool == 0) return 0;
  return static_cast<std::uint16_t>(std::clamp<std::uint64_t>(own_pool / kStakeUnit, 1, 0xFFFF));
}

}  // namespace

BountyBoard demo_bounty_board() {
  BountyBoard board;
  // Vex carries the player's own stake; Drossel is away (not on the wanted
  // list, drawn offline); Korrin is below the level a new bounty needs.
  DemoBounty vex = bounty_on(kOutlaws[0], true, 4, 3200000);
  vex.own_pool = 250000;
  vex.own_placements = 1;
  DemoBounty drossel;
  drossel.name = "Drossel";
  drossel.town = 2;
  drossel.level = 126;
  drossel.hunters = 2;
  drossel.pool = 1100000;
  drossel.figure_kind = static_cast<std::uint8_t>(player_type_of(2, 2));
  board.bounties = {vex, drossel, bounty_on(kOutlaws[2], true, 1, 150000)};
  return board;
}

int own_active_bounties(const BountyBoard& board) {
  int active = 0;
  for (const DemoBounty& b : board.bounties) active += b.own_placements;
  return active;
}

Bytes wanted_list_bytes() {
  const std::array<std::uint8_t, kLookSize> look = demo_worn_look();
  qm::test::MessageBuilder m(net::kMsgNotify, kWantedListNotice);
  m.u8(6, static_cast<std::uint8_t>(kOutlaws.size()));
  for (std::size_t i = 0; i < kOutlaws.size(); ++i) {
    const Outlaw& o = kOutlaws[i];
    const std::size_t at = kWantedEntriesAt + i * kWantedEntryBytes;
    m.text(at, o.name, kNameField).u16(at + 11, o.level).u8(at + 13, o.town).u8(at + 14, o.klass);
    m.u8(at + 16, figure_kind_of(o)).u8(at + 17, o.wanted).u8(at + 19, o.progress).u8(at + 20, o.ek_bonus);
    m.u32(at + 21, o.gold).u8(at + 25, o.item ? 1 : 0);
    for (std::size_t k = 0; k < look.size(); ++k) m.u8(at + 26 + k, look[k]);
  }
  m.length(kWantedEntriesAt + kOutlaws.size() * kWantedEntryBytes);
  return m.bytes();
}

Bytes bounty_board_bytes(const BountyBoard& board) {
  const std::array<std::uint8_t, kLookSize> look = demo_worn_look();
  const std::size_t count = std::min(board.bounties.size(), kBountySlots);
  qm::test::MessageBuilder m(net::kMsgNotify, kBountyBoardNotice);
  m.u8(6, static_cast<std::uint8_t>(count));
  m.u8(7, static_cast<std::uint8_t>(std::clamp(own_active_bounties(board), 0, 255)));
  m.u8(8, kMaxActiveBounties).u8(9, kBountyFeePercent).u32(10, kMinBountyGold).u32(14, kMinBountyLevel);
  for (std::size_t i = 0; i < count; ++i) {
    const DemoBounty& b = board.bounties[i];
    const std::size_t at = kBountyRecordsAt + i * kBountyRecordBytes;
    m.text(at, b.name, kNameField).u8(at + 11, b.town).u8(at + 12, b.online ? 1 : 0).u16(at + 13, b.level);
    m.u16(at + 15, b.hunters).u16(at + 17, stake_marker(b.own_pool)).u64(at + 19, b.pool);
    const std::size_t figure = kBountyFiguresAt + i * kBountyFigureBytes;
    m.u8(figure, b.figure_kind);
    for (std::size_t k = 0; k < look.size(); ++k) m.u8(figure + 2 + k, look[k]);
  }
  m.length(kBountyBoardBytes);
  return m.bytes();
}

BountyAnswer answer_wanted_list(BountyBoard& board) {
  return {{wanted_list_bytes()}, poll_record(board, "wanted list " + std::to_string(kOutlaws.size()))};
}

BountyAnswer answer_bounty_board(BountyBoard& board) {
  return {{bounty_board_bytes(board)},
          poll_record(board, "board " + std::to_string(board.bounties.size()) + " own " +
                                 std::to_string(own_active_bounties(board)))};
}

BountyAnswer answer_place_bounty(BountyBoard& board, const Bytes& message) {
  if (message.size() < kBountyMessageBytes) return {{}, short_message(kCmdPlaceBounty, message.size())};
  const BountyMessage m = read_bounty_message(message);
  // The name is written to the record only once it is known to be a name.
  if (m.name.size() < kMinName) return {{}, "place refused short name"};
  if (!valid_name(m.name)) return {{}, "place refused bad name"};
  if (m.amount <= 0) return {{}, "place refused amount " + std::to_string(m.amount)};
  const int active = own_active_bounties(board);
  if (active >= kMaxActiveBounties) return {{}, "place refused limit " + std::to_string(active)};

  auto it = find_bounty(board, m.name);
  if (it == board.bounties.end()) {
    // The board never holds more than its slots: each of the player's
    // bounties is one of at most five, and a record goes with its gold.
    board.bounties.push_back(new_bounty(m.name));
    it = std::prev(board.bounties.end());
  }
  const auto amount = static_cast<std::uint64_t>(m.amount);
  const std::uint64_t to_hunter = amount - amount * kBountyFeePercent / 100;
  if (it->own_placements == 0) ++it->hunters;
  it->pool += to_hunter;
  it->own_pool += to_hunter;
  ++it->own_placements;
  return {{bounty_board_bytes(board)}, "placed " + it->name + " " + std::to_string(m.amount)};
}

BountyAnswer answer_cancel_bounty(BountyBoard& board, const Bytes& message) {
  if (message.size() < kBountyMessageBytes) return {{}, short_message(kCmdCancelBounty, message.size())};
  const BountyMessage m = read_bounty_message(message);
  if (!valid_name(m.name)) return {{}, "cancel refused bad name"};
  const auto it = find_bounty(board, m.name);
  if (it == board.bounties.end() || it->own_placements == 0) return {{}, "cancel refused " + m.name};
  const std::string name = it->name;
  const std::uint64_t taken = std::min(it->own_pool, it->pool);
  it->pool -= taken;
  it->own_pool = 0;
  it->own_placements = 0;
  if (it->hunters > 0) --it->hunters;
  if (it->pool == 0) board.bounties.erase(it);
  return {{bounty_board_bytes(board)}, "cancelled " + name + " " + std::to_string(taken)};
}

}  // namespace qm::dev_world
