// The 3D minimap's drawing. Where shaders run, the turned map image and its
// soft edge are worked out per pixel as the square is drawn, so a turning
// camera costs no switch to an off-screen target each frame. Elsewhere the
// image is turned into an off-screen square first, the soft edge is one
// multiply of its alpha and the square lands on screen as one textured quad.
#include "client/assets/bounded_image.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/data_file.h"
#include "client/assets/fragment_shader.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/weather/sandstorm_overlay.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/minimap/minimap3d/minimap_draw_rules.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/windows/social/patch_notes.h"
#include "client/world/map/map_data.h"

namespace qm::client::minimap3d {

namespace {

// Draws the minimap square, the column of buttons and weather icon beside it, the player and
// spotlight marks on top, and a separate whole-map preview. draw_minimap3d has to run before the
// marks: it refreshes the shared MinimapView and clears its valid flag when it cannot draw, and
// the marks test that flag and reuse the view's yaw, scale and rests to land on the right spot.
// Textures, the redraw key and the open/closed flags are shared through res(). The marker and
// preview functions come in begin/end pairs, and a begin that gave up makes its end do nothing.
constexpr float kPi = 3.14159265f;
const sf::Color kClearColour(12, 18, 12, 255);
const sf::Color kBadgeColour(222, 64, 50, 255);

// One each per process, filled on first use on the main thread.
struct DrawResources {
  // Also created where the shader draws, because ensure_square makes it together with the mask and
  // begin_minimap_markers does not start without it.
  std::unique_ptr<sf::RenderTexture> square;
  std::unique_ptr<sf::Texture> mask;
  // Side in pixels of square and mask; 0 while there is no square.
  int side = 0;
  // A slot stays null when its picture could not be read, and the drawing code then skips that
  // slot.
  std::array<std::unique_ptr<sf::Texture>, 4> buttons;
  std::array<std::unique_ptr<sf::Texture>, 4> hovers;
  std::unique_ptr<sf::Texture> base;
  std::array<std::unique_ptr<sf::Texture>, 9> icons;
  bool hud_loaded = false;
  std::unique_ptr<sf::Texture> noise;
  bool noise_tried = false;
  bool noise_built = false;
  std::unique_ptr<sf::RenderTexture> preview;
  IconFade fade;
  // What the square was last turned from; the same again draws nothing new.
  std::array<float, 9> square_key{};
  std::uint64_t square_generation = 0;
  // Cleared when the square is made anew or the drawing path is switched, which forces a redraw
  // even if the key still matches.
  bool square_current = false;
  // True from a begin that pushed its scissor until the matching end, so pushes and pops stay
  // paired.
  bool layer_active = false;
  bool preview_active = false;
  std::unique_ptr<sf::Shader> turn;
  bool turn_tried = false;
  bool one_pass = true;
};

// The square's pixel at the quad's texture coordinates (the mask's, 0..1):
// the map image placed as turn_square places it, the clear colour where the
// turned image leaves the square bare, the alpha the edge mask's.
constexpr const char* kTurnSource = R"(
uniform sampler2D texture;
uniform sampler2D image;
uniform vec2 image_size;
uniform vec2 origin;
uniform vec2 position;
uniform float side;
uniform float scale;
uniform vec2 turn;
uniform vec4 bare;
void main() {
  vec2 q = (gl_TexCoord[0].xy * side - position) / scale;
  vec2 p = origin + vec2(turn.x * q.x + turn.y * q.y, turn.x * q.y - turn.y * q.x);
  vec4 map = texture2D(image, p / image_size);
  float inside = step(0.0, p.x) * step(0.0, p.y) * step(p.x, image_size.x) * step(p.y, image_size.y);
  vec3 colour = mix(bare.rgb, map.rgb, map.a * inside);
  gl_FragColor = vec4(colour, texture2D(texture, gl_TexCoord[0].xy).a) * gl_Color;
}
)";

// Where the map image sits in the n x n square: the same numbers the
// off-screen path gives its sprite.
struct SquarePlacement {
  // In texels of the map image, whereas position is in pixels of the square. The image turns and
  // scales about this point.
  sf::Vector2f origin;
  sf::Vector2f position;
  float scale = 1.0f;
  float degrees = 0.0f;
};

// Both drawing paths take their numbers from here, so the map lies the same way whichever one
// runs. It divides by the map's width and reads game.map_data unchecked, so a loaded map is a
// precondition.
SquarePlacement place_in_square(const CGame& game, const sf::Texture& image, int n) {
  const MinimapView& v = minimap_view();
  const float side = static_cast<float>(n);
  // Image texels per map tile, measured across and used for both axes. An image 1024 wide for 256
  // tiles gives 4, and a view centred on tile 100 gets the origin 100.5 * 4 = 402, the middle of
  // that tile.
  const float a = static_cast<float>(image.getSize().x) / static_cast<float>(game.map_data->map_size_x);
  SquarePlacement out;
  out.origin = {(v.centre_x + 0.5f) * a, (v.centre_y + 0.5f) * a};
  // Screen pixels per tile are first converted to square pixels by side / kSide, then divided by
  // the texels per tile, as the sprite's scale counts from texels.
  out.scale = side / kSide * v.pixels_per_tile / a;
  out.degrees = std::atan2(v.sin_yaw, v.cos_yaw) * 180.0f / kPi;
  // The rests are screen offsets, so each is converted to square pixels by its own axis: the width
  // across, kSide down. The marks subtract the same rests, which keeps them in step with the map.
  out.position = {side / 2.0f - side * v.rest_x / v.width, side / 2.0f - side * v.rest_y / kSide};
  return out;
}

DrawResources& res() {
  static DrawResources r;
  return r;
}

// Returns null when the one-pass path is switched off or no shader could be made; the caller then
// takes the off-screen path.
sf::Shader* turn_shader() {
  DrawResources& r = res();
  if (!r.one_pass) return nullptr;
  if (!r.turn_tried) {
    // Set before the attempt, so a failed shader is not built again on every frame.
    r.turn_tried = true;
    r.turn = qm::shared::render::create_fragment_shader(kTurnSource);
  }
  return r.turn.get();
}

sf::RenderTarget* current_target(CGame& game) {
  if (game.renderer == nullptr) return nullptr;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  return impl != nullptr ? impl->current_target() : nullptr;
}

// Returns null if the upload fails. The mipmap has to come after the load because it is built from
// the loaded pixels; it keeps large pictures smooth when drawn at icon size.
std::unique_ptr<sf::Texture> texture_from_image(const sf::Image& image) {
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  texture->setSmooth(true);
  texture->generateMipmap();
  return texture;
}

bool read_image(const std::string& path, sf::Image& image) {
  std::vector<std::uint8_t> bytes;
  // The checks run left to right, so an unreadable or empty file does not reach the decoder.
  return qm::shared::data::read_data_file(path, bytes) && !bytes.empty() &&
         qm::shared::image::decode_image(bytes, image);
}

// The hover look: each colour channel times 1.25, cut at 255.
sf::Image brightened(const sf::Image& image) {
  sf::Image out = image;
  const sf::Vector2u size = out.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      sf::Color c = out.getPixel(x, y);
      // The product is worked out as int, so it cannot wrap within a byte: 100 becomes 125, 204
      // becomes 255, and 205 gives 256, which is cut to 255. Alpha is passed on unchanged.
      auto lift = [](sf::Uint8 v) { return static_cast<sf::Uint8>(std::min(255, v * 5 / 4)); };
      out.setPixel(x, y, sf::Color(lift(c.r), lift(c.g), lift(c.b), c.a));
    }
  }
  return out;
}

void load_hud_textures() {
  DrawResources& r = res();
  if (r.hud_loaded) return;
  // Set before the files are read, so a missing picture is not looked for again on every frame.
  r.hud_loaded = true;
  const std::string folder = "sprites/interface/";
  for (std::size_t i = 0; i < r.buttons.size(); ++i) {
    sf::Image image;
    // Leaves both the plain and the hover slot null, and the remaining buttons still load.
    if (!read_image(folder + "minimap_btn_" + kButtonWords[i] + ".png", image)) continue;
    r.buttons[i] = texture_from_image(image);
    r.hovers[i] = texture_from_image(brightened(image));
  }
  sf::Image base;
  if (read_image(folder + "minimap_btn_base.png", base)) r.base = texture_from_image(base);
  for (std::size_t i = 0; i < r.icons.size(); ++i) {
    sf::Image image;
    if (read_image(folder + "minimap_weather_" + kWeatherIconWords[i] + ".png", image)) {
      r.icons[i] = texture_from_image(image);
    }
  }
}

// Builds the noise once and remembers the outcome, good or bad; later calls just return it.
bool build_noise() {
  DrawResources& r = res();
  if (r.noise_tried) return r.noise_built;
  r.noise_tried = true;
  const std::vector<std::uint8_t> alphas = noise_alphas();
  sf::Image image;
  image.create(kNoiseSide, kNoiseSide, sf::Color::White);
  for (int y = 0; y < kNoiseSide; ++y) {
    for (int x = 0; x < kNoiseSide; ++x) {
      // White in every texel, so the vertex colour alone gives the tint and the noise only varies
      // the alpha. The alphas are read row by row and must fill the whole kNoiseSide square.
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                     sf::Color(255, 255, 255, alphas[static_cast<std::size_t>(y * kNoiseSide + x)]));
    }
  }
  r.noise = std::make_unique<sf::Texture>();
  r.noise_built = r.noise->loadFromImage(image);
  if (r.noise_built) {
    r.noise->setSmooth(true);
    // The swirl's texture coordinates scroll and grow with its radius, so they can run past the
    // picture's edge; repeating carries the noise on there.
    r.noise->setRepeated(true);
  }
  return r.noise_built;
}

// Makes the square and its edge mask for side n, or keeps the present ones if the side is
// unchanged. On failure the side goes back to 0, so the next call tries again.
bool ensure_square(int n) {
  DrawResources& r = res();
  if (r.square && r.side == n) return true;
  r.square = std::make_unique<sf::RenderTexture>();
  if (!r.square->create(static_cast<unsigned>(n), static_cast<unsigned>(n))) {
    r.square.reset();
    r.side = 0;
    return false;
  }
  r.square->setSmooth(true);
  r.side = n;
  // A new render texture holds no map yet, so the old key must not count as a match.
  r.square_current = false;
  const std::vector<std::uint8_t> alphas = edge_mask(n);
  std::vector<std::uint8_t> pixels(alphas.size() * 4, 255);
  // Every byte starts at 255 and only each fourth one is replaced, giving white pixels with the
  // mask's alpha: entry 2 goes to byte 11. The mask needs n * n entries, as the upload reads n * n
  // pixels.
  for (std::size_t i = 0; i < alphas.size(); ++i) pixels[i * 4 + 3] = alphas[i];
  r.mask = std::make_unique<sf::Texture>();
  if (r.mask->create(static_cast<unsigned>(n), static_cast<unsigned>(n))) {
    r.mask->update(pixels.data());
    // Read between texels on the one-pass path, as the shrunk square would be.
    r.mask->setSmooth(true);
  }
  return true;
}

std::uint8_t alpha_of(float a) { return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); }

// Bands of 28 segments between neighbouring (radius, alpha) entries.
void append_rings(std::vector<sf::Vertex>& out, float cx, float cy, float factor, sf::Color colour,
                  const std::vector<std::pair<float, float>>& profile, bool textured, float offset_x,
                  float offset_y) {
  // One entry has no neighbour to form a band with. Each band adds 28 * 6 = 168 vertices, so a
  // profile of three entries adds 336.
  if (profile.size() < 2) return;
  constexpr int kSegments = 28;
  for (std::size_t b = 0; b + 1 < profile.size(); ++b) {
    const auto [r0, a0] = profile[b];
    const auto [r1, a1] = profile[b + 1];
    for (int s = 0; s < kSegments; ++s) {
      const float t0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const float t1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
      auto vertex = [&](float t, float radius, float alpha) {
        sf::Color c = colour;
        c.a = alpha_of(alpha);
        // The factor stretches x only, turning the circle into the ellipse the window's aspect
        // asks for. The texture coordinates below leave it out, so the noise is squeezed along
        // with the shape.
        sf::Vertex v({std::cos(t) * radius * factor + cx, std::sin(t) * radius + cy}, c);
        if (textured) v.texCoords = {std::cos(t) * radius + offset_x, std::sin(t) * radius + offset_y};
        return v;
      };
      const sf::Vertex i0 = vertex(t0, r0, a0), i1 = vertex(t1, r0, a0);
      const sf::Vertex o0 = vertex(t0, r1, a1), o1 = vertex(t1, r1, a1);
      out.insert(out.end(), {i0, o0, o1, i0, o1, i1});
    }
  }
}

void append_line(std::vector<sf::Vertex>& out, float x0, float y0, float x1, float y1, float width,
                 sf::Color colour) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Guards the divisions by length below, which a segment of no length would turn into invalid
  // coordinates.
  if (length < 0.001f) return;
  const float nx = -dy / length * width / 2.0f, ny = dx / length * width / 2.0f;
  const sf::Vertex a({x0 + nx, y0 + ny}, colour), b({x1 + nx, y1 + ny}, colour);
  const sf::Vertex c({x1 - nx, y1 - ny}, colour), d({x0 - nx, y0 - ny}, colour);
  out.insert(out.end(), {a, b, c, a, c, d});
}

void draw_side_column(CGame& game, sf::RenderTarget& target, int mouse_x, int mouse_y) {
  load_hud_textures();
  DrawResources& r = res();
  const MinimapView& v = minimap_view();
  // The column lies left of the square, its distance stretched by the aspect like other horizontal
  // measures here.
  const float column = v.left - kButtonOffsetX * v.aspect;
  const std::uint32_t now = game.now_ms;

  const WeatherFx& weather = WeatherFx::instance();
  WeatherInputs in;
  in.darkness_kind = map_darkness_kind(game.map_key);
  in.weather_kind = weather.kind();
  in.weather_on = weather.weather_on();
  in.day_phase = weather.day_phase();
  in.obscured = sandstorm_overlay().intensity > 0.5f;
  in.transition = smoothstep();
  // Weight of the current weather icon, the previous one getting the rest: at 0.3 they are drawn
  // with alphas 0.3 and 0.7.
  const float f = r.fade.step(weather_icon(in), now);
  const float base = r.fade.base_alpha(f);
  // Drawn before the weather icons because it has the same centre and is larger, 18 against 11.88,
  // so it would cover them.
  if (base > 0.0f && r.base) draw_rotated_icon(target, *r.base, column, v.top + 11.0f, 18.0f, 0.0f, base);
  auto icon = [&](int index, float alpha) {
    // An index outside the array, such as a negative one, draws nothing, and neither does a fully
    // faded icon.
    if (index < 0 || index >= static_cast<int>(r.icons.size()) || alpha <= 0.0f) return;
    const auto& texture = r.icons[static_cast<std::size_t>(index)];
    if (texture) draw_rotated_icon(target, *texture, column, v.top + 11.0f, 11.88f, icon_angle(index, now), alpha);
  };
  if (f < 1.0f) icon(r.fade.previous, 1.0f - f);
  icon(r.fade.current, f);

  const int hovered = minimap_button_at(static_cast<float>(mouse_x), static_cast<float>(mouse_y));
  for (int i = 0; i < kButtonCount; ++i) {
    const auto& plain = r.buttons[static_cast<std::size_t>(i)];
    const auto& hover = r.hovers[static_cast<std::size_t>(i)];
    // A button whose hover picture is missing keeps its plain one under the mouse. A hovered index
    // that matches no button leaves them all plain.
    const sf::Texture* texture = hovered == i && hover ? hover.get() : plain.get();
    // The position comes from i, so a missing picture leaves a gap and does not move the buttons
    // below it.
    if (texture == nullptr) continue;
    draw_rotated_icon(target, *texture, column, v.top + kButtonStep * static_cast<float>(i) + kButtonTop, 14.4f,
                      0.0f, 1.0f);
  }
  if (patch_notes_has_unseen() && badge_visible(now) && game.renderer != nullptr) {
    const int bx = static_cast<int>(std::lround(column + 3.96f));
    const int by = static_cast<int>(std::lround(v.top + 80.8f - 7.2f - 1.0f));
    const qm::shared::render::RgbaColor colour{kBadgeColour.r, kBadgeColour.g, kBadgeColour.b, 255};
    // This 5 x 3 bar and the 3 x 5 bar after it overlap into a 5 x 5 dot with its four corner
    // pixels missing, which looks round. They come after the buttons so the dot stays on top.
    game.renderer->fill_rect(bx, by + 1, 5, 3, &colour);
    game.renderer->fill_rect(bx + 1, by, 3, 5, &colour);
  }
}

}  // namespace

// 0 until the square has been created, and again after a failed creation.
int minimap_texture_side() { return res().side; }

void set_minimap_one_pass(bool on) {
  res().one_pass = on;
  // The off-screen square may be out of date after the other path has been drawing, so it is
  // turned afresh on its next use.
  res().square_current = false;
}

// Draws the texture as a size x size quad centred on (cx, cy), turned clockwise by angle in
// degrees, its alpha scaled by alpha.
void draw_rotated_icon(sf::RenderTarget& target, const sf::Texture& texture, float cx, float cy, float size,
                       float angle, float alpha) {
  const sf::Vector2u ts = texture.getSize();
  if (ts.x == 0 || ts.y == 0) return;
  const float aspect = minimap_view().aspect;
  const float rad = angle * kPi / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad), h = size / 2.0f;
  const sf::Color colour(255, 255, 255, alpha_of(alpha));
  auto corner = [&](float x, float y, float u, float w) {
    // The corner is turned first and stretched by the aspect afterwards; the other way round, the
    // icon would shear as it turns. With size 18, 90 degrees and aspect 1, the corner (-9, -9)
    // goes to (9, -9), top left to top right.
    return sf::Vertex({(x * c - y * s) * aspect + cx, x * s + y * c + cy}, colour, {u, w});
  };
  const float tw = static_cast<float>(ts.x), th = static_cast<float>(ts.y);
  const sf::Vertex a = corner(-h, -h, 0, 0), b = corner(h, -h, tw, 0), d = corner(h, h, tw, th),
                   e = corner(-h, h, 0, th);
  const sf::Vertex quad[6] = {a, b, d, a, d, e};
  sf::RenderStates states;
  states.texture = &texture;
  target.draw(quad, 6, sf::Triangles, states);
}

// Stretches a part of the texture over the rectangle at x, y. The four edges are in texels, not
// 0..1, and nothing is clamped to the texture's size.
void draw_texture_region(sf::RenderTarget& target, const sf::Texture& texture, float x, float y, float w,
                         float h, float left, float top, float right, float bottom) {
  const sf::Color white = sf::Color::White;
  const sf::Vertex quad[6] = {{{x, y}, white, {left, top}},         {{x + w, y}, white, {right, top}},
                              {{x + w, y + h}, white, {right, bottom}}, {{x, y}, white, {left, top}},
                              {{x + w, y + h}, white, {right, bottom}}, {{x, y + h}, white, {left, bottom}}};
  sf::RenderStates states;
  states.texture = &texture;
  target.draw(quad, 6, sf::Triangles, states);
}

namespace {
// The map image turned and cut into the off-screen square.
void turn_square(CGame& game, const sf::Texture& image, sf::RenderTexture& square);

// The square straight onto the target, each pixel turned by the shader.
void draw_turned_square(CGame& game, sf::RenderTarget& target, const sf::Texture& image, sf::Shader& shader,
                        int n) {
  const MinimapView& v = minimap_view();
  const SquarePlacement place = place_in_square(game, image, n);
  const float rad = place.degrees * kPi / 180.0f;
  // The shader keeps a reference to the texture, not a copy, so the image has to outlive the draw
  // call below.
  shader.setUniform("image", image);
  shader.setUniform("image_size", sf::Glsl::Vec2(static_cast<float>(image.getSize().x),
                                                 static_cast<float>(image.getSize().y)));
  shader.setUniform("origin", place.origin);
  shader.setUniform("position", place.position);
  shader.setUniform("side", static_cast<float>(n));
  shader.setUniform("scale", place.scale);
  // The same angle the sprite gets in turn_square. The shader applies it backwards, going from a
  // pixel of the square to its texel.
  shader.setUniform("turn", sf::Glsl::Vec2(std::cos(rad), std::sin(rad)));
  shader.setUniform("bare", sf::Glsl::Vec4(kClearColour));
  const float side = static_cast<float>(n);
  const sf::Color white = sf::Color::White;
  // Only the quad is stretched to the screen width; its texture coordinates run to the full side
  // n. SFML divides them by the mask's size, which gives the 0..1 range the shader multiplies by
  // side.
  const float x0 = v.left, y0 = v.top, x1 = v.left + v.width, y1 = v.top + kSide;
  const sf::Vertex quad[6] = {{{x0, y0}, white, {0, 0}},       {{x1, y0}, white, {side, 0}},
                              {{x1, y1}, white, {side, side}}, {{x0, y0}, white, {0, 0}},
                              {{x1, y1}, white, {side, side}}, {{x0, y1}, white, {0, side}}};
  sf::RenderStates states;
  states.texture = res().mask.get();
  states.shader = &shader;
  target.draw(quad, 6, sf::Triangles, states);
}
}  // namespace

void draw_minimap3d(CGame& game, int x, int y, int mouse_x, int mouse_y) {
  if (!update_minimap_view(game, x, y)) return;
  MinimapView& v = minimap_view();
  const sf::Texture* image = minimap_texture(game);
  sf::RenderTarget* target = current_target(game);
  if (image == nullptr || target == nullptr || image->getSize().x == 0) {
    // Tells the marks that follow in this frame that there is no map to draw on.
    v.valid = false;
    return;
  }
  const int n = kPlainSide;
  // Needed on the shader path as well, which reads the mask that is made here.
  if (!ensure_square(n)) {
    v.valid = false;
    return;
  }
  DrawResources& r = res();
  sf::Shader* shader = r.mask ? turn_shader() : nullptr;
  if (shader != nullptr) {
    draw_turned_square(game, *target, *image, *shader, n);
    draw_side_column(game, *target, mouse_x, mouse_y);
    return;
  }
  sf::RenderTexture& square = *r.square;
  // Everything from the view and the map's width that place_in_square uses. The window's left and
  // top are left out because they only move the finished square, so dragging the window needs no
  // new turn.
  const std::array<float, 9> key{v.centre_x, v.centre_y, v.cos_yaw, v.sin_yaw, v.pixels_per_tile,
                                 v.rest_x,   v.rest_y,   v.width,   static_cast<float>(game.map_data->map_size_x)};
  // Covers a change of the map image itself, which the nine numbers cannot show.
  const std::uint64_t generation = minimap_image_cache().generation();
  if (!r.square_current || key != r.square_key || generation != r.square_generation) {
    turn_square(game, *image, square);
    r.square_key = key;
    r.square_generation = generation;
    r.square_current = true;
  }
  const float side = static_cast<float>(n);
  sf::Sprite shown(square.getTexture());
  shown.setPosition(v.left, v.top);
  // Across and down are scaled separately, since the square is n x n but lands as width x kSide.
  // With a side of 512 and a width of 256 the factor across is 0.5.
  shown.setScale(v.width / side, kSide / side);
  target->draw(shown);
  draw_side_column(game, *target, mouse_x, mouse_y);
}

namespace {
void turn_square(CGame& game, const sf::Texture& image_texture, sf::RenderTexture& square) {
  DrawResources& r = res();
  const sf::Texture* image = &image_texture;
  const int n = static_cast<int>(square.getSize().x);
  square.setView(square.getDefaultView());
  // Opaque, so the parts the turned image leaves bare show this colour and the mask has a full
  // alpha to work on.
  square.clear(kClearColour);
  const SquarePlacement place = place_in_square(game, *image, n);
  sf::Sprite map(*image);
  map.setOrigin(place.origin);
  map.setScale(place.scale, place.scale);
  map.setRotation(place.degrees);
  map.setPosition(place.position);
  square.draw(map);
  // Has to follow the map, as it multiplies the alpha already in the square: 255 under a mask
  // value of 128 ends as 128. Without a mask the square keeps hard edges.
  if (r.mask) {
    // Colours stay; the alpha is multiplied by the mask's.
    const sf::BlendMode keep_colour_scale_alpha(sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add,
                                                sf::BlendMode::Zero, sf::BlendMode::SrcAlpha, sf::BlendMode::Add);
    sf::Sprite mask(*r.mask);
    square.draw(mask, sf::RenderStates(keep_colour_scale_alpha));
  }
  // Finishes the render texture; its picture may not be read for drawing before this.
  square.display();
}
}  // namespace

void begin_minimap_markers(CGame& game) {
  DrawResources& r = res();
  const MinimapView& v = minimap_view();
  // An active layer also returns here, so a second begin cannot push a scissor that the single end
  // would leave behind.
  if (!v.valid || r.layer_active || game.renderer == nullptr || !r.square) return;
  // Off the snapped path the square is already on screen; the markers are
  // cut to it by the renderer's scissor.
  int x = 0, y = 0, w = 0, h = 0;
  minimap_rect(x, y, w, h);
  game.renderer->push_scissor(x, y, w, h);
  // Set only after the push, so end_minimap_markers pops nothing that was not pushed here.
  r.layer_active = true;
}

void end_minimap_markers(CGame& game) {
  DrawResources& r = res();
  if (!r.layer_active) return;
  r.layer_active = false;
  if (game.renderer != nullptr) game.renderer->pop_scissor();
}

bool minimap_markers_active() { return res().layer_active; }

void draw_minimap_player_dot(CGame& game) {
  const MinimapView& v = minimap_view();
  if (!v.valid || game.player == nullptr || game.renderer == nullptr) return;
  const float dx = v.player_x - v.centre_x, dy = v.player_y - v.centre_y;
  // The offset from the view's centre, turned by the yaw like the map image. With 2 pixels per
  // tile, a player 3 tiles along x gives (6, 0) at no yaw and (0, 6) at a quarter turn.
  const float u = (dx * v.cos_yaw - dy * v.sin_yaw) * v.pixels_per_tile;
  const float w = (dy * v.cos_yaw + dx * v.sin_yaw) * v.pixels_per_tile;
  // Tested before the aspect is applied, where the map is still a true square, so one bound serves
  // both axes.
  if (std::max(std::fabs(u), std::fabs(w)) > kInsideBound) return;
  const int px = static_cast<int>(std::lround((u + kHalf) * v.aspect + v.left - v.rest_x));
  const int py = static_cast<int>(std::lround(v.top + kHalf + w - v.rest_y));
  const qm::shared::render::RgbaColor outline{0, 0, 0, 150};
  const qm::shared::render::RgbaColor fill{0, 16, 255, 255};
  game.renderer->draw_round_rect(px - 3, py - 4, 9, 9, 4, &outline, 1);
  // Starts one pixel in from the outline on both axes and is two pixels smaller, leaving a rim one
  // pixel wide all round.
  game.renderer->fill_round_rect(px - 2, py - 3, 7, 7, 3, &fill);
}

void draw_minimap_spotlight_marker(CGame& game) {
  const MinimapView& v = minimap_view();
  float sx0 = 0.0f, sy0 = 0.0f, radius = 0.0f, fall = 0.0f;
  if (!v.valid || !get_light_focus(sx0, sy0, radius, fall)) return;
  sf::RenderTarget* target = current_target(game);
  if (target == nullptr || !build_noise()) return;
  // The focus is in tiles and para_height takes 32 units per tile, hence the factors both ways.
  // The ground's height shifts the mark along the map's y before the yaw is applied.
  const float g = sy0 + map3d::para_height(sx0 * 32.0f, sy0 * 32.0f) / 32.0f - v.centre_y;
  const float dx = sx0 - v.centre_x;
  const float u = (dx * v.cos_yaw - g * v.sin_yaw) * v.pixels_per_tile;
  const float w = (dx * v.sin_yaw + g * v.cos_yaw) * v.pixels_per_tile;
  const float t = (u + kHalf) * v.aspect + v.left - v.rest_x;
  const float wy = v.top + kHalf + w - v.rest_y;
  const float big_r = v.pixels_per_tile * radius;
  // The outer sizes follow from the focus radius: with 2 pixels per tile and a radius of 5, big_r
  // is 10, a is 14 and b is 18.2.
  const float a = 1.4f * big_r;
  const float b = 1.3f * a;
  // b is the furthest any part of the mark reaches, so beyond this nothing of it could touch the
  // square.
  if (std::fabs(u) > b + kHalf || std::fabs(w) > b + kHalf) return;
  // Kept below 3600 seconds, where a float still tells single milliseconds apart; the raw clock
  // would grow until the motion stuttered.
  const float s = static_cast<float>(game.now_ms % 3600000u) / 1000.0f;

  const sf::View saved = target->getView();
  const sf::Vector2f vs = saved.getSize();
  const sf::Vector2f vc = saved.getCenter();
  const float vl = vc.x - vs.x / 2.0f, vt = vc.y - vs.y / 2.0f;
  sf::View clip(sf::FloatRect(vl + v.left, vt + v.top, v.width, kSide));
  // The viewport is the same rectangle as a share of the target, so the scale stays unchanged and
  // whatever lies outside the square is cut off. In a view 800 wide, a left of 600 and a width of
  // 160 give 0.75 and 0.2.
  clip.setViewport(sf::FloatRect(v.left / vs.x, v.top / vs.y, v.width / vs.x, kSide / vs.y));
  target->setView(clip);

  std::vector<sf::Vertex> halo;
  // Even brown out to 0.2 * a, then a linear fade to nothing at 1.15 * a, as the alpha is blended
  // between the rings.
  append_rings(halo, t, wy, v.aspect, sf::Color(150, 92, 48), {{0.0f, 0.425f}, {0.2f * a, 0.425f}, {1.15f * a, 0.0f}},
               false, 0.0f, 0.0f);
  std::vector<sf::Vertex> swirl;
  const float noise_shift = std::fmod(6.0f * s, 128.0f);
  // The noise scrolls under a shape that stays put, five times faster across than down: at 30
  // seconds the shift is 180 mod 128 = 52 texels across and 10.4 down. Adding b keeps the
  // coordinates from going negative, since no radius exceeds b.
  append_rings(swirl, t, wy, v.aspect, sf::Color(176, 112, 62),
               {{0.0f, 0.85f}, {0.468f * a, 0.85f}, {0.984f * a, 0.765f}, {b, 0.0f}}, true, b + noise_shift,
               0.2f * noise_shift + b);
  std::vector<sf::Vertex> lines;
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    // Spreads the three spirals' starting points over different distances: 0.18, 0.44 and 0.28 of
    // a for i = 0, 1 and 2.
    const float q = std::fmod(0.618f * fi, 1.0f) * 0.42f + 0.18f;
    const float a0 = 2.39996f * fi + 0.6f;
    const float start_x = std::cos(a0) * q * a * v.aspect + t;
    const float start_y = std::sin(a0) * q * a + wy;
    const float k = std::fmod(0.37f * fi, 1.0f);
    const float spin = 3.6f * s;
    float last_x = start_x, last_y = start_y;
    for (int j = 1; j <= 34; ++j) {
      const float p = static_cast<float>(j) / 34.0f;
      // Each spiral winds 2.4 turns from its start outwards, and the middle one spins against the
      // other two.
      const float angle = p * 2.4f * 2.0f * kPi + (i % 2 == 1 ? -spin : spin);
      const float rho = (0.14f * k + 0.32f) * a * p;
      const float px = std::cos(angle) * rho * v.aspect + start_x;
      const float py = std::sin(angle) * rho * 0.85f + start_y;
      // Rises to 0.8075 a little before the spiral's middle, then falls to about 0.2 and stays
      // there from p = 0.87, where the min holds the sine at its end.
      const float alpha = (std::sin(std::min(1.15f * p, 1.0f) * kPi) * 0.75f + 0.25f) * 0.8075f;
      append_line(lines, last_x, last_y, px, py, 1.1f, sf::Color(244, 228, 196, alpha_of(alpha)));
      last_x = px;
      last_y = py;
    }
  }
  // Runs from 0 to 1 in about 1.67 seconds and starts over. The ring grows from 0.9 to 1.4 times
  // big_r meanwhile and fades out, so it has vanished by the time it jumps back.
  const float pulse = std::fmod(0.6f * s, 1.0f);
  const float ring = (0.5f * pulse + 0.9f) * big_r;
  const sf::Color ring_colour(245, 214, 150, alpha_of((1.0f - pulse) * 0.595f));
  for (int i = 0; i < 48; ++i) {
    const float t0 = 2.0f * kPi * static_cast<float>(i) / 48.0f;
    const float t1 = 2.0f * kPi * static_cast<float>(i + 1) / 48.0f;
    append_line(lines, std::cos(t0) * ring * v.aspect + t, std::sin(t0) * ring + wy,
                std::cos(t1) * ring * v.aspect + t, std::sin(t1) * ring + wy, 1.2f, ring_colour);
  }
  target->draw(halo.data(), halo.size(), sf::Triangles);
  sf::RenderStates textured;
  textured.texture = res().noise.get();
  // Only the swirl is drawn with the noise. It goes over the halo and under the lines, an order
  // that matters because all three are translucent.
  target->draw(swirl.data(), swirl.size(), sf::Triangles, textured);
  target->draw(lines.data(), lines.size(), sf::Triangles);
  // Whatever is drawn next would otherwise stay confined to the minimap's square.
  target->setView(saved);
}

void begin_minimap_preview(CGame& game, int x, int y, int size) {
  DrawResources& r = res();
  const sf::Texture* image = minimap_texture(game);
  if (image == nullptr || game.renderer == nullptr || r.preview_active || size <= 0) return;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  if (impl == nullptr) return;
  // Twice the box's size, so the map and the markers drawn into it come out finer when shrunk
  // back: a box of 150 gets a texture of 300.
  const unsigned side = static_cast<unsigned>(std::lround(2.0f * static_cast<float>(size)));
  if (!r.preview || r.preview->getSize() != sf::Vector2u(side, side)) {
    r.preview = std::make_unique<sf::RenderTexture>();
    if (!r.preview->create(side, side)) {
      r.preview.reset();
      return;
    }
    r.preview->setSmooth(true);
  }
  const float c = static_cast<float>(size);
  // Lets callers go on drawing at their usual window coordinates: the box at x, y fills the whole
  // texture. Set on each begin because the box may have moved while the texture was kept.
  r.preview->setView(sf::View(sf::FloatRect(static_cast<float>(x), static_cast<float>(y), c, c)));
  r.preview->clear(kClearColour);
  sf::Sprite whole(*image);
  whole.setPosition(static_cast<float>(x), static_cast<float>(y));
  // Each axis has its own scale, so an image that is not square still fills the box.
  whole.setScale(c / static_cast<float>(image->getSize().x), c / static_cast<float>(image->getSize().y));
  r.preview->draw(whole);
  impl->push_render_target(r.preview.get());
  // The tutorial's markers are plain fills and outlines: they must land in
  // the box too, not on the screen under it.
  impl->set_primitive_redirect(true);
  // Reached only when the target was pushed; after any earlier return, end_minimap_preview has
  // nothing to undo.
  r.preview_active = true;
}

void end_minimap_preview(CGame& game, int x, int y, int w, int h) {
  DrawResources& r = res();
  if (!r.preview_active) return;
  r.preview_active = false;
  qm::shared::render::SFMLRenderer* impl = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  if (impl != nullptr) {
    // Undone in the reverse order of begin_minimap_preview, before anything else is drawn.
    impl->set_primitive_redirect(false);
    impl->pop_render_target();
  }
  if (!r.preview) return;
  r.preview->display();
  // Asked for after the pop, so it is the target that was active before the preview and not the
  // preview's own texture.
  sf::RenderTarget* target = current_target(game);
  if (target == nullptr) return;
  const float tw = static_cast<float>(r.preview->getSize().x);
  const float th = static_cast<float>(r.preview->getSize().y);
  float top = 0.0f, height = 0.0f;
  preview_band(th, static_cast<float>(w), static_cast<float>(h), top, height);
  // Also protects the division by height in the scale below.
  if (height <= 0.0f) return;
  sf::Sprite shown(r.preview->getTexture(), sf::IntRect(0, static_cast<int>(top), static_cast<int>(tw),
                                                       static_cast<int>(height)));
  shown.setPosition(static_cast<float>(x), static_cast<float>(y));
  // Only the band of rows from top is shown, stretched to the w x h box. A band 200 high in a box
  // 100 high is scaled by 0.5.
  shown.setScale(static_cast<float>(w) / tw, static_cast<float>(h) / height);
  target->draw(shown);
}

}  // namespace qm::client::minimap3d
