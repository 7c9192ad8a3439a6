// Everything that stands on the map, drawn tile by tile in the visit order so
// that later tiles and later layers cover earlier ones. Each object is loaded
// into CGame::current_object, anchored at its tile and handed to the
// per-action drawing; what it drew is offered to the cursor.
#include "client/world/render/world_pass.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/sprite_fx/viderid_rift_figure.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/effects/shaders/mob_ice_effect.h"
#include "client/render/sfml_renderer.h"
#include "client/render/screen_layout.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/crusade_build_preview.h"
#include "client/windows/boss/demon_phase.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/weekly_top/weekly_top.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/render/visible_tiles.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace render = qm::shared::render;

constexpr int kSectionPlayer = 0;
constexpr int kSectionObject = 1;
constexpr int kSectionRepair = 6;
constexpr int kSectionLabel = 11;
constexpr int kSectionTiles = 12;

constexpr int kTile = 32;
constexpr std::size_t kNameBytes = 11;
// With a logical height of 600 the line lies at y 551. It goes to the item and dynamic object
// layers and to the cursor picking.
constexpr int kHudLineAboveBottom = 49;
// Objects in this motion get neither a name label nor a place among the cursor's candidates.
// kLastMotion has the same value but another role: the highest code handed to the per-action
// drawing.
constexpr int kDyingMotion = 10;
constexpr int kLastMotion = 10;
// With name plates on, focus_pass draws no label for ids below this.
constexpr int kFirstMonsterId = 10000;
constexpr std::uint32_t kTimedTargetMs = 10000;
constexpr std::uint32_t kEmitterMs = 400;
// Sprites reach beyond their tile: margins of the screen test.
constexpr int kMarginLeftTop = 128;
// Added to the last visible pixel: at a width of 800, x may go up to 799 + 144 = 943.
constexpr int kMarginRight = 144;
constexpr int kMarginBottom = 176;
constexpr int kUnbounded = 100000;

// Types that face the viewer while they stand, under the turned 3D camera.
constexpr std::array<int, 14> kFrontFacingTypes{15, 19, 20, 24, 25, 26,  90,
                                                92, 93, 94, 95, 96, 104, 114};

bool is_player_type(int type) { return type >= 1 && type <= 6; }

template <std::size_t N>
bool contains(const std::array<int, N>& table, int value) {
  return std::find(table.begin(), table.end(), value) != table.end();
}

// At most 11 bytes, cut at the first zero byte, then a zero.
void load_name(CEntityRenderState& state, std::string_view name) {
  // Clearing the whole array first removes the tail of a longer earlier name and supplies the
  // closing zero.
  state.name.fill('\0');
  for (std::size_t i = 0; i < name.size() && i < kNameBytes && name[i] != '\0'; ++i) {
    state.name[i] = name[i];
  }
}

// The glows under every object, or the puffs over them all, straight onto
// the renderer's target: its pending sprites are drawn first so the order
// holds.
void draw_ice_mist(CGame& game, std::uint32_t now_ms, bool puffs) {
  qm::shared::render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  if (renderer == nullptr) return;
  renderer->flush_sprites();
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  const auto camera_x = static_cast<float>(game.camera.x);
  const auto camera_y = static_cast<float>(game.camera.y);
  if (puffs) {
    MobFx::draw_ice_puffs(*target, camera_x, camera_y, now_ms);
  } else {
    MobFx::draw_ice_glows(*target, camera_x, camera_y, now_ms);
  }
}

int effective_plate_style() {
  const ConfigManager& settings = ConfigManager::get();
  // A preview of zero or more wins over the saved style, so 0 previews the setting without plates
  // and a negative value means no preview.
  return settings.name_plate_preview >= 0 ? settings.name_plate_preview
                                          : settings.display.namePlateStyle;
}

std::function<void(const WorldPassEvent&)>& pass_trace() {
  // One callback for the whole process, empty until set_world_pass_trace fills it. Access is not
  // locked, so setting it and running a pass belong on the same thread.
  static std::function<void(const WorldPassEvent&)> trace;
  return trace;
}

void trace(WorldPassStep step, int tile_x, int tile_y, int x, int y, std::uint16_t id = 0) {
  if (const auto& t = pass_trace()) t({step, tile_x, tile_y, x, y, id});
}

// The previous frame's see-through roofs live as long as the process.
world_layers::RoofSet& previous_roofs() {
  static world_layers::RoofSet roofs;
  return roofs;
}

// One run over the map, built anew for each call. The members hold the frame's view and the looks
// of the local player; the object being worked on lives in CGame::current_object. The loaders fill
// that object, the draw methods change and read it, and reset_current empties it before the next
// load, so at most one object is current at a time.
class WorldPass {
 public:
  WorldPass(Screen_OnGame& screen, CGame& game) : screen_(screen), game_(game) {}

  void run(int pivot_x, int pivot_y, int view_tile_x, int view_tile_y, int view_pixel_x,
           int view_pixel_y, int mouse_x, int mouse_y);

 private:
  void reset_current();
  void load_dead_body(const MapCell& cell);
  void load_living(const MapCell& cell);
  void draw_tile(const VisitEntry& entry);
  void draw_dead_body(int tile_x, int tile_y, int x, int y);
  void draw_living(int tile_x, int tile_y, int x, int y);
  mouse_cursor::PickCandidate candidate(int tile_x, int tile_y, int x, int y, const MapCell& cell,
                                        bool dead) const;
  void end_of_pass();
  void focus_pass();
  bool inside_bounds(int x, int y) const {
    return x >= min_x_ && x <= max_x_ && y >= min_y_ && y <= max_y_;
  }

  Screen_OnGame& screen_;
  CGame& game_;
  // Borrowed from game_ for one run. After the null test in run, the tile methods use both
  // pointers without checking again.
  CMapData* map_ = nullptr;
  CPlayer* player_ = nullptr;

  // Pivot plus view tile gives the map tile at the top left of the view; the view pixels are the
  // scroll within that tile.
  int pivot_x_ = 0, pivot_y_ = 0;
  int view_tile_x_ = 0, view_tile_y_ = 0;
  int view_pixel_x_ = 0, view_pixel_y_ = 0;
  int mouse_x_ = 0, mouse_y_ = 0;
  int hud_line_ = 0;
  int min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
  std::uint32_t now_ = 0;
  bool view3d_ = false;
  int plate_style_ = 0;
  bool translucent_roofs_ = true;

  // Set by whatever fills the current object and cleared by reset_current, which lets empty tiles
  // skip the reset.
  bool loaded_ = false;
  // Becomes true once the local player has been drawn, so map objects visited later can tell that
  // they come after the player.
  bool player_drawn_ = false;
  int player_tile_x_ = 0, player_tile_y_ = 0;
  int dynamic_kind_ = 0;
  world_layers::HoverItem hovered_item_;
  std::string hover_text_;
  world_layers::RoofSet roofs_now_;

  LocalLook local_;
  WornItems worn_;
  OverrideContext overrides_;
};

void WorldPass::run(int pivot_x, int pivot_y, int view_tile_x, int view_tile_y, int view_pixel_x,
                    int view_pixel_y, int mouse_x, int mouse_y) {
  pivot_x_ = pivot_x;
  pivot_y_ = pivot_y;
  view_tile_x_ = view_tile_x;
  view_tile_y_ = view_tile_y;
  view_pixel_x_ = view_pixel_x;
  view_pixel_y_ = view_pixel_y;
  mouse_x_ = mouse_x;
  mouse_y_ = mouse_y;
  now_ = game_.now_ms;

  // These per-frame resets stand ahead of the early returns below, so plates and boss bar
  // candidates of the previous frame are dropped even when no tile is drawn.
  game_.npc_plates_drawn.begin_frame();
  world_layers::reset_boss_bar_candidate();
  if (is_icebound_map(game_.map_key)) draw_ice_mist(game_, now_, false);
  world_layers::place_tutorial_marker(game_, pivot_x + view_tile_x, pivot_y + view_tile_y,
                                      view_pixel_x, view_pixel_y);
  translucent_roofs_ = ConfigManager::get().display.translucentRoofs;
  roofs_now_.clear();
  player_ = game_.player;
  map_ = game_.map_data.get();
  if (player_ != nullptr) {
    player_tile_x_ = player_->x;
    player_tile_y_ = player_->y;
  }
  const render::ScreenLayout& layout = render::get_screen_layout();
  const int width = layout.logical_width;
  const int height = layout.logical_height;
  hud_line_ = height - kHudLineAboveBottom;

  // Leaves before the cursor's frame begins, and so without end_of_pass: the hover fields in game_
  // keep their earlier values.
  if (view_tile_x < 0 || view_tile_y < 0) return;
  mouse_cursor::begin_frame(mouse_x, mouse_y);
  if (player_ != nullptr) mouse_cursor::set_local_player_id(player_->object_id);
  // From here on both pointers are valid for the rest of the pass.
  if (player_ == nullptr || map_ == nullptr) return;

  if (screen_.spectator_mode == 0) {
    const FrameSectionScope section(kSectionRepair);
    // Has to come before the tile loop, which reads the cells that this call may correct.
    repair_player_slot(*map_, *player_, pivot_x, pivot_y);
  }

  view3d_ = render::hd_sprites_enabled();
  plate_style_ = effective_plate_style();
  if (view3d_) {
    // With the turned camera the flat x and y no longer tell what is visible, so the screen test
    // is opened wide and the visit list alone limits the work.
    min_x_ = min_y_ = -kUnbounded;
    max_x_ = max_y_ = kUnbounded;
  } else {
    // Tile positions are shifted by the same view pixels, so the scroll cancels out. At an offset
    // of 10 the limit is -138, which is just where tile -4 lies, and tile -4 is the first to pass
    // at any offset.
    min_x_ = -kMarginLeftTop - view_pixel_x;
    max_x_ = (width - 1) + kMarginRight;
    min_y_ = -kMarginLeftTop - view_pixel_y;
    max_y_ = (height - 1) + kMarginBottom;
  }

  // The local player's looks, read once for every object of the frame.
  local_.name = player_->name;
  local_.owner_type = player_->appearance_type;
  load_render_state_blocks(local_.look, player_->drawing, player_->status);
  load_render_state_blocks(local_.illusion_look, player_->illusion_drawing,
                           player_->illusion_appearance);
  // Copied from the look, so the blocks must have been loaded first.
  local_.right_glow_kind = local_.look.right_glow_kind;
  local_.left_glow_kind = local_.look.left_glow_kind;
  worn_ = worn_items_of(game_);
  overrides_.illusion_on = screen_.illusion_active != 0;
  overrides_.illusion_owner_type = screen_.illusion_owner_type;
  overrides_.last_blood_event = game_.last_blood_event != 0;
  overrides_.gladiator_arena_open = game_.gladiator_arena_open != 0;
  overrides_.map_name = game_.map_key;

  {
    const FrameSectionScope section(kSectionTiles);
    // The range is wider than the screen test because map objects are drawn from off-screen tiles
    // too. At 800 by 600 the limits passed are -11 to 36 across and -11 to 32 down.
    const std::vector<VisitEntry>& visits = build_visible_tile_list(
        -11, (width - 1) / kTile + 12, -11, (height - 1) / kTile + 14, view_pixel_x, view_pixel_y);
    for (const VisitEntry& entry : visits) draw_tile(entry);
  }
  end_of_pass();
}

// Motion and npc_table_id survive the reset. load_dead_body does not set the motion, so a body
// keeps the code of the object before it; its drawing is therefore told kMotionDeadBody
// explicitly.
void WorldPass::reset_current() {
  if (!loaded_) return;
  CEntityRenderState& o = game_.current_object;
  const std::uint8_t motion = o.motion;
  const std::int16_t npc = o.npc_table_id;
  o = CEntityRenderState{};
  o.direction = 0;
  o.motion = motion;
  o.npc_table_id = npc;
  game_.current_text_slot = 0;
  game_.current_cell_values = {};
  loaded_ = false;
}

void WorldPass::load_dead_body(const MapCell& cell) {
  CEntityRenderState& o = game_.current_object;
  o.object_id = cell.corpse_id;
  o.owner_type = cell.corpse_type;
  o.npc_table_id = cell.corpse_npc_type;
  o.direction = static_cast<std::int8_t>(cell.corpse_direction);
  load_render_state_blocks(o, cell.corpse_drawing, cell.corpse_appearance);
  // The fade counter: 255 (-1) while the body lies unfaded.
  o.frame = static_cast<std::int8_t>(cell.corpse_fade);
  o.text_slot = cell.corpse_text_slot;
  game_.current_text_slot = cell.corpse_text_slot;
  load_name(o, cell.corpse_name);
  loaded_ = true;
}

void WorldPass::load_living(const MapCell& cell) {
  CEntityRenderState& o = game_.current_object;
  o.object_id = cell.object_id;
  o.owner_type = cell.object_type;
  o.npc_table_id = cell.npc_type;
  o.motion = cell.animation.action;
  o.direction = static_cast<std::int8_t>(cell.animation.direction);
  load_render_state_blocks(o, cell.drawing, cell.appearance);
  o.frame = static_cast<std::int8_t>(cell.animation.frame);
  o.text_slot = cell.text_slot;
  game_.current_text_slot = cell.text_slot;
  load_name(o, cell.name);
  loaded_ = true;
  // Runs last so that it sees the complete object and no later assignment undoes its changes.
  // Bodies do not go through it.
  apply_appearance_overrides(o, local_, worn_, overrides_);
}

void WorldPass::draw_tile(const VisitEntry& entry) {
  const int tile_x = pivot_x_ + view_tile_x_ + entry.dx;
  const int tile_y = pivot_y_ + view_tile_y_ + entry.dy;
  // A tile three to the right with 10 view pixels lands at x = 3 * 32 - 10 = 86.
  const int x = entry.dx * kTile - view_pixel_x_;
  const int y = entry.dy * kTile - view_pixel_y_;
  // cell_at_offset counts from the pivot, while tile_at further down takes map coordinates. Mixing
  // the two would read the wrong place.
  const int cell_x = tile_x - pivot_x_;
  const int cell_y = tile_y - pivot_y_;
  MapCell* cell = map_->cell_at_offset(cell_x, cell_y);
  const bool on_screen = inside_bounds(x, y);

  if (on_screen) {
    reset_current();
    dynamic_kind_ = 0;
    if (cell != nullptr) {
      game_.current_cell_x = cell_x;
      game_.current_cell_y = cell_y;
      // The body is loaded before the ground item is drawn but drawn only after the item and the
      // other ground figures, so it lies over them.
      if (cell->corpse_id != 0) load_dead_body(*cell);
      trace(WorldPassStep::kGroundItem, tile_x, tile_y, x, y);
      world_layers::draw_ground_item(screen_, *cell, tile_x, tile_y, x, y, now_, hovered_item_,
                                     hover_text_, hud_line_);
      // Kept for the end of the tile, where the dynamic object is drawn over the living object and
      // the map object.
      dynamic_kind_ = cell->ground_object_kind;
    }
    grave::draw_grave_markers_at_tile(game_, tile_x, tile_y, x, y, mouse_x_, mouse_y_);
    draw_weekly_top_figure(game_, tile_x, tile_y, x, y);
    qm::client::viderid_fx::draw_rift_at_tile(game_, tile_x, tile_y, x, y);
    world_layers::draw_back_weapon_preview(tile_x, tile_y, x, y);
    if (cell != nullptr && cell->corpse_id != 0) draw_dead_body(tile_x, tile_y, x, y);
    // A living object can share the tile with a body; without this reset it would start from the
    // body's leftover fields.
    reset_current();
    // The name decides whether someone stands here: a cell with an empty name is skipped even if
    // its other fields are set.
    if (cell != nullptr && !cell->name.empty()) {
      load_living(*cell);
      draw_living(tile_x, tile_y, x, y);
    }
  }

  // Large buildings reach into the screen from tiles far outside it.
  if (const MapTile* tile = map_->tile_at(tile_x, tile_y);
      tile != nullptr && tile->object_sprite != 0) {
    trace(WorldPassStep::kMapObject, tile_x, tile_y, x, y);
    world_layers::draw_map_object(screen_, tile_x, tile_y, x, y, now_, translucent_roofs_,
                                  player_drawn_, roofs_now_, previous_roofs());
  }
  // On an off-screen tile dynamic_kind_ still holds the value of an earlier tile, so the on_screen
  // test must stay in this condition.
  if (on_screen && cell != nullptr && dynamic_kind_ != 0) {
    trace(WorldPassStep::kDynamicObject, tile_x, tile_y, x, y);
    world_layers::draw_dynamic_object(screen_, *cell, dynamic_kind_, tile_x, tile_y, x, y, now_,
                                      hud_line_);
  }
}

mouse_cursor::PickCandidate WorldPass::candidate(int tile_x, int tile_y, int x, int y,
                                                 const MapCell& cell, bool dead) const {
  // Identity and pose come from the loaded object, after any overrides and the turn to the camera.
  // The drawing and appearance blocks come from the cell, so overrides made to the loaded blocks
  // do not reach the cursor's record.
  const CEntityRenderState& o = game_.current_object;
  mouse_cursor::PickCandidate c;
  c.id = o.object_id;
  c.tile_x = static_cast<std::uint16_t>(tile_x);
  c.tile_y = static_cast<std::uint16_t>(tile_y);
  c.screen_x = static_cast<std::int16_t>(x);
  c.screen_y = static_cast<std::int16_t>(y);
  c.extra_a = static_cast<std::uint16_t>(game_.current_cell_x);
  c.extra_b = static_cast<std::uint16_t>(game_.current_cell_y);
  c.type = static_cast<std::uint16_t>(o.owner_type);
  c.status = static_cast<std::uint16_t>(o.npc_table_id);
  c.action = dead ? static_cast<std::uint8_t>(kMotionDeadBody) : o.motion;
  c.frame = static_cast<std::uint8_t>(o.frame);
  c.direction = static_cast<std::uint8_t>(o.direction);
  c.name = loaded_name(o);
  c.drawing = dead ? cell.corpse_drawing : cell.drawing;
  c.appearance = dead ? cell.corpse_appearance : cell.appearance;
  if (dead) {
    c.kind = mouse_cursor::kPickProjected;
  } else {
    c.kind = is_player_type(o.owner_type) ? mouse_cursor::kPickPlayer : mouse_cursor::kPickCreature;
    c.draw_dx = static_cast<std::int16_t>(game_.label_offset_x);
    c.draw_dy = static_cast<std::int16_t>(game_.label_offset_y);
  }
  return c;
}

void WorldPass::draw_dead_body(int tile_x, int tile_y, int x, int y) {
  CEntityRenderState& o = game_.current_object;
  const float fade =
      map3d::object_fade(o.object_id, !map3d::hides_tile(tile_x, tile_y));
  if (fade <= 0.0f) return;
  trace(WorldPassStep::kDeadBody, tile_x, tile_y, x, y, o.object_id);
  const WorldAnchorScope anchor(static_cast<float>(x), static_cast<float>(y));
  // The turned direction is written back to the current object, so the pick record carries it too
  // and focus_pass can use it without turning it again.
  o.direction = static_cast<std::int8_t>(map3d::camera_relative_direction(o.direction));
  bool scaled = false;
  qm::client::demon_phase::begin_spawn_scale(scaled, game_, o);
  const ObjectRect drawn =
      screen_.draw_object_for_motion(kMotionDeadBody, tile_x, tile_y, x, y, false, now_);
  qm::client::demon_phase::end_spawn_scale(scaled);
  // Only bodies of player types are offered to the cursor; other bodies are drawn but cannot be
  // hovered.
  if (is_player_type(o.owner_type)) {
    const MapCell& cell = *map_->cell_at_offset(game_.current_cell_x, game_.current_cell_y);
    mouse_cursor::pick_object(drawn, candidate(tile_x, tile_y, x, y, cell, true), y, hud_line_);
  }
}

void WorldPass::draw_living(int tile_x, int tile_y, int x, int y) {
  CEntityRenderState& o = game_.current_object;
  // The local player is recognised by name, not by id. The empty test keeps a player without a
  // name from matching an object without one.
  const bool local = !player_->name.empty() && loaded_name(o) == player_->name;
  if (local && screen_.spectator_mode != 0) return;
  const bool hidden = map3d::hides_tile(tile_x, tile_y);
  // The local player is never faded out, not even on a hidden tile. Other objects fade according
  // to whether their tile is hidden, and are dropped entirely at zero.
  const float fade = local ? 1.0f : map3d::object_fade(o.object_id, !hidden);
  if (fade <= 0.0f) return;

  if (!hidden && is_boss_owner_type(o.owner_type)) {
    // The larger of the two axis distances, so a diagonal step counts as one: 3 across and 7 down
    // gives 7.
    const int distance =
        std::max(std::abs(tile_x - player_tile_x_), std::abs(tile_y - player_tile_y_));
    world_layers::offer_boss_bar(x, y, o.object_id, o.owner_type, o.npc_table_id, distance);
    world_layers::trigger_boss_cinematic(o.object_id, tile_x, tile_y);
  }

  // The action drawing leaves its offset in these fields. Without the reset, an action that sets
  // none would pass on the previous object's offset to the label and the pick record.
  game_.label_offset_x = 0;
  game_.label_offset_y = 0;
  if (local) {
    // The correction goes into x and y themselves, so the drawing, the label, the picking and the
    // overhead markers all shift together. The cast drops the fraction.
    x += static_cast<int>(game_.camera.error_x);
    y += static_cast<int>(game_.camera.error_y);
  }
  trace(WorldPassStep::kLivingObject, tile_x, tile_y, x, y, o.object_id);
  int ox = 0;
  int oy = 0;
  float fx = 0.0f;
  float fy = 0.0f;
  game_.get_motion_offset(game_.current_cell_x, game_.current_cell_y, ox, oy, fx, fy);
  const float anchor_x = static_cast<float>(x + ox);
  const float anchor_y = static_cast<float>(y + oy);
  // The anchor stays in force until the method returns, so it also covers the labels and markers
  // drawn after the object.
  const WorldAnchorScope anchor(anchor_x, anchor_y, true, fx, fy);
  const bool player_type = is_player_type(o.owner_type);
  // The grass bends under every character, the player's own included.
  if (player_type && view3d_) {
    const render::ViewProjectionState& view = render::view_projection_state();
    map3d::note_character(o.object_id, anchor_x + view.world_origin_x, anchor_y + view.world_origin_y);
  }

  if (render::view_projection_state().view_active && !player_type && o.motion == 0 &&
      contains(kFrontFacingTypes, o.owner_type)) {
    o.direction = 5;
  } else {
    o.direction = static_cast<std::int8_t>(map3d::camera_relative_direction(o.direction));
  }

  const FrameSectionScope section(player_type ? kSectionPlayer : kSectionObject);
  std::uint32_t colour = 0;
  const float strength =
      world_layers::highlight_strength(o.object_id, local, anchor_x, anchor_y, colour);
  // Begin and end depend on the same strength, which does not change in between, so a capture is
  // never left open. Only the object's own drawing falls inside it.
  if (strength > 0.0f) world_layers::begin_highlight_capture();
  // Codes outside the table draw as the stop.
  const int motion = o.motion <= kLastMotion ? o.motion : 0;
  bool scaled = false;
  qm::client::demon_phase::begin_spawn_scale(scaled, game_, o);
  const ObjectRect drawn =
      screen_.draw_object_for_motion(motion, tile_x, tile_y, x, y, false, now_);
  qm::client::demon_phase::end_spawn_scale(scaled);
  if (strength > 0.0f) world_layers::end_highlight_capture(colour, strength);
  world_layers::draw_ground_marks(o.object_id, drawn, anchor_x, anchor_y);
  if (melee_hit_fx::any()) {
    melee_hit_fx::resolve_target(&game_, o.object_id, {drawn.left, drawn.top, drawn.right, drawn.bottom}, x, y);
  }

  int lx = game_.label_offset_x;
  int ly = game_.label_offset_y;
  if (view3d_) {
    // In the 3D view the label follows the motion offset, and the offset left by the drawing is
    // added for motion 8 alone.
    lx = ox + (o.motion == 8 ? game_.label_offset_x : 0);
    ly = oy + (o.motion == 8 ? game_.label_offset_y : 0);
  }
  const bool has_name = o.name[0] != '\0';
  if (plate_style_ != 0 && has_name && o.motion != kDyingMotion) {
    bool ghost = false;
    bool red_ghost = false;
    const bool hidden_from_player = game_.is_hidden_from_player(o, ghost, red_ghost);
    if (player_type && !hidden_from_player) {
      screen_.draw_object_label(o, x + lx, y + ly);
    } else if (!player_type && !view3d_ && drawn.top != -1 && !hidden_from_player) {
      const FrameSectionScope label(kSectionLabel);
      screen_.draw_monster_label(x + lx, y + ly, o.owner_type, o, o.npc_table_id, drawn.top, true,
                                 false);
    }
  }

  if (o.motion != kDyingMotion) {
    const MapCell& cell = *map_->cell_at_offset(game_.current_cell_x, game_.current_cell_y);
    mouse_cursor::pick_object(drawn, candidate(tile_x, tile_y, x, y, cell, false), y, hud_line_);
  }

  // Checked only while the locked object itself is being drawn. An age of exactly 10,000 ms keeps
  // the lock and 10,001 releases it.
  if (game_.lock_id != 0 && game_.lock_id == o.object_id && now_ - game_.lock_ms > kTimedTargetMs) {
    game_.lock_id = 0;
    game_.lock_x = -1;
    game_.lock_y = -1;
  }

  if (local) {
    // Copied before the overhead markers are drawn, so that nothing they draw can replace the
    // rectangle of the character.
    game_.player_rect = game_.last_drawn_rect;
    player_drawn_ = true;
  }
  world_layers::draw_overhead_markers(screen_, o, x, y, lx, ly, tile_x, tile_y, now_);
}

void WorldPass::end_of_pass() {
  std::uint32_t& emitter = world_layers::night_emitter_ms();
  // emitter is a reference, so this writes the shared time. Restarting it only after the tile loop
  // lets every map object of one pass see the same age.
  if (now_ - emitter > kEmitterMs) emitter = now_;

  int mx = mouse_x_;
  int my = mouse_y_;
  // The tile formula below assumes the flat layout, so the cursor is first mapped to the ground
  // under it.
  if (view3d_) map3d::pick_ground(mx, my);
  // Each tile is centred on its anchor: with a pixel sum of 100 the result is 83 / 32 + 1 = 3, and
  // the sums 81 to 112 all give tile 3.
  const int mouse_tile_x =
      (view_pixel_x_ + (view_tile_x_ + pivot_x_) * kTile + mx - 17) / kTile + 1;
  const int mouse_tile_y =
      (view_pixel_y_ + (view_tile_y_ + pivot_y_) * kTile + my - 17) / kTile + 1;
  const int relation = mouse_cursor::has_hover_target()
                           ? mouse_cursor::hover_appearance()[mouse_cursor::kAppearanceRelation]
                           : 0;
  mouse_cursor::update_shape(relation, screen_.pointing_action, player_->ready != 0,
                             screen_.pointing_mode != 0,
                             map_->is_teleport_at(mouse_tile_x, mouse_tile_y));

  const bool focus = mouse_cursor::has_hover_target();
  const mouse_cursor::HoverTarget& target = mouse_cursor::hover_target();
  // Only a creature under the cursor takes the label focus; a player, a body or no target sets it
  // to 0.
  game_.label_focus_id = focus && target.kind == mouse_cursor::kPickCreature ? target.id : 0;
  // Set before focus_pass, which passes these two values on as the tile of its redraw.
  game_.hover_tile_x = static_cast<std::int16_t>(mouse_cursor::hover_tile_x());
  game_.hover_tile_y = static_cast<std::int16_t>(mouse_cursor::hover_tile_y());
  game_.hover_name = focus ? mouse_cursor::hover_name() : std::string();

  // The hover target is settled only once every tile has offered its objects. Drawing it here puts
  // it over all tiles but under the tooltips.
  if (focus) focus_pass();

  world_layers::draw_hover_tooltips(screen_, hover_text_, hovered_item_);
  grave::draw_grave_hover_label(game_);
  {
    // The inner block ends the suspension right after the tooltip; without it the mist and the
    // build preview would be drawn with the projection still off.
    const render::ProjectionSuspension flat;
    draw_weekly_top_tooltip(game_);
  }
  if (is_icebound_map(game_.map_key)) draw_ice_mist(game_, now_, true);
  if (crusade_build_placement_active()) {
    draw_crusade_build_preview(game_, mouse_tile_x, mouse_tile_y, pivot_x_ + view_tile_x_,
                               pivot_y_ + view_tile_y_, view_pixel_x_, view_pixel_y_);
  }
  // Hands this frame's roofs to the next pass, while the old set goes away with this object. A run
  // that returned early does not get here and leaves the earlier set in place.
  previous_roofs().swap(roofs_now_);
}

// Types whose move shows every second frame of their sheet.
bool doubles_move_frame(int type) {
  // Zero and negative types count as doubling too, while 28 to 33 do not.
  return type <= 0 || (type >= 7 && type <= 27) || (type >= 34 && type <= 42) || type == 64 ||
         (type >= 67 && type <= 69) || type == 90;
}

// Rebuilds the hovered object from the cursor's record instead of its cell, because another object
// is current by the end of the pass. With name plates on it adds just a label; with plates off it
// draws the object again with the highlight flag set.
void WorldPass::focus_pass() {
  const mouse_cursor::HoverTarget& t = mouse_cursor::hover_target();
  reset_current();
  CEntityRenderState& o = game_.current_object;
  o.object_id = t.id;
  o.owner_type = static_cast<std::int16_t>(t.type);
  o.npc_table_id = static_cast<std::int16_t>(t.status);
  o.motion = t.action;
  o.frame = static_cast<std::int8_t>(t.frame);
  o.direction = static_cast<std::int8_t>(t.direction);
  load_render_state_blocks(o, t.drawing, t.appearance);
  load_name(o, t.name);
  loaded_ = true;
  // candidate stored the cell offsets in these two fields, so the motion offset is looked up for
  // the same cell as in the tile loop.
  game_.current_cell_x = t.extra_a;
  game_.current_cell_y = t.extra_b;

  int ox = 0;
  int oy = 0;
  float fx = 0.0f;
  float fy = 0.0f;
  game_.get_motion_offset(game_.current_cell_x, game_.current_cell_y, ox, oy, fx, fy);
  const WorldAnchorScope anchor(static_cast<float>(t.screen_x + ox),
                                static_cast<float>(t.screen_y + oy), true, fx, fy);
  const int motion = t.action;
  // A body's counter of 255 becomes -1 here and is valid, which is why bodies are exempt. For a
  // living object a negative frame stops the redraw.
  if (motion != kMotionDeadBody && o.frame < 0) return;
  if (plate_style_ != 0) {
    if (t.id < kFirstMonsterId) return;
    const int lx = view3d_ ? ox : 0;
    const int ly = view3d_ ? oy : 0;
    screen_.draw_monster_label(t.screen_x + lx, t.screen_y + ly, o.owner_type, o, o.npc_table_id, 0,
                               view3d_, true);
    return;
  }
  if (motion == 1 && doubles_move_frame(o.owner_type)) {
    // Frame 3 becomes 6. Only the current object changes; the cursor's record keeps the original
    // frame.
    o.frame = static_cast<std::int8_t>(o.frame * 2);
  }
  // The dead body code is let through by name, and any other code above 10 falls back to the stop,
  // as in draw_living.
  const int drawn_motion = motion == kMotionDeadBody || motion <= kLastMotion ? motion : 0;
  screen_.draw_object_for_motion(drawn_motion, game_.hover_tile_x, game_.hover_tile_y, t.screen_x,
                                 t.screen_y, true, now_);
}

}  // namespace

void set_world_pass_trace(std::function<void(const WorldPassEvent&)> trace) {
  // Replaces the earlier callback; an empty function turns the trace off.
  pass_trace() = std::move(trace);
}

void Screen_OnGame::draw_world_objects(int pivot_x, int pivot_y, int view_tile_x, int view_tile_y,
                                       int view_pixel_x, int view_pixel_y, int mouse_x,
                                       int mouse_y) {
  CGame* game = owner();
  if (game == nullptr) return;
  // A fresh object for each call, so nothing held in its members carries over. What lasts between
  // frames is in game_, the set of previous roofs and the emitter time.
  WorldPass pass(*this, *game);
  pass.run(pivot_x, pivot_y, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y, mouse_x,
           mouse_y);
}
