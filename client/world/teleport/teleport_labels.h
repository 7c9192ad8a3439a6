// The glow under teleport areas, the sparks rising through it and the name
// plates above them, with the fades both share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/BlendMode.hpp>

class CGame;
namespace sf {
class Texture;
class VertexArray;
class Drawable;
class RenderTarget;
class RenderStates;
}  // namespace sf
namespace qm::shared::render {
class SFMLRenderer;
}

namespace qm::client::teleport_labels {

struct TeleportArea;

// Camera-relative screen box of an area or a plate.
struct LabelBox {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  float extent = 0.0f;
  std::int32_t fade_key = 0;
};

struct FadeState {
  float alpha = 0.0f;
  double last_touched = 0.0;
};

// The textures the overlay draws with.
class OverlayTextures {
 public:
  virtual ~OverlayTextures() = default;
  // Null while the texture cannot be made.
  virtual const sf::Texture* glow(int index) = 0;
  virtual const sf::Texture* sparkle() = 0;
  // Null without a usable font; `width`/`height` get the plate's pixel size.
  virtual const sf::Texture* plate(const std::string& text, unsigned& width,
                                   unsigned& height) = 0;
};

// Where the overlay goes: the renderer's current target in the game.
class OverlayCanvas : public OverlayTextures {
 public:
  // Straight onto the target.
  virtual void draw(const sf::Drawable& drawable, const sf::RenderStates& states) = 0;
  // Placed at the anchor, with glow_blend (see draw_anchored).
  virtual void draw_anchored(const sf::Drawable& drawable, float anchor_x, float anchor_y,
                             const sf::Texture* texture) = 0;
};

// The renderer's target with the textures of this file.
class TargetCanvas final : public OverlayCanvas {
 public:
  TargetCanvas(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target)
      : renderer_(renderer), target_(target) {}
  const sf::Texture* glow(int index) override;
  const sf::Texture* sparkle() override;
  const sf::Texture* plate(const std::string& text, unsigned& width, unsigned& height) override;
  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override;
  void draw_anchored(const sf::Drawable& drawable, float anchor_x, float anchor_y,
                     const sf::Texture* texture) override;

 private:
  qm::shared::render::SFMLRenderer& renderer_;
  sf::RenderTarget& target_;
};

void draw_overlay(CGame* game);
void draw_ground_glows(CGame* game);
// The overlay pass after its renderer checks; the HD draw state comes back
// unchanged however it ends.
void draw_overlay_on(CGame& game, OverlayCanvas& canvas);
// The part of the overlay pass that follows find_areas: fades, glows, sparks
// and plates of the areas and labels found.
void draw_found_areas(CGame& game, OverlayCanvas& canvas);
// The ground-glow decals of the areas found (3D view).
void push_found_glows(CGame& game, OverlayTextures& textures);

// Shared by every glow of a frame.
float glow_pulse(double seconds);
// Relative to the camera (x, y).
LabelBox area_box(const TeleportArea& area, std::int32_t camera_x, std::int32_t camera_y);
bool box_visible(const LabelBox& box);
float fade(std::int32_t key, bool touch);
void tick_fades(CGame& game);
// Number of fade states held (tests).
std::size_t fade_count();
const sf::Texture* glow_texture(int index);
// RGBA rows of a 64 x 64 glow texture (index 0 ground, 1 standing).
std::vector<std::uint8_t> glow_pixels(int index);
inline constexpr int kGlowTextureSize = 64;
inline constexpr int kSparkBudget = 900;
void build_sparkles(sf::VertexArray& vertices, const LabelBox& box, double seconds, int& budget,
                    float fade);
// Draws with glow_blend (and the texture when given) placed at the anchor in
// the 3D view; the anchored-draw fields come back however the draw ends.
void draw_anchored(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                   const sf::Drawable& drawable, float anchor_x, float anchor_y,
                   const sf::Texture* texture);
// colour = source * source alpha + destination; alpha = destination alpha.
extern const sf::BlendMode glow_blend;
void draw_name_plates(CGame& game, OverlayCanvas& canvas);

// Render back-end services of the labels.
const sf::Texture* plate_texture(const std::string& text);
const sf::Texture* sparkle_texture();
// Flat view: relative to the plate pass's camera, raised by `height`; 3D
// view: the perspective projection, false when too near the eye.
bool project_point(float world_x, float world_y, float height, float& out_x, float& out_y);

}  // namespace qm::client::teleport_labels
