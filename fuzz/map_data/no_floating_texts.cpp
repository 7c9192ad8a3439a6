// Fuzz targets run without a game screen: no floating texts to release.
#include "client/world/hud/floating_text_list.h"

FloatingTextList* get_floating_texts() { return nullptr; }
