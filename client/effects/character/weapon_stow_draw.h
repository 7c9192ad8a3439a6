// Drawing the stowed items: the anchor on the body for this frame, the order
// of weapon and shield, each item's card, the dye shader and the canvas pair
// that hides the items behind a body turned toward the camera.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "client/effects/character/weapon_stow.h"

class CGame;
struct CEntityRenderState;
struct StowItem;
struct WeaponStowConfig;
namespace qm::shared::render {
class SFMLRenderer;
}
namespace sf {
class RenderTarget;
class RenderStates;
class Texture;
class Shader;
}  // namespace sf

namespace WeaponStow {

struct StowSlices;

enum class StowPiece : std::uint8_t { kWeapon, kShield };

// One item's place for this frame, worked out once for the character.
struct StowItemPlacement {
  StowPiece piece = StowPiece::kWeapon;
  float out_offset = 0.0f;
  float side_offset = 0.0f;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  float lean = 0.0f;
  float scale = 0.0f;
  float brightness = 1.0f;
  int direction = 0;
  int x = 0;  // the character's draw point
  int y = 0;
};

// Draws one placed item; empty: the real drawing.
using StowItemPainter = std::function<void(const StowItemPlacement&)>;

// The anchor slot's sub-frame (0..31) of a body sheet with `frame_count`
// frames and `hd_frame_count` high-definition frames at `phase`.
int stow_subframe(int frame_count, int hd_frame_count, int frame, float phase);

// The stowed items of `flags` at the draw point; `body_sprite` is the body
// sheet of the character's direction.
void draw_items(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                int body_sprite, int x, int y, int frame, int flags,
                const StowItemPainter& painter = {});
void draw_weapon(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                 const StowItemPlacement& placement);
void draw_shield(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                 const StowItemPlacement& placement);
void draw_item(CGame& game, const WeaponStowConfig& config, int display_id, int item_id,
               int dye1, int dye2, const StowItemPlacement& placement);

// The entries' work under a given settings record (timed as section 5).
void draw_over(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
               int body_sprite, int x, int y, int frame, int flags,
               const StowItemPainter& painter = {});
void draw_behind_body(CGame& game, const WeaponStowConfig& config,
                      const CEntityRenderState& state, int body_sprite, int x, int y, int frame,
                      int flags, const RedrawCharacter& draw_body,
                      const StowItemPainter& painter = {});

// The item's two dye colours (RGB 0..1) and the frame's rows in the texture.
struct StowDye {
  bool on = false;
  std::array<float, 3> colour1{};
  std::array<float, 3> colour2{};
  float gradient = 0.0f;
  float uv_top = 0.0f;
  float uv_bottom = 1.0f;
};
// The dye of palette indices d1 and d2 (0 none) over the frame rows y..y+h.
StowDye stow_dye(const CGame& game, int dye1, int dye2, float y, float h, float texture_height);

// The slices as one triangle list with the texture, dyed when `dye.on` and
// the shader is ready; with a renderer through its 3D-aware draw, placed in
// the 3D view at (depth_x, depth_y) as a sprite drawn there would be.
void paint_slices(sf::RenderTarget& target, const StowSlices& slices, const sf::Texture& texture,
                  const StowDye& dye, const sf::RenderStates& states,
                  qm::shared::render::SFMLRenderer* renderer = nullptr, float depth_x = 0.0f,
                  float depth_y = 0.0f);

enum class DyeShaderState : std::uint8_t { kUntried, kReady, kUnavailable };
DyeShaderState dye_shader_state();
// Compiled on the first dyed item; null unless ready.
sf::Shader* dye_shader();
// The fragment program's source.
const char* dye_shader_source();

// Test seams: the shader compile and the canvas creation fail as on a driver
// without them.
void force_stow_failures(bool shader, bool canvas);
// Whether the canvas pair could not be made (the rest of the process).
bool stow_canvas_unavailable();

}  // namespace WeaponStow
