// What the renderer offers sprite drawing around each draw: placement in the
// 3D map view with a depth, the depth test, the silhouette list and the
// notice after every sprite draw.
#pragma once

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <vector>

#include "client/render/silhouettes.h"
#include "client/render/view_projection.h"

namespace sf {
class Drawable;
class RenderTarget;
}  // namespace sf

namespace qm::shared::render {

class SFMLRenderer;

// Places (x, y) in the 3D view: puts the view's map in front of the states'
// transform and gives its depth (0..1, -1 none). A map that only moves the
// draw is snapped to whole pixels; non_affine tells when it does more. False
// (depth -1) when the view is off or the target is not the back buffer.
// Ground-aligned draws (decals) follow the local slope of the ground, without
// the anchor, ramp and offset options.
bool try_draw_hd(SFMLRenderer& renderer, sf::RenderTarget& target, float x, float y,
                 sf::RenderStates& states, float& depth, bool ground_aligned, bool& non_affine);

// Where a cast shadow lies on the 3D view's ground: the map of the shadow
// quad's local points (origin at the frame's bottom-left corner, placed at
// (bx, by) by the flat draw) to view points, and the ground point it stands
// on, (x, y) or the anchor while the view holds one. Leaning with the view's
// turn, it looks from the camera as the flat shadow does on the flat map.
struct ViewShadow {
  sf::Transform transform;
  float base_x = 0.0f;
  float base_y = 0.0f;
};
ViewShadow view_shadow(float x, float y, float bx, float by);

// The whole-pixel form of a map that moves a draw at (x, y) by about a
// translation, or the map itself when it does more; non_affine tells which.
ViewProjection snap_translation(const ViewProjection& map, float x, float y, bool& non_affine);

// Every fragment of the following draws gets `depth` and is tested
// less-or-equal against the depth buffer without writing it. Nothing for a
// negative depth; false when the depth test could not be switched on.
bool enable_depth(SFMLRenderer& renderer, float depth);
void disable_depth(float depth);

// Anchor at (x, y), test against the depth and draw; a plain draw when the
// view does not apply.
void draw_vertex_array_hd(SFMLRenderer& renderer, sf::RenderTarget& target,
                          const sf::Drawable& drawable, const sf::RenderStates& states, float x,
                          float y);

// Whether this frame records silhouettes, and the list they go to.
bool collects_depth_sprites(const SFMLRenderer& renderer);
std::vector<DepthSpriteEntry>& depth_sprite_list(SFMLRenderer& renderer);
void record_silhouette(SFMLRenderer& renderer, const sf::Sprite& sprite,
                       const sf::Transform& transform, float depth);

// Called after every sprite draw; mirrors back-buffer draws into a scaled
// copy when the renderer keeps one (it keeps none yet).
void after_sprite_draw(SFMLRenderer& renderer, sf::RenderTarget& target, const sf::Sprite& quad,
                       const sf::RenderStates& states);

}  // namespace qm::shared::render
