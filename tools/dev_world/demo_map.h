// The server's view of the demo map: which tiles a character may stand on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::dev_world {

class DemoMap {
 public:
  // Reads the map file through the client's map reader. Throws
  // std::runtime_error when it is missing or holds no tiles.
  static DemoMap load(const std::filesystem::path& world_folder);
  // A map of `width` x `height` open tiles, for tests.
  static DemoMap open_field(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Inside and not blocked.
  bool walkable(int x, int y) const;
  void set_blocked(int x, int y, bool blocked);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> blocked_;
};

}  // namespace qm::dev_world
