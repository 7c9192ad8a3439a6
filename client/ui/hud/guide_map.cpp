/*
 * Shows the current map in a small window and turns mouse positions on it into tiles for walking,
 * spectating, party pings, recall picks and game master teleports. on_draw fixes the window's
 * place, then takes one path: the turning 3D minimap, the whole flat picture, a big map's picture
 * scaled to fit, or a zoomed cut-out around the player. Each path publishes a projection and
 * builds a layer context with a tile-to-screen function, which draw_layers_in_order hands to the
 * marks. The click handlers do the reverse conversion with their own arithmetic, so the two
 * directions must be changed together. A nonzero recall_pick turns zoom off and gives clicks
 * another meaning until a point is chosen or the player moves.
 */
#include "client/ui/hud/guide_map.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/map_exploration.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/ui/hud/hud_text_bounds.h"
#include "client/ui/hud/minimap_projection.h"
#include "client/windows/crusade/guide_map_crusade_layer.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/windows/minimap/minimap_markers.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

using qm::hud::GuideLayerContext;
using qm::hud::GuideView;

namespace {

constexpr std::uint8_t kWalkAction = 1;
constexpr std::uint8_t kRunAction = 2;
// Room for the tutorial guide's marks on the map.
constexpr int kTutorialMarkRoom = 4;

// These read the layout on each call, so a changed size or reserve takes effect at once.
int layout_w() { return qm::shared::render::get_screen_layout().logical_width; }
int layout_h() { return qm::shared::render::get_screen_layout().logical_height; }
int layout_reserve() { return qm::shared::render::get_screen_layout().bottom_hud_reserve; }

qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }

bool text_contains(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

// The buffer starts zeroed, so any byte the writer leaves alone goes out as 0. The player's own
// tile and the target tile are separate pairs and must not be swapped.
GuideMessage build_guide_teleport(std::int16_t player_x, std::int16_t player_y, std::int32_t tile_x,
                                  std::int32_t tile_y, std::string_view map_key) {
  GuideMessage m{};
  make_long_common_command(m.data(), 2678, player_x, player_y, 0, 11, tile_x, tile_y, map_key, 0);
  return m;
}

// Unlike the teleport, this carries no map key; the kind of ping travels in the last argument.
GuideMessage build_guide_ping(std::int16_t player_x, std::int16_t player_y, std::int32_t tile_x,
                              std::int32_t tile_y, std::int32_t kind) {
  GuideMessage m{};
  make_long_common_command(m.data(), 2611, player_x, player_y, 0, 10, tile_x, tile_y, {}, kind);
  return m;
}

// The key is compared in lower case, so capitals in it do not matter, and a listed word may stand
// anywhere in it. An index above 37 counts as big whatever the key.
bool is_big_map(std::string_view map_key, int map_index) {
  std::string lower(map_key);
  // The cast to unsigned char is required: std::tolower is undefined for negative char values
  // other than EOF.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text_contains(lower, "deathzone") || text_contains(lower, "zuviruvo") ||
         text_contains(lower, "middleland") || map_index > 37;
}

// d and c are picture pixels per tile, ox and oy the first visible pixel. A 512-wide picture of a
// 256-tile map gives d = 2. A player at tile 100 gives ox = 200 - 64 = 136, which centres the
// 128-pixel view, while tile 10 gives -44, clamped to 0.
ZoomedGeometry zoomed_geometry(int fw, int fh, int pivot_x, int pivot_y, int map_w, int map_h,
                               int player_x, int player_y) {
  ZoomedGeometry g;
  g.fw = fw > 0 ? fw : 128;
  g.fh = fh > 0 ? fh : 128;
  // An unknown map size gives a factor of 1, so d and c are always positive and callers can divide
  // by them.
  g.d = map_w > 0 ? static_cast<float>(g.fw) / static_cast<float>(map_w) : 1.0f;
  g.c = map_h > 0 ? static_cast<float>(g.fh) / static_cast<float>(map_h) : 1.0f;
  // std::clamp with a high bound below the low one is undefined; a narrow
  // image simply starts at its left or top edge.
  g.ox = g.fw < 128 ? 0 : std::clamp(static_cast<int>(player_x * g.d) - 64, 0, g.fw - 128);
  g.oy = g.fh < 128 ? 0 : std::clamp(static_cast<int>(player_y * g.c) - 64, 0, g.fh - 128);
  g.pivot_x = pivot_x;
  g.pivot_y = pivot_y;
  return g;
}

DialogBox_GuideMap::DialogBox_GuideMap(CGame* game) : IDialogBox(dialog_id::kGuideMap, game) {
  // 129 is the 128-pixel window plus one pixel of margin at the right edge.
  set_rect(static_cast<std::int16_t>(layout_w() - 129), 0, 128, 128);
}

// Zero stands for no map data. Code that divides by the size has to rule that out first, as
// draw_hover and on_double_click do.
int DialogBox_GuideMap::map_w() const {
  return game != nullptr && game->map_data ? game->map_data->map_size_x : 0;
}
int DialogBox_GuideMap::map_h() const {
  return game != nullptr && game->map_data ? game->map_data->map_size_y : 0;
}

// The position that counts is this corrected one, not the raw x and y. on_draw stores it back, and
// the click handlers call this again for their own conversions.
void DialogBox_GuideMap::origin(int& ox, int& oy) const {
  // The inner max stops the upper bound from falling below 0 on a layout smaller than the window,
  // where std::clamp would be undefined.
  ox = std::clamp<int>(x, 0, std::max(0, layout_w() - w));
  oy = std::clamp<int>(y, 0, std::max(0, layout_h() - layout_reserve() - h));
  // The compact hotbar's unit frame sits in the top-left corner; the map
  // goes below it rather than over it.
  int ux = 0, uy = 0, uw = 0, uh = 0;
  if (qm::hud::unit_frame_rect(ux, uy, uw, uh) && ox < ux + uw && ux < ox + w && oy < uy + uh) {
    oy = uy + uh + 2;
  }
}

// A recall pick overrides the zoom setting, since the zoomed cut-out could hide the points to
// choose from.
bool DialogBox_GuideMap::is_zoomed_view() const {
  return ConfigManager::get().display.zoomMap && game != nullptr && game->recall_pick == 0;
}

bool DialogBox_GuideMap::is_big_map() const {
  // The leading colons reach the free function; a plain is_big_map would find this member, which
  // takes no arguments.
  return game != nullptr && ::is_big_map(game->map_key, game->map_index);
}

// False has two meanings. Without a game or player, out is left untouched; with only the picture
// missing, out is still filled from the 128-pixel fallback and can be used for placing marks.
bool DialogBox_GuideMap::zoomed_for(int, int, ZoomedGeometry& out) const {
  if (game == nullptr || game->player == nullptr) return false;
  qm::shared::sprite::ISprite* guide = game->sprites.get(421 + game->map_index);
  int fw = 0, fh = 0, pivot_x = 0, pivot_y = 0;
  if (guide != nullptr) {
    const auto frame = guide->frame_rect(0);
    fw = frame.width;
    fh = frame.height;
    pivot_x = frame.pivot_x;
    pivot_y = frame.pivot_y;
  }
  out = zoomed_geometry(fw, fh, pivot_x, pivot_y, map_w(), map_h(), game->player->tile_x,
                        game->player->tile_y);
  return guide != nullptr;
}

// On a flat map the result is not limited to the map, so a caller that needs a valid tile must
// clamp it, as on_click does.
bool DialogBox_GuideMap::screen_to_tile(std::int16_t sx, std::int16_t sy, int& tx, int& ty) const {
  if (game != nullptr && has_minimap_image(*game)) return qm::client::minimap3d::minimap_point_to_tile(sx, sy, tx, ty);
  int ox = 0, oy = 0;
  origin(ox, oy);
  const int mw = map_w(), mh = map_h();
  if (is_zoomed_view()) {
    // The drawing's own factors and offset, so the tile is the one drawn
    // under the point whatever the image's size.
    ZoomedGeometry g;
    zoomed_for(ox, oy, g);
    tx = static_cast<int>((sx - ox + g.ox) / g.d);
    ty = static_cast<int>((sy - oy + g.oy) / g.c);
    return true;
  }
  // A map 256 tiles wide has two tiles per pixel: 32 pixels from the left edge gives 32 * 256 /
  // 128 = 64. Multiplying first keeps the precision that integer division would lose.
  tx = (sx - ox) * mw / 128;
  ty = (sy - oy) * mh / 128;
  return true;
}

// Fills in what the views have in common. The caller must still set map and point_mapper before
// drawing layers. The context holds pointers into the game object, so it is meant for use within
// the frame that built it.
GuideLayerContext DialogBox_GuideMap::layer_context(int x0, int y0, GuideView view) const {
  GuideLayerContext c;
  c.renderer = game->renderer;
  c.game = game;
  c.sprites = &game->sprites;
  c.effect_sprites = &game->effect_sprites;
  c.view = view;
  c.x = x0;
  c.y = y0;
  c.view_w = view_w;
  c.view_h = view_h;
  c.map_w = map_w();
  c.map_h = map_h();
  c.clock = game->now_ms;
  c.common_clock = qm::shared::get_time_ms();
  c.map_key = game->map_key;
  // Without a player these fields keep the context's defaults.
  if (game->player != nullptr) {
    c.player_x = game->player->tile_x;
    c.player_y = game->player->tile_y;
    c.player_name = game->player->name;
  }
  c.npc_icons_on = ConfigManager::get().interface.npcPits;
  c.npcs = &game->m_npc_markers;
  c.game_state = game;
  c.screen_state = get_game_screen();
  return c;
}

void DialogBox_GuideMap::on_draw() {
  if (game == nullptr || game->renderer == nullptr) return;
  // A 3D map outside the flat maps' table still has its turning minimap.
  if (game->map_index < 0 && !has_minimap_image(*game)) return;
  const int mouse_x = scaled_mouse_x();
  const int mouse_y = scaled_mouse_y();
  const bool held = input() != nullptr && input()->is_mouse_down(0);
  int ox = 0, oy = 0;
  origin(ox, oy);
  // Storing the corrected origin keeps the window's own rectangle, which the tests below use, in
  // line with what is drawn.
  x = static_cast<std::int16_t>(ox);
  y = static_cast<std::int16_t>(oy);
  // Picking is tied to the tile where it started: one step away from it cancels the pick, which
  // also gives zoom back.
  if (game->recall_pick != 0 && game->player != nullptr &&
      (game->player->tile_x != game->recall_pick_x || game->player->tile_y != game->recall_pick_y)) {
    game->recall_pick = 0;
  }
  if (has_minimap_image(*game)) {
    draw_minimap3d_view(x, y, mouse_x, mouse_y);
    return;
  }
  const qm::shared::render::RgbaColor frame{50, 50, 50, 255};
  game->renderer->draw_rect(x - 2, y - 2, 132, 132, &frame, 2);
  // Cleared before drawing, because a path below may return early. Otherwise the projection of an
  // earlier frame would remain in force.
  set_minimap_projection(MinimapProjection{});
  const bool zoomed = is_zoomed_view();
  if (zoomed) {
    draw_zoomed_map(x, y);
  } else {
    draw_full_map(x, y);
  }
  draw_guide_map_crusade_layer(*game, mouse_x, mouse_y);
  // The hint and hover label stay away while the left button is held. h serves for both directions
  // because the flat map is square.
  if (!held && mouse_x >= x && mouse_x < x + h && mouse_y >= y && mouse_y < y + h) {
    const char* hint = zoomed ? "(-) : Minimize map" : "(+) : Maximize map";
    const qm::shared::render::RgbaColor colour{200, 200, 120, 255};
    // Beside a map at the screen's right edge the hint would run off it.
    const int hint_x = qm::hud::text_left_on_screen(x, hint);
    // With y = 300 the hint goes above the map at 283; with y = 0 and h = 128 it goes below at
    // 132.
    if (y > 213) {
      draw_text_at(hint_x, y - 17, hint, colour);
    } else {
      draw_text_at(hint_x, y + h + 4, hint, colour);
    }
    // A hovered crusade mark takes precedence, so two labels do not compete at the mouse.
    if (!guide_map_crusade_hovered()) draw_hover(x, y, mouse_x, mouse_y);
  }
  draw_guide_map_crusade_tooltip(*game);
}

namespace {
// Declared ahead because draw_minimap3d_view calls it before its body appears. Unnamed namespace
// blocks in one source file are the same namespace, so this is the function defined further down.
void draw_layers_in_order(const GuideLayerContext& c, CGame& game, GuideView view);
}  // namespace

void DialogBox_GuideMap::draw_minimap3d_view(int x0, int y0, int mouse_x, int mouse_y) {
  namespace mm = qm::client::minimap3d;
  set_minimap_projection(MinimapProjection{});
  // Picking a recall point needs the whole map in view.
  mm::set_minimap_full_map(game->recall_pick != 0);
  mm::draw_minimap3d(*game, x0, y0, mouse_x, mouse_y);
  // Leaves before begin_minimap_markers, so the begin and end calls stay paired, and the
  // projection remains the cleared one.
  if (!mm::minimap_view().valid) return;
  int rx = 0, ry = 0, rw = 0, rh = 0;
  mm::minimap_rect(rx, ry, rw, rh);
  MinimapProjection turned;
  turned.shown = true;
  turned.turned = true;
  turned.x = rx;
  turned.y = ry;
  turned.w = rw;
  turned.h = rh;
  set_minimap_projection(turned);
  mm::begin_minimap_markers(*game);
  game->draw_minimap_exit_markers(mouse_x, mouse_y);
  mm::draw_minimap_spotlight_marker(*game);
  draw_guide_map_crusade_layer(*game, mouse_x, mouse_y);
  // The context starts from the window's origin fields but uses the minimap's own rectangle, whose
  // size is not the flat maps' 128 pixels.
  GuideLayerContext c = layer_context(rx, ry, GuideView::kMinimap);
  c.view_w = static_cast<int>(rw);
  c.view_h = rh;
  // The result is passed on, so a layer learns when a tile has no point on the turned view. The
  // flat maps' functions always return true.
  c.map = [](int tx, int ty, int& sx, int& sy) {
    return mm::tile_to_minimap_point(tx, ty, sx, sy);
  };
  c.point_mapper = [](float tx, float ty, float& sx, float& sy) {
    return mm::world_to_minimap_point(tx, ty, sx, sy) ? 1 : 0;
  };
  draw_layers_in_order(c, *game, GuideView::kMinimap);
  game->draw_minimap_officer_markers(mouse_x, mouse_y);
  if (!guide_map_crusade_hovered()) draw_minimap_marker_tooltip(*game);
  // Drawn after the layers and officer markers so that they do not cover the player's dot.
  mm::draw_minimap_player_dot(*game);
  mm::end_minimap_markers(*game);
  draw_guide_map_crusade_tooltip(*game);
  qm::shared::render::IInput* in = input();
  const int wheel = in != nullptr ? in->get_wheel() : 0;
  // The wheel counts only over the minimap, and is reset once used so that later readers do not
  // act on it too. A nonzero wheel also proves that in is not null.
  if (wheel != 0 && mm::minimap_square_contains(static_cast<float>(mouse_x), static_cast<float>(mouse_y))) {
    mm::step_minimap_zoom_by(mm::wheel_to_zoom_steps(wheel));
    in->reset_wheel();
  }
}

void DialogBox_GuideMap::draw_hover(int x0, int y0, int mouse_x, int mouse_y) {
  // The conversions below divide by the map size.
  if (map_w() <= 0 || map_h() <= 0) return;
  qm::hud::HoverLabelInput in;
  in.mouse_x = mouse_x;
  in.mouse_y = mouse_y;
  screen_to_tile(static_cast<std::int16_t>(mouse_x), static_cast<std::int16_t>(mouse_y), in.tile_x,
                 in.tile_y);
  in.map_index = game->map_index;
  in.npcs = &game->m_npc_markers;
  in.screen_state = get_game_screen();
  const int mw = map_w(), mh = map_h();
  if (is_zoomed_view()) {
    in.quest_radius = 4;
    ZoomedGeometry g;
    zoomed_for(x0, y0, g);
    in.party_dot = [g, x0, y0](int tx, int ty, int& sx, int& sy) {
      sx = x0 + g.pivot_x + static_cast<int>(tx * g.d) - g.ox;
      sy = y0 + g.pivot_y + static_cast<int>(ty * g.c) - g.oy;
      return true;
    };
  } else {
    // The radius is in tiles, so it grows with the tiles each pixel stands for: a 512-tile map
    // gives 512 / 128 * 3 = 12, while a 200-tile map gives 3 and is raised to 4.
    in.quest_radius = std::max(4, (mw / 128) * 3);
    // These formulas repeat the ones in draw_full_map, so that a dot is hit where it was drawn.
    in.party_dot = [x0, y0, mw, mh](int tx, int ty, int& sx, int& sy) {
      sx = x0 + tx * 128 / mw;
      sy = y0 + ty * 128 / mh;
      return true;
    };
  }
  qm::hud::draw_hover_label(in);
}

namespace {
// Later calls paint over earlier ones, so the sequence decides which mark stays visible where
// several meet.
void draw_layers_in_order(const GuideLayerContext& c, CGame& game, GuideView view) {
  using namespace qm::hud;
  qm::client::navi::GuideMapMark marks[kTutorialMarkRoom];
  // The copy is needed because the marks array lives on this function's stack. The pointer to it
  // must not reach the caller's context or outlive this call.
  GuideLayerContext ctx = c;
  ctx.tutorial_marks = marks;
  ctx.tutorial_mark_count = qm::client::navi::guide_map_marks(game, marks, kTutorialMarkRoom);
  draw_npc_icons(ctx);
  // The 3D minimap draws quest officers as badges of their own.
  draw_quest_marks(ctx, view == GuideView::kMinimap);
  draw_tutorial_targets(ctx);
  draw_gods_eye_marks(ctx);
  const TileMapping map = ctx.map;
  GuideMapOverlay::draw(
      game,
      [map](float tx, float ty, float& sx, float& sy) {
        int ix = 0, iy = 0;
        // The overlay asks with fractional tiles, but map takes whole ones, so the fraction is cut
        // off. A refusal from map is passed on as false.
        if (!map(static_cast<int>(tx), static_cast<int>(ty), ix, iy)) return false;
        sx = static_cast<float>(ix);
        sy = static_cast<float>(iy);
        return true;
      },
      1.0f, ctx.x, ctx.y, ctx.view_w, ctx.view_h);
  // On the turning minimap the player is its dot; the flat maps' mark would
  // stand unturned over the turned picture.
  if (view != GuideView::kMinimap) draw_player_mark(ctx);
  draw_party_dots(ctx);
  // The scaled view has its own sequence, with pings below the boss and invasion marks, and leaves
  // out the map mark. In the other views the pings come after both.
  if (view == GuideView::kScaled) {
    draw_map_pings(ctx);
    draw_world_boss(ctx);
    draw_invasion_markers(ctx);
    draw_ctf_flags(ctx);
    return;
  }
  draw_ctf_flags(ctx);
  draw_map_mark(ctx);
  draw_world_boss(ctx);
  draw_invasion_markers(ctx);
  draw_map_pings(ctx);
  if (view == GuideView::kFull) draw_recall_points(ctx);
}

// Only the map picture uses these values, so the setting fades the picture to a quarter while the
// marks keep their strength.
qm::shared::sprite::SpriteDrawParams map_image_params() {
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = ConfigManager::get().display.dialogTransparency ? 0.25f : 1.0f;
  return params;
}
}  // namespace

void DialogBox_GuideMap::draw_full_map(std::int16_t x0, std::int16_t y0) {
  const int mw = map_w(), mh = map_h();
  if (mw <= 0 || mh <= 0) return;
  // Big maps have a sheet each, looked up by map index, instead of a frame in the two shared
  // sheets used below.
  if (is_big_map()) {
    if (is_zoomed_view()) {
      draw_zoomed_map(x0, y0);
    } else {
      draw_scaled_full_map(x0, y0);
    }
    return;
  }
  const int index = game->map_index;
  // Indices up to 34 are frames of sheet 420; from 35 the count starts again in sheet 455, so
  // index 36 is its frame 1.
  qm::shared::sprite::ISprite& image =
      qm::hud::sprite_or_null(game->sprites, index <= 34 ? 420 : 455);
  const int frame = index <= 34 ? index : index - 35;
  const auto params = map_image_params();
  image.draw(x0, y0, frame, &params);
  const auto rect = image.frame_rect(frame);
  const int iw = rect.width > 0 ? rect.width : 128;
  const int ih = rect.height > 0 ? rect.height : 128;
  // The overlay wants tiles per pixel, whereas the projection below wants pixels per tile.
  // Swapping the two would misplace the explored area.
  MapExploration::draw_guide_overlay(game->renderer, x0, y0, iw, ih, 0.0f, 0.0f, static_cast<float>(mw) / iw,
                   static_cast<float>(mh) / ih);
  set_minimap_projection({true, x0, y0, 128, 128, static_cast<float>(x0), static_cast<float>(y0),
                          128.0f / static_cast<float>(mw), 128.0f / static_cast<float>(mh)});
  GuideLayerContext c = layer_context(x0, y0, GuideView::kFull);
  // On a 256-tile map, tile 64 lands 64 * 128 / 256 = 32 pixels from the left edge.
  c.map = [x0, y0, mw, mh](int tx, int ty, int& sx, int& sy) {
    sx = x0 + tx * 128 / mw;
    sy = y0 + ty * 128 / mh;
    return true;
  };
  // Built from c.map, so map must be assigned first.
  c.point_mapper = qm::hud::interpolating_mapper(c.map);
  draw_layers_in_order(c, *game, GuideView::kFull);
}

void DialogBox_GuideMap::draw_scaled_full_map(std::int16_t x0, std::int16_t y0) {
  qm::shared::sprite::ISprite* guide = game->sprites.get(421 + game->map_index);
  if (guide == nullptr) return;
  const int mw = map_w(), mh = map_h();
  // A second frame is preferred if the sheet has one; otherwise frame 0, the one the zoomed view
  // uses, is shrunk to fit.
  const int frame = guide->frame_count() >= 2 ? 1 : 0;
  const auto rect = guide->frame_rect(frame);
  const float fw = rect.width > 0 ? rect.width : 128.0f;
  const float fh = rect.height > 0 ? rect.height : 128.0f;
  // The smaller ratio fits the longer side and keeps the proportions: a 256 by 512 picture gets s
  // = 0.25 and is drawn 64 by 128. kx and ky are then pixels per tile of that drawn size, so part
  // of the square can stay empty.
  const float s = std::min(128.0f / fw, 128.0f / fh);
  const float kx = mw >= 1 ? fw * s / static_cast<float>(mw) : s;
  const float ky = mh >= 1 ? fh * s / static_cast<float>(mh) : s;
  auto params = map_image_params();
  params.scale = s;
  // With the pivot ignored, the picture's corner lies exactly at x0, y0, which is what the tile
  // mapping below assumes.
  params.ignore_pivot = true;
  guide->draw(x0, y0, frame, &params);
  MapExploration::draw_guide_overlay(game->renderer, x0, y0, static_cast<int>(fw * s), static_cast<int>(fh * s), 0.0f,
                   0.0f, 1.0f / kx, 1.0f / ky);
  set_minimap_projection({true, x0, y0, 128, 128, static_cast<float>(x0), static_cast<float>(y0),
                          kx, ky});
  GuideLayerContext c = layer_context(x0, y0, GuideView::kScaled);
  c.map = [x0, y0, kx, ky](int tx, int ty, int& sx, int& sy) {
    sx = x0 + static_cast<int>(tx * kx);
    sy = y0 + static_cast<int>(ty * ky);
    return true;
  };
  c.point_mapper = qm::hud::interpolating_mapper(c.map);
  draw_layers_in_order(c, *game, GuideView::kScaled);
}

void DialogBox_GuideMap::draw_zoomed_map(std::int16_t x0, std::int16_t y0) {
  const int mw = map_w(), mh = map_h();
  if (mw <= 0 || mh <= 0) return;
  ZoomedGeometry g;
  // A missing picture skips only the drawing. The exploration overlay, the projection and the
  // marks still work from the fallback geometry.
  if (zoomed_for(x0, y0, g)) {
    qm::shared::sprite::ISprite* guide = game->sprites.get(421 + game->map_index);
    const auto params = map_image_params();
    // The whole enlarged picture is drawn, shifted by the offset, and the scissor cuts it to the
    // window. Without the matching pop, everything drawn later would be cut as well.
    game->renderer->push_scissor(x0, y0, 128, 128);
    guide->draw(x0 - g.ox, y0 - g.oy, 0, &params);
    game->renderer->pop_scissor();
  }
  // g.ox / g.d is the first visible tile: an offset of 136 at 2 pixels per tile starts at tile 68.
  MapExploration::draw_guide_overlay(game->renderer, x0, y0, 128, 128, g.ox / g.d, g.oy / g.c, 1.0f / g.d,
                   1.0f / g.c);
  GuideLayerContext c = layer_context(x0, y0, GuideView::kZoomed);
  // This picture is drawn with its pivot, unlike the scaled one, so mark positions have to include
  // it.
  const int gx = x0 + g.pivot_x, gy = y0 + g.pivot_y;
  set_minimap_projection({true, x0, y0, 128, 128, static_cast<float>(gx - g.ox),
                          static_cast<float>(gy - g.oy), g.d, g.c});
  c.map = [g, gx, gy](int tx, int ty, int& sx, int& sy) {
    sx = gx + static_cast<int>(tx * g.d) - g.ox;
    sy = gy + static_cast<int>(ty * g.c) - g.oy;
    return true;
  };
  c.point_mapper = qm::hud::zoomed_mapper(c.map, x0, y0);
  draw_layers_in_order(c, *game, GuideView::kZoomed);
}

void DialogBox_GuideMap::on_update() {
  // Reset on each update, so that the window returns to 128 pixels after a map whose 3D minimap
  // had set another size.
  w = 128;
  h = 128;
  if (game == nullptr) return;
  if (has_minimap_image(*game)) {
    int mw = 0, mh = 0;
    qm::client::minimap3d::minimap_window_size(qm::client::minimap3d::compute_view_aspect_scale(*game), mw,
                                               mh);
    w = static_cast<std::int16_t>(mw);
    h = static_cast<std::int16_t>(mh);
  }
  // A mark lasts 30 seconds. A time of 0 means there is no mark, so clearing it also stops this
  // test.
  if (game->map_mark_ms != 0 && game->now_ms - game->map_mark_ms > 29999) {
    game->map_mark_ms = 0;
    game->map_mark_frame = 0;
  }
}

// When the 3D minimap takes the press, press_consumed makes on_click swallow the click that
// follows, so one press does not act twice. Clearing it first drops a flag left by an earlier
// press.
int DialogBox_GuideMap::on_press() {
  press_consumed = false;
  if (game != nullptr && has_minimap_image(*game) &&
      qm::client::minimap3d::handle_minimap_click(*game, static_cast<float>(scaled_mouse_x()),
                                                  static_cast<float>(scaled_mouse_y()))) {
    press_consumed = true;
    return -1;
  }
  return 0;
}

// The travel line carries the recall point's own coordinates, not the clicked tile. A miss, or a
// map without recall points, returns false and leaves picking on, so the player can try again.
bool DialogBox_GuideMap::pick_recall_point(int tx, int ty) {
  const std::pair<int, int>* points = qm::hud::recall_points(game->map_key);
  if (points == nullptr) return false;
  for (int i = 0; i < qm::hud::kRecallPointCount; ++i) {
    const int dx = points[i].first - tx;
    const int dy = points[i].second - ty;
    // 225 is 15 squared, and the limit is exclusive: 9 and 12 tiles away gives 81 + 144 = 225 and
    // misses. The first point in range wins, even if a later one is nearer.
    if (dx * dx + dy * dy < 225) {
      char line[64];
      std::snprintf(line, sizeof line, "/rcp %s %d %d", game->map_key.c_str(), points[i].first,
                    points[i].second);
      spell_hd::submit_travel_line(*game, line);
      game->recall_pick = 0;
      return true;
    }
  }
  return false;
}

bool DialogBox_GuideMap::on_click() {
  if (press_consumed) {
    press_consumed = false;
    press_captured = false;
    return true;
  }
  if (game == nullptr) return false;
  const int mouse_x = scaled_mouse_x();
  const int mouse_y = scaled_mouse_y();
  int tx = 0, ty = 0;
  // While a recall point is being picked each click is used up here, hit or miss, so none turns
  // into a spectate command.
  if (game->recall_pick != 0) {
    if (screen_to_tile(static_cast<std::int16_t>(mouse_x), static_cast<std::int16_t>(mouse_y), tx,
                       ty)) {
      pick_recall_point(tx, ty);
    }
    return true;
  }
  if (!game->check_view_restriction()) return false;
  if (screen_to_tile(static_cast<std::int16_t>(mouse_x), static_cast<std::int16_t>(mouse_y), tx,
                     ty)) {
    // A click on the border can convert to a tile just outside the map. The inner max keeps the
    // bounds valid when the map size is 0.
    tx = std::clamp(tx, 0, std::max(0, map_w() - 1));
    ty = std::clamp(ty, 0, std::max(0, map_h() - 1));
    char line[64];
    std::snprintf(line, sizeof line, "/spec %s %d %d", game->map_key.c_str(), tx, ty);
    game->submit_chat_line(line);
  }
  return true;
}

bool DialogBox_GuideMap::on_double_click() {
  if (game == nullptr || game->player == nullptr) return false;
  if (mouse_cursor::event() != 0 || game->map_index < 0) return false;
  const int mouse_x = scaled_mouse_x();
  const int mouse_y = scaled_mouse_y();
  int x0 = 0, y0 = 0;
  origin(x0, y0);
  const int mw = map_w(), mh = map_h();
  if (mw <= 0 || mh <= 0) return false;
  int tx = 0, ty = 0;
  if (has_minimap_image(*game)) {
    if (!qm::client::minimap3d::minimap_point_to_tile(mouse_x, mouse_y, tx, ty)) return false;
  } else if (is_zoomed_view()) {
    ZoomedGeometry g;
    // Unlike screen_to_tile, a missing picture cancels the action here, so nobody is sent to a
    // tile they could not see.
    if (!zoomed_for(x0, y0, g)) return false;
    tx = static_cast<int>((mouse_x + g.ox - x0) / g.d);
    ty = static_cast<int>((mouse_y + g.oy - y0) / g.c);
  } else if (is_big_map()) {
    qm::shared::sprite::ISprite* guide = game->sprites.get(421 + game->map_index);
    if (guide == nullptr) return false;
    const auto rect = guide->frame_rect(0);
    const float fw = rect.width > 0 ? rect.width : 128.0f;
    const float fh = rect.height > 0 ? rect.height : 128.0f;
    const float s = std::min(128.0f / fw, 128.0f / fh);
    const int e = static_cast<int>(s * fw);
    const int f = static_cast<int>(s * fh);
    if (e <= 0 || f <= 0) return false;
    // The scaled picture may be narrower than the window: a 256 by 512 one covers only 64 columns.
    // Clicks on the empty part beside it are refused.
    if (mouse_x < x0 || mouse_x >= x0 + e || mouse_y < y0 || mouse_y >= y0 + f) return false;
    tx = (mouse_x - x0) * mw / e;
    ty = (mouse_y - y0) * mh / f;
  } else {
    tx = (mouse_x - x0) * mw / 128;
    ty = (mouse_y - y0) * mh / 128;
  }
  // A border of 30 tiles is off limits: on a 200-tile map, 30 to 170 is accepted. The test comes
  // before the branches below, so it binds teleports and recall picks as well as walking.
  if (tx <= 29 || ty <= 29 || tx > mw - 30 || ty > mh - 30) return false;
  // Checked first, so a game master's double click teleports even during a recall pick.
  if (game->player->game_master != 0) {
    deliver(build_guide_teleport(game->player->tile_x, game->player->tile_y, tx, ty,
                                 game->map_key));
    return true;
  }
  if (game->recall_pick != 0) {
    pick_recall_point(tx, ty);
    return true;
  }
  // A planned path is preferred. The code below is the fallback, which heads straight for the
  // tile.
  if (game->start_walk_path(tx, ty)) return true;
  // The frame's action step carries the walk on from here, step by step.
  CPlayer& player = *game->player;
  // Running needs both the setting and some SP left; otherwise the player walks.
  const bool run = ConfigManager::get().display.runningMode && player.sp > 0;
  player.set_action(run ? kRunAction : kWalkAction);
  player.dest_x = static_cast<std::int16_t>(tx);
  player.dest_y = static_cast<std::int16_t>(ty);
  // Action and destination are set before this first step. Without map data the step is left out,
  // but both stay set.
  if (game->map_data != nullptr) player.step_toward(player.x, player.y, *game->map_data);
  return true;
}

// With Alt held this sends a ping to the party; otherwise it moves the map to the other side of
// the screen. It returns true in either case, even if nothing was done.
bool DialogBox_GuideMap::on_right_click() {
  if (game == nullptr) return true;
  const int W = layout_w();
  if (input() != nullptr && input()->is_alt_down()) {
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr || screen->party_active == 0 || screen->ping_to_party == 0 ||
        game->map_index < 0 || game->player == nullptr) {
      return true;
    }
    const int mouse_x = scaled_mouse_x();
    const int mouse_y = scaled_mouse_y();
    int x0 = 0, y0 = 0;
    origin(x0, y0);
    if (mouse_x < x0 || mouse_x >= x0 + w || mouse_y < y0 || mouse_y >= y0 + h) return true;
    const int mw = map_w(), mh = map_h();
    int tx = 0, ty = 0;
    qm::shared::sprite::ISprite* guide = game->sprites.get(421 + game->map_index);
    if (has_minimap_image(*game)) {
      if (!qm::client::minimap3d::minimap_point_to_tile(mouse_x, mouse_y, tx, ty)) return true;
    } else if (is_big_map() && !is_zoomed_view() && guide != nullptr) {
      const auto rect = guide->frame_rect(0);
      const float fw = rect.width > 0 ? rect.width : 128.0f;
      const float fh = rect.height > 0 ? rect.height : 128.0f;
      const float s = std::min(128.0f / fw, 128.0f / fh);
      // The lower limit of 1 keeps the divisions below valid. Unlike a double click, a point
      // beside the scaled picture is not refused but pulled to its nearest edge pixel.
      const int e = std::max(1, static_cast<int>(s * fw));
      const int f = std::max(1, static_cast<int>(s * fh));
      tx = mw * std::min(std::max(mouse_x - x0, 0), e - 1) / e;
      ty = mh * std::min(std::max(mouse_y - y0, 0), f - 1) / f;
    } else {
      screen_to_tile(static_cast<std::int16_t>(mouse_x), static_cast<std::int16_t>(mouse_y), tx,
                     ty);
    }
    // The tile goes out without the border test that on_double_click applies, so places near the
    // map's edge can be pinged.
    deliver(build_guide_ping(game->player->tile_x, game->player->tile_y, tx, ty,
                             screen->ping_kind));
    return true;
  }
  if (game->map_index < 0) return true;
  // The half in which the map's centre lies decides: on an 800-pixel layout, a 128-wide map at 671
  // has its centre at 735 and goes to 0; the next click finds it at 64 and sends it to 672.
  x = static_cast<std::int16_t>(x + w / 2 < W / 2 ? W - w : 0);
  y = std::max<std::int16_t>(y, 0);
  // The lower limit takes the HUD reserve into account, so the map does not come to rest over the
  // bottom bar.
  y = static_cast<std::int16_t>(std::min<int>(y, layout_h() - h - layout_reserve()));
  return true;
}

// Teleports and pings both leave through here, and the length comes from the message type itself,
// so it cannot drift from the buffer.
void DialogBox_GuideMap::deliver(const GuideMessage& message) {
  send_message(message.data(), message.size(), true);
}
