// The map backdrop behind character selection: the 3D scene of the selected
// character's last map, else a 2D picture of its tiles out of focus, else the
// looping video, else a near-black fill.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CGame;
class VideoPlayer;

namespace sf {
class RenderTarget;
class RenderTexture;
class Texture;
}  // namespace sf

namespace qm::client::frontend {

// What one frame of the backdrop works with.
struct BackgroundFrame {
  CGame* game = nullptr;
  sf::RenderTarget* target = nullptr;  // null: no render target is active
  int width = 800;                     // logical render size
  int height = 600;
  long long now_ms = 0;
  // The selected character's map and tile; an empty map shows "default".
  std::string map_name;
  int tile_x = 0;
  int tile_y = 0;
};

// The creatures walking on the backdrop; called inside the 3D world pass.
using BackgroundActorsHook =
    std::function<void(const std::string& map, int tile_x, int tile_y, long long now_ms)>;

class SelectBackground {
 public:
  SelectBackground();
  ~SelectBackground();
  SelectBackground(const SelectBackground&) = delete;
  SelectBackground& operator=(const SelectBackground&) = delete;

  // True only when the 3D scene drew.
  bool render_background(const BackgroundFrame& frame);
  // Builds the 2D canvases for the frame's map and tile unless built (or
  // already tried and failed) for exactly those.
  void build_tile_background(const BackgroundFrame& frame);
  void draw_tile_background(const BackgroundFrame& frame, double zoom, double sharp_alpha,
                            double brightness);

  void set_actors_hook(BackgroundActorsHook hook) { actors_hook_ = std::move(hook); }

  // Screen state the selection screen drives.
  bool entering = false;
  long long enter_start_ms = 0;
  VideoPlayer* video = nullptr;
  bool video_open = false;
  long long video_start_ms = 0;
  double map3d_zoom = 1.0;

  std::unique_ptr<sf::RenderTexture> background_canvas;
  std::unique_ptr<sf::RenderTexture> background_blur_canvas;
  std::string background_map;
  int background_tile_x = 0;
  int background_tile_y = 0;
  bool background_ready = false;
  // A build was tried for the current map and tile (ready or not).
  bool background_tried = false;
  // How many builds reached the map file; lets tests see rebuilds.
  int build_count = 0;

 private:
  BackgroundActorsHook actors_hook_;
};

// Draws one canvas so that its hero point lands on the screen's hero point.
void draw_background_layer(sf::RenderTarget& target, const sf::Texture& texture, int width,
                           int height, double scale, double zoom, std::uint8_t brightness,
                           std::uint8_t alpha);

// The 1..752 tile map chosen for a frame: the character's, or "default" at (77, 29).
void chosen_background_map(const BackgroundFrame& frame, std::string& map, int& x, int& y);

}  // namespace qm::client::frontend
