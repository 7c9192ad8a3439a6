// The login burn: when the player logs in or enters the world, a snapshot of
// the screen burns away from the middle outwards over a dark backdrop with
// the growing logo, which fades to reveal the next screen; an error overlay
// or a server that does not answer runs the burn backwards. Also pulls in the
// front-end drawing kit the screens draw their forms with.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "client/ui/frontend/login_look/login_background.h"
#include "client/ui/frontend/login_look/login_bottom_bar.h"
#include "client/ui/frontend/login_look/login_form_kit.h"
#include "client/ui/frontend/login_look/music_slider.h"

namespace sf {
class RenderTexture;
class Shader;
class Texture;
}  // namespace sf

enum class LoginScenePhase : std::uint8_t { idle = 0, burning = 1, finishing = 2, reverting = 3 };
enum class LoginSceneKind : std::uint8_t { login = 0, enter_world = 1 };

struct BurnSpark {
  float x = 0, y = 0, vx = 0, vy = 0, age = 0, life = 0, phase = 0;
};
struct BurnEmber {
  float x = 0, y = 0, vx = 0, vy = 0, age = 0, life = 0, wobble = 0, angle = 0, size = 0;
};

struct LoginSceneState {
  LoginScenePhase phase = LoginScenePhase::idle;
  LoginSceneKind kind = LoginSceneKind::login;
  bool capture_pending = false;
  std::uint32_t phase_start = 0;
  std::uint32_t previous = 0;
  float progress = 0, saved_progress = 0, reveal = 0;
  std::vector<float> burn_map;  // 480 x 360, row-major
  std::unique_ptr<sf::Texture> burn_texture;
  std::unique_ptr<sf::RenderTexture> paper;
  std::vector<int> front_cells;
  std::vector<BurnSpark> sparks;
  std::vector<BurnEmber> embers;
  float spark_accumulator = 0, ember_accumulator = 0;
  std::mt19937 generator;
  bool seeded = false;
};
LoginSceneState& login_scene_state();

inline constexpr std::uint32_t kBurnMs = 1450;
inline constexpr std::uint32_t kLogoHoldMs = 1499;
inline constexpr std::uint32_t kRevealMs = 300;
inline constexpr std::uint32_t kFlameFadeMs = 600;
inline constexpr std::uint32_t kRevertMs = 600;
inline constexpr std::uint32_t kBurnTimeoutMs = 7451;

// Starts the burn of `kind` (0 login, 1 enter world); false when shaders are
// unavailable or the burn map could not be made: the screen then goes on
// with its plain overlays.
bool start_login_scene_transition(int kind);
bool login_scene_active();
void reset_login_scene();

// The start's state changes without the graphics: a fresh map, phase
// burning, capture pending (tests and start_login_scene_transition).
void begin_login_scene(LoginSceneKind kind, std::uint32_t now);

// True for the modes and overlays that must be readable: the burn reverses.
bool login_scene_aborts(std::uint8_t mode, const char* overlay_name);
// Whether the next screen is ready to be revealed.
bool login_scene_ready(LoginSceneKind kind, std::uint8_t mode, std::uint32_t now);

// One frame's phase step: decision, phase change and the values the frame
// draws with. `stop` asks for the reset (the burn is over).
struct LoginSceneFrame {
  float backdrop = 0, paper_alpha = 1, fade = 1, front = 0;
  bool burning = false;
  bool stop = false;
};
LoginSceneFrame step_login_scene(LoginSceneState& s, std::uint32_t now, float dt,
                                 std::uint8_t mode, const char* overlay_name, bool logo_present);

// The cells on the front while burning: every third index just ahead of it.
void collect_front_cells(LoginSceneState& s, float front, bool burning);
void update_burn_particles(LoginSceneState& s, float dt, bool burning, float w, float h);

// The three programs (paper, fire, smoke); null when shaders are unavailable
// or any failed to build, for the rest of the run.
struct LoginSceneShaders {
  sf::Shader* paper = nullptr;
  sf::Shader* fire = nullptr;
  sf::Shader* smoke = nullptr;
};
const LoginSceneShaders* login_scene_shaders();
// The burn map for a start: values into the state and the 480 x 360 texture;
// false when the texture could not be made.
bool build_burn_map(LoginSceneState& s);
const sf::Texture* login_logo_texture();
const sf::Texture* logo_glow_texture();
// The glow's pixels (256 x 256 RGBA), for the texture above.
std::vector<std::uint8_t> logo_glow_pixels();
