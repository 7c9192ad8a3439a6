// Scissor clipping, the view zoom, screenshots and frame captures.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cstring>

#include "client/assets/gl_texture_filter.h"
#include "client/render/sfml_renderer.h"

#ifndef GL_PIXEL_PACK_BUFFER
#define GL_PIXEL_PACK_BUFFER 0x88EB
#endif
#ifndef GL_STREAM_READ
#define GL_STREAM_READ 0x88E1
#endif
#ifndef GL_READ_ONLY
#define GL_READ_ONLY 0x88B8
#endif

namespace qm::shared::render {
namespace {

// Buffer-object entry points, looked up at run time like any extension.
struct PixelBufferFunctions {
  void (*gen)(GLsizei, GLuint*) = nullptr;
  void (*bind)(GLenum, GLuint) = nullptr;
  void (*data)(GLenum, std::ptrdiff_t, const void*, GLenum) = nullptr;
  void* (*map)(GLenum, GLenum) = nullptr;
  GLboolean (*unmap)(GLenum) = nullptr;
  void (*del)(GLsizei, const GLuint*) = nullptr;
};

PixelBufferFunctions& pbo() {
  static PixelBufferFunctions f;
  return f;
}

template <typename Fn>
void look_up(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(sf::Context::getFunction(name));
}

bool copy_image(const sf::Image& image, std::vector<std::uint8_t>* pixels, std::int32_t* width,
                std::int32_t* height) {
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return false;
  if (width != nullptr) *width = static_cast<std::int32_t>(size.x);
  if (height != nullptr) *height = static_cast<std::int32_t>(size.y);
  if (pixels != nullptr) {
    const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;
    pixels->assign(image.getPixelsPtr(), image.getPixelsPtr() + bytes);
  }
  return true;
}

}  // namespace

void SFMLRenderer::release_pixel_buffers() {
  if (pixel_buffers_state_ == 1 && pbo().del != nullptr) pbo().del(2, pixel_buffers_);
  pixel_buffers_state_ = 0;
  pixel_buffers_primed_ = false;
}

sf::Transform SFMLRenderer::zoom_transform() const {
  sf::Transform t;
  if (!zoom_.active) return t;
  t.translate(zoom_.centre_x, zoom_.centre_y);
  t.scale(zoom_.factor, zoom_.factor);
  t.translate(-zoom_.centre_x, -zoom_.centre_y);
  return t;
}

void SFMLRenderer::set_zoom(std::int32_t cx, std::int32_t cy, float factor) {
  sprite_batch_.flush();
  if (factor <= 0.f || factor >= 0.999f) {
    reset_zoom();
    return;
  }
  zoom_ = {true, static_cast<float>(cx), static_cast<float>(cy), factor};
  if (buffer_ok_) {
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    back_buffer_->setView(sf::View(sf::FloatRect(fx - fx / factor, fy - fy / factor,
                                                 static_cast<float>(logical_width_) / factor,
                                                 static_cast<float>(logical_height_) / factor)));
  }
}

void SFMLRenderer::reset_zoom() {
  sprite_batch_.flush();
  if (!zoom_.active) return;
  zoom_.active = false;
  set_logical_view();
}

std::int32_t SFMLRenderer::push_scissor(std::int32_t x, std::int32_t y, std::int32_t w,
                                        std::int32_t h) {
  sprite_batch_.flush();
  if (zoom_.active) {
    const IntRect r = render::zoom_rect_snapped(zoom_, static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(w), static_cast<float>(h));
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
  }
  if (buffer_ok_) {
    back_buffer_->display();
    (void)back_buffer_->setActive(true);
    const int s = render_scale_;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x * s, s * (logical_height_ - y - h), w * s, h * s);
  }
  scissor_list_.push_back(normalised_scissor(x, y, w, h, logical_width_, logical_height_));
  current_scissor_ = static_cast<int>(scissor_list_.size()) - 1;
  return current_scissor_;
}

void SFMLRenderer::pop_scissor() {
  sprite_batch_.flush();
  if (buffer_ok_) {
    back_buffer_->display();
    (void)back_buffer_->setActive(true);
    glDisable(GL_SCISSOR_TEST);
  }
  current_scissor_ = -1;
}

bool SFMLRenderer::save_screenshot(const char* path) {
  sprite_batch_.flush();
  if (path == nullptr || !buffer_ok_) return false;
  back_buffer_->display();
  sf::Image image;
  if (!(hd_text_.has_content() && compose_hd_screenshot(image))) {
    image = back_buffer_->getTexture().copyToImage();
  }
  // The caller has already placed the path in the install layout; mapping it
  // again could move it somewhere its free-name test never looked.
  return image.saveToFile(path);
}

// The frame at logical size with the HD text laid over it; the batches stay
// queued for present.
bool SFMLRenderer::compose_hd_screenshot(sf::Image& image) {
  const sf::Vector2u logical(static_cast<unsigned>(logical_width_),
                             static_cast<unsigned>(logical_height_));
  if (!downscale_) downscale_ = std::make_unique<sf::RenderTexture>();
  if (downscale_->getSize() != logical && !downscale_->create(logical.x, logical.y)) return false;
  {
    ScissorSuspend keep(*downscale_);
    downscale_->setView(downscale_->getDefaultView());
    downscale_->clear(sf::Color::Transparent);
    sf::Sprite frame(back_buffer_->getTexture());
    const float inv = 1.f / static_cast<float>(render_scale_);
    frame.setScale(inv, inv);
    const bool was_smooth = back_buffer_->isSmooth();
    if (render_scale_ > 1) back_buffer_->setSmooth(true);
    downscale_->draw(frame, sf::RenderStates(sf::BlendNone));
    back_buffer_->setSmooth(was_smooth);
  }
  render_hd_batches();
  draw_hd_overlay_to(*downscale_);
  downscale_->display();
  image = downscale_->getTexture().copyToImage();
  (void)back_buffer_->setActive(true);
  return image.getSize().x > 0 && image.getSize().y > 0;
}

bool SFMLRenderer::capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                       std::int32_t* height) {
  sprite_batch_.flush();
  if (!ready_) return false;
  if (render_scale_ > 1) return capture_downscaled(pixels, width, height, true);
  back_buffer_->display();
  if (!back_buffer_->setActive(true)) return false;
  if (ensure_pixel_buffers()) return read_pixels_async(pixels, width, height);
  return read_back_buffer(pixels, width, height);
}

bool SFMLRenderer::capture_frame(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                 std::int32_t* height) {
  sprite_batch_.flush();
  if (!ready_) return false;
  if (render_scale_ > 1) return capture_downscaled(pixels, width, height, false);
  back_buffer_->display();
  return read_back_buffer(pixels, width, height);
}

bool SFMLRenderer::capture_downscaled(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                      std::int32_t* height, bool allow_buffers) {
  sprite_batch_.flush();
  back_buffer_->display();
  const sf::Vector2u logical(static_cast<unsigned>(logical_width_),
                             static_cast<unsigned>(logical_height_));
  // Re-created in place: a fresh SFML render texture object per size would
  // cost a context each time.
  if (!downscale_) downscale_ = std::make_unique<sf::RenderTexture>();
  if (downscale_->getSize() != logical && !downscale_->create(logical.x, logical.y)) return false;
  gl_set_texture_filter(back_buffer_->getTexture(), true);
  downscale_->clear(sf::Color::Transparent);
  sf::Sprite frame(back_buffer_->getTexture());
  const float inv = 1.f / static_cast<float>(render_scale_);
  frame.setScale(inv, inv);
  downscale_->draw(frame, sf::RenderStates(sf::BlendNone));
  downscale_->display();
  gl_set_texture_filter(back_buffer_->getTexture(), false);

  bool ok = false;
  if (allow_buffers && downscale_->setActive(true) && ensure_pixel_buffers()) {
    ok = read_pixels_async(pixels, width, height);
  } else {
    ok = copy_image(downscale_->getTexture().copyToImage(), pixels, width, height);
  }
  (void)back_buffer_->setActive(true);
  enable_full_scissor();
  return ok;
}

bool SFMLRenderer::ensure_pixel_buffers() {
  sprite_batch_.flush();
  if (pixel_buffers_state_ == 1) return true;
  if (pixel_buffers_state_ == -1) return false;
  PixelBufferFunctions& f = pbo();
  look_up(f.gen, "glGenBuffers");
  look_up(f.bind, "glBindBuffer");
  look_up(f.data, "glBufferData");
  look_up(f.map, "glMapBuffer");
  look_up(f.unmap, "glUnmapBuffer");
  look_up(f.del, "glDeleteBuffers");
  if (!f.gen || !f.bind || !f.data || !f.map || !f.unmap) {
    pixel_buffers_state_ = -1;
    return false;
  }
  f.gen(2, pixel_buffers_);
  const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(logical_width_) * logical_height_ * 4;
  for (unsigned buffer : pixel_buffers_) {
    f.bind(GL_PIXEL_PACK_BUFFER, buffer);
    f.data(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  }
  f.bind(GL_PIXEL_PACK_BUFFER, 0);
  pixel_buffers_state_ = 1;
  return true;
}

bool SFMLRenderer::read_pixels_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                     std::int32_t* height) {
  sprite_batch_.flush();
  PixelBufferFunctions& f = pbo();
  const int w = logical_width_, h = logical_height_;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  bool delivered = false;
  if (pixel_buffers_primed_) {
    f.bind(GL_PIXEL_PACK_BUFFER, pixel_buffers_[pixel_buffer_index_ ^ 1]);
    if (const auto* mapped = static_cast<const std::uint8_t*>(f.map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY))) {
      if (pixels != nullptr) {
        pixels->resize(row * static_cast<std::size_t>(h));
        for (int i = 0; i < h; ++i) {
          std::memcpy(pixels->data() + row * static_cast<std::size_t>(i),
                      mapped + row * static_cast<std::size_t>(h - 1 - i), row);
        }
      }
      f.unmap(GL_PIXEL_PACK_BUFFER);
      delivered = true;
    }
  }
  f.bind(GL_PIXEL_PACK_BUFFER, pixel_buffers_[pixel_buffer_index_]);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  f.bind(GL_PIXEL_PACK_BUFFER, 0);
  pixel_buffer_index_ ^= 1;
  pixel_buffers_primed_ = true;
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return delivered;
}

bool SFMLRenderer::read_back_buffer(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                    std::int32_t* height) {
  sprite_batch_.flush();
  return copy_image(back_buffer_->getTexture().copyToImage(), pixels, width, height);
}

}  // namespace qm::shared::render
