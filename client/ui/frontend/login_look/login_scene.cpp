/*
 * Runs the burn between two screens as a small state machine kept in one shared LoginSceneState.
 * start_login_scene_transition makes the burn map and arms the state; CGame::draw_login_scene then
 * takes one snapshot, steps the phase, refreshes front cells and particles, and paints backdrop,
 * logo, paper, smoke, fire and particles in that order. Particles are born on cells of the same
 * map the shaders sample, so the map must exist before a frame is drawn. A missing target, shader
 * set or map texture ends the scene early.
 */
#include "client/ui/frontend/login_look/login_scene.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/login_look/login_burn_map.h"
#include "client/ui/frontend/login_look/login_burn_shaders.h"
#include "client/ui/frontend/login_look/login_quads.h"
#include "client/ui/frontend/login_look/login_random.h"

namespace {

constexpr char kLogoPath[] = "sprites/login/login_logo.png";
constexpr float kFrontStep = 0.009f;
// The fire's colour is added as it comes, its alpha ignored; sparks and the logo's glow are added
// in proportion to alpha; smoke is taken as already multiplied by alpha, so it can also darken
// what lies under it.
const sf::BlendMode kAdditiveOne(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);
const sf::BlendMode kPremultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                   sf::BlendMode::Add);

constexpr const char* kAbortOverlays[] = {"Overlay_LogResMsg", "Overlay_QueryForceLogin",
                                          "Overlay_Msg", "Overlay_VersionNotMatch",
                                          "Overlay_ConnectionLost"};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
sf::Uint8 alpha_byte(float a) { return static_cast<sf::Uint8>(clamp01(a) * 255.0f); }

float fraction(LoginSceneState& s) { return burn_random_fraction(s.generator); }

// Seeds on first use only: reset_login_scene leaves the generator alone, so a second burn carries
// on the same sequence. fraction() draws without this check and relies on build_burn_map having
// come through here first.
std::mt19937& seeded_generator(LoginSceneState& s) {
  if (!s.seeded) {
    s.generator.seed(login_entropy());
    s.seeded = true;
  }
  return s.generator;
}

struct ShaderSet {
  bool tried = false;
  bool ok = false;
  std::unique_ptr<sf::Shader> paper, fire, smoke;
  LoginSceneShaders view;
};
ShaderSet& shader_set() {
  static ShaderSet* s = new ShaderSet;  // kept past the GL context's end
  return *s;
}

bool build_program(std::unique_ptr<sf::Shader>& slot, const char* body) {
  auto shader = std::make_unique<sf::Shader>();
  const std::string fragment = std::string(kLoginNoiseGlsl) + kBurnCommonGlsl + body;
  if (!shader->loadFromMemory(kBurnVertexGlsl, fragment)) return false;
  slot = std::move(shader);
  return true;
}

// Picks a random front cell and a random point inside it, scaled to the screen. Cell 1000 of a
// 480-wide map is row 2, column 40, so on an 800-wide screen x falls between 66.7 and 68.3.
// front_cells must not be empty: size() - 1 would wrap and the index run past the end.
void place_in_front_cell(LoginSceneState& s, float w, float h, float& x, float& y) {
  const std::size_t pick = std::min(
      static_cast<std::size_t>(fraction(s) * static_cast<float>(s.front_cells.size())),
      s.front_cells.size() - 1);
  const int cell = s.front_cells[pick];
  const int row = cell / kBurnMapWidth;
  const int column = cell % kBurnMapWidth;
  x = (fraction(s) + static_cast<float>(column)) / kBurnMapWidth * w;
  y = (fraction(s) + static_cast<float>(row)) / kBurnMapHeight * h;
}

void draw_burn_particles(const LoginSceneState& s, sf::RenderTarget& target, float fade) {
  if (!s.embers.empty()) {
    std::vector<sf::Vertex> list;
    list.reserve(s.embers.size() * 6);
    for (const BurnEmber& e : s.embers) {
      const float part = e.age / std::max(e.life, 1e-6f);
      const sf::Color colour = part < 0.15f ? sf::Color(255, 122, 42) : sf::Color(42, 37, 34);
      const sf::Color c(colour.r, colour.g, colour.b, alpha_byte((1.0f - part) * 0.85f * fade));
      const float cs = std::cos(e.angle);
      const float sn = std::sin(e.angle);
      const float hx = e.size / 2.0f;
      const sf::Vector2f local[4] = {{-hx, -0.5f}, {hx, -0.5f}, {hx, 0.5f}, {-hx, 0.5f}};
      sf::Vector2f corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = {e.x + local[k].x * cs - local[k].y * sn, e.y + local[k].x * sn + local[k].y * cs};
      }
      const sf::Vector2f tex[4] = {};
      append_corners(list, corners, tex, c);
    }
    target.draw(list.data(), list.size(), sf::Triangles, sf::RenderStates(sf::BlendAlpha));
  }
  if (!s.sparks.empty()) {
    std::vector<sf::Vertex> list;
    list.reserve(s.sparks.size() * 6);
    for (const BurnSpark& p : s.sparks) {
      // Flickers between 0.2 and 1, times the share of life left. The position is then snapped to
      // half units, 10.3 becoming 10.5.
      const float a = (0.4f * std::sin(2.0f * p.phase) + 0.6f) *
                      (1.0f - p.age / std::max(p.life, 1e-6f)) * 0.9f * fade;
      append_quad(list, std::round(2.0f * p.x) / 2.0f, std::round(2.0f * p.y) / 2.0f, 1, 1, 0, 0, 0,
                  0, sf::Color(255, 217, 140, alpha_byte(a)));
    }
    target.draw(list.data(), list.size(), sf::Triangles, sf::RenderStates(kAdditive));
  }
}

void draw_login_logo(sf::RenderTarget& target, float elapsed_ms, float t_seconds, float a, float w,
                     float h) {
  // The logo waits 250 ms and then takes 1200, so it is complete at 1450 ms, the length of the
  // burn.
  const float f = clamp01((elapsed_ms - 250.0f) / 1200.0f);
  if (f <= 0.0f) return;
  const sf::Texture* logo = login_logo_texture();
  if (logo == nullptr) return;
  const float lw = static_cast<float>(logo->getSize().x);
  const float lh = static_cast<float>(logo->getSize().y);
  // Size eases out while opacity follows a smoothstep: at f = 0.5, grow is 0.875, the height 0.591
  // of the screen's and the opacity half of `a`. The final height is 0.6 of the screen's.
  const float grow = 1.0f - (1.0f - f) * (1.0f - f) * (1.0f - f);
  const float height = (0.88f + 0.12f * grow) * 0.6f * h;
  const float width = height * lw / lh;
  const float cx = w / 2.0f;
  const float cy = h / 2.0f;
  if (const sf::Texture* glow = logo_glow_texture()) {
    const float side = 1.24f * width;
    const float ga =
        (0.22f * std::sin(2.4f * t_seconds) + 0.78f) * std::min(1.6f * f, 1.0f) * a * 0.55f;
    std::vector<sf::Vertex> quad;
    append_quad(quad, cx - side / 2, cy - side / 2, side, side, 0, 0, 256, 256,
                sf::Color(255, 255, 255, alpha_byte(ga)));
    sf::RenderStates states(kAdditive);
    states.texture = glow;
    target.draw(quad.data(), quad.size(), sf::Triangles, states);
  }
  std::vector<sf::Vertex> quad;
  append_quad(quad, cx - width / 2, cy - height / 2, width, height, 0, 0, lw, lh,
              sf::Color(255, 255, 255, alpha_byte(f * f * (3.0f - 2.0f * f) * a)));
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = logo;
  target.draw(quad.data(), quad.size(), sf::Triangles, states);
}

// The burn texture is dereferenced unchecked, so the caller must have ruled out null. SFML keeps
// only a pointer to a texture uniform, so the texture has to stay alive until the draw.
void set_burn_uniforms(sf::Shader& shader, const LoginSceneState& s, float front, float w,
                       float h) {
  shader.setUniform("logical", sf::Glsl::Vec2(w, h));
  shader.setUniform("burn", *s.burn_texture);
  shader.setUniform("front", front);
}

// The snapshot of what the frame shows so far, at the render scale.
bool capture_paper(LoginSceneState& s, sf::RenderTarget& target, float w, float h, int scale) {
  auto* source = dynamic_cast<sf::RenderTexture*>(&target);
  if (source == nullptr) return false;
  source->display();
  auto paper = std::make_unique<sf::RenderTexture>();
  const auto pw = static_cast<unsigned>(std::floor(w)) * static_cast<unsigned>(scale);
  const auto ph = static_cast<unsigned>(std::floor(h)) * static_cast<unsigned>(scale);
  if (!paper->create(pw, ph, sf::ContextSettings(0, 0, 0))) return false;
  paper->setView(sf::View(sf::FloatRect(0, 0, w, h)));
  paper->clear(sf::Color::Black);
  sf::Sprite shot(source->getTexture());
  // The view is in logical units while the source texture counts real pixels, so the sprite
  // shrinks by the scale: at scale 2, 1600 pixels cover 800 units. BlendNone copies the pixels as
  // they are, alpha included.
  shot.setScale(1.0f / static_cast<float>(scale), 1.0f / static_cast<float>(scale));
  paper->draw(shot, sf::RenderStates(sf::BlendNone));
  paper->display();
  s.paper = std::move(paper);
  return true;
}

}  // namespace

LoginSceneState& login_scene_state() {
  static LoginSceneState* s = new LoginSceneState;  // textures outlive the GL context
  return *s;
}

bool login_scene_active() { return login_scene_state().phase != LoginScenePhase::idle; }

// Drops the graphics and particles of one burn. Map values and progress figures stay until the
// next start overwrites them, and the generator carries on.
void reset_login_scene() {
  LoginSceneState& s = login_scene_state();
  s.phase = LoginScenePhase::idle;
  s.capture_pending = false;
  s.paper.reset();
  s.burn_texture.reset();
  s.sparks.clear();
  s.embers.clear();
  s.front_cells.clear();
}

// Expects the map and its texture to be in place already, as it makes neither. Setting `previous`
// to now keeps the time since an earlier burn out of the first frame's dt.
void begin_login_scene(LoginSceneKind kind, std::uint32_t now) {
  LoginSceneState& s = login_scene_state();
  s.phase = LoginScenePhase::burning;
  s.kind = kind;
  s.capture_pending = true;
  s.phase_start = now;
  s.previous = now;
  s.progress = s.saved_progress = s.reveal = 0;
  s.spark_accumulator = s.ember_accumulator = 0;
  s.sparks.clear();
  s.embers.clear();
}

const LoginSceneShaders* login_scene_shaders() {
  ShaderSet& set = shader_set();
  if (set.tried) return set.ok ? &set.view : nullptr;
  // Without the client's renderer there is no context to ask: not decided yet.
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr || r->get_impl() == nullptr) return nullptr;
  set.tried = true;
  if (!sf::Shader::isAvailable()) {
    qm::logger::write(0, qm::logger::warn, "[login] sin shaders: la entrada no se quema");
    return nullptr;
  }
  set.ok = build_program(set.paper, kBurnPaperGlsl) && build_program(set.fire, kBurnFireGlsl) &&
           build_program(set.smoke, kBurnSmokeGlsl);
  if (!set.ok) {
    qm::logger::write(0, qm::logger::warn, "[login] un programa de la quema no compila");
    return nullptr;
  }
  // Binds the sampler to whatever texture the render states carry, so the snapshot can change from
  // burn to burn without touching the program.
  set.paper->setUniform("paper", sf::Shader::CurrentTexture);
  set.view = {set.paper.get(), set.fire.get(), set.smoke.get()};
  return &set.view;
}

// Keeps the map twice: the floats pick the cells where particles are born, the texture gives the
// shaders the same shape, smoothed between texels.
bool build_burn_map(LoginSceneState& s) {
  s.burn_map = build_burn_values(seeded_generator(s));
  const std::vector<std::uint8_t> pixels = encode_burn_map(s.burn_map);
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->create(kBurnMapWidth, kBurnMapHeight)) {
    s.burn_texture.reset();
    return false;
  }
  texture->update(pixels.data());
  texture->setSmooth(true);
  s.burn_texture = std::move(texture);
  return true;
}

// The reset has to come before the map is built, because it releases burn_texture; the other way
// round it would throw away the new one. If the map fails, the phase stays idle. A kind other than
// 1 counts as login.
bool start_login_scene_transition(int kind) {
  if (login_scene_shaders() == nullptr) return false;
  if (login_scene_active()) reset_login_scene();
  LoginSceneState& s = login_scene_state();
  if (!build_burn_map(s)) return false;
  begin_login_scene(kind == 1 ? LoginSceneKind::enter_world : LoginSceneKind::login,
                    static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  return true;
}

bool login_scene_aborts(std::uint8_t mode, const char* overlay) {
  if (mode == 5 || mode == 6 || mode == 9 || mode == 14 || mode == 17) return true;
  if (overlay == nullptr) return false;
  for (const char* name : kAbortOverlays) {
    if (std::strcmp(name, overlay) == 0) return true;
  }
  return false;
}

// A login is ready once the mode is none of 1, 8 and 12. Entering the world follows the veil: an
// inactive one is ready; before its second stage, or within the grace time of a remembered mount,
// only its time limit makes it ready. Otherwise the first pass stamps the second-stage check, so
// this call can change the veil.
bool login_scene_ready(LoginSceneKind kind, std::uint8_t mode, std::uint32_t now) {
  if (kind == LoginSceneKind::login) return mode != 1 && mode != 8 && mode != 12;
  EnterGameVeil& veil = enter_game_veil();
  if (!veil.active) return true;
  const bool late = now - veil.start_ms > kVeilMaxMs - 1;
  if (!veil.second_stage) return late;
  if (veil.remembered_mount != 0 && now - veil.second_stage_ms < kVeilMountGraceMs) return late;
  if (!veil.second_stage_checked) {
    veil.second_stage_checked = true;
    veil.second_stage_check_ms = now;
  }
  return true;
}

// Advances the phase by the clock. A change made early in the call counts in the same frame: a
// phase that turns to finishing or reverting goes on to its own branch with zero time elapsed.
// Reverting is not examined again, so once begun it runs to its stop.
LoginSceneFrame step_login_scene(LoginSceneState& s, std::uint32_t now, float dt,
                                 std::uint8_t mode, const char* overlay, bool logo_present) {
  LoginSceneFrame out;
  if (s.phase == LoginScenePhase::burning || s.phase == LoginScenePhase::finishing) {
    const bool abort = login_scene_aborts(mode, overlay);
    const bool ready = !abort && login_scene_ready(s.kind, mode, now);
    const bool timeout =
        !abort && !ready && s.phase == LoginScenePhase::burning && now - s.phase_start >= kBurnTimeoutMs;
    if (abort || timeout) {
      s.phase = LoginScenePhase::reverting;
      s.saved_progress = s.progress;
      s.phase_start = now;
      if (s.kind == LoginSceneKind::enter_world) {
        enter_game_veil().active = false;
        enter_game_veil().second_stage = false;
      }
    } else if (ready && (!logo_present || now - s.phase_start > kLogoHoldMs)) {
      // The reveal runs on dt, not on the clock: a frame of 0.016 s adds 0.053. With a logo it
      // waits until more than 1499 ms have passed, so the logo is fully grown before it fades.
      s.reveal = std::min(1.0f, s.reveal + dt * 1000.0f / kRevealMs);
    }
  }
  out.backdrop = 1.0f - s.reveal;
  if (s.phase == LoginScenePhase::burning) {
    s.progress = std::min(static_cast<float>(now - s.phase_start) / kBurnMs, 1.0f);
    // Maps progress 0..1 to a front from -0.04 to 1.14, so 0.5 gives 0.55. The front passes 1 at a
    // progress of about 0.88, and the paper is no longer drawn from there.
    out.front = 1.18f * s.progress - 0.04f;
    out.burning = s.progress < 1.0f;
    // Both must be done: while the next screen isn't ready, the phase stays burning with the front
    // held at 1.14, the paper gone and the backdrop and logo covering the wait.
    if (s.progress >= 1.0f && s.reveal >= 1.0f) {
      s.phase = LoginScenePhase::finishing;
      s.phase_start = now;
    }
  }
  if (s.phase == LoginScenePhase::finishing) {
    const float u = static_cast<float>(now - s.phase_start);
    // Carries on from 1.14 at the same speed, so the flames don't halt while they fade: after 600
    // ms the front is at about 1.63.
    out.front = (u / kBurnMs + 1.0f) * 1.18f - 0.04f;
    out.fade = std::max(0.0f, 1.0f - u / kFlameFadeMs);
    out.backdrop = 0.0f;
    out.burning = false;
    if (out.fade <= 0.0f && s.sparks.empty() && s.embers.empty()) out.stop = true;
  } else if (s.phase == LoginScenePhase::reverting) {
    // Runs the front back from where it stood: stopped at progress 0.5, it goes from 0.55 through
    // 0.255 at 300 ms to -0.04 at 600, while paper, flames and backdrop fade together.
    const float u = std::min(static_cast<float>(now - s.phase_start) / kRevertMs, 1.0f);
    out.fade = out.paper_alpha = out.backdrop = 1.0f - u;
    out.front = (1.0f - u) * s.saved_progress * 1.18f - 0.04f;
    out.burning = false;
    if (u >= 1.0f) out.stop = true;
  }
  return out;
}

// Clears first, so a frame that isn't burning leaves no cells and spawns nothing. The band is
// 0.009 deep: with the front at 0.5 a value of 0.503 counts, 0.5 and 0.51 do not. The size check
// covers a map not built yet.
void collect_front_cells(LoginSceneState& s, float front, bool burning) {
  s.front_cells.clear();
  if (!burning || s.burn_map.size() < static_cast<std::size_t>(kBurnMapCells)) return;
  for (int i = 0; i < kBurnMapCells; i += 3) {
    const float d = s.burn_map[static_cast<std::size_t>(i)] - front;
    if (d > 0.0f && d < kFrontStep) s.front_cells.push_back(i);
  }
}

void update_burn_particles(LoginSceneState& s, float dt, bool burning, float w, float h) {
  if (burning && !s.front_cells.empty()) {
    // Whole particles are taken from the accumulator and the rest carried over, so the rate
    // doesn't depend on frame length: a frame of 0.016 s adds 1.92, giving one spark and leaving
    // 0.92, and the next gives two.
    s.spark_accumulator += 120.0f * dt;
    while (s.spark_accumulator >= 1.0f) {
      s.spark_accumulator -= 1.0f;
      BurnSpark p;
      place_in_front_cell(s, w, h, p.x, p.y);
      p.vx = (fraction(s) - 0.5f) * 0.8f;
      p.vy = -(fraction(s) + 0.6f);
      p.life = 0.9f * fraction(s) + 0.6f;
      p.phase = 6.283f * fraction(s);
      s.sparks.push_back(p);
    }
    s.ember_accumulator += 70.0f * dt;
    while (s.ember_accumulator >= 1.0f) {
      s.ember_accumulator -= 1.0f;
      BurnEmber e;
      place_in_front_cell(s, w, h, e.x, e.y);
      e.vx = (fraction(s) - 0.5f) * 0.6f;
      e.vy = -(0.5f * fraction(s) + 0.2f);
      e.life = 1.2f * fraction(s) + 1.0f;
      e.wobble = 6.283f * fraction(s);
      e.angle = 6.283f * fraction(s);
      e.size = 1.4000001f * fraction(s) + 1.0f;
      s.embers.push_back(e);
    }
  }
  // Velocities are in units of 41.5 logical pixels a second, so a spark's starting vy of -0.6 to
  // -1.6 moves it 25 to 66 a second towards smaller y. Particles born above move in this same
  // frame.
  const float k = 41.5f * dt;
  for (BurnSpark& p : s.sparks) {
    p.age += dt;
    p.phase += 9.0f * dt;
    p.vx += 3.5f * std::sin(p.phase) * dt;
    p.vy += 2.0f * std::cos(1.3f * p.phase) * dt;
    p.x += k * p.vx;
    p.y += k * p.vy;
  }
  for (BurnEmber& e : s.embers) {
    e.age += dt;
    e.angle += 3.0f * dt;
    e.wobble += 4.0f * dt;
    e.x += k * (0.4f * std::sin(e.wobble) + e.vx);
    e.y += k * e.vy;
  }
  s.sparks.erase(std::remove_if(s.sparks.begin(), s.sparks.end(),
                                [](const BurnSpark& p) { return p.age >= p.life; }),
                 s.sparks.end());
  s.embers.erase(std::remove_if(s.embers.begin(), s.embers.end(),
                                [](const BurnEmber& e) { return e.age >= e.life; }),
                 s.embers.end());
}

// `tried` is set before the work, so a missing or broken file is looked at once and the answer
// stays null afterwards.
const sf::Texture* login_logo_texture() {
  static bool tried = false;
  static sf::Texture* logo = nullptr;  // kept past the GL context's end
  if (tried) return logo;
  tried = true;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(kLogoPath, bytes) || bytes.empty()) return nullptr;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) {
    qm::logger::write(0, qm::logger::warn, "[login] logo ilegible");
    return nullptr;
  }
  auto* texture = new sf::Texture;
  if (!texture->loadFromImage(image)) {
    delete texture;
    return nullptr;
  }
  texture->setSmooth(true);
  texture->generateMipmap();
  logo = texture;
  return logo;
}

// A round glow that fades to clear at radius 128, leaving the corners transparent so that the quad
// shows no edge. Two linear ramps meet at d = 0.45 with the same colour, (40, 120, 230), and alpha
// 0.22. The pixel at (128, 128) comes out as 69, 169, 254, 139.
std::vector<std::uint8_t> logo_glow_pixels() {
  std::vector<std::uint8_t> px(256 * 256 * 4, 0);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - 128.0f;
      const float dy = static_cast<float>(y) + 0.5f - 128.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / 128.0f;
      if (d >= 1.0f) continue;
      float r, g, b, a;
      if (d < 0.45f) {
        const float t = d / 0.45f;
        r = 70 + (40 - 70) * t;
        g = 170 + (120 - 170) * t;
        b = 255 + (230 - 255) * t;
        a = 0.55f + (0.22f - 0.55f) * t;
      } else {
        const float t = (d - 0.45f) / 0.55f;
        r = 40 + (20 - 40) * t;
        g = 120 + (60 - 120) * t;
        b = 230 + (160 - 230) * t;
        a = 0.22f * (1.0f - t);
      }
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 256 + x) * 4];
      p[0] = static_cast<std::uint8_t>(r);
      p[1] = static_cast<std::uint8_t>(g);
      p[2] = static_cast<std::uint8_t>(b);
      p[3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  }
  return px;
}

const sf::Texture* logo_glow_texture() {
  static bool tried = false;
  static sf::Texture* glow = nullptr;
  if (tried) return glow;
  tried = true;
  auto* texture = new sf::Texture;
  if (!texture->create(256, 256)) {
    delete texture;
    return nullptr;
  }
  texture->update(logo_glow_pixels().data());
  texture->setSmooth(true);
  glow = texture;
  return glow;
}

void CGame::draw_login_scene() {
  LoginSceneState& s = login_scene_state();
  if (s.phase == LoginScenePhase::idle) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  const LoginSceneShaders* shaders = login_scene_shaders();
  // These checks guard what follows: a non-null target implies a non-null impl, and
  // set_burn_uniforms needs the texture.
  if (target == nullptr || shaders == nullptr || !s.burn_texture) {
    reset_login_scene();
    return;
  }
  const auto& screen = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(screen.logical_width);
  const float h = static_cast<float>(screen.logical_height);
  const int scale = std::max(1, impl->render_scale());
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Capped at 50 ms, so after a hitch of 200 ms particles and reveal move only 50 ms on, while the
  // front, taken from the clock, jumps the full time.
  const float dt = std::min(static_cast<float>(now - s.previous) / 1000.0f, 0.05f);
  s.previous = now;
  const float t_seconds = static_cast<float>(now) / 1000.0f;
  // Queued sprites must reach the target first: the snapshot would lack them, and drawn later they
  // would cover the burn.
  impl->flush_sprites();

  if (s.capture_pending) {
    s.capture_pending = false;
    if (!capture_paper(s, *target, w, h, scale)) {
      qm::logger::write(0, qm::logger::warn, "[login] sin lienzo para la quema");
      reset_login_scene();
      return;
    }
  }

  GameModeManager& modes = GameModeManager::instance();
  const IGameScreen* overlay = modes.overlay();
  const LoginSceneFrame f = step_login_scene(s, now, dt, modes.get_mode(),
                                             overlay != nullptr ? overlay->get_name() : nullptr,
                                             login_logo_texture() != nullptr);
  if (f.stop) {
    reset_login_scene();
    return;
  }
  collect_front_cells(s, f.front, f.burning);
  update_burn_particles(s, dt, f.burning, w, h);

  const float backdrop = clamp01(f.backdrop);
  if (backdrop > 0.0f) {
    std::vector<sf::Vertex> quad;
    append_quad(quad, 0, 0, w, h, 0, 0, 0, 0, sf::Color(6, 7, 10, alpha_byte(backdrop)));
    target->draw(quad.data(), quad.size(), sf::Triangles, sf::RenderStates(sf::BlendAlpha));
    draw_login_logo(*target, static_cast<float>(now - s.phase_start), t_seconds, backdrop, w, h);
  }
  if (s.paper && f.front < 1.0f && f.paper_alpha > 0.0f) {
    sf::Shader& paper = *shaders->paper;
    set_burn_uniforms(paper, s, f.front, w, h);
    paper.setUniform("rimW", 0.009f);
    paper.setUniform("charW", 0.024f);
    paper.setUniform("scorchW", 0.078f);
    paper.setUniform("soft", 0.004f);
    paper.setUniform("alpha", f.paper_alpha);
    std::vector<sf::Vertex> quad;
    // SFML counts texture coordinates in pixels, hence the scale: at scale 2 an 800-unit quad
    // spans 1600 texels.
    append_quad(quad, 0, 0, w, h, 0, 0, static_cast<float>(scale) * w,
                static_cast<float>(scale) * h, sf::Color::White);
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = &s.paper->getTexture();
    states.shader = &paper;
    target->draw(quad.data(), quad.size(), sf::Triangles, states);
  }
  if (f.fade > 0.0f) {
    // One full-screen quad serves both passes; the shaders give it shape. Smoke comes first
    // because its blend dims what is beneath, and would dull the fire if drawn after it.
    std::vector<sf::Vertex> quad;
    append_quad(quad, 0, 0, w, h, 0, 0, 0, 0, sf::Color::White);
    sf::Shader& smoke = *shaders->smoke;
    set_burn_uniforms(smoke, s, f.front, w, h);
    smoke.setUniform("time", t_seconds);
    smoke.setUniform("height", 1.0f);
    smoke.setUniform("amount", 0.45f);
    smoke.setUniform("aspect", 1.7777778f);
    smoke.setUniform("fade", f.fade);
    sf::RenderStates smoke_states(kPremultiplied);
    smoke_states.shader = &smoke;
    target->draw(quad.data(), quad.size(), sf::Triangles, smoke_states);
    sf::Shader& fire = *shaders->fire;
    set_burn_uniforms(fire, s, f.front, w, h);
    fire.setUniform("time", t_seconds);
    fire.setUniform("height", 1.0f);
    fire.setUniform("power", 1.1f);
    fire.setUniform("detail", 1.0f);
    fire.setUniform("speed", 1.0f);
    fire.setUniform("aspect", 1.7777778f);
    fire.setUniform("fade", f.fade);
    fire.setUniform("rim", 1.0f);
    fire.setUniform("rimW", 0.009f);
    fire.setUniform("charW", 0.024f);
    fire.setUniform("soft", 0.004f);
    fire.setUniform("rimColor", sf::Glsl::Vec3(1.0f, 0.5411765f, 0.1647059f));
    sf::RenderStates fire_states(kAdditiveOne);
    fire_states.shader = &fire;
    target->draw(quad.data(), quad.size(), sf::Triangles, fire_states);
  }
  // Drawn last, so the sparks add their light over the fire; their alpha carries the same fade as
  // the flames.
  draw_burn_particles(s, *target, std::max(f.fade, 0.0f));
}
