// The interface colour theme: the eight themes, the active one, and the colour
// hook that maps the art's browns and greys onto the theme's palette while a
// themed window draws. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "client/render/color_rules.h"
#include "client/render/render_types.h"

class UiTheme {
 public:
  using Colour = qm::shared::render::RgbaColor;
  using Hook = qm::shared::render::ColorHook;

  static constexpr int kThemeCount = 8;
  static constexpr int kClassCount = 7;

  static int current();
  // Indices outside 0..7 select theme 0; a change empties the recolour cache.
  static void set_current(int index);
  // The theme's display name; an index outside 0..7 gives the first name.
  static const char* name(int index);
  // Class 1 of the current theme, opaque: the letterbox bar colour.
  static Colour accent_color();
  // A class colour of a theme row (index outside 0..7: row 0).
  static Colour class_colour(int theme, int klass);

  // Running number of hook calls since start.
  static std::uint64_t recolor_count();
  // Counts one recolour call (the hook itself calls it).
  static void count_recolor();

  // -1 (never recoloured) or the colour class 0..6.
  static int classify(int r, int g, int b);
  // The current theme's mapping of one colour, packed 0xRRGGBB.
  static std::uint32_t recolor_rgb(int r, int g, int b);
  // The hook's mapping through the per-theme cache; alpha kept.
  static Colour recolor(const Colour& colour);
  // Entries in the cache (tests, profiling).
  static std::size_t cache_size();

  // Saves the renderer's hook into `saved`, then installs the theme's hook when
  // `themed` and a theme other than 0 is current, else removes any hook.
  static void push_recolor(Hook* saved, bool themed);
  static void pop_recolor(Hook saved);
  // The function the renderer calls while the theme's hook is installed.
  static const Colour* recolor_hook(Colour* out, const Colour* in);
};

// Pairs push_recolor with pop_recolor, so an exception thrown while a window
// draws still puts the previous hook back.
class RecolorScope {
 public:
  explicit RecolorScope(bool themed) { UiTheme::push_recolor(&saved_, themed); }
  ~RecolorScope() { UiTheme::pop_recolor(saved_); }
  RecolorScope(const RecolorScope&) = delete;
  RecolorScope& operator=(const RecolorScope&) = delete;

 private:
  UiTheme::Hook saved_ = nullptr;
};

// False for the windows drawn in their own colours whatever the theme.
bool window_uses_theme_colours(int window_id);

// The skin's theme-dependent colours.
UiTheme::Colour theme_recolour(const UiTheme::Colour& colour);
std::array<UiTheme::Colour, 3> theme_accent_colours();
UiTheme::Colour theme_title_colour(const UiTheme::Colour& fallback);
UiTheme::Colour theme_accent_light(const UiTheme::Colour& fallback);

// Points the settings' theme hooks at UiTheme, so that changing the theme
// setting selects the theme and colours the letterbox bars.
void install_ui_theme_settings_hooks();
