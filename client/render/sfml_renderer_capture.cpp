// Scissor clipping, the view zoom, screenshots and frame captures.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cstdint>

#include "client/assets/gl_texture_filter.h"
#include "client/render/sfml_renderer.h"

// Framebuffer-object and sync entry points, named here: the system header may
// stop at an older GL.
#ifndef GL_READ_FRAMEBUFFER
#define GL_READ_FRAMEBUFFER 0x8CA8
#endif
#ifndef GL_DRAW_FRAMEBUFFER
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#endif
#ifndef GL_READ_FRAMEBUFFER_BINDING
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#endif
#ifndef GL_DRAW_FRAMEBUFFER_BINDING
#define GL_DRAW_FRAMEBUFFER_BINDING 0x8CA6
#endif
#ifndef GL_COLOR_ATTACHMENT0
#define GL_COLOR_ATTACHMENT0 0x8CE0
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_SYNC_GPU_COMMANDS_COMPLETE
#define GL_SYNC_GPU_COMMANDS_COMPLETE 0x9117
#endif

namespace qm::shared::render {
namespace {

// Looked up at run time like any extension.
struct CaptureFunctions {
  // Each pointer stays null until ensure_capture_target looks it up, so release_capture_target,
  // which can run earlier, tests the ones it calls.
  void (*gen_framebuffers)(GLsizei, GLuint*) = nullptr;
  void (*bind_framebuffer)(GLenum, GLuint) = nullptr;
  void (*framebuffer_texture)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (*check_framebuffer)(GLenum) = nullptr;
  void (*blit_framebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) = nullptr;
  void (*delete_framebuffers)(GLsizei, const GLuint*) = nullptr;
  void* (*fence_sync)(GLenum, GLbitfield) = nullptr;
  GLenum (*client_wait_sync)(void*, GLbitfield, std::uint64_t) = nullptr;
  void (*delete_sync)(void*) = nullptr;
};

// One table for the whole process: renderers share the pointers, while the fence, texture and
// framebuffer belong to each renderer.
CaptureFunctions& gl_capture() {
  static CaptureFunctions f;
  return f;
}

template <typename Fn>
void look_up(Fn& slot, const char* name) {
  // The slot's own type supplies the cast. A name the driver lacks leaves the slot null, which
  // ensure_capture_target tests after the last look-up.
  slot = reinterpret_cast<Fn>(sf::Context::getFunction(name));
}

// Each output may be null when the caller has no use for it. An empty image returns false and
// leaves them all untouched.
bool copy_image(const sf::Image& image, std::vector<std::uint8_t>* pixels, std::int32_t* width,
                std::int32_t* height) {
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return false;
  if (width != nullptr) *width = static_cast<std::int32_t>(size.x);
  if (height != nullptr) *height = static_cast<std::int32_t>(size.y);
  if (pixels != nullptr) {
    // Widened before multiplying, so the product is not formed in 32 bits. Four bytes a pixel: 800
    // x 600 gives 1,920,000 bytes.
    const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;
    pixels->assign(image.getPixelsPtr(), image.getPixelsPtr() + bytes);
  }
  return true;
}

}  // namespace

// Needs the context that owns the objects to be current. Every handle is zeroed once dropped, so a
// second call does nothing.
void SFMLRenderer::release_capture_target() {
  CaptureFunctions& f = gl_capture();
  if (capture_fence_ != nullptr && f.delete_sync != nullptr) f.delete_sync(capture_fence_);
  capture_fence_ = nullptr;
  if (capture_framebuffer_ != 0 && f.delete_framebuffers != nullptr) f.delete_framebuffers(1, &capture_framebuffer_);
  capture_framebuffer_ = 0;
  if (capture_texture_ != 0) glDeleteTextures(1, &capture_texture_);
  capture_texture_ = 0;
  // Only a built target (1) goes back to 0, not built. A failed one (-1) stays failed, so
  // ensure_capture_target does not try again.
  if (capture_target_state_ == 1) capture_target_state_ = 0;
}

// Scales about the centre: a point p lands at centre + (p - centre) * factor. With centre 100 and
// factor 0.5, x = 300 moves to 200 and x = 100 stays put. The last translate is the first one
// applied to a point.
sf::Transform SFMLRenderer::zoom_transform() const {
  sf::Transform t;
  if (!zoom_.active) return t;
  t.translate(zoom_.centre_x, zoom_.centre_y);
  t.scale(zoom_.factor, zoom_.factor);
  t.translate(-zoom_.centre_x, -zoom_.centre_y);
  return t;
}

// Sprites already queued belong to the old view, so they are flushed before it changes. The zoom
// only shrinks: zero, negative and near-1 factors all end it.
void SFMLRenderer::set_zoom(std::int32_t cx, std::int32_t cy, float factor) {
  sprite_batch_.flush();
  if (factor <= 0.f || factor >= 0.999f) {
    reset_zoom();
    return;
  }
  zoom_ = {true, static_cast<float>(cx), static_cast<float>(cy), factor};
  if (buffer_ok_) {
    const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
    // The view rectangle is the inverse of the zoom, as a larger view makes things smaller. With
    // width 800, centre 400 and factor 0.5, the view starts at 400 - 800 = -400 and is 1600 wide;
    // x = 400 still shows at 400, and x = 600 shows at 500.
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
  // glScissor ignores the SFML view, so under a zoom the box must first be moved to where the
  // zoomed drawing lands.
  if (zoom_.active) {
    const IntRect r = render::zoom_rect_snapped(zoom_, static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(w), static_cast<float>(h));
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
  }
  if (buffer_ok_) {
    // The scissor test is state of the current GL context, so the back buffer has to be active
    // before it is set.
    back_buffer_->display();
    (void)back_buffer_->setActive(true);
    const int s = render_scale_;
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom and in real pixels. With logical height 600, scale 2, y = 100
    // and h = 50, the lower edge is 2 * (600 - 100 - 50) = 900 and the height 100.
    glScissor(x * s, s * (logical_height_ - y - h), w * s, h * s);
  }
  // Recorded even without a back buffer, so the returned index always names an entry. Under a zoom
  // the entry holds the zoomed box, not the one passed in.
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
  // Clipping ends altogether, without going back to an earlier box. The list keeps its entries, so
  // indices already handed out do not shift.
  current_scissor_ = -1;
}

bool SFMLRenderer::save_screenshot(const char* path) {
  sprite_batch_.flush();
  if (path == nullptr || !buffer_ok_) return false;
  back_buffer_->display();
  sf::Image image;
  // Composing runs only when there is HD text. If it fails, the plain back buffer is saved
  // instead, at its own size and without the overlay.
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
  // The same target serves capture_downscaled. It is kept between calls and re-created only when
  // the logical size changes.
  if (!downscale_) downscale_ = std::make_unique<sf::RenderTexture>();
  if (downscale_->getSize() != logical && !downscale_->create(logical.x, logical.y)) return false;
  {
    ScissorSuspend keep(*downscale_);
    downscale_->setView(downscale_->getDefaultView());
    downscale_->clear(sf::Color::Transparent);
    sf::Sprite frame(back_buffer_->getTexture());
    // At scale 2 a back buffer 1600 wide is drawn at 0.5 and so fills a target 800 wide.
    const float inv = 1.f / static_cast<float>(render_scale_);
    frame.setScale(inv, inv);
    // Smoothing blends neighbouring pixels while shrinking; the earlier setting is put back, so
    // later draws of the back buffer look as before.
    const bool was_smooth = back_buffer_->isSmooth();
    if (render_scale_ > 1) back_buffer_->setSmooth(true);
    // BlendNone copies the pixels with their alpha, where normal blending would mix them with the
    // transparent clear colour.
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

// The frame is copied by the GL into a texture of logical size (scaled down
// with filtering in the supersampled mode) behind a fence; a later call reads
// that texture once the fence has signalled, so neither the copy nor the read
// waits for the rasteriser. The rows are handed over as the GL reads them,
// bottom first: turning them is left to the consumer's thread.
AsyncCapture SFMLRenderer::capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                               std::int32_t* height) {
  sprite_batch_.flush();
  if (!ready_) return AsyncCapture::kNone;
  back_buffer_->display();
  if (!back_buffer_->setActive(true)) return AsyncCapture::kNone;
  // Without a capture target the frame is read at once. That picture is the current frame, top row
  // first, unlike the fenced path, which hands over an earlier one.
  if (!ensure_capture_target()) {
    const bool ok = render_scale_ > 1 ? capture_downscaled(pixels, width, height)
                                      : read_back_buffer(pixels, width, height);
    return ok ? AsyncCapture::kTopRowFirst : AsyncCapture::kNone;
  }
  CaptureFunctions& f = gl_capture();
  GLint read_binding = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
  const int w = capture_width_, h = capture_height_;

  // Results come one copy late. The first call starts a copy and returns kNone, though it does
  // fill in width and height; a later call returns that copy as kBottomRowFirst and starts the
  // next.
  AsyncCapture result = AsyncCapture::kNone;
  if (capture_fence_ != nullptr) {
    // The texture still belongs to the unfinished copy, so no new one is started, and the outputs
    // stay untouched.
    if (!capture_fence_done()) return AsyncCapture::kPending;
    f.delete_sync(capture_fence_);
    capture_fence_ = nullptr;
    f.bind_framebuffer(GL_READ_FRAMEBUFFER, capture_framebuffer_);
    if (pixels != nullptr) {
      // Rows of four-byte pixels already meet GL's default four-byte pack alignment, so no padding
      // is written past this size.
      pixels->resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    // Must come before the blit, which takes its source from the current read binding; otherwise
    // the capture texture would be its own source.
    f.bind_framebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_binding));
    result = AsyncCapture::kBottomRowFirst;
  }

  // The blit overwrites the texture just read, so it can only follow the read. The fence comes
  // after it in order to cover it.
  blit_to_capture_target();
  capture_fence_ = f.fence_sync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Hands the copy to the rasteriser now; the fence could not signal otherwise.
  glFlush();
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return result;
}

bool SFMLRenderer::capture_fence_done() { return fence_done(capture_fence_); }

// The back buffer into the logical-size capture texture (filtered in the
// supersampled mode); the framebuffer bindings and the scissor are put back.
void SFMLRenderer::blit_to_capture_target() {
  // The source is whatever framebuffer is bound for reading, so the caller must have made the back
  // buffer active.
  CaptureFunctions& f = gl_capture();
  GLint read_binding = 0;
  GLint draw_binding = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_binding);
  // The scissor would clip the copy.
  const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  if (scissor) glDisable(GL_SCISSOR_TEST);
  const sf::Vector2u full = back_buffer_->getSize();
  f.bind_framebuffer(GL_DRAW_FRAMEBUFFER, capture_framebuffer_);
  // At scale 2, 1600 x 1200 shrinks to 800 x 600 and linear filtering mixes each 2 x 2 block into
  // one pixel. At scale 1 the sizes match and nearest copies exactly.
  f.blit_framebuffer(0, 0, static_cast<GLint>(full.x), static_cast<GLint>(full.y), 0, 0, capture_width_,
                     capture_height_, GL_COLOR_BUFFER_BIT, render_scale_ > 1 ? GL_LINEAR : GL_NEAREST);
  f.bind_framebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_binding));
  f.bind_framebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_binding));
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The pointer is called untested, so ensure_capture_target must have succeeded before.
void SFMLRenderer::bind_capture_read_framebuffer(unsigned framebuffer) {
  gl_capture().bind_framebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

// The blocking counterpart of capture_frame_async: it returns the current frame, top row first,
// and waits for the pixels to arrive.
bool SFMLRenderer::capture_frame(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                 std::int32_t* height) {
  sprite_batch_.flush();
  if (!ready_) return false;
  if (render_scale_ > 1) return capture_downscaled(pixels, width, height);
  back_buffer_->display();
  return read_back_buffer(pixels, width, height);
}

bool SFMLRenderer::capture_downscaled(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                      std::int32_t* height) {
  sprite_batch_.flush();
  back_buffer_->display();
  const sf::Vector2u logical(static_cast<unsigned>(logical_width_),
                             static_cast<unsigned>(logical_height_));
  // Re-created in place: a fresh SFML render texture object per size would
  // cost a context each time.
  if (!downscale_) downscale_ = std::make_unique<sf::RenderTexture>();
  if (downscale_->getSize() != logical && !downscale_->create(logical.x, logical.y)) return false;
  // Filtering is on just for the shrinking draw and is turned off again below.
  gl_set_texture_filter(back_buffer_->getTexture(), true);
  downscale_->clear(sf::Color::Transparent);
  sf::Sprite frame(back_buffer_->getTexture());
  const float inv = 1.f / static_cast<float>(render_scale_);
  frame.setScale(inv, inv);
  downscale_->draw(frame, sf::RenderStates(sf::BlendNone));
  downscale_->display();
  gl_set_texture_filter(back_buffer_->getTexture(), false);
  const bool ok = copy_image(downscale_->getTexture().copyToImage(), pixels, width, height);
  (void)back_buffer_->setActive(true);
  enable_full_scissor();
  return ok;
}

// Made in the back buffer's context, the only one it is bound in.
bool SFMLRenderer::ensure_capture_target() {
  // The target is reused while the logical size is unchanged. State -1 is final: even a new size
  // does not lead to another attempt.
  if (capture_target_state_ == 1 && capture_width_ == logical_width_ && capture_height_ == logical_height_) {
    return true;
  }
  if (capture_target_state_ == -1) return false;
  // This also drops a pending fence, so after a size change the next asynchronous capture starts
  // over with kNone.
  release_capture_target();
  CaptureFunctions& f = gl_capture();
  look_up(f.gen_framebuffers, "glGenFramebuffers");
  look_up(f.bind_framebuffer, "glBindFramebuffer");
  look_up(f.framebuffer_texture, "glFramebufferTexture2D");
  look_up(f.check_framebuffer, "glCheckFramebufferStatus");
  look_up(f.blit_framebuffer, "glBlitFramebuffer");
  look_up(f.delete_framebuffers, "glDeleteFramebuffers");
  look_up(f.fence_sync, "glFenceSync");
  look_up(f.client_wait_sync, "glClientWaitSync");
  look_up(f.delete_sync, "glDeleteSync");
  // All nine functions are needed together, so a single missing one, or an empty logical size,
  // sends every later capture down the blocking path.
  if (!f.gen_framebuffers || !f.bind_framebuffer || !f.framebuffer_texture || !f.check_framebuffer ||
      !f.blit_framebuffer || !f.delete_framebuffers || !f.fence_sync || !f.client_wait_sync || !f.delete_sync ||
      logical_width_ <= 0 || logical_height_ <= 0) {
    capture_target_state_ = -1;
    return false;
  }
  // SFML keeps its own idea of the bound texture and framebuffer: both are put back.
  GLint texture_binding = 0;
  GLint read_binding = 0;
  GLint draw_binding = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_binding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_binding);
  glGenTextures(1, &capture_texture_);
  glBindTexture(GL_TEXTURE_2D, capture_texture_);
  // The default minifying filter expects mipmaps, which this texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // A null pointer reserves storage only; the contents are undefined until the first blit.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, logical_width_, logical_height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_binding));
  f.gen_framebuffers(1, &capture_framebuffer_);
  f.bind_framebuffer(GL_DRAW_FRAMEBUFFER, capture_framebuffer_);
  // Attached through the draw binding, but the attachment belongs to the framebuffer object, so
  // the same object is later bound for reading.
  f.framebuffer_texture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, capture_texture_, 0);
  const bool complete = f.check_framebuffer(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  f.bind_framebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_binding));
  f.bind_framebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_binding));
  if (!complete) {
    release_capture_target();
    capture_target_state_ = -1;
    return false;
  }
  // Recorded only on success. The blit and the read use these sizes, not the logical ones, so they
  // match the texture's storage.
  capture_width_ = logical_width_;
  capture_height_ = logical_height_;
  capture_target_state_ = 1;
  return true;
}

// The image has the back buffer's real size, so the capture paths come here only at scale 1. They
// call display() first, which brings the texture up to date.
bool SFMLRenderer::read_back_buffer(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                    std::int32_t* height) {
  sprite_batch_.flush();
  return copy_image(back_buffer_->getTexture().copyToImage(), pixels, width, height);
}

}  // namespace qm::shared::render
