// The picture behind the front-end screens, the ornamental bar along their
// bottom and the version line.
#pragma once

namespace qm::shared::render {
class IRenderer;
}

inline constexpr char kLoginBackgroundPath[] = "sprites/login/background_login.png";

// True when the background picture can be decoded. Decided on the first call
// and kept for the process.
bool login_background_ready();
// Draws the picture scaled to cover the logical screen; false when there is
// no picture or no render target.
bool draw_login_background(qm::shared::render::IRenderer* renderer);
// The 30-pixel bar along the bottom of the front-end screens.
void draw_login_bottom_bar(qm::shared::render::IRenderer* renderer);
// The version or update-check line at the bottom left.
void draw_version_banner(bool hovered);

// Forgets the kept picture so the next call looks again (tests).
void reset_login_background();
