/*
 * Draws the talent altar afresh each frame and turns clicks into changes of view or requests to
 * the server. Drawing records a hit region for each control that can be used, and on_click
 * searches that list, so the mouse acts on what the last frame showed. The shown class, selected
 * talent and viewed level are local choices; levels, points and crystals are read from
 * game->class_talent and never written here. The details column is measured while it is drawn, and
 * its bottom edge places the main button and sets the window height.
 */
#include "client/windows/talents/dialog_box_talent_altar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_command.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/talents/class_talent_tables.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_altar_kit.h"
#include "client/windows/talents/talent_altar_texts.h"
#include "client/windows/talents/talent_requests.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kHeaderHeight = 34;
constexpr int kFont = -3;
constexpr int kClickCategory = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
constexpr int kLearnLevel = 180;
// The cancel command is this number plus 1; on_click adds the region's value to choose between
// them.
constexpr std::uint16_t kCmdTrialAccept = 2732;
// Positions from here on are relative to the window. Drawing adds x and y to them, hit regions do
// not.
constexpr int kCircleX = 194;
constexpr int kCircleY = 180;
constexpr int kNodeRadius = 94;
constexpr int kNodeHalf = 29;
constexpr int kColumnX = 330;
constexpr int kColumnW = 276;
// The main button never sits higher than this; a longer details column pushes it down.
constexpr int kButtonMinTop = 442;

constexpr std::uint32_t kPanelFill = 0xEB08080A;
constexpr std::uint32_t kPanelBorder = 0xE64E4636;
constexpr std::uint32_t kSeparator = 0xC8363026;
constexpr std::uint32_t kGold = 0xFFD4A64A;
constexpr std::uint32_t kMuted = 0xFFACB2BA;
constexpr std::uint32_t kLight = 0xFFDCDEE2;
constexpr std::uint32_t kButtonText = 0xFFF4E8CE;
constexpr std::uint32_t kDisabledText = 0xFF787068;
constexpr std::uint32_t kViewMarker = 0xFFFFD77A;

const char* pick(const altar_text::Pair& p) { return is_spanish_ui() ? p.es : p.en; }

// Table colours carry no alpha, so it is put in the top byte here: 0xD4A64A with alpha 255 gives
// 0xFFD4A64A.
std::uint32_t rgb_alpha(std::uint32_t rgb, std::uint32_t alpha) { return (alpha << 24) | (rgb & 0xFFFFFF); }

int line_height() {
  const int lh = text::get_line_height(0, 0);
  // A reported height below 14 counts as 13, so rows placed by this value never get closer than
  // that.
  return lh < 14 ? 13 : lh;
}

int text_width(const std::string& s, int font, int size) {
  // Only the low 32 bits of the measurement are taken as the width.
  return static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu);
}

void put_text(int x, int y, const std::string& s, std::uint32_t argb, int font = 0, int size = 0,
              int effect = 0) {
  text::TextStyle style;
  style.color = argb_colour(argb);
  style.size = size;
  style.effect = effect;
  text::draw_text(font, x, y, s.c_str(), &style);
}

// flags: 1 centre, 2 right; 4 middle vertically.
void put_text_in(int x, int y, int w, int h, const std::string& s, std::uint32_t argb, std::uint8_t flags,
                 int font = 0, int size = 0, int effect = 0) {
  text::TextStyle style;
  style.color = argb_colour(argb);
  style.size = size;
  style.effect = effect;
  text::draw_text_in_rect(font, x, y, w, h, s.c_str(), &style, flags);
}

// Draws wrapped and returns the height taken.
int put_wrapped(int x, int y, int w, const std::string& s, std::uint32_t argb) {
  // The measured height both bounds the drawing and is returned, so a caller can stack the next
  // item right below.
  const int h = text::measure_wrapped_height(0, s.c_str(), w);
  text::TextStyle style;
  style.color = argb_colour(argb);
  text::draw_text_wrapped(0, x, y, w, h, s.c_str(), &style, 0);
  return h;
}

void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = argb_colour(argb);
  r->fill_rect(x, y, w, h, &c);
}

void frame_box(qm::shared::render::IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = argb_colour(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}

void panel(qm::shared::render::IRenderer* r, int x, int y, int w, int h) {
  fill(r, x, y, w, h, kPanelFill);
  frame_box(r, x, y, w, h, kPanelBorder);
}

void line(qm::shared::render::IRenderer* r, int x0, int y0, int x1, int y1, std::uint32_t argb) {
  const RgbaColor c = argb_colour(argb);
  r->draw_line(x0, y0, x1, y1, &c, false);
}

// The talents of a class in table order.
std::array<int, 3> class_talents(int class_id) {
  // Slots left unfilled stay 0, an id with no definition, and the drawing loops skip those.
  // Entries beyond three are ignored.
  std::array<int, 3> out{0, 0, 0};
  std::size_t n = 0;
  for (const ClassTalentDef& def : class_talent_defs) {
    if (def.class_id == class_id && n < out.size()) out[n++] = def.id;
  }
  return out;
}

void node_position(int slot, int& nx, int& ny) {
  // Screen y grows downwards, so -90 degrees is the top. The three nodes land at (194, 86), (275,
  // 227) and (113, 227) within the window.
  static constexpr std::array<double, 3> kDegrees{-90.0, 30.0, 150.0};
  const double a = kDegrees[static_cast<std::size_t>(slot)] * std::numbers::pi / 180.0;
  nx = kCircleX + static_cast<int>(std::lround(kNodeRadius * std::cos(a)));
  ny = kCircleY + static_cast<int>(std::lround(kNodeRadius * std::sin(a)));
}

// Fills each "{}" from left to right with the next value. The search resumes behind the inserted
// text, so a value containing "{}" is not filled in turn; surplus values are dropped.
std::string fill_fields(std::string pattern, std::initializer_list<std::string> values) {
  std::size_t from = 0;
  for (const std::string& v : values) {
    const std::size_t at = pattern.find("{}", from);
    if (at == std::string::npos) break;
    pattern.replace(at, 2, v);
    from = at + v.size();
  }
  return pattern;
}

void play_click() { AudioManager::instance().play_sound(kClickCategory, kClickSound, kClickDistance, 0); }

}  // namespace

DialogBox_TalentAltar::DialogBox_TalentAltar(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(92, 44, kWidth, kMinHeight);
}

void DialogBox_TalentAltar::select_first_of_class() {
  const int equipped = game != nullptr ? game->class_talent.equipped : 0;
  // shown_class_ must be set before this runs. With nothing equipped, talent_class_of(0) is 0 and
  // matches no class, so the first talent in table order is taken.
  selected_talent_ = talent_class_of(equipped) == shown_class_ ? equipped : class_talents(shown_class_)[0];
  viewing_level_ = 0;
}

int DialogBox_TalentAltar::owned_level(int talent) const {
  // Talents of a class other than the player's count as level 0, which makes the whole window draw
  // them as not owned.
  if (game == nullptr || talent < 1 || talent > 12 || shown_class_ != game->class_talent.class_id) return 0;
  const int level = game->class_talent.levels[static_cast<std::size_t>(talent)];
  // The cap keeps level + 1 lookups, numerals and icon choices within five levels. `levels` is
  // indexed by the talent id itself, not by id - 1.
  return level <= 5 ? level : 5;
}

bool DialogBox_TalentAltar::on_enable(int, std::int64_t, int, const char*) {
  const int class_id = game != nullptr ? game->class_talent.class_id : 0;
  // Without a valid class the altar opens on class 1, since the tabs and icon frames need an id in
  // 1..4.
  shown_class_ = class_id >= 1 && class_id <= 4 ? class_id : 1;
  select_first_of_class();
  const auto& layout = qm::shared::render::get_screen_layout();
  // Centres by the minimum height and keeps at least 10 pixels above; a window that has grown
  // taller extends downwards.
  const int top = (layout.logical_height - kMinHeight) / 2;
  set_rect(static_cast<std::int16_t>((layout.logical_width - kWidth) / 2),
           static_cast<std::int16_t>(top <= 10 ? 10 : top), kWidth, static_cast<std::int16_t>(window_height_));
  return true;
}

void DialogBox_TalentAltar::add_region(int rx, int ry, int w, int h, int kind, int value) {
  hit_regions_.push_back({rx, ry, w, h, kind, value});
}

void DialogBox_TalentAltar::on_draw() {
  // Cleared before the early return, so a frame that cannot be drawn leaves nothing to click.
  hit_regions_.clear();
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr || game == nullptr) return;
  // Mouse positions are compared with screen positions during drawing, so the hover tests add x
  // and y.
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect close = window_close_button_rect(kWidth, kHeaderHeight);
  draw_window_body(renderer, x, y, kWidth, static_cast<float>(window_height_), true);
  draw_window_header(renderer, x, y, kWidth, altar_text::kTitle,
                     is_mouse_in(close.x, close.y, close.width, close.height), kHeaderHeight, true, nullptr);
  add_region(close.x, close.y, close.width, close.height, 0, 0);
  draw_class_tabs(mx, my);
  draw_talent_circle(mx, my);
  draw_points_panel();
  draw_trial_panel(mx, my);
  // The details must be drawn before the button, because their height depends on wrapped text and
  // on which optional lines appear.
  const int bottom = draw_talent_details(mx, my);
  const int top = std::max(kButtonMinTop, bottom);
  draw_main_button(top, mx, my);
  // The body above was already drawn with the previous height, so a change shows on the next
  // frame. A details bottom at 500 asks for a height of 562, the extra 62 holding the button and
  // the footer.
  window_height_ = std::max(kMinHeight, top + 62);
  set_rect(x, y, kWidth, static_cast<std::int16_t>(window_height_));
  put_text_in(x, y + window_height_ - 22, kWidth, 16, pick(altar_text::kFooter), 0xFF969AA2, 1);
}

void DialogBox_TalentAltar::draw_main_button(int top, int mx, int my) {
  const ClassTalentState& st = game->class_talent;
  const int talent = selected_talent_;
  const int level = owned_level(talent);
  bool enabled = true;
  int frame = 132;
  std::string label;
  // The cases are tested in order of precedence: equipped, owned, level too low, no crystal, ready
  // to learn. An owned talent is settled before the level and crystal tests, so equipping it again
  // depends on neither.
  if (shown_class_ == st.class_id) {
    if (level > 0 && talent == st.equipped) {
      label = pick(altar_text::kEquipped);
      frame = 133;
      enabled = false;
    } else if (level > 0) {
      label = pick(altar_text::kEquipFree);
    } else if (game->player == nullptr || game->player->level < kLearnLevel) {
      label = std::string(pick(altar_text::kRequiresLevel)) + " " + std::to_string(kLearnLevel);
      enabled = false;
      frame = 135;
    } else if (st.soul_crystals == 0) {
      label = pick(altar_text::kNeedCrystal);
      enabled = false;
      frame = 135;
    } else {
      label = pick(st.equipped != 0 ? altar_text::kLearn : altar_text::kChoose);
    }
  } else {
    label = std::string(pick(altar_text::kOnlyFor)) + talent_class_name(shown_class_);
    enabled = false;
    frame = 135;
  }
  // Frame 133 serves both as the equipped plate and as the hover look of an active button; this
  // flag keeps the label of the equipped plate bright while other disabled labels turn grey.
  const bool equipped_shown = frame == 133 && !enabled;
  if (enabled) {
    frame = mx >= x + kColumnX && mx < x + kColumnX + kColumnW && my >= y + top && my < y + top + 34 ? 133 : 132;
  }
  draw_sprite_tinted(game->sprites.get(kSheet), frame, x + kColumnX + kColumnW / 2, y + top + 17, 0xFFFFFFFF);
  // A disabled button gets no region, so a click on it sends nothing.
  if (enabled) add_region(kColumnX, top, kColumnW, 34, 6, talent);
  const bool grey = !enabled && !equipped_shown;
  put_text_in(x + kColumnX, y + top, kColumnW, 34, label, grey ? 0xFF827A72 : kButtonText, 5, kFont, 11, 5);
  main_label_ = label;
  main_enabled_ = enabled;
  main_top_ = top;
}

void DialogBox_TalentAltar::draw_class_tabs(int mx, int my) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  for (int c = 1; c <= 4; ++c) {
    const int tx = 9;
    // Tabs are 75 pixels apart, at 44, 119, 194 and 269 for classes 1 to 4.
    const int ty = 44 + 75 * (c - 1);
    const bool shown = c == shown_class_;
    const bool hovered = mx >= x + tx && mx < x + tx + 52 && my >= y + ty && my < y + ty + 62;
    fill(r, x + tx, y + ty, 52, 62, shown ? 0xF5221F1B : 0xF5121215);
    frame_box(r, x + tx, y + ty, 52, 62, hovered && !shown ? 0xF078684A : kPanelBorder);
    // Each class has two frames, the first for the shown tab: 88 and 89 for class 1, up to 94 and
    // 95 for class 4.
    draw_sprite_tinted(game->sprites.get(kSheet), 88 + 2 * (c - 1) + (shown ? 0 : 1), x + tx + 11 + 15,
                       y + ty + 6 + 15, 0xFFFFFFFF);
    // Flags 5 is 1 + 4: centred across and down.
    put_text_in(x + tx, y + ty + 37, 52, 22, talent_class_name(c), shown ? kGold : kMuted, 5, kFont, 9);
    // The strip marks the player's own class, whichever tab is being shown.
    if (c == game->class_talent.class_id) {
      fill(r, x + tx - 1, y + ty + 63, 54, 10, kGold);
      put_text_in(x + tx - 1, y + ty + 63, 54, 10, pick(altar_text::kYourClass), 0xFF1A1208, 5, kFont, 9);
    }
    add_region(tx, ty, 52, 62, 1, c);
  }
}

// Paints from back to front: backdrop, links between the nodes, spokes, the centre and last the
// nodes. The spokes run from centre to centre, and the discs painted later cover their ends.
void DialogBox_TalentAltar::draw_talent_circle(int mx, int my) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kSheet);
  const ClassTalentState& st = game->class_talent;
  const int cx = x + kCircleX;
  const int cy = y + kCircleY;
  const std::uint32_t class_colour = talent_class_colour(shown_class_);
  draw_sprite_tinted(sheet, 144, cx, cy, 0x82D4A64A);
  draw_sprite_tinted(sheet, 145, cx, cy, rgb_alpha(class_colour, 150));
  // One dot every 15 degrees on a circle of radius 107, just outside the node centres at 94.
  for (int i = 0; i < 24; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 24.0;
    fill_circle(r, cx + static_cast<int>(std::lround(107 * std::cos(a))),
                cy + static_cast<int>(std::lround(107 * std::sin(a))), 1, argb_colour(rgb_alpha(kGold, 110)));
  }
  draw_sprite_tinted(sheet, 146, cx, cy, 0x46D4A64A);
  const std::array<int, 3> talents = class_talents(shown_class_);
  std::array<int, 3> nx{};
  std::array<int, 3> ny{};
  for (int s = 0; s < 3; ++s) node_position(s, nx[static_cast<std::size_t>(s)], ny[static_cast<std::size_t>(s)]);
  for (int s = 0; s < 3; ++s) {
    const auto a = static_cast<std::size_t>(s);
    // The modulo closes the triangle: 0 to 1, 1 to 2, 2 back to 0.
    const auto b = static_cast<std::size_t>((s + 1) % 3);
    line(r, x + nx[a], y + ny[a], x + nx[b], y + ny[b], 0x33D4A64A);
  }
  for (int s = 0; s < 3; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const int t = talents[i];
    const ClassTalentDef* def = class_talent_def(t);
    if (def == nullptr) continue;
    const int level = owned_level(t);
    const int px = x + nx[i];
    const int py = y + ny[i];
    if (level > 0) {
      const bool equipped = t == st.equipped;
      line(r, cx, cy, px, py, rgb_alpha(def->colour, equipped ? 240 : 140));
      // A second line one pixel to the right thickens the spoke of the equipped talent.
      if (equipped) line(r, cx + 1, cy, px + 1, py, rgb_alpha(def->colour, 200));
    } else {
      const double len = std::hypot(px - cx, py - cy);
      // k counts pieces of 6 pixels and skips every other one, which makes the dashes. A spoke of
      // length 94 gets eight, the last from 84 to 90; the min below stops a dash from running past
      // the node.
      for (int k = 0; k * 6 < len; k += 2) {
        const double f0 = k * 6 / len;
        const double f1 = std::min(1.0, (k + 1) * 6 / len);
        line(r, cx + static_cast<int>((px - cx) * f0), cy + static_cast<int>((py - cy) * f0),
             cx + static_cast<int>((px - cx) * f1), cy + static_cast<int>((py - cy) * f1), 0xE63D3446);
      }
    }
  }
  draw_sprite_tinted(sheet, 147, cx, cy, 0x6ED4A64A);
  fill_circle(r, cx, cy, 35, argb_colour(0xF5101014));
  draw_sprite_tinted(sheet, 148, cx, cy, 0xAAD4A64A);
  // The class emblems follow on from 84 for class 1 to 87 for class 4.
  draw_sprite_tinted(sheet, 83 + shown_class_, x + 174 + 20, y + 153 + 20, 0xFFFFFFFF);
  put_text_in(x + 154, y + 193, 80, 14, talent_class_name(shown_class_), kGold, 5, kFont, 9);
  const auto now = qm::shared::get_time_ms();
  for (int s = 0; s < 3; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const int t = talents[i];
    const ClassTalentDef* def = class_talent_def(t);
    if (def == nullptr) continue;
    const int level = owned_level(t);
    const bool owned = level > 0;
    const int px = x + nx[i];
    const int py = y + ny[i];
    const bool hovered = mx >= px - kNodeHalf && mx < px + kNodeHalf && my >= py - kNodeHalf && my < py + kNodeHalf;
    fill_circle(r, px, py, kNodeHalf, argb_colour(kPanelFill));
    if (t == st.equipped && owned) {
      // The ring of beads turns once in 14 seconds. The modulo is taken before the conversion, and
      // the wrap from a full turn to 0 is the same angle, so nothing jumps.
      const double turn = 2.0 * std::numbers::pi * static_cast<double>(now % 14000) / 14000.0;
      for (int d = 0; d < 18; ++d) {
        const double a = turn + 2.0 * std::numbers::pi * d / 18.0;
        draw_sprite_tinted(sheet, 152, px + static_cast<int>(std::lround(37 * std::cos(a))),
                           py + static_cast<int>(std::lround(37 * std::sin(a))), rgb_alpha(def->colour, 255));
      }
    }
    // Four frames per talent: levels 1-2, levels 3-4, level 5, not owned. Talent 2 at level 3 uses
    // 4 + 1 = 5, and not owned it uses 7.
    const int icon = 4 * (t - 1) + (!owned ? 3 : level <= 2 ? 0 : level <= 4 ? 1 : 2);
    draw_sprite_tinted(sheet, icon, px, py, 0xFFFFFFFF);
    std::uint32_t ring = owned ? (hovered ? 0xFF96825A : 0xE64E4636) : 0xFF363026;
    // Selection overrides both the hover and the ownership colour of the ring.
    if (t == selected_talent_) ring = rgb_alpha(def->colour, 255);
    draw_sprite_tinted(sheet, 149, px, py, ring);
    if (t == selected_talent_) draw_sprite_tinted(sheet, 150, px, py, rgb_alpha(def->colour, 120));
    if (!owned) {
      fill(r, px + 14, py + 13, 14, 16, 0xFF08080A);
      fill(r, px + 16, py + 20, 10, 8, kGold);
    }
    add_region(nx[i] - kNodeHalf, ny[i] - kNodeHalf, 2 * kNodeHalf, 2 * kNodeHalf, 2, t);
    for (int l = 1; l <= 5; ++l) {
      // Five pips from 20 pixels left of the node centre to 20 right; those up to the owned level
      // are filled, the others are drawn hollow by a small dark disc on top.
      const int dx = px - 20 + 10 * (l - 1);
      const int dy = py + 38;
      if (l <= level) {
        fill_circle(r, dx, dy, 3, argb_colour(rgb_alpha(def->colour, 255)));
      } else {
        fill_circle(r, dx, dy, 3, argb_colour(0xFF6B5A3A));
        fill_circle(r, dx, dy, 1, argb_colour(0xFF08080A));
      }
    }
    // The top node carries its name above it, the lower two below their pips.
    const int name_y = s == 0 ? py - 47 - 14 : py + 46;
    put_text_in(px - 60, name_y, 120, 14, def->name, owned ? rgb_alpha(def->colour, 255) : 0xFF8A8092, 5, kFont, 10);
    // The plus badge needs the player's own class, a level from 1 to 4 and enough points.
    // level_costs is indexed by the level to be reached, so at level 2 it reads entry 3. Level 0
    // is left out because a first level is learned with the main button.
    if (shown_class_ == st.class_id && level >= 1 && level <= 4 &&
        st.unspent_points >= st.level_costs[static_cast<std::size_t>(level + 1)]) {
      // Swings between 0.30 and 1.00, so the glow's alpha runs from 36 to 120 about once every 1.1
      // seconds.
      const double pulse = 0.65 + 0.35 * std::sin(static_cast<double>(now) / 180.0);
      const int bx = px - 34;
      const int by = py - 35;
      draw_sprite_tinted(sheet, 153, bx + 9, by + 9,
                         rgb_alpha(0xF0D18A, static_cast<std::uint32_t>(std::lround(120 * pulse))));
      draw_sprite_tinted(sheet, 154, bx + 9, by + 9, kGold);
      draw_sprite_tinted(sheet, 155, bx + 9, by + 9, 0xC8FFECB4);
      put_text_in(bx, by, 18, 18, "+", 0xFF1A1208, 5, kFont, 12);
      // Must be added after the node's own region: the two overlap, and on_click prefers the later
      // one.
      add_region(nx[i] - 34, ny[i] - 35, 18, 18, 3, t);
    }
  }
}

void DialogBox_TalentAltar::draw_points_panel() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  const ClassTalentState& st = game->class_talent;
  const int lh = line_height();
  panel(r, x + 68, y + 346, 254, 92);
  put_text(x + 77, y + 352, std::string(altar_text::kSoulCrystals) + " " + std::to_string(st.soul_crystals), kLight);
  // Points and progress appear once a talent is equipped; before that the panel holds the hint to
  // choose one.
  if (st.equipped != 0) {
    const std::string pill = std::string(pick(altar_text::kPoints)) + " " + std::to_string(st.unspent_points);
    // The pill is as wide as its text plus 12 and grows to the left from a fixed right edge at
    // 313.
    const int pw = text_width(pill, 0, 0) + 12;
    const bool waiting = st.unspent_points > 0;
    fill(r, x + 313 - pw, y + 351, pw, lh + 2, waiting ? kGold : 0xFF08080A);
    frame_box(r, x + 313 - pw, y + 351, pw, lh + 2, waiting ? 0xFFF0D18A : kPanelBorder);
    put_text_in(x + 313 - pw, y + 351, pw, lh + 2, pill, waiting ? 0xFF1A1208 : kMuted, 5);
    // exp_needed of 0 stands for no further point to earn: the text says so and the bar below is
    // drawn full.
    if (st.exp_needed != 0) {
      put_text(x + 77, y + lh + 356, pick(altar_text::kNextPoint), kMuted);
      put_text_in(x + 77, y + lh + 356, 236, lh,
                  std::to_string(st.exp_progress) + " / " + std::to_string(st.exp_needed), kLight, 2);
    } else {
      put_text(x + 77, y + lh + 356, pick(altar_text::kAllAtV), kGold);
    }
    fill(r, x + 77, y + 2 * lh + 359, 236, 9, 0xFF08080A);
    frame_box(r, x + 77, y + 2 * lh + 359, 236, 9, kPanelBorder);
    // Testing for 0 first avoids the division, and the clamp keeps the fill inside its frame.
    // Progress 50 of 200 gives 0.25 and a fill of 58 pixels out of 234.
    const double f = st.exp_needed == 0 ? 1.0
                                        : std::clamp(static_cast<double>(st.exp_progress) / st.exp_needed, 0.0, 1.0);
    fill(r, x + 78, y + 2 * lh + 360, static_cast<int>(f * 234), 7, 0xFF8C6CEC);
    std::string today = std::string(pick(altar_text::kToday)) + " " + std::to_string(st.exp_today);
    if (st.exp_daily_cap != 0) {
      today += " (" + std::string(pick(altar_text::kFullRate)) + " " + std::to_string(st.exp_daily_cap) + ")";
    }
    put_text(x + 77, y + 2 * lh + 372, today, 0xFF969AA2);
  } else {
    put_text(x + 77, y + lh + 354, pick(altar_text::kChooseFirst), kGold, kFont, 11);
    put_wrapped(x + 77, y + 2 * lh + 358, 236, pick(altar_text::kFirstHint), kMuted);
  }
}

void DialogBox_TalentAltar::draw_trial_panel(int mx, int my) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  const int lh = line_height();
  panel(r, x + 68, y + 444, 254, std::max(2 * lh + 12, 40));
  put_text(x + 77, y + 450, altar_text::kTrialTitle, kGold, kFont, 10);
  const std::uint8_t trial_active = game->trial_active();
  const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  const char* note = nullptr;
  const char* label = nullptr;
  std::uint32_t note_colour = kMuted;
  bool enabled = true;
  // A first click on cancel arms cancel_deadline_, and until it passes the button asks for
  // confirmation. Once it has passed this test fails by itself and the plain cancel label returns.
  if (trial_active != 0 && cancel_deadline_ != 0 && now < cancel_deadline_) {
    note = pick(altar_text::kCancelWarning);
    note_colour = 0xFFE68C78;
    label = pick(altar_text::kSure);
  } else if (trial_active != 0) {
    note = pick(altar_text::kInProgress);
    label = pick(altar_text::kCancel);
  } else if (game->trial_completed() != 0 && game->class_talent.equipped == 0) {
    note = pick(altar_text::kInMailbox);
    label = pick(altar_text::kAccept);
    enabled = false;
  } else {
    note = pick(altar_text::kRepeatable);
    label = pick(altar_text::kAccept);
  }
  put_text(x + 77, y + 452 + lh, note, note_colour);
  const bool hovered = mx >= x + 250 && mx < x + 316 && my >= y + 448 && my < y + 468;
  const int frame = !enabled ? 143 : hovered ? 141 : 140;
  draw_sprite_tinted(game->sprites.get(kSheet), frame, x + 250 + 33, y + 448 + 10, 0xFFFFFFFF);
  put_text_in(x + 250, y + 448, 66, 20, label, enabled ? kButtonText : kDisabledText, 5, kFont, 10);
  // The value is the offset on_click adds to the command: 1 while a trial runs, 0 to accept one.
  // The confirming button uses 1 as well, and the deadline tells the two clicks apart.
  if (enabled) add_region(250, 448, 66, 20, 7, trial_active != 0 ? 1 : 0);
}

int DialogBox_TalentAltar::draw_ability_card(int top, const char* title, const char* name,
                                             const std::string& description, const std::string& footer,
                                             std::uint32_t name_colour) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  const int lh = line_height();
  const int cx = x + kColumnX;
  const int cy = y + top;
  const std::string title_text = title;
  const int title_w = text_width(title_text, kFont, 10);
  const int name_w = text_width(name, kFont, 11);
  // Title and name share a line if they fit in 260 pixels with a gap of 18 plus one per byte of
  // the title. A title of 80 pixels and 7 bytes with a name of 150 makes 255 and fits; otherwise
  // the name moves down and everything below shifts by 16.
  const bool own_line = title_w + name_w + static_cast<int>(title_text.size()) + 18 > 260;
  const int s = own_line ? 16 : 0;
  const int desc_h = text::measure_wrapped_height(0, description.c_str(), 260);
  // Must match the offsets used below. A description of 39 pixels without a footer gives 73; with
  // a footer and a line height of 13 it gives 88.
  const int height = desc_h + 16 + s + (footer.empty() ? 18 : lh + 20);
  panel(r, cx, cy, kColumnW, height);
  put_text(cx + 8, cy + 6, title_text, kGold, kFont, 10);
  if (own_line) {
    put_text(cx + 8, cy + 22, name, name_colour, kFont, 11);
  } else {
    put_text_in(cx + 8, cy + 6, 260, 14, name, name_colour, 2, kFont, 11);
  }
  fill(r, cx + 8, cy + 24 + s, 260, 1, kSeparator);
  put_wrapped(cx + 8, cy + 28 + s, 260, description, kLight);
  if (!footer.empty()) put_text(cx + 8, cy + 28 + s + desc_h + 4, footer, kMuted);
  // Returns the window-relative top for the next item, with a gap of 6, so cards can be chained.
  return top + height + 6;
}

int DialogBox_TalentAltar::draw_talent_details(int mx, int my) {
  const int talent = selected_talent_;
  const ClassTalentDef* def = class_talent_def(talent);
  // An unknown talent draws nothing and leaves the main button at its highest place.
  if (def == nullptr) return kButtonMinTop;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kSheet);
  const ClassTalentState& st = game->class_talent;
  const int lh = line_height();
  const int level = owned_level(talent);
  // A level picked with the buttons wins, then the owned level; a talent not owned is described at
  // level 1.
  const int view = viewing_level_ != 0 ? viewing_level_ : std::max(level, 1);
  const int tier = view <= 2 ? 0 : view <= 4 ? 1 : 2;
  const std::uint32_t colour = rgb_alpha(def->colour, 255);
  // Three large icons per talent, by tier: 48 to 50 for talent 1, up to 81 to 83 for talent 12.
  draw_sprite_tinted(sheet, 45 + 3 * talent + tier, x + 353, y + 65, 0xFFFFFFFF);
  draw_sprite_tinted(sheet, 151, x + 353, y + 65, rgb_alpha(def->colour, 210));
  put_text(x + 384, y + 46, def->name, colour, kFont, 16);
  put_text(x + 384, y + 68, talent_role_text(talent) + " · " + talent_class_name(def->class_id), kMuted);
  put_text_in(x + 546, y + 44, 60, 26, level > 0 ? roman_numeral(level) : "-", kGold, 5, kFont, 22);
  put_text_in(x + 536, y + 70, 70, 14, pick(level > 0 ? altar_text::kLevel : altar_text::kNotOwned), kMuted, 5,
              kFont, 9);
  // From here `top` runs down the column, and each optional line adds its own height, so later
  // items need no fixed position.
  int top = 94;
  fill(r, x + kColumnX, y + top, kColumnW, 1, kSeparator);
  top += 6;
  const int h = std::max(lh + 8, 24);
  panel(r, x + kColumnX, y + top, kColumnW, h);
  std::string status;
  std::uint32_t status_colour = kMuted;
  if (level == 0) {
    status = shown_class_ != st.class_id
                 ? std::string(pick(altar_text::kTalentOf)) + talent_class_name(def->class_id)
                 : std::string(pick(altar_text::kLearnStart));
  } else if (level >= 5) {
    status = pick(altar_text::kMasteryMax);
    status_colour = kGold;
  } else {
    // This branch holds levels 1 to 4 only, so the entry read is one of 2 to 5.
    const int cost = st.level_costs[static_cast<std::size_t>(level + 1)];
    // The fields are filled in this order: next level, cost, plural ending, points in hand. A cost
    // of 1 leaves the ending empty, a cost of 2 gives "s".
    status = fill_fields(pick(altar_text::kLevelCost), {roman_numeral(level + 1), std::to_string(cost),
                                                        cost < 2 ? "" : "s", std::to_string(st.unspent_points)});
    const int by = top + (h - 20) / 2;
    const bool can = st.unspent_points >= cost;
    const bool hovered = mx >= x + 536 && mx < x + 602 && my >= y + by && my < y + by + 20;
    draw_sprite_tinted(sheet, !can ? 143 : hovered ? 141 : 140, x + 536 + 33, y + by + 10, 0xFFFFFFFF);
    put_text_in(x + 536, y + by, 66, 20, pick(altar_text::kPlusLevel), can ? kButtonText : kDisabledText, 5, kFont,
                10);
    // Shown greyed but without a region while the points do not suffice.
    if (can) add_region(536, by, 66, 20, 5, talent);
  }
  // The width of 196 ends the status at 534, just before the level button at 536.
  put_text_in(x + 338, y + top, 196, h, status, status_colour, 4);
  top += h + 6;
  if (viewing_level_ != 0) {
    put_text(x + kColumnX, y + top, std::string(pick(altar_text::kViewing)) + " " + roman_numeral(viewing_level_),
             kViewMarker);
    top += lh + 2;
  }
  // Class 4 gets an extra line because its elements come from the staff item held in the state;
  // without one the line asks for a staff.
  if (def->class_id == 4) {
    const StaffElementDef* element = staff_element_of(st.staff_item);
    const std::string staff = element == nullptr ? std::string(pick(altar_text::kNeedsStaff))
                                                 : std::string(pick(altar_text::kYourStaff)) +
                                                       (is_spanish_ui() ? element->name_es : element->name_en);
    put_text(x + kColumnX, y + top, staff, 0xFFE8B860);
    top += lh + 2;
  }
  top = draw_ability_card(top, pick(altar_text::kPassive), def->passive.name_en,
                          expand_talent_description(st, talent, 0, view), "", colour);
  std::string footer;
  // The cooldown is found by its key, so its place among the parameters does not matter. An
  // ability without one gets a card with no footer.
  for (int p = 0; p < def->active.param_count; ++p) {
    if (std::string_view(def->active.params[p].key) == "cooldown_s") {
      footer = std::string(pick(altar_text::kCooldown)) + talent_value_text(st, talent, 1, p, view);
      break;
    }
  }
  top = draw_ability_card(top, pick(altar_text::kActive), def->active.name_en,
                          expand_talent_description(st, talent, 1, view), footer, colour);
  // Hidden while another level is being viewed, since the gains are counted from the owned level.
  if (viewing_level_ == 0 && level >= 1 && level <= 4) {
    top += put_wrapped(x + kColumnX, y + top, kColumnW, talent_level_gains(st, talent, level), 0xFF7FE08B) + 6;
  }
  for (int i = 1; i <= 5; ++i) {
    const int px = 333 + 56 * (i - 1);
    const bool hovered = mx >= x + px && mx < x + px + 50 && my >= y + top && my < y + top + 28;
    // With level 3 owned, buttons 1 and 2 use frame 136, button 3 uses 137, and 4 and 5 use 138
    // or, under the mouse, 139.
    const int frame = i == level ? 137 : i < level ? 136 : hovered ? 139 : 138;
    draw_sprite_tinted(sheet, frame, x + px + 25, y + top + 14, 0xFFFFFFFF);
    if (i == viewing_level_) fill(r, x + px + 20, y + top + 29, 10, 2, kViewMarker);
    put_text_in(x + px, y + top, 50, 28, roman_numeral(i), i > level ? 0xFF968C82 : kButtonText, 5, kFont, 12);
    // All five levels can be clicked whatever is owned, as this only changes the level being
    // described.
    add_region(px, top, 50, 28, 4, i);
  }
  top += 34;
  top += put_wrapped(x + kColumnX, y + top, kColumnW,
                     std::string(pick(altar_text::kMastery)) + talent_mastery_text(talent), kMuted) +
         8;
  // on_draw places the main button here, so each item drawn above has to be counted in `top`.
  return top;
}

void DialogBox_TalentAltar::send_trial(std::uint16_t command) {
  // The command carries the player's tile, so nothing is sent without a player.
  if (game == nullptr || game->player == nullptr) return;
  std::int16_t px = 0;
  std::int16_t py = 0;
  qm::hud::player_tile(game, px, py);
  std::array<std::uint8_t, qm::hud::kHudCommandSize> bytes{};
  make_common_command(bytes.data(), command, px, py, 0, 0);
  qm::hud::send_hud_command(game, bytes);
}

bool DialogBox_TalentAltar::on_click() {
  const HitRegion* hit = nullptr;
  // Searched backwards so that the region added last wins where two overlap, as with the plus
  // badge on a node.
  for (auto it = hit_regions_.rbegin(); it != hit_regions_.rend(); ++it) {
    if (is_mouse_in(it->x, it->y, it->w, it->h)) {
      hit = &*it;
      break;
    }
  }
  if (hit == nullptr) return false;
  // Copied so that the handling below does not depend on a pointer into hit_regions_.
  const HitRegion region = *hit;
  switch (region.kind) {
    case 0: close(); break;
    case 1:
      // Has to come first, because select_first_of_class picks from the class now shown.
      shown_class_ = region.value;
      select_first_of_class();
      break;
    case 2:
      selected_talent_ = region.value;
      viewing_level_ = 0;
      break;
    // The badge on the node and the button in the details do the same. The owned level is not
    // raised here; the drawing follows the state in game->class_talent.
    case 3:
    case 5:
      selected_talent_ = region.value;
      viewing_level_ = 0;
      send_talent_action(game, kTalentActionLevel, region.value);
      break;
    // A second click on the same level returns to the owned one, as 0 means no level is being
    // viewed.
    case 4: viewing_level_ = viewing_level_ == region.value ? 0 : region.value; break;
    case 6: {
      const int t = region.value;
      // Equip or learn is decided from the levels at the moment of the click, not from the label
      // that was drawn.
      const bool owned = game != nullptr && t >= 1 && t <= 12 && game->class_talent.levels[static_cast<std::size_t>(t)] != 0;
      send_talent_action(game, owned ? kTalentActionEquip : kTalentActionLearn, t);
      break;
    }
    case 7: {
      const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
      // Accepting goes out at once as 2732. Cancelling takes two clicks: the first only sets the
      // deadline, and a second before it passes sends 2733. A later click starts the wait again.
      if (region.value != 1 || (cancel_deadline_ != 0 && now < cancel_deadline_)) {
        send_trial(static_cast<std::uint16_t>(kCmdTrialAccept + region.value));
        // Back to 0, which means not armed, so the next cancel again needs two clicks.
        cancel_deadline_ = 0;
      } else {
        cancel_deadline_ = now + kCancelWindowMs;
      }
      break;
    }
    default: break;
  }
  // Any region that was hit plays the sound and consumes the click; a click outside them has
  // already returned false in silence.
  play_click();
  return true;
}
