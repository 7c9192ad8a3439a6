/*
 * Chooses one boss per frame for the health bar and animates its fill, damage trail and hit flash.
 * The static state holds two records: the candidate, rebuilt from the offers of each world pass,
 * and the shown boss, which lasts across frames. A frame must run in the order
 * reset_boss_bar_candidate, offers, draw_boss_bar, since the last one compares the finished
 * candidate with the shown boss. It also hands that boss to the cut-scene check and draws no bar
 * while a cut-scene runs.
 */
#include "client/windows/boss/boss_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr std::uint16_t kNoNpc = 0xFFFF;
constexpr int kNewBossMargin = 48;
constexpr int kTopRoom = 56;
constexpr int kBottomRoom = 70;
constexpr std::int64_t kForgetMs = 600;
constexpr std::int64_t kTrailHoldMs = 450;
constexpr float kMaxStep = 0.1f;
constexpr float kTrailDrainPerSecond = 0.35f;
constexpr float kFlashFadePerSecond = 6.0f;
constexpr int kBarWidth = 160;
constexpr int kBarHeight = 12;
constexpr int kNameFont = -3;
constexpr int kShadowEffect = 5;
constexpr int kTextSize = 10;
constexpr std::uint8_t kCentred = 5;
constexpr int kFaceFrames = 10;
constexpr int kFaceSize = 64;
constexpr std::uint16_t kBlackDemon = 100;
constexpr std::uint16_t kEternalDragon = 97;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kGoldLight{246, 220, 147, 255};
constexpr RgbaColor kGoldMid{184, 134, 46, 255};
constexpr RgbaColor kGoldDark{110, 77, 23, 255};
constexpr RgbaColor kFillBase{184, 26, 44, 255};
constexpr RgbaColor kFillDeep{76, 7, 18, 255};

BossBarState& bar() {
  static BossBarState s;
  return s;
}

// The initialiser runs the registration during static initialisation; nothing reads the constant
// itself.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { bar() = {}; });

// Clamping first keeps a value outside 0 to 1 from wrapping in the byte. 0.5 becomes 128.
std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

RgbaColor rgba(int r, int g, int b, float alpha) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
          static_cast<std::uint8_t>(b), alpha_byte(alpha)};
}

RgbaColor mix(RgbaColor a, RgbaColor b, float u, std::uint8_t alpha = 255) {
  return lerp_color(a, b, u, alpha);
}

void fill(IRenderer* r, int x, int y, int w, int h, RgbaColor c) { r->fill_rect(x, y, w, h, &c); }

void centred_text(int font, int x, int y, int w, int h, const std::string& line, RgbaColor c) {
  text::TextStyle style;
  style.color = c;
  style.effect = kShadowEffect;
  style.size = kTextSize;
  style.bold = 1;
  text::draw_text_in_rect(font, x, y, w, h, line.c_str(), &style, kCentred);
}

// Clears only the identity. Any later candidate then differs from it and goes through
// take_candidate, which overwrites the rest.
void forget_shown(BossBarState& s) {
  s.shown.entry.object_id = 0;
  s.shown.entry.index = -1;
  s.shown.entry.npc_id = kNoNpc;
}

std::uint16_t shown_type(const BossBarState& s) {
  const int index = s.shown.entry.index;
  return index >= 0 && index < static_cast<int>(kBossBarTypes)
             ? boss_bar_types[static_cast<std::size_t>(index)]
             : 0;
}

// The server's percentage, clamped: a value past 100 would overfill the bar
// and one "below" a hit would never reach the roar's range.
float hp_fraction(const CGame& game, std::uint16_t object_id) {
  // A boss without a reported percentage counts as full.
  const auto it = game.m_hp_percent_by_object.find(object_id);
  const int percent = it != game.m_hp_percent_by_object.end() ? it->second : 100;
  return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

// Fires on the step that crosses one half: 0.6 to 0.45 roars, 0.45 to 0.4 does not, and neither
// does a drop straight to 0. The flag is set even for types without a sound, and healing does not
// clear it.
void roar_at_half(BossBarShown& shown, std::uint16_t type, float before, float f) {
  if (shown.roar_played || before <= 0.5f || f <= 0.0f || f > 0.5f) return;
  shown.roar_played = true;
  const char* path = type == kBlackDemon      ? "music/roar_black_demon.wav"
                     : type == kEternalDragon ? "music/roar_eternal_dragon.wav"
                                              : nullptr;
  if (path != nullptr) AudioManager::instance().play_sound_file_checked(path);
}

// hp and trailing start equal, so a boss first seen wounded shows no damage segment and, if
// already at half or below, does not roar. The name and its font are worked out here once, not on
// every frame.
void take_candidate(CGame& game, BossBarState& s, float f, std::int64_t now) {
  BossBarShown& shown = s.shown;
  shown.entry = s.candidate;
  shown.hp = f;
  shown.trailing = f;
  shown.flash = 0.0f;
  shown.appear_ms = now;
  shown.hold_until_ms = 0;
  shown.roar_played = false;
  shown.name = to_upper_title(game.get_npc_name(static_cast<std::int16_t>(s.candidate.npc_id)).c_str());
  shown.name_font = font_for_text(kNameFont, shown.name.c_str());
}

void draw_fill_rows(IRenderer* r, int x0, int y0, int a, float t, std::int64_t now) {
  RgbaColor h = kFillBase;
  // Below a quarter of health the base colour pulses with up to 25 percent white.
  if (t > 0.0f && t < 0.25f) {
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now) / 160.0f);
    h = mix(h, kWhite, 0.25f * pulse);
  }
  const RgbaColor j = mix(h, kFillDeep, 0.5f);
  for (int i = 0; i < kBarHeight; ++i) {
    // u is the centre of the row, from 0.04 at the top to 0.96 at the bottom. The gradient changes
    // its slope at 0.55.
    const float u = (static_cast<float>(i) + 0.5f) / 12.0f;
    RgbaColor c = u < 0.55f ? mix(h, j, u / 0.55f) : mix(j, kFillDeep, (u - 0.55f) / 0.45f);
    // The gloss covers rows 0 to 6 and fades from about 17 percent white to almost none.
    if (static_cast<float>(i) < 6.6f) {
      c = mix(c, kWhite, (1.0f - (static_cast<float>(i) + 0.5f) / 6.6f) * 0.185f);
    }
    fill(r, x0, y0 + i, a, 1, c);
  }
}

void draw_bar(IRenderer* r, const BossBarShown& shown, std::int64_t now) {
  const float l = static_cast<float>(now - shown.appear_ms) / 1000.0f;
  // The fill waits 0.25 s after the bar appears and then grows for 0.9 s.
  const float q = std::clamp((l - 0.25f) / 0.9f, 0.0f, 1.0f);
  const float in = 1.0f - std::min(std::max(l, 0.0f) / 0.45f, 1.0f);
  // Eases out: halfway through the 0.45 s slide the bar already has 0.875 of its opacity and
  // travel.
  const float slide = 1.0f - in * in * in;
  const float t = q < 1.0f ? (1.0f - (1.0f - q) * (1.0f - q)) * shown.hp : shown.hp;
  // While the fill is still growing the trail equals it, so no damage segment flashes up during
  // the entrance.
  const float z = q < 1.0f ? t : shown.trailing;

  // Both guards last until the function returns and so cover every draw below.
  const UiOpacityScope opacity(slide);
  const RecolorScope no_recolour(false);

  const int c = qm::shared::render::get_screen_layout().logical_width / 2;
  const int d = static_cast<int>(std::lround((1.0f - slide) * -6.0f));
  // The bar runs from 59 left of the centre to 101 right of it, which leaves room for the face
  // that starts at x0 - 57.
  const int x0 = c - 59;
  const int y0 = d + 44;

  centred_text(shown.name_font, c - 150, d + 30, 300, 10, shown.name, rgba(244, 234, 214, 1.0f));
  for (int i = 0; i < 20; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / 20.0f;
    fill(r, x0 - 4, y0 - 4 + i, kBarWidth + 8, 1,
         mix(RgbaColor{18, 17, 22, 255}, RgbaColor{6, 6, 9, 255}, u, alpha_byte(0.21f)));
  }
  fill(r, x0, y0, kBarWidth, kBarHeight, rgba(6, 6, 10, 0.634f));
  // With t at 0.5 and z at 0.7 the fill is 80 pixels wide and the damage segment covers the next
  // 32.
  const int a = static_cast<int>(std::lround(t * kBarWidth));
  const int b = static_cast<int>(std::lround(z * kBarWidth));
  if (a < b) fill(r, x0 + a, y0, b - a, kBarHeight, rgba(255, 236, 190, 0.85f));
  if (a > 0) draw_fill_rows(r, x0, y0, a, t, now);
  if (a > 0 && a <= kBarWidth - 1) fill(r, x0 + a - 1, y0, 1, kBarHeight, rgba(255, 240, 210, 0.486f));
  if (shown.flash > 0.0f) fill(r, x0, y0, kBarWidth, kBarHeight, rgba(255, 255, 255, 0.35f * shown.flash));
  const RgbaColor outline = rgba(0, 0, 0, 0.85f);
  r->draw_rect(x0 - 1, y0 - 1, kBarWidth + 2, kBarHeight + 2, &outline, 1);
  fill(r, x0 - 2, y0 - 2, kBarWidth + 4, 1, kGoldLight);
  fill(r, x0 - 2, y0 + 13, kBarWidth + 4, 1, kGoldDark);
  // Fourteen rows join the gold line at y0 - 2 to the one at y0 + 13, blending from light to dark.
  for (int k = 1; k <= 14; ++k) {
    const float u = (static_cast<float>(k) + 0.5f) / 16.0f;
    const RgbaColor side =
        u < 0.5f ? mix(kGoldLight, kGoldMid, 2.0f * u) : mix(kGoldMid, kGoldDark, 2.0f * u - 1.0f);
    fill(r, x0 - 2, y0 - 2 + k, 1, 1, side);
    fill(r, x0 + 161, y0 - 2 + k, 1, 1, side);
  }
  // Rounding up shows 1% for a boss at 0.4%, not 0%. The small subtraction keeps a product such as
  // 45.00001 from becoming 46.
  const int percent = static_cast<int>(std::ceil(t * 100.0f - 0.0001f));
  const std::string label = std::to_string(percent) + "%";
  centred_text(font_for_text(kNameFont, label.c_str()), x0, y0, kBarWidth, kBarHeight, label,
               kWhite);
  std::int32_t w = 0;
  std::int32_t h = 0;
  // The faces lie side by side, so index 3 in an image 640 wide starts at 192. The width test
  // guarantees frames at least one pixel wide.
  if (r->get_image_size(kBossBarFacesImage, &w, &h) && w > 9 && shown.entry.index >= 0) {
    const int fw = w / kFaceFrames;
    r->draw_image(kBossBarFacesImage, static_cast<float>(x0 - 57), static_cast<float>(y0 - 26),
                  kFaceSize, kFaceSize, fw * shown.entry.index, 0, fw, h, &kWhite, false, false,
                  nullptr, 0.0f, 0.0f);
  }
  if (shown.flash > 0.0f) fill(r, x0 - 42, y0 - 11, 34, 34, rgba(255, 60, 40, 0.35f * shown.flash));
}

}  // namespace

const BossBarState& boss_bar_state() { return bar(); }

void reset_boss_bar() { bar() = {}; }

int boss_bar_type_index(int type) {
  for (std::size_t i = 0; i < kBossBarTypes; ++i) {
    if (boss_bar_types[i] == type) return static_cast<int>(i);
  }
  return -1;
}

bool is_boss_type(int type) { return boss_bar_type_index(type) >= 0; }

void reset_boss_bar_candidate() {
  BossBarEntry& c = bar().candidate;
  c.object_id = 0;
  c.index = -1;
  c.npc_id = kNoNpc;
  c.priority = 0;
}

void offer_boss_bar_candidate(std::uint16_t object_id, std::uint16_t type, std::uint16_t npc_id,
                              std::int32_t distance, std::int32_t screen_x,
                              std::int32_t screen_y) {
  const int index = boss_bar_type_index(type);
  if (index < 0 || object_id == 0) return;
  BossBarState& s = bar();
  const bool shown = object_id == s.shown.entry.object_id;
  // A new boss must stand 48 pixels inside the sides, at y 104 or lower and 70 above the bottom.
  // The shown one may go to the side and bottom edges and up to y 56, so a boss at the border does
  // not make the bar flicker.
  const int m = shown ? 0 : kNewBossMargin;
  const auto& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  if (screen_x < m || screen_x > w - m || screen_y - kTopRoom < m) return;
  if (screen_y > (shown ? h : h - kBottomRoom)) return;
  // -1 beats any real distance. On a tie the boss offered first stays.
  const std::int32_t priority = shown ? -1 : distance;
  if (s.candidate.object_id != 0 && priority >= s.candidate.priority) return;
  s.candidate = {object_id, index, npc_id, priority};
}

bool boss_bar_candidate(int& object_id, int& type) {
  const BossBarEntry& c = bar().candidate;
  if (c.object_id == 0 || c.index < 0) return false;
  object_id = c.object_id;
  type = boss_bar_types[static_cast<std::size_t>(c.index)];
  return true;
}

// With draw false the animation and the encounter check still advance; only the painting is left
// out.
void CGame::draw_boss_bar(bool draw) {
  BossBarState& s = bar();
  const std::int64_t now = qm::shared::get_time_ms();
  const float dt = s.last_update_ms == 0
                       ? 0.0f
                       : std::clamp(static_cast<float>(now - s.last_update_ms) / 1000.0f, 0.0f,
                                    kMaxStep);
  s.last_update_ms = now;

  // A gap of up to 600 ms keeps the shown boss, so one that returns within it does not replay the
  // entrance.
  if (s.candidate.object_id == 0) {
    if (now - s.last_candidate_ms > kForgetMs) forget_shown(s);
    return;
  }
  s.last_candidate_ms = now;
  const float f = hp_fraction(*this, s.candidate.object_id);
  BossBarShown& shown = s.shown;
  // The type is compared as well, so an object id reused by another boss starts over.
  if (s.candidate.object_id == shown.entry.object_id && s.candidate.index == shown.entry.index) {
    if (f < shown.hp) {
      shown.hold_until_ms = now + kTrailHoldMs;
      shown.flash = 1.0f;
      // Needs the old shown.hp and must therefore run before hp is overwritten below.
      roar_at_half(shown, shown_type(s), shown.hp, f);
    }
  } else {
    take_candidate(*this, s, f, now);
  }

  shown.hp = f;
  // The trail waits 450 ms after the last hit, then drains 0.35 per second: from 0.8 down to 0.45
  // takes one second.
  if (shown.hold_until_ms < now && f < shown.trailing) {
    shown.trailing = std::max(shown.trailing - kTrailDrainPerSecond * dt, f);
  }
  // Healing above the trail lifts it along, so it never lies left of the fill.
  shown.trailing = std::max(shown.trailing, f);
  shown.flash = std::max(shown.flash - kFlashFadePerSecond * dt, 0.0f);

  // This call can start a cut-scene, so it comes before the test for an active one; the bar then
  // disappears in the same frame.
  check_boss_encounter(static_cast<std::int16_t>(shown.entry.object_id),
                       static_cast<std::int16_t>(shown_type(s)),
                       static_cast<std::int16_t>(shown.entry.npc_id), f);
  if (boss_cinematic_active()) {
    // Moving the start time along makes the bar play its entrance once the cut-scene has ended.
    shown.appear_ms = now;
    return;
  }
  if (draw && renderer != nullptr) draw_bar(renderer, shown, now);
}
