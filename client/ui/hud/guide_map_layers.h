// The marks every guide-map view draws over its image, the invasion-marker
// smoothing and the label naming what lies under the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/hud/guide_map_state.h"
#include "client/windows/tutorial/navi_state.h"

class CGame;
class SpriteTable;
struct NpcMarker;

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

namespace qm::hud {

enum class GuideView { kFull, kScaled, kZoomed, kMinimap };

// Tile to screen; false when the view cannot place the tile.
using TileMapping = std::function<bool(int tx, int ty, int& sx, int& sy)>;
// 0 not drawn, 1 inside, 2 outside and pulled to the edge.
using PointMapper = std::function<int(float tx, float ty, float& sx, float& sy)>;

// Everything a layer reads; built by the window each frame.
struct GuideLayerContext {
  qm::shared::render::IRenderer* renderer = nullptr;
  CGame* game = nullptr;  // NPC sprite types and invasion markers; may be null
  const SpriteTable* sprites = nullptr;
  const SpriteTable* effect_sprites = nullptr;
  GuideView view = GuideView::kFull;
  int x = 0;
  int y = 0;
  int view_w = 128;
  int view_h = 128;
  int map_w = 0;
  int map_h = 0;
  TileMapping map;
  PointMapper point_mapper;
  std::uint32_t clock = 0;        // game clock
  std::int64_t common_clock = 0;  // qm::shared::get_time_ms
  std::string map_key;
  int player_x = 0;
  int player_y = 0;
  std::string player_name;
  bool npc_icons_on = false;
  const std::vector<NpcMarker>* npcs = nullptr;
  // The tutorial guide's marks for the current step, each with its label.
  const qm::client::navi::GuideMapMark* tutorial_marks = nullptr;
  int tutorial_mark_count = 0;
  GuideMapState* game_state = nullptr;
  const GuideScreenState* screen_state = nullptr;
};

using Colour = qm::shared::render::RgbaColor;

qm::shared::sprite::ISprite& sprite_or_null(const SpriteTable& table, std::uint64_t key);
bool same_text_nocase(const std::string& a, const std::string& b);
void draw_dot(qm::shared::render::IRenderer* renderer, int cx, int cy, int r, const Colour& colour);

void draw_npc_icons(const GuideLayerContext& c);
void draw_quest_marks(const GuideLayerContext& c, bool skip_quest_officers);
void draw_tutorial_targets(const GuideLayerContext& c);
void draw_gods_eye_marks(const GuideLayerContext& c);
void draw_player_mark(const GuideLayerContext& c);
void draw_party_dots(const GuideLayerContext& c);
void draw_ctf_flags(const GuideLayerContext& c);
void draw_map_mark(const GuideLayerContext& c);
void draw_world_boss(const GuideLayerContext& c);
void draw_invasion_markers(const GuideLayerContext& c);
void draw_map_pings(const GuideLayerContext& c);
// Ends the recall pick when the player left its tile, then draws the points.
void draw_recall_points(const GuideLayerContext& c);
void draw_invasion_highlight(qm::shared::render::IRenderer* renderer, int x, int y,
                             std::uint32_t clock);

// Point mappers over a view's tile mapping: linear between a tile and the
// next. The zoomed one pulls points off the square 9 pixels inside its edge.
PointMapper interpolating_mapper(TileMapping map);
PointMapper zoomed_mapper(TileMapping map, int x, int y);

// The recall points of a town key; null for other maps.
const std::pair<int, int>* recall_points(const std::string& map_key);
inline constexpr int kRecallPointCount = 5;

// Smooths invasion markers between marker lists (process-wide).
struct InvasionTrack {
  std::uint8_t kind = 0;
  std::uint8_t flags = 0;
  float from_x = 0.0f;
  float from_y = 0.0f;
  std::int32_t to_x = 0;
  std::int32_t to_y = 0;
  std::int32_t direction = 5;

  // Rebuilds the tracks when `serial` names another list than the last.
  static void update(std::uint32_t now, std::uint32_t serial,
                     const std::vector<InvasionMarker>& markers);
  static std::vector<InvasionTrack>& tracks();
  static std::uint32_t start_ms();
  static float progress(std::uint32_t now);
  static void reset();  // tests and leaving the world
};

// What the hover label reads; the tile and party-dot rules are the view's.
struct HoverLabelInput {
  int mouse_x = 0;
  int mouse_y = 0;
  int tile_x = 0;
  int tile_y = 0;
  int quest_radius = 4;
  int map_index = -1;
  const std::vector<NpcMarker>* npcs = nullptr;
  const GuideScreenState* screen_state = nullptr;
  TileMapping party_dot;  // a party member's tile to its dot
};

std::string hover_label_text(const HoverLabelInput& in);
// Draws the label at (mouse x - 10, mouse y - 13).
void draw_hover_label(const HoverLabelInput& in);

}  // namespace qm::hud
