// The concrete back-end objects, for the back end's own classes.
#pragma once

namespace qm::shared::render {

class SFMLInput;
class SFMLRenderer;
class SFMLWindow;

SFMLInput* sfml_input();
SFMLRenderer* sfml_renderer();
SFMLWindow* sfml_window();

// After the window made its system window anew: the input and renderer follow it.
void rebind_window_users(SFMLWindow& window);

// Puts an input object in place without a window (tests of input handling).
void install_input_without_window();

}  // namespace qm::shared::render
