/*
 * Moves a looping background video to the caller's time and draws its current frame as one
 * centred, evenly scaled sprite on the logical screen.
 */
#include "client/ui/frontend/front_end_video.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>

#include "client/media/video_player.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"

namespace qm::client::frontend {

void draw_background_video(VideoPlayer& video, std::uint32_t elapsed_ms, bool cover) {
  video.update(elapsed_ms);
  const sf::Texture* frame = video.frame_texture();
  const int vw = video.frame_width();
  const int vh = video.frame_height();
  // The update above runs first, so the video keeps time even when nothing is drawn; a zero size
  // would also divide by zero below.
  if (frame == nullptr || vw <= 0 || vh <= 0) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : renderer->get_back_buffer();
  if (target == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(screen.logical_width);
  const float h = static_cast<float>(screen.logical_height);
  const float sx = w / static_cast<float>(vw);
  const float sy = h / static_cast<float>(vh);
  // On an 800 x 600 screen a 1280 x 720 video gives 0.625 and 0.833: fitting leaves 75 empty rows
  // above and below, while covering cuts about 133 columns from each side.
  const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
  sf::Sprite sprite(*frame);
  sprite.setScale(s, s);
  sprite.setPosition((w - s * static_cast<float>(vw)) / 2.0f, (h - s * static_cast<float>(vh)) / 2.0f);
  target->draw(sprite);
}

}  // namespace qm::client::frontend
