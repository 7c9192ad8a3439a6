// A window and a renderer that only record what the client asks of them, in
// one shared call list, so a test can check the order of start-up and
// shut-down across both and whatever state the test samples at each call.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/render/renderer.h"
#include "client/render/window.h"

namespace qm::test {

// The window and the renderer each hold this list through a shared_ptr and append to it, so the
// position of an entry gives its order across both. A test that keeps its own pointer can still
// read the list after both are gone.
class CallRecord {
 public:
  struct Call {
    std::string name;   // "window.set_title Quellmark ..."
    std::string state;  // what the probe answered at that moment
  };

  // Sampled at every recorded call.
  void set_probe(std::function<std::string()> probe) { probe_ = std::move(probe); }
  void add(std::string name);
  // Refers to the live list, not a snapshot. Further calls can move its elements and clear()
  // removes them, so hold no reference to one element across either.
  const std::vector<Call>& calls() const { return calls_; }
  // Returned by value, so unlike calls() the result stays as it was when the client goes on or the
  // list is cleared.
  std::vector<std::string> names() const;
  // The first call whose name starts with `prefix`, or null.
  const Call* find(const std::string& prefix) const;
  // The names of every call that starts with `prefix`, in order.
  std::vector<std::string> names_starting(const std::string& prefix) const;
  // Drops the calls but keeps the probe, so a test can discard the start-up calls and go on
  // sampling the same state.
  void clear() { calls_.clear(); }

 private:
  // Empty until set_probe is called. An empty std::function throws std::bad_function_call when
  // invoked, so it has to be tested before use.
  std::function<std::string()> probe_;
  std::vector<Call> calls_;
};

// Makes a recording renderer the current one for a test's lifetime; the
// renderer and its maker are gone again afterwards.
class RecordingRendererScope {
 public:
  explicit RecordingRendererScope(std::shared_ptr<CallRecord> record);
  ~RecordingRendererScope();
  // Not copyable: the destructor undoes what the constructor set up, and a second copy would undo
  // it twice.
  RecordingRendererScope(const RecordingRendererScope&) = delete;
  RecordingRendererScope& operator=(const RecordingRendererScope&) = delete;
  // False when the renderer could not be made.
  bool ok() const { return ok_; }

 private:
  // Stays false unless set, so a test should look at ok() before it relies on the recording
  // renderer being current.
  bool ok_ = false;
};

// No system window stands behind this class. The getters answer from plain fields that start out
// closed, 800 by 600, windowed, with vsync and stretch off and both frame limits at 0.
class RecordingWindow : public qm::shared::render::IWindow {
 public:
  // The record must not be null: show, hide and destroy write through it without a check.
  explicit RecordingWindow(std::shared_ptr<CallRecord> record) : record_(std::move(record)) {}

  bool create() override;
  // Leaves a trace in the list but does not touch open_, so is_open() answers the same before and
  // after. close() is the call that turns it false.
  void destroy() override { record_->add("window.destroy"); }
  bool is_open() const override { return open_; }
  // Adds nothing to the call list. Its effect shows in is_open() and process_events(), which both
  // answer from open_.
  void close() override { open_ = false; }
  // A value-initialised handle, as there is no system window to name.
  qm::shared::render::NativeHandle get_native_handle() const override { return {}; }
  unsigned get_width() const override { return width_; }
  unsigned get_height() const override { return height_; }
  bool is_fullscreen() const override { return fullscreen_; }
  // Focus is constant, so code that acts differently in the background sees a window in front for
  // the whole test.
  bool has_focus() const override { return true; }
  void set_fullscreen(bool on) override;
  void set_borderless(bool on) override;
  bool is_borderless() const override { return borderless_; }
  void set_size(int width, int height, bool recentre) override;
  void show() override { record_->add("window.show"); }
  void hide() override { record_->add("window.hide"); }
  void set_title(const char* title) override;
  void set_fps_limit(int limit) override;
  int get_fps_limit() const override { return fps_limit_; }
  void set_vsync(bool on) override;
  bool is_vsync() const override { return vsync_; }
  void set_background_fps_limit(int limit) override;
  int get_background_fps_limit() const override { return background_fps_limit_; }
  void set_stretch(bool on) override;
  bool is_stretch() const override { return stretch_; }
  void set_instance(std::uintptr_t instance) override;
  void set_icon_id(int icon_id) override;
  void set_icon(unsigned width, unsigned height, const std::uint8_t* rgba) override;
  void set_cursor_visible(bool visible) override;
  void set_mouse_lock(bool on) override;
  int message_box(const char* caption, const char* text) override;
  // Pumps no messages and calls no handler. A client loop that runs while this is true ends at the
  // first pass after close(), so a test has to call close() from inside the loop to stop it.
  bool process_events() override { return open_; }
  void process_focus_events() override {}
  // Keeps the bare pointer and takes no ownership, so the handler must live as long as anyone may
  // fetch it through get_event_handler().
  void set_event_handler(qm::shared::render::IWindowEventHandler* handler) override {
    handler_ = handler;
  }
  qm::shared::render::IWindowEventHandler* get_event_handler() const override { return handler_; }

 private:
  std::shared_ptr<CallRecord> record_;
  bool open_ = false;
  unsigned width_ = 800;
  unsigned height_ = 600;
  bool fullscreen_ = false;
  bool borderless_ = false;
  bool vsync_ = false;
  bool stretch_ = false;
  int fps_limit_ = 0;
  int background_fps_limit_ = 0;
  qm::shared::render::IWindowEventHandler* handler_ = nullptr;
};

// Keeps two kinds of record. Calls whose order against the window matters go as text into the
// shared CallRecord, while the arguments of drawing calls go into the typed public lists below.
// Those lists are separate, so they give the order among lines or among rectangles but not between
// a line and a rectangle. Many other methods do nothing and answer with a fixed value.
class RecordingRenderer : public qm::shared::render::IRenderer {
 public:
  // `init_result` is what init answers.
  RecordingRenderer(std::shared_ptr<CallRecord> record, bool init_result = true)
      : record_(std::move(record)), init_result_(init_result) {}
  ~RecordingRenderer() override;

  // The call list this renderer writes into (images, fills, frames).
  CallRecord& calls() { return *record_; }

  // Every draw_lines call: its segments and whether it was additive.
  struct LineList {
    // Copies of the caller's segments, so the caller may reuse or free its array once draw_lines
    // returns.
    std::vector<qm::shared::render::ColoredSegment> segments;
    bool additive = false;
  };
  std::vector<LineList> line_lists;
  // Every draw_line call.
  struct LineCall {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qm::shared::render::RgbaColor color;
    bool additive = false;
  };
  std::vector<LineCall> single_lines;
  // Every draw_line_f call.
  struct FloatLineCall {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    qm::shared::render::RgbaColor color;
    bool additive = false;
  };
  std::vector<FloatLineCall> float_lines;
  // Every rectangle drawn: filled, outlined, rounded filled or rounded outlined.
  struct ShapeCall {
    // Tells which method added the entry, and so which fields carry meaning: radius is 0 for the
    // outline made by draw_rect, and thickness is 0 for the rounded fill.
    enum Kind { kFill, kOutline, kRoundFill, kRoundOutline } kind = kFill;
    std::int32_t x = 0, y = 0, width = 0, height = 0, radius = 0, thickness = 0;
    qm::shared::render::RgbaColor color;
  };
  std::vector<ShapeCall> shapes;
  // Every draw_lens call.
  struct LensCall {
    std::int32_t x = 0, y = 0, radius = 0;
    bool swirl = false;
  };
  std::vector<LensCall> lens_draws;
  // Every set_zoom (push) and reset_zoom (pop), in order.
  struct ZoomCall {
    // True for set_zoom, false for reset_zoom. A reset carries the neutral values 0, 0 and 1, so
    // compare this flag before the centre or the factor.
    bool push = false;
    std::int32_t x = 0, y = 0;
    float factor = 1.0f;
  };
  std::vector<ZoomCall> zoom_calls;
  // Every draw_pixels call with a copy of its buffer.
  struct PixelsCall {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    // Four bytes per source pixel. Empty when the caller passed no buffer or a source size that is
    // not positive; the entry itself is still there.
    std::vector<std::uint8_t> pixels;
    std::int32_t source_width = 0, source_height = 0, blend = 0;
  };
  std::vector<PixelsCall> pixel_draws;
  // Every capture_scene call, counted, and every draw_scene_zoomed call.
  int scene_captures = 0;
  struct SceneZoomCall {
    float scale = 1.0f, x = 0.0f, y = 0.0f, alpha = 0.0f;
  };
  std::vector<SceneZoomCall> scene_zooms;
  // Every draw_image call with its colour.
  struct ImageCall {
    std::string path;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    qm::shared::render::RgbaColor color;
  };
  std::vector<ImageCall> image_draws;
  // Pixel sizes of the images a test pretends exist, by path.
  std::map<std::string, std::pair<std::int32_t, std::int32_t>> image_sizes;
  // The scissor box pushed and not yet popped, when any.
  std::optional<qm::shared::render::IntRect> scissor;
  // Every scissor box pushed, in order.
  std::vector<qm::shared::render::IntRect> scissor_pushes;
  // Empties every list of draws above (not the pretend image sizes nor the
  // scissor in force), so a long run keeps only its last input's.
  void forget_draws();

  bool init(qm::shared::render::NativeHandle window) override;
  void reserved_a() override {}
  void set_fullscreen(bool on) override;
  bool is_fullscreen() const override { return fullscreen_; }
  void apply_display_mode(qm::shared::render::NativeHandle) override {}
  void set_stretch(bool on) override;
  bool is_stretch() const override { return stretch_; }
  void begin_frame() override { record_->add("renderer.begin_frame"); }
  void present() override { record_->add("renderer.present"); }
  bool present_if_drawn() override;
  // Answers false even between begin_frame and present, since those two just write to the call
  // list and keep no state.
  bool is_frame_active() const override { return false; }
  // Rate and times all read as zero, so code under test that divides by one of them must cope with
  // that, and animation driven by them stands still.
  std::uint32_t get_fps() const override { return 0; }
  double get_frame_seconds() const override { return 0.0; }
  double get_frame_ms() const override { return 0.0; }
  void put_pixel(std::int32_t, std::int32_t, const qm::shared::render::RgbaColor*) override {}
  void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const qm::shared::render::RgbaColor* color, bool additive) override {
    // A null colour is stored as a default RgbaColor, so the list cannot tell it from a caller
    // that passed that same colour. The other drawing methods here that take a colour pointer and
    // record it inline do the same.
    single_lines.push_back({x1, y1, x2, y2, color != nullptr ? *color : qm::shared::render::RgbaColor{},
                     additive});
  }
  void draw_line_f(float x1, float y1, float x2, float y2,
                   const qm::shared::render::RgbaColor* color, bool additive) override {
    float_lines.push_back(
        {x1, y1, x2, y2, color != nullptr ? *color : qm::shared::render::RgbaColor{}, additive});
  }
  // Smooth lines and silhouettes leave no trace in any list. A test that finds float_lines empty
  // has not shown that no smooth line was asked for.
  void draw_smooth_lines(const qm::shared::render::FloatSegment*, std::int32_t,
                         const qm::shared::render::RgbaColor*) override {}
  void begin_silhouettes() override {}
  void draw_silhouettes(std::uint8_t, std::uint8_t, std::uint8_t, float) override {}
  void draw_lines(const qm::shared::render::ColoredSegment* segments, std::int32_t count,
                  bool additive) override {
    // The entry is added before the segments are looked at, so the size of line_lists equals the
    // number of calls. A null array with a count of 5, or a count of 0, leaves one entry with no
    // segments.
    line_lists.push_back({{}, additive});
    for (std::int32_t i = 0; segments != nullptr && i < count; ++i) {
      line_lists.back().segments.push_back(segments[i]);
    }
  }
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const qm::shared::render::RgbaColor* color) override;
  void draw_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const qm::shared::render::RgbaColor* color, std::int32_t thickness) override {
    add_shape(ShapeCall::kOutline, x, y, width, height, 0, color, thickness);
  }
  void fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t radius, const qm::shared::render::RgbaColor* color) override {
    add_shape(ShapeCall::kRoundFill, x, y, width, height, radius, color, 0);
  }
  void draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t radius, const qm::shared::render::RgbaColor* color,
                       std::int32_t thickness) override {
    add_shape(ShapeCall::kRoundOutline, x, y, width, height, radius, color, thickness);
  }
  // Not part of the renderer interface: the shared end of the rectangle methods, which differ in
  // the kind they pass and in whether radius or thickness is 0.
  void add_shape(ShapeCall::Kind kind, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, std::int32_t radius,
                 const qm::shared::render::RgbaColor* color, std::int32_t thickness) {
    // Filled by position in the order the fields of ShapeCall are declared, where thickness comes
    // before the colour although the parameters have them the other way round. Reordering the
    // fields would silently swap values of the same type.
    shapes.push_back({kind, x, y, width, height, radius, thickness,
                      color != nullptr ? *color : qm::shared::render::RgbaColor{}});
  }
  void apply_death_effect(float, float, float, float) override {}
  void capture_scene() override { ++scene_captures; }
  void draw_scene_zoomed(float scale, float x, float y, float alpha) override {
    scene_zooms.push_back({scale, x, y, alpha});
  }
  void draw_lens(std::int32_t x, std::int32_t y, std::int32_t radius, bool swirl) override {
    lens_draws.push_back({x, y, radius, swirl});
  }
  void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   const std::uint8_t* rgba, std::int32_t source_width, std::int32_t source_height,
                   std::int32_t blend) override {
    PixelsCall draw{x, y, width, height, {}, source_width, source_height, blend};
    // The buffer is read only when it exists and both source sides are positive, as a negative
    // side would turn into a huge count once cast. The length comes from the source size, not the
    // drawn size: a 2 by 3 source drawn at 200 by 300 copies 2 * 3 * 4 = 24 bytes.
    if (rgba != nullptr && source_width > 0 && source_height > 0) {
      draw.pixels.assign(rgba, rgba + static_cast<std::size_t>(source_width) *
                                          static_cast<std::size_t>(source_height) * 4);
    }
    pixel_draws.push_back(std::move(draw));
  }
  // Recorded as "renderer.draw_image <path> x,y wxh src sx,sy swxsh [flip] a<alpha>".
  void draw_image(const char* path, float x, float y, float width, float height,
                  std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                  std::int32_t source_height, const qm::shared::render::RgbaColor* color,
                  bool flip, bool, const char*, float, float) override;
  // Answers from `image_sizes`; other paths cannot be read.
  bool get_image_size(const char* path, std::int32_t* width, std::int32_t* height) override;
  qm::shared::render::FloatRect set_ungraded_rect(std::int32_t, std::int32_t, std::int32_t,
                                                  std::int32_t) override {
    return {};
  }
  void text_batch_begin() override {}
  void text_batch_end() override {}
  // Text sent straight to the renderer is dropped, and the two default-text measuring methods
  // below answer 0. Text is recorded by replacing the fonts instead, as RecordingText does.
  void draw_default_text(std::int32_t, std::int32_t, const char*,
                         const qm::shared::render::RgbaColor*) override {}
  void draw_default_text_in_rect(const qm::shared::render::IntRect*, const char*,
                                 const qm::shared::render::RgbaColor*) override {}
  // No texture is ever made, so the caller has to manage with null, and destroy_texture has
  // nothing to free.
  qm::shared::render::ITexture* create_texture(std::uint32_t, std::uint32_t) override {
    return nullptr;
  }
  void destroy_texture(qm::shared::render::ITexture*) override {}
  // The clip rectangle is not kept: get_clip_rect answers an empty one whatever was set. The
  // scissor calls below are the ones that record their box.
  void set_clip_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  qm::shared::render::IntRect get_clip_rect() const override { return {}; }
  std::int32_t push_scissor(std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h) override {
    // Holds one box, not a stack. A push replaces the box in force, and pop_scissor empties it at
    // any depth. After pushing A and then B, scissor is B and scissor_pushes holds A, B; one pop
    // leaves no box, while the pushes stay listed.
    scissor = qm::shared::render::IntRect{x, y, w, h};
    scissor_pushes.push_back(*scissor);
    return 0;
  }
  void pop_scissor() override { scissor.reset(); }
  void set_zoom(std::int32_t centre_x, std::int32_t centre_y, float factor) override {
    zoom_calls.push_back({true, centre_x, centre_y, factor});
  }
  // Recorded even when no zoom is in force, so a test can count pushes against pops and see one
  // that has no partner.
  void reset_zoom() override { zoom_calls.push_back({false, 0, 0, 1.0f}); }
  bool save_screenshot(const char* path) override;
  // Neither capture method starts anything or writes through its pointers, so the caller's buffer
  // and sizes keep whatever they held before.
  qm::shared::render::AsyncCapture capture_frame_async(std::vector<std::uint8_t>*, std::int32_t*,
                                                       std::int32_t*) override {
    return qm::shared::render::AsyncCapture::kNone;
  }
  bool capture_frame(std::vector<std::uint8_t>*, std::int32_t*, std::int32_t*) override {
    return false;
  }
  // Fixed numbers that match the starting size of RecordingWindow. The renderer has no link to the
  // window, so resizing that one changes nothing here, and the centre stays at 400, 300.
  std::int32_t get_width() const override { return 800; }
  std::int32_t get_height() const override { return 600; }
  std::int32_t get_center_x() const override { return 400; }
  std::int32_t get_center_y() const override { return 300; }
  void reserved_b() override {}
  // Does not read back what set_sprite_quality was given: that call is ignored and the answer
  // stays 0.
  std::uint8_t get_sprite_quality() const override { return 0; }
  void set_sprite_quality(std::uint8_t) override {}
  void set_color_grading(std::uint32_t preset) override;
  void set_hd_text_enabled(bool on) override;
  void set_render_scale(std::int32_t scale) override;
  std::uint32_t get_color_grading() const override { return grading_; }
  void set_clear_color(const std::uint8_t*) override {}
  void unpack_color(std::uint32_t, std::int32_t*, std::int32_t*, std::int32_t*) override {}
  std::int32_t fit_default_text(const char*, std::int32_t) override { return 0; }
  std::int32_t default_text_width(const char*) override { return 0; }
  // There is no SFML target or implementation behind this renderer, so code that reaches past the
  // interface gets null and must check for it.
  sf::RenderTarget* get_back_buffer() override { return nullptr; }
  qm::shared::render::SFMLRenderer* get_impl() override { return nullptr; }

 private:
  // Shared ownership keeps the list alive until its last holder goes, in whatever order window,
  // renderer and test are destroyed.
  std::shared_ptr<CallRecord> record_;
  bool init_result_;
  bool fullscreen_ = false;
  bool stretch_ = false;
  std::uint32_t grading_ = 0;
};

}  // namespace qm::test
