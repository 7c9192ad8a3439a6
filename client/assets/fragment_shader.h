// Building one fragment program from GLSL text, for the renderer and the
// sprite effects.
#pragma once

#include <memory>

namespace sf {
class Shader;
}

namespace qm::shared::render {

// Null when the system has no shaders or the source does not compile; on
// success the program's "texture" uniform follows the texture being drawn.
void compile_fragment_shader(std::unique_ptr<sf::Shader>& slot, const char* source);

// The same, handing the program to the caller.
std::unique_ptr<sf::Shader> create_fragment_shader(const char* source);

// Grows with every program built here: a new program may reuse a freed one's
// address and handle, so values remembered for the old one are void.
unsigned shader_generation();

}  // namespace qm::shared::render
