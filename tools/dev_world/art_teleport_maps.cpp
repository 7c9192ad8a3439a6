#include "tools/dev_world/art_teleport_maps.h"

#include <SFML/Graphics/Image.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qm::dev_world {

namespace {

struct Palette {
  sf::Color land;
  sf::Color water;
};

// A map seen from above in two colours: wavy coast lines and a road grid, so
// the slow pan and the slide fades are visible. `variant` shifts the pattern
// between slides of one map.
sf::Image map_picture(unsigned width, unsigned height, Palette colours, int variant) {
  sf::Image image;
  image.create(width, height, colours.land);
  // A backdrop 640 wide gets 53 pixel cells with 3 pixel roads; a thumbnail 96 wide gets 8 pixel
  // cells, where the road's minimum of one pixel applies.
  const unsigned cell = std::max(8u, width / 12);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // Scaling to a 64 by 64 grid gives the thumbnail the same coasts as the backdrop.
      const unsigned fx = x * 64 / width;
      const unsigned fy = y * 64 / height;
      const unsigned wave = (fx * 3 + fy * 5 + static_cast<unsigned>(variant) * 11) % 23;
      // At the top left corner variant 0 gives water and variant 1 gives land, so slides differ.
      const bool water = ((fx / 8 + fy / 6 + static_cast<unsigned>(variant)) % 3 == 0) && wave < 17;
      const bool road = (x % cell) < std::max(1u, cell / 16) || (y % cell) < std::max(1u, cell / 16);
      sf::Color c = water ? colours.water : colours.land;
      // Roads halve the land colour and stop at water.
      if (road && !water) c = sf::Color(c.r / 2, c.g / 2, c.b / 2);
      image.setPixel(x, y, c);
    }
  }
  return image;
}

// SFML picks the format from the extension and reports failure by its result, which becomes an
// exception here.
void save(const sf::Image& image, const std::filesystem::path& path) {
  if (!image.saveToFile(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void write_teleport_map_art(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder / "sprites" / "interface";
  std::filesystem::create_directories(dir);
  const Palette palettes[] = {{{112, 150, 84}, {58, 96, 150}}, {{176, 150, 104}, {92, 60, 44}}};
  nlohmann::json facts = nlohmann::json::object();
  int index = 0;
  for (const TeleportPicture& picture : kTeleportPictures) {
    const Palette colours = palettes[index++ % 2];
    const std::string key = picture.map_key;
    // Slide 0 is the main picture and carries no suffix, so one extra slide makes two files, the
    // second ending in "_1".
    for (int slide = 0; slide <= picture.extra_slides; ++slide) {
      const std::string name = slide == 0 ? key : key + "_" + std::to_string(slide);
      save(map_picture(kTeleportBackdropWidth, kTeleportBackdropHeight, colours, slide),
           dir / ("teleport_map_" + name + ".jpg"));
    }
    save(map_picture(kTeleportThumbWidth, kTeleportThumbHeight, colours, 0), dir / ("teleport_thumb_" + key + ".jpg"));
    facts[key] = {{"size", {picture.width_tiles, picture.height_tiles}},
                  {"arrival", {picture.arrival_x, picture.arrival_y}},
                  {"slides", picture.extra_slides}};
  }
  const std::filesystem::path path = dir / "teleport_maps.json";
  // A failed open leaves the stream in a failed state and the write does nothing, so the check
  // after it covers both.
  std::ofstream out(path, std::ios::binary);
  out << facts.dump(2) << '\n';
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace qm::dev_world
