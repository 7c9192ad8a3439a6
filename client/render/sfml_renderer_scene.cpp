// The renderer's whole-screen operations on the frame drawn so far: program
// passes (death effect, scene lighting), the captured scene and its zoomed
// redraw, and the panes kept across frames for the spectator view.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>

#include "client/render/scene_buffer.h"
#include "client/render/sfml_renderer.h"

namespace qm::shared::render {
namespace {

// Whole-screen redraws cover the logical screen even while a zoom has
// narrowed the back buffer's view.
class LogicalView {
 public:
  // The view is installed for the length of one scope, so a zoom's own view is back in force for
  // later draws.
  LogicalView(sf::RenderTexture& target, int width, int height)
      : target_(target), saved_(target.getView()) {
    target_.setView(sf::View(
        sf::FloatRect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height))));
  }
  ~LogicalView() { target_.setView(saved_); }
  LogicalView(const LogicalView&) = delete;
  LogicalView& operator=(const LogicalView&) = delete;

 private:
  sf::RenderTexture& target_;
  // Held by value: getView returns a reference to the target's live view, which would change with
  // setView.
  sf::View saved_;
};

}  // namespace

sf::Shader* SFMLRenderer::get_colorize_program() { return program(Program::colorize); }

// Two passes: the back buffer is drawn through the shader into the scratch texture, then copied
// back, because a texture cannot be read while it is being drawn into. False means the shader was
// not run, though queued sprites have been flushed.
bool SFMLRenderer::apply_fullscreen_program(sf::Shader* shader) {
  sprite_batch_.flush();
  if (!ready_ || !buffer_ok_ || shader == nullptr) return false;
  if (!ensure_scratch_texture()) return false;
  // Buffer pixels, not logical units: an 800x600 logical screen at render scale 2 gives 1600x1200.
  const int w = logical_width_ * render_scale_;
  const int h = logical_height_ * render_scale_;
  // Finishes pending drawing so that getTexture shows the current frame.
  back_buffer_->display();
  sf::Sprite frame(back_buffer_->getTexture(), sf::IntRect(0, 0, w, h));
  sf::RenderStates through(sf::BlendNone);
  through.shader = shader;
  scratch_->setView(scratch_->getDefaultView());
  scratch_->draw(frame, through);
  scratch_->display();

  sf::Sprite result(scratch_->getTexture(), sf::IntRect(0, 0, w, h));
  // Back from pixels to logical units: at scale 2 the 1600 pixel sprite is halved to 800 units.
  const float inv = 1.f / static_cast<float>(render_scale_);
  result.setScale(inv, inv);
  LogicalView view(*back_buffer_, logical_width_, logical_height_);
  back_buffer_->draw(result, sf::RenderStates(sf::BlendNone));
  return true;
}

void SFMLRenderer::apply_death_effect(float strength, float saturation, float brightness,
                                      float blur) {
  sf::Shader* death = program(Program::death_post);
  // The negated test also skips the effect when strength is NaN.
  if (death == nullptr || !(strength > 0.f)) return;
  const DeathUniforms u =
      death_uniforms(strength, saturation, brightness, blur, logical_width_, logical_height_);
  death->setUniform("saturation", u.saturation);
  death->setUniform("brightness", u.brightness);
  death->setUniform("blurStep", sf::Glsl::Vec2(u.blur_step_x, u.blur_step_y));
  flush_hd_text();  // text is blurred with the scene
  (void)apply_fullscreen_program(death);
}

void SFMLRenderer::capture_scene() {
  sprite_batch_.flush();
  if (!ready_ || !buffer_ok_) return;
  flush_hd_text();
  const sf::Vector2u size = back_buffer_->getSize();
  if (!scene_.scene) scene_.scene = std::make_unique<sf::RenderTexture>();
  // Reallocated only on the first capture, after a failed one or on a changed buffer size. A
  // failed create leaves scene_created false, and draw_scene_zoomed then draws nothing.
  if (!scene_.scene_created || scene_.scene->getSize() != size) {
    scene_.scene_created = scene_.scene->create(size.x, size.y);
    if (scene_.scene_created) scene_.scene->setSmooth(true);
  }
  if (scene_.scene_created) {
    back_buffer_->display();
    sf::Sprite frame(back_buffer_->getTexture());
    scene_.scene->setView(scene_.scene->getDefaultView());
    scene_.scene->draw(frame, sf::RenderStates(sf::BlendNone));
    scene_.scene->display();
  }
  (void)back_buffer_->setActive(true);
}

// The logical point (x, y) of the capture lands in the middle of the screen. With a width of 800,
// x = 200 and scale 2, captured columns 0 to 400 fill the screen. Needs an earlier capture_scene.
void SFMLRenderer::draw_scene_zoomed(float scale, float x, float y, float alpha) {
  sprite_batch_.flush();
  if (!scene_.scene_created || !(alpha > 0.f) || !buffer_ok_) return;
  // Without the cap, an alpha above 1 would not fit the byte; 0.5 gives 127.
  const float a = std::min(alpha, 1.f);
  const auto alpha_byte = static_cast<std::uint8_t>(a * 255.f);
  // HD text fades out with the scene below it.
  erase_hd_rect({0, 0, logical_width_, logical_height_}, alpha_byte);
  const float s = static_cast<float>(render_scale_);
  sf::Sprite scene(scene_.scene->getTexture());
  scene.setOrigin(x * s, y * s);
  scene.setPosition(static_cast<float>(logical_width_) / 2.f,
                    static_cast<float>(logical_height_) / 2.f);
  // The capture holds s pixels per logical unit, so s is divided out: scale 2 at render scale 2
  // draws the sprite at 1.
  scene.setScale(scale / s, scale / s);
  scene.setColor(sf::Color(255, 255, 255, alpha_byte));
  LogicalView view(*back_buffer_, logical_width_, logical_height_);
  back_buffer_->draw(scene, sf::RenderStates(sf::BlendAlpha));
}

void SFMLRenderer::keep_region(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) {
  sprite_batch_.flush();
  if (!ready_ || !buffer_ok_ || width <= 0 || height <= 0) return;
  const sf::Vector2u size = back_buffer_->getSize();
  if (size.x == 0 || size.y == 0) return;
  sf::RenderTexture* kept = kept_regions_texture(true);
  // A changed buffer size drops all kept panes: the new texture starts opaque black.
  if (kept->getSize() != size) {
    if (!kept->create(size.x, size.y)) {
      (void)back_buffer_->setActive(true);
      return;
    }
    kept->clear(sf::Color(0, 0, 0, 255));
    kept->display();
  }
  (void)back_buffer_->setActive(true);
  // HD text has to be in the back buffer before display, or the pane would be kept without it.
  flush_hd_text();
  back_buffer_->display();
  const int s = render_scale_;
  // Source and destination are the same pixels: x 10 and width 100 at scale 2 copy columns 20 to
  // 219 to column 20.
  sf::Sprite region(back_buffer_->getTexture(), sf::IntRect(x * s, y * s, width * s, height * s));
  region.setPosition(static_cast<float>(x * s), static_cast<float>(y * s));
  kept->setView(kept->getDefaultView());
  kept->draw(region, sf::RenderStates(sf::BlendNone));
  kept->display();
  (void)back_buffer_->setActive(true);
}

void SFMLRenderer::draw_kept_regions() {
  sprite_batch_.flush();
  if (!ready_ || !buffer_ok_) return;
  sf::RenderTexture* kept = kept_regions_texture(false);
  if (kept == nullptr || kept->getSize() != back_buffer_->getSize()) return;
  sf::Sprite all(kept->getTexture());
  const float inv = 1.f / static_cast<float>(render_scale_);
  all.setScale(inv, inv);
  LogicalView view(*back_buffer_, logical_width_, logical_height_);
  // Replaces the whole screen, so the parts never kept come out black.
  back_buffer_->draw(all, sf::RenderStates(sf::BlendNone));
}

void SFMLRenderer::clear_kept_regions() {
  sprite_batch_.flush();
  sf::RenderTexture* kept = kept_regions_texture(false);
  if (kept == nullptr || kept->getSize().x == 0) return;
  kept->clear(sf::Color(0, 0, 0, 255));
  kept->display();
  // Clearing made the kept texture the current target, so the back buffer is made current again.
  if (buffer_ok_) (void)back_buffer_->setActive(true);
}

}  // namespace qm::shared::render
