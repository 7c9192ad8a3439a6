// Least form: no map carries a city guide until the tutorial guide arrives.
#include "client/windows/hud/city_guide.h"

bool show_city_guide(CGame&) { return false; }
