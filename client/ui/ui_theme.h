// The interface colour theme: which of the eight themes is active, their
// names, and how many colours the theme's recolouring has mapped so far.
#pragma once

#include <cstdint>

class UiTheme {
 public:
  static constexpr int kThemeCount = 8;

  static int current();
  // Indices outside 0..7 select theme 0.
  static void set_current(int index);
  // The theme's display name; an index outside 0..7 gives the first name.
  static const char* name(int index);
  // Running number of colour recolour calls since start.
  static std::uint64_t recolor_count();
  // Counts one recolour call (the theme's colour hook calls it).
  static void count_recolor();
};
