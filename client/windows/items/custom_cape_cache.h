// Custom cape images of other players, fetched from the server by owner id.
// Only the capes drawn lately are kept: the server may send any number of
// them over a long stay, and each picture is tens of kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CGame;

namespace custom_cape_cache {

// A few hundred: more owners than a screen shows at once, so a cape in view
// is never the one that makes room.
inline constexpr std::size_t kMostCapes = 256;

void set_game(CGame* game);
CGame* game();

struct Entry {
  std::vector<std::uint8_t> pixels;  // RGBA rows
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t picture = 0;  // strength in percent; 0 = no picture
  std::uint8_t alpha = 100;  // the cape's opacity in percent
  // New for every store, so drawings that cache the picture see a change.
  std::uint64_t id = 0;
};

// Stores the cape of an owner key (0 is never stored); pixels must hold
// width * height * 4 bytes, else the picture is dropped and only the bytes kept.
// With kMostCapes kept, the one used longest ago makes room.
void store(std::uint64_t key, const std::uint8_t* pixels, std::uint16_t width,
           std::uint16_t height, std::uint8_t picture, std::uint8_t alpha,
           std::size_t pixel_bytes);
// The stored cape, or null; a cape found counts as just used.
const Entry* find(std::uint64_t key);
inline bool contains(std::uint64_t key) { return find(key) != nullptr; }
std::size_t size();
void clear();
// A new map: only the capes of `kept` owners (the player's own) stay.
void clear_except(std::span<const std::uint64_t> kept);

}  // namespace custom_cape_cache
