#include "client/render/sfml_renderer.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_window.h"

namespace qm::shared::render {

SFMLRenderer::SFMLRenderer() : frame_deadline_(Clock::now()), last_present_(Clock::now()) {}

SFMLRenderer::~SFMLRenderer() = default;

bool SFMLRenderer::init(NativeHandle) { return true; }

void SFMLRenderer::apply_display_mode(NativeHandle) {
  auto* window = dynamic_cast<SFMLWindow*>(get_window());
  if (window == nullptr) return;
  window->set_fullscreen(fullscreen_);
  window_target_ = &window->render_window();
  if (window_target_->isOpen()) (void)window_target_->setActive(true);
  if (ready_ && back_buffer_ &&
      (back_buffer_->getSize().x == 0 || back_buffer_->getSize().y == 0)) {
    ready_ = false;
    create_render_textures();
  }
}

bool SFMLRenderer::create_render_textures() {
  if (ready_) return true;
  logical_width_ = get_screen_layout().logical_width;
  logical_height_ = get_screen_layout().logical_height;
  const unsigned width = static_cast<unsigned>(logical_width_ * render_scale_);
  const unsigned height = static_cast<unsigned>(logical_height_ * render_scale_);
  back_buffer_ = std::make_unique<sf::RenderTexture>();
  sf::ContextSettings with_depth(24, 0, 0, 1, 1);
  back_buffer_has_depth_ = back_buffer_->create(width, height, with_depth);
  if (!back_buffer_has_depth_) {
    std::fputs("[WARN] SFMLRenderer::CreateRenderTextures - back buffer without depth buffer (Vuzariv 3D off)\n",
               stdout);
    if (!back_buffer_->create(width, height)) {
      std::fputs("[ERROR] SFMLRenderer::CreateRenderTextures - Failed to create back buffer\n", stdout);
      back_buffer_.reset();
      return false;
    }
  }
  back_buffer_->setSmooth(false);
  back_buffer_->setRepeated(false);
  back_buffer_->setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(logical_width_),
                                               static_cast<float>(logical_height_))));
  back_buffer_->clear(sf::Color::Transparent);
  back_buffer_->display();
  ready_ = true;
  return true;
}

void SFMLRenderer::set_frame_limit(int limit) {
  frame_limit_ = limit;
  frame_period_ns_ = limit > 0 ? static_cast<std::int64_t>(1000000 / limit) * 1000 : 0;
}

void SFMLRenderer::begin_frame() {
  if (window_target_ != nullptr && window_target_->isOpen()) (void)window_target_->setActive(true);
  if (frame_limit_ <= 0) {
    std::this_thread::yield();
  } else {
    const auto now = Clock::now();
    if (now - frame_deadline_ < std::chrono::nanoseconds(frame_period_ns_)) {
      skip_ = true;
      std::this_thread::sleep_until(now + std::chrono::milliseconds(1));
      return;
    }
  }
  skip_ = false;
  if (back_buffer_) {
    back_buffer_->setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(logical_width_),
                                                 static_cast<float>(logical_height_))));
    back_buffer_->clear(sf::Color::Transparent);
  }
}

void SFMLRenderer::present() {
  if (skip_) return;
  if (back_buffer_) back_buffer_->display();
  if (window_target_ == nullptr || !window_target_->isOpen()) return;

  window_target_->clear(sf::Color::Black);
  const sf::Vector2u size = window_target_->getSize();
  const float cw = static_cast<float>(size.x);
  const float ch = static_cast<float>(size.y);
  window_target_->setView(sf::View(sf::FloatRect(0.f, 0.f, cw, ch)));
  if (back_buffer_) {
    const int bw = logical_width_ * render_scale_;
    const int bh = logical_height_ * render_scale_;
    sf::Sprite frame(back_buffer_->getTexture(), sf::IntRect(0, 0, bw, bh));
    if (stretch_) {
      frame.setScale(cw / static_cast<float>(bw), ch / static_cast<float>(bh));
      frame.setPosition(0.f, 0.f);
    } else {
      const float m = std::min(cw / static_cast<float>(bw), ch / static_cast<float>(bh));
      frame.setScale(m, m);
      frame.setPosition((cw - m * static_cast<float>(bw)) * 0.5f,
                        (ch - m * static_cast<float>(bh)) * 0.5f);
    }
    back_buffer_->setSmooth(true);
    window_target_->draw(frame, sf::RenderStates(sf::BlendAlpha));
    back_buffer_->setSmooth(false);
  }
  window_target_->display();

  const auto shown = Clock::now();
  if (frame_limit_ > 0) {
    frame_deadline_ += std::chrono::nanoseconds(frame_period_ns_);
    if (shown - frame_deadline_ >= std::chrono::nanoseconds(frame_period_ns_)) frame_deadline_ = shown;
  }
  frame_seconds_ = std::chrono::duration<double>(shown - last_present_).count();
  last_present_ = shown;
  ++frames_this_second_;
  second_accumulator_ += frame_seconds_;
  if (second_accumulator_ >= 1.0) {
    fps_ = static_cast<std::uint32_t>(frames_this_second_);
    frames_this_second_ = 0;
    second_accumulator_ -= 1.0;
  }
}

bool SFMLRenderer::present_if_drawn() {
  if (!skip_) present();
  return false;
}

}  // namespace qm::shared::render
