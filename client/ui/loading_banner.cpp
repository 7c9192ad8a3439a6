/*
 * Draws the loading banner from values the caller passes in: progress, a time in seconds, a tip
 * and its opacity. Images and text go through the renderer, while the progress bar is drawn with
 * SFML shapes directly on the renderer's current target. The bar is worked out first as a plan, by
 * a function that touches no graphics, and then painted from that plan. The glow texture is the
 * one thing remembered between calls.
 */
#include "client/ui/loading_banner.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "client/effects/engine/texture_from_pack.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/nine_slice.h"
#include "client/ui/title_text.h"
#include "client/ui/frontend/login_look/front_end_text.h"

using qm::shared::render::RgbaColor;

// The size comes from kLoadingTipCount in the header. Extra entries do not compile, but missing
// ones would leave null titles and texts at the end, so change the count together with the list.
const std::array<LoadingTip, kLoadingTipCount> loading_tips = {{
    {"Combat", "Equipping a shield while casting magic auto-unequips the shield."},
    {"Trade", "Use the AuctionHouse to find rare items even when their owners are offline."},
    {"Quivers", "Heavy Arrows roll bonus damage on critical hits."},
    {"Movement", "Press G to greet a nearby player and gain reputation."},
    {"Guild", "Join a guild for shared bank, war scoring and party bonuses."},
    {"Stats", "Magic stat scales spell damage; INT scales mana pool - pick your side."},
    {"PvP", "Crusaders and Vuzarivs fight for territory in Abyss and Davirarur."},
    {"Skills", "Train a melee skill while wearing the matching weapon to level it faster."},
    {"Boss", "World bosses respawn on a fixed timer - coordinate with your guild."},
    {"Death", "Dying drops a portion of your gold and may damage worn items."},
    {"Pets", "Each pet has a unique skill - feed them often to keep their stamina up."},
    {"Map", "Press M for the world map and Tab to highlight nearby players."},
}};

namespace {

constexpr char kBannerGrad[] = "sprites/effects/hrui_banner_grad.png";
constexpr char kBannerArrow[] = "sprites/effects/hrui_banner_arrow.png";
constexpr char kBannerGlow[] = "sprites/effects/hrui_banner_glow.png";
// After the path come width, height and the left, top, right and bottom borders. Only the two ends
// are fixed; with no top or bottom border the whole height belongs to the middle row.
constexpr NineSlice kLineTop{"sprites/effects/hrui_banner_line_top.png", 64, 12, 24, 0, 24, 0};
constexpr NineSlice kLineBottom{"sprites/effects/hrui_banner_line_bottom.png", 32, 12, 12, 0, 12, 0};
constexpr char kCaption[] = "Loading Data";

// Same hue as kBright but nearly transparent, so the fill seems to grow out of the track instead
// of starting with a hard edge.
constexpr RgbaColor kFaint{30, 194, 255, 48};
constexpr RgbaColor kBright{30, 194, 255, 255};
constexpr RgbaColor kHeadColour{191, 240, 255, 255};

sf::Color to_sf(const RgbaColor& c) { return sf::Color(c.r, c.g, c.b, c.a); }

qm::shared::text::TextStyle text_style(RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 5;
  style.size = size;
  return style;
}

// Loaded at the first bar drawn; a failure is final for the process. Kept to
// the process's end on purpose: a texture freed after the GL context is gone
// would touch a dead context.
const sf::Texture* glow_texture() {
  static sf::Texture* texture = nullptr;
  static bool attempted = false;
  if (!attempted) {
    attempted = true;
    auto loaded = std::make_unique<sf::Texture>();
    if (load_texture_from_pack(*loaded, kBannerGlow)) {
      loaded->setSmooth(true);
      texture = loaded.release();
    }
  }
  return texture;
}

}  // namespace

// The divisions are whole-number ones: 125 ms gives 31875 / 250 = 127, and 3375 ms gives 255 - 127
// = 128. From 3500 ms on the tip stays invisible until the caller starts a new one.
int loading_tip_alpha(std::uint32_t d) {
  if (d < 250) return static_cast<int>(d * 255 / 250);
  if (d < 3250) return 255;
  if (d < 3500) return static_cast<int>(255 - (d - 3250) * 255 / 250);
  return 0;
}

std::string loading_percent_text(double progress) {
  const double scaled = progress * 100.0;
  // The negated test sends NaN to 0 along with zero and negative values, and the upper test keeps
  // large values away from the cast, which would be undefined for them. The cast truncates, so
  // 0.999 shows 99% and 100% appears only at full progress.
  const int percent = !(scaled > 0.0) ? 0 : (scaled >= 100.0 ? 100 : static_cast<int>(scaled));
  char text[8];
  std::snprintf(text, sizeof text, "%d%%", percent);
  return text;
}

// The two triangles share the diagonal from top left to bottom right. Vertices are appended, so
// several quads can be collected in one list and drawn together.
void append_gradient_quad(std::vector<BarVertex>& out, float x0, float x1, float y, float h,
                          const RgbaColor& left, const RgbaColor& right) {
  if (x0 >= x1) return;
  out.push_back({x0, y, left});
  out.push_back({x1, y, right});
  out.push_back({x1, y + h, right});
  out.push_back({x0, y, left});
  out.push_back({x1, y + h, right});
  out.push_back({x0, y + h, left});
}

// The filled length is w times progress, used as it comes, so progress must not exceed 1 or the
// fill runs past the track. With w 364 and progress 0.5 the fill is 182 long: 142 from faint to
// bright, then 40 from bright to the head colour.
ProgressBarPlan plan_loading_progress_bar(float x, float y, float w, float h, double progress,
                                          double seconds, bool glow_available) {
  ProgressBarPlan plan;
  plan.x = x;
  plan.y = y;
  plan.width = w;
  plan.height = h;
  const float f = w * static_cast<float>(progress);
  // Up to half a unit of fill there is no fill, glow or head; the plan then holds just the track.
  if (f <= 0.5f) return plan;
  const float m = x + std::max(f - 40.0f, 0.0f);
  const float e = x + f;
  append_gradient_quad(plan.fill, x, m, y, h, kFaint, kBright);
  // While the fill is 40 or shorter, m equals x and the first quad is empty. This quad is then the
  // whole fill, so it starts faint to keep the left end looking the same as in a longer bar.
  append_gradient_quad(plan.fill, m, e, y, h, m > x ? kBright : kFaint, kHeadColour);
  if (glow_available) {
    // The radius swings between 12 and 16 around the end of the fill, about once every 0.7 seconds
    // (2 pi / 9).
    const float r = 2.0f * static_cast<float>(std::sin(9.0 * seconds)) + 14.0f;
    plan.has_glow = true;
    plan.glow_x = e - r;
    plan.glow_y = y + h / 2.0f - r;
    plan.glow_size = 2.0f * r;
  }
  const float mid = y + h / 2.0f;
  plan.has_head = true;
  // A diamond 7 wide and 9 high centred on the end of the fill, so its tip reaches 3.5 beyond it.
  // The corners go round in order from the top, as a convex shape needs them.
  plan.head = {{{e, mid - 4.5f, kHeadColour},
                {e + 3.5f, mid, kHeadColour},
                {e, mid + 4.5f, kHeadColour},
                {e - 3.5f, mid, kHeadColour}}};
  return plan;
}

// The order of drawing matters: track, fill, glow, head. The head comes last so that the glow does
// not wash over it.
void draw_loading_progress_bar(sf::RenderTarget& target, float x, float y, float w, float h,
                               double progress, double seconds) {
  const sf::Texture* glow = glow_texture();
  const ProgressBarPlan plan =
      plan_loading_progress_bar(x, y, w, h, progress, seconds, glow != nullptr);

  sf::RectangleShape track({plan.width, plan.height});
  track.setPosition(plan.x, plan.y);
  track.setFillColor(sf::Color(4, 6, 8, 191));
  track.setOutlineColor(sf::Color(115, 97, 62, 242));
  track.setOutlineThickness(0.5f);
  target.draw(track);

  if (!plan.fill.empty()) {
    sf::VertexArray fill(sf::Triangles, plan.fill.size());
    for (std::size_t i = 0; i < plan.fill.size(); ++i) {
      fill[i].position = {plan.fill[i].x, plan.fill[i].y};
      fill[i].color = to_sf(plan.fill[i].colour);
    }
    target.draw(fill);
  }
  if (plan.has_glow && glow != nullptr) {
    sf::Sprite sprite(*glow);
    const sf::Vector2u size = glow->getSize();
    // The scale divides by the texture's size, so an empty texture must be left out. Scaling by
    // the real size lets the glow image have any dimensions.
    if (size.x > 0 && size.y > 0) {
      sprite.setScale(plan.glow_size / static_cast<float>(size.x),
                      plan.glow_size / static_cast<float>(size.y));
      sprite.setPosition(plan.glow_x, plan.glow_y);
      sprite.setColor(sf::Color(30, 194, 255, 140));
      // Additive blending makes the glow brighten the bar and the banner behind it instead of
      // covering them.
      target.draw(sprite, sf::RenderStates(sf::BlendAdd));
    }
  }
  if (plan.has_head) {
    sf::ConvexShape head(4);
    for (std::size_t i = 0; i < 4; ++i) head.setPoint(i, {plan.head[i].x, plan.head[i].y});
    head.setFillColor(to_sf(kHeadColour));
    head.setOutlineColor(sf::Color(10, 20, 28, 230));
    head.setOutlineThickness(0.4f);
    target.draw(head);
  }
}

// A renderer with an SFML implementation yields its current target, but only while it has a back
// buffer; otherwise the renderer's own back buffer is returned as it is. Callers must expect null
// and leave out their direct SFML drawing.
sf::RenderTarget* loading_render_target(qm::shared::render::IRenderer* renderer) {
  if (renderer == nullptr) return nullptr;
  if (qm::shared::render::SFMLRenderer* impl = renderer->get_impl()) {
    return impl->has_back_buffer() ? impl->current_target() : nullptr;
  }
  return renderer->get_back_buffer();
}

void draw_loading_banner(qm::shared::render::IRenderer* renderer, double progress, double seconds,
                         const LoadingTip& tip, int tip_alpha) {
  if (renderer == nullptr) return;
  namespace text = qm::shared::text;
  // Left edge of a centred column 424 wide, from which the horizontal positions below are
  // measured: a logical width of 1024 gives 300. The vertical positions are fixed.
  const int c = (qm::shared::render::get_screen_layout().logical_width - 424) / 2;
  const float cf = static_cast<float>(c);
  const RgbaColor banner{20, 24, 32, 230};
  const RgbaColor white{255, 255, 255, 255};

  // The background is one image drawn twice, plain on the right and mirrored on the left. The
  // halves meet at the column's centre, cf + 212, and each reaches 60 beyond the column.
  renderer->draw_image(kBannerGrad, cf + 212.0f, 412.0f, 272.0f, 122.0f, 0, 0, 243, 32, &banner,
                       false, false, nullptr, 0.0f, 0.0f);
  renderer->draw_image(kBannerGrad, cf - 60.0f, 412.0f, 272.0f, 122.0f, 0, 0, 243, 32, &banner,
                       true, false, nullptr, 0.0f, 0.0f);
  // At scale 0.5 the 24-pixel ends of the top line take 12 on screen, and the middle stretches
  // over the remaining 360.
  draw_nine_slice_piece(renderer, kLineTop, cf + 20.0f, 412.0f, 384.0f, 6.0f, 0.5f, white);
  draw_nine_slice_piece(renderer, kLineBottom, cf + 20.0f, 528.0f, 384.0f, 6.0f, 0.5f, white);

  const std::string caption = to_upper_title(kCaption);
  const text::TextStyle caption_style = text_style({236, 227, 208, 255}, 21);
  text::draw_text_in_rect(font_for_text(-3, caption.c_str()), c, 424, 424, 27, caption.c_str(),
                          &caption_style, 1);

  // Without a target only the bar is missing; the images and texts are still drawn.
  if (sf::RenderTarget* target = loading_render_target(renderer)) {
    draw_loading_progress_bar(*target, cf + 30.0f, 456.0f, 364.0f, 4.0f, progress, seconds);
  }
  const std::string percent = loading_percent_text(progress);
  const text::TextStyle percent_style = text_style({216, 208, 192, 255}, 10);
  // Uses the bar's own rectangle and comes after the bar, so the number lies on top of the fill.
  text::draw_text_in_rect(-3, c + 30, 456, 364, 4, percent.c_str(), &percent_style, 1 | 4);

  renderer->draw_image(kBannerArrow, cf + 206.0f, 468.0f, 12.0f, 8.5f, 0, 0, 34, 24, &white, false,
                       false, nullptr, 0.0f, 0.0f);

  // Clamped before narrowing to 8 bits, where 256 would turn into 0. Title and tip share this
  // value and so fade together.
  const auto alpha = static_cast<std::uint8_t>(std::clamp(tip_alpha, 0, 255));
  const std::string title = to_upper_title(tip.title);
  const text::TextStyle title_style = text_style({200, 168, 90, alpha}, 12);
  text::draw_text_in_rect(font_for_text(-3, title.c_str()), c, 480, 424, 16, title.c_str(),
                          &title_style, 1);
  const text::TextStyle tip_style = text_style({230, 225, 216, alpha}, 9);
  text::draw_text_wrapped(font_for_text(-4, tip.text), c + 35, 499, 354, 25, tip.text, &tip_style,
                          1);
}
