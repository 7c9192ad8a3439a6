/*
 * Translates an SFML key by arithmetic for the runs of letters, digits, numpad digits and function
 * keys, and by a switch for the rest.
 */
#include "client/render/key_mapping.h"

namespace qm::shared::render {

int to_virtual_key(sf::Keyboard::Key key) {
  using K = sf::Keyboard;
  // Each range test relies on SFML numbering the run consecutively: K::C is two past K::A and
  // gives 65 + 2 = 67.
  if (key >= K::A && key <= K::Z) return 65 + (key - K::A);
  if (key >= K::Num0 && key <= K::Num9) return 48 + (key - K::Num0);
  if (key >= K::Numpad0 && key <= K::Numpad9) return 96 + (key - K::Numpad0);
  if (key >= K::F1 && key <= K::F12) return 112 + (key - K::F1);
  switch (key) {
    case K::Escape: return 27;
    // Left and right modifiers keep separate codes here; the side is not folded into one shared
    // code.
    case K::LControl: return 162;
    case K::RControl: return 163;
    case K::LShift: return 160;
    case K::RShift: return 161;
    case K::LAlt: return 164;
    case K::RAlt: return 165;
    case K::Tilde: return 192;  // the grave/tilde key
    case K::Equal: return 187;
    case K::Hyphen: return 189;
    case K::Space: return 32;
    case K::Enter: return 13;
    case K::Backspace: return 8;
    case K::Tab: return 9;
    case K::PageUp: return 33;
    case K::PageDown: return 34;
    case K::End: return 35;
    case K::Home: return 36;
    case K::Insert: return 45;
    case K::Delete: return 46;
    case K::Add: return 107;
    case K::Subtract: return 109;
    case K::Multiply: return 106;
    case K::Divide: return 111;
    case K::Left: return 37;
    case K::Right: return 39;
    case K::Up: return 38;
    case K::Down: return 40;
    default: return 0;
  }
}

}  // namespace qm::shared::render
