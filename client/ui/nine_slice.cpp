/*
 * Splits the target rectangle and the image into the same three columns and three rows, then draws
 * each pair of cells that has an area on both sides. The two shorter functions only fill in the
 * fixed arguments, and both end in draw_nine_slice.
 */
#include "client/ui/nine_slice.h"

#include <cmath>
#include <utility>

#include "client/render/renderer.h"

void draw_nine_slice(qm::shared::render::IRenderer* renderer, const SkinPiece& piece, float x,
                     float y, float w, float h, const qm::shared::render::RgbaColor& colour,
                     bool mirrored, bool window_area, float scale, bool draw_centre) {
  // Written as negated comparisons so that a NaN size is turned away too.
  if (renderer == nullptr || piece.path == nullptr || !(w > 0.0f) || !(h > 0.0f)) return;
  float left = static_cast<float>(piece.border_left) * scale;
  float right = static_cast<float>(piece.border_right) * scale;
  float top = static_cast<float>(piece.border_top) * scale;
  float bottom = static_cast<float>(piece.border_bottom) * scale;
  // Keeps the middle column from getting a negative width. With borders of 24 and 24 in a width of
  // 30, k is 0.625 and each border becomes 15.
  if (w < left + right) {
    const float k = w / (left + right);
    left *= k;
    right *= k;
  }
  if (h < top + bottom) {
    const float k = h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // The inner cuts are rounded to whole pixels and the cell sizes are taken from the rounded cuts,
  // so neighbours share an edge without gap or overlap. The outer edges stay where the caller put
  // them.
  const float x1 = std::round(x + (mirrored ? right : left));
  const float x2 = std::round(x + w - (mirrored ? left : right));
  const float y1 = std::round(y + top);
  const float y2 = std::round(y + h - bottom);
  const float dst_x[3] = {x, x1, x2};
  const float dst_w[3] = {x1 - x, x2 - x1, x + w - x2};
  const float dst_y[3] = {y, y1, y2};
  const float dst_h[3] = {y1 - y, y2 - y1, y + h - y2};
  const int tw = piece.texture_width;
  const int th = piece.texture_height;
  int src_x[3] = {0, piece.border_left, tw - piece.border_right};
  int src_w[3] = {piece.border_left, tw - piece.border_left - piece.border_right,
                  piece.border_right};
  // Mirroring flips each piece in place, so the outer source columns must change sides as well.
  // The cuts above already use the right border's width on the left.
  if (mirrored) {
    std::swap(src_x[0], src_x[2]);
    std::swap(src_w[0], src_w[2]);
  }
  const int src_y[3] = {0, piece.border_top, th - piece.border_bottom};
  const int src_h[3] = {piece.border_top, th - piece.border_top - piece.border_bottom,
                        piece.border_bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !draw_centre) continue;
      // A border of 0 gives an empty row or column, which is skipped here: a piece without top and
      // bottom borders draws only its middle row.
      if (src_w[col] <= 0 || src_h[row] <= 0 || !(dst_w[col] > 0.0f) || !(dst_h[row] > 0.0f)) {
        continue;
      }
      renderer->draw_image(piece.path, dst_x[col], dst_y[row], dst_w[col], dst_h[row], src_x[col],
                           src_y[row], src_w[col], src_h[row], &colour, mirrored, window_area,
                           nullptr, 0.0f, 0.0f);
    }
  }
}

void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const SkinPiece& piece,
                           float x, float y, float w, float h, float scale,
                           const qm::shared::render::RgbaColor& colour) {
  draw_nine_slice(renderer, piece, x, y, w, h, colour, false, false, scale, true);
}

void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const char* path,
                           int texture_width, int texture_height, int border_left, int border_top,
                           int border_right, int border_bottom, float x, float y, float w, float h,
                           float scale, const qm::shared::render::RgbaColor& colour) {
  // This piece lives only for the call and borrows the caller's path.
  const SkinPiece piece{path,       texture_width, texture_height, border_left,
                        border_top, border_right,  border_bottom};
  draw_nine_slice_piece(renderer, piece, x, y, w, h, scale, colour);
}
