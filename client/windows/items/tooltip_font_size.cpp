// The settings' side of the tooltip layout, apart so the layout itself can be
// driven without the settings store.
#include "client/core/settings/config_manager.h"
#include "client/windows/items/item_tooltip_layout.h"

#include <algorithm>

int tooltip_font_size() { return std::clamp(ConfigManager::get().display.uiFontSize, 10, 30); }
