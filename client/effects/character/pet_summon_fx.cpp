// Pet reveal timing and drawing: the pet is drawn into its own canvas by the
// ordinary NPC drawing, then revealed from the feet up at its draw point.
#include "client/effects/character/pet_summon_fx.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/character/summon_fx.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/social/pet_sounds.h"
#include "client/windows/social/pet_kinds.h"

namespace {

namespace render = qm::shared::render;

constexpr std::size_t kKeyBytes = 5;
constexpr std::size_t kAppearedPruneAbove = 64;
constexpr std::uint32_t kStartWindowMs = 1500;
constexpr unsigned kCanvasWidth = 256;
constexpr unsigned kCanvasHeight = 224;
constexpr int kFeetX = 128;
constexpr int kFeetY = 184;
constexpr float kDefaultHalfWidth = 16.0f;
constexpr float kDefaultHeight = 46.0f;
constexpr float kBandThickness = 8.0f;

// A key enters appeared when its object shows up and moves to starts when the reveal is requested;
// both hold millisecond times. The drawing flag is true only while the caller's normal drawing
// runs inside draw.
struct Statics {
  std::unordered_map<std::string, std::uint32_t> appeared;
  std::unordered_map<std::string, std::uint32_t> starts;
  std::unique_ptr<sf::RenderTexture> canvas;
  bool canvas_failed = false;
  bool drawing = false;
};

Statics& statics() {
  static Statics s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { PetSummonFx::clear(); });

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Created on first need and reused afterwards. A failed creation is remembered, so later frames
// return null at once instead of trying again.
sf::RenderTexture* canvas() {
  Statics& s = statics();
  if (s.canvas) return s.canvas.get();
  if (s.canvas_failed) return nullptr;
  auto texture = std::make_unique<sf::RenderTexture>();
  if (!texture->create(kCanvasWidth, kCanvasHeight)) {
    s.canvas_failed = true;
    return nullptr;
  }
  s.canvas = std::move(texture);
  return s.canvas.get();
}

SummonColour pet_colour(int colour_class) {
  switch (colour_class) {
    case 1: return {255, 138, 42};
    case 2: return {120, 210, 255};
    case 3: return {176, 107, 255};
    case 4: return {255, 226, 122};
    case 5: return {244, 241, 230};
    default: return {255, 207, 90};
  }
}

// The pet kind's colour class is its element (1 fire .. 5 strike).
SummonColour colour_of(const CGame& game, const CEntityRenderState& object) {
  // The name may fill its whole array without a zero byte, so the length is bounded by the array
  // size.
  const std::string name(object.name.data(), strnlen(object.name.data(), object.name.size()));
  const PetKind* kind = pet_kind(qm::client::pets::pet_kind_by_name(&game, name));
  return pet_colour(kind != nullptr ? kind->element : 0);
}

}  // namespace

std::string PetSummonFx::key_of(std::string_view name_field) {
  const std::string_view head = name_field.substr(0, std::min(name_field.size(), kKeyBytes));
  // Without a zero byte find returns npos, and the min turns that into the full length. A field
  // holding "ab", a zero and "cd" gives "ab", while five non-zero bytes give all five.
  return std::string(head.substr(0, std::min(head.find('\0'), head.size())));
}

void PetSummonFx::note_appeared(const std::string& key) {
  if (key.empty()) return;
  Statics& s = statics();
  const std::uint32_t now = now_ms();
  // Stale entries are swept only once the table has grown past 64. Recent ones survive the sweep,
  // so 64 is a trigger and not a limit on the size.
  if (s.appeared.size() > kAppearedPruneAbove) {
    std::erase_if(s.appeared, [now](const auto& e) { return now - e.second > kStartWindowMs; });
  }
  s.appeared[key] = now;
}

void PetSummonFx::start(const std::string& key) {
  Statics& s = statics();
  const auto found = s.appeared.find(key);
  if (found == s.appeared.end()) return;
  const std::uint32_t appeared = found->second;
  // The appearance is used up even when it turns out to be too old, so a second call for the same
  // key does nothing until the object appears again.
  s.appeared.erase(found);
  // The reveal counts from the appearance and not from this call. An object that appeared at 1000
  // ms and is started at 1400 ms begins with a progress of 0.4.
  if (now_ms() - appeared <= kStartWindowMs) s.starts[key] = appeared;
}

float PetSummonFx::progress(const std::string& key) {
  Statics& s = statics();
  if (s.starts.empty() || key.empty()) return -1.0f;
  const auto found = s.starts.find(key);
  if (found == s.starts.end()) return -1.0f;
  const float t = static_cast<float>(now_ms() - found->second) / 1000.0f;
  if (t > 1.0f) {
    s.starts.erase(found);
    return -1.0f;
  }
  return t;
}

bool PetSummonFx::draw(CGame& game, int sprite, const CEntityRenderState& object, int x, int y,
                       const NormalDraw& normal) {
  Statics& s = statics();
  // The normal drawing may come back into this function for the same object. Returning false then
  // lets it draw the plain picture into the canvas instead of recursing.
  if (s.drawing || !normal) return false;
  const std::string key = key_of(std::string_view(object.name.data(), object.name.size()));
  const float t = progress(key);
  if (t < 0.0f) return false;
  render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  if (renderer == nullptr) return false;
  sf::RenderTexture* pet_canvas = canvas();
  if (pet_canvas == nullptr) return false;

  pet_canvas->clear(sf::Color::Transparent);
  renderer->push_render_target(pet_canvas);
  // The flag must be set around this call alone, and the pushed target popped after it, or later
  // objects would be refused a reveal or land in the canvas.
  s.drawing = true;
  normal(kFeetX, kFeetY);
  s.drawing = false;
  renderer->pop_render_target();
  // SFML needs display() before the canvas texture is read below.
  pet_canvas->display();

  // These sizes stay in use when there is no sprite or its frame bounds are empty.
  float f = kDefaultHalfWidth;
  float g = kDefaultHeight;
  if (sprite >= 0) {
    if (qm::shared::sprite::ISprite* body = game.sprites.get(static_cast<std::uint64_t>(sprite))) {
      int left = 0;
      int top = 0;
      int right = 0;
      int bottom = 0;
      // Measured at the same feet point the canvas drawing used, so kFeetY - top is the height
      // above the feet: a top of 130 gives 54. The minimums keep tiny frames from shrinking the
      // effect to nothing.
      body->frame_bounds(kFeetX, kFeetY, object.frame, left, top, right, bottom);
      if (right > left && bottom > top) {
        f = std::max(static_cast<float>(right - left) / 2.0f, 8.0f);
        g = std::max(static_cast<float>(kFeetY - top), 16.0f);
      }
    }
  }
  const SummonColour colour = colour_of(game, object);

  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  sf::RenderStates states;
  float depth = -1.0f;
  bool non_affine = false;
  // When this returns false, the picture is placed directly at (x, y), with no transform and no
  // depth.
  if (!render::try_draw_hd(*renderer, *target, fx, fy, states, depth, false, non_affine)) {
    states.transform = sf::Transform::Identity;
    depth = -1.0f;
  }
  sf::Transform saved;
  // The view is shared by the SummonFx drawing, so it has to be restored through pop_view once the
  // reveal is done.
  SummonFx::push_view(saved, states.transform);
  // Remembered so that depth is disabled below only if it was really enabled here.
  const bool depth_on = depth >= 0.0f && render::enable_depth(*renderer, depth);

  const float h = SummonFx::reveal_height(t, g);
  const float e = std::max(0.95f * f, 14.0f);
  SummonFx::draw_glows(*target, fx, fy, t, colour, e, g);
  // Subtracting the feet offset puts canvas point (128, 184) on the draw point. The line starts at
  // row 184 and rises with h: with the default height of 46 it ends at 184 - 48.3 = 135.7.
  SummonFx::draw_reveal(*target, pet_canvas->getTexture(), static_cast<int>(kCanvasWidth),
                        static_cast<int>(kCanvasHeight), fx - kFeetX, fy - kFeetY,
                        static_cast<float>(kFeetY) - h, t, colour, kBandThickness);

  if (depth_on) render::disable_depth(depth);
  SummonFx::pop_view(saved);
  return true;
}

// The canvas and its failure flag are kept, since they hold no timing.
void PetSummonFx::clear() {
  statics().appeared.clear();
  statics().starts.clear();
  statics().drawing = false;
}
