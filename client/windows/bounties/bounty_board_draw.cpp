// The bounty board on screen: the three tabs, the form with its preview,
// the list with its detail panel, the footer, and the clicks on each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/sprite.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/bounty_texts.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/format_thousands.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;
namespace t = bounty_text;

constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr int kShadow = 5;
// Flags that combine with |: kCentreX | kCentreY is 5. Left is 0, the absence of the other
// horizontal flags.
constexpr std::uint8_t kLeft = 0;
constexpr std::uint8_t kCentreX = 1;
constexpr std::uint8_t kRight = 2;
constexpr std::uint8_t kCentreY = 4;

constexpr int kTabX = 14;
constexpr int kTabStep = 134;
constexpr int kTabY = 42;
constexpr int kTabW = 128;
constexpr int kTabH = 22;
constexpr int kFormX = 14;
constexpr int kFormW = 281;
constexpr int kNameRow = 86;
constexpr int kAmountRow = 140;
constexpr int kBoxH = 24;
constexpr int kQuickY = 176;
constexpr int kQuickStep = 71;
constexpr int kQuickW = 65;
constexpr int kQuickH = 20;
constexpr int kPlaceY = 354;
constexpr int kPanelY = 72;
constexpr int kPanelH = 308;
constexpr int kSideX = 305;
constexpr int kSideW = 206;
constexpr int kRowTop = 92;
constexpr int kRowH = 34;
constexpr int kSideButtonX = 315;
constexpr int kSideButtonW = 186;
constexpr int kSideButtonH = 22;
constexpr int kUpperButtonY = 320;
constexpr int kLowerButtonY = 348;
// Negative so that a positive wheel value moves towards the top of the list: 120 / -60 is -2 rows.
constexpr int kWheelNotch = -60;
// The last entry, 0, belongs to the Clear button. It has no label in the next array, which is why
// the drawing loop falls back to the translated word for index 3. Drawing and clicks both walk
// this array.
constexpr std::array<std::int64_t, 4> kQuickAmounts = {100000, 500000, 1000000, 0};
constexpr std::array<const char*, 3> kQuickLabels = {"+100.000", "+500.000", "+1.000.000"};

// Colours here are 0xAARRGGBB, with the alpha in the top byte: 0x48000000 is black at alpha 72.
constexpr std::uint32_t kPanelFill = 0x48000000;
constexpr std::uint32_t kPanelEdge = 0x96000000;
constexpr std::uint32_t kBoxFill = 0x8C000000;
constexpr std::uint32_t kAccent = 0xFF4DCEFF;
constexpr std::uint32_t kBoxEdge = 0xFF282C2E;
constexpr std::uint32_t kText = 0xFFD6D0C4;
constexpr std::uint32_t kMuted = 0xFFA99F8E;
constexpr std::uint32_t kGoldText = 0xFFF2D083;
constexpr std::uint32_t kMet = 0xFF79D38A;
constexpr std::uint32_t kUnmet = 0xFFE07A6A;
constexpr std::uint32_t kCheckText = 0xFFCFC6B2;
constexpr std::uint32_t kSection = 0xFFB9A27A;
constexpr std::uint32_t kRule = 0x40D2B478;

// The casts keep the low byte of each shift, so 0xFF4DCEFF becomes 77, 206, 255 with alpha 255.
RgbaColor rgba(std::uint32_t argb) {
  return RgbaColor{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

void fill(int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba(argb);
  // The renderer is fetched on each call and may be null; the shape helpers then draw nothing.
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &c);
}

void outline(int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba(argb);
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &c, 1);
}

void round_fill(int x, int y, int w, int h, int radius, std::uint32_t argb) {
  const RgbaColor c = rgba(argb);
  if (auto* r = renderer()) r->fill_round_rect(x, y, w, h, radius, &c);
}

std::string tr(const char* english) {
  const char* shown = text::translate_text(english);
  return shown != nullptr ? shown : english;
}

std::string upper(const std::string& s) { return to_upper_title(s.c_str()); }

struct Font {
  int index = kBodyFont;
  int size = 12;
  bool bold = false;
  bool shadow = false;
};

text::TextStyle style_of(const Font& f, std::uint32_t argb) {
  text::TextStyle s;
  s.color = rgba(argb);
  s.size = f.size;
  s.bold = f.bold ? 1 : 0;
  s.effect = f.shadow ? kShadow : 0;
  return s;
}

int width_of(const Font& f, const std::string& s) {
  // Takes the low 32 bits of the measured result as the width. The font is chosen from the text
  // itself, the same way draw and draw_in choose it, so measured and drawn widths agree.
  return static_cast<int>(text::measure_text(font_for_text(f.index, s.c_str()), s.c_str(), f.size, f.bold) &
                          0xFFFFFFFFu);
}

void draw(const Font& f, int x, int y, const std::string& s, std::uint32_t argb) {
  if (s.empty()) return;
  const text::TextStyle st = style_of(f, argb);
  text::draw_text(font_for_text(f.index, s.c_str()), x, y, s.c_str(), &st);
}

void draw_in(const Font& f, int x, int y, int w, int h, const std::string& s, std::uint32_t argb,
             std::uint8_t flags) {
  if (s.empty()) return;
  const text::TextStyle st = style_of(f, argb);
  text::draw_text_in_rect(font_for_text(f.index, s.c_str()), x, y, w, h, s.c_str(), &st, flags);
}

// Cut to `width` with "..." when it does not fit.
std::string fitted(const Font& f, const std::string& s, int width) {
  if (width_of(f, s) <= width) return s;
  // Shortens from the end and measures with the dots each time, so the result as a whole fits. The
  // cost grows with the length cut, which is fine for names and status lines.
  std::string cut = s;
  while (!cut.empty() && width_of(f, cut + "...") > width) cut.pop_back();
  // If not even the dots fit, the loop empties the text and the dots alone are returned, wider
  // than asked.
  return cut + "...";
}

constexpr Font kSectionFont{kTitleFont, 9, true, true};

void section_label(int x, int y, const std::string& s) { draw(kSectionFont, x, y, upper(s), kSection); }

// The name need not end in a zero byte when it fills its whole field, so the length is bounded by
// kBountyNameBytes.
std::string name_of(const BountyRecord& r) { return std::string(r.name, strnlen(r.name, kBountyNameBytes)); }

std::uint32_t town_colour(int town) {
  if (town == 1) return 0xFFFF8F80;
  if (town == 2) return 0xFF8FB4FF;
  return kText;
}

const char* town_name(int town) {
  if (town == 1) return t::kVuzariv;
  if (town == 2) return t::kZazuvi;
  return t::kTraveler;
}

std::string counted(const char* label, int n) { return tr(label) + " (" + std::to_string(n) + ")"; }

// Remembers found and missing icons alike. Without it each button would read its image file again
// on every frame.
std::map<std::string, bool>& known_icons() {
  static std::map<std::string, bool> known;
  return known;
}

// Defined for its side effect: registering the reset at start-up. Clearing the map makes the icons
// be looked up again and lets a missing one be logged again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { known_icons().clear(); });

// Whether the icon's image is there; a missing one is logged once.
bool icon_present(const std::string& path) {
  std::map<std::string, bool>& known = known_icons();
  auto it = known.find(path);
  if (it != known.end()) return it->second;
  std::vector<std::uint8_t> bytes;
  // An empty file counts as missing, so the button leaves out the icon and centres its label
  // alone.
  const bool present = qm::shared::data::read_data_file(path, bytes) && !bytes.empty();
  if (!present) {
    char line[160];
    std::snprintf(line, sizeof line, t::kNoIcon, path.c_str());
    qm::logger::write(0, qm::logger::warn, line);
  }
  // Stored after a failure too, which is what limits the warning to one per icon.
  known.emplace(path, present);
  return present;
}

bool left_held() {
  auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_mouse_down(0);
}

// The right and bottom edges are outside, so a point on the border of two adjoining rows belongs
// to one of them.
bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

}  // namespace

// Draws a button and reports whether the pointer is over it while enabled. It handles no click:
// on_click, click_form and click_list test the same rectangles again, so a button moved here must
// be moved there as well.
bool DialogBox_Bounties::draw_icon_button(int bx, int by, int bw, int bh, const char* icon, const std::string& label,
                                          bool active, bool enabled, int mx, int my, int font_size,
                                          bool highlight) {
  const bool hovered = enabled && inside(mx, my, bx, by, bw, bh);
  RgbaColor label_colour{255, 255, 255, 255};
  if (auto* r = renderer()) {
    label_colour = draw_skin_button_bg(r, bx, by, bw, bh, hovered, hovered && left_held(), enabled, false);
  }
  // Packs the skin's label colour back into 0xAARRGGBB, the form the text helpers take, so the two
  // cases below can replace it.
  std::uint32_t argb = (static_cast<std::uint32_t>(label_colour.a) << 24) |
                       (static_cast<std::uint32_t>(label_colour.r) << 16) |
                       (static_cast<std::uint32_t>(label_colour.g) << 8) | label_colour.b;
  if (highlight) {
    fill(bx + 1, by + 1, bw - 2, bh - 2, 0xEB5C261E);
    argb = 0xFFFFD9C9;
  }
  // Comes after the highlight, so an active button gets white text even if both are set.
  if (active) {
    fill(bx + 1, by + bh - 3 - 2, bw - 2, 2, kAccent);
    argb = 0xFFFFFFFF;
  }
  const Font f{kBodyFont, font_size, false, true};
  // Icon size follows the button height but stays at 10 or more: a height of 22 gives 13, and 24
  // gives 15.
  const int icon_size = std::max(bh - 9, 10);
  const std::string path = icon != nullptr ? std::string("sprites/effects/npci_") + icon + ".png" : std::string();
  const bool with_icon = icon != nullptr && icon_present(path);
  const int content = width_of(f, label) + (with_icon ? icon_size + 6 : 0);
  // Centres icon and label as one block. In a button 128 wide, content of 100 leaves 14 on each
  // side; content of 120 would leave 4, so the block starts at 6 instead and the label gets
  // whatever room remains.
  int pad = (bw - content) / 2;
  if (pad < 7) pad = 6;
  int lx = bx + pad;
  if (with_icon) {
    const RgbaColor tint{255, 255, 255, static_cast<std::uint8_t>(enabled ? 255 : 110)};
    if (auto* r = renderer()) {
      r->draw_image(path.c_str(), static_cast<float>(lx), static_cast<float>(by + (bh - icon_size) / 2),
                    static_cast<float>(icon_size), static_cast<float>(icon_size), 0, 0, 64, 64, &tint, false, false,
                    nullptr, 0.0f, 0.0f);
    }
    lx += icon_size + 6;
  }
  draw_in(f, lx, by, bw - (lx - bx), bh, label, argb, kLeft | kCentreY);
  return hovered;
}

// Draws the hunted character when figures were received and the record's kind is known, and a
// plain head and shoulders otherwise. An index outside the records also ends in the silhouette, so
// callers need no check.
void DialogBox_Bounties::draw_bounty_portrait(int index, int px, int py, int pw, int ph) {
  if (index >= 0 && index < record_count && figures_present != 0 && game != nullptr) {
    const BountyFigureRecord& f = figures[static_cast<std::size_t>(index)];
    // Kinds 1 to 3 use figure set 1 and 4 to 6 use set 2, each with frames 1 to 3: kind 5 is set
    // 2, frame 2. The clipped draw is part of the condition, so when it returns false the
    // silhouette takes over.
    if (f.kind >= 1 && f.kind <= 6 &&
        game->draw_character_figure_clipped(f.kind <= 3 ? 1 : 2, (f.kind - 1) % 3 + 1, f.figure, px, py, pw, ph)) {
      // Darkens the portrait of an offline target with a veil drawn over the figure.
      if (records[static_cast<std::size_t>(index)].online == 0) fill(px, py, pw, ph, 0x960E0E12);
      return;
    }
  }
  constexpr std::uint32_t kSilhouette = 0xE62E323A;
  // The parts are percentages of the box, so one shape serves both sizes in use. For a box 70 high
  // the head is 22 wide and 25 high.
  const int hd = ph * 32 / 100;
  round_fill(px + (pw - hd) / 2, py + ph * 16 / 100, hd, ph * 36 / 100, hd / 2, kSilhouette);
  round_fill(px + pw * 16 / 100, py + ph * 58 / 100, pw * 68 / 100, ph * 42 / 100, ph / 5, kSilhouette);
}

void DialogBox_Bounties::draw_bounty_figure(int index, int cx, int foot_y, int height) {
  if (index < 0 || index >= record_count || figures_present == 0 || game == nullptr) return;
  const BountyFigureRecord& f = figures[static_cast<std::size_t>(index)];
  if (f.kind < 1 || f.kind > 6) return;
  const int set = f.kind <= 3 ? 1 : 2;
  const int frame = (f.kind - 1) % 3 + 1;
  qm::shared::sprite::ISprite* body = game->sprites.get(set == 1 ? 200 : 240);
  if (body == nullptr) return;
  // The character draw counts frames from 1 but the sprite counts from 0, hence the - 1. The zero
  // check guards the division that gives the scale: a body 92 high drawn at 184 gets 2.0.
  const int body_h = body->frame_rect(frame - 1).height;
  if (body_h == 0) return;
  const int shadow_w = height * 55 / 100;
  const int g = std::max(3, height * 9 / 100);
  // The ground shadow goes first so that the feet cover it.
  round_fill(cx - shadow_w / 2, foot_y - g / 2, shadow_w, g, g / 2, 0x78000000);
  game->draw_character_figure(set, frame, f.figure, cx, foot_y, 0,
                              static_cast<float>(height) / static_cast<float>(body_h));
}

void DialogBox_Bounties::on_draw() {
  // Taken in the window's scaled coordinates and passed down, so hover tests match the positions
  // drawn. on_click reads the mouse the same way.
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  auto* r = renderer();
  if (r != nullptr) {
    // The body is painted before everything else, since it would cover the tabs and panels.
    draw_window_body(r, x, y, w, h, true);
    const auto close = window_close_button_rect(static_cast<float>(w), kHeaderHeight);
    const bool close_hovered = inside(mx, my, x + close.x, y + close.y, close.width, close.height);
    const std::string title = tr(t::kTitle);
    draw_window_header(r, x, y, w, title.c_str(), close_hovered, kHeaderHeight, true, nullptr);
  }
  draw_icon_button(x + kTabX, y + kTabY, kTabW, kTabH, "list", counted(t::kBounties, record_count), tab == kBoardTab,
                   true, mx, my, 11, false);
  draw_icon_button(x + kTabX + kTabStep, y + kTabY, kTabW, kTabH, "coins", tr(t::kPlaceBounty), tab == kPlaceTab, true,
                   mx, my, 11, false);
  draw_icon_button(x + kTabX + 2 * kTabStep, y + kTabY, kTabW, kTabH, "info", counted(t::kMine, own_record_count()),
                   tab == kMineTab, true, mx, my, 11, false);
  if (tab == kPlaceTab) {
    draw_form(mx, my);
  } else {
    draw_list(mx, my);
  }
  // Shared by all three tabs, below both the form and the list.
  draw_footer();
}

void DialogBox_Bounties::draw_form(int mx, int my) {
  text_input_manager& input = text_input_manager::instance();
  // Points at the string the active field edits, or is null when no field is active.
  const std::string* bound = active_input == kNameInput ? &target_name : active_input == kAmountInput ? &amount_text
                                                                                                      : nullptr;
  // The text input has been bound to something else in the meantime, so the field gives up its
  // active state and the amount is brought into its stored limits. Without this the box would stay
  // lit and its text would stay hidden.
  if (bound != nullptr && !input.is_bound_to(*bound)) {
    active_input = kNoInput;
    clamp_stored_amount();
  } else if (bound != nullptr) {
    // 91 and 145 are the two rows plus 5, and 22 is the inactive text's x, so the text does not
    // jump when a field gains or loses focus.
    input.set_position(x + 22, y + (active_input == kNameInput ? 91 : 145));
  }
  const std::string name = current_name();
  const std::int64_t amount = current_amount();
  const Font box_font{kBodyFont, 12, false, true};
  auto input_field = [&](const char* label, int row, bool active, const std::string& shown, bool placeholder) {
    section_label(x + kFormX, y + row - 14, tr(label));
    fill(x + kFormX, y + row, kFormW, kBoxH, kBoxFill);
    outline(x + kFormX, y + row, kFormW, kBoxH, active ? kAccent : kBoxEdge);
    // The text of an active field is left to the text input positioned above; drawing it here as
    // well would print it twice.
    if (!active) draw(box_font, x + 22, y + row + 5, shown, placeholder ? kMuted : kText);
  };
  input_field(t::kTargetName, kNameRow, active_input == kNameInput, target_name, target_name.empty());
  const bool amount_empty = amount_text.empty();
  // An empty amount shows the minimum stake in the muted colour as a hint. Negative limits become
  // 0 first, because the cast to unsigned would turn them into huge numbers.
  input_field(t::kGoldAmount, kAmountRow, active_input == kAmountInput,
              amount_empty ? format_thousands(static_cast<std::uint64_t>(std::max<std::int64_t>(limits.min_gold, 0)))
                           : format_thousands(static_cast<std::uint64_t>(amount)),
              amount_empty);

  for (std::size_t i = 0; i < kQuickAmounts.size(); ++i) {
    // There is one label fewer than there are amounts, so the bounds test picks the translated
    // Clear for the last button.
    const std::string label = i < kQuickLabels.size() ? std::string(kQuickLabels[i]) : tr(t::kClear);
    draw_icon_button(x + kFormX + kQuickStep * static_cast<int>(i), y + kQuickY, kQuickW, kQuickH, nullptr, label,
                     false, true, mx, my, 10, false);
  }

  // Whole gold, rounded down: with a fee of 5 percent, 100,010 costs 5,000 and leaves the hunter
  // 95,010. Taking the hunter's share as amount - fee keeps the two adding up to the amount.
  const std::int64_t fee = amount * limits.fee_percent / 100;
  const Font row_font{kBodyFont, 11, false, true};
  auto currency_row = [&](int type, int row, const std::string& label, std::int64_t value) {
    draw_currency_icon(game, type, x + 14, row + 7, 12, 1.0f);
    draw(row_font, x + 32, row, label, kText);
    // Placed by the measured width of the label, since translations differ in length.
    draw(row_font, x + 32 + width_of(row_font, label) + 4, row,
         format_thousands(static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0))), kGoldText);
  };
  currency_row(currency::kGold, y + 208, tr(t::kFee) + " " + std::to_string(limits.fee_percent) + "%:", fee);
  currency_row(currency::kEnemyKills, y + 226, tr(t::kHunterGets) + ":", amount - fee);

  const Font mark_font{kBodyFont, 11, false, true};
  const Font check_font{kBodyFont, 10, false, true};
  // state is 1 for met, -1 for unmet and 0 for not known, shown as v, x and a dash.
  auto check_row = [&](int row, int state, const std::string& line) {
    draw(mark_font, x + 16, row, state > 0 ? "v" : state < 0 ? "x" : "-", state > 0 ? kMet : state < 0 ? kUnmet : kMuted);
    draw(check_font, x + 32, row, line, kCheckText);
  };
  const auto min_gold = static_cast<std::uint64_t>(std::max<std::int64_t>(limits.min_gold, 0));
  check_row(y + 250, amount >= limits.min_gold ? 1 : -1,
            tr(t::kMinimum) + ": " + format_thousands(min_gold) + " " + tr(t::kGold));
  // The level is known just for a target that already has a record. For other names the row states
  // the requirement with a dash and makes no judgement.
  const int found = find_by_name(name);
  if (found >= 0) {
    const int level = records[static_cast<std::size_t>(found)].level;
    check_row(y + 266, level >= limits.min_level ? 1 : -1,
              tr(t::kTargetLevel) + ": " + std::to_string(limits.min_level) + "+ (" + std::to_string(level) + ")");
  } else {
    check_row(y + 266, 0, tr(t::kTargetLevel) + ": " + std::to_string(limits.min_level) + "+");
  }
  check_row(y + 282, limits.own_active < limits.max_active ? 1 : -1,
            tr(t::kYourActive) + ": " + std::to_string(limits.own_active) + " / " + std::to_string(limits.max_active));

  // 0 means no confirmation is pending. Otherwise the first click has armed the button, and it
  // shows the confirm text until the deadline passes.
  const bool confirming = place_confirm_deadline != 0 &&
                          place_confirm_deadline >= static_cast<std::int32_t>(qm::shared::get_time_ms());
  // Greyed out while can_place refuses; the checks above tell the player why.
  draw_icon_button(x + kFormX, y + kPlaceY, kFormW, kBoxH, "coins", tr(confirming ? t::kConfirm : t::kPlaceBounty),
                   false, can_place(), mx, my, 12, confirming);

  fill(x + kSideX, y + kPanelY, kSideW, kPanelH, kPanelFill);
  outline(x + kSideX, y + kPanelY, kSideW, kPanelH, kPanelEdge);
  draw(Font{kTitleFont, 9, false, false}, x + 317, y + 82, upper(tr(t::kOnHisHead)), kMuted);
  const int town = found >= 0 ? records[static_cast<std::size_t>(found)].town : 0;
  draw(Font{kTitleFont, 17, true, false}, x + 317, y + 98, name, town_colour(found >= 0 ? town : 0));
  draw_currency_icon(game, currency::kGold, x + 317, y + 138 + 10, 20, 1.0f);
  // A copy: std::min takes its arguments by reference, and the packed record
  // leaves the pool misaligned.
  const std::uint64_t stake = found >= 0 ? records[static_cast<std::size_t>(found)].pool : 0;
  // The cap leaves room to add the new stake without overflowing the signed sum, and keeps a huge
  // unsigned pool from turning negative in the cast.
  const auto capped = static_cast<std::int64_t>(std::min<std::uint64_t>(stake, INT64_MAX / 2));
  // Shows the pool as it would stand after placing: 2,000,000 in the pool plus 500,000 at a 5
  // percent fee gives 2,475,000.
  const std::int64_t pool = std::max<std::int64_t>(0, capped + amount - fee);
  draw(Font{kTitleFont, 21, true, false}, x + 343, y + 124, format_thousands(static_cast<std::uint64_t>(pool)),
       kGoldText);
  if (found >= 0) draw_bounty_figure(found, x + 408, y + 361, 184);
}

// Does more than draw: it applies the wheel, limits scroll and repairs the selection before the
// rows and the detail panel use them. click_list relies on the scroll and selection left here.
void DialogBox_Bounties::draw_list(int mx, int my) {
  fill(x + kFormX, y + kPanelY, kFormW, kPanelH, kPanelFill);
  outline(x + kFormX, y + kPanelY, kFormW, kPanelH, kPanelEdge);
  section_label(x + 66, y + 76, tr(t::kTarget));
  draw_in(kSectionFont, x + 143, y + 76, 40, 12, upper(tr(t::kLevel)), kSection, kRight);
  draw_in(kSectionFont, x + 195, y + 76, 90, 12, upper(tr(t::kPool)), kSection, kRight);
  fill(x + 15, y + 91, 279, 1, kRule);

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The wheel is taken when this is the top dialog and the pointer is over the list. The reset
  // marks it as used, so the same turn is not counted again.
  if (input != nullptr && input->get_wheel() != 0 && manager != nullptr && manager->get_top_dialog_id() == kId &&
      inside(mx, my, x + kFormX, y + kPanelY, kFormW, kPanelH + 1)) {
    scroll += input->get_wheel() / kWheelNotch;
    input->reset_wheel();
  }
  std::array<int, kMaxBountyRecords> shown{};
  const int visible = visible_records(shown);
  // Runs on each draw, not just after a wheel turn, because the list also gets shorter when
  // records go or the tab changes. With fewer records than rows the limit is 0.
  scroll = std::clamp(scroll, 0, std::max(0, visible - kVisibleRows));
  const int sel = find_by_name(selected_name);
  // The selected name may have left the list, or may not be one of the player's own on the third
  // tab. The first visible record takes its place, or an empty name when there is none.
  if (sel < 0 || (tab == kMineTab && records[static_cast<std::size_t>(sel)].own_stake == 0)) {
    selected_name = visible > 0 ? name_of(records[static_cast<std::size_t>(shown[0])]) : std::string();
  }
  const Font small{kBodyFont, 11, false, true};
  if (visible == 0) {
    // Tells an empty board from one whose records have not arrived yet.
    draw_in(small, x + kFormX, y + 132, kFormW, 16, tr(loaded != 0 ? t::kNoBounties : t::kLoading), kMuted, kCentreX);
  }
  const Font name_font{kBodyFont, 13, false, true};
  const Font status_font{kBodyFont, 9, false, true};
  const Font tag_font{kTitleFont, 8, true, false};
  const Font num_font{kBodyFont, 12, false, true};
  // shown maps list positions to record indices, so a row number must go through it before it is
  // used on records or figures.
  for (int k = 0; k < kVisibleRows && scroll + k < visible; ++k) {
    const int index = shown[static_cast<std::size_t>(scroll + k)];
    const BountyRecord& rec = records[static_cast<std::size_t>(index)];
    // Anchor for everything in the row. The row's top is b - 20, which equals y + kRowTop + kRowH
    // * k, the rectangle click_list tests; the two must stay equal.
    const int b = y + 112 + kRowH * k;
    const std::string name = name_of(rec);
    // Compared without regard to case, so a selection in other capitals still marks its row.
    const bool selected = !selected_name.empty() && to_lower_copy(name) == to_lower_copy(selected_name);
    if (selected) {
      fill(x + 15, b - 20, 279, kRowH, 0x404DCEFF);
      fill(x + 15, b - 20, 2, kRowH, kAccent);
    } else if (inside(mx, my, x + 15, b - 20, 279, kRowH)) {
      fill(x + 15, b - 20, 279, kRowH, 0x0DFFFFFF);
    }
    fill(x + 15, b + 13, 279, 1, 0x284DCEFF);
    draw_bounty_portrait(index, x + 22, b - 18, 38, 31);
    draw(name_font, x + 66, b - 17, fitted(name_font, name, 71), town_colour(rec.town));
    round_fill(x + 66, b + 3, 6, 6, 3, rec.online != 0 ? 0xFF5FD36E : 0xFF555555);
    // The two bytes are the middle dot in UTF-8. The room of 61 plus the 10 taken by the online
    // dot is the 71 given to the name, which ends before the level column.
    const std::string status =
        fitted(status_font, tr(rec.online != 0 ? t::kOnline : t::kOffline) + " \xC2\xB7 x" + std::to_string(rec.hunters),
               61);
    draw(status_font, x + 76, b - 1, status, kMuted);
    if (rec.own_stake != 0) {
      const std::string tag = upper(tr(t::kYours));
      const int sw = width_of(status_font, status);
      const int tw = width_of(tag_font, tag);
      // The tag is dropped when it would reach into the level column. The 20 is its offset of 14
      // plus 6 of padding: a status of 30 and a tag of 20 make 70 and still fit.
      if (sw + tw + 20 <= 71) {
        fill(x + 80 + sw, b, tw + 6, 11, kAccent);
        draw_in(tag_font, x + 80 + sw, b, tw + 6, 11, tag, 0xFF0D1418, kCentreX | kCentreY);
      }
    }
    draw_in(num_font, x + 143, b - 20, 40, kRowH, std::to_string(rec.level), kMuted, kRight | kCentreY);
    const std::string pool = format_thousands(rec.pool);
    // The pool is aligned right by its own width so that the coin can sit directly to its left,
    // whatever the number of digits.
    const int pw = width_of(num_font, pool);
    draw(num_font, x + 285 - pw, b - 8, pool, kGoldText);
    draw_currency_icon(game, currency::kGold, x + 285 - pw - 16, b - 2, 12, 1.0f);
  }
  if (visible > kVisibleRows) {
    // 272 is the height of the track and 2176 is 8 times that, so 16 records give a thumb of 136.
    // The lower limit of 16 keeps it visible in long lists.
    const int thumb = std::max(16, 2176 / visible);
    // Spreads the scroll range over the free part of the track. At the last position the thumb
    // ends exactly at y + 364.
    const int top = y + 92 + (272 - thumb) * scroll / std::max(1, visible - kVisibleRows);
    fill(x + 291, top, 3, thumb, kAccent);
  }
  // Called last, so it sees the selection as corrected above.
  draw_detail(mx, my);
}

void DialogBox_Bounties::draw_detail(int mx, int my) {
  fill(x + kSideX, y + kPanelY, kSideW, kPanelH, kPanelFill);
  outline(x + kSideX, y + kPanelY, kSideW, kPanelH, kPanelEdge);
  const int index = find_by_name(selected_name);
  const Font small{kBodyFont, 11, false, true};
  // Reached when the list is empty and so no name is selected.
  if (index < 0) {
    draw_in(small, x + kSideX, y + 132, kSideW, 16, tr(t::kSelectTarget), kMuted, kCentreX);
    return;
  }
  const BountyRecord& rec = records[static_cast<std::size_t>(index)];
  draw_bounty_portrait(index, x + 315, y + 82, 88, 70);
  const Font big{kTitleFont, 17, true, false};
  draw(big, x + 409, y + 94, fitted(big, name_of(rec), 94), town_colour(rec.town));
  const Font line_font{kBodyFont, 10, false, true};
  const std::string where =
      tr(town_name(rec.town)) + " \xC2\xB7 " + tr(t::kLevel) + " " + std::to_string(rec.level) + " \xC2\xB7";
  const std::string online = tr(rec.online != 0 ? t::kOnline : t::kOffline);
  const std::uint32_t online_colour = rec.online != 0 ? kMet : 0xFF999999;
  draw(line_font, x + 409, y + 118, where, kMuted);
  const int ww = width_of(line_font, where);
  // Keeps the online word on the same line if both parts fit in 95, and moves it 14 lower
  // otherwise, as long town names in some languages need.
  if (ww + 4 + width_of(line_font, online) <= 95) {
    draw(line_font, x + 409 + ww + 4, y + 118, online, online_colour);
  } else {
    draw(line_font, x + 409, y + 132, online, online_colour);
  }
  draw_currency_icon(game, currency::kGold, x + 317, y + 176 + 10, 20, 1.0f);
  draw(Font{kTitleFont, 21, true, false}, x + 343, y + 162, format_thousands(rec.pool), kGoldText);
  std::string hunters = std::to_string(rec.hunters) + " " + tr(t::kHuntersChippedIn);
  // The player's own share is added just when there is one, the same test that decides the buttons
  // below.
  if (rec.own_stake != 0) hunters += " \xC2\xB7 " + tr(t::kYouPut) + " " + std::to_string(rec.own_stake);
  draw(line_font, x + 317, y + 194, hunters, kMuted);
  const std::int32_t now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  // With a stake of their own the player gets cancel in the lower slot and add in the upper one;
  // otherwise add takes the lower slot. click_list repeats this choice and has to change with it.
  if (rec.own_stake != 0) {
    const bool confirming = cancel_confirm_deadline != 0 && cancel_confirm_deadline >= now;
    draw_icon_button(x + kSideButtonX, y + kLowerButtonY, kSideButtonW, kSideButtonH, "close",
                     tr(confirming ? t::kConfirm : t::kCancelMine), false, true, mx, my, 11, confirming);
    draw_icon_button(x + kSideButtonX, y + kUpperButtonY, kSideButtonW, kSideButtonH, "upgrade", tr(t::kAddToBounty),
                     false, true, mx, my, 11, false);
  } else {
    draw_icon_button(x + kSideButtonX, y + kLowerButtonY, kSideButtonW, kSideButtonH, "upgrade", tr(t::kAddToBounty),
                     false, true, mx, my, 11, false);
  }
}

void DialogBox_Bounties::draw_footer() {
  fill(x + 14, y + 384, 497, 1, kRule);
  const Font f{kBodyFont, 10, false, true};
  const std::string line = tr(t::kYourBounties) + ": " + std::to_string(limits.own_active) + " / " +
                           std::to_string(limits.max_active) + "     " + tr(t::kFee) + " " +
                           std::to_string(limits.fee_percent) + "%     " + tr(t::kMinimum) + " " +
                           format_thousands(static_cast<std::uint64_t>(std::max<std::int64_t>(limits.min_gold, 0)));
  draw(f, x + 14, y + 391, line, kMuted);
  // The message hides itself once its time is over; nothing is cleared here.
  if (!status_text.empty() && static_cast<std::int32_t>(qm::shared::get_time_ms()) < status_expiry) {
    draw_in(f, x, y + 390, 509, 14, tr(status_text.c_str()), kMet, kRight);
  }
}

// Tests the close button first, then the tabs, then the content of the open tab. The result tells
// whether the click was used.
bool DialogBox_Bounties::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderHeight, mx, my)) return true;
  for (int i = 0; i < 3; ++i) {
    if (inside(mx, my, x + kTabX + kTabStep * i, y + kTabY, kTabW, kTabH)) {
      // A click on the open tab is still used up, but makes no sound and does not select the tab
      // again, so its state stays as it is.
      if (tab != i) {
        service_draw::click_sound();
        select_tab(i);
      }
      return true;
    }
  }
  return tab == kPlaceTab ? click_form(mx, my) : click_list(mx, my);
}

bool DialogBox_Bounties::click_form(int mx, int my) {
  // Everything clickable on the form lies in the left column, so clicks on the preview are turned
  // away at once.
  if (mx < x + kFormX || mx >= x + kFormX + kFormW) return false;
  if (inside(mx, my, x + kFormX, y + kNameRow, kFormW, kBoxH)) {
    // A field that already has the input is not focused a second time, though the click still
    // counts as used.
    if (!text_input_manager::instance().is_bound_to(target_name)) focus_input(kNameInput);
    return true;
  }
  if (inside(mx, my, x + kFormX, y + kAmountRow, kFormW, kBoxH)) {
    if (!text_input_manager::instance().is_bound_to(amount_text)) focus_input(kAmountInput);
    return true;
  }
  for (std::size_t i = 0; i < kQuickAmounts.size(); ++i) {
    if (inside(mx, my, x + kFormX + kQuickStep * static_cast<int>(i), y + kQuickY, kQuickW, kQuickH)) {
      service_draw::click_sound();
      // The last button passes 0, the entry reserved for Clear.
      add_quick_amount(kQuickAmounts[i]);
      return true;
    }
  }
  if (inside(mx, my, x + kFormX, y + kPlaceY, kFormW, kBoxH)) {
    // Just the sound depends on can_place; submit_bounty is called even while the button is greyed
    // out.
    if (can_place()) service_draw::click_sound();
    submit_bounty();
    return true;
  }
  return false;
}

// Looks at the rows first and then at the buttons of the selected record. It builds the same
// visible list as draw_list, so a row number means the same record in both.
bool DialogBox_Bounties::click_list(int mx, int my) {
  std::array<int, kMaxBountyRecords> shown{};
  const int visible = visible_records(shown);
  for (int k = 0; k < kVisibleRows && scroll + k < visible; ++k) {
    if (inside(mx, my, x + kFormX, y + kRowTop + kRowH * k, kFormW, kRowH)) {
      // Keeps the name rather than the index, so the selection stays with the same target when the
      // records change places.
      selected_name = name_of(records[static_cast<std::size_t>(shown[static_cast<std::size_t>(scroll + k)])]);
      // A pending cancel belonged to the earlier selection. Left armed, the next click on the
      // button could cancel another bounty without asking.
      cancel_confirm_deadline = 0;
      service_draw::click_sound();
      return true;
    }
  }
  const int index = find_by_name(selected_name);
  if (index < 0) return false;
  const bool own = records[static_cast<std::size_t>(index)].own_stake != 0;
  if (own && inside(mx, my, x + kSideButtonX, y + kLowerButtonY, kSideButtonW, kSideButtonH)) {
    service_draw::click_sound();
    run_cancel(index);
    return true;
  }
  // The add button sits in the upper slot when the player has a stake, as in draw_detail. The
  // cancel test above has already returned for the lower slot in that case.
  if (inside(mx, my, x + kSideButtonX, y + (own ? kUpperButtonY : kLowerButtonY), kSideButtonW, kSideButtonH)) {
    service_draw::click_sound();
    // Carries the target over to the form and starts with an empty amount. Both pending
    // confirmations are dropped, so the first click on the form cannot count as a second one.
    target_name = name_of(records[static_cast<std::size_t>(index)]);
    amount_text.clear();
    tab = kPlaceTab;
    place_confirm_deadline = 0;
    cancel_confirm_deadline = 0;
    scroll = 0;
    // Comes last, once the tab is switched and the old amount is gone, so typing starts in an
    // empty field.
    focus_input(kAmountInput);
    return true;
  }
  return false;
}
