/*
 * Keeps one record per demon, moves it on from the HP percent each time the demon is drawn, and
 * turns it into a scale, tints, eye glow, camera shake, a flash and a banner. begin_spawn_scale
 * advances the record and publishes progress and scale in one shared SpawnScale; the aura, body
 * and eye drawing read that, and end_spawn_scale clears it before the next object. The flash and
 * banner run apart from this, on screen-wide time stamps that update_demon_phase sets and
 * draw_demon_phase_banner clears once they run out.
 */
#include "client/windows/boss/demon_phase.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/motion_drawers.h"

namespace qm::client::demon_phase {
namespace {

namespace sprite = qm::shared::sprite;
using qm::shared::render::RgbaColor;

constexpr int kDyingMotion = 10;
// Caps the time one update may account for. After a long gap between draws, progress shrinks by at
// most 2.0 * 0.05 = 0.1 and the impact by 0.3, so neither jumps to its end in one frame.
constexpr float kMaxStepSeconds = 0.05f;
constexpr float kShrinkPerSecond = 2.0f;
// At a decay of 6 per second the pulse lasts about 0.8 s, and its first request asks for a jitter
// of 2 * ceil(4.8) = 10.
constexpr float kImpact = 4.8f;
constexpr float kImpactDecayPerSecond = 6.0f;
constexpr float kImpactFloor = 0.05f;
// The level runs from 0.4 to 1.0 times this, so from 0.66 to 1.65. Rounded up, that is a jitter of
// 2 at first and 4 once progress passes about 0.34.
constexpr float kTransformShake = 1.65f;
// The jitter request of an effect this many tiles away gives 2 per multiple.
constexpr int kShakeDistance = 4;
constexpr int kEyeGlowBlock = 5;

const sf::Color kRed{235, 25, 40};
constexpr RgbaColor kFlashColour{255, 30, 48, 255};
constexpr RgbaColor kTitleColour{200, 182, 157, 255};
constexpr int kBannerWidth = 300;
constexpr int kBannerPanelHeight = 58;
constexpr int kBannerTop = 81;
constexpr float kBannerSlide = 8.0f;
constexpr std::uint32_t kBannerSlideMs = 350;
// Start plus length, 3850 + 900, equals kBannerMs (4750), so the alpha reaches 0 just as the
// banner ends. Change the three together, or it will vanish half faded or run past its fade.
constexpr std::uint32_t kBannerFadeStartMs = 3850;
constexpr std::uint32_t kBannerFadeMs = 900;
constexpr int kTextRoom = 276;
constexpr int kShadowEffect = 5;
constexpr std::uint8_t kCentred = 5;

bool& bypassed() {
  static bool on = false;
  return on;
}

// One slot shared by all demons, which works because objects are drawn one after another, each
// between begin_spawn_scale and end_spawn_scale.
SpawnScale& published() {
  static SpawnScale s;
  return s;
}

// looked tells "not asked yet" from "asked and absent", so a missing texture is not searched for
// again on each frame.
struct GlowLookup {
  bool looked = false;
  EyeGlowImage image;
};
GlowLookup& glow_lookup() {
  static GlowLookup g;
  return g;
}
std::function<const sf::Texture*()>& aura_texture_source() {
  static std::function<const sf::Texture*()> source;
  return source;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float ease_out(float p) {
  const float q = 1.0f - clamp01(p);
  return 1.0f - q * q * q;
}

std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(clamp01(a) * 255.0f));
}

// 0 stands for "none" in every stamp, so a stamp never takes it.
std::uint32_t stamp(std::uint32_t now) { return now == 0 ? 1 : now; }

// Cut to 32 bits, so the value wraps in time. Ages are taken as unsigned differences, which stay
// right across one wrap.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Raises the camera's jitter to what the level asks, never lowers it.
void raise_shake(CGame& game, float level) {
  // The level becomes an even jitter, halved again below because the request counts in multiples
  // of 2. Leaving early when the camera already shakes as hard keeps a weak request from replacing
  // a stronger one.
  const int wanted = shake_jitter_for_level(level);
  if (wanted <= game.camera.jitter) return;
  request_screen_shake(&game, kShakeDistance, wanted / 2);
}

bool is_dead(const CEntityRenderState& object) {
  return object.motion == kDyingMotion || object.motion == kMotionDeadBody;
}

void draw_line(int font, int x, int y, int w, int h, const std::string& line, RgbaColor colour,
               float opacity, int size, bool bold) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  // The alpha of the colour passed in is overwritten, so a caller fades a line through opacity
  // alone.
  style.color.a = alpha_byte(opacity);
  style.opacity = opacity;
  style.effect = kShadowEffect;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, line.c_str(), &style, kCentred);
}

}  // namespace

std::unordered_map<std::uint16_t, DemonPhaseRecord>& demon_phase_records() {
  static std::unordered_map<std::uint16_t, DemonPhaseRecord> records;
  return records;
}

DemonPhaseScreen& demon_phase_screen() {
  static DemonPhaseScreen screen;
  return screen;
}

const SpawnScale& published_spawn_scale() { return published(); }

// Leaves the aura texture source and the bypass flag as they are; just the result of the glow
// lookup is dropped, so the source is asked again on next use.
void reset_demon_phase() {
  demon_phase_records().clear();
  demon_phase_screen() = {};
  published() = {};
  glow_lookup() = {};
}

int demon_hp_percent(const CGame& game, std::uint16_t object_id) {
  const auto it = game.m_hp_percent_by_object.find(object_id);
  // Full health for an unknown object keeps a demon without an HP entry from being taken for one
  // below half.
  if (it == game.m_hp_percent_by_object.end()) return 100;
  // A byte from the server: anything past 100 counts as full health.
  return std::min<int>(it->second, 100);
}

int shake_jitter_for_level(float level) {
  // Written as a negated test so that NaN also gives 0. The cap at 100 below keeps the cast in
  // range and limits the jitter to 200; a level of 1.65 gives 2 * 2 = 4.
  if (!(level > 0.0f)) return 0;
  return 2 * static_cast<int>(std::ceil(std::min(level, 100.0f)));
}

// The order of the steps matters: the crossing of half health is detected first, then the
// transformation advances, then the impact it may just have set shakes the camera, and last the
// stale records go. The record passed in may live in the map being purged, so last_touch has to be
// set before that point.
void update_demon_phase(CGame& game, const CEntityRenderState& object, DemonPhaseRecord& r,
                        std::uint32_t now) {
  now = stamp(now);
  const float dt =
      r.last_update == 0
          ? 0.0f
          : std::min(static_cast<float>(now - r.last_update) / 1000.0f, kMaxStepSeconds);
  r.last_update = now;
  r.last_touch = now;

  const int hp = demon_hp_percent(game, object.object_id);
  const bool alive = hp > 0 && !is_dead(object);
  DemonPhaseScreen& screen = demon_phase_screen();

  // Back above half, the record is rearmed, so a second fall replays the whole phase. Progress
  // shrinks from 1 to 0 in about half a second instead of snapping back. A banner already running
  // is left alone.
  if (hp > 50) {
    r.below_half = false;
    r.transform_start = 0;
    r.progress = std::max(r.progress - kShrinkPerSecond * dt, 0.0f);
  } else if (!r.below_half) {
    // Entered once per fall, as below_half stays set until HP rises above 50 again.
    r.below_half = true;
    // last_hp still holds the previous reading here. On first sight it is -1, which fails the
    // test, so a demon that comes into view already weakened starts neither pose nor banner.
    if (r.last_hp > 50 && alive) {
      r.transform_start = now;
      r.progress = 0.0f;
      screen.banner_start = now;
    } else {
      // First seen below half (or already dead): transformed at once, quietly.
      r.transform_start = 0;
      r.progress = 1.0f;
    }
  }
  // Stored after the crossing test above, which compares against the old value.
  r.last_hp = hp;

  if (r.transform_start != 0) {
    const std::uint32_t elapsed = now - r.transform_start;
    // Progress is linear in time and the easing is applied when the scale is published: 1300 ms
    // in, progress is 0.5 and the scale 1 + 0.5 * 0.875 = 1.4375.
    r.progress = std::min(static_cast<float>(elapsed) / static_cast<float>(kTransformMs), 1.0f);
    raise_shake(game, kTransformShake * (0.4f + 0.6f * r.progress));
    // Clearing transform_start makes this happen once. The impact set here is picked up by the
    // next block in the same update, so shake and flash begin together.
    if (elapsed >= kTransformMs) {
      r.transform_start = 0;
      r.impact = kImpact;
      screen.flash_start = now;
    }
  }
  if (r.impact > kImpactFloor) {
    raise_shake(game, r.impact);
    // Reduced after the request, so the first shake gets the full level. The floor in the test
    // above ends the tail, since any level over 0 would round up to a jitter of 2.
    r.impact = std::max(r.impact - kImpactDecayPerSecond * dt, 0.0f);
  }

  // One sweep per kRecordLifeMs at most, shared by all demons and run just while some demon is
  // updated. A record can therefore outlive its 5 s until the next sweep.
  if (screen.last_purge == 0 || now - screen.last_purge >= kRecordLifeMs) {
    screen.last_purge = now;
    auto& records = demon_phase_records();
    for (auto it = records.begin(); it != records.end();) {
      if (now - it->second.last_touch > kRecordLifeMs) {
        // erase returns the following iterator; advancing the erased one would be invalid.
        // References to the other records stay good, so the caller's record survives the sweep.
        it = records.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void begin_spawn_scale(bool& active, CGame& game, const CEntityRenderState& object) {
  // Written before any return, so that end_spawn_scale can be called with the flag whichever way
  // this method ends.
  active = false;
  if (object.owner_type != kDemonType || bypassed()) return;
  active = true;
  // Creates the record on first sight, with last_hp at -1, which is what marks the demon as new in
  // the update.
  DemonPhaseRecord& r = demon_phase_records()[object.object_id];
  update_demon_phase(game, object, r, now_ms());
  published().progress = r.progress;
  // Full progress gives a scale of 1.5.
  published().scale = 1.0f + 0.5f * ease_out(r.progress);
}

void set_spawn_scale_bypassed(bool on) { bypassed() = on; }

void end_spawn_scale(bool active) {
  if (!active) return;
  // Back to progress 0 and scale 1, so the next object drawn does not inherit the demon's size.
  published() = {};
}

void apply_spawn_scale_to_rect(int& x, int& y, sprite::ISprite& sheet, int frame,
                               sprite::SpriteDrawParams& params) {
  const float s = published().scale;
  // Also taken when the pulsing aura scale dips to 1 or below at the very start; that copy is then
  // drawn at plain size.
  if (!(s > 1.0f)) return;
  const sprite::FrameRect rect = sheet.frame_rect(frame);
  // Shifting by pivot * (s - 1) keeps the figure standing on the same spot while it grows. With x
  // 400, pivot_x -30 and s 1.25, fx is 392.5: x becomes 392 and offset_x 0.5. Without the
  // fraction, slow growth would jerk from pixel to pixel.
  const float fx = static_cast<float>(x) + static_cast<float>(rect.pivot_x) * (s - 1.0f);
  const float fy = static_cast<float>(y) + static_cast<float>(rect.pivot_y) * (s - 1.0f);
  // floor instead of a plain cast keeps the offsets within 0..1 for negative positions too.
  x = static_cast<int>(std::floor(fx));
  y = static_cast<int>(std::floor(fy));
  params.scale = s;
  params.offset_x = fx - static_cast<float>(x);
  params.offset_y = fy - static_cast<float>(y);
}

int demon_phase_banner_height() {
  const std::uint32_t start = demon_phase_screen().banner_start;
  if (start == 0) return 0;
  return now_ms() - start < kBannerMs ? kBannerHeight : 0;
}

sf::BlendMode additive_alpha_blend() {
  return sf::BlendMode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);
}

void append_glow_quad(std::vector<sf::Vertex>& out, float cx, float cy, float half,
                      sf::Color colour, const sf::IntRect& source) {
  const float l = static_cast<float>(source.left);
  const float t = static_cast<float>(source.top);
  const float r = l + static_cast<float>(source.width);
  const float b = t + static_cast<float>(source.height);
  const sf::Vertex corners[4] = {
      sf::Vertex({cx - half, cy - half}, colour, {l, t}),
      sf::Vertex({cx + half, cy - half}, colour, {r, t}),
      sf::Vertex({cx + half, cy + half}, colour, {r, b}),
      sf::Vertex({cx - half, cy + half}, colour, {l, b}),
  };
  // Corners run clockwise from the top left; 0-1-2 and 0-2-3 share the diagonal. Texture
  // coordinates are in pixels, as SFML expects for vertices.
  for (const int k : {0, 1, 2, 0, 2, 3}) out.push_back(corners[k]);
}

void set_hero_aura_texture_source(std::function<const sf::Texture*()> source) {
  aura_texture_source() = std::move(source);
  // Drops the cached answer, or a result from the old source would stay in use.
  glow_lookup() = {};
}

const EyeGlowImage& demon_eye_glow_image() {
  GlowLookup& g = glow_lookup();
  if (g.looked) return g.image;
  // Set before the checks, so a failed lookup is remembered as well. The texture must be available
  // before the first call, or the eyes stay dark until the source is set again or the phase is
  // reset.
  g.looked = true;
  qm::shared::effects::AuraRect rect;
  if (!qm::shared::effects::HeroAura::frame_rect(kEyeGlowBlock, rect)) return g.image;
  if (rect.width <= 0 || rect.height <= 0) return g.image;
  // The source is tested first because calling an empty std::function throws.
  const sf::Texture* texture = aura_texture_source() ? aura_texture_source()() : nullptr;
  if (texture == nullptr) return g.image;
  g.image.texture = texture;
  g.image.rect = sf::IntRect(rect.x, rect.y, rect.width, rect.height);
  return g.image;
}

std::vector<sf::Vertex> demon_eye_glow_vertices(int direction, int x, int y, int frame_height,
                                                int pivot_y, float progress, float scale,
                                                std::uint32_t now, const sf::IntRect& source) {
  std::vector<sf::Vertex> out;
  if (!(progress > 0.2f) || direction < 3 || direction > 7) return out;
  // The eyes sit 13% down from the top of the frame, scaled about the same foot point as the body.
  // With y 300, height 100, pivot_y -90 and scale 1.5, eye_y is 300 + (13 - 90) * 1.5 = 184.5.
  const float eye_y = static_cast<float>(y) +
                      (0.13f * static_cast<float>(frame_height) + static_cast<float>(pivot_y)) *
                          scale;
  const float half = 6.0f * scale;
  sf::Color colour = kRed;
  // The pulse swings between 0.4 and 1.0 about every 628 ms and is weakened by progress.
  colour.a = alpha_byte((0.7f + 0.3f * std::sin(0.01f * static_cast<float>(now))) * progress);
  const float fx = static_cast<float>(x);
  const float apart = 4.5f * scale;
  // Directions 4 to 6 show both eyes; 3 shows just the right one on screen and 7 just the left
  // one.
  if (direction != 3) append_glow_quad(out, fx - apart, eye_y, half, colour, source);
  if (direction != 7) append_glow_quad(out, fx + apart, eye_y, half, colour, source);
  return out;
}

}  // namespace qm::client::demon_phase

namespace dp = qm::client::demon_phase;

// Swaps in the pose while the transformation runs and the object is in motion 0. On each early
// return sprite_id and frame keep the caller's values, so a missing pose sprite falls back to the
// normal figure. The direction range limits the ids to 22056..22063.
void CGame::demon_phase_pose(const CEntityRenderState& object, int& sprite_id, int& frame) {
  if (object.owner_type != dp::kDemonType || object.motion != 0) return;
  if (object.direction < 1 || object.direction > 8) return;
  const auto& records = dp::demon_phase_records();
  const auto it = records.find(object.object_id);
  if (it == records.end() || it->second.transform_start == 0) return;
  const int pose = dp::kPoseSpriteBase + object.direction;
  if (!sprites.contains(static_cast<std::uint64_t>(pose))) return;
  sprite_id = pose;
  frame = dp::kPoseFrame;
}

void CGame::draw_demon_phase_aura(const CEntityRenderState& object, int sprite_id, int x, int y,
                                  int frame) {
  if (object.owner_type != dp::kDemonType || sprite_id < 0 || frame < 0) return;
  dp::SpawnScale& shown = dp::published();
  const float p = shown.progress;
  if (!(p > 0.0f)) return;
  qm::shared::sprite::ISprite* sheet = sprites.get(static_cast<std::uint64_t>(sprite_id));
  if (sheet == nullptr) return;
  const float now = static_cast<float>(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  const float saved = shown.scale;
  const float q = 1.0f - std::clamp(p, 0.0f, 1.0f);
  // Overwrites the shared scale for the two copies, since apply_spawn_scale_to_rect reads it from
  // there. At full progress it breathes between about 1.80 and 1.90, outside the body's 1.5.
  shown.scale = (1.0f + 0.025f * std::sin(0.0024f * now)) * (1.0f + 0.85f * (1.0f - q * q * q));
  const struct Copy {
    sf::Color tint;
    float alpha;
  } copies[] = {{sf::Color(6, 3, 10), 0.2f * p}, {sf::Color(235, 25, 40), 0.088f * p}};
  for (const Copy& c : copies) {
    qm::shared::sprite::SpriteDrawParams params;
    params.tint = true;
    params.tint_r = c.tint.r;
    params.tint_g = c.tint.g;
    params.tint_b = c.tint.b;
    params.alpha = c.alpha;
    int dx = x;
    int dy = y;
    dp::apply_spawn_scale_to_rect(dx, dy, *sheet, frame, params);
    sheet->draw(dx, dy, frame, &params);
  }
  // Without this the body and eyes of the same demon would be drawn at the aura's size.
  shown.scale = saved;
}

// Returns false when nothing was drawn, either because no phase is published or because the sheet
// is missing, so the caller can tell that the figure still needs drawing.
bool CGame::draw_demon_phase_body(int sprite_id, int x, int y, int frame, bool blue_tint) {
  const dp::SpawnScale& shown = dp::published_spawn_scale();
  const float p = shown.progress;
  if (!(p > 0.0f) || sprite_id < 0 || frame < 0) return false;
  qm::shared::sprite::ISprite* sheet = sprites.get(static_cast<std::uint64_t>(sprite_id));
  if (sheet == nullptr) return false;
  {
    qm::shared::sprite::SpriteDrawParams params;
    if (blue_tint) {
      params.tint = true;
      params.tint_r = 94;
      params.tint_g = 160;
      params.tint_b = 208;
    }
    int dx = x;
    int dy = y;
    dp::apply_spawn_scale_to_rect(dx, dy, *sheet, frame, params);
    sheet->draw(dx, dy, frame, &params);
  }
  // A second, red copy over the body, up to a third opaque. It is left out under the blue tint so
  // the two colours do not mix.
  if (!blue_tint) {
    qm::shared::sprite::SpriteDrawParams params;
    params.tint = true;
    params.tint_r = 235;
    params.tint_g = 25;
    params.tint_b = 40;
    params.alpha = 0.33f * p;
    int dx = x;
    int dy = y;
    dp::apply_spawn_scale_to_rect(dx, dy, *sheet, frame, params);
    sheet->draw(dx, dy, frame, &params);
  }
  // Mouse picking keeps the figure's unscaled box.
  sheet->set_bounds_at(x, y, frame);
  return true;
}

void CGame::draw_demon_eye_glow(const CEntityRenderState& object, int sprite_id, int x, int y,
                                int frame) {
  if (object.owner_type != dp::kDemonType || sprite_id < 0 || frame < 0) return;
  const dp::SpawnScale& shown = dp::published_spawn_scale();
  if (!(shown.progress > 0.2f)) return;
  if (object.direction < 3 || object.direction > 7) return;
  const dp::EyeGlowImage& image = dp::demon_eye_glow_image();
  if (image.texture == nullptr) return;
  qm::shared::sprite::ISprite* sheet = sprites.get(static_cast<std::uint64_t>(sprite_id));
  if (sheet == nullptr) return;
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  const std::vector<sf::Vertex> quads = dp::demon_eye_glow_vertices(
      object.direction, x, y, rect.height, rect.pivot_y, shown.progress, shown.scale,
      static_cast<std::uint32_t>(qm::shared::get_time_ms()), image.rect);
  if (quads.empty()) return;
  qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  sf::RenderStates states(dp::additive_alpha_blend());
  states.texture = image.texture;
  target->draw(quads.data(), quads.size(), sf::Triangles, states);
}

void CGame::draw_demon_phase_banner() {
  dp::DemonPhaseScreen& screen = dp::demon_phase_screen();
  if (screen.flash_start == 0 && screen.banner_start == 0) return;
  // Named so that it lasts until the method returns; an unnamed temporary would end on this line.
  const RecolorScope plain(false);
  const std::uint32_t now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const int screen_w = qm::shared::render::get_screen_layout().logical_width;
  const int screen_h = qm::shared::render::get_screen_layout().logical_height;

  if (screen.flash_start != 0) {
    const std::uint32_t f = now - screen.flash_start;
    if (f < dp::kFlashMs) {
      if (renderer != nullptr) {
        qm::shared::render::RgbaColor colour = dp::kFlashColour;
        // Falls from 0.255 to 0 over the flash, a byte alpha of 65 at the start.
        colour.a = dp::alpha_byte(0.255f * (1.0f - static_cast<float>(f) /
                                                        static_cast<float>(dp::kFlashMs)));
        renderer->fill_rect(0, 0, screen_w, screen_h, &colour);
      }
    } else {
      screen.flash_start = 0;
    }
  }

  if (screen.banner_start == 0) return;
  const std::uint32_t b = now - screen.banner_start;
  if (b >= dp::kBannerMs) {
    screen.banner_start = 0;
    return;
  }
  // Eases 0 to 1 in the first 350 ms and drives both the fade-in and the slide, which moves the
  // panel from y 73 down to 81.
  const float e =
      dp::ease_out(std::min(static_cast<float>(b) / static_cast<float>(dp::kBannerSlideMs), 1.0f));
  float a = 1.0f;
  if (b < dp::kBannerSlideMs) {
    a = e;
  } else if (b >= dp::kBannerFadeStartMs) {
    // Half way through the fade, at 4300 ms, this gives 1 - 450 / 900 = 0.5.
    a = 1.0f - static_cast<float>(b - dp::kBannerFadeStartMs) /
                   static_cast<float>(dp::kBannerFadeMs);
  }
  const float y = static_cast<float>(dp::kBannerTop) - dp::kBannerSlide * (1.0f - e);
  const float x = static_cast<float>(screen_w - dp::kBannerWidth) / 2.0f;
  draw_banner_backdrop(renderer, x, y, static_cast<float>(dp::kBannerWidth),
                       static_cast<float>(dp::kBannerPanelHeight), a, 1.0f, 0.55f);

  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  const std::string title = to_upper_title(dp::kBannerTitle);
  const int title_font = font_for_text(-3, title.c_str());
  const int title_size =
      fitted_banner_text_size(title_font, title.c_str(), true, 18, 10, dp::kTextRoom);
  dp::draw_line(title_font, ix, iy + 8, dp::kBannerWidth, 27, title, dp::kTitleColour, a,
                title_size, true);

  const char* translated = qm::shared::text::translate_text(dp::kBannerLine);
  // Falls back to the English line when the translation is null or empty, so the banner is not
  // left without its second line.
  const std::string line = translated != nullptr && translated[0] != '\0' ? translated
                                                                          : dp::kBannerLine;
  const int line_font = font_for_text(-5, line.c_str());
  const int line_size = fitted_banner_text_size(line_font, line.c_str(), false, 13, 9, dp::kTextRoom);
  dp::draw_line(line_font, ix, iy + 33, dp::kBannerWidth, 16, line, {255, 255, 255, 255}, a,
                line_size, false);
}
