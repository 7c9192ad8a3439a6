// The supersampling texture's size rule and its composing onto the target.
#include "client/map3d/render/supersample.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/base/static_reset.h"

namespace map3d {

namespace {

// The pixels per view unit up to which the 3D layer is drawn at twice the
// size: the factor round(2 / s) is 2 up to s = 4/3.
constexpr float kSupersampleWanted = 2.0f;
// A render texture has no depth buffer unless one is asked for, and the 3D layer needs it.
constexpr unsigned kDepthBits = 24;

// A failure stays recorded until the static reset, so a creation that failed is not tried again
// each frame.
struct supersample_state {
  std::unique_ptr<sf::RenderTexture> texture;
  bool failed = false;
  bool force_failure = false;
};

supersample_state& ss() {
  static supersample_state s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { ss() = supersample_state{}; });

}  // namespace

// A 1280 wide target showing a 1280 wide view gives factor 2 and a 2560 wide texture; at 1920 the
// ratio is 1.5, 2 / 1.5 rounds to 1, and the result is null. The texture stays owned here, so the
// pointer lasts only until a call replaces or drops it.
sf::RenderTexture* supersample_target(sf::RenderTarget& target) {
  supersample_state& s = ss();
  const sf::Vector2u size = target.getSize();
  const float view_w = target.getView().getSize().x;
  const float pixels_per_unit = std::max(static_cast<float>(size.x) / (view_w > 1.0f ? view_w : 1.0f), 1.0f);
  const int factor = std::max(static_cast<int>(std::lround(kSupersampleWanted / pixels_per_unit)), 1);
  if (s.failed || factor < 2) return nullptr;
  const sf::Vector2u wanted(static_cast<unsigned>(factor) * size.x, static_cast<unsigned>(factor) * size.y);
  if (s.texture && s.texture->getSize() == wanted) return s.texture.get();
  // Freed first, so the old and new textures never take up memory together.
  s.texture.reset();
  auto made = std::make_unique<sf::RenderTexture>();
  if (s.force_failure || !made->create(wanted.x, wanted.y, sf::ContextSettings(kDepthBits, 0, 0))) {
    s.failed = true;
    return nullptr;
  }
  made->setSmooth(true);
  s.texture = std::move(made);
  return s.texture.get();
}

bool supersample_failed() { return ss().failed; }

// Switching it off does not clear a failure already recorded; the static reset does.
void force_supersample_failure_for_tests(bool on) {
  supersample_state& s = ss();
  s.force_failure = on;
  if (on) s.texture.reset();
}

saved_scissor take_scissor(sf::RenderTarget& target) {
  saved_scissor s;
  if (!target.setActive(true)) return s;
  s.on = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  s.box = {box[0], box[1], box[2], box[3]};
  glDisable(GL_SCISSOR_TEST);
  return s;
}

void restore_scissor(sf::RenderTarget& target, const saved_scissor& scissor) {
  // The scissor belongs to the target's context, which may not be current after drawing into the
  // texture.
  if (!scissor.on || !target.setActive(true)) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(scissor.box[0], scissor.box[1], scissor.box[2], scissor.box[3]);
}

void compose_to_target(sf::RenderTarget& target, sf::RenderTexture& source, const sf::BlendMode& mode) {
  // Must come before the texture is read, as it completes what was drawn into it.
  source.display();
  const sf::View& view = target.getView();
  const sf::Vector2u source_size = source.getSize();
  if (source_size.x == 0 || source_size.y == 0) return;
  sf::Sprite sprite(source.getTexture());
  sprite.setPosition(view.getCenter() - view.getSize() / 2.0f);
  // A view 1280 wide over a texture 2560 wide gives a scale of 0.5.
  sprite.setScale(view.getSize().x / static_cast<float>(source_size.x),
                  view.getSize().y / static_cast<float>(source_size.y));
  sf::RenderStates states(mode);
  target.draw(sprite, states);
}

}  // namespace map3d
