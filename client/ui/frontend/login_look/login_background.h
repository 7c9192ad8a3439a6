// The picture behind the front-end screens: one of three paintings picked
// once a run, scaled to cover the screen; on the default painting two
// braziers burn and smoke drifts over the lower part of the screen.
#pragma once

#include "client/ui/frontend/login_look/login_bottom_bar.h"

namespace sf {
class Texture;
}

inline constexpr char kLoginBackgroundPath[] = "sprites/login/background_login.png";
inline constexpr int kLoginBackgroundVariantCount = 3;
const char* login_background_variant_path(int index);
// The variant picked for this run (the first call picks).
int login_background_variant();
// True when the painting in use is the default one (the picked variant did
// not load, or the pick was the default).
bool login_background_is_default();

// The picked painting, else the default one, else null.
const sf::Texture* login_background_texture();
// The screens ask this when they start; it needs no graphics context.
bool login_background_ready();
// Draws painting, fire and smoke; false (nothing drawn) without a painting
// or a render target.
bool draw_login_background();

// Below this logical height there is no room for the smoke band.
inline constexpr int kLoginSmokeTop = 455;
// The smoke program, or null when shaders are unavailable or it did not
// build (then never tried again).
bool login_smoke_shader_ready();

// Forgets the pick, the fire, the clock and the picture caches (tests).
void reset_login_background();
