// Stand-in until the figure drawer lands.
#include "client/world/render/monster_figure.h"

void draw_monster_figure(CGame&, std::int32_t, float, float, float, std::int32_t, std::int32_t,
                         std::uint32_t, std::int32_t) {}
