// The fixed tables of the light fixtures: wall lamps of the two town maps,
// the fire and lamp models by model name, and the lamp post's lamps.
#include "client/effects/light_batches.h"

const std::vector<WallLampRow>& wall_lamp_rows() {
  // The town maps hold 154 wall lamps (rows 0..69 on "vuzariv", 70..153 on
  // "zazuvi"); only these rows are known so far, the others are map content
  // not yet supplied. Each keeps its row number, which seeds its animation.
  static const std::vector<WallLampRow> rows = {
      {0, "vuzariv", 6501.4f, 1984.4f, 85.0f, 0.0f, 0.0f, 1.0f},
      {2, "vuzariv", 7526.6f, 2008.4f, 101.4f, 0.0f, 1.0f, 0.0f},
      {152, "zazuvi", 6004.3f, 8369.2f, 95.4f, 5.6f, 1.0f, 0.0f},
  };
  return rows;
}

const std::array<FireModelKind, 8>& fire_model_kinds() {
  static const std::array<FireModelKind, 8> kinds = {{
      {"m2-general_obj_charcoal", {0.0f, 0.73f, 0.0f}, 0.54f, 1, 0.58f, 15, 27, 1.0f, 0.89f, 3.1f,
       16.0f, 0.66f},
      {"brasero", {0.11f, 2.93f, 0.0f}, 1.20f, 1, 0.31f, 6, 8, 1.0f, 0.85f, 5.2f, 16.0f, 0.83f},
      {"m2-general_obj_brazier", {0.0f, 0.88f, 0.0f}, 0.45f, 1, 0.12f, 10, 10, 0.45f, 1.0f, 4.0f,
       16.0f, 0.48f},
      {"m2-general_obj_brazier_01", {0.0f, 1.61f, 0.37f}, 2.11f, 1, 0.30f, 10, 10, 0.45f, 1.0f,
       4.0f, 16.0f, 0.82f},
      {"m2-desert_brazier", {0.0f, 1.17f, 0.0f}, 0.79f, 1, 0.25f, 10, 10, 0.45f, 1.0f, 4.0f,
       16.0f, 1.03f},
      {"brasero-dorado", {0.04f, 3.11f, 0.0f}, 2.52f, 1, 0.75f, 10, 10, 0.45f, 1.0f, 4.0f, 16.0f,
       1.89f},
      {"brasero-nieve", {0.04f, 0.91f, 0.04f}, 0.95f, 1, 0.25f, 10, 10, 0.45f, 1.0f, 4.0f, 17.0f,
       1.03f},
      {"m2-general_obj_campfire", {0.0f, 0.21f, 0.11f}, 0.70f, 1, 0.20f, 16, 10, 0.6f, 1.0f, 4.0f,
       16.0f, 0.61f},
  }};
  return kinds;
}

const std::array<LampModelKind, 2>& lamp_model_kinds() {
  static const std::array<LampModelKind, 2> kinds = {{
      {"m2-ob-b1-013-lamp02", 1, {{0.0f, 4.4f, 0.34f}, {0.0f, 0.0f, 0.0f}}},
      {"m2-desert_lamp01", 2, {{0.85f, 2.62f, 0.0f}, {-0.85f, 2.62f, 0.0f}}},
  }};
  return kinds;
}

const std::array<std::array<int, 2>, 3>& lamp_post_offsets() {
  static const std::array<std::array<int, 2>, 3> offsets = {{{2, -147}, {16, -94}, {-19, -126}}};
  return offsets;
}
