// The mapped frame capture: frames read at logical size into persistently
// mapped pixel buffers, handed over once their fence has signalled (never
// waited for) as leases that the reader copies out on its own thread.
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cstdio>

#include "client/render/mapped_capture_ring.h"
#include "client/render/sfml_renderer.h"

// Names of GL 4.4, given here: the system header may stop at an older GL.
#ifndef GL_PIXEL_PACK_BUFFER
#define GL_PIXEL_PACK_BUFFER 0x88EB
#endif
#ifndef GL_READ_FRAMEBUFFER_BINDING
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#endif
#ifndef GL_MAP_READ_BIT
#define GL_MAP_READ_BIT 0x0001
#endif
#ifndef GL_MAP_PERSISTENT_BIT
#define GL_MAP_PERSISTENT_BIT 0x0040
#endif
#ifndef GL_MAP_COHERENT_BIT
#define GL_MAP_COHERENT_BIT 0x0080
#endif
#ifndef GL_CLIENT_STORAGE_BIT
#define GL_CLIENT_STORAGE_BIT 0x0200
#endif
#ifndef GL_SYNC_GPU_COMMANDS_COMPLETE
#define GL_SYNC_GPU_COMMANDS_COMPLETE 0x9117
#endif
#ifndef GL_ALREADY_SIGNALED
#define GL_ALREADY_SIGNALED 0x911A
#endif
#ifndef GL_CONDITION_SATISFIED
#define GL_CONDITION_SATISFIED 0x911C
#endif

namespace qm::shared::render {
namespace {

struct MappedFunctions {
  void (*gen_buffers)(GLsizei, GLuint*) = nullptr;
  void (*delete_buffers)(GLsizei, const GLuint*) = nullptr;
  void (*bind_buffer)(GLenum, GLuint) = nullptr;
  void (*buffer_storage)(GLenum, std::ptrdiff_t, const void*, GLbitfield) = nullptr;
  void* (*map_buffer_range)(GLenum, std::ptrdiff_t, std::ptrdiff_t, GLbitfield) = nullptr;
  GLboolean (*unmap_buffer)(GLenum) = nullptr;
  void* (*fence_sync)(GLenum, GLbitfield) = nullptr;
  void (*delete_sync)(void*) = nullptr;
};

MappedFunctions& gl_mapped() {
  static MappedFunctions f;
  return f;
}

template <typename Fn>
void look_up(Fn& slot, const char* name) {
  slot = reinterpret_cast<Fn>(sf::Context::getFunction(name));
}

// Persistent mappings came with 4.4.
bool gl_at_least_4_4() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  int minor = 0;
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 4 || (major == 4 && minor >= 4);
}

}  // namespace

unsigned SFMLRenderer::gl_client_wait_sync(void* fence, unsigned flags, std::uint64_t timeout_ns) {
  using Fn = GLenum (*)(void*, GLbitfield, std::uint64_t);
  static const auto wait = reinterpret_cast<Fn>(sf::Context::getFunction("glClientWaitSync"));
  return wait != nullptr ? wait(fence, flags, timeout_ns) : 0;
}

// Asked with no flush and no timeout: the answer is only whether it has
// signalled already.
bool SFMLRenderer::fence_done(void* fence) {
  if (capture_fence_hook_) return capture_fence_hook_();
  const unsigned state = client_wait_hook_ ? client_wait_hook_(fence, 0, 0) : gl_client_wait_sync(fence, 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

bool SFMLRenderer::mapped_capture_available() {
  if (!ready_ || !back_buffer_->setActive(true)) return false;
  return ensure_mapped_capture();
}

void SFMLRenderer::release_mapped_capture() {
  if (!mapped_capture_) return;
  MappedCaptureRing& ring = *mapped_capture_;
  MappedFunctions& f = gl_mapped();
  if (ring.fence != nullptr && f.delete_sync != nullptr) f.delete_sync(ring.fence);
  ring.fence = nullptr;
  ring.in_flight = -1;
  for (int i = 0; i < MappedCaptureRing::kSlots; ++i) {
    if (ring.slots[i]) {
      // Waits for a reader in the middle of a copy.
      std::lock_guard<std::mutex> lock(ring.slots[i]->mutex);
      ring.slots[i]->memory = nullptr;
    }
    ring.slots[i].reset();
    if (ring.buffers[i] != 0) {
      f.bind_buffer(GL_PIXEL_PACK_BUFFER, ring.buffers[i]);
      f.unmap_buffer(GL_PIXEL_PACK_BUFFER);
      f.bind_buffer(GL_PIXEL_PACK_BUFFER, 0);
      f.delete_buffers(1, &ring.buffers[i]);
      ring.buffers[i] = 0;
    }
  }
  if (ring.state == 1) ring.state = 0;
}

// Made in the back buffer's context, like the capture texture.
bool SFMLRenderer::ensure_mapped_capture() {
  if (!mapped_capture_) mapped_capture_ = std::make_unique<MappedCaptureRing>();
  MappedCaptureRing& ring = *mapped_capture_;
  if (ring.state == 1 && ring.width == logical_width_ && ring.height == logical_height_) return true;
  if (ring.state == -1) return false;
  MappedFunctions& f = gl_mapped();
  if (f.gen_buffers == nullptr) {
    look_up(f.gen_buffers, "glGenBuffers");
    look_up(f.delete_buffers, "glDeleteBuffers");
    look_up(f.bind_buffer, "glBindBuffer");
    look_up(f.buffer_storage, "glBufferStorage");
    look_up(f.map_buffer_range, "glMapBufferRange");
    look_up(f.unmap_buffer, "glUnmapBuffer");
    look_up(f.fence_sync, "glFenceSync");
    look_up(f.delete_sync, "glDeleteSync");
  }
  const bool have = f.gen_buffers && f.delete_buffers && f.bind_buffer && f.buffer_storage && f.map_buffer_range &&
                    f.unmap_buffer && f.fence_sync && f.delete_sync &&
                    sf::Context::getFunction("glClientWaitSync") != nullptr;
  if (!have || !gl_at_least_4_4()) {
    ring.state = -1;
    return false;
  }
  release_mapped_capture();
  if (logical_width_ <= 0 || logical_height_ <= 0) return false;
  const std::size_t bytes = static_cast<std::size_t>(logical_width_) * static_cast<std::size_t>(logical_height_) * 4;
  const GLbitfield access = GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  for (int i = 0; i < MappedCaptureRing::kSlots; ++i) {
    f.gen_buffers(1, &ring.buffers[i]);
    f.bind_buffer(GL_PIXEL_PACK_BUFFER, ring.buffers[i]);
    f.buffer_storage(GL_PIXEL_PACK_BUFFER, static_cast<std::ptrdiff_t>(bytes), nullptr,
                     access | GL_CLIENT_STORAGE_BIT);
    void* memory = f.map_buffer_range(GL_PIXEL_PACK_BUFFER, 0, static_cast<std::ptrdiff_t>(bytes), access);
    f.bind_buffer(GL_PIXEL_PACK_BUFFER, 0);
    if (memory == nullptr) {
      std::fputs("[Capture] mapped frame capture unavailable: a pixel buffer could not be mapped\n", stderr);
      f.delete_buffers(1, &ring.buffers[i]);
      ring.buffers[i] = 0;
      release_mapped_capture();
      ring.state = -1;
      return false;
    }
    ring.slots[i] = std::make_shared<MappedSlot>();
    ring.slots[i]->memory = static_cast<const std::uint8_t*>(memory);
    ring.slots[i]->bytes = bytes;
    ring.slots[i]->row_bytes = static_cast<std::size_t>(logical_width_) * 4;
  }
  ring.width = logical_width_;
  ring.height = logical_height_;
  ring.state = 1;
  return true;
}

// The picture handed over was started by the last call that did not answer
// kPending; a buffer still with its reader is never read into.
AsyncCapture SFMLRenderer::capture_frame_mapped(std::vector<std::uint8_t>* pixels,
                                                std::shared_ptr<MappedPicture>* mapped, std::int32_t* width,
                                                std::int32_t* height) {
  sprite_batch_.flush();
  if (!ready_ || mapped == nullptr) return AsyncCapture::kNone;
  back_buffer_->display();
  if (!back_buffer_->setActive(true)) return AsyncCapture::kNone;
  // The supersampled frame is first reduced into the capture texture.
  if (!ensure_mapped_capture() || (render_scale_ > 1 && !ensure_capture_target())) {
    return capture_frame_async(pixels, width, height);
  }
  MappedCaptureRing& ring = *mapped_capture_;
  MappedFunctions& f = gl_mapped();

  AsyncCapture result = AsyncCapture::kNone;
  if (ring.in_flight >= 0) {
    if (!fence_done(ring.fence)) return AsyncCapture::kPending;
    f.delete_sync(ring.fence);
    ring.fence = nullptr;
    const std::shared_ptr<MappedSlot>& done = ring.slots[ring.in_flight];
    {
      std::lock_guard<std::mutex> lock(done->mutex);
      done->leased = true;
    }
    *mapped = std::make_shared<MappedSlotLease>(done);
    ring.in_flight = -1;
    result = AsyncCapture::kMapped;
  }

  int slot = -1;
  for (int i = 0; i < MappedCaptureRing::kSlots && slot < 0; ++i) {
    std::lock_guard<std::mutex> lock(ring.slots[i]->mutex);
    if (!ring.slots[i]->leased) slot = i;
  }
  // Every buffer is still with a reader: nothing starts, and the next call asks again.
  if (slot < 0) return result == AsyncCapture::kMapped ? result : AsyncCapture::kPending;

  GLint read_binding = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
  if (render_scale_ > 1) {
    blit_to_capture_target();
    bind_capture_read_framebuffer(capture_framebuffer_);
  }
  f.bind_buffer(GL_PIXEL_PACK_BUFFER, ring.buffers[slot]);
  glReadPixels(0, 0, logical_width_, logical_height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  f.bind_buffer(GL_PIXEL_PACK_BUFFER, 0);
  if (render_scale_ > 1) bind_capture_read_framebuffer(static_cast<unsigned>(read_binding));
  // The mapping is coherent: once the fence has signalled the bytes are there.
  ring.fence = f.fence_sync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Hands the read to the GL now; the fence could not signal otherwise.
  glFlush();
  if (ring.fence != nullptr) ring.in_flight = slot;
  if (width != nullptr) *width = logical_width_;
  if (height != nullptr) *height = logical_height_;
  return result;
}

}  // namespace qm::shared::render
