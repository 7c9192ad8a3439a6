#include "client/assets/fragment_shader.h"

#include <SFML/Graphics/Shader.hpp>

namespace qm::shared::render {
namespace {

unsigned g_generation = 0;  // main thread only, like all drawing

}  // namespace

unsigned shader_generation() { return g_generation; }

void compile_fragment_shader(std::unique_ptr<sf::Shader>& slot, const char* source) {
  slot.reset();
  ++g_generation;
  if (source == nullptr || !sf::Shader::isAvailable()) return;
  auto shader = std::make_unique<sf::Shader>();
  if (!shader->loadFromMemory(source, sf::Shader::Fragment)) return;
  shader->setUniform("texture", sf::Shader::CurrentTexture);
  slot = std::move(shader);
}

std::unique_ptr<sf::Shader> create_fragment_shader(const char* source) {
  std::unique_ptr<sf::Shader> shader;
  compile_fragment_shader(shader, source);
  return shader;
}

}  // namespace qm::shared::render
