// The picture of a still scene kept off-screen: while the camera, the shadow
// map, the GL context and the sand stay the same, the frame copies it
// instead of drawing the scene again. The base pass keeps a second one for
// its ground. Main thread only.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/map3d/render/ground_holes.h"

namespace map3d {

// What a cached picture was drawn for; the projection is compared float for
// float, so a NaN never matches.
struct frame_key {
  std::array<float, 16> projection{};
  std::uint64_t generation = 0;  // the shadow map's
  std::uint64_t context = 0;     // the GL context current on this thread
  std::uint64_t sand_revision = 0;
  bool operator==(const frame_key& other) const;
};

struct frame_cache {
  std::unique_ptr<sf::RenderTexture> target;  // none before the first match
  frame_key key;
  bool has_key = false;
  std::int32_t stable_frames = 0;  // 0..2: frames with the key unchanged
  bool rendered = false;           // the picture is the current key's
  bool broken = false;             // making the texture or the depth blit failed: for good
  std::uint32_t framebuffer = 0;   // the target's framebuffer, read while it was active
  std::uint32_t query = 0;         // samples passed by the scene in the picture
  std::uint64_t query_context = 0;
  bool query_pending = false;
  bool usable = false;
  // This frame's key matched a drawn picture: its depth is the scene's,
  // whether or not its colour is worth copying.
  bool depth_current = false;
  // The ground's only: where the picture lets the pass show through, what
  // of the pass showed in each of those boxes (a bit per layer, found on the
  // first frame that draws them; empty before), and, when drawn at twice the
  // size, the picture composed down to the target.
  std::vector<pixel_box> holes;
  std::vector<std::uint8_t> hole_layers;
  std::unique_ptr<sf::RenderTexture> composed;
  std::uint32_t composed_framebuffer = 0;  // read while it was active

  // True once the key has held for its third frame and the texture has
  // `size` (made at that size when it has not); a new key starts over and a
  // texture that cannot be made breaks the cache.
  bool key_matches(const frame_key& next, sf::Vector2u size, unsigned depth_bits);
};

// The scene's picture, used by the frame's direct path.
frame_cache& scene_frame_cache();
// The base pass's ground with its shadow, made without depth.
frame_cache& ground_frame_cache();

// The framebuffer whose depth is this frame's still scene (the ground's
// depth with the scene pass over it), or 0: set by try_cached_frame, also
// when the picture itself is not to be used.
std::uint32_t scene_depth_framebuffer();

// The key of the frame drawn now: projection for the view, the scene's
// shadow generation, the current context and the sand revision (0 for the
// ground, which no sand touches).
frame_key current_frame_key(float view_w, float view_h, std::uint64_t generation, std::uint64_t sand_revision);

// Lets both pictures go while the renderer and its context still exist
// (their query names go with the context); the next still frame starts over.
void release_frame_caches();

// Makes the next texture creation of either cache fail, as a driver out of
// memory would.
void force_frame_cache_failure_for_tests(bool on);

}  // namespace map3d
