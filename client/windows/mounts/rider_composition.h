// The picture of a rider seated on a mount, built on off-screen canvases:
// the rider's layers drawn a group at a time, placed at the saddle, bent and
// covered by the mount's mask sprites. The numbers come from rider_geometry.
#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>

#include "client/windows/mounts/rider_geometry.h"

class CGame;
struct MountDef;
struct EquipmentIndices;
struct CEntityRenderState;
namespace sf {
class RenderTarget;
class RenderTexture;
class Shader;
class Texture;
}  // namespace sf
namespace qm::shared::sprite {
class ISprite;
struct SpriteDrawParams;
}  // namespace qm::shared::sprite

namespace qm::mounts {

// ---- canvases

inline constexpr int kMountCanvasCount = 26;
// Canvas roles by number.
inline constexpr int kCanvasTorso = 0;
inline constexpr int kCanvasScratch = 1;
inline constexpr int kCanvasMirror = 2;
inline constexpr int kCanvasWeapon = 3;
inline constexpr int kCanvasShield = 4;
inline constexpr int kCanvasCape = 5;
inline constexpr int kCanvasAttackSeated = 6;
inline constexpr int kCanvasAttackBody = 7;
inline constexpr int kCanvasAttackArms = 8;
inline constexpr int kCanvasAttackTop = 9;
inline constexpr int kCanvasAnchor = 10;
inline constexpr int kCanvasAttackTopPlaced = 11;
inline constexpr int kCanvasAuraBody = 12;
inline constexpr int kCanvasStanding = 13;
inline constexpr int kCanvasTunic = 14;
inline constexpr int kCanvasTunicMirror = 15;
inline constexpr int kCanvasTunicBoots = 16;
inline constexpr int kCanvasResult = 17;
inline constexpr int kCanvasBentLeg = 18;
inline constexpr int kCanvasSeatedTorso = 19;
inline constexpr int kCanvasMaskBody = 20;
inline constexpr int kCanvasMask = 21;
inline constexpr int kCanvasAuraGlow = 22;
inline constexpr int kCanvasStowed = 23;
inline constexpr int kCanvasStowedSeated = 24;
inline constexpr int kCanvasSilhouette = 25;

struct MountCanvases;

// The canvases, made on first use at the renderer's render scale (at least
// 1). Null without a renderer, and for the rest of the run once any canvas
// could not be made.
MountCanvases* mount_canvases(CGame& game);
sf::RenderTexture& mount_canvas(MountCanvases& canvases, int index);
int canvas_scale(const MountCanvases& canvases);
// Tests: the next first use fails as a driver without render textures would.
void fail_next_mount_canvases();

// ---- blend modes (canvases hold premultiplied colour)

const sf::BlendMode& blend_premultiplied_over();
const sf::BlendMode& blend_source_atop();
const sf::BlendMode& blend_destination_out();
const sf::BlendMode& blend_destination_in();
const sf::BlendMode& blend_add_keep_alpha();
const sf::BlendMode& blend_replace();

// ---- layer groups

inline constexpr int kUpperBodyMask = -15874;
inline constexpr int kBareLegsMask = 22;
inline constexpr int kClothedLegsMask = 182;
inline constexpr int kAttackTopMask = 400;
inline constexpr int kCapeMask = 0x200 | 0x2000;

// Clears the canvas and draws the character's layers of `mask` with its feet
// at (70, 94).
void draw_rider_layers(CGame& game, sf::RenderTexture& canvas, const EquipmentIndices& equipment,
                       const CEntityRenderState& state, int mask, bool translucent, bool second,
                       int steps);

// `rect` (logical) of a canvas texture through `transform`; draw_canvas_region
// puts the rect's corner at the origin first, draw_canvas_region_at leaves it
// where it is. Nothing for an empty rect.
void draw_canvas_region(sf::RenderTarget& target, const sf::Texture& texture, int scale,
                        const IntRect& rect, const Affine& transform, const sf::BlendMode& blend,
                        sf::Color colour = sf::Color::White, const sf::Shader* shader = nullptr);
void draw_canvas_region_at(sf::RenderTarget& target, const sf::Texture& texture, int scale,
                           const IntRect& rect, const Affine& transform,
                           const sf::BlendMode& blend, sf::Color colour = sf::Color::White,
                           const sf::Shader* shader = nullptr);

// The frame's rect with its anchor at the mount's feet (160, 230).
FloatBounds mount_frame_bounds(const qm::shared::sprite::ISprite& sprite, int frame);

// The mount body's pixels under the mask sprite's, drawn into `target`.
// False when the mask is absent or its frame is at most 1 x 1 pixel.
bool draw_mount_layer_masked(CGame& game, MountCanvases& canvases, sf::RenderTarget& target,
                             qm::shared::sprite::ISprite* body, qm::shared::sprite::ISprite* mask,
                             int frame, const qm::shared::sprite::SpriteDrawParams& params,
                             const sf::BlendMode& blend);

// ---- the composition

struct RiderComposeInput {
  const MountDef* mount = nullptr;
  int mount_state = kMountWait;
  int mount_frame = 0;
  int direction = 1;  // the mount's, 1..8
  int rider_phase = 0;
  const RiderPoseRow* attack_row = nullptr;  // null outside attack poses
  const EquipmentIndices* equipment = nullptr;
  const CEntityRenderState* state = nullptr;
  bool translucent = false;
  bool second = false;
  bool capturing = false;
  bool aura = false;
  // World drawing while the game master's dump runs (never while capturing):
  // the build leaves its pictures and numbers in the dump folder.
  bool dump = false;
};

struct RiderComposeResult {
  bool composed = false;  // false: no canvases or no mount sprite; nothing drawn
  IntRect rect;           // the picture inside the result canvas
  bool legs_valid = false;
  bool front_mask = false;
};

// Builds the picture into the result canvas (17).
RiderComposeResult compose_rider(CGame& game, const RiderComposeInput& input);

// After compose_rider with the aura flag: the glow of the rider's body over
// the picture, drawn into `target` through `placement` (result canvas
// coordinates to the target's).
void draw_rider_aura(CGame& game, const RiderComposeInput& input, const RiderComposeResult& result,
                     sf::RenderTarget& target, const Affine& placement);

// The sprite of a mount layer (0 body, 1..4 masks) for a state and
// direction, or null.
qm::shared::sprite::ISprite* mount_layer_sprite(CGame& game, const MountDef& mount, int state,
                                                int direction, int layer);

}  // namespace qm::mounts
