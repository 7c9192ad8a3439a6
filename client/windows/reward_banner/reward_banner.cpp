/*
 * Sums point gains into one banner and draws it while its time lasts. accumulate_reward_banner
 * sets the total and the start time; draw_reward_banner turns the start into an age each frame,
 * gets opacity and lift from reward_banner_pose and switches the banner off once its time is over.
 * Both read the same clock, which the ages depend on. The backdrop and rule functions work from
 * their arguments alone and never touch the banner's state, so other banners can call them.
 */
#include "client/windows/reward_banner/reward_banner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "client/assets/clock.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/title_text.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kGradientWidth = 243;
constexpr int kGradientHeight = 32;
// Source columns 0 to 133 are drawn beside the centre, the remaining 109 out to the edge.
constexpr int kGradientInner = 134;
constexpr int kRuleTopWidth = 64;
constexpr int kRuleBottomWidth = 32;
constexpr int kRuleHeight = 12;
constexpr int kRuleCap = 10;
constexpr int kArrowWidth = 34;
constexpr int kArrowHeight = 24;
constexpr int kGlowSize = 226;
constexpr float kBannerGlowFactor = 0.349f;
constexpr float kSlideDistance = 8.0f;
constexpr int kTextRoom = 156;
constexpr RgbaColor kGlowColour{229, 207, 81, 255};
constexpr RgbaColor kHeadingColour{200, 182, 157, 255};
constexpr int kShadowEffect = 5;
constexpr std::uint8_t kCentred = 5;

RewardBannerState& state() {
  static RewardBannerState banner;
  return banner;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::uint8_t alpha_byte(float a) {
  // Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp
  // comes first so that the cast cannot wrap.
  return static_cast<std::uint8_t>(std::trunc(clamp01(a) * 255.0f + 0.5f));
}

RgbaColor with_alpha(RgbaColor c, float a) {
  c.a = alpha_byte(a);
  return c;
}

// A decorative font when its face is loaded; the default one otherwise.
int font_or_default(int numbered) {
  text::ITextRenderer* r = text::get_text_renderer(numbered);
  // Numbered faces are passed on as negative ids, 2 as -3 and 4 as -5, which keeps them apart from
  // the default font 0.
  return r != nullptr && r->is_loaded() ? -(numbered + 1) : 0;
}

void draw_line(int font, int x, int y, int w, int h, const std::string& line, RgbaColor colour,
               float opacity, int size, bool bold) {
  text::TextStyle style;
  // TrueType faces fade through the colour's alpha, bitmap ones through the opacity.
  style.color = with_alpha(colour, opacity);
  style.opacity = opacity;
  style.effect = kShadowEffect;
  style.size = size;
  style.bold = bold ? 1 : 0;
  text::draw_text_in_rect(font, x, y, w, h, line.c_str(), &style, kCentred);
}

}  // namespace

const RewardBannerState& reward_banner_state() { return state(); }

void reset_reward_banner() { state() = {}; }

std::int32_t majestic_increase(std::int32_t previous, std::int32_t total) {
  // Two 32-bit totals can lie further apart than 32 bits hold: from -2000000000 to 2000000000 the
  // rise is 4000000000, returned as 2147483647.
  const std::int64_t rise = static_cast<std::int64_t>(total) - previous;
  if (rise <= 0) return 0;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(rise, std::numeric_limits<std::int32_t>::max()));
}

void accumulate_reward_banner(std::int32_t amount) {
  if (amount <= 0) return;
  RewardBannerState& b = state();
  const std::int64_t now = qm::shared::get_time_ms();
  // The age is tested as well as the flag, because active is cleared only by drawing or a reset
  // and may outlast the banner's time. A gain at age 3000 joins the sum and sets the age back to
  // 350, leaving 4400 ms; one during the slide leaves the start alone, so the movement does not
  // jump.
  if (b.active && now - b.start_ms < kRewardBannerShownMs) {
    // Totals come from the server; a run of huge gains must not wrap.
    const std::int64_t sum = static_cast<std::int64_t>(b.total) + amount;
    b.total = static_cast<std::int32_t>(
        std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    // Back to the end of the slide-in, so the sum stays in full view a while.
    if (now - b.start_ms > kRewardBannerSlideMs) b.start_ms = now - kRewardBannerSlideMs;
  } else {
    b.total = amount;
    b.start_ms = now;
  }
  b.active = true;
}

RewardBannerPose reward_banner_pose(std::int64_t t) {
  RewardBannerPose pose;
  // A clock that stepped back shows the start of the slide instead of a negative progress.
  if (t < 0) t = 0;
  if (t >= kRewardBannerShownMs) return pose;
  const float x = std::min(static_cast<float>(t) / static_cast<float>(kRewardBannerSlideMs), 1.0f);
  // Cubic ease-out, fast first and then slowing: at 175 ms x is 0.5 and e is 0.875, so the lift is
  // 1 px. After the slide x is held at 1, which keeps the lift at 0.
  const float e = 1.0f - std::pow(1.0f - x, 3.0f);
  pose.shown = true;
  if (t < kRewardBannerSlideMs) {
    pose.opacity = e;
  } else if (t < kRewardBannerFadeStartMs) {
    pose.opacity = 1.0f;
  } else {
    // At 4300 ms 450 of the 900 ms have run, giving 0.5. Fade start plus fade length has to equal
    // kRewardBannerShownMs, or the banner would vanish half faded or get a negative opacity.
    pose.opacity = 1.0f - static_cast<float>(t - kRewardBannerFadeStartMs) /
                              static_cast<float>(kRewardBannerFadeMs);
  }
  pose.lift = (1.0f - e) * kSlideDistance;
  return pose;
}

int fitted_banner_text_size(int font, const char* line, bool bold, int largest, int smallest,
                            int max_width) {
  int n = largest;
  // The smallest size is returned without being measured, so the line can still be wider than
  // max_width.
  while (n > smallest) {
    // The width is taken from the low 32 bits of the result; the mask drops the rest.
    const auto width = static_cast<std::int32_t>(text::measure_text(font, line, n, bold) & 0xFFFFFFFFu);
    if (width <= max_width) break;
    --n;
  }
  return n;
}

void draw_reward_banner(IRenderer* renderer, int top_y) {
  RewardBannerState& b = state();
  if (!b.active) return;
  const std::int64_t t = qm::shared::get_time_ms() - b.start_ms;
  const RewardBannerPose pose = reward_banner_pose(t);
  if (!pose.shown) {
    // Later frames then return at once, until the next gain sets the flag again.
    b.active = false;
    return;
  }
  const int screen_w = qm::shared::render::get_screen_layout().logical_width;
  const float x = static_cast<float>(screen_w - kRewardBannerWidth) * 0.5f;
  // The lift is subtracted, so the banner comes down from above: with top_y 20 it starts at 12 and
  // settles at 20.
  const float y = static_cast<float>(top_y) - pose.lift;
  draw_banner_backdrop(renderer, x, y, static_cast<float>(kRewardBannerWidth),
                       static_cast<float>(kRewardBannerHeight), pose.opacity, 1.0f,
                       kBannerGlowFactor);

  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  const std::string heading = to_upper_title(kRewardBannerHeading);
  const int heading_font = font_or_default(2);
  // A text room of 156 leaves 12 px on either side of the centred line in the 180 px banner.
  const int heading_size =
      fitted_banner_text_size(heading_font, heading.c_str(), true, 13, 10, kTextRoom);
  draw_line(heading_font, ix, iy + 5, kRewardBannerWidth, 19, heading, kHeadingColour,
            pose.opacity, heading_size, true);

  char amount[48];
  std::snprintf(amount, sizeof amount, kRewardBannerAmountFormat, b.total);
  const int amount_font = font_or_default(4);
  const int amount_size = fitted_banner_text_size(amount_font, amount, false, 11, 9, kTextRoom);
  draw_line(amount_font, ix, iy + 23, kRewardBannerWidth, 11, amount, {255, 255, 255, 255},
            pose.opacity, amount_size, false);
}

void draw_banner_backdrop(IRenderer* renderer, float x, float y, float width, float height,
                          float opacity, float band_factor, float glow_factor) {
  // Written as a negated comparison so that a NaN size is refused too.
  if (renderer == nullptr || !(width > 0.0f) || !(height > 0.0f)) return;
  const RgbaColor glow = with_alpha(kGlowColour, opacity * glow_factor);
  // The glow is drawn first, beneath the other pieces, and centred on the band: for 180 by 40 it
  // measures 100.8 by 88 and starts 24 px above.
  renderer->draw_image(kBannerGlowPicture, x + 0.22f * width, y - 0.6f * height, 0.56f * width,
                       2.2f * height, 0, 0, kGlowSize, kGlowSize, &glow, false, false, nullptr,
                       0.0f, 0.0f);

  const RgbaColor band = with_alpha({0, 0, 0, 255}, opacity * band_factor);
  const float cx = x + width / 2.0f;
  const float half = width / 2.0f;
  // The drawn split follows the source split: at width 180 half is 90, inner about 49.6 and the
  // outer piece about 40.4.
  const float inner = half * static_cast<float>(kGradientInner) / static_cast<float>(kGradientWidth);
  const int outer_src = kGradientWidth - kGradientInner;
  renderer->draw_image(kBannerGradientPicture, cx, y, inner, height, 0, 0, kGradientInner,
                       kGradientHeight, &band, false, true, nullptr, 0.0f, 0.0f);
  renderer->draw_image(kBannerGradientPicture, cx + inner, y, half - inner, height, kGradientInner,
                       0, outer_src, kGradientHeight, &band, false, false, nullptr, 0.0f, 0.0f);
  // The left half repeats the source areas of the right half at places mirrored about cx.
  renderer->draw_image(kBannerGradientPicture, cx - inner, y, inner, height, 0, 0, kGradientInner,
                       kGradientHeight, &band, true, true, nullptr, 0.0f, 0.0f);
  renderer->draw_image(kBannerGradientPicture, x, y, half - inner, height, kGradientInner, 0,
                       outer_src, kGradientHeight, &band, true, false, nullptr, 0.0f, 0.0f);

  // Each rule lies 1 px outside the band and 2 px inside it: at height 40 they cover y - 1 to y +
  // 2 and y + 38 to y + 41.
  draw_banner_rule(renderer, kBannerRuleTopPicture, kRuleTopWidth, kRuleHeight, x, y - 1.0f, width,
                   opacity, kRuleCap);
  draw_banner_rule(renderer, kBannerRuleBottomPicture, kRuleBottomWidth, kRuleHeight, x,
                   y + height - 2.0f, width, opacity, kRuleCap);

  // The arrow measures 8.5 by 6 at a height of 58 and scales with it, to about 5.9 by 4.1 at 40.
  const float aw = height * 8.5f / 58.0f;
  const float ah = height * 6.0f / 58.0f;
  const RgbaColor arrow = with_alpha({255, 255, 255, 255}, opacity);
  renderer->draw_image(kBannerArrowPicture, cx - aw / 2.0f, y + height - 1.5f, aw, ah, 0, 0,
                       kArrowWidth, kArrowHeight, &arrow, false, false, nullptr, 0.0f, 0.0f);
}

void draw_banner_rule(IRenderer* renderer, const char* image, int source_width, int source_height,
                      float x, float y, float width, float opacity, int cap_width) {
  if (renderer == nullptr || image == nullptr || source_height <= 0 || source_width <= 0) return;
  // Caps shrink by the same factor as the height, so they keep their shape: 10 source pixels of a
  // 12 pixel high picture become 2.5.
  const float e = static_cast<float>(cap_width) * 3.0f / static_cast<float>(source_height);
  const RgbaColor white = with_alpha({255, 255, 255, 255}, opacity);
  renderer->draw_image(image, x, y, e, 3.0f, 0, 0, cap_width, source_height, &white, false, false,
                       nullptr, 0.0f, 0.0f);
  // Only the middle is stretched: 44 source pixels of the 64 wide top rule fill 175 px at width
  // 180. The source has to be wider than two caps, and width greater than 2 * e.
  renderer->draw_image(image, x + e, y, width - 2.0f * e, 3.0f, cap_width, 0,
                       source_width - 2 * cap_width, source_height, &white, false, false, nullptr,
                       0.0f, 0.0f);
  renderer->draw_image(image, x + width - e, y, e, 3.0f, source_width - cap_width, 0, cap_width,
                       source_height, &white, false, false, nullptr, 0.0f, 0.0f);
}
