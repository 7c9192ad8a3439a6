// The preload pass over a full 81 x 81 window of mounted players in full
// equipment, beside the baseline of a plain walk over the same cells that only
// reads each object's type and mount byte. Both run in one program.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "client/core/sprite_tables.h"
#include "client/core/engine_glue/sprite_residency.h"
#include "client/windows/mounts/mount_data.h"
#include "client/world/map/map_data.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::net::VisiblePreload;

// A resident sheet: asking for it again only counts.
class CountingSprite : public qm::test::RecordingSprite {
 public:
  // Replaces the load with a counter, so the benchmark measures the pass itself and no sheet
  // loading.
  void load_async(bool) override { ++requests; }
  std::uint64_t requests = 0;
};

// The table is static, so the returned pointers stay valid for the whole run. Types outside 0 to
// 24 give null. The highest base is 40000 + 240 * 24 = 45760, below the 47000 sprite keys the
// fixture fills.
const MountDef* bench_mount(int type) {
  static const std::array<MountDef, 25> defs = [] {
    std::array<MountDef, 25> out{};
    for (int i = 0; i < 25; ++i) {
      out[static_cast<std::size_t>(i)].sprite_base = 40000 + 240 * i;
      out[static_cast<std::size_t>(i)].animation_count = 5;
    }
    return out;
  }();
  if (type < 0 || type > 24) return nullptr;
  return &defs[static_cast<std::size_t>(type)];
}

// Stores the low byte first: 699, or 0x02BB, becomes BB and then 02. The caller must leave room
// for two bytes at the offset.
void put_i16(std::uint8_t* block, std::size_t offset, std::int16_t value) {
  block[offset] = static_cast<std::uint8_t>(value & 0xFF);
  block[offset + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF);
}

// The world both benchmarks read: filled sprite and equipment tables, and one rider in each cell
// of the window. The tile and effect tables stay empty.
struct Fixture {
  Fixture() : map(nullptr) {
    for (std::uint64_t key = 0; key < 47000; ++key) sprites.set(key, new CountingSprite);
    for (std::uint64_t key = 0; key < 20000; ++key) equipment.set(key, new CountingSprite);
    map.set_pivot(0, 0);
    const std::array<std::uint8_t, 70> status{};
    // Starts at 1 and rises with every cell; 81 x 81 = 6561 ids fit in 16 bits without wrapping.
    std::uint16_t id = 1;
    for (int y = 0; y < kObjectWindowSize; ++y) {
      for (int x = 0; x < kObjectWindowSize; ++x, ++id) {
        std::array<std::uint8_t, 68> block{};
        block[0] = static_cast<std::uint8_t>(id % 8);
        block[2] = static_cast<std::uint8_t>(id % 5);
        // Runs from 1 to 24 and is never 0, so each rider has a mount type that bench_mount()
        // knows.
        block[26] = static_cast<std::uint8_t>(1 + id % 24);
        // Eight slots of two 16-bit values each. The second varies with id and slot: id 1 at
        // offset 28 stores 29. The last write ends at byte 59, inside the 68-byte block.
        for (std::size_t offset = 28; offset <= 56; offset += 4) {
          put_i16(block.data(), offset, 1);
          put_i16(block.data(), offset + 2, static_cast<std::int16_t>((id + offset) % 700));
        }
        // The object type is 1 to 6, never 0, so neither walk skips a cell for being empty.
        map.update_object(id, x, y, static_cast<std::int16_t>(1 + id % 6), 0, block.data(),
                          status.data(), "rider", 0, -1, kFromViewBlock);
      }
    }
    own_block[0] = 2;
  }
  // Hands out pointers to this fixture's own tables, so the fixture must outlive any pass that
  // uses them.
  qm::shared::net::ResidencyTables tables() { return {&sprites, &tiles, &effects, &equipment}; }

  SpriteTable sprites;
  SpriteTable tiles;
  SpriteTable effects;
  SpriteTable equipment;
  CMapData map;
  std::array<std::uint8_t, 68> own_block{};
};

// Built on first use, which both benchmarks do before their timed loop, and then shared, so both
// walk the same map.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_PreloadVisibleSprites(benchmark::State& state) {
  Fixture& f = fixture();
  const qm::shared::net::OwnPlayerView own{1, f.own_block.data(), true, 7};
  for (auto _ : state) {
    // A new pass for each iteration, so nothing it has gathered carries over into the next one.
    VisiblePreload pass(f.tables(), &bench_mount, false);
    for (int y = 0; y < kObjectWindowSize; ++y) {
      for (int x = 0; x < kObjectWindowSize; ++x) {
        const MapCell* cell = f.map.cell_at(x, y);
        if (cell == nullptr || cell->object_type == 0) continue;
        pass.visit_object(cell->object_type, cell->drawing.data());
      }
    }
    // Comes after the last cell and brings in the own player, which the walk does not pass
    // separately.
    pass.finish(&own);
    // The pass leaves no result to keep, so this makes the compiler treat its memory writes as
    // observed.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjectWindowSize * kObjectWindowSize);
}
BENCHMARK(BM_PreloadVisibleSprites)->Unit(benchmark::kMicrosecond);

// The baseline: the same cells walked in the same order, reading only what
// decides whether a cell needs anything.
void BM_PlainCellWalk(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int y = 0; y < kObjectWindowSize; ++y) {
      for (int x = 0; x < kObjectWindowSize; ++x) {
        const MapCell* cell = f.map.cell_at(x, y);
        if (cell == nullptr || cell->object_type == 0) continue;
        // Adding both bytes into a sum that is kept stops the compiler from dropping the reads.
        sum += cell->object_type + cell->drawing[26];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kObjectWindowSize * kObjectWindowSize);
}
BENCHMARK(BM_PlainCellWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
