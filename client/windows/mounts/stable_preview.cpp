// The stable's preview stage: the chosen mount on a lit platform, turned by
// itself or by dragging, walking or galloping, with the player's own
// character as rider, and rising out of a light column after a purchase.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/character/summon_fx.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/windows/mounts/stable_window.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/render_state_blocks.h"

namespace {

using qm::shared::render::RgbaColor;

// Stage rectangle in window coordinates. The centre point below it is where the mount stands: 12 +
// 158 = 170 and 96 + 174 = 270, the middle of the platform painted into the backdrop, as long as
// the backdrop is drawn at its own size.
constexpr int kPreviewX = 12;
constexpr int kPreviewY = 96;
constexpr int kPreviewW = 316;
constexpr int kPreviewH = 206;
constexpr int kCentreX = 170;
constexpr int kCentreY = 270;
constexpr int kButtonY = 308;
constexpr int kButtonH = 22;
constexpr int kButtonGap = 4;
constexpr int kDirections = 8;
constexpr float kFitHeight = 166.0f;
constexpr float kFitWidth = 296.0f;
constexpr int kMaleRiderTop = 29;
constexpr int kFemaleRiderTop = 26;
constexpr std::int64_t kSparkleMs = 55;
// Upper limit in milliseconds for one particle step.
constexpr std::int64_t kLongestStep = 100;
constexpr std::int64_t kDragHoldsTurnMs = 1200;
constexpr int kWaitAnim = 0;
constexpr int kRunAnim = 2;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;

struct PreviewButton {
  const char* label;
  int width;
};
// The position in this array is the button's number in the hit test, in click_preview_button and
// in the active test of draw_preview, so all of them change together with the order.
constexpr std::array<PreviewButton, 5> kButtons = {
    {{"Idle", 56}, {"Gallop", 62}, {"Rider", 56}, {"Combat", 64}, {"Sound", 56}}};
constexpr int kSoundButton = 4;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Left edge relative to the window, summed from the widths before it: button 2 starts at 12 + 56 +
// 4 + 62 + 4 = 138.
int button_x(int index) {
  int bx = kPreviewX;
  for (int i = 0; i < index; ++i) bx += kButtons[static_cast<std::size_t>(i)].width + kButtonGap;
  return bx;
}

// A random fraction in steps of a thousandth; it never reaches 1.
float fresh_r() { return static_cast<float>(qm::shared::rand_value() % 1000) / 1000.0f; }

// The clamp comes before the cast because converting an out-of-range float to a byte is undefined.
// Fractions are cut off, not rounded.
std::uint8_t byte_of(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

RgbaColor alpha_of(RgbaColor c, float alpha255) {
  c.a = byte_of(alpha255);
  return c;
}

bool rider_kind(int kind) { return kind >= 1 && kind <= 6; }

RgbaColor accent_of(int mount_type) {
  const SummonColour a = mount_kind_color(mount_type);
  return {a.r, a.g, a.b, 255};
}

// The player's record as it would sit on the mount, in the preview's stance.
CEntityRenderState preview_state(const CGame& game, int mount_id, int direction, bool gallop, bool combat,
                                 std::int64_t t) {
  // The player's own blocks are loaded first and the preview's values written over them; the other
  // way round the load could undo the stance.
  const CPlayer& own = *game.player;
  CEntityRenderState state;
  load_render_state_blocks(state, own.drawing, own.status);
  // An appearance outside 1 to 6 falls back to 1.
  state.owner_type = rider_kind(own.appearance_type) ? own.appearance_type : 1;
  state.kind_a = static_cast<std::uint8_t>(mount_id);
  state.direction = static_cast<std::int8_t>(direction);
  state.motion = gallop ? 2 : 0;
  state.combat_mode = combat ? 1 : 0;
  const auto tt = static_cast<std::uint64_t>(std::max<std::int64_t>(0, t));
  // Eight frames of 37 ms in gallop (296 ms a round) or 120 ms at rest (960 ms). At t = 1000 that
  // gives frame 3 in gallop and frame 0 at rest. The clamp above keeps a negative time from
  // turning into a huge unsigned one.
  state.frame = static_cast<std::int8_t>((tt / (gallop ? 37 : 120)) % 8);
  return state;
}

}  // namespace

// Painted once on the first call and kept for the program's life, as opaque RGBA rows from the
// top. Three layers go on in order: a warm glow, a cone of light, and the platform, which has to
// come last because it blends over the other two.
const std::vector<std::uint8_t>& stable_preview_background() {
  static const std::vector<std::uint8_t> image = [] {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kStableBackdropW) * kStableBackdropH * 4);
    for (int i = 0; i < kStableBackdropH; ++i) {
      for (int j = 0; j < kStableBackdropW; ++j) {
        const float fi = static_cast<float>(i);
        const float fj = static_cast<float>(j);
        // Distance from the glow's centre, scaled so that 1 is the dark rim. The two ramps meet at
        // 0.55 with the same colour (18, 13, 7), so no ring shows; beyond 1 the colour stays at
        // (5, 4, 3).
        const float e = std::hypot(fj - 158.0f, (fi - 79.0f) * 1.1f) / 230.0f;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        if (e < 0.55f) {
          const float hh = e / 0.55f;
          r = 42.0f - 24.0f * hh;
          g = 33.0f - 20.0f * hh;
          b = 18.0f - 11.0f * hh;
        } else {
          const float l = std::min((e - 0.55f) / 0.45f, 1.0f);
          r = 18.0f - 13.0f * l;
          g = 13.0f - 9.0f * l;
          b = 7.0f - 4.0f * l;
        }
        // The cone's half width grows from 20 at the top to 105 at row 182, while its strength
        // falls from 0.2 to 0. Row 91 has half width 62.5 and adds a tenth of the light colour.
        if (i <= 182 && fi * 85.0f / 182.0f + 20.0f > std::fabs(fj - 158.0f)) {
          const float u = (1.0f - fi / 182.0f) * 0.2f;
          r += 255.0f * u;
          g += 236.0f * u;
          b += 190.0f * u;
        }
        // Below 1 the pixel is on the platform, an ellipse with half axes 118 and 30.7. The inner
        // 70 percent is solid and darkens outward; the outer 30 percent fades into what is already
        // there, half and half at 0.85.
        const float u = std::hypot((fj - 158.0f) / 118.0f, (fi - 174.0f) / 30.7f);
        if (u < 1.0f) {
          float v = 1.0f;
          float tr = 29.0f;
          float tg = 22.0f;
          float tb = 12.0f;
          if (u >= 0.7f) {
            v = 1.0f - (u - 0.7f) / 0.3f;
          } else {
            const float w = u / 0.7f;
            tr = 59.0f - 30.0f * w;
            tg = 46.0f - 24.0f * w;
            tb = 24.0f - 12.0f * w;
          }
          r = (1.0f - v) * r + v * tr;
          g = (1.0f - v) * g + v * tg;
          b = (1.0f - v) * b + v * tb;
        }
        const std::size_t at = (static_cast<std::size_t>(i) * kStableBackdropW + static_cast<std::size_t>(j)) * 4;
        px[at] = byte_of(r);
        px[at + 1] = byte_of(g);
        px[at + 2] = byte_of(b);
        px[at + 3] = 255;
      }
    }
    return px;
  }();
  return image;
}

// A negative dash_offset draws a solid line. Otherwise three segments are drawn and three skipped,
// so the pattern repeats every 6 offsets; the 72 segments hold exactly 12 such periods and close
// without a seam.
void draw_ellipse_outline(int cx, int cy, float rx, float ry, const RgbaColor& colour, int dash_offset) {
  auto* r = renderer();
  if (r == nullptr) return;
  constexpr int kSegments = 72;
  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < kSegments; ++i) {
    if (dash_offset >= 0 && ((i + dash_offset) / 3) % 2 != 0) continue;
    const float a0 = kTau * static_cast<float>(i) / kSegments;
    const float a1 = kTau * static_cast<float>(i + 1) / kSegments;
    r->draw_line(cx + static_cast<int>(std::cos(a0) * rx), cy + static_cast<int>(std::sin(a0) * ry),
                 cx + static_cast<int>(std::cos(a1) * rx), cy + static_cast<int>(std::sin(a1) * ry), &colour,
                 false);
  }
}

// Directions run from 1 to 8 and wrap both ways. The second modulo is there because the remainder
// of a negative number is negative in C++: direction 1 turned by -1 gives -1, then 7, and so
// direction 8.
int turn_direction(int direction, int steps) {
  const int d = ((direction - 1 + steps) % kDirections + kDirections) % kDirections;
  return d + 1;
}

// Takes window-relative coordinates. Right and bottom edges are exclusive and the gaps belong to
// no button: x from 12 to 67 is button 0, 68 to 71 is none.
int DialogBox_Stable::preview_button_at(int wx, int wy) {
  if (wy < kButtonY || wy >= kButtonY + kButtonH) return -1;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const int bx = button_x(static_cast<int>(i));
    if (wx >= bx && wx < bx + kButtons[i].width) return static_cast<int>(i);
  }
  return -1;
}

void DialogBox_Stable::click_preview_button(int button) {
  switch (button) {
    case 0: preview_mode = 0; break;
    case 1: preview_mode = 1; break;
    case 2: rider = !rider; break;
    case 3: combat = !combat; break;
    // Returns early so that the mount's sound plays without the click sound on top of it.
    case kSoundButton: play_mount_sound(selected_offer().mount_id, 0); return;
    default: return;
  }
  AudioManager::instance().play_sound(kEffectSounds, kClickSound, 5, 0);
}

// Positions are relative to the window, as draw_preview adds the window's corner when painting.
// Speeds are in pixels per millisecond and negative is upward. About half the particles take the
// mount's accent, the others a warm gold.
void DialogBox_Stable::burst_particles(int mount_type, int centre_x, int centre_y, int count, int spread) {
  const RgbaColor accent = accent_of(mount_type);
  for (int n = 0; n < count; ++n) {
    StableParticle p;
    const bool odd = qm::shared::rand_value() % 2 != 0;
    p.r = odd ? accent.r : 255;
    p.g = odd ? accent.g : 222;
    p.b = odd ? accent.b : 140;
    p.x = static_cast<float>(centre_x) + (fresh_r() - 0.5f) * static_cast<float>(spread);
    p.y = static_cast<float>(centre_y - qm::shared::rand_value() % 10);
    p.vx = (fresh_r() - 0.5f) * 0.05f;
    p.vy = -0.06f - 0.14f * fresh_r();
    p.life = 1.0f;
    p.size = 1.0f + 2.2f * fresh_r();
    particles.push_back(p);
  }
}

// Expects to be called regularly with the current time: it turns the mount, then ages the
// particles by the time since the previous call.
void DialogBox_Stable::update_preview(std::int64_t t) {
  auto* input = qm::shared::render::get_input();
  if (dragging) {
    if (input != nullptr && input->is_mouse_down(0)) {
      const int mx = scaled_mouse_x();
      drag_accumulator += mx - last_drag_x;
      last_drag_x = mx;
      // Loops because one fast mouse move can span several steps. The remainder stays in the
      // accumulator, so slow drags add up: two and a half steps turn twice and keep the half.
      while (drag_accumulator >= kDragStep) {
        preview_direction = turn_direction(preview_direction, 1);
        drag_accumulator -= kDragStep;
      }
      while (drag_accumulator <= -kDragStep) {
        preview_direction = turn_direction(preview_direction, -1);
        drag_accumulator += kDragStep;
      }
      // Set into the future, so after the last dragged update the automatic turn waits 1200 ms on
      // top of its usual kAutoTurnMs.
      last_turn_ms = t + kDragHoldsTurnMs;
    } else {
      dragging = false;
    }
  } else if (t - last_turn_ms > kAutoTurnMs) {
    preview_direction = turn_direction(preview_direction, 1);
    last_turn_ms = t;
  }

  // Limited to 0 to 100 ms, so neither a long pause between calls nor a clock running backwards
  // makes the particles jump.
  const float dt = static_cast<float>(std::clamp<std::int64_t>(t - last_update_ms, 0, kLongestStep));
  last_update_ms = t;
  if (t - last_sparkle_ms > kSparkleMs) {
    // The timer restarts even when the roll below fails, so a sparkle appears on average every
    // third try.
    last_sparkle_ms = t;
    if (qm::shared::rand_value() % 3 == 0) {
      StableParticle p;
      p.x = kCentreX + (fresh_r() - 0.5f) * 150.0f;
      p.y = kCentreY + (fresh_r() - 0.5f) * 20.0f;
      p.vx = 0.0f;
      p.vy = -0.015f - 0.03f * fresh_r();
      p.life = 1.0f;
      p.size = 1.0f + fresh_r();
      p.r = 255;
      p.g = 214;
      p.b = 120;
      particles.push_back(p);
    }
  }
  for (StableParticle& p : particles) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    // Quick risers fade faster. At 0.0005 per ms a sparkle lives 2000 ms; a burst particle rising
    // faster than 0.06 loses 0.0009 per ms and is gone after about 1100.
    p.life -= (0.0005f + (p.vy < -0.06f ? 0.0004f : 0.0f)) * dt;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(),
                                 [](const StableParticle& p) { return p.life <= 0.0f; }),
                  particles.end());
}

// Returns the height above the anchor in scaled pixels, or 0 without a mount definition or game.
// With measure_only it stops before drawing, so draw_preview can size the reveal first.
float DialogBox_Stable::draw_preview_mount(int anchor_x, int anchor_y, bool measure_only) {
  const int mount_id = selected_offer().mount_id;
  const MountDef* def = find_mount_def(mount_id);
  if (def == nullptr || game == nullptr) return 0.0f;
  const std::int64_t t = qm::shared::get_time_ms();
  const bool gallop = preview_mode == 1;
  const bool with_player = game->player != nullptr;
  const int kind = with_player ? game->player->appearance_type : 0;

  EquipmentIndices indices;
  CEntityRenderState state;
  // Without a player, `indices` and `state` stay unfilled; the later uses are guarded by
  // with_player, or by rider_kind, which rejects the kind 0 set above.
  if (with_player) {
    state = preview_state(*game, mount_id, preview_direction, gallop, combat, t);
    build_player_equipment_indices(indices, state, state.motion, true, true);
    fill_equipment_colours(indices, state);
  }

  float highest = 0.0f;
  float widest = 0.0f;
  const int rider_top = kind >= 4 && kind <= 6 ? kFemaleRiderTop : kMaleRiderTop;
  // Measures all eight directions, not just the shown one, and always in the resting pose, so the
  // mount keeps its size while turning or switching to gallop.
  for (int d = 1; d <= kDirections; ++d) {
    if (def->sprite_base < 0) break;
    auto* sprite = game->sprites.get(static_cast<std::uint64_t>(def->sprite_base + d - 1));
    if (sprite != nullptr && sprite->frame_count() > 0) {
      const auto f = sprite->frame_rect(0);
      highest = std::max(highest, static_cast<float>(-f.pivot_y));
      widest = std::max(widest, static_cast<float>(f.width));
    }
    if (rider && with_player && indices.body >= 0) {
      auto* body = game->sprites.get(static_cast<std::uint64_t>(indices.body + d - 1));
      if (body != nullptr && body->frame_count() > 0) {
        // Height of the rider's top above the anchor, where up is negative. With a seat at -60, a
        // body pivot of -70 and 29 empty rows, that is 61 + 41 = 102.
        const float seat = def->saddle[kWaitAnim][static_cast<std::size_t>(d - 1)][0][1];
        highest = std::max(highest, -(seat - 1.0f) - (static_cast<float>(body->frame_rect(0).pivot_y) +
                                                       static_cast<float>(rider_top)));
      }
    }
  }
  // The scale only shrinks: a height of 200 gives 166 / 200 = 0.83, while a small mount stays at
  // 1. The tighter of the two limits wins.
  float s = 1.0f;
  if (highest > 0.0f) s = std::min(s, kFitHeight / highest);
  if (widest > 0.0f) s = std::min(s, kFitWidth / widest);
  if (measure_only) return s * highest;

  // The mounted drawing covers both mount and rider. The plain sprite path below serves a
  // switched-off rider, a missing player and kinds outside 1 to 6.
  if (rider && rider_kind(kind)) {
    draw_mounted_character(*game, indices, state, anchor_x, anchor_y, false, false, s, false);
    return s * highest;
  }
  if (def->sprite_base < 0) return s * highest;
  const int anim = gallop && def->animation_count > 2 ? kRunAnim : kWaitAnim;
  // Each animation takes 8 consecutive sprites, one per direction: gallop in direction 3 is base +
  // 16 + 2. A mount with too few animations gallops with the resting one.
  const int key = def->sprite_base + 8 * anim + preview_direction - 1;
  auto* sprite = game->sprites.get(static_cast<std::uint64_t>(key));
  if (sprite == nullptr) return s * highest;
  const std::int64_t frame_ms = std::max(def->frame_ms[static_cast<std::size_t>(anim)], 1);
  const int frames = std::max(def->frame_count, 1);
  const int frame = static_cast<int>((std::max<std::int64_t>(t, 0) / frame_ms) % frames);
  if (frame >= sprite->frame_count()) return s * highest;
  const auto f = sprite->frame_rect(frame);
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = s;
  // The pivot is scaled and added by hand in the call below, so the sprite must not apply it a
  // second time.
  params.ignore_pivot = true;
  sprite->draw(anchor_x + static_cast<int>(static_cast<float>(f.pivot_x) * s),
               anchor_y + static_cast<int>(static_cast<float>(f.pivot_y) * s), frame, &params);
  return s * highest;
}

// Painted from back to front: backdrop, rings, shadow, mount, particles, border and buttons. It
// also updates state, storing preview_height and clearing reveal_start_ms once a reveal is over.
void DialogBox_Stable::draw_preview(int wx, int wy) {
  auto* r = renderer();
  if (r == nullptr) return;
  const std::int64_t t = qm::shared::get_time_ms();
  const RgbaColor accent = accent_of(selected_offer().mount_id);
  const int cx = wx + kCentreX;
  const int cy = wy + kCentreY;
  const auto& backdrop = stable_preview_background();
  r->draw_pixels(wx + kPreviewX, wy + kPreviewY, kPreviewW, kPreviewH, backdrop.data(), kStableBackdropW,
                 kStableBackdropH, 0);

  // Swings between 0.3 and 0.8 about every 2.6 seconds and makes the two accent rings breathe.
  const float o = 0.55f + 0.25f * static_cast<float>(std::sin(static_cast<double>(t) / 420.0));
  draw_ellipse_outline(cx, cy, 90.0f, 23.4f, alpha_of(accent, 255.0f * 0.55f * o), -1);
  draw_ellipse_outline(cx, cy + 1, 91.0f, 23.8f, alpha_of(accent, 255.0f * 0.3f * o), -1);
  draw_ellipse_outline(cx, cy, 79.0f, 20.5f, {240, 200, 110, 170}, static_cast<int>(t / 60 % 6));
  const RgbaColor shadow{0, 0, 0, 28};
  // Six faint rectangles, each smaller than the last, from 88 by 11 down to 28 by 6. Their overlap
  // makes the shadow darkest under the middle and soft at the rim.
  for (int k = 0; k < 6; ++k) {
    const int sh = 11 - k;
    const int sw = 88 - 12 * k;
    r->fill_rect(cx - sw / 2, cy - sh / 2, sw, sh, &shadow);
  }

  r->push_scissor(wx + kPreviewX, wy + kPreviewY, kPreviewW, kPreviewH);
  // The floor of 30 gives the reveal some height even when no sprite could be measured.
  preview_height = std::max(draw_preview_mount(cx, cy, true), 30.0f);
  // Seconds since the reveal began; zero in reveal_start_ms means none is running, and the reveal
  // ends after one second.
  const float c = reveal_start_ms != 0 ? static_cast<float>(t - reveal_start_ms) / 1000.0f : 1.0f;
  if (reveal_start_ms == 0 || c >= 1.0f) {
    reveal_start_ms = 0;
    draw_preview_mount(cx, cy, false);
  } else {
    const float cc = std::max(c, 0.0f);
    // The light's top edge climbs quickly at first and ends 5 percent above the mount. With a
    // height of 166, half a second gives 96 pixels.
    const int rise = static_cast<int>(std::pow(cc, 0.85f) * preview_height * 1.05f);
    // Holds at 0.75 until 0.78 s, then falls to 0 at 1 s, so the effect is gone when the plain
    // drawing takes over.
    const float hfade = (1.0f - std::max((cc - 0.78f) / 0.22f, 0.0f)) * 0.75f;
    for (int k = 0; k < 8; ++k) {
      const RgbaColor ring = alpha_of(accent, 255.0f * hfade * 0.1f * (1.0f - cc));
      draw_ellipse_outline(cx, cy, 46.0f - 5.0f * k, 14.0f - 1.5f * k, ring, -1);
    }
    int n = rise;
    // Every second row is drawn. `n` is the distance to the feet, so the beam is invisible at its
    // top and strongest at the platform.
    for (int ly = cy - rise; ly < cy; ly += 2, n -= 2) {
      const RgbaColor beam =
          alpha_of(accent, 255.0f * hfade * 0.32f * (1.0f - static_cast<float>(n) / std::max(rise, 1)));
      r->draw_line(wx + 136, ly, wx + 204, ly, &beam, false);
    }
    // A second clip inside the stage's own shows only the part of the mount below the rising edge,
    // plus 20 pixels under the anchor for the feet. Each push needs its pop, or later drawing
    // stays clipped.
    r->push_scissor(wx + kPreviewX, cy - rise, kPreviewW, rise + 20);
    draw_preview_mount(cx, cy, false);
    r->pop_scissor();
    for (int j = 0; j < 14; ++j) {
      const RgbaColor base = j < 2 ? RgbaColor{255, 255, 255, 255} : accent;
      const RgbaColor scan = alpha_of(base, (1.0f - j / 14.0f) * hfade * 0.6f * 255.0f);
      r->draw_line(wx + 110, cy - rise + j, wx + 230, cy - rise + j, &scan, false);
    }
  }
  r->pop_scissor();

  for (const StableParticle& p : particles) {
    // The stage's clip is already popped here, so particles that have left the stage are skipped
    // by hand.
    if (p.x < kPreviewX || p.x >= kPreviewX + kPreviewW || p.y < kPreviewY || p.y >= kPreviewY + kPreviewH) continue;
    const int side = std::max(1, static_cast<int>(p.size));
    const RgbaColor dot{p.r, p.g, p.b, byte_of(std::trunc(p.life * 230.0f))};
    r->fill_rect(wx + static_cast<int>(p.x), wy + static_cast<int>(p.y), side, side, &dot);
  }

  RgbaColor border = rarity_colour(selected_offer().rarity);
  border.a = static_cast<std::uint8_t>(border.a * 45 / 100);
  r->draw_rect(wx + kPreviewX, wy + kPreviewY, kPreviewW, kPreviewH, &border, 1);
  qm::shared::text::TextStyle hint;
  hint.color = {150, 140, 120, 204};
  qm::shared::text::draw_text_in_rect(0, wx + 12, wy + 100, 308, 14, "Drag to rotate", &hint, 2);

  const int mx = scaled_mouse_x() - wx;
  const int my = scaled_mouse_y() - wy;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const int bx = button_x(static_cast<int>(i));
    const bool active = (i == 0 && preview_mode == 0) || (i == 1 && preview_mode == 1) || (i == 2 && rider) ||
                        (i == 3 && combat);
    // No button lights up under the mouse while the confirmation is open. The sound button has no
    // active state, as it starts a sound and toggles nothing.
    const bool hovered = !confirm_open && preview_button_at(mx, my) == static_cast<int>(i);
    draw_skin_button(r, {wx + bx, wy + kButtonY, kButtons[i].width, kButtonH}, kButtons[i].label, hovered, true,
                     active);
  }
}
