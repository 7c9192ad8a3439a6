// The standing torch of the flat maps: a map object whose frame is one the
// client gives off a stream from at night (its row of the night emitters),
// an iron bowl on a pole with the stream's point on the bowl's rim; and the
// stream's frames, drawn as the torch's fire rising from the bowl: flames,
// then sparks, then smoke.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/render/night_emitters.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

// The client loads the sprite from this archive's tile sets.
inline constexpr const char* kTorchPostArchive = "tiles/tile370-381";
inline constexpr int kTorchPostSprite = 378;
inline constexpr int kTorchPostFrame = 11;
inline constexpr int kTorchPostFrames = kTorchPostFrame + 1;

// The client's row for the torch's frame: where its stream rises from the
// tile's centre.
constexpr map_objects::NightEmitter torch_post_fire_point() {
  for (const map_objects::NightEmitter& e : map_objects::kNightEmitters) {
    if (e.sprite == kTorchPostSprite && e.frame == kTorchPostFrame) return e;
  }
  return {};
}
static_assert(torch_post_fire_point().night_only && torch_post_fire_point().dy < 0,
              "the torch's frame gives off its stream at night, above the tile");

// The stream's effect sprite and its frames: a frame for every three of its
// 30 steps, from frame 20 on.
inline constexpr int kTorchFireSprite = 31;
inline constexpr int kTorchFireFirstFrame = 20;
inline constexpr int kTorchFireFrames = 11;
inline constexpr int kTorchFireCellWidth = 16;
inline constexpr int kTorchFireCellHeight = 32;

// The torch: foot, pole and bowl, its foot a little below the tile's
// centre, the bowl's rim on the stream's point. Unlit: no flame by day.
Canvas standing_torch_canvas();
// Every frame of the sheet is the torch (the map uses one).
qm::test::TestSprite torch_post_sheet();
// The sprite's place among its archive's entries.
std::uint32_t torch_post_entry();
// Frame kTorchFireFirstFrame + k of the stream, its foot at the cell's
// bottom middle, where the stream's point is.
Canvas torch_fire_cell(int k);

}  // namespace qm::dev_world
