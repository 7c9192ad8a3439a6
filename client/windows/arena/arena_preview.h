// The arena map previews: one picture per arena row, decoded once and kept
// for the run, drawn as a slowly drifting crop with the spawn markers.
#pragma once

#include <cstdint>

namespace sf {
class Texture;
}
class CGame;

// The part of the picture shown in a w x h rectangle, in picture pixels.
struct ArenaPreviewCrop {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

// The crop of an image_w x image_h picture for a w x h rectangle: the
// picture's central part (its size / 1.3) cut to the rectangle's shape and
// fitted inside the picture, drifting with `now_ms` unless `still`.
ArenaPreviewCrop arena_preview_crop(float image_w, float image_h, int row, float w, float h,
                                    bool still, std::uint32_t now_ms);

// The preview of arena row 0..2, loaded on the first call; null for another
// row or when the picture could not be read (reported once, never retried).
const sf::Texture* arena_map_preview_texture(int row);

// The preview in (x, y, w, h) with edge shade 0..1, the spawn markers when
// `markers`, and a one-pixel frame. Nothing without a current target or
// texture, or for a side of 1 or less.
void draw_arena_map_preview(CGame& game, int row, float x, float y, float w, float h, bool still,
                            bool markers, float edge_shade);
