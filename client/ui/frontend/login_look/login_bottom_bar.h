// The front end's bottom band: the ornamental bar, the version line at the
// bottom left and the pulsing new-version link above the bar.
#pragma once

#include <string>

#include "client/ui/cc/control.h"

// The 30-pixel bar along the bottom of the front-end screens.
void draw_login_bottom_bar();

// "Version 1.2" (a leading lower-case v dropped), else "Version unknown" once
// the check has ended, else "Checking version...".
std::string version_banner_text();
cc::rectangle version_text_rect();
// Starts the update check once per process, then draws the line.
void draw_version_banner(bool hovered);

// True while the update check has found a newer client; the link control is
// shown only then.
bool login_update_check_state();
std::string update_link_text();
struct UpdateLinkBox {
  float x = 0, y = 0, w = 0, h = 0;
  float text_width = 0;
};
// w = min(text width + 70, W - 40), centred, just above the bar's border.
UpdateLinkBox update_link_box();
cc::rectangle update_link_rect();
void draw_update_link(bool hovered);
