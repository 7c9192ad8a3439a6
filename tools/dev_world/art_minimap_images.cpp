/*
 * Paints the maps as seen from above, one flat square per tile, and draws the round buttons and
 * weather icons that go with them. write_minimap_images drives it all: for each map it hands
 * write_map_picture a rule for blocked tiles and one for shades, then draws the icons on small
 * canvases and saves them as PNG files. The maps' own tile rules are used, so a picture darkens
 * the same tiles those rules block. Paths and icon names are matched to their drawings by position
 * alone, so a list and the code that reads it must change together.
 */
#include "tools/dev_world/art_minimap_images.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

// A map seen from above: ground shades, blocked tiles darker, the border a rim.
void write_map_picture(const std::filesystem::path& path, int size, const std::function<bool(int, int)>& blocked,
                       const std::function<int(int, int)>& shade, sf::Color ground, sf::Color wall) {
  // `size` counts tiles, and the maps are square: the chasm map's 48 tiles make a picture 480
  // pixels wide.
  const unsigned side = static_cast<unsigned>(size * kMinimapPixelsPerTile);
  sf::Image image;
  image.create(side, side, ground);
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      // Each shade step adds 6 to all three channels: shade 3 turns the grass (66, 112, 58) into
      // (84, 130, 76). Blocked tiles get the same steps, so walls are mottled too.
      const int s = shade(tx, ty) * 6;
      sf::Color c = blocked(tx, ty) ? wall : ground;
      // The sum is made as an int and clamped before it is narrowed, so a bright channel can't
      // wrap round to dark. The cap of 240 keeps tiles short of pure white.
      c.r = static_cast<sf::Uint8>(std::clamp(c.r + s, 0, 240));
      c.g = static_cast<sf::Uint8>(std::clamp(c.g + s, 0, 240));
      c.b = static_cast<sf::Uint8>(std::clamp(c.b + s, 0, 240));
      for (int y = 0; y < kMinimapPixelsPerTile; ++y) {
        for (int x = 0; x < kMinimapPixelsPerTile; ++x) {
          image.setPixel(static_cast<unsigned>(tx * kMinimapPixelsPerTile + x),
                         static_cast<unsigned>(ty * kMinimapPixelsPerTile + y), c);
        }
      }
    }
  }
  // Saving doesn't create folders, so the map folder must exist first. The picture's format
  // follows from the path's extension.
  std::filesystem::create_directories(path.parent_path());
  if (!image.saveToFile(path.string())) throw std::runtime_error("cannot write " + path.string());
}

// 15.5 is the middle of 32 pixels numbered 0 to 31. The face is drawn over a dark disc two pixels
// larger in radius, which leaves the rim.
Canvas round_button(Rgb8 face) {
  Canvas c(kMinimapIconSide, kMinimapIconSide);
  c.fill_ellipse(15.5f, 15.5f, 14.0f, 14.0f, {60, 48, 34});
  c.fill_ellipse(15.5f, 15.5f, 12.0f, 12.0f, face);
  return c;
}

// Both bars are centred on 15.5, as the button is: columns 9 to 22 and rows 14 to 17 for the one
// across. Together they make a plus, the one across alone a minus.
void glyph_bar(Canvas& c, bool across, bool down) {
  if (across) c.fill_rect(9, 14, 14, 4, {240, 228, 196});
  if (down) c.fill_rect(14, 9, 4, 14, {240, 228, 196});
}

// `index` is the position in the list of icon names in write_minimap_images; an index from 4 up
// gets the cloud.
Canvas weather_icon(int index) {
  Canvas c(kMinimapIconSide, kMinimapIconSide);
  const Rgb8 sun{240, 196, 70}, moon{210, 214, 236}, cloud{170, 176, 186}, drop{90, 150, 230};
  switch (index) {
    case 0:  // day: a sun with rays
      for (int k = 0; k < 8; ++k) {
        // An eighth of a turn per ray, in radians: ray 1 ends 9 pixels right of and 9 below the
        // middle. The disc comes afterwards and covers the rays' inner ends.
        const float a = static_cast<float>(k) * 0.785398f;
        c.line(16, 16, 16 + static_cast<int>(13 * std::cos(a)), 16 + static_cast<int>(13 * std::sin(a)), sun);
      }
      c.fill_ellipse(15.5f, 15.5f, 8.0f, 8.0f, sun);
      break;
    case 1:
    case 3:  // dusk and dawn: half a sun over the horizon
      c.fill_ellipse(15.5f, 20.0f, 10.0f, 10.0f, index == 1 ? Rgb8{230, 120, 60} : Rgb8{244, 170, 90});
      // Alpha 0 clears the sun's lower half, rows 20 to 29. The horizon must come after it, as it
      // lies on the first two of those rows.
      c.fill_rect(2, 20, 28, 10, {0, 0, 0}, 0);
      c.fill_rect(2, 20, 28, 2, {120, 80, 60});
      break;
    case 2:  // night: a crescent
      c.fill_ellipse(15.5f, 15.5f, 10.0f, 10.0f, moon);
      // A second, clear disc up and to the right bites into the moon and leaves the crescent.
      c.fill_ellipse(20.0f, 12.0f, 8.0f, 8.0f, {0, 0, 0}, 0);
      break;
    default: {  // a cloud with rain, lightning, snow or dust under it
      c.fill_ellipse(12.0f, 12.0f, 7.0f, 6.0f, cloud);
      c.fill_ellipse(20.0f, 11.0f, 8.0f, 7.0f, cloud);
      // 6 gives yellow marks, 7 white and 8 sandy; 4 and 5 both fall through to blue drops, and
      // only the small moon drawn next tells 5 from 4.
      const Rgb8 mark = index == 6 ? sun : index == 7 ? Rgb8{236, 240, 246} : index == 8 ? Rgb8{196, 160, 100} : drop;
      if (index == 5) c.fill_ellipse(25.0f, 5.0f, 3.0f, 3.0f, moon);
      // The marks start at columns 8, 15 and 22, the middle one three rows lower than its
      // neighbours.
      for (int k = 0; k < 3; ++k) c.fill_rect(8 + k * 7, 21 + (k % 2) * 3, 3, 5, mark);
      break;
    }
  }
  return c;
}

}  // namespace

void write_minimap_images(const std::filesystem::path& folder, std::uint32_t seed) {
  const sf::Color grass(66, 112, 58), forest(32, 60, 30);
  auto demo_blocked = [seed](int x, int y) { return demo_tile_blocked(x, y, seed); };
  // The remainder keeps the shade within 0 to 3, so grass is lightened by 18 at most.
  auto demo_shade = [seed](int x, int y) { return demo_ground_frame(x, y, seed) % 4; };
  // The demo map and its 3D copy share their rules and colours, so the first two pictures are
  // alike.
  write_map_picture(folder / kMinimapImagePaths[0], kDemoMapSize, demo_blocked, demo_shade, grass, forest);
  write_map_picture(folder / kMinimapImagePaths[1], kDemoMapSize, demo_blocked, demo_shade, grass, forest);
  write_map_picture(
      folder / kMinimapImagePaths[2], kChasmMapSize, [](int x, int y) { return chasm_tile_blocked(x, y); },
      [](int x, int y) { return (x * 7 + y * 3) % 3; }, sf::Color(200, 206, 214), sf::Color(30, 34, 44));
  write_map_picture(
      folder / kMinimapImagePaths[3], kFrostMapSize, [](int x, int y) { return frost_tile_blocked(x, y); },
      [](int x, int y) { return (x * 5 + y * 3) % 3; }, sf::Color(210, 216, 224), sf::Color(30, 34, 44));

  const std::filesystem::path interface = folder / "sprites" / "interface";
  const char* words[] = {"plus", "minus", "info", "notes"};
  // `i` picks both the file's name and the glyph, so the order of `words` must match the tests
  // below.
  for (int i = 0; i < 4; ++i) {
    Canvas button = round_button({120, 92, 56});
    if (i == 0) glyph_bar(button, true, true);
    if (i == 1) glyph_bar(button, true, false);
    if (i == 2) {
      button.fill_rect(14, 8, 4, 4, {240, 228, 196});
      button.fill_rect(14, 14, 4, 10, {240, 228, 196});
    }
    if (i == 3) {
      button.fill_rect(10, 8, 12, 16, {236, 226, 200});
      for (int r = 0; r < 3; ++r) button.fill_rect(12, 11 + r * 4, 8, 1, {120, 100, 80});
    }
    write_png(button, interface / (std::string("minimap_btn_") + words[i] + ".png"));
  }
  // One pixel larger in radius than the buttons, with the same dark rim round a darker face.
  Canvas base(kMinimapIconSide, kMinimapIconSide);
  base.fill_ellipse(15.5f, 15.5f, 15.0f, 15.0f, {60, 48, 34});
  base.fill_ellipse(15.5f, 15.5f, 12.5f, 12.5f, {28, 32, 40});
  write_png(base, interface / "minimap_btn_base.png");
  const char* icons[] = {"dia",          "atardecer", "noche", "amanecer", "lluvia_dia",
                         "lluvia_noche", "tormenta",  "nieve", "polvo"};
  // The names stand in the order of weather_icon's cases: "nieve" is the eighth, so it gets index
  // 7 and its white marks.
  for (int i = 0; i < 9; ++i) write_png(weather_icon(i), interface / (std::string("minimap_weather_") + icons[i] + ".png"));
}

}  // namespace qm::dev_world
