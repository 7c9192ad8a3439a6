// The one door the ground, tree and monster shaders go through to compile:
// whether the driver runs shaders at all, and the compile itself. Tests
// close it to see each effect fall back to its plain drawing.
#pragma once

namespace sf {
class Shader;
}

namespace qm::client::shader_gate {

enum class Forced { none, no_support, compile_error };

// True when the driver offers shaders and no test forced them off.
bool supported();
// Compiles `fragment` (and `vertex` when not null) from the program's own
// sources; false when that fails or a test forced a compile error.
bool load(sf::Shader& shader, const char* vertex, const char* fragment);

// Tests only; process statics reset it to none.
void force_for_test(Forced forced);

}  // namespace qm::client::shader_gate
