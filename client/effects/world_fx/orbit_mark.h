// The orbiting status mark above a character's name: a centre symbol, five
// symbols circling it on a flattened orbit and three sparkles, all frames of
// one effect sprite, fading in when the character comes into view. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::orbit_mark {

inline constexpr int kSprite = 253;
// Centre, five orbiters, the sparkle.
inline constexpr int kFramesNeeded = 7;
inline constexpr std::int32_t kFadeInMs = 400;
// Unseen longer than this, the mark fades in anew.
inline constexpr std::int32_t kRestartAfterMs = 500;
inline constexpr std::int32_t kForgetAfterMs = 5001;

// Draws the mark of the object whose label stands at (x, y), `label_height`
// pixels above its feet.
void draw(CGame& game, std::int32_t object_id, int x, int y, int label_height);
// One frame at a sub-pixel place; nothing when all but invisible.
void draw_frame(qm::shared::sprite::ISprite& sprite, int frame, float x, float y, float alpha);
// Forgets objects not drawn for a while.
void upkeep(std::int32_t now);

// Objects remembered (tests).
std::size_t tracked();

}  // namespace qm::client::orbit_mark
