// The portal tiles of one map, their grouping into portals, the gate's and
// the preview's single portals, and the drawing of all of them each frame.
#include "client/effects/world_fx/portal_fx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/map3d.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace qm::client::portal_fx {
namespace {

namespace render = qm::shared::render;

constexpr int kSlots = 32;
constexpr int kTile = 32;
constexpr int kBaseSprite = 260;
constexpr int kFrames = 48;
constexpr std::uint32_t kFrameMs = 50;
// Portals this far past an edge may still reach into the screen.
constexpr float kScreenMargin = 300.0f;
constexpr float kLightVerticalScale = 0.6f;
constexpr float kHaloStrength = 0.25f;

using Tile = std::pair<int, int>;

struct PortalState {
  std::string map_name;
  std::map<Tile, int> tiles;
  std::vector<PortalCentre> centres;
  bool centres_stale = true;
  int gate_kind = 0;
  PreviewPortal preview;
  int preview_counter = 0;
};

PortalState& state() {
  static PortalState s;
  return s;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { state() = PortalState{}; });

void recompute_centres(PortalState& s) {
  s.centres_stale = false;
  s.centres.clear();
  std::set<Tile> visited;
  std::vector<Tile> stack;
  for (const auto& [first, kind] : s.tiles) {
    if (!visited.insert(first).second) continue;
    double sum_x = 0.0;
    double sum_y = 0.0;
    int count = 0;
    stack.assign(1, first);
    while (!stack.empty()) {
      const Tile t = stack.back();
      stack.pop_back();
      sum_x += t.first;
      sum_y += t.second;
      ++count;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Tile n{t.first + dx, t.second + dy};
          const auto found = s.tiles.find(n);
          if (found == s.tiles.end() || found->second != kind) continue;
          if (visited.insert(n).second) stack.push_back(n);
        }
      }
    }
    s.centres.push_back({static_cast<float>(sum_x / count), static_cast<float>(sum_y / count), kind});
  }
}

bool has_world(const CGame& game) { return game.player != nullptr && game.map_data != nullptr; }

bool gate_at(const Screen_OnGame* screen, int& x, int& y) {
  if (screen == nullptr || !is_kind(state().gate_kind)) return false;
  x = screen->marker_tile[0];
  y = screen->marker_tile[1];
  return x >= 0 && y >= 0;
}

bool preview_shown(const CGame& game) {
  const PreviewPortal& p = state().preview;
  return is_kind(p.kind) && game.map_key == p.map_name;
}

// Both sprites stand upright at the portal's foot point in the 3D view.
class FootAnchor {
 public:
  FootAnchor(float x, float y) : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState placed = saved_;
    placed.options = render::ViewOptions{};
    placed.options.anchor_locked = true;
    placed.options.anchor_x = x;
    placed.options.anchor_y = y;
    render::restore_sprite_draw_state(placed);
  }
  ~FootAnchor() { render::restore_sprite_draw_state(saved_); }
  FootAnchor(const FootAnchor&) = delete;
  FootAnchor& operator=(const FootAnchor&) = delete;

 private:
  render::SpriteDrawState saved_;
};

void draw_layers(CGame& game, int row, float sx, float sy, int frame) {
  const PortalKind& k = kPortalKinds[static_cast<std::size_t>(row)];
  const int x = static_cast<int>(std::lround(sx));
  const int y = static_cast<int>(std::lround(sy));
  if (k.base_layer != 0) {
    if (qm::shared::sprite::ISprite* base = portal_sprite(game, row, 0)) {
      qm::shared::sprite::SpriteDrawParams params;
      base->draw(x, y, frame, &params);
    }
  }
  if (qm::shared::sprite::ISprite* glow = portal_sprite(game, row, 1)) {
    qm::shared::sprite::SpriteDrawParams params;
    params.blend_mode = 1;
    glow->draw(x, y, frame, &params);
  }
}

void draw_one(CGame& game, int kind, float x, float y, int frame, bool dark) {
  const int row = kind_row(kind);
  if (row < 0) return;
  const float sx = x * kTile - static_cast<float>(game.camera.x);
  const float sy = y * kTile - static_cast<float>(game.camera.y);
  std::optional<FootAnchor> anchor;
  if (render::hd_sprites_enabled()) {
    if (::map3d::hides_tile(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)))) return;
    anchor.emplace(sx, sy);
  } else {
    const render::ScreenLayout& layout = render::get_screen_layout();
    if (!(sx > -kScreenMargin && sy > -kScreenMargin &&
          sx < static_cast<float>(layout.logical_width) + kScreenMargin &&
          sy < static_cast<float>(layout.logical_height) + kScreenMargin)) {
      return;
    }
  }
  draw_layers(game, row, sx, sy, frame);
  if (!dark) return;
  const PortalKind& k = kPortalKinds[static_cast<std::size_t>(row)];
  const float r = k.light_radius;
  push_projected_light(sx, sy - r * 0.25f, r * 0.85f, 100, 255, 255, 255, 0.0f, kLightVerticalScale);
  const int strength = static_cast<int>(std::lround(std::min(k.light_intensity * 35.0f, 100.0f)));
  push_projected_light_with_halo(sx, sy, r, strength, k.red, k.green, k.blue, kHaloStrength, 0.0f,
                                 kLightVerticalScale);
}

}  // namespace

int kind_row(int kind) {
  for (std::size_t i = 0; i < kPortalKinds.size(); ++i) {
    if (kPortalKinds[i].kind == kind) return static_cast<int>(i);
  }
  return -1;
}

bool is_kind(int kind) { return kind_row(kind) >= 0; }

bool kind_colour(int kind, int& red, int& green, int& blue) {
  const int row = kind_row(kind);
  if (row < 0) return false;
  const PortalKind& k = kPortalKinds[static_cast<std::size_t>(row)];
  red = k.red;
  green = k.green;
  blue = k.blue;
  return true;
}

qm::shared::sprite::ISprite* portal_sprite(CGame& game, int row, int layer) {
  if (row < 0 || row >= static_cast<int>(kPortalKinds.size()) || layer < 0 || layer > 1) {
    return nullptr;
  }
  return game.effect_sprites.get(static_cast<std::uint64_t>(kBaseSprite + 2 * row + layer));
}

void set_map_tiles(const std::string& map_name, bool reset, int count, const std::int16_t* x,
                   const std::int16_t* y, const std::uint8_t* kinds) {
  PortalState& s = state();
  if (reset || map_name != s.map_name) {
    s.tiles.clear();
    s.map_name = map_name;
  }
  s.centres_stale = true;
  if (x == nullptr || y == nullptr) return;
  count = std::clamp(count, 0, kSlots);
  int dropped = 0;
  for (int i = 0; i < count; ++i) {
    const Tile tile{x[i], y[i]};
    if (kinds == nullptr || !is_kind(kinds[i])) {
      s.tiles.erase(tile);
      continue;
    }
    const auto known = s.tiles.find(tile);
    if (known != s.tiles.end()) {
      known->second = kinds[i];
    } else if (s.tiles.size() < kMaxPortalTiles) {
      s.tiles.emplace(tile, kinds[i]);
    } else {
      ++dropped;
    }
  }
  if (dropped > 0 && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(1, qm::logger::warn,
                      "[teleport] " + std::to_string(dropped) +
                          " casillas de portal nuevas descartadas: tope de " +
                          std::to_string(kMaxPortalTiles));
  }
}

void set_gate_kind(int kind) { state().gate_kind = kind; }
int gate_kind() { return state().gate_kind; }

int place_preview(CGame& game, int kind) {
  PortalState& s = state();
  if (game.player == nullptr || !is_kind(kind)) {
    s.preview.kind = 0;
    return 0;
  }
  ++s.preview_counter;
  s.preview = PreviewPortal{kind, game.player->tile_x, game.player->tile_y, game.map_key};
  return kind;
}

int preview_counter() { return state().preview_counter; }
const PreviewPortal& preview() { return state().preview; }

bool is_portal_tile(const std::string& map_name, int tile_x, int tile_y) {
  const PortalState& s = state();
  return map_name == s.map_name && s.tiles.count({tile_x, tile_y}) != 0;
}

const std::string& portal_map_name() { return state().map_name; }

const std::vector<PortalCentre>& portal_centres() {
  PortalState& s = state();
  if (s.centres_stale) recompute_centres(s);
  return s.centres;
}

void for_each_portal_tile(CGame& game, const TileVisitor& visit) {
  if (!has_world(game) || !visit) return;
  PortalState& s = state();
  int gx = 0;
  int gy = 0;
  if (gate_at(get_game_screen(), gx, gy)) visit(s.gate_kind, gx, gy);
  if (game.map_key == s.map_name) {
    for (const auto& [tile, kind] : s.tiles) visit(kind, tile.first, tile.second);
  }
  if (preview_shown(game)) visit(s.preview.kind, s.preview.tile_x, s.preview.tile_y);
}

void draw_all(CGame& game, std::uint32_t now_ms) {
  if (!has_world(game)) return;
  const int frame = static_cast<int>((now_ms / kFrameMs) % kFrames);
  const bool dark = is_current_map_dark(&game);
  PortalState& s = state();
  int gx = 0;
  int gy = 0;
  if (gate_at(get_game_screen(), gx, gy)) {
    draw_one(game, s.gate_kind, static_cast<float>(gx), static_cast<float>(gy), frame, dark);
  }
  if (game.map_key == s.map_name) {
    for (const PortalCentre& c : portal_centres()) draw_one(game, c.kind, c.x, c.y, frame, dark);
  }
  if (preview_shown(game)) {
    draw_one(game, s.preview.kind, static_cast<float>(s.preview.tile_x),
             static_cast<float>(s.preview.tile_y), frame, dark);
  }
}

bool gate_has_hd_sprite(CGame& game) {
  const int row = kind_row(state().gate_kind);
  return row >= 0 && portal_sprite(game, row, 1) != nullptr;
}

}  // namespace qm::client::portal_fx

// The chat command's name for the same preview.
int CGame::place_portal_preview(int type) { return qm::client::portal_fx::place_preview(*this, type); }
