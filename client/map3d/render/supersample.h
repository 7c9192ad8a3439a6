// The 3D layer drawn at twice the resolution and composed down onto the
// real target, for windows that show the logical screen at no more than 4/3
// of its size. One texture for the process, shared by the base pass and the
// frame; main thread only.
#pragma once

#include <array>

namespace sf {
class BlendMode;
class RenderTarget;
class RenderTexture;
}  // namespace sf

namespace map3d {

// The texture sized for the target (re-made when the target's size
// changes), or null when the target is large enough or making it failed
// once in this process.
sf::RenderTexture* supersample_target(sf::RenderTarget& target);
bool supersample_failed();
// Drops the texture held and makes the next creations fail, as a driver
// without memory would.
void force_supersample_failure_for_tests(bool on);

// The target's scissor test, switched off while the 3D layer is drawn at
// the texture's size and put back before it is composed down.
struct saved_scissor {
  bool on = false;
  std::array<int, 4> box{};
};
// Reads the target's scissor in its own context and switches it off; off
// and untouched when the target cannot be activated.
saved_scissor take_scissor(sf::RenderTarget& target);
// Back on, with its box, when it was on and the target can be activated.
void restore_scissor(sf::RenderTarget& target, const saved_scissor& scissor);

// Finishes the source and draws it over the target's view, scaled to
// cover it and filtered bilinearly, with the given blending.
void compose_to_target(sf::RenderTarget& target, sf::RenderTexture& source, const sf::BlendMode& mode);

}  // namespace map3d
