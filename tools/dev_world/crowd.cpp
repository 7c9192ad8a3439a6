// Placing and walking the crowd, and its records in the client's own view
// block and object event forms.
#include "tools/dev_world/crowd.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "client/world/map/map_data.h"
#include "tests/support/world_messages.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kHasObject = 0x01;
// The screen shows 25 x 19 tiles around the player: the crowd fills that
// rectangle (less a tile at each edge) before it spills past it.
constexpr int kViewHalfWidth = 11;
constexpr int kViewHalfHeight = 8;
constexpr int kPlayerTypes = 6;
// The monsters alternate between these demo NPC kinds (slime, guard).
constexpr std::array<std::size_t, 2> kMonsterKinds = {0, 2};
// The riders take the world's mounts in turn (the ids its mount file
// defines): horse, wolf, warhorse, charger.
constexpr std::array<std::uint8_t, 4> kCrowdMounts = {1, 9, 4, 3};
// About one member in three steps each turn.
constexpr std::uint32_t kStepOneIn = 3;
// Event form sizes and offsets as the client's reader takes them.
constexpr std::size_t kPlayerEventSize = 165;
constexpr std::size_t kNpcEventSize = 42;
constexpr std::size_t kPlayerNameField = 11;
constexpr std::size_t kNpcNameField = 5;
constexpr std::size_t kPlayerAppearanceAt = kPlayerNameField + 15;

void put16(Bytes& m, std::size_t at, int v) {
  m[at] = static_cast<std::uint8_t>(v & 0xFF);
  m[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void put_name(Bytes& m, std::size_t at, std::size_t field, const std::string& name) {
  std::copy_n(name.begin(), std::min(name.size(), field), m.begin() + static_cast<std::ptrdiff_t>(at));
}

bool on_npc(const std::vector<NpcPlace>& npcs, Tile tile) {
  return std::any_of(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) { return npc.tile == tile; });
}

// The order the crowd fills tiles in: nearest first by the screen's shape,
// then row by row, so every run places it alike.
struct Candidate {
  int key = 0;
  Tile tile;
};

std::vector<Candidate> candidates(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs,
                                  bool checkerboard) {
  std::vector<Candidate> out;
  const int reach = std::max(map.width(), map.height());
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const Tile tile{player.x + dx, player.y + dy};
      const bool in_view = std::abs(dx) <= kViewHalfWidth && std::abs(dy) <= kViewHalfHeight;
      // The first pass keeps every other tile of the screen free to walk to.
      if (checkerboard && (!in_view || (dx + dy) % 2 != 0)) continue;
      if (chebyshev(tile, player) < 2 || !map.walkable(tile.x, tile.y) || on_npc(npcs, tile)) continue;
      out.push_back({std::max(std::abs(dx) * kViewHalfHeight, std::abs(dy) * kViewHalfWidth), tile});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
  return out;
}

CrowdMember make_member(int index, Tile tile) {
  CrowdMember m;
  m.player = index % 2 == 0;
  const int n = index / 2;
  if (m.player) {
    m.object_id = static_cast<std::uint16_t>(kFirstCrowdPlayerId + n);
    m.player_type = static_cast<std::uint16_t>(1 + n % kPlayerTypes);
    m.name = "Crowd" + std::to_string(n + 1);
    if (n % kCrowdRiderEvery == 0) {
      m.mount = kCrowdMounts[static_cast<std::size_t>(n / kCrowdRiderEvery) % kCrowdMounts.size()];
    }
  } else {
    m.object_id = static_cast<std::uint16_t>(kFirstCrowdMonsterId + n);
    m.npc_kind = kMonsterKinds[static_cast<std::size_t>(n) % kMonsterKinds.size()];
    m.name = kDemoNpcKinds[m.npc_kind].view_name;
  }
  m.home = tile;
  m.tile = tile;
  m.direction = static_cast<std::uint8_t>(1 + index % 8);
  return m;
}

}  // namespace

std::optional<int> parse_crowd_size(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxCrowd) return std::nullopt;
  return value;
}

Crowd Crowd::place(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs, int count) {
  Crowd crowd;
  count = std::clamp(count, 0, kMaxCrowd);
  if (count == 0) return crowd;
  for (const bool checkerboard : {true, false}) {
    for (const Candidate& c : candidates(map, player, npcs, checkerboard)) {
      if (static_cast<int>(crowd.members_.size()) >= count) return crowd;
      if (crowd.occupies(c.tile)) continue;
      crowd.members_.push_back(make_member(static_cast<int>(crowd.members_.size()), c.tile));
    }
  }
  return crowd;
}

Crowd Crowd::of(std::vector<CrowdMember> members) {
  Crowd crowd;
  crowd.members_ = std::move(members);
  if (crowd.members_.size() > static_cast<std::size_t>(kMaxCrowd)) crowd.members_.resize(kMaxCrowd);
  return crowd;
}

bool Crowd::occupies(Tile tile) const {
  return std::any_of(members_.begin(), members_.end(), [&](const CrowdMember& m) { return m.tile == tile; });
}

std::uint32_t Crowd::next_random() {
  random_ = random_ * 1103515245u + 12345u;
  return random_ >> 16;
}

std::vector<Bytes> Crowd::walk(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs,
                               std::uint64_t now_ms) {
  std::vector<Bytes> moves;
  if (members_.empty()) return moves;
  if (!stepped_once_) {
    // The first call only starts the clock: the crowd stands as placed first.
    stepped_once_ = true;
    last_step_ms_ = now_ms;
    return moves;
  }
  if (now_ms - last_step_ms_ < kCrowdStepMs) return moves;
  last_step_ms_ = now_ms;
  for (CrowdMember& m : members_) {
    if (next_random() % kStepOneIn != 0) continue;
    const auto direction = static_cast<std::uint8_t>(1 + next_random() % 8);
    const PixelOffset step = direction_tile_step(direction);
    const Tile target{m.tile.x + step.x, m.tile.y + step.y};
    if (chebyshev(target, m.home) > kCrowdLeash || chebyshev(target, player) < 1 ||
        !map.walkable(target.x, target.y) || on_npc(npcs, target) || occupies(target)) {
      continue;
    }
    m.tile = target;
    m.direction = direction;
    moves.push_back(crowd_move_bytes(m));
  }
  return moves;
}

void append_crowd_entries(std::vector<Bytes>& entries, Tile origin, const Crowd& crowd) {
  for (const CrowdMember& m : crowd.members()) {
    const auto dx = static_cast<std::int16_t>(m.tile.x - origin.x);
    const auto dy = static_cast<std::int16_t>(m.tile.y - origin.y);
    if (m.player) {
      qm::test::ViewPlayerRecord record;
      record.object_id = m.object_id;
      record.player_type = m.player_type;
      record.direction = m.direction;
      record.name = m.name;
      record.appearance[kAppearanceMountByte] = m.mount;
      entries.push_back(qm::test::view_entry(dx, dy, kHasObject, {qm::test::view_player(record)}));
    } else {
      qm::test::ViewNpcRecord record;
      record.object_id = m.object_id;
      record.npc_type = static_cast<std::uint16_t>(kDemoNpcKinds[m.npc_kind].npc_type);
      record.direction = m.direction;
      record.name = m.name;
      record.health_percent = 100;
      entries.push_back(qm::test::view_entry(dx, dy, kHasObject, {qm::test::view_npc(record)}));
    }
  }
}

namespace {

Bytes object_move_bytes(std::size_t size, std::uint16_t object_id, int x, int y, int type, std::uint8_t direction,
                        std::size_t name_field, const std::string& name) {
  Bytes out(size, 0);
  put16(out, 0, static_cast<int>(kObjectEventId & 0xFFFF));
  put16(out, 2, static_cast<int>(kObjectEventId >> 16));
  put16(out, 4, kObjectEventMove);
  put16(out, 6, object_id);
  put16(out, 8, x);
  put16(out, 10, y);
  put16(out, 12, type);
  out[14] = direction;
  put_name(out, 15, name_field, name);
  return out;
}

}  // namespace

Bytes crowd_move_bytes(const CrowdMember& m) {
  if (!m.player) {
    return npc_move_bytes(m.object_id, static_cast<std::int16_t>(m.tile.x), static_cast<std::int16_t>(m.tile.y),
                          static_cast<std::uint16_t>(kDemoNpcKinds[m.npc_kind].npc_type), m.direction, m.name);
  }
  Bytes out = object_move_bytes(kPlayerEventSize, m.object_id, m.tile.x, m.tile.y, m.player_type, m.direction,
                                kPlayerNameField, m.name);
  // A step keeps the rider on the mount: the event's appearance block
  // follows the name.
  out[kPlayerAppearanceAt + kAppearanceMountByte] = m.mount;
  return out;
}

Bytes npc_move_bytes(std::uint16_t object_id, std::int16_t x, std::int16_t y, std::uint16_t npc_type,
                     std::uint8_t direction, const std::string& name) {
  return object_move_bytes(kNpcEventSize, object_id, x, y, npc_type, direction, kNpcNameField, name);
}

}  // namespace qm::dev_world
