// The view block of a crowded screen (400 entries: players, monsters, ground
// items and map effects) applied to the map's object window by the game
// object, beside the baseline of copying the same bytes into plain structs
// with no map behind them. Both run in one program; compare their times.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_messages.h"

namespace {

using qm::test::Bytes;

constexpr int kEntries = 400;

// Of every eight entries two are players, four are monsters, one is an item and one an effect, so
// 400 entries make 100, 200, 50 and 50.
Bytes crowded_block() {
  std::vector<Bytes> entries;
  for (int i = 0; i < kEntries; ++i) {
    // Both offsets stay within 0 to 80 and repeat every 81 entries: entry 10 lands on (10, 70),
    // and so does entry 91. The 400 entries therefore share 81 tiles.
    const auto dx = static_cast<std::int16_t>(i % 81);
    const auto dy = static_cast<std::int16_t>((i * 7) % 81);
    switch (i % 8) {
      case 0:
      case 1: {
        qm::test::ViewPlayerRecord p;
        p.object_id = static_cast<std::uint16_t>(1 + i);
        p.name = "Player" + std::to_string(i);
        entries.push_back(qm::test::view_entry(dx, dy, 1, {qm::test::view_player(p)}));
        break;
      }
      case 2:
      case 3:
      case 4:
      case 5: {
        qm::test::ViewNpcRecord n;
        // Ids from 10000 up mark a monster. The plain copy picks its record layout by that limit,
        // and player ids here end at 394.
        n.object_id = static_cast<std::uint16_t>(10000 + i);
        n.npc_type = static_cast<std::uint16_t>(i % 200);
        entries.push_back(qm::test::view_entry(dx, dy, 1, {qm::test::view_npc(n)}));
        break;
      }
      case 6:
        entries.push_back(qm::test::view_entry(dx, dy, 4, {qm::test::view_item({})}));
        break;
      default:
        entries.push_back(qm::test::view_entry(dx, dy, 8, {qm::test::view_effect({})}));
        break;
    }
  }
  return qm::test::view_block(kEntries, entries);
}

struct Fixture {
  // The members are set up in declaration order: the folder exists before the variable points at
  // it, and both are in place before the game is built and until it is gone.
  Fixture() : home(), env("LOCALAPPDATA", home.path().string()), block(crowded_block()) {
    game = std::make_unique<CGame>(0, qm::client::kIconResourceId);
    game->map_data = std::make_unique<CMapData>(game.get());
    for (std::size_t i = 0; i < game->npc_types.size(); ++i) {
      game->npc_types[i].present = 1;
      game->npc_types[i].sprite_type = static_cast<std::int16_t>(i % 100);
    }
  }
  qm::test::TempDir home;
  qm::test::ScopedEnv env;
  Bytes block;
  std::unique_ptr<CGame> game;
};

Fixture& fixture() {
  // Built on the first call, which both benchmarks make ahead of their timed loop, then shared by
  // them.
  static Fixture f;
  return f;
}

void BM_ApplyViewObjects(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // The map is not reset between iterations, so later rounds apply the block over what earlier
    // ones left.
    f.game->apply_view_objects(0, 0, f.block.data(), f.block.size());
    benchmark::DoNotOptimize(f.game->map_data.get());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

// The baseline: the same bytes walked and copied into plain records.
struct PlainObject {
  std::uint16_t id;
  std::int16_t type;
  std::uint8_t direction;
  std::array<std::uint8_t, 68> appearance;
  std::array<std::uint8_t, 70> status;
  char name[12];
};
struct PlainEntry {
  std::int16_t dx, dy;
  std::uint8_t flags;
  PlainObject object;
  std::uint8_t item[17];
  std::uint8_t effect[4];
};

void BM_CopyIntoPlainStructs(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<PlainEntry> out(kEntries);
  for (auto _ : state) {
    const std::uint8_t* p = f.block.data() + 2;
    // The walk is bounded by the entry count alone, so each step must match the record's size in
    // the block; one wrong step shifts every later entry. With this mix it ends 24652 bytes in.
    for (int i = 0; i < kEntries; ++i) {
      PlainEntry& e = out[static_cast<std::size_t>(i)];
      // The records are packed, so a field may sit at an odd address; memcpy reads it whatever the
      // alignment.
      std::memcpy(&e.dx, p, 2);
      std::memcpy(&e.dy, p + 2, 2);
      e.flags = p[4];
      p += 5;
      if (e.flags & 1) {
        std::memcpy(&e.object.id, p, 2);
        std::memcpy(&e.object.type, p + 2, 2);
        e.object.direction = p[4];
        if (e.object.id < 10000) {
          std::memcpy(e.object.appearance.data(), p + 5, 68);
          std::memcpy(e.object.status.data(), p + 73, 70);
          std::memcpy(e.object.name, p + 143, 11);
          e.object.name[11] = 0;
          p += 154;
        } else {
          // A monster's record is shorter, so the rest of both arrays is zeroed.
          e.object.appearance.fill(0);
          e.object.appearance[26] = p[5];
          e.object.appearance[27] = p[6];
          e.object.status.fill(0);
          std::memcpy(e.object.status.data(), p + 7, 18);
          std::memcpy(e.object.name, p + 25, 5);
          e.object.name[5] = 0;
          // The fields read end at byte 29; the last of the 31 is stepped over.
          p += 31;
        }
      }
      if (e.flags & 4) {
        std::memcpy(e.item, p, 17);
        p += 17;
      }
      if (e.flags & 8) {
        std::memcpy(e.effect, p, 4);
        p += 4;
      }
    }
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the stored records as read, so the copies are not dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(BM_ApplyViewObjects);
BENCHMARK(BM_CopyIntoPlainStructs);

}  // namespace

BENCHMARK_MAIN();
