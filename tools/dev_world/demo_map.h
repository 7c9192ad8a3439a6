// The server's view of the demo map: which tiles a character may stand on,
// where its houses stand, and where the hill and the quarry of its 3D copy lie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace qm::dev_world {

// A house as the map file anchors it: the tile and the building frame
// (demo_buildings.h gives the tiles it covers).
struct MapHouse {
  int x = 0;
  int y = 0;
  int frame = 0;
  bool operator==(const MapHouse&) const = default;
};

// The top of the hill the map's 3D copy raises over the shared ground.
struct MapHillTop {
  int x = 0;
  int y = 0;
  bool operator==(const MapHillTop&) const = default;
};

class DemoMap {
 public:
  // Reads the map file through the client's map reader, and the hill's top
  // when the generator wrote it. Throws std::runtime_error when the map file
  // is missing or holds no tiles.
  static DemoMap load(const std::filesystem::path& world_folder);
  // A map of `width` x `height` open tiles, for tests.
  static DemoMap open_field(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Inside and not blocked.
  bool walkable(int x, int y) const;
  void set_blocked(int x, int y, bool blocked);
  // In the file's row order.
  const std::vector<MapHouse>& houses() const { return houses_; }
  // Only the house's record: its tiles keep what set_blocked gave them.
  void add_house(const MapHouse& house) { houses_.push_back(house); }
  const std::optional<MapHillTop>& hill_top() const { return hill_top_; }
  void set_hill_top(const MapHillTop& top) { hill_top_ = top; }
  // The middle of the 3D copy's quarry, as "x y" like the hill's top.
  const std::optional<MapHillTop>& quarry() const { return quarry_; }
  void set_quarry(const MapHillTop& middle) { quarry_ = middle; }
  // The demo voice note's frame count and packet stream; empty when the
  // world was written without one.
  std::uint16_t voice_note_frames() const { return voice_note_frames_; }
  const std::vector<std::uint8_t>& voice_note() const { return voice_note_; }
  void set_voice_note(std::uint16_t frames, std::vector<std::uint8_t> stream) {
    voice_note_frames_ = frames;
    voice_note_ = std::move(stream);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> blocked_;
  std::vector<MapHouse> houses_;
  std::optional<MapHillTop> hill_top_;
  std::optional<MapHillTop> quarry_;
  std::uint16_t voice_note_frames_ = 0;
  std::vector<std::uint8_t> voice_note_;
};

}  // namespace qm::dev_world
