// The guide's focus spotlight: which rectangle a step points at under each
// HUD style, the darkening around it, the pulsing frame and the arrow.
#include "client/windows/tutorial/spotlight.h"

#include <algorithm>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_queries.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_seams.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/dialog_box_hud_element.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/tutorial/navi.h"

namespace render = qm::shared::render;

namespace qm::client::navi {

namespace {

constexpr int kCombatElement = 100;
// Menu button i is HUD element 102 + i, so the six buttons take 102 to 107, right below the
// ascension element.
constexpr int kFirstButtonElement = 102;
constexpr int kAscensionElement = 108;
constexpr int kButtonCount = 6;
// A value of NaviStep::focus_button outside the button indexes 0 to 5, so the two cannot be
// confused.
constexpr int kCombatFocus = -2;

// Partly transparent: an area filled twice would come out darker, so the fills around the holes
// must not overlap.
const render::RgbaColor kDim{0, 0, 0, 180};
constexpr std::uint8_t kGold[3] = {200, 168, 55};
constexpr int kFramePeriodMs = 1600;
constexpr int kFrameThickness = 2;

const render::RgbaColor kArrowDark{60, 44, 12, 220};
const render::RgbaColor kArrowLight{255, 226, 140, 245};
constexpr int kArrowBob = 4;
constexpr int kArrowBobPeriodMs = 900;

// HUD styles 4 and 5 show no menu buttons the guide could point at.
bool style_hides_buttons() {
  const int style = qm::hud::hud_style();
  return style == 4 || style == 5;
}

// A movable HUD element as the HUD itself highlights it (some kinds have a
// fixed size there, not the window's).
bool element_rect(int id, NaviRect& out) {
  DialogManager* dialogs = get_dialog_manager();
  IDialogBox* window = dialogs != nullptr ? dialogs->get_dialog(id) : nullptr;
  if (window == nullptr || window->w < 1 || window->h < 1) return false;
  NaviRect r{window->x, window->y, window->w, window->h};
  if (const auto* element = dynamic_cast<const DialogBox_HudElement*>(window)) {
    element->highlight_rect(r.x, r.y, r.w, r.h);
  }
  // Checked a second time because highlight_rect may have replaced the window's size. out is
  // written only on success.
  if (r.w < 1 || r.h < 1) return false;
  out = r;
  return true;
}

// r has to stay a reference. Callers fill the same rectangle through the call in the first
// argument, and argument order is not fixed, so a copy could be taken before the numbers are in.
bool checked(bool found, const NaviRect& r, NaviRect& out) {
  if (!found || r.w < 1 || r.h < 1) return false;
  out = r;
  return true;
}

// The source of the rectangle follows the HUD style: the bar's pieces first, then the movable
// elements of style one, then the classic bar. combat_rect makes the same choice in the same
// order, so a new style has to be added to both.
bool menu_button_rect(int index, NaviRect& out) {
  if (style_hides_buttons()) return false;
  NaviRect r;
  if (qm::hud::hud_uses_bar_pieces()) return checked(qm::hud::bar_button_rect(index, r.x, r.y, r.w, r.h), r, out);
  if (qm::hud::hud_style_is_one()) return element_rect(kFirstButtonElement + index, out);
  return checked(classic_menu_button_rect(index, r.x, r.y, r.w, r.h), r, out);
}

bool combat_rect(NaviRect& out) {
  if (style_hides_buttons()) return false;
  NaviRect r;
  if (qm::hud::hud_uses_bar_pieces()) return checked(qm::hud::bar_combat_rect(r.x, r.y, r.w, r.h), r, out);
  if (qm::hud::hud_style_is_one()) return element_rect(kCombatElement, out);
  return checked(classic_combat_button_rect(r.x, r.y, r.w, r.h), r, out);
}

bool npc_menu_row_rect(int row, NaviRect& out) {
  DialogManager* dialogs = get_dialog_manager();
  const auto* menu = dialogs != nullptr
                         ? dynamic_cast<const DialogBox_NpcActionQuery*>(dialogs->get_dialog(DialogBox_NpcActionQuery::kId))
                         : nullptr;
  if (menu == nullptr) return false;
  const DialogBox_NpcActionQuery::OptionRect r = menu->option_rect(row);
  return checked(r.found, NaviRect{r.x, r.y, r.w, r.h}, out);
}

// Holes that touch a screen edge or each other leave strips of no size, which are dropped here so
// that callers need not test for them.
void fill(render::IRenderer& renderer, int x, int y, int w, int h, const render::RgbaColor& colour) {
  if (w > 0 && h > 0) renderer.fill_rect(x, y, w, h, &colour);
}

// One triangle of the arrow, row by row, widest at the top.
void arrow_triangle(render::IRenderer& renderer, int cx, int top, int rows, int widest,
                    const render::RgbaColor& colour) {
  for (int i = 0; i < rows; ++i) {
    // With 11 rows and a widest of 19, row 0 is 19 wide and row 10 is 19 - 190 / 11 = 2. rows must
    // be above 0 for the loop to run, so the division is sound.
    const int w = widest - (widest * i) / rows;
    if (w <= 1) continue;
    renderer.fill_rect(cx - w / 2, top + i, w, 1, &colour);
  }
}

void frame_and_arrow(CGame& game, render::IRenderer& renderer, const NaviRect& rect) {
  draw_focus_frame(renderer, rect);
  draw_focus_arrow(game, rect);
}

}  // namespace

// A menu-help row takes precedence over the step and is final: if the row cannot be found the
// answer is false, not the step's own target. blocks_world_clicks relies on the answer too, so a
// target that the HUD style does not show must give false.
bool resolve_focus_rect(CGame&, const NaviStep& step, NaviRect& out) {
  const int row = state().menu_help_row;
  if (row >= 0) return npc_menu_row_rect(row, out);
  if (step.focus_button >= 0 && step.focus_button < kButtonCount) return menu_button_rect(step.focus_button, out);
  if (step.focus_button == kCombatFocus) return combat_rect(out);
  if (step.focus_ascension) return qm::hud::hud_style_is_one() && element_rect(kAscensionElement, out);
  return false;
}

// Cuts the screen into horizontal bands at every hole's top and bottom. Within a band a hole
// reaches from top to bottom or is absent, so what remains is filling the gaps along one line. On
// a screen 600 high, a hole at y 100 with height 50 gives the bands 0-100, 100-150 and 150-600. No
// pixel is filled twice, even where holes overlap.
void dim_except(render::IRenderer& renderer, const NaviRect* holes, int count) {
  const auto& screen = render::get_screen_layout();
  const int W = screen.logical_width;
  const int H = screen.logical_height;
  // With no holes the cuts are just 0 and H, and the single band darkens the whole screen.
  if (holes == nullptr) count = 0;
  count = std::max(count, 0);

  std::vector<int> cuts{0, H};
  for (int i = 0; i < count; ++i) {
    cuts.push_back(std::clamp(holes[i].y, 0, H));
    cuts.push_back(std::clamp(holes[i].y + holes[i].h, 0, H));
  }
  std::sort(cuts.begin(), cuts.end());
  // unique removes only neighbours, hence the sort before it. Without this, holes sharing an edge
  // would give bands of no height.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  struct Span {
    int left;
    int right;
  };
  std::vector<Span> spans;
  for (std::size_t b = 0; b + 1 < cuts.size(); ++b) {
    const int y0 = cuts[b];
    const int y1 = cuts[b + 1];
    spans.clear();
    for (int i = 0; i < count; ++i) {
      const NaviRect& hole = holes[i];
      // A hole of zero or negative height cannot span a band and drops out here as well.
      if (hole.w <= 0 || hole.y > y0 || hole.y + hole.h < y1) continue;
      spans.push_back({std::clamp(hole.x, 0, W), std::clamp(hole.x + hole.w, 0, W)});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) { return l.left < r.left; });
    int c = 0;
    for (const Span& span : spans) {
      if (c < span.left) fill(renderer, c, y0, span.left - c, y1 - y0, kDim);
      // The maximum matters for nested spans: after 100-300, a span 150-200 must not pull c back
      // to 200 and darken part of the wider hole.
      c = std::max(c, span.right);
    }
    if (c < W) fill(renderer, c, y0, W - c, y1 - y0, kDim);
  }
}

int focus_frame_alpha(std::int64_t now_ms) {
  const int half = kFramePeriodMs / 2;
  // In C++ the remainder of a negative number is negative; adding the period and reducing again
  // brings any clock value into 0 to 1599.
  const auto c = static_cast<int>(((now_ms % kFramePeriodMs) + kFramePeriodMs) % kFramePeriodMs);
  // Rises over the first half and falls over the second: c = 0 gives alpha 120, 400 gives 187, 800
  // gives 255 and 1200 gives 187 again.
  const double t = c < half ? static_cast<double>(c) / half : 1.0 - static_cast<double>(c - half) / half;
  return 120 + static_cast<int>(135.0 * t);
}

void draw_focus_frame(render::IRenderer& renderer, const NaviRect& rect) {
  const render::RgbaColor colour{kGold[0], kGold[1], kGold[2],
                                 static_cast<std::uint8_t>(focus_frame_alpha(qm::shared::get_time_ms()))};
  renderer.draw_rect(rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2, &colour, kFrameThickness);
}

void draw_focus_arrow(CGame&, const NaviRect& rect) {
  render::IRenderer* renderer = render::get_renderer();
  if (renderer == nullptr) return;
  const int cx = rect.x + rect.w / 2;
  const int ay = rect.y - triangle_wave(kArrowBob, kArrowBobPeriodMs);
  // The dark shape goes first and the smaller light one on top, leaving a dark rim. The dark head
  // covers rows ay - 13 to ay - 3 and its stem starts at ay - 19; changing one shape's offsets
  // means changing the other's.
  arrow_triangle(*renderer, cx, ay - 13, 11, 19, kArrowDark);
  renderer->fill_rect(cx - 3, ay - 19, 7, 7, &kArrowDark);
  arrow_triangle(*renderer, cx, ay - 12, 9, 15, kArrowLight);
  renderer->fill_rect(cx - 2, ay - 18, 5, 6, &kArrowLight);
}

void draw_step_spotlight(CGame& game, const NaviStep& step, const NaviRect& focus) {
  render::IRenderer* renderer = render::get_renderer();
  if (renderer == nullptr) return;
  NaviRect holes[2] = {focus, {}};
  int count = 1;
  // Asked anew on every call, so the second hole goes as soon as the demo window is closed.
  if (step.demo_open != 0 && dialog_is_shown(game, step.demo_open)) {
    DialogManager* dialogs = get_dialog_manager();
    if (IDialogBox* window = dialogs != nullptr ? dialogs->get_dialog(step.demo_open) : nullptr) {
      holes[1] = {window->x, window->y, window->w, window->h};
      if (holes[1].w > 0) count = 2;
    }
  }
  // The darkening comes first; frame and arrow drawn before it would be dimmed too.
  dim_except(*renderer, holes, count);
  frame_and_arrow(game, *renderer, focus);
}

void draw_note_spotlight(CGame& game, const NaviRect& row) {
  render::IRenderer* renderer = render::get_renderer();
  if (renderer == nullptr) return;
  const auto& screen = render::get_screen_layout();
  const int W = screen.logical_width;
  const int H = screen.logical_height;
  const int left = std::clamp(row.x, 0, W);
  const int right = std::clamp(row.x + row.w, 0, W);
  const int top = std::clamp(row.y, 0, H);
  const int bottom = std::clamp(row.y + row.h, 0, H);
  // Top and bottom strips take the full width and the side strips only the row's height, so the
  // corners are not darkened twice. A row wholly below the screen has top and bottom at H, and the
  // first fill covers everything.
  fill(*renderer, 0, 0, W, top, kDim);
  fill(*renderer, 0, bottom, W, H - bottom, kDim);
  fill(*renderer, 0, top, left, bottom - top, kDim);
  fill(*renderer, right, top, W - right, bottom - top, kDim);
  frame_and_arrow(game, *renderer, row);
}

}  // namespace qm::client::navi
