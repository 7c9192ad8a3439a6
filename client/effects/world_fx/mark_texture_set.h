// Reading a named set of mark textures once: the spell-area marks and the
// click mark each keep one set and share this one loader.
#pragma once

#include <cstddef>
#include <memory>

namespace sf {
class Texture;
}

struct MarkTextureFiles {
  // "sprites/effects/<prefix><name>.png"
  const char* prefix = "";
  // The warning is "<tag> falta <path>: <consequence>".
  const char* tag = "";
  const char* consequence = "";
};

// Reads the files in the order of `names` into `out` (smoothing on). The
// first one missing, empty or not decodable is logged at warning level,
// clears `all_loaded` and stops the load: the names after it are not tried.
void load_mark_texture_set(const MarkTextureFiles& files, const char* const* names,
                           std::size_t count, std::unique_ptr<sf::Texture>* out, bool& attempted,
                           bool& all_loaded);
