// The talent tree window's picture: frame, currencies, hint, the tree of
// connectors, plates and level nodes in its clipped viewport, the zoom
// buttons, the counters and the resize grip.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/windows/talents/talent_altar_kit.h"
#include "client/windows/talents/talent_tree_paint.h"
#include "client/windows/talents/talent_tree_window_texts.h"
#include "client/windows/talents/talent_texts.h"

namespace {

using namespace tree_paint;
namespace tw = tree_window_text;

constexpr int kHeaderHeight = 34;
constexpr int kFont = -3;
constexpr std::uint32_t kLabel = 0xFF9C8B6C;
constexpr std::uint32_t kAmount = 0xFFE4C47A;
constexpr std::uint32_t kHintColour = 0xFF7D6C50;
constexpr std::uint32_t kViewportFill = 0x40000000;
constexpr std::uint32_t kViewportFrame = 0xFF3A2C1E;
constexpr std::uint32_t kUnderlay = 0xFF191410;
constexpr std::uint32_t kRootColour = 0xFFD9A441;
constexpr std::uint32_t kPulse = 0xFFF0B070;
constexpr std::uint32_t kDimRing = 0xFF5A4630;
constexpr std::uint32_t kPinnedRing = 0xE6FFF3D6;
constexpr std::uint32_t kHeadFill = 0xFF0F0C0A;
// Zoom runs from 0.4 to 1.4. Names appear from 0.55, so the 0.62 start zoom shows them; level
// counters and numerals wait for 0.85.
constexpr float kLabelZoom = 0.55f;
constexpr float kDetailZoom = 0.85f;
constexpr float kCaptionZoom = 1.2f;
constexpr int kFire = 9;
constexpr int kFrameGlow = 111;
constexpr int kFrameDisc = 110;
constexpr int kFrameRingLit = 109;
constexpr int kFrameRingDim = 108;
// Added to an icon index to get its unlearned picture. Three icons per talent put the learned set
// of 18 talents in frames 0 to 53 and the unlearned set in 54 to 107, right below the ring frames.
constexpr int kUnlearnedIcons = 54;

// Swings between 1.0 and 0.35 over 1400 ms: 1.0 at t = 0, 0.35 at t = 700. The integer modulo
// comes first so that a large clock value loses no precision in the cosine.
float pulse_alpha(std::int64_t t) {
  return 0.675f + 0.325f * static_cast<float>(std::cos(2.0 * std::numbers::pi * static_cast<double>(t % 1400) / 1400.0));
}

// Multiplies the alpha already in the colour, unlike with_alpha, which replaces it. An opaque
// colour at factor 0.35 gets alpha 89.
std::uint32_t scale_alpha(std::uint32_t argb, float factor) {
  const int a = static_cast<int>(std::lround(static_cast<float>(argb >> 24) * std::clamp(factor, 0.0f, 1.0f)));
  return with_alpha(argb, a);
}

// Colour / 8 + (15, 12, 10).
std::uint32_t darkened(std::uint32_t rgb) {
  // A channel ends at 255 / 8 + 15 = 46 at most, so the shifted parts cannot run into each other.
  // 0xD9A441 becomes 0xFF2A2012.
  const std::uint32_t r = ((rgb >> 16) & 0xFF) / 8 + 15;
  const std::uint32_t g = ((rgb >> 8) & 0xFF) / 8 + 12;
  const std::uint32_t b = (rgb & 0xFF) / 8 + 10;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Radius in tree units before zoom. draw_levelup_animation repeats these three numbers, and they
// must stay equal or the burst will not fit its node.
float node_radius(int level) { return level == 1 ? 19.0f : level == 5 ? 20.0f : 16.0f; }

}  // namespace

// Rebuilds the hit lists while painting, so input between two frames is matched against what was
// last drawn. They are emptied before the early return, which leaves nothing clickable when there
// is no renderer or game. The order matters: draw_tree fills nodes_, the hover search reads it,
// and the card is painted last over the tree and its controls.
void DialogBox_TalentTree::on_draw() {
  buttons_.clear();
  nodes_.clear();
  card_rect_ = {};
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr || game == nullptr) return;
  const qm::shared::render::IntRect close_rect = window_close_button_rect(static_cast<float>(w), kHeaderHeight);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, tw::kTitle, is_mouse_in(close_rect.x, close_rect.y, close_rect.width, close_rect.height),
                     kHeaderHeight, true, nullptr);
  add_button(close_rect.x, close_rect.y, close_rect.width, close_rect.height, kClose);
  draw_currencies();
  // The viewport is inset 6 at the sides and bottom and 66 at the top. The 12 and 72 taken off
  // here are the same ones center_view and clamp_view subtract, so change them together. A 912 by
  // 692 window gives 900 by 620.
  const int vx = x + 6;
  const int vy = y + 66;
  const int vw = w - 12;
  const int vh = h - 72;
  fill(vx, vy, vw, vh, kViewportFill);
  r->push_scissor(vx, vy, vw, vh);
  draw_tree();
  draw_levelup_animation();
  r->pop_scissor();
  // Lies one pixel outside the viewport, so it has to come after the pop or the scissor would cut
  // it away.
  frame(x + 5, y + 65, w - 10, h - 70, kViewportFrame);
  draw_zoom_buttons();
  draw_counters();
  // Has to follow draw_tree and draw_zoom_buttons, since the search below needs this frame's node
  // rectangles and buttons.
  hovered_ = {};
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  // No node is hovered while another dialog is on top, during a resize or pan, or under a button.
  // Node rectangles are in screen space and are compared with mx and my directly, whereas
  // in_viewport takes window-relative values.
  if (on_top && resize_edges_ == 0 && !pan_dragged_ && in_viewport(mx - x, my - y) && !on_button(mx, my)) {
    for (const TalentTreeNodeHit& n : nodes_) {
      if (mx >= n.x && mx < n.x + n.w && my >= n.y && my < n.y + n.h) {
        hovered_ = {n.talent, n.level};
        break;
      }
    }
  }
  // A second clip of the same size keeps the card inside the viewport, yet lets it cover the zoom
  // buttons and counters drawn before it.
  r->push_scissor(vx, vy, vw, vh);
  draw_card(vx, vy);
  r->pop_scissor();
  // Lit during a resize and also when the mouse merely rests on an edge that could start one.
  draw_resize_grip(resize_edges_ != 0 || resize_edges(mx - x, my - y, w, h) != 0);
}

// Lays the boxes out from the right edge leftwards, so the first array entry is the rightmost.
// Reads game unchecked; on_draw has already tested it.
void DialogBox_TalentTree::draw_currencies() {
  const TalentState& st = game->talent_tree;
  struct Box {
    const char* label;
    std::int64_t amount;
    int type;
  };
  const Box boxes[4] = {{tree_text::kContribution, st.contribution, currency::kContribution},
                        {tree_text::kEnemyKills, st.enemy_kills, currency::kEnemyKills},
                        {tree_text::kMajestic, st.majestic, currency::kMajestic},
                        {pick(tw::kGold), st.gold, currency::kGold}};
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  int right = x + w - 12;
  const int icon_size = currency_icon_size(12);
  for (const Box& b : boxes) {
    const std::string amount = format_grouped_number(b.amount);
    const int label_w = text_width(b.label, 0, 12);
    const int amount_w = measure_width(amount, 0, 12);
    const int icon_w = currency_icon_width(game, b.type, icon_size);
    // The 18 is three gaps of 6: before the icon, between label and amount, and after the amount.
    // Icon 14, label 60 and amount 40 make a box 132 wide.
    const int box_w = label_w + amount_w + icon_w + 18;
    const int left = right - box_w;
    draw_skin_button_bg(r, left, y + 40, box_w, 19, false, false, true, false);
    int cx = left + 6;
    cx += draw_currency_icon(game, b.type, cx, y + 40 + 9, icon_size, 1.0f);
    put_text(cx, y + 42, b.label, kLabel, 0, 12);
    put_text(cx + label_w + 6, y + 42, amount, kAmount, 0, 12);
    right = left - 4;
  }
  const std::string hint = pick(tw::kHint);
  // After the loop right + 4 is the left edge of the last box. The hint needs its 12 indent plus
  // 10 clear pixels, so with that edge 300 from the window's left it may be 278 wide; a longer
  // hint is dropped, not cut.
  if (right + 4 - x >= text_width(hint, kFont, 11) + 22) put_text(x + 12, y + 44, hint, kHintColour, kFont, 11);
}

void DialogBox_TalentTree::draw_zoom_buttons() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  const int bx = 6 + 8;
  const int by = 66 + 8;
  // Kept in a named string because the table below stores its c_str(), which must stay valid
  // through the loop.
  const std::string centre = pick(tw::kCenter);
  const int cw = text_width(centre, kFont, 11) + 14;
  const struct {
    int dx;
    int bw;
    const char* label;
    int code;
  } zoom[3] = {{0, 22, "+", kZoomIn}, {26, 22, "-", kZoomOut}, {52, cw, centre.c_str(), kCenter}};
  for (const auto& z : zoom) {
    // Painting uses screen coordinates, while the mouse test and add_button use window-relative
    // ones; hence x and y are added here and nowhere else in the loop.
    const qm::shared::render::IntRect rect{x + bx + z.dx, y + by, z.bw, 20};
    draw_skin_button(r, rect, z.label, is_mouse_in(bx + z.dx, by, z.bw, 20), true, false);
    add_button(bx + z.dx, by, z.bw, 20, z.code);
  }
}

void DialogBox_TalentTree::draw_counters() {
  const TalentState& st = game->talent_tree;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  int right = x + w - 6 - 8;
  const int top = y + 66 + 8;
  const int chosen = st.chosen_count();
  const std::string talents = fill_fields("{} {}/{}", {pick(tw::kTalents), std::to_string(chosen), std::to_string(st.max_chosen)});
  // Each call moves right past the badge it drew plus a gap of 4, so the call order is the order
  // from right to left. The 14 is 7 pixels of padding on both sides.
  auto badge = [&](const std::string& label, std::uint32_t colour) {
    const int bw = measure_width(label, kFont, 11) + 14;
    draw_skin_button_bg(r, right - bw, top, bw, 20, false, false, true, false);
    put_text_centred(right - bw, top, bw, 20, label, colour, kFont, 11);
    right -= bw + 4;
  };
  badge(talents, chosen < st.max_chosen ? 0xFFF0B070 : 0xFFE4C47A);
  // With no free levels the badge is left out altogether, not shown as zero.
  if (st.free_levels > 0) badge(fill_fields("{} {}", {pick(tw::kFreeLevels), std::to_string(st.free_levels)}), 0xFF9FD68A);
}

// Paints from back to front: connectors, then root and branch plates, then heads and level nodes,
// which cover the connector ends beneath them. It also records the hit squares that on_draw
// searches for the hovered node.
void DialogBox_TalentTree::draw_tree() {
  const TalentState& st = game->talent_tree;
  const auto& layout = build_talent_tree_layout();
  const float z = view_.zoom;
  const std::int64_t t_now = qm::shared::get_time_ms();
  const float pulse = pulse_alpha(t_now);
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kSheet);
  // Both states share a dark underlay 5 wide. A lit link adds a faint band 7 wide, which shows
  // past the underlay, and a solid core of 2.6; an unlit one gets a thin translucent line.
  auto link = [&](TreePoint a, TreePoint b, bool lit, std::uint32_t rgb) {
    const float ax = screen_x(a.x), ay = screen_y(a.y), bx = screen_x(b.x), by = screen_y(b.y);
    bar(ax, ay, bx, by, 5 * z, kUnderlay);
    if (lit) {
      bar(ax, ay, bx, by, 7 * z, with_alpha(rgb, 50));
      bar(ax, ay, bx, by, 2.6f * z, with_alpha(rgb, 255));
    } else {
      bar(ax, ay, bx, by, 1.4f * z, with_alpha(rgb, 90));
    }
  };
  // A talent counts as active once chosen, even at level 0, so its branch lights up before the
  // first level is learned.
  auto active = [&](int talent) { return displayed_level(talent) > 0 || st.is_chosen(talent); };
  bool any_active = false;
  for (int t = 1; t <= kTreeTalentCount; ++t) any_active |= active(t);

  for (const TalentBranch& br : talent_branches) {
    bool lit = false;
    for (int j = 0; j < br.member_count && j < 6; ++j) lit |= active(br.members[j]);
    for (int k = 0; k + 1 < br.path_count && k + 1 < 4; ++k) link(br.path[k], br.path[k + 1], lit, br.colour);
    // Up and left give s = -1 because y grows downwards; the offsets below can then be written
    // once for both directions of an axis.
    const bool vertical = br.direction == 'u' || br.direction == 'd';
    const float s = br.direction == 'u' || br.direction == 'l' ? -1.0f : 1.0f;
    // Span of the head plates across the branch, which becomes the length of the bus joining them.
    float lo = 1e9f, hi = -1e9f;
    for (int j = 0; j < br.member_count && j < 6; ++j) {
      const TreePoint head = layout[br.members[j]].points[0];
      lo = std::min(lo, vertical ? head.x : head.y);
      hi = std::max(hi, vertical ? head.x : head.y);
    }
    // Without members lo and hi still hold their start values, and the bus would be drawn across
    // the whole view. The branch path above is drawn regardless.
    if (br.member_count == 0) continue;
    if (vertical) {
      // The offsets follow the layout: 17 is half the branch plate's height, heads sit 75 from the
      // anchor, and 12 is half a head's height. With the anchor at y = 640 going up, the stem runs
      // 623 to 595, the bus lies at 595, and the drop ends at 577 under a head at 565.
      const float bus = br.anchor.y + 45 * s;
      link({br.anchor.x, br.anchor.y + 17 * s}, {br.anchor.x, bus}, lit, br.colour);
      link({lo, bus}, {hi, bus}, lit, br.colour);
      for (int j = 0; j < br.member_count && j < 6; ++j) {
        const TreePoint head = layout[br.members[j]].points[0];
        link({head.x, bus}, {head.x, head.y - s * 12}, active(br.members[j]), br.colour);
      }
    } else {
      // The same scheme sideways, with 60 as half the branch plate's width, heads 175 away and 52
      // as half a head's width. From an anchor at x = 1000 going right, the stem runs 1060 to 1115
      // and the drops end at 1123.
      const float bus = br.anchor.x + 115 * s;
      link({br.anchor.x + 60 * s, br.anchor.y}, {bus, br.anchor.y}, lit, br.colour);
      link({bus, lo}, {bus, hi}, lit, br.colour);
      for (int j = 0; j < br.member_count && j < 6; ++j) {
        const TreePoint head = layout[br.members[j]].points[0];
        link({bus, head.y}, {head.x - s * 52, head.y}, active(br.members[j]), br.colour);
      }
    }
  }
  for (int t = 1; t <= kTreeTalentCount; ++t) {
    const TalentNodeLayout& node = layout[static_cast<std::size_t>(t)];
    if (node.branch < 0) continue;
    const int shown = displayed_level(t);
    for (int k = 0; k < 5; ++k) link(node.points[k], node.points[k + 1], k < shown, talent_branches[node.branch].colour);
  }

  // Text keeps its size at any zoom, so the plate stops shrinking at the label's width and at 17
  // high. At zoom 0.4 the height would be 13 without that floor.
  auto plate = [&](TreePoint at, const std::string& label, std::uint32_t colour, bool highlighted) {
    const int pw = std::max(static_cast<int>(120 * z), text_width(label, kFont, 11) + 16);
    const int ph = std::max(17, static_cast<int>(34 * z));
    const int px = static_cast<int>(screen_x(at.x)) - pw / 2;
    const int py = static_cast<int>(screen_y(at.y)) - ph / 2;
    fill(px, py, pw, ph, highlighted ? darkened(colour) : kHeadFill);
    frame(px, py, pw, ph, with_alpha(colour, highlighted ? 255 : 120));
    put_text_centred(px, py, pw, ph, label, with_alpha(colour, 255), kFont, 11);
  };
  plate(kTreeRoot, tw::kTitle, kRootColour, any_active);
  for (const TalentBranch& br : talent_branches) {
    bool lit = false;
    for (int j = 0; j < br.member_count && j < 6; ++j) lit |= active(br.members[j]);
    plate(br.anchor, is_spanish_ui() ? br.name_es : br.name_en, br.colour, lit);
  }

  for (int t = 1; t <= kTreeTalentCount; ++t) {
    const TalentNodeLayout& node = layout[static_cast<std::size_t>(t)];
    const TalentDef* def = tree_talent_def(t);
    if (node.branch < 0 || def == nullptr) continue;
    const bool chosen = st.is_chosen(t);
    const bool choosable = !chosen && st.can_choose(t);
    // The displayed level lights nodes and links, while the stored level gives the written counter
    // and the next node. Keep the two apart; they come from different sources.
    const int shown = displayed_level(t);
    const int current = std::min<int>(st.levels[static_cast<std::size_t>(t)], 5);
    // Head plate.
    {
      const std::string name = upper(def->name);
      const bool labelled = z >= kLabelZoom;
      // Below the label zoom the name is not drawn, so it must not widen the plate either.
      const int pw = std::max(static_cast<int>(104 * z), labelled ? text_width(name, kFont, 11) + 12 : 0);
      const int ph = std::max(17, static_cast<int>(24 * z));
      const int px = static_cast<int>(screen_x(node.points[0].x)) - pw / 2;
      const int py = static_cast<int>(screen_y(node.points[0].y)) - ph / 2;
      fill(px, py, pw, ph, chosen ? darkened(def->colour) : kHeadFill);
      if (chosen) frame(px, py, pw, ph, with_alpha(def->colour, 255));
      // Faded to 80 when the talent is neither chosen nor open to choice.
      const std::uint32_t colour = with_alpha(def->colour, chosen || choosable ? 255 : 80);
      if (labelled) {
        std::string shown_text = name;
        if (z >= kDetailZoom) shown_text += "  " + fill_fields("{}/5", {std::to_string(current)});
        put_text_centred(px, py, pw, ph, shown_text, colour, kFont, 11);
      }
    }
    for (int level = 1; level <= 5; ++level) {
      const TreePoint p = node.points[static_cast<std::size_t>(level)];
      const float cx = screen_x(p.x);
      const float cy = screen_y(p.y);
      const bool learned = level <= shown;
      const bool next = (chosen && level == current + 1 && st.is_level_available(t, level)) ||
                        (choosable && level == 1);
      const float radius = node_radius(level) * z;
      if (level <= 4) {
        if (learned) sheet_frame(sheet, kFrameGlow, cx, cy, radius * 3, with_alpha(def->colour, 200));
        sheet_frame(sheet, kFrameDisc, cx, cy, radius * 2, 0xFFFFFFFF);
        const int icon = 3 * (t - 1) + (level <= 2 ? 0 : 1) + (learned ? 0 : kUnlearnedIcons);
        sheet_frame(sheet, icon, cx, cy, radius * 1.5f, 0xFFFFFFFF);
        const std::uint32_t ring = learned ? with_alpha(def->colour, 255)
                                   : next  ? scale_alpha(kPulse, pulse)
                                           : kDimRing;
        sheet_frame(sheet, learned ? kFrameRingLit : kFrameRingDim, cx, cy, radius * 2, ring);
        // Drawn over the normal ring and a fixed 6 larger, so the pin stands out at any zoom.
        if (pinned_ == Node{t, level}) sheet_frame(sheet, kFrameRingLit, cx, cy, radius * 2 + 6, kPinnedRing);
        if (z >= kDetailZoom) {
          const std::string numeral = talent_level_numeral(level);
          // The links run along the branch direction, so the numeral goes beside the node in a
          // vertical branch and below it in a horizontal one.
          const bool vertical = node.direction == 'u' || node.direction == 'd';
          if (vertical) {
            put_text(static_cast<int>(cx + radius + 4), static_cast<int>(cy - 6), numeral, with_alpha(def->colour, 255), kFont, 11);
          } else {
            put_text(static_cast<int>(cx - 4), static_cast<int>(cy + radius + 2), numeral, with_alpha(def->colour, 255), kFont, 11);
          }
        }
      } else {
        const int pw = static_cast<int>(112 * z);
        const int ph = std::max(17, static_cast<int>(30 * z));
        const int px = static_cast<int>(cx) - pw / 2;
        const int py = static_cast<int>(cy) - ph / 2;
        // This level V plate keeps pulsing after it is learned, as long as granted_spell is 0.
        // That is why the outline tests it before learned.
        const bool fire_pulse = t == kFire && current == 5 && st.granted_spell == 0;
        fill(px, py, pw, ph, learned ? darkened(def->colour) : kHeadFill);
        const std::uint32_t outline = fire_pulse ? scale_alpha(kPulse, pulse)
                                      : learned  ? with_alpha(def->colour, 255)
                                      : next     ? scale_alpha(kPulse, pulse)
                                                 : kDimRing;
        frame(px, py, pw, ph, outline);
        if (pinned_ == Node{t, level}) frame(px - 2, py - 2, pw + 4, ph + 4, kPinnedRing);
        const int icon = 3 * (t - 1) + 2 + (learned ? 0 : kUnlearnedIcons);
        // The icon takes a square as wide as the plate is high at the left end, and the name
        // starts right after it at px + ph.
        sheet_frame(sheet, icon, static_cast<float>(px) + ph / 2.0f, cy, static_cast<float>(ph) - 4, 0xFFFFFFFF);
        if (z >= kLabelZoom) {
          std::string name = talent_level_name(t, 5);
          if (z < kDetailZoom) {
            if (name.size() > 16) {
              name.resize(15);
              name.append("...");
            }
          } else {
            // Each pass drops four characters and adds three dots, a net loss of one: "ABCDEFGH"
            // becomes "ABCD...", then "ABC...". The size test ends the loop even if nothing fits.
            // At zoom 1 the room is 112 - 30 - 4 = 78 pixels.
            while (name.size() > 4 && text_width(name, kFont, 11) > pw - ph - 4) {
              name.resize(name.size() - 4);
              name.append("...");
            }
          }
          const int text_x = px + ph;
          put_text(text_x, py + ph / 2 - 6, name, with_alpha(def->colour, learned || next ? 255 : 150), kFont, 11);
          if (z < kDetailZoom || z > kCaptionZoom)
            put_text(text_x, py - 13, pick(tw::kLegendary), with_alpha(def->colour, 200), kFont, 10);
        }
      }
      const int half = static_cast<int>(3 * z + radius);
      nodes_.push_back({static_cast<int>(cx) - half, static_cast<int>(cy) - half, 2 * half, 2 * half, t, level});
    }
  }
}

// Three diagonals cut the corner 4, 8 and 12 pixels from a point 3 inside it, which keeps the mark
// within the 16 pixel corner that resize_edges accepts.
void DialogBox_TalentTree::draw_resize_grip(bool lit) {
  const std::uint32_t colour = lit ? 0xFFE4C47A : 0xFF6B5537;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  const auto c = argb_colour(colour);
  const int rx = x + w - 3;
  const int by = y + h - 3;
  for (int i = 1; i <= 3; ++i) r->draw_line(rx - 4 * i, by, rx, by - 4 * i, &c, false);
}
