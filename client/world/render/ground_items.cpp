// One tile's dropped item: its beam, its sprite in the item's colours, and
// what the mouse resting on it asks for (the label from the server, or the
// full description while Shift is held).
#include "client/world/render/ground_items.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/render/layer_dye.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"

namespace world_layers {
namespace {

namespace sprite = qm::shared::sprite;
namespace net = qm::shared::net;

// Draws a tile's item in a fixed order: beam, sprite, then the hover test in the same anchored
// space. Hovering leaves its outcome in the caller's hovered and hover_text for a later tooltip
// pass, and without Shift it also asks the server for a label. Those requests share one timestamp
// across all items, which limits their rate. The label text is rebuilt from the cell's stored
// start and duration on each draw.
constexpr std::uint16_t kCommandItemLabel = 2614;
constexpr std::int32_t kLabelMaxMs = 15000;
constexpr int kTile = 32;
// Half a tile to each side, edges included: 16 pixels away still counts, 17 doesn't.
constexpr int kHoverReach = kTile / 2;
constexpr int kAtlasGround = 1;
constexpr int kAtlasLarge = 2;
constexpr int kFemaleGender = 2;
// Definitions of these kinds carry their own colour.
constexpr std::int16_t kSelfColouredKinds[] = {32, 34};

// The variable exists only for its initialiser, which registers a callback that sets the shared
// request time back to 0.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { item_hover_request_ms() = 0; });

bool is_missing(const sprite::ISprite* sheet) {
  return sheet == nullptr || sprite::NullSprite::is_stand_in(sheet);
}

bool shift_held() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

// The mouse in the drawing space of the anchored item (unchanged without
// the 3D view).
void projected_mouse(int& x, int& y) {
  // project_position changes the shared cursor in place. The position is saved, projected, read
  // and put back; without the last step, the next item would project an already projected position
  // and the tooltips would be misplaced.
  const int saved_x = mouse_cursor::cursor_x();
  const int saved_y = mouse_cursor::cursor_y();
  mouse_cursor::project_position();
  x = mouse_cursor::cursor_x();
  y = mouse_cursor::cursor_y();
  mouse_cursor::set_position(saved_x, saved_y);
}

ItemDraw item_picture(const CGame& game, const CItem& definition) {
  const int female = definition.gender == kFemaleGender ? 1 : 0;
  const int atlas = ConfigManager::get().interface.bigItem ? kAtlasLarge : kAtlasGround;
  ItemDraw picture = game.get_item_draw(definition.display_id, atlas, female);
  // When the large picture is missing, the ground picture is used instead.
  if (is_missing(picture.sprite) && atlas != kAtlasGround) {
    picture = game.get_item_draw(definition.display_id, kAtlasGround, female);
  }
  // Guarantees a sprite that isn't null, which draw_item_sprite relies on when it asks for the
  // frame's rectangle.
  if (picture.sprite == nullptr) picture.sprite = &sprite::NullSprite::instance();
  return picture;
}

sprite::SpriteDrawParams item_params(const CGame& game, const CItem& definition,
                                     const MapCell& cell) {
  sprite::SpriteDrawParams params;
  params.alpha = 1.0f;
  params.ignore_pivot = true;
  const bool self_coloured = std::find(std::begin(kSelfColouredKinds), std::end(kSelfColouredKinds),
                                       definition.effect_type) != std::end(kSelfColouredKinds);
  // Kinds 32 and 34 take the colour from the item definition, all others from the tile. The dye
  // comes from the tile in both cases.
  const std::int32_t colour = self_coloured ? definition.effect_value[0] : cell.item_colour;
  // A colour past the palette draws the item undyed.
  if (colour != 0 && is_palette_index(colour) && is_palette_index(cell.item_dye)) {
    apply_palette_dye(params, game, colour, cell.item_dye);
  }
  return params;
}

void draw_item_sprite(CGame& game, const CItem& definition, const MapCell& cell, int tile_x,
                      int tile_y, int x, int y) {
  const ItemDraw picture = item_picture(game, definition);
  const sprite::FrameRect rect = picture.sprite->frame_rect(picture.frame);
  const sprite::SpriteDrawParams params = item_params(game, definition, cell);

  const auto& options = qm::shared::render::view_projection_state().options;
  // Filled in by ground_item_highlight and used only when the returned strength is above zero.
  std::uint32_t colour = 0;
  const float strength =
      ground_item_highlight(tile_x, tile_y, static_cast<float>(x) + options.point_offset_x,
                            static_cast<float>(y) + options.point_offset_y, colour);
  // The capture encloses just this one draw. Begin and end test the same unchanged strength, so
  // they stay paired.
  if (strength > 0.0f) begin_highlight_capture();
  // Centres the frame on the item's point: a 20 by 10 frame is drawn from x - 10, y - 5.
  picture.sprite->draw(x + (kTile - rect.width) / 2 - kTile / 2,
                       y + (kTile - rect.height) / 2 - kTile / 2, picture.frame, &params);
  if (strength > 0.0f) end_highlight_capture(colour, strength);
}

}  // namespace

std::uint32_t& item_hover_request_ms() {
  static std::uint32_t at = 0;
  return at;
}

bool send_item_hover_request(CGame& game, int item_tile_x, int item_tile_y) {
  // After a server change the game connection is gone until the next entry.
  if (game.m_game_socket == nullptr) return false;
  std::array<std::uint8_t, kItemHoverRequestSize> message{};
  // make_long_command gets a bare pointer and no length, so the buffer's size is tied to the
  // network layer's constant at compile time.
  static_assert(kItemHoverRequestSize == net::kPositionCommandSize);
  net::make_long_command(message.data(), kCommandItemLabel, game.player_tile_x(),
                         game.player_tile_y(), item_tile_x, {});
  // The call above carries only the item's x tile; the y tile goes into bytes 15 to 18.
  net::put_u32(message.data() + 15, static_cast<std::uint32_t>(item_tile_y));
  return game.send_message(message.data(), message.size());
}

std::string item_label_text(const std::string& label, std::uint32_t start_ms,
                            std::int32_t duration_ms, std::uint32_t now_ms) {
  const auto duration =
      static_cast<std::uint32_t>(std::clamp<std::int32_t>(duration_ms, 0, kLabelMaxMs));
  // Unsigned, so it survives a wrap of the clock; a start time slightly ahead of now gives a huge
  // value and hides the label.
  const std::uint32_t elapsed = now_ms - start_ms;
  if (label.empty() || elapsed >= duration) return {};
  // Rounds up, so a label still showing doesn't read 0: 14001 ms left gives 15, and the last
  // millisecond gives 1.
  const std::uint32_t seconds = (duration - elapsed + 999) / 1000;
  return label + " (" + std::to_string(seconds) + ")";
}

void draw_ground_item(Screen_OnGame& screen, MapCell& cell, int tile_x, int tile_y, int x, int y,
                      std::uint32_t now_ms, HoverItem& hovered, std::string& hover_text,
                      int hud_line) {
  CGame* game = screen.owner();
  if (game == nullptr) return;
  const CItem* definition = game->get_item_config(cell.ground_item_id);
  if (definition == nullptr) return;

  // Must outlive the beam, the sprite and the mouse projection below, as all of them work relative
  // to this anchor.
  const WorldAnchorScope anchor(static_cast<float>(x), static_cast<float>(y));
  const std::uint32_t beam_end = cell.item_glow_until_ms;
  // An end time of 0 means no beam. The signed difference keeps the comparison right across a
  // clock wrap and rejects beams already over.
  if (beam_end != 0 && static_cast<std::int32_t>(beam_end - now_ms) > 0) {
    game->draw_item_light_beam(x, y, beam_end - now_ms, cell.item_rarity);
  }
  draw_item_sprite(*game, *definition, cell, tile_x, tile_y, x, y);

  int mouse_x = 0;
  int mouse_y = 0;
  projected_mouse(mouse_x, mouse_y);
  const bool over = std::abs(mouse_x - x) <= kHoverReach && std::abs(mouse_y - y) <= kHoverReach;
  if (over && shift_held()) {
    hovered.item_id = cell.ground_item_id;
    // Copied because the tooltip is drawn later in the pass. The size comes from the destination,
    // so the cell's array must hold at least that many bytes.
    std::memcpy(hovered.record, cell.ground_item.data(), sizeof hovered.record);
  } else if (over) {
    std::string label = item_label_text(cell.item_label, cell.item_label_start_ms,
                                        cell.item_label_duration_ms, now_ms);
    // Replaced only by a label with text, so an item without one doesn't erase what another item
    // left.
    if (!label.empty()) hover_text = std::move(label);
    std::uint32_t& last = item_hover_request_ms();
    // Without a connection the timestamp stays untouched, so the first hover after reconnecting
    // needn't wait for an attempt that couldn't be sent.
    if (now_ms - last >= kItemHoverRequestMs && game->m_game_socket != nullptr) {
      // Set before sending and regardless of the result, so a failed send waits the full 250 ms as
      // well.
      last = now_ms;
      send_item_hover_request(*game, tile_x, tile_y);
    }
  }

  // Offered for every drawn item, hovered or not, with its original coordinates rather than the
  // projected mouse.
  mouse_cursor::offer_ground_item(x, y, hud_line);
}

}  // namespace world_layers
