// Connects the theme setting to UiTheme: the settings object stays free of
// interface headers and calls through its display hooks.
#include "client/core/settings/config_manager.h"
#include "client/ui/ui_theme.h"

namespace {

void select_theme(int index) { UiTheme::set_current(index); }

void bar_colour(std::uint8_t rgb[3]) {
  const UiTheme::Colour c = UiTheme::accent_color();
  rgb[0] = c.r;
  rgb[1] = c.g;
  rgb[2] = c.b;
}

}  // namespace

void install_ui_theme_settings_hooks() {
  SettingsDisplayHooks& hooks = settings_display_hooks();
  hooks.theme_set_current = &select_theme;
  hooks.theme_accent_color = &bar_colour;
}
