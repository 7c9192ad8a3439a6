/*
 * Plays a scripted boss scene at one map tile, driven by notifications and a clock. on_notify
 * turns the elapsed time of a message into a start time on the local clock; draw and
 * running_bounds then find their place in the run from now minus that start, so no frame counter
 * is kept. The parsed scene and the state of the run share one process-wide Module without a lock.
 * The scene file is read on demand through load, and a scene that did not load draws nothing and
 * plays no sound. Slices go out through a Surface, which has to report ready before its size is
 * asked or a slice is drawn.
 */
#include "client/effects/sprite_fx/temple_scene.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/media/audio_manager.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/world/notify/dispatcher_payloads.h"

namespace render = qm::shared::render;
using temple_scene::Head;
using temple_scene::Layer;
using temple_scene::Pose;

namespace {

constexpr std::int32_t kTile = 32;
constexpr int kFrameSection = 18;
constexpr char kBanner[] = "The final boss of the Serpent Temple has appeared!";

struct Module {
  TempleScene::Scene scene;
  TempleScene::State state;
  std::filesystem::path file;  // empty: the install's scene file
  // Not owned: whoever sets it keeps it alive until it is replaced or set back to null. Null
  // selects the game's renderer.
  TempleScene::Surface* surface = nullptr;
};

Module& module() {
  static Module m;
  return m;
}

// Leaves `file` and `surface` as they are, so a test's choices outlive a reset. The fresh Scene
// has `loaded` false, which makes the next load() read the file again.
void reset_module() {
  Module& m = module();
  m.scene = TempleScene::Scene{};
  m.state = TempleScene::State{};
}

// The variable exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(&reset_module);

// Cut to 32 bits, so the value wraps about every 49.7 days. Times are therefore subtracted as
// unsigned numbers, which stays right across one wrap.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void warn(const std::string& text) { qm::logger::write(0, qm::logger::warn, text); }

// The renderer's side: sprites anchored at the scene in the 3D view.
class RendererSurface final : public TempleScene::Surface {
 public:
  // A null game or a renderer of another type leaves both pointers null, and ready() then answers
  // false. A non-null target implies a non-null renderer, which logical_size() and draw() rely on
  // when they dereference it.
  explicit RendererSurface(CGame* game) {
    renderer_ = game != nullptr ? dynamic_cast<render::SFMLRenderer*>(game->renderer) : nullptr;
    target_ = renderer_ != nullptr ? renderer_->current_target() : nullptr;
  }
  bool ready() override { return target_ != nullptr; }
  std::pair<int, int> logical_size() override {
    const int w = renderer_->logical_width();
    const int h = renderer_->logical_height();
    return w > 0 && h > 0 ? std::pair{w, h} : std::pair{800, 600};
  }
  void draw(const TempleScene::DrawnSlice& d) override {
    const monster_fx::DrawnSlice& p = d.slice;
    if (p.texture == nullptr) return;
    sf::Sprite sprite(*p.texture);
    sprite.setTextureRect(sf::IntRect(p.slice.x, p.slice.y, p.slice.w, p.slice.h));
    // The negated offset puts the slice's left edge at x + ox * scale, and the top likewise. With
    // x 300, ox -40 and scale 2 the edge lands at 220. running_bounds repeats this sum, so the two
    // must change together.
    sprite.setOrigin(static_cast<float>(-p.slice.ox), static_cast<float>(-p.slice.oy));
    sprite.setScale(p.scale, p.scale);
    sprite.setPosition(p.x, p.y);
    if (d.alpha != 255) sprite.setColor(sf::Color(255, 255, 255, d.alpha));
    sf::RenderStates states;
    states.blendMode = d.additive ? sf::BlendAdd : sf::BlendAlpha;
    render::draw_vertex_array_hd(*renderer_, *target_, sprite, states, p.anchor_x, p.anchor_y);
  }

 private:
  render::SFMLRenderer* renderer_ = nullptr;
  sf::RenderTarget* target_ = nullptr;
};

// Every slice of a draw sits at one anchor of the 3D view; the heads are also
// depth-tested against the map.
void place_at(float x, float y, bool hidden) {
  render::ViewOptions& options = render::view_projection_state().options;
  // Starts from default options so that nothing set for an earlier sprite leaks into this one.
  // This overwrites shared view state, which is why TempleScene::draw brackets the drawing with a
  // save and a restore.
  options = render::ViewOptions{};
  options.anchor_locked = true;
  options.depth_refinement = hidden;
  options.anchor_x = x;
  options.anchor_y = y;
}

void draw_frame(TempleScene::Surface& surface, const TempleScene::Scene& scene, const monster_fx::Frame& frame,
                float x, float y, bool additive, std::uint8_t alpha, bool hidden) {
  const auto pages = static_cast<std::int32_t>(scene.pages.size());
  for (const monster_fx::Slice& p : frame) {
    // Page numbers come from the scene file, so one outside the loaded list skips its slice
    // instead of indexing past the end.
    if (p.page < 0 || p.page >= pages) continue;
    monster_fx::DrawnSlice slice{scene.pages[static_cast<std::size_t>(p.page)].get(), p, x, y, x, y, scene.scale};
    surface.draw({slice, additive, alpha, hidden});
  }
}

// The pose frame `n` counts to: wrapped when the pose loops, else held on
// the last frame.
const monster_fx::Frame* pose_frame(const Pose& pose, std::int64_t n) {
  if (pose.frames.empty() || n < 0) return nullptr;
  const auto count = static_cast<std::int64_t>(pose.frames.size());
  // With 4 frames, n = 6 gives frame 2 in a looping pose and frame 3 in one that holds.
  const std::int64_t i = pose.loop ? n % count : std::min(n, count - 1);
  return &pose.frames[static_cast<std::size_t>(i)];
}

struct Moment {
  std::int32_t temple_scene::Timeline::*at;
  const char* sound;
};
// The position in this table is the bit number in State::sounds_played, so reordering the entries
// changes what the bits mean.
constexpr std::array<Moment, 6> kMoments = {{
    {&temple_scene::Timeline::glow_ms, "music/temple_brillo.wav"},
    {&temple_scene::Timeline::ray_ms, "music/temple_rayos.wav"},
    {&temple_scene::Timeline::boom_ms, "music/temple_explosion.wav"},
    {&temple_scene::Timeline::regen_ms, "music/temple_aparicion.wav"},
    {&temple_scene::Timeline::heads_break_ms, "music/temple_romper.wav"},
    {&temple_scene::Timeline::boss_spawn_ms, "music/temple_reina.wav"},
}};

// Each moment's sound once per run; one joined long after it stays silent.
void play_moments(TempleScene::State& s, const temple_scene::Timeline& t, std::int64_t a) {
  for (std::size_t i = 0; i < kMoments.size(); ++i) {
    const auto bit = static_cast<std::uint8_t>(1u << i);
    const std::int64_t at = std::max(t.*kMoments[i].at, 0);
    if ((s.sounds_played & bit) != 0 || a < at) continue;
    // The bit is set even when the sound is too late to play, so it is not considered again in
    // this run. A moment at 2027 sounds while `a` is 2027 to 3526; first seen at 3527, it is just
    // marked.
    s.sounds_played |= bit;
    if (a < at + TempleScene::kLateSoundMs) AudioManager::instance().play_sound_file_checked(kMoments[i].sound);
  }
}

// Picks one pose per head from the mode and the time `a`, testing the phases in timeline order:
// glow, throw, then the fading blow. Each pose counts its frames from the start of its own phase.
// The divisions rely on the parser keeping every frame time at 1 ms or more.
void draw_heads(TempleScene::Surface& surface, const TempleScene::Scene& scene, const TempleScene::State& s,
                std::int64_t a, std::uint32_t now, float sx, float sy) {
  const temple_scene::Timeline& t = scene.timeline;
  for (const Head& head : scene.heads) {
    const Pose* pose = nullptr;
    std::int64_t n = 0;
    std::uint8_t alpha = 255;
    if (s.mode == 0) {
      pose = &head.stand;
      // Waiting heads have no run to count from, so the clock itself picks the frame, and heads
      // with equal timing move in step.
      n = now / static_cast<std::uint32_t>(head.stand.ms);
    } else if (a < t.throw_ms) {
      pose = &head.glow;
      n = a / head.glow.ms;
    } else if (a < t.heads_break_ms) {
      // Widened before the addition because the file may set a break time close to the 32-bit
      // limit.
      pose = &head.throwing;
      n = (a - t.throw_ms) / head.throwing.ms;
    } else if (a < std::int64_t{t.heads_break_ms} + TempleScene::kHeadsFadeMs) {
      pose = &head.blow;
      const std::int64_t into = a - t.heads_break_ms;
      n = into / head.blow.ms;
      // Fades linearly: 350 ms into the 700 the alpha is 255 - 127 = 128, and at 699 it is 1. The
      // branch's upper bound keeps the result within a byte.
      alpha = static_cast<std::uint8_t>(255 - into * 255 / TempleScene::kHeadsFadeMs);
    } else {
      continue;
    }
    const monster_fx::Frame* frame = pose_frame(*pose, n);
    if (frame == nullptr) continue;
    const float x = sx + head.x;
    const float y = sy + head.y;
    place_at(x, y, true);
    draw_frame(surface, scene, *frame, x, y, false, alpha, true);
  }
}

// Layers share the scene centre, so one anchor set up front serves all of them. They are drawn
// additively and without the depth test the heads get.
void draw_layers(TempleScene::Surface& surface, const TempleScene::Scene& scene, std::int64_t a, float sx,
                 float sy) {
  place_at(sx, sy, false);
  for (const Layer& layer : scene.layers) {
    // A layer with a negative start appears at time 0 already under way: t0 -132 with 66 ms frames
    // begins at frame 2. The check also keeps `n` from going negative.
    if (layer.frames.empty() || a < std::max(layer.t0_ms, 0)) continue;
    const auto count = static_cast<std::int64_t>(layer.frames.size());
    const std::int64_t n = (a - layer.t0_ms) / layer.ms;
    std::int64_t i = -1;
    // Unlike a pose, a one-shot layer disappears after its last frame instead of holding it. With
    // 3 frames of 66 ms from t0 1000, `n` is 3 at 1200: a one-shot is gone, while a layer looping
    // until 5000 is back at frame 0.
    if (layer.loop_until_ms < 0) {
      if (n < count) i = n;
    } else if (a < layer.loop_until_ms) {
      i = n % count;
    }
    if (i >= 0) draw_frame(surface, scene, layer.frames[static_cast<std::size_t>(i)], sx, sy, true, 255, false);
  }
}

// The centre point, projected when the 3D view is on, lies within the margin.
bool near_view(float sx, float sy, std::pair<int, int> size) {
  float px = sx;
  float py = sy;
  render::ViewProjection projected;
  if (render::hd_sprites_enabled() && render::project_world_point(sx, sy, projected) && projected.valid) {
    px = projected.map_x(sx, sy);
    py = projected.map_y(sx, sy);
  }
  const auto m = static_cast<float>(TempleScene::kCullMargin);
  // For an 800 by 600 view the centre may lie from -900 to 1700 across and -900 to 1500 down,
  // since the art reaches well away from its centre point.
  return px >= -m && py >= -m && px <= static_cast<float>(size.first) + m &&
         py <= static_cast<float>(size.second) + m;
}

}  // namespace

// Fills `scene` in steps and sets `ok` last, so every early return leaves a scene that draw
// refuses. An empty text fails the parse as well, so a file that yields nothing ends in the same
// warning.
void TempleScene::load_from(Scene& scene, const std::filesystem::path& file) {
  const std::string path = file.generic_string();
  std::string text;
  qm::shared::data::read_file_string(qm::shared::data::data_file_path(file), text);
  std::string why;
  std::optional<temple_scene::ParsedScene> parsed = temple_scene::parse_scene(text, &why);
  if (!parsed) {
    warn("[TempleScene] falta " + path + ": sin la escena del jefe del Templo (" + why + ")");
    return;
  }
  scene.scale = parsed->scale;
  const std::filesystem::path folder = file.parent_path();
  for (const std::optional<std::string>& name : parsed->pages) {
    std::unique_ptr<sf::Texture> texture;
    if (!monster_fx::load_page(folder, name, texture)) {
      warn("[TempleScene] falta una pagina de " + path);
      // Slices name their page by index, so a list with a gap cannot be used; one page that fails
      // drops the whole scene, before heads or layers are taken over.
      scene.pages.clear();
      return;
    }
    scene.pages.push_back(std::move(texture));
  }
  scene.heads = std::move(parsed->heads);
  scene.layers = std::move(parsed->layers);
  scene.timeline = parsed->timeline;
  // Layers are optional, but without a page or a head the scene counts as unusable.
  scene.ok = !scene.pages.empty() && !scene.heads.empty();
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      "[TempleScene] " + path + ": " + std::to_string(scene.heads.size()) + " cabezas, " +
                          std::to_string(scene.layers.size()) + " capas");
  }
}

const TempleScene::Scene& TempleScene::load() {
  Module& m = module();
  if (!m.scene.loaded) {
    // Set before the read, so a failed load costs one attempt and one warning instead of repeating
    // on every draw.
    m.scene.loaded = true;
    load_from(m.scene, m.file.empty() ? qm::shared::data::resolve_data_path(std::filesystem::path(kScenePath))
                                      : m.file);
  }
  return m.scene;
}

// Takes over the server's mode, centre and elapsed time, and decides whether the message continues
// the current run or begins a new one. A message that cannot be read leaves the state untouched.
void TempleScene::on_notify(CGame& game, const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return;
  dispatcher_payloads::TempleSceneControl control;
  if (!dispatcher_payloads::read_temple_scene({message, length}, control)) return;
  State& s = module().state;
  const std::uint32_t now = now_ms();
  // Has to be worked out before the fields below are overwritten, because it compares with the
  // previous mode and map.
  const bool same = s.active && s.mode == 1 && game.map_key == s.map_name;
  const auto old_start = static_cast<std::uint32_t>(s.start_ms);
  s.active = true;
  s.map_name = game.map_key;
  s.mode = control.mode;
  s.centre_x = control.centre_x;
  s.centre_y = control.centre_y;
  const std::uint32_t d = control.elapsed_ms;
  s.start_ms = static_cast<std::int32_t>(now - d);
  // The new start minus the old one, signed. With an old start of 10000, now 15000 and 4700
  // elapsed, the new start is 10300 and the drift 300, within the 2000 allowed, so the sounds
  // already played stay marked.
  const auto drift = static_cast<std::int32_t>(now - old_start - d);
  const bool resync = same && s.mode == 1 && std::abs(std::int64_t{drift}) <= kResyncMs;
  if (!resync) {
    s.sounds_played = 0;
    if (s.mode != 1) {
      s.banner_done = true;
      return;
    }
  }
  // A player arriving up to a second after the boss still gets the banner.
  s.banner_done = std::int64_t{d} > std::int64_t{load().timeline.boss_spawn_ms} + 1000;
}

void TempleScene::draw(CGame* game) {
  Module& m = module();
  State& s = m.state;
  if (game == nullptr || !s.active || game->map_key != s.map_name) return;
  const Scene& scene = load();
  if (!scene.ok) return;
  const FrameSectionScope timing(kFrameSection);
  RendererSurface own(game);
  Surface& surface = m.surface != nullptr ? *m.surface : own;
  if (!surface.ready()) return;
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  const auto sx = static_cast<float>(s.centre_x * kTile - vx);
  const auto sy = static_cast<float>(s.centre_y * kTile - vy);
  // Returning here also skips the sounds and the banner. A player who comes into range later hears
  // a moment if it is still within its late limit.
  if (!near_view(sx, sy, surface.logical_size())) return;

  const std::uint32_t now = now_ms();
  // The unsigned difference survives a clock wrap: a start stored as -256 and a clock at 100 give
  // 356 ms.
  const std::int64_t a = s.mode == 1 ? std::int64_t{now - static_cast<std::uint32_t>(s.start_ms)} : 0;
  if (s.mode == 1) play_moments(s, scene.timeline, a);

  const render::SpriteDrawState saved = render::save_sprite_draw_state();
  // Waiting heads stand; running ones follow the timeline; hidden ones are gone.
  if (s.mode == 0 || s.mode == 1) draw_heads(surface, scene, s, a, now, sx, sy);
  if (s.mode == 1) draw_layers(surface, scene, a, sx, sy);
  render::restore_sprite_draw_state(saved);

  if (s.mode == 1 && !s.banner_done && a >= scene.timeline.boss_spawn_ms) {
    s.banner_done = true;
    // Rounds up to whole seconds, then limits the result to 1 to 30 so it fits the byte: 5500 ms
    // gives 6, 0 gives 1 and 40000 gives 30.
    const std::int64_t seconds = std::clamp<std::int64_t>((std::int64_t{scene.timeline.banner_ms} + 999) / 1000, 1, 30);
    game->show_top_notice(kBanner, static_cast<std::uint8_t>(seconds));
  }
}

// `out` may be null when the caller just wants the yes or no; it is left unwritten when the answer
// is false. The extents cover every frame of all four poses, so they hold still while the heads
// animate, and they leave the layers out. With no heads loaded they stay 0 and the answer is still
// true.
bool TempleScene::running_bounds(const CGame& game, TempleSceneBounds* out) {
  const State& s = module().state;
  if (!s.active || s.mode != 1 || game.map_key != s.map_name) return false;
  const std::uint32_t elapsed = now_ms() - static_cast<std::uint32_t>(s.start_ms);
  if (elapsed >= static_cast<std::uint32_t>(kRunningMs)) return false;
  if (out == nullptr) return true;
  *out = TempleSceneBounds{};
  out->x = s.centre_x;
  out->y = s.centre_y;
  out->start_ms = s.start_ms;
  out->elapsed_ms = static_cast<std::int32_t>(elapsed);
  const Scene& scene = load();
  for (const Head& head : scene.heads) {
    for (const Pose* pose : {&head.stand, &head.glow, &head.throwing, &head.blow}) {
      for (const monster_fx::Frame& frame : pose->frames) {
        for (const monster_fx::Slice& p : frame) {
          // The scale applies to the slice offset but not to the head's own position. With head.x
          // 100, ox -40, w 80 and scale 2, left is 20 and right 180, so half_width becomes at
          // least 180.
          const float left = static_cast<float>(p.ox) * scene.scale + head.x;
          const float right = static_cast<float>(p.ox + std::int64_t{p.w}) * scene.scale + head.x;
          const float top = static_cast<float>(p.oy) * scene.scale + head.y;
          const float bottom = static_cast<float>(p.oy + std::int64_t{p.h}) * scene.scale + head.y;
          out->half_width = std::max({out->half_width, std::abs(left), std::abs(right)});
          out->above = std::max(out->above, -top);
          out->below = std::max(out->below, bottom);
        }
      }
    }
  }
  return true;
}

const TempleScene::State& TempleScene::state() { return module().state; }

void TempleScene::reset_for_tests(const std::filesystem::path& file) {
  // Comes before the new path is stored; the reset does not touch `file`, and an empty path goes
  // back to the install's scene file. A test surface stays in place.
  reset_module();
  module().file = file;
}

void TempleScene::set_surface_for_tests(Surface* surface) { module().surface = surface; }
