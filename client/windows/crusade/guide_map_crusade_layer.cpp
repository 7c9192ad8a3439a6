/*
 * Draws the crusade structures on the guide map and a tooltip for the one under the mouse. The
 * layer's draw asks the server for the map's list when it is due, turns the published list into
 * screen markers, picks the hovered one and draws it last. What it finds goes into the shared
 * structure store, from which the tooltip and the hover query read. The layer must therefore be
 * drawn before the tooltip in a frame, or the tooltip shows the hover of an earlier one.
 */
#include "client/windows/crusade/guide_map_crusade_layer.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/minimap_projection.h"
#include "client/ui/hud/view_aspect.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_hud.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/crusade/crusade_structure_texts.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = qm::shared::text;

constexpr int kRimSteps = 20;
constexpr std::uint8_t kBaseAlpha = 140;
constexpr float kHoverGrowth = 1.25f;
constexpr float kMarkerShrink = 0.85f;
// Equals the share of the picture that stands above the marker's point in
// draw_guide_map_structure, so the tooltip's anchor falls on the picture's top edge. Change both
// together.
constexpr float kAnchorLift = 0.92f;
constexpr std::uint32_t kBoxTop = 0xF0161318;
constexpr std::uint32_t kBoxBottom = 0xF008080B;
constexpr std::uint32_t kEdgeFaded = 0x00D4A64A;
constexpr std::uint32_t kEdgeBright = 0xFFECC870;
constexpr std::uint32_t kTitleColour = 0xFFF4EAD6;
constexpr float kBoxHeight = 21.0f;
constexpr float kScreenMargin = 4.0f;


// Falls back to the given text when there is no translation, so the result can always be shown.
std::string translated(const char* s) {
  const char* t = text::translate_text(s);
  return t != nullptr ? t : s;
}

// Splits a word laid out as alpha, red, green, blue; the casts keep the low eight bits. 0xFFFF6A5E
// becomes red 255, green 106, blue 94, alpha 255.
sf::Color sf_colour(std::uint32_t argb_word) {
  return sf::Color(static_cast<sf::Uint8>(argb_word >> 16), static_cast<sf::Uint8>(argb_word >> 8),
                   static_cast<sf::Uint8>(argb_word), static_cast<sf::Uint8>(argb_word >> 24));
}

// The width is in the low 32 bits of the measured value, hence the mask. The font is chosen by the
// same call the tooltip's drawing uses, so the box fits the text.
int text_width(int font, const std::string& s, int size) {
  return static_cast<int>(text::measure_text(font_for_text(font, s.c_str()), s.c_str(), size, false) &
                          0xFFFFFFFFu);
}

// Asks for the current map's list when the map changed or the last ask is
// older than the refresh period.
void refresh(CGame& game, CrusadeStructureStore& store) {
  const std::int64_t now = qm::shared::get_time_ms();
  if (game.map_key == store.last_requested_map && now - store.last_request_ms <= kCrusadeRefreshMs) {
    return;
  }
  // Map and time are noted when asking, not when an answer comes, so a slow or lost answer does
  // not cause a new request on each draw.
  store.last_requested_map = game.map_key;
  store.last_request_ms = now;
  game.send_position_command(game.map_key, kCrusadeListRequest);
}

}  // namespace

float crusade_marker_base_size(int kind) {
  if (kind == kMagicGeneratorKind) return 13.0f;
  if (kind == kManaStoneKind) return 9.0f;
  return 10.0f;
}

// Any side other than 1 and 2 gets the pale colour.
std::uint32_t crusade_side_colour(int side) {
  if (side == 1) return 0xFFFF6A5E;
  if (side == 2) return 0xFF6FB6FF;
  return 0xFFBFE9FF;
}

// Loads a kind's picture on first use and returns null for an unknown kind or a failed load. The
// range test also guards the slot index below. The store keeps ownership, so callers must not
// delete the texture.
const sf::Texture* crusade_marker_texture(int kind) {
  if (kind < kShieldGeneratorKind || kind > kManaStoneKind) return nullptr;
  CrusadeMarkerTexture& slot =
      crusade_structure_store().textures[static_cast<std::size_t>(kind - kShieldGeneratorKind)];
  if (!slot.tried) {
    // Set before the load, so a missing or broken file is tried and logged once instead of at
    // every draw.
    slot.tried = true;
    const std::string path = "sprites/effects/mm_crusade_" + std::to_string(kind) + ".png";
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_unique<sf::Texture>();
    if (qm::shared::data::read_data_file(path.c_str(), bytes) && !bytes.empty() &&
        qm::shared::image::load_texture(bytes, *texture)) {
      texture->setSmooth(true);
      texture->generateMipmap();
      slot.texture = std::move(texture);
      slot.loaded = true;
    } else {
      qm::logger::write(0, qm::logger::warn, "[Crusade] falta " + path);
    }
  }
  return slot.texture.get();
}

// Returns the marker's height on screen, even when there is no target or picture. A generator of
// base 13 gives 13 * 0.85 = 11.05, or about 13.81 when hovered. The factor k stretches widths
// only.
float draw_guide_map_structure(sf::RenderTarget* target, float k, const CrusadeMarker& marker,
                               bool hovered) {
  const float s =
      crusade_marker_base_size(marker.structure.kind) * kMarkerShrink * (hovered ? kHoverGrowth : 1.0f);
  if (target == nullptr) return s;
  sf::Color base = sf_colour(crusade_side_colour(marker.structure.side));
  base.a = kBaseAlpha;
  // Twenty steps need 22 vertices: the centre and 21 rim points, the last repeating the first to
  // close the ellipse.
  std::array<sf::Vertex, kRimSteps + 2> fan;
  fan[0] = sf::Vertex({marker.x, marker.y}, base);
  const float rx = s * 0.32f * k;
  const float ry = s * 0.12f;
  for (int i = 0; i <= kRimSteps; ++i) {
    const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(kRimSteps);
    fan[static_cast<std::size_t>(i) + 1] =
        sf::Vertex({marker.x + rx * std::cos(a), marker.y + ry * std::sin(a)}, base);
  }
  target->draw(fan.data(), fan.size(), sf::TriangleFan);

  const sf::Texture* texture = crusade_marker_texture(marker.structure.kind);
  // The coloured base is already drawn here, so a structure without a picture still shows. The
  // height test prevents a division by zero below.
  if (texture == nullptr || texture->getSize().y == 0) return s;
  const auto tw = static_cast<float>(texture->getSize().x);
  const auto th = static_cast<float>(texture->getSize().y);
  // The height is scaled to s and the width keeps the picture's proportions: at s = 11.05 and k =
  // 1, a 64 by 128 picture comes out about 5.5 wide.
  const float sx = s / th * k;
  const float sy = s / th;
  const float left = marker.x - tw * 0.5f * sx;
  // Puts 92 percent of the picture above the point and 8 percent below, so it seems to stand on
  // its base.
  const float top = marker.y - th * 0.92f * sy;
  const float right = left + tw * sx;
  const float bottom = top + th * sy;
  const sf::Color white = sf::Color::White;
  // The corners run in the zigzag a triangle strip needs, and texture coordinates are in pixels.
  const std::array<sf::Vertex, 4> quad = {
      sf::Vertex({left, top}, white, {0, 0}),
      sf::Vertex({right, top}, white, {tw, 0}),
      sf::Vertex({left, bottom}, white, {0, th}),
      sf::Vertex({right, bottom}, white, {tw, th}),
  };
  sf::RenderStates states;
  states.texture = texture;
  target->draw(quad.data(), quad.size(), sf::TriangleStrip, states);
  return s;
}

void draw_guide_map_crusade_layer(CGame& game, int mouse_x, int mouse_y) {
  CrusadeStructureStore& store = crusade_structure_store();
  // Hover and markers are emptied before any early return, so with the war over or no list there
  // is no stale tooltip.
  store.hover = CrusadeMarkerHover{};
  store.visible.clear();
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->crusade_active == 0 || game.renderer == nullptr ||
      game.map_key.empty()) {
    return;
  }
  refresh(game, store);
  const std::vector<CrusadeStructure>* list = store.published(game.map_key);
  if (list == nullptr || list->empty()) return;

  const float k = view_aspect_scale(game.renderer);
  for (const CrusadeStructure& s : *list) {
    CrusadeMarker m{s, 0.0f, 0.0f};
    // Half a tile is added to aim at the tile's centre. Structures the projection turns down are
    // left out of both drawing and hovering.
    if (minimap_tile_to_screen(static_cast<float>(s.x) + 0.5f, static_cast<float>(s.y) + 0.5f, m.x,
                               m.y)) {
      store.visible.push_back(m);
    }
  }
  // Markers lower on the screen are drawn later and cover those behind them. The stable sort keeps
  // equal heights in list order, so they do not swap between frames.
  std::stable_sort(store.visible.begin(), store.visible.end(),
                   [](const CrusadeMarker& a, const CrusadeMarker& b) { return a.y < b.y; });

  int hovered = -1;
  const auto mx = static_cast<float>(mouse_x);
  const auto my = static_cast<float>(mouse_y);
  if (minimap_contains(mx, my)) {
    float best = 0.0f;
    for (std::size_t i = 0; i < store.visible.size(); ++i) {
      const CrusadeMarker& m = store.visible[i];
      const float size = crusade_marker_base_size(m.structure.kind) * kMarkerShrink;
      // Dividing by k undoes the horizontal stretch, and the lift of 0.45 aims near the picture's
      // middle. The size leaves out the hover growth, so the hit area does not change once a
      // marker is hovered.
      const float d = std::hypot((mx - m.x) / k, my - (m.y - 0.45f * size));
      // Small markers keep a reach of at least 4.25: a stone has 0.55 * 7.65, about 4.21, and is
      // raised to it, while a magic generator reaches about 6.08. The nearest marker wins, and a
      // tie keeps the earlier one.
      if (d > std::max(4.25f, 0.55f * size)) continue;
      if (hovered < 0 || d < best) {
        hovered = static_cast<int>(i);
        best = d;
      }
    }
  }

  sf::RenderTarget* target = get_current_target(game);
  for (std::size_t i = 0; i < store.visible.size(); ++i) {
    if (static_cast<int>(i) != hovered) draw_guide_map_structure(target, k, store.visible[i], false);
  }
  if (hovered < 0) return;
  const CrusadeMarker& m = store.visible[static_cast<std::size_t>(hovered)];
  // The hovered marker is drawn after the others, so its larger picture lies on top, and the
  // returned size includes the growth the anchor has to clear.
  const float size = draw_guide_map_structure(target, k, m, true);
  store.hover = {m.structure.kind, m.structure.side, m.x, m.y - kAnchorLift * size};
}

// Kind 0 means nothing is hovered; the answer holds from the last draw of the layer.
bool guide_map_crusade_hovered() { return crusade_structure_store().hover.kind != 0; }

// A kind that is neither generator gets the Mana Stone's text, which leaves out the side.
CrusadeTooltipText crusade_tooltip_text(int kind, int side) {
  CrusadeTooltipText out;
  namespace t = crusade_build_text;
  const char* title = kind == kShieldGeneratorKind   ? t::kShieldGenerator
                      : kind == kMagicGeneratorKind ? t::kMagicGenerator
                                                    : t::kManaStone;
  out.title = translated(title);
  const std::string side_name = side == 1 ? translated(t::kVuzariv) : side == 2 ? translated(t::kZazuvi) : "";
  if (kind == kShieldGeneratorKind) {
    out.line = side_name + t::kJoin + translated(t::kShieldReach);
  } else if (kind == kMagicGeneratorKind) {
    const CrusadeHudState& war = crusade_hud_state();
    // The side is checked before it becomes an index, 1 to 0 and 2 to 1; any other side shows a
    // charge of 0. A needed amount of 0 gives way to the default.
    const int mana = side == 1 || side == 2 ? war.mana[static_cast<std::size_t>(side - 1)] : 0;
    const int needed = war.mana_needed != 0 ? war.mana_needed : kDefaultManaNeeded;
    out.line = side_name + t::kJoin + translated(t::kCharge) + " " + std::to_string(mana) + "/" +
               std::to_string(needed);
  } else {
    out.line = translated(t::kStoneReach);
  }
  return out;
}

// Centres the box over the anchor and keeps it on the screen. At width 100 on a screen 800 wide,
// anchor 30 gives -20, raised to 4, and anchor 790 gives 740, cut to 696.
CrusadeTooltipBox crusade_tooltip_box(float anchor_x, float anchor_y, float width,
                                      float screen_width) {
  CrusadeTooltipBox box;
  box.x = std::min(std::max(anchor_x - width / 2.0f, kScreenMargin), screen_width - width - kScreenMargin);
  box.y = anchor_y - 24.0f;
  // Too near the top, the box goes below the anchor instead: anchor 20 would give -4, so it lands
  // at 24.
  if (box.y < 2.0f) box.y = anchor_y + 4.0f;
  return box;
}

void draw_guide_map_crusade_tooltip(CGame& game) {
  const CrusadeMarkerHover& hover = crusade_structure_store().hover;
  if (hover.kind == 0 || game.renderer == nullptr) return;
  const CrusadeTooltipText t = crusade_tooltip_text(hover.kind, hover.side);
  // The wider of the two texts sets the width, plus 7 of padding on either side; tx and inner_w
  // below rely on the same 7 and 14.
  const float w = static_cast<float>(std::max(text_width(-3, t.title, 7), text_width(-5, t.line, 6)) + 14);
  const float screen_w = static_cast<float>(qm::shared::render::get_screen_layout().logical_width);
  const CrusadeTooltipBox box = crusade_tooltip_box(hover.anchor_x, hover.anchor_y, w, screen_w);

  sf::RenderTarget* target = get_current_target(game);
  fill_gradient_rect(target, box.x, box.y, w, kBoxHeight, kBoxTop, kBoxBottom);
  // Draws a one pixel line along the top and bottom edges, in two halves that fade from a bright
  // middle to clear ends.
  for (const float edge : {box.y, box.y + kBoxHeight - 1.0f}) {
    fill_gradient_rect_h(target, box.x, edge, w / 2.0f, 1.0f, kEdgeFaded, kEdgeBright);
    fill_gradient_rect_h(target, box.x + w / 2.0f, edge, w / 2.0f, 1.0f, kEdgeBright, kEdgeFaded);
  }

  text::TextStyle title_style;
  title_style.color = argb(kTitleColour);
  title_style.effect = 5;
  title_style.size = 7;
  const int tx = static_cast<int>(box.x) + 7;
  const int inner_w = static_cast<int>(w) - 14;
  text::draw_text_in_rect(font_for_text(-3, t.title.c_str()), tx, static_cast<int>(std::lround(box.y + 3.0f)),
                          inner_w, 9, t.title.c_str(), &title_style, 4);
  text::TextStyle line_style;
  line_style.color = argb(crusade_side_colour(hover.side));
  line_style.effect = 5;
  line_style.size = 6;
  text::draw_text_in_rect(font_for_text(-5, t.line.c_str()), tx, static_cast<int>(std::lround(box.y + 10.0f)),
                          inner_w, 9, t.line.c_str(), &line_style, 4);
}
