// The grid posters and the portraits; the shapes come from the poster kit.
#include "client/windows/bounties/wanted_poster.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <array>
#include <cmath>
#include <cstring>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_table.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "client/windows/options/format_thousands.h"

namespace {

// Draws a complete wanted poster, and on its own the framed portrait that the poster contains. The
// poster turns its anchor points about its centre with one transform, and hands the same tilt and
// pivot to the portrait so that paper and picture move together. The portrait is painted upright
// into the slot's off-screen canvas, only when its key or pixel size has changed, and then placed
// on the current target with the tilt and the sepia shader. Painting a figure switches render
// targets, so a target pointer fetched before it must be fetched again.
constexpr std::uint64_t kEmblemSprite = 96;
constexpr std::uint64_t kFirstBodySet = 200;
constexpr std::uint64_t kSecondBodySet = 240;
constexpr int kFigureKinds = 6;

// Colours are ARGB with alpha in the top byte; the shadow's 0x6E and 0x8C make it about 43 %
// opaque at the top and 55 % at the bottom.
constexpr std::uint32_t kShadowTop = 0x6E000000;
constexpr std::uint32_t kShadowBottom = 0x8C000000;
constexpr std::uint32_t kPaperTop = 0xFFD9C59A;
constexpr std::uint32_t kPaperBottom = 0xFFC3A878;
constexpr std::uint32_t kPin = 0xFF7A5A20;
constexpr std::uint32_t kPinLight = 0xFFF3D9A0;
constexpr float kPinRadius = 5.0f;
constexpr float kPinLightRadius = 2.2f;
constexpr float kPinLightOffset = -1.5f;
constexpr std::uint32_t kTitleRed = 0xFF6B1D12;
constexpr std::uint32_t kInk = 0xFF4A3420;
constexpr std::uint32_t kBadgeFill = 0xFF7A1C10;
constexpr std::uint32_t kBadgeText = 0xFFFFF3D0;
constexpr std::uint32_t kStarOn = 0xFF8C1D12;
// The same red as a lit star at about a quarter of its opacity, so an unearned star still shows
// its place.
constexpr std::uint32_t kStarOff = 0x408C1D12;
constexpr std::uint32_t kGlowCentre = 0xFFEFE1C0;
constexpr std::uint32_t kGlowEdge = 0xFFA88E5E;
constexpr std::uint32_t kPortraitFrame = 0xFF6D5634;
constexpr float kPortraitShare = 0.44f;
// Leaves room for the two heading lines, which start 4 and 18 px below the paper's top.
constexpr float kPortraitTop = 29.0f;
constexpr float kFeetShare = 0.96f;
constexpr float kFigureShare = 0.88f;
constexpr float kEmblemScale = 0.75f;
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;

sf::Color sf_colour(std::uint32_t argb) {
  return sf::Color(static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8),
                   static_cast<sf::Uint8>(argb), static_cast<sf::Uint8>(argb >> 24));
}

// Translation comes first so that the shown wording is what gets raised. Only a to z change; the
// bytes of multi-byte letters pass through untouched.
std::string upper(const char* text) {
  std::string out = qm::shared::text::translate_text(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Paints the character into the canvas, or nothing when the kind is outside 1 to 6 or the body
// sheet cannot supply the frame; the portrait then shows its backdrop alone. All early returns
// come before the push, so the renderer's target stack stays balanced.
void draw_figure(CGame& game, const WantedEntry& entry, sf::RenderTexture& canvas, float w, float h) {
  const int kind = entry.figure_kind;
  if (kind < 1 || kind > kFigureKinds) return;
  qm::shared::sprite::ISprite* body = game.sprites.get(kind <= 3 ? kFirstBodySet : kSecondBodySet);
  // Kinds 1 to 3 use the first body set and 4 to 6 the second, three frames each: kind 5 gives the
  // second set, frame 1, and is drawn as figure (2, 2).
  const int frame = (kind - 1) % 3;
  if (body == nullptr || frame >= body->frame_count()) return;
  const int body_h = body->frame_rect(frame).height;
  // The height is the divisor of the scale below.
  if (body_h == 0) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  if (renderer == nullptr) return;
  renderer->push_render_target(&canvas);
  // The feet stand at 96 % of the canvas height and the body is scaled to 88 % of it: with h 100
  // and an 80-px body the scale is 1.1.
  game.draw_character_figure(kind <= 3 ? 1 : 2, frame + 1, entry.figure, static_cast<int>(std::lround(0.5f * w)),
                             static_cast<int>(std::lround(kFeetShare * h)), 0,
                             kFigureShare * h / static_cast<float>(body_h));
  renderer->pop_render_target();
}

// The key stores the figure bytes under the kit's length, so both lengths have to agree for
// portrait_key's copy.
static_assert(sizeof(WantedEntry::figure) == kWantedFigureBytes);

// Gathers what the painted canvas depends on; anything new that alters the picture must be added
// here, or a stale portrait is shown again. Name, level, reward and tilt stay out because they are
// applied outside the canvas, so changing them costs no repaint.
WantedPortraitKey portrait_key(const CGame& game, const WantedEntry& entry, float w, float h) {
  WantedPortraitKey key;
  key.w = w;
  key.h = h;
  key.figure_kind = entry.figure_kind;
  std::memcpy(key.figure.data(), entry.figure, key.figure.size());
  key.opacity = qm::shared::render::ui_opacity;
  key.sprite_quality = game.renderer != nullptr ? game.renderer->get_sprite_quality() : 0;
  key.sheets_revision = game.sprites.revision();
  key.items_revision = game.item_sprites.revision();
  return key;
}

// The 1-px frame just inside the w x h portrait: the outline strip a
// rectangle shape of (w - 2) x (h - 2) at (1, 1) with a 1-px outline lays
// out, without the shape's empty fill, which would cost a draw call and
// change no pixel.
void draw_portrait_frame(sf::RenderTarget& target, float w, float h, const sf::Transform& placed) {
  const sf::Color c = sf_colour(kPortraitFrame);
  const float right = w - 2.0f;
  const float bottom = h - 2.0f;
  const std::array<sf::Vertex, 10> strip = {
      sf::Vertex({0.0f, 0.0f}, c),     sf::Vertex({-1.0f, -1.0f}, c),        sf::Vertex({right, 0.0f}, c),
      sf::Vertex({right + 1.0f, -1.0f}, c), sf::Vertex({right, bottom}, c), sf::Vertex({right + 1.0f, bottom + 1.0f}, c),
      sf::Vertex({0.0f, bottom}, c),   sf::Vertex({-1.0f, bottom + 1.0f}, c), sf::Vertex({0.0f, 0.0f}, c),
      sf::Vertex({-1.0f, -1.0f}, c),
  };
  sf::Transform at = placed;
  // The strip starts at -1, so this shift puts its outer edge at 0. For w = 100 the far outer edge
  // is 99 + 1 = 100. Being added after the placement, the shift acts in the portrait's own axes
  // and turns with it.
  at.translate(1.0f, 1.0f);
  target.draw(strip.data(), strip.size(), sf::TriangleStrip, sf::RenderStates(at));
}

// Clears the canvas and paints the backdrop and the figure into it.
void paint_portrait(CGame& game, const WantedEntry& entry, sf::RenderTexture& canvas, float w, float h) {
  // The canvas is reused, so the former portrait has to go first.
  canvas.clear(sf::Color::Transparent);
  draw_radial_glow(&canvas, w, h, kGlowCentre, kGlowEdge);
  draw_figure(game, entry, canvas, w, h);
  // A render texture's drawing is only ready for use through getTexture after display.
  canvas.display();
}

// Town 1 is frame 0 and town 2 is frame 1; other towns get no emblem. Only the anchor follows the
// tilt, rounded to whole pixels, while the emblem itself stays upright.
void draw_emblem(CGame& game, std::uint8_t town, sf::Vector2f at, float scale) {
  if (town != 1 && town != 2) return;
  qm::shared::sprite::ISprite* emblems = game.sprites.get(kEmblemSprite);
  if (emblems == nullptr || town - 1 >= emblems->frame_count()) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  emblems->draw(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), town - 1, &params);
}

}  // namespace

std::string translated_pair(const char* word, const std::string& value) {
  return std::string(qm::shared::text::translate_text(word)) + " " + value;
}

unsigned wanted_town_colour(unsigned town) {
  if (town == 1) return 0xFF7A1C10;
  if (town == 2) return 0xFF1C3A7A;
  return 0xFF2A1D10;
}

// The hit test uses the upright rectangle, not the tilted one, so straightening the poster cannot
// move it out from under the mouse and make it flicker. Right and bottom edges are excluded: px 10
// with w 100 covers 10 to 109.
float poster_tilt_under_mouse(float tilt, float px, float py, float w, float h, int mouse_x, int mouse_y) {
  const auto mx = static_cast<float>(mouse_x);
  const auto my = static_cast<float>(mouse_y);
  return mx >= px && mx < px + w && my >= py && my < py + h ? 0.0f : tilt;
}

void draw_wanted_portrait(CGame& game, int slot, const WantedEntry& entry, float x, float y, float w,
                          float h, float tilt, float pivot_x, float pivot_y) {
  float scale = 1.0f;
  if (render_target_scale(game, scale) == nullptr) return;
  sf::Transform placed;
  // SFML applies the last added step first: the picture is moved to (x, y), then turned about the
  // pivot, which is therefore given in target coordinates.
  placed.rotate(tilt, pivot_x, pivot_y);
  placed.translate(x, y);

  // A canvas still showing this very portrait is shown again as it is: a
  // steady board then never leaves the frame's target for its canvases.
  // Under a sprite override the figure's look is the override's, which the
  // key does not hold, so such a portrait is never kept.
  const bool keepable = !qm::shared::sprite::sprite_draw_override.active;
  const WantedPortraitKey key = portrait_key(game, entry, w, h);
  sf::RenderTexture* canvas = keepable ? wanted_kept_portrait(slot, key, scale) : nullptr;
  if (canvas == nullptr) {
    // This call clears the slot's mark, so the portrait is marked as drawn only after painting has
    // finished.
    canvas = wanted_poster_canvas(slot, w, h, scale);
    if (canvas != nullptr) {
      paint_portrait(game, entry, *canvas, w, h);
      if (keepable) wanted_portrait_drawn(slot, key);
    }
  }
  if (canvas != nullptr) {
    // The figure may have pushed and popped targets: ask again.
    sf::RenderTarget* target = get_current_target(game);
    if (target == nullptr) return;
    sf::Sprite picture(canvas->getTexture());
    const sf::Vector2u size = canvas->getSize();
    // The canvas is sized in real pixels, so it is shrunk back to layout units: 150 px for w = 100
    // gives 0.667.
    picture.setScale(w / static_cast<float>(size.x), h / static_cast<float>(size.y));
    sf::RenderStates states(placed);
    // A null shader makes SFML draw normally, so without shader support the portrait appears
    // untoned.
    states.shader = wanted_sepia_shader();
    target->draw(picture, states);
  }
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  // Drawn straight on the target, so the frame keeps its own colour without the sepia and appears
  // even when no canvas could be had.
  draw_portrait_frame(*target, w, h, placed);
}

void draw_wanted_poster(CGame& game, int slot, const WantedEntry& entry, float px, float py, float w,
                        float h, float tilt, int mouse_x, int mouse_y) {
  float scale = 1.0f;
  sf::RenderTarget* target = render_target_scale(game, scale);
  if (target == nullptr) return;
  // Must precede the transform, because everything below takes its position from this tilt.
  tilt = poster_tilt_under_mouse(tilt, px, py, w, h, mouse_x, mouse_y);
  const float cx = px + w / 2.0f;
  const float cy = py + h / 2.0f;
  sf::Transform turn;
  turn.rotate(tilt, cx, cy);
  // Maps a point of the upright poster to its turned position. Texts, pin, badge and stars use it
  // for their anchors and stay upright themselves; the paper and shadow take the whole transform.
  const auto at = [&turn](float ax, float ay) { return turn.transformPoint(ax, ay); };

  // Painted before the paper, so only the part shifted 1 px right and 3 px down remains visible.
  fill_vertical_gradient(target, px + 1.0f, py + 3.0f, w, h, kShadowTop, kShadowBottom, turn);
  fill_vertical_gradient(target, px, py, w, h, kPaperTop, kPaperBottom, turn);
  const sf::Vector2f pin = at(cx, py);
  fill_ellipse(target, pin.x, pin.y, kPinRadius, kPinRadius, kPin, kPin);
  const sf::Vector2f light = at(cx + kPinLightOffset, py + kPinLightOffset);
  fill_ellipse(target, light.x, light.y, kPinLightRadius, kPinLightRadius, kPinLight, kPinLight);

  const sf::Vector2f title = at(cx, py + 4.0f);
  draw_text_centered_at(kTitleFont, title.x, title.y, upper(wanted_texts::kWanted).c_str(), kTitleRed, 12, true);
  const sf::Vector2f subtitle = at(cx, py + 18.0f);
  draw_text_centered_at(kTitleFont, subtitle.x, subtitle.y, upper(wanted_texts::kDeadOrAlive).c_str(), kInk, 7, true);

  const float portrait_h = kPortraitShare * h;
  draw_wanted_portrait(game, slot, entry, px + 8.0f, py + kPortraitTop, w - 16.0f, portrait_h, tilt, cx, cy);
  target = get_current_target(game);
  if (target == nullptr) return;

  draw_emblem(game, entry.town, at(px + w - 22.0f, py + 13.0f), kEmblemScale);
  if (entry.item_flag != 0) {
    const sf::Vector2f badge = at(px + 8.0f, py + 16.0f);
    fill_gradient_rect(target, badge.x, badge.y, 34.0f, 11.0f, kBadgeFill, kBadgeFill);
    draw_text_centered_at(kTitleFont, badge.x + 17.0f, badge.y, wanted_texts::kItemBadge, kBadgeText, 7,
                          true);
  }

  // Everything below hangs from here at fixed distances. With h = 200 the portrait is 88 high, so
  // the name starts at 120, the class at 136, the star centres lie at 155 and the reward starts at
  // 162. Heights under about 159 would push the reward line off the paper.
  const float line = py + kPortraitTop + portrait_h + 3.0f;
  // Copied because the view carries no promise of a terminator, which c_str supplies.
  const std::string name(entry_name(entry));
  const sf::Vector2f name_at = at(cx, line);
  draw_text_centered_at(kTitleFont, name_at.x, name_at.y, name.c_str(), wanted_town_colour(entry.town), 13, true);
  const std::string class_line = translated_pair(wanted_texts::kLevelShort, std::to_string(entry.level)) +
                                 wanted_texts::kDot + qm::shared::text::translate_text(wanted_class_name(entry.character_class));
  const sf::Vector2f class_at = at(cx, line + 16.0f);
  draw_text_centered_at(kBodyFont, class_at.x, class_at.y, class_line.c_str(), kInk, 10, false);
  const float stars = line + 30.0f;
  std::array<WantedStar, kWantedMaxLevel> row;
  for (int i = 0; i < kWantedMaxLevel; ++i) {
    // Index 2 is the middle of five, so the centres sit at -22, -11, 0, 11 and 22 px; the 2 has to
    // follow kWantedMaxLevel if that changes.
    const sf::Vector2f star = at(cx + 11.0f * static_cast<float>(i - 2), stars + 5.0f);
    row[static_cast<std::size_t>(i)] = {star.x, star.y, 5.0f, i < entry.wanted_level ? kStarOn : kStarOff};
  }
  draw_stars(target, row.data(), row.size());
  const std::string reward = format_thousands(entry.gold) + " " + qm::shared::text::translate_text(wanted_texts::kGoldWord) +
                             wanted_texts::kDot + "+" + std::to_string(entry.ek_bonus) + " EK";
  const sf::Vector2f reward_at = at(cx, stars + 12.0f);
  draw_text_centered_at(kBodyFont, reward_at.x, reward_at.y, reward.c_str(), kTitleRed, 11, true);
}
