// The paper-doll figure of the selection and creation screens: a character
// drawn from its worn-look block alone (body, underwear, hair and eight
// equipment entries), each layer tinted from the game palette.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::doll {

// Size of the worn-look block the figure is read from.
inline constexpr std::size_t kLookBytes = 64;

// Where one figure lands: the top-left origin of its body frame and the
// factor every layer is drawn at.
struct Placement {
  int origin_x = 0;
  int origin_y = 0;
  float scale = 1.0f;
};

// An RGB tint taken from a palette entry.
struct Tint {
  bool on = false;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// Figure height the crop scale fits into a box: the body frame plus the
// room above it.
inline constexpr int kFigureHeadroom = 17;
inline constexpr double kCropShare = 0.3;

// The factor a `size`-high portrait box gives a body frame `frame_height`
// high, and how far it pushes the foot line down.
double crop_scale(int size, int frame_height);
int crop_foot_drop(double scale, int frame_height);

// One layer: `sheet` frame `frame` shifted by (dx, dy) before scaling.
// A null sheet draws nothing.
void draw_preview_layer(qm::shared::sprite::ISprite* sheet, int frame, int dx, int dy,
                        const Tint& tint, const Placement& at);

// One equipment entry: nothing when `item` is 0 or less, when bit 15 of
// `display` hides it, or when the item has no worn sprite; tinted when
// `colour` is 1..31.
void draw_preview_equipment(const CGame& game, const Placement& at, bool female,
                            std::int16_t item, std::uint16_t display, int dx, int dy,
                            std::uint8_t colour);

}  // namespace qm::client::doll
