// The invasion HUD's bars and lines: progress bars with the gold or boss
// fill, the faction share bar with its split diamond, and the leader and
// own-rank line.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/render/renderer.h"
#include "client/ui/hud/hud_paint.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_parts.h"

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

namespace invasion_hud {
namespace {

// Paints the HUD's bars in layers: a dark base, a gradient fill made of one-pixel rows, then the
// frame, so the order of calls decides what stays visible. Both bars turn a share of their width
// into whole pixels and hand the parts to draw_gradient_bar, which skips empty widths, so a part
// of 0 pixels needs no check by the caller. The rank line is text only and measures its pieces
// before it places them. The code reads the view and its arguments and keeps no state of its own.
constexpr Colour kBarBase{6, 6, 10, 191};
constexpr Colour kGoldFillTop{232, 186, 84, 255};
constexpr Colour kGoldFillBottom{118, 78, 18, 255};
constexpr Colour kBossFillTop{214, 40, 50, 255};
constexpr Colour kBossFillBottom{80, 8, 16, 255};
constexpr Colour kFillEdge{255, 240, 210, 150};
constexpr Colour kVuzarivTop{184, 26, 44, 255};
constexpr Colour kVuzarivBottom{76, 7, 18, 255};
constexpr Colour kZazuviTop{40, 92, 166, 255};
constexpr Colour kZazuviBottom{9, 24, 58, 255};
constexpr Colour kVuzarivText{244, 230, 220, 255};
constexpr Colour kZazuviText{226, 235, 248, 255};
constexpr Colour kVuzarivLeader{224, 87, 76, 255};
constexpr Colour kZazuviLeader{79, 143, 224, 255};
constexpr Colour kRankText{232, 226, 212, 255};
constexpr float kHighlight = 0.19f;

}  // namespace

void draw_invasion_faction_bar(const Frame& f, int x, int y, int w, int h, int text_size) {
  if (w <= 0 || h <= 0) return;
  hud_draw::fill(f.renderer, x, y, w, h, kBarBase);
  // Only the Vuzariv percentage sets the split; the Zazuvi one is just printed. With w = 306 and
  // 50 %, a is 153 and the other side gets the remaining 153, so the two parts fill the bar
  // without a gap whatever the percentages add up to.
  const float share = std::clamp(static_cast<float>(f.view.vuzariv_pct) / 100.0f, 0.0f, 1.0f);
  const int a = nearest(static_cast<float>(w) * share);
  draw_gradient_bar(f.renderer, x, y, a, h, kVuzarivTop, kVuzarivBottom, kHighlight);
  draw_gradient_bar(f.renderer, x + a, y, w - a, h, kZazuviTop, kZazuviBottom, kHighlight);
  draw_crusade_progress_bar(f.renderer, x, y, w, h);
  // The diamond marks the border between the two colours, so it is left out when one side has no
  // width. It comes after the frame in order to lie on top of it.
  if (a > 0 && a < w) {
    const int l = std::max(nearest(static_cast<float>(h) * 0.42f), 2);
    const int centre_y = y + h / 2;
    for (int i = -l; i <= l; ++i) {
      // Row i is 2 * half + 1 pixels wide, so with l = 4 the nine rows measure 1, 3, 5, 7, 9, 7,
      // 5, 3, 1. The odd widths keep the diamond centred on column x + a.
      const int half = l - std::abs(i);
      // Samples the gradient at the middle of each row: with l = 4, t runs from 0.5 / 9 to 8.5 /
      // 9.
      const float t = (static_cast<float>(i + l) + 0.5f) / static_cast<float>(2 * l + 1);
      hud_draw::fill(f.renderer, x + a - half, centre_y + i, 2 * half + 1, 1, gold_gradient(t));
    }
  }
  const int size = std::max(nearest(0.72f * static_cast<float>(text_size)), 6) + 2;
  const float middle = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
  draw_anchored_text(0, format_int(kVuzarivShareText, f.view.vuzariv_pct),
                     static_cast<float>(x + 4), middle, size, kVuzarivText, kAnchorLeft, false);
  draw_anchored_text(0, format_int(kZazuviShareText, f.view.zazuvi_pct),
                     static_cast<float>(x + w - 4), middle, size, kZazuviText, kAnchorRight, false);
}

void draw_invasion_rank_line(const Frame& f, float x, float y, int text_size) {
  const InvasionView& v = f.view;
  if (!rank_line_known(v)) return;
  // The floor of 6 applies before the 2 is added, so the text is never smaller than 8.
  const int size = std::max(nearest(0.8f * static_cast<float>(text_size)), 6) + 2;
  std::string leader;
  Colour leader_colour = kTextLight;
  if (!v.leader_name.empty()) {
    leader = kLeaderPrefix + v.leader_name;
    // A faction other than 1 or 2 keeps the light text colour.
    if (v.leader_faction == 1) leader_colour = kVuzarivLeader;
    if (v.leader_faction == 2) leader_colour = kZazuviLeader;
  }
  const std::string rank = v.my_rank > 0 ? format_int(kYourRankText, v.my_rank) : std::string();
  const int leader_width = leader.empty() ? 0 : hud_draw::text_width(leader, size);
  const int rank_width = rank.empty() ? 0 : hud_draw::text_width(rank, size);
  const int gap = !leader.empty() && !rank.empty() ? hud_draw::text_width("     ", size) : 0;
  // Leader and rank have different colours and are drawn separately, so their widths and the gap
  // are added up first to centre the pair on x. A missing piece counts as 0 and takes the gap with
  // it, which centres the other one alone.
  const float left = x - static_cast<float>(leader_width + gap + rank_width) / 2.0f;
  if (!leader.empty())
    draw_anchored_text(0, leader, left, y, size, leader_colour, kAnchorLeft, false);
  if (!rank.empty()) {
    draw_anchored_text(0, rank, left + static_cast<float>(leader_width + gap), y, size, kRankText,
                       kAnchorLeft, false);
  }
}

}  // namespace invasion_hud

using namespace invasion_hud;

void draw_gradient_bar(IRenderer* renderer, int x, int y, int w, int h, RgbaColor top,
                       RgbaColor bottom, float highlight) {
  if (renderer == nullptr || w <= 0 || h <= 0) return;
  const RgbaColor middle = lerp_color(top, bottom, 0.5f, top.a);
  const float upper_rows = 0.55f * static_cast<float>(h);
  for (int i = 0; i < h; ++i) {
    const float row = static_cast<float>(i) + 0.5f;
    const float t = row / static_cast<float>(h);
    // The middle colour sits at 55 % of the height, so each part of the mix is rescaled to run
    // from 0 to 1 over its own 55 or 45 %.
    RgbaColor c = t < 0.55f ? lerp_color(top, middle, t / 0.55f, top.a)
                            : lerp_color(middle, bottom, (t - 0.55f) / 0.45f, top.a);
    // The highlight fades out downwards: with h = 9 and highlight 0.19, upper_rows is 4.95, the
    // first row moves about 0.17 towards white, the fifth about 0.017 and the sixth not at all.
    if (row < upper_rows) c = lerp_color(c, kWhite, (1.0f - row / upper_rows) * highlight, c.a);
    renderer->fill_rect(x, y + i, w, 1, &c);
  }
}

void draw_invasion_progress_bar(IRenderer* renderer, int x, int y, int w, int h, float fraction,
                                bool boss) {
  if (renderer == nullptr || w <= 0 || h <= 0) return;
  hud_draw::fill(renderer, x, y, w, h, kBarBase);
  // std::clamp passes NaN through, and converting that to a pixel count would be undefined, so NaN
  // is drawn as an empty bar.
  const float clamped = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  const int fill = nearest(static_cast<float>(w) * clamped);
  draw_gradient_bar(renderer, x, y, fill, h, boss ? kBossFillTop : kGoldFillTop,
                    boss ? kBossFillBottom : kGoldFillBottom, kHighlight);
  // The bright edge is the last filled column, not the one after it. Empty and full bars have no
  // edge to mark.
  if (fill > 0 && fill < w) hud_draw::fill(renderer, x + fill - 1, y, 1, h, kFillEdge);
  draw_crusade_progress_bar(renderer, x, y, w, h);
}
