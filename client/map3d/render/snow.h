// The snowfall's one draw call, replaceable so a test can watch it.
#pragma once

namespace map3d {

// Called as glDrawArrays(mode, first, count) with the flake arrays set.
using snow_draw_fn = void (*)(unsigned mode, int first, int count);
// Null restores GL's own.
void set_snow_draw_for_tests(snow_draw_fn draw);

}  // namespace map3d
