/*
 * Draws the feedback for a structure being placed: a tinted tile, a shadow, a half-transparent
 * picture and its name, plus two lines of instructions at the top of the screen. Both entry points
 * read the shared placement state and draw nothing unless placing is set. The world preview asks
 * check_crusade_build_spot again on each call, so its colours and refusal text follow the same
 * rules as the click. It also ends the placement itself when the war, the screen or the map has
 * changed.
 */
#include "client/windows/crusade/crusade_build_preview.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/crusade_hud.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/world/player/player_record.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

constexpr const char* kShadowImage = "sprites/effects/cmdr_ellipse.png";
constexpr const char* kStructureSheet = "sprites/effects/cnst_structures.png";
constexpr int kCell = 300;
constexpr int kZazuviRow = 300;
constexpr int kTile = 32;

constexpr render::RgbaColor kValidFill{110, 230, 120, 36};
constexpr render::RgbaColor kRefusedFill{240, 80, 70, 36};
constexpr std::uint32_t kValidOutline = 0xFF6EE678;
constexpr std::uint32_t kRefusedOutline = 0xFFF05046;
constexpr std::uint32_t kShadowColour = 0x5D000000;
constexpr std::uint32_t kValidTint = 0x8CFFFFFF;
constexpr std::uint32_t kRefusedTint = 0x8CFF6E64;
constexpr std::uint32_t kValidName = 0xFFF2E8D2;
constexpr std::uint32_t kRefusedName = 0xFFFF9A8C;
constexpr std::uint32_t kRefusalColour = 0xFFFFB3A8;
constexpr std::uint32_t kPlateFill = 0x8C000000;
constexpr std::uint32_t kHeadingColour = 0xFFF0D089;
constexpr std::uint32_t kHintColour = 0xFFE6DFD2;


std::string upper(const char* s) {
  std::string out = s != nullptr ? s : "";
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes above 127 can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string translated(const char* s) {
  const char* t = text::translate_text(s);
  return t != nullptr ? t : s;
}

text::TextStyle style_of(std::uint32_t colour, int effect, int size) {
  text::TextStyle style;
  style.color = argb(colour);
  style.effect = effect;
  style.size = size;
  return style;
}

void draw_image(render::IRenderer* r, const char* path, float x, float y, float w, float h,
                int sx, int sy, int sw, int sh, std::uint32_t colour) {
  const render::RgbaColor c = argb(colour);
  r->draw_image(path, x, y, w, h, sx, sy, sw, sh, &c, false, false, nullptr, 0.0f, 0.0f);
}

// Stands the preview on its tile in the 3D view: the same pin the
// destination marker uses, undone afterwards.
class AnchorPin {
 public:
  // Saves the sprite draw state while setting the anchor; the destructor puts it back. Copying is
  // deleted because two owners would restore the same state twice.
  AnchorPin(int x, int y) {
    push_world_anchor(saved_, static_cast<float>(x), static_cast<float>(y), false, 0.0f, 0.0f);
  }
  ~AnchorPin() { render::restore_sprite_draw_state(saved_); }
  AnchorPin(const AnchorPin&) = delete;
  AnchorPin& operator=(const AnchorPin&) = delete;

 private:
  render::SpriteDrawState saved_;
};

}  // namespace

// The plate is sized from the measured text: 14 pixels wider, which leaves 7 on either side, and 6
// taller than the font size. At size 10 and centre_y 100 it is 16 high and starts at y 92.
void draw_text_plate(render::IRenderer* renderer, const char* line, int centre_x, int centre_y,
                     int size, std::uint32_t colour) {
  if (renderer == nullptr || line == nullptr) return;
  const int font = font_for_text(-3, line);
  const int width = static_cast<int>(text::measure_text(font, line, size, false) & 0xFFFFFFFFu) + 14;
  const int height = size + 6;
  const int x = centre_x - width / 2;
  const int y = centre_y - height / 2;
  const render::RgbaColor fill = argb(kPlateFill);
  renderer->fill_rect(x, y, width, height, &fill);
  const text::TextStyle style = style_of(colour, 3, size);
  text::draw_text_in_rect(font, x, y, width, height, line, &style, 1 | 4);
}

void draw_crusade_build_preview(CGame& game, int tile_x, int tile_y, int origin_tile_x,
                                int origin_tile_y, int pixel_offset_x, int pixel_offset_y) {
  CrusadeBuildPlacement& p = crusade_build_placement();
  if (!p.placing) return;
  const Screen_OnGame* screen = get_game_screen();
  // Ending here just clears placing: the constructor window is not reopened, as it is after a
  // right press. The map test compares with the key stored when placement began.
  if (screen == nullptr || screen->crusade_active == 0 || game.map_key != p.map_name) {
    p.placing = false;
    return;
  }
  render::IRenderer* r = game.renderer;
  if (r == nullptr) return;
  // Tile distance from the view's origin in pixels, less the scroll offset: tile 103 with origin
  // 100 and offset 10 gives 86. The marker starts 15 pixels before this point and is 32 wide, so
  // the point lies in the middle of the tile.
  const int e = (tile_x - origin_tile_x) * kTile - pixel_offset_x;
  const int f = (tile_y - origin_tile_y) * kTile - pixel_offset_y;
  const char* refusal = check_crusade_build_spot(game, tile_x, tile_y);
  const bool valid = refusal == nullptr;
  // Must stay a named local: it holds the anchor for the drawing below and releases it when the
  // function returns.
  const AnchorPin pin(e, f);

  const render::RgbaColor outline = argb(valid ? kValidOutline : kRefusedOutline);
  r->fill_rect(e - 15, f - 15, kTile, kTile, valid ? &kValidFill : &kRefusedFill);
  r->draw_rect(e - 15, f - 15, kTile, kTile, &outline, 1);

  const CrusadeBuildVariant& v = kCrusadeBuildVariants[static_cast<std::size_t>(p.variant)];
  const float hgt = static_cast<float>(v.drawn_height);
  // The picture is scaled from its 300-pixel cell height to drawn_height, keeping its proportions:
  // the Mana Collector is 102 * 110 / 300 = 37.4 wide. Its shadow is 0.9 of that, 33.7, and starts
  // half as far, 16.8, left of e + 1, so both share one centre.
  const float wid = static_cast<float>(v.picture_width) * hgt / static_cast<float>(kCell);
  const float shadow_w = std::max(24.0f, 0.9f * wid);
  const float shadow_x = static_cast<float>(e + 1) - std::max(12.0f, 0.45f * wid);
  draw_image(r, kShadowImage, shadow_x, static_cast<float>(f + 2), shadow_w, 12.0f, 0, 0, 128, 32,
             kShadowColour);
  const int row = game.player != nullptr && game.player->town() == 2 ? kZazuviRow : 0;
  // The variant picks the column of the sheet and the town picks the row. The bottom edge lies at
  // f + 10 whatever the height, so structures of different heights stand on the same ground line.
  draw_image(r, kStructureSheet, static_cast<float>(e + 1) - wid / 2.0f,
             static_cast<float>(f + 10) - hgt, wid, hgt, p.variant * kCell, row, v.picture_width,
             kCell, valid ? kValidTint : kRefusedTint);

  const int top = f + 10 - v.drawn_height;
  // The name sits 9 pixels above the picture's top and the refusal 7 below it, so the refusal
  // overlaps the picture and the two plates stay apart.
  draw_text_plate(r, upper(translated(v.name).c_str()).c_str(), e + 1, top - 9, 10,
                  valid ? kValidName : kRefusedName);
  if (!valid) draw_text_plate(r, translated(refusal).c_str(), e + 1, top + 7, 9, kRefusalColour);
}

void draw_crusade_build_instructions(CGame& game) {
  const CrusadeBuildPlacement& p = crusade_build_placement();
  if (!p.placing || game.renderer == nullptr) return;
  const int width = render::get_screen_layout().logical_width;
  const std::string heading = upper(translated(crusade_build_text::kHeading).c_str());
  const text::TextStyle heading_style = style_of(kHeadingColour, 3, 13);
  text::draw_text_in_rect(font_for_text(-3, heading.c_str()), 0, 58, width, 16, heading.c_str(),
                          &heading_style, 1 | 4);
  const CrusadeBuildVariant& v = kCrusadeBuildVariants[static_cast<std::size_t>(p.variant)];
  const std::string hint = translated(v.name) + crusade_build_text::kJoin + translated(crusade_build_text::kHint);
  const text::TextStyle hint_style = style_of(kHintColour, 3, 10);
  text::draw_text_in_rect(font_for_text(-4, hint.c_str()), 0, 74, width, 16, hint.c_str(),
                          &hint_style, 1 | 4);
}
