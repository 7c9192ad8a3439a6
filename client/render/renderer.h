// The one drawing interface of the client. Operations stay in this order: other
// subsystems rely on the slot layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/render/render_types.h"
#include "client/render/window_event_handler.h"

namespace sf {
class RenderTarget;
}

namespace qm::shared::render {

class SFMLRenderer;

// What one asynchronous capture call handed over.
enum class AsyncCapture : std::uint8_t {
  kNone,            // no picture; a read-back of this frame has started
  kPending,         // the earlier read-back is still running: nothing started, ask again next frame
  kTopRowFirst,     // the picture of the earlier read-back
  kBottomRowFirst,  // the same, rows from the bottom up
  kMapped,          // the picture of the earlier read-back, in memory the GL wrote itself
};

// A picture the GL wrote straight into memory it keeps mapped. Copied out
// once, on any thread, which frees that memory for a later capture; dropping
// it uncopied frees it too.
class MappedPicture {
 public:
  virtual ~MappedPicture() = default;
  // Width × height × 4 bytes of RGBA, rows from the top; false once the
  // renderer has let the memory go (a resize, its end) or after a first copy.
  virtual bool copy_to(std::vector<std::uint8_t>& out) = 0;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // Frame cycle and display mode.
  virtual bool init(NativeHandle window) = 0;
  virtual void reserved_a() = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool is_fullscreen() const = 0;
  virtual void apply_display_mode(NativeHandle window) = 0;
  virtual void set_stretch(bool on) = 0;
  virtual bool is_stretch() const = 0;
  virtual void begin_frame() = 0;
  virtual void present() = 0;
  // Presents unless the limiter skipped this frame; always answers false.
  virtual bool present_if_drawn() = 0;
  virtual bool is_frame_active() const = 0;
  virtual std::uint32_t get_fps() const = 0;
  virtual double get_frame_seconds() const = 0;
  virtual double get_frame_ms() const = 0;

  // Primitives.
  virtual void put_pixel(std::int32_t x, std::int32_t y, const RgbaColor* color) = 0;
  virtual void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         const RgbaColor* color, bool additive) = 0;
  virtual void draw_line_f(float x1, float y1, float x2, float y2, const RgbaColor* color,
                           bool additive) = 0;
  virtual void draw_smooth_lines(const FloatSegment* segments, std::int32_t count,
                                 const RgbaColor* color) = 0;
  virtual void begin_silhouettes() = 0;
  virtual void draw_silhouettes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                float alpha) = 0;
  virtual void draw_lines(const ColoredSegment* segments, std::int32_t count, bool additive) = 0;
  virtual void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const RgbaColor* color) = 0;
  virtual void draw_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const RgbaColor* color, std::int32_t thickness) = 0;
  virtual void fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t radius,
                               const RgbaColor* color) = 0;
  virtual void draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t radius, const RgbaColor* color,
                               std::int32_t thickness) = 0;

  // Scene buffer and post-processing.
  virtual void apply_death_effect(float strength, float saturation, float brightness,
                                  float blur) = 0;
  virtual void capture_scene() = 0;
  virtual void draw_scene_zoomed(float scale, float x, float y, float alpha) = 0;
  virtual void draw_lens(std::int32_t x, std::int32_t y, std::int32_t radius, bool swirl) = 0;

  // Images.
  virtual void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const std::uint8_t* rgba, std::int32_t source_width,
                           std::int32_t source_height, std::int32_t blend) = 0;
  virtual void draw_image(const char* path, float x, float y, float width, float height,
                          std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                          std::int32_t source_height, const RgbaColor* color, bool flip,
                          bool occlude, const char* mask_path, float mask_shift_x,
                          float mask_shift_y) = 0;
  virtual bool get_image_size(const char* path, std::int32_t* width, std::int32_t* height) = 0;
  virtual FloatRect set_ungraded_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height) = 0;

  // Default-font text.
  virtual void text_batch_begin() = 0;
  virtual void text_batch_end() = 0;
  virtual void draw_default_text(std::int32_t x, std::int32_t y, const char* text,
                                 const RgbaColor* color) = 0;
  virtual void draw_default_text_in_rect(const IntRect* rect, const char* text,
                                         const RgbaColor* color) = 0;

  virtual ITexture* create_texture(std::uint32_t width, std::uint32_t height) = 0;
  virtual void destroy_texture(ITexture* texture) = 0;

  // Clipping, zoom and capture.
  virtual void set_clip_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) = 0;
  virtual IntRect get_clip_rect() const = 0;
  virtual std::int32_t push_scissor(std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) = 0;
  virtual void pop_scissor() = 0;
  virtual void set_zoom(std::int32_t centre_x, std::int32_t centre_y, float factor) = 0;
  virtual void reset_zoom() = 0;
  virtual bool save_screenshot(const char* path) = 0;
  // The frame at logical size, delivered one call late, or later while the
  // read-back is still running.
  virtual AsyncCapture capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                   std::int32_t* height) = 0;
  virtual bool capture_frame(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                             std::int32_t* height) = 0;
  virtual std::int32_t get_width() const = 0;
  virtual std::int32_t get_height() const = 0;
  virtual std::int32_t get_center_x() const = 0;
  virtual std::int32_t get_center_y() const = 0;
  virtual void reserved_b() = 0;

  virtual std::uint8_t get_sprite_quality() const = 0;
  virtual void set_sprite_quality(std::uint8_t quality) = 0;
  virtual void set_color_grading(std::uint32_t preset) = 0;
  virtual void set_hd_text_enabled(bool on) = 0;
  virtual void set_render_scale(std::int32_t scale) = 0;
  virtual std::uint32_t get_color_grading() const = 0;
  // Three bytes red, green, blue; stored with alpha 255.
  virtual void set_clear_color(const std::uint8_t* rgb) = 0;
  virtual void unpack_color(std::uint32_t color, std::int32_t* red, std::int32_t* green,
                            std::int32_t* blue) = 0;
  virtual std::int32_t fit_default_text(const char* text, std::int32_t width) = 0;
  virtual std::int32_t default_text_width(const char* text) = 0;
  virtual sf::RenderTarget* get_back_buffer() = 0;
  virtual SFMLRenderer* get_impl() = 0;

  // Runs of the calls above in their order, handed over in one call: the
  // same as making each call in turn, which is what these do unless a
  // renderer takes the run as one draw.
  virtual void fill_rects(const RectFill* fills, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      fill_rect(fills[i].x, fills[i].y, fills[i].width, fills[i].height, &fills[i].color);
    }
  }
  virtual void fill_round_rects(const RoundRectFill* fills, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const RoundRectFill& f = fills[i];
      fill_round_rect(f.x, f.y, f.width, f.height, f.radius, &f.color);
    }
  }
  virtual void draw_lines_f(const LineDraw* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const LineDraw& l = lines[i];
      draw_line_f(l.x1, l.y1, l.x2, l.y2, &l.color, false);
    }
  }

  // As capture_frame_async, but a picture may come as kMapped in `mapped`,
  // so that the copy out of the GL's memory is left to the caller's worker
  // thread. Renderers without such memory hand pixels as that call does.
  virtual AsyncCapture capture_frame_mapped(std::vector<std::uint8_t>* pixels,
                                            std::shared_ptr<MappedPicture>* mapped, std::int32_t* width,
                                            std::int32_t* height) {
    (void)mapped;
    return capture_frame_async(pixels, width, height);
  }
};

}  // namespace qm::shared::render
