// The wanted posters' drawing kit: off-screen canvases kept per poster slot
// at the target's pixel scale, the sepia toning of the portraits, and the
// small shapes the posters are made of. Colours are 0xAARRGGBB words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sf {
class RenderTarget;
class RenderTexture;
class Shader;
class Transform;
}  // namespace sf
class CGame;

inline constexpr int kWantedCanvasSlots = 8;
inline constexpr int kWantedDetailSlot = 7;
inline constexpr std::size_t kWantedFigureBytes = 68;

// Everything a portrait canvas's pixels follow: the canvas's logical size,
// the outlaw's figure, and the drawing state the figure's sheets read. The
// tilt, the place and the sepia toning are applied when the canvas is shown,
// so they are not part of it.
struct WantedPortraitKey {
  float w = 0.0f;
  float h = 0.0f;
  std::uint8_t figure_kind = 0;
  std::array<std::uint8_t, kWantedFigureBytes> figure{};
  float opacity = 1.0f;
  std::uint8_t sprite_quality = 0;
  std::uint64_t sheets_revision = 0;
  std::uint64_t items_revision = 0;
  bool operator==(const WantedPortraitKey&) const = default;
};

// The current target (top of the renderer's target stack, else the window)
// and its pixels per logical unit (1 when the view is not wider than 1).
sf::RenderTarget* render_target_scale(CGame& game, float& scale);

// Pixel size of a canvas for a logical w x h at `scale`: each side rounded
// up, at least 1.
std::pair<unsigned, unsigned> wanted_canvas_pixel_size(float w, float h, float scale);
// The slot's canvas, made again only when its pixel size changes; its view
// is (0, 0, w, h). None once a canvas could not be made (logged once). The
// caller is taken to draw into it, so it no longer counts as showing a
// portrait.
sf::RenderTexture* wanted_poster_canvas(int slot, float w, float h, float scale);
// The slot's canvas when it still shows the portrait drawn for `key` at this
// scale; none when that portrait has to be drawn (again).
sf::RenderTexture* wanted_kept_portrait(int slot, const WantedPortraitKey& key, float scale);
// Marks the slot's canvas, just drawn, as showing the portrait for `key`.
void wanted_portrait_drawn(int slot, const WantedPortraitKey& key);
bool wanted_canvases_failed();
// Drops every canvas, so the next portraits make them again.
void release_wanted_poster_canvases();

// The sepia program, built at the first call when shaders are there; null
// when it is unavailable (then portraits go unshaded).
sf::Shader* wanted_sepia_shader();

// Quad with `top` on its upper and `bottom` on its lower edge.
void fill_vertical_gradient(sf::RenderTarget* target, float x, float y, float w, float h,
                            std::uint32_t top, std::uint32_t bottom, const sf::Transform& transform);
// The portrait backdrop: edge colour everywhere, a glow rising from below
// the centre.
void draw_radial_glow(sf::RenderTarget* canvas, float w, float h, std::uint32_t centre,
                      std::uint32_t edge);
// A filled ten-point star.
void draw_star(sf::RenderTarget* target, float cx, float cy, float r, std::uint32_t colour);
struct WantedStar {
  float cx = 0.0f;
  float cy = 0.0f;
  float r = 0.0f;
  std::uint32_t colour = 0;
};
// A row of stars in one draw call, pixel for pixel what draw_star draws for
// each in turn: every draw call costs the software rasterizer dearly.
void draw_stars(sf::RenderTarget* target, const WantedStar* stars, std::size_t count);
// One line centred on x, its box starting at y.
void draw_text_centered_at(int font, float x, float y, const char* text, std::uint32_t colour,
                           int size, bool bold);

namespace wanted_kit_test {
// Stands in for a machine without shaders or without off-screen targets.
void force_no_shaders(bool on);
void force_canvas_failure(bool on);
}  // namespace wanted_kit_test
