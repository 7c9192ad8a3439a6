// Keeps a HUD text inside the panel it labels. Text positions come from art
// (bar geometry, frame sizes), and a point at the art's edge or a frame
// narrower than its text must not push the text off the screen or its panel.
#pragma once

#include <algorithm>

namespace qm::hud {

// Where a span `length` long that starts at `start` begins once moved the
// least to lie within [lo, hi); a span longer than the range begins at lo.
template <typename T>
T keep_span_inside(T start, T length, T lo, T hi) {
  if (!(hi - lo > length)) return lo;
  return std::clamp(start, lo, hi - length);
}

// Anti-aliasing, rounding and the shadow copies reach this far past a text's
// measured box: one pixel before it, two after it.
inline constexpr int kTextBleedBefore = 1;
inline constexpr int kTextBleedAfter = 2;

// keep_span_inside for the measured box of a text, its bleed included.
template <typename T>
T keep_text_inside(T start, T length, T lo, T hi) {
  const T before = static_cast<T>(kTextBleedBefore);
  const T after = static_cast<T>(kTextBleedAfter);
  return keep_span_inside(start - before, length + before + after, lo, hi) + before;
}

// The left edge, moved the least from x, at which a line of font 0 at its
// default size lies within the logical screen's width.
int text_left_on_screen(int x, const char* text);

}  // namespace qm::hud
