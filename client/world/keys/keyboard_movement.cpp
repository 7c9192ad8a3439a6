// Walking and running with W, A, S and D: the held keys give one of the eight
// directions (turned with the 3D view) and the player heads two tiles that
// way, like a short click.
#include "client/world/keys/keyboard_movement.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kKeyW = 87;
constexpr int kKeyA = 65;
constexpr int kKeyS = 83;
constexpr int kKeyD = 68;
constexpr std::uint8_t kWalk = 1;
constexpr std::uint8_t kRun = 2;
// A destination two tiles ahead keeps the player moving until the next frame
// renews it, without overshooting once the key is let go.
constexpr int kStepsAhead = 2;
// Tile offsets by direction index, clockwise from north.
constexpr std::array<int, 8> kDx{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> kDy{-1, -1, 0, 1, 1, 1, 0, -1};

// Set by the last unblocked step; the talent buttons and hotkey read it.
bool g_moving_by_keys = false;

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { g_moving_by_keys = false; });

bool runs_on_foot(int appearance_type) { return appearance_type >= 1 && appearance_type <= 6; }

// Whether this frame's keys moved the player.
bool move_by_keys(CGame& game) {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || !ConfigManager::get().display.wasdMove ||
      game.player == nullptr || game.map_data == nullptr || qm::client::keys::text_input_active() ||
      input->is_ctrl_down() || input->is_alt_down()) {
    return false;
  }
  // A tap inside one frame heads one step's way, as a short hold would.
  const auto held = [input](int key) { return input->is_key_down_this_frame(key) ? 1 : 0; };
  float x = static_cast<float>(held(kKeyD) - held(kKeyA));
  float y = static_cast<float>(held(kKeyS) - held(kKeyW));
  if (x == 0.0f && y == 0.0f) return false;
  // On a turned 3D view the keys point the way the screen shows.
  map3d::turn_key_movement(x, y);
  const double eighth = std::numbers::pi / 4.0;
  const int turned = static_cast<int>(std::lround(std::atan2(double(x), double(-y)) / eighth));
  const auto index = static_cast<std::size_t>(((turned % 8) + 8) % 8);

  CPlayer& player = *game.player;
  const bool wants_run = input->is_shift_down() || ConfigManager::get().display.runningMode;
  player.set_action(wants_run && player.sp > 0 && runs_on_foot(player.appearance_type) ? kRun
                                                                                        : kWalk);
  player.dest_x = static_cast<std::int16_t>(player.x + kStepsAhead * kDx[index]);
  player.dest_y = static_cast<std::int16_t>(player.y + kStepsAhead * kDy[index]);
  player.step_toward(player.x, player.y, *game.map_data);
  return true;
}

}  // namespace

void wasd_move_step(CGame& game, bool blocked) {
  // A blocked frame keeps the flag: a press on a window while running still
  // finds the player moving by keys when its click arrives a frame later.
  if (blocked) return;
  g_moving_by_keys = move_by_keys(game);
}

bool CGame::is_moving_by_keys() const { return g_moving_by_keys; }
