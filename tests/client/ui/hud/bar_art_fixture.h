// A temporary game folder holding a button-bar folder written by the test,
// with the art caches forgotten before and after.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/assets/install_layout.h"
#include "client/ui/hud/bar_pieces.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class BarArtFolder {
 public:
  BarArtFolder() : cwd_(dir_.path()) {
    qm::shared::data::reset_packaged_layout_cache();
    qm::hud::reset_bar_art();
    std::filesystem::create_directories(dir_.path() / qm::hud::kButtonBarFolder);
  }
  ~BarArtFolder() {
    qm::hud::reset_bar_art();
    qm::shared::data::reset_packaged_layout_cache();
  }
  BarArtFolder(const BarArtFolder&) = delete;
  BarArtFolder& operator=(const BarArtFolder&) = delete;

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_.path() / qm::hud::kButtonBarFolder / name, std::ios::binary) << text;
  }

  // A PNG whose pixel (x, y) has alpha alpha_at(x, y).
  template <typename AlphaFn>
  void write_png(const std::string& name, unsigned width, unsigned height, AlphaFn alpha_at) const {
    sf::Image image;
    image.create(width, height, sf::Color(10, 20, 30, 0));
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        image.setPixel(x, y, sf::Color(10, 20, 30, static_cast<sf::Uint8>(alpha_at(x, y))));
      }
    }
    image.saveToFile((dir_.path() / qm::hud::kButtonBarFolder / name).string());
  }

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  ScopedWorkingDir cwd_;
};

}  // namespace qm::test
