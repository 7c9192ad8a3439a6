// The tutorial guide's city guide of the current map.
#pragma once

class CGame;

// False when the current map has no city guide.
bool show_city_guide(CGame& game);
