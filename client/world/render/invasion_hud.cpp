// The invasion HUD's frame: tracking, the boss wave's boss bar hand-off, the
// appear animation, the layout choice, the collapsed bar, the wave banner,
// and the header click and face tooltips.
#include "client/world/render/invasion_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/event_strip.h"
#include "client/world/render/invasion_hud_parts.h"
#include "client/world/render/label_text.h"

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

namespace invasion_hud {
namespace {

// The position is the bar style, as invasion_layout looks it up: 0 the classic panel, 1 the cards,
// 2 the side list.
constexpr InvasionLayout kLayouts[] = {{58, 9}, {70, 9}, {60, 9}};
constexpr float kAppearMs = 450.0f;
constexpr float kAppearDrop = -8.0f;
constexpr int kHeaderHeight = 15;
constexpr int kHeaderFont = -3;
constexpr int kSideListX = 8;
constexpr int kSideListWidth = 150;
constexpr float kBannerGap = 18.0f;
constexpr Colour kPulseFrom{255, 140, 140, 255};
constexpr Colour kBannerLine{184, 134, 46, 255};
constexpr Colour kTooltipFirst{239, 228, 204, 255};
constexpr Colour kTooltipMore{168, 160, 144, 255};

// Installed once by the boss bar; kept across test resets like any hook.
InvasionBossBarQuery boss_bar_query = nullptr;

// What must outlive a frame but does not belong to the HUD state. The game pointer is borrowed;
// draw_invasion_hud sets it anew whenever it has a renderer.
struct Module {
  // Names found in the NPC list; types without one are asked again.
  std::unordered_map<int, std::string> names;
  // The game of the last drawn frame, for the tooltip.
  CGame* game = nullptr;
};

Module& module() {
  static Module m;
  return m;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { module() = Module{}; });

// Reads the boss's health from the object table while the boss bar shows
// this wave's boss; the HUD then draws that health itself.
void take_boss_from_boss_bar(const Frame& f) {
  const InvasionGroup* boss = boss_group(f.state);
  InvasionBossBarQuery query = boss_bar_query;
  if (boss == nullptr || query == nullptr) return;
  int object_id = 0;
  int npc_type = 0;
  // The bar may be showing some other monster, so its type must match this wave's boss before
  // anything is taken over.
  if (!query(object_id, npc_type) || npc_type != boss->npc_type) return;
  // Set before the health lookup: the boss counts as shown even if the table has no entry for it,
  // and boss_fraction then keeps its earlier value.
  f.state.boss_shown = true;
  // The table's key has 16 bits. Without this check an id of 65541 would be cut to 5 and read
  // another object's health.
  if (object_id < 0 || object_id > 0xFFFF) return;
  const auto& table = f.game.m_hp_percent_by_object;
  const auto it = table.find(static_cast<std::uint16_t>(object_id));
  if (it != table.end()) f.state.boss_fraction = static_cast<float>(it->second) / 100.0f;
}

// Falls back to the given text when there is no translation, so the result can be shown as it is.
std::string translated(const char* text) {
  const char* shown = qm::shared::text::translate_text(text);
  return shown != nullptr ? shown : text;
}

// Puts the numbers into a translated pattern's "%d" places; the pattern is
// never used as a format string.
std::string fill_numbers(const std::string& pattern, std::int32_t first, std::int32_t second) {
  std::string out;
  int used = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The first "%d" takes first, the second takes second: "%d of %d" with 3 and 10 gives "3 of
    // 10". A third one and any other percent sign are copied unchanged.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && used < 2) {
      out += std::to_string(used == 0 ? first : second);
      ++used;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

const InvasionLayout& invasion_layout(int style) {
  // A style outside 0 to 2 takes the classic layout, which matches the last branch in
  // draw_invasion_hud.
  return kLayouts[style >= 0 && style <= 2 ? style : 0];
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Changes the letters a to z alone. Bytes of other characters pass through untouched, which keeps
// multi-byte text whole.
std::string upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Here the pattern does act as a format string, so it must take exactly one int; translated
// patterns go through fill_numbers instead. Results longer than 95 characters are cut.
std::string format_int(const char* pattern, int value) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

Colour accent_light() { return theme_accent_light(kAccentFallback); }

// In the last 60 seconds the normal colour gives way to a light red that swings up to 60 percent
// of the way to white. One swing takes 2 * pi * 160, about 1005 ms.
Colour time_colour(std::uint64_t now, std::int32_t seconds_left, Colour normal) {
  if (seconds_left > 60) return normal;
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now) / 160.0f);
  return lerp_color(kPulseFrom, kWhite, pulse * 0.6f, 255);
}

// A scale that jumps to 1.18 at a kill and dies away, to about 1.07 after 120 ms. A kill_time of 0
// means no kill yet, and a kill time ahead of the clock counts as age 0.
float kill_pop(std::uint64_t now, std::uint64_t kill_time) {
  if (kill_time == 0) return 1.0f;
  const float age = now >= kill_time ? static_cast<float>(now - kill_time) : 0.0f;
  return 1.0f + 0.18f * std::exp(-age / 120.0f);
}

std::string wave_title(const Frame& f) {
  if (f.boss_mode) return upper(kBossWaveText);
  return upper(kWaveText) + " " + std::to_string(f.view.wave) + "/" +
         std::to_string(f.view.wave_count);
}

// The result points into s.groups, so it must not be kept once that list changes. Without a boss
// in the wave it is null.
const InvasionGroup* boss_group(const InvasionHudState& s) {
  for (const InvasionGroup& g : s.groups) {
    if (g.boss != 0) return &g;
  }
  return nullptr;
}

bool rank_line_known(const InvasionView& view) {
  return !view.leader_name.empty() || view.my_rank > 0;
}

// Takes the centre and side of a drawn face and stores its box: centre 100 with side 20 starts at
// 90. Faces must be added in drawing order, because the tooltip searches from the last one back.
void add_face_hit(InvasionHudState& s, float x, float y, float side, int npc_type,
                  std::int32_t left, std::int32_t total, std::uint8_t boss,
                  std::uint8_t last_wave_boss) {
  InvasionFaceHit hit;
  hit.rect = {nearest(x - side / 2.0f), nearest(y - side / 2.0f), nearest(side), nearest(side)};
  hit.npc_type = npc_type;
  hit.left = left;
  hit.total = total;
  hit.boss = boss;
  hit.last_wave_boss = last_wave_boss;
  s.face_hits.push_back(hit);
}

// Three centred rows of 5, 3 and 1 pixels form a small arrow pointing down.
void draw_chevron(IRenderer* renderer, int x, int y) {
  const Colour c = accent_light();
  hud_draw::fill(renderer, x, y, 5, 1, c);
  hud_draw::fill(renderer, x + 1, y + 1, 3, 1, c);
  hud_draw::fill(renderer, x + 2, y + 2, 1, 1, c);
}

// Draws the frame and title and makes the top strip the click area for invasion_hud_mouse. It does
// not set panel_rect, which that function checks first.
void draw_invasion_frame(const Frame& f, int x, int y, int w) {
  draw_faded_frame(f.renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(kHeaderHeight),
                   static_cast<float>(invasion_layout(f.style).frame_percent));
  draw_anchored_text(0, wave_title(f), static_cast<float>(x) + static_cast<float>(w) / 2.0f,
                     static_cast<float>(y) + kHeaderHeight / 2.0f, 12, kTextDim, kAnchorCentre,
                     false);
  draw_chevron(f.renderer, x + w - 11, y + 5);
  f.state.header_rect = {x, y, w, kHeaderHeight};
}

// Draws the collapsed bar as one line of text and returns the y just below it. With left_aligned x
// is the left edge, otherwise the centre.
int draw_invasion_header(const Frame& f, int x, int y, bool left_aligned) {
  const InvasionLayout& layout = invasion_layout(f.style);
  const std::string gap = "   ";
  const std::string dot = gap + kDot + gap;
  std::string text = upper(kInvasionText) + gap;
  text += f.boss_mode ? upper(kBossWaveText)
                      : std::to_string(f.view.wave) + "/" + std::to_string(f.view.wave_count);
  text += dot + format_int(kMonstersLeftText, f.view.monsters_left);
  // Negative seconds mean that there is no countdown, so that part of the line is left out.
  if (f.view.seconds_left >= 0) text += dot + format_mmss(f.view.seconds_left);

  // The font is chosen from the finished text and then used for both measuring and drawing, so the
  // bar's width fits what is shown.
  const int font = font_for_text(kHeaderFont, text.c_str());
  const int size = layout.font_size + 2;
  // The extra 40 pixels leave room on both sides of the centred text, with the arrow inside the
  // right part.
  const int width = hud_draw::text_width(text, size, font) + 40;
  const int left = left_aligned ? x : nearest(static_cast<float>(x) - width / 2.0f);
  {
    // The block ends this opacity before the frame is drawn. The frame gets the percentage as an
    // argument, so it would otherwise be faded twice.
    const UiOpacityScope body(static_cast<float>(layout.frame_percent) / 100.0f);
    draw_window_body(f.renderer, static_cast<float>(left), static_cast<float>(y),
                     static_cast<float>(width), kHeaderHeight, true);
  }
  draw_faded_frame(f.renderer, static_cast<float>(left), static_cast<float>(y),
                   static_cast<float>(width), kHeaderHeight,
                   static_cast<float>(layout.frame_percent));
  draw_anchored_text(font, text, static_cast<float>(left) + width / 2.0f,
                     static_cast<float>(y) + kHeaderHeight / 2.0f, size, kTextDim, kAnchorCentre,
                     false);
  draw_chevron(f.renderer, left + width - 11, y + 5);
  f.state.panel_rect = {left, y, width, kHeaderHeight};
  // The whole collapsed bar is the click area, so a press anywhere on it opens the HUD again.
  f.state.header_rect = f.state.panel_rect;
  return y + kHeaderHeight;
}

// Shows the wave name for 1.8 seconds after a wave change: it fades in over 0.25 seconds, holds,
// and fades out from 1.3 on. At 1.55 seconds the opacity is 1 - 2 * 0.25 = 0.5.
void draw_wave_banner(const Frame& f, float x, float y) {
  const std::uint64_t now = f.now;
  if (now < f.state.wave_change_time) return;
  const float t = static_cast<float>(now - f.state.wave_change_time) / 1000.0f;
  if (t > 1.8f) return;
  float fade = 1.0f;
  if (t < 0.25f) {
    fade = 4.0f * t;
  } else if (t > 1.3f) {
    fade = 1.0f - 2.0f * (t - 1.3f);
  }
  const UiOpacityScope banner(std::clamp(fade, 0.0f, 1.0f));
  const int left = nearest(x - 120.0f);
  const int top = nearest(y - 11.0f);
  for (int i = 0; i < 24; ++i) {
    // 24 strips of 10 pixels make a band that is dark in the middle and thins out to the ends. The
    // outermost strip has alpha 7, the two middle ones 171.
    const float edge = std::fabs(2.0f * (static_cast<float>(i) + 0.5f) / 24.0f - 1.0f);
    const Colour strip{0, 0, 0, static_cast<std::uint8_t>(nearest((1.0f - edge) * 0.7f * 255.0f))};
    hud_draw::fill(f.renderer, left + i * 10, top, 10, 22, strip);
  }
  const std::string text =
      f.boss_mode ? upper(kBossArrivesText) : upper(kWaveText) + " " + std::to_string(f.view.wave);
  draw_anchored_text(0, text, x, y, 17, kTextLight, kAnchorCentre, false);
  hud_draw::fill(f.renderer, nearest(x - 70.0f), nearest(y + 9.0f), 140, 1, kBannerLine);
}

}  // namespace invasion_hud

using namespace invasion_hud;

int draw_invasion_hud(CGame& game, const InvasionView& view, int y) {
  InvasionHudState& s = invasion_hud_state();
  // The results of the last frame are cleared before the first return, so without a renderer no
  // old face or panel keeps catching the mouse.
  s.face_hits.clear();
  s.panel_rect = {};
  s.header_rect = {};
  s.boss_shown = false;
  IRenderer* renderer = label_text::renderer_of(&game);
  if (renderer == nullptr) return 0;
  module().game = &game;

  const std::uint64_t now = invasion_hud_clock_ms();
  // Tracking runs before the wave change time and the collapsed flag are read below, so this frame
  // already works with the updated state.
  update_invasion_tracking(view, now);
  const int style = ConfigManager::get().display.invasionBarStyle;
  const Frame f{game,
                renderer,
                view,
                s,
                now,
                style,
                view.wave_count >= 1 && view.wave >= view.wave_count,
                qm::shared::render::get_screen_layout().logical_width};
  // The last wave is the boss wave. A wave_count of 0 never counts as one, so the HUD does not
  // start in boss mode before the number of waves is known.
  if (f.boss_mode) take_boss_from_boss_bar(f);

  const float age = now >= s.wave_change_time ? static_cast<float>(now - s.wave_change_time) : 0.0f;
  const float e = std::min(age / kAppearMs, 1.0f);
  // Starts fast and slows down: after 225 ms e is 0.5 and ease 1 - 0.125 = 0.875. The panel is
  // then 87.5 percent opaque and shifted by nearest(0.125 * -8) = -1 pixel.
  const float ease = 1.0f - (1.0f - e) * (1.0f - e) * (1.0f - e);
  const int shift = nearest((1.0f - ease) * kAppearDrop);
  const int centre_x = f.screen_width / 2;

  int bottom = 0;
  {
    // The block limits the fade-in to the panel. The banner below brings its own fade and would
    // otherwise be dimmed twice.
    const UiOpacityScope appear(ease);
    // The side list has its fixed place at the left and ignores y, so bottom stays 0 for this
    // style. The other two return the y where they end.
    if (style == 2) {
      if (s.collapsed) {
        draw_invasion_header(f, kSideListX, 200, true);
      } else {
        draw_side_list(f);
      }
    } else if (style == 1) {
      bottom = s.collapsed ? draw_invasion_header(f, centre_x, y + shift, false)
                           : draw_cards(f, y + shift);
    } else {
      bottom = s.collapsed ? draw_invasion_header(f, centre_x, y + shift + 2, false)
                           : draw_classic_panel(f, y + shift + 2);
    }
  }
  const float banner_x =
      style == 2 ? kSideListX + kSideListWidth / 2.0f : static_cast<float>(centre_x);
  // The banner hangs 18 pixels below panel_rect, so it has to come after the layout that fills
  // that box.
  draw_wave_banner(f, banner_x,
                   static_cast<float>(s.panel_rect.y + s.panel_rect.height) + kBannerGap);
  return bottom;
}

// Returns true whenever the mouse is over the panel, pressed or not, so the caller can tell that
// the HUD has it. The boxes are those of the last drawn frame; before that the panel is empty and
// nothing is taken.
bool invasion_hud_mouse() {
  InvasionHudState& s = invasion_hud_state();
  if (s.panel_rect.empty()) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (!s.panel_rect.contains(mx, my)) return false;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // A press toggles the collapsed state in the header alone; elsewhere on the panel it changes
  // nothing.
  if (input != nullptr && input->was_mouse_pressed(0) && s.header_rect.contains(mx, my)) {
    s.collapsed = !s.collapsed;
  }
  return true;
}

// Works from the faces recorded by the last draw_invasion_hud call, so it belongs after that call
// in a frame.
void draw_invasion_tooltip() {
  const InvasionHudState& s = invasion_hud_state();
  CGame* game = module().game;
  if (s.face_hits.empty() || game == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Searching backwards finds the face drawn last, which is the one on top where two overlap.
  const auto hit = std::find_if(s.face_hits.rbegin(), s.face_hits.rend(),
                                [&](const InvasionFaceHit& h) { return h.rect.contains(mx, my); });
  if (hit == s.face_hits.rend()) return;

  const std::string title = translated(monster_name_for_type(*game, hit->npc_type).c_str());
  std::vector<std::string> lines;
  // The boss of the last wave is asked about first, because such a face may carry the boss flag as
  // well and would then get the general text.
  if (hit->last_wave_boss != 0) {
    lines.push_back(translated(kLastWaveBossText));
  } else if (hit->boss != 0) {
    lines.push_back(translated(kKillBossText));
  } else {
    lines.push_back(hit->left <= 0
                        ? translated(kGroupGoneText)
                        : fill_numbers(translated(kGroupLeftText), hit->left, hit->total));
    lines.push_back(translated(kMinimapText));
  }
  // The title is measured at size 12 and the lines at 10, the same sizes they are drawn with
  // below.
  int widest = hud_draw::text_width(title, 12);
  for (const std::string& line : lines) widest = std::max(widest, hud_draw::text_width(line, 10));

  const int screen_width = qm::shared::render::get_screen_layout().logical_width;
  const int width = widest + 14;
  // Two lines give 3 * 10 + 16 = 46 pixels.
  const int height = static_cast<int>(lines.size() + 1) * 10 + 16;
  const int centre = hit->rect.x + hit->rect.width / 2;
  // Centred under the face but kept on the screen: at 800 wide with a widest text of 100, left is
  // at most 681 and the box ends at 795. The outer max wins on a narrow screen, so the start of
  // the text stays visible.
  const int left = std::max(4, std::min(centre - width / 2, screen_width - widest - 19));
  const int top = hit->rect.y + hit->rect.height + 6;
  IRenderer* renderer = label_text::renderer_of(game);
  {
    const UiOpacityScope body(0.95f);
    draw_window_body(renderer, static_cast<float>(left), static_cast<float>(top),
                     static_cast<float>(width), static_cast<float>(height), true);
  }
  const bool boss = hit->boss != 0 || hit->last_wave_boss != 0;
  draw_anchored_text(0, title, static_cast<float>(left + 7), static_cast<float>(top + 10), 12,
                     boss ? kBossName : kTextLight, kAnchorLeft, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    draw_anchored_text(0, lines[i], static_cast<float>(left + 7),
                       static_cast<float>(top + 24 + 10 * static_cast<int>(i)), 10,
                       i == 0 ? kTooltipFirst : kTooltipMore, kAnchorLeft, false);
  }
}

// Several NPCs can share a sprite type; the shortest name is taken, and the earlier one on a tie.
// A found name is cached, while an unknown type returns an empty string and is looked up again
// next time, as the list may fill later.
std::string monster_name_for_type(const CGame& game, int npc_type) {
  auto& names = module().names;
  const auto cached = names.find(npc_type);
  if (cached != names.end()) return cached->second;
  const std::string* best = nullptr;
  for (const NpcType& npc : game.npc_types) {
    if (npc.present == 0 || npc.sprite_type != npc_type || npc.name.empty()) continue;
    if (best == nullptr || npc.name.size() < best->size()) best = &npc.name;
  }
  if (best == nullptr) return {};
  return names.emplace(npc_type, *best).first->second;
}

std::string format_invasion_count(const InvasionGroup& group, float boss_fraction, bool both) {
  if (group.boss != 0) {
    // Rounding up keeps a boss with a sliver of health at 1%: 0.004 gives 0.4 and shows 1%. The
    // small subtraction stops float noise just above a whole number from adding a percent, and 0
    // still shows 0%.
    return std::to_string(static_cast<int>(std::ceil(boss_fraction * 100.0f - 0.0001f))) + "%";
  }
  // With both set the text is like "3/10", otherwise just the number left.
  if (both) return std::to_string(group.left) + "/" + std::to_string(group.total);
  return std::to_string(group.left);
}

// Passing null switches the hand-off from the boss bar off, since take_boss_from_boss_bar then
// returns at once.
void set_invasion_boss_bar_query(InvasionBossBarQuery query) { boss_bar_query = query; }
