// Small glowing motes that drift above marked map objects: the world pass
// queues one request per object, and the game screen draws them all once per
// frame after the world.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm::shared::sprite {

class ISprite;

struct MoteRequest {
  std::int32_t x = 0;  // screen position of the object as the world pass draws it
  std::int32_t y = 0;
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
};

// Bounds a frame's cost: requests past this many are dropped.
inline constexpr std::size_t kMaxMoteRequests = 64;
inline constexpr int kMotesPerRequest = 13;

void queue_mote(std::int32_t x, std::int32_t y, std::int32_t tile_x, std::int32_t tile_y);
void clear_motes();
const std::vector<MoteRequest>& mote_queue();

// One mote's place and brightness; the pattern depends only on the tile and
// the time, so an object keeps its swarm from frame to frame.
struct MotePlacement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  float brightness = 0.0f;
};
std::array<MotePlacement, kMotesPerRequest> mote_layout(const MoteRequest& request, float t);

// Draws every queued request with the sheet looked up by `effect_sprite_zero`
// (null: none) and empties the queue, also when it draws nothing or a draw
// throws. `elapsed_ms`, how long the swarms have drifted, is read only when
// there is something to draw, so a clock that starts at its first reading
// starts with the first motes.
void draw_motes_with(const std::function<ISprite*()>& effect_sprite_zero,
                     const std::function<std::uint32_t()>& elapsed_ms);

}  // namespace qm::shared::sprite
