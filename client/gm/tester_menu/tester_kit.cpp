// The tester menu's immediate-mode controls: each draws from the caller's
// data and registers its click region while the window draws.
#include "client/gm/tester_menu/tester_kit.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/prepared_text.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/chat/text_input_manager.h"

namespace tester_menu {

// The menu's default accent is passed through the theme at each call, so callers should ask again
// at each draw instead of storing the result.
std::uint32_t accent() { return pack(theme_title_colour(unpack(kDefaultAccent))); }

// A null text gives an empty string, and a text without a translation is shown as it stands.
std::string ui_text(const char* text) {
  if (text == nullptr) return {};
  const char* shown = qm::shared::text::translate_text(text);
  return shown != nullptr ? shown : text;
}

void fill(int x, int y, int w, int h, std::uint32_t colour) {
  if (auto* r = qm::shared::render::get_renderer()) {
    const auto c = unpack(colour);
    r->fill_rect(x, y, w, h, &c);
  }
}

void outline(int x, int y, int w, int h, std::uint32_t colour, int thickness) {
  if (auto* r = qm::shared::render::get_renderer()) {
    const auto c = unpack(colour);
    r->draw_rect(x, y, w, h, &c, thickness);
  }
}

// Picks the font for a whole string. A byte of 0xE3 or above in the translated text changes it to
// font 0; in UTF-8 that is a character from U+3000 up, while é (0xC3 0xA9) keeps the named font.
// Measuring and drawing both have to go through here, or the widths will not match the text.
int font_for_text(int font, const char* text) {
  if (font == 0 || text == nullptr) return font;
  const char* shown = qm::shared::text::translate_text(text);
  if (shown == nullptr) shown = text;
  for (const char* p = shown; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) >= 0xE3) return 0;
  }
  return font;
}

// Translates the format and then fills each "{}" in order: "{} of {}" with 3 and 8 gives "3 of 8".
// Arguments without a placeholder are dropped, and placeholders without an argument stay in the
// text.
std::string format_text(std::string_view format, const std::vector<std::string>& arguments) {
  // The copy gives the translation call a terminated string, which a string_view does not promise.
  const std::string localised(format);
  const char* shown = qm::shared::text::translate_text(localised.c_str());
  std::string out(shown != nullptr ? shown : localised);
  std::size_t from = 0;
  for (const std::string& argument : arguments) {
    const std::size_t at = out.find("{}", from);
    if (at == std::string::npos) break;
    out.replace(at, 2, argument);
    // The search goes on after the inserted text, so a "{}" inside an argument is not taken for a
    // placeholder.
    from = at + argument.size();
  }
  return out;
}

// Puts a selection further down on the fifth visible row: option 7 starts the list at 3. The
// number of options is not known here, so draw_dropdown clamps the result.
int dropdown_first_row(int selected) { return selected >= 5 ? selected - 4 : 0; }

// Maps a pointer position to a level from 1 to the maximum. On a track of 300 with 101 levels,
// offset 0 gives 1, offset 150 gives 150 * 100 / 300 + 1 = 51 and offset 300 gives 101. Positions
// off the track are clamped, and a width or maximum below 1 counts as 1.
int level_at(int pointer_x, int track_x, int track_width, int max_level) {
  const int top = std::max(max_level, 1);
  const int steps = top < 2 ? 0 : top - 1;
  return std::clamp((pointer_x - track_x) * steps / std::max(track_width, 1) + 1, 1, top);
}

}  // namespace tester_menu

using namespace tester_menu;

namespace {

constexpr int kNamedTitleFont = -3;
constexpr int kNamedBodyFont = -4;
constexpr int kRowHeight = 15;
constexpr int kDropdownRows = 10;
constexpr int kWheelNotch = 120;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Turns a wheel delta into whole notches, with at least one for a small movement: 240 gives 2, 40
// gives 1 and -40 gives -1. The callers test for a delta of zero first, because zero would come
// out as -1.
int notches(int wheel) {
  const int n = wheel / kWheelNotch;
  if (n != 0) return n;
  return wheel > 0 ? 1 : -1;
}
// The width is taken from the low 32 bits of the measurement. The font goes through font_for_text,
// as it does when the text is drawn.
int measure(const std::string& text, int size, int font) {
  return static_cast<int>(
      qm::shared::text::measure_text(font_for_text(font, text.c_str()), text.c_str(), size, false) &
      0xFFFFFFFFu);
}

}  // namespace

// Registers a click region for this draw, cut to the active clip so that the hidden part of a row
// cannot be clicked. A row at y 90 with height 20 in a clip starting at 100 gets a region from 100
// with height 10. A region wholly outside is dropped.
void DialogBox_TesterMenu::add_hit(const rect& r, Action action) {
  rect area = r;
  if (clip_rect.w > 0) {
    const int left = std::max(r.x, clip_rect.x);
    const int top = std::max(r.y, clip_rect.y);
    const int right = std::min(r.x + r.w, clip_rect.x + clip_rect.w);
    const int bottom = std::min(r.y + r.h, clip_rect.y + clip_rect.h);
    if (right <= left || bottom <= top) return;
    area = {left, top, right - left, bottom - top};
  }
  hit_regions.push_back({area, std::move(action)});
}

void DialogBox_TesterMenu::add_press_hit(const rect& r, Action action) {
  const std::size_t before = hit_regions.size();
  add_hit(r, std::move(action));
  // add_hit may have dropped the region. Without the size check the flag would then land on the
  // region registered before it, or on an empty list.
  if (hit_regions.size() > before) hit_regions.back().on_press = true;
}

// An open popup blocks hovering for the controls around it; drawing_popup lifts the block while
// the popup draws its own rows. Inside a clip the pointer must also be within the clip.
bool DialogBox_TesterMenu::is_hovered(const rect& r) const {
  if (popup_open && !drawing_popup) return false;
  if (clip_rect.w > 0 && !clip_rect.contains(mouse_x, mouse_y)) return false;
  return r.contains(mouse_x, mouse_y);
}

// Clips both the renderer and the menu's own hit and hover tests, which read clip_rect. There is
// one saved renderer clip, so calls must come in pairs and not be nested: a second push would
// overwrite the saved one.
void DialogBox_TesterMenu::push_clip(const rect& r) {
  if (auto* ren = renderer()) {
    const auto previous = ren->get_clip_rect();
    renderer_clip_ = {previous.x, previous.y, previous.width, previous.height};
    ren->set_clip_rect(r.x, r.y, r.w, r.h);
  }
  clip_rect = r;
}

void DialogBox_TesterMenu::pop_clip() {
  if (auto* ren = renderer()) {
    ren->set_clip_rect(renderer_clip_.x, renderer_clip_.y, renderer_clip_.w, renderer_clip_.h);
  }
  // An empty rectangle means no clip to add_hit, is_hovered and is_inside_clip.
  clip_rect = {};
}

// True only when the whole box lies inside the clip, for things that are left out rather than cut
// at an edge.
bool DialogBox_TesterMenu::is_inside_clip(int bx, int by, int bw, int bh) const {
  if (clip_rect.w <= 0) return true;
  return bx >= clip_rect.x && by >= clip_rect.y && bx + bw <= clip_rect.x + clip_rect.w &&
         by + bh <= clip_rect.y + clip_rect.h;
}

// Binds the text input to the caller's string. The address is kept in edit_target, so the string
// must live until end_edit or the next begin_edit.
void DialogBox_TesterMenu::begin_edit(int field_id, std::string& target, int max_length,
                                      std::string_view allowed) {
  auto& input = text_input_manager::instance();
  // A click into the field already being edited changes nothing, so the running input is not
  // restarted.
  if (edit_target == &target && input.is_bound_to(target)) return;
  // The window draws the text itself, so the manager's own box goes off screen.
  input.start_input(-4000, -4000, static_cast<unsigned char>(std::clamp(max_length, 1, 250)),
                    target, false, allowed);
  edit_target = &target;
  edit_field_id = field_id;
}

void DialogBox_TesterMenu::end_edit() {
  // The shared input is ended only while it is still bound to this window's string. If another box
  // has taken it over, only the window's own record is cleared.
  if (edit_target != nullptr && text_input_manager::instance().is_bound_to(*edit_target)) {
    text_input_manager::end_input();
  }
  edit_target = nullptr;
  edit_field_id = 0;
}

bool DialogBox_TesterMenu::is_editing() const {
  return edit_target != nullptr && text_input_manager::instance().is_bound_to(*edit_target);
}

void DialogBox_TesterMenu::show_line(const std::string& text, std::uint8_t colour_code) {
  add_event_message(text.c_str(), static_cast<char>(colour_code), true);
}

int DialogBox_TesterMenu::text_width(const std::string& text, int size, int font) const {
  return measure(text, size, font);
}

void DialogBox_TesterMenu::draw_label(int lx, int ly, const std::string& text,
                                      std::uint32_t colour, int size, int font) {
  qm::shared::text::TextStyle style;
  style.color = unpack(colour);
  style.size = size;
  qm::shared::text::draw_text(font_for_text(font, text.c_str()), lx, ly, text.c_str(), &style);
}

void DialogBox_TesterMenu::draw_label_in_rect(const rect& r, const std::string& text,
                                              std::uint32_t colour, int size, int font,
                                              std::uint8_t alignment) {
  qm::shared::text::TextStyle style;
  style.color = unpack(colour);
  style.size = size;
  qm::shared::text::draw_text_in_rect(font_for_text(font, text.c_str()), r.x, r.y, r.w, r.h,
                                      text.c_str(), &style, alignment);
}

// Draws the title and fills the rest of the width with a line that fades in four parts. With a
// width of 300 and a title of 90, the line has 204 pixels, so each part is 51 long and the first
// starts at 96.
void DialogBox_TesterMenu::section_title(int sx, int sy, int width, const char* title) {
  const std::string shown = to_upper_title(title);
  draw_label(sx, sy, shown, kSectionGold, 9, kNamedTitleFont);
  const int title_width = text_width(shown, 9, kNamedTitleFont);
  const int m = width - title_width - 6;
  constexpr std::uint32_t kAlphas[] = {128, 98, 68, 38};
  for (int i = 0; i < 4; ++i) {
    fill(sx + title_width + 6 + i * m / 4, sy + 6, m / 4, 1, with_alpha(kSectionGold, kAlphas[i]));
  }
}

void DialogBox_TesterMenu::draw_pill(int px, int py, const std::string& text,
                                     std::uint32_t colour) {
  const int width = text_width(text, 8, 0) + 10;
  // A pill that does not fit the clip is left out whole.
  if (!is_inside_clip(px, py, width, 13)) return;
  if (auto* r = renderer()) {
    const auto c = unpack(rgba(255, 255, 255, 16));
    r->fill_round_rect(px, py, width, 13, 6, &c);
  }
  draw_label_in_rect({px, py, width, 13}, text, colour, 8, 0, 5);
}

void DialogBox_TesterMenu::button(const rect& r, const char* label, Action action, bool enabled,
                                  int style) {
  button(r, button_face(label, r.w), std::move(action), enabled, style);
}

// Works out the label's text, size and font apart from drawing, so a caller can keep the face and
// pass it to the other button overload instead of having it measured at each draw. It must be made
// again when the label or the width changes.
LabelFace DialogBox_TesterMenu::button_face(const char* label, int width) const {
  LabelFace face;
  face.shown = to_upper_title(label);
  face.size = button_label_size(face.shown, width);
  face.font = font_for_text(kNamedTitleFont, face.shown.c_str());
  return face;
}

// Style 0 takes the skin's background and label colour, style 1 is gold, and other values are red.
// A disabled button shows no hover and registers no click.
void DialogBox_TesterMenu::button(const rect& r, const LabelFace& face, Action action,
                                  bool enabled, int style) {
  const bool hovered = enabled && is_hovered(r);
  std::uint32_t label_colour = kMutedText;
  if (style == 0) {
    if (auto* ren = renderer()) {
      // The skin decides the label colour together with the background, so the returned colour
      // replaces the muted default.
      label_colour = pack(draw_skin_button_bg(ren, r.x, r.y, r.w, r.h, hovered,
                                              hovered && ui_left_mouse_down(), enabled, false));
    }
  } else {
    const bool gold = style == 1;
    std::uint32_t colour = rgba(40, 40, 40, 255);
    if (enabled) {
      colour = gold ? (hovered ? rgba(96, 78, 38, 255) : rgba(74, 60, 28, 255))
                    : (hovered ? rgba(80, 49, 38, 255) : rgba(58, 31, 28, 255));
      label_colour = gold ? rgba(241, 217, 142, 255) : rgba(255, 179, 166, 255);
    }
    fill(r.x, r.y, r.w, r.h, colour);
    outline(r.x, r.y, r.w, r.h, gold ? rgba(125, 102, 48, 255) : rgba(106, 42, 36, 255));
  }
  // As draw_label_in_rect draws it, the font already chosen.
  qm::shared::text::draw_prepared_text_in_rect(qm::shared::text::prepare_font(face.font), r.x,
                                               r.y, r.w, r.h, face.shown.c_str(),
                                               unpack(label_colour), face.size, 5);
  if (enabled && action) add_hit(r, std::move(action));
}

// Tries size 9, then 8, and leaves 4 pixels free on each side. Size 7 is the last resort and is
// not measured.
int DialogBox_TesterMenu::button_label_size(const std::string& shown, int width) const {
  if (text_width(shown, 9, kNamedTitleFont) <= width - 8) return 9;
  if (text_width(shown, 8, kNamedTitleFont) <= width - 8) return 8;
  return 7;
}

int DialogBox_TesterMenu::chip_width(const char* label) const {
  return text_width(label, 9, kNamedBodyFont) + 12;
}

// Returns the width drawn, so the caller can place the next chip after it. Without an action the
// chip is a plain label with no hover or click.
int DialogBox_TesterMenu::chip(int cx, int cy, const char* label, bool active, Action action,
                               int height) {
  const int width = chip_width(label);
  const rect r{cx, cy, width, height};
  // The action is tested here, before it is moved into the hit region further down; after the move
  // it could no longer be relied on.
  const bool hovered = action && is_hovered(r);
  std::uint32_t text_colour;
  if (active) {
    fill(cx, cy, width, height, rgba(255, 255, 255, 12));
    outline(cx, cy, width, height, accent());
    text_colour = kBrightText;
  } else {
    fill(cx, cy, width, height, rgba(20, 23, 27, 255));
    outline(cx, cy, width, height, hovered ? rgba(93, 90, 82, 255) : rgba(58, 61, 64, 255));
    text_colour = hovered ? rgba(238, 229, 212, 255) : rgba(183, 175, 162, 255);
  }
  draw_label_in_rect(r, label, text_colour, 9, kNamedBodyFont, 5);
  if (action) add_hit(r, std::move(action));
  return width;
}

void DialogBox_TesterMenu::draw_checkbox(int cx, int cy, bool checked) {
  if (auto* r = renderer()) draw_skin_checkbox(r, cx, cy, 10, checked, false, false);
}

// Draws a one-line text field and registers the click that starts editing. The action refers to
// the caller's string, so that string must outlive the draw; the allowed characters are copied for
// the same reason.
void DialogBox_TesterMenu::field(const rect& r, int field_id, std::string& text,
                                 const char* placeholder, int max_length,
                                 std::string_view allowed) {
  // Both the id and the string's address must match, so a field that shares an id but shows
  // another string is not drawn as focused.
  const bool focused = edit_field_id == field_id && edit_target == &text;
  fill(r.x, r.y, r.w, r.h, kFieldBackground);
  outline(r.x, r.y, r.w, r.h, focused ? accent() : kFieldOutline);
  if (!text.empty() || focused) {
    // Text that is too wide loses its beginning until the rest fits, which keeps the end, where
    // typing usually happens, in view.
    std::size_t first = 0;
    while (first < text.size() && measure(text.substr(first), 10, 0) > r.w - 10) ++first;
    draw_label_in_rect({r.x + 4, r.y, r.w - 8, r.h}, text.substr(first), kBrightText, 10, 0, 4);
    const auto& input = text_input_manager::instance();
    if (focused && input.caret_visible()) {
      // A caret within the hidden beginning is drawn at the field's left edge, and one past the
      // end is drawn after the last character.
      const std::size_t caret = std::clamp<std::size_t>(
          static_cast<std::size_t>(std::max(input.caret_position(), 0)), first, text.size());
      const int cx = r.x + 4 + measure(text.substr(first, caret - first), 10, 0);
      fill(cx, r.y + 3, 1, r.h - 6, kBrightText);
    }
  } else if (placeholder != nullptr) {
    draw_label_in_rect({r.x + 4, r.y, r.w - 8, r.h}, placeholder, kMutedText, 9, kNamedBodyFont,
                       4);
  }
  const std::string allowed_copy(allowed);
  add_hit(r, [this, field_id, &text, max_length, allowed_copy] {
    begin_edit(field_id, text, max_length, allowed_copy);
  });
}

int DialogBox_TesterMenu::first_shown_line(int caret_line, int visible) {
  return caret_line >= visible ? caret_line - visible + 1 : 0;
}

// The field for longer text. It wraps at each draw, finds the caret's line and shows the lines
// around it; there is no stored scroll position.
void DialogBox_TesterMenu::note_field(const rect& r, int field_id, std::string& text,
                                      int max_length) {
  const bool focused = edit_field_id == field_id && edit_target == &text;
  fill(r.x, r.y, r.w, r.h, kFieldBackground);
  outline(r.x, r.y, r.w, r.h, focused ? accent() : kFieldOutline);
  const int lh = qm::shared::text::get_line_height(0, 9) + 1;
  if (!text.empty() || focused) {
    const auto lines = wrap_text_lines(text, r.w - 10);
    const auto& input = text_input_manager::instance();
    // With -1 no line starts at or before the caret, so an unfocused note is shown from its first
    // line.
    const int caret = focused ? input.caret_position() : -1;
    int caret_line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The last line starting at or before the caret wins, so a caret on a wrap point belongs to
      // the start of the next line.
      if (lines[i].first <= caret) caret_line = static_cast<int>(i);
    }
    // At least one line is shown even when the field is lower than a line. With a height of 60 and
    // a line height of 12, 56 / 12 gives 4 lines.
    const int visible = std::max((r.h - 4) / lh, 1);
    const int first = first_shown_line(caret_line, visible);
    for (int k = 0; k < visible && first + k < static_cast<int>(lines.size()); ++k) {
      const auto& [start, len] = lines[static_cast<std::size_t>(first + k)];
      const int ly = r.y + 2 + k * lh;
      draw_label(r.x + 4, ly, text.substr(static_cast<std::size_t>(start),
                                          static_cast<std::size_t>(len)),
                 kBrightText, 9, 0);
      if (focused && first + k == caret_line && input.caret_visible()) {
        // A caret on the line break, or outside the line's range, is held to the line's own
        // characters.
        const int d = std::clamp(caret - start, 0, len);
        const int cx = r.x + 4 + measure(text.substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(d)), 9, 0);
        fill(cx, ly + 1, 1, lh - 2, kBrightText);
      }
    }
  } else {
    draw_label_in_rect({r.x + 4, r.y + 2, r.w - 8, lh}, texts::kNotePlaceholder, kMutedText, 9,
                       kNamedBodyFont, 4);
  }
  add_hit(r, [this, field_id, &text, max_length] { begin_edit(field_id, text, max_length, {}); });
}

// Splits the text into lines given as start and length in bytes. Line breaks belong to no line,
// and there is at least one line: an empty text gives (0, 0). "ab cd" with room for four
// characters gives (0, 3) and (3, 2).
std::vector<std::pair<int, int>> DialogBox_TesterMenu::wrap_text_lines(const std::string& text,
                                                                       int width) const {
  std::vector<std::pair<int, int>> lines;
  const int n = static_cast<int>(text.size());
  int s = 0;
  int p = -1;
  int i = 0;
  while (i < n) {
    if (text[static_cast<std::size_t>(i)] == '\n') {
      lines.emplace_back(s, i - s);
      s = i + 1;
      p = -1;
      ++i;
      continue;
    }
    bool too_wide = false;
    // The first byte of a line is accepted without measuring. If it could be too wide, a very
    // narrow field would produce empty lines without end.
    if (s < i) {
      too_wide = measure(text.substr(static_cast<std::size_t>(s),
                                     static_cast<std::size_t>(i - s + 1)), 9, 0) > width;
    }
    if (!too_wide) {
      if (text[static_cast<std::size_t>(i)] == ' ') p = i;
      ++i;
      continue;
    }
    // Breaks after the last space, which stays at the end of the upper line. Without a usable
    // space the word itself is split before the byte that no longer fits.
    if (p >= 0 && s < p) {
      lines.emplace_back(s, p + 1 - s);
      s = p + 1;
    } else {
      lines.emplace_back(s, i - s);
      s = i;
    }
    p = -1;
    // The byte that starts the new line is looked at again; once it is the
    // line's first byte it always fits, so the scan moves on.
    i = std::max(i, s);
  }
  // The rest is added even when it is empty, so a text ending in a line break has a last line for
  // the caret.
  lines.emplace_back(s, n - s);
  return lines;
}

// Draws the closed box only; the list is drawn by draw_dropdown from the state the click stores.
// The options and the callback are copied into that state because the caller's own may be gone by
// then.
void DialogBox_TesterMenu::select_box(const rect& r, const std::string& current,
                                      const std::vector<std::string>& options, int selected,
                                      std::function<void(int)> on_select, bool enabled) {
  // The open list is recognised by its anchor's position, so two boxes must not share the same top
  // left corner.
  const bool open_here = dropdown.open && dropdown.anchor.x == r.x && dropdown.anchor.y == r.y;
  const bool hovered = enabled && is_hovered(r);
  fill(r.x, r.y, r.w, r.h, kFieldBackground);
  outline(r.x, r.y, r.w, r.h,
          open_here ? accent() : (hovered ? rgba(93, 90, 82, 255) : kFieldOutline));
  draw_label_in_rect({r.x + 4, r.y, r.w - 14, r.h}, current, enabled ? kBrightText : kMutedText, 9,
                     0, 4);
  const int cy = r.y + r.h / 2;
  const std::uint32_t arrow = enabled ? kDimLabel : kMutedText;
  // The arrow is three lines of 5, 3 and 1 pixels.
  fill(r.x + r.w - 10, cy - 1, 5, 1, arrow);
  fill(r.x + r.w - 9, cy, 3, 1, arrow);
  fill(r.x + r.w - 8, cy + 1, 1, 1, arrow);
  if (!enabled) return;
  add_hit(r, [this, r, options, selected, on_select = std::move(on_select)] {
    end_edit();
    dropdown.open = true;
    dropdown.anchor = r;
    dropdown.options = options;
    dropdown.selected = selected;
    dropdown.on_select = on_select;
    dropdown.first_visible = dropdown_first_row(selected);
  });
}

// Call this outside any clip, because add_hit would cut the popup's regions to it. drawing_popup
// must be reset on every way out, or the controls under an open list would react to the pointer
// again.
void DialogBox_TesterMenu::draw_dropdown() {
  if (!dropdown.open) return;
  drawing_popup = true;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int count = static_cast<int>(dropdown.options.size());
  const int visible = std::min(count, kDropdownRows);
  int width = dropdown.anchor.w;
  for (const std::string& option : dropdown.options) width = std::max(width, measure(option, 9, 0) + 16);
  const int lx = dropdown.anchor.x;
  int ly = dropdown.anchor.y + dropdown.anchor.h;
  const int list_height = visible * kRowHeight;
  // The list opens upwards when it would come closer than 4 pixels to the bottom of the screen.
  if (ly + list_height > screen.logical_height - 4) ly = dropdown.anchor.y - list_height;
  // A click elsewhere closes the list. This region covers the whole screen and is registered ahead
  // of the rows; keep that order, since the two overlap.
  add_hit({0, 0, screen.logical_width, screen.logical_height}, [this] { close_dropdown(); });
  if (wheel_delta != 0 && mouse_x >= lx && mouse_x < lx + width && mouse_y >= ly &&
      mouse_y < ly + list_height) {
    dropdown.first_visible -= 2 * notches(wheel_delta);
    wheel_delta = 0;
  }
  // This also corrects the starting row from dropdown_first_row: with 12 options and option 11
  // selected the start is 7, which is clamped to 2 so that ten rows are filled.
  dropdown.first_visible = std::clamp(dropdown.first_visible, 0, std::max(count - visible, 0));
  fill(lx, ly, width, list_height, rgba(16, 18, 22, 245));
  outline(lx, ly, width, list_height, accent());
  for (int i = 0; i < visible; ++i) {
    const int n = dropdown.first_visible + i;
    if (n >= count) break;
    const rect row{lx + 1, ly + kRowHeight * i, width - 2, kRowHeight};
    const bool hovered = is_hovered(row);
    if (hovered) fill(row.x, row.y, row.w, row.h, with_alpha(accent(), 60));
    const std::uint32_t colour =
        n == dropdown.selected ? kHighlight : (hovered ? kBrightText : kListText);
    draw_label_in_rect({lx + 5, row.y, width - 8, kRowHeight},
                       dropdown.options[static_cast<std::size_t>(n)], colour, 9, 0, 4);
    add_hit(row, [this, n] {
      // The callback is moved out first, so closing the list cannot take it away, and it runs when
      // the list is already closed and may open another one.
      auto chosen = std::move(dropdown.on_select);
      close_dropdown();
      if (chosen) chosen(n);
    });
  }
  if (visible < count) {
    draw_scrollbar(lx + width - 4, ly + 1, list_height - 2, visible, count, dropdown.first_visible);
  }
  drawing_popup = false;
}

// Visible, total and first only need to share a unit: the lists pass pixels and the dropdown
// passes rows. With a height of 200, 200 visible of 800 and first at 300, the thumb is 50 high and
// starts at 150 * 300 / 600 = 75. Nothing is drawn when everything fits.
void DialogBox_TesterMenu::draw_scrollbar(int sx, int sy, int height, int visible, int total,
                                          int first) {
  if (visible >= total || height <= 0) return;
  fill(sx, sy, 3, height, rgba(30, 28, 24, 220));
  // The minimum of 16 keeps the thumb visible in very long lists.
  const int thumb = std::max(height * visible / total, 16);
  int d = total - visible;
  if (d < 2) d = 1;
  fill(sx, sy + (height - thumb) * first / d, 3, thumb, rgba(150, 116, 56, 255));
}

// A positive wheel delta scrolls towards the top. The offset is clamped at each call, wheel or
// not, so it stays valid when the content shrinks: content of 500 in a height of 200 allows 0 to
// 300.
void DialogBox_TesterMenu::scroll_by_wheel(const rect& r, int& scroll, int content_height,
                                           int step) {
  const int top = std::max(content_height - r.h, 0);
  if (wheel_delta != 0 && !popup_open && r.contains(mouse_x, mouse_y)) {
    scroll -= step * notches(wheel_delta);
    // The wheel movement is used up here, so an area drawn later in the same pass does not scroll
    // as well.
    wheel_delta = 0;
  }
  scroll = std::clamp(scroll, 0, top);
}
