// The fishing scene's four picture sheets (bobber, water ring, splash, rod),
// read once per process from "sprites/effects/pesca_hr.json" and drawn a
// frame at a time. They are plain images, not archive sprites. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace qm::shared::render {
class SFMLRenderer;
}

namespace fishing {

struct fx_sheet {
  bool valid = false;
  std::shared_ptr<sf::Texture> texture;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t cols = 1;
  std::int32_t count = 0;
  std::int32_t fps = 30;
  std::int32_t pivot_x = 0;
  std::int32_t pivot_y = 0;
  std::int32_t esc = 1;
};

struct fx_set {
  bool attempted = false;
  fx_sheet boya;
  fx_sheet onda;
  fx_sheet salpica;
  fx_sheet cana;
};

// Reads the file on the first call; later calls return the record unchanged.
fx_set& fx();

// A NaN water line draws the whole frame; otherwise rows below it are cut.
void draw_fx_frame(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, const fx_sheet& sheet,
                   int frame, float x, float y, float scale, float brightness, float water_line);
// The frame the sheet shows `age_ms` after its start; nothing once it has run.
void draw_fx_at(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, const fx_sheet& sheet,
                std::uint32_t age_ms, float x, float y, float brightness);
void draw_bobber(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, float x, float y,
                 std::uint32_t now_ms, float brightness, bool animate, float water_line);

// Forgets the record so the next fx() reads the file again (tests).
void reset_fx_for_tests();

}  // namespace fishing
