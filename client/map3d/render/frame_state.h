// The GL hand-overs around the 3D frame's passes: a cached depth copied in,
// the cached picture drawn over the viewport, and the state handed back to
// SFML's 2D drawing afterwards.
#pragma once

#include <cstdint>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace map3d {

// Copies the depth of `framebuffer` over the target's whole pixel size into
// the framebuffer being drawn, then makes the target active again. Nothing
// without framebuffer blits.
void blit_depth(std::uint32_t framebuffer, sf::RenderTarget& target);

// No program or texture, normal array off, all colour channels, no depth
// test or writes, then SFML's own state.
void reset_after_3d(sf::RenderTarget& target);

// The picture pixel for pixel over the viewport, leaving out its
// transparent texels; nothing without the cached_blit program.
void draw_cached_frame(const sf::Texture& texture);

}  // namespace map3d
