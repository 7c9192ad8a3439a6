// Cost of picking the object under the cursor in a crowded frame: 300
// overlapping creatures and players around the mouse, offered in drawing
// order, with the standard hit rules beside the plain legacy rectangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"

namespace {

constexpr int kCandidates = 300;
constexpr int kLimit = 551;
constexpr int kLocalId = 7;

struct Drawn {
  mouse_cursor::PickRect sprite;
  mouse_cursor::PickCandidate candidate;
  int depth;
};

// A crowd packed into about 80 x 60 pixels around (400, 300), sorted by foot
// y as the world pass draws it; every tenth a player, one the own character.
std::vector<Drawn> make_crowd() {
  static const int kTypes[] = {10, 11, 12, 15, 21, 36, 54, 66, 91, 99, 34, 115};
  std::vector<Drawn> crowd;
  crowd.reserve(kCandidates);
  for (int i = 0; i < kCandidates; ++i) {
    Drawn d;
    mouse_cursor::PickCandidate& c = d.candidate;
    const int x = 360 + (i * 37) % 80;
    const int y = 270 + (i * 7) % 60;
    c.screen_x = static_cast<std::int16_t>(x);
    c.screen_y = static_cast<std::int16_t>(y);
    c.tile_x = static_cast<std::uint16_t>(x / 32);
    c.tile_y = static_cast<std::uint16_t>(y / 32);
    c.action = static_cast<std::uint8_t>(i % 3 == 0 ? 1 : 0);
    c.name = "crowd";
    if (i == kCandidates / 2) {
      c.id = kLocalId;
      c.kind = mouse_cursor::kPickPlayer;
      c.type = 1;
    } else if (i % 10 == 0) {
      c.id = static_cast<std::uint16_t>(100 + i);
      c.kind = mouse_cursor::kPickPlayer;
      c.type = static_cast<std::uint16_t>(1 + i % 6);
    } else {
      c.id = static_cast<std::uint16_t>(10000 + i);
      c.kind = mouse_cursor::kPickCreature;
      c.type = static_cast<std::uint16_t>(kTypes[i % std::size(kTypes)]);
      c.appearance[mouse_cursor::kAppearanceRelation] = static_cast<std::uint8_t>(i % 2 ? 255 : 0);
      c.drawing[mouse_cursor::kDrawingSizeByteA] = static_cast<std::uint8_t>(i % 4);
    }
    d.sprite = {x - 30, y - 80, x + 30, y + 8};
    d.depth = y;
    crowd.push_back(d);
  }
  std::sort(crowd.begin(), crowd.end(),
            [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
  return crowd;
}

void run_frames(benchmark::State& state, bool legacy) {
  mouse_cursor::set_legacy_hitbox_query([legacy] { return legacy; });
  mouse_cursor::set_projection_source([](mouse_cursor::PickAffine&) { return false; });
  const std::vector<Drawn> crowd = make_crowd();
  int frame = 0;
  for (auto _ : state) {
    // The mouse wanders over the crowd so different rules decide.
    mouse_cursor::begin_frame(370 + frame % 60, 250 + (frame * 7) % 70);
    mouse_cursor::set_local_player_id(kLocalId);
    for (const Drawn& d : crowd) mouse_cursor::pick_object(d.sprite, d.candidate, d.depth, kLimit);
    benchmark::DoNotOptimize(mouse_cursor::hover_target().id);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kCandidates);
  mouse_cursor::set_legacy_hitbox_query({});
  mouse_cursor::set_projection_source({});
}

void BM_PickObjectStandard(benchmark::State& state) { run_frames(state, false); }
void BM_PickObjectLegacy(benchmark::State& state) { run_frames(state, true); }

BENCHMARK(BM_PickObjectStandard);
BENCHMARK(BM_PickObjectLegacy);

}  // namespace

BENCHMARK_MAIN();
