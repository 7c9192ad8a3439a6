/*
 * Draws each frame into an off-screen back buffer, logical size times render scale, and then lays
 * that buffer scaled on the window. begin_frame asks the limiter whether the frame is to be drawn
 * and clears the buffer; present finishes the buffer, grades it, puts the HD text over it and
 * shows the window. Both leave the back buffer alone in a skipped frame. Sprites wait in a batch,
 * so the code flushes it before the view, scissor or target changes. The back buffer is made
 * before the programs are compiled, and ready_ turns true only after both.
 */
#include "client/render/sfml_renderer.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdio>

#include "client/assets/fragment_shader.h"
#include "client/assets/texture_uploads.h"
#include "client/render/backend.h"
#include "client/render/color_grading.h"
#include "client/render/color_rules.h"
#include "client/render/mapped_capture_ring.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_window.h"
#include "client/render/shader_sources.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"

extern "C" {
std::uint32_t NvOptimusEnablement = 1;
std::uint32_t AmdPowerXpressRequestHighPerformance = 1;
}

namespace qm::shared::render {
namespace {

using Clock = std::chrono::steady_clock;

// Counts in nanoseconds first so that fractions survive: 1,500,000 ns gives 1.5.
double ms_between(Clock::time_point a, Clock::time_point b) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count()) /
         1000000.0;
}

struct ProgramInfo {
  const char* source;
  const char* loaded_line;
  const char* failed_line;  // null: no line on failure
};

// Indexed by Program, so the entries must stand in the enum's order; compile_programs uses one
// index for both the source and the slot it fills.
const ProgramInfo kPrograms[static_cast<int>(Program::count)] = {
    {shader_source::colorize, "[Shader] Colorize shader loaded successfully\n", nullptr},
    {shader_source::additive_offset, "[Shader] Additive offset shader loaded successfully\n",
     "[Shader] WARNING: Failed to load additive offset shader (glare will degrade to plain additive)\n"},
    {shader_source::gradient_colorize, "[Shader] Gradient colorize shader loaded successfully\n",
     nullptr},
    {shader_source::outline_glow, "[Shader] Outline glow shader loaded successfully\n",
     "[Shader] WARNING: Failed to load outline glow shader (Glow Potions will not render)\n"},
    {shader_source::cape_multiply, "[Shader] Cape multiply shader loaded successfully\n",
     "[Shader] WARNING: Failed to load cape multiply shader (Custom Capes will not render in world)\n"},
    {shader_source::color_grading, "[Shader] Color grading shader loaded successfully\n",
     "[Shader] WARNING: Failed to load color grading shader (Style presets degrade to Classic)\n"},
    {shader_source::death_post, "[Shader] Death post-process shader loaded successfully\n",
     "[Shader] WARNING: Failed to load death post shader (la pantalla de muerte se vera sin desenfoque)\n"},
};

}  // namespace

// The buffer object exists from here on but has no size until create_back_buffer runs; buffer_ok_
// tells the two states apart.
SFMLRenderer::SFMLRenderer() : back_buffer_(std::make_unique<sf::RenderTexture>()) {
  text::set_hd_text_sink(this);
}

SFMLRenderer::~SFMLRenderer() {
  // Pending sprites are dropped, not drawn, as no frame will show them.
  sprite_batch_.discard();
  // Another renderer may have registered itself since; its registration must stay.
  if (text::get_hd_text_sink() == this) text::set_hd_text_sink(nullptr);
  // The capture objects belong to OpenGL, so a context has to be current while they are released.
  if (buffer_ok_) (void)back_buffer_->setActive(true);
  release_capture_target();
  release_mapped_capture();
}

void SFMLRenderer::report_adapters() {
  // Linux has no adapter list to walk; the context's own strings name the one in use.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  if (renderer == nullptr) return;  // no context: nothing to name
  std::fputs("[GPU] Enumerating available graphics adapters:\n", stdout);
  std::printf("[GPU]   Adapter %u: %s (%s)\n", 0u, renderer, vendor != nullptr ? vendor : "unknown");
}

bool SFMLRenderer::init(NativeHandle) {
  if (!ready_) create_render_textures();
  // The adapter report reads its strings from the current context, so the buffer's context is
  // activated first.
  if (buffer_ok_) (void)back_buffer_->setActive(true);
  report_adapters();
  // Without a back buffer nothing can ever be drawn: start-up must hear of it.
  return ready_;
}

void SFMLRenderer::apply_display_mode(NativeHandle) {
  auto* window = dynamic_cast<SFMLWindow*>(get_window());
  // Gives null when the window is of another class; the present target then stays as it was.
  if (window == nullptr) return;
  window->set_fullscreen(fullscreen_);
  window_target_ = &window->render_window();
  if (window_target_->isOpen()) (void)window_target_->setActive(true);
  // create_render_textures returns at once while ready_ is set, so the flag is dropped to have an
  // empty buffer made again.
  if (ready_ &&
      (back_buffer_->getSize().x == 0 || back_buffer_->getSize().y == 0)) {
    ready_ = false;
    create_render_textures();
  }
}

// Maps logical coordinates onto the whole buffer: at scale 2 an 800x600 view covers 1600x1200
// pixels, and drawing code need not know the scale. Sprites already batched are drawn under the
// old view first.
void SFMLRenderer::set_logical_view() {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  back_buffer_->setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(logical_width_),
                                               static_cast<float>(logical_height_))));
}

// Tries for a 24-bit depth buffer and falls back to a buffer without one; only failure of both
// makes it answer false. With report false just the depth warning is left out.
bool SFMLRenderer::create_back_buffer(bool report) {
  sprite_batch_.flush();  // into the old buffer, before it is remade
  const unsigned width = static_cast<unsigned>(logical_width_ * render_scale_);
  const unsigned height = static_cast<unsigned>(logical_height_ * render_scale_);
  // One object for the renderer's life: the text renderers keep pointing at it.
  const sf::ContextSettings with_depth(24, 0, 0, 1, 1);
  back_buffer_has_depth_ = back_buffer_->create(width, height, with_depth);
  if (!back_buffer_has_depth_) {
    if (report) {
      std::fputs("[WARN] SFMLRenderer::CreateRenderTextures - back buffer without depth buffer (Vuzariv 3D off)\n",
                 stdout);
    }
    if (!back_buffer_->create(width, height)) {
      buffer_ok_ = false;
      return false;
    }
  }
  buffer_ok_ = true;
  back_buffer_->setSmooth(false);
  back_buffer_->setRepeated(false);
  // Creating the texture resets its view to one unit per pixel, so the logical view has to be set
  // again.
  set_logical_view();
  back_buffer_->clear(sf::Color::Transparent);
  back_buffer_->display();
  return true;
}

// Takes the logical size from the screen layout, so the layout must be set beforehand; later
// layout changes are not picked up while ready_ holds. Programs that fail to compile do not make
// this fail.
bool SFMLRenderer::create_render_textures() {
  if (ready_) return true;
  logical_width_ = get_screen_layout().logical_width;
  logical_height_ = get_screen_layout().logical_height;
  clip_rect_ = {0, 0, logical_width_, logical_height_};
  if (!create_back_buffer(true)) {
    std::fputs("[ERROR] SFMLRenderer::CreateRenderTextures - Failed to create back buffer\n", stdout);
    return false;
  }
  compile_programs();
  ready_ = true;
  return true;
}

void SFMLRenderer::compile_programs() {
  for (int i = 0; i < static_cast<int>(Program::count); ++i) {
    compile_fragment_shader(programs_[i], kPrograms[i].source);
    if (programs_[i]) {
      std::fputs(kPrograms[i].loaded_line, stdout);
    } else if (kPrograms[i].failed_line != nullptr) {
      std::fputs(kPrograms[i].failed_line, stdout);
    }
  }
  // A preset chosen before the program existed could only be remembered; its uniforms are sent
  // now.
  if (grading_preset_ != 0) set_color_grading(grading_preset_);
}

// Before the first creation the scale is only stored, and create_back_buffer uses it later.
// Afterwards the buffer is remade at once, which loses what was drawn in it.
void SFMLRenderer::set_render_scale(std::int32_t requested) {
  // Requests of 4 and more give 3, and 0 or less gives 1.
  const int s = requested <= 0 ? 1 : (requested >= 4 ? 3 : requested);
  if (s == render_scale_) return;
  render_scale_ = s;
  if (!ready_) return;
  if (!create_back_buffer(false)) {
    // The frame has nowhere to go; say so as a failed creation would.
    std::fputs("[ERROR] SFMLRenderer::CreateRenderTextures - Failed to create back buffer\n", stdout);
    // With ready_ false, a later init or create_render_textures call tries again.
    ready_ = false;
  }
  scratch_valid_ = false;
}

// The scissor box is in buffer pixels, not logical units, hence the factor: 800x600 at scale 2
// needs 1600x1200.
void SFMLRenderer::enable_full_scissor() {
  sprite_batch_.flush();
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, logical_width_ * render_scale_, logical_height_ * render_scale_);
}

void SFMLRenderer::begin_frame() {
  sprite_batch_.flush();
  if (window_target_ != nullptr && window_target_->isOpen()) (void)window_target_->setActive(true);
  // A skipped frame returns before the zoom, the buffer and the HD text are touched; present
  // checks the same limiter.
  if (!limiter_.begin()) return;
  sprite::process_texture_uploads(1.5f);
  reset_zoom();
  if (buffer_ok_) {
    set_logical_view();
    (void)back_buffer_->setActive(true);
    // Clearing obeys the scissor test, so a clip left over from the last frame would leave old
    // pixels outside it. The test is turned on again, over the full buffer, at the end.
    glDisable(GL_SCISSOR_TEST);
    back_buffer_->clear(sf::Color::Transparent);
  }
  begin_hd_text_frame();
  if (buffer_ok_) enable_full_scissor();
}

void SFMLRenderer::present() {
  sprite_batch_.flush();
  if (limiter_.skipped()) return;
  const auto t0 = limiter_.clock().now();
  if (buffer_ok_) {
    (void)back_buffer_->setActive(true);
    glDisable(GL_SCISSOR_TEST);
    back_buffer_->display();
  }
  // Without an open window the back buffer has still been finished, but nothing is timed or
  // reported to the limiter.
  if (window_target_ == nullptr || !window_target_->isOpen()) return;

  window_target_->clear(sf::Color(clear_color_.r, clear_color_.g, clear_color_.b, 255));
  const auto t1 = limiter_.clock().now();
  const sf::Vector2u size = window_target_->getSize();
  const float cw = static_cast<float>(size.x);
  const float ch = static_cast<float>(size.y);
  // One unit per window pixel at its present size, which is what place_frame's position and scale
  // are measured in.
  window_target_->setView(sf::View(sf::FloatRect(0.f, 0.f, cw, ch)));
  if (buffer_ok_) {
    const int bw = logical_width_ * render_scale_;
    const int bh = logical_height_ * render_scale_;
    sf::Sprite frame(back_buffer_->getTexture(), sf::IntRect(0, 0, bw, bh));
    const FramePlacement place =
        place_frame(cw, ch, static_cast<float>(bw), static_cast<float>(bh), stretch_);
    frame.setScale(place.scale_x, place.scale_y);
    frame.setPosition(place.x, place.y);
    // Filtering is wanted only while the frame is scaled to the window; it goes off again below.
    back_buffer_->setSmooth(true);
    // The buffer starts each frame transparent, so the clear colour shows wherever nothing was
    // drawn.
    sf::RenderStates states(sf::BlendAlpha);
    sf::Shader* grading = program(Program::color_grading);
    // If the grading program did not compile, the frame is shown without grading.
    const bool graded = grading_preset_ > 0 && grading != nullptr;
    if (graded) states.shader = grading;
    window_target_->draw(frame, states);
    // Draws the exempt part a second time, without the program, over the graded frame. The
    // rectangle is logical, so it is scaled to buffer pixels first and then placed like the frame:
    // x = 10 at render scale 2 is column 20, and with place.x = 100 and scale_x = 0.5 it lands at
    // 110.
    if (graded && ungraded_rect_.width > 0.f && ungraded_rect_.height > 0.f) {
      const sf::IntRect region(static_cast<int>(ungraded_rect_.x * static_cast<float>(render_scale_)),
                               static_cast<int>(ungraded_rect_.y * static_cast<float>(render_scale_)),
                               static_cast<int>(ungraded_rect_.width * static_cast<float>(render_scale_)),
                               static_cast<int>(ungraded_rect_.height * static_cast<float>(render_scale_)));
      sf::Sprite plain(back_buffer_->getTexture(), region);
      plain.setScale(place.scale_x, place.scale_y);
      plain.setPosition(place.x + static_cast<float>(region.left) * place.scale_x,
                        place.y + static_cast<float>(region.top) * place.scale_y);
      // Replaces the graded pixels outright; alpha blending would let them show through
      // translucent ones.
      window_target_->draw(plain, sf::RenderStates(sf::BlendNone));
    }
    back_buffer_->setSmooth(false);
  }
  // Holds for one shown frame, so callers must set it anew in each.
  ungraded_rect_ = {};
  const auto t2 = limiter_.clock().now();
  // Composed straight onto the window after the frame, so the frame's scaling and grading do not
  // touch this text.
  if (hd_text_.has_content()) {
    render_hd_batches();
    compose_hd_overlay(*window_target_);
  }
  const auto t3 = limiter_.clock().now();
  window_target_->display();
  const auto t4 = limiter_.clock().now();

  // Sums, not averages: three frames of 2 ms in display give display_ms = 6 and count = 3.
  ++present_timing_.count;
  present_timing_.finish_ms += ms_between(t0, t1);
  present_timing_.compose_ms += ms_between(t1, t2);
  present_timing_.hd_text_ms += ms_between(t2, t3);
  present_timing_.display_ms += ms_between(t3, t4);
  limiter_.frame_shown(t4);
}

// Answers false whether or not it presented; is_frame_active tells if the frame is being drawn.
bool SFMLRenderer::present_if_drawn() {
  if (!limiter_.skipped()) present();
  return false;
}

// Reading also resets the sums, so each call covers the frames since the one before.
PresentTiming SFMLRenderer::take_present_timing() {
  const PresentTiming taken = present_timing_;
  present_timing_ = {};
  return taken;
}

void SFMLRenderer::set_color_grading(std::uint32_t preset) {
  // Unknown presets fall back to 0, which means no grading. The choice is kept even without a
  // program, so compile_programs can apply it later.
  grading_preset_ = preset < kGradingPresetCount ? preset : 0;
  sf::Shader* shader = program(Program::color_grading);
  if (shader == nullptr || grading_preset_ == 0) return;
  const GradingPreset& p = grading_preset(grading_preset_);
  // Uniforms stay with the program, so they are sent when the preset changes and not in every
  // present.
  shader->setUniform("saturation", p.saturation);
  shader->setUniform("contrast", p.contrast);
  shader->setUniform("brightness", p.brightness);
  shader->setUniform("gammaInv", p.gamma_inv());
  shader->setUniform("lift", p.lift);
  shader->setUniform("tint", sf::Glsl::Vec3(p.tint[0], p.tint[1], p.tint[2]));
  shader->setUniform("shadowTint",
                     sf::Glsl::Vec3(p.shadow_tint[0], p.shadow_tint[1], p.shadow_tint[2]));
}

FloatRect SFMLRenderer::set_ungraded_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height) {
  // Mapped with the zoom in force at the call; a later zoom change does not move it.
  ungraded_rect_ = render::zoom_rect(zoom_, {static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(width), static_cast<float>(height)});
  return ungraded_rect_;
}

void SFMLRenderer::set_clear_color(const std::uint8_t* rgb) {
  if (rgb == nullptr) return;
  // Reads three bytes; alpha is fixed at 255.
  clear_color_ = {rgb[0], rgb[1], rgb[2], 255};
}

// Red is the lowest byte: 0x00112233 gives red 51, green 34 and blue 17. The top byte is ignored,
// and a null output is skipped.
void SFMLRenderer::unpack_color(std::uint32_t color, std::int32_t* red, std::int32_t* green,
                                std::int32_t* blue) {
  if (red != nullptr) *red = static_cast<std::int32_t>(color & 0xFF);
  if (green != nullptr) *green = static_cast<std::int32_t>((color >> 8) & 0xFF);
  if (blue != nullptr) *blue = static_cast<std::int32_t>((color >> 16) & 0xFF);
}

// The caller draws directly into the result, so batched sprites must land first to keep the
// drawing order.
sf::RenderTarget* SFMLRenderer::current_target() {
  sprite_batch_.flush();
  if (!target_stack_.empty()) return target_stack_.back();
  return back_buffer_.get();
}

// A pushed target counts here only while primitive redirection is on; otherwise the back buffer is
// used even with targets on the stack.
sf::RenderTarget& SFMLRenderer::redirect_target() {
  sprite_batch_.flush();
  if (primitive_redirect_ && !target_stack_.empty()) return *target_stack_.back();
  return *back_buffer_;
}

// Text through the default TrueType renderer.

void SFMLRenderer::text_batch_begin() {
  // Sprites queued before the text must be drawn before it.
  sprite_batch_.flush();
  if (auto* r = text::get_default_text_renderer()) r->batch_begin();
}

void SFMLRenderer::text_batch_end() {
  sprite_batch_.flush();
  if (auto* r = text::get_default_text_renderer()) r->batch_end();
}

void SFMLRenderer::draw_default_text(std::int32_t x, std::int32_t y, const char* text,
                                     const RgbaColor* color) {
  sprite_batch_.flush();
  auto* r = text::get_default_text_renderer();
  if (r == nullptr) return;
  const RgbaColor c = prepare_color(color, false);
  if (text != nullptr && ready_) r->draw(x, y, text, &c, 0, false);
}

void SFMLRenderer::draw_default_text_in_rect(const IntRect* rect, const char* text,
                                             const RgbaColor* color) {
  sprite_batch_.flush();
  auto* r = text::get_default_text_renderer();
  if (r == nullptr || rect == nullptr) return;
  const RgbaColor c = prepare_color(color, false);
  if (text != nullptr && ready_) {
    r->draw_in_rect(rect->x, rect->y, rect->width, rect->height, text, &c, 1, 0, false);
  }
}

// Measures without drawing, so it needs neither a flush nor a ready renderer. 0 can also mean
// there is no text or no default font renderer.
std::int32_t SFMLRenderer::fit_default_text(const char* text, std::int32_t width) {
  auto* r = text::get_default_text_renderer();
  if (r == nullptr || text == nullptr) return 0;
  return r->fit_chars(text, width, 0);
}

std::int32_t SFMLRenderer::default_text_width(const char* text) {
  auto* r = text::get_default_text_renderer();
  if (r == nullptr || text == nullptr) return 0;
  return r->measure(text, 0, false).width;
}

}  // namespace qm::shared::render
