// The glow under teleport areas, the sparks rising through it and the name
// plates above them, with the fades both share.
#pragma once

#include <cstdint>
#include <string>

#include <SFML/Graphics/BlendMode.hpp>

class CGame;
namespace sf {
class Texture;
class VertexArray;
class Drawable;
class RenderTarget;
}  // namespace sf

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

void draw_overlay(CGame* game);
void draw_ground_glows(CGame* game);
LabelBox area_box(const TeleportArea& area);
bool box_visible(const LabelBox& box);
float fade(std::int32_t key, bool touch);
void tick_fades(CGame& game);
const sf::Texture* glow_texture(int index);
void build_sparkles(sf::VertexArray& vertices, const LabelBox& box, double seconds, int& budget,
                    float fade);
// colour = source * source alpha + destination; alpha = destination alpha.
extern const sf::BlendMode glow_blend;
void draw_name_plates(CGame& game);

// Render back-end services of the labels.
const sf::Texture* plate_texture(const std::string& text);
const sf::Texture* sparkle_texture();
bool project_point(float world_x, float world_y, float height, float& out_x, float& out_y);

}  // namespace qm::client::teleport_labels
