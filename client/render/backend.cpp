#include "client/render/backend.h"

#include <memory>

#include "client/render/backend_internal.h"
#include "client/render/sfml_input.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_window.h"
#include "platform/message_box.h"
#include "platform/window_styling.h"

namespace qm::shared::render {
namespace {

struct Backend {
  std::unique_ptr<SFMLRenderer> renderer;
  std::unique_ptr<SFMLWindow> window;
  std::unique_ptr<SFMLInput> input;
  bool ime_disabled = false;
};

Backend& backend() {
  static Backend instance;
  return instance;
}

void bind_renderer_to_window(SFMLRenderer& renderer, SFMLWindow& window) {
  renderer.bind_window_target(&window.render_window());
  if (!renderer.is_ready()) renderer.create_render_textures();
}

}  // namespace

SFMLInput* sfml_input() { return backend().input.get(); }
SFMLRenderer* sfml_renderer() { return backend().renderer.get(); }
SFMLWindow* sfml_window() { return backend().window.get(); }

void rebind_window_users(SFMLWindow& window) {
  Backend& b = backend();
  if (b.input) b.input->bind(window.get_native_handle(), &window.render_window());
  if (b.renderer) bind_renderer_to_window(*b.renderer, window);
}

bool create_renderer(int type) {
  Backend& b = backend();
  if (b.renderer) destroy_renderer();
  if (type != 0) return false;
  b.renderer = std::make_unique<SFMLRenderer>();
  if (b.window) bind_renderer_to_window(*b.renderer, *b.window);
  return b.renderer != nullptr;
}

void destroy_renderer() { backend().renderer.reset(); }

IRenderer* get_renderer() { return backend().renderer.get(); }

IWindow* create_window() {
  Backend& b = backend();
  b.input.reset();
  if (b.renderer) b.renderer->bind_window_target(nullptr);
  b.window.reset();
  if (!b.ime_disabled) {
    platform::disable_ime();
    b.ime_disabled = true;
  }
  b.window = std::make_unique<SFMLWindow>();
  return b.window.get();
}

bool open_window() {
  Backend& b = backend();
  if (!b.window) return false;
  if (!b.window->create()) {
    b.window.reset();
    return false;
  }
  if (!b.input) b.input = std::make_unique<SFMLInput>();
  b.input->bind(b.window->get_native_handle(), &b.window->render_window());
  if (b.renderer) bind_renderer_to_window(*b.renderer, *b.window);
  return true;
}

IWindow* get_window() { return backend().window.get(); }

void destroy_window() {
  Backend& b = backend();
  b.input.reset();
  if (b.renderer) b.renderer->bind_window_target(nullptr);
  b.window.reset();
}

IInput* get_input() { return backend().input.get(); }

NativeHandle get_window_handle() {
  const auto& window = backend().window;
  return window ? window->get_native_handle() : 0;
}

void close_window() {
  if (auto& window = backend().window) window->close();
}

void set_window_size(unsigned width, unsigned height, bool recentre) {
  if (auto& window = backend().window) {
    window->set_size(static_cast<int>(width), static_cast<int>(height), recentre);
  }
}

void set_window_borderless(bool on) {
  if (auto& window = backend().window) window->set_borderless(on);
}

int show_message_box(const char* caption, const char* text) {
  if (auto& window = backend().window) return window->message_box(caption, text);
  return platform::message_box(caption ? caption : "", text ? text : "",
                               platform::MessageBoxIcon::warning);
}

}  // namespace qm::shared::render
