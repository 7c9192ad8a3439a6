// Marks drawn one after another, regrouped into as few draws as keep every
// pixel's own sequence of blends: where two marks may touch a common pixel,
// the later one lands in a later group, or later in the same group when both
// draw alike (one draw lays its triangles in order). Marks that share no
// pixel may trade places, which nothing on the screen can tell.
#pragma once

#include <cstddef>
#include <vector>

// A mark's bounds; every pixel it touches lies inside.
struct MarkBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

class MarkGroups {
 public:
  // How marks are drawn (texture and blend) is told by a key in [0, kKeys).
  static constexpr int kKeys = 8;

  // Groups `boxes[i]`, drawn with `keys[i]`, in drawing order; keys outside
  // the range are pulled to its nearer end.
  void assign(const std::vector<MarkBox>& boxes, const std::vector<int>& keys);
  int group_of(int mark) const { return group_of_[static_cast<std::size_t>(mark)]; }
  int group_count() const { return static_cast<int>(group_keys_.size()); }
  // Groups are drawn in their order, each with its one key.
  int key_of_group(int group) const { return group_keys_[static_cast<std::size_t>(group)]; }

 private:
  // The latest group holding a mark that touched each cell, -1 for none.
  std::vector<int> cells_;
  std::vector<int> group_of_;
  std::vector<int> group_keys_;
  std::vector<int> groups_of_key_[kKeys];
};
