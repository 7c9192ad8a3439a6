/*
 * Loads a list of effect PNGs into textures, one after another, and gives up at the first failure.
 * Textures loaded before a failure stay in `out`, while the failed slot and those after it are
 * left untouched, so `all_loaded` must be checked before the set is used as a whole.
 */
#include "client/effects/world_fx/mark_texture_set.h"

#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"

void load_mark_texture_set(const MarkTextureFiles& files, const char* const* names,
                           std::size_t count, std::unique_ptr<sf::Texture>* out, bool& attempted,
                           bool& all_loaded) {
  // Set before any reading, so a failed load also counts as attempted.
  attempted = true;
  all_loaded = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string path = std::string("sprites/effects/") + files.prefix + names[i] + ".png";
    std::vector<std::uint8_t> bytes;
    // The texture only once there are bytes to decode: a missing file needs
    // no graphics context.
    const bool read = qm::shared::data::read_data_file(path.c_str(), bytes) && !bytes.empty();
    std::unique_ptr<sf::Texture> texture = read ? std::make_unique<sf::Texture>() : nullptr;
    // The test of `read` comes first because `texture` is null without bytes and must not be
    // dereferenced.
    if (!read || !qm::shared::image::load_texture(bytes, *texture)) {
      qm::logger::write(0, qm::logger::warn,
                        std::string(files.tag) + " falta " + path + ": " + files.consequence);
      all_loaded = false;
      // One missing file already disables the set's drawing.
      return;
    }
    texture->setSmooth(true);
    out[i] = std::move(texture);
  }
}
