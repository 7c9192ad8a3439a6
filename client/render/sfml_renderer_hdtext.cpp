// The renderer's side of the HD text overlay: the frame's start, the erase
// requests of opaque drawing and the flush into the back buffer.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "client/render/sfml_renderer.h"

namespace qm::shared::render {

// Connects the renderer to hd_text_, which collects sharp text during a frame and is merged into
// the back buffer at its end. begin_hd_text_frame resets the scissor state and describes the
// window and logical sizes; drawing then queues glyphs and erases text that later shapes cover,
// tagged with current_scissor_. flush_hd_text renders what was collected and discards the batches.
void SFMLRenderer::begin_hd_text_frame() {
  scissor_list_.clear();
  current_scissor_ = -1;
  HdFrameSetup setup;
  setup.enabled = hd_text_enabled_;
  setup.window_open = window_target_ != nullptr && window_target_->isOpen();
  if (setup.window_open) {
    const sf::Vector2u size = window_target_->getSize();
    setup.client_width = static_cast<int>(size.x);
    setup.client_height = static_cast<int>(size.y);
  }
  setup.logical_width = logical_width_;
  setup.logical_height = logical_height_;
  setup.stretch = stretch_;
  // Without a usable back buffer the overlay is given null instead of a target.
  hd_text_.begin_frame(setup, buffer_ok_ ? back_buffer_.get() : nullptr);
}

void SFMLRenderer::queue_hd_vertices(const sf::Texture* texture, HdMode mode,
                                     const sf::Vertex* vertices, std::size_t count) {
  hd_text_.queue(texture, mode, current_scissor_, vertices, count);
}

void SFMLRenderer::submit_hd_glyphs(const sf::Vertex* vertices, std::size_t count,
                                    const sf::Texture* texture, const FloatRect* bounds) {
  hd_text_.submit_glyphs(vertices, count, texture, bounds, current_scissor_);
}

bool SFMLRenderer::hd_cells_touched(const IntRect& rect) const {
  return hd_text_.cells_touched({static_cast<float>(rect.x), static_cast<float>(rect.y),
                                 static_cast<float>(rect.width), static_cast<float>(rect.height)});
}

// The alpha is that of the covering shape, passed on so the overlay can take its opacity into
// account.
void SFMLRenderer::erase_hd_rect(float x, float y, float width, float height,
                                 std::uint8_t alpha) {
  hd_text_.erase_rect(x, y, width, height, alpha, current_scissor_);
}

void SFMLRenderer::erase_hd_rect(const IntRect& rect, std::uint8_t alpha) {
  erase_hd_rect(static_cast<float>(rect.x), static_cast<float>(rect.y),
                static_cast<float>(rect.width), static_cast<float>(rect.height), alpha);
}

void SFMLRenderer::erase_hd_under_sprite(const sf::RenderTarget& target, const sf::Sprite& sprite,
                                         const sf::RenderStates& states) {
  if (!hd_text_.has_content() || !is_back_buffer(&target)) return;
  // Only these two modes can cover what lies beneath; text under an additive sprite stays.
  if (!(states.blendMode == sf::BlendAlpha) && !(states.blendMode == sf::BlendNone)) return;
  // Applied from right to left: the sprite's own transform, then the caller's, then the zoom.
  const sf::Transform to_screen = zoom_transform() * states.transform * sprite.getTransform();
  hd_text_.erase_under_sprite(to_screen, sprite, current_scissor_);
}

void SFMLRenderer::flush_hd_text() {
  if (!hd_text_.has_content() || !buffer_ok_) return;
  // Sprites drawn before the text lie under it.
  sprite_batch_.flush();
  // The batches must be rendered before the overlay is drawn, and discarded only after both.
  render_hd_batches();
  draw_hd_overlay_to(*back_buffer_);
  hd_text_.discard_batches();
}

}  // namespace qm::shared::render
