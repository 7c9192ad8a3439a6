// The news window's two views (the entry list and one entry's text), its
// "Do not show on login" box and its clicks.
#include <algorithm>
#include <string>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/windows/news/dialog_box_news.h"
#include "client/windows/news/news_texts.h"
#include "client/windows/options/ui_language.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr RgbaColor kBack = rgba(0xC8000000);
constexpr RgbaColor kEdge = rgba(0xC81E3C50);
constexpr RgbaColor kTitleBar = rgba(0xFF0F0F0F);
constexpr RgbaColor kGold = rgba(0xFFCCB844);
constexpr RgbaColor kRuleLight = rgba(0xB4163041);
constexpr RgbaColor kRuleDark = rgba(0x8C081219);
constexpr RgbaColor kGrey = rgba(0xFFBAB2AC);
constexpr RgbaColor kBand = rgba(0xD2000000);
constexpr RgbaColor kGreen = rgba(0xFF58DA3A);
constexpr RgbaColor kRowHover = rgba(0xB41C1C1C);
constexpr RgbaColor kBlue = rgba(0xFF2C99D6);
constexpr RgbaColor kBody = rgba(0xFFDCDCDC);
constexpr int kSpanish = 1;
// Titles start at x + 10, so wrapping at 266 stops them at x + 276, before the date column at x +
// 280.
constexpr int kRowWidth = 266;
constexpr int kRowStep = 22;
constexpr int kLineStep = 15;
constexpr int kClickSound = 14;

// Both ends count as inside, unlike the half-open row tests in draw_list() and on_click().
bool within(int v, int low, int high) { return v >= low && v <= high; }

void click_sound() { AudioManager::instance().play_sound(2, kClickSound, 5, 0); }

// The English interface would otherwise greet the player in Spanish.
const char* no_news_text() { return current_language() == kSpanish ? news_text::kNoNewsSpanish : news_text::kNoNews; }

}  // namespace

// Covers the label as well as the 12-pixel box, so a click on the words toggles it too.
bool DialogBox_News::box_hovered(int mx, int my) const {
  return within(mx, x + 106, x + 254) && within(my, y + 398, y + 416);
}

// Tests the position only. The button exists just in the detail view, so callers check selected
// first.
bool DialogBox_News::back_hovered(int mx, int my) const {
  return within(mx, x + 270, x + 348) && within(my, y + 396, y + 412);
}

// limit is the number of lines that don't fit, and the highest scroll allowed. 20 entries in 15
// rows give 5, so scroll runs from 0 to 5; 8 entries give -7, which is raised to 0 because
// std::clamp needs its upper bound not below its lower one.
void DialogBox_News::take_wheel(int limit) {
  auto* input = qm::shared::render::get_input();
  if (input != nullptr && manager != nullptr && manager->get_top_dialog_id() == id) {
    const int wheel = input->get_wheel();
    if (wheel != 0) {
      // One line per call however large the wheel value is; a positive value moves towards the
      // top.
      scroll += wheel > 0 ? -1 : 1;
      // Taken here, so the world under the window does not zoom as well.
      input->reset_wheel();
    }
  }
  // Runs without any wheel movement too, so a scroll left over from a longer list is pulled back
  // before the caller uses it as an index.
  scroll = std::clamp(scroll, 0, std::max(limit, 0));
}

void DialogBox_News::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  // draw_list() uses the renderer without a test of its own and relies on this return.
  if (renderer == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  renderer->fill_rect(x, y, kWidth, kHeight, &kBack);
  renderer->draw_rect(x, y, kWidth, kHeight, &kEdge, 1);
  renderer->fill_rect(x + 1, y + 1, kWidth - 2, 28, &kTitleBar);
  qm::shared::text::TextStyle title;
  title.color = kGold;
  title.size = 20;
  qm::shared::text::draw_text_in_rect(-1, x + 1, y + 1, kWidth - 2, 28, news_text::kTitle, &title, 5);
  renderer->draw_line(x + 1, y + 28, x + 359, y + 28, &kRuleLight, false);
  renderer->draw_line(x + 1, y + 29, x + 359, y + 29, &kRuleDark, false);
  // on_enable() does the same; whichever runs first reads the marker, and later draws don't touch
  // the disk.
  if (!hide_flag_loaded) load_hide_flag();

  // draw_detail() indexes entries_ with selected unchecked, so a stale selection has to fall back
  // to the list before a view is chosen.
  if (selected >= static_cast<int>(entries_.size())) selected = -1;
  if (entries_.empty()) {
    draw_text_centered(x + 1, x + 359, y + 190, no_news_text(), kGrey);
  } else if (selected < 0) {
    draw_list(mx, my);
  } else {
    draw_detail();
  }

  renderer->draw_line(x + 1, y + 392, x + 359, y + 392, &kRuleLight, false);
  renderer->fill_rect(x + 1, y + 393, kWidth - 2, 26, &kBand);
  const bool hovered = box_hovered(mx, my);
  draw_skin_checkbox(renderer, x + 106, y + 401, 12, hide_on_login, hovered, hovered && ui_left_mouse_down());
  draw_text_at(x + 124, y + 399, news_text::kHideOnLogin, hovered ? kBlue : kBody);
  if (selected >= 0) {
    qm::shared::text::TextStyle back;
    back.color = back_hovered(mx, my) ? kBlue : kGold;
    qm::shared::text::draw_text_in_rect(0, x + 270, y + 396, 78, 16, news_text::kBack, &back, 5);
  }
}

void DialogBox_News::draw_list(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  renderer->fill_rect(x + 1, y + 30, kWidth - 2, 18, &kBand);
  draw_text_at(x + 10, y + 32, news_text::kTitleColumn, kGreen);
  draw_text_centered(x + 280, x + 348, y + 32, news_text::kDateColumn, kGreen);
  renderer->draw_line(x + 1, y + 48, x + 359, y + 48, &kRuleLight, false);
  // Must come before the loop: it leaves scroll at zero or more, so the cast to an unsigned index
  // below can't wrap.
  take_wheel(static_cast<int>(entries_.size()) - kListRows);
  for (int k = 0; k < kListRows; ++k) {
    const std::size_t index = static_cast<std::size_t>(scroll + k);
    if (index >= entries_.size()) break;
    const NewsEntry& entry = entries_[index];
    const int ry = y + 56 + kRowStep * k;
    // Row k covers y + 52 + 22k up to, but not including, y + 74 + 22k. on_click() uses the same
    // bounds, so the highlighted row is the one a click opens.
    const bool hovered = within(mx, x + 1, x + 358) && my >= ry - 4 && my < ry + 18;
    if (hovered) renderer->fill_rect(x + 2, ry - 4, kWidth - 4, 22, &kRowHover);
    const std::vector<std::string> lines = news_wrap_lines(news_heading(entry), kRowWidth);
    // A row has space for one line, so a heading that wraps is cut to its first piece plus dots.
    // This relies on the wrap returning at least one line.
    const std::string shown = lines.size() >= 2 ? lines[0] + "..." : lines[0];
    draw_text_at(x + 10, ry, shown.c_str(), hovered ? kBlue : kGold);
    draw_text_centered(x + 280, x + 348, ry, entry.date.c_str(), kGrey);
  }
}

void DialogBox_News::draw_detail() {
  // The layout is rebuilt on each draw, so it follows the entry without a cache to invalidate.
  const std::vector<NewsLine> lines = layout_entry(entries_[static_cast<std::size_t>(selected)]);
  // Same scroll field as the list, here counted in laid-out lines: 30 lines in 23 rows allow a
  // scroll of 0 to 7.
  take_wheel(static_cast<int>(lines.size()) - kDetailLines);
  for (int i = 0; i < kDetailLines; ++i) {
    const std::size_t index = static_cast<std::size_t>(scroll + i);
    if (index >= lines.size()) break;
    const NewsLine& line = lines[index];
    const int ly = y + 34 + kLineStep * i;
    switch (line.kind) {
      case NewsLine::heading: draw_text_at(x + 10, ly, line.text.c_str(), kBlue); break;
      case NewsLine::date: draw_text_at(x + 10, ly, line.text.c_str(), kGrey); break;
      case NewsLine::section_title: draw_text_at(x + 10, ly, line.text.c_str(), kGreen); break;
      case NewsLine::item:
        draw_text_at(x + 14, ly, "-", kBlue);
        draw_text_at(x + 24, ly, line.text.c_str(), kBody);
        break;
      // Starts at the same x as the item text, so wrapped lines align under it without a dash.
      case NewsLine::continuation: draw_text_at(x + 24, ly, line.text.c_str(), kBody); break;
      // Blank lines draw nothing but still use up their 15-pixel step, which makes the gaps
      // between items.
      default: break;
    }
  }
}

// Returns true only when the click did something. The box is tried first because it is drawn in
// both views, while the back button and the rows each belong to one.
bool DialogBox_News::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (box_hovered(mx, my)) {
    hide_on_login = !hide_on_login;
    save_hide_flag();
    click_sound();
    return true;
  }
  if (selected >= 0 && back_hovered(mx, my)) {
    selected = -1;
    // The list and the detail share scroll, so going back starts at the top of the list, not where
    // the player left it.
    scroll = 0;
    click_sound();
    return true;
  }
  if (selected < 0 && !entries_.empty() && within(mx, x + 1, x + 358)) {
    for (int k = 0; k < kListRows; ++k) {
      // With scroll at 3, a click at y + 100 falls in k = 2 (y + 96 to y + 117) and opens entry 5.
      const int index = scroll + k;
      if (index >= static_cast<int>(entries_.size())) break;
      if (my >= y + 52 + kRowStep * k && my < y + 74 + kRowStep * k) {
        selected = index;
        scroll = 0;
        click_sound();
        return true;
      }
    }
  }
  return false;
}

int DialogBox_News::on_press() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // -1 marks a press on the strip, 10 pixels wide and from below the title bar to the bottom edge;
  // 0 is returned for a press elsewhere.
  return mx >= x + 348 && mx < x + 358 && my >= y + 30 && my < y + 419 ? -1 : 0;
}
