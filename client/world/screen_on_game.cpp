#include "client/world/screen_on_game.h"
