// The renderer on SFML and OpenGL: the back buffer, the frame cycle, drawing,
// programs, clipping, zoom and frame capture.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/render/frame_limiter.h"
#include "client/render/hd_text_overlay.h"
#include "client/render/image_cache.h"
#include "client/render/pixel_block_cache.h"
#include "client/render/renderer.h"
#include "client/render/scene_buffer.h"
#include "client/render/silhouettes.h"
#include "client/render/sprite_batch.h"
#include "client/render/text/hd_text_sink.h"
#include "client/render/zoom.h"

namespace sf {
class Image;
class RenderWindow;
}

namespace qm::shared::render {

// The fragment programs compiled with the render textures, in build order.
enum class Program : int {
  colorize = 0,
  additive_offset,
  gradient_colorize,
  outline_glow,
  cape_multiply,
  color_grading,
  death_post,
  count
};

struct PresentTiming {
  double finish_ms = 0.0;
  double compose_ms = 0.0;
  double hd_text_ms = 0.0;
  double display_ms = 0.0;
  int count = 0;
};

struct MappedCaptureRing;

class SFMLRenderer final : public IRenderer, public text::hd_text_sink {
 public:
  SFMLRenderer();
  ~SFMLRenderer() override;

  // Frame cycle.
  bool init(NativeHandle window) override;
  void reserved_a() override {}
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool is_fullscreen() const override { return fullscreen_; }
  void apply_display_mode(NativeHandle window) override;
  void set_stretch(bool on) override { stretch_ = on; }
  bool is_stretch() const override { return stretch_; }
  void begin_frame() override;
  void present() override;
  bool present_if_drawn() override;
  bool is_frame_active() const override { return !limiter_.skipped(); }
  std::uint32_t get_fps() const override { return limiter_.fps(); }
  double get_frame_seconds() const override { return limiter_.frame_seconds(); }
  double get_frame_ms() const override { return limiter_.frame_seconds() * 1000.0; }

  // Primitives.
  void put_pixel(std::int32_t x, std::int32_t y, const RgbaColor* color) override;
  void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const RgbaColor* color, bool additive) override;
  void draw_line_f(float x1, float y1, float x2, float y2, const RgbaColor* color,
                   bool additive) override;
  void draw_smooth_lines(const FloatSegment* segments, std::int32_t count,
                         const RgbaColor* color) override;
  void begin_silhouettes() override { silhouettes_.begin(); }
  void draw_silhouettes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                        float alpha) override {
    silhouettes_.draw(*this, red, green, blue, alpha);
  }
  void draw_lines(const ColoredSegment* segments, std::int32_t count, bool additive) override;
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const RgbaColor* color) override;
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const RgbaColor* color, std::int32_t thickness) override;
  void fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t radius, const RgbaColor* color) override;
  void draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t radius, const RgbaColor* color,
                       std::int32_t thickness) override;
  // Runs of fills go into the sprite batch as fill_rect puts them, without a
  // call through the interface each.
  void fill_rects(const RectFill* fills, std::size_t count) override;
  // Many fill_round_rect calls in their order as one draw: the same triangles,
  // so the same pixels, for a layer of markers.
  using RoundRectFill = ::qm::shared::render::RoundRectFill;
  void fill_round_rects(const RoundRectFill* fills, std::size_t count) override;
  // Many draw_line_f calls (not additive) in their order as one draw.
  using LineDraw = ::qm::shared::render::LineDraw;
  void draw_lines_f(const LineDraw* lines, std::size_t count) override;

  // Scene buffer effects.
  void apply_death_effect(float strength, float saturation, float brightness,
                          float blur) override;
  void capture_scene() override;
  void draw_scene_zoomed(float scale, float x, float y, float alpha) override;
  void draw_lens(std::int32_t x, std::int32_t y, std::int32_t radius, bool swirl) override;

  // Images.
  void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   const std::uint8_t* rgba, std::int32_t source_width,
                   std::int32_t source_height, std::int32_t blend) override;
  void draw_image(const char* path, float x, float y, float width, float height,
                  std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                  std::int32_t source_height, const RgbaColor* color, bool flip, bool occlude,
                  const char* mask_path, float mask_shift_x, float mask_shift_y) override;
  bool get_image_size(const char* path, std::int32_t* width, std::int32_t* height) override;
  FloatRect set_ungraded_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) override;

  // Default-font text.
  void text_batch_begin() override;
  void text_batch_end() override;
  void draw_default_text(std::int32_t x, std::int32_t y, const char* text,
                         const RgbaColor* color) override;
  void draw_default_text_in_rect(const IntRect* rect, const char* text,
                                 const RgbaColor* color) override;

  ITexture* create_texture(std::uint32_t width, std::uint32_t height) override;
  void destroy_texture(ITexture* texture) override { delete texture; }

  // Clipping, zoom and capture.
  void set_clip_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height) override {
    sprite_batch_.flush();
    clip_rect_ = {x, y, width, height};
  }
  IntRect get_clip_rect() const override { return clip_rect_; }
  std::int32_t push_scissor(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) override;
  void pop_scissor() override;
  void set_zoom(std::int32_t centre_x, std::int32_t centre_y, float factor) override;
  void reset_zoom() override;
  bool save_screenshot(const char* path) override;
  AsyncCapture capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                           std::int32_t* height) override;
  bool capture_frame(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                     std::int32_t* height) override;
  AsyncCapture capture_frame_mapped(std::vector<std::uint8_t>* pixels, std::shared_ptr<MappedPicture>* mapped,
                                    std::int32_t* width, std::int32_t* height) override;
  std::int32_t get_width() const override { return logical_width_; }
  std::int32_t get_height() const override { return logical_height_; }
  std::int32_t get_center_x() const override { return logical_width_ / 2; }
  std::int32_t get_center_y() const override { return logical_height_ / 2; }
  void reserved_b() override {}

  std::uint8_t get_sprite_quality() const override { return sprite_quality_; }
  void set_sprite_quality(std::uint8_t quality) override { sprite_quality_ = quality; }
  void set_color_grading(std::uint32_t preset) override;
  void set_hd_text_enabled(bool on) override { hd_text_enabled_ = on; }
  void set_render_scale(std::int32_t scale) override;
  std::uint32_t get_color_grading() const override { return grading_preset_; }
  void set_clear_color(const std::uint8_t* rgb) override;
  void unpack_color(std::uint32_t color, std::int32_t* red, std::int32_t* green,
                    std::int32_t* blue) override;
  std::int32_t fit_default_text(const char* text, std::int32_t width) override;
  std::int32_t default_text_width(const char* text) override;
  // Hands the back buffer out for direct drawing, so pending sprites go first.
  sf::RenderTarget* get_back_buffer() override {
    sprite_batch_.flush();
    return back_buffer_.get();
  }
  bool has_back_buffer() const { return buffer_ok_; }
  SFMLRenderer* get_impl() override { return this; }

  // HD text sink: the overlay's scale is 0 while it is off this frame.
  text::FloatPair get_hd_text_scale() const override {
    return {hd_text_.scale_x(), hd_text_.scale_y()};
  }
  void submit_hd_glyphs(const sf::Vertex* vertices, std::size_t count, const sf::Texture* texture,
                        const FloatRect* bounds) override;
  std::uint64_t get_hd_generation() const override { return hd_text_.generation(); }
  float get_zoom_factor() const override { return zoom_.active ? zoom_.factor : 1.0f; }
  text::FloatPair apply_zoom(float x, float y) const override {
    return {zoom_.map_x(x), zoom_.map_y(y)};
  }

  // Where present shows the frame; null unbinds.
  void bind_window_target(sf::RenderWindow* window) { window_target_ = window; }
  sf::RenderWindow* window_target() const { return window_target_; }
  bool create_render_textures();
  bool is_ready() const { return ready_; }
  // Frames per second; 0 or less means unlimited.
  void set_frame_limit(int limit) { limiter_.set_frame_limit(limit); }
  int get_frame_limit() const { return limiter_.frame_limit(); }
  std::int64_t get_frame_period_ns() const { return limiter_.frame_period_ns(); }
  // Null restores the steady clock.
  void set_frame_clock(FrameClock* clock) { limiter_.set_clock(clock); }
  const FrameLimiter& limiter() const { return limiter_; }
  PresentTiming take_present_timing();

  int logical_width() const { return logical_width_; }
  int logical_height() const { return logical_height_; }
  int render_scale() const { return render_scale_; }
  bool back_buffer_has_depth() const { return back_buffer_has_depth_; }
  sf::RenderTexture* back_buffer() {
    sprite_batch_.flush();
    return back_buffer_.get();
  }
  bool is_back_buffer(const sf::RenderTarget* target) const {
    return target != nullptr && target == back_buffer_.get();
  }
  const RgbaColor& clear_color() const { return clear_color_; }
  FloatRect ungraded_rect() const { return ungraded_rect_; }
  bool program_loaded(Program program) const {
    return programs_[static_cast<int>(program)] != nullptr;
  }
  sf::Shader* program(Program program) { return programs_[static_cast<int>(program)].get(); }

  // An off-screen texture feature code borrows for one drawing at a time
  // (drawn into, then laid on the scene). It lives with the renderer and its
  // context, so a renderer made again never hands out one of a dead context.
  // Null when one of that size cannot be made.
  sf::RenderTexture* borrow_canvas(unsigned width, unsigned height);

  // Off-screen targets pushed by feature code; the top is the current target.
  void push_render_target(sf::RenderTarget* target) {
    sprite_batch_.flush();
    target_stack_.push_back(target);
  }
  void pop_render_target() {
    sprite_batch_.flush();
    if (!target_stack_.empty()) target_stack_.pop_back();
  }
  // For direct drawing: pending sprites are drawn first.
  sf::RenderTarget* current_target();
  // For sprite drawing, which goes through the batch itself.
  sf::RenderTarget* sprite_target() {
    return target_stack_.empty() ? back_buffer_.get() : target_stack_.back();
  }

  // Sprite quads bound for the back buffer are batched (on by default); off,
  // every sprite is its own draw call, as the reference for the batch.
  void set_sprite_batching(bool on) {
    if (!on) sprite_batch_.flush();
    sprite_batching_ = on;
  }
  bool sprite_batching() const { return sprite_batching_; }
  bool batches_into(const sf::RenderTarget* target) const {
    return sprite_batching_ && buffer_ok_ && target == back_buffer_.get();
  }
  SpriteBatch& sprite_batch() { return sprite_batch_; }
  void flush_sprites() { sprite_batch_.flush(); }
  // Text-shaped geometry (two triangles a quad, as SFML lays out glyphs) joins
  // the sprite batch when it goes to the back buffer; false when it must be
  // drawn directly (another target, batching off, other geometry).
  bool batch_triangle_quads(sf::RenderTarget& target, const sf::Vertex* corners, std::size_t count,
                            const sf::RenderStates& states);
  void set_primitive_redirect(bool on) { primitive_redirect_ = on; }

  SilhouettePass& silhouettes() { return silhouettes_; }
  const SilhouettePass& silhouettes() const { return silhouettes_; }

  const ZoomState& zoom() const { return zoom_; }
  FloatRect zoom_rect(const FloatRect& rect) const { return render::zoom_rect(zoom_, rect); }
  IntRect zoom_rect_snapped(float x, float y, float width, float height) const {
    return render::zoom_rect_snapped(zoom_, x, y, width, height);
  }
  sf::Transform zoom_transform() const;
  const std::vector<FloatRect>& scissor_list() const { return scissor_list_; }
  int current_scissor() const { return current_scissor_; }

  void fill_quad(float x, float y, float width, float height, const RgbaColor& color,
                 bool occlude);
  bool ensure_scratch_texture();
  void copy_to_scratch(int x0, int y0, int x1, int y1);
  // HD text overlay (hd_text_overlay.h). Rectangles are logical, after the zoom.
  void begin_hd_text_frame();
  void queue_hd_vertices(const sf::Texture* texture, HdMode mode, const sf::Vertex* vertices,
                         std::size_t count);
  bool hd_cells_touched(const FloatRect& rect) const { return hd_text_.cells_touched(rect); }
  bool hd_cells_touched(const IntRect& rect) const;
  void erase_hd_rect(float x, float y, float width, float height, std::uint8_t alpha);
  void erase_hd_rect(const IntRect& rect, std::uint8_t alpha);
  void erase_hd_under_sprite(const sf::RenderTarget& target, const sf::Sprite& sprite,
                             const sf::RenderStates& states);
  void render_hd_batches() { hd_text_.render_batches(scissor_list_); }
  void compose_hd_overlay(sf::RenderTarget& target) { hd_text_.compose(target); }
  void flush_hd_text();
  void draw_hd_overlay_to(sf::RenderTarget& target) { hd_text_.draw_to(target); }
  void mark_hd_rows(const sf::Vertex* vertices, std::size_t count) {
    hd_text_.mark_rows(vertices, count);
  }
  const HdTextOverlay& hd_text() const { return hd_text_; }

  bool capture_downscaled(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                          std::int32_t* height);
  bool ensure_capture_target();
  bool capture_fence_done();
  // Tests stand in for the read-back's fence: the hook answers whether it has signalled.
  void set_capture_fence_hook(std::function<bool()> hook) { capture_fence_hook_ = std::move(hook); }
  // Every fence query of the captures goes through glClientWaitSync; tests
  // put this hook in its place to see the flags and timeout each one asks
  // with (the hook may pass them on through gl_client_wait_sync).
  using ClientWaitHook = std::function<unsigned(void* fence, unsigned flags, std::uint64_t timeout_ns)>;
  void set_client_wait_hook(ClientWaitHook hook) { client_wait_hook_ = std::move(hook); }
  static unsigned gl_client_wait_sync(void* fence, unsigned flags, std::uint64_t timeout_ns);
  // Whether the captures read the picture into mapped memory.
  bool mapped_capture_available();
  bool read_back_buffer(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                        std::int32_t* height);
  bool compose_hd_screenshot(sf::Image& image);

  // Image files, plain and in the theme's colours; null when unreadable.
  sf::Texture* get_image_texture(const char* path);
  sf::Texture* get_recolored_texture(const char* path);
  // Whole-screen operations on the frame drawn so far.
  bool apply_fullscreen_program(sf::Shader* shader);
  // The lighting passes' name for the same pass over the scene buffer.
  bool apply_scene_shader(sf::Shader& shader) { return apply_fullscreen_program(&shader); }
  void keep_region(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  void draw_kept_regions();
  void clear_kept_regions();
  // The arena's split view keeps its viewports' last pictures in those regions.
  void capture_split_composite(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) { keep_region(x, y, width, height); }
  void draw_split_composite() { draw_kept_regions(); }
  void clear_split_composite() { clear_kept_regions(); }
  sf::Shader* get_colorize_program();

 private:
  sf::RenderTarget& redirect_target();
  void set_logical_view();
  void enable_full_scissor();
  void compile_programs();
  bool create_back_buffer(bool report);
  void report_adapters();
  void release_capture_target();
  bool ensure_mapped_capture();
  void blit_to_capture_target();
  void bind_capture_read_framebuffer(unsigned framebuffer);
  void release_mapped_capture();
  bool fence_done(void* fence);

  sf::RenderWindow* window_target_ = nullptr;
  bool ready_ = false;
  std::unique_ptr<sf::RenderTexture> back_buffer_;
  bool buffer_ok_ = false;
  bool back_buffer_has_depth_ = false;
  int logical_width_ = 640;
  int logical_height_ = 480;
  int render_scale_ = 1;
  bool fullscreen_ = false;
  bool stretch_ = false;
  FrameLimiter limiter_;
  PresentTiming present_timing_;
  bool hd_text_enabled_ = true;
  HdTextOverlay hd_text_;

  SpriteBatch sprite_batch_;
  bool sprite_batching_ = true;
  std::vector<sf::RenderTarget*> target_stack_;
  bool primitive_redirect_ = false;
  IntRect clip_rect_{0, 0, 640, 480};
  ZoomState zoom_;
  FloatRect ungraded_rect_;
  std::uint32_t grading_preset_ = 0;
  RgbaColor clear_color_{0, 0, 0, 255};
  std::uint8_t sprite_quality_ = 1;
  std::vector<FloatRect> scissor_list_;
  int current_scissor_ = -1;

  std::array<std::unique_ptr<sf::Shader>, static_cast<int>(Program::count)> programs_;

  std::unique_ptr<sf::RenderTexture> scratch_;
  bool scratch_valid_ = false;
  std::unique_ptr<sf::RenderTexture> borrowed_canvas_;
  std::unique_ptr<sf::RenderTexture> downscale_;
  ImageCache image_cache_;
  PixelBlockCache pixel_blocks_;
  SceneBuffer scene_;
  // The asynchronous capture: a logical-size copy of the frame made by the GL
  // and read once its fence has signalled.
  int capture_target_state_ = 0;  // 0 not tried, 1 ready, -1 unsupported
  unsigned capture_texture_ = 0;
  unsigned capture_framebuffer_ = 0;
  int capture_width_ = 0;
  int capture_height_ = 0;
  void* capture_fence_ = nullptr;
  std::function<bool()> capture_fence_hook_;
  ClientWaitHook client_wait_hook_;
  // The mapped capture: the frame is read at logical size into one of a few
  // persistently mapped buffers, which the reader copies out on its own thread.
  std::unique_ptr<MappedCaptureRing> mapped_capture_;

  sf::VertexArray smooth_lines_{sf::Triangles};
  sf::VertexArray line_list_{sf::Lines};
  sf::VertexArray round_fills_{sf::Triangles};
  sf::VertexArray line_batch_{sf::Lines};
  std::vector<sf::Vertex> lens_grid_;
  sf::VertexArray lens_triangles_{sf::Triangles};
  std::vector<std::array<float, 2>> unit_circle_;

  SilhouettePass silhouettes_;
};

// Values the graphics drivers of dual-GPU laptops read to prefer the discrete GPU.
extern "C" {
extern std::uint32_t NvOptimusEnablement;
extern std::uint32_t AmdPowerXpressRequestHighPerformance;
}

}  // namespace qm::shared::render
