// Where the cached ground picture lets something else show: the regions a
// still background pass must still draw every frame (water, lava, the sky,
// what lies under the ground's holes). Pure logic over the picture's bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace map3d {

// A box in the picture's pixels, rows counted from the bottom as GL does.
struct pixel_box {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const pixel_box& other) const = default;
};

// Boxes, aligned to cells of `cell` pixels and not overlapping, that cover
// every pixel lying within `margin` pixels of one whose alpha is below 255.
// `rgba` holds width x height pixels of four bytes. Past `max_boxes` the
// boxes are replaced by their bounding box, which keeps the draws per frame
// bounded on a ground full of small holes.
std::vector<pixel_box> ground_hole_boxes(const std::uint8_t* rgba, int width, int height, int cell, int margin,
                                         std::size_t max_boxes);

}  // namespace map3d
