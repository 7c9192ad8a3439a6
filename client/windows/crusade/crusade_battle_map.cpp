// The battlefield map and its legend. Marker tiles come from the server and
// are only turned into points, never used to index anything.
#include "client/windows/crusade/crusade_battle_map.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/windows/crusade/role_window_kit.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/items/travel_manager.h"
#include "client/windows/traps/fallback_font_text.h"
#include "client/world/player/player_record.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr const char* kMapImage = "sprites/effects/crusade_map_2ndmiddle.png";
constexpr const char* kStoneImage = "sprites/effects/cmdr_mana_stone.png";
constexpr const char* kGlowImage = "sprites/effects/cmdr_glow.png";
constexpr const char* kEllipseImage = "sprites/effects/cmdr_ellipse.png";
constexpr const char* kWorksIcon = "sprites/effects/cmdr_tab_works.png";
constexpr const char* kYouIcon = "sprites/effects/cmdr_you.png";

constexpr int kMinimapSprite = 444;
constexpr std::uint8_t kInterfaceSheet = 72;
constexpr int kNoMapFrame = 21;
constexpr int kStoneFrame = 40;
constexpr int kTeleportFrame = 42;
// Marker kinds: this one is drawn as a mana stone and 36 to 39 as large squares; other non-zero
// kinds get a small square.
constexpr std::uint8_t kManaStone = 42;
constexpr std::uint8_t kFirstTower = 36;
constexpr std::uint8_t kLastTower = 39;

// These colours are ARGB with the alpha in the top byte, so this one has alpha 0xA0 and shows what
// lies beneath.
constexpr std::uint32_t kWaitingFill = 0xA00A0A0F;
constexpr std::uint32_t kWaitingBorder = 0xC8503C1E;
constexpr std::uint32_t kNoSideColour = 0xFF5A5A64;
constexpr std::uint32_t kMarkerOutline = 0xFFC8C8C8;
constexpr std::uint32_t kGold = 0xFFF0D089;
constexpr std::uint32_t kYouFallback = 0xFFFFD874;
constexpr std::uint32_t kHoverText = 0xFFC8A837;
constexpr std::uint32_t kFrameInner = 0xB3000000;
constexpr std::uint32_t kFrameOuter = 0x59D4A64A;
constexpr std::uint32_t kLegendFill = 0xB8080A0E;
constexpr std::uint32_t kLegendBorder = 0x59D4A64A;
constexpr std::uint32_t kLegendText = 0xFFD9D1C2;
constexpr int kLegendRow = 13;


void fill(IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba_of_argb(argb);
  r->fill_rect(x, y, w, h, &c);
}

void outline(IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba_of_argb(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}

// Stretches the source area of sw x sh pixels from the image's top left corner over w x h, tinted;
// opaque white leaves the colours unchanged.
void image(IRenderer* r, const char* path, float x, float y, float w, float h, int sw, int sh,
           std::uint32_t argb) {
  const RgbaColor c = rgba_of_argb(argb);
  r->draw_image(path, x, y, w, h, 0, 0, sw, sh, &c, false, false, nullptr, 0.0f, 0.0f);
}

// A side other than 1 or 2 gets a neutral grey, so an unexpected value from the server still
// draws.
std::uint32_t side_colour(std::uint8_t side) {
  if (side == 1) return kCrusadeSideOneColour;
  if (side == 2) return kCrusadeSideTwoColour;
  return kNoSideColour;
}

// The halving is in whole pixels: side 7 reaches 3 pixels either way and is centred exactly, while
// side 4 covers cx - 2 to cx + 1.
void square(IRenderer* r, int cx, int cy, int side, std::uint32_t argb, bool outlined) {
  fill(r, cx - side / 2, cy - side / 2, side, side, argb);
  if (outlined) outline(r, cx - side / 2, cy - side / 2, side, side, kMarkerOutline);
}

// Without a player the answer is false, and the legend then uses the colours of the other side.
bool from_vuzariv(const CGame& game) { return game.player != nullptr && game.player->is_vuzariv != 0; }

// The map's drawn corner and size, after the background fell back as far as
// it had to.
struct DrawnMap {
  int x = 0;
  int y = 0;
  float w = 0.0f;
  float h = 0.0f;
  // Turns a tile into a screen position. w is a float, so the scaling keeps its fraction until the
  // cast: a tile halfway across the map lands half of w from the left edge. crusade_map_tile goes
  // the other way.
  int point_x(int tile) const { return x + static_cast<int>(tile * w / kCrusadeMapTiles); }
  int point_y(int tile) const { return y + static_cast<int>(tile * h / kCrusadeMapTiles); }
};

// Tries the map image, then the minimap sprite, then a plain interface frame, and returns the area
// really covered. Markers and the hover tile must use that area and not the requested one, or they
// would drift off the picture.
DrawnMap draw_background(CGame& game, IRenderer* r, int mx, int my, int w, int h) {
  DrawnMap drawn{mx, my, static_cast<float>(w), static_cast<float>(h)};
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  if (r->get_image_size(kMapImage, &iw, &ih) && iw > 0 && ih > 0) {
    // The image is drawn as a square from the top left corner: an area of 300 x 280 gives a map of
    // 280 x 280 with 20 columns left over on the right.
    const int side = std::min(w, h);
    image(r, kMapImage, static_cast<float>(mx), static_cast<float>(my), static_cast<float>(side),
          static_cast<float>(side), iw, ih, 0xFFFFFFFF);
    drawn.w = drawn.h = static_cast<float>(side);
    return drawn;
  }
  if (qm::shared::sprite::ISprite* minimap = game.sprites.get(kMinimapSprite)) {
    const auto frame = minimap->frame_rect(0);
    // An empty frame takes the map's tile count as its size, which keeps the scale below from
    // dividing by zero.
    const float fw = frame.width == 0 ? static_cast<float>(kCrusadeMapTiles) : frame.width;
    const float fh = frame.height == 0 ? static_cast<float>(kCrusadeMapTiles) : frame.height;
    qm::shared::sprite::SpriteDrawParams params;
    // The smaller ratio makes the whole minimap fit without distortion; it may enlarge as well as
    // shrink.
    params.scale = std::min(w / fw, h / fh);
    minimap->draw(mx, my, 0, &params);
    drawn.w = fw * params.scale;
    drawn.h = fh * params.scale;
    return drawn;
  }
  game.draw_ui_sprite(kInterfaceSheet, mx - 15, my - 60, kNoMapFrame, false, 0);
  return drawn;
}

void draw_markers(CGame& game, IRenderer* r, const DrawnMap& drawn) {
  for (const CrusadeStructure& marker : crusade_structure_table()) {
    // Kind 0 marks an unused entry of the table.
    if (marker.kind == 0) continue;
    const int px = drawn.point_x(marker.x);
    const int py = drawn.point_y(marker.y);
    const std::uint32_t colour = side_colour(marker.side);
    if (marker.kind >= kFirstTower && marker.kind <= kLastTower) {
      square(r, px, py, 7, colour, true);
    } else if (marker.kind == kManaStone) {
      draw_mana_stone_icon(game, static_cast<float>(px), static_cast<float>(py), 19.0f, 0.6f);
    } else {
      square(r, px, py, 4, colour, false);
    }
  }
}

// Centres the player's icon on the point. If the image can't be measured, a 5 x 5 square with a 7
// x 7 outline around it stands in, and side is then ignored.
void draw_you(IRenderer* r, int px, int py, int side) {
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  if (r->get_image_size(kYouIcon, &iw, &ih)) {
    image(r, kYouIcon, px - side / 2.0f, py - side / 2.0f, static_cast<float>(side), static_cast<float>(side), 96, 96,
          0xFFFFFFFF);
    return;
  }
  fill(r, px - 2, py - 2, 5, 5, kYouFallback);
  outline(r, px - 3, py - 3, 7, 7, kMarkerOutline);
}

void draw_hover_tile(const DrawnMap& drawn, int mx, int my, int w, int h) {
  const int mouse_x = scaled_mouse_x();
  const int mouse_y = scaled_mouse_y();
  // The right and bottom edges are outside, so a mouse at mx + w gets no label.
  if (mouse_x < mx || mouse_x >= mx + w || mouse_y < my || mouse_y >= my + h) return;
  // Measured against the drawn map, which can be smaller than the tested area; past its edge the
  // label stays at the last tile.
  const int tx = crusade_map_tile(mouse_x - drawn.x, static_cast<int>(drawn.w));
  const int ty = crusade_map_tile(mouse_y - drawn.y, static_cast<int>(drawn.h));
  const std::string label = std::to_string(tx) + "," + std::to_string(ty);
  const text::TextStyle style = argb_text_style(kHoverText, 3, 11);
  text::draw_text(0, mouse_x + 10, mouse_y - 14, label.c_str(), &style);
}

}  // namespace

// Scales a pixel offset within the drawn map back to a tile and keeps it within the first and last
// tile. An offset of half the drawn size gives half of kCrusadeMapTiles. A size of 0 or less
// returns the first tile instead of dividing by it.
int crusade_map_tile(int offset, int drawn_size) {
  if (drawn_size <= 0) return kCrusadeMapFirstTile;
  const auto tile = static_cast<std::int16_t>(offset * kCrusadeMapTiles / drawn_size);
  return std::clamp<int>(tile, kCrusadeMapFirstTile, kCrusadeMapLastTile);
}

void draw_crusade_map_frame(CGame& game, int x, int y, bool with_build_spot) {
  if (game.renderer == nullptr) return;
  const RoleRect& m = kRoleMapRect;
  draw_crusade_map(game, x + m.x, y + m.y, m.w, m.h, with_build_spot);
  // The outlines come after the map so that it can't cover them: the inner one lies on the map's
  // edge pixels, the outer one a pixel further out.
  outline(game.renderer, x + m.x, y + m.y, m.w, m.h, kFrameInner);
  outline(game.renderer, x + m.x - 1, y + m.y - 1, m.w + 2, m.h + 2, kFrameOuter);
}

// Paints in layers, each over the last: background, structures, teleport target, build spot,
// player, hover label. The order decides what stays visible where markers share a tile.
void draw_crusade_map(CGame& game, int mx, int my, int w, int h, bool with_build_spot) {
  IRenderer* r = game.renderer;
  if (r == nullptr) return;
  // The structure table is drawn only while the structures' map name is the battlefield's; until
  // then a tinted box takes the map's place.
  if (game.structure_map_name != kCrusadeBattleMap) {
    fill(r, mx, my, w, h, kWaitingFill);
    outline(r, mx, my, w, h, kWaitingBorder);
    return;
  }
  const DrawnMap drawn = draw_background(game, r, mx, my, w, h);
  draw_markers(game, r, drawn);
  const TravelManager& travel = TravelManager::instance();
  // -1 means that no teleport target is set.
  if (travel.target_x != -1) {
    game.draw_ui_sprite(kInterfaceSheet, drawn.point_x(travel.target_x), drawn.point_y(travel.target_y),
                        kTeleportFrame, false, 1);
  }
  const CPlayer* player = game.player;
  // A negative coordinate means that no build site is set. The icon is 14 pixels wide, so taking
  // off 7 centres it on the tile.
  if (with_build_spot && player != nullptr && player->crusade_site_x >= 0 && player->crusade_site_y >= 0) {
    draw_image_tinted(kWorksIcon, drawn.point_x(player->crusade_site_x) - 7.0f,
                      drawn.point_y(player->crusade_site_y) - 7.0f, 14.0f, 14.0f, 0, 0, 128, 128, kGold);
  }
  // The player's tile belongs to the map they stand on, so it is plotted only when that is the
  // battlefield.
  if (player != nullptr && game.map_key == kCrusadeBattleMap) {
    draw_you(r, drawn.point_x(player->tile_x), drawn.point_y(player->tile_y), 12);
  }
  draw_hover_tile(drawn, mx, my, w, h);
}

// Collects the rows first, because the box has to be measured and painted before the icons and
// labels go on top of it.
void draw_crusade_map_legend(CGame& game, int lx, int ly, bool with_build_spot) {
  IRenderer* r = game.renderer;
  if (r == nullptr) return;
  enum Icon { kStone, kTeleport, kBuild, kYou, kOurs, kTheirs };
  struct Row {
    Icon icon;
    const char* label;
  };
  // Holds exactly the six rows added when the build spot is included; another row needs a larger
  // array.
  Row rows[6];
  int count = 0;
  rows[count++] = {kStone, crusade_text::kLegendStone};
  rows[count++] = {kTeleport, crusade_text::kLegendTeleport};
  if (with_build_spot) rows[count++] = {kBuild, crusade_text::kLegendBuildSpot};
  rows[count++] = {kYou, crusade_text::kLegendYou};
  rows[count++] = {kOurs, crusade_text::kLegendOurs};
  rows[count++] = {kTheirs, crusade_text::kLegendTheirs};

  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const char* shown = text::translate_text(rows[i].label);
    // A label without a translation is measured as it stands.
    if (shown == nullptr) shown = rows[i].label;
    const int font = font_for_text(-3, shown);
    // Only the low 32 bits of the result are used as the width.
    widest = std::max(widest, static_cast<int>(text::measure_text(font, shown, 11, false) & 0xFFFFFFFFu));
  }
  // Labels start 22 pixels inside the box, which leaves 4 free on the right. A widest label of 110
  // gives a box of 136; below 97 the minimum of 122 holds.
  const int box_w = std::max(122, widest + 26);
  fill(r, lx - 6, ly - 6, box_w, count * kLegendRow + 6, kLegendFill);
  outline(r, lx - 6, ly - 6, box_w, count * kLegendRow + 6, kLegendBorder);
  // Which side counts as ours depends on the player, while the map colours markers by side number.
  // Swapping the two here keeps the legend in step with the map.
  const std::uint32_t ours = from_vuzariv(game) ? kCrusadeSideOneColour : kCrusadeSideTwoColour;
  const std::uint32_t theirs = from_vuzariv(game) ? kCrusadeSideTwoColour : kCrusadeSideOneColour;
  for (int i = 0; i < count; ++i) {
    // Icons are centred 3 below the row's top, labels start 3 above it, so
    // both share one middle line.
    const int row_y = ly + 1 + kLegendRow * i;
    const int ix = lx + 6;
    const int iy = row_y + 3;
    switch (rows[i].icon) {
      case kStone: draw_mana_stone_icon(game, static_cast<float>(ix), static_cast<float>(iy), 13.0f, 0.0f); break;
      case kTeleport: game.draw_ui_sprite(kInterfaceSheet, ix, iy, kTeleportFrame, false, 1); break;
      case kBuild: draw_image_tinted(kWorksIcon, ix - 5.5f, iy - 5.5f, 11.0f, 11.0f, 0, 0, 128, 128, kGold); break;
      case kYou: draw_you(r, ix, iy, 10); break;
      case kOurs: square(r, ix, iy, 7, ours, true); break;
      case kTheirs: square(r, ix, iy, 7, theirs, true); break;
    }
    draw_text_with_fallback_font(-3, lx + 16, row_y - 3, box_w - 22, kLegendRow, rows[i].label,
                                 argb_text_style(kLegendText, 3, 11), 4);
  }
}

// Draws the stone at height s in three layers: glow, shadow, stone. When the stone image can't be
// measured, the interface sprite is drawn instead, without glow or shadow. The legend passes glow
// 0 to leave the halo out.
void draw_mana_stone_icon(CGame& game, float cx, float cy, float s, float glow) {
  IRenderer* r = game.renderer;
  if (r == nullptr) return;
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  if (!r->get_image_size(kStoneImage, &iw, &ih) || iw <= 0 || ih <= 0) {
    game.draw_ui_sprite(kInterfaceSheet, static_cast<int>(cx), static_cast<int>(cy), kStoneFrame, false, 0);
    return;
  }
  if (glow > 0.0f) {
    const float side = 1.6f * s;
    // Glow becomes the alpha byte in front of a fixed light blue: 0.6 gives 153, so the tint is
    // 0x9978BEFF. Clamping first keeps the value within one byte.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(glow, 0.0f, 1.0f) * 255.0f);
    image(r, kGlowImage, cx - side / 2.0f, cy - side / 2.0f, side, side, 128, 128, alpha << 24 | 0x78BEFFu);
  }
  // The width follows the image's proportions: a 60 x 120 image at s = 19 is drawn 9.5 wide.
  const float stone_w = static_cast<float>(iw) * s / static_cast<float>(ih);
  // A flat translucent ellipse, slightly wider than the stone, lies around its foot. It is drawn
  // first so that the stone covers its middle.
  image(r, kEllipseImage, cx - 0.55f * stone_w, cy + 0.3f * s, 1.1f * stone_w, 0.24f * s, 128, 32, 0x73000000);
  const RgbaColor white{255, 255, 255, 255};
  // Placed a little above centre: at s = 20 the stone reaches 11 pixels above cy and 9 below.
  r->draw_image(kStoneImage, cx - stone_w / 2.0f, cy - 0.55f * s, stone_w, s, 0, 0, iw, ih, &white, false, false,
                nullptr, 0.0f, 0.0f);
}
