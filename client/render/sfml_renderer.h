// The renderer on SFML: the back buffer, the frame limiter and present.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <chrono>
#include <cstdint>
#include <memory>

#include "client/render/renderer.h"

namespace sf {
class RenderWindow;
}

namespace qm::shared::render {

class SFMLRenderer final : public IRenderer {
 public:
  using Clock = std::chrono::steady_clock;

  SFMLRenderer();
  ~SFMLRenderer() override;

  bool init(NativeHandle window) override;
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool is_fullscreen() const override { return fullscreen_; }
  void apply_display_mode(NativeHandle window) override;
  void set_stretch(bool on) override { stretch_ = on; }
  bool is_stretch() const override { return stretch_; }
  void begin_frame() override;
  void present() override;
  bool present_if_drawn() override;
  bool is_frame_active() const override { return !skip_; }
  std::uint32_t get_fps() const override { return fps_; }
  double get_frame_seconds() const override { return frame_seconds_; }
  double get_frame_ms() const override { return frame_seconds_ * 1000.0; }

  // Where present shows the frame; null unbinds.
  void bind_window_target(sf::RenderWindow* window) { window_target_ = window; }
  sf::RenderWindow* window_target() const { return window_target_; }
  bool create_render_textures();
  bool is_ready() const { return ready_; }
  // Frames per second; 0 or less means unlimited.
  void set_frame_limit(int limit);
  int get_frame_limit() const { return frame_limit_; }
  std::int64_t get_frame_period_ns() const { return frame_period_ns_; }
  int logical_width() const { return logical_width_; }
  int logical_height() const { return logical_height_; }
  sf::RenderTexture* back_buffer() { return back_buffer_.get(); }

 private:
  sf::RenderWindow* window_target_ = nullptr;
  bool ready_ = false;
  std::unique_ptr<sf::RenderTexture> back_buffer_;
  bool back_buffer_has_depth_ = false;
  int logical_width_ = 640;
  int logical_height_ = 480;
  int render_scale_ = 1;
  bool fullscreen_ = false;
  bool stretch_ = false;
  int frame_limit_ = 0;
  std::int64_t frame_period_ns_ = 0;
  Clock::time_point frame_deadline_;
  bool skip_ = false;
  std::uint32_t fps_ = 0;
  int frames_this_second_ = 0;
  double frame_seconds_ = 0.0;
  double second_accumulator_ = 0.0;
  Clock::time_point last_present_;
};

}  // namespace qm::shared::render
