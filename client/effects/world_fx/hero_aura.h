// The hero aura: a particle aura traced on a berserk hero's silhouette, the
// burst that starts it, and the sprite set both are drawn from (the burst
// sheets and the particle atlas of "sprites/effects/hero_fx.vrn", loaded
// once, with the trim boxes of the atlas's flame cells and the
// texture-coordinate grid over its first frame). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/assets/frame_rect.h"
#include "client/effects/world_fx/hero_aura_types.h"

class CGame;
struct CEntityRenderState;

namespace sf {
class RenderTarget;
class Texture;
class VertexArray;
class VertexBuffer;
class RenderStates;
}  // namespace sf

namespace qm::shared::render {
class SFMLRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

namespace qm::shared::effects {

inline constexpr char kHeroFxArchive[] = "sprites/effects/hero_fx.vrn";
inline constexpr int kAtlasFrames = 11;
inline constexpr int kTrimTables = 3;  // atlas frames 0, 1 and 8
inline constexpr int kTrimCells = 64;  // 8 x 8 cells per frame

struct AuraRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AuraRect&) const = default;
};

// The lit part of one flame cell, as fractions of the cell.
struct AuraTrimBox {
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
  bool operator==(const AuraTrimBox&) const = default;
};
using AuraTrimTable = std::array<AuraTrimBox, kTrimCells>;

struct HeroAuraSpriteSet {
  HeroAuraSpriteSet();
  ~HeroAuraSpriteSet();
  HeroAuraSpriteSet(HeroAuraSpriteSet&&) noexcept;
  HeroAuraSpriteSet& operator=(HeroAuraSpriteSet&&) noexcept;

  bool attempted = false;  // the load is tried once per process
  bool loaded = false;     // every step succeeded: users test this first
  std::array<std::unique_ptr<sf::Texture>, 2> burst_texture;
  std::array<std::vector<qm::shared::sprite::FrameRect>, 2> burst_rects;
  std::unique_ptr<sf::Texture> atlas;
  std::int32_t atlas_width = 0, atlas_height = 0;  // pixels of the atlas image
  std::array<qm::shared::sprite::FrameRect, kAtlasFrames> atlas_rects{};
  std::array<AuraTrimTable, kTrimTables> trim{};
  bool trim_on = true;
};

// One archive sprite: its frame rectangles and encoded image bytes.
struct SheetData {
  std::vector<qm::shared::sprite::FrameRect> rects;
  std::vector<std::uint8_t> image;
};

// Decoded RGBA pixels, rows top to bottom.
struct AuraPixels {
  const std::uint8_t* rgba = nullptr;
  std::uint32_t width = 0, height = 0;
};

struct AuraCell {
  float u = 0.0f, v = 0.0f, width = 0.0f, height = 0.0f;  // texture coordinates
};

struct HeroAuraGrid {
  bool computed = false;
  const HeroAuraSpriteSet* set = nullptr;  // null unless every frame was there
  AuraRect frame0, frame3, frame5;
  std::array<AuraCell, 64> cells{};
};

class HeroAura {
 public:
  // The one set; the first call loads it (main thread only). Any failure is
  // logged once and leaves the aura off for the rest of the run.
  static HeroAuraSpriteSet& sprite_set();
  // Tests: forgets the set. With `attempted` the set counts as tried, so it
  // can be filled by hand instead of loaded.
  static void reset_sprite_set(bool attempted = false);

  // The atlas texture; null when the set is not loaded.
  static const sf::Texture* config_block();
  // False when not loaded or `frame` is outside 0..10.
  static bool frame_rect(int frame, AuraRect& out);

  // Sprite `index` of the archive at `path`. Throws std::runtime_error (the
  // message followed by the path), also for an index past the archive's
  // sprite count.
  static SheetData read_sheet(const std::string& path, std::uint64_t index);
  // Fills `table` from the 8 x 8 cells of `frame`; a frame under 8 x 8 pixels
  // or outside the image leaves it unchanged.
  static void trim_cells(const AuraPixels& image, const qm::shared::sprite::FrameRect& frame,
                         AuraTrimTable& table);

  // Computed at the first call only: an 8 x 8 grid over frame 0. A call made
  // before the set was loaded leaves the grid empty for good.
  static const HeroAuraGrid& cache_frame_metrics();
  // Tests: forgets the grid.
  static void reset_frame_metrics();

  // --- silhouettes ---
  // The shape of a frame, built afresh (what the cache keeps).
  static AuraShape build_shape(qm::shared::sprite::ISprite& sprite, int frame);
  // Null for a missing sprite or a frame outside it; cached by sprite and
  // frame, the cache emptied before it grows past 4096 shapes.
  static const AuraShape* shape_for(qm::shared::sprite::ISprite* sprite, int frame);
  static std::size_t shape_cache_size();
  // An outline pixel, picked by the outline's weights; a uniform pixel when
  // the outline is empty. The shape must hold a pixel.
  static AuraPoint pick_outline_point(const AuraShape& shape);

  // --- state ---
  // Aura kind 0..3 of an armour set code.
  static std::uint8_t kind_for_set(int set_code);
  // A cast reported for the player of that name.
  static void note_cast(std::string_view name, int spell);
  // Magic effect 150 at a tile; true when the burst replaced it.
  static bool start_burst(CGame& game, int tile_x, int tile_y);
  // The kind to show; `entry` gets the player's entry (null when none),
  // `waiting` whether a berserk start still waits for its burst.
  static std::uint8_t query(const CEntityRenderState& object, AuraState*& entry, bool& waiting);
  static bool is_active(const CEntityRenderState& object);
  // A player's aura at its draw position; false when the caller is to draw
  // the plain berserk glow.
  static bool draw(CGame& game, const CEntityRenderState& object, int x, int y, int body_sprite,
                   bool draw);
  // The burst's back layer, before the body.
  static void draw_burst_back(CGame& game, const CEntityRenderState& object, int x, int y);
  // Layer 0 back, 1 front.
  static void draw_burst_frame(CGame& game, int kind, std::uint32_t elapsed_ms, int layer, float x,
                               float y);
  // A monster's aura (the boss's); `active` false starts its fade.
  static void draw_monster_aura(CGame& game, std::uint16_t object_id, int x, int y, int sprite,
                                int frame, bool active);
  static std::unordered_map<std::string, AuraState>& states();
  static std::unordered_map<std::uint16_t, AuraState>& monster_states();
  // Start-up: the effect-150 hook and the object pass's aura hooks.
  static void install(CGame& game);
  // Takes the hooks back when `game` installed them; another game's stay.
  static void release(const CGame& game);
  // The burst sheet's rectangle for a layer at that time; -1 once the
  // animation has ended.
  static int burst_rect_index(std::size_t rect_count, std::uint32_t elapsed_ms, int layer);
  // Emitter scale of a monster frame that tall, and its uniform bias.
  static float monster_emitter_scale(int frame_height, float& bias);

  // --- particles ---
  static void step(CGame& game, AuraState& state, int kind, float alpha, bool emit, int x, int y,
                   int sprite, int frame, std::uint32_t now, float emitter_scale, float uniform_bias);
  static void advance(AuraState& state, float dt);
  static void emit(AuraState& state, const AuraKindParams& params, const AuraShape& shape,
                   float amount, float world_x, float world_y, float scale, float bias);
  static void render_particles(CGame& game, AuraState& state, int kind, const AuraShape& shape,
                               int x, int y, std::uint32_t now, float a);
  // An empty array draws nothing; through the shared vertex buffer when
  // that path is on.
  static void draw_batch(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                         const sf::VertexArray& vertices, const sf::RenderStates& states,
                         float anchor_x, float anchor_y);
  // Decided once: QMVRN_AURA_VBO starting with "0" turns it off.
  static bool vertex_buffer_enabled();
  static void clear_particles(AuraState& state);
};

}  // namespace qm::shared::effects
