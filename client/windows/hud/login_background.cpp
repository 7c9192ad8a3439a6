/*
 * Loads the front-end background picture at most once, turns it into a texture when first drawn,
 * and paints the bottom bar and version line over the same logical screen. The load outcome,
 * success or failure, sits in one process-wide state that the ready check and the draw call share.
 * Decoding needs no graphics context, so readiness can be asked early, while the texture waits for
 * a draw with a render target. The bar and the version line do not depend on the picture.
 */
#include "client/windows/hud/login_background.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/update_check.h"
#include "client/windows/hud/login_scene.h"

namespace {

struct Background {
  bool looked = false;
  std::unique_ptr<sf::Image> image;      // decoded once; the texture needs a context
  std::unique_ptr<sf::Texture> texture;  // made at the first draw
  // Remembers a failed upload, so later draws do not try the same image again.
  bool texture_failed = false;
};

// Never freed: a texture released after the GL context is gone would touch a
// dead context at process exit.
Background& background() {
  static Background* state = new Background;
  return *state;
}

// Fills the shared state from the data file. A missing or empty file leaves the image null without
// a log line; one that cannot be decoded is logged as a warning.
void look_once() {
  Background& bg = background();
  if (bg.looked) return;
  // Set before the read, so that a failure also counts as looked and the file is not read again on
  // each call.
  bg.looked = true;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(kLoginBackgroundPath, bytes) || bytes.empty()) return;
  auto image = std::make_unique<sf::Image>();
  if (!image->loadFromMemory(bytes.data(), bytes.size())) {
    std::string line = "Login background not decodable: ";
    line.append(kLoginBackgroundPath);
    qm::logger::write(0, qm::logger::warn, line);
    return;
  }
  bg.image = std::move(image);
}

}  // namespace

bool login_background_ready() {
  look_once();
  return background().image != nullptr;
}

bool draw_login_background(qm::shared::render::IRenderer* renderer) {
  if (!login_background_ready() || renderer == nullptr) return false;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  // With an SFML implementation its current target is used, which may differ from the back buffer;
  // the back buffer serves only when there is none.
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : renderer->get_back_buffer();
  if (target == nullptr) return false;
  Background& bg = background();
  if (!bg.texture && !bg.texture_failed) {
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromImage(*bg.image)) {
      texture->setSmooth(true);
      bg.texture = std::move(texture);
    } else {
      bg.texture_failed = true;
    }
  }
  if (!bg.texture) return false;
  const sf::Vector2u size = bg.texture->getSize();
  if (size.x == 0 || size.y == 0) return false;
  const auto& screen = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(screen.logical_width);
  const float h = static_cast<float>(screen.logical_height);
  // The larger ratio covers the screen and lets the other axis overflow. A 1600x900 picture on an
  // 800x600 screen has ratios 0.5 and 0.667, so it is drawn about 1067 wide and starts near x =
  // -133, cropped equally on both sides.
  const float s = std::max(w / static_cast<float>(size.x), h / static_cast<float>(size.y));
  sf::Sprite sprite(*bg.texture);
  sprite.setScale(s, s);
  sprite.setPosition((w - s * static_cast<float>(size.x)) / 2.0f,
                     (h - s * static_cast<float>(size.y)) / 2.0f);
  target->draw(sprite);
  return true;
}

void draw_login_bottom_bar(qm::shared::render::IRenderer* renderer) {
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const qm::shared::render::RgbaColor body{10, 9, 8, 220};
  const qm::shared::render::RgbaColor edge{115, 97, 62, 242};
  renderer->fill_rect(0, screen.logical_height - 30, screen.logical_width, 30, &body);
  // Drawn after the body, because it overlays the bar's top row.
  renderer->fill_rect(0, screen.logical_height - 30, screen.logical_width, 1, &edge);
}

void draw_version_banner(bool hovered) {
  namespace fe = qm::client::frontend;
  fe::start_update_check(0);
  const std::string installed = fe::installed_client_version();
  std::string line;
  if (!installed.empty()) {
    // Drops a leading 'v', so "v1.2" and "1.2" both read "Version 1.2". The index is valid because
    // the empty case is handled below.
    line = "Version " + (installed[0] == 'v' ? installed.substr(1) : installed);
  } else {
    line = fe::update_check_done() ? "Version unknown" : "Checking version...";
  }
  const cc::rectangle r = version_text_rect();
  qm::shared::text::TextStyle style;
  style.color = hovered ? qm::shared::render::RgbaColor{236, 214, 160, 255}
                        : qm::shared::render::RgbaColor{160, 150, 132, 255};
  style.size = 11;
  qm::shared::text::draw_text_in_rect(-4, r.x, r.y, r.w, r.h, line.c_str(), &style, 4);
}

// Assigning a fresh state also destroys the kept texture and clears both flags, so the next call
// reads the file again.
void reset_login_background() { background() = Background{}; }
