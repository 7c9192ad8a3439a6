// The officer's tutelary angel page: eight tiles with the angel, its item
// and its cost, a tooltip of what each angel does, and the request that a
// click sends once the player holds enough majestic points.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/events/angel_offers.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_officer_texts.h"
#include "client/windows/items/item.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = event_officer_text;

// Four tiles end at 12 + 3 * 160 + 148 = 640, which leaves the same 12 pixels on the right as on
// the left.
constexpr int kPageW = 652;
constexpr int kHeader = 36;
constexpr int kTileW = 148;
constexpr int kTileH = 140;
// Both steps are the tile size plus a gap of 12, so a change to a tile's width or height needs the
// matching step changed too.
constexpr int kTileStepX = 160;
constexpr int kTileStepY = 152;
constexpr int kTilesLeft = 12;
constexpr int kTilesTop = 84;
constexpr int kTilesPerRow = 4;
// (148 - 50) / 2, which centres the inner box in the tile.
constexpr int kInnerDx = 49;
constexpr int kInnerDy = 6;
constexpr int kInnerW = 50;
constexpr int kInnerH = 56;
constexpr int kTileCentreDx = 74;
// The icon band runs from 64 to 100, between the inner box, which ends at 62, and the name at 108.
constexpr int kIconBandTop = 64;
constexpr int kIconBandH = 36;
// Sheets from this number on are still pictures, centred in the inner box.
constexpr std::int32_t kFirstStillSprite = 11000;
constexpr std::int32_t kSpriteKeyOffset = 44;
constexpr std::uint32_t kFrameMs = 200;
constexpr int kAnimationFrames = 4;
constexpr float kDimmedAlpha = 0.4f;
// Four lines of 14 plus the padding of 6 above and below; a different line count needs a new
// height.
constexpr int kTooltipH = 68;
constexpr int kTooltipPad = 6;
constexpr int kTooltipLineStep = 14;
constexpr int kTooltipDx = 14;
constexpr int kTooltipDy = 18;
// The tooltip height plus 4, so a box moved above the mouse ends 4 pixels over it.
constexpr int kTooltipAboveDy = 72;
constexpr int kTooltipRightMargin = 2;
constexpr std::int16_t kLastItemId = 6999;

constexpr RgbaColor kLight{200, 200, 200, 255};
constexpr RgbaColor kGreen{60, 190, 60, 255};
constexpr RgbaColor kGrey{90, 90, 100, 255};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kRule{80, 60, 30, 200};
constexpr RgbaColor kTileHover{40, 35, 20, 200};
constexpr RgbaColor kTileFill{10, 10, 15, 160};
constexpr RgbaColor kOutlineDimmed{40, 40, 45, 120};
constexpr RgbaColor kOutlineHover{160, 130, 45, 255};
constexpr RgbaColor kOutline{50, 45, 22, 150};
constexpr RgbaColor kInnerFill{5, 5, 10, 160};
constexpr RgbaColor kTooltipFill{5, 5, 10, 230};
// One colour for each tooltip line, matched by index in draw_tooltip: title, description, then two
// bonus lines.
constexpr std::array<RgbaColor, 4> kTooltipColours = {kGold, kLight, kGreen, kGreen};

// Callers test the result for null before drawing shapes with it.
qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

qm::shared::text::TextStyle style(const RgbaColor& c, int effect = 3) {
  qm::shared::text::TextStyle s;
  s.color = c;
  s.effect = effect;
  return s;
}

void centred(int x, int y, int w, int h, const char* t, const RgbaColor& c) {
  const auto s = style(c);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t, &s, 1);
}

// Without a game screen the answer is 0, which is below the cost, so the page appears dimmed and
// clicks send nothing.
std::int32_t majestic_points() {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->majestic_points : 0;
}

// The column is the remainder and the row the quotient of the index by 4. Tile 5 lands in column 1
// of row 1, at x + 172 and y + 236.
int tile_x(int x, std::size_t i) { return x + kTilesLeft + kTileStepX * static_cast<int>(i % kTilesPerRow); }
int tile_y(int y, std::size_t i) { return y + kTilesTop + kTileStepY * static_cast<int>(i / kTilesPerRow); }

// The first tile (table order) under the mouse, or -1.
int tile_under_mouse(int x, int y) {
  // Uses the same tile_x and tile_y as the drawing code, so the clickable area is exactly the
  // drawn tile. The gaps between tiles match nothing.
  for (std::size_t i = 0; i < kAngelOffers.size(); ++i) {
    if (mouse_in_rect(tile_x(x, i), tile_y(y, i), kTileW, kTileH)) return static_cast<int>(i);
  }
  return -1;
}

// Draws either an animation placed by a fixed anchor or a still picture centred by its measured
// size; the sprite number decides which.
void draw_angel_sprite(const CGame& game, const AngelOffer& offer, int tx, int ty, bool dimmed) {
  qm::shared::sprite::ISprite* sheet = game.sprites.get(static_cast<std::uint64_t>(offer.sprite + kSpriteKeyOffset));
  if (sheet == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = dimmed ? kDimmedAlpha : 1.0f;
  if (offer.sprite < kFirstStillSprite) {
    // The clock is shared, so the animated tiles stay in step. Four frames of 200 ms repeat every
    // 800 ms; at 1000 ms the frame is 5 % 4 = 1.
    const int frame = static_cast<int>((game.now_ms / kFrameMs) % kAnimationFrames);
    // Kinds 3 and 4 are drawn 14 pixels higher than the other animated ones.
    const bool raised = offer.kind == 3 || offer.kind == 4;
    sheet->draw(tx + kTileCentreDx, ty + (raised ? 48 : 62), frame, &params);
    return;
  }
  const qm::shared::sprite::FrameRect f = sheet->frame_rect(0);
  // The position below is computed for the picture's top left corner, so the sheet's own pivot
  // must not shift it.
  params.ignore_pivot = true;
  sheet->draw(tx + kInnerDx + (kInnerW - f.width) / 2, ty + kInnerDy + (kInnerH - f.height) / 2, 0, &params);
}

// Goes from the offer's item id to its definition, then to the picture for its display id. If a
// step finds nothing, the icon is left out and the rest of the tile still appears.
void draw_item_icon(const CGame& game, const AngelOffer& offer, int tx, int ty, bool dimmed) {
  if (offer.item_id < 1 || offer.item_id > kLastItemId) return;
  const CItem* definition = game.get_item_config(offer.item_id);
  if (definition == nullptr) return;
  const ItemDraw picture = game.get_item_draw(definition->display_id, 2, 0);
  if (picture.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect f = picture.sprite->frame_rect(picture.frame);
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = dimmed ? kDimmedAlpha : 1.0f;
  params.ignore_pivot = true;
  // Centred on the middle of the tile across and inside the icon band down, from the size of the
  // frame that is drawn.
  picture.sprite->draw(tx + kTileCentreDx - f.width / 2, ty + kIconBandTop + (kIconBandH - f.height) / 2,
                       picture.frame, &params);
}

// Measures the lines first because the box is as wide as the longest one, and its width decides
// whether it still fits beside the mouse.
void draw_tooltip(const std::array<const char*, 4>& lines) {
  int widest = 0;
  for (const char* line : lines) {
    // The low 32 bits of the measurement are taken as the width.
    widest = std::max(widest, static_cast<int>(qm::shared::text::measure_text(0, line, 0, false) & 0xFFFFFFFFu));
  }
  const int box_w = widest + 2 * kTooltipPad;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  int bx = mx + kTooltipDx;
  int by = my + kTooltipDy;
  // Too far right, the box slides left until its edge is 2 pixels inside the screen. Too low, it
  // jumps above the mouse instead, so it does not cover the pointer.
  if (bx + box_w > screen.logical_width) bx = screen.logical_width - kTooltipRightMargin - box_w;
  if (by + kTooltipH > screen.logical_height) by = my - kTooltipAboveDy;
  if (auto* r = renderer()) {
    r->fill_rect(bx, by, box_w, kTooltipH, &kTooltipFill);
    r->draw_rect(bx, by, box_w, kTooltipH, &kRule, 1);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto s = style(kTooltipColours[i], 0);
    qm::shared::text::draw_text(0, bx + kTooltipPad, by + kTooltipPad + kTooltipLineStep * static_cast<int>(i),
                                lines[i], &s);
  }
}

}  // namespace

// Paints from back to front: window, header, points, tiles and finally the tooltip, which must
// come last to lie over the tiles.
void DialogBox_CommandHallMenu::draw_angel_page() {
  auto* r = renderer();
  const bool close_hovered = hit_close_button(scaled_mouse_x(), scaled_mouse_y(), x, y, kPageW, kHeader);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, text::kAngelTitle, close_hovered, kHeader, true, nullptr);
  const std::int32_t points = majestic_points();
  // The single switch for the page's look: colours, outlines, picture alpha and hover all follow
  // it. It uses the same cost as click_angel_page, so a bright tile is one that can be requested.
  const bool affordable = points >= kAngelCost;
  char line[64];
  std::snprintf(line, sizeof line, text::kMajesticPoints, points);
  draw_currency_text_centered(game, 0, x, y + 36, kPageW, line, style(kLight));
  centred(x, y + 50, kPageW, 13, text::kAngelRequirement, affordable ? kGreen : kGrey);
  if (r != nullptr) r->draw_line(x + 12, y + 66, x + 640, y + 66, &kRule, false);

  for (std::size_t i = 0; i < kAngelOffers.size(); ++i) {
    const AngelOffer& offer = kAngelOffers[i];
    const int tx = tile_x(x, i);
    const int ty = tile_y(y, i);
    // A tile lights up only when the player can afford it, though the tooltip further down appears
    // either way.
    const bool hovered = affordable && mouse_in_rect(tx, ty, kTileW, kTileH);
    if (r != nullptr) {
      r->fill_rect(tx, ty, kTileW, kTileH, hovered ? &kTileHover : &kTileFill);
      r->draw_rect(tx, ty, kTileW, kTileH, !affordable ? &kOutlineDimmed : hovered ? &kOutlineHover : &kOutline, 1);
      r->fill_rect(tx + kInnerDx, ty + kInnerDy, kInnerW, kInnerH, &kInnerFill);
      r->draw_rect(tx + kInnerDx, ty + kInnerDy, kInnerW, kInnerH, affordable ? &kOutline : &kOutlineDimmed, 1);
    }
    if (game != nullptr) {
      draw_angel_sprite(*game, offer, tx, ty, !affordable);
      draw_item_icon(*game, offer, tx, ty, !affordable);
    }
    centred(tx + 2, ty + 108, kTileW - 4, 12, offer.name, affordable ? kGold : kGrey);
    centred(tx + 2, ty + 122, kTileW - 4, 10, text::kAngelRequirement, affordable ? kLight : kGrey);
  }

  const int under = tile_under_mouse(x, y);
  if (under < 0) return;
  // An offer whose kind has no description, which is kind 8, shows no tooltip.
  if (const auto* lines = angel_description(kAngelOffers[static_cast<std::size_t>(under)].kind)) draw_tooltip(*lines);
}

// Returns true on every path, so a click that hits no tile counts as handled too. The close button
// is tested first and therefore works without enough points.
bool DialogBox_CommandHallMenu::click_angel_page() {
  if (hit_close_button(scaled_mouse_x(), scaled_mouse_y(), x, y, kPageW, kHeader)) {
    close();
    return true;
  }
  if (majestic_points() < kAngelCost) return true;
  const int under = tile_under_mouse(x, y);
  if (under < 0) return true;
  // Sends the kind of the offer rather than its tile index, since the two differ. The points are
  // not reduced here.
  const auto request = make_angel_request(kAngelOffers[static_cast<std::size_t>(under)].kind);
  send_message(request.data(), request.size(), true);
  AudioManager::instance().play_sound(2, 14, 5, 0);
  return true;
}
