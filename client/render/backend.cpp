/*
 * Owns the live renderer, window, input and text objects in one function-local Backend and hands
 * out raw pointers to them. Renderer and window may be made in either order: the later step binds
 * the two and points the text renderers at the back buffer. Teardown withdraws published pointers
 * and window bindings before the objects behind them go. Pointers from the getters are stale once
 * the matching create or destroy call has replaced the object.
 */
#include "client/render/backend.h"

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "client/assets/sfml_sprite_factory.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_input.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_window.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "platform/heap_retention.h"
#include "platform/message_box.h"
#include "platform/window_styling.h"

namespace qm::shared::render {
namespace {

// Members are destroyed in reverse order, so at exit the input goes before the window, and the
// sprite and text objects before the renderer they were built on.
struct Backend {
  std::unique_ptr<SFMLRenderer> renderer;
  RendererMaker renderer_maker;
  // At most one of renderer and made_renderer is set. With a made one, renderer stays null, so
  // window binding and text set-up pass it by.
  std::unique_ptr<IRenderer> made_renderer;
  std::unique_ptr<text::SFMLTextRenderer> default_text;
  std::array<std::unique_ptr<text::SFMLTextRenderer>, text::kNumberedFontCount> numbered_text;
  std::unique_ptr<text::SFMLBitmapFontFactory> bitmap_factory;
  std::unique_ptr<sprite::ISpriteFactory> sprite_factory;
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
  // A renderer that is already ready only gets the new target; its textures are not made again.
  if (!renderer.is_ready()) renderer.create_render_textures();
}

// The text renderers draw into the renderer's back buffer once it exists.
void retarget_text(Backend& b) {
  // Call this after bind_renderer_to_window, which may make the render textures. Without a
  // renderer the target is null.
  sf::RenderTarget* target = b.renderer ? b.renderer->get_back_buffer() : nullptr;
  if (b.default_text) b.default_text->set_target(target);
  for (auto& r : b.numbered_text) {
    if (r) r->set_target(target);
  }
}

// Needs b.renderer. When no window is open yet, open_window sets the target again later through
// retarget_text.
void make_text_renderers(Backend& b) {
  b.bitmap_factory = std::make_unique<text::SFMLBitmapFontFactory>();
  text::set_bitmap_font_factory(b.bitmap_factory.get());
  sf::RenderTarget* target = b.renderer->get_back_buffer();
  b.default_text = std::make_unique<text::SFMLTextRenderer>(target);
  text::set_default_text_renderer(b.default_text.get());
  for (int i = 0; i < text::kNumberedFontCount; ++i) {
    b.numbered_text[static_cast<std::size_t>(i)] = std::make_unique<text::SFMLTextRenderer>(target);
    text::set_text_renderer(i, b.numbered_text[static_cast<std::size_t>(i)].get());
  }
}

void delete_text_renderers(Backend& b) {
  // All published pointers are cleared before their objects are deleted, so no lookup can return a
  // dead one. Calling this with nothing made is harmless.
  text::set_default_text_renderer(nullptr);
  for (int i = 0; i < text::kNumberedFontCount; ++i) text::set_text_renderer(i, nullptr);
  text::set_bitmap_font_factory(nullptr);
  b.default_text.reset();
  for (auto& r : b.numbered_text) r.reset();
  b.bitmap_factory.reset();
}

}  // namespace

SFMLInput* sfml_input() { return backend().input.get(); }
SFMLRenderer* sfml_renderer() { return backend().renderer.get(); }
SFMLWindow* sfml_window() { return backend().window.get(); }

void rebind_window_users(SFMLWindow& window) {
  Backend& b = backend();
  if (b.input) b.input->bind(window.get_native_handle(), &window.render_window());
  if (b.renderer) bind_renderer_to_window(*b.renderer, window);
  retarget_text(b);
}

void install_input_without_window() {
  Backend& b = backend();
  b.input = std::make_unique<SFMLInput>();
  // No window is bound here, so the input is made active by hand.
  b.input->set_active(true);
}

void install_renderer_maker(RendererMaker maker) { backend().renderer_maker = std::move(maker); }

// Freed memory the heap keeps for the next frames.
constexpr std::size_t kKeptHeapBytes = 64u * 1024u * 1024u;

bool create_renderer(int type) {
  // The software GL driver frees and takes back large buffers at every flush;
  // kept in the heap they cost neither the system calls nor the page faults.
  [[maybe_unused]] static const bool heap_kept = [] {
    // Runs once per process, at the first call, whatever the type. A refusal costs only the
    // warning; the renderer is still made.
    const bool kept = platform::keep_freed_heap_memory(kKeptHeapBytes);
    if (!kept) std::fputs("[WARN] create_renderer - el heap no guarda la memoria liberada\n", stderr);
    return kept;
  }();
  Backend& b = backend();
  // The old renderer goes before the type is looked at, so create_renderer(1) deletes it and
  // answers false.
  if (b.renderer || b.made_renderer) destroy_renderer();
  if (type != 0) return false;
  if (b.renderer_maker) {
    b.made_renderer = b.renderer_maker();
    return b.made_renderer != nullptr;
  }
  b.renderer = std::make_unique<SFMLRenderer>();
  b.sprite_factory.reset(sprite::create_sprite_factory(b.renderer.get()));
  sprite::set_sprite_factory(b.sprite_factory.get());
  // The window is bound before the text renderers are made, because they take the back buffer as
  // their target when constructed.
  if (b.window) bind_renderer_to_window(*b.renderer, *b.window);
  make_text_renderers(b);
  return b.renderer != nullptr;
}

void destroy_renderer() {
  Backend& b = backend();
  delete_text_renderers(b);
  // Only unpublish our own: the game may have published its own factory since.
  if (sprite::get_sprite_factory() == b.sprite_factory.get()) sprite::set_sprite_factory(nullptr);
  // The factory was built on the renderer, so it goes first.
  b.sprite_factory.reset();
  b.renderer.reset();
  b.made_renderer.reset();
}

IRenderer* get_renderer() {
  Backend& b = backend();
  return b.renderer ? static_cast<IRenderer*>(b.renderer.get()) : b.made_renderer.get();
}

IWindow* create_window() {
  Backend& b = backend();
  // The input is bound to the window and the renderer points at its render target, so both let go
  // before the window is deleted.
  b.input.reset();
  if (b.renderer) b.renderer->bind_window_target(nullptr);
  b.window.reset();
  // The IME is switched off once per process, before the first window object is made.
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
    // After a failure get_window answers null, and create_window must be called before another
    // try.
    b.window.reset();
    return false;
  }
  // create_window dropped the old input, so the first opening makes one; opening the same window
  // again keeps it.
  if (!b.input) b.input = std::make_unique<SFMLInput>();
  b.input->bind(b.window->get_native_handle(), &b.window->render_window());
  if (b.renderer) bind_renderer_to_window(*b.renderer, *b.window);
  retarget_text(b);
  return true;
}

IWindow* get_window() { return backend().window.get(); }

// The renderer outlives the window, without a target, until another one is opened.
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
  // Closing keeps the window object; only destroy_window or a new create_window deletes it.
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
