// The names of the equipment positions, as tooltips and windows show them.
#pragma once

// 1 "Head" .. 15 "Torch"; "" for any other position.
const char* equip_position_name(int position);
