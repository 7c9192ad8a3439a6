// The profile card's and player menu's drawing kit: text that picks a font
// able to show it and fits or wraps to a width, banner bars, disc buttons,
// tinted icons, the fading dark panel and the round masks laid over icons.
// Colours are red, green, blue, alpha; coordinates are logical screen pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

namespace card_kit {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

inline constexpr int kCardFont = -4;
inline constexpr int kTitleFont = -3;
inline constexpr int kPhraseFont = -5;

inline constexpr char kBannerGradImage[] = "sprites/effects/hrui_banner_grad.png";
inline constexpr char kTabGlowImage[] = "sprites/effects/hrui_tab_glow.png";
inline constexpr char kBannerGlowImage[] = "sprites/effects/hrui_banner_glow.png";
inline constexpr char kDiscImage[] = "sprites/effects/shop_disc.png";
inline constexpr char kInfoIcon[] = "sprites/effects/npci_info.png";
inline constexpr char kTalkIcon[] = "sprites/effects/npci_talk.png";
inline constexpr char kCloseIcon[] = "sprites/effects/npci_close.png";

// The colour the icon pictures carry themselves.
inline constexpr RgbaColor kIconInk{0xEF, 0xE5, 0xD2, 255};
// The disc buttons' dark face.
inline constexpr RgbaColor kDiscFace{0x0A, 0x0C, 0x10, 255};
// The masks' and fade panel's dark.
inline constexpr RgbaColor kPanelDark{0x07, 0x09, 0x0D, 255};
inline constexpr float kMedalMaskOpacity = 0.918261f;

// Text: the font that can show the (translated) text, its width, and the
// text cut by whole characters or wrapped at spaces.
int card_font_for(int font, const std::string& text);
int measure_card_text(int font, int size, const std::string& text);
// "..." alone when not even one character fits with it.
std::string fit_text_ellipsis(int font, int size, const std::string& text, int width);
// A word wider than the width keeps a line of its own; an empty text gives none.
std::vector<std::string> wrap_text_words(int font, int size, const std::string& text, int width);
void draw_spaced_text(int font, int size, int x, int y, int height, const std::string& text, RgbaColor colour,
                      int spacing);
// The text in the box (x, y, w, h), aligned by `flags`, in the font that can show it.
void draw_card_text(int font, int size, int x, int y, int w, int h, const std::string& text, RgbaColor colour,
                    std::uint8_t flags, bool bold = false);

inline RgbaColor with_alpha(RgbaColor colour, std::uint8_t alpha) {
  colour.a = alpha;
  return colour;
}
// Left and top edges inside, right and bottom outside.
inline bool inside(int mx, int my, int x, int y, int w, int h) {
  return mx >= x && mx < x + w && my >= y && my < y + h;
}
// False for a missing sheet or a frame it does not have.
bool has_frame(const qm::shared::sprite::ISprite* sheet, int frame);

// The colour passed to an icon picture so that it shows `colour`: divided by
// the picture's own ink, each channel capped at 255.
RgbaColor tinted_icon_colour(RgbaColor colour);

void draw_banner_bar(IRenderer& r, int x, int y, int w, int h, bool glow);
void draw_disc(IRenderer& r, float centre_x, float centre_y, float size, RgbaColor colour);
struct DiscButtonLook {
  RgbaColor ring{0xE2, 0xD6, 0xBE, 0xD9};
  float ring_width = 1;
  float outer_width = 2;
  bool hovered = false;
  float glow_width = 8;
  RgbaColor glow{255, 255, 255, 255};
};
void draw_disc_button(IRenderer& r, float centre_x, float centre_y, float size, const DiscButtonLook& look);
void draw_tinted_icon(IRenderer& r, const char* image, float centre_x, float centre_y, float size, RgbaColor colour);

struct IconPoint {
  float x = 0;
  float y = 0;
};
// Pairs of points, each pair one segment; half a pixel is added to y
// (offset_y) or to x so thin strokes land on pixel centres.
void draw_icon_lines(IRenderer& r, const std::vector<IconPoint>& points, RgbaColor colour, bool offset_y);
enum CardIcon : int { kIconInfo = 0, kIconTalk = 1, kIconExchange = 2, kIconClose = 3, kIconPadlock = 4 };
// Other kinds draw nothing.
void draw_card_icon(IRenderer& r, int kind, float centre_x, float centre_y, float size, RgbaColor colour);
void draw_side_arrow(IRenderer& r, int x, int y, bool pointing_left, RgbaColor colour);

// The card's controls, given the mouse in the card's coordinates; each
// answers whether the mouse is over it.
bool draw_card_checkbox(IRenderer& r, int x, int y, bool checked, int mouse_x, int mouse_y);
// A row 20 px high: banner bar, disc with its icon, label after `label_offset`.
bool draw_card_button(IRenderer& r, int x, int y, int w, int icon, const std::string& label, int label_offset,
                      int mouse_x, int mouse_y, RgbaColor accent);

// A dark band 18 px high with its underline, notch and spaced capitals.
void draw_card_section_header(IRenderer& r, int x, int y, int w, const std::string& title, RgbaColor colour);

struct TooltipLine {
  std::string text;
  RgbaColor colour;
};
// Beside the mouse, kept 3 px inside the screen.
void draw_text_tooltip(IRenderer& r, const std::vector<TooltipLine>& lines, int mouse_x, int mouse_y);

// The dark panel's opacity at distance `m` from its screen-side edge.
float fade_opacity(float m, float panel_width);
void draw_fade_columns(IRenderer& r, bool anchored_right, int panel_x, int panel_width, int x0, int x1, int y0,
                       int y1);

// size x size RGBA pixels: the dark outside the inscribed circle, edges
// anti-aliased over 16 sub-samples.
std::vector<std::uint8_t> build_disc_mask(int size, float opacity);
std::vector<std::uint8_t> build_medallion_mask(int size, int portrait_offset, int panel_width, bool anchored_right);

// The masks kept between frames, rebuilt only when their inputs change.
class CardMaskCache {
 public:
  const std::vector<std::uint8_t>& disc(int size, float opacity);
  const std::vector<std::uint8_t>& medallion(int size, int portrait_offset, int panel_width, bool anchored_right);
  int builds() const { return builds_; }

 private:
  std::vector<std::uint8_t> disc_;
  int disc_size_ = -1;
  float disc_opacity_ = -1;
  std::vector<std::uint8_t> medallion_;
  int medallion_size_ = -1;
  int medallion_offset_ = 0;
  int medallion_panel_ = 0;
  bool medallion_right_ = false;
  int builds_ = 0;
};

}  // namespace card_kit
