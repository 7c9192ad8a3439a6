/*
 * Shows one timed picture in the middle of the view, with a sound. ScreenNotice::show only records
 * the paths and the start time; the first draw loads the picture, starts the sound and lets its
 * length set the display time. Each draw then turns the elapsed time into a position, scale and
 * alpha through screen_notice_sprite, until the time is up and shown drops to 0. Sound, loading
 * and view size go through ScreenNoticeServices, which can be replaced.
 */
#include "client/ui/hud/screen_notice.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"

namespace {

// Sounds this short are jingles, not the banner's fanfare: they keep the default.
constexpr float kShortestTimedSound = 0.5f;
constexpr float kShortestSeconds = 2.0f;
constexpr float kLongestSeconds = 15.0f;
// The largest share of the view's width or height the picture takes once the zoom has settled; at
// the start it is 0.6 * 1.15 = 0.69.
constexpr float kFill = 0.6f;
constexpr float kStartZoom = 1.15f;

std::uint64_t now_ms() { return static_cast<std::uint64_t>(qm::shared::get_time_ms()); }

// Drawing and measuring both ask here, so the picture is centred in the same target it is drawn
// into.
sf::RenderTarget* renderer_target() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  return renderer != nullptr ? renderer->get_back_buffer() : nullptr;
}

class TextureImage final : public ScreenNoticeImage {
 public:
  explicit TextureImage(std::unique_ptr<sf::Texture> texture) : texture_(std::move(texture)) {}
  sf::Vector2u size() const override { return texture_->getSize(); }
  void draw(const ScreenNoticeSprite& sprite) override {
    sf::RenderTarget* target = renderer_target();
    if (target == nullptr) return;
    sf::Sprite drawn(*texture_);
    // The sprite's origin stays at its top left corner, so x and y must already allow for the
    // scaled size.
    drawn.setPosition(sprite.x, sprite.y);
    drawn.setScale(sprite.scale, sprite.scale);
    drawn.setColor(sf::Color(255, 255, 255, sprite.alpha));
    target->draw(drawn);
  }

 private:
  std::unique_ptr<sf::Texture> texture_;
};

}  // namespace

float ScreenNoticeServices::play_sound(const std::string& path) {
  return AudioManager::instance().play_sound_file_checked(path.c_str());
}

std::unique_ptr<ScreenNoticeImage> ScreenNoticeServices::load_texture(const std::string& path) {
  const std::string resolved = qm::shared::data::resolve_data_path(path);
  std::error_code error;
  // The error code overload keeps a file system failure from throwing; it counts as a missing
  // picture.
  if (resolved.empty() || !std::filesystem::exists(resolved, error) || error) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return nullptr;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return nullptr;
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  texture->setSmooth(true);
  return std::make_unique<TextureImage>(std::move(texture));
}

sf::Vector2u ScreenNoticeServices::target_size() {
  sf::RenderTarget* target = renderer_target();
  if (target == nullptr) return {};
  const sf::Vector2f view = target->getView().getSize();
  // A flipped or empty view has nothing to centre in.
  if (!(view.x >= 1.0f && view.y >= 1.0f)) return {};
  return {static_cast<unsigned>(view.x), static_cast<unsigned>(view.y)};
}

float screen_notice_seconds(float sound_seconds) {
  // Written as a negated test so that NaN takes the default as well. A sound of 0.4 s gives 6 s,
  // one of 1 s is raised to 2 s and one of 20 s is cut to 15 s.
  if (!(sound_seconds > kShortestTimedSound)) return ScreenNotice::kDefaultSeconds;
  return std::clamp(sound_seconds, kShortestSeconds, kLongestSeconds);
}

ScreenNoticeSprite screen_notice_sprite(float elapsed, float display, sf::Vector2u target,
                                        sf::Vector2u texture) {
  // The fades take at most 45% of the display time, so they never overlap. For 6 s they are 1.5 s
  // in and 1 s out: alpha is 0.5 at 0.75 s and again at 5.5 s. Both are divisors, so display must
  // be above zero.
  const float fade_in = std::min(0.25f * display, 1.5f);
  const float fade_out = std::min(0.2f * display, 1.0f);
  float alpha = 1.0f;
  if (elapsed < fade_in) {
    alpha = elapsed / fade_in;
  } else if (elapsed >= display - fade_out) {
    alpha = 1.0f - (elapsed - (display - fade_out)) / fade_out;
  }
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // The zoom outlasts the fade-in by a second, so the picture is still settling when it is fully
  // opaque.
  const float zoom_span = fade_in + 1.0f;
  const float zoom = elapsed < zoom_span ? kStartZoom - (kStartZoom - 1.0f) * elapsed / zoom_span : 1.0f;
  const float wt = static_cast<float>(target.x);
  const float ht = static_cast<float>(target.y);
  const float w = static_cast<float>(std::max(texture.x, 1u));
  const float h = static_cast<float>(std::max(texture.y, 1u));
  ScreenNoticeSprite out;
  // The smaller ratio keeps the whole picture inside the limit without distortion. A 500 x 200
  // picture on a 1000 x 600 view gets min(1.2, 1.8) = 1.2 once settled, which is 600 x 240 with
  // its corner at 200, 180.
  out.scale = std::min(kFill * wt / w, kFill * ht / h) * zoom;
  out.x = (wt - out.scale * w) / 2.0f;
  out.y = (ht - out.scale * h) / 2.0f;
  out.alpha = static_cast<std::uint8_t>(alpha * 255.0f);
  return out;
}

ScreenNotice::ScreenNotice() = default;
ScreenNotice::~ScreenNotice() = default;
ScreenNotice::ScreenNotice(ScreenNotice&&) noexcept = default;
ScreenNotice& ScreenNotice::operator=(ScreenNotice&&) noexcept = default;

// The services pointer is not owned and must outlive its use here; the default object is shared by
// all banners.
ScreenNoticeServices& ScreenNotice::out() {
  static ScreenNoticeServices real;
  return services != nullptr ? *services : real;
}

void ScreenNotice::show(const char* image_path, const char* sound_path) {
  shown = 1;
  // Time runs from here and not from the first draw, so a late first draw shortens what is seen.
  shown_ms = now_ms();
  display_seconds = kDefaultSeconds;
  sound_started = false;
  image_loaded = false;
  image = image_path != nullptr ? image_path : "";
  sound = sound_path != nullptr ? sound_path : "";
  texture.reset();
}

void ScreenNotice::load_image() {
  if (image_loaded) return;
  // Set before the attempt, so a missing picture is not looked for again.
  image_loaded = true;
  if (image.empty()) return;
  if (std::unique_ptr<ScreenNoticeImage> loaded = out().load_texture(image)) texture = std::move(loaded);
}

void ScreenNotice::draw() {
  if (shown == 0) return;
  load_image();
  // This comes before the sound, so a banner whose picture fails to load stays silent.
  if (!texture) {
    shown = 0;
    return;
  }
  if (!sound_started) {
    sound_started = true;
    if (!sound.empty()) {
      const float length = out().play_sound(sound);
      if (length > kShortestTimedSound) display_seconds = screen_notice_seconds(length);
    }
  }
  // Both times are unsigned, so subtracting a later start would wrap to a huge value and end the
  // banner at once.
  const std::uint64_t now = now_ms();
  // A clock behind the start counts as the start itself.
  const float elapsed = now > shown_ms ? static_cast<float>(now - shown_ms) / 1000.0f : 0.0f;
  if (elapsed >= display_seconds) {
    shown = 0;
    return;
  }
  const sf::Vector2u target = out().target_size();
  // Without a usable view this frame is skipped, but the banner stays and its time runs on.
  if (target.x == 0 || target.y == 0) return;
  texture->draw(screen_notice_sprite(elapsed, display_seconds, target, texture->size()));
}
