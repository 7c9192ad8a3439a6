// The concrete back-end objects, for the back end's own classes.
#pragma once

#include <functional>
#include <memory>

#include "client/render/renderer.h"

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

// From now on create_renderer(0) installs what `maker` answers in place of the
// SFML renderer (no text renderers come with it); a null answer makes
// create_renderer fail. An empty maker brings the SFML renderer back.
using RendererMaker = std::function<std::unique_ptr<IRenderer>()>;
void install_renderer_maker(RendererMaker maker);

}  // namespace qm::shared::render
