// The window library's key codes to the virtual-key codes the game uses.
#pragma once

#include <SFML/Window/Keyboard.hpp>

namespace qm::shared::render {

// 0 for keys the game has no code for; they are still reported, as key 0.
int to_virtual_key(sf::Keyboard::Key key);

}  // namespace qm::shared::render
