// The name of an equipment position, as item tooltips and windows show it.
#pragma once

// 1 "Head" ... 15 "Torch"; "" for 0 and any other value.
const char* equip_position_name(int position);
