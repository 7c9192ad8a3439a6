/*
 * Composes the login picture from the demo map's own tiles in layers: ground, then objects and
 * characters, then a dimming pass, after which the scene goes to write_login_art and is saved as a
 * PNG. The corner lambda turns tile coordinates into pixels in both map passes, so ground and
 * objects line up. The same seed goes to the map lookups and the drawing calls, which keeps the
 * layers on one map.
 */
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/art_scene.h"

#include <algorithm>
#include <string>

#include "client/core/loading/sprite_loaders.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_login.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

// Stops the build if the path written here and the one the client names drift apart.
static_assert(std::string_view(kLoginBackground) == kLoginBackgroundPath);

// The extra tile covers the remainder the integer division drops.
constexpr int kColumns = kLoginBackgroundWidth / kTilePixels + 1;
constexpr int kRows = kLoginBackgroundHeight / kTilePixels + 1;
// Tall objects standing below the picture still reach into it.
constexpr int kRowsBelow = 4;
// The forms stand on the left; the view leans right so the houses show.
constexpr int kViewShiftX = 4;
// The form's side of the picture is dimmed to this, the rest a little.
constexpr float kFormShade = 0.45f;
constexpr float kSceneShade = 0.85f;
constexpr int kFormWidth = 330;
constexpr int kFadeWidth = 120;
constexpr Rgb8 kHair{96, 64, 42};

}  // namespace

void write_login_background(const std::filesystem::path& folder, std::uint32_t seed) {
  Canvas scene(kLoginBackgroundWidth, kLoginBackgroundHeight);
  const int first_x = kDemoMapSize / 2 - kColumns / 2 + kViewShiftX;
  const int first_y = kDemoMapSize / 2 - kRows / 2;
  const auto corner = [&](int tx, int ty, int& x, int& y) {
    x = (tx - first_x) * kTilePixels;
    y = (ty - first_y) * kTilePixels;
  };
  // The ground is finished in a pass of its own, since a tile painted later would cut into trees
  // and houses reaching over from its neighbours.
  for (int ty = first_y; ty < first_y + kRows; ++ty) {
    for (int tx = first_x; tx < first_x + kColumns; ++tx) {
      int x = 0;
      int y = 0;
      corner(tx, ty, x, y);
      draw_ground_tile(scene, x, y, kDemoGroundArchive, demo_ground_frame(tx, ty, seed), seed);
    }
  }
  // Three of the demo characters stand near the middle, facing about.
  struct Standing {
    int dx;
    int dy;
    std::size_t model;
    int direction;
  };
  // Offsets from the map's middle tile, then the index into kBodyModels and the facing.
  constexpr Standing kStanding[] = {{2, 0, 1, 4}, {4, 0, 3, 6}, {3, 1, 5, 8}};
  // Rows go from top to bottom, so what stands nearer the viewer overlaps what is behind it.
  for (int ty = first_y; ty < first_y + kRows + kRowsBelow; ++ty) {
    for (int tx = first_x; tx < first_x + kColumns; ++tx) {
      int x = 0;
      int y = 0;
      corner(tx, ty, x, y);
      const DemoObject object = demo_tile_object(tx, ty, seed);
      if (object.sprite == demo_obstacle_sprite()) draw_tree_at(scene, x, y, object.frame, seed);
      if (object.sprite == demo_building_sprite()) draw_house_at(scene, x, y, object.frame, seed);
      for (const Standing& s : kStanding) {
        if (tx != kDemoMapSize / 2 + s.dx || ty != kDemoMapSize / 2 + s.dy || demo_tile_blocked(tx, ty, seed)) continue;
        const std::string body = qm::loading::kBodyModels[s.model];
        FigureLook look;
        look.tunic = archive_colour(body, seed);
        look.skin = skin_colour(body);
        look.skirt = s.model >= 3;
        Canvas figure(kFigureCellWidth, kFigureCellHeight);
        draw_figure(figure, kFigureFootX, kFigureFootY, look, s.direction, 0);
        draw_hair(figure, kFigureFootX, kFigureFootY, s.direction, static_cast<int>(s.model), look.skirt, kHair);
        // Shifts the figure so its foot point falls on the tile's centre.
        draw_with_shadow(scene, figure, x + kTilePixels / 2 - kFigureFootX, y + kTilePixels / 2 - kFigureFootY);
      }
    }
  }
  // Dusk over the picture, deeper behind the forms so their text reads.
  for (int y = 0; y < scene.height(); ++y) {
    for (int x = 0; x < scene.width(); ++x) {
      // Up to x 330 the shade is 0.45, at 390 it is 0.65 and from 450 on 0.85.
      const float t = std::clamp(static_cast<float>(x - kFormWidth) / kFadeWidth, 0.0f, 1.0f);
      const Rgba8 p = scene.at(x, y);
      scene.set(x, y, scaled(p.rgb, kFormShade + (kSceneShade - kFormShade) * t), 255);
    }
  }
  write_login_art(folder, scene, seed);
  write_png(scene, folder / kLoginBackground);
}

}  // namespace qm::dev_world
