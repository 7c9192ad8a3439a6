// The type-100 boss's second phase: when its health falls to half it takes a
// pose, grows while the screen shakes harder, then a red flash and a banner
// announce it; afterwards it stays larger, wrapped in a dark and red double
// with glowing eyes. Pure decoration from the per-object HP percent.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

class CGame;
struct CEntityRenderState;

namespace sf {
class Texture;
}

namespace qm::shared::sprite {
class ISprite;
struct SpriteDrawParams;
}

namespace qm::client::demon_phase {

inline constexpr int kDemonType = 100;
inline constexpr int kPoseSpriteBase = 22055;
inline constexpr int kPoseFrame = 3;
inline constexpr std::uint32_t kTransformMs = 2600;
inline constexpr std::uint32_t kFlashMs = 312;
inline constexpr std::uint32_t kBannerMs = 4750;
inline constexpr std::uint32_t kRecordLifeMs = 5000;
inline constexpr int kBannerHeight = 139;
inline constexpr char kBannerTitle[] = "THE SHADOW REACHES YOU";
inline constexpr char kBannerLine[] = "Black Demon enters its second phase";

struct DemonPhaseRecord {
  std::int32_t last_hp = -1;  // -1: not seen yet
  bool below_half = false;
  std::uint32_t transform_start = 0;  // 0: not transforming
  float progress = 0.0f;              // 0..1
  float impact = 0.0f;                // the shake pulse after the transformation
  std::uint32_t last_update = 0;      // 0: never
  std::uint32_t last_touch = 0;
};

// By object id; a record goes 5 s after its demon was last drawn.
std::unordered_map<std::uint16_t, DemonPhaseRecord>& demon_phase_records();

// Screen-wide stamps on the common clock (0: none).
struct DemonPhaseScreen {
  std::uint32_t banner_start = 0;
  std::uint32_t flash_start = 0;
  std::uint32_t last_purge = 0;
};
DemonPhaseScreen& demon_phase_screen();

// What the drawing of one object sees: progress and draw scale.
struct SpawnScale {
  float progress = 0.0f;
  float scale = 1.0f;
};
const SpawnScale& published_spawn_scale();

// Forgets every record, stamp and the eye glow lookup (tests, new sessions).
void reset_demon_phase();

// The HP percent that drives the phase: the server's byte clamped to 0..100,
// 100 when the object has none.
int demon_hp_percent(const CGame& game, std::uint16_t object_id);

// Moves the record on to `now`; may start the banner, the flash and shakes.
void update_demon_phase(CGame& game, const CEntityRenderState& object, DemonPhaseRecord& record,
                        std::uint32_t now);

// Around the drawing of one object: `active` tells end_spawn_scale whether
// begin_spawn_scale published anything.
void begin_spawn_scale(bool& active, CGame& game, const CEntityRenderState& object);
void end_spawn_scale(bool active);
// While set, begin_spawn_scale publishes nothing: the world pass can be timed
// without the phase.
void set_spawn_scale_bypassed(bool bypassed);

// Grows a draw about the frame's pivot by the published scale; nothing at 1.
void apply_spawn_scale_to_rect(int& x, int& y, qm::shared::sprite::ISprite& sprite, int frame,
                               qm::shared::sprite::SpriteDrawParams& params);

// The camera jitter a float shake level asks for (0: none).
int shake_jitter_for_level(float level);

// 139 while the banner shows, else 0.
int demon_phase_banner_height();

// Source alpha, destination one, added.
sf::BlendMode additive_alpha_blend();

// Two triangles of a square `half` about (cx, cy), mapped onto `source`.
void append_glow_quad(std::vector<sf::Vertex>& out, float cx, float cy, float half,
                      sf::Color colour, const sf::IntRect& source);

struct EyeGlowImage {
  const sf::Texture* texture = nullptr;
  sf::IntRect rect;
};
// Block 5 of the hero aura sheet, looked up once; null texture when absent.
const EyeGlowImage& demon_eye_glow_image();
// Where the aura sheet's texture comes from; the lookup above asks it once.
void set_hero_aura_texture_source(std::function<const sf::Texture*()> source);

// The eye quads for a demon at (x, y) facing `direction`, drawn with the
// frame of `frame_height` and `pivot_y`; empty when no eyes show.
std::vector<sf::Vertex> demon_eye_glow_vertices(int direction, int x, int y, int frame_height,
                                                int pivot_y, float progress, float scale,
                                                std::uint32_t now, const sf::IntRect& source);

}  // namespace qm::client::demon_phase
