/*
 * Stands in for the window and renderer in tests by writing calls as text lines into a shared
 * CallRecord instead of drawing. Setters also keep the last value, and some draws are stored as
 * structured entries beside the text. Tests read the order of calls from the record and the
 * details from those entries, so the wording of the lines is part of what they depend on.
 */
#include "tests/support/recording_backend.h"

#include <cstdio>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"

namespace qm::test {
namespace {

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

void CallRecord::add(std::string name) {
  // The probe runs at the moment of the call, so its text captures the state then and not when the
  // test looks; without a probe the text is empty.
  calls_.push_back(Call{std::move(name), probe_ ? probe_() : std::string()});
}

std::vector<std::string> CallRecord::names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const Call& call : calls_) out.push_back(call.name);
  return out;
}

// Gives the earliest match, or null. The pointer refers to the entry inside calls_, not to a copy,
// so it lives no longer than that entry.
const CallRecord::Call* CallRecord::find(const std::string& prefix) const {
  for (const Call& call : calls_) {
    // Plain prefix matching: "window.set_icon" also finds "window.set_icon_id 5", while a trailing
    // space keeps to set_icon. A name shorter than the prefix does not match.
    if (call.name.compare(0, prefix.size(), prefix) == 0) return &call;
  }
  return nullptr;
}

std::vector<std::string> CallRecord::names_starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const Call& call : calls_) {
    if (call.name.compare(0, prefix.size(), prefix) == 0) out.push_back(call.name);
  }
  return out;
}

// The maker holds its own share of the record, so renderers made later can write to it whatever
// the caller does with its pointer. ok_ keeps whether creation succeeded.
RecordingRendererScope::RecordingRendererScope(std::shared_ptr<CallRecord> record) {
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<RecordingRenderer>(record); });
  ok_ = qm::shared::render::create_renderer(0);
}

// The renderer goes first, then the maker is replaced by an empty one. A maker installed before
// this scope is not put back, so scopes do not nest.
RecordingRendererScope::~RecordingRendererScope() {
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
}

bool RecordingWindow::create() {
  // Recorded before open_ changes, unlike the setters below, which store their value first; a
  // probe that looks at the window sees the old state here and the new one there.
  record_->add("window.create");
  open_ = true;
  return true;
}

void RecordingWindow::set_fullscreen(bool on) {
  fullscreen_ = on;
  record_->add("window.set_fullscreen " + flag(on));
}

void RecordingWindow::set_borderless(bool on) {
  borderless_ = on;
  record_->add("window.set_borderless " + flag(on));
}

void RecordingWindow::set_size(int width, int height, bool recentre) {
  width_ = static_cast<unsigned>(width);
  height_ = static_cast<unsigned>(height);
  record_->add("window.set_size " + std::to_string(width) + "x" + std::to_string(height) + " " +
               flag(recentre));
}

void RecordingWindow::set_title(const char* title) {
  record_->add(std::string("window.set_title ") + (title ? title : ""));
}

void RecordingWindow::set_fps_limit(int limit) {
  fps_limit_ = limit;
  record_->add("window.set_fps_limit " + std::to_string(limit));
}

void RecordingWindow::set_vsync(bool on) {
  vsync_ = on;
  record_->add("window.set_vsync " + flag(on));
}

void RecordingWindow::set_background_fps_limit(int limit) {
  background_fps_limit_ = limit;
  record_->add("window.set_background_fps_limit " + std::to_string(limit));
}

void RecordingWindow::set_stretch(bool on) {
  stretch_ = on;
  record_->add("window.set_stretch " + flag(on));
}

void RecordingWindow::set_instance(std::uintptr_t instance) {
  record_->add("window.set_instance " + std::to_string(instance));
}

void RecordingWindow::set_icon_id(int icon_id) {
  record_->add("window.set_icon_id " + std::to_string(icon_id));
}

void RecordingWindow::set_icon(unsigned width, unsigned height, const std::uint8_t* rgba) {
  // The pixels are not read or kept; the line tells only the size and whether the pointer was
  // null.
  record_->add("window.set_icon " + std::to_string(width) + "x" + std::to_string(height) +
               (rgba != nullptr ? "" : " null"));
}

void RecordingWindow::set_cursor_visible(bool visible) {
  record_->add("window.set_cursor_visible " + flag(visible));
}

void RecordingWindow::set_mouse_lock(bool on) { record_->add("window.set_mouse_lock " + flag(on)); }

// Returns 0 at once without waiting for anyone, so a test that reaches a message box does not
// block.
int RecordingWindow::message_box(const char* caption, const char* text) {
  record_->add(std::string("window.message_box ") + (caption ? caption : "") + " / " +
               (text ? text : ""));
  return 0;
}

// Leaves a line for the teardown, so its order against the other calls can be checked; the shared
// record outlives the renderer for this.
RecordingRenderer::~RecordingRenderer() { record_->add("renderer.destroyed"); }

// Empties the draw entries and counters only. The text lines in the record, the stored settings
// and image_sizes stay, so a test can look at one frame's draws without setting up again.
void RecordingRenderer::forget_draws() {
  line_lists.clear();
  single_lines.clear();
  float_lines.clear();
  shapes.clear();
  lens_draws.clear();
  zoom_calls.clear();
  pixel_draws.clear();
  scene_captures = 0;
  scene_zooms.clear();
  image_draws.clear();
  scissor_pushes.clear();
}

bool RecordingRenderer::init(qm::shared::render::NativeHandle) {
  record_->add("renderer.init");
  // The outcome comes from init_result_, which lets a failed start be played through after the
  // call is recorded.
  return init_result_;
}

void RecordingRenderer::set_fullscreen(bool on) {
  fullscreen_ = on;
  record_->add("renderer.set_fullscreen " + flag(on));
}

void RecordingRenderer::set_stretch(bool on) {
  stretch_ = on;
  record_->add("renderer.set_stretch " + flag(on));
}

bool RecordingRenderer::present_if_drawn() {
  record_->add("renderer.present_if_drawn");
  // Reports that nothing was presented, whatever was drawn before.
  return false;
}

void RecordingRenderer::fill_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, const qm::shared::render::RgbaColor* color) {
  std::string text = "renderer.fill_rect " + std::to_string(x) + "," + std::to_string(y) + " " +
                     std::to_string(width) + "x" + std::to_string(height);
  // The alpha is added only when a colour is given: "renderer.fill_rect 10,20 30x40 a128", or the
  // same line without " a128" for null.
  if (color != nullptr) text += " a" + std::to_string(color->a);
  record_->add(std::move(text));
  add_shape(ShapeCall::kFill, x, y, width, height, 0, color, 0);
}

void RecordingRenderer::draw_image(const char* path, float x, float y, float width, float height,
                                   std::int32_t source_x, std::int32_t source_y,
                                   std::int32_t source_width, std::int32_t source_height,
                                   const qm::shared::render::RgbaColor* color, bool flip, bool,
                                   const char*, float, float) {
  char text[160];
  // The path stays out of the fixed buffer, so a long one cannot push the numbers off the end. A
  // null colour reads as a-1 here, but becomes a default RgbaColor in image_draws. The unnamed
  // parameters are not recorded.
  std::snprintf(text, sizeof text, " %g,%g %gx%g src %d,%d %dx%d%s a%d", x, y, width, height,
                source_x, source_y, source_width, source_height, flip ? " flip" : "",
                color != nullptr ? color->a : -1);
  record_->add(std::string("renderer.draw_image ") + (path ? path : "") + text);
  image_draws.push_back({path ? path : "", x, y, width, height,
                         color != nullptr ? *color : qm::shared::render::RgbaColor{}});
}

bool RecordingRenderer::get_image_size(const char* path, std::int32_t* width,
                                       std::int32_t* height) {
  // Sizes come from the image_sizes table and no file is opened. An unlisted path gives false and
  // leaves both outputs untouched; this query adds no line to the record.
  const auto it = image_sizes.find(path != nullptr ? path : "");
  if (it == image_sizes.end()) return false;
  if (width != nullptr) *width = it->second.first;
  if (height != nullptr) *height = it->second.second;
  return true;
}

bool RecordingRenderer::save_screenshot(const char* path) {
  record_->add(std::string("renderer.save_screenshot ") + (path ? path : ""));
  // Claims success though no file is written.
  return true;
}

void RecordingRenderer::set_color_grading(std::uint32_t preset) {
  grading_ = preset;
  record_->add("renderer.set_color_grading " + std::to_string(preset));
}

void RecordingRenderer::set_hd_text_enabled(bool on) {
  record_->add("renderer.set_hd_text_enabled " + flag(on));
}

void RecordingRenderer::set_render_scale(std::int32_t scale) {
  record_->add("renderer.set_render_scale " + std::to_string(scale));
}

}  // namespace qm::test
