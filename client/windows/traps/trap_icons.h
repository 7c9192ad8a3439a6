// The seven trap icons, loaded once each and kept for the process; the wheel,
// the aim label, the configuration window and the bar all draw from here.
#pragma once

namespace sf {
class Texture;
}

// Null for a kind outside 1..7 and for an icon file that is missing or does
// not decode (logged once per kind).
const sf::Texture* trap_icon_texture(int kind);
