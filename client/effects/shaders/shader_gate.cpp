/*
 * Checks for shader support and compiles shaders, with one forced state that can make either step
 * fail.
 */
#include "client/effects/shaders/shader_gate.h"

#include <SFML/Graphics/Shader.hpp>

#include "client/base/static_reset.h"

namespace qm::client::shader_gate {
namespace {

Forced g_forced = Forced::none;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { g_forced = Forced::none; });

}  // namespace

bool supported() { return g_forced != Forced::no_support && sf::Shader::isAvailable(); }

bool load(sf::Shader& shader, const char* vertex, const char* fragment) {
  // A forced compile error leaves supported() true, so callers reach this failure path. A null
  // vertex source is allowed, a null fragment is not.
  if (g_forced == Forced::compile_error || fragment == nullptr) return false;
  if (vertex != nullptr) return shader.loadFromMemory(vertex, fragment);
  return shader.loadFromMemory(fragment, sf::Shader::Fragment);
}

void force_for_test(Forced forced) { g_forced = forced; }

}  // namespace qm::client::shader_gate
