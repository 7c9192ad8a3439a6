// The boss cut-scene's picture: the captured world redrawn zoomed, the dark
// veil and vignette, cut flashes, the two figures facing each other, the
// letterbox bars, the dialogue box with its typed lines and the skip hint.
// A temple cut-scene's pre-roll has a simpler picture with a banner in the
// bottom bar. Reads the cut-scene record only; writes nothing but pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"
#include "client/windows/commerce/character_preview.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;
namespace render = qm::shared::render;
namespace text = qm::shared::text;

constexpr const char* kVignettePath = "sprites/interface/boss_cine_vignette.png";
constexpr int kVignetteSourceW = 200;
constexpr int kVignetteSourceH = 150;
constexpr int kPortraitSource = 384;
constexpr const char* kSkipText = "ESC to skip";

constexpr RgbaColor kDark{4, 5, 10, 255};
constexpr RgbaColor kBlack{0, 0, 0, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kGold{179, 154, 100, 255};
constexpr RgbaColor kSkipColour{216, 211, 196, 255};
constexpr RgbaColor kSubtitleColour{239, 233, 218, 255};
constexpr RgbaColor kReplyHeader{66, 112, 170, 255};

constexpr int kShadowEffect = 5;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kRightCentred = 6;
// Height on a 600-pixel-high screen; both phases scale it by sy. The dialogue box ends at 428 +
// 107 = 535 there, just above the bottom bar, which starts at 542.
constexpr int kBarHeight = 58;
constexpr int kLineHeight = 21;
// Has to agree with the characters / 26 behind the record's typing seconds, or the phases would
// end before or after the text has finished typing.
constexpr float kTypedPerSecond = 26.0f;
constexpr float kHeaderHeight = 28.0f;
constexpr float kReplyGrey = 0.65f;
constexpr float kFigureDimmed = 0.65f;

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 128. Alphas below about 0.002 round to 0, which
// callers take as "draw nothing".
std::uint8_t alpha_byte(float a) {
  if (!(a > 0.0f)) return 0;  // also NaN
  return static_cast<std::uint8_t>(std::lround(std::min(a, 1.0f) * 255.0f));
}

RgbaColor with_alpha(RgbaColor c, float a) {
  c.a = alpha_byte(a);
  return c;
}

// Fast start and soft landing for x in 0..1: halfway through, the result is already 0.875.
float cube_out(float x) {
  const float r = 1.0f - x;
  return 1.0f - r * r * r;
}

// The renderer multiplies fills, images and texts by the interface opacity
// itself; a fully transparent call is left out.
void fill_screen(IRenderer* r, int w, int h, RgbaColor colour, float alpha) {
  const RgbaColor c = with_alpha(colour, alpha);
  if (c.a == 0) return;
  r->fill_rect(0, 0, w, h, &c);
}

void draw_vignette(IRenderer* r, int w, int h, float alpha) {
  const RgbaColor c = with_alpha(kWhite, alpha);
  if (c.a == 0) return;
  r->draw_image(kVignettePath, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 0, 0,
                kVignetteSourceW, kVignetteSourceH, &c, false, false, nullptr, 0.0f, 0.0f);
}

void draw_bars(IRenderer* r, int w, int h, int b) {
  if (b <= 0) return;
  r->fill_rect(0, 0, w, b, &kBlack);
  r->fill_rect(0, h - b, w, b, &kBlack);
}

void draw_text_box(int font, int x, int y, int w, int h, const std::string& line, RgbaColor colour,
                   float alpha, int size, std::uint8_t flags) {
  const RgbaColor c = with_alpha(colour, alpha);
  if (c.a == 0 || line.empty()) return;
  text::TextStyle style;
  // TrueType faces fade through the colour's alpha, bitmap ones through the opacity.
  style.color = c;
  style.opacity = std::clamp(alpha, 0.0f, 1.0f);
  style.effect = kShadowEffect;
  style.size = size;
  text::draw_text_in_rect(font, x, y, w, h, line.c_str(), &style, flags);
}

// Sits at a fixed pixel distance from the bottom right corner, 10 from the right and 4 from the
// bottom, and is not scaled with the screen.
void draw_skip_hint(int w, int h, float alpha) {
  draw_text_box(0, w - 170, h - 18, 160, 14, kSkipText, kSkipColour, alpha, 10, kRightCentred);
}

// Keeps the zoomed picture over the whole screen: the focus stays at least
// half a zoomed screen away from every edge.
float clamp_focus(float v, float extent, float zoom) {
  // At zoom 1.6 on an 800-pixel width, half is 250 and the focus may move from 250 to 550. At zoom
  // 1 only the centre, 400, is left.
  const float half = extent / (2.0f * zoom);
  const float lo = half;
  const float hi = extent - half;
  // Below zoom 1 the range is empty, and std::clamp must not be called with lo above hi. The
  // negated comparison also sends a NaN zoom to the centre.
  if (!std::isfinite(v) || !(lo <= hi)) return extent * 0.5f;
  return std::clamp(v, lo, hi);
}

void draw_zoomed_scene(IRenderer* r, float zoom, float x, float y, float alpha) {
  // The scene redraw is the one call the renderer does not fade by itself.
  const float a = alpha * std::clamp(render::ui_opacity, 0.0f, 1.0f);
  if (!(a > 0.0f) || !std::isfinite(zoom) || !(zoom > 0.0f)) return;
  r->draw_scene_zoomed(zoom, x, y, std::min(a, 1.0f));
}

// Restores the interface opacity on every way out.
class OpacityScope {
 public:
  explicit OpacityScope(float factor) : saved_(render::ui_opacity) {
    // Multiplies the current opacity instead of replacing it, so an interface that is already half
    // faded stays in proportion and scopes can nest.
    render::ui_opacity = saved_ * std::clamp(factor, 0.0f, 1.0f);
  }
  ~OpacityScope() { render::ui_opacity = saved_; }
  OpacityScope(const OpacityScope&) = delete;
  OpacityScope& operator=(const OpacityScope&) = delete;

 private:
  float saved_;
};

// Screen size, its scale against the 800x600 layout that the drawing positions are written for,
// and the point the camera rests on. The defaults equal what screen_now computes for 800x600.
struct Screen {
  int w = 800;
  int h = 600;
  float sx = 1.0f;
  float sy = 1.0f;
  float px = 400.0f;
  float py = 304.0f;
};

Screen screen_now() {
  const render::ScreenLayout& layout = render::get_screen_layout();
  Screen s;
  s.w = std::max(layout.logical_width, 1);
  s.h = std::max(layout.logical_height, 1);
  s.sx = static_cast<float>(s.w) / 800.0f;
  s.sy = static_cast<float>(s.h) / 600.0f;
  // The integer division must come first: the point moves in whole steps of 32 pixels. A width of
  // 1024 gives 16 * 32 + 16 = 528, and a height of 768 gives 11 * 32 + 48 = 400.
  s.px = static_cast<float>((s.w / 64) * 32 + 16);
  s.py = static_cast<float>(((s.h - 53) / 64) * 32 + 48);
  return s;
}

// m counts seconds from the start of the cut-scene; o is the same clock shifted by the pre-roll,
// so it is negative here and reaches 0 when draw_main takes over.
void draw_preroll(IRenderer* r, const BossCinematicState& st, const Screen& sc, float m, float o) {
  const float i = ease_in_out_cubic(linear_step(m, 0.0f, 0.7f));
  const float u = ease_in_out_cubic(linear_step(o, -0.9f, 0.0f));
  // The zoom first eases from 1 to preroll_zoom, then over the last 0.9 seconds to 1.6. That is
  // the zoom draw_main starts with after a pre-roll, so the handover does not jump.
  const float v = 1.0f + (st.preroll_zoom - 1.0f) * i;
  const float z = (1.6f - v) * u + v;
  const float focus_height = st.row != nullptr ? static_cast<float>(st.row->focus_height) : 0.0f;
  const float fx = clamp_focus(sc.px, static_cast<float>(sc.w), z);
  // Ends at py + 8 - focus_height, the same height draw_main uses when the focus weight is 1.
  const float fy = clamp_focus(sc.py + (8.0f - focus_height) * u, static_cast<float>(sc.h), z);
  draw_zoomed_scene(r, z, fx, fy, linear_step(m, 0.0f, 0.2f));
  fill_screen(r, sc.w, sc.h, kDark, 0.15f * i);
  draw_vignette(r, sc.w, sc.h, 0.55f * i);
  const int b = static_cast<int>(std::lround(kBarHeight * sc.sy * i));
  draw_bars(r, sc.w, sc.h, b);
  if (b > 0) {
    // The banner fades in over 0.4 seconds near the end: with a 5 second pre-roll, from 3.3 to 3.7
    // seconds. It is laid out inside the bottom bar, hence the check on b.
    const float a = linear_step(m, st.preroll - 1.7f, st.preroll - 1.3f);
    if (a > 0.0f) {
      draw_text_box(st.banner_font, 0, sc.h - b, sc.w, b, st.banner, kGold, a, 15, kCentred);
    }
  }
  if (i > 0.3f) draw_skip_hint(sc.w, sc.h, 0.7f * i);
}

void draw_figures(CGame& game, IRenderer* r, const BossCinematicState& st, const Screen& sc, float o,
                  float j, bool reply, float shake_x, float shake_y) {
  const float y = cube_out(linear_step(o, 0.45f, 1.0f));
  if (!(y > 0.0f) || !(j < 1.0f)) return;
  // Sideways distance from the resting place, subtracted for the player and added for the
  // portrait, so the two enter from opposite sides and leave the same way. With sx at 1 it starts
  // at 280, reaches 0 once y is 1, and grows to 320 as j closes the scene.
  const float s = (1.0f - y) * 280.0f * sc.sx + 320.0f * sc.sx * j;

  const CPlayer* player = game.player;
  // Other appearance types get no figure, and the range keeps the narrowing cast below lossless.
  // The boss portrait is still drawn without a player.
  if (player != nullptr && player->appearance_type >= 1 && player->appearance_type <= 6) {
    const float k = 2.4832451f * sc.sy;
    const int fx = static_cast<int>(std::lround(90.3f * sc.sx + 97.0f * k - s + shake_x));
    const int fy = static_cast<int>(std::lround(724.1f * sc.sy + 26.0f * k + shake_y));
    // The listener is dimmed. The preview call is given no fade, so it goes through the interface
    // opacity; the scope ends with this block and leaves the portrait untouched.
    const OpacityScope faded(reply ? 1.0f : kFigureDimmed);
    draw_character_preview(game, fx, fy, static_cast<std::uint8_t>(player->appearance_type),
                           CharacterLook::read(std::span<const std::uint8_t>(player->drawing)), k, 1,
                           1.0f);
  }

  if (st.row == nullptr || st.row->portrait_path == nullptr || st.row->portrait_path[0] == '\0') return;
  const float n = static_cast<float>(st.row->portrait_size) * sc.sy;
  if (!(n > 0.0f)) return;
  // While the player replies, the portrait is darkened through its tint (0.65 gives 166) and stays
  // opaque, unlike the player's figure.
  const std::uint8_t grey = alpha_byte(reply ? kReplyGrey : 1.0f);
  const RgbaColor c{grey, grey, grey, alpha_byte((1.0f - j) * y)};
  if (c.a == 0) return;
  // portrait_x and portrait_y name the picture's centre, so half the size is taken off. The size
  // follows sy on both axes to keep the picture square.
  r->draw_image(st.row->portrait_path,
                static_cast<float>(st.row->portrait_x) * sc.sx - n / 2.0f + s + shake_x,
                static_cast<float>(st.row->portrait_y) * sc.sy - n / 2.0f + shake_y, n, n, 0, 0,
                kPortraitSource, kPortraitSource, &c, false, false, nullptr, 0.0f, 0.0f);
}

void draw_dialogue(IRenderer* r, const BossCinematicState& st, const Screen& sc, float o, float j,
                   bool reply) {
  const float p = cube_out(linear_step(o, 0.6f, 0.95f));
  const float a = (1.0f - j) * p;
  if (!(a > 0.0f)) return;
  const int x = static_cast<int>(std::lround(146.0f * sc.sx));
  // The box rises its last 12 pixels while it fades in.
  const int y = static_cast<int>(std::lround(428.0f * sc.sy + 12.0f * (1.0f - p)));
  const int w = static_cast<int>(std::lround(464.0f * sc.sx));
  const int h = static_cast<int>(std::lround(107.0f * sc.sy));
  {
    // The window calls take no alpha, so they fade through the interface opacity. The scope must
    // close before the texts: they apply a themselves and would otherwise be faded twice.
    const OpacityScope faded(a);
    RgbaColor accent = kReplyHeader;
    const std::string* header = &st.player_name;
    if (!reply) {
      header = &st.speaker_name;
      accent = st.row != nullptr ? RgbaColor{st.row->accent_r, st.row->accent_g, st.row->accent_b, 255}
                                 : kGold;
    }
    draw_window_body(r, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                     static_cast<float>(h), true);
    draw_window_header(r, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       header->c_str(), false, kHeaderHeight, false, &accent);
  }
  if (!reply) draw_text_box(st.title_font, x + 16, y + 38, w - 32, 14, st.title, kGold, a, 11, kCentred);

  const std::vector<std::string>* lines = nullptr;
  float seconds = 0.0f;
  if (o < st.reply_start) {
    lines = &st.first_lines;
    // Negative until first_start, which draw_typed_lines treats as no characters. The box can
    // therefore open before typing begins; 1.5 seconds in, 39 characters are due.
    seconds = o - st.first_start;
  } else if (o < st.reply_end) {
    lines = &st.reply_lines;
    seconds = o - st.reply_start;
  } else if (o >= st.second_start) {
    // There is no upper limit: after second_end the full line stays in the box while j fades it
    // out.
    lines = &st.second_lines;
    seconds = o - st.second_start;
  }
  // Between the reply and the second line (the roar) the box stays empty.
  if (lines != nullptr) {
    draw_typed_lines(*lines, kTypedPerSecond * seconds, x + 16, y + 53, w - 32, a, st.subtitle_font);
  }
}

void draw_main(CGame& game, IRenderer* r, const BossCinematicState& st, const Screen& sc, float o) {
  const bool preroll = st.preroll > 0.0f;
  const float t1 = st.first_end;
  const float t2 = st.reply_end;
  const float t4 = st.second_end;
  const float t5 = st.end;
  // After a pre-roll the picture is already zoomed and framed, so the entrance counts as finished
  // from the first frame.
  const float e = preroll ? 1.0f : ease_in_out_cubic(linear_step(o, 0.0f, 0.7f));
  const float j = ease_in_out_cubic(linear_step(o, t4, t5));
  const float presence = (1.0f - j) * e;
  const bool reply = o >= t1 && o < t2;

  float z = 0.0f;
  // Each phase has its own slow push-in: 1.6 to 1.68 before T1, 2.1 to 2.205 during the reply,
  // 1.92 to about 2.035 until T4, then back to 1. The jumps at T1 and T2 are deliberate cuts,
  // covered by the flashes below.
  if (o < t1) {
    z = (1.0f + 0.05f * linear_step(o, 0.7f, t1)) * (1.0f + 0.6f * e);
  } else if (o < t2) {
    z = 2.1f * (1.0f + 0.05f * linear_step(o, t1, t2));
  } else if (o < t4) {
    z = 1.92f * (1.0f + 0.06f * linear_step(o, t2, t4));
  } else {
    z = 2.032f - 1.032f * j;
  }

  // The roar shakes the picture and both figures for a short while.
  float shake_x = 0.0f;
  float shake_y = 0.0f;
  const float q = linear_step(o, t2, t2 + 0.7f);
  if (q > 0.0f && q < 1.0f) {
    // Starts at 5 pixels and dies off with the square of the time left: halfway through the 0.7
    // seconds it is 1.25.
    const float amplitude = 5.0f * (1.0f - q) * (1.0f - q);
    shake_x = std::sin(61.0f * o) * amplitude;
    shake_y = std::cos(47.0f * o) * amplitude;
  }

  const float focus_height = st.row != nullptr ? static_cast<float>(st.row->focus_height) : 0.0f;
  const float wgt = boss_cinematic_focus_weight(o);
  // The focus is in unzoomed pixels, so the shake is divided by the zoom to move the picture by
  // the same screen distance at any zoom.
  const float fx = clamp_focus(sc.px + shake_x / z, static_cast<float>(sc.w), z);
  const float fy = clamp_focus((sc.py - 10.0f) + (18.0f - focus_height) * wgt + shake_y / z,
                               static_cast<float>(sc.h), z);
  const float fade_in = preroll ? 1.0f : linear_step(o, 0.0f, 0.2f);
  // The redraw fades out over the last 0.2 seconds, while the zoom is settling back to 1, so
  // removing it leaves no visible jump.
  draw_zoomed_scene(r, z, fx, fy, fade_in * (1.0f - linear_step(o, t5 - 0.2f, t5)));

  if (presence > 0.0f) {
    // After a pre-roll the veil starts at the 0.15 it already had and deepens to 0.48; otherwise
    // presence alone brings it in.
    const float f = preroll ? 0.15f + 0.33f * ease_in_out_cubic(linear_step(o, 0.0f, 0.7f)) : 0.48f;
    fill_screen(r, sc.w, sc.h, kDark, f * presence);
    draw_vignette(r, sc.w, sc.h, 0.55f * presence);
  }

  float flash = 0.0f;
  // The time checks are needed: before a cut its step is still 0, and the flash would cover the
  // screen at full strength.
  if (o >= t2) flash = std::max(flash, 1.0f - linear_step(o, t2, t2 + 0.14f));
  if (o >= t1) flash = std::max(flash, 1.0f - linear_step(o, t1, t1 + 0.14f));
  if (flash > 0.0f) fill_screen(r, sc.w, sc.h, kDark, flash);

  // The order matters: figures go over the veil and flash so they keep their brightness, the bars
  // cover whatever of them reaches the screen's edges, and the dialogue lies on top.
  draw_figures(game, r, st, sc, o, j, reply, shake_x, shake_y);
  draw_bars(r, sc.w, sc.h, static_cast<int>(std::lround(kBarHeight * sc.sy * presence)));
  draw_dialogue(r, st, sc, o, j, reply);
  if (presence > 0.3f) draw_skip_hint(sc.w, sc.h, 0.7f * presence);
}

// Characters of a UTF-8 text: continuation bytes do not count.
std::size_t utf8_count(const std::string& s) {
  std::size_t n = 0;
  for (const char ch : s) {
    if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

// The bytes of the first `count` characters, with the last one whole.
std::string utf8_prefix(const std::string& s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) {
      // Cuts only where the next character begins, so a multi-byte character is never split: one
      // character of "éa" returns both bytes of the "é".
      if (seen == count) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

}  // namespace

void draw_typed_lines(const std::vector<std::string>& lines, float characters, int x, int y, int width,
                      float alpha, int font) {
  // Huge or broken counts show everything rather than overflow.
  double left = std::isfinite(characters) ? std::floor(std::max(characters, 0.0f)) : 0.0;
  if (std::isinf(characters) && characters > 0.0f) left = 1e18;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t length = utf8_count(lines[i]);
    // The cast happens only when left is below the line's length, so it always fits. Lines of 5
    // and 4 characters with 8 due: the first is shown whole, 8 - 6 leaves 2 for the second.
    const std::size_t shown =
        left >= static_cast<double>(length) ? length : static_cast<std::size_t>(left);
    if (shown > 0) {
      // The row comes from the line's index, not from what is shown, so lines keep their place
      // while typing.
      draw_text_box(font, x, y + kLineHeight * static_cast<int>(i), width, kLineHeight,
                    utf8_prefix(lines[i], shown), kSubtitleColour, alpha, 15, kCentred);
    }
    // The break after a line takes one character of typing time.
    left = std::max(left - static_cast<double>(shown + 1), 0.0);
  }
}

void draw_boss_cinematic_overlay(CGame& game, const BossCinematicState& state) {
  IRenderer* r = game.renderer;
  if (r == nullptr || !state.active) return;
  // The cut-scene keeps its own colours whatever the interface theme.
  const RecolorScope plain(false);
  const Screen sc = screen_now();
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A start stamped after this frame's clock counts as just started.
  const auto since = static_cast<std::int32_t>(now - state.start_ms);
  const float m = static_cast<float>(std::max(since, 0)) / 1000.0f;
  // The record's phase times count from the end of the pre-roll. With a 4 second pre-roll, 2.5
  // seconds in gives -1.5 and draws the pre-roll picture; without one, o is never negative.
  const float o = m - state.preroll;
  if (o < 0.0f) {
    draw_preroll(r, state, sc, m, o);
  } else {
    draw_main(game, r, state, sc, o);
  }
}
