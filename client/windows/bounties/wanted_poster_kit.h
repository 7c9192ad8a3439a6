// The wanted posters' drawing kit: off-screen canvases kept per poster slot
// at the target's pixel scale, the sepia toning of the portraits, and the
// small shapes the posters are made of. Colours are 0xAARRGGBB words.
#pragma once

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

// The current target (top of the renderer's target stack, else the window)
// and its pixels per logical unit (1 when the view is not wider than 1).
sf::RenderTarget* render_target_scale(CGame& game, float& scale);

// Pixel size of a canvas for a logical w x h at `scale`: each side rounded
// up, at least 1.
std::pair<unsigned, unsigned> wanted_canvas_pixel_size(float w, float h, float scale);
// The slot's canvas, made again only when its pixel size changes; its view
// is (0, 0, w, h). None once a canvas could not be made (logged once).
sf::RenderTexture* wanted_poster_canvas(int slot, float w, float h, float scale);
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
// One line centred on x, its box starting at y.
void draw_text_centered_at(int font, float x, float y, const char* text, std::uint32_t colour,
                           int size, bool bold);

namespace wanted_kit_test {
// Stands in for a machine without shaders or without off-screen targets.
void force_no_shaders(bool on);
void force_canvas_failure(bool on);
}  // namespace wanted_kit_test
