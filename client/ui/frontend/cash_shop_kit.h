// The coin store's own look: its palette and draw alpha, measured and fitted
// text in its two decorative faces, tag chips, prices with a coin, cards,
// glows and the light rays computed on the processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/frontend/cash_shop.h"

namespace qm::client::frontend {

using StoreColour = qm::shared::render::RgbaColor;

namespace store_palette {
inline constexpr StoreColour kGold{226, 178, 86, 255};
inline constexpr StoreColour kText{222, 212, 194, 255};
inline constexpr StoreColour kMuted{152, 144, 130, 255};
inline constexpr StoreColour kDim{108, 102, 94, 255};
inline constexpr StoreColour kTitle{240, 214, 150, 255};
inline constexpr StoreColour kPrice{255, 222, 140, 255};
inline constexpr StoreColour kLine{92, 78, 52, 255};
}  // namespace store_palette

// Faces of the store: titles, prices, buttons and numbers; body text; the
// default face for tags and small labels.
inline constexpr int kStoreFontTitle = -3;
inline constexpr int kStoreFontBody = -4;
inline constexpr int kStoreFontSmall = 0;

inline constexpr std::size_t kStoreTextCacheLimit = 4096;

namespace store_images {
inline constexpr const char* kGlow = "sprites/effects/cmdr_glow.png";
inline constexpr const char* kCoin = "sprites/effects/shop_coin.png";
inline constexpr const char* kDisc = "sprites/effects/shop_disc.png";
inline constexpr const char* kTagGradient = "sprites/effects/shop_tag_grad.png";
inline constexpr const char* kTagLine = "sprites/effects/shop_tag_line.png";
inline constexpr const char* kBannerBackground = "sprites/effects/shop_banner_bg.png";
inline constexpr const char* kShowcaseDisc = "sprites/effects/hrui_store_disc.png";
inline constexpr const char* kRoundButton = "sprites/effects/hrui_store_button.png";
inline constexpr const char* kArrow = "sprites/effects/hrui_store_arrow.png";
inline constexpr const char* kArrowHover = "sprites/effects/hrui_store_arrow_hover.png";
}  // namespace store_images

// Multiplies the alpha of everything the kit draws; text is skipped at 0.02 or less.
// (store_set_draw_alpha sets it.)
float store_draw_alpha();
// `colour` with its alpha times `factor` and the draw alpha, clamped to 0..255, truncated.
StoreColour store_faded(StoreColour colour, float factor = 1.0f);
// Sets the draw alpha for a scope and puts 1 back after it.
class StoreAlphaScope {
 public:
  explicit StoreAlphaScope(float alpha) { store_set_draw_alpha(alpha); }
  ~StoreAlphaScope() { store_set_draw_alpha(1.0f); }
  StoreAlphaScope(const StoreAlphaScope&) = delete;
  StoreAlphaScope& operator=(const StoreAlphaScope&) = delete;
};

// Texts holding a lead byte of U+3000 and up (or of a four-byte sequence) have
// their glyphs only in the default face.
int store_font_for(int font, std::string_view text);
// round(size) with halves up.
int store_round(float value);

int store_text_width(int font, float size, const std::string& text, bool bold);
std::size_t store_text_cache_size();
void clear_store_text_cache();
// align 'l', 'c' or 'r' about x; vertically centred on y.
void store_draw_text(int font, float size, const std::string& text, StoreColour colour, float x,
                     float y, char align, bool bold, bool shadow);
std::string store_fit_text(int font, float size, const std::string& text, int max_width, bool bold);
std::vector<std::string> store_wrap_text(int font, float size, const std::string& text,
                                         int max_width, int max_lines);
std::string store_format_number(std::int64_t n);
std::vector<std::string> store_split_tags(std::string_view text);
StoreColour store_tag_colour(std::string_view tag);

// Pictures; a null clip draws everything.
void store_draw_image(const char* path, float x, float y, float w, float h, StoreColour colour,
                      const StoreClip* clip, bool mirror);
void store_draw_glow(float x, float y, float radius, StoreColour colour, float alpha,
                     const StoreClip* clip = nullptr);
void store_draw_coin(float x, float y, float size, float x_scale, float alpha);
void store_draw_disc(float x, float y, float radius, StoreColour colour);
// Fills `pixels` (RGBA, resized) with `rays` soft light rays around the centre.
void store_make_rays(std::vector<std::uint8_t>& pixels, int width, int height, float centre_x,
                     float centre_y, float radius, int rays, StoreColour colour, float intensity,
                     float angle, float cutoff);
// Draws a ray image made above, unscaled, inside the theme recolouring.
void store_draw_rays(const std::vector<std::uint8_t>& pixels, int width, int height, int x, int y);

// Shapes; fills are cut to the clip and skipped when empty.
void store_fill(float x, float y, float w, float h, StoreColour colour,
                const StoreClip* clip = nullptr);
void store_draw_frame(float x, float y, float w, float h, StoreColour colour,
                      const StoreClip* clip = nullptr);
void store_draw_card(float x, float y, float w, float h, bool highlighted,
                     const StoreClip* clip = nullptr);
int store_draw_tag(const std::string& text, float x, float y, float size);
int store_draw_price(float x, float y, std::int64_t amount, float size, char align,
                     StoreColour colour, float icon_size, bool struck);

// printf into a string cut to `limit` bytes; callers pass formats that went
// through store_tr_format, so their conversions match the arguments.
std::string store_printf(std::size_t limit, const char* format, ...);
// Seconds since 1970 as local "%Y-%m-%d  %H:%M", or "-" when the time has no
// local form.
std::string store_history_date(std::int64_t seconds);
// Tab widths from the labels' base widths: each gets an equal share of what
// the strip has left over, none when the labels already overflow it.
std::vector<float> store_tab_widths(const std::vector<int>& base_widths, int strip_width);

}  // namespace qm::client::frontend
