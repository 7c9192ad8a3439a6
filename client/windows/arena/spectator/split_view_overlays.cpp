// What the split view draws over its viewports: the gold dividers between
// them and a name tag with a health bar for each viewport's fighter.
#include <algorithm>
#include <cstring>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/split_view.h"

namespace {

// Line thicknesses are given for a 1080-pixel-high screen.
constexpr float kThickLine = 5.0F;
// Draws on top of the viewports using the rectangles and fighter slots that the layout left in
// split_view_state(). Dividers come first, scaled to the screen height, then one tag per viewport
// with an occupied slot. Nothing in the split state is changed, and nothing is drawn unless 2 or 4
// viewports are active.
constexpr float kReferenceHeight = 1080.0F;
constexpr std::uint32_t kDividerBand = 0xEB120D05;
constexpr std::uint32_t kDividerEdge = 0xFF8A6424;
constexpr std::uint32_t kDividerMiddle = 0xFFF6DC8E;

constexpr int kTagWidth = 132;
constexpr int kTagHeight = 26;
constexpr int kTagRise = 34;
constexpr int kTagInset = 8;
constexpr std::uint32_t kTagBackground = 0xCC06080E;
constexpr std::uint32_t kTagAccent = 0xFFFF5A3A;
constexpr int kTagStripe = 3;
constexpr int kNameLeft = 10;
constexpr int kNameTop = 1;
constexpr int kNameWidth = 116;
constexpr int kNameHeight = 19;
constexpr int kNameFont = -3;
constexpr std::uint32_t kNameColour = 0xFFF0E6C8;
constexpr int kNameEffect = 5;
constexpr int kNameSize = 11;
constexpr int kBarLeft = 10;
constexpr int kBarTop = 18;
constexpr int kBarWidth = 114;
constexpr int kBarHeight = 4;
constexpr std::uint32_t kBarBackground = 0x1EFFFFFF;
constexpr int kFullHealth = 100;

// A gradient with the same colour at both ends gives a flat fill.
void fill(sf::RenderTarget* target, float x, float y, float w, float h, std::uint32_t colour) {
  fill_gradient_rect(target, x, y, w, h, colour, colour);
}

void draw_tag(sf::RenderTarget* target, const SpectatorRect& v, const ArenaMemberRecord& m,
              int screen_width) {
  const int centre = v.x + v.width / 2;
  // Tags go to the outer side: a viewport centred in the left half gets its tag at the left edge,
  // others at the right. On a 1920-pixel screen a viewport at x 960 and 960 wide puts it at 1920 -
  // 132 - 8 = 1780. A full-width viewport is centred exactly on the middle and so counts as right.
  const int x = centre < screen_width / 2 ? v.x + kTagInset : v.x + v.width - kTagWidth - kTagInset;
  // A rise of 34 with a tag height of 26 leaves 8 pixels below the tag, the same as the side
  // inset.
  const int y = v.y + v.height - kTagRise;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  fill(target, fx, fy, kTagWidth, kTagHeight, kTagBackground);
  fill(target, fx, fy, kTagStripe, kTagHeight, kTagAccent);

  // Copied with a length limit, because the name field may fill all its bytes without a
  // terminating zero, while the text call needs one.
  const std::string name(m.name, ::strnlen(m.name, kArenaNameBytes));
  qm::shared::text::TextStyle style;
  // Unpacks the ARGB constant into red, green, blue and alpha, in that order.
  style.color = {static_cast<std::uint8_t>(kNameColour >> 16),
                 static_cast<std::uint8_t>(kNameColour >> 8), static_cast<std::uint8_t>(kNameColour),
                 static_cast<std::uint8_t>(kNameColour >> 24)};
  style.opacity = 1.0F;
  style.effect = kNameEffect;
  style.size = kNameSize;
  qm::shared::text::draw_text_in_rect(kNameFont, x + kNameLeft, y + kNameTop, kNameWidth,
                                      kNameHeight, name.c_str(), &style, 0);

  fill(target, fx + kBarLeft, fy + kBarTop, kBarWidth, kBarHeight, kBarBackground);
  // The bar's background is already drawn, so a dead fighter shows an empty bar whatever health
  // value the record still holds.
  if (m.alive == 0) return;
  // Bounds the value so that the bar can neither run past its background nor get a negative width:
  // 50 gives 57 of the 114 pixels, and 130 is drawn as 100.
  const int health = std::clamp<int>(m.health, 0, kFullHealth);
  fill(target, fx + kBarLeft, fy + kBarTop,
       static_cast<float>(kBarWidth) * static_cast<float>(health) / kFullHealth, kBarHeight,
       kTagAccent);
}

}  // namespace

void draw_split_divider(sf::RenderTarget* target, bool vertical, float position, float length,
                        float thickness) {
  if (target == nullptr) return;
  // The dark band is 2 pixels wider than the line and shows 1 pixel on each side. A thickness of 5
  // gives a band of 7 and two gradient halves of 2.5 that meet, brightest, at the position.
  const float band = thickness + 2.0F;
  const float half = thickness / 2.0F;
  if (vertical) {
    fill(target, position - band / 2.0F, 0.0F, band, length, kDividerBand);
    fill_gradient_rect_h(target, position - half, 0.0F, half, length, kDividerEdge, kDividerMiddle);
    fill_gradient_rect_h(target, position, 0.0F, half, length, kDividerMiddle, kDividerEdge);
  } else {
    fill(target, 0.0F, position - band / 2.0F, length, band, kDividerBand);
    fill_gradient_rect(target, 0.0F, position - half, length, half, kDividerEdge, kDividerMiddle);
    fill_gradient_rect(target, 0.0F, position, length, half, kDividerMiddle, kDividerEdge);
  }
}

void draw_split_view_overlays(CGame& game) {
  const SplitViewState& s = split_view_state();
  const int n = std::clamp(s.viewport_count, 0, kSplitViewports);
  if (n != 2 && n != 4) return;
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const auto w = static_cast<float>(screen.logical_width);
  const auto h = static_cast<float>(screen.logical_height);
  // At a height of 1080 the lines are 5 and 2.5 pixels thick, at 540 they are 2.5 and 1.25;
  // neither gets thinner than 1.
  const float s1 = std::max(kThickLine * h / kReferenceHeight, 1.0F);
  const float s2 = std::max(s1 / 2.0F, 1.0F);

  // Has to match the test in layout_split_viewports(), where only a direction above 0 is
  // horizontal; otherwise the lines would cut through the viewports.
  const bool vertical = ConfigManager::get().display.arenaSplitDir <= 0;
  if (n == 2) {
    if (vertical) {
      draw_split_divider(target, true, w / 2.0F, h, s1);
    } else {
      draw_split_divider(target, false, h / 2.0F, w, s1);
    }
  } else if (vertical) {
    // With four viewports the thick line runs between the first and second pair of fighters in
    // team order, and the thin one between the two of each pair. The thin line is drawn second and
    // so crosses over the thick one.
    draw_split_divider(target, true, w / 2.0F, h, s1);
    draw_split_divider(target, false, h / 2.0F, w, s2);
  } else {
    draw_split_divider(target, false, h / 2.0F, w, s1);
    draw_split_divider(target, true, w / 2.0F, h, s2);
  }

  const ArenaRoomRecord& room = arena_state().room;
  for (int k = 0; k < n; ++k) {
    const int slot = s.viewport_fighters[k];
    // A bad or empty slot loses only its tag; the dividers and the other tags remain.
    if (slot < 0 || slot >= static_cast<int>(kArenaMemberSlots)) continue;
    const ArenaMemberRecord& m = room.members[slot];
    if (m.occupied == 0) continue;
    draw_tag(target, s.viewport_rects[k], m, screen.logical_width);
  }
}
