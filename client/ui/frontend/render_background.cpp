// The backdrop chain of the selection screen: 3D scene, 2D tile picture,
// looping video, near-black fill, the first that can draw.
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>

#include "client/core/game.h"
#include "client/media/video_player.h"
#include "client/ui/frontend/background_math.h"
#include "client/ui/frontend/select_background.h"

namespace qm::client::frontend {

namespace {
// Used when the frame names no map; the two tile numbers are a position on this map and must
// change with it.
constexpr char kDefaultMap[] = "default";
constexpr int kDefaultTileX = 77;
constexpr int kDefaultTileY = 29;
}  // namespace

SelectBackground::SelectBackground() = default;
SelectBackground::~SelectBackground() = default;

// Map and tile are chosen as a set: with an empty map name the frame's own tile is ignored too,
// since coordinates mean nothing without their map.
void chosen_background_map(const BackgroundFrame& frame, std::string& map, int& x, int& y) {
  if (frame.map_name.empty()) {
    map = kDefaultMap;
    x = kDefaultTileX;
    y = kDefaultTileY;
    return;
  }
  map = frame.map_name;
  x = frame.tile_x;
  y = frame.tile_y;
}

// Returns true only when the 3D scene was drawn. The tile picture, the video and the plain fill
// all return false, so the result tells the caller which kind of backdrop is up, not whether one
// was drawn.
bool SelectBackground::render_background(const BackgroundFrame& frame) {
  std::string map;
  int tile_x = 0;
  int tile_y = 0;
  chosen_background_map(frame, map, tile_x, tile_y);
  const double q = enter_progress(entering, frame.now_ms, enter_start_ms);

  if (frame.game != nullptr) {
    const double zoom = background_scene_zoom(q, map3d_zoom);
    const long long now = frame.now_ms;
    const BackgroundActorsHook& hook = actors_hook_;
    // The hook is captured by reference to the member and the map by value. An unset hook is
    // allowed and draws no actors.
    const std::function<void()> actors = [&hook, map, tile_x, tile_y, now] {
      if (hook) hook(map, tile_x, tile_y, now);
    };
    if (frame.game->draw_map3d_preview(map, tile_x, tile_y, static_cast<float>(zoom), actors)) {
      return true;
    }
  }

  // Reached only when the 3D preview was not drawn. The build has to come before the test of
  // background_ready so that its outcome counts in this same frame.
  build_tile_background(frame);
  if (background_ready) {
    const TileBackgroundLook look = tile_background_look(q);
    draw_tile_background(frame, look.zoom, look.sharp_alpha, look.brightness);
    return false;
  }

  if (video_open && video != nullptr) {
    // A start time later than this frame would give a negative number, which the unsigned cast
    // below would turn into a huge one.
    const long long elapsed = std::max(0LL, frame.now_ms - video_start_ms);
    video->update(static_cast<std::uint32_t>(elapsed));
    const int vw = video->frame_width();
    const int vh = video->frame_height();
    if (frame.target != nullptr && vw > 0 && vh > 0 && video->frame_texture() != nullptr) {
      // The smaller ratio keeps the whole frame visible. A 1280 x 720 video on an 800 x 600 target
      // scales by 0.625 to 800 x 450, leaving 75 pixels above and below.
      const float s = std::min(static_cast<float>(frame.height) / static_cast<float>(vh),
                               static_cast<float>(frame.width) / static_cast<float>(vw));
      sf::Sprite picture(*video->frame_texture());
      picture.setScale(s, s);
      picture.setPosition((static_cast<float>(frame.width) - s * static_cast<float>(vw)) / 2.0f,
                          (static_cast<float>(frame.height) - s * static_cast<float>(vh)) / 2.0f);
      frame.target->draw(picture);
    }
    return false;
  }

  if (frame.target != nullptr) {
    sf::RectangleShape fill(sf::Vector2f(static_cast<float>(frame.width),
                                         static_cast<float>(frame.height)));
    fill.setFillColor(sf::Color(4, 4, 8, 255));
    frame.target->draw(fill);
  }
  return false;
}

}  // namespace qm::client::frontend
