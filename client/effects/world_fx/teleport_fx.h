// A character stepping onto a portal tile dissolves through a shader while a
// particle burst plays around it, and the local player forms again the same
// way on the map it arrives on. One entry per character, kept per frame
// from the portal tiles the map portals report.
#pragma once

#include <cstdint>

#include "client/effects/shaders/character_shader_fx.h"

class CGame;
struct CEntityRenderState;
namespace sf {
class Shader;
}
namespace qm::shared::render {
class SFMLRenderer;
}

namespace qm::client::teleport_fx {

inline constexpr std::uint32_t kProgressMs = 1400;
inline constexpr std::uint32_t kDepartureMs = 4900;
inline constexpr std::uint32_t kArrivalMs = 1400;
// A map change later than this after the departure is not this portal's.
inline constexpr std::uint32_t kArrivalWindowMs = 20000;
inline constexpr int kCanvasWidth = 220;
inline constexpr int kCanvasHeight = 200;
inline constexpr int kFeetX = 110;
inline constexpr int kFeetY = 165;
inline constexpr float kFootHeight = 90.0f;
inline constexpr float kRiderHeight = 125.0f;

struct TeleportFxEntry {
  int kind = 0;
  std::uint32_t start = 0;
  bool arriving = false;
  int tile_x = 0;
  int tile_y = 0;
  bool drawn = false;
};

// Once a frame, before the world pass.
void new_frame(CGame& game);
// A portal tile of `kind` at (x, y), seen at `now` with the local player's id.
void on_portal_tile(CGame& game, std::uint32_t now, std::uint16_t player_id, int kind, int x,
                    int y);
// True when a player character stands there; `id` is written either way.
bool object_on_tile(CGame& game, int x, int y, std::uint16_t& id);
TeleportFxEntry* find_entry(std::uint16_t object_id);
float progress(const TeleportFxEntry& entry, std::uint32_t now);
// True while the local player is leaving through a portal.
bool local_player_busy(const CGame& game);
int shader_mode_for(int kind);

// True when the character was handled (drawn through the shader or hidden).
bool draw_character(CGame& game, const CEntityRenderState& state, int x, int y, bool suppress,
                    const CharacterBodyDraw& layers, const CharacterShadowDraw& extra_layer);
// The burst and the screen flash, after the character.
void draw_particles(CGame& game, const CEntityRenderState& state, int x, int y);
bool rider_effect_active(CGame& game, const CEntityRenderState& state);
// The shader set up for a rider picture (sizes and anchor in texels), or null.
sf::Shader* apply_to_rider_canvas(std::uint16_t object_id, float width, float height,
                                  float anchor_x, float anchor_y, int scale);

struct TeleportFxResources;
// Null while unavailable (no shaders, no glow texture, no canvas).
TeleportFxResources* resources(qm::shared::render::SFMLRenderer* renderer);
void set_uniforms(TeleportFxResources& res, const TeleportFxEntry& entry, std::uint32_t now,
                  float size_x, float size_y, float anchor_x, float anchor_y, float px,
                  float height);

}  // namespace qm::client::teleport_fx
